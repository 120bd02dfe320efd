#pragma once
// Axis-aligned box: position is the minimum corner, size is never negative.
#include <optional>

#include "engine/core/transform.h"

namespace eng {

struct AABB {
  Vec3 position{0.0f};
  Vec3 size{0.0f};

  AABB() = default;
  AABB(const Vec3& p, const Vec3& s) : position(p), size(s) {}

  Vec3 end() const { return position + size; }
  Vec3 center() const { return position + size * 0.5f; }
  bool has_point(const Vec3& p) const;
  AABB merge(const AABB& o) const;
  AABB expand(const Vec3& p) const;
  bool intersects(const AABB& o) const;
  // The first point where the segment from a to b enters the box (a itself when inside).
  std::optional<Vec3> intersects_segment(const Vec3& a, const Vec3& b) const;
  // Box around the eight transformed corners.
  AABB transformed(const Transform3D& t) const;
  Vec3 corner(int i) const;

  bool operator==(const AABB&) const = default;
};

}  // namespace eng
