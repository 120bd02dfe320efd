// Renders blended-ground slabs offscreen and reads back what the ground shader paints: empty
// texels never bleed into the blend, a side face shows the layer of its own tile, and with
// the blend switched off every tile shows its own layer right up to its border.
#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "tests/scenery/cena_fixture.h"
#include "tests/scenery/luz_superficie.h"

using namespace cena_teste;

namespace {

constexpr eng::Vec2i TAMANHO{960, 540};
constexpr int Z = 7;
// Inside chunk (1003, 1006): grass around a sand block x 32105..32109, y 32203..32209, with a
// column of water (not drawn) along its west side at x 32104.
constexpr int X0 = 32100, X1 = 32114, Y0 = 32199, Y1 = 32213;
constexpr int AREIA_X0 = 32105, AREIA_X1 = 32109, AREIA_Y0 = 32203, AREIA_Y1 = 32209;

int64_t chao_de(int x, int y) {
  if (y < AREIA_Y0 || y > AREIA_Y1) return GRAMA;
  if (x == AREIA_X0 - 1) return AGUA;
  return x >= AREIA_X0 && x <= AREIA_X1 ? AREIA : GRAMA;
}

// Grass in linear light keeps green far above red; sand keeps red above green.
bool verde(const eng::Color& c) { return c.g > c.r; }

class ChaoRender : public CenaTeste {
 protected:
  void SetUp() override {
    CenaTeste::SetUp();
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    for (int y = Y0; y <= Y1; ++y)
      for (int x = X0; x <= X1; ++x) por(mapa, x, y, Z, chao_de(x, y));
    luz_da_superficie(tree.root());
    auto mm = std::make_shared<eng::MultiMesh>();
    mm->set_mesh(AcessoTeste::get_ground_mesh(desenho, "terra"));
    std::vector<eng::Transform3D> xf;
    for (int y = Y0; y <= Y1; ++y)
      for (int x = X0; x <= X1; ++x)
        if (chao_de(x, y) != AGUA) xf.push_back({glm::mat3(1.0f), MapaVesk::grid_to_world(x, y, Z)});
    mm->set_instance_count(xf.size());
    for (size_t i = 0; i < xf.size(); ++i) mm->set_instance_transform(i, xf[i]);
    auto* terra = tree.root()->make_child<eng::MultiMeshInstance3D>("Terra", mm);
    terra->material_override = AcessoTeste::material_chao_chunk(desenho, {1003, 1006, Z});
    // From the west and above, so that the west side face of the sand shows over the gap.
    cam = tree.root()->make_child<eng::Camera3D>("Camera");
    cam->fov = 50.0f;
    cam->look_at_from_position(MapaVesk::grid_to_world(32099, 32206, Z) + eng::Vec3(0, 4.5f, 0),
                               MapaVesk::grid_to_world(32107, 32206, Z));
    cam->make_current();
  }

  eng::Image desenhar(const char* nome) {
    r.set_time(0.0);
    r.draw(tree.root(), TAMANHO);
    EXPECT_EQ(r.shader_errors(), "");
    eng::Image img = r.capture();
    EXPECT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/" + nome));
    return img;
  }

  // Colour of the ground at a world point, grid positions in tile units.
  eng::Color cor(const eng::Image& img, float gx, float gy, float h = 0.0f) {
    eng::Vec2 p = cam->unproject_position({gx - float(MapaVesk::ORIGIN_X),
                                           MapaVesk::grid_to_world(0, 0, Z).y + h,
                                           gy - float(MapaVesk::ORIGIN_Y)});
    EXPECT_TRUE(p.x > 1 && p.y > 1 && p.x < TAMANHO.x - 2 && p.y < TAMANHO.y - 2) << gx << "," << gy;
    return img.get_pixel(int(p.x), int(p.y));
  }

  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  eng::GlRenderer r;
  eng::SceneTree tree;
  eng::Camera3D* cam = nullptr;
};

TEST_F(ChaoRender, EmptyTexelsTakeTheTilesOwnLayer) {
  eng::Image img = desenhar("scenery_chao.png");
  // The west strip of the sand beside the water: the water texel holds 0 and must read as
  // sand, never as the grass of layer 0, however the seams wander.
  int verdes = 0, total = 0;
  for (float dy = -1.4f; dy <= 1.4f; dy += 0.1f)
    for (float dx = 0.05f; dx <= 0.46f; dx += 0.05f, ++total)
      verdes += verde(cor(img, float(AREIA_X0) - 0.5f + dx, 32206.0f + dy));
  EXPECT_EQ(verdes, 0) << "of " << total;
  // The side face toward the lower gap shows its own tile's sand, darker than the top.
  for (float dy : {-1.2f, -0.6f, 0.0f, 0.6f, 1.2f}) {
    eng::Color lado = cor(img, float(AREIA_X0) - 0.5f, 32206.0f + dy, -0.11f);
    eng::Color topo = cor(img, float(AREIA_X0) + 0.2f, 32206.0f + dy);
    // Lit only by the bluish sky, sand turns grey but never green.
    EXPECT_LT(lado.g, lado.r + 0.04f) << dy;
    EXPECT_GT(lado.r, lado.b) << dy;
    EXPECT_LT(lado.r + lado.g + lado.b, topo.r + topo.g + topo.b) << dy;
  }
  // Grass stays green.
  EXPECT_TRUE(verde(cor(img, 32107.0f, 32201.5f)));
}

TEST_F(ChaoRender, WithoutBlendEveryTileShowsItsLayerUpToItsBorder) {
  // The sand's east border with the grass, sampled just inside both tiles.
  auto lados_errados = [&](const eng::Image& img) {
    int errados = 0;
    for (float dy = -2.4f; dy <= 2.4f; dy += 0.2f) {
      const float borda = float(AREIA_X1) + 0.5f, y = 32206.0f + dy;
      errados += verde(cor(img, borda - 0.12f, y));
      errados += !verde(cor(img, borda + 0.12f, y));
    }
    return errados;
  };
  desenho.definir_mistura_chao(0.0f);
  EXPECT_EQ(lados_errados(desenhar("scenery_chao_sem_mistura.png")), 0);
  // Blended, the warped seam crosses the straight border here and there.
  desenho.definir_mistura_chao(1.0f);
  EXPECT_GT(lados_errados(desenhar("scenery_chao.png")), 0);
}

}  // namespace
