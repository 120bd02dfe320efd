// The verifier's frame (options, step, check, time-out, run-order ends, proof images), its
// world phase and its final phase, driven headless on the shipped island through the root.
#include "src/selftest/bot_teste.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/game/camera_vesk.h"
#include "src/scenery/horizonte.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using bot_teste::sem_monstros;
using raiz_teste::DT;

// The two argument lists are kept apart: the same --bot_fase=40 that picks phase 40 as a user
// argument leaves phase 0 and the 300 s pace when it stands in the engine list.
TEST_F(BotTesteTest, ReadsItsOptionsFromTheUserArgumentsOnly) {
  struct Caso {
    std::vector<std::string> motor, usuario;
    int fase;
    bool unica;
    double ritmo;
  };
  // With a repeated option the last one wins, so 40 followed by 3 gives phase 3. An unreadable
  // number becomes zero, not the default: "tres" gives phase 0 but still counts as a single-phase
  // run, because the option is present, and a pace of "x" gives 0.0 instead of 300.0.
  const Caso casos[] = {
      {{}, {}, 0, false, 300.0},
      {{}, {"--bot_fase=40"}, 40, true, 300.0},
      {{}, {"--bot_fase=40", "--bot_fase=3"}, 3, true, 300.0},
      {{}, {"--bot_fase=tres"}, 0, true, 300.0},
      {{"--bot_fase=40", "--ritmo_s=9"}, {}, 0, false, 300.0},
      {{}, {"--ritmo_s=12.5"}, 0, false, 12.5},
      {{}, {"--ritmo_s=x"}, 0, false, 0.0},
  };
  for (const Caso& c : casos) {
    // The arguments must be in place before the root and the verifier are built, as the options
    // are read back right after construction, with no frame run in between.
    eng::Args::set(c.motor, c.usuario);
    VeskMain raiz;
    BotTeste bot(raiz);
    // Both lists go into the label, since one text can stand in either and only its place tells
    // the cases apart.
    const std::string nome = ::testing::PrintToString(c.motor) + ::testing::PrintToString(c.usuario);
    EXPECT_EQ(bot.name(), "BotTeste");
    EXPECT_EQ(AcessoTeste::fase(bot), c.fase) << nome;
    EXPECT_EQ(AcessoTeste::fase_unica(bot), c.unica) << nome;
    EXPECT_DOUBLE_EQ(AcessoTeste::ritmo_s(bot), c.ritmo) << nome;
  }
}

TEST_F(BotTesteTest, StartsAsTheRootsLastChildAndPrintsItsStartLine) {
  ::testing::internal::CaptureStdout();
  // The start line is printed while the root starts, so the capture has to surround this call; a
  // later one would miss it.
  VeskMain& r = iniciar({"--bot"});
  const std::string linhas = ::testing::internal::GetCapturedStdout();
  ASSERT_NE(AcessoTeste::robo(r), nullptr);
  EXPECT_EQ(r.children().back().get(), static_cast<eng::Node*>(AcessoTeste::robo(r)));
  // The expected line is built from the live position and counts, so it holds however many players
  // and monsters the island spawns. The check for more than zero monsters below keeps an empty
  // island from passing with a matching "mobs=0".
  const std::string esperada = eng::format("VESK_BOT_INIT templo=(%d, %d, %d) bots=%d mobs=%d\n",
                                           r.player_grid.x, r.player_grid.y, r.player_grid.z,
                                           int(r.bots->bot_players.size()), int(r.bots->world_mobs.size()));
  EXPECT_NE(linhas.find(esperada), std::string::npos) << linhas;
  EXPECT_GT(r.bots->world_mobs.size(), 0u);
}

TEST_F(BotTesteTest, WithoutBotThereIsNoVerifier) { EXPECT_EQ(AcessoTeste::robo(iniciar()), nullptr); }

// Phase 7 has no step of its own, so only the clock can end it. The two waits bracket the limit:
// nothing at 24.9 s, the time-out by 25.1 s.
TEST_F(BotTesteTest, APhaseWithoutACaseTimesOutAfterItsClockPassesTheLimit) {
  BotTeste& bot = iniciar_bot(7);
  passos(24.9);
  EXPECT_EQ(erros, "");
  EXPECT_FALSE(AcessoTeste::saindo(*raiz));
  passos(0.2);
  // Only the first line is compared, so whatever follows it on the error stream does not matter
  // here.
  EXPECT_EQ(erros.substr(0, erros.find('\n') + 1), "BOT_TIMEOUT na fase 7\n");
  EXPECT_TRUE(AcessoTeste::saindo(*raiz));
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1);
  // A time-out is not a failed check: the exit status is 1, yet the failure flag stays down and
  // the phase number is kept.
  EXPECT_FALSE(AcessoTeste::falhou(bot));
  EXPECT_EQ(AcessoTeste::fase(bot), 7);
}

TEST_F(BotTesteTest, AFailedCheckPrintsOnceClearsTheSaveSwitchAndStopsTheStep) {
  BotTeste& bot = iniciar_bot(7);
  // Raised by hand so that its clearing by the failed check can be seen; otherwise the expectation
  // below would hold without any clearing.
  AcessoTeste::teste_m13(*raiz) = true;
  ::testing::internal::CaptureStderr();
  // Three calls, one line: a true condition prints nothing, the first false one prints, and the
  // second false one is silent because the failure is already recorded.
  AcessoTeste::ok(bot, true, "nao sai");
  AcessoTeste::ok(bot, false, "primeira");
  AcessoTeste::ok(bot, false, "segunda");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "BOT_FALHA fase 7: primeira\n");
  EXPECT_TRUE(AcessoTeste::falhou(bot));
  EXPECT_FALSE(AcessoTeste::teste_m13(*raiz));
  EXPECT_TRUE(AcessoTeste::saindo(*raiz));
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1);
  // From then on the step does nothing: no clock, no time-out line.
  const double t = AcessoTeste::timer(bot);
  // 26 s is past the time-out limit, so a step that still ran would move the clock and print a
  // time-out line.
  passos(26.0);
  EXPECT_EQ(AcessoTeste::timer(bot), t);
  EXPECT_EQ(erros, "");
}

// Ending normally sets status 0 and phase 99. If the program then lingers past the limit, the
// time-out line is still printed, but it must not turn the recorded success into a 1.
TEST_F(BotTesteTest, AnEndsStatusStandsAgainstALaterTimeOut) {
  BotTeste& bot = iniciar_bot(7);
  AcessoTeste::encerrar(bot);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  passos(26.0);
  EXPECT_NE(erros.find("BOT_TIMEOUT na fase 99\n"), std::string::npos);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
}

// The order does not follow the numbers: headless, the chain runs from 310 back to 3, and 3 is the
// one that ends it. A single-phase run ends after its phase in each such case listed. With a
// display some phases end the chain early: 220 leads to 230 headless but to the end with a
// display.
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
  // One verifier serves the whole table, so each round must set both inputs, the single flag and
  // the display answer, before it asks for the next phase.
  for (const Caso& c : casos) {
    AcessoTeste::fase_unica(bot) = c.unica;
    bot.tem_tela = [&c] { return c.tela; };
    EXPECT_EQ(AcessoTeste::proxima_depois(bot, c.fase), c.proxima)
        << c.fase << (c.unica ? " single" : "") << (c.tela ? " display" : " headless");
  }
}

TEST_F(BotTesteTest, ProofImagesAreWrittenOnlyWithADisplay) {
  BotTeste& bot = iniciar_bot(7);
  const auto dados = usuario / "dados";
  // Images go below the resource root, so it is moved into the test's user folder to keep the
  // proof files out of the source tree.
  eng::files::set_res_root(dados);
  std::vector<std::string> capturas;
  bot.capturar = [&capturas](const std::string& p) {
    capturas.push_back(p);
    std::ofstream(p) << "png";
    return true;
  };
  bot.tem_tela = [] { return false; };
  ::testing::internal::CaptureStdout();
  AcessoTeste::salvar_prova_m10_15(bot, "tocha.png");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(capturas.empty());
  // Without a display not even the folder may appear, so the test looks for its topmost part,
  // "build".
  EXPECT_FALSE(std::filesystem::exists(dados / "build"));

  bot.tem_tela = [] { return true; };
  ::testing::internal::CaptureStdout();
  AcessoTeste::salvar_prova_m10_15(bot, "tocha.png");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "PROVA_M10_15=tocha.png\n");
  EXPECT_TRUE(std::filesystem::exists(dados / "build/provas/M10_15/tocha.png"));
  // The root is global state; left as it is, later reads of shipped data would look in the test's
  // folder.
  eng::files::set_res_root(VESK_SOURCE_DIR);
}

TEST_F(BotTesteTest, TextFormsOfTilesAndProfileSuffix) {
  EXPECT_EQ(BotTeste::texto_tile({32097, 32219, 7}), "(32097, 32219, 7)");
  EXPECT_EQ(BotTeste::texto_plano({-3, 12}), "(-3, 12)");
  eng::Args::set({}, {});
  // The suffix is read from the root at each call and not fixed at construction: the same verifier
  // answers "" and then "_celular" once the flag is set.
  VeskMain raiz;
  BotTeste bot(raiz);
  EXPECT_EQ(AcessoTeste::sufixo_perfil(bot), "");
  AcessoTeste::perfil_celular(raiz) = true;
  EXPECT_EQ(AcessoTeste::sufixo_perfil(bot), "_celular");
}

// The final phase on the shipped island. The director switch belongs to a system that fills the
// root's neighbour; here it is a small working one, and each broken case spoils one thing a
// check reads.
class FaseFinalTest : public BotTesteTest {
 protected:
  // A working switch flips the mode, so a second call turns it off again, which the passing case
  // needs in order to end with the mode off. With liga false the result is false on each call. The
  // lambda keeps a reference to this root, so it has to be installed anew for each started root.
  void ligar_diretor(VeskMain& r, bool liga) {
    r.vizinhos.toggle_director = [&r, liga] { r.cam_ctrl->director_mode = liga && !r.cam_ctrl->director_mode; };
  }
};

TEST_F(FaseFinalTest, PassesOrNamesTheCheckThatABrokenStateFails) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    bool diretor_liga;
    std::string falha;  // "" when the phase passes
  };
  const Caso casos[] = {
      {"tudo certo", [](VeskMain&) {}, true, ""},
      {"auto-hunt ja ligado", [](VeskMain& r) { r.auto_hunt = true; }, true, "Auto-Hunt nao ligou"},
      {"sem monstros", sem_monstros, true, "Nenhum monstro proximo encontrado"},
      {"diretor nao liga", [](VeskMain&) {}, false, "Modo Diretor nao ativou"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(3);
    ligar_diretor(*raiz, c.diretor_liga);
    c.estragar(*raiz);
    // Target, HP and camera view are noted after the spoiling and before the frame, because the
    // phase moves the hero, strikes and switches views within that single frame. With no monsters
    // the index is -1, and the HP falls back to 0 instead of reading the list at -1.
    const int alvo = raiz->bots->find_nearest_mob(raiz->player_grid, 80);
    const int hp_antes = alvo >= 0 ? raiz->bots->world_mobs[alvo].hp : 0;
    const bool vista = raiz->cam_ctrl->perspective_3rd;
    passos(DT);
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      EXPECT_NE(saida.find("BOT_OK mapa, editor_admin, sets_brannholm, combate_auto_hunt e diretor_reels validados\n"),
                std::string::npos)
          << c.nome;
      EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM) << c.nome;
      EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0) << c.nome;
      EXPECT_FALSE(raiz->auto_hunt) << c.nome;
      EXPECT_FALSE(raiz->cam_ctrl->director_mode) << c.nome;
      // The view is compared with the one noted before the phase, not with a fixed value: what
      // matters is that the phase gives it back.
      EXPECT_EQ(raiz->cam_ctrl->perspective_3rd, vista) << c.nome;
      EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32205, 7)) << c.nome;
      ASSERT_GE(alvo, 0);
      const Criatura& mob = raiz->bots->world_mobs[alvo];
      // At least 12 points must be gone, so from 50 HP anything up to 38 passes. Death counts as
      // well, since a weak monster may not have 12 points to lose.
      EXPECT_TRUE(mob.hp <= hp_antes - 12 || mob.dead) << c.nome;
    } else {
      // The whole error text is compared, so a second failure line would also break the case: the
      // phase has to stop at its first failed check.
      EXPECT_EQ(erros, "BOT_FALHA fase 3: " + c.falha + "\n") << c.nome;
      EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
      EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
    }
  }
}

}  // namespace

namespace {

// Phase 0 on the shipped island, and one spoiled value per group of its checks.
TEST_F(BotTesteTest, WorldPhasePassesOnTheIslandAndNamesEachSpoiledValue) {
  // Each case spoils one value after the start and expects the message of exactly that check. The
  // checks share one frame, so a value that upset an earlier check as well would show the wrong
  // message.
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;  // "" when the phase passes
  };
  const Caso casos[] = {
      {"ilha como vem", [](VeskMain&) {}, ""},
      {"poucos bots", [](VeskMain& r) { r.bots->bot_players.resize(19); }, "Faltaram Bots-Players ficticios"},
      {"tonemap", [](VeskMain& r) { AcessoTeste::env(r)->environment->tonemap = eng::Environment::Tonemap::Aces; },
       "Tonemap deveria ser AgX"},
      {"sol torto",
       [](VeskMain& r) {
         // A turn of 0.01 about one axis must already fail, so the tolerance of the sun check has
         // to stay below that.
         AcessoTeste::sun(r)->set_rotation(AcessoTeste::sun(r)->rotation() + eng::Vec3(0.01f, 0.0f, 0.0f));
       },
       "Sol deveria estar a -38 graus"},
      {"sol azul",
       [](VeskMain& r) {
         // Blue at 0.9 lies above red and green at 0.8, which makes the light cold while its
         // brightness stays close to full.
         AcessoTeste::sun(r)->color = {0.8f, 0.8f, 0.9f, 1.0f};
       },
       "Sol deveria ser dourado"},
      {"heroi sem sombra", [](VeskMain& r) { r.player_node->find_child("SombraContato", false)->set_name("Outra"); },
       "Heroi sem sombra de contato"},
      {"horizonte escondido", [](VeskMain& r) { r.horizonte->hide(); }, "Horizonte sem ilhas/oceano"},
      {"sem nevoa", [](VeskMain& r) { AcessoTeste::env(r)->environment->fog_enabled = false; },
       "Nevoa de horizonte desligada na superficie"},
      {"arco como porta", [](VeskMain& r) { AcessoTeste::scenery_defs(*r.mapa)[3479]["material"] = eng::Variant("door"); },
       "Archway ainda marcado como porta"},
  };
  for (const Caso& c : casos) {
    // The start is repeated for each case, so one spoiled value does not reach the next: the case
    // after the cut to 19 players fails on its tonemap, not on the player count.
    BotTeste& bot = iniciar_bot(0);
    c.estragar(*raiz);
    passos(DT);
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      EXPECT_NE(saida.find(eng::format("BOT_STEP_0 mapa_ok templo=32097,32219,7 bots=%d mobs=%d\n",
                                       int(raiz->bots->bot_players.size()), int(raiz->bots->world_mobs.size()))),
                std::string::npos)
          << c.nome;
      EXPECT_NE(saida.find("BOT_STEP_0b luz_agx_sol_-38_ok sombra_contato_ok rocha_facetada_ok "
                           "vento_horizonte_nevoa_ok\n"),
                std::string::npos)
          << c.nome;
      EXPECT_EQ(AcessoTeste::fase(bot), 1) << c.nome;
      // Exactly zero after a frame has run means that the change of phase resets the clock, so the
      // next phase gets its full time.
      EXPECT_EQ(AcessoTeste::timer(bot), 0.0) << c.nome;
    } else {
      EXPECT_EQ(erros, "BOT_FALHA fase 0: " + c.falha + "\n") << c.nome;
      // Only the second line is ruled out. The first belongs to an earlier group of checks and may
      // already be printed when a later one fails.
      EXPECT_EQ(saida.find("BOT_STEP_0b"), std::string::npos) << c.nome;
      EXPECT_EQ(AcessoTeste::fase(bot), 0) << c.nome;
    }
  }
}

}  // namespace

namespace {

TEST_F(BotTesteTest, TargetPhaseMarksAReachableMonsterOrSaysThereIsNone) {
  BotTeste& bot = iniciar_bot(30);
  passos(DT);
  // These two must stop the test, because the stored target index is used on the monster list
  // right after.
  ASSERT_EQ(erros, "");
  ASSERT_EQ(AcessoTeste::fase(bot), 31);
  const Criatura& c = raiz->bots->world_mobs[AcessoTeste::alvo_idx(bot)];
  EXPECT_NE(saida.find("BOT_CACA em " + BotTeste::texto_tile(raiz->player_grid) + " alvo " + c.name + "\n"),
            std::string::npos)
      << saida;
  EXPECT_TRUE(raiz->alvo->tem_alvo());
  EXPECT_EQ(raiz->alvo->alvo_idx, AcessoTeste::alvo_idx(bot));
  // The starting distance is at least 1, so the hero is not on the monster's tile, and at most 12,
  // which keeps the chase short.
  EXPECT_GE(AcessoTeste::dist_ini(bot), 1);
  EXPECT_LE(AcessoTeste::dist_ini(bot), 12);

  BotTeste& vazio = iniciar_bot(30);
  sem_monstros(*raiz);
  passos(DT);
  EXPECT_EQ(erros, "BOT_FALHA fase 30: Nenhum monstro para o teste de alvo\n");
  EXPECT_EQ(saida.find("BOT_CACA"), std::string::npos);
  EXPECT_EQ(AcessoTeste::fase(vazio), 30);
}

TEST_F(BotTesteTest, ChasePhasePassesInReachAndNamesBothDistancesWhenItDidNotClose) {
  struct Caso {
    std::string nome;
    bool ao_lado;  // the hero is put next to the target, else the target is dropped far away
    std::string falha;
  };
  // The failing text is a format: the starting and current distances are filled in when it is
  // compared, as they depend on the monster picked.
  const Caso casos[] = {{"ao lado", true, ""}, {"alvo largado", false, "Perseguicao nao aproximou (ini=%d agora=%d)"}};
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(30);
    passos(DT);
    ASSERT_EQ(AcessoTeste::fase(bot), 31) << c.nome;
    Criatura& mob = raiz->bots->world_mobs[AcessoTeste::alvo_idx(bot)];
    // Huge cooldowns keep the monster from walking or striking, so the distance measured before
    // the frame is still the one the phase reads and prints.
    mob.move_cd = mob.atk_cd = 1e9;
    if (c.ao_lado) {
      raiz->teleport_player(raiz->mapa->find_nearest_walkable(mob.grid + eng::Vec3i(1, 0, 0), 1));
      // The start distance is set to the present one, so no approach can be measured. The case can
      // then pass only because the hero is in reach, for example with "1 -> 1".
      AcessoTeste::dist_ini(bot) = distancia_grade(mob.grid, raiz->player_grid);
    } else {
      // Without a target the hero has nothing to walk towards, and the distance does not shrink.
      raiz->alvo->limpar();
    }
    const int dist = distancia_grade(mob.grid, raiz->player_grid);
    passos(DT);
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      EXPECT_NE(saida.find(eng::format("BOT_STEP_3 alvo_ok perseguicao dist %d -> %d (golpes={ ",
                                       AcessoTeste::dist_ini(bot), dist)),
                std::string::npos)
          << saida;
      EXPECT_EQ(AcessoTeste::fase(bot), 32) << c.nome;
    } else {
      EXPECT_EQ(erros, "BOT_FALHA fase 31: " + eng::format(c.falha.c_str(), AcessoTeste::dist_ini(bot), dist) + "\n")
          << c.nome;
      EXPECT_EQ(saida.find("BOT_STEP_3"), std::string::npos) << c.nome;
    }
  }
}

TEST_F(BotTesteTest, BlowPhaseDealsTheFourKindsOfBlowToAnUnkillableMonster) {
  BotTeste& bot = iniciar_bot(32);
  // A copy, not a reference, since the live counters go on changing. It must equal the phase's own
  // snapshot below, which shows that the phase takes it before any blow is counted.
  const std::map<std::string, int> antes = raiz->fx->impactos;
  const int proj = raiz->fx->projeteis_lancados;
  passos(DT);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 33);
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
  EXPECT_EQ(AcessoTeste::imp_antes(bot), antes);
  EXPECT_EQ(AcessoTeste::proj_antes(bot), proj);
  const Criatura& mob = raiz->bots->world_mobs[AcessoTeste::alvo_idx(bot)];
  EXPECT_EQ(mob.max_hp, 100000);
  // Ten points are gone by the end of the first frame, leaving 99990, while the impacts are
  // counted later. The large pool keeps the monster alive through all the blows.
  EXPECT_EQ(mob.hp, 100000 - 10);
  // Other fights on the island count too, so the counters grow by at least the four blows.
  // The blows land after their wind-up and flight, within the wait of the next phase.
  passos(1.2);
  // One miss, one block and two hits make up the four blows, and at least one of them launches a
  // projectile. Reading with at() needs each counter to exist from the start; a missing key
  // throws.
  EXPECT_GE(raiz->fx->impactos.at("miss"), antes.at("miss") + 1);
  EXPECT_GE(raiz->fx->impactos.at("block"), antes.at("block") + 1);
  EXPECT_GE(raiz->fx->impactos.at("hit"), antes.at("hit") + 2);
  EXPECT_GE(raiz->fx->projeteis_lancados, proj + 1);

  BotTeste& vazio = iniciar_bot(32);
  sem_monstros(*raiz);
  passos(DT);
  EXPECT_EQ(erros, "BOT_FALHA fase 32: Sem monstro para teste de impacto\n");
  EXPECT_EQ(AcessoTeste::fase(vazio), 32);
}

TEST_F(BotTesteTest, BlowEffectsPhaseSeesHitStopKnockbackAndShakeOrNamesTheMissingOne) {
  struct Caso {
    std::string nome;
    std::function<void(BotTeste&)> estragar;
    std::string falha;
  };
  // A snapshot of 1 << 30, about a billion, is more than the live counter can reach, so the phase
  // sees no growth and reports that blow as missing.
  const Caso casos[] = {
      {"como vem", [](BotTeste&) {}, ""},
      {"miss ja contado", [](BotTeste& b) { AcessoTeste::imp_antes(b)["miss"] = 1 << 30; },
       "Impacto miss nao aconteceu"},
      {"flecha ja contada", [](BotTeste& b) { AcessoTeste::proj_antes(b) = 1 << 30; }, "Flecha nao foi lancada"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(32);
    passos(DT);
    ASSERT_EQ(AcessoTeste::fase(bot), 33) << c.nome;
    // The spoiling has to wait for phase 33, because phase 32 writes these snapshots and would
    // overwrite the change.
    c.estragar(bot);
    passos(1.3);
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      EXPECT_NE(saida.find("BOT_STEP_4 game_juice_ok impactos={ "), std::string::npos) << saida;
      EXPECT_TRUE(AcessoTeste::viu_freeze(bot) && AcessoTeste::viu_kb(bot) && AcessoTeste::viu_shake(bot)) << c.nome;
      EXPECT_GE(AcessoTeste::fase(bot), 40) << c.nome;  // phase 40 takes one frame
      EXPECT_FALSE(raiz->alvo->tem_alvo()) << c.nome;
    } else {
      EXPECT_EQ(erros, "BOT_FALHA fase 33: " + c.falha + "\n") << c.nome;
      EXPECT_EQ(saida.find("BOT_STEP_4"), std::string::npos) << c.nome;
    }
  }
}

// Keys come out sorted, so "hit" precedes "miss" although it is given second. An empty set keeps
// both inner spaces, hence the two blanks between the braces.
TEST_F(BotTesteTest, CountersPrintAsADictionary) {
  EXPECT_EQ(BotTeste::texto_contagens({{"miss", 1}, {"hit", 2}}), "{ \"hit\": 2, \"miss\": 1 }");
  EXPECT_EQ(BotTeste::texto_contagens({}), "{  }");
}

}  // namespace

namespace {

using FaseIaTest = BotTesteTest;

TEST_F(FaseIaTest, AnAggressiveMonsterAlertsStrikesAndRagesOnTheIsland) {
  BotTeste& bot = iniciar_bot(40);
  // The number is an upper bound in seconds: the run stops as soon as the phase is left, and the
  // assertion after it catches a phase that used up its time.
  ate_sair(bot, 40, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 41) << erros;
  // This reference and the stored index serve through phases 40 to 42, so the monster must keep
  // its place in the list meanwhile.
  const Criatura& c = raiz->bots->world_mobs[AcessoTeste::alvo_idx(bot)];
  EXPECT_EQ(raiz->estado->max_hp, 50000);
  EXPECT_LE(distancia_grade(c.grid, raiz->player_grid), 3);
  EXPECT_NE(saida.find("BOT_IA monstro " + c.name + " em "), std::string::npos) << saida;
  ate_sair(bot, 41, 15.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 42) << erros;
  EXPECT_NE(saida.find("BOT_STEP_5 ia_monstro_ok " + c.name + " estado="), std::string::npos) << saida;
  ate_sair(bot, 42, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 43);
  EXPECT_NE(saida.find("BOT_STEP_6 furia_ok\n"), std::string::npos) << saida;
  EXPECT_TRUE(raiz->estado->tem_status("poison"));
  // The hero's HP at the poison, after the monster's blows (a blocked blow leaves it whole).
  EXPECT_LE(raiz->estado->hp, AcessoTeste::hp_antes_ia(bot));
}

TEST_F(FaseIaTest, EachAiCheckNamesWhatItDidNotSee) {
  struct Caso {
    std::string nome;
    int fase;  // the phase whose state is spoiled once it is reached
    std::function<void(VeskMain&, BotTeste&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"sem monstros", 40, [](VeskMain& r, BotTeste&) { sem_monstros(r); },
       "BOT_FALHA fase 40: Nenhum monstro agressivo para o teste de IA\n"},
      {"alerta ja contado", 41, [](VeskMain&, BotTeste& b) { AcessoTeste::ia_antes(b)["alerta"] = 1 << 30; },
       "BOT_FALHA fase 41: Monstro nao entrou em alerta\n"},
      {"vida cheia de novo", 42,
       [](VeskMain& r, BotTeste& b) {
         // Full HP puts the monster back above the 30% mark, and the flag is lowered too, as a
         // rage that had already begun would otherwise still satisfy the phase.
         Criatura& c = r.bots->world_mobs[AcessoTeste::alvo_idx(b)];
         c.hp = c.max_hp;
         c.furia = false;
       },
       "BOT_FALHA fase 42: Monstro nao entrou em furia abaixo de 30%\n"},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(40);
    // Earlier phases run normally up to the one to be spoiled: for 42 that is 40 and 41, for 40
    // none. They choose the monster and take the counts that the spoiling then changes.
    for (int f = 40; f < c.fase; ++f) ate_sair(bot, f, 15.0);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz, bot);
    ate_sair(bot, c.fase, 15.0);
    EXPECT_EQ(erros, c.falha) << c.nome;
    EXPECT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome;
  }
}

using FaseCorpoTest = BotTesteTest;

// Simulated players hunt on while the corpse phase waits: a kill of theirs right after the
// hero's lays a newer corpse, and the phase must still loot the hero's.
TEST_F(FaseCorpoTest, LootPhaseTakesTheHerosKillNotANewerOne) {
  BotTeste& bot = iniciar_bot(44);
  ate_sair(bot, 44, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 45) << erros;
  BotsVida& bv = *raiz->bots;
  const Criatura& morto = bv.world_mobs[size_t(AcessoTeste::morto_idx(bot))];
  // The tile is copied now, as it later identifies the hero's corpse.
  const eng::Vec3i tile = morto.grid;
  int outro = -1;
  // Takes the first living monster that is no NPC and of another type than the hero's victim. Type
  // says nothing about place, so the differing tiles are asserted separately; corpses are told
  // apart by tile below.
  for (size_t i = 0; i < bv.world_mobs.size() && outro < 0; ++i) {
    const Criatura& c = bv.world_mobs[i];
    if (!c.dead && !c.is_npc && c.type_id != morto.type_id) outro = int(i);
  }
  ASSERT_GE(outro, 0);
  const eng::Vec3i tile_outro = bv.world_mobs[size_t(outro)].grid;
  ASSERT_NE(tile_outro, tile);
  // A reference to the live collection, so that the stop condition below sees corpses as they are
  // laid.
  const auto& corpos = AcessoTeste::corpos(*raiz->corpos);
  const size_t antes = corpos.size();
  // The damage is far beyond ordinary HP and is credited to a simulated player, so the corpse it
  // leaves is not the hero's.
  bv.damage_mob(outro, 999999, bv.bot_players[0].node, {}, "", "hit");
  // Both blows land and lay their corpses before the phase asks for the hero's.
  ate_sair(bot, 45, 2.0, [&] { return corpos.size() >= antes + 2; });
  ASSERT_EQ(AcessoTeste::fase(bot), 45) << erros;
  ASSERT_EQ(corpos.size(), antes + 2);
  // Ids grow with each corpse, so the last entry is the newest. This confirms the trap: the newest
  // corpse is the other player's, not the hero's.
  ASSERT_EQ(corpos.rbegin()->second.grid, tile_outro);
  ate_sair(bot, 45, 2.0);
  EXPECT_EQ(bot_teste::linhas_falha(erros), "");
  EXPECT_EQ(AcessoTeste::fase(bot), 46);
  const int id = AcessoTeste::corpo_id(bot);
  ASSERT_TRUE(corpos.count(id)) << id;
  EXPECT_EQ(corpos.at(id).grid, tile);
  EXPECT_TRUE(corpos.at(id).heroi);
  // With ids 7 and 8, say, the phase must have taken 7: a search that simply picked the newest
  // corpse would return 8 and fail here.
  EXPECT_LT(id, corpos.rbegin()->first);
}

}  // namespace
