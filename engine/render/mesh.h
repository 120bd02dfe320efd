#pragma once
// Meshes are data first: every surface keeps its CPU-side arrays after upload, so counts,
// bounding boxes and colours can be read back with no GPU.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/aabb.h"
#include "engine/render/resource.h"

namespace eng {

class Material;

// Arrays of one triangle surface. Optional arrays are empty or as long as positions;
// without indices the vertices form triangles in order.
struct SurfaceArrays {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec4> tangents;
  std::vector<Color> colors;
  std::vector<Vec2> uv;
  std::vector<Vec2> uv2;
  std::vector<Vec4> custom0;
  // Skinned surfaces: four bone indices (into the skin's binds) and weights per vertex.
  std::vector<glm::ivec4> joints;
  std::vector<Vec4> weights;
  std::vector<int32_t> indices;

  bool operator==(const SurfaceArrays&) const = default;
  // Drops spare capacity: arrays grown a vertex at a time keep up to as much again.
  void shrink_to_fit();
  size_t vertex_count() const { return positions.size(); }
  size_t triangle_count() const {
    return (indices.empty() ? positions.size() : indices.size()) / 3;
  }
  AABB aabb() const;
};

class Mesh : public Resource {
 public:
  virtual size_t surface_count() const = 0;
  virtual const SurfaceArrays& surface_arrays(size_t surface) const = 0;
  virtual std::shared_ptr<Material> surface_material(size_t surface) const = 0;
  // Box around every surface, cached until the mesh changes.
  AABB get_aabb() const;
  size_t triangle_count() const;
  // Procedural array meshes answer true; primitives generate their surface themselves.
  virtual bool is_array_mesh() const { return false; }

 private:
  mutable AABB aabb_;
  mutable uint64_t aabb_version_ = 0;
};

class ArrayMesh : public Mesh {
 public:
  void add_surface(SurfaceArrays arrays, std::shared_ptr<Material> material = nullptr);
  void clear_surfaces();
  size_t surface_count() const override { return surfaces_.size(); }
  const SurfaceArrays& surface_arrays(size_t surface) const override;
  std::shared_ptr<Material> surface_material(size_t surface) const override;
  void surface_set_material(size_t surface, std::shared_ptr<Material> material);
  // Replaces a surface's arrays in place.
  void surface_set_arrays(size_t surface, SurfaceArrays arrays);
  bool is_array_mesh() const override { return true; }

 private:
  struct Surface {
    SurfaceArrays arrays;
    std::shared_ptr<Material> material;
  };
  std::vector<Surface> surfaces_;
};

}  // namespace eng
