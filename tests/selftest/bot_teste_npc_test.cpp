// The NPC, quest and door phases on the shipped island: each passes as the island comes, and a
// spoiled shop, quest, lever, chest, save, door or door mesh fails the check that reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fases.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// One row of a table for the NPC or the door phase. estragar changes the world once the bot is set
// up and before its first frame, so the phase meets the spoiled state from the start. falha holds
// the message without the "BOT_FALHA fase N: " prefix and the line end, which the tests add.
struct Caso {
  std::string nome;
  std::function<void(VeskMain&)> estragar;
  std::string falha;  // "" when the phase passes
};

TEST_F(BotTesteTest, NpcPhaseTradesFinishesTheQuestsAndSavesThemOrNamesTheSpoiledStep) {
  const Caso casos[] = {
      {"ilha como vem", [](VeskMain&) {}, ""},
      {"Ozu sem loja", [](VeskMain& r) { r.janela_npc->lojas.erase("200"); }, "Trade nao abriu"},
      // The phase buys at the price the shop shows, not at one of its own.
      {"pocao de Ozu mais cara",
       [](VeskMain& r) {
         // Each changed level is set back into the one that holds it: the potion into "sells",
         // "sells" into the shop, the shop into lojas under "200". This way the price of 16
         // reaches the window's table without relying on the getters handing out shared data.
         eng::Dict loja = r.janela_npc->lojas.get_dict("200");
         eng::Array vende = loja.get_array("sells");
         eng::Dict pocao = vende[0].to_dict();
         pocao.set("price", 16);
         vende.set(0, pocao);
         loja.set("sells", vende);
         r.janela_npc->lojas.set("200", loja);
       },
       "Nao comprou a pocao"},
      {"entrega ja feita", [](VeskMain& r) { r.estado->quests.set("patas_do_borin", MotorQuests::CONCLUIDA); },
       "Quest de entrega nao comecou"},
      {"alavanca ja puxada",
       [](VeskMain& r) {
         // The id comes from the lever's tile, so the case doesn't depend on how the data names
         // the lever. Only the "alavanca:" state is set; the lever itself isn't pulled.
         const std::string id = r.quests->alavanca_em({32182, 32145, 11}).get_string("id");
         r.estado->quests.set("alavanca:" + id, 1);
       },
       "Porta da Orrenhall deveria comecar travada"},
      {"bau trancado ja aberto", [](VeskMain& r) { r.estado->quests.set("bau:bau_trancado", 1); },
       "Bau trancado nao abriu com a chave"},
      {"save sob um arquivo", [](VeskMain& r) { AcessoTeste::save_path(r) = "/dev/null/heroi.json"; },
       "Quests nao foram salvas"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(90);
    c.estragar(*raiz);
    // Read before the frame, because the phase changes the class on its way and has to give this
    // one back.
    const std::string voc = raiz->estado->vocacao;
    // A single frame runs the whole phase: afterwards the bot is either in phase 95 or still in 90
    // with one failure line.
    passos(DT);
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      // The text stops after the opening quote, so the diary must list at least one entry, but
      // which one comes first is left open.
      EXPECT_NE(saida.find("BOT_STEP_18 npc_trade_quests_ok diario=[\""), std::string::npos) << saida;
      EXPECT_EQ(AcessoTeste::fase(bot), 95) << c.nome;
      // The promotion test gives back the class; the quests and chests keep what they gave.
      EXPECT_EQ(raiz->estado->vocacao, voc) << c.nome;
      EXPECT_EQ(raiz->quests->estagio("ratos_do_celeiro"), MotorQuests::CONCLUIDA);
      EXPECT_EQ(raiz->estado->contar(2385), 1);
      EXPECT_FALSE(raiz->janela_npc->aberta());
    } else {
      EXPECT_EQ(bot_teste::linhas_falha(erros), "BOT_FALHA fase 90: " + c.falha + "\n") << c.nome;
      EXPECT_EQ(saida.find("BOT_STEP_18"), std::string::npos) << c.nome;
      EXPECT_EQ(AcessoTeste::fase(bot), 90) << c.nome;
    }
  }
}

TEST_F(BotTesteTest, DoorPhaseOpensClosesAndUnlocksOrNamesTheSpoiledDoor) {
  const Caso casos[] = {
      {"ilha como vem", [](VeskMain&) {}, ""},
      {"porta trancada ja aberta",
       [](VeskMain& r) {
         // The hero is put on the tile beside the door, x 32064 against 32065, and gets item 205
         // before the two uses. The phase then starts with the door already open, and its check
         // for a locked door is the one that trips.
         r.teleport_player({32064, 32225, 7});
         r.estado->adicionar(205, 1);
         r.usar_porta({32065, 32225, 7});
         r.usar_porta({32065, 32225, 7});
       },
       "Porta trancada abriu sem chave"},
      {"monstro na porta",
       [](VeskMain& r) {
         // The creature is taken by reference, so the edits land in the world's own list. Its home
         // moves along with it, and cooldowns of 1e9 keep it from walking or striking, so it still
         // occupies the door tile when the phase tries to close the door.
         Criatura& c = r.bots->world_mobs[size_t(r.bots->find_nearest_mob({32058, 32266, 7}, 200))];
         c.grid = c.home = {32058, 32266, 7};
         c.move_cd = c.atk_cd = 1e9;
       },
       "Porta nao fechou"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(95);
    c.estragar(*raiz);
    passos(DT);
    MapaVesk& mapa = *raiz->mapa;
    if (c.falha.empty()) {
      EXPECT_EQ(erros, "") << c.nome;
      EXPECT_NE(saida.find("BOT_STEP_19 portas_ok abrir fechar ocupada esbarrar rota trancada (bots abriram "),
                std::string::npos)
          << saida;
      EXPECT_EQ(AcessoTeste::fase(bot), 96);
      // Both doors end closed, yet the second can still be opened: unlocking it outlasts closing
      // it again.
      EXPECT_TRUE(mapa.porta_fechada(32058, 32266, 7));
      EXPECT_TRUE(mapa.porta_fechada(32065, 32225, 7));
      EXPECT_TRUE(mapa.porta_abrivel(32065, 32225, 7, false));
      EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
    } else {
      // Here the whole error output must match, so any extra error line fails the case; the NPC
      // test compares only what linhas_falha returns.
      EXPECT_EQ(erros, "BOT_FALHA fase 95: " + c.falha + "\n") << c.nome;
      EXPECT_EQ(saida.find("BOT_STEP_19"), std::string::npos) << c.nome;
    }
  }
}

}  // namespace
