#include "engine/render/plane.h"

namespace eng {

Frustum frustum_planes(const glm::mat4& view_proj) {
  // Gribb-Hartmann extraction, flipped to face outward.
  glm::mat4 m = glm::transpose(view_proj);
  Vec4 rows[6] = {m[3] + m[2], m[3] - m[2], m[3] + m[0], m[3] - m[1], m[3] - m[0], m[3] + m[1]};
  Frustum out;
  for (int i = 0; i < 6; ++i) {
    Vec3 n(rows[i]);
    float len = glm::length(n);
    out[size_t(i)] = {-n / len, rows[i].w / len};
  }
  return out;
}

Frustum frustum_in_frame(const Frustum& world, const Transform3D& frame) {
  // dot(n, B q + o) - d = dot(B^T n, q) - (d - dot(n, o)); the sign is all the tests need.
  Frustum out;
  for (size_t i = 0; i < world.size(); ++i)
    out[i] = {glm::transpose(frame.basis) * world[i].normal, world[i].d - glm::dot(world[i].normal, frame.origin)};
  return out;
}

bool box_in_frustum(const AABB& box, const Frustum& planes) {
  for (const Plane& p : planes) {
    // The corner farthest inside; when even it is outside, the whole box is.
    Vec3 v(p.normal.x < 0 ? box.end().x : box.position.x,
           p.normal.y < 0 ? box.end().y : box.position.y,
           p.normal.z < 0 ? box.end().z : box.position.z);
    if (p.distance_to(v) > 0.0f) return false;
  }
  return true;
}

bool sphere_in_frustum(const Vec3& center, float radius, const Frustum& planes) {
  for (const Plane& p : planes)
    if (p.distance_to(center) > radius) return false;
  return true;
}

}  // namespace eng
