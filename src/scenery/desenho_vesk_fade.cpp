// See-through fading, the camera's rock and sight queries and the draw report.
#include "src/scenery/desenho_vesk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "src/models/chave_peca.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/rocha_facetada.h"

namespace {

// Hermite step from 0 at `e0` to 1 at `e1`, flat at both ends. It divides by `e1 - e0`, so the two
// edges must differ; with edges 0.9 and 1.02, x = 0.96 gives t = 0.5 and the result 0.5.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Squared distance, so it has to be compared with squared thresholds.
float dist2(eng::Vec3 a, eng::Vec3 b) { return glm::dot(a - b, a - b); }

}  // namespace

void DesenhoVesk::_entrar_na_lista(const std::shared_ptr<eng::StandardMaterial3D>& m) {
  m->distance_fade = eng::StandardMaterial3D::DistanceFade::PixelDither;
  // A copy made after the camera set the distance joins the shared window at once; waiting
  // for the next change would leave it solid while the camera stands still.
  const bool ajustado = _fade_ate >= 0.0f;
  m->distance_fade_min = ajustado ? _fade_ate : 0.0f;
  // With the distance set to 3 the window runs from 3 to 4.2; before that it spans 0 to 0.05, so a
  // piece fades only when it almost touches the camera.
  m->distance_fade_max = ajustado ? _fade_ate + FADE_LARGURA : FADE_INICIAL_FIM;
  materiais_parede.push_back(m);
}

// Works in place on the mesh it is given. Surfaces whose material is not a StandardMaterial3D,
// shader materials among them, keep what they have.
std::shared_ptr<eng::ArrayMesh> DesenhoVesk::_paredear(std::shared_ptr<eng::ArrayMesh> m,
                                                      bool so_chapado) {
  for (size_t si = 0; si < m->surface_count(); ++si) {
    auto base = std::dynamic_pointer_cast<eng::StandardMaterial3D>(m->surface_material(si));
    if (!base) continue;
    auto cor = _flat_cor.find(base.get());
    if (so_chapado && cor == _flat_cor.end()) continue;
    // The key is the id of the base material, so all surfaces sharing a base also share one copy,
    // and the fade list grows by one entry per base rather than per mesh.
    auto& slot = _mat_cache[eng::format("p:%llu", (unsigned long long)base->id())];
    if (!slot) {
      auto copia = base->duplicate();
      _entrar_na_lista(copia);
      // The copy is entered as a flat colour too, so a lookup in `_flat_cor` by the new pointer
      // finds the same colour as for its base.
      if (cor != _flat_cor.end()) _flat_cor[copia.get()] = cor->second;
      slot = copia;
    }
    m->surface_set_material(si, slot);
  }
  return m;
}

void DesenhoVesk::ajustar_fade_paredes(float ate) {
  const float a = std::max(0.0f, ate);
  // Compares with the last distance applied, not the last one asked for, so a slow drift adds up
  // until it passes the step. The initial -1 lets the first call through even for a distance of 0.
  if (std::abs(a - _fade_ate) < FADE_PASSO) return;
  _fade_ate = a;
  for (const auto& m : materiais_parede) {
    m->distance_fade_min = a;
    m->distance_fade_max = a + FADE_LARGURA;
  }
}

std::shared_ptr<eng::StandardMaterial3D> DesenhoVesk::material_rocha() {
  if (!_mat_rocha) {
    // Fading is set on a duplicate, made once, so the material that RochaFacetada hands out keeps
    // its own settings.
    _mat_rocha = RochaFacetada::material()->duplicate();
    _entrar_na_lista(_mat_rocha);
  }
  return _mat_rocha;
}

void DesenhoVesk::ajustar_fade_copas(eng::Vec3 cam, eng::Vec3 alvo) {
  // Fetched before the early return, so the canopy material is requested even when neither point
  // has moved.
  auto copa = _copa_material(false);
  // Both points must have stayed within the step to skip the update; a hero walking under a still
  // camera has to refresh the shader as well.
  if (dist2(cam, _copa_cam) < FADE_PASSO * FADE_PASSO &&
      dist2(alvo, _copa_alvo) < FADE_PASSO * FADE_PASSO) {
    return;
  }
  _copa_cam = cam;
  _copa_alvo = alvo;
  copa->set_shader_parameter("camera", cam);
  copa->set_shader_parameter("alvo", alvo);
}

float DesenhoVesk::fade_copa(const eng::Transform3D& xf) const {
  const eng::Vec3 cam = _copa_cam;
  const eng::Vec3 c = xf.xform(eng::Vec3(0.0f, COPA_Y, 0.0f));
  const eng::Vec3 d = _copa_alvo - cam;
  // `t` stays unclamped because the tests below need to know whether the canopy lies behind the
  // camera or past the target; the floor of 0.0001 covers a camera standing on its target.
  const float t = glm::dot(c - cam, d) / std::max(glm::dot(d, d), 0.0001f);
  const float r = glm::length(c - (cam + d * std::clamp(t, 0.0f, 1.0f)));
  const float raio = COPA_RAIO;
  if (t < -0.15f) return 0.0f;
  // The first factor is full up to 0.9375 from the line. The second takes the fade away between t
  // = 0.9 and t = 1.02, so trees behind the target stay solid.
  return (1.0f - smoothstep(0.75f * raio, raio, r)) * (1.0f - smoothstep(0.9f, 1.02f, t)) *
         COPA_FADE_MAX;
}

bool DesenhoVesk::_eh_montanha(int gx, int gy, int gz) {
  return mapa.ground_material(gx, gy, gz) == "rock" || mapa.scenery_material(gx, gy, gz) == "rock";
}

// Looks at the four side neighbours on the same floor; diagonals and the tile itself do not count.
bool DesenhoVesk::_encosta_rocha(int gx, int gy, int gz) {
  return _eh_montanha(gx + 1, gy, gz) || _eh_montanha(gx - 1, gy, gz) ||
         _eh_montanha(gx, gy + 1, gz) || _eh_montanha(gx, gy - 1, gz);
}

float DesenhoVesk::altura_rocha(int gx, int gy, int gz) {
  const ChunkKey ck = MapaVesk::chunk_of(gx, gy, gz);
  // Once a chunk has an entry, its record alone decides: a tile missing from it has height 0, even
  // if its material is rock. The fixed heights below are estimates for chunks without an entry.
  if (auto it = _altura_rocha_ck.find(ck); it != _altura_rocha_ck.end()) {
    auto h = it->second.find({gx, gy});
    return h != it->second.end() ? h->second : 0.0f;
  }
  if (!_eh_montanha(gx, gy, gz)) return 0.0f;
  return MapaVesk::subterraneo(gz) ? 2.5f : 3.7f;
}

bool DesenhoVesk::bloqueia_camera(int gx, int gy, int gz) {
  if (!mapa.blocks_sight(gx, gy, gz)) return false;
  // Rock ground is tested before the scenery, so a wall or tree standing on it does not open the
  // way for the camera.
  if (mapa.ground_material(gx, gy, gz) == "rock") return true;
  const std::string s = mapa.scenery_material(gx, gy, gz);
  return !(s.starts_with("wall") || s == "tree");
}

std::string DesenhoVesk::_tipo_relatorio(const std::string& nome) {
  std::string tipo;
  if (nome.starts_with("s:") || nome.starts_with("g:")) {
    // Cuts at the next colon after the prefix, then reduces the piece key to the name of its body,
    // so variants of one piece are counted together.
    const size_t fim = nome.find(':', 2);
    tipo = nome.substr(2, fim == std::string::npos ? std::string::npos : fim - 2);
    tipo = ChavePeca::nome(ChavePeca::ler(tipo).corpo);
  } else {
    // Other names keep what precedes the first underscore or colon: "abc_3:x" becomes "abc". A
    // name with neither stays whole.
    tipo = nome.substr(0, nome.find('_'));
    tipo = tipo.substr(0, tipo.find(':'));
  }
  return tipo;
}

std::map<std::string, int64_t> DesenhoVesk::relatorio_desenho() const {
  std::map<std::string, int64_t> rel;
  if (!no_mapa) return rel;
  // The cache is unordered, so of two keys of one mesh the larger wins, the same every run.
  std::unordered_map<const eng::Mesh*, std::string> chave_de;
  for (const auto& [chave, mesh] : _mesh_cache) {
    auto& c = chave_de[mesh.get()];
    if (c < chave) c = chave;
  }
  const auto sombra = SombraContato::material();
  int64_t total = 0, tris = 0;
  no_mapa->for_each([&](eng::Node* n) {
    const eng::Mesh* mesh = nullptr;
    int64_t instancias = 1;
    if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n)) {
      mesh = mi->mesh().get();
    } else if (auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(n)) {
      if (mm->multimesh()) {
        mesh = mm->multimesh()->mesh().get();
        instancias = int64_t(mm->multimesh()->instance_count());
      }
    }
    if (!mesh || !n->is_visible_in_tree()) return;
    auto it = chave_de.find(mesh);
    const std::string tipo = _tipo_relatorio(it != chave_de.end() ? it->second : n->name());
    int64_t t = 0;
    // Contact shadow surfaces are left out of the triangle count but still count as surfaces.
    for (size_t si = 0; si < mesh->surface_count(); ++si) {
      if (mesh->surface_material(si) != sombra) t += int64_t(_surf_tris(*mesh, si));
    }
    rel[tipo] += int64_t(mesh->surface_count());
    // Surfaces count once per node, triangles once per instance: a multimesh of 30 copies with 2
    // surfaces and 100 triangles adds 2 and 3000.
    rel["tri:" + tipo] += t * instancias;
    total += int64_t(mesh->surface_count());
    tris += t * instancias;
  });
  rel["_total"] = total;
  rel["_tri"] = tris;
  return rel;
}

std::string DesenhoVesk::chave_da_malha(const eng::Mesh* mesh) const {
  // A mesh kept under several keys is named by the last of them in cache order.
  std::string chave;
  // Walks the whole cache on each call. For a mesh under several keys the result can differ from
  // the key the draw report picks, which is the largest.
  for (const auto& [k, m] : _mesh_cache)
    if (m.get() == mesh) chave = k;
  return chave;
}
