/*
 * Loads a font face with FreeType and measures and rasterises text from it. Metrics, advances and
 * glyph bitmaps are computed on first request and cached by size, code point and outline width,
 * with the bitmaps packed into a shared atlas. FreeType's face has one active size at a time, so
 * each cache miss selects its size before loading. render_text() builds on all of this: it
 * measures the lines, stamps glyph coverage from the atlas into two planes and blends them into an
 * image.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/utf8.h"

namespace eng {

namespace {
// Light hinting keeps shapes and advances close to the design while snapping vertically.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// Packs the code point into the low 32 bits, the size from bit 32 and the outline from bit 48. 'A'
// at size 16 with outline 2 is 0x0002001000000041. Sizes have to stay below 65536 or they run into
// the outline bits.
uint64_t glyph_key(uint32_t cp, int size, int outline = 0) {
  return (uint64_t(uint32_t(outline)) << 48) | (uint64_t(uint32_t(size)) << 32) | cp;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Running one step past the end closes the last line. Empty text gives one empty line and "a\n"
  // gives two. The views point into the text, which has to outlive them.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}
}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  // The stroker and face belong to the library and have to go before it. The null checks cover a
  // load that stopped halfway.
  ~Impl() {
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
  if (FT_New_Face(impl->library, path.c_str(), 0, &impl->face) != 0) return nullptr;
  if (FT_Stroker_New(impl->library, &impl->stroker) != 0) return nullptr;
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::default_font() {
  // Runs once. A failure is kept as well: later calls return null without another attempt or
  // message.
  static std::shared_ptr<Font> font = [] {
    auto f = load(DEFAULT_PATH);
    if (!f) print_error(format("[font] cannot load the default font %s", DEFAULT_PATH));
    return f;
  }();
  return font;
}

void Font::select_size(int size) {
  // Skips the FreeType call when the face already has this size. Sizes below 1 are set as 1 pixel.
  if (size == current_size_) return;
  FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(std::max(1, size)));
  current_size_ = size;
}

const Font::SizeMetrics& Font::size_metrics(int size) {
  auto it = metrics_.find(size);
  if (it != metrics_.end()) return it->second;
  select_size(size);
  const auto& m = impl_->face->size->metrics;
  // FreeType counts in 1/64 pixel, so an ascender of 832 is 13 pixels. The descender is negative
  // below the baseline and is flipped to a positive distance.
  SizeMetrics sm{float(m.ascender) / 64.0f, float(-m.descender) / 64.0f};
  return metrics_.emplace(size, sm).first->second;
}

float Font::ascent(int size) { return size_metrics(size).ascent; }
float Font::descent(int size) { return size_metrics(size).descent; }

float Font::advance(uint32_t codepoint, int size) {
  uint64_t key = glyph_key(codepoint, size);
  auto it = advances_.find(key);
  if (it != advances_.end()) return it->second;
  select_size(size);
  float adv = 0.0f;
  FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
  if (FT_Load_Glyph(impl_->face, index, kLoadFlags) == 0) adv = float(impl_->face->glyph->advance.x) / 64.0f;
  // Whole-pixel advances keep the measured width equal to the drawn one. A glyph that fails to
  // load is cached with width 0.
  return advances_.emplace(key, std::round(adv)).first->second;
}

float Font::line_width(std::string_view utf8_line, int size) {
  float w = 0.0f;
  for (uint32_t cp : utf8::decode(utf8_line)) w += advance(cp, size);
  return w;
}

Vec2 Font::string_size(std::string_view utf8_text, int size) {
  std::vector<std::string_view> lines = split_lines(utf8_text);
  float widest = 0.0f;
  for (std::string_view line : lines) widest = std::max(widest, line_width(line, size));
  // Empty text is still one line high.
  return {widest, height(size) * float(lines.size())};
}

const Font::Bitmap& Font::bitmap(uint32_t codepoint, int size, int outline) {
  uint64_t key = glyph_key(codepoint, size, outline);
  auto it = bitmaps_.find(key);
  if (it != bitmaps_.end()) return it->second;
  select_size(size);
  Bitmap b;
  FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
  FT_Glyph glyph = nullptr;
  if (FT_Load_Glyph(impl_->face, index, kLoadFlags) == 0 && FT_Get_Glyph(impl_->face->glyph, &glyph) == 0) {
    if (outline > 0) {
      // The radius is in 1/64 pixel, so outline 2 passes 128. The stroke straddles the contour;
      // its inner half is later covered by the fill.
      FT_Stroker_Set(impl_->stroker, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
      FT_Glyph_Stroke(&glyph, impl_->stroker, 1);
    }
    // On success the outline glyph is replaced and freed, on failure it stays, so the
    // FT_Done_Glyph below releases whichever is left.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
      auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
      b.left = bg->left;
      b.top = bg->top;
      b.width = int(bg->bitmap.width);
      b.height = int(bg->bitmap.rows);
      // Glyphs without pixels, such as a space, take no atlas room but are cached all the same.
      if (b.width > 0 && b.height > 0) b.slot = atlas_.add(b.width, b.height, bg->bitmap.buffer, bg->bitmap.pitch);
    }
    FT_Done_Glyph(glyph);
  }
  return bitmaps_.emplace(key, b).first->second;
}

void Font::stamp(const Bitmap& b, int x, int y, std::vector<float>& plane, int w, int h) const {
  const CanvasTexture& tex = atlas_.texture();
  int sx0 = int(b.slot.uv0.x), sy0 = int(b.slot.uv0.y);
  int bw = int(b.slot.uv1.x) - sx0, bh = int(b.slot.uv1.y) - sy0;
  // Here y is the baseline, and top counts upward from it: baseline 20 with top 12 puts the first
  // row at 8.
  int ox = x + b.left, oy = y - b.top;
  for (int row = 0; row < bh; ++row)
    for (int col = 0; col < bw; ++col) {
      int px = ox + col, py = oy + row;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      float c = float(tex.pixels()[size_t(sy0 + row) * size_t(tex.width()) + size_t(sx0 + col)]) / 255.0f;
      float& dst = plane[size_t(py) * size_t(w) + size_t(px)];
      // The maximum, not a sum, keeps overlapping glyphs within 1 and makes their order
      // irrelevant.
      dst = std::max(dst, c);
    }
}

Image Font::render_text(std::string_view utf8_text, int size, int outline, const Color& color,
                        const Color& outline_color) {
  outline = std::max(0, outline);
  Vec2 box = string_size(utf8_text, size);
  // Leaves room for the outline on each side plus one column left and right. A 50x20 text with
  // outline 3 needs 58x26.
  int w = int(box.x) + 2 * outline + 2, h = int(box.y) + 2 * outline;
  // Fill and outline coverage stay apart until the end, so one letter's outline cannot cover its
  // neighbour's fill.
  std::vector<float> fill(size_t(w) * size_t(h), 0.0f), ring(fill.size(), 0.0f);
  float asc = ascent(size), lh = height(size);
  std::vector<std::string_view> lines = split_lines(utf8_text);
  for (size_t li = 0; li < lines.size(); ++li) {
    // Lines are centred on the widest one.
    float pen = float(outline) + 1.0f + (box.x - line_width(lines[li], size)) * 0.5f;
    int baseline = outline + int(std::lround(asc + lh * float(li)));
    for (uint32_t cp : utf8::decode(lines[li])) {
      int x = int(std::lround(pen));
      stamp(bitmap(cp, size), x, baseline, fill, w, h);
      if (outline > 0) stamp(bitmap(cp, size, outline), x, baseline, ring, w, h);
      pen += advance(cp, size);
    }
  }
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = size_t(y) * size_t(w) + size_t(x);
      float a_text = fill[i] * color.a;
      float a_line = ring[i] * outline_color.a;
      // Lays the text over its outline. With opaque colours, fill 0.5 over ring 1 gives alpha 1
      // and an even mix.
      float a = a_text + a_line * (1.0f - a_text);
      // Also keeps mix from dividing by zero.
      if (a <= 0.0f) continue;
      auto mix = [&](float t, float o) { return (t * a_text + o * a_line * (1.0f - a_text)) / a; };
      img.set_pixel(x, y, {mix(color.r, outline_color.r), mix(color.g, outline_color.g),
                           mix(color.b, outline_color.b), a});
    }
  return img;
}

}  // namespace eng
