#pragma once
// Base of drawn 3D nodes: material override, shadow switch, visibility range and node
// transparency (0 keeps the material's alpha, 1 hides the object).
#include <memory>

#include "engine/render/aabb.h"
#include "engine/render/material.h"
#include "engine/scene/node3d.h"

namespace eng {

class GeometryInstance3D : public Node3D {
 public:
  enum class ShadowCasting { Off, On, ShadowsOnly };
  using Node3D::Node3D;

  std::shared_ptr<Material> material_override;
  ShadowCasting cast_shadow = ShadowCasting::On;
  // Drawn while the camera distance is in [begin, end); an end of 0 means no limit.
  float visibility_range_begin = 0.0f;
  float visibility_range_end = 0.0f;
  float transparency = 0.0f;

  // Box in the node's own frame.
  virtual AABB get_aabb() const = 0;
  AABB global_aabb() const { return get_aabb().transformed(global_transform()); }
  bool in_visibility_range(float distance) const {
    return distance >= visibility_range_begin &&
           (visibility_range_end <= 0.0f || distance < visibility_range_end);
  }
};

}  // namespace eng
