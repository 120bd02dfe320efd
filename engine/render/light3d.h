#pragma once
// Lights shine along their node's -Z (directional) or from their position (omni).
#include "engine/core/color.h"
#include "engine/scene/node3d.h"

namespace eng {

class Light3D : public Node3D {
 public:
  using Node3D::Node3D;
  Color color{1, 1, 1, 1};
  float energy = 1.0f;
  bool shadow_enabled = false;
  float shadow_bias = 0.1f;
  float shadow_normal_bias = 1.0f;
  float shadow_blur = 1.0f;
};

class DirectionalLight3D : public Light3D {
 public:
  explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : Light3D(std::move(name)) {}
  Vec3 direction() const { return -glm::normalize(global_transform().basis[2]); }
  // 1, 2 or 4 cascades over the shadow distance.
  int shadow_splits = 4;
  float shadow_max_distance = 100.0f;
};

class OmniLight3D : public Light3D {
 public:
  explicit OmniLight3D(std::string name = "OmniLight3D") : Light3D(std::move(name)) {}
  float range = 5.0f;
  // Falloff exponent: 1 is the engine's default curve.
  float attenuation = 1.0f;
  // Share of the light reaching distance d: (1 - (d / range)^4)^2 * (1 - d / range)^attenuation,
  // zero from the range on. The shader uses the same curve.
  float attenuation_at(float distance) const;
};

}  // namespace eng
