// The map editor open over the temple (`--admin`, brush 3), drawn by the game's own window and
// frame drawer under the offscreen driver and saved as vesk_admin.png in the build folder.
#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/combat/bots_vida.h"
#include "src/hud/editor_admin.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/jogo_na_tela.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/game/tela_gl.h"

namespace {

using raiz_teste::RaizTeste;

class AdminRender : public RaizTeste {};

TEST_F(AdminRender, EditorPanelAndTheYellowCursorOverTheTemple) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
  eng::Args::set({}, {"--admin"});
  raiz_teste::JogoNaTela tela;
  VeskMain* jogo = tela.jogo;
  eng::Image img;
  bool capturar = false;
  tela.loop.set_frame_drawer([&](eng::SceneTree& tree, eng::Display& display) {
    tela.quadro(tree, display);
    if (capturar && img.width() == 0) img = tela_gl::ler_tela(display.window_size());
  });
  ASSERT_TRUE(tela.loop.iteration());
  EditorAdmin& editor = *jogo->admin;
  ASSERT_TRUE(editor.active);
  editor.ciclar_pincel();
  // Open temple floor north-east of the hero, clear of the figures and of the panel.
  const eng::Vec3i h = jogo->player_grid;
  editor.select_tile({h.x + 3, h.y - 2, h.z});
  // Simulated players walking by would stand on the box: they stop and leave the picture.
  for (BotJogador& b : jogo->bots->bot_players) {
    b.step_cd = 1e9;
    if (b.node) b.node->set_visivel(false);
  }
  capturar = true;
  ASSERT_TRUE(tela.loop.iteration());
  ASSERT_EQ(img.width(), 1280);
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/vesk_admin.png"));

  // The gold border along the panel's top edge, left and right of the middle.
  const eng::Rect2 p = AcessoTeste::painel(editor)->global_rect();
  for (float x : {p.position.x + 200, p.position.x + p.size.x - 200}) {
    const eng::Color c = img.get_pixel(int(x), int(p.position.y) + 1);
    EXPECT_NEAR(c.r, EditorAdmin::COR_OURO.r, 0.08f) << x;
    EXPECT_NEAR(c.g, EditorAdmin::COR_OURO.g, 0.08f) << x;
    EXPECT_NEAR(c.b, EditorAdmin::COR_OURO.b, 0.08f) << x;
  }
  // The dark fill below the border, where no text runs.
  const eng::Color fundo = img.get_pixel(int(p.position.x + p.size.x - 6), int(p.position.y + p.size.y - 6));
  EXPECT_LT(fundo.r + fundo.g + fundo.b, 0.45f);
  // Light text in the tile label's row.
  const eng::Rect2 rotulo = AcessoTeste::lbl_tile(editor)->global_rect();
  int claros = 0;
  for (int x = int(rotulo.position.x); x < int(rotulo.position.x + 300); ++x)
    for (int y = int(rotulo.position.y); y < int(rotulo.position.y + rotulo.size.y); ++y) {
      const eng::Color c = img.get_pixel(x, y);
      claros += (c.r > 0.8f && c.g > 0.7f) ? 1 : 0;
    }
  EXPECT_GT(claros, 150);

  // The cursor box tints the 3 x 3 tiles around the selected one yellow; the floor beyond it
  // keeps its own colour.
  auto amarelo = [](eng::Color c) { return c.r > 0.75f && c.g > 0.6f && (c.r + c.g) / 2 - c.b > 0.2f; };
  auto na_tela = [&](eng::Vec3 ponto) {
    const eng::Vec2 s = AcessoTeste::cam(*jogo)->unproject_position(ponto);
    return img.get_pixel(int(s.x), int(s.y));
  };
  // A 7 x 7 grid of samples over the box.
  const eng::Vec3 centro = AcessoTeste::cursor(editor)->position();
  int amarelos = 0, amostras = 0;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j, ++amostras)
      amarelos += amarelo(na_tela(centro + eng::Vec3(i * 0.45f, 0.03f, j * 0.45f))) ? 1 : 0;
  EXPECT_GE(amarelos * 4, amostras * 3) << amarelos << " of " << amostras;
  for (eng::Vec3 fora : {eng::Vec3(2.6f, 0, 0), eng::Vec3(-2.6f, 0, 0), eng::Vec3(0, 0, -2.6f)}) {
    const eng::Color c = na_tela(centro + fora);
    EXPECT_FALSE(amarelo(c)) << fora.x << " " << fora.z;
  }
}

}  // namespace
