// The auto-hunt phases and the pace run on the shipped island: the hunt kills, loots, heals and
// spends full mana by itself, and each waiting check names what the hunt did not do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/game/vesk_main.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fases.h"

namespace {

using bot_teste::linhas_falha;
using raiz_teste::DT;

// Both tests that move or kill creatures measure from this tile: players are set one to three
// tiles east of it, and monsters up to 6 tiles away are taken out.
constexpr eng::Vec3i PONTO{32141, 32149, 7};

using FaseCacaTest = bot_teste::FasesTest;

// The gaps run from 0 to the first reward, between rewards, and from the last one to the end. With
// no reward the whole 30 s is one gap.
TEST(MaiorIntervalo, CountsFromTheStartBetweenRewardsAndToTheEnd) {
  EXPECT_DOUBLE_EQ(AcessoTeste::maior_intervalo({}, 30.0), 30.0);
  // The times come unsorted on purpose. In order they are 5 and 20, which gives gaps of 5, 15 and
  // 10, so 15 wins; taking them as given would wrongly yield 25.
  EXPECT_DOUBLE_EQ(AcessoTeste::maior_intervalo({20.0, 5.0}, 30.0), 15.0);
  EXPECT_DOUBLE_EQ(AcessoTeste::maior_intervalo({12.0, 14.0}, 20.0), 12.0);
  // Here the tail counts: 1 and 1 between the rewards, then 40 - 2 = 38 to the end.
  EXPECT_DOUBLE_EQ(AcessoTeste::maior_intervalo({1.0, 2.0}, 40.0), 38.0);
}

TEST_F(FaseCacaTest, TheHuntKillsLootsHealsAndSpendsFullManaOnTheIsland) {
  BotTeste& bot = iniciar_bot(120);
  ate_fase(bot, 130);
  EXPECT_EQ(linhas_falha(erros), "");
  ASSERT_EQ(AcessoTeste::fase(bot), 130);
  EXPECT_NE(saida.find("BOT_STEP_M13_FINAL auto_hunt_ignora_longe=ok volta_ao_encostar=ok\n"), std::string::npos);
  EXPECT_NE(saida.find("BOT_STEP_M10_9 corpo_com_forma_ok pecas={ \"antlered\": "), std::string::npos) << saida;
  EXPECT_NE(saida.find(" mapa_ok=true\n"), std::string::npos);
  EXPECT_NE(saida.find("BOT_STEP_M10_2a matou "), std::string::npos);
  // The amount comes from the gold the bot itself stored, so the test pins the line without fixing
  // how much the hero owns.
  EXPECT_NE(saida.find(eng::format("BOT_STEP_M10_2b loot_ok ouro %d -> ", AcessoTeste::h_ouro(bot))), std::string::npos)
      << saida;
  EXPECT_NE(saida.find("BOT_STEP_M10_2 auto_hunt_completo_ok stats={ "), std::string::npos) << saida;
  EXPECT_FALSE(raiz->auto_hunt);
  EXPECT_TRUE(AcessoTeste::auto_mob_ignorar(*raiz).empty());
  // The eight test corpses are gone again; only kills of the hunt remain.
  for (const auto& [id, corpo] : AcessoTeste::corpos(*raiz->corpos)) EXPECT_NE(corpo.nome, "Teste");
}

// Simulated players on the hunting ground would kill the weakened monsters before the hero's
// hunt: they stand in the temple while it runs and on their own tiles again once it is over.
TEST_F(FaseCacaTest, SimulatedPlayersOnTheHuntingGroundAreParkedWhileTheHuntRuns) {
  BotTeste& bot = iniciar_bot(120);
  std::vector<eng::Vec3i> tiles;
  for (int i = 0; i < 3; ++i) {
    BotJogador& b = raiz->bots->bot_players[size_t(i)];
    // For i = 0 the search starts at 32142, 32151, 7 and takes a walkable tile within 2. The
    // result is kept in `tiles`, because the exact tile is compared after the hunt.
    const eng::Vec3i t = raiz->mapa->find_nearest_walkable(PONTO + eng::Vec3i(i + 1, 2, 0), 2);
    // Grid, home and node move together, so the player's logical place and its drawn place agree
    // before the phase parks it.
    b.grid = t;
    b.home = {t.x, t.y};
    b.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
    tiles.push_back(t);
  }
  // Stopping at 121 catches the players while they are parked; by 130 they must already be back.
  ate_fase(bot, 121);
  ASSERT_EQ(AcessoTeste::fase(bot), 121) << erros;
  const eng::Vec3i templo = raiz->mapa->spawn_temple;
  for (int i = 0; i < 3; ++i) EXPECT_LE(distancia_grade(raiz->bots->bot_players[size_t(i)].grid, templo), 8) << i;
  ate_fase(bot, 130);
  EXPECT_EQ(linhas_falha(erros), "");
  ASSERT_EQ(AcessoTeste::fase(bot), 130);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(raiz->bots->bot_players[size_t(i)].grid, tiles[size_t(i)]) << i;
  EXPECT_TRUE(AcessoTeste::jogadores_estacionados(bot).empty());
}

TEST_F(FaseCacaTest, WithoutAMonsterCloseToTheSpotTheIgnoreCheckIsSkipped) {
  BotTeste& bot = iniciar_bot(120);
  for (Criatura& c : raiz->bots->world_mobs)
    if (!c.is_npc && distancia_grade(c.grid, PONTO) <= 6) {
      // A dead monster with a respawn time this long cannot come back during the step. NPCs are
      // left alone, since they are no prey.
      c.dead = true;
      c.respawn_t = 1e9;
    }
  // One frame is enough: phase 120 makes its checks and moves on to 121 within it, still printing
  // the corpse line.
  passos(DT);
  EXPECT_EQ(linhas_falha(erros), "");
  EXPECT_EQ(saida.find("BOT_STEP_M13_FINAL"), std::string::npos);
  EXPECT_NE(saida.find("BOT_STEP_M10_9 corpo_com_forma_ok"), std::string::npos);
  EXPECT_EQ(AcessoTeste::fase(bot), 121);
}

TEST_F(FaseCacaTest, ALevelUpWhileTheHealIsAwaitedDoesNotHideTheHeal) {
  BotTeste& bot = iniciar_bot(120);
  ate_fase(bot, 123);
  ASSERT_EQ(AcessoTeste::fase(bot), 123) << erros;
  EstadoJogador& e = *raiz->estado;
  // Kept from healing until the level-up lands, as a kill of the hunt would refill the HP.
  AcessoTeste::auto_magia_cd(*raiz) = 1.0;
  // Grants exactly the experience still missing: with 100 needed and 40 owned it would be 60.
  e.ganhar_xp(EstadoJogador::xp_para_level(e.level + 1) - e.xp);
  // Full HP shows that the level-up did refill the hero. Without it the rest of the test would not
  // cover the case.
  ASSERT_EQ(e.hp, e.max_hp);
  ate_fase(bot, 130);
  EXPECT_EQ(linhas_falha(erros), "");
  EXPECT_EQ(AcessoTeste::fase(bot), 130);
  EXPECT_NE(saida.find("BOT_STEP_M10_2 auto_hunt_completo_ok"), std::string::npos);
}

TEST_F(FaseCacaTest, EachHuntCheckNamesWhatTheHuntDidNotDo) {
  struct Caso {
    std::string nome;
    int fase;
    std::function<void(VeskMain&, BotTeste&)> estragar;
    std::string falha;  // the start of the failure line
  };
  const Caso casos[] = {
      {"sem monstros", 120,
       [](VeskMain& r, BotTeste&) {
         bot_teste::sem_monstros(r);
         r.mapa->spawns_all.clear();
       },
       "BOT_FALHA fase 120: Sem bicho perto do ponto de caca\n"},
      {"monstros imortais", 121,
       [](VeskMain& r, BotTeste&) {
         // 1 << 30 is 1,073,741,824 HP, far more than the hunt can take off in its 22 s. The
         // maximum is raised too, so HP stays within it.
         for (Criatura& c : r.bots->world_mobs) c.hp = c.max_hp = 1 << 30;
       },
       "BOT_FALHA fase 121: Auto-Hunt nao matou nada em 22 s\n"},
      {"heroi sobrecarregado", 122, [](VeskMain& r, BotTeste&) { r.estado->adicionar(2465, 8); },
       "BOT_FALHA fase 122: Auto-Hunt nao pegou o loot (ouro "},
      {"loot ja contado", 122, [](VeskMain&, BotTeste& b) { AcessoTeste::h_lootes(b) = 1 << 30; },
       "BOT_FALHA fase 122: Loot entrou sem passar pelo Auto-Hunt\n"},
      {"sem magia de cura", 123, [](VeskMain& r, BotTeste&) { r.estado->magias.clear(); },
       "BOT_FALHA fase 123: Auto-Hunt nao curou com HP baixo (hp "},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(120);
    // A case for phase 120 is spoiled before the first frame, as the bot already stands there.
    if (c.fase > 120) ate_fase(bot, c.fase);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz, bot);
    ate_fase(bot, c.fase + 1);
    const std::string falhas = linhas_falha(erros);
    // Just the start is compared, since some messages go on with measured gold or HP.
    EXPECT_EQ(falhas.substr(0, c.falha.size()), c.falha) << c.nome << ": " << falhas;
    // The first newline being the last character means exactly one failure line. Empty text has
    // already failed the comparison above.
    EXPECT_EQ(falhas.find('\n'), falhas.size() - 1) << c.nome;
    EXPECT_TRUE(AcessoTeste::falhou(bot)) << c.nome;
  }
}

TEST_F(FaseCacaTest, PaceRunPrintsAMinuteLineAndItsSummaryAndEndsWithStatusZero) {
  BotTeste& bot = robo(iniciar({"--bot", "--bot_fase=125", "--ritmo_s=61"}));
  // Stops one frame short of the minute, where neither the minute line nor the summary may exist
  // yet.
  passos(60.0 - DT);
  EXPECT_EQ(saida.find("RITMO"), std::string::npos);
  EXPECT_TRUE(raiz->auto_hunt);
  // The phase timer still reads zero after almost a minute, so a time limit counted on it cannot
  // cut the pace run short.
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
  // Lands at about 60.5 s, after the minute line and before the 61 s end, so the two outputs are
  // told apart.
  passos(0.5);
  EXPECT_NE(saida.find("RITMO min=1 xp="), std::string::npos) << saida;
  EXPECT_EQ(saida.find("RITMO_FIM"), std::string::npos);
  passos(1.0);
  EXPECT_NE(saida.find("RITMO_FIM 61s xp/min="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" maior_intervalo_sem_retorno="), std::string::npos);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
  EXPECT_EQ(linhas_falha(erros), "");
}

TEST_F(FaseCacaTest, APaceLengthThatIsNoNumberEndsOnTheFirstFrame) {
  BotTeste& bot = robo(iniciar({"--bot", "--bot_fase=125", "--ritmo_s=x"}));
  passos(DT);
  // The unreadable length counts as 0 s, and the rate must still print as 0.0 although no time has
  // passed to divide by.
  EXPECT_NE(saida.find("RITMO_FIM 0s xp/min=0.0 "), std::string::npos) << saida;
  EXPECT_NE(saida.find(" maior_intervalo_sem_retorno=0s lvl 1->1 "), std::string::npos) << saida;
  EXPECT_EQ(saida.find("RITMO min="), std::string::npos);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_TRUE(AcessoTeste::saindo(*raiz));
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
}

}  // namespace
