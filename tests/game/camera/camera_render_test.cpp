// Pictures through the real root and its camera rig under the offscreen driver, saved in the
// build folder: the temple from the resting camera, a cave lit by the hero's torch, and the
// inside of a village house with its roof hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/main_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/image.h"
#include "engine/render/light3d.h"
#include "engine/ui/ui_root.h"
#include "src/combat/bots_vida.h"
#include "src/combat/figura_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/quadro_vesk.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/cenario_vesk.h"
#include "tests/game/camera/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/game/tela_gl.h"

namespace {

using raiz_teste::RaizTeste;

using tela_gl::ler_tela;

float brilho(const eng::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// Mean colour of a square of the picture.
eng::Color media(const eng::Image& img, int cx, int cy, int r) {
  eng::Color s(0.0f, 0.0f, 0.0f, 0.0f);
  int n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      const eng::Color c = img.get_pixel(x, y);
      s.r += c.r;
      s.g += c.g;
      s.b += c.b;
      ++n;
    }
  return {s.r / n, s.g / n, s.b / n, 1.0f};
}

// Pixels of a see-through stipple: both horizontal neighbours alike and far from the pixel;
// in the rows from y0 to y1 and the columns from x0 to x1, the whole picture below the top bar
// by default.
int pontilhado(const eng::Image& img, int x0 = 1, int y0 = 50, int x1 = 1 << 20, int y1 = 1 << 20) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, img.height()); y += 2)
    for (int x = std::max(x0, 1); x + 1 < std::min(x1, img.width()); ++x) {
      const float a = brilho(img.get_pixel(x - 1, y)), b = brilho(img.get_pixel(x, y));
      const float c = brilho(img.get_pixel(x + 1, y));
      n += std::abs(a - c) < 0.03f && std::abs(a - b) > 0.12f ? 1 : 0;
    }
  return n;
}

class CameraRender : public RaizTeste {
 protected:
  void SetUp() override {
    RaizTeste::SetUp();
    if (IsSkipped()) return;
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
    // A returning hero: no entry screen over the view.
    salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
    eng::Args::set({}, {});
    eng::LoopOptions o;
    o.resolution = {1280, 720};
    o.fixed_fps = 30;
    loop = std::make_unique<eng::MainLoop>(o);
    quadro = std::make_unique<QuadroVesk>(false);
    quadro->ui = loop->tree().root()->make_child<eng::UiRoot>();
    auto r = std::make_unique<VeskMain>();
    r->ao_sair = [](int) {};
    jogo = loop->tree().root()->add_child(std::move(r));
    quadro->escala = [this] { return jogo->escala_render; };
    loop->set_frame_drawer([this](eng::SceneTree& tree, eng::Display& display) {
      (*quadro)(tree, display);
      if (ler) img = ler_tela(display.window_size());
    });
  }
  void TearDown() override {
    // The drawer's GL objects go while the window's context still exists.
    quadro.reset();
    loop.reset();
    RaizTeste::TearDown();
  }
  // Runs frames and keeps the last one.
  void quadros(int n) {
    for (int i = 0; i < n; ++i) {
      ler = i == n - 1;
      loop->iteration();
    }
    ler = false;
  }
  void salvar(const std::string& nome) {
    ASSERT_EQ(img.width(), 1280);
    ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/" + nome));
  }
  // The hero's feet on the screen.
  eng::Vec2 heroi_na_tela() const {
    return AcessoTeste::cam(*jogo)->unproject_position(jogo->player_node->global_position());
  }

  std::unique_ptr<eng::MainLoop> loop;
  std::unique_ptr<QuadroVesk> quadro;
  VeskMain* jogo = nullptr;
  eng::Image img;
  bool ler = false;
};

TEST_F(CameraRender, TempleFromTheRestingCamera) {
  quadros(20);
  salvar("camera_templo.png");
  EXPECT_NEAR(AcessoTeste::smooth_dist(*jogo->cam_ctrl), 6.6f, 0.01f);
  // The temple's light stone floor fills the lower picture around the hero, between the console
  // and the minimap. The simulated players walk across it with their shadows, so a grid of samples
  // is read and most of them, not all, must be floor.
  int chao = 0, amostras = 0;
  for (int y : {500, 540, 580})
    for (int x = 380; x <= 1030; x += 108, ++amostras) {
      const eng::Color c = media(img, x, y, 6);
      if (brilho(c) > 0.6f && c.r >= c.b) ++chao;
    }
  EXPECT_GE(chao, amostras / 2) << chao << " of " << amostras;
  // Nothing stands between: no see-through stipple.
  EXPECT_LT(pontilhado(img), 500);
}

TEST_F(CameraRender, CaveLitByTheHerosTorch) {
  MapaVesk& m = *jogo->mapa;
  eng::Vec3i caverna{0, 0, -99};
  const eng::Vec3i t = m.spawn_temple;
  // A cave tile with open floor on the camera's side, so that no cave wall stands between.
  auto aberto = [&](int x, int y) {
    for (int dy = 0; dy <= 4; ++dy)
      if (!m.is_walkable(x, y + dy, 8)) return false;
    return true;
  };
  for (int r = 0; r < 120 && caverna.z == -99; ++r)
    for (int dx = -r; dx <= r && caverna.z == -99; ++dx)
      for (int dy : {-r, r})
        if (caverna.z == -99 && aberto(t.x + dx, t.y + dy)) caverna = {t.x + dx, t.y + dy, 8};
  ASSERT_NE(caverna.z, -99) << "no cave near the temple";
  jogo->teleport_player(caverna);
  jogo->cam_ctrl->cortar();
  quadros(20);
  salvar("camera_caverna.png");
  const auto& env = *AcessoTeste::env(*jogo)->environment;
  EXPECT_EQ(env.background, eng::Environment::Background::Color);
  EXPECT_TRUE(AcessoTeste::torch(*jogo)->visible());
  // No sky: the top of the picture, clear of the top bar and the battle list, is the dark, warm
  // cave fog, and the ground by the hero is lit.
  for (int x : {20, 1040}) {
    const eng::Color c = media(img, x, 60, 4);
    EXPECT_LT(brilho(c), 0.4f) << x;
    EXPECT_GE(c.r, c.b) << x;
  }
  const eng::Vec2 h = heroi_na_tela();
  const eng::Color perto = media(img, int(h.x), std::min(700, int(h.y) + 30), 10);
  EXPECT_GT(brilho(perto), brilho(media(img, 20, 60, 4)) + 0.05f);
}

TEST_F(CameraRender, InsideAHouseTheRoofIsHidden) {
  MapaVesk& m = *jogo->mapa;
  CasasVila& casas = AcessoTeste::cenario(*jogo)->casas();
  eng::Vec3i casa{0, 0, -99};
  const eng::Vec3i t = m.spawn_temple;
  for (int r = 2; r < 60 && casa.z == -99; ++r)
    for (int dx = -r; dx <= r && casa.z == -99; ++dx)
      for (int dy = -r; dy <= r && casa.z == -99; ++dy) {
        const int x = t.x + dx, y = t.y + dy;
        bool dentro = m.is_walkable(x, y, 7);
        for (int ox = -1; ox <= 1; ++ox)
          for (int oy = -1; oy <= 1; ++oy) dentro = dentro && casas.coberto(m, x + ox, y + oy);
        if (dentro) casa = {x, y, 7};
      }
  ASSERT_NE(casa.z, -99) << "no house near the temple";
  jogo->teleport_player(casa);
  jogo->cam_ctrl->cortar();
  quadros(30);
  salvar("camera_interior.png");
  EXPECT_TRUE(m.sob_teto);
  EXPECT_FLOAT_EQ(jogo->cam_ctrl->dentro, 1.0f);
  EXPECT_LE(AcessoTeste::smooth_dist(*jogo->cam_ctrl), CameraVesk::DENTRO_DIST + 0.01f);
  EXPECT_TRUE(AcessoTeste::escondido(*jogo->cam_ctrl));
  // The wall between camera and hero is drawn as a stipple.
  EXPECT_GT(pontilhado(img), 2000);
}

// A statue and a temple column of the island between the camera and the hero count as hiding
// him and dissolve, as walls do: the hero's brown vest shows where the grey stone stood
// (stone reads below 0.15 in red over blue, the vest above 0.3).
TEST_F(CameraRender, TallPiecesBeforeTheHeroFadeLikeWalls) {
  MapaVesk& m = *jogo->mapa;
  const struct {
    const char* nome;
    eng::Vec3i peca, heroi;
  } casos[] = {{"estatua", {32093, 32225, 7}, {32093, 32224, 7}}, {"pillar", {32094, 32228, 7}, {32094, 32226, 7}}};
  for (const auto& c : casos) {
    ASSERT_EQ(m.scenery_material(c.peca.x, c.peca.y, c.peca.z), c.nome);
    jogo->teleport_player(c.heroi);
    ASSERT_EQ(jogo->player_grid, c.heroi) << c.nome;
    jogo->cam_ctrl->yaw = 0.0f;  // the camera to the south, the piece between
    jogo->cam_ctrl->cortar();
    quadros(19);
    // Simulated players and creatures walking by would stand between: they leave the picture.
    for (BotJogador& b : jogo->bots->bot_players)
      if (b.node) b.node->set_visivel(false);
    for (Criatura& cr : jogo->bots->world_mobs)
      if (cr.node) cr.node->set_visivel(false);
    quadros(1);
    salvar(std::string("camera_") + c.nome + ".png");
    EXPECT_TRUE(AcessoTeste::escondido(*jogo->cam_ctrl)) << c.nome;
    const eng::Vec2 peito = AcessoTeste::cam(*jogo)->unproject_position(
        jogo->player_node->global_position() + eng::Vec3(0.0f, 0.75f, 0.0f));
    const eng::Color cor = media(img, int(peito.x), int(peito.y), 4);
    EXPECT_GT(cor.r - cor.b, 0.2f) << c.nome << " at " << peito.x << "," << peito.y << " " << cor.r << " " << cor.g << " " << cor.b;
  }
}

}  // namespace
