// The camera, music, touch and director phases on the shipped island: each passes as the island
// comes, and a spoiled roof view, music player, music area, warm-up or player list fails the
// check that reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/control.h"
#include "src/audio/musica.h"
#include "src/combat/bots_vida.h"
#include "src/game/camera_vesk.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/hud/minimapa.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fases.h"

namespace {

using bot_teste::linhas_falha;
using FaseCameraTest = bot_teste::FasesTest;

// The first shown control under `no` that stops the pointer and has a size.
const eng::Control* controle_que_para(const eng::Node& no) {
  for (const auto& filho : no.children()) {
    if (!filho->visible()) continue;
    const auto* c = dynamic_cast<const eng::Control*>(filho.get());
    if (c && c->mouse_filter == eng::MouseFilter::Stop && c->global_rect().size.x > 0.0f &&
        c->global_rect().size.y > 0.0f)
      return c;
    if (const eng::Control* achado = controle_que_para(*filho)) return achado;
  }
  return nullptr;
}

TEST_F(FaseCameraTest, HutMusicTouchAndDirectorPhasesPassOnTheIsland) {
  BotTeste& bot = iniciar_bot(106);
  ate_fase(bot, 120);
  EXPECT_EQ(linhas_falha(erros), "");
  ASSERT_EQ(AcessoTeste::fase(bot), 120);
  EXPECT_NE(saida.find("BOT_STEP_25 camera_casas_ok dist_dentro="), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_26 musica_vozes_ok trocas="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" area=caverna\n"), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_27 toque_celular_ok gestos={ \"duplo\": 1, "), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M10_1 diretor_andar_ok bot_z=8 cam_y="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" andar_volta=7 minimapa_segue=ok interpolacao_cam=off\n"), std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::m_paradas(bot), 0);
  EXPECT_FALSE(raiz->cam_ctrl->director_mode);
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
  EXPECT_EQ(raiz->bots->bot_players[0].grid.z, 8);
}

// Another simulated player about to level up on the surface would turn the director away from
// the test player in the sewer: it waits parked in the temple until the phase ends.
TEST_F(FaseCameraTest, AnotherPlayersLevelUpDoesNotTurnTheDirectorAway) {
  BotTeste& bot = iniciar_bot(110);
  const bot_teste::JogadorQuaseSubindo outro = bot_teste::jogador_quase_subindo(*raiz);
  ate_fase(bot, 120);
  EXPECT_EQ(linhas_falha(erros), "");
  EXPECT_EQ(AcessoTeste::fase(bot), 120);
  outro.conferir(bot);
}

TEST_F(FaseCameraTest, TheGesturesTouchNoInterfaceControlOfTheHeadlessWindow) {
  iniciar_bot(7);  // no phase runs: only the laid-out play screen
  passos(raiz_teste::DT);
  ASSERT_NE(raiz->toque->hud_raiz, nullptr);
  for (eng::Vec2 p : {eng::Vec2(640, 400), eng::Vec2(500, 400), eng::Vec2(700, 400), eng::Vec2(900, 400),
                      eng::Vec2(500, 600)})
    EXPECT_FALSE(raiz->toque->sobre_hud(p)) << p.x << "," << p.y;
  // The centre of a shown control that stops the pointer is over the interface, so the test can tell.
  const eng::Control* c = controle_que_para(*raiz->toque->hud_raiz);
  ASSERT_NE(c, nullptr);
  const eng::Rect2 r = c->global_rect();
  EXPECT_TRUE(raiz->toque->sobre_hud(r.position + r.size * 0.5f)) << c->name();
}

TEST_F(FaseCameraTest, EachCheckNamesTheSpoiledViewSoundOrGesture) {
  struct Caso {
    std::string nome;
    int inicio, fase;  // the phase the run starts at, and the one whose state is spoiled
    std::function<void(VeskMain&)> estragar;
    std::string falha;  // the failure line; "" when the phases reach 120
  };
  const Caso casos[] = {
      {"camera sem teto", 106, 106, [](VeskMain& r) { r.cam_ctrl->mapa.sob_teto = [] { return false; }; },
       "BOT_FALHA fase 106: Camera nao entrou no modo dentro (0.00)\n"},
      {"musica fora do bus", 107, 108, [](VeskMain& r) { AcessoTeste::ativo(*r.musica)->set_bus("Master"); },
       "BOT_FALHA fase 108: Musica da vila nao esta tocando em loop no bus Musica\n"},
      {"musica parada na vila", 107, 108, [](VeskMain& r) { r.musica->set_process(false); },
       "BOT_FALHA fase 108: Fora da vila deveria tocar o campo (vila)\n"},
      {"sem aquecimento", 109, 109, [](VeskMain& r) { r.aquecidos = 0; },
       "BOT_FALHA fase 109: Aquecimento de shaders nao rodou (0)\n"},
      {"camera no zoom minimo", 109, 109, [](VeskMain& r) { r.cam_ctrl->distance = CameraVesk::ZOOM_MIN; }, ""},
      {"sem jogadores", 110, 110, [](VeskMain& r) { r.bots->bot_players.clear(); },
       "BOT_FALHA fase 110: Sem chao no esgoto para o bot\n"},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(c.inicio);
    ate_fase(bot, c.fase);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz);
    ate_fase(bot, 120);
    EXPECT_EQ(linhas_falha(erros), c.falha) << c.nome;
    EXPECT_EQ(AcessoTeste::falhou(bot), !c.falha.empty()) << c.nome;
  }
}

}  // namespace
