/*
 * Places a shared MultiMesh in the scene as a node. The data stays in the MultiMesh, so nodes
 * holding the same one show the same instances.
 */
#pragma once
// Shows a multi-instance mesh.
#include "engine/render/geometry_instance3d.h"
#include "engine/render/multimesh.h"

namespace eng {

class MultiMeshInstance3D : public GeometryInstance3D {
 public:
  explicit MultiMeshInstance3D(std::string name = "MultiMeshInstance3D",
                               std::shared_ptr<MultiMesh> mm = nullptr)
      : GeometryInstance3D(std::move(name)), multimesh_(std::move(mm)) {}
  const std::shared_ptr<MultiMesh>& multimesh() const { return multimesh_; }
  void set_multimesh(std::shared_ptr<MultiMesh> mm) { multimesh_ = std::move(mm); }
  // Forwards to the MultiMesh's cached box; without one, a default box.
  AABB get_aabb() const override { return multimesh_ ? multimesh_->get_aabb() : AABB(); }

 private:
  std::shared_ptr<MultiMesh> multimesh_;
};

}  // namespace eng
