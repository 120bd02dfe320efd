/*
 * Converts between a node's stored position, Euler rotation and scale and the matrices used for
 * placement. Global transforms are computed on demand by recursion through the 3D ancestors, with
 * nothing cached.
 */
#include "engine/scene/node3d.h"

namespace eng {

Transform3D Node3D::transform() const {
  glm::mat3 b = Transform3D::basis_from_euler(rotation_);
  // Scaling the columns applies scale before rotation, along the node's own axes.
  b[0] *= scale_.x;
  b[1] *= scale_.y;
  b[2] *= scale_.z;
  return {b, position_};
}

void Node3D::set_transform(const Transform3D& t) {
  position_ = t.origin;
  scale_ = t.get_scale();
  rotation_ = Transform3D::euler_from_basis(t.basis);
  // A mirrored basis keeps its mirror in the x scale.
  if (glm::determinant(t.basis) < 0.0f) {
    // Flipping one column leaves a pure rotation for the Euler angles. A y mirror, for instance,
    // is stored as x scale -1 with a half turn about z.
    scale_.x = -scale_.x;
    glm::mat3 b = t.basis;
    b[0] = -b[0];
    rotation_ = Transform3D::euler_from_basis(b);
  }
}

Node3D* Node3D::parent_3d() const {
  for (Node* p = parent(); p; p = p->parent())
    if (auto* n3 = dynamic_cast<Node3D*>(p)) return n3;
  return nullptr;
}

Transform3D Node3D::global_transform() const {
  Node3D* p = parent_3d();
  return p ? p->global_transform() * transform() : transform();
}

void Node3D::set_global_transform(const Transform3D& t) {
  Node3D* p = parent_3d();
  set_transform(p ? p->global_transform().affine_inverse() * t : t);
}

void Node3D::set_global_position(const Vec3& pos) {
  Node3D* p = parent_3d();
  position_ = p ? p->global_transform().affine_inverse().xform(pos) : pos;
}

void Node3D::look_at(const Vec3& target, const Vec3& up) {
  look_at_from_position(global_position(), target, up);
}

void Node3D::look_at_from_position(const Vec3& pos, const Vec3& target, const Vec3& up) {
  if (glm::length(target - pos) < 1e-6f) return;
  Transform3D t = Transform3D::looking_at(pos, target, up);
  // set_global_transform() overwrites scale_ from the basis, so the present scale is put into it
  // first.
  Vec3 s = scale_;
  t.basis[0] *= s.x;
  t.basis[1] *= s.y;
  t.basis[2] *= s.z;
  set_global_transform(t);
}

}  // namespace eng
