/*
 * Holds an RGBA8 picture as a chain of levels, the full-size one first and each further one half
 * the size. Editing works on level 0 and drops the smaller levels, so generate_mipmaps() has to
 * run again after the last change. PNG files are read and written through stb.
 */
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounds to nearest after clamping, so 0.5 becomes 128 and values above 1 become 255.
uint8_t to_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Image::Image(int width, int height, const Color& fill_color) : width_(width), height_(height) {
  levels_.emplace_back(size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4);
  fill(fill_color);
}

Image::Image(int width, int height, std::vector<uint8_t> rgba) : width_(width), height_(height) {
  // Forces the buffer to the size the dimensions call for: missing bytes become 0, surplus ones
  // are cut.
  rgba.resize(size_t(std::max(0, width)) * size_t(std::max(0, height)) * 4);
  levels_.push_back(std::move(rgba));
}

void Image::fill(const Color& c) {
  if (levels_.empty()) return;
  levels_.resize(1);
  uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (size_t i = 0; i < levels_[0].size(); i += 4) std::copy(px, px + 4, levels_[0].begin() + long(i));
}

void Image::set_pixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = levels_[0].data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
  levels_.resize(1);  // the chain no longer matches
}

Color Image::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = levels_[0].data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
  return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

// Halves rounding down but never below 1, so a 5 x 2 image goes 2 x 1, then 1 x 1.
int Image::level_size(int base, size_t level) { return std::max(1, base >> level); }

void Image::generate_mipmaps() {
  if (empty()) return;
  levels_.resize(1);
  for (size_t l = 1;; ++l) {
    int pw = level_size(width_, l - 1), ph = level_size(height_, l - 1);
    if (pw == 1 && ph == 1) break;
    int w = level_size(width_, l), h = level_size(height_, l);
    // This reference points into levels_, and the push_back below may move its elements, so it
    // must not be used after that.
    const std::vector<uint8_t>& src = levels_[l - 1];
    std::vector<uint8_t> dst(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // The clamp matters once a side has shrunk to 1: the same row or column is then read
              // twice, and the divisor stays 4.
              int sx = std::min(pw - 1, x * 2 + dx), sy = std::min(ph - 1, y * 2 + dy);
              sum += src[(size_t(sy) * size_t(pw) + size_t(sx)) * 4 + size_t(c)];
            }
          // Adding 2 rounds to nearest: a sum of 6 gives 2, and 1020 gives 255.
          dst[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
        }
    levels_.push_back(std::move(dst));
  }
}

void Image::flip_y() {
  if (empty()) return;
  levels_.resize(1);
  size_t row = size_t(width_) * 4;
  std::vector<uint8_t>& d = levels_[0];
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(d.begin() + long(size_t(y) * row), d.begin() + long(size_t(y + 1) * row),
                     d.begin() + long(size_t(height_ - 1 - y) * row));
}

bool Image::save_png(const std::string& path) const {
  if (empty()) return false;
  return stbi_write_png(path.c_str(), width_, height_, 4, data().data(), width_ * 4) != 0;
}

Image Image::load_png(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes stb expand any file to RGBA, so the byte count below holds
  // whatever n says.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) return {};
  std::vector<uint8_t> bytes(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return Image(w, h, std::move(bytes));
}

}  // namespace eng
