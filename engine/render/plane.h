#pragma once
// Planes and view volumes: points p with dot(normal, p) > d lie outside a plane.
#include <array>

#include <glm/mat4x4.hpp>

#include "engine/render/aabb.h"

namespace eng {

struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float d = 0.0f;
  float distance_to(const Vec3& p) const { return glm::dot(normal, p) - d; }
};

using Frustum = std::array<Plane, 6>;

// Near, far, left, top, right, bottom of a view-projection matrix, normals facing out.
Frustum frustum_planes(const glm::mat4& view_proj);
// The same planes seen from inside `frame`, for testing boxes given in that frame.
Frustum frustum_in_frame(const Frustum& world, const Transform3D& frame);
// False only when the box lies wholly outside one of the planes.
bool box_in_frustum(const AABB& box, const Frustum& planes);
// The same for a sphere.
bool sphere_in_frustum(const Vec3& center, float radius, const Frustum& planes);

}  // namespace eng
