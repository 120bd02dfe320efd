#pragma once
// Builds one triangle surface vertex by vertex: attributes set before add_vertex() apply to
// it; normals can be generated flat; identical vertices can be merged into an index list.
#include <memory>

#include "engine/render/mesh.h"

namespace eng {

class SurfaceTool {
 public:
  void begin();
  void set_normal(const Vec3& n) { cur_.normal = n; has_normal_ = true; }
  void set_color(const Color& c) { cur_.color = c; has_color_ = true; }
  void set_uv(const Vec2& uv) { cur_.uv = uv; has_uv_ = true; }
  void set_uv2(const Vec2& uv) { cur_.uv2 = uv; has_uv2_ = true; }
  void set_custom(const Vec4& c) { cur_.custom = c; has_custom_ = true; }
  void add_vertex(const Vec3& p);
  void add_index(int32_t i) { indices_.push_back(i); }
  // Every triangle gets its own face normal (the list is de-indexed first).
  void generate_normals(bool flip = false);
  // Merges vertices whose attributes are all equal and rebuilds the index list.
  void index();
  void deindex();
  // Appends a surface of another mesh with positions and normals transformed.
  void append_from(const Mesh& mesh, size_t surface, const Transform3D& xf);
  SurfaceArrays commit_to_arrays() const;
  // Adds the surface to `existing` (or a new mesh) and returns that mesh.
  std::shared_ptr<ArrayMesh> commit(std::shared_ptr<ArrayMesh> existing = nullptr,
                                    std::shared_ptr<Material> material = nullptr) const;
  size_t vertex_count() const { return verts_.size(); }

 private:
  struct Vertex {
    Vec3 position{0.0f}, normal{0.0f, 1.0f, 0.0f};
    Color color{1, 1, 1, 1};
    Vec2 uv{0.0f}, uv2{0.0f};
    Vec4 custom{0.0f};
    bool operator==(const Vertex&) const = default;
  };
  std::vector<Vertex> verts_;
  std::vector<int32_t> indices_;
  Vertex cur_;
  bool has_normal_ = false, has_color_ = false, has_uv_ = false, has_uv2_ = false,
       has_custom_ = false;
};

}  // namespace eng
