#pragma once
// Looks by control type and item name: style boxes, colours, constants and font sizes, with
// DejaVu Sans as the font. Controls ask the theme for what they have no override of.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/font.h"
#include "engine/ui/style_box.h"

namespace eng {

class Theme {
 public:
  // The engine's look, built once.
  static std::shared_ptr<Theme> default_theme();

  std::shared_ptr<Font> font;
  int default_font_size = 16;

  void set_style(std::string_view type, std::string_view name, StyleBoxRef s);
  void set_color(std::string_view type, std::string_view name, Color c);
  void set_constant(std::string_view type, std::string_view name, float v);
  // An empty box, a white colour and 0 when the theme has nothing of that name.
  const StyleBox& style(std::string_view type, std::string_view name) const;
  Color color(std::string_view type, std::string_view name) const;
  float constant(std::string_view type, std::string_view name) const;

 private:
  template <typename T>
  using Named = std::map<std::string, T, std::less<>>;
  struct Items {
    Named<StyleBoxRef> styles;
    Named<Color> colors;
    Named<float> constants;
  };
  // Looked up by type, then name, without building keys.
  const Items* items(std::string_view type) const;
  Named<Items> types_;
};

}  // namespace eng
