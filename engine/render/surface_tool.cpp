/*
 * Collects vertices and optional indices into one triangle surface, then hands them out as
 * separate attribute arrays. The setters change a single pending vertex, which add_vertex() copies
 * to the list, so an attribute stays in force for later vertices until it is set again. A flag per
 * attribute records whether it was ever supplied, and the commit leaves out arrays whose flag is
 * unset. Normal generation and merging both start by expanding the index list, so merging belongs
 * after normals.
 */
#include "engine/render/surface_tool.h"

#include <bit>
#include <cstring>
#include <unordered_map>

namespace eng {

void SurfaceTool::begin() { *this = SurfaceTool(); }

void SurfaceTool::add_vertex(const Vec3& p) {
  cur_.position = p;
  verts_.push_back(cur_);
}

void SurfaceTool::deindex() {
  if (indices_.empty()) return;
  std::vector<Vertex> out;
  out.reserve(indices_.size());
  for (int32_t i : indices_)
    if (i >= 0 && size_t(i) < verts_.size()) out.push_back(verts_[size_t(i)]);
  verts_ = std::move(out);
  indices_.clear();
}

// After expansion each run of three vertices is one triangle, and no vertex is shared, so a normal
// can be written without touching a neighbour.
void SurfaceTool::generate_normals(bool flip) {
  deindex();
  for (size_t t = 0; t + 2 < verts_.size(); t += 3) {
    // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A triangle without area has a zero cross
    // product and takes the up vector instead of dividing by zero.
    Vec3 n = glm::cross(verts_[t + 1].position - verts_[t].position,
                        verts_[t + 2].position - verts_[t].position);
    float len = glm::length(n);
    n = len > 0.0f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    if (flip) n = -n;
    for (size_t k = 0; k < 3; ++k) verts_[t + k].normal = n;
  }
  has_normal_ = true;
}

void SurfaceTool::index() {
  deindex();
  struct Hash {
    size_t operator()(const Vertex& v) const {
      // Hash of the packed floats, with -0 made +0 so that equal vertices hash equally.
      static_assert(sizeof(Vertex) % sizeof(float) == 0);
      float f[sizeof(Vertex) / sizeof(float)];
      std::memcpy(f, &v, sizeof(Vertex));
      size_t h = 1469598103934665603ull;
      for (float x : f) {
        uint32_t bits = std::bit_cast<uint32_t>(x + 0.0f);
        h = (h ^ bits) * 1099511628211ull;
      }
      return h;
    }
  };
  std::unordered_map<Vertex, int32_t, Hash> seen;
  std::vector<Vertex> unique;
  for (const Vertex& v : verts_) {
    // The map holds each distinct vertex's slot in unique, in order of first appearance. A quad
    // given as six vertices a b c a c d leaves four vertices and the indices 0 1 2 0 2 3.
    auto [it, fresh] = seen.try_emplace(v, int32_t(unique.size()));
    if (fresh) unique.push_back(v);
    indices_.push_back(it->second);
  }
  verts_ = std::move(unique);
}

void SurfaceTool::append_from(const Mesh& mesh, size_t surface, const Transform3D& xf) {
  const SurfaceArrays& a = mesh.surface_arrays(surface);
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2,1,1),
  // normal (1,1,0) turns to (0.5,1,0) before it is normalised.
  glm::mat3 nm = glm::transpose(glm::inverse(xf.basis));
  int32_t base = int32_t(verts_.size());
  if (!a.normals.empty()) has_normal_ = true;
  if (!a.colors.empty()) has_color_ = true;
  if (!a.uv.empty()) has_uv_ = true;
  if (!a.uv2.empty()) has_uv2_ = true;
  if (!a.custom0.empty()) has_custom_ = true;
  for (size_t i = 0; i < a.positions.size(); ++i) {
    Vertex v;
    v.position = xf.xform(a.positions[i]);
    if (i < a.normals.size()) v.normal = glm::normalize(nm * a.normals[i]);
    if (i < a.colors.size()) v.color = a.colors[i];
    if (i < a.uv.size()) v.uv = a.uv[i];
    if (i < a.uv2.size()) v.uv2 = a.uv2[i];
    if (i < a.custom0.size()) v.custom = a.custom0[i];
    verts_.push_back(v);
  }
  // Mixing indexed and plain lists: give the plain part explicit indices.
  if (indices_.empty() && base > 0 && !a.indices.empty())
    for (int32_t i = 0; i < base; ++i) indices_.push_back(i);
  // Incoming indices count from their own surface's start, so base shifts them: after 3 plain
  // vertices the list begins 0 1 2, and an incoming index 0 becomes 3.
  if (!a.indices.empty() || !indices_.empty()) {
    if (a.indices.empty())
      for (int32_t i = 0; i < int32_t(a.positions.size()); ++i) indices_.push_back(base + i);
    else
      for (int32_t i : a.indices) indices_.push_back(base + i);
  }
}

SurfaceArrays SurfaceTool::commit_to_arrays() const {
  SurfaceArrays a;
  size_t n = verts_.size();
  a.positions.reserve(n);
  for (const Vertex& v : verts_) {
    a.positions.push_back(v.position);
    if (has_normal_) a.normals.push_back(v.normal);
    if (has_color_) a.colors.push_back(v.color);
    if (has_uv_) a.uv.push_back(v.uv);
    if (has_uv2_) a.uv2.push_back(v.uv2);
    if (has_custom_) a.custom0.push_back(v.custom);
  }
  a.indices = indices_;
  return a;
}

// The builder is left unchanged, so the same surface can be committed again.
std::shared_ptr<ArrayMesh> SurfaceTool::commit(std::shared_ptr<ArrayMesh> existing,
                                               std::shared_ptr<Material> material) const {
  if (!existing) existing = std::make_shared<ArrayMesh>();
  existing->add_surface(commit_to_arrays(), std::move(material));
  return existing;
}

}  // namespace eng
