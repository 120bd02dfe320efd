#pragma once
// Breaks coloured text into lines of placed glyphs: at line breaks always, and at word
// boundaries when a wrap width is given. Labels and rich text share it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/font.h"

namespace eng {

struct TextSpan {
  std::string text;
  Color color;
};

class TextLayout {
 public:
  struct Glyph {
    uint32_t codepoint;
    float x;
    Color color;
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width = 0.0f;  // without trailing blanks
  };

  // wrap_width <= 0 breaks at line breaks only.
  TextLayout(Font& font, int size, const std::vector<TextSpan>& spans, float wrap_width, float line_spacing);

  const std::vector<Line>& lines() const { return lines_; }
  float line_height() const { return line_height_; }
  float line_spacing() const { return line_spacing_; }
  float ascent() const { return ascent_; }
  float width() const;
  float height() const;
  // Top of line i from the top of the block.
  float line_top(size_t i) const { return float(i) * (line_height_ + line_spacing_); }

 private:

  std::vector<Line> lines_;
  float line_height_;
  float line_spacing_;
  float ascent_;
};

}  // namespace eng
