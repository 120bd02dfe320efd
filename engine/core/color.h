#pragma once
#include <cstdint>
#include <string_view>

namespace eng {

// RGBA colour with float channels, 0..1 unless an HDR value is meant.
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // "#rrggbb", "#rrggbbaa", "rrggbb" or "rrggbbaa"; def (opaque black) when malformed.
  static Color from_hex(std::string_view hex, Color def = Color(0, 0, 0, 1));
  static Color from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

  Color lerp(const Color& to, float t) const;
  // Each channel moved the fraction f of the way to white (lighten) or to black (darken);
  // alpha stays.
  Color lighten(float f) const;
  Color darken(float f) const;
  Color srgb_to_linear() const;
  Color linear_to_srgb() const;
  Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  uint32_t to_rgba32() const;
  float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

  bool operator==(const Color&) const = default;
};

}  // namespace eng
