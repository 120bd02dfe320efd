#pragma once
// A node placed in 3D: position, Euler rotation (Y, X, Z order) and scale relative to the
// nearest 3D ancestor.
#include "engine/core/transform.h"
#include "engine/scene/node.h"

namespace eng {

class Node3D : public Node {
 public:
  explicit Node3D(std::string name = "Node3D") : Node(std::move(name)) {}

  const Vec3& position() const { return position_; }
  void set_position(const Vec3& p) { position_ = p; }
  const Vec3& rotation() const { return rotation_; }
  void set_rotation(const Vec3& r) { rotation_ = r; }
  const Vec3& scale() const { return scale_; }
  void set_scale(const Vec3& s) { scale_ = s; }
  void rotate_y(float angle) { rotation_.y += angle; }

  Transform3D transform() const;
  // Decomposes into position, rotation and scale (shear is lost).
  void set_transform(const Transform3D& t);
  Transform3D global_transform() const;
  void set_global_transform(const Transform3D& t);
  Vec3 global_position() const { return global_transform().origin; }
  void set_global_position(const Vec3& p);
  // Turns -Z toward target.
  void look_at(const Vec3& target, const Vec3& up = {0, 1, 0});
  void look_at_from_position(const Vec3& pos, const Vec3& target, const Vec3& up = {0, 1, 0});

  Vec3 to_local(const Vec3& global_point) const { return global_transform().affine_inverse().xform(global_point); }
  Vec3 to_global(const Vec3& local_point) const { return global_transform().xform(local_point); }

  // The nearest ancestor that is a Node3D, or nullptr.
  Node3D* parent_3d() const;

 private:
  Vec3 position_{0.0f};
  Vec3 rotation_{0.0f};
  Vec3 scale_{1.0f};
};

}  // namespace eng
