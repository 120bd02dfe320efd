// The catalogue's tile fit of map pieces.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "src/models/modelos_glb.h"

namespace {

// Uniform fit: malha_mapa scales the model until it reaches either the footprint side l or the
// height a, whichever comes first, so its proportions are kept.
ModelosGlb::Encaixe la(float l, float a, float sombra = 0.0f) {
  ModelosGlb::Encaixe e;
  e.l = l;
  e.a = a;
  e.sombra = sombra;
  return e;
}
// Stretched fit: each axis is scaled on its own to fill the box c exactly, so proportions may
// change.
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

// Keeps the part of every triangle on one side of the plane z = corte (lado -1 below, +1
// above), cutting the triangles that cross it, so that a half never reaches past the plane.
// A triangle lying in the plane goes to the upper side only.
void cortar_em_z(eng::SurfaceArrays& a, float corte, float lado) {
  const bool cor = !a.colors.empty();
  eng::SurfaceArrays r;
  const auto por = [&](size_t i, size_t j, float k) {
    r.positions.push_back(glm::mix(a.positions[i], a.positions[j], k));
    r.normals.push_back(glm::normalize(glm::mix(a.normals[i], a.normals[j], k)));
    if (cor) r.colors.push_back(a.colors[i].lerp(a.colors[j], k));
  };
  for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
    const size_t v[3] = {size_t(a.indices[t]), size_t(a.indices[t + 1]), size_t(a.indices[t + 2])};
    float d[3];
    bool plano = true;
    for (int i = 0; i < 3; ++i) {
      d[i] = lado * (a.positions[v[i]].z - corte);
      plano = plano && std::abs(d[i]) < 1e-6f;
    }
    // A distance of 0 counts as inside for both values of lado, so without this skip both halves
    // would draw a triangle lying in the plane.
    if (plano && lado < 0.0f) continue;
    const size_t antes = r.positions.size();
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      if (d[i] >= 0.0f) por(v[i], v[i], 0.0f);
      // The signs differ here, so the divisor cannot be zero. With d[i] = 0.3 and d[j] = -0.1, k
      // is 0.75 and the new point lies three quarters of the way from i to j.
      if ((d[i] >= 0.0f) != (d[j] >= 0.0f)) por(v[i], v[j], d[i] / (d[i] - d[j]));
    }
    // Clipping a triangle leaves up to four corners in order, which a fan from the first one turns
    // into one or two triangles; a triangle wholly outside adds nothing.
    for (size_t k = antes + 1; k + 1 < r.positions.size(); ++k)
      r.indices.insert(r.indices.end(), {int32_t(antes), int32_t(k), int32_t(k + 1)});
  }
  a = std::move(r);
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

// Returns null for an inactive model and does not store that result, so a later call tries again.
// The result carries no texture coordinates and no material, only vertex colours.
std::shared_ptr<eng::ArrayMesh> ModelosGlb::malha_mapa(const std::string& id, float giro_graus, const std::string& modo) {
  const std::string chave = eng::format("mapa:%s:%d:%s", id.c_str(), int(giro_graus), modo.c_str());
  // The cast holds because keys starting with "mapa:" are stored only here, with an ArrayMesh. A
  // ready mesh skips the ativo test, so configurar has to empty the store when it sets ligado.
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
    // The smaller ratio wins. A 1 x 2 x 1 model with l = 0.66 and a = 0.85 gives min(0.425, 0.66)
    // = 0.425, so it stands 0.85 high and 0.425 wide. The 0.01 floors keep a flat model from
    // dividing by zero.
    float u = std::min(f.a / std::max(b.size.y, 0.01f), f.l / std::max({b.size.x, b.size.z, 0.01f}));
    esc = eng::Vec3(u);
  }
  const float base = f.estatua ? 0.25f : f.y;
  const float yaw = glm::radians(giro_graus + f.giro0);
  const eng::Vec3 piso(b.center().x, b.position.y, b.center().z);
  // Read from right to left: the centre of the model's underside goes to the origin, then it is
  // scaled along its own axes, then turned. Scaling after the turn would stretch a box fit along
  // the wrong axes.
  glm::mat4 xf = glm::rotate(glm::mat4(1.0f), yaw, {0, 1, 0}) * glm::scale(glm::mat4(1.0f), esc) *
                 glm::translate(glm::mat4(1.0f), -piso);
  float z = 0.0f;
  if (f.parede) {
    const eng::Vec3 c[2] = {b.position, b.end()};
    float zmin = 1e9f, zmax = -1e9f;
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the min or max of each axis, which visits all eight corners
      // of the box.
      float zz = (xf * glm::vec4(c[i & 1].x, c[(i >> 1) & 1].y, c[(i >> 2) & 1].z, 1.0f)).z;
      zmin = std::min(zmin, zz);
      zmax = std::max(zmax, zz);
    }
    const float d = zmax - zmin;
    // The turned box is centred on z = 0, so adding half its depth puts its rear face on the
    // chosen plane. With d = 0.2 the piece spans -0.48 to -0.28, or 0.48 to 0.68 for a "fora"
    // mode.
    z = modo.starts_with("fora") ? 0.48f + d / 2.0f : -0.48f + d / 2.0f;
  } else if (id == "prop_cama") {
    // The bed is 2 long and centred, spanning -1 to 1. For "m0" it moves to -0.5 to 1.5 and is cut
    // at 0.5; for "m1" it moves to -1.5 to 0.5 and is cut at -0.5. Either way -0.5 to 0.5 remains.
    z = modo == "m0" ? 0.5f : -0.5f;
  }
  xf = glm::translate(glm::mat4(1.0f), {0.0f, base, z}) * xf;
  // A box fit scales unevenly, so normals need the inverse transpose to stay perpendicular to
  // their surfaces.
  const glm::mat3 nxf = glm::transpose(glm::inverse(glm::mat3(xf)));

  eng::SurfaceArrays out;
  for (const eng::Vec3& p : src.positions) out.positions.push_back(eng::Vec3(xf * glm::vec4(p, 1.0f)));
  for (const eng::Vec3& n : src.normals) out.normals.push_back(glm::normalize(nxf * n));
  out.colors = src.colors;
  if (f.estatua)
    for (eng::Color& c : out.colors) {
      // Colours become their brightness in a pale stone shade: black gives t = 0.3, and white
      // reaches 1.05 and is clamped to 1.
      const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      const float t = std::clamp(0.3f + 0.75f * l, 0.0f, 1.0f);
      c = eng::Color(0.92f * t, 0.9f * t, 0.84f * t, 1.0f);
    }
  const size_t n_idx = src.indices.empty() ? src.positions.size() : src.indices.size();
  // A mesh without indices gets sequential ones, because cortar_em_z walks triangles through the
  // indices alone.
  for (size_t i = 0; i < n_idx; ++i) out.indices.push_back(src.indices.empty() ? int32_t(i) : src.indices[i]);
  // Each of the bed's two tiles draws the half that lies on it, cut at the tiles' border.
  if (modo == "m0" || modo == "m1") cortar_em_z(out, z, modo == "m0" ? -1.0f : 1.0f);
  auto malha = std::make_shared<eng::ArrayMesh>();
  malha->add_surface(std::move(out));
  guardar(chave, malha);
  return malha;
}
