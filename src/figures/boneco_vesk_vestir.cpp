// Dressing: class kits, worn equipment pieces and outfit colours.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/args.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"

namespace {

constexpr float PI = 3.14159265358979f;
const eng::Color MADEIRA{0.45f, 0.29f, 0.14f};
const eng::Color BOTA{0.24f, 0.15f, 0.09f};

// The kit table is shared by all figures, so it names sockets by key, and _kit_vocacao turns the
// key into the node of the figure being dressed.
enum class Sock { MaoD, MaoE, Cabeca, Corpo, Costas };
using Prim = BonecoVesk::Primitiva;

// One kit piece, sized as _add_primitiva takes it. A roughness below 0 keeps the primitive's
// default.
struct PecaKit {
  Sock sock;
  Prim prim;
  // How many of these count depends on the primitive: the sphere rows fill only the first, the
  // capsule rows leave the second at 0, and cylinders and boxes use all three.
  float a, b, c;
  eng::Vec3 pos;
  eng::Color cor;
  // In radians, so 1.57 is about a quarter turn.
  eng::Vec3 rot{0.0f};
  float metal = 0.0f, aspereza = -1.0f;
  bool brilho = false;
  eng::Vec3 esc{1.0f};
};

using Kit = std::vector<PecaKit>;
// Built once, on the first call. The "novato" entry must stay, because _kit_vocacao falls back on
// it with at(), which throws if the key is missing.
const std::map<std::string_view, Kit>& kits() {
  using S = Sock;
  using P = Prim;
  static const std::map<std::string_view, Kit> t = {
      {"knight",
       {{S::Corpo, P::Cyl, 0.23f, 0.21f, 0.44f, {0, 0, 0}, {0.68f, 0.72f, 0.78f}, {}, 0.65f, 0.36f, false, {1.12f, 1, 0.76f}},
        {S::Cabeca, P::Sphere, 0.2f, 0, 0, {0, -0.01f, 0}, {0.72f, 0.76f, 0.82f}, {}, 0.78f, 0.28f, false, {1.06f, 0.78f, 1.02f}},
        {S::Cabeca, P::Capsule, 0.045f, 0, 0.26f, {0, 0.14f, -0.02f}, {0.86f, 0.2f, 0.2f}, {1.57f, 0, 0}},
        {S::MaoD, P::Cyl, 0.045f, 0.045f, 0.05f, {0, 0.02f, 0.11f}, {0.85f, 0.68f, 0.24f}, {1.3f, 0, 0}, 0.75f, 0.3f},
        {S::MaoD, P::Capsule, 0.026f, 0, 0.66f, {0, 0.14f, 0.4f}, {0.88f, 0.92f, 0.98f}, {1.3f, 0, 0}, 0.85f, 0.22f, false, {0.55f, 1, 1.25f}},
        {S::MaoE, P::Cyl, 0.24f, 0.24f, 0.06f, {-0.08f, 0, 0.14f}, {0.76f, 0.44f, 0.26f}, {1.57f, 0, 0.4f}, 0.72f, 0.32f},
        {S::MaoE, P::Sphere, 0.075f, 0, 0, {-0.1f, 0, 0.17f}, {0.9f, 0.6f, 0.32f}, {}, 0.8f, 0.28f}}},
      {"paladin",
       {{S::Corpo, P::Cyl, 0.22f, 0.24f, 0.44f, {0, 0, 0}, {0.22f, 0.48f, 0.24f}, {}, 0, -1, false, {1.1f, 1, 0.76f}},
        {S::Cabeca, P::Sphere, 0.19f, 0, 0, {0, 0, 0}, {0.84f, 0.68f, 0.28f}, {}, 0.72f, 0.32f, false, {1.06f, 0.72f, 1.02f}},
        {S::MaoD, P::Capsule, 0.026f, 0, 0.42f, {0, 0.18f, 0.15f}, {0.56f, 0.35f, 0.16f}, {-0.42f, 0, 0}},
        {S::MaoD, P::Capsule, 0.026f, 0, 0.42f, {0, -0.14f, 0.15f}, {0.56f, 0.35f, 0.16f}, {0.42f, 0, 0}},
        {S::MaoD, P::Cyl, 0.008f, 0.008f, 0.68f, {0, 0.02f, 0.05f}, {0.92f, 0.9f, 0.84f}},
        {S::Costas, P::Cyl, 0.085f, 0.075f, 0.44f, {0.08f, 0.05f, -0.05f}, {0.48f, 0.3f, 0.15f}, {0, 0, -0.35f}},
        {S::Costas, P::Sphere, 0.06f, 0, 0, {0.14f, 0.26f, -0.05f}, {0.86f, 0.24f, 0.2f}}}},
      {"druid",
       {{S::Corpo, P::Cyl, 0.22f, 0.26f, 0.5f, {0, -0.04f, 0}, {0.16f, 0.56f, 0.52f}, {}, 0, -1, false, {1.1f, 1, 0.78f}},
        {S::Cabeca, P::Cyl, 0.18f, 0.19f, 0.09f, {0, 0, 0}, {0.32f, 0.76f, 0.3f}},
        {S::Cabeca, P::Sphere, 0.06f, 0, 0, {0, 0.04f, 0.18f}, {0.28f, 0.95f, 0.48f}, {}, 0, -1, true},
        {S::MaoD, P::Cyl, 0.032f, 0.036f, 0.92f, {0, 0.12f, 0.18f}, {0.44f, 0.28f, 0.14f}, {0.35f, 0, 0}},
        {S::MaoD, P::Sphere, 0.1f, 0, 0, {0, 0.54f, 0.33f}, {0.22f, 0.95f, 0.45f}, {}, 0, -1, true},
        {S::MaoE, P::Cyl, 0.2f, 0.2f, 0.06f, {-0.08f, 0, 0.12f}, {0.58f, 0.38f, 0.2f}, {1.57f, 0, 0.4f}}}},
      {"sorcerer",
       {{S::Corpo, P::Cyl, 0.22f, 0.26f, 0.5f, {0, -0.04f, 0}, {0.52f, 0.15f, 0.32f}, {}, 0, -1, false, {1.1f, 1, 0.78f}},
        {S::Cabeca, P::Cyl, 0.26f, 0.26f, 0.04f, {0, 0.01f, 0}, {0.34f, 0.14f, 0.45f}},
        {S::Cabeca, P::Cyl, 0.015f, 0.16f, 0.34f, {0, 0.18f, 0}, {0.42f, 0.16f, 0.56f}},
        {S::MaoD, P::Cyl, 0.028f, 0.034f, 0.75f, {0, 0.08f, 0.18f}, {0.28f, 0.18f, 0.18f}, {0.6f, 0, 0}},
        {S::MaoD, P::Sphere, 0.095f, 0, 0, {0, 0.38f, 0.38f}, {1.0f, 0.48f, 0.12f}, {}, 0, -1, true},
        {S::MaoE, P::Box, 0.14f, 0.24f, 0.2f, {-0.04f, 0, 0.12f}, {0.65f, 0.2f, 0.18f}}}},
      {"novato",
       {{S::Corpo, P::Cyl, 0.21f, 0.23f, 0.43f, {0, 0, 0}, {0.55f, 0.39f, 0.24f}, {}, 0, -1, false, {1.1f, 1, 0.76f}},
        {S::MaoD, P::Cyl, 0.06f, 0.035f, 0.52f, {0, 0.05f, 0.22f}, {0.5f, 0.33f, 0.16f}, {1.25f, 0, 0}},
        {S::MaoE, P::Cyl, 0.18f, 0.18f, 0.06f, {-0.07f, 0, 0.12f}, {0.6f, 0.4f, 0.2f}, {1.57f, 0, 0.4f}},
        {S::Costas, P::Capsule, 0.13f, 0, 0.32f, {0, 0, 0}, {0.62f, 0.44f, 0.22f}, {}, 0, -1, false, {1.15f, 1, 0.68f}}}},
  };
  return t;
}

bool contem(const std::string& s, std::string_view w) { return s.find(w) != std::string::npos; }

// A missing colour reads as `ausente`; text that does not parse gives `invalida`.
eng::Color cor_do_item(const eng::Dict& item, std::string_view ausente, eng::Color invalida) {
  return eng::Color::from_hex(item.get_string("icon_color", ausente), invalida);
}

// The slots that show on a socket, in the order they are visited.
constexpr std::array<std::string_view, 5> SLOTS = {"right_hand", "left_hand", "head", "armor",
                                                    "backpack"};

}  // namespace

// Catalogue names for a rigged figure, tried one by one by _montar_peca_rig. As with the kits,
// "novato" is the fallback for an unknown class and must exist.
const std::map<std::string_view, std::vector<std::string_view>>& BonecoVesk::VOCACAO_PECAS() {
  static const std::map<std::string_view, std::vector<std::string_view>> t = {
      {"knight", {"katana", "copper shield"}}, {"paladin", {"bow"}},
      {"druid", {"cajado druida", "wooden shield"}}, {"sorcerer", {"spellbook"}},
      {"novato", {"club", "wooden shield"}}};
  return t;
}

// Matches parts of words in the lower-cased name, so an entry in PALAVRAS_METAL has to be lower
// case to match and also hits inside longer words.
bool BonecoVesk::eh_metal(std::string_view name) {
  const std::string n = eng::to_lower(name);
  return std::any_of(PALAVRAS_METAL.begin(), PALAVRAS_METAL.end(),
                     [&](std::string_view w) { return contem(n, w); });
}

// The loop ends only if _soltar takes the child out of the socket at once. On a rig the socket's
// merged mesh is a child too and goes with the rest; the next merge makes a new one.
void BonecoVesk::_limpar_socket(eng::Node3D* socket) {
  while (socket->child_count() > 0) _soltar(socket->child(socket->child_count() - 1));
}

void BonecoVesk::_kit_vocacao(std::string_view voc) {
  auto it = kits().find(voc);
  // An unknown class wears the "novato" kit, so a figure is never left without one.
  const Kit& kit = it == kits().end() ? kits().at("novato") : it->second;
  const std::map<Sock, eng::Node3D*> sockets = {{Sock::MaoD, sock_mao_d}, {Sock::MaoE, sock_mao_e},
                                                {Sock::Cabeca, sock_cabeca}, {Sock::Corpo, sock_corpo},
                                                {Sock::Costas, sock_costas}};
  for (const PecaKit& p : kit) {
    _add_primitiva(sockets.at(p.sock), p.prim, {p.a, p.b, p.c}, p.pos, p.cor, p.rot, p.brilho, p.metal,
                   p.aspereza)
        ->set_scale(p.esc);
  }
}

// Replaces everything worn with the class's own pieces, so equipment has to be applied again
// afterwards.
void BonecoVesk::apply_vocation(const std::string& p_voc) {
  vocation = p_voc;
  // Another class can mean another rigged body, and swapping that takes a full rebuild.
  // _dentro_do_build keeps a call made during a build from starting a second one.
  if (!rig_papel.empty() && _montado && !_dentro_do_build && _chave_rig() != (rig ? rig->id : "")) {
    _reconstruir();
    return;
  }
  for (eng::Node3D* s : {sock_mao_d, sock_mao_e, sock_cabeca, sock_corpo, sock_costas}) _limpar_socket(s);
  _kit_vocacao(vocation);
  if (rig) {
    // Only the kit's hand pieces stay; the class's catalogue pieces replace them where they can.
    for (eng::Node3D* s : {sock_cabeca, sock_corpo, sock_costas}) _limpar_socket(s);
    auto it = VOCACAO_PECAS().find(vocation);
    for (std::string_view nome : (it == VOCACAO_PECAS().end() ? VOCACAO_PECAS().at("novato") : it->second))
      _montar_peca_rig(eng::Dict{{"name", std::string(nome)}});
  }
  // Before the figure is mounted, no merge is started from here.
  if (_montado) _mesclar_tudo();
}

// The name is tested for parts of words in a fixed order and the first hit decides the shape, so a
// "crossbow" is built as a bow. A name with none of the words becomes a blade.
void BonecoVesk::_montar_mao_direita(const eng::Dict& item, eng::Node3D* s) {
  const std::string nome = eng::to_lower(item.get_string("name"));
  const eng::Color cor = cor_do_item(item, "#888888", eng::Color(0.5f, 0.5f, 0.5f));
  const bool metal = eh_metal(nome);
  const float m = metal ? 0.6f : 0.0f, g = metal ? 0.32f : 0.75f;
  if (contem(nome, "bow")) {
    // The two limbs tilt by the same angle in opposite directions, which gives the bend, and the
    // thin cylinder after them is the string.
    _add_capsule(s, 0.024f, 0.42f, {0, 0.18f, 0.15f}, MADEIRA, {-0.42f, 0, 0});
    _add_capsule(s, 0.024f, 0.42f, {0, -0.14f, 0.15f}, MADEIRA, {0.42f, 0, 0});
    _add_cyl(s, 0.007f, 0.007f, 0.68f, {0, 0.02f, 0.05f}, {0.92f, 0.9f, 0.84f});
  } else if (contem(nome, "spear") || contem(nome, "funda")) {
    _add_cyl(s, 0.022f, 0.022f, 1.15f, {0, 0.1f, 0.2f}, MADEIRA, {1.2f, 0, 0});
    _add_cyl(s, 0.0f, 0.05f, 0.16f, {0, 0.32f, 0.72f}, {0.78f, 0.8f, 0.86f}, {1.2f, 0, 0}, false, 0.6f, 0.3f);
  } else if (contem(nome, "club") || contem(nome, "mace")) {
    const bool maca = contem(nome, "mace");
    _add_cyl(s, 0.03f, 0.03f, 0.46f, {0, 0.05f, 0.2f}, MADEIRA, {1.25f, 0, 0});
    auto* cabeca = _add_sphere(s, maca ? 0.1f : 0.085f, {0, 0.13f, 0.43f}, cor, false, m, g);
    if (maca)
      for (int i = 0; i < 4; ++i) {
        // Four spikes, a quarter turn apart, at a distance of 0.1, which is the radius of the mace
        // head. Even ones sit on the x axis and are turned about z, odd ones sit on z and are
        // turned about x, so each lies along its own axis. As children of the head they move with
        // it.
        const float a = float(i) * PI / 2.0f;
        const eng::Vec3 rot = i % 2 == 0 ? eng::Vec3(0, 0, PI / 2) : eng::Vec3(PI / 2, 0, 0);
        _add_cyl(cabeca, 0.0f, 0.035f, 0.08f, {0.1f * std::cos(a), 0, 0.1f * std::sin(a)},
                 cor.darken(0.2f), rot, false, m, g);
      }
  } else if (contem(nome, "axe") || contem(nome, "hatchet") || contem(nome, "scythe")) {
    _add_cyl(s, 0.025f, 0.025f, 0.58f, {0, 0.07f, 0.24f}, MADEIRA, {1.25f, 0, 0});
    _add_box(s, {0.03f, 0.18f, 0.16f}, {0, 0.18f, 0.5f}, cor, {1.25f, 0, 0}, false, m, g);
  } else {
    // Blade length grows with attack: 10 gives 0.55, and from 22 on it stays at 0.85. An attack of
    // 0 would give 0.3 and is raised to 0.32.
    const float L = std::clamp(0.3f + 0.025f * float(item.get_int("attack", 10)), 0.32f, 0.85f);
    // A model takes precedence, and the early return keeps the primitive guard and blade from
    // being added on top of it.
    if (auto arma = ModelosGlb::malha_arma(nome, L + 0.22f)) {
      _add_glb_peca(s, arma, {0, 0.02f, 0.08f}, {1.3f, 0, 0}, 0.35f, 0.4f);
      return;
    }
    _add_cyl(s, 0.045f, 0.045f, 0.05f, {0, 0.02f, 0.11f}, {0.85f, 0.68f, 0.24f}, {1.3f, 0, 0}, false, 0.7f, 0.3f);
    // The centre moves out as the blade gets longer, so the near end stays close to the guard. At
    // L = 0.55 it lies at y = 0.15 and z = 0.3775.
    _add_capsule(s, 0.026f, L, {0, 0.04f + 0.2f * L, 0.13f + 0.45f * L}, cor.lighten(0.25f),
                 {1.3f, 0, 0}, contem(nome, "spike"), 0.75f, 0.25f)
        ->set_scale({0.55f, 1, 1.25f});
  }
}

// Only adds pieces, so the caller clears the socket first. A slot name it does not know adds
// nothing.
void BonecoVesk::_montar_item(const std::string& slot, const eng::Dict& item, eng::Node3D* s) {
  if (slot == "right_hand") {
    _montar_mao_direita(item, s);
    return;
  }
  const std::string nome = eng::to_lower(item.get_string("name"));
  const eng::Color cor = cor_do_item(item, "#888888", eng::Color(0.5f, 0.5f, 0.5f));
  const bool metal = eh_metal(nome);
  const float m = metal ? 0.6f : 0.0f, g = metal ? 0.32f : 0.75f;
  if (slot == "left_hand") {
    // Shield radius grows with defence: 10 gives 0.21, and from 22 on it stays at 0.27. The board
    // shape below takes its width and height from the same value.
    const float R = std::clamp(0.16f + 0.005f * float(item.get_int("defense", 10)), 0.16f, 0.27f);
    if (contem(nome, "plate") || contem(nome, "studded")) {
      _add_box(s, {1.7f * R, 2.0f * R, 0.05f}, {-0.08f, 0, 0.14f}, cor, {0, 0.4f, 0}, false, m, g);
    } else {
      _add_cyl(s, R, R, 0.06f, {-0.08f, 0, 0.14f}, cor, {1.57f, 0, 0.4f}, false, m, g);
      _add_sphere(s, 0.32f * R, {-0.1f, 0, 0.17f}, cor.lighten(0.25f), false, metal ? 0.6f : 0.0f, 0.3f);
    }
  } else if (slot == "head") {
    _add_sphere(s, 0.2f, {0, -0.01f, 0}, cor, false, m, g)->set_scale({1.06f, 0.74f, 1.02f});
    if (contem(nome, "viking")) {
      // One horn per side: the sign mirrors both the position and the tilt.
      for (float k : {-1.0f, 1.0f})
        _add_cyl(s, 0.012f, 0.04f, 0.16f, {0.2f * k, 0.06f, 0}, {0.92f, 0.89f, 0.78f}, {0, 0, -0.9f * k});
    } else if (contem(nome, "legion")) {
      _add_capsule(s, 0.045f, 0.26f, {0, 0.14f, -0.02f}, {0.86f, 0.2f, 0.2f}, {1.57f, 0, 0});
    }
  } else if (slot == "armor") {
    _add_cyl(s, 0.23f, 0.21f, 0.44f, {0, 0, 0}, cor, {}, false, m, g)->set_scale({1.12f, 1, 0.76f});
  } else if (slot == "backpack") {
    _add_capsule(s, 0.13f, 0.32f, {0, 0, 0}, cor)->set_scale({1.15f, 1, 0.68f});
  }
}

// Works on the source pieces, so the change shows only after the next merge. A null item means the
// slot is bare and gives `def` with a non-metal finish; with an item, `def` stands in only for a
// colour that does not parse.
void BonecoVesk::_recolorir(const std::vector<eng::MeshInstance3D*>& pecas, const eng::Dict* item,
                            eng::Color def) {
  const eng::Color cor = item ? cor_do_item(*item, "#666666", def) : def;
  const bool metal = item && eh_metal(item->get_string("name"));
  for (eng::MeshInstance3D* p : pecas) {
    auto mat = std::dynamic_pointer_cast<eng::StandardMaterial3D>(p->material_override);
    if (!mat) continue;
    // The material is changed in place, so pieces that share one change together.
    mat->albedo = cor;
    mat->metallic = metal ? 0.55f : 0.0f;
    mat->roughness = metal ? 0.38f : 0.72f;
  }
}

// Needs a rig. A false result means nothing was touched, and the callers depend on that to keep or
// build another piece in its place.
bool BonecoVesk::_montar_peca_rig(const eng::Dict& item) {
  const std::string nome = item.get_string("name");
  auto peca = ModelosGlb::peca_item(nome);
  if (!peca || !peca->malha) return false;
  const std::map<std::string, eng::Node3D*> sockets = {{"mao_d", sock_mao_d}, {"mao_e", sock_mao_e},
                                                       {"cabeca", sock_cabeca}, {"corpo", sock_corpo},
                                                       {"costas", sock_costas}};
  auto s = sockets.find(peca->osso);
  auto pega = rig->pega(peca->osso);
  if (s == sockets.end() || !pega) return false;
  // Comes after the last test that can fail, so a piece without a mesh, socket or grip leaves the
  // socket as it was.
  _limpar_socket(s->second);
  const bool metal = eh_metal(nome);
  auto* n = _add_glb_peca(s->second, peca->malha, eng::Vec3(0.0f), eng::Vec3(0.0f), metal ? 0.45f : 0.0f,
                          metal ? 0.4f : 0.75f);
  const glm::mat3 giro = peca->giro ? eng::Transform3D::basis_from_euler(glm::radians(*peca->giro)) : glm::mat3(1.0f);
  // The piece's own turn, given in degrees, applies first and the grip of the bone second. This
  // transform replaces the zero position and rotation passed above.
  n->set_transform(*pega * eng::Transform3D(giro, eng::Vec3(0.0f)));
  return true;
}

// Expects the full set of worn items. On a rig, head, body and back are emptied first, so a bare
// slot there shows nothing, while a bare hand keeps what it held, such as the class's kit piece.
void BonecoVesk::apply_equipamento(const eng::Dict& equip) {
  pecas_de_item = 0;
  const std::map<std::string_view, eng::Node3D*> socket_de = {
      {"right_hand", sock_mao_d}, {"left_hand", sock_mao_e}, {"head", sock_cabeca},
      {"armor", sock_corpo}, {"backpack", sock_costas}};
  // A missing slot, a value that is not a dictionary and an empty dictionary all count as bare.
  auto usado = [&](std::string_view slot) -> std::optional<eng::Dict> {
    const eng::Variant* v = equip.find(slot);
    if (!v || !v->as_dict() || v->as_dict()->empty()) return std::nullopt;
    return *v->as_dict();
  };
  if (rig) {
    for (eng::Node3D* s : {sock_cabeca, sock_corpo, sock_costas}) _limpar_socket(s);
    // No armour set is listed, so every zone's set comes off; the rule stands for when one is.
    const std::pair<std::string_view, std::string> zonas[] = {{"armor", "corpo"}, {"legs", "pernas"}, {"feet", "pes"}};
    for (const auto& [slot, zona] : zonas) {
      auto item = usado(slot);
      auto it = item ? ModelosGlb::SET_POR_NOME().find(eng::to_lower(item->get_string("name"))) : ModelosGlb::SET_POR_NOME().end();
      // Called for each zone with true or false, so a set also comes off when its item does. An
      // item counts only in the zone its set is listed for.
      rig->vestir(zona, ModelosGlb::ligado && it != ModelosGlb::SET_POR_NOME().end() && it->second == zona);
    }
  }
  for (std::string_view slot : SLOTS) {
    auto item = usado(slot);
    if (!item) continue;
    // Counted before the piece is built, so an item that ends up without a visible shape still
    // counts.
    ++pecas_de_item;
    if (rig && _montar_peca_rig(*item)) continue;
    // On a rig these slots show catalogue pieces or nothing. The hands go on to the primitive
    // shapes, and only then is what they held cleared.
    if (rig && (slot == "head" || slot == "armor" || slot == "backpack")) continue;
    _limpar_socket(socket_de.at(slot));
    _montar_item(std::string(slot), *item, socket_de.at(slot));
  }
  auto pernas = usado("legs"), pes = usado("feet");
  // Legs and feet have no socket: they show as the colour of the trouser and boot pieces, which
  // return to the outfit's accent colour and BOTA when bare.
  _recolorir(_pecas_calca, pernas ? &*pernas : nullptr, accent_color);
  _recolorir(_pecas_bota, pes ? &*pes : nullptr, BOTA);
  pecas_de_item += int(pernas.has_value()) + int(pes.has_value());
  // One merge at the end takes in the sockets and the recoloured pieces together.
  if (_montado) _mesclar_tudo();
}

void BonecoVesk::vestir_outfit(eng::Color camisa, eng::Color calca, const std::string& modelo,
                               const std::string& p_sexo) {
  // Stored before anything else, because a later apply_equipamento falls back on accent_color when
  // no leg item is worn.
  main_color = camisa;
  accent_color = calca;
  // Model and sex matter only to the hero's rig key. An empty p_sexo keeps the current value,
  // while modelo is always taken over.
  if (rig_papel == "heroi") {
    outfit_rig = modelo;
    if (!p_sexo.empty()) sexo = p_sexo;
    // If the new look resolves to another rig, the rebuild replaces the recolouring below.
    if (_montado && _chave_rig() != (rig ? rig->id : "")) {
      _reconstruir();
      return;
    }
  }
  // Only the albedo changes here; metallic and roughness stay as _recolorir last set them.
  for (auto* lista : {&_pecas_camisa, &_pecas_calca}) {
    const eng::Color cor = lista == &_pecas_camisa ? camisa : calca;
    for (eng::MeshInstance3D* p : *lista)
      if (auto mat = std::dynamic_pointer_cast<eng::StandardMaterial3D>(p->material_override))
        mat->albedo = cor;
  }
  // The visible mesh has the old colours stored in its vertices, so it must be merged again to
  // show the new ones.
  if (_montado) _mesclar_tudo();
}
