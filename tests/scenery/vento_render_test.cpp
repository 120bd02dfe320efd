// Renders light plants offscreen at two moments of the wind: the tops sway, the feet stay on
// their ground, and the plants of strength 0 never move.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "tests/scenery/cena_fixture.h"
#include "tests/scenery/luz_superficie.h"

using namespace cena_teste;

namespace {

constexpr eng::Vec2i TAMANHO{640, 480};

class VentoRender : public CenaTeste {
 protected:
  void SetUp() override {
    CenaTeste::SetUp();
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    // Without sun shadows: the swaying blades would move their shadows over the still pads.
    luz_da_superficie(tree.root())->shadow_enabled = false;
    tree.root()->make_child<eng::MeshInstance3D>("Brejo", AcessoTeste::malha_planta_leve(desenho, "planta_brejo"));
    tree.root()->make_child<eng::MeshInstance3D>("Folhas", AcessoTeste::malha_planta_leve(desenho, "folhas_chao"))
        ->set_position({1.2f, 0.0f, 0.0f});
    cam = tree.root()->make_child<eng::Camera3D>("Camera");
    cam->fov = 40.0f;
    cam->make_current();
  }

  eng::Image em(double t) {
    r.set_time(t);
    r.draw(tree.root(), TAMANHO);
    EXPECT_EQ(r.shader_errors(), "");
    return r.capture();
  }

  // Pixels that changed clearly (as where a blade moved off the sky) between two pictures,
  // among the rows and columns that lie wholly inside the screen box of a world box.
  int mudaram(const eng::Image& a, const eng::Image& b, eng::Vec3 de, eng::Vec3 ate) const {
    eng::Vec2 p0(1e9f), p1(-1e9f);
    for (int k = 0; k < 8; ++k) {
      eng::Vec3 c(k & 1 ? ate.x : de.x, k & 2 ? ate.y : de.y, k & 4 ? ate.z : de.z);
      eng::Vec2 p = cam->unproject_position(c);
      p0 = glm::min(p0, p);
      p1 = glm::max(p1, p);
    }
    int n = 0;
    for (int y = std::max(0, int(std::ceil(p0.y))); y <= std::min(TAMANHO.y - 1, int(p1.y)); ++y)
      for (int x = std::max(0, int(std::ceil(p0.x))); x <= std::min(TAMANHO.x - 1, int(p1.x)); ++x) {
        eng::Color ca = a.get_pixel(x, y), cb = b.get_pixel(x, y);
        n += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) > 0.3f;
      }
    return n;
  }

  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  eng::GlRenderer r;
  eng::SceneTree tree;
  eng::Camera3D* cam = nullptr;
};

TEST_F(VentoRender, TopsSwayFeetStayAndStillPlantsNeverMove) {
  // At ground level, looking slightly up at the marsh plant.
  cam->look_at_from_position({0.6f, 0.015f, 2.6f}, {0.6f, 0.35f, 0.0f});
  eng::Image a = em(0.0), b = em(1.3);
  ASSERT_TRUE(b.save_png(std::string(VESK_BINARY_DIR) + "/scenery_vento.png"));
  // The marsh plant reaches 0.95 at most: its upper part moves by several pixels.
  EXPECT_GT(mudaram(a, b, {-0.5f, 0.55f, -0.5f}, {0.5f, 1.0f, 0.5f}), 40);
  // Its feet stay where they are. A blade is one triangle from foot to tip, so its face moves
  // in proportion to height: seen at ground level, nothing moves in the lowest 0.004.
  EXPECT_EQ(mudaram(a, b, {-0.5f, -0.02f, -0.5f}, {0.5f, 0.004f, 0.5f}), 0);

  // From above, the fallen leaves (strength 0) show and never move.
  cam->look_at_from_position({1.2f, 1.6f, 1.2f}, {1.2f, 0.0f, 0.0f});
  a = em(0.0);
  b = em(1.3);
  int folhas = 0;
  for (int y = 0; y < TAMANHO.y; ++y)
    for (int x = 0; x < TAMANHO.x; ++x) folhas += a.get_pixel(x, y).r > a.get_pixel(x, y).b + 0.2f;
  EXPECT_GT(folhas, 200);
  EXPECT_EQ(mudaram(a, b, {0.7f, 0.0f, -0.5f}, {1.7f, 0.05f, 0.5f}), 0);
}

}  // namespace
