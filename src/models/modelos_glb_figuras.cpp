// The catalogue's figure side: monster bodies, held weapons and item pieces.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/standard_material.h"
#include "src/models/modelos_glb.h"

namespace {

// The largest side of a box given as two corner lists.
std::optional<eng::AABB> caixa_do_indice(const eng::Dict& d) {
  // The two corners may come in any order, as the minimum and the absolute difference still give a
  // valid box. If either corner is missing there is no box, and callers fall back to another
  // measure.
  if (!d.has("aabb_min") || !d.has("aabb_max")) return std::nullopt;
  const eng::Vec3 a = d.get("aabb_min").to_vec3(), b = d.get("aabb_max").to_vec3();
  return eng::AABB(glm::min(a, b), glm::abs(b - a));
}

float maior(const eng::Vec3& v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

const std::map<int64_t, ModelosGlb::Monstro>& ModelosGlb::MONSTRO() {
  static const std::map<int64_t, Monstro> t = [] {
    std::map<int64_t, Monstro> m;
    const std::pair<int64_t, float> esc[] = {{301, 1.0f}, {302, 0.84f}, {303, 0.94f}, {304, 0.85f}, {305, 0.9f},
                                             {306, 1.0f}, {307, 1.6f}, {308, 1.0f},  {309, 1.1f},  {310, 1.1f},
                                             {311, 0.9f}, {312, 1.0f}, {313, 0.7f},  {314, 0.88f}, {315, 0.9f},
                                             {316, 0.9f}, {317, 1.1f}, {318, 1.0f},  {319, 0.9f},  {320, 1.05f},
                                             {321, 1.0f}, {322, 0.93f}, {323, 1.0f}, {324, 0.95f}, {325, 0.84f},
                                             {326, 0.82f}, {350, 0.96f}};
    // Each entry starts from the Monstro defaults and gets its scale here; the lines below then
    // override single fields of entries that already exist.
    for (const auto& [tipo, e] : esc) m[tipo].esc = e;
    m[301].voo = 0.45f;
    m[307].tinta = eng::Color(0.62f, 0.92f, 0.42f, 1.0f);
    m[311].giro = -90.0f;
    return m;
  }();
  return t;
}

// Keys must be lower case, because malha_arma lowers the name before the lookup. The value is a
// model id for the index, separate from the id that PECA_POR_NOME gives the same sword.
const std::map<std::string, std::string>& ModelosGlb::ARMA_POR_NOME() {
  static const std::map<std::string, std::string> t = {{"spike sword", "2383"}};
  return t;
}

const std::map<std::string, ModelosGlb::PecaItem>& ModelosGlb::PECA_POR_NOME() {
  static const std::map<std::string, PecaItem> t = [] {
    std::map<std::string, PecaItem> m;
    auto p = [&](std::initializer_list<const char*> nomes, const char* id, const char* osso,
                 std::optional<eng::Vec3> giro = std::nullopt) {
      // Several names may share one piece. The mesh stays null in the table and is filled in only
      // on the copy that peca_item returns.
      for (const char* n : nomes) m[n] = PecaItem{id, osso, giro, nullptr};
    };
    p({"espada longa", "longsword", "dunmor sword"}, "arma_espada_longa", "mao_d");
    p({"wooden shield"}, "escudo_madeira", "mao_e");
    p({"espada curta", "short sword"}, "arma_espada_curta", "mao_d");
    p({"katana"}, "arma_katana", "mao_d");
    p({"sabre"}, "arma_sabre", "mao_d");
    p({"rapier"}, "arma_rapier", "mao_d");
    p({"spike sword"}, "arma_spike_sword", "mao_d");
    p({"knife"}, "arma_faca", "mao_d");
    p({"combat knife"}, "arma_faca_combate", "mao_d");
    p({"club"}, "arma_clava", "mao_d");
    p({"mace"}, "arma_maca", "mao_d");
    p({"hatchet"}, "arma_machadinha", "mao_d");
    p({"scythe"}, "arma_foice", "mao_d");
    p({"spear"}, "arma_lanca", "mao_d");
    p({"bow"}, "arma_arco", "mao_d", eng::Vec3(90, 0, 0));
    p({"funda de couro"}, "arma_funda", "mao_d", eng::Vec3(-90, 0, 0));
    p({"cajado druida"}, "arma_cajado_druida", "mao_d");
    p({"brass shield"}, "escudo_latao", "mao_e");
    p({"copper shield"}, "escudo_cobre", "mao_e");
    p({"plate shield"}, "escudo_placa", "mao_e");
    p({"studded shield"}, "escudo_tachas", "mao_e");
    p({"spellbook"}, "livro_magias", "mao_e");
    p({"backpack"}, "costas_mochila", "costas");
    p({"bag"}, "costas_bolsa", "corpo");
    return m;
  }();
  return t;
}

const std::map<std::string, std::string>& ModelosGlb::SET_POR_NOME() {
  static const std::map<std::string, std::string> t;
  return t;
}

// Needs both a table entry and a model that loads, while malha_monstro also builds a type without
// an entry, using the default settings.
bool ModelosGlb::tem_monstro(int64_t tipo) { return MONSTRO().count(tipo) > 0 && ativo(std::to_string(tipo)); }

// Builds the body once per type and stores it under its own key prefix. Null comes back for an
// inactive model and is not stored.
std::shared_ptr<eng::Mesh> ModelosGlb::malha_monstro(int64_t tipo) {
  const std::string chave = eng::format("monstro:%lld", (long long)tipo);
  if (auto m = pronta(chave)) return m;
  const std::string id = std::to_string(tipo);
  auto bruta = ativo(id) ? malha_bruta(id) : nullptr;
  if (!bruta) return nullptr;
  const Monstro cfg = MONSTRO().count(tipo) ? MONSTRO().at(tipo) : Monstro{};
  // This is a copy, so the edits below leave the shared raw mesh from malha_bruta as it was
  // loaded.
  eng::SurfaceArrays a = bruta->surface_arrays(0);
  const eng::AABB b = a.aabb();
  // Puts the centre of the underside at the origin before turning and scaling, so the monster
  // stands on y = 0 and turns about its own middle.
  const glm::mat4 xf = glm::scale(glm::mat4(1.0f), eng::Vec3(cfg.esc)) *
                       glm::rotate(glm::mat4(1.0f), glm::radians(cfg.giro), {0, 1, 0}) *
                       glm::translate(glm::mat4(1.0f), -eng::Vec3(b.center().x, b.position.y, b.center().z));
  const glm::mat3 nxf = glm::transpose(glm::inverse(glm::mat3(xf)));
  for (eng::Vec3& p : a.positions) p = eng::Vec3(xf * glm::vec4(p, 1.0f));
  for (eng::Vec3& n : a.normals) n = glm::normalize(nxf * n);
  // The tangents were not turned along with the normals, so they no longer match and are dropped.
  a.tangents.clear();
  // A body longer or wider than a tile would reach into its neighbours' bodies: it shrinks to fit.
  const eng::AABB corpo = a.aabb();
  // Measured after the turn and the table scale. A side of 1.6 multiplies every position by 0.625,
  // height included; since the origin is at the feet, the body stays on the ground. Even shrinking
  // leaves the normals valid.
  const float lado = std::max(corpo.size.x, corpo.size.z);
  if (lado > LADO_MAX)
    for (eng::Vec3& p : a.positions) p *= LADO_MAX / lado;
  auto mat = std::make_shared<eng::StandardMaterial3D>();
  // Only the texture and the cull mode are taken from the model's own material; its colour gives
  // way to the monster's tint. A model with another kind of material gets the plain one.
  if (auto propria = std::dynamic_pointer_cast<eng::StandardMaterial3D>(bruta->surface_material(0))) {
    mat->albedo_texture = propria->albedo_texture;
    mat->cull = propria->cull;
  }
  mat->albedo = tinta_monstro(tipo);
  mat->metallic = 0.0f;
  mat->roughness = 0.78f;
  mat->rim_enabled = true;
  mat->rim = 0.22f;
  mat->rim_tint = 0.45f;
  auto malha = std::make_shared<eng::ArrayMesh>();
  malha->add_surface(std::move(a), mat);
  guardar(chave, malha);
  return malha;
}

eng::Color ModelosGlb::tinta_monstro(int64_t tipo) {
  auto it = MONSTRO().find(tipo);
  return it == MONSTRO().end() ? eng::Color(1, 1, 1, 1) : it->second.tinta;
}

float ModelosGlb::voo_monstro(int64_t tipo) {
  auto it = MONSTRO().find(tipo);
  return it == MONSTRO().end() ? 0.0f : it->second.voo;
}

float ModelosGlb::escala_rig_monstro(int64_t tipo, float altura_rig, const eng::Dict& info_rig) {
  auto it = MONSTRO().find(tipo);
  const float s = it == MONSTRO().end() ? 1.0f : it->second.esc;
  const auto cat = caixa_do_indice(indice().get_dict(std::to_string(tipo)));
  const auto rig = caixa_do_indice(info_rig);
  // A rigged monster is as large as its static model: fliers by largest extent, others by height.
  if (info_rig.get_bool("voa") && cat && rig) {
    // Wings can make the height a poor measure, so the largest sides are compared: 1.5 against 3.0
    // halves the rig. Extents of 0.1 or less fall through to the height rule.
    const float e = maior(cat->size), r = maior(rig->size);
    if (e > 0.1f && r > 0.1f) return s * e / r;
  }
  // Without a usable box or rig height only the table scale remains, which also avoids dividing by
  // a value near zero.
  if (cat && altura_rig > 0.1f && cat->size.y > 0.1f) return s * cat->size.y / altura_rig;
  return s;
}

// Scales the weapon evenly until its height along y equals comp. The ativo test comes first and
// guarantees that malha_bruta is not null where it is dereferenced below.
std::shared_ptr<eng::Mesh> ModelosGlb::malha_arma(const std::string& nome, float comp) {
  auto it = ARMA_POR_NOME().find(eng::to_lower(nome));
  if (it == ARMA_POR_NOME().end() || !ativo(it->second)) return nullptr;
  const std::string chave = eng::format("arma:%s:%.2f", it->second.c_str(), double(comp));
  if (auto m = pronta(chave)) return m;
  eng::SurfaceArrays a = malha_bruta(it->second)->surface_arrays(0);
  // A model 1.6 high asked for at 0.8 gets k = 0.5. Scaling is about the model's own origin, which
  // is not recentred, so the origin keeps its place on the weapon.
  const float k = comp / std::max(a.aabb().size.y, 0.01f);
  for (eng::Vec3& p : a.positions) p *= k;
  auto malha = std::make_shared<eng::ArrayMesh>();
  malha->add_surface(std::move(a), malha_bruta(it->second)->surface_material(0));
  guardar(chave, malha);
  return malha;
}

std::optional<ModelosGlb::PecaItem> ModelosGlb::peca_item(const std::string& nome) {
  auto it = PECA_POR_NOME().find(eng::to_lower(nome));
  if (it == PECA_POR_NOME().end() || !ativo(it->second.id)) return std::nullopt;
  PecaItem p = it->second;
  // This is the shared raw mesh at its original size, so a caller must not modify it.
  p.malha = malha_bruta(p.id);
  return p;
}

// Estimates a point between the eyes from the vertices alone. It expects a mesh centred on x = 0
// and facing +z, which is how the band and the result are laid out.
eng::Vec3 ModelosGlb::olhos_monstro(const eng::Mesh& m) {
  const eng::AABB box = m.get_aabb();
  const eng::Vec3 hi = box.end();
  const bool alto = box.size.y >= box.size.z;
  float soma_y = 0.0f, maior_z = -std::numeric_limits<float>::max();
  int n = 0;
  for (size_t s = 0; s < m.surface_count(); ++s) {
    for (const eng::Vec3& v : m.surface_arrays(s).positions) {
      // A body at least as high as it is deep is searched in its top 20 percent, a longer one in
      // its front 15 percent. Standing on 0 with height 1, the band starts at y = 0.8. The x limit
      // keeps only the middle, leaving out side parts such as wide ears or wings.
      const bool na_faixa = alto ? v.y >= hi.y - 0.2f * box.size.y : v.z >= hi.z - 0.15f * box.size.z;
      if (!na_faixa || std::abs(v.x) >= 0.2f * box.size.x) continue;
      soma_y += v.y;
      maior_z = std::max(maior_z, v.z);
      ++n;
    }
  }
  // With no vertex in the band there is no average to take, so a point at 85 percent of the top
  // height on the front face is used.
  if (n == 0) return {0.0f, 0.85f * hi.y, hi.z};
  return {0.0f, soma_y / float(n), maior_z};
}
