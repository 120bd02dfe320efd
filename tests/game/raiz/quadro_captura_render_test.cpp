// The frame drawer's immediate picture under the offscreen driver: the window as the tree stands
// at the call, the interface drawn over the 3D image, not the frame drawn before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/main_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/ui_root.h"
#include "src/game/quadro_vesk.h"

namespace {

TEST(QuadroCapturaRender, PictureNowShowsTheInterfaceAsItStandsAtTheCall) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  eng::LoopOptions o;
  o.resolution = {320, 180};
  eng::MainLoop loop(o);
  QuadroVesk quadro(false);
  quadro.ui = loop.tree().root()->make_child<eng::UiRoot>();
  loop.tree().root()->make_child<eng::Camera3D>()->make_current();
  auto* camada = loop.tree().root()->make_child<eng::CanvasLayer>();
  auto* quadrado = camada->make_child<eng::ColorRect>(eng::Color(1, 0, 0));
  quadrado->set_position({0, 0});
  quadrado->set_size({640, 200});
  loop.set_frame_drawer(std::ref(quadro));
  const std::string caminho = (std::filesystem::temp_directory_path() / "vesk_quadro_captura.png").string();
  std::filesystem::remove(caminho);
  ASSERT_TRUE(loop.iteration());

  quadrado->color = eng::Color(0, 0, 1);
  ASSERT_TRUE(quadro.gravar_agora(caminho));
  const eng::Image img = eng::Image::load_png(caminho);
  ASSERT_EQ(img.width(), 320);
  const eng::Color c = img.get_pixel(20, 20);
  EXPECT_LT(c.r, 0.05f);
  EXPECT_GT(c.b, 0.95f);
  std::filesystem::remove(caminho);
}

}  // namespace
