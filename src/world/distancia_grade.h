#pragma once
// How far apart two tiles are on the grid: the larger of |dx| and |dy|, the measure of reach,
// sight and areas. Floors are not compared.
#include <algorithm>
#include <cstdlib>

#include "engine/core/math_types.h"

inline int distancia_grade(eng::Vec3i a, eng::Vec3i b) {
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}
