/*
 * Keeps a bone hierarchy's local poses and turns them into global ones on demand. Pose setters go
 * through changed(), which drops overrides, marks the globals stale and raises the version; the
 * next bone_global_pose() call recomputes them in one pass. A modifier round clears the overrides,
 * lets active modifiers add new ones and places the attachments last, so these follow the final
 * result.
 */
#include "engine/anim/skeleton3d.h"

#include "engine/anim/bone_attachment3d.h"
#include "engine/anim/skeleton_modifier3d.h"

namespace eng {

Transform3D BonePose::to_transform() const {
  glm::mat3 r = glm::mat3_cast(rotation);
  // Scaling the columns applies scale before rotation, along the bone's own axes.
  r[0] *= scale.x;
  r[1] *= scale.y;
  r[2] *= scale.z;
  return {r, position};
}

BonePose BonePose::from_transform(const Transform3D& t) {
  BonePose p;
  p.position = t.origin;
  p.scale = t.get_scale();
  glm::mat3 r(t.basis[0] / p.scale.x, t.basis[1] / p.scale.y, t.basis[2] / p.scale.z);
  p.rotation = glm::normalize(glm::quat_cast(r));
  return p;
}

int Skeleton3D::add_bone(std::string name, int parent, const BonePose& rest) {
  int index = int(bones_.size());
  // A parent that is not yet added makes the bone a root; this keeps a parent's index below its
  // child's, which compute_globals() relies on.
  if (parent >= index) parent = -1;
  // A duplicate name stays with the first bone that took it.
  by_name_.emplace(name, index);
  bones_.push_back({std::move(name), parent, rest, rest, false, {}});
  changed();
  return index;
}

int Skeleton3D::find_bone(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? -1 : it->second;
}

Transform3D Skeleton3D::bone_global_rest(int bone) const {
  Transform3D t = bones_.at(size_t(bone)).rest.to_transform();
  for (int p = bones_[size_t(bone)].parent; p >= 0; p = bones_[size_t(p)].parent)
    t = bones_[size_t(p)].rest.to_transform() * t;
  return t;
}

void Skeleton3D::changed() {
  if (any_override_)
    for (Bone& b : bones_) b.overridden = false;
  any_override_ = false;
  dirty_ = true;
  ++version_;
}

void Skeleton3D::set_bone_pose(int bone, const BonePose& p) {
  bones_.at(size_t(bone)).pose = p;
  changed();
}

void Skeleton3D::set_bone_pose_position(int bone, const Vec3& p) {
  bones_.at(size_t(bone)).pose.position = p;
  changed();
}

void Skeleton3D::set_bone_pose_rotation(int bone, const glm::quat& q) {
  bones_.at(size_t(bone)).pose.rotation = q;
  changed();
}

void Skeleton3D::set_bone_pose_scale(int bone, const Vec3& s) {
  bones_.at(size_t(bone)).pose.scale = s;
  changed();
}

void Skeleton3D::reset_bone_poses() {
  for (Bone& b : bones_) b.pose = b.rest;
  changed();
}

void Skeleton3D::compute_globals() const {
  globals_.resize(bones_.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    const Bone& b = bones_[i];
    Transform3D local = b.overridden ? b.override_local : b.pose.to_transform();
    // The parent has a lower index, so its global already comes from this pass.
    globals_[i] = b.parent >= 0 ? globals_[size_t(b.parent)] * local : local;
  }
  dirty_ = false;
}

const Transform3D& Skeleton3D::bone_global_pose(int bone) const {
  if (dirty_) compute_globals();
  return globals_.at(size_t(bone));
}

void Skeleton3D::set_bone_global_pose_override(int bone, const Transform3D& global) {
  Bone& b = bones_.at(size_t(bone));
  // The parent's global includes overrides set earlier in the round. With the parent at x = 2 and
  // a target at x = 5, both unrotated and unscaled, the local x becomes 3. changed() is not
  // called, because it would wipe the other overrides.
  b.override_local = b.parent >= 0 ? bone_global_pose(b.parent).affine_inverse() * global : global;
  b.overridden = true;
  any_override_ = true;
  dirty_ = true;
  ++version_;
}

void Skeleton3D::clear_pose_overrides() {
  // Without overrides the version stays put, so skins need not rebuild.
  if (any_override_) changed();
}

void Skeleton3D::advance_modifiers(double delta) {
  clear_pose_overrides();
  for (const auto& c : children())
    if (auto* m = dynamic_cast<SkeletonModifier3D*>(c.get()); m && m->active) m->process_modification(*this, delta);
  update_attachments();
}

void Skeleton3D::update_attachments() {
  for (const auto& c : children())
    if (auto* a = dynamic_cast<BoneAttachment3D*>(c.get()); a && a->bone >= 0 && a->bone < bone_count())
      a->set_transform(bone_global_pose(a->bone));
}

}  // namespace eng
