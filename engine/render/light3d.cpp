/*
 * Computes an omni light's falloff; at half the range with exponent 1, about 0.44 is left.
 */
#include "engine/render/light3d.h"

#include <algorithm>
#include <cmath>

namespace eng {

float OmniLight3D::attenuation_at(float distance) const {
  // This also prevents division by zero.
  if (range <= 0.0f || distance >= range) return 0.0f;
  float r = distance / range;
  float window = std::clamp(1.0f - r * r * r * r, 0.0f, 1.0f);
  return window * window * std::pow(1.0f - r, attenuation);
}

}  // namespace eng
