#include "engine/render/shadow_reach.h"

#include <algorithm>
#include <limits>

namespace eng {

ShadowReach::ShadowReach(std::span<const Plane> volume, const AABB& receivers, const Vec3& direction,
                         float margin)
    : planes_(volume.begin(), volume.end()),
      receivers_(receivers.position - Vec3(margin), receivers.size + Vec3(2.0f * margin)),
      direction_(direction),
      margin_(margin) {}

bool ShadowReach::reaches(const AABB& box) const {
  // The stretch of the sweep during which the box overlaps the receivers' box, axis by axis.
  float enter = 0.0f, leave = std::numeric_limits<float>::infinity();
  const Vec3 lo = box.position, hi = box.end(), r_lo = receivers_.position, r_hi = receivers_.end();
  for (int a = 0; a < 3; ++a) {
    float d = direction_[a];
    if (std::abs(d) < 1e-6f) {
      if (hi[a] < r_lo[a] || lo[a] > r_hi[a]) return false;
      continue;
    }
    float t0 = d > 0 ? (r_lo[a] - hi[a]) / d : (r_hi[a] - lo[a]) / d;
    float t1 = d > 0 ? (r_hi[a] - lo[a]) / d : (r_lo[a] - hi[a]) / d;
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave) return false;
  for (const Plane& p : planes_) {
    // Distance is linear along the sweep: the swept box is outside when both ends are.
    Vec3 inner(p.normal.x < 0 ? hi.x : lo.x, p.normal.y < 0 ? hi.y : lo.y, p.normal.z < 0 ? hi.z : lo.z);
    float at = p.distance_to(inner), along = glm::dot(p.normal, direction_);
    if (std::min(at + enter * along, at + leave * along) > margin_) return false;
  }
  return true;
}

}  // namespace eng
