// The ambient-life, audio, director and auto-potion phases on the shipped island.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/scenery/vida_ambiente.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// Kills the passive fauna for good, so that the phase finds no animal.
void sem_fauna(VeskMain& r) {
  for (Criatura& c : r.bots->world_mobs)
    if (std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), c.name) != BotsVida::PASSIVOS.end()) {
      c.dead = true;
      c.respawn_t = 1e9;
    }
}

TEST_F(BotTesteTest, AmbientLifePhaseSeesFleeingHoppingBlinkingLookingAndABird) {
  BotTeste& bot = iniciar_bot(60);
  ate_sair(bot, 60, 1.0);
  ASSERT_EQ(bot._fase, 61) << erros;
  const Criatura& bicho = raiz->bots->world_mobs[size_t(bot._alvo_idx)];
  EXPECT_NE(std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), bicho.name), BotsVida::PASSIVOS.end());
  EXPECT_EQ(distancia_grade(bicho.grid, raiz->player_grid), 3);
  ate_sair(bot, 61, 9.5);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(bot._fase, 70);
  EXPECT_NE(saida.find("BOT_STEP_11 vida_ok fugas="), std::string::npos) << saida;
  EXPECT_TRUE(bot._viu_fases["chao"] && bot._viu_fases["voo"]);
  EXPECT_TRUE(bot._viu_olhar);
  EXPECT_GT(raiz->vida->revoadas, bot._revoadas_antes);
}

TEST_F(BotTesteTest, AmbientLifeChecksNameWhatDidNotHappen) {
  struct Caso {
    std::string nome;
    int fase;
    std::function<void(VeskMain&, BotTeste&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"sem fauna", 60, [](VeskMain& r, BotTeste&) { sem_fauna(r); },
       "BOT_FALHA fase 60: Sem fauna pacifica para o teste\n"},
      {"bicho parado", 61, [](VeskMain& r, BotTeste& b) { r.bots->world_mobs[size_t(b._alvo_idx)].parado_teste = true; },
       "BOT_FALHA fase 61: Fauna nao pulou\n"},
      {"passaros parados", 61, [](VeskMain& r, BotTeste&) { r.vida->set_process(false); },
       "BOT_FALHA fase 61: Passaro nao levantou voo com o heroi perto\n"},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(60);
    if (c.fase == 61) ate_sair(bot, 60, 1.0);
    ASSERT_EQ(bot._fase, c.fase) << c.nome << erros;
    c.estragar(*raiz, bot);
    ate_sair(bot, c.fase, 9.5);
    EXPECT_EQ(erros, c.falha) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_11"), std::string::npos) << c.nome;
  }
}

}  // namespace
