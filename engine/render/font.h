#pragma once
// A TrueType font through FreeType: text measuring at a pixel size and rendering of text
// (with an optional outline) into an image. Lines are split at '\n'.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/image.h"

namespace eng {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr when the file cannot be read as a font.
  static std::shared_ptr<Font> load(const std::string& path);
  // DejaVu Sans, loaded once; nullptr when the font is not installed.
  static std::shared_ptr<Font> default_font();

  // Width of the widest line and height of all lines, in pixels.
  Vec2 get_string_size(std::string_view text, int size) const;
  float ascent(int size) const;
  float descent(int size) const;
  float line_height(int size) const { return ascent(size) + descent(size); }
  // Straight-alpha picture of the text, padded by the outline width on every side.
  Image render_text(std::string_view text, int size, int outline, const Color& color,
                    const Color& outline_color) const;

 private:
  Font() = default;
  struct Glyph {
    int width = 0, height = 0, left = 0, top = 0;
    float advance = 0.0f;
    std::vector<uint8_t> coverage;
  };
  const Glyph& glyph(uint32_t codepoint, int size) const;
  void set_size(int size) const;
  float line_width(std::string_view line, int size) const;

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  mutable int current_size_ = 0;
  mutable std::map<std::pair<int, uint32_t>, Glyph> glyphs_;
};

}  // namespace eng
