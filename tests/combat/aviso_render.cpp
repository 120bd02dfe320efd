// Area warnings drawn offscreen at mid wind-up: a circle, a cone and a line in the status
// colours over a grey ground, checked by colour and saved as combate_avisos.png in the build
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
#include "src/combat/ataque_area.h"
#include "tests/combat/combate_fixture.h"
#include "tests/combat/palco_render.h"

namespace combate_teste {
namespace {

// Shared by the context, the stage and the draw call. They must agree, or the projected tile
// centres would not match the pixels of the captured image.
constexpr eng::Vec2i TAMANHO{960, 540};

class AvisoRender : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    // A fatal failure here ends the set-up and keeps the test body from running, so nothing is
    // drawn without a working context.
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    auto* raiz = arvore.root();
    atores = raiz->make_child<eng::Node3D>("Actors");
    cam = montar_palco(raiz, atores, mundo(O), eng::Color(0.1f, 0.1f, 0.1f), {-1.2f, 0.3f, 0.0f}, TAMANHO);
    cam->look_at_from_position(mundo(O) + eng::Vec3(0.0f, 11.0f, 5.0f), mundo(O));
    cam->make_current();
  }
  // Averages a patch of 7 by 7 pixels around the tile's projected centre, which evens out single
  // odd pixels. The tile must lie in view, at least 3 pixels from the image's edge.
  eng::Color media(const eng::Image& img, eng::Vec2i t) {
    const eng::Vec2 c = cam->unproject_position(mundo({t.x, t.y, 7}));
    eng::Color s{0.0f, 0.0f, 0.0f};
    int n = 0;
    for (int y = int(c.y) - 3; y <= int(c.y) + 3; ++y) {
      for (int x = int(c.x) - 3; x <= int(c.x) + 3; ++x) {
        const eng::Color p = img.get_pixel(x, y);
        s = {s.r + p.r, s.g + p.g, s.b + p.b};
        ++n;
      }
    }
    return {s.r / n, s.g / n, s.b / n};
  }

  // Declared before the renderer so that it is built first and destroyed last; the renderer lives
  // wholly within the context's life.
  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  eng::GlRenderer r;
  eng::Node3D* atores = nullptr;
  eng::Camera3D* cam = nullptr;
};

TEST_F(AvisoRender, CircleConeAndLineShowTheirStatusColours) {
  const eng::Vec2i o{O.x, O.y};
  struct Aviso {
    std::string forma, status;
    eng::Vec2i origem, dir;
    int tam;
  };
  // The four shapes lie side by side without sharing a tile, and none reaches the bare tile at (0,
  // 4) from O that is measured as ground.
  const Aviso avisos[] = {{"circle", "slow", o + eng::Vec2i(-6, -1), {0, 1}, 1},
                          {"cone", "stun", o + eng::Vec2i(-1, -2), {0, 1}, 2},
                          {"line", "burn", o + eng::Vec2i(3, -3), {0, 1}, 4},
                          {"circle", "", o + eng::Vec2i(7, -1), {0, 1}, 1}};
  std::vector<eng::Vec2i> provas;
  for (const Aviso& a : avisos) {
    const auto ts = AtaqueArea::tiles(a.forma, a.tam, a.origem, a.dir, &mapa, 7);
    ASSERT_FALSE(ts.empty());
    AtaqueArea::criar(atores, ts, 7, 0.8, a.status);
    // A tile from the middle of the list is certain to belong to the shape, whereas the origin
    // does not. For the line of 4 it is the third tile, straight level with O.
    provas.push_back(ts[ts.size() / 2]);
  }
  for (int i = 0; i < 12; ++i) arvore.process_frame(1.0 / 30.0);  // 0.4 s: half the wind-up

  r.set_time(0.0);
  r.draw(arvore.root(), TAMANHO);
  EXPECT_EQ(r.shader_errors(), "");
  eng::Image img = r.capture();
  // Saved before the colours are checked, so a failed comparison still leaves the picture to look
  // at.
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/combate_avisos.png"));

  const eng::Color lento = media(img, provas[0]), tonto = media(img, provas[1]);
  const eng::Color fogo = media(img, provas[2]), padrao = media(img, provas[3]);
  const eng::Color chao = media(img, o + eng::Vec2i(0, 4));
  SCOPED_TRACE(eng::format("lento %.2f %.2f %.2f tonto %.2f %.2f %.2f fogo %.2f %.2f %.2f padrao %.2f %.2f %.2f chao %.2f %.2f %.2f",
                           lento.r, lento.g, lento.b, tonto.r, tonto.g, tonto.b, fogo.r, fogo.g, fogo.b, padrao.r,
                           padrao.g, padrao.b, chao.r, chao.g, chao.b));
  EXPECT_NEAR(chao.r, chao.b, 0.03);  // plain grey where no warning lies
  // The glow is blended over lit ground, so absolute colours would not hold. The checks compare
  // channels within one tile instead: slow is strongest in blue, then green, then red.
  EXPECT_GT(lento.b, lento.r + 0.12);
  EXPECT_GT(lento.g, lento.r + 0.05);
  EXPECT_GT(tonto.r, tonto.b + 0.12);
  EXPECT_GT(tonto.g, tonto.b + 0.08);
  EXPECT_GT(fogo.r, fogo.g + 0.08);
  EXPECT_GT(fogo.g, fogo.b + 0.04);
  EXPECT_GT(padrao.r, padrao.g + 0.15);
  // The plain red has nearly equal green and blue, 0.18 and 0.15, which sets it apart from burn.
  EXPECT_NEAR(padrao.g, padrao.b, 0.04);
  // Burn and stun differ in green, the plain red has the least.
  EXPECT_GT(tonto.g, fogo.g + 0.05);
  EXPECT_GT(fogo.g, padrao.g + 0.03);
}

}  // namespace
}  // namespace combate_teste
