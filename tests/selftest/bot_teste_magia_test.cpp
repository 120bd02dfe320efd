// The area, spell, ammunition and world-save phases on the shipped island: each passes as the
// island comes, and a spoiled weakness, boss, stun, spell price, teacher, arrow weight or world
// save fails the check that reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/game/vesk_main.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fases.h"

namespace {

using bot_teste::linhas_falha;
using bot_teste::sem_monstros;

struct Caso {
  std::string nome;
  int fase;  // the phase whose state is spoiled once it is reached
  std::function<void(VeskMain&)> estragar;
  std::string falha;  // the start of the failure line; "" when the phases pass
};

class FaseMagiaTest : public bot_teste::FasesTest {
 protected:
  // Starts at `inicio`, spoils the state once `c.fase` is reached, and runs until the verifier
  // reaches `fim` or fails; `passou` is the start of the result line a failed case must not print.
  void rodar_caso(const Caso& c, int inicio, int fim, const std::string& passou) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(inicio);
    ate_fase(bot, c.fase, 10.0);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz);
    ate_fase(bot, fim, 10.0);
    const std::string falhas = linhas_falha(erros);
    if (c.falha.empty()) {
      EXPECT_EQ(falhas, "") << c.nome;
      EXPECT_EQ(AcessoTeste::fase(bot), fim) << c.nome;
    } else {
      EXPECT_EQ(falhas.substr(0, c.falha.size()), c.falha) << c.nome << ": " << falhas;
      EXPECT_EQ(falhas.find('\n'), falhas.size() - 1) << c.nome;
      EXPECT_TRUE(AcessoTeste::falhou(bot)) << c.nome;
      EXPECT_EQ(saida.find(passou), std::string::npos) << c.nome;
    }
  }
};

// No monster now and none spawning where the hero is sent.
void nenhum_monstro(VeskMain& r) {
  sem_monstros(r);
  r.mapa->spawns_all.clear();
}

// The stun is gone and the hero is sent away again.
void sem_stun(VeskMain& r) {
  r.estado->status.clear();
  r.andar_ate({r.player_grid.x - 3, r.player_grid.y});
}

TEST_F(FaseMagiaTest, AreaPhasesPassAndRestoreTheCreatureOrNameTheSpoiledRule) {
  const Caso casos[] = {
      {"ilha como vem", 100, [](VeskMain&) {}, ""},
      {"sem monstros", 100, nenhum_monstro, "BOT_FALHA fase 100: Sem monstro para o teste de area\n"},
      {"rato sem fraqueza", 100, [](VeskMain& r) { AcessoTeste::creature_defs(*r.mapa)[309].erase("weakness"); },
       "BOT_FALHA fase 100: Fraqueza melee deveria dar 15 (hp 990)\n"},
      {"chefe sem fases", 100, [](VeskMain& r) { AcessoTeste::creature_defs(*r.mapa)[316].erase("boss"); },
       "BOT_FALHA fase 100: Fase 1 do chefe nao entrou: {}\n"},
      {"urso sem area", 100, [](VeskMain& r) { AcessoTeste::creature_defs(*r.mapa)[308].erase("area_attack"); },
       "BOT_FALHA fase 101: Bear nao usou a area com stun (avisos 0 golpes 0 stun false estado "},
      {"sem stun", 102, sem_stun, "BOT_FALHA fase 102: Heroi andou atordoado\n"},
  };
  for (const Caso& c : casos) {
    rodar_caso(c, 100, 103, "BOT_STEP_21");
    if (!c.falha.empty()) continue;
    EXPECT_NE(saida.find("BOT_STEP_21 area_fraqueza_chefe_stun_ok avisos="), std::string::npos) << saida;
    BotTeste& bot = robo(*raiz);
    const Criatura& mob = raiz->bots->world_mobs[size_t(AcessoTeste::a_mob(bot))];
    EXPECT_EQ(mob.type_id, AcessoTeste::a_tipo_orig(bot));
    EXPECT_EQ(mob.name, AcessoTeste::a_nome_orig(bot));
    EXPECT_EQ(mob.estado, "calmo");
    EXPECT_TRUE(raiz->estado->status.empty());
    EXPECT_EQ(raiz->player_grid, AcessoTeste::a_g0(bot));
  }
}

TEST_F(FaseMagiaTest, SpellPhaseTeachesCastsAndSavesOrNamesTheSpoiledSpell) {
  const Caso casos[] = {
      {"ilha como vem", 103, [](VeskMain&) {}, ""},
      {"raio ja sabido", 103, [](VeskMain& r) { r.estado->magias.push_back("raio_energia"); },
       "BOT_FALHA fase 103: Magias iniciais erradas: [\"cura_leve\", \"raio_energia\"]\n"},
      {"Ostrevin nao ensina", 103, [](VeskMain& r) { AcessoTeste::creature_defs(*r.mapa)[202].erase("teaches_spells"); },
       "BOT_FALHA fase 103: Cedric nao listou as magias: "},
      {"raio mais barato", 103, [](VeskMain& r) { r.magias->defs.get_dict("raio_energia").set("preco", 100); },
       "BOT_FALHA fase 103: Nao aprendeu/pagou o Raio de Energia\n"},
      {"sem monstros", 103, nenhum_monstro, "BOT_FALHA fase 103: Sem monstro para as magias\n"},
  };
  for (const Caso& c : casos) {
    rodar_caso(c, 103, 104, "BOT_STEP_22");
    if (!c.falha.empty()) continue;
    EXPECT_NE(saida.find("BOT_STEP_22 magias_runas_ok lancadas="), std::string::npos) << saida;
    EXPECT_NE(saida.find(" ml=3 magias=[\"cura_leve\", \"raio_energia\", \"onda_choque\", \"lentidao\", \"lanca_chamas\"]\n"),
              std::string::npos)
        << saida;
    EXPECT_FALSE(raiz->alvo->tem_alvo());
  }
}

TEST_F(FaseMagiaTest, AmmunitionAndWorldSavePhasesPassOrNameTheSpoiledWeightOrSave) {
  const Caso casos[] = {
      {"ilha como vem", 104, [](VeskMain&) {}, ""},
      {"flecha mais leve", 104, [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2544].set("weight", 0.5); },
       "BOT_FALHA fase 104: Peso nao caiu com a flecha ("},
      {"ouro sem peso", 104, [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2148].set("weight", 0.0); },
       "BOT_FALHA fase 104: Pegou loot sobrecarregado\n"},
      {"mundo sem onde salvar", 105, [](VeskMain& r) { AcessoTeste::save_path(r) = "/dev/null/heroi.json"; },
       "BOT_FALHA fase 105: salvar_mundo falhou\n"},
  };
  for (const Caso& c : casos) {
    rodar_caso(c, 104, 106, c.fase == 104 ? "BOT_STEP_23" : "BOT_STEP_24");
    if (!c.falha.empty()) continue;
    EXPECT_NE(saida.find("BOT_STEP_23 municao_capacidade_ok flechas=30 peso="), std::string::npos) << saida;
    EXPECT_NE(saida.find("BOT_STEP_24 mundo_salvo_ok explorados="), std::string::npos) << saida;
    EXPECT_TRUE(raiz->mapa->porta_fechada(32058, 32266, 7));
    EXPECT_TRUE(raiz->estado->kit_dado.empty());
    EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
  }
}

}  // namespace
