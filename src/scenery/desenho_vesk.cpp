// The mesh kit: primitives, the shared flat, glow and vertex-colour materials, the compound
// and vertex-colour builders and the per-surface readers used by merging and the draw report.
#include "src/scenery/desenho_vesk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace {

// Gives the flat and vertex-colour materials the same soft rim; the glow material goes without it.
void com_borda(eng::StandardMaterial3D& m) {
  m.roughness = 0.62f;
  m.rim_enabled = true;
  m.rim = 0.18f;
  m.rim_tint = 0.35f;
}

}  // namespace

// Writes each channel as two hex digits, clamped to 0 to 255, so 0.5 becomes 128 and "80". Alpha
// is not part of the text, nor therefore of the material keys built from it.
std::string DesenhoVesk::_hex_cor(const eng::Color& c) {
  auto canal = [](float v) { return std::clamp(int(std::lround(v * 255.0f)), 0, 255); };
  return eng::format("%02x%02x%02x", canal(c.r), canal(c.g), canal(c.b));
}

std::shared_ptr<eng::BoxMesh> DesenhoVesk::_box(float sx, float sy, float sz) const {
  return std::make_shared<eng::BoxMesh>(eng::Vec3(sx, sy, sz));
}

std::shared_ptr<eng::CylinderMesh> DesenhoVesk::_cyl(float r_top, float r_bot, float h,
                                                     int segs) const {
  // Phones get half the segments but at least 4, so 12 becomes 6 and 6 becomes 4.
  if (mapa.perfil.celular) segs = std::max(4, segs / 2);
  return std::make_shared<eng::CylinderMesh>(r_top, r_bot, h, segs);
}

std::shared_ptr<eng::SphereMesh> DesenhoVesk::_sphere(float r, int segs, int rings) const {
  // The floors of 5 and 3 keep small spheres round: 8 by 5 becomes 5 by 3 instead of 4 by 2.
  if (mapa.perfil.celular) {
    segs = std::max(5, segs / 2);
    rings = std::max(3, rings / 2);
  }
  return std::make_shared<eng::SphereMesh>(r, segs, rings);
}

std::shared_ptr<eng::TorusMesh> DesenhoVesk::_torus(float r_in, float r_out, int rings,
                                                    int rsegs) const {
  return std::make_shared<eng::TorusMesh>(r_in, r_out, rings, rsegs);
}

std::shared_ptr<eng::StandardMaterial3D> DesenhoVesk::_flat_mat(const eng::Color& col) {
  auto& slot = _mat_cache["f:" + _hex_cor(col)];
  if (!slot) {
    auto m = std::make_shared<eng::StandardMaterial3D>();
    m->albedo = col;
    com_borda(*m);
    // Records the colour under the material's address, which is usable as a key while the cache
    // keeps the material alive.
    _flat_cor[m.get()] = col;
    slot = m;
  }
  return std::static_pointer_cast<eng::StandardMaterial3D>(slot);
}

std::shared_ptr<eng::StandardMaterial3D> DesenhoVesk::_glow_mat(const eng::Color& col,
                                                                float energy) {
  // The energy enters the key with one decimal, so 1.21 and 1.24 share a material, which keeps the
  // energy of whichever came first.
  auto& slot = _mat_cache[eng::format("g:%s:%.1f", _hex_cor(col).c_str(), energy)];
  if (!slot) {
    auto m = std::make_shared<eng::StandardMaterial3D>();
    m->albedo = col;
    m->emission_enabled = true;
    m->emission = col;
    m->emission_energy = energy;
    slot = m;
  }
  return std::static_pointer_cast<eng::StandardMaterial3D>(slot);
}

// Walls have a separate copy because only theirs goes through `_entrar_na_lista`, once, when it is
// made.
std::shared_ptr<eng::StandardMaterial3D> DesenhoVesk::_flat_vc_mat(bool parede) {
  auto& slot = _mat_cache[parede ? "flatvc:p" : "flatvc"];
  if (!slot) {
    auto m = std::make_shared<eng::StandardMaterial3D>();
    m->vertex_color_use_as_albedo = true;
    m->vertex_color_is_srgb = true;
    m->albedo = eng::Color(1, 1, 1, 1);
    com_borda(*m);
    if (parede) _entrar_na_lista(m);
    slot = m;
  }
  return std::static_pointer_cast<eng::StandardMaterial3D>(slot);
}

std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_build_compound_mesh(
    const std::vector<ParteMalha>& parts) const {
  return parte_malha::composta(parts);
}

std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_malha_colorida(
    const std::vector<ParteColorida>& partes) const {
  return parte_malha::colorida(partes);
}

// Returns a cached copy with the gaps filled, so readers can index normals and UVs by vertex and
// always walk an index list. Missing or short normals become straight up, UVs zero, and an absent
// index list 0, 1, 2 and so on. Colours pass through unchanged and may be empty. The key is mesh
// id and surface, so later edits to a mesh already read do not show.
const eng::SurfaceArrays& DesenhoVesk::_surf_arrays(const eng::Mesh& mesh, size_t si) {
  std::string chave = eng::format("%llu:%zu", (unsigned long long)mesh.id(), si);
  if (auto it = _surf_cache.find(chave); it != _surf_cache.end()) return it->second;
  const eng::SurfaceArrays& fonte = mesh.surface_arrays(si);
  eng::SurfaceArrays a;
  const size_t n = fonte.positions.size();
  a.positions = fonte.positions;
  a.normals = fonte.normals.size() == n ? fonte.normals : std::vector<eng::Vec3>(n, {0, 1, 0});
  a.uv = fonte.uv.size() == n ? fonte.uv : std::vector<eng::Vec2>(n, eng::Vec2(0.0f));
  a.colors = fonte.colors;
  a.indices = fonte.indices;
  if (a.indices.empty()) {
    a.indices.resize(n);
    for (size_t i = 0; i < n; ++i) a.indices[i] = int32_t(i);
  }
  return _surf_cache.emplace(chave, std::move(a)).first->second;
}

// Counts from the mesh directly, without filling the cache above. Other mesh kinds and surfaces
// out of range count as 0; without indices, every three positions make a triangle.
size_t DesenhoVesk::_surf_tris(const eng::Mesh& mesh, size_t si) {
  if (!mesh.is_array_mesh() || si >= mesh.surface_count()) return 0;
  const eng::SurfaceArrays& a = mesh.surface_arrays(si);
  return (a.indices.empty() ? a.positions.size() : a.indices.size()) / 3;
}
