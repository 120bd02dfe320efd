#pragma once
// A FreeType face measured and rasterised at any pixel size. Metrics come from the font file
// alone, so layout is the same with or without a window; bitmaps go into the font's glyph
// atlas only when something is drawn. The interface draws from the atlas; 3D labels take
// whole pictures of text built from the same bitmaps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/image.h"

namespace eng {

class Font {
 public:
  // A rasterised glyph: bitmap offset from the pen on the baseline, and its atlas slot.
  struct Bitmap {
    int left = 0, top = 0, width = 0, height = 0;
    GlyphAtlas::Slot slot;
  };

  // nullptr when the file cannot be read as a font.
  static std::shared_ptr<Font> load(const std::string& path);
  // DejaVu Sans, loaded once; nullptr when the font is not installed.
  static std::shared_ptr<Font> default_font();
  static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float ascent(int size);
  float descent(int size);
  float height(int size) { return ascent(size) + descent(size); }
  float advance(uint32_t codepoint, int size);
  // Width of the widest line and height of all lines (no spacing between them).
  Vec2 string_size(std::string_view utf8_text, int size);
  // The glyph's coverage bitmap, or its outline ring of the given width in pixels.
  const Bitmap& bitmap(uint32_t codepoint, int size, int outline = 0);
  const GlyphAtlas& atlas() const { return atlas_; }
  // Straight-alpha picture of the text, lines split at '\n' and centred on the widest one,
  // padded by the outline width on every side.
  Image render_text(std::string_view utf8_text, int size, int outline, const Color& color,
                    const Color& outline_color);

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  void select_size(int size);
  struct SizeMetrics {
    float ascent, descent;
  };
  const SizeMetrics& size_metrics(int size);
  float line_width(std::string_view utf8_line, int size);
  // Adds the glyph's coverage into a w-wide plane, keeping the larger value per pixel.
  void stamp(const Bitmap& b, int x, int y, std::vector<float>& plane, int w, int h) const;

  std::unique_ptr<Impl> impl_;
  int current_size_ = -1;
  std::unordered_map<int, SizeMetrics> metrics_;
  std::unordered_map<uint64_t, float> advances_;
  std::unordered_map<uint64_t, Bitmap> bitmaps_;
  GlyphAtlas atlas_;
};

}  // namespace eng
