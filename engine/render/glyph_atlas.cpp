/*
 * Copies glyph bitmaps left to right onto shelves of a fixed-width texture, doubling its height
 * when a shelf no longer fits.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
constexpr int kWidth = 1024;
constexpr int kStartHeight = 512;
constexpr int kPad = 1;
}  // namespace

GlyphAtlas::GlyphAtlas() : texture_(kWidth, kStartHeight, CanvasTexture::Format::Alpha8) {}

GlyphAtlas::Slot GlyphAtlas::add(int w, int h, const unsigned char* bitmap, int pitch) {
  w = std::min(w, kWidth - 2 * kPad);
  // The next shelf starts below the tallest glyph of this one. With w limited to 1022, a glyph
  // always fits on an empty shelf.
  if (shelf_x_ + w + kPad > kWidth) {
    shelf_y_ += shelf_h_ + kPad;
    shelf_x_ = kPad;
    shelf_h_ = 0;
  }
  while (shelf_y_ + h + kPad > texture_.height()) texture_.grow_height(texture_.height() * 2);
  auto& px = texture_.pixels_mut();
  for (int row = 0; row < h; ++row) {
    std::memcpy(&px[size_t(shelf_y_ + row) * kWidth + shelf_x_], bitmap + ptrdiff_t(row) * pitch, size_t(w));
  }
  Slot s;
  s.uv0 = {float(shelf_x_), float(shelf_y_)};
  s.uv1 = {float(shelf_x_ + w), float(shelf_y_ + h)};
  shelf_x_ += w + kPad;
  shelf_h_ = std::max(shelf_h_, h);
  texture_.touch();
  return s;
}

}  // namespace eng
