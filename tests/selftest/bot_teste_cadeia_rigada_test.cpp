// The chain's phases with the rigged-characters switch on, where a rigged body differs from a
// procedural or static one: a death clip before the corpse, a hero without blink eyes, skins and
// socket merges drawn apart, rigged monsters in place of static model bodies.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using bot_teste::linhas_falha;
using bot_teste::sem_monstros;

class CadeiaRigadaTest : public BotTesteTest {
 protected:
  // A root under the verifier with rigged characters, started at `fase` under an interface root
  // as in the program, so that the phases that click a window find it laid out; no output
  // caught yet.
  BotTeste& iniciar_rigado(int fase) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(fase, {"--personagens_glb"});
    EXPECT_TRUE(ModelosGlb::personagens);
    EXPECT_TRUE(raiz->player_node->usa_rig());
    return bot;
  }
};

struct CasoCorpo {
  const char* nome;
  bool sem_corpo;     // the death timer never lays the corpse
  const char* falha;  // expected failure lines, "" for none
};

const CasoCorpo CASOS_CORPO[] = {
    {"corpo depois da morte", false, ""},
    {"morte sem corpo", true, "BOT_FALHA fase 45: Monstro morto nao deixou corpo\n"},
};

// The killed monster is rigged: its corpse comes only after the death clip, and the loot phase
// waits that long before it asks for it, still failing when none comes.
TEST_F(CadeiaRigadaTest, CorpsePhaseWaitsOutTheDeathClip) {
  for (const CasoCorpo& caso : CASOS_CORPO) {
    SCOPED_TRACE(caso.nome);
    BotTeste& bot = iniciar_rigado(44);
    ate_sair(bot, 44, 1.0);
    ASSERT_EQ(AcessoTeste::fase(bot), 45) << erros;
    const int idx = AcessoTeste::morto_idx(bot);
    ASSERT_GE(idx, 0);
    Criatura& morto = raiz->bots->world_mobs[size_t(idx)];
    const BonecoVesk* b = AcessoTeste::boneco_de(morto);
    ASSERT_TRUE(b && b->usa_rig()) << morto.name;
    const int antes = raiz->corpos->quantidade();
    ate_sair(bot, 45, 0.7, [&] { return AcessoTeste::timer(bot) > 0.65; });
    const float clipe = b->rig->dur_morte;
    EXPECT_GT(clipe, 0.6f) << "a clip longer than the procedural wait";
    EXPECT_EQ(raiz->corpos->quantidade(), antes) << "no corpse while the death clip plays";
    // No other creature may die or be dying meanwhile, so that only this kill can lay a corpse.
    sem_monstros(*raiz);
    for (Criatura& c : raiz->bots->world_mobs)
      if (&c != &morto) c.morte_pendente = false;
    if (caso.sem_corpo) morto.morte_pendente = false;
    ate_sair(bot, 45, 4.0);
    EXPECT_EQ(linhas_falha(erros), caso.falha);
    if (*caso.falha) {
      EXPECT_NEAR(AcessoTeste::timer(bot), 0.6 + clipe, 0.05) << "asked once the clip and the wait are over";
      continue;
    }
    EXPECT_EQ(AcessoTeste::fase(bot), 46);
    EXPECT_EQ(raiz->corpos->quantidade(), antes + 1);
  }
}

// A rigged hero has no blink eyes: the ambient-life phase passes without blinks, and a blink
// counted on it fails.
TEST_F(CadeiaRigadaTest, EyelessRiggedHeroMustNotBlink) {
  for (int piscadas : {0, 1}) {
    SCOPED_TRACE(piscadas);
    BotTeste& bot = iniciar_rigado(60);
    EXPECT_TRUE(AcessoTeste::olhos_pisca(*raiz->player_node).empty());
    ate_sair(bot, 60, 1.0);
    ASSERT_EQ(AcessoTeste::fase(bot), 61) << erros;
    raiz->player_node->piscadas += piscadas;
    ate_sair(bot, 61, 12.0);
    if (piscadas == 0) {
      EXPECT_EQ(linhas_falha(erros), "");
      EXPECT_NE(saida.find(" piscadas=0 pesos="), std::string::npos) << saida;
    } else {
      EXPECT_EQ(linhas_falha(erros), "BOT_FALHA fase 61: Heroi sem olhos de piscar piscou 1 vezes\n");
    }
  }
}

struct CasoMescla {
  const char* nome;
  bool peca, visivel;  // a piece put on the empty back socket after the merge, and whether it shows
  const char* falha;   // start of the expected failure line, "" for none
};

const CasoMescla CASOS_MESCLA[] = {
    {"como o jogo monta", false, false, ""},
    {"peca desenhada fora da mescla", true, true, "BOT_FALHA fase 180: Aventureiro: peca solta desenhada (Rig/"},
    {"peca escondida sem mescla", true, false, "BOT_FALHA fase 180: Aventureiro: soquete costas sem malha mesclada\n"},
};

// The figure-merge phase with a rigged hero and rigged crowds: skins and socket merges pass, and
// a piece left unmerged on a socket is caught, drawn or not.
TEST_F(CadeiaRigadaTest, MergePhaseTakesRiggedSkinsAndSocketMerges) {
  for (const CasoMescla& caso : CASOS_MESCLA) {
    SCOPED_TRACE(caso.nome);
    BotTeste& bot = iniciar_rigado(180);
    ate_sair(bot, 180, 1.0, [&] { return AcessoTeste::b_etapa(bot) == 1; });
    eng::Node3D* costas = raiz->player_node->sock_costas;
    ASSERT_EQ(costas->child_count(), 0);
    if (caso.peca) {
      auto* p = costas->make_child<eng::MeshInstance3D>("Solta", std::make_shared<eng::BoxMesh>(eng::Vec3(0.1f)));
      if (!caso.visivel) p->hide();
    }
    ate_sair(bot, 180, 3.0);
    if (*caso.falha) {
      EXPECT_EQ(linhas_falha(erros).substr(0, std::string(caso.falha).size()), caso.falha);
      continue;
    }
    EXPECT_EQ(linhas_falha(erros), "");
    EXPECT_EQ(AcessoTeste::fase(bot), 190);
    EXPECT_NE(saida.find(" calca_recolore=sem_calca"), std::string::npos) << saida;
  }
}

// The static models phase with every listed monster rigged: none wears a static model, the
// rigged ones count in their place, and the switch check builds its trolls without rigs and
// leaves the rigs on.
TEST_F(CadeiaRigadaTest, StaticModelsPhaseTakesRiggedMonstersInTheirPlace) {
  BotTeste& bot = iniciar_rigado(240);
  ate_sair(bot, 240, 5.0);
  EXPECT_EQ(linhas_falha(erros), "");
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_NE(saida.find(" | monstros com .glb=0 (0 tipos) | "), std::string::npos) << saida;
  EXPECT_NE(saida.find(" | chave procedural=ok\n"), std::string::npos) << saida;
  EXPECT_TRUE(ModelosGlb::personagens);
  int rigados = 0;
  for (const Criatura& c : raiz->bots->world_mobs) {
    const BonecoVesk* b = AcessoTeste::boneco_de(c);
    rigados += b && !c.is_npc && b->usa_rig() && ModelosGlb::MONSTRO().contains(c.type_id);
  }
  EXPECT_GE(rigados, 10);
}

}  // namespace
