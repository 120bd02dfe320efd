// A picture of rigged characters: the paladin mid-swing holding its sword and a quadruped
// mid-walk, skinned on the GPU.
#include <set>

#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light3d.h"
#include "engine/render/standard_material.h"
#include "tests/figures/rig_fixture.h"

namespace rig_teste {
namespace {

// Draws a small lit scene off screen and checks it in two ways: by the state of the animations and
// by the pixels. The strike time is fed to the paladin by hand on each frame before its update,
// while the quadruped walks on the spot at its own walking speed. Clips are checked before
// drawing, so a wrong pose fails there and not as a puzzling colour.
TEST_F(Rigs, PaladinMidSwingAndQuadrupedMidWalk) {
  eng::GlContextOffscreen ctx(960, 540);
  ASSERT_TRUE(ctx.ok()) << ctx.error();
  cam->look_at_from_position({1.2f, 1.6f, 4.2f}, {0.4f, 0.9f, 0.0f});
  auto* sol = tree.root()->make_child<eng::DirectionalLight3D>("Sol");
  sol->look_at_from_position({0, 0, 0}, {-0.4f, -1.0f, -0.5f});
  auto* chao = tree.root()->make_child<eng::MeshInstance3D>("Chao");
  {
    auto m = std::make_shared<eng::ArrayMesh>();
    eng::SurfaceArrays a;
    a.positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    a.normals.assign(4, {0, 1, 0});
    // Both triangles run counter-clockwise seen from above, which agrees with the upward normals.
    a.indices = {0, 2, 1, 0, 3, 2};
    m->add_surface(a);
    chao->set_mesh(m);
    auto mat = std::make_shared<eng::StandardMaterial3D>();
    mat->albedo = eng::Color(0.35f, 0.5f, 0.3f, 1.0f);
    chao->material_override = mat;
  }
  RigPersonagem* pal = criar("heroi_paladin", true);
  RigPersonagem* ovelha = criar("311_npc");
  ASSERT_TRUE(pal && ovelha);
  ovelha->set_position({1.6f, 0, -0.8f});
  ovelha->set_rotation({0, -0.9f, 0});
  // The sword on the right-hand socket at the grip, as the dressing mounts it.
  auto peca = ModelosGlb::peca_item("spike sword");
  ASSERT_TRUE(peca);
  auto pega = pal->pega("mao_d");
  // The grip is optional and is dereferenced below.
  ASSERT_TRUE(pega);
  auto* espada = pal->sockets["mao_d"]->make_child<eng::MeshInstance3D>("Espada", peca->malha);
  espada->set_transform(*pega);
  pal->set_armado(true);
  quadros(pal, 20);
  pal->golpe_t(0.0f);
  ovelha->vel_direta = true;
  for (int i = 0; i < 14; ++i) {
    tree.process_frame(1.0 / 60.0);
    // The last pass gives 13 / 60, about 0.22 s into the strike.
    pal->golpe_t(float(i) / 60.0f);
    pal->atualizar(1.0 / 60.0, false, 0, 0);
    ovelha->atualizar(1.0 / 60.0, true, ovelha->vel_walk, 0);
  }
  // The "armado/" clip is played because set_armado came before the strike.
  ASSERT_EQ(pal->anim->current_animation(), "armado/attack");
  ASSERT_EQ(ovelha->anim_atual, "walk");

  eng::GlRenderer r;
  r.draw(tree.root(), {960, 540});
  ASSERT_EQ(r.shader_errors(), "");
  eng::Image img = r.capture();
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/rig_meio_golpe.png"));
  // The sword is drawn where the hand holds it: up over the shoulder mid-swing.
  const eng::Vec3 ponta = espada->global_transform().xform({0, 0.8f, 0});
  EXPECT_GT(ponta.y, osso_mundo(pal, "mixamorig_Head").y) << "the raised blade passes over the head";
  // A point halfway to the tip checked above, projected to the pixel that should show the blade.
  const eng::Vec2 px = cam->unproject_position(espada->global_transform().xform({0, 0.4f, 0}));
  const eng::Color c = img.get_pixel(int(px.x), int(px.y));
  EXPECT_GT(c.r + c.g + c.b, 0.6f) << "the grey blade is on screen there";
  std::set<uint32_t> cores;
  // Every second pixel each way is enough: a blank or flat picture stays far below 200 colours.
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) cores.insert(img.get_pixel(x, y).to_rgba32());
  EXPECT_GT(cores.size(), 200u);
}

}  // namespace
}  // namespace rig_teste
