// The catalogue's tile fit of map pieces.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "src/models/modelos_glb.h"

namespace {

ModelosGlb::Encaixe la(float l, float a, float sombra = 0.0f) {
  ModelosGlb::Encaixe e;
  e.l = l;
  e.a = a;
  e.sombra = sombra;
  return e;
}
ModelosGlb::Encaixe caixa(eng::Vec3 c, float sombra) {
  ModelosGlb::Encaixe e;
  e.caixa = c;
  e.sombra = sombra;
  return e;
}
ModelosGlb::Encaixe estatua(float l) {
  ModelosGlb::Encaixe e = la(l, 1.7f);
  e.estatua = true;
  return e;
}

}  // namespace

const std::map<std::string, ModelosGlb::Encaixe>& ModelosGlb::ENCAIXE() {
  static const std::map<std::string, Encaixe> t = [] {
    std::map<std::string, Encaixe> m;
    m["2767"] = la(1.0f, 1.05f);
    m["2785"] = la(0.9f, 1.0f);
    m["1385"] = la(0.98f, 1.2f);
    m["1386"] = caixa({0.95f, 2.2f, 0.8f}, 0.0f);
    m["1738"] = m["1740"] = la(0.8f, 0.6f, 0.5f);
    m["1945"] = m["1946"] = la(0.5f, 1.05f, 0.3f);
    m["prop_barril"] = la(0.66f, 0.85f, 0.44f);
    m["prop_mesa"] = la(0.98f, 0.78f, 0.6f);
    m["prop_balcao"] = caixa({0.62f, 0.95f, 0.98f}, 0.55f);
    m["prop_cadeira"] = la(0.62f, 1.0f, 0.35f);
    m["prop_bigorna"] = la(0.8f, 0.72f, 0.45f);
    m["prop_placa"] = la(1.0f, 1.6f, 0.25f);
    m["prop_pilar_pedra"] = la(0.72f, 2.4f, 0.5f);
    m["prop_fogueira"] = la(0.95f, 0.32f);
    Encaixe tocha = la(0.6f, 0.8f);
    tocha.y = 1.15f;
    tocha.giro0 = -90.0f;
    tocha.parede = true;
    m["prop_tocha_parede"] = tocha;
    m["prop_cama"] = caixa({0.98f, 0.8f, 2.0f}, 0.0f);
    m["prop_rocha_1"] = la(1.0f, 1.0f, 0.62f);
    m["prop_rocha_2"] = la(1.0f, 1.25f, 0.66f);
    for (const char* id : {"heroi_knight", "heroi_druid", "outfit_mage_m", "outfit_hunter_m", "base_humanoide_m"})
      m[id] = estatua(0.9f);
    m["outfit_mage_f"] = estatua(1.0f);
    return m;
  }();
  return t;
}

std::optional<ModelosGlb::Encaixe> ModelosGlb::encaixe(const std::string& id) {
  auto it = ENCAIXE().find(id);
  if (it == ENCAIXE().end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<eng::ArrayMesh> ModelosGlb::malha_mapa(const std::string& id, float giro_graus, const std::string& modo) {
  const std::string chave = eng::format("mapa:%s:%d:%s", id.c_str(), int(giro_graus), modo.c_str());
  if (auto m = pronta(chave)) return std::static_pointer_cast<eng::ArrayMesh>(m);
  auto bruta = ativo(id) ? malha_bruta(id) : nullptr;
  if (!bruta) return nullptr;
  const eng::SurfaceArrays& src = bruta->surface_arrays(0);
  const eng::AABB b = src.aabb();
  const Encaixe f = encaixe(id).value_or(Encaixe{});
  eng::Vec3 esc;
  if (f.caixa) {
    esc = *f.caixa / glm::max(b.size, eng::Vec3(0.01f));
  } else {
    float u = std::min(f.a / std::max(b.size.y, 0.01f), f.l / std::max({b.size.x, b.size.z, 0.01f}));
    esc = eng::Vec3(u);
  }
  const float base = f.estatua ? 0.25f : f.y;
  const float yaw = glm::radians(giro_graus + f.giro0);
  const eng::Vec3 piso(b.center().x, b.position.y, b.center().z);
  glm::mat4 xf = glm::rotate(glm::mat4(1.0f), yaw, {0, 1, 0}) * glm::scale(glm::mat4(1.0f), esc) *
                 glm::translate(glm::mat4(1.0f), -piso);
  float z = 0.0f;
  if (f.parede) {
    const eng::Vec3 c[2] = {b.position, b.end()};
    float zmin = 1e9f, zmax = -1e9f;
    for (int i = 0; i < 8; ++i) {
      float zz = (xf * glm::vec4(c[i & 1].x, c[(i >> 1) & 1].y, c[(i >> 2) & 1].z, 1.0f)).z;
      zmin = std::min(zmin, zz);
      zmax = std::max(zmax, zz);
    }
    const float d = zmax - zmin;
    z = modo.starts_with("fora") ? 0.48f + d / 2.0f : -0.48f + d / 2.0f;
  } else if (id == "prop_cama") {
    z = modo == "m0" ? 0.5f : -0.5f;
  }
  xf = glm::translate(glm::mat4(1.0f), {0.0f, base, z}) * xf;
  const glm::mat3 nxf = glm::transpose(glm::inverse(glm::mat3(xf)));

  eng::SurfaceArrays out;
  for (const eng::Vec3& p : src.positions) out.positions.push_back(eng::Vec3(xf * glm::vec4(p, 1.0f)));
  for (const eng::Vec3& n : src.normals) out.normals.push_back(glm::normalize(nxf * n));
  out.colors = src.colors;
  if (f.estatua)
    for (eng::Color& c : out.colors) {
      const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      const float t = std::clamp(0.3f + 0.75f * l, 0.0f, 1.0f);
      c = eng::Color(0.92f * t, 0.9f * t, 0.84f * t, 1.0f);
    }
  const size_t n_idx = src.indices.empty() ? src.positions.size() : src.indices.size();
  auto idx = [&](size_t i) { return src.indices.empty() ? int32_t(i) : src.indices[i]; };
  for (size_t t = 0; t + 2 < n_idx; t += 3) {
    if (modo == "m0" || modo == "m1") {
      // Each of the bed's two tiles keeps the half that lies on it.
      const float mz = (out.positions[size_t(idx(t))].z + out.positions[size_t(idx(t + 1))].z +
                        out.positions[size_t(idx(t + 2))].z) / 3.0f - z;
      if ((modo == "m0") != (mz < 0.0f)) continue;
    }
    out.indices.insert(out.indices.end(), {idx(t), idx(t + 1), idx(t + 2)});
  }
  auto malha = std::make_shared<eng::ArrayMesh>();
  malha->add_surface(std::move(out));
  guardar(chave, malha);
  return malha;
}
