#pragma once
// Text in one font size and colour with an optional outline, aligned in its box, wrapped at
// words or clipped to the box. Its minimum size comes from the font's metrics: the widest
// line by the lines' height (wrapped labels: no width of their own, the height of the lines
// at the current width). Theme items: "font_size", "font_color", "font_outline_color",
// "outline_size", "line_spacing", style "normal".
#include <optional>
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace eng {

class Label : public Control {
 public:
  explicit Label(std::string text = "", std::string name = "Label");
  std::string_view theme_type() const override { return "Label"; }

  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  HAlign horizontal_alignment = HAlign::Left;
  VAlign vertical_alignment = VAlign::Top;
  bool autowrap = false;
  bool clip_text = false;

  int font_size() const { return get_theme_font_size("font_size"); }
  void set_font_size(int s) { add_theme_font_size_override("font_size", s); }
  void set_font_color(Color c) { add_theme_color_override("font_color", c); }
  void set_outline(int size, Color c) {
    add_theme_constant_override("outline_size", float(size));
    add_theme_color_override("font_outline_color", c);
  }
  // Number of lines as laid out at the current width.
  size_t line_count() const { return layout().lines().size(); }

  Vec2 get_minimum_size() const override;
  void _draw(DrawList& list) override;

 private:
  // The text laid out at the current width, kept until something it depends on changes.
  const TextLayout& layout() const;
  std::string text_;
  mutable std::optional<TextLayout> cache_;
  mutable std::string cached_text_;
  mutable float cached_wrap_ = -1.0f;
  mutable int cached_size_ = -1;
  mutable float cached_spacing_ = -1.0f;
  mutable Color cached_color_;
};

}  // namespace eng
