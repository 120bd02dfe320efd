// How a corpse looks in each stage: the creature's body lying on its side (or back) by shape
// family, darker and flatter with flies once rotten, and finally bones and a skull.
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node3d.h"
#include "src/combat/corpos_loot.h"
#include "src/models/sombra_contato.h"

namespace {

constexpr float Q = float(M_PI / 2.0);  // a quarter turn
const eng::Color OLHO{0.06f, 0.04f, 0.04f};
const eng::Color OSSO{0.88f, 0.85f, 0.76f};
constexpr float MURCHA_PODRE = 0.78f;

// p = 0 gives c and p = 1 gives c2; the alpha is always that of c. A red of 0.5 mixed with 0.35 at
// p = 0.3 gives 0.455.
eng::Color misturar(eng::Color c, eng::Color c2, float p) {
  return {c.r + (c2.r - c.r) * p, c.g + (c2.g - c.g) * p, c.b + (c2.b - c.b) * p, c.a};
}

// The helpers below fill this by position, so the order of the fields matters. h is used only by
// capsules.
struct Peca {
  bool capsula = false;
  float r = 0.1f, h = 0.0f;
  eng::Vec3 pos{0.0f};
  eng::Color cor;
  eng::Vec3 escala{1.0f};
  eng::Vec3 rot{0.0f};
};
Peca esfera(float r, eng::Vec3 pos, eng::Color cor, eng::Vec3 escala = eng::Vec3(1.0f)) {
  return {false, r, 0.0f, pos, cor, escala, eng::Vec3(0.0f)};
}
Peca capsula(float r, float h, eng::Vec3 pos, eng::Color cor, eng::Vec3 rot, eng::Vec3 escala = eng::Vec3(1.0f)) {
  return {true, r, h, pos, cor, escala, rot};
}
// Lying along the body's forward axis.
Peca ao_longo_z(float r, float h, eng::Vec3 pos, eng::Color cor, eng::Vec3 escala = eng::Vec3(1.0f)) {
  return capsula(r, h, pos, cor, {Q, 0.0f, 0.0f}, escala);
}

// The pieces of one family and how "Lado" lies.
struct Corpo3d {
  // Placed around the body's own origin with the head towards +z, before the turn, scale and lift
  // below are applied.
  std::vector<Peca> pecas;
  // Zero for the families whose pieces are already modelled lying on the ground.
  eng::Vec3 rot_lado{0.0f};
  // How far the turned body is raised so that it rests on the ground instead of sinking into it.
  float altura = 0.0f;
  float escala = 1.0f;
};

bool um_de(std::string_view s, std::initializer_list<std::string_view> l) {
  for (auto x : l)
    if (s == x) return true;
  return false;
}

// Built standing, then rolled a quarter turn about z, which makes +x the upper side. Only the wool
// draws from rng, so a woolly corpse gets its tufts in new places when it is rebuilt.
Corpo3d quadrupede(const std::string& shape, eng::Color c, eng::Color a, eng::Pcg32& rng) {
  const bool la = shape == "woolly", chifres = shape == "antlered";
  const float r = la ? 0.24f : 0.2f;
  // The trunk is 0.95 r wide to each side, and the roll turns that width into height: with r = 0.2
  // the body is lifted by 0.19.
  Corpo3d b{{}, {0.0f, 0.0f, Q}, 0.95f * r, 1.0f};
  auto& p = b.pecas;
  p.push_back(ao_longo_z(r, 0.72f, {0, 0, 0}, c, {0.95f, 0.9f, 1.0f}));
  if (la)
    for (int k = 0; k < 5; ++k)
      p.push_back(esfera(0.12f, {float(rng.randf_range(-0.12, 0.12)), float(rng.randf_range(0, 0.14)), -0.24f + 0.12f * k},
                         c.lighten(0.12f)));
  p.push_back(esfera(0.15f, {0, 0.06f, 0.46f}, c));
  p.push_back(ao_longo_z(0.07f, 0.2f, {0, 0, 0.6f}, a));
  for (float s : {-1.0f, 1.0f}) p.push_back(esfera(0.055f, {0.1f * s, 0.19f, 0.42f}, c.darken(0.1f), {1, 1, 0.5f}));
  // One eye is enough, on the +x side that ends up on top; the roll and the lift put it at a
  // height of 0.09 + 0.19 = 0.28.
  p.push_back(esfera(0.02f, {0.09f, 0.09f, 0.58f}, OLHO));
  if (chifres)
    for (float s : {-1.0f, 1.0f}) {
      const eng::Color galho{0.55f, 0.38f, 0.22f};
      p.push_back(capsula(0.024f, 0.3f, {0.11f * s, 0.3f, 0.4f}, galho, {0, 0, 0.3f * s}));
      p.push_back(capsula(0.018f, 0.14f, {0.17f * s, 0.36f, 0.46f}, galho, {0.6f, 0, 0.8f * s}));
    }
  // The two legs of a pair differ a little in z, so that after the roll the upper one does not lie
  // exactly over the lower.
  const eng::Vec3 pernas[] = {{-0.13f, -0.26f, 0.24f}, {0.13f, -0.26f, 0.2f}, {-0.13f, -0.26f, -0.24f}, {0.13f, -0.26f, -0.2f}};
  for (const eng::Vec3& pe : pernas) {
    const bool frente = pe.z > 0.0f;
    p.push_back(capsula(0.055f, 0.3f, pe, a, {frente ? 0.25f : -0.25f, 0, 0}));
    p.push_back(esfera(0.05f, pe + eng::Vec3(0, -0.15f, frente ? 0.03f : -0.03f), a.darken(0.3f)));
  }
  p.push_back(capsula(0.03f, 0.22f, {0, 0.06f, -0.44f}, a, {Q + 0.5f, 0, 0}));
  return b;
}

// Rolled onto its side like the quadrupeds, hence the single eye on +x. The lift of 0.12 roughly
// matches the trunk's half width, 0.9 * 0.13.
Corpo3d roedor(eng::Color c, eng::Color a) {
  Corpo3d b{{}, {0.0f, 0.0f, Q}, 0.12f, 1.0f};
  auto& p = b.pecas;
  p.push_back(ao_longo_z(0.13f, 0.46f, {0, 0, 0}, c, {0.9f, 1, 1}));
  p.push_back(esfera(0.12f, {0, 0.03f, 0.26f}, c, {0.95f, 0.88f, 1.25f}));
  for (float s : {-1.0f, 1.0f}) p.push_back(esfera(0.06f, {0.08f * s, 0.12f, 0.22f}, a, {1, 1, 0.4f}));
  p.push_back(esfera(0.02f, {0.05f, 0.05f, 0.37f}, OLHO));
  const eng::Vec3 pernas[] = {{-0.07f, -0.13f, 0.13f}, {0.07f, -0.13f, 0.11f}, {-0.07f, -0.13f, -0.12f}, {0.07f, -0.13f, -0.14f}};
  for (const eng::Vec3& pe : pernas) p.push_back(capsula(0.028f, 0.12f, pe, a, {0, 0, 0}));
  p.push_back(capsula(0.022f, 0.34f, {0, -0.02f, -0.36f}, a, {Q - 0.3f, 0, 0}));
  return b;
}

// A half turn puts it on its back, so the legs, modelled below the body, point upwards. The lift
// of 0.17 is about the abdomen's half height, 0.8 * 0.21.
Corpo3d aranha(eng::Color c, eng::Color a) {
  Corpo3d b{{}, {0.0f, 0.0f, 2.0f * Q}, 0.17f, 1.0f};
  auto& p = b.pecas;
  p.push_back(esfera(0.21f, {0, 0, -0.14f}, c, {1, 0.8f, 1}));
  p.push_back(esfera(0.14f, {0, 0, 0.14f}, a, {1, 0.8f, 1}));
  for (float s : {-1.0f, 1.0f})
    for (int k = 0; k < 4; ++k) {
      const float z = -0.15f + 0.11f * k;
      // Each leg is two segments tilted in opposite directions, which makes the knee.
      p.push_back(capsula(0.028f, 0.26f, {0.16f * s, -0.16f, z}, c.darken(0.25f), {0, 0, -0.55f * s}));
      p.push_back(capsula(0.022f, 0.18f, {0.2f * s, -0.3f, z}, c.darken(0.35f), {0, 0, 0.5f * s}));
    }
  return b;
}

// Rolled onto its side: the legs, all at negative x, end up near the ground, and the single wing
// at positive x ends up on top.
Corpo3d inseto(eng::Color c, eng::Color a) {
  Corpo3d b{{}, {0.0f, 0.0f, Q}, 0.11f, 1.0f};
  auto& p = b.pecas;
  p.push_back(ao_longo_z(0.11f, 0.42f, {0, 0, 0}, c));
  p.push_back(esfera(0.12f, {0, 0.02f, -0.1f}, a));
  p.push_back(esfera(0.08f, {0, 0, 0.22f}, c.darken(0.2f)));
  for (int k = 0; k < 3; ++k)
    p.push_back(capsula(0.016f, 0.16f, {-0.1f, -0.08f, -0.08f + 0.09f * k}, c.darken(0.4f), {0, 0, 0.9f}));
  p.push_back(capsula(0.06f, 0.28f, {0.17f, 0.1f, -0.02f}, {0.85f, 0.94f, 1.0f}, {0, 0, 1.2f}, {1, 1, 0.3f}));
  return b;
}

Corpo3d serpente(const std::string& shape, eng::Color c, eng::Color a) {
  const bool cobra = shape == "serpent";
  const int n = cobra ? 6 : 4;
  const float base = cobra ? 0.12f : 0.18f, passo = cobra ? 0.15f : 0.19f;
  Corpo3d b;
  for (int i = 0; i < n; ++i) {
    // Each segment is thinner than the one before: for "serpent" the radius runs from 0.12 down to
    // 0.06 at i = 5.
    const float r = base - 0.012f * i;
    // The sine bends the row of segments sideways. Each centre sits at 0.8 r while the squashed
    // half height is 0.75 r, so thick and thin segments alike rest just above the ground.
    b.pecas.push_back(esfera(r, {0.12f * std::sin(1.3f * i), 0.8f * r, 0.36f - i * passo}, i % 2 ? a : c, {1, 0.75f, 1.15f}));
  }
  b.pecas.push_back(esfera(0.02f, {0.05f, 0.13f, 0.44f}, OLHO));
  return b;
}

// Modelled already lying on its back along z, so it needs neither turn nor lift.
Corpo3d humanoide(const std::string& shape, eng::Color c, eng::Color a) {
  const bool chifre = shape == "horned";
  Corpo3d b;
  b.escala = um_de(shape, {"brute", "horned"}) ? 1.2f : shape == "skeleton" ? 0.85f : 1.0f;
  // A skeleton takes a fixed bone colour for trunk and head and ignores the creature's; its limbs
  // still use the accent.
  const eng::Color pele = shape == "skeleton" ? eng::Color(0.86f, 0.83f, 0.72f) : c;
  auto& p = b.pecas;
  p.push_back(ao_longo_z(0.16f, 0.52f, {0, 0.14f, 0.02f}, pele, {1, 0.75f, 1}));
  p.push_back(esfera(0.15f, {0, 0.13f, 0.42f}, pele.lighten(0.05f)));
  for (float s : {-1.0f, 1.0f}) {
    p.push_back(capsula(0.055f, 0.4f, {0.3f * s, 0.07f, 0.14f}, a, {Q, 0.9f * s, 0}));
    p.push_back(capsula(0.065f, 0.46f, {0.13f * s, 0.07f, -0.42f}, a.darken(0.15f), {Q, 0.25f * s, 0}));
    if (chifre) p.push_back(capsula(0.035f, 0.22f, {0.15f * s, 0.16f, 0.52f}, {0.85f, 0.8f, 0.65f}, {Q, 0.8f * s, 0}));
  }
  return b;
}

Corpo3d bolha(eng::Color c, eng::Color a) {
  Corpo3d b;
  b.pecas = {esfera(0.3f, {0, 0.1f, 0}, c, {1.2f, 0.38f, 1}), esfera(0.16f, {0.14f, 0.12f, 0.12f}, a, {1, 0.5f, 1}),
             esfera(0.1f, {-0.28f, 0.03f, -0.12f}, c.darken(0.1f), {1, 0.3f, 1})};
  return b;
}

// A shape that no branch names, including an empty one and the "blob" written by para_lista,
// becomes the flat blob.
Corpo3d familia(const std::string& shape, eng::Color c, eng::Color a, eng::Pcg32& rng) {
  if (um_de(shape, {"quadruped", "antlered", "woolly"})) return quadrupede(shape, c, a, rng);
  if (shape == "rodent") return roedor(c, a);
  if (shape == "spider") return aranha(c, a);
  if (shape == "insect") return inseto(c, a);
  if (um_de(shape, {"serpent", "worm"})) return serpente(shape, c, a);
  if (um_de(shape, {"humanoid", "brute", "horned", "skeleton", "biped"})) return humanoide(shape, c, a);
  return bolha(c, a);
}

std::shared_ptr<eng::Mesh> malha(const Peca& p) {
  // The height includes both round ends, so it can't be less than two radii: r = 0.1 with h = 0.15
  // is raised to 0.2.
  if (p.capsula) return std::make_shared<eng::CapsuleMesh>(p.r, std::max(p.h, 2.0f * p.r), 10, 3);
  return std::make_shared<eng::SphereMesh>(p.r, 12, 6);
}

}  // namespace

// Sizes the shadow, the blood and the bones. The body doesn't use it, as its pieces carry their
// own measures, so the two must be kept in proportion by hand.
float CorposLoot::tamanho_shape(const std::string& shape) {
  if (um_de(shape, {"brute", "horned"})) return 0.85f;
  if (um_de(shape, {"humanoid", "skeleton", "biped", "quadruped", "antlered", "woolly"})) return 0.7f;
  if (um_de(shape, {"rodent", "insect"})) return 0.38f;
  return 0.55f;
}

// One material per colour, shared by all corpses: changing a returned one would recolour every
// piece that uses it.
std::shared_ptr<eng::StandardMaterial3D> CorposLoot::_mat(eng::Color cor) {
  auto& m = _mats[eng::format("%08x", cor.to_rgba32())];
  if (!m) {
    m = std::make_shared<eng::StandardMaterial3D>();
    m->albedo = cor;
    m->roughness = 0.75f;
  }
  return m;
}

// Adds to the given node without clearing it. rng must be set whatever the shape, since it is
// dereferenced before the family is chosen.
eng::Node3D* CorposLoot::montar_silhueta(eng::Node3D* no, const std::string& shape, eng::Color cor, eng::Color acento,
                                         float murcha) {
  auto* sil = no->make_child<eng::Node3D>("Silhueta");
  sil->set_meta("shape", shape);
  // The flattening sits on the outer node and the turn on the inner one, so it always acts on the
  // vertical. On the inner node it would squash a rolled body along its own back-to-belly axis
  // instead.
  sil->set_scale({1.0f, murcha, 1.0f});
  auto* lado = sil->make_child<eng::Node3D>("Lado");
  const Corpo3d b = familia(shape, cor, acento, *rng);
  lado->set_rotation(b.rot_lado);
  lado->set_position({0.0f, b.altura, 0.0f});
  lado->set_scale(eng::Vec3(b.escala));
  for (const Peca& p : b.pecas) {
    auto* mi = lado->make_child<eng::MeshInstance3D>("Peca", malha(p));
    mi->material_override = _mat(p.cor);
    mi->set_position(p.pos);
    mi->set_scale(p.escala);
    mi->set_rotation(p.rot);
  }
  return sil;
}

// Rebuilds everything under the corpse's node for the given stage, dropping the old children
// first. The corpse must already be in the map.
void CorposLoot::_montar_visual(int id, int estagio) {
  Corpo* c = corpo(id);
  if (!c) return;
  // Recorded even when there is no node, so that _process doesn't ask for the same stage again on
  // every frame.
  c->estagio = estagio;
  if (!c->no) return;
  while (c->no->child_count() > 0) c->no->remove_child(c->no->children().back().get());
  const float s = tamanho_shape(c->shape);
  SombraContato::criar(c->no, 0.9f * s, 1.3f, 0.8f);
  auto peca = [&](const Peca& p, const std::string& nome) {
    auto* mi = c->no->make_child<eng::MeshInstance3D>(nome, malha(p));
    mi->material_override = _mat(p.cor);
    mi->set_position(p.pos);
    mi->set_scale(p.escala);
    mi->set_rotation(p.rot);
    return mi;
  };
  if (estagio == 2) {
    for (int k = 0; k < 4; ++k) {
      // The bones fan out at 0, 0.9, 1.8 and 2.7 radians, each turned by its own angle.
      const float a = 0.9f * k;
      peca(capsula(0.035f, 0.6f * s, {std::cos(a) * 0.25f * s, 0.04f, std::sin(a) * 0.3f * s}, OSSO, {Q, a, 0}), "Osso");
    }
    peca(esfera(0.16f * s, {0, 0.1f * s, 0.55f * s}, OSSO), "Cranio");
    return;
  }
  const bool fresco = estagio == 0;
  // Rotten colours are first darkened, then moved 30% of the way towards a dull brown.
  const eng::Color corpo_cor = fresco ? c->cor : misturar(c->cor.darken(0.45f), {0.35f, 0.32f, 0.2f}, 0.3f);
  const eng::Color acento = fresco ? c->acento : misturar(c->acento.darken(0.4f), {0.3f, 0.28f, 0.18f}, 0.3f);
  montar_silhueta(c->no, c->shape, corpo_cor, acento, fresco ? 1.0f : MURCHA_PODRE);
  if (fresco) {
    // A sphere pressed into a disc: for s = 0.7 the half height is about 0.006, so at 0.012 it
    // lies just above the floor without touching it.
    peca(esfera(0.42f * s, {0.1f * s, 0.012f, -0.1f * s}, {0.45f, 0.04f, 0.05f}, {1.3f, 0.02f, 1.1f}), "Sangue");
    return;
  }
  for (int k = 0; k < 3; ++k) {
    const eng::Vec3 pos{float(rng->randf_range(-0.2, 0.2)), 0.35f + float(rng->randf_range(0.0, 0.2)),
                        float(rng->randf_range(-0.2, 0.2))};
    // _animar_moscas finds the flies by this name and reads both metas below, so the three must
    // change together.
    auto* mosca = peca(esfera(0.025f, pos, {0.05f, 0.05f, 0.05f}), "Mosca");
    mosca->set_meta("y0", pos.y);
    // Each fly gets its own half period, 0.25 to 0.45 s, so they don't rise and fall in step.
    mosca->set_meta("meio", 0.25 + rng->randf_range(0.0, 0.2));
  }
}

// Computes the height from the corpse's age and the stored y0 rather than adding to the last
// position, so no error builds up over time.
void CorposLoot::_animar_moscas(Corpo& c) const {
  if (!c.no) return;
  for (const auto& filho : c.no->children()) {
    if (filho->name() != "Mosca") continue;
    // The cast relies on every child named "Mosca" being a mesh node made by _montar_visual.
    auto* m = static_cast<eng::Node3D*>(filho.get());
    const double meio = m->get_meta("meio").to_float();
    // Up 0.12 over one half, back down over the other, forever.
    const double f = std::fmod(c.t, 2.0 * meio) / meio;
    // With meio = 0.25 and an age of 60.3 s, f is 0.3 / 0.25 = 1.2 and sobe is 0.8, so the fly is
    // 0.096 above y0 and on its way down.
    const double sobe = f < 1.0 ? f : 2.0 - f;
    eng::Vec3 p = m->position();
    p.y = float(m->get_meta("y0").to_float() + 0.12 * sobe);
    m->set_position(p);
  }
}
