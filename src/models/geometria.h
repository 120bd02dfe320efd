#pragma once
// Small maths shared by the builders.
#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/core/math_types.h"

namespace geometria {

constexpr float TAU = 6.28318530718f;

// Cubic Hermite step of x between e0 and e1.
inline float smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Turn by `a` radians about the vertical; a positive angle takes east to north.
inline glm::mat3 giro_y(float a) {
  float c = std::cos(a), s = std::sin(a);
  return glm::mat3(eng::Vec3(c, 0, -s), eng::Vec3(0, 1, 0), eng::Vec3(s, 0, c));
}

}  // namespace geometria
