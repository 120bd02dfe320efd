// The verifier's frame (options, step, check, time-out, run-order ends, proof images) and its
// final phase, driven headless on the shipped island through the root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "src/combat/bots_vida.h"
#include "src/selftest/bot_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::DT;
using raiz_teste::RaizTeste;

class BotTesteTest : public RaizTeste {
 protected:
  // A root in self-verification mode, started at `fase`.
  BotTeste& iniciar_bot(int fase) {
    VeskMain& r = iniciar({"--bot", "--bot_fase=" + std::to_string(fase)});
    EXPECT_NE(r._robo, nullptr);
    return *r._robo;
  }
  // The root's step for `segundos` of frames, with standard output and error caught.
  void passos(double segundos) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    rodar(segundos);
    saida = ::testing::internal::GetCapturedStdout();
    erros = ::testing::internal::GetCapturedStderr();
  }
  std::string saida, erros;
};

TEST_F(BotTesteTest, ReadsItsOptionsFromTheUserArgumentsOnly) {
  struct Caso {
    std::vector<std::string> motor, usuario;
    int fase;
    bool unica;
    double ritmo;
  };
  const Caso casos[] = {
      {{}, {}, 0, false, 300.0},
      {{}, {"--bot_fase=40"}, 40, true, 300.0},
      {{}, {"--bot_fase=40", "--bot_fase=3"}, 3, true, 300.0},
      {{}, {"--bot_fase=tres"}, 0, true, 300.0},
      {{"--bot_fase=40", "--ritmo_s=9"}, {}, 0, false, 300.0},
      {{}, {"--ritmo_s=12.5"}, 0, false, 12.5},
  };
  for (const Caso& c : casos) {
    eng::Args::set(c.motor, c.usuario);
    VeskMain raiz;
    BotTeste bot(raiz);
    const std::string nome = ::testing::PrintToString(c.motor) + ::testing::PrintToString(c.usuario);
    EXPECT_EQ(bot.name(), "BotTeste");
    EXPECT_EQ(bot._fase, c.fase) << nome;
    EXPECT_EQ(bot._fase_unica, c.unica) << nome;
    EXPECT_DOUBLE_EQ(bot._ritmo_s, c.ritmo) << nome;
  }
}

TEST_F(BotTesteTest, StartsAsTheRootsLastChildAndPrintsItsStartLine) {
  ::testing::internal::CaptureStdout();
  VeskMain& r = iniciar({"--bot"});
  const std::string linhas = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(r._robo, nullptr);
  EXPECT_EQ(r.children().back().get(), static_cast<eng::Node*>(r._robo));
  const std::string esperada = eng::format("VESK_BOT_INIT templo=(%d, %d, %d) bots=%d mobs=%d\n",
                                           r.player_grid.x, r.player_grid.y, r.player_grid.z,
                                           int(r.bots->bot_players.size()), int(r.bots->world_mobs.size()));
  EXPECT_NE(linhas.find(esperada), std::string::npos) << linhas;
  EXPECT_GT(r.bots->world_mobs.size(), 0u);
}

TEST_F(BotTesteTest, WithoutBotThereIsNoVerifier) {
  EXPECT_EQ(iniciar()._robo, nullptr);
}

TEST_F(BotTesteTest, APhaseWithoutACaseTimesOutAfterItsClockPassesTheLimit) {
  BotTeste& bot = iniciar_bot(7);
  passos(24.9);
  EXPECT_EQ(erros, "");
  EXPECT_FALSE(raiz->_saindo);
  passos(0.2);
  EXPECT_EQ(erros.substr(0, erros.find('\n') + 1), "BOT_TIMEOUT na fase 7\n");
  EXPECT_TRUE(raiz->_saindo);
  EXPECT_EQ(raiz->_saida_codigo, 1);
  EXPECT_FALSE(bot._falhou);
  EXPECT_EQ(bot._fase, 7);
}

TEST_F(BotTesteTest, AFailedCheckPrintsOnceClearsTheSaveSwitchAndStopsTheStep) {
  BotTeste& bot = iniciar_bot(7);
  raiz->_teste_m13 = true;
  ::testing::internal::CaptureStderr();
  bot._ok(true, "nao sai");
  bot._ok(false, "primeira");
  bot._ok(false, "segunda");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "BOT_FALHA fase 7: primeira\n");
  EXPECT_TRUE(bot._falhou);
  EXPECT_FALSE(raiz->_teste_m13);
  EXPECT_TRUE(raiz->_saindo);
  EXPECT_EQ(raiz->_saida_codigo, 1);
  // From then on the step does nothing: no clock, no time-out line.
  const double t = bot._timer;
  passos(26.0);
  EXPECT_EQ(bot._timer, t);
  EXPECT_EQ(erros, "");
}

TEST_F(BotTesteTest, AnEndsStatusStandsAgainstALaterTimeOut) {
  BotTeste& bot = iniciar_bot(7);
  bot._encerrar();
  EXPECT_EQ(bot._fase, BotTeste::FASE_FIM);
  passos(26.0);
  EXPECT_NE(erros.find("BOT_TIMEOUT na fase 99\n"), std::string::npos);
  EXPECT_EQ(raiz->_saida_codigo, 0);
}

TEST_F(BotTesteTest, RunOrderEndsFollowSingleAndDisplay) {
  struct Caso {
    int fase;
    bool unica, tela;
    int proxima;
  };
  const int F = BotTeste::FASE_FIM;
  const Caso casos[] = {
      {210, false, false, 220}, {210, true, false, F},   {220, false, false, 230}, {220, true, false, F},
      {220, false, true, F},    {230, false, false, 240}, {230, true, false, F},   {230, false, true, F},
      {240, false, true, 250},  {240, true, true, F},     {250, false, false, 270}, {250, true, false, F},
      {250, false, true, F},    {270, false, false, 280}, {280, false, false, 290}, {290, false, false, 300},
      {300, false, false, 310}, {310, false, false, 3},   {310, true, false, F},   {3, false, false, F},
      {125, false, false, F},   {260, false, true, F},
  };
  eng::Args::set({}, {});
  VeskMain raiz;
  BotTeste bot(raiz);
  for (const Caso& c : casos) {
    bot._fase_unica = c.unica;
    bot.tem_tela = [&c] { return c.tela; };
    EXPECT_EQ(bot._proxima_depois(c.fase), c.proxima)
        << c.fase << (c.unica ? " single" : "") << (c.tela ? " display" : " headless");
  }
}

TEST_F(BotTesteTest, ProofImagesAreWrittenOnlyWithADisplay) {
  BotTeste& bot = iniciar_bot(7);
  const auto dados = usuario / "dados";
  eng::files::set_res_root(dados);
  std::vector<std::string> capturas;
  bot.capturar = [&capturas](const std::string& p) {
    capturas.push_back(p);
    std::ofstream(p) << "png";
    return true;
  };
  bot.tem_tela = [] { return false; };
  ::testing::internal::CaptureStdout();
  bot._salvar_prova_m10_15("tocha.png");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(capturas.empty());
  EXPECT_FALSE(std::filesystem::exists(dados / "build"));

  bot.tem_tela = [] { return true; };
  ::testing::internal::CaptureStdout();
  bot._salvar_prova_m10_15("tocha.png");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "PROVA_M10_15=tocha.png\n");
  EXPECT_TRUE(std::filesystem::exists(dados / "build/provas/M10_15/tocha.png"));
  eng::files::set_res_root(VESK_SOURCE_DIR);
}

TEST_F(BotTesteTest, TextFormsOfTilesAndProfileSuffix) {
  EXPECT_EQ(BotTeste::texto_tile({32097, 32219, 7}), "(32097, 32219, 7)");
  EXPECT_EQ(BotTeste::texto_plano({-3, 12}), "(-3, 12)");
  eng::Args::set({}, {});
  VeskMain raiz;
  BotTeste bot(raiz);
  EXPECT_EQ(bot._sufixo_perfil(), "");
  raiz._perfil_celular = true;
  EXPECT_EQ(bot._sufixo_perfil(), "_celular");
}

// The final phase on the shipped island. The auto-hunt switch, the director and the use action
// belong to systems that fill the root's neighbours; here they are small working ones, and each
// broken case spoils one thing a check reads.
class FaseFinalTest : public BotTesteTest {
 protected:
  struct Falsos {
    bool auto_liga = true, diretor_liga = true, usar_muda_andar = true, matar_monstros = false;
    bool usar_existe = true;
  };
  void preparar(BotTeste& bot, const Falsos& f) {
    VeskMain& r = *raiz;
    if (f.auto_liga) r.vizinhos.toggle_auto_hunt = [&r] { r.auto_hunt = !r.auto_hunt; };
    r.vizinhos.toggle_director = [this, f] { diretor = f.diretor_liga && !diretor; };
    r.vizinhos.director_ativo = [this] { return diretor; };
    r.vizinhos.toggle_view = [this] { return ++vistas % 2 == 1; };
    if (f.usar_existe)
      bot.use_tile_at = [&r, f](eng::Vec2i t) {
        if (!r.mapa->is_stair_use_only(t.x, t.y, r.player_grid.z)) return false;
        if (f.usar_muda_andar) r.teleport_player({t.x, t.y, r.player_grid.z == 7 ? 8 : 7});
        return true;
      };
    if (f.matar_monstros)
      for (Criatura& c : r.bots->world_mobs)
        if (!c.is_npc) {
          c.dead = true;
          c.respawn_t = 1e9;
        }
  }
  bool diretor = false;
  int vistas = 0;
};

TEST_F(FaseFinalTest, PassesOrNamesTheCheckThatABrokenStateFails) {
  struct Caso {
    std::string nome;
    Falsos falsos;
    std::string falha;  // "" when the phase passes
  };
  const Caso casos[] = {
      {"tudo certo", {}, ""},
      {"sem auto-hunt", {.auto_liga = false}, "Auto-Hunt nao ligou"},
      {"sem monstros", {.matar_monstros = true}, "Nenhum monstro proximo encontrado"},
      {"sem uso de tile", {.usar_existe = false}, "Falha ao descer bueiro via uso"},
      {"uso nao desce", {.usar_muda_andar = false}, "Jogador nao desceu para z=8"},
      {"diretor nao liga", {.diretor_liga = false}, "Modo Diretor nao ativou"},
  };
  for (const Caso& c : casos) {
    diretor = false;
    vistas = 0;
    BotTeste& bot = iniciar_bot(3);
    preparar(bot, c.falsos);
    const int alvo = raiz->bots->find_nearest_mob(raiz->player_grid, 80);
    const int hp_antes = alvo >= 0 ? raiz->bots->world_mobs[alvo].hp : 0;
    passos(DT);
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      EXPECT_NE(saida.find("BOT_OK mapa, editor_admin, sets_brannholm, combate_auto_hunt e diretor_reels validados\n"),
                std::string::npos)
          << c.nome;
      EXPECT_EQ(bot._fase, BotTeste::FASE_FIM) << c.nome;
      EXPECT_EQ(raiz->_saida_codigo, 0) << c.nome;
      EXPECT_FALSE(raiz->auto_hunt) << c.nome;
      EXPECT_FALSE(diretor) << c.nome;
      EXPECT_EQ(vistas, 2) << c.nome;
      EXPECT_EQ(raiz->player_grid.z, 7) << c.nome;
      ASSERT_GE(alvo, 0);
      const Criatura& mob = raiz->bots->world_mobs[alvo];
      EXPECT_TRUE(mob.hp <= hp_antes - 12 || mob.dead) << c.nome;
    } else {
      EXPECT_EQ(erros, "BOT_FALHA fase 3: " + c.falha + "\n") << c.nome;
      EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
      EXPECT_EQ(raiz->_saida_codigo, 1) << c.nome;
    }
  }
}

}  // namespace
