/*
 * Keeps the CPU-side surfaces of array meshes and derives bounds and triangle counts from them.
 * Each edit of an ArrayMesh ends in changed(), while Mesh::get_aabb() compares version() with the
 * one its cached box was computed at.
 */
#include "engine/render/mesh.h"

#include <stdexcept>

namespace eng {

AABB SurfaceArrays::aabb() const {
  if (positions.empty()) return {};
  // Starting from a real point keeps the origin out of the box: x values 3 and 5 give position 3
  // and size 2.
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

void SurfaceArrays::shrink_to_fit() {
  positions.shrink_to_fit();
  normals.shrink_to_fit();
  tangents.shrink_to_fit();
  colors.shrink_to_fit();
  uv.shrink_to_fit();
  uv2.shrink_to_fit();
  custom0.shrink_to_fit();
  joints.shrink_to_fit();
  weights.shrink_to_fit();
  indices.shrink_to_fit();
}

AABB Mesh::get_aabb() const {
  if (aabb_version_ == version()) return aabb_;
  // The first surface with vertices replaces the starting box instead of merging with it, so that
  // box never widens the result.
  bool first = true;
  AABB box;
  for (size_t i = 0; i < surface_count(); ++i) {
    const SurfaceArrays& a = surface_arrays(i);
    if (a.positions.empty()) continue;
    box = first ? a.aabb() : box.merge(a.aabb());
    first = false;
  }
  aabb_ = box;
  aabb_version_ = version();
  return aabb_;
}

size_t Mesh::triangle_count() const {
  size_t n = 0;
  for (size_t i = 0; i < surface_count(); ++i) n += surface_arrays(i).triangle_count();
  return n;
}

void ArrayMesh::add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material) {
  // A mesh keeps its arrays for its whole life, so it keeps them at their size.
  arrays.shrink_to_fit();
  surfaces_.push_back({std::move(arrays), std::move(material)});
  changed();
}

void ArrayMesh::clear_surfaces() {
  surfaces_.clear();
  changed();
}

// The reference lasts until clear_surfaces(), or an add_surface() that reallocates the list. A bad
// index throws here, since there is no surface to refer to; surface_material() returns null and
// the setters do nothing.
const SurfaceArrays& ArrayMesh::surface_arrays(size_t surface) const {
  if (surface >= surfaces_.size()) throw std::out_of_range("ArrayMesh surface index");
  return surfaces_[surface].arrays;
}

std::shared_ptr<Material> ArrayMesh::surface_material(size_t surface) const {
  return surface < surfaces_.size() ? surfaces_[surface].material : nullptr;
}

void ArrayMesh::surface_set_material(size_t surface, std::shared_ptr<Material> material) {
  if (surface >= surfaces_.size()) return;
  surfaces_[surface].material = std::move(material);
  changed();
}

void ArrayMesh::surface_set_arrays(size_t surface, SurfaceArrays arrays) {
  if (surface >= surfaces_.size()) return;
  arrays.shrink_to_fit();
  surfaces_[surface].arrays = std::move(arrays);
  changed();
}

}  // namespace eng
