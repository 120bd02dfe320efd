// Per-chunk merging: every static piece whose materials allow it is baked into one mesh per
// chunk with one surface per material; flat colours collapse into vertex colour.
#include <algorithm>

#include "engine/render/instance_bake.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/shader_material.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/montagem_mapa.h"
#include "src/scenery/pecas_cenario.h"

// One surface without a material, or with a shader material, rules out the whole mesh, and the
// caller then draws it as instances. The null check also lets callers dereference the mesh once
// this returns true.
bool MontagemMapa::_mesclavel(const eng::Mesh* mesh) {
  if (!mesh || mesh->surface_count() == 0) return false;
  for (size_t si = 0; si < mesh->surface_count(); ++si) {
    auto mat = mesh->surface_material(si);
    if (!mat || mat->kind() == eng::Material::Kind::Shader) return false;
  }
  return true;
}

// A flat-coloured surface swaps its own material for a shared vertex-colour one and hands its
// colour on in fixa, so surfaces of many flat colours can end up in one. Other surfaces keep their
// material, with white as the fixed colour.
MontagemMapa::AlvoMescla MontagemMapa::_alvo_mescla(const eng::Mesh& mesh, size_t si) const {
  AlvoMescla alvo{mesh.surface_material(si), eng::Color(1, 1, 1, 1), false};
  const auto chapada = _d._flat_cor.find(alvo.mat.get());
  alvo.plana = chapada != _d._flat_cor.end();
  if (alvo.plana) {
    alvo.fixa = chapada->second;
    // Flat wall materials are recognised by pointer and ask for the other variant of the shared
    // material, which keeps them in a separate surface.
    const bool transparente =
        std::any_of(_d.materiais_parede.begin(), _d.materiais_parede.end(),
                    [&](const auto& m) { return m.get() == alvo.mat.get(); });
    alvo.mat = _d._flat_vc_mat(transparente);
  }
  return alvo;
}

bool MontagemMapa::AlvoMescla::cores_proprias(const eng::SurfaceArrays& fonte) const {
  // Vertex colours count only if there is one per position. A flat surface always takes the fixed
  // colour, even if its arrays carry colours.
  return !plana && fonte.colors.size() == fonte.positions.size();
}

// Appends one copy of the source per transform to the target material's arrays. Normals and UVs
// are read by position index, so the source must have as many of each as it has positions.
void MontagemMapa::_mescla_juntar(AcumuladorMescla& acc, const AlvoMescla& alvo, const eng::SurfaceArrays& fonte,
                                  const std::vector<eng::Transform3D>& xforms) {
  // The index stored for a new material is the slot that the next push fills, which keeps indice
  // and entradas in step.
  auto [it, nova] = acc.indice.try_emplace(alvo.mat.get(), acc.entradas.size());
  if (nova) acc.entradas.push_back({alvo.mat, {}});
  eng::SurfaceArrays& dst = acc.entradas[it->second].a;
  const bool proprias = alvo.cores_proprias(fonte);
  for (const eng::Transform3D& xf : xforms) {
    // Indices are shifted past the vertices already there: with 24 in the target, source index 5
    // becomes 29.
    const int32_t base = int32_t(dst.positions.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling; the
    // basis must be invertible.
    const glm::mat3 nb = glm::transpose(glm::inverse(xf.basis));
    for (size_t i = 0; i < fonte.positions.size(); ++i) {
      dst.positions.push_back(xf.xform(fonte.positions[i]));
      dst.normals.push_back(glm::normalize(nb * fonte.normals[i]));
      dst.uv.push_back(fonte.uv[i]);
      dst.colors.push_back(proprias ? fonte.colors[i] : alvo.fixa);
    }
    for (int32_t i : fonte.indices) dst.indices.push_back(base + i);
  }
}

void MontagemMapa::_mescla_add(AcumuladorMescla& acc, const eng::Mesh& mesh,
                               const std::vector<eng::Transform3D>& xforms) {
  if (xforms.empty()) return;
  for (size_t si = 0; si < mesh.surface_count(); ++si)
    _mescla_juntar(acc, _alvo_mescla(mesh, si), _d._surf_arrays(mesh, si), xforms);
}

// Places all the slabs in a temporary multi-instance so that the bake can see them together, which
// adding them one at a time would not allow.
void MontagemMapa::_mescla_add_campo(AcumuladorMescla& acc, const eng::Mesh& mesh,
                                     const std::vector<eng::Transform3D>& xforms) {
  if (xforms.empty()) return;
  eng::MultiMesh campo;
  campo.set_instance_count(xforms.size());
  for (size_t i = 0; i < xforms.size(); ++i) campo.set_instance_transform(i, xforms[i]);
  for (size_t si = 0; si < mesh.surface_count(); ++si) {
    const AlvoMescla alvo = _alvo_mescla(mesh, si);
    eng::SurfaceArrays fonte = _d._surf_arrays(mesh, si);
    if (!alvo.cores_proprias(fonte)) fonte.colors.clear();  // the merge gives each vertex the fixed colour
    const eng::BakedInstances assado = eng::bake_instances(fonte, campo, eng::reads_of(*alvo.mat));
    // The baked arrays already stand in their final places, so they are added once with the
    // identity transform.
    _mescla_juntar(acc, alvo, assado.arrays, {eng::Transform3D()});
  }
}

void MontagemMapa::_mescla_fechar(AcumuladorMescla& acc, eng::Node* chunk_node) {
  if (acc.empty()) return;
  const auto sombra = SombraContato::material();
  // Puts the contact shadow's surface last and keeps the others in order. From here on indice no
  // longer matches entradas, so nothing may be added until both are cleared below.
  std::stable_partition(acc.entradas.begin(), acc.entradas.end(),
                        [&](const auto& e) { return e.mat != sombra; });
  const auto campo = _pecas.campo_material();
  auto mescla = std::make_shared<eng::ArrayMesh>();
  std::shared_ptr<eng::ArrayMesh> campos;
  for (auto& e : acc.entradas) {
    if (e.a.positions.empty()) continue;
    // The field material gets a mesh of its own because shadow casting is switched off for a whole
    // node, not for a surface.
    if (e.mat == campo) {
      if (!campos) campos = std::make_shared<eng::ArrayMesh>();
      campos->add_surface(std::move(e.a), e.mat);
    } else {
      mescla->add_surface(std::move(e.a), e.mat);
    }
  }
  acc.entradas.clear();
  acc.indice.clear();
  chunk_node->make_child<eng::MeshInstance3D>("Mescla", mescla);
  if (campos) {
    auto* no = chunk_node->make_child<eng::MeshInstance3D>("Campos", campos);
    no->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  }
}

// The result is cached by smat alone: a later call with the same key returns the first split and
// does not look at mesh. Both halves are stored together, so finding one means the other is there.
std::pair<std::shared_ptr<eng::Mesh>, std::shared_ptr<eng::Mesh>> MontagemMapa::_separar_sombra(
    const std::string& smat, const std::shared_ptr<eng::Mesh>& mesh) {
  const std::string ss = "s:" + smat + "~ss", so = "s:" + smat + "~so";
  if (auto it = _d._mesh_cache.find(ss); it != _d._mesh_cache.end()) {
    return {it->second, _d._mesh_cache.at(so)};
  }
  auto sem = std::make_shared<eng::ArrayMesh>();
  auto com = std::make_shared<eng::ArrayMesh>();
  const auto sombra = SombraContato::material();
  // Either half may end up without surfaces. A mesh with no contact shadow gives an empty second
  // half, and _mescla_add then adds nothing for it.
  for (size_t si = 0; si < mesh->surface_count(); ++si) {
    auto mat = mesh->surface_material(si);
    (mat == sombra ? com : sem)->add_surface(mesh->surface_arrays(si), mat);
  }
  _d._mesh_cache[ss] = sem;
  _d._mesh_cache[so] = com;
  return {sem, com};
}
