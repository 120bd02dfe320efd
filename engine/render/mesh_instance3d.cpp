/*
 * Keeps override materials in a list indexed by surface and resolves which material a surface ends
 * up with.
 */
#include "engine/render/mesh_instance3d.h"

namespace eng {

void MeshInstance3D::set_surface_override_material(size_t surface, std::shared_ptr<Material> m) {
  // Grows only as needed; skipped surfaces get null, which active_material() passes over.
  if (overrides_.size() <= surface) overrides_.resize(surface + 1);
  overrides_[surface] = std::move(m);
}

std::shared_ptr<Material> MeshInstance3D::surface_override_material(size_t surface) const {
  return surface < overrides_.size() ? overrides_[surface] : nullptr;
}

std::shared_ptr<Material> MeshInstance3D::active_material(size_t surface) const {
  if (material_override) return material_override;
  if (auto m = surface_override_material(surface)) return m;
  // Null when there is no mesh or it has no such surface.
  return mesh_ && surface < mesh_->surface_count() ? mesh_->surface_material(surface) : nullptr;
}

}  // namespace eng
