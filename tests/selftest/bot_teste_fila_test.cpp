// The counter-queue phase on the shipped island: the watch passes with two served and two
// waiting, and each spoiled record trips the check that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "src/combat/bots_vida.h"
#include "src/selftest/bot_teste.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;

// Finds the first player bound to `npc` with the given role: 1 is served at the counter, 2 waits
// in the queue. A miss is recorded with ADD_FAILURE because a fatal assertion cannot be used in a
// function that returns a value; the first player is then returned just to have a valid reference.
BotJogador& com_papel(VeskMain& r, int npc, int papel) {
  for (BotJogador& b : r.bots->bot_players)
    if (b.npc == npc && b.npc_papel == papel) return b;
  ADD_FAILURE() << "nobody with role " << papel;
  return r.bots->bot_players.front();
}

// The n-th simulated player that is no volunteer; those stand still, away from the NPC.
BotJogador& de_fora(VeskMain& r, const BotTeste& bot, int n = 0) {
  for (size_t i = 0; i < r.bots->bot_players.size(); ++i) {
    // v_bots holds indices into bot_players, so the loop's own index is what gets looked up.
    if (std::find(AcessoTeste::v_bots(bot).begin(), AcessoTeste::v_bots(bot).end(), int(i)) !=
        AcessoTeste::v_bots(bot).end())
      continue;
    // `n` falls only for players outside the test. With n = 1 the first outsider lowers it to 0
    // and the second is returned.
    if (n-- == 0) return r.bots->bot_players[i];
  }
  ADD_FAILURE() << "no player outside the test";
  return r.bots->bot_players.front();
}

// Valid only after the set-up frame, which chooses the NPC whose index is read here.
eng::Vec3i npc_tile(VeskMain& r, const BotTeste& bot) {
  return r.bots->world_mobs[size_t(AcessoTeste::v_npc(bot))].grid;
}

class FaseFilaTest : public BotTesteTest {
 protected:
  // The phase started and its set-up frame run.
  BotTeste& preparado() {
    BotTeste& bot = iniciar_bot(200);
    passos(raiz_teste::DT);
    // Stage 1 means the volunteers are chosen and the watch has begun. The check is not fatal,
    // since a reference must be returned, so callers look at `erros` where it matters.
    EXPECT_EQ(AcessoTeste::v_etapa(bot), 1) << erros;
    return bot;
  }
};

TEST_F(FaseFilaTest, TenVolunteersFourAcceptedAndTheTurnPassesOnTheIsland) {
  BotTeste& bot = preparado();
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::v_bots(bot).size(), 10u);
  // Four is two at the counter plus two in the queue; the other six of the ten are turned away.
  EXPECT_EQ(AcessoTeste::v_aceitos(bot), 4);
  const Criatura& npc = raiz->bots->world_mobs[size_t(AcessoTeste::v_npc(bot))];
  EXPECT_TRUE(npc.is_npc);
  EXPECT_EQ(npc.node->nome(), "Ozu");
  // Volunteers start between 6 and 9 tiles from the NPC, outside its ring, so they have to walk
  // there before they can trade.
  for (int i : AcessoTeste::v_bots(bot)) {
    const BotJogador& b = raiz->bots->bot_players[size_t(i)];
    const int d = distancia_grade(b.grid, npc.grid);
    EXPECT_GE(d, 6) << i;
    EXPECT_LE(d, 9) << i;
  }
  ate_sair(bot, 200, 23.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 210);
  EXPECT_EQ(AcessoTeste::v_etapa(bot), 0);
  EXPECT_NE(saida.find("BOT_STEP_M10_19 npc=Ozu voluntarios=10 aceitos=4 max_na_roda="), std::string::npos) << saida;
  EXPECT_LE(AcessoTeste::v_max_roda(bot), 2);
  EXPECT_LE(AcessoTeste::v_max_fila(bot), 2);
  // Two players really waited at once, so the separation was measured and not left at 99.
  EXPECT_EQ(AcessoTeste::v_max_fila(bot), 2);
  EXPECT_GE(AcessoTeste::v_min_sep(bot), 2);
  EXPECT_LT(AcessoTeste::v_min_sep(bot), 99);
  // Nobody is left frozen for the next phases.
  for (const BotJogador& b : raiz->bots->bot_players) {
    EXPECT_LT(b.step_cd, 900.0);
    EXPECT_GE(b.viagem_cd, 0.0);
    EXPECT_LE(b.viagem_cd, 40.0);
  }
}

// The counter's trades may reach the watch's count before anyone has moved up from the queue:
// the watch goes on until a queued visitor has traded.
TEST_F(FaseFilaTest, EnoughCounterTradesStillWaitForTheQueueToTurn) {
  BotTeste& bot = preparado();
  // Trades are counted from this starting value, so lowering it by 3 makes three seem done
  // already, before any queued visitor has been served.
  AcessoTeste::v_trocas0(bot) -= 3;
  ate_sair(bot, 200, 23.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 210);
  EXPECT_TRUE(AcessoTeste::v_fila_trocou(bot));
}

TEST_F(FaseFilaTest, TheSeedMakesTheSameVolunteersEveryRun) {
  // Kept as a copy, because the next line starts the phase over before the two lists are compared.
  const std::vector<int> primeiros = AcessoTeste::v_bots(preparado());
  EXPECT_EQ(AcessoTeste::v_bots(preparado()), primeiros);
}

TEST_F(FaseFilaTest, SetUpFailsWithoutAnNpcOrWithTooFewVolunteers) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"sem npc",
       [](VeskMain& r) {
         // NPCs are taken out of both the spawn list and the live creatures, so neither can supply
         // one to the phase.
         r.mapa->spawns_all.clear();
         for (Criatura& c : r.bots->world_mobs) c.is_npc = false;
       },
       "Nenhum NPC perto da loja leste"},
      {"cinco jogadores", [](VeskMain& r) { r.bots->bot_players.resize(5); }, "So achei 5 tiles para os voluntarios"},
      // Other NPCs all round leave no waiting place outside a zone: only the counter accepts.
      {"sem lugar de espera",
       [](VeskMain& r) {
         const Criatura* ozu = nullptr;
         for (const Criatura& c : r.bots->world_mobs)
           if (c.is_npc && c.node && c.node->nome() == "Ozu") ozu = &c;
         // A fatal assertion leaves only this lambda; the case then fails on its expected message
         // as well.
         ASSERT_NE(ozu, nullptr);
         // The tile is copied out before the loop: push_back may move the vector's elements and
         // leave `ozu` pointing at freed memory.
         const eng::Vec3i g = ozu->grid;
         // Offsets -4, 0 and 4 on both axes, less the centre, put eight NPCs around the counter.
         for (int oy = -4; oy <= 4; oy += 4)
           for (int ox = -4; ox <= 4; ox += 4) {
             if (ox == 0 && oy == 0) continue;
             Criatura outro;
             outro.is_npc = true;
             outro.name = "Outro";
             outro.grid = outro.home = g + eng::Vec3i(ox, oy, 0);
             r.bots->world_mobs.push_back(outro);
           }
       },
       "Aceitou 2 visitas ao mesmo NPC (esperado 4)"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(200);
    c.estragar(*raiz);
    passos(raiz_teste::DT);
    // The whole error text must equal one line, so a set-up that went on after its first failure
    // and reported another would be caught.
    EXPECT_EQ(erros, "BOT_FALHA fase 200: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_M10_19"), std::string::npos) << c.nome;
    EXPECT_TRUE(AcessoTeste::falhou(bot)) << c.nome;
  }
}

TEST_F(FaseFilaTest, EachWatchCheckNamesTheRecordThatBreaksIt) {
  struct Caso {
    std::string nome;
    // Spoils the queue after the set-up frame; returns the expected failure, or its beginning
    // when the message ends in the queue diagnosis.
    std::function<std::string(VeskMain&, BotTeste&)> estragar;
    // How the message is compared: EXATA is the whole line, COMECO its beginning with no queue
    // diagnosis after it, DIAGNOSTICO its beginning with the diagnosis required.
    enum { EXATA, COMECO, DIAGNOSTICO } forma;
  };
  const Caso casos[] = {
      {"tres na roda",
       [](VeskMain& r, BotTeste& bot) {
         const eng::Vec3i g = npc_tile(r, bot);
         int postos = 0;
         for (int oy = -1; oy <= 1 && postos < 3; ++oy)
           for (int ox = -1; ox <= 1 && postos < 3; ++ox) {
             const eng::Vec3i p = g + eng::Vec3i(ox, oy, 0);
             // `postos++` both picks the next outsider and counts the tiles used, so three
             // different players end up on three walkable ring tiles and the loops stop.
             if ((ox || oy) && r.mapa->is_walkable(p.x, p.y, p.z)) de_fora(r, bot, postos++).grid = p;
           }
         return std::string("3 bots na roda do NPC (limite 2) em 0.0 s: [");
       },
       Caso::DIAGNOSTICO},
      {"espera na roda",
       [](VeskMain& r, BotTeste& bot) {
         BotJogador& b = com_papel(r, AcessoTeste::v_npc(bot), 2);
         // Only the waiting point moves into the ring; the player stays where it is, so the check
         // on the point itself is the one that speaks.
         b.npc_espera = npc_tile(r, bot) + eng::Vec3i(1, 0, 0);
         return "Ponto de espera " + BotTeste::texto_tile(b.npc_espera) + " dentro da roda";
       },
       Caso::EXATA},
      {"fila dentro da roda",
       [](VeskMain& r, BotTeste& bot) {
         BotJogador& b = com_papel(r, AcessoTeste::v_npc(bot), 1);
         b.npc_papel = 2;
         // The waiting point is set to the tile the player stands on, outside the ring, before the
         // player is moved in. Otherwise the check on waiting points would answer first.
         b.npc_espera = b.grid;
         b.grid = r.mapa->find_nearest_walkable(npc_tile(r, bot) + eng::Vec3i(0, 1, 0), 1);
         return std::string("Bot da fila entrou na roda em (");
       },
       Caso::COMECO},
      {"tres esperando",
       [](VeskMain& r, BotTeste& bot) {
         BotJogador& b = de_fora(r, bot);
         // Two already wait, so one outsider with the same NPC and role 2 makes three. Its waiting
         // point is its own tile, away from the ring.
         b.npc = AcessoTeste::v_npc(bot);
         b.npc_papel = 2;
         b.npc_espera = b.grid;
         return std::string("3 bots esperando (limite 2)");
       },
       Caso::EXATA},
      {"empilhados",
       [](VeskMain& r, BotTeste& bot) {
         de_fora(r, bot, 1).grid = de_fora(r, bot, 0).grid;
         return std::string("Bots empilhados no balcao");
       },
       Caso::EXATA},
      {"a vez nao girou",
       [](VeskMain& r, BotTeste& bot) {
         // The clock jumps to 22.5 with no trade made; one more frame passes before the message,
         // which shows the time as 23.
         AcessoTeste::timer(bot) = 22.5;
         return "So 0 'trade' no NPC " + BotTeste::texto_tile(npc_tile(r, bot)) + " em 23 s (a vez nao girou): ";
       },
       Caso::DIAGNOSTICO},
      {"espera colada",
       [](VeskMain&, BotTeste& bot) {
         // The trade count and the queue's turn are both made to look fulfilled, so the only thing
         // left to object to is the separation of 1.
         AcessoTeste::v_trocas0(bot) -= 3;
         AcessoTeste::v_fila_trocou(bot) = true;
         AcessoTeste::v_min_sep(bot) = 1;
         return std::string("Quem espera ficou colado (distancia 1)");
       },
       Caso::EXATA},
      {"fila parada",
       [](VeskMain&, BotTeste& bot) {
         // Enough trades are counted but none by a queued visitor, and the clock is near the end,
         // so the watch can no longer wait for the turn to pass.
         AcessoTeste::v_trocas0(bot) -= 3;
         AcessoTeste::timer(bot) = 22.5;
         return std::string("Nenhum dos 2 que esperavam na fila chegou a trocar no balcao (a vez nao girou): ");
       },
       Caso::DIAGNOSTICO},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = preparado();
    ASSERT_EQ(erros, "") << c.nome;
    // The expected text is built before the next frame, from the tiles as they are when the record
    // is spoiled.
    const std::string falha = c.estragar(*raiz, bot);
    saida.clear();
    // The limit is a single frame, so the check meets the spoiled record before the players can
    // walk out of the arranged position.
    ate_sair(bot, 200, raiz_teste::DT);
    const std::string linha = "BOT_FALHA fase 200: " + falha;
    if (c.forma != Caso::EXATA) {
      EXPECT_EQ(erros.substr(0, linha.size()), linha) << c.nome << ": " << erros;
      // Checked in both directions: the diagnosis must be there for DIAGNOSTICO and must be absent
      // for COMECO.
      EXPECT_EQ(erros.find(" anel_andavel: ") != std::string::npos, c.forma == Caso::DIAGNOSTICO) << c.nome;
    } else {
      EXPECT_EQ(erros, linha + "\n") << c.nome;
    }
    EXPECT_EQ(saida.find("BOT_STEP_M10_19"), std::string::npos) << c.nome;
  }
}

}  // namespace
