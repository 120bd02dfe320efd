// The scenery phases on the shipped island read what the world rendering and the figures
// built: each passes as the island comes, and each spoiled value trips the check that reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/input.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// A step of the phase under test: the state is spoiled once the phase reaches `etapa`.
struct Caso {
  std::string nome;
  int etapa;
  std::function<void(VeskMain&, BotTeste&)> estragar;
  std::string falha;  // the message, or its beginning when it ends with a measured figure
};

class FaseCenarioTest : public BotTesteTest {
 protected:
  // Frames with the input queue flushed before each, as the program's loop does, until the
  // verifier leaves `fase`, fails, or `limite` seconds pass.
  void quadros(BotTeste& bot, int fase, double limite, const std::function<bool()>& parar = {}) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (double t = 0.0; t < limite && bot._fase == fase && !bot._falhou && !(parar && parar()); t += DT) {
      eng::Input::get().flush(*arvore);
      arvore->process_frame(DT);
    }
    saida += ::testing::internal::GetCapturedStdout();
    erros += ::testing::internal::GetCapturedStderr();
  }
  // The phase from its start up to the sub-step `etapa` (read by `sub`), spoiled there, then run
  // on; its failure line is checked.
  void rodar_casos(int fase, const std::function<int(BotTeste&)>& sub, const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      saida.clear();
      erros.clear();
      eng::Input::get().reset();
      BotTeste& bot = iniciar_bot(fase);
      quadros(bot, fase, 20.0, [&] { return sub(bot) >= c.etapa; });
      ASSERT_EQ(erros, "") << c.nome;
      c.estragar(*raiz, bot);
      quadros(bot, fase, 20.0);
      const std::string linha = "BOT_FALHA fase " + std::to_string(fase) + ": " + c.falha;
      EXPECT_EQ(erros.substr(0, linha.size()), linha) << c.nome << ": " << erros;
      EXPECT_EQ(erros.find("BOT_FALHA", 1), std::string::npos) << c.nome;
      EXPECT_EQ(saida.find("BOT_STEP_M10"), std::string::npos) << c.nome << ": " << saida;
    }
  }
};

TEST_F(FaseCenarioTest, LabelsPhaseTogglesTheRowByKeyAndHidesANameOverTheHeros) {
  BotTeste& bot = iniciar_bot(130);
  eng::Input::get().reset();
  quadros(bot, 130, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(bot._fase, 140);
  EXPECT_NE(saida.find("BOT_STEP_M10_3 nome_px perto="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" bots_empilhados=0 conflitos_com_heroi="), std::string::npos) << saida;
  // A fixed-size name measures the same from near and far.
  EXPECT_NEAR(bot._n_px_perto, bot._n_px_longe, 0.5f);
  EXPECT_FALSE(raiz->atalhos_visiveis());
  EXPECT_LE(raiz->bots->bot_players[0].step_cd, 0.3);
}

TEST_F(FaseCenarioTest, LabelsPhaseNamesEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return b._n_etapa; };
  rodar_casos(130, sub,
              {
                  {"atalhos abertos", 0, [](VeskMain& r, BotTeste&) { r._toggle_hud_hide(); },
                   "Fileira de atalhos deveria comecar escondida"},
                  {"dica longa", 0, [](VeskMain& r, BotTeste&) { r._lbl_toast->set_text(std::string(61, 'x')); },
                   "Dica de abertura longa demais: '" + std::string(61, 'x') + "'"},
                  // The key travels the input queue: a queue dropped before its flush loses it.
                  {"tecla perdida", 1, [](VeskMain&, BotTeste&) { eng::Input::get().reset(); },
                   "Tecla H nao mostrou os atalhos"},
                  {"nome que cresce", 1, [](VeskMain& r, BotTeste&) { r.player_node->nome_label()->fixed_size = false; },
                   "Nome do heroi deveria ter tamanho fixo de tela"},
                  {"fonte grande", 1, [](VeskMain& r, BotTeste&) { r.player_node->nome_label()->font_size *= 3; },
                   "Nome de perto fora da faixa ("},
                  {"sem alcance", 1,
                   [](VeskMain& r, BotTeste&) { r.player_node->nome_label()->visibility_range_end = 0.0f; },
                   "Nome sem limite de distancia"},
                  {"bots parados", 2,
                   [](VeskMain& r, BotTeste&) {
                     r.bots->bot_players[0].step_cd = r.bots->bot_players[1].step_cd = 1e9;
                   },
                   "Dois bots continuam no mesmo tile ("},
                  // Without a camera the layout pass does nothing, so the names stay as shown.
                  {"sem arrumar rotulos", 2,
                   [](VeskMain& r, BotTeste&) {
                     r.bots->camera = nullptr;
                     for (int i : {0, 1}) r.bots->bot_players[size_t(i)].node->mostrar_rotulos(true, false);
                   },
                   "Nome de "},
              });
}

TEST_F(FaseCenarioTest, TreesAndGroundPassOnTheIsland) {
  BotTeste& bot = iniciar_bot(140);
  quadros(bot, 140, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(bot._fase, 150);
  EXPECT_NE(saida.find("BOT_STEP_M10_5 chao_mistura_ok chunks_terra="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" camadas=5\n"), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M10_7 arvores formas={ "), std::string::npos) << saida;
  EXPECT_EQ(raiz->player_grid, bot._c_arvore - eng::Vec3i(0, 1, 0));
}

TEST_F(FaseCenarioTest, TreesAndGroundNameEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return b._c_etapa; };
  rodar_casos(140, sub,
              {
                  {"sem arvores", 0,
                   [](VeskMain& r, BotTeste&) {
                     for (auto& [id, def] : r.mapa->_scenery_defs)
                       if (def.get_string("material") == "tree") def.set("material", "bush");
                   },
                   "Nenhuma arvore boa para o teste perto de 32127,32143"},
                  {"heroi longe", 1, [](VeskMain& r, BotTeste&) { r.teleport_player({32097, 32219, 7}); },
                   "Heroi nao parou ao norte da arvore ((32097, 32219, 7))"},
                  {"mistura desligada", 1,
                   [](VeskMain& r, BotTeste&) { r._cenario->desenho().definir_mistura_chao(0.5f); },
                   "Mistura do chao desligada"},
                  {"sem camadas", 1, [](VeskMain& r, BotTeste&) { r._cenario->desenho()._chao_texturas.reset(); },
                   "Texturas do chao incompletas"},
              });
}

TEST_F(FaseCenarioTest, RoofsWallsAndMassifsPassOnTheIsland) {
  BotTeste& bot = iniciar_bot(150);
  quadros(bot, 150, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(bot._fase, 160);
  EXPECT_EQ(bot._n_etapa, 0);
  EXPECT_NE(saida.find("BOT_STEP_M10_6 macico tiles="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" pontilhado_ok\n"), std::string::npos) << saida;
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32062, 32272, 7));
}

TEST_F(FaseCenarioTest, RoofsWallsAndMassifsNameEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return b._n_etapa; };
  const auto telhado_da_cabana = [](VeskMain& r, bool visivel) {
    const int pr = r._cenario->casas().predio(*r.mapa, 32058, 32264);
    for (const auto& ref : r._cenario->casas().telhados)
      if (ref && ref->get_meta("predio", int64_t(-1)).to_int() == pr) ref->set_visible(visivel);
  };
  rodar_casos(
      150, sub,
      {
          {"telhado mostrado", 1, [&](VeskMain& r, BotTeste&) { telhado_da_cabana(r, true); },
           "Telhado da cabana continuou visivel com o heroi dentro"},
          {"parede sem pontilhado", 1,
           [](VeskMain& r, BotTeste&) {
             auto malha = std::make_shared<eng::ArrayMesh>();
             eng::SurfaceArrays a;
             a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
             malha->add_surface(a, std::make_shared<eng::StandardMaterial3D>());
             r._cenario->desenho()._mesh_cache["s:wall_teste:0"] = malha;
           },
           "1 superficies de parede sem pontilhado"},
          // The rig no longer hands its distance to the walls, which stay solid near the camera.
          {"paredes solidas perto", 1,
           [](VeskMain& r, BotTeste&) {
             r.cam_ctrl->mapa.fade_paredes = nullptr;
             r._cenario->desenho().materiais_parede.front()->distance_fade_min = 0.5f;
           },
           "Paredes sem pontilhado perto da camera dentro da cabana"},
          {"telhado sumido fora", 2, [&](VeskMain& r, BotTeste& b) {
             b._timer = 1.59;
             telhado_da_cabana(r, false);
           },
           "Telhado da cabana nao voltou com o heroi do lado de fora"},
          {"montanha sem contagem", 2, [](VeskMain& r, BotTeste& b) {
             b._timer = 1.59;
             r._cenario->montagem().macico_stats.clear();
           },
           "Montanha continua uma pedra por tile (0 tiles, 0 rochedos)"},
      });
}

}  // namespace
