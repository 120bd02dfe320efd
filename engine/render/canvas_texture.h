#pragma once
// A CPU-side image the interface draws: RGBA8 pictures, or the one-channel glyph atlas.
// The renderer uploads it and uploads it again whenever the version changes.
#include <cstdint>
#include <vector>

namespace eng {

class CanvasTexture {
 public:
  enum class Format { Rgba8, Alpha8 };

  CanvasTexture(int width, int height, Format format = Format::Rgba8);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Writable pixels; call touch() after changing them.
  std::vector<uint8_t>& pixels_mut() { return pixels_; }
  void touch() { ++version_; }
  // Grows the image downward keeping the existing rows (the glyph atlas' way to get room).
  void grow_height(int new_height);

 private:
  int width_;
  int height_;
  Format format_;
  uint64_t id_;
  uint64_t version_ = 1;
  std::vector<uint8_t> pixels_;
};

}  // namespace eng
