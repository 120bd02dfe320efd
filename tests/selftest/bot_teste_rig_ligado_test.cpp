// The rigged figures phase with the rigged-characters switch on: the hero's steps, the monster
// row with the troll's three-timed blow and death, and the quadrupeds.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_player.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/scenery/modelos_glb.h"
#include "src/selftest/bot_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

const BonecoVesk* figura_de(const Criatura& c) {
  const auto* f = dynamic_cast<const BonecoFigura*>(c.node.get());
  return f && f->existe() ? f->boneco() : nullptr;
}

class RigLigadoTest : public BotTesteTest {
 protected:
  BotTeste& iniciar_rigado() {
    VeskMain& r = iniciar({"--bot", "--bot_fase=260", "--personagens_glb"});
    EXPECT_TRUE(ModelosGlb::personagens);
    return *r._robo;
  }
  // Frames until the verifier reaches `etapa`, fails or leaves the phase; output is added.
  void ate_etapa(BotTeste& bot, int etapa, double limite) {
    ate_sair(bot, 260, limite, [&] { return bot._rg_etapa >= etapa; });
  }
};

TEST_F(RigLigadoTest, TheHerosStepsAndTheCrowdsModelsPass) {
  BotTeste& bot = iniciar_rigado();
  ate_etapa(bot, 6, 15.0);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(bot._rg_etapa, 6);
  EXPECT_EQ(raiz->player_node->rig->id, "heroi_paladin");
  EXPECT_NE(bot._rg_info.find(" | vocacoes [\"heroi_novato\", \"heroi_knight\", \"heroi_paladin\", \"heroi_druid\", "
                              "\"heroi_sorcerer\"] | outfit Hunter f/m ok | bots=28 npcs="),
            std::string::npos)
      << bot._rg_info;
  for (const char* nota : {"\"Carlos:outfit_citizen_m\"", "\"Aldous:outfit_mage_m\"", "\"Zilda:base_humanoide_f\""})
    EXPECT_NE(bot._rg_info.find(nota), std::string::npos) << nota << " em " << bot._rg_info;
}

// Four rightly rigged NPCs are one too few: the others lose their figures just before the count.
TEST_F(RigLigadoTest, FourRiggedNpcsFailTheCrowdStep) {
  BotTeste& bot = iniciar_rigado();
  ate_etapa(bot, 5, 12.0);
  ASSERT_EQ(bot._rg_etapa, 5) << erros;
  int certos = 0;
  for (Criatura& c : raiz->bots->world_mobs) {
    const BonecoVesk* b = figura_de(c);
    if (!c.is_npc || !b || !b->usa_rig() || b->rig->modelo_id != RigPersonagem::id_npc(b->actor_name)) continue;
    if (++certos > 4) c.node.reset();
  }
  ASSERT_GT(certos, 4);
  ate_etapa(bot, 6, 1.0);
  EXPECT_EQ(erros, "BOT_FALHA fase 260: NPCs rigados: 4\n");
  EXPECT_EQ(bot._rg_etapa, 5);
}

TEST_F(RigLigadoTest, MonstersAndQuadrupedsStrikeReactAndDieBeforeTheirCorpses) {
  BotTeste& bot = iniciar_rigado();
  bot._rg_etapa = 90;
  ate_sair(bot, 260, 60.0);
  const std::string& todas = saida;
  ASSERT_EQ(erros, "");
  EXPECT_NE(todas.find("BOT_STEP_M11_9 monstros rigados rigados=13/13 | golpe [\"attack_prep\", \"attack_hit\", "
                       "\"attack_recover\"] impacto_erro="),
            std::string::npos)
      << todas;
  EXPECT_NE(todas.find("BOT_STEP_M11_10 quadrupedes rigados olho_318="), std::string::npos) << todas;
  EXPECT_NE(todas.find(" | golpe 3 tempos ok | hit ok | ovelha death "), std::string::npos) << todas;
  EXPECT_NE(todas.find("BOT_OK fase 260 (M11.7)\n"), std::string::npos) << todas;
  EXPECT_EQ(bot._fase, BotTeste::FASE_FIM);
}

TEST_F(RigLigadoTest, AStoppedIdleClipFailsTheStandingPose) {
  BotTeste& bot = iniciar_rigado();
  ate_etapa(bot, 1, 2.0);
  ASSERT_EQ(bot._rg_etapa, 1) << erros;
  raiz->player_node->rig->anim->stop();
  ate_etapa(bot, 2, 2.0);
  EXPECT_EQ(erros, "BOT_FALHA fase 260: Parado sem idle (idle)\n");
  EXPECT_EQ(bot._rg_etapa, 1);
}

TEST_F(RigLigadoTest, AQuadrupedThatNeverSniffsFailsAfterEightSeconds) {
  BotTeste& bot = iniciar_rigado();
  bot._rg_etapa = 90;
  ate_etapa(bot, 98, 40.0);
  ASSERT_EQ(bot._rg_etapa, 98) << erros;
  BonecoVesk* cervo = bot._rg_figura(bot._rgq, 311);
  ASSERT_TRUE(cervo && cervo->rig);
  cervo->rig->_farejar_em = 1000.0f;
  cervo->rig->tocar("idle");
  ate_etapa(bot, 99, 10.0);
  EXPECT_EQ(erros.rfind("BOT_FALHA fase 260: Quadrupede parado nao farejou em 8 s ({ ", 0), 0u) << erros;
  EXPECT_EQ(erros.find("311"), std::string::npos) << erros;
  EXPECT_EQ(bot._rg_etapa, 98);
}

}  // namespace
