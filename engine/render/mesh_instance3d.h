#pragma once
// Shows a mesh; each surface may wear an override material.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/geometry_instance3d.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshInstance3D : public GeometryInstance3D {
 public:
  explicit MeshInstance3D(std::string name = "MeshInstance3D",
                          std::shared_ptr<Mesh> mesh = nullptr)
      : GeometryInstance3D(std::move(name)), mesh_(std::move(mesh)) {}

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  void set_surface_override_material(size_t surface, std::shared_ptr<Material> m);
  std::shared_ptr<Material> surface_override_material(size_t surface) const;
  // Node override, then surface override, then the mesh's own material.
  std::shared_ptr<Material> active_material(size_t surface) const;
  AABB get_aabb() const override { return mesh_ ? mesh_->get_aabb() : AABB(); }
  // Bone matrices in this node's frame for a skinned mesh (index = the joints of its
  // vertices); null for a rigid one.
  virtual const std::vector<glm::mat4>* skin_palette() const { return nullptr; }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> overrides_;
};

}  // namespace eng
