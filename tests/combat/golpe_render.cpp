// A blow drawn offscreen: a creature marked by the red ring, the hero's arrow in flight and a
// hit burst over the creature, checked by colour and saved as combate_golpe.png in the build
// folder.
#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node3d.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/boneco_figura.h"
#include "tests/combat/combate_fixture.h"
#include "tests/combat/palco_render.h"
#include "tests/combat/pixels_teste.h"

namespace combate_teste {
namespace {

constexpr eng::Vec2i TAMANHO{960, 540};

class GolpeRender : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    auto* raiz = arvore.root();
    mundo_no = raiz->make_child<eng::Node3D>("Mundo");
    cam = montar_palco(raiz, mundo_no, mundo(O), eng::Color(0.2f, 0.2f, 0.2f), {-1.0f, 0.5f, 0.0f}, TAMANHO);
    atores = mundo_no->make_child<eng::Node3D>("Actors");
    // Set after montar_palco, so this view replaces any the stage gave the camera. The raised,
    // slanted angle shows the ring on the ground as well as the burst above it.
    cam->look_at_from_position(mundo(O) + eng::Vec3(-3.0f, 5.0f, 6.0f), mundo(O) + eng::Vec3(0.0f, 0.5f, 0.0f));
    cam->make_current();
    // Installed before the test spawns anything, so the creature gets a drawn body. The lambda
    // reads atores and cam when called, and both are set by then.
    bots->criar_figura = [this](const DadosFigura& d) { return BonecoFigura::criar(atores, d, cam); };
  }
  int contar(const eng::Image& img, eng::Vec2 centro, int raio, const std::function<bool(eng::Color)>& teste) {
    return contar_pixels(img, centro, raio, teste);
  }

  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  eng::GlRenderer r;
  eng::Node3D* mundo_no = nullptr;
  eng::Node3D* atores = nullptr;
  eng::Camera3D* cam = nullptr;
};

TEST_F(GolpeRender, TheTargetRingTheArrowInFlightAndTheBurstShow) {
  int geleia = bots->add_runtime_spawn(313, O.x, O.y, 7);
  // The checks reuse a position read once, so the creature must not wander during the frames that
  // follow.
  mob(geleia).parado_teste = true;
  auto heroi = BonecoFigura::criar(atores, DadosFigura{"Heroi", "humanoid", {}, {}, true, false, "paladin"}, cam);
  // Six tiles from the creature, which gives the arrow a stretch to be caught in flight.
  heroi->set_posicao(mundo({O.x - 6, O.y, 7}));
  auto* fx = arvore.root()->make_child<CombateFx>();
  fx->setup(nullptr, {}, heroi, atores);
  // Connected before damage_mob, so the blow has the effects node to launch its arrow through.
  bots->fx = fx;
  VistaCamera vista(cam);
  auto* alvo = arvore.root()->make_child<AlvoCombate>();
  alvo->setup(mapa, *bots, heroi, &vista, nullptr, mundo_no, [] { return eng::Vec3i(O.x - 6, O.y, 7); }, {});
  alvo->marcar(geleia);

  const eng::Vec3 pe = mob(geleia).node->posicao();
  fx->estouro(pe + eng::Vec3(0.0f, 0.6f, 0.0f), {1.0f, 0.0f, 0.0f},
             CombateFx::cor_sangue(*mob(geleia).node), 16, 2.6f, 0.5f, 0.06f);
  bots->damage_mob(geleia, 5, heroi, {}, "arrow", "hit", "ranged");
  // Eight frames are about 0.27 s. Enough more of them would let the arrow arrive, and the lookup
  // below would find nothing.
  for (int i = 0; i < 8; ++i) arvore.process_frame(1.0 / 30.0);  // launched, part-way there
  // The cast gives null both when the name is missing and when the node is of another type, so one
  // ASSERT covers the two.
  auto* flecha = dynamic_cast<eng::Node3D*>(atores->find_child("Projetil_arrow"));
  ASSERT_NE(flecha, nullptr);

  r.set_time(0.0);
  r.draw(arvore.root(), TAMANHO);
  EXPECT_EQ(r.shader_errors(), "");
  eng::Image img = r.capture();
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/combate_golpe.png"));

  auto vermelho = [](eng::Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
  // Sampled on opposite sides, 0.46 from the centre and just off the ground, so red on one side of
  // the creature is not enough.
  EXPECT_GT(contar(img, cam->unproject_position(pe + eng::Vec3(0.46f, 0.03f, 0.0f)), 6, vermelho), 5);
  EXPECT_GT(contar(img, cam->unproject_position(pe + eng::Vec3(-0.46f, 0.03f, 0.0f)), 6, vermelho), 5);
  // A spot well away from the creature must have no red at all, which shows that the counts above
  // come from the ring.
  EXPECT_EQ(contar(img, cam->unproject_position(pe + eng::Vec3(3.0f, 0.0f, 3.0f)), 6, vermelho), 0);
  // Compares channels instead of fixing a brightness; the grey background, with equal channels,
  // fails it.
  auto madeira = [](eng::Color c) { return c.r > c.b + 0.08f && c.g > c.b; };
  const eng::Vec2 na_flecha = cam->unproject_position(flecha->global_position());
  EXPECT_GT(contar(img, na_flecha, 6, madeira), 3);
  auto azul = [](eng::Color c) { return c.b > c.r + 0.2f && c.g > c.r; };
  // The burst scatters, so the search is wide, 40 pixels, and a few matches are enough.
  EXPECT_GT(contar(img, cam->unproject_position(pe + eng::Vec3(0.3f, 0.8f, 0.0f)), 40, azul), 5);
  EXPECT_EQ(contar(img, cam->unproject_position(pe + eng::Vec3(-3.0f, 0.0f, -3.0f)), 20, azul), 0);
}

}  // namespace
}  // namespace combate_teste
