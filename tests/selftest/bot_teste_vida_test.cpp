// The hero's life phases on the shipped island: the monster AI reached through the combat
// phases, poison, death and respawn, corpses and their loot, equipment and item use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/painel_inventario.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using bot_teste::sem_monstros;

// The life phases start where the fury phase leaves the hero: poisoned, its HP noted.
class FaseVidaTest : public BotTesteTest {
 protected:
  BotTeste& iniciar_vida(int fase, double veneno_s = 5.0) {
    BotTeste& bot = iniciar_bot(fase);
    raiz->estado->aplicar_status("poison", veneno_s, 7);
    AcessoTeste::hp_antes_ia(bot) = raiz->estado->hp;
    return bot;
  }
  // Steps the phases in order from the verifier's current one up to (not into) `ate`.
  void correr_ate(BotTeste& bot, int ate) {
    while (AcessoTeste::fase(bot) != ate && !AcessoTeste::falhou(bot) && AcessoTeste::fase(bot) != BotTeste::FASE_FIM) {
      const int f = AcessoTeste::fase(bot);
      ate_sair(bot, f, 15.0);
      if (AcessoTeste::fase(bot) == f) break;
    }
  }
};

// Through the chain the combat phases leave the wolf pack fighting the hero, and the AI phase
// takes the same wolf: it must still be seen alerting, winding up and striking.
TEST_F(BotTesteTest, AiPhaseReachedThroughTheCombatPhasesSeesTheAlert) {
  BotTeste& bot = iniciar_bot(30);
  for (int f : {30, 31, 32, 33}) ate_sair(bot, f, 15.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 40) << erros;
  std::vector<size_t> na_luta;
  for (size_t i = 0; i < raiz->bots->world_mobs.size(); ++i)
    if (raiz->bots->world_mobs[i].alvo.tipo == AlvoIa::Tipo::heroi) na_luta.push_back(i);
  EXPECT_GT(na_luta.size(), 1u);  // the situation that hid the alert
  ate_sair(bot, 40, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 41) << erros;
  for (size_t i : na_luta) {
    const Criatura& c = raiz->bots->world_mobs[i];
    EXPECT_EQ(c.estado, "calmo") << i;
    EXPECT_EQ(c.grid, c.home) << i;
  }
  ate_sair(bot, 41, 15.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 42);
  EXPECT_NE(saida.find("BOT_STEP_5 ia_monstro_ok "), std::string::npos) << saida;
}

TEST_F(FaseVidaTest, LifePhasesPassOnTheIslandFromPoisonToItemUse) {
  BotTeste& bot = iniciar_vida(43);
  correr_ate(bot, 60);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 60);
  const EstadoJogador& e = *raiz->estado;
  for (const std::string& linha :
       {eng::format("BOT_STEP_7 veneno_morte_renascer_save_ok level=%d club=", e.level),
        std::string("BOT_STEP_8 corpo_loot_ok fresco->ossos->some, pegar_tudo na mochila\n"),
        eng::format("BOT_STEP_9 inventario_paperdoll_ok atk=16 def="),
        std::string("BOT_STEP_10 itens_uso_ok pocao comida antidoto tocha\n")})
    EXPECT_NE(saida.find(linha), std::string::npos) << linha << "\n" << saida;
  EXPECT_EQ(e.mortes, 1);
  EXPECT_GE(e.level, 3);
  EXPECT_FALSE(raiz->heroi_morto());
  EXPECT_FALSE(raiz->inv->visible());
  EXPECT_FALSE(e.tocha_acesa);
  EXPECT_EQ(raiz->corpos->corpo(AcessoTeste::corpo_id(bot)), nullptr);
  EXPECT_TRUE(eng::files::exists(AcessoTeste::save_path(*raiz)));
}

TEST_F(FaseVidaTest, EachLifeCheckNamesTheStateItFoundBroken) {
  struct Caso {
    std::string nome;
    int fase;        // where the state is spoiled, once the phases before it have passed
    double veneno_s; // the poison the phase before leaves
    std::function<void(VeskMain&, BotTeste&)> estragar;
    std::string falha;
  };
  const auto nada = [](VeskMain&, BotTeste&) {};
  const Caso casos[] = {
      {"sem veneno", 43, 5.0, [](VeskMain& r, BotTeste&) { r.estado->status.clear(); },
       "BOT_FALHA fase 43: Veneno nao tirou vida"},
      {"veneno curto", 43, 2.2, nada, "BOT_FALHA fase 43: Status de veneno sumiu cedo"},
      {"sem tela de morte", 43, 5.0, [](VeskMain& r, BotTeste&) { r.vizinhos.mostrar_morte = nullptr; },
       "BOT_FALHA fase 43: Tela 'You are dead' nao apareceu"},
      {"botao de renascer solto", 43, 5.0, [](VeskMain& r, BotTeste&) { r.hud->confirmou_morte.disconnect_all(); },
       "BOT_FALHA fase 43: Heroi nao renasceu"},
      {"save sem lugar", 43, 5.0,
       [](VeskMain& r, BotTeste&) {
         eng::files::write_text("user://arquivo", "x");
         AcessoTeste::save_path(r) = "user://arquivo/save.json";
       },
       "BOT_FALHA fase 43: Save nao foi gravado em user://arquivo/save.json"},
      {"sem monstros", 44, 5.0, [](VeskMain& r, BotTeste&) { sem_monstros(r); },
       "BOT_FALHA fase 44: Sem monstro visivel para o teste de corpo"},
      {"morte sem corpo", 44, 5.0, [](VeskMain& r, BotTeste&) { r.vizinhos.criar_corpo = nullptr; },
       "BOT_FALHA fase 45: Monstro morto nao deixou corpo"},
      {"corpo rejuvenesce", 46, 5.0,
       [](VeskMain& r, BotTeste& b) { r.corpos->corpo(AcessoTeste::corpo_id(b))->t = 0.0; },
       "BOT_FALHA fase 46: Corpo nao virou ossos"},
      // The corpses stand still once the bones show, so the aged-out bones are never taken away.
      {"ossos eternos", 46, 5.0, [](VeskMain& r, BotTeste&) { r.corpos->set_process(false); },
       "BOT_FALHA fase 47: Corpo nao sumiu no fim"},
      {"katana fraca", 50, 5.0, [](VeskMain& r, BotTeste&) { AcessoTeste::item_defs(*r.mapa)[2412].set("attack", 10); },
       "BOT_FALHA fase 50: Ataque nao veio da Katana (10)"},
      {"inventario ja aberto", 50, 5.0, [](VeskMain& r, BotTeste&) { r.inv->show(); },
       "BOT_FALHA fase 50: Painel de inventario nao abriu"},
      {"pocao sem cura", 51, 5.0, [](VeskMain& r, BotTeste&) { AcessoTeste::item_defs(*r.mapa)[8704].set("heal", 0); },
       "BOT_FALHA fase 51: Pocao nao curou (20)"},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_vida(43, c.veneno_s);
    correr_ate(bot, c.fase);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz, bot);
    correr_ate(bot, 60);
    EXPECT_NE(erros.find(c.falha + "\n"), std::string::npos) << c.nome << ": " << erros;
    EXPECT_EQ(erros.find("BOT_FALHA"), erros.rfind("BOT_FALHA")) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
  }
}

}  // namespace
