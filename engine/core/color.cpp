/*
 * Converts colours between hex text, bytes, floats and a packed integer, and blends or re-encodes
 * them channel by channel. Alpha stays out of the sRGB curves but takes part in lerp(). Channels
 * are clamped only on packing, so HDR values above 1 pass through the other steps.
 */
#include "color.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

float to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float to_srgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

uint8_t to_byte(float c) {
  // Clamping first keeps the result within a byte: 1.5 packs as 255, and 0.5 gives 127.5, which
  // rounds to 128.
  return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color Color::from_hex(std::string_view hex, Color def) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return def;
  // Alpha starts at 255, so six digits, which fill just three bytes, give an opaque colour.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = hex_digit(hex[2 * i]), lo = hex_digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return def;
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return from_rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::from_rgba8(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) {
  return {r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, a_ / 255.0f};
}

Color Color::lerp(const Color& to, float t) const {
  return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

Color Color::lighten(float f) const {
  return {r + (1.0f - r) * f, g + (1.0f - g) * f, b + (1.0f - b) * f, a};
}

Color Color::darken(float f) const { return {r * (1.0f - f), g * (1.0f - f), b * (1.0f - f), a}; }

Color Color::srgb_to_linear() const { return {to_linear(r), to_linear(g), to_linear(b), a}; }

Color Color::linear_to_srgb() const { return {to_srgb(r), to_srgb(g), to_srgb(b), a}; }

uint32_t Color::to_rgba32() const {
  // Red takes the top byte: opaque red is 0xff0000ff.
  return (uint32_t(to_byte(r)) << 24) | (uint32_t(to_byte(g)) << 16) | (uint32_t(to_byte(b)) << 8) |
         uint32_t(to_byte(a));
}

}  // namespace eng
