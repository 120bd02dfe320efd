#pragma once
// Bones by name with a rest, a local pose (position, rotation, scale) and global poses in the
// skeleton's own frame. Modifiers add pose overrides after the clips; every pose change drops
// the overrides, so a modifier never stacks on its own earlier result.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/node3d.h"

namespace eng {

struct BonePose {
  Vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  Transform3D to_transform() const;
  static BonePose from_transform(const Transform3D& t);
};

class Skeleton3D : public Node3D {
 public:
  explicit Skeleton3D(std::string name = "Skeleton3D") : Node3D(std::move(name)) {}

  // Parents come before their children; -1 for a root bone.
  int add_bone(std::string name, int parent, const BonePose& rest);
  int bone_count() const { return int(bones_.size()); }
  int find_bone(std::string_view name) const;
  const std::string& bone_name(int bone) const { return bones_.at(size_t(bone)).name; }
  int bone_parent(int bone) const { return bones_.at(size_t(bone)).parent; }
  const BonePose& bone_rest(int bone) const { return bones_.at(size_t(bone)).rest; }
  // Global rest of a bone in the skeleton's frame.
  Transform3D bone_global_rest(int bone) const;

  const BonePose& bone_pose(int bone) const { return bones_.at(size_t(bone)).pose; }
  void set_bone_pose(int bone, const BonePose& p);
  void set_bone_pose_position(int bone, const Vec3& p);
  void set_bone_pose_rotation(int bone, const glm::quat& q);
  void set_bone_pose_scale(int bone, const Vec3& s);
  // Every bone back to its rest.
  void reset_bone_poses();

  // Global pose after overrides, in the skeleton's frame.
  const Transform3D& bone_global_pose(int bone) const;
  // Replaces the bone's local pose, for this modifier round only, so that its global pose
  // becomes `global` (children follow).
  void set_bone_global_pose_override(int bone, const Transform3D& global);
  void clear_pose_overrides();

  // Runs the active modifiers (children) in child order, then moves the bone attachments.
  void advance_modifiers(double delta);
  // Places every bone attachment child on its bone.
  void update_attachments();
  // Grows on every pose change; skins rebuild their matrices when it moves.
  uint64_t pose_version() const { return version_; }

 private:
  struct Bone {
    std::string name;
    int parent = -1;
    BonePose rest, pose;
    bool overridden = false;
    Transform3D override_local;
  };
  void changed();
  void compute_globals() const;

  std::vector<Bone> bones_;
  std::unordered_map<std::string, int> by_name_;
  mutable std::vector<Transform3D> globals_;
  mutable bool dirty_ = true;
  bool any_override_ = false;
  uint64_t version_ = 1;
};

}  // namespace eng
