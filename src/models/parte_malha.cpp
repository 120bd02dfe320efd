/*
 * Bakes each part's placement into vertex data, so that many small pieces become one mesh. All
 * three assemblers read only surface 0 of each part and leave the source meshes unchanged, so one
 * primitive can serve many parts. They differ in how materials survive: composta keeps a surface
 * and material per part, while colorida and adicionar_cores merge the parts into one surface and
 * tell them apart by vertex colour.
 */
#include "src/models/parte_malha.h"

#include "engine/render/surface_tool.h"
#include "src/models/geometria.h"

namespace parte_malha {

std::shared_ptr<eng::ArrayMesh> composta(const std::vector<ParteMalha>& partes) {
  auto mesh = std::make_shared<eng::ArrayMesh>();
  for (const ParteMalha& p : partes) {
    eng::SurfaceArrays a = p.m->surface_arrays(0);
    // An explicit pos replaces y altogether; the two are not added.
    const eng::Vec3 o = p.pos.value_or(eng::Vec3(0.0f, p.y, 0.0f));
    for (eng::Vec3& v : a.positions) v = (p.rot ? *p.rot * v : v) + o;
    if (p.rot) {
      for (eng::Vec3& n : a.normals) n = glm::normalize(*p.rot * n);
    }
    mesh->add_surface(std::move(a), p.mat);
  }
  return mesh;
}

std::shared_ptr<eng::ArrayMesh> colorida(const std::vector<ParteColorida>& partes) {
  eng::SurfaceTool st;
  st.begin();
  for (const ParteColorida& p : partes) {
    const eng::SurfaceArrays& a = p.m->surface_arrays(0);
    const glm::mat3 rot = p.rot.value_or(glm::mat3(1.0f));
    const bool com_normal = a.normals.size() == a.positions.size();
    size_t n = a.indices.empty() ? a.positions.size() : a.indices.size();
    for (size_t k = 0; k < n; ++k) {
      size_t i = a.indices.empty() ? k : size_t(a.indices[k]);
      eng::Vec3 nrm = com_normal ? a.normals[i] : eng::Vec3(0, 1, 0);
      st.set_color(p.cor);
      // Dividing by the scale keeps normals perpendicular on stretched primitives, so no component
      // of esc may be zero. With esc (2, 1, 1), a diagonal (0.71, 0.71, 0) becomes about (0.45,
      // 0.89, 0).
      st.set_normal(rot * glm::normalize(nrm / p.esc));
      st.add_vertex(rot * (a.positions[i] * p.esc) + p.pos);
    }
  }
  st.index();
  return st.commit();
}

void adicionar_cores(eng::ArrayMesh& mesh, const std::vector<ParteCor>& partes,
                     std::shared_ptr<eng::Material> material, std::optional<float> giro) {
  if (partes.empty()) return;
  const glm::mat3 volta = giro ? geometria::giro_y(*giro) : glm::mat3(1.0f);
  eng::SurfaceArrays out;
  for (const ParteCor& p : partes) {
    const eng::SurfaceArrays& a = p.m->surface_arrays(0);
    const glm::mat3 base = volta * p.xf.basis;
    // The origin is turned too, so the parts swing together about the piece's vertical axis
    // instead of each spinning in place.
    const eng::Vec3 origem = volta * p.xf.origin;
    const glm::mat3 nb = glm::transpose(glm::inverse(base));
    const int32_t b = int32_t(out.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) {
      out.positions.push_back(base * a.positions[i] + origem);
      const eng::Vec3 n = i < a.normals.size() ? a.normals[i] : eng::Vec3(0, 1, 0);
      out.normals.push_back(glm::normalize(nb * n));
      // Missing normals and texture coordinates are filled in, so that all arrays keep one entry
      // per vertex.
      out.uv.push_back(i < a.uv.size() ? a.uv[i] : eng::Vec2(0.0f));
      out.colors.push_back(p.cor);
    }
    if (a.indices.empty()) {
      for (size_t i = 0; i < a.positions.size(); ++i) out.indices.push_back(b + int32_t(i));
    } else {
      // Indices shift by the vertices already merged: after a first part of 24 vertices, the next
      // part's index 0 becomes 24.
      for (int32_t i : a.indices) out.indices.push_back(b + i);
    }
  }
  mesh.add_surface(std::move(out), std::move(material));
}

}  // namespace parte_malha
