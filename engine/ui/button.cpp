/*
 * Turns mouse events into button signals and draws the matching look. _gui_input keeps down_, and
 * state_name combines it with hover and disabled into the name that _draw uses to pick style and
 * text color.
 */
#include "engine/ui/button.h"

#include <cmath>

#include "engine/ui/text_layout.h"

namespace eng {

Button::Button(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
  focus_mode = FocusMode::All;
}

Vec2 Button::get_minimum_size() const {
  Vec2 text(0.0f);
  if (!text_.empty()) {
    text = get_theme_font().string_size(text_, font_size());
    // Only the width is given up; the text's height still counts.
    if (clip_text) text.x = 0.0f;
  }
  return text + get_theme_style("normal").minimum_size();
}

const char* Button::state_name() const {
  if (disabled) return "disabled";
  // A held button with the pointer moved off it falls through to "normal".
  if (down_ && is_hovered()) return "pressed";
  if (is_hovered()) return "hover";
  return "normal";
}

bool Button::_gui_input(const InputEvent& e) {
  if (e.type != InputEvent::Type::MouseButton) return false;
  // Button number 3 gives 1 << 2 = 4. None gives 0, which matches no mask, so the event is passed
  // on.
  uint32_t bit = e.button == MouseButton::None ? 0u : 1u << (int(e.button) - 1);
  if (!(button_mask & bit)) return false;
  // A disabled button still consumes the event, without emitting signals.
  if (disabled) return true;
  if (e.pressed) {
    down_ = true;
    button_down.emit();
    return true;
  }
  // A release whose press did not start here is not consumed.
  if (!down_) return false;
  down_ = false;
  button_up.emit();
  // A canceled release, or one outside the button, ends with button_up alone.
  if (!e.canceled && has_point(e.position)) {
    // Set before the signal so listeners can read last_button().
    last_button_ = e.button;
    pressed.emit();
  }
  return true;
}

void Button::_draw(DrawList& list) {
  const char* state = state_name();
  Rect2 r({0, 0}, size());
  if (!flat || has_theme_style_override(state)) list.add_style_box(r, get_theme_style(state));
  if (has_focus() && !flat) list.add_style_box(r, get_theme_style("focus"));
  if (text_.empty()) return;
  std::string color_name = disabled ? "font_disabled_color"
                           : std::string(state) == "pressed" ? "font_pressed_color"
                           : std::string(state) == "hover"   ? "font_hover_color"
                                                             : "font_color";
  TextLayout l(get_theme_font(), font_size(), {{text_, get_theme_color(color_name)}}, 0.0f, 0.0f);
  // Uses the "normal" style in every state, as get_minimum_size does, so the text does not shift
  // when the state changes.
  Rect2 box = get_theme_style("normal").content_rect(r);
  box.position.y += std::floor(0.5f * (box.size.y - l.height()));
  if (clip_text) list.push_clip({list.origin(), size()});
  list.add_text(get_theme_font(), font_size(), l, box, alignment, int(get_theme_constant("outline_size")),
                get_theme_color("font_outline_color"));
  if (clip_text) list.pop_clip();
}

}  // namespace eng
