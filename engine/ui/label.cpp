#include "engine/ui/label.h"

#include <cmath>

namespace eng {

Label::Label(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
  mouse_filter = MouseFilter::Ignore;
}

const TextLayout& Label::layout() const {
  // Before its first layout a wrapped label wraps at its custom minimum width, if any.
  float wrap = autowrap ? std::max(size().x, custom_minimum_size().x) - get_theme_style("normal").minimum_size().x : 0.0f;
  int fs = font_size();
  float spacing = get_theme_constant("line_spacing");
  Color color = get_theme_color("font_color");
  if (!cache_ || cached_text_ != text_ || cached_wrap_ != wrap || cached_size_ != fs || cached_spacing_ != spacing ||
      cached_color_ != color) {
    cache_.emplace(get_theme_font(), fs, std::vector<TextSpan>{{text_, color}}, wrap, spacing);
    cached_text_ = text_;
    cached_wrap_ = wrap;
    cached_size_ = fs;
    cached_spacing_ = spacing;
    cached_color_ = color;
  }
  return *cache_;
}

Vec2 Label::get_minimum_size() const {
  const TextLayout& l = layout();
  Vec2 m(l.width(), l.height());
  if (autowrap || clip_text) m.x = 0.0f;
  return m + get_theme_style("normal").minimum_size();
}

void Label::_draw(DrawList& list) {
  const StyleBox& style = get_theme_style("normal");
  list.add_style_box({{0, 0}, size()}, style);
  Rect2 box = style.content_rect({{0, 0}, size()});
  const TextLayout& l = layout();
  if (vertical_alignment == VAlign::Center) box.position.y += std::floor(0.5f * (box.size.y - l.height()));
  if (vertical_alignment == VAlign::Bottom) box.position.y += box.size.y - l.height();
  if (clip_text) list.push_clip({list.origin(), size()});
  list.add_text(get_theme_font(), font_size(), l, box, horizontal_alignment, int(get_theme_constant("outline_size")),
                get_theme_color("font_outline_color"));
  if (clip_text) list.pop_clip();
}

}  // namespace eng
