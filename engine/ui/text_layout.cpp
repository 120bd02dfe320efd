/*
 * Turns spans into lines of placed glyphs in one pass, carrying the pen position and last break
 * point across spans, so a word in two colours still wraps as one. There is at least one line,
 * even for empty text.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/render/utf8.h"

namespace eng {

namespace {
// A line that is empty or all blanks measures 0.
float trimmed_width(const TextLayout::Line& line, Font& font, int size) {
  for (size_t i = line.glyphs.size(); i > 0; --i) {
    const auto& g = line.glyphs[i - 1];
    if (g.codepoint != ' ') return g.x + font.advance(g.codepoint, size);
  }
  return 0.0f;
}
}  // namespace

TextLayout::TextLayout(Font& font, int size, const std::vector<TextSpan>& spans, float wrap_width,
                       float line_spacing)
    : line_height_(font.height(size)), line_spacing_(line_spacing), ascent_(font.ascent(size)) {
  lines_.emplace_back();
  float x = 0.0f;
  size_t break_at = 0;  // glyphs before this index stay when the line wraps; 0 = no blank yet
  for (const auto& span : spans) {
    for (uint32_t cp : utf8::decode(span.text)) {
      Line* line = &lines_.back();
      if (cp == '\n') {
        line->width = trimmed_width(*line, font, size);
        lines_.emplace_back();
        x = 0.0f;
        break_at = 0;
        continue;
      }
      float adv = font.advance(cp, size);
      // Blanks never start a new line; they may hang past the edge. The test for glyphs keeps a
      // character wider than the wrap width from leaving an empty line before it.
      if (wrap_width > 0.0f && cp != ' ' && x + adv > wrap_width && !line->glyphs.empty()) {
        // Move the word being written to a new line; a word longer than the line breaks here.
        size_t keep = break_at > 0 ? break_at : line->glyphs.size();
        std::vector<Glyph> moved(line->glyphs.begin() + ptrdiff_t(keep), line->glyphs.end());
        line->glyphs.resize(keep);
        line->width = trimmed_width(*line, font, size);
        // At width 50 with glyphs 10 wide, "ab cdef" overflows at e: c and d move from 30 and 40
        // to 0 and 10, and e follows at 20.
        float shift = moved.empty() ? x : moved.front().x;
        for (auto& g : moved) g.x -= shift;
        x -= shift;
        lines_.emplace_back();
        lines_.back().glyphs = std::move(moved);
        // Adding a line may reallocate lines_, so the old pointer can't be used any more.
        line = &lines_.back();
        break_at = 0;
      }
      line->glyphs.push_back({cp, x, span.color});
      x += adv;
      if (cp == ' ') break_at = line->glyphs.size();
    }
  }
  lines_.back().width = trimmed_width(lines_.back(), font, size);
}

float TextLayout::width() const {
  float w = 0.0f;
  for (const auto& l : lines_) w = std::max(w, l.width);
  return w;
}

float TextLayout::height() const {
  return float(lines_.size()) * line_height_ + float(lines_.size() - 1) * line_spacing_;
}

}  // namespace eng
