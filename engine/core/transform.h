#pragma once
// Rigid-plus-scale transform: a 3x3 basis (columns are the local axes) and an origin.
#include <glm/gtc/quaternion.hpp>

#include "math_types.h"

namespace eng {

struct Transform3D {
  glm::mat3 basis{1.0f};
  Vec3 origin{0.0f};

  Transform3D() = default;
  Transform3D(const glm::mat3& b, const Vec3& o) : basis(b), origin(o) {}

  Vec3 xform(const Vec3& p) const { return basis * p + origin; }
  Vec3 xform_dir(const Vec3& d) const { return basis * d; }
  Transform3D operator*(const Transform3D& o) const {
    return {basis * o.basis, basis * o.origin + origin};
  }
  Transform3D affine_inverse() const {
    glm::mat3 inv = glm::inverse(basis);
    return {inv, -(inv * origin)};
  }
  glm::mat4 to_mat4() const {
    glm::mat4 m(basis);
    m[3] = Vec4(origin, 1.0f);
    return m;
  }
  // Local axes: -Z forward, Y up, as cameras and lights expect.
  static Transform3D looking_at(const Vec3& eye, const Vec3& target, const Vec3& up = {0, 1, 0});
  // Euler angles applied in Y, X, Z order (yaw, pitch, roll).
  static glm::mat3 basis_from_euler(const Vec3& euler);
  static Vec3 euler_from_basis(const glm::mat3& b);
  Vec3 get_scale() const {
    return {glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
  }
};

inline Transform3D Transform3D::looking_at(const Vec3& eye, const Vec3& target, const Vec3& up) {
  Vec3 z = glm::normalize(eye - target);
  Vec3 upv = std::abs(glm::dot(z, glm::normalize(up))) > 0.9999f ? Vec3(0, 0, 1) : up;
  Vec3 x = glm::normalize(glm::cross(upv, z));
  Vec3 y = glm::cross(z, x);
  return {glm::mat3(x, y, z), eye};
}

inline glm::mat3 Transform3D::basis_from_euler(const Vec3& e) {
  glm::quat q = glm::angleAxis(e.y, Vec3(0, 1, 0)) * glm::angleAxis(e.x, Vec3(1, 0, 0)) *
                glm::angleAxis(e.z, Vec3(0, 0, 1));
  return glm::mat3_cast(q);
}

inline Vec3 Transform3D::euler_from_basis(const glm::mat3& b) {
  // Inverse of Y * X * Z with columns normalised (scale removed).
  glm::mat3 m(glm::normalize(b[0]), glm::normalize(b[1]), glm::normalize(b[2]));
  float sx = -m[2][1];
  sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {x, y, z};
}

}  // namespace eng
