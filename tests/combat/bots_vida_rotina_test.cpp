// The simulated players' routine: NPC visits with the counter and the queue, the counter-tile
// search, the NPC rings, stair trips and routes through doors.
#include <set>

#include "tests/combat/acesso_teste.h"
#include "tests/combat/jogadores_fixture.h"

namespace combate_teste {
namespace {

// Ground ids for the two stair tiles. A floor_delta of 1 leads down, since floor numbers grow
// downwards, and -1 leads up.
constexpr int64_t ESCADA_DESCE = 110, ESCADA_SOBE = 111;

class Rotina : public JogadoresTeste {
 protected:
  void SetUp() override {
    JogadoresTeste::SetUp();
    AcessoTeste::ground_defs(mapa)[ESCADA_DESCE] = eng::Dict{{"material", "grass"}, {"floor_delta", 1}};
    AcessoTeste::ground_defs(mapa)[ESCADA_SOBE] = eng::Dict{{"material", "grass"}, {"floor_delta", -1}};
  }
  void escada(eng::Vec3i t, int64_t chao) {
    mapa.comecar_lote();
    mapa.set_tile_ground_admin(t.x, t.y, t.z, chao);
    mapa.terminar_lote();
  }
  // Held players let go: they decide from the next frame on, never starting a stair trip.
  void soltar_todos() {
    for (BotJogador& b : bots->bot_players) b.step_cd = 0.0;
  }
};

TEST_F(Rotina, TenPlayersSentToOneNpcGiveTwoAtTheCounterAndTwoWaiting) {
  const int n = npc(O);
  // All start at least 8 tiles out, so nobody is in the ring beforehand and the order of requests
  // decides: two for the counter, two for the queue, the rest refused.
  const eng::Vec2i lugares[] = {{-8, 0}, {8, 0}, {0, 8}, {0, -8}, {-8, -8}, {8, 8}, {-8, 8}, {8, -8}, {-10, 0}, {10, 0}};
  for (eng::Vec2i l : lugares) bot({O.x + l.x, O.y + l.y, 7});
  std::vector<bool> aceitos;
  for (BotJogador& b : bots->bot_players) aceitos.push_back(bots->mandar_visitar(b, n));
  EXPECT_EQ(aceitos, (std::vector<bool>{true, true, true, true, false, false, false, false, false, false}));
  EXPECT_EQ(AcessoTeste::visitantes(*bots, n, 1), 2);
  EXPECT_EQ(AcessoTeste::visitantes(*bots, n, 2), 2);
  // A waiting tile lies close to the NPC but outside any NPC zone, and the two waiting tiles keep
  // a distance, so the queue neither blocks the counter nor forms a stack.
  for (int i : {2, 3}) {
    const eng::Vec3i e = jb(i).npc_espera;
    EXPECT_GE(cheb(e, O), 3);
    EXPECT_LE(cheb(e, O), 5);
    EXPECT_EQ(AcessoTeste::zona_de_npc(*bots, e), -1);
  }
  EXPECT_GE(cheb(jb(2).npc_espera, jb(3).npc_espera), 2);
  for (int i = 4; i < 10; ++i) {
    EXPECT_EQ(jb(i).npc, -1);
    EXPECT_EQ(jb(i).npc_papel, 0);
  }
  EXPECT_FALSE(bots->mandar_visitar(jb(4), 99));
}

TEST_F(Rotina, TheTurnPassesSoSeveralTradesAreSaidAndTheRingNeverHoldsMoreThanTwo) {
  const int n = npc(O);
  const eng::Vec2i lugares[] = {{-8, 0}, {8, 0}, {0, 8}, {0, -8}, {-6, -6}, {6, 6}};
  for (eng::Vec2i l : lugares) bot({O.x + l.x, O.y + l.y, 7});
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(bots->mandar_visitar(jb(i), n));
  soltar_todos();
  int max_anel = 0, max_balcao = 0, max_fila = 0, empilhados = 0;
  // Forty seconds at 30 frames each. The maxima and the stacking sum are gathered every frame,
  // because a limit broken for a single frame would no longer show at the end.
  for (int q = 0; q < 30 * 40; ++q) {
    quadro(1.0 / 30.0);
    max_anel = std::max(max_anel, bots->bots_perto_npc(n));
    max_balcao = std::max(max_balcao, AcessoTeste::visitantes(*bots, n, 1));
    max_fila = std::max(max_fila, AcessoTeste::visitantes(*bots, n, 2));
    empilhados += bots->bots_empilhados();
  }
  // Four trades with only two counter places mean that both queued players moved up after the
  // first ones left.
  EXPECT_EQ(bots->trocas_npc[n], 4);
  EXPECT_EQ(bots->visitas_npc, 4);
  EXPECT_LE(max_anel, BotsVida::NPC_BALCAO);
  EXPECT_LE(max_balcao, 2);
  EXPECT_LE(max_fila, 2);
  EXPECT_EQ(empilhados, 0);
  EXPECT_EQ(fig(n).conta("fala Veja minhas ofertas. 2.5"), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fb(i).conta("fala hi 2.0"), 1);
    EXPECT_EQ(fb(i).conta("fala trade 2.0"), 1);
    EXPECT_EQ(fb(i).conta("fala bye 1.5"), 1);
    EXPECT_EQ(jb(i).npc, -1);
  }
}

TEST_F(Rotina, RoutineStepsByCase) {
  struct Caso {
    const char* nome;
    eng::Vec2i onde;   // from the NPC
    int visita;        // 0 none, else the role asked for through mandar_visitar
    int fala, chamadas;
    double npc_t;
    bool preso;        // put back on its tile after every call
    // Afterwards:
    int npc_depois, fala_depois;
    int dist_min;      // its distance to the NPC at least this
    const char* disse;
  };
  // Each call counts as 0.45 s, so 36 calls make 16.2 s and pass the 16 s limit, while 35 make
  // 15.75 s and do not. The second case starts with npc_t at 20 and still trades: once the
  // greeting is done, that limit no longer ends the visit.
  const Caso casos[] = {
      {"on a counter tile says hi", {2, 1}, 1, 0, 1, 0.0, false, 0, 1, 2, "hi"},
      {"after hi says trade", {1, 0}, 1, 1, 1, 20.0, false, 0, 2, 1, "trade"},
      {"after trade says bye", {0, -2}, 1, 2, 1, 0.0, false, -1, 0, 2, "bye"},
      {"a free player steps out of the ring", {1, 1}, 0, 0, 1, 0.0, false, -1, 0, 2, ""},
      {"a free player two away steps out", {-2, 0}, 0, 0, 1, 0.0, false, -1, 0, 3, ""},
      {"the counter gives up after 16 s", {9, 0}, 1, 0, 36, 0.0, true, -1, 0, 9, ""},
      {"not one call early", {9, 0}, 1, 0, 35, 0.0, true, 0, 0, 9, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Emptying both lists gives the NPC and the player index 0 in each case, so npc_depois 0 means
    // the visit is still on and -1 that there is none.
    bots->bot_players.clear();
    bots->world_mobs.clear();
    const int n = npc(O);
    const eng::Vec3i inicio{O.x + c.onde.x, O.y + c.onde.y, 7};
    BotJogador& b = bot(inicio);
    if (c.visita) {
      ASSERT_TRUE(bots->mandar_visitar(b, n));
    }
    b.npc_fala = c.fala;
    b.npc_t = c.npc_t;
    // A huge cooldown keeps a free player from choosing a visit on its own, which would hide
    // whether it stepped out of the ring.
    b.npc_cd = 1e9;
    bool usou = false;
    for (int k = 0; k < c.chamadas; ++k) {
      usou = AcessoTeste::tick_bot_rotina(*bots, b);
      // Putting the player back keeps it from ever arriving, so only the time limit can end the
      // visit.
      if (c.preso) b.grid = inicio;
    }
    EXPECT_EQ(b.npc, c.npc_depois);
    EXPECT_EQ(b.npc_fala, c.fala_depois);
    EXPECT_GE(cheb(b.grid, O), c.dist_min);
    // Ending a visit replaces the huge cooldown with a new one of 20 to 45 s, whether the talk
    // finished or the player gave up.
    if (c.npc_depois < 0 && c.visita) {
      EXPECT_GE(b.npc_cd, 20.0);
      EXPECT_LE(b.npc_cd, 45.0);
    }
    const std::string disse = c.disse;
    EXPECT_EQ(fb(0).falas, disse.empty() ? std::vector<std::string>{} : std::vector<std::string>{disse});
    if (disse == "hi") {
      EXPECT_EQ(fig(n).falas, std::vector<std::string>{"Ola, Bot0! Posso ajudar?"});
      EXPECT_DOUBLE_EQ(b.step_cd, 1.6);
      EXPECT_EQ(b.grid, inicio);  // its tile is its counter tile
    }
    if (disse == "bye") {
      EXPECT_DOUBLE_EQ(b.step_cd, 1.0);
    }
    EXPECT_TRUE(usou || disse.empty());
  }
}

TEST_F(Rotina, AQueuedPlayerWaitsThirtySecondsAtMostAndMovesUpWhenAPlaceFrees) {
  const int n = npc(O);
  // These two were never sent to the NPC, yet their presence fills the ring, so the next visitor
  // is queued.
  bot({O.x + 1, O.y, 7});  // two already in the ring
  bot({O.x - 2, O.y, 7});
  BotJogador& fila = bot({O.x + 8, O.y, 7});
  ASSERT_TRUE(bots->mandar_visitar(fila, n));
  ASSERT_EQ(fila.npc_papel, 2);
  int chamadas = 0;
  while (fila.npc >= 0 && chamadas < 100) {
    AcessoTeste::tick_bot_rotina(*bots, fila);
    ++chamadas;
    EXPECT_GT(cheb(fila.grid, O), BotsVida::NPC_ZONA);
  }
  EXPECT_EQ(chamadas, 67);  // 67 x 0.45 is the first above 30
  EXPECT_EQ(fila.npc_espera, fila.grid);
  EXPECT_GE(fila.npc_cd, 20.0);

  fila.npc_cd = 0.0;
  ASSERT_TRUE(bots->mandar_visitar(fila, n));
  ASSERT_EQ(fila.npc_papel, 2);
  // Going from 2 to 6 tiles away frees one place, and one routine call is enough to promote the
  // queued player. Its timer restarts at 0, so the wait does not eat into the time allowed at the
  // counter.
  bots->bot_players[1].grid = {O.x - 6, O.y, 7};  // one leaves the ring
  AcessoTeste::tick_bot_rotina(*bots, fila);
  EXPECT_EQ(fila.npc_papel, 1);
  EXPECT_DOUBLE_EQ(fila.npc_t, 0.0);
}

TEST_F(Rotina, TheCounterSearchGoesBreadthFirstInItsNeighbourOrderWithinItsCap) {
  // Floor 9: a wide open field for the cap.
  pintar({O.x - 30, O.y - 30, 9}, std::vector<std::string>(61, std::string(61, '.')));
  struct Caso {
    const char* nome;
    eng::Vec3i eu, npc;
    std::vector<eng::Vec3i> ocupados;
    eng::Vec3i esperado;
  };
  const eng::Vec3i e{O.x + 3, O.y, 7};
  // Neighbours are tried west, then south-west, then north-west; y grows southwards. Blocking the
  // earlier answers one by one reveals that order. On the open field the player needs 16 steps
  // from x-9 to x+7, and 20 from x-11 to x+9; the longer search fails with z = -99.
  const Caso casos[] = {
      {"own tile first", {O.x + 2, O.y, 7}, O, {}, {O.x + 2, O.y, 7}},
      {"west before the rest", e, O, {}, {O.x + 2, O.y, 7}},
      {"then south-west", e, O, {{O.x + 2, O.y, 7}}, {O.x + 2, O.y + 1, 7}},
      {"then north-west", e, O, {{O.x + 2, O.y, 7}, {O.x + 2, O.y + 1, 7}}, {O.x + 2, O.y - 1, 7}},
      {"sixteen away is within the cap", {O.x - 9, O.y, 9}, {O.x + 9, O.y, 9}, {}, {O.x + 7, O.y, 9}},
      {"twenty away is beyond it", {O.x - 11, O.y, 9}, {O.x + 11, O.y, 9}, {}, {0, 0, -99}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bots->bot_players.clear();
    bots->world_mobs.clear();
    npc(c.npc);
    BotJogador& b = bot(c.eu);
    for (eng::Vec3i o : c.ocupados) bot(o);
    EXPECT_EQ(AcessoTeste::vaga_no_balcao(*bots, c.npc, bots->bot_players[0]), c.esperado);
    (void)b;
  }
}

TEST_F(Rotina, StairsOnAndBesideThePlayerAreUsedWithoutSteppingOntoThem) {
  pintar({O.x - 3, O.y - 3, 1}, std::vector<std::string>(7, "......."));
  pintar({O.x - 3, O.y - 3, 6}, std::vector<std::string>(7, "......."));
  pintar({O.x - 3, O.y - 3, 13}, std::vector<std::string>(7, "......."));
  struct Caso {
    const char* nome;
    eng::Vec3i eu;
    eng::Vec2i escada;
    int64_t chao;
    int ativo;
    int z_depois;
    bool esgoto;
  };
  // Floors 1 and 13 are the ends: the stair there leaves z unchanged, but the trip still counts.
  // The shout comes only for a stair leading down whose arrival floor is the active one.
  const Caso casos[] = {
      {"own tile down, seen below", {O.x, O.y, 7}, {O.x, O.y}, ESCADA_DESCE, 8, 8, true},
      {"beside, down, not seen", {O.x, O.y, 7}, {O.x + 1, O.y}, ESCADA_DESCE, 7, 8, false},
      {"up to 6 says nothing", {O.x, O.y, 7}, {O.x, O.y + 1}, ESCADA_SOBE, 6, 6, false},
      {"13 stays 13", {O.x, O.y, 13}, {O.x + 1, O.y + 1}, ESCADA_DESCE, 13, 13, true},
      {"1 stays 1", {O.x, O.y, 1}, {O.x, O.y}, ESCADA_SOBE, 1, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bots->bot_players.clear();
    bots->trocas_de_andar = 0;
    mapa.active_floor = c.ativo;
    escada({c.escada.x, c.escada.y, c.eu.z}, c.chao);
    BotJogador& b = bot(c.eu);
    bot({c.escada.x, c.escada.y, c.z_depois});  // somebody already stands at the arrival point
    // A travel cooldown of 0 lets the trip start at once, while the NPC cooldown rules out a visit
    // taking its place.
    b.viagem_cd = 0.0;
    b.npc_cd = 1e9;
    // A target chosen before the trip must be dropped by it, hence the check for -1 below.
    b.target_mob_idx = 5;
    EXPECT_TRUE(AcessoTeste::tick_bot_rotina(*bots, b));
    EXPECT_EQ(b.grid.z, c.z_depois);
    EXPECT_EQ(cheb(b.grid, {c.escada.x, c.escada.y, c.z_depois}), 1);  // the free tile beside
    EXPECT_EQ(b.viagem.z, -99);
    EXPECT_EQ(b.target_mob_idx, -1);
    EXPECT_EQ(bots->trocas_de_andar, 1);
    EXPECT_GE(b.viagem_cd, 25.0 - 0.45);
    EXPECT_EQ(fb(0).pos, mundo(b.grid));
    EXPECT_EQ(fb(0).vis, c.z_depois == c.ativo);
    EXPECT_EQ(fb(0).conta("fala descendo pro esgoto! 2.0"), int(c.esgoto));
    // Replaces the stair, so a later case on the same floor does not find this one as well.
    escada({c.escada.x, c.escada.y, c.eu.z}, 100);
  }
  mapa.active_floor = 7;
  BotJogador& b = bot({O.x, O.y, 7});
  EXPECT_FALSE(bots->usar_escada_bot(b, {O.x + 5, O.y}));  // no stair there
  EXPECT_EQ(b.grid, (eng::Vec3i{O.x, O.y, 7}));
}

TEST_F(Rotina, RoutesGoThroughKeylessDoorsButNeverThroughOneALeverHolds) {
  // A wall with a door in it, and a gap at its far end.
  std::vector<std::string> campo(9, std::string(9, '.'));
  // The wall fills column 4 in rows 0 to 7 and leaves row 8 open, six rows below the door. Through
  // the door the way is 4 steps; the detour is much longer, so a free door must be preferred.
  for (int y = 0; y < 8; ++y) campo[y][4] = '#';
  campo[2][4] = 'D';
  pintar({O.x - 4, O.y - 2, 7}, campo);
  const eng::Vec3i porta{O.x, O.y, 7};
  for (bool travada : {false, true}) {
    SCOPED_TRACE(travada ? "held by a lever" : "free");
    bots->bot_players.clear();
    bots->portas_abertas_por_bots = 0;
    // The first round leaves the door opened, so it is painted again before the second.
    if (mapa.porta_no_tile(porta.x, porta.y, 7) != 300) pintar({O.x, O.y, 7}, {"D"});
    mapa.porta_travada = [&](eng::Vec3i t) { return travada && t == porta; };
    BotJogador& b = bot({O.x - 2, O.y, 7});
    const eng::Vec2i destino{O.x + 2, O.y};
    for (int k = 0; k < 40 && b.grid != eng::Vec3i(destino.x, destino.y, 7); ++k)
      AcessoTeste::andar_rota(*bots, b, destino);
    EXPECT_EQ(b.grid, (eng::Vec3i{destino.x, destino.y, 7}));
    // A held door stays closed and the player arrives through the gap; a free one is opened once
    // and is still open afterwards.
    EXPECT_EQ(bots->portas_abertas_por_bots, travada ? 0 : 1);
    EXPECT_EQ(mapa.porta_fechada(porta.x, porta.y, 7), travada);
  }
}

}  // namespace
}  // namespace combate_teste
