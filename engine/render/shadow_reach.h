#pragma once
// Where a directional light's casters can darken a convex volume of receivers. A caster
// counts when the box it sweeps along the light meets the volume while it overlaps the box
// around the receivers: low casters beside the volume and casters on its shadowed side are
// left out.
#include <span>
#include <vector>

#include "engine/render/plane.h"

namespace eng {

class ShadowReach {
 public:
  // `volume`: planes facing out; `receivers`: a box around every receiver inside it;
  // `direction`: the way the light travels; `margin`: how far outside the volume and the
  // box a swept caster still counts.
  ShadowReach(std::span<const Plane> volume, const AABB& receivers, const Vec3& direction, float margin);
  // For a caster's box in world space.
  bool reaches(const AABB& box) const;

 private:
  std::vector<Plane> planes_;
  AABB receivers_;
  Vec3 direction_;
  float margin_;
};

}  // namespace eng
