/*
 * Deforms a mesh by the bones of its parent skeleton. skin_palette() looks up the binds' bones
 * when the skeleton differs from the last one and rebuilds the matrices when the pose version has
 * moved. skinned_surface() blends vertices with those matrices, and get_aabb() carries per-joint
 * boxes through them. The caches are mutable because const calls fill them.
 */
#include "engine/anim/skinned_mesh_instance3d.h"

#include "engine/anim/skeleton3d.h"

namespace eng {

SkinnedMeshInstance3D::SkinnedMeshInstance3D(std::string name, std::shared_ptr<Mesh> mesh,
                                             std::shared_ptr<Skin> skin)
    : MeshInstance3D(std::move(name), std::move(mesh)), skin_(std::move(skin)) {}

Skeleton3D* SkinnedMeshInstance3D::skeleton() const { return dynamic_cast<Skeleton3D*>(parent()); }

void SkinnedMeshInstance3D::resolve_bones(const Skeleton3D& sk) const {
  bone_of_bind_.clear();
  for (const Skin::Bind& b : skin_->binds) bone_of_bind_.push_back(sk.find_bone(b.bone));
  resolved_for_ = &sk;
  // Skeleton versions start at 1 and grow, so 0 forces the palette to be rebuilt.
  palette_version_ = 0;
}

const std::vector<glm::mat4>* SkinnedMeshInstance3D::skin_palette() const {
  const Skeleton3D* sk = skeleton();
  if (!sk || !skin_) return nullptr;
  if (resolved_for_ != sk) resolve_bones(*sk);
  if (palette_version_ != sk->pose_version()) {
    palette_.resize(skin_->binds.size());
    for (size_t j = 0; j < palette_.size(); ++j) {
      int bone = bone_of_bind_[j];
      palette_[j] = bone < 0 ? glm::mat4(1.0f) : sk->bone_global_pose(bone).to_mat4() * skin_->binds[j].inverse_bind;
    }
    palette_version_ = sk->pose_version();
  }
  return &palette_;
}

SurfaceArrays SkinnedMeshInstance3D::skinned_surface(size_t surface) const {
  SurfaceArrays a = mesh()->surface_arrays(surface);
  const std::vector<glm::mat4>* pal = skin_palette();
  // Without a palette, or when joints or weights differ in number from the positions, the surface
  // keeps its bind shape.
  if (!pal || a.joints.size() != a.positions.size() || a.weights.size() != a.positions.size()) return a;
  for (size_t i = 0; i < a.positions.size(); ++i) {
    glm::mat4 m(0.0f);
    for (int k = 0; k < 4; ++k) {
      int j = a.joints[i][k];
      if (a.weights[i][k] != 0.0f && j >= 0 && size_t(j) < pal->size()) m += a.weights[i][k] * (*pal)[size_t(j)];
    }
    a.positions[i] = Vec3(m * Vec4(a.positions[i], 1.0f));
    if (i < a.normals.size()) {
      Vec3 n = glm::mat3(m) * a.normals[i];
      float len = glm::length(n);
      // A normal squashed to zero length cannot be normalised, so the unposed one stays.
      a.normals[i] = len > 0.0f ? n / len : a.normals[i];
    }
  }
  return a;
}

// Collects, in mesh space, the box of the vertices each joint moves. A vertex weighted 0.7 to
// joint 2 and 0.3 to joint 5 widens both boxes in full: its posed place lies between the two moved
// points, so with weights that sum to 1 it stays inside the merged box of get_aabb(). The pose
// plays no part, so the result is kept.
void SkinnedMeshInstance3D::compute_joint_boxes() const {
  joint_boxes_.assign(skin_ ? skin_->binds.size() : 0, std::nullopt);
  for (size_t s = 0; mesh() && s < mesh()->surface_count(); ++s) {
    const SurfaceArrays& a = mesh()->surface_arrays(s);
    if (a.joints.size() != a.positions.size() || a.weights.size() != a.positions.size()) continue;
    for (size_t i = 0; i < a.positions.size(); ++i)
      for (int k = 0; k < 4; ++k) {
        int j = a.joints[i][k];
        if (a.weights[i][k] == 0.0f || j < 0 || size_t(j) >= joint_boxes_.size()) continue;
        auto& box = joint_boxes_[size_t(j)];
        box = box ? box->expand(a.positions[i]) : AABB(a.positions[i], Vec3(0.0f));
      }
  }
  boxes_done_ = true;
}

AABB SkinnedMeshInstance3D::get_aabb() const {
  const std::vector<glm::mat4>* pal = skin_palette();
  if (!pal) return MeshInstance3D::get_aabb();
  if (!boxes_done_) compute_joint_boxes();
  AABB out;
  bool any = false;
  for (size_t j = 0; j < joint_boxes_.size() && j < pal->size(); ++j) {
    if (!joint_boxes_[j]) continue;
    const glm::mat4& m = (*pal)[j];
    AABB b = joint_boxes_[j]->transformed(Transform3D(glm::mat3(m), Vec3(m[3])));
    out = any ? out.merge(b) : b;
    any = true;
  }
  return any ? out : MeshInstance3D::get_aabb();
}

}  // namespace eng
