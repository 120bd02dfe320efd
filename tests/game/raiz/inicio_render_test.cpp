// The root's first frame at the temple, drawn by the game's own window and frame drawer under
// the offscreen driver and saved as vesk_inicio.png in the build folder.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/main_loop.h"
#include "engine/render/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "src/game/quadro_vesk.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/jogo_na_tela.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/game/tela_gl.h"

namespace {

using raiz_teste::RaizTeste;

using tela_gl::ler_tela;

class InicioRender : public RaizTeste {};

TEST_F(InicioRender, FirstFrameShowsTempleVillageAndTheTopBar) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  // A returning hero: no entry screen over the game.
  salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
  eng::Args::set({}, {});
  raiz_teste::JogoNaTela tela;
  eng::MainLoop& loop = tela.loop;
  QuadroVesk& quadro = tela.quadro;
  VeskMain* jogo = tela.jogo;
  eng::Image img;
  loop.set_frame_drawer([&](eng::SceneTree& tree, eng::Display& display) {
    quadro(tree, display);
    if (img.width() == 0) img = ler_tela(display.window_size());
  });
  ASSERT_TRUE(loop.iteration());
  ASSERT_EQ(img.width(), 1280);
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/vesk_inicio.png"));

  // The rig's resting view looks down on the temple floor: light warm stone fills the lower picture
  // between the console on the left and the minimap on the right. Simulated players and their
  // shadows may stand on some samples of the grid, so most of them, not all, must be floor.
  int chao = 0, amostras = 0;
  for (int y : {500, 540, 580})
    for (int x = 380; x <= 1030; x += 108, ++amostras) {
      const eng::Color c = img.get_pixel(x, y);
      chao += c.r + c.g + c.b > 2.0f && c.r >= c.b ? 1 : 0;
    }
  EXPECT_GE(chao, amostras / 2) << chao << " of " << amostras;
  // The top bar is the dark panel across the top, with light text of the info line on it.
  const eng::Vec2 barra = AcessoTeste::hud_bar(*jogo)->global_position() + AcessoTeste::hud_bar(*jogo)->size() * 0.5f;
  const eng::Color painel = img.get_pixel(int(barra.x), int(barra.y) - 8);
  EXPECT_LT(painel.r + painel.g + painel.b, 0.9f);
  EXPECT_EQ(AcessoTeste::lbl_info(*jogo)->text().rfind("Lvl 1 | Novato |", 0), 0u);
  int claros = 0;
  const eng::Vec2 info = AcessoTeste::lbl_info(*jogo)->global_position();
  for (int x = int(info.x); x < int(info.x) + 300; ++x)
    for (int y = int(info.y); y < int(info.y + AcessoTeste::lbl_info(*jogo)->size().y); ++y) {
      const eng::Color c = img.get_pixel(x, y);
      claros += (c.r + c.g + c.b > 2.4f) ? 1 : 0;
    }
  EXPECT_GT(claros, 100);
  // The village behind the temple has many colours.
  std::set<uint32_t> cores;
  for (int y = 50; y < 300; y += 2)
    for (int x = 0; x < 1280; x += 2) {
      const eng::Color c = img.get_pixel(x, y);
      cores.insert(uint32_t(c.r * 31) << 10 | uint32_t(c.g * 31) << 5 | uint32_t(c.b * 31));
    }
  EXPECT_GT(cores.size(), 200u) << cores.size();
}

}  // namespace
