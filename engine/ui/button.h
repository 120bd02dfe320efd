#pragma once
// A push button: text (line breaks allowed) on a style box per state ("normal", "hover",
// "pressed", "disabled", and "focus" drawn over them). Flat buttons draw only the styles set
// on the button itself. It fires on the release of a button of button_mask over it; a
// button whose focus mode is None never takes the keyboard focus.
#include <string>

#include "engine/ui/control.h"

namespace eng {

class Button : public Control {
 public:
  explicit Button(std::string text = "", std::string name = "Button");
  std::string_view theme_type() const override { return "Button"; }

  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  bool flat = false;
  bool disabled = false;
  bool clip_text = false;
  HAlign alignment = HAlign::Center;
  // Bit n-1 for mouse button n.
  uint32_t button_mask = 1u << (int(MouseButton::Left) - 1);
  int font_size() const { return get_theme_font_size("font_size"); }
  void set_font_size(int s) { add_theme_font_size_override("font_size", s); }
  bool is_pressed_down() const { return down_; }
  // The mouse button of the last press that fired.
  MouseButton last_button() const { return last_button_; }

  Signal<> pressed;
  Signal<> button_down;
  Signal<> button_up;

  Vec2 get_minimum_size() const override;
  bool _gui_input(const InputEvent& e) override;
  void _draw(DrawList& list) override;

 private:
  const char* state_name() const;
  std::string text_;
  bool down_ = false;
  MouseButton last_button_ = MouseButton::None;
};

}  // namespace eng
