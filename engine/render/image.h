#pragma once
// An RGBA8 picture in memory, optionally with a mipmap chain, readable pixel by pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace eng {

class Image {
 public:
  Image() = default;
  Image(int width, int height, const Color& fill = Color(0, 0, 0, 0));
  // Rows top to bottom, four bytes a pixel.
  Image(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<uint8_t>& data() const { return levels_.empty() ? empty_ : levels_[0]; }

  void fill(const Color& c);
  void set_pixel(int x, int y, const Color& c);
  Color get_pixel(int x, int y) const;
  // Box-filtered chain down to 1x1; level 0 is the image itself.
  void generate_mipmaps();
  bool has_mipmaps() const { return levels_.size() > 1; }
  size_t mipmap_count() const { return levels_.size(); }
  const std::vector<uint8_t>& level(size_t i) const { return levels_.at(i); }
  static int level_size(int base, size_t level);
  void flip_y();

  // PNG through stb; false on failure.
  bool save_png(const std::string& path) const;
  static Image load_png(const std::string& path);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::vector<uint8_t>> levels_;
  static inline const std::vector<uint8_t> empty_{};
};

}  // namespace eng
