/*
 * Works on boxes axis by axis, comparing minimum and maximum corners. Borders belong to the box,
 * so a point on a face is inside and boxes that merely touch intersect. Results are rebuilt as
 * minimum plus size.
 */
#include "engine/render/aabb.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool AABB::has_point(const Vec3& p) const {
  Vec3 e = end();
  return p.x >= position.x && p.y >= position.y && p.z >= position.z && p.x <= e.x &&
         p.y <= e.y && p.z <= e.z;
}

AABB AABB::merge(const AABB& o) const {
  Vec3 lo = glm::min(position, o.position);
  Vec3 hi = glm::max(end(), o.end());
  return {lo, hi - lo};
}

AABB AABB::expand(const Vec3& p) const {
  Vec3 lo = glm::min(position, p);
  Vec3 hi = glm::max(end(), p);
  return {lo, hi - lo};
}

bool AABB::intersects(const AABB& o) const {
  Vec3 e = end(), oe = o.end();
  return position.x <= oe.x && o.position.x <= e.x && position.y <= oe.y &&
         o.position.y <= e.y && position.z <= oe.z && o.position.z <= e.z;
}

std::optional<Vec3> AABB::intersects_segment(const Vec3& a, const Vec3& b) const {
  // Slab test over the segment's parameter range [0, 1].
  Vec3 d = b - a;
  float t0 = 0.0f, t1 = 1.0f;
  Vec3 e = end();
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this pair of faces never crosses them, and dividing by its length here
    // would blow up. It only has to start between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < position[i] || a[i] > e[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / d[i];
    float ta = (position[i] - a[i]) * inv;
    float tb = (e[i] - a[i]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    // The range shrinks to the part inside all slabs so far. Going from x = -1 to 3 through a box
    // spanning 0 to 2 leaves 0.25 to 0.75, so entry is at x = 0.
    t1 = std::min(t1, tb);
    if (t0 > t1) return std::nullopt;
  }
  return a + d * t0;
}

Vec3 AABB::corner(int i) const {
  // Bits 0, 1 and 2 pick the maximum in x, y and z: corner 5 is maximum x, minimum y, maximum z.
  return {i & 1 ? position.x + size.x : position.x, i & 2 ? position.y + size.y : position.y,
          i & 4 ? position.z + size.z : position.z};
}

AABB AABB::transformed(const Transform3D& t) const {
  Vec3 lo = t.xform(corner(0)), hi = lo;
  for (int i = 1; i < 8; ++i) {
    Vec3 p = t.xform(corner(i));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

}  // namespace eng
