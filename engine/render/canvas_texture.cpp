/*
 * Allocates zero-filled pixel storage and grows it downward, marking each growth with a new
 * version.
 */
#include "engine/render/canvas_texture.h"

#include <cstddef>

namespace eng {

namespace {
uint64_t next_texture_id() {
  // Counting starts at 1, so no texture gets id 0.
  static uint64_t next = 0;
  return ++next;
}
size_t bytes_per_pixel(CanvasTexture::Format f) { return f == CanvasTexture::Format::Rgba8 ? 4 : 1; }
}  // namespace

CanvasTexture::CanvasTexture(int width, int height, Format format)
    : width_(width), height_(height), format_(format), id_(next_texture_id()),
      pixels_(size_t(width) * size_t(height) * bytes_per_pixel(format), 0) {}

void CanvasTexture::grow_height(int new_height) {
  if (new_height <= height_) return;
  height_ = new_height;
  // The width stays the same, so existing rows keep their offsets and new zeroed rows follow.
  pixels_.resize(size_t(width_) * size_t(height_) * bytes_per_pixel(format_), 0);
  touch();
}

}  // namespace eng
