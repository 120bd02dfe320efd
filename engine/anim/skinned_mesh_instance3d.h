#pragma once
// A mesh deformed by its parent skeleton through a skin. The GL back end skins on the GPU from
// the palette; skinned_surface() does the same on the CPU, for read-back and for the null back
// end's boxes.
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/skin.h"
#include "engine/render/mesh_instance3d.h"

namespace eng {

class Skeleton3D;

class SkinnedMeshInstance3D : public MeshInstance3D {
 public:
  SkinnedMeshInstance3D(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Skin> skin);

  const std::shared_ptr<Skin>& skin() const { return skin_; }
  // The parent, when it is a skeleton.
  Skeleton3D* skeleton() const;
  // One matrix per bind: bone global pose times inverse bind (identity for a missing bone).
  const std::vector<glm::mat4>* skin_palette() const override;
  SurfaceArrays skinned_surface(size_t surface) const;
  // The box of the posed mesh, from each joint's bind-space box carried by its matrix.
  AABB get_aabb() const override;

 private:
  void resolve_bones(const Skeleton3D& sk) const;
  void compute_joint_boxes() const;

  std::shared_ptr<Skin> skin_;
  mutable std::vector<glm::mat4> palette_;
  mutable std::vector<int> bone_of_bind_;
  mutable const Skeleton3D* resolved_for_ = nullptr;
  mutable uint64_t palette_version_ = 0;
  mutable std::vector<std::optional<AABB>> joint_boxes_;
  mutable bool boxes_done_ = false;
};

}  // namespace eng
