#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_layout.h"
#include "engine/render/utf8.h"

namespace eng {

namespace {
constexpr float kCaretWidth = 1.0f;
}

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
  focus_mode = FocusMode::All;
}

std::string LineEdit::text() const { return utf8::encode(chars_); }

void LineEdit::set_text(std::string_view t) {
  chars_ = utf8::decode(t);
  if (max_length > 0 && chars_.size() > max_length) chars_.resize(max_length);
  caret_ = chars_.size();
}

Vec2 LineEdit::get_minimum_size() const {
  Font& f = get_theme_font();
  float w = f.advance('M', font_size()) * get_theme_constant("minimum_character_width");
  return Vec2(w, f.height(font_size())) + get_theme_style("normal").minimum_size();
}

void LineEdit::changed() { text_changed.emit(text()); }

void LineEdit::insert(uint32_t cp) {
  if (max_length > 0 && chars_.size() >= max_length) return;
  chars_.insert(chars_.begin() + ptrdiff_t(caret_), cp);
  ++caret_;
  changed();
}

bool LineEdit::key(const InputEvent& e) {
  switch (e.keycode) {
    case Key::Enter:
    case Key::KpEnter:
      text_submitted.emit(text());
      return true;
    case Key::Backspace:
      if (editable && caret_ > 0) {
        chars_.erase(chars_.begin() + ptrdiff_t(--caret_));
        changed();
      }
      return true;
    case Key::Delete:
      if (editable && caret_ < chars_.size()) {
        chars_.erase(chars_.begin() + ptrdiff_t(caret_));
        changed();
      }
      return true;
    case Key::Left: caret_ = caret_ > 0 ? caret_ - 1 : 0; return true;
    case Key::Right: caret_ = std::min(caret_ + 1, chars_.size()); return true;
    case Key::Home: caret_ = 0; return true;
    case Key::End: caret_ = chars_.size(); return true;
    default: break;
  }
  if (e.ctrl || e.alt || e.meta) return false;
  if (e.unicode >= 32 && e.unicode != 127) {
    if (editable) insert(e.unicode);
    return true;
  }
  // The key press of a printable character: its text comes as its own event.
  return int32_t(e.keycode) >= 32 && int32_t(e.keycode) < 127;
}

bool LineEdit::_gui_input(const InputEvent& e) {
  if (e.type == InputEvent::Type::Key) return e.pressed && key(e);
  if (e.type == InputEvent::Type::MouseButton && e.pressed && e.button == MouseButton::Left) {
    // Caret to the nearest character boundary under the pointer.
    Font& f = get_theme_font();
    float x = e.position.x - get_theme_style("normal").margin(Side::Left) + scroll_x_, at = 0.0f;
    caret_ = chars_.size();
    for (size_t i = 0; i < chars_.size(); ++i) {
      float adv = f.advance(chars_[i], font_size());
      if (x < at + 0.5f * adv) {
        caret_ = i;
        break;
      }
      at += adv;
    }
    return true;
  }
  return false;
}

float LineEdit::caret_x() const {
  Font& f = get_theme_font();
  float x = 0.0f;
  for (size_t i = 0; i < caret_; ++i) x += f.advance(chars_[i], font_size());
  return x;
}

void LineEdit::_draw(DrawList& list) {
  const StyleBox& style = get_theme_style(has_focus() ? "focus" : "normal");
  Rect2 r({0, 0}, size());
  list.add_style_box(r, style);
  Rect2 box = get_theme_style("normal").content_rect(r);
  Font& f = get_theme_font();
  float cx = caret_x();
  // Keep the caret inside the box.
  scroll_x_ = std::clamp(scroll_x_, std::max(0.0f, cx - box.size.x + kCaretWidth), cx);
  bool empty = chars_.empty();
  Color color = get_theme_color(empty ? "font_placeholder_color" : "font_color");
  TextLayout l(f, font_size(), {{empty ? placeholder_text : text(), color}}, 0.0f, 0.0f);
  box.position.y += std::floor(0.5f * (box.size.y - l.height()));
  list.push_clip({list.origin() + get_theme_style("normal").content_rect(r).position,
                  get_theme_style("normal").content_rect(r).size});
  list.add_text(f, font_size(), l, {box.position - Vec2(empty ? 0.0f : scroll_x_, 0.0f), box.size}, HAlign::Left);
  if (has_focus()) list.add_rect({box.position.x + cx - scroll_x_, box.position.y, kCaretWidth, l.height()}, get_theme_color("caret_color"));
  list.pop_clip();
}

}  // namespace eng
