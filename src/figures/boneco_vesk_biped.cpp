// The biped of people and biped creatures, built from its pivot and piece tables. Sizes are
// linear in the body measures: hip height y, width w, depth d, limb radius l, tallness t and
// head size s.
#include <array>

#include "src/figures/boneco_vesk.h"

namespace {

// Builds the biped body from data: the shape's bulk and tallness become six measures, each table
// coordinate is a linear formula over them, and _build_biped evaluates the rows. The pivot table
// places the joints and sockets first, then the piece table hangs primitives on them, filtered by
// who the figure is and coloured by role. Pieces that clothing may recolour later, and the eyes,
// are also noted in the figure's lists. The enums double as array indices, so their order must
// match the arrays in _build_biped.
struct Medidas {
  float y, w, d, l, t, s;
};

// c + y Y + w W + d D + l L + t T + s S.
struct Med {
  float c = 0, y = 0, w = 0, d = 0, l = 0, t = 0, s = 0;
  // Coefficients left out are 0, so an empty {} means 0. With y = 0.56, {.c = 0.02f, .y = -0.5f}
  // gives 0.02 - 0.28 = -0.26.
  float de(const Medidas& m) const { return c + y * m.y + w * m.w + d * m.d + l * m.l + t * m.t + s * m.s; }
};
struct Med3 {
  Med x, y, z;
  eng::Vec3 de(const Medidas& m) const { return {x.de(m), y.de(m), z.de(m)}; }
};

// Each value indexes the array nos in _build_biped; a new entry must take the same place there.
enum class No { Corpo, Cabeca, BracoE, BracoD, PernaE, PernaD, MaoD, MaoE, SockCabeca, SockCorpo, SockCostas };

struct LinhaPivo {
  No no;
  Med3 pos;
};
// Positions are relative to the parent pivot. Body and legs both sit at hip height y because both
// hang from the rig, while head and arms are measured from the body. At bulk and tallness 1 the
// arms stand at x = 0.21 + 0.0676 = 0.2776 on either side.
const LinhaPivo PIVOS[] = {
    {No::Corpo, {{}, {.y = 1}, {}}},
    {No::Cabeca, {{}, {.t = 0.5f}, {}}},
    {No::BracoE, {{.w = -0.5f, .l = -0.52f}, {.t = 0.44f}, {}}},
    {No::BracoD, {{.w = 0.5f, .l = 0.52f}, {.t = 0.44f}, {}}},
    {No::PernaE, {{.w = -0.25f}, {.y = 1}, {}}},
    {No::PernaD, {{.w = 0.25f}, {.y = 1}, {}}},
    {No::MaoD, {{}, {.t = -0.38f}, {.c = 0.06f}}},
    {No::MaoE, {{}, {.t = -0.38f}, {.c = 0.06f}}},
    {No::SockCabeca, {{}, {.c = 0.28f}, {}}},
    {No::SockCorpo, {{}, {.t = 0.24f}, {}}},
    {No::SockCostas, {{}, {.t = 0.28f}, {.d = -0.68f}}},
};

using Prim = BonecoVesk::Primitiva;
// Indexes cores, where slot 0 is only a filler because Fixa takes the row's own colour.
enum class Cor { Fixa, Pele, Camisa, Calca, Cabelo };
// Indexes listas, where Nenhuma must stay 0 to meet the null entry.
enum class Lista { Nenhuma, Camisa, Calca, Bota, Olhos };
// Which figures get the piece.
enum class So { Todos, Gente, Chifres, Presas };

// Sized as _add_primitiva takes it, with h the third size. The colour is a role darkened by
// `escuro`, or `fixa`.
struct LinhaPeca {
  No pai;
  Prim prim;
  Med a, b, h;
  Med3 pos;
  Cor cor;
  // Has no effect on a row with Cor::Fixa, whose colour is used as written.
  float escuro = 0.0f;
  eng::Color fixa{};
  eng::Vec3 rot{0.0f};
  // Applied to the finished node, which turns round primitives into oval ones. The trunk's radius
  // of 0.1932 at bulk 1 becomes about 0.213 across and 0.147 deep.
  eng::Vec3 esc{1.0f};
  Lista lista = Lista::Nenhuma;
  So so = So::Todos;
  float metal = 0.0f, aspereza = -1.0f;
};

constexpr eng::Color CHIFRE{0.92f, 0.89f, 0.78f};
// Multiplying both the x offset and the z tilt by the side mirrors a horn; forgetting one of them
// would lean both horns the same way.
constexpr float E = -1.0f, D = 1.0f;  // sides

// Offsets are local to the pivot, with +z towards the face. A boot sits at 0.055 - y below a leg
// pivot that is itself at y, so its centre stays 0.055 above the rig's origin at any tallness.
// Left and right are separate rows, so a change to one limb has to be made in its twin.
const LinhaPeca PECAS[] = {
    {No::Corpo, Prim::Capsule, {.w = 0.46f}, {}, {.t = 0.5f}, {{}, {.t = 0.25f}, {}}, Cor::Camisa, 0, {}, {}, {1.1f, 1, 0.76f}, Lista::Camisa},
    {No::Corpo, Prim::Sphere, {.w = 0.22f}, {}, {}, {{.w = -0.48f}, {.t = 0.42f}, {}}, Cor::Camisa, 0, {}, {}, {1, 1, 1}, Lista::Camisa},
    {No::Corpo, Prim::Sphere, {.w = 0.22f}, {}, {}, {{.w = 0.48f}, {.t = 0.42f}, {}}, Cor::Camisa, 0, {}, {}, {1, 1, 1}, Lista::Camisa},
    {No::Corpo, Prim::Cyl, {.w = 0.49f}, {.w = 0.49f}, {.c = 0.08f}, {{}, {.c = 0.07f}, {}}, Cor::Calca, 0.35f, {}, {}, {1.06f, 1, 0.78f}},
    {No::Corpo, Prim::Sphere, {.c = 0.042f}, {}, {}, {{}, {.c = 0.07f}, {.d = 0.62f}}, Cor::Fixa, 0, {0.88f, 0.74f, 0.28f}, {}, {1, 1, 1}, Lista::Nenhuma, So::Todos, 0.75f, 0.3f},
    {No::Cabeca, Prim::Sphere, {.s = 0.57f}, {}, {}, {{}, {.s = 0.56f}, {}}, Cor::Pele, 0, {}, {}, {1.03f, 1.07f, 0.96f}},
    {No::Cabeca, Prim::Sphere, {.c = 0.036f}, {}, {}, {{}, {.s = 0.5f}, {.s = 0.55f}}, Cor::Pele, 0.06f},
    {No::Cabeca, Prim::Sphere, {.c = 0.046f}, {}, {}, {{.s = -0.56f}, {.s = 0.55f}, {}}, Cor::Pele, 0.05f},
    {No::Cabeca, Prim::Sphere, {.c = 0.046f}, {}, {}, {{.s = 0.56f}, {.s = 0.55f}, {}}, Cor::Pele, 0.05f},
    {No::Cabeca, Prim::Sphere, {.c = 0.032f}, {}, {}, {{.s = -0.21f}, {.s = 0.59f}, {.s = 0.49f}}, Cor::Fixa, 0, {0.06f, 0.07f, 0.1f}, {}, {1, 1, 1}, Lista::Olhos},
    {No::Cabeca, Prim::Sphere, {.c = 0.032f}, {}, {}, {{.s = 0.21f}, {.s = 0.59f}, {.s = 0.49f}}, Cor::Fixa, 0, {0.06f, 0.07f, 0.1f}, {}, {1, 1, 1}, Lista::Olhos},
    // The glints are both shifted to the figure's +x side, not mirrored.
    {No::Cabeca, Prim::Sphere, {.c = 0.012f}, {}, {}, {{.s = -0.19f}, {.s = 0.61f}, {.s = 0.52f}}, Cor::Fixa, 0, {0.95f, 0.97f, 1.0f}, {}, {1, 1, 1}, Lista::Olhos},
    {No::Cabeca, Prim::Sphere, {.c = 0.012f}, {}, {}, {{.s = 0.23f}, {.s = 0.61f}, {.s = 0.52f}}, Cor::Fixa, 0, {0.95f, 0.97f, 1.0f}, {}, {1, 1, 1}, Lista::Olhos},
    {No::Cabeca, Prim::Sphere, {.s = 0.58f}, {}, {}, {{}, {.s = 0.78f}, {.c = -0.02f}}, Cor::Cabelo, 0, {}, {}, {1.06f, 0.72f, 1.04f}, Lista::Nenhuma, So::Gente},
    {No::Cabeca, Prim::Capsule, {.s = 0.16f}, {}, {.s = 0.66f}, {{}, {.s = 0.86f}, {.s = 0.24f}}, Cor::Cabelo, 0, {}, {0.2f, 0, 1.57f}, {1, 1, 1}, Lista::Nenhuma, So::Gente},
    {No::Cabeca, Prim::Sphere, {.s = 0.42f}, {}, {}, {{}, {.s = 0.56f}, {.s = -0.34f}}, Cor::Cabelo, 0, {}, {}, {1, 1, 1}, Lista::Nenhuma, So::Gente},
    {No::Cabeca, Prim::Cyl, {.c = 0.014f}, {.c = 0.045f}, {.c = 0.18f}, {{.s = 0.48f * E}, {.s = 0.9f}, {}}, Cor::Fixa, 0, CHIFRE, {0, 0, -0.75f * E}, {1, 1, 1}, Lista::Nenhuma, So::Chifres},
    {No::Cabeca, Prim::Cyl, {.c = 0.008f}, {.c = 0.022f}, {.c = 0.14f}, {{.s = 0.62f * E}, {.s = 1.02f}, {.c = 0.04f}}, Cor::Fixa, 0, CHIFRE, {0.25f, 0, -0.2f * E}, {1, 1, 1}, Lista::Nenhuma, So::Chifres},
    {No::Cabeca, Prim::Cyl, {.c = 0.014f}, {.c = 0.045f}, {.c = 0.18f}, {{.s = 0.48f * D}, {.s = 0.9f}, {}}, Cor::Fixa, 0, CHIFRE, {0, 0, -0.75f * D}, {1, 1, 1}, Lista::Nenhuma, So::Chifres},
    {No::Cabeca, Prim::Cyl, {.c = 0.008f}, {.c = 0.022f}, {.c = 0.14f}, {{.s = 0.62f * D}, {.s = 1.02f}, {.c = 0.04f}}, Cor::Fixa, 0, CHIFRE, {0.25f, 0, -0.2f * D}, {1, 1, 1}, Lista::Nenhuma, So::Chifres},
    {No::Cabeca, Prim::Cyl, {.c = 0.006f}, {.c = 0.028f}, {.c = 0.09f}, {{.s = 0.22f * E}, {.s = 0.34f}, {.s = 0.54f}}, Cor::Fixa, 0, {0.95f, 0.92f, 0.82f}, {-0.35f, 0, 0}, {1, 1, 1}, Lista::Nenhuma, So::Presas},
    {No::Cabeca, Prim::Cyl, {.c = 0.006f}, {.c = 0.028f}, {.c = 0.09f}, {{.s = 0.22f * D}, {.s = 0.34f}, {.s = 0.54f}}, Cor::Fixa, 0, {0.95f, 0.92f, 0.82f}, {-0.35f, 0, 0}, {1, 1, 1}, Lista::Nenhuma, So::Presas},
    {No::MaoD, Prim::Cyl, {.c = 0.065f}, {.c = 0.04f}, {.c = 0.58f}, {{}, {.c = 0.04f}, {.c = 0.22f}}, Cor::Fixa, 0, {0.45f, 0.29f, 0.14f}, {1.2f, 0, 0}, {1, 1, 1}, Lista::Nenhuma, So::Presas},
    {No::BracoE, Prim::Capsule, {.l = 0.56f}, {}, {.t = 0.42f}, {{}, {.t = -0.19f}, {}}, Cor::Camisa, 0, {}, {}, {1, 1, 1}, Lista::Camisa},
    {No::BracoD, Prim::Capsule, {.l = 0.56f}, {}, {.t = 0.42f}, {{}, {.t = -0.19f}, {}}, Cor::Camisa, 0, {}, {}, {1, 1, 1}, Lista::Camisa},
    {No::BracoE, Prim::Sphere, {.l = 0.54f}, {}, {}, {{}, {.t = -0.4f}, {.c = 0.02f}}, Cor::Pele},
    {No::BracoD, Prim::Sphere, {.l = 0.54f}, {}, {}, {{}, {.t = -0.4f}, {.c = 0.02f}}, Cor::Pele},
    {No::PernaE, Prim::Capsule, {.l = 0.6f}, {}, {.c = -0.05f, .y = 1}, {{}, {.c = 0.02f, .y = -0.5f}, {}}, Cor::Calca, 0, {}, {}, {1, 1, 1}, Lista::Calca},
    {No::PernaD, Prim::Capsule, {.l = 0.6f}, {}, {.c = -0.05f, .y = 1}, {{}, {.c = 0.02f, .y = -0.5f}, {}}, Cor::Calca, 0, {}, {}, {1, 1, 1}, Lista::Calca},
    {No::PernaE, Prim::Capsule, {.l = 0.58f}, {}, {.c = 0.18f}, {{}, {.c = 0.055f, .y = -1}, {.c = 0.03f}}, Cor::Fixa, 0, {0.24f, 0.15f, 0.09f}, {1.57f, 0, 0}, {1, 1, 1}, Lista::Bota},
    {No::PernaD, Prim::Capsule, {.l = 0.58f}, {}, {.c = 0.18f}, {{}, {.c = 0.055f, .y = -1}, {.c = 0.03f}}, Cor::Fixa, 0, {0.24f, 0.15f, 0.09f}, {1.57f, 0, 0}, {1, 1, 1}, Lista::Bota},
};

}  // namespace

// Needs the pivots from _criar_pivos, whose pointers it copies into nos. The body pivot's height
// set here is also what _montar_glb later subtracts when a model replaces the pieces.
float BonecoVesk::_build_biped() {
  const auto [b, t] = proporcao_biped(shape);
  const bool gente = is_player_actor || is_npc_actor;
  // Limbs and head grow more slowly than the trunk. For bulk 1.5 the width rises by 50%, the limb
  // radius by 17.5% to 0.153 and a creature's head by 10% to 0.341; people keep a head of 0.31 at
  // any bulk.
  const Medidas m{0.56f * t, 0.42f * b, 0.24f * b, 0.13f * (0.65f + 0.35f * b), t,
                  gente ? 0.31f : 0.31f * (0.8f + 0.2f * b)};
  const std::array<eng::Node3D*, 11> nos = {_body_pivot, _head_pivot, _arm_l, _arm_r, _leg_l, _leg_r,
                                            sock_mao_d, sock_mao_e, sock_cabeca, sock_corpo, sock_costas};
  for (const LinhaPivo& p : PIVOS) nos[size_t(p.no)]->set_position(p.pos.de(m));

  // The skeleton test comes first, so a person with that shape gets bone colour too. Other
  // creatures take main_color as their skin.
  const eng::Color pele = shape == "skeleton" ? eng::Color(0.9f, 0.88f, 0.8f)
                          : gente             ? eng::Color(0.88f, 0.71f, 0.56f)
                                              : main_color;
  // Creatures wear their skin colour in the shirt slot, so trunk and arms match the head, while
  // the trousers use accent_color for everyone.
  const std::array<eng::Color, 5> cores = {eng::Color(), pele, gente ? main_color : pele, accent_color,
                                           cor_cabelo(actor_name)};
  const std::array<std::vector<eng::MeshInstance3D*>*, 5> listas = {nullptr, &_pecas_camisa, &_pecas_calca,
                                                                    &_pecas_bota, &_olhos_pisca};
  for (auto* l : listas)
    if (l) l->clear();
  for (const LinhaPeca& p : PECAS) {
    // Hair depends on who the figure is, horns and tusks only on the shape, so a person of shape
    // "horned" gets both hair and horns. The club in the right hand goes with the tusks.
    if ((p.so == So::Gente && !gente) || (p.so == So::Chifres && shape != "horned") ||
        (p.so == So::Presas && shape != "brute"))
      continue;
    eng::Node3D* pai = nos[size_t(p.pai)];
    const eng::Color cor = p.cor == Cor::Fixa ? p.fixa : cores[size_t(p.cor)].darken(p.escuro);
    eng::MeshInstance3D* n = _add_primitiva(pai, p.prim, {p.a.de(m), p.b.de(m), p.h.de(m)}, p.pos.de(m), cor,
                                            p.rot, false, p.metal, p.aspereza);
    n->set_scale(p.esc);
    // Pieces in no list, such as the hands, belt and hair, cannot be reached through these lists.
    // The pointers own nothing and are valid only until the next rebuild.
    if (auto* l = listas[size_t(p.lista)]) l->push_back(n);
  }
  // Label height above the figure's origin: tallness 1 with a head of 0.31 gives 1.04 + 0.31 +
  // 0.65 = 2.0.
  return 1.04f * t + m.s + 0.65f;
}
