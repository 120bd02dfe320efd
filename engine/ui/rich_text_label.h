#pragma once
// Wrapped text with colour markup: [color=#rrggbb]...[/color] (or #rrggbbaa), [lb] and [rb]
// for literal brackets; any other bracket text shows as written. Content taller than the box
// scrolls with the wheel, and with scroll_following the view stays on the last line unless
// the reader scrolled up. Theme items: "normal_font_size", "default_color",
// "font_outline_color", "outline_size", "line_separation".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/text_layout.h"

namespace eng {

class RichTextLabel : public Control {
 public:
  explicit RichTextLabel(std::string name = "RichTextLabel");
  std::string_view theme_type() const override { return "RichTextLabel"; }

  void set_text(std::string_view bbcode);
  void append_text(std::string_view bbcode);
  void clear();
  // The text without markup.
  const std::string& get_parsed_text() const { return plain_; }
  // Paragraphs are separated by line breaks: a text ending in a line break has an empty last one.
  size_t get_paragraph_count() const;
  // Lines as wrapped at the current width.
  size_t get_line_count() const { return layout().lines().size(); }
  bool scroll_following = false;
  float scroll() const { return scroll_; }
  float max_scroll() const;
  int font_size() const { return get_theme_font_size("normal_font_size"); }
  void set_font_size(int s) { add_theme_font_size_override("normal_font_size", s); }
  const std::vector<TextSpan>& spans() const { return spans_; }

  bool _gui_input(const InputEvent& e) override;
  void _draw(DrawList& list) override;

 protected:
  // Keeps the view on the last line while following.
  void sort_children() override;

 private:
  float wrap_width() const;
  const TextLayout& layout() const;
  void follow();
  std::vector<TextSpan> spans_;
  std::string plain_;
  float scroll_ = 0.0f;
  bool scrolled_up_ = false;
  uint64_t version_ = 0;
  mutable uint64_t cached_version_ = ~uint64_t(0);
  mutable float cached_width_ = -1.0f;
  mutable int cached_size_ = -1;
  mutable std::optional<TextLayout> cache_;
};

}  // namespace eng
