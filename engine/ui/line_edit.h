#pragma once
// A one-line text field: typed characters (key events carrying a character in unicode),
// Backspace, Delete, Left, Right, Home and End; Enter submits. While focused it also takes
// the key presses of printable keys, so they do not reach the game. A placeholder shows while it is empty, and max_length (0: none) caps the
// number of characters. Setting the text from code sends no change.
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace eng {

class LineEdit : public Control {
 public:
  explicit LineEdit(std::string name = "LineEdit");
  std::string_view theme_type() const override { return "LineEdit"; }

  std::string text() const;
  void set_text(std::string_view t);
  void clear() { set_text(""); }
  std::string placeholder_text;
  size_t max_length = 0;
  bool editable = true;
  size_t caret() const { return caret_; }
  int font_size() const { return get_theme_font_size("font_size"); }
  void set_font_size(int s) { add_theme_font_size_override("font_size", s); }

  Signal<const std::string&> text_changed;
  Signal<const std::string&> text_submitted;

  Vec2 get_minimum_size() const override;
  bool _gui_input(const InputEvent& e) override;
  void _draw(DrawList& list) override;

 private:
  bool key(const InputEvent& e);
  void insert(uint32_t cp);
  void changed();
  float caret_x() const;
  std::vector<uint32_t> chars_;
  size_t caret_ = 0;
  float scroll_x_ = 0.0f;
};

}  // namespace eng
