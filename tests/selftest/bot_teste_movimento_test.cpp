// The movement phase on the shipped island: the whole phase passes with its keys going through
// the input queue, and each state spoiled at the frame before a check reads it fails with that
// check's message. Broken cases start at their sub-step to keep the runs short.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "engine/audio/audio_server.h"
#include "engine/platform/input.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// The whole phase runs about 45 s of frames; each sub-step has its own 25 s clock.
constexpr double LIMITE_S = 90.0;

class FaseMovimentoTest : public BotTesteTest {
 protected:
  void TearDown() override {
    eng::Input::get().reset();
    BotTesteTest::TearDown();
  }
  // Frames as the program's main loop runs them, the input queue first, until `parar` holds,
  // the phase is left or a check fails; output is added.
  void rodar_ate(BotTeste& bot, const std::function<bool()>& parar) { ate_sair(bot, 300, LIMITE_S, parar, true); }
};

TEST_F(FaseMovimentoTest, PassesOnTheIslandAndLeavesTheHeroAtTheTemple) {
  BotTeste& bot = iniciar_bot(300);
  rodar_ate(bot, [] { return false; });
  EXPECT_EQ(erros, "");
  for (const char* linha : {"M13_5_ESCADA reta:trocas=1,", "M13_5_ESCADA diagonal:trocas=1,",
                            "M13_5_ESCADA muda_no_meio:trocas=1,", "BOT_STEP_M13_5 escada_no_pe ", "perdeu=20 ",
                            "M13_6_MEDIDA vel_media=4.", "BOT_STEP_M13_6 ", "(sem rig)",
                            "M13_7_MEDIDA deer_fuga:ignorado", "BOT_STEP_M13_7 bot_ida:", "M13_8_TECLAS toques_D=4 passos_para_D=4 ",
                            "BOT_STEP_M13_8 toques_D:4_de_4 W_diagonal:", "BOT_OK fase 300 (M13.5, M13.6, M13.7, M13.8)\n"})
    EXPECT_NE(saida.find(linha), std::string::npos) << linha << "\n" << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
  EXPECT_EQ(raiz->estado->hp, raiz->estado->max_hp);
  EXPECT_FALSE(AcessoTeste::teste_teclado(*raiz));
  EXPECT_FALSE(eng::Input::get().is_key_pressed(eng::Key::W));
  EXPECT_FALSE(eng::Input::get().is_key_pressed(eng::Key::D));
  EXPECT_TRUE(AcessoTeste::estacionados(bot).empty());
  EXPECT_TRUE(AcessoTeste::jogadores_estacionados(bot).empty());
}

// Another simulated player standing on the start of the watched player's stretch, where its
// anchor lets it wander in the whole chain, is parked in the temple while the walk is measured
// and stands there again afterwards.
TEST_F(FaseMovimentoTest, AnotherSimulatedPlayerOnTheStretchIsParkedWhileOneWalks) {
  BotTeste& bot = iniciar_bot(300);
  // From the straight before it, as in the chain, so that the monsters round the stretch are
  // already there when they are parked.
  AcessoTeste::m5_etapa(bot) = 5;
  ASSERT_TRUE(AcessoTeste::m7_achar_trecho(bot, *raiz->mapa));
  const eng::Vec3i ini = AcessoTeste::m7_ini(bot);
  BotJogador& outro = raiz->bots->bot_players[1];
  outro.grid = ini;
  outro.home = {ini.x, ini.y};
  outro.wdest = {ini.x, ini.y};
  outro.step_cd = 99.0;
  outro.node->set_posicao(MapaVesk::grid_to_world(ini.x, ini.y, ini.z));
  rodar_ate(bot, [&] { return AcessoTeste::m5_etapa(bot) == 10; });
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("M13_7_MEDIDA bot_volta:"), std::string::npos) << saida;
  EXPECT_EQ(outro.grid, ini);
  EXPECT_LT(outro.step_cd, BotTeste::LIMITE_FASE_S);
  EXPECT_TRUE(AcessoTeste::jogadores_estacionados(bot).empty());
}

// In the chain the audio, save, cave and movement phases follow each other on one island, each
// starting from what the one before left, and hand over to the map-data phase.
TEST_F(FaseMovimentoTest, FromTheAudioPhaseTheChainRunsOnToTheMapDataPhase) {
  BotTeste& bot = iniciar_bot(270);
  AcessoTeste::fase_unica(bot) = false;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  for (double t = 0.0; t < 4 * LIMITE_S && AcessoTeste::fase(bot) != 310 && !AcessoTeste::falhou(bot); t += DT) {
    eng::Input::get().flush(*arvore);
    arvore->process_frame(DT);
    eng::AudioServer::get().process(DT);
  }
  saida = ::testing::internal::GetCapturedStdout();
  erros = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(erros, "");
  const size_t a = saida.find("BOT_OK fase 270 (M12)\n"), b = saida.find("BOT_OK fase 280 (M13.1, M13.2)\n"),
               c = saida.find("BOT_OK fase 290 (M13.3/M13.4)\n"),
               d = saida.find("BOT_OK fase 300 (M13.5, M13.6, M13.7, M13.8)\n");
  EXPECT_TRUE(a < b && b < c && c < d && d != std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), 310);
  EXPECT_FALSE(AcessoTeste::saindo(*raiz));
}

// A watched player held still never reaches its leg's end: the leg gives up after the same
// game time at any frame rate, not after a count of drawn frames.
TEST_F(FaseMovimentoTest, AWalkerThatNeverArrivesFailsAfterTheSameGameTimeAtAnyFrameRate) {
  for (const int fps : {20, 60}) {
    SCOPED_TRACE(fps);
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(300);
    AcessoTeste::m5_etapa(bot) = 7;
    rodar_ate(bot, [&] { return AcessoTeste::m5_etapa(bot) == 7 && AcessoTeste::m5_q(bot) >= 20; });
    ASSERT_EQ(erros, "");
    raiz->bots->bot_players[0].step_cd = 999.0;
    const double dt = 1.0 / fps;
    double t = 0.0;
    ::testing::internal::CaptureStderr();
    for (; t < LIMITE_S && !AcessoTeste::falhou(bot); t += dt) {
      eng::Input::get().flush(*arvore);
      arvore->process_frame(dt);
    }
    erros = ::testing::internal::GetCapturedStderr();
    // At 20 frames a second the game clock moves a frame and a half per drawn one.
    EXPECT_TRUE(std::regex_match(bot_teste::linhas_falha(erros),
                                 std::regex("BOT_FALHA fase 300: M13.7 bot_ida: o bot nao chegou ao destino "
                                            "em 40[01] quadros\n")))
        << erros;
    EXPECT_NEAR(t, 400.0 / 30.0, 1.0 / 20.0);
    eng::Input::get().reset();
  }
}

TEST_F(FaseMovimentoTest, NamesTheCheckThatEachSpoiledStateFails) {
  struct Caso {
    std::string nome;
    int inicio;    // the sub-step the phase starts at
    int etapa, q;  // the frame after which the state is spoiled
    std::function<void(BotTeste&, VeskMain&)> estragar;
    std::string falha;  // the failure line starts with this
  };
  const Caso casos[] = {
      {"heroi lento na reta", 5, 5, 19, [](BotTeste&, VeskMain& r) { r.estado->aplicar_status("slow", 60.0); },
       "M13.6: velocidade media 2.4"},
      {"bot para no meio", 7, 7, 60, [](BotTeste&, VeskMain& r) { r.bots->bot_players[0].step_cd = 2.0; },
       "M13.7 bot_ida: "},
      {"sem monstros", 8, 8, 0, [](BotTeste&, VeskMain& r) { bot_teste::sem_monstros(r); },
       "M13.7: nenhum monstro corpo a corpo que ande para perseguir\n"},
      {"teclado desligado", 10, 10, 21, [](BotTeste&, VeskMain& r) { AcessoTeste::teste_teclado(r) = false; },
       "M13.8: 0 passos para a direita em 4 toques de D com W segurado (esperado 4)\n"},
      {"hit stop sem corpo", 12, 12, 20,
       [](BotTeste&, VeskMain& r) { AcessoTeste::freeze_corpo_t(*r.player_node) = 0.0f; }, "M13.8: o heroi deslizou "},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(300);
    AcessoTeste::m5_etapa(bot) = c.inicio;
    rodar_ate(bot, [&] { return AcessoTeste::m5_etapa(bot) == c.etapa && AcessoTeste::m5_q(bot) == c.q; });
    ASSERT_EQ(erros, "") << c.nome;
    c.estragar(bot, *raiz);
    rodar_ate(bot, [] { return false; });
    const std::string linha = bot_teste::linhas_falha(erros);
    EXPECT_EQ(linha.rfind("BOT_FALHA fase 300: " + c.falha, 0), 0u) << c.nome << ": " << linha;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
    eng::Input::get().reset();
  }
}

}  // namespace
