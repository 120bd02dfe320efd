// The hero's life phases on the shipped island: the monster AI reached through the combat
// phases, poison, death and respawn, corpses and their loot, equipment and item use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/combat/bots_vida.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;

// Through the chain the combat phases leave the wolf pack fighting the hero, and the AI phase
// takes the same wolf: it must still be seen alerting, winding up and striking.
TEST_F(BotTesteTest, AiPhaseReachedThroughTheCombatPhasesSeesTheAlert) {
  BotTeste& bot = iniciar_bot(30);
  for (int f : {30, 31, 32, 33}) ate_sair(bot, f, 15.0);
  ASSERT_EQ(bot._fase, 40) << erros;
  std::vector<size_t> na_luta;
  for (size_t i = 0; i < raiz->bots->world_mobs.size(); ++i)
    if (raiz->bots->world_mobs[i].alvo.tipo == AlvoIa::Tipo::heroi) na_luta.push_back(i);
  EXPECT_GT(na_luta.size(), 1u);  // the situation that hid the alert
  ate_sair(bot, 40, 1.0);
  ASSERT_EQ(bot._fase, 41) << erros;
  for (size_t i : na_luta) {
    const Criatura& c = raiz->bots->world_mobs[i];
    EXPECT_EQ(c.estado, "calmo") << i;
    EXPECT_EQ(c.grid, c.home) << i;
  }
  ate_sair(bot, 41, 15.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(bot._fase, 42);
  EXPECT_NE(saida.find("BOT_STEP_5 ia_monstro_ok "), std::string::npos) << saida;
}

}  // namespace
