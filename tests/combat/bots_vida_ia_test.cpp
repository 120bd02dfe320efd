// The monster AI on a painted field: noticing, chasing, breaking off, striking, fury, speeds,
// flight of passive animals, NPC gaze and the simulated players' door steps.
#include <algorithm>
#include <set>

#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

// Distance in tiles with a diagonal counting as one. The floor is ignored, so it suits only tiles
// on the same z.
int cheb(eng::Vec3i a, eng::Vec3i b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Fixture with the hero at O. Most tests put a creature straight into the state they study and
// advance single frames, so that an exact moment can be checked.
class Ia : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    com_heroi(O);
  }
  // A creature already chasing the hero, its body on its tile.
  int cacando(int tipo, eng::Vec3i t) {
    int i = criatura(tipo, t);
    mob(i).estado = "perseguir";
    mob(i).alvo = {AlvoIa::Tipo::heroi, -1};
    // With no wait left, the first chase step comes in the very next frame, which the speed test
    // relies on.
    mob(i).move_cd = 0.0;
    return i;
  }
  // Frames until the creature is in the state, at most the given time; false when it never was.
  bool ate_estado(int i, const std::string& estado, double max_s = 5.0) {
    // Stops after max_s of simulated time at 30 frames a second, so a creature that never gets
    // there gives false rather than an endless loop.
    for (double t = 0.0; t < max_s; t += 1.0 / 30.0) {
      quadro(1.0 / 30.0);
      if (mob(i).estado == estado) return true;
    }
    return false;
  }
  // Adds a simulated player with a fake figure. The result refers into the vector, so adding
  // another player may leave it dangling; use it before the next call or index bot_players
  // instead.
  BotJogador& bot(eng::Vec3i t) {
    BotJogador b;
    b.grid = t;
    b.hp = b.max_hp = 100;
    b.node = std::make_shared<FiguraFalsa>(DadosFigura{"Bot", "humanoid", {}, {}, true});
    bots->bot_players.push_back(b);
    return bots->bot_players.back();
  }
};

TEST_F(Ia, ACalmMonsterNoticesTheHeroWithinFiveTiles) {
  struct Caso {
    int dist;
    bool nota;
  };
  for (const Caso& c : {Caso{5, true}, Caso{6, false}}) {
    SCOPED_TRACE(c.dist);
    // Clearing the list makes the new creature index 0 again and keeps those of earlier cases from
    // raising the counter.
    bots->world_mobs.clear();
    bots->stats_ia["alerta"] = 0;
    int rato = criatura(309, {O.x + c.dist, O.y, 7});
    // A long wait before the next step stops idle wandering from changing the distance under test.
    mob(rato).move_cd = 100.0;
    rodar(0.5);
    EXPECT_EQ(bots->stats_ia["alerta"], c.nota ? 1 : 0);
    EXPECT_EQ(mob(rato).alvo.tipo, c.nota ? AlvoIa::Tipo::heroi : AlvoIa::Tipo::nenhum);
    EXPECT_EQ(fig(rato).conta("alerta"), c.nota ? 1 : 0);
  }
}

TEST_F(Ia, TheHeroWinsTiesAndAmongPlayersTheLowerIndex) {
  // Both players stand three tiles from g, just like the hero, so distance alone cannot decide.
  // The test then takes the hero, player 0 and finally the tile itself out of the choice.
  bot({O.x + 3, O.y + 6, 7});
  bot({O.x + 3, O.y + 6, 7});
  eng::Vec3i g{O.x + 3, O.y + 3, 7};
  EXPECT_EQ(AcessoTeste::buscar_alvo(*bots, g, 5), (AlvoIa{AlvoIa::Tipo::heroi, -1}));
  heroi_vivo = false;
  EXPECT_EQ(AcessoTeste::buscar_alvo(*bots, g, 5), (AlvoIa{AlvoIa::Tipo::bot, 0}));
  bots->bot_players[0].hp = 0;
  EXPECT_EQ(AcessoTeste::buscar_alvo(*bots, g, 5), (AlvoIa{AlvoIa::Tipo::bot, 1}));
  // The tile is shared by both players, so protecting it leaves nobody to choose.
  pintar({O.x + 3, O.y + 6, 7}, {"P"});
  EXPECT_TRUE(AcessoTeste::buscar_alvo(*bots, g, 5).vazio());
}

TEST_F(Ia, AChaseEndsByDistanceLeashOrProtectedZone) {
  struct Caso {
    const char* nome;
    eng::Vec3i rato, heroi;
    bool zona;
    eng::Vec3i depois;  // the creature's tile after the break-off
    double move_cd;     // large keeps the idle wander of the same update still
  };
  // Each case breaks one rule alone. Nine tiles exceed the limit of 8; in the leash case the hero
  // is just two tiles away, but the creature is ten from home; in the last the distance is fine
  // and the zone ends the chase.
  const Caso casos[] = {
      {"target beyond 8", O, {O.x + 9, O.y, 7}, false, O, 100.0},
      {"creature beyond the leash steps home", {O.x + 10, O.y, 7}, {O.x + 12, O.y, 7}, false, {O.x + 9, O.y, 7}, 0.0},
      {"target in a protected zone", O, {O.x + 2, O.y, 7}, true, O, 100.0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bots->world_mobs.clear();
    if (c.zona) pintar(c.heroi, {"P"});
    // Created at O so that O is its home, and only then moved. The grid and the body are both set,
    // or the creature would still be travelling to its tile.
    int rato = criatura(309, O);
    mob(rato).grid = c.rato;
    fig(rato).pos = mundo(c.rato);
    mob(rato).estado = "perseguir";
    mob(rato).alvo = {AlvoIa::Tipo::heroi, -1};
    mob(rato).move_cd = c.move_cd;
    mover_heroi(c.heroi);
    quadro(1.0 / 30.0);
    EXPECT_EQ(mob(rato).estado, "calmo");
    EXPECT_TRUE(mob(rato).alvo.vazio());
    EXPECT_EQ(mob(rato).grid, c.depois);
    // The painted field outlives the case, so the protected tile is turned back into plain ground.
    if (c.zona) pintar(c.heroi, {"."});
  }
}

TEST_F(Ia, AChaseClosesInAndNeverEntersAProtectedTile) {
  int rato = cacando(309, {O.x + 4, O.y, 7});
  rodar(1.0);
  EXPECT_EQ(cheb(mob(rato).grid, O), 1);
  bots->world_mobs.clear();
  // The protected tile lies on the straight way to the hero. The rat stops in front of it, three
  // tiles from him and out of its reach, so no blow may arrive either.
  pintar({O.x + 2, O.y, 7}, {"P"});
  rato = cacando(309, {O.x + 4, O.y, 7});
  for (int q = 0; q < 90; ++q) {
    quadro(1.0 / 30.0);
    EXPECT_NE(mob(rato).grid, eng::Vec3i(O.x + 2, O.y, 7));
  }
  EXPECT_EQ(mob(rato).grid, eng::Vec3i(O.x + 3, O.y, 7));
  EXPECT_TRUE(recebidos.empty());
}

TEST_F(Ia, AReachThreeMonsterStrikesAtFourButNotAtFiveNorOnAnotherFloor) {
  struct Caso {
    const char* nome;
    eng::Vec3i para;
    size_t golpes;
  };
  // The wind-up starts within 3 tiles, and the blow allows one more: a hero who steps back to 4 is
  // still struck, at 5 he is not. A change of floor saves him although x and y are unchanged.
  const Caso casos[] = {
      {"still at 3", O, 1},
      {"stepped to 4", {O.x - 1, O.y, 7}, 1},
      {"stepped to 5", {O.x - 2, O.y, 7}, 0},
      {"took a stair", {O.x, O.y, 8}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bots->world_mobs.clear();
    recebidos.clear();
    mover_heroi(O);
    int orc = cacando(310, {O.x + 3, O.y, 7});
    // The hero has to move after the wind-up has begun and before the blow, so the test waits for
    // each state in turn.
    ASSERT_TRUE(ate_estado(orc, "preparo"));
    EXPECT_EQ(fig(orc).conta("telegraph"), 1);
    mover_heroi(c.para);
    ASSERT_TRUE(ate_estado(orc, "recuperacao"));
    EXPECT_EQ(recebidos.size(), c.golpes);
    EXPECT_EQ(bots->stats_ia["golpe"] > 0, true);
  }
}

TEST_F(Ia, FuryStartsBelowThirtyPercentAndSpeedsUpTheTimings) {
  // The limit is strict: 29 HP starts the fury, exactly 30 does not. Six tiles of distance keep
  // the creature from winding up a blow in the same frame.
  for (int hp : {29, 30}) {
    SCOPED_TRACE(hp);
    bots->world_mobs.clear();
    int orc = cacando(310, {O.x + 6, O.y, 7});
    mob(orc).hp = hp;
    quadro(1.0 / 30.0);
    EXPECT_EQ(mob(orc).furia, hp == 29);
    EXPECT_EQ(mob(orc).estado == "rugido", hp == 29);
    EXPECT_EQ(fig(orc).conta("rugir"), hp == 29 ? 1 : 0);
  }
  EXPECT_EQ(bots->stats_ia["furia"], 1);

  bots->world_mobs.clear();
  int rato = cacando(309, {O.x + 1, O.y, 7});
  // Set by hand, the fury skips the roar, so the next frame goes straight to the wind-up with the
  // faster timings.
  mob(rato).furia = true;
  quadro(1.0 / 30.0);
  ASSERT_EQ(mob(rato).estado, "preparo");
  EXPECT_GE(mob(rato).estado_t, 0.32);
  EXPECT_LE(mob(rato).estado_t, 0.64);
  while (mob(rato).estado == "preparo") quadro(1.0 / 30.0);
  EXPECT_EQ(mob(rato).estado, "recuperacao");
  // The loop stops in the frame that enters the recovery, before either timer has run down, which
  // is why an exact comparison works.
  EXPECT_NEAR(mob(rato).estado_t, 0.52, 1e-9);
  EXPECT_NEAR(mob(rato).atk_cd, 1.12, 1e-9);
  EXPECT_EQ(fig(rato).conta("golpe_snap 0.52"), 1);
}

TEST_F(Ia, ChaseStepsTakeTheirSpeedFromFuryAndSlowness) {
  struct Caso {
    bool furia;
    double lento;
    double vel;
  };
  // Fury multiplies the 3 tiles a second by 1.25, giving 3.75, and slowness divides by 1.8, giving
  // 1.6667. Both together give 3.75 / 1.8, or 2.0833.
  const Caso casos[] = {{false, 0.0, 3.0}, {true, 0.0, 3.75}, {false, 5.0, 1.6667}, {true, 5.0, 2.0833}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(eng::format("furia %d lento %.0f", int(c.furia), c.lento));
    bots->world_mobs.clear();
    int rato = cacando(309, {O.x + 4, O.y, 7});
    mob(rato).furia = c.furia;
    mob(rato).lento_t = c.lento;
    quadro(1.0 / 30.0);
    EXPECT_EQ(mob(rato).grid, eng::Vec3i(O.x + 3, O.y, 7));
    // The record and the figure must hold the same speed, or the body would drift from the tile it
    // is meant to reach.
    EXPECT_NEAR(mob(rato).vel_corpo, c.vel, 1e-3);
    EXPECT_NEAR(fig(rato).vel_fixa, c.vel, 1e-3);
  }
  // The homeward step after a leash break-off.
  bots->world_mobs.clear();
  int rato = cacando(309, O);
  // Ten tiles from home is past the leash, so this frame breaks the chase off and takes the first
  // step back, at a pace of 3.0 / 0.9, about 3.33.
  mob(rato).grid = {O.x + 10, O.y, 7};
  fig(rato).pos = mundo(mob(rato).grid);
  quadro(1.0 / 30.0);
  EXPECT_NEAR(mob(rato).vel_corpo, 3.0 / 0.9, 1e-9);
}

TEST_F(Ia, ALevelThreeMonsterDealsOneToEighteenAndMoreInFury) {
  int orc = criatura(310, {O.x + 2, O.y, 7});
  mob(orc).alvo = {AlvoIa::Tipo::heroi, -1};
  std::vector<int> brutos;
  // Records the raw damage and lets it through unchanged, so the range is measured before the
  // hero's own miss chance turns some blows into 0.
  bots->heroi_defender = [&](int bruto) {
    brutos.push_back(bruto);
    return BotsVida::Defesa{bruto, "hit"};
  };
  for (bool furia : {false, true}) {
    brutos.clear();
    recebidos.clear();
    mob(orc).furia = furia;
    for (int i = 0; i < 3000; ++i) AcessoTeste::golpear(*bots, orc);
    EXPECT_EQ(*std::min_element(brutos.begin(), brutos.end()), 1);
    EXPECT_EQ(*std::max_element(brutos.begin(), brutos.end()), furia ? 22 : 18);
    // One blow in ten misses the hero whatever the defence said.
    double zeros = std::count(recebidos.begin(), recebidos.end(), 0) / 3000.0;
    EXPECT_NEAR(zeros, 0.1, 0.02);
  }
}

TEST_F(Ia, ABlowOnAPlayerLowersItsHpAtOnceAndTellsTheDirectorOfACriticalState) {
  // With the hero dead, the simulated player is the one possible victim.
  heroi_vivo = false;
  BotJogador& b = bot({O.x + 1, O.y, 7});
  // Starts above the critical limit of 30, so the notice has to come from a blow that crosses it.
  b.hp = 40;
  int rato = criatura(309, O);
  mob(rato).alvo = {AlvoIa::Tipo::bot, 0};
  std::vector<std::string> eventos;
  bots->evento_diretor.connect([&](int i, const std::string& r) { eventos.push_back(std::to_string(i) + r); });
  b.home = {O.x + 5, O.y};
  const eng::Vec3i onde = b.grid;
  int mortes = 0;
  std::map<std::string, int> resultados;
  int golpes = 0;
  // The cap keeps the test finite should the blows stop landing.
  while (mortes == 0 && golpes < 500) {
    const int antes = bots->bot_players[0].hp;
    AcessoTeste::golpear(*bots, rato);
    ++golpes;
    const BotJogador& depois = bots->bot_players[0];
    EXPECT_EQ(static_cast<FiguraFalsa&>(*depois.node).hp, depois.hp);  // no effects: the bar at once
    // A return to the anchor is the sign that the player fell, since nothing else moves it: no
    // frames run in this loop.
    if (depois.grid != onde) {
      // Struck to 0: back at once at its anchor with full HP.
      ++mortes;
      EXPECT_EQ(depois.grid, (eng::Vec3i{O.x + 5, O.y, 7}));
      EXPECT_EQ(depois.hp, depois.max_hp);
      break;
    }
    ++resultados[antes == depois.hp ? "nada" : "dano"];
  }
  EXPECT_EQ(mortes, 1);
  // A blow does at most 14, so the player passes below 30 of 100 alive: told once, then the
  // 8 s guard holds further blows back.
  EXPECT_EQ(eventos, std::vector<std::string>{"0critico"});
  // Still exactly 8, because golpear is called directly and no time passes that could run the
  // guard down.
  EXPECT_DOUBLE_EQ(bots->bot_players[0].critico_cd, 8.0);
  EXPECT_GT(resultados["nada"], 0);  // misses and blocks
}

TEST_F(Ia, APassiveAnimalFleesFromAThreatCloserThanFourAndAHalf) {
  struct Caso {
    eng::Vec2i heroi;
    bool foge;
  };
  // The distance is straight-line: (3, 3) is 4.24 and (4, 2) is 4.47, both under 4.5, while (0, 5)
  // and (4, 3) are 5. Counted in tiles, (4, 2) and (4, 3) would both be 4 and could not be told
  // apart.
  const Caso casos[] = {{{3, 3}, true}, {{4, 2}, true}, {{0, 5}, false}, {{4, 3}, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(eng::format("%d,%d", c.heroi.x, c.heroi.y));
    bots->world_mobs.clear();
    bots->fugas = 0;
    int ovelha = criatura(330, O);
    // Rules out idle wandering, so that a changed tile can only come from the flight.
    mob(ovelha).move_cd = 100.0;
    mover_heroi({O.x - c.heroi.x, O.y - c.heroi.y, 7});
    quadro(1.0 / 30.0);
    EXPECT_EQ(bots->fugas, c.foge ? 1 : 0);
    EXPECT_EQ(mob(ovelha).grid != O, c.foge);
    if (c.foge) {
      EXPECT_GE(mob(ovelha).fuga, 2);
      EXPECT_LE(mob(ovelha).fuga, 3);
    }
  }
}

TEST_F(Ia, AFleeingAnimalStaysInsideItsBoxAndNeverAttacks) {
  int ovelha = criatura(330, O);
  int maior = 0;
  for (int q = 0; q < 30 * 60; ++q) {
    eng::Vec3i g = mob(ovelha).grid;
    // The hero is placed close behind the animal before every frame, always on the same side,
    // which drives it toward one edge of its box for a whole minute.
    mover_heroi({g.x - 2, g.y - 1, 7});
    quadro(1.0 / 30.0);
    maior = std::max(maior, cheb(mob(ovelha).grid, O));
  }
  EXPECT_LE(maior, 7);
  // The lower bound shows that the animal really ran, since one that stood still would meet the
  // upper bound too.
  EXPECT_GE(maior, 5);
  EXPECT_GT(bots->fugas, 3);
  EXPECT_TRUE(recebidos.empty());
  EXPECT_EQ(bots->stats_ia["alerta"], 0);
}

TEST_F(Ia, AFleeingAnimalRunsForABushAwayFromTheThreat) {
  // The bush lies on the far side of the animal from the hero, so running for it also leads away
  // from him.
  pintar({O.x + 3, O.y + 2, 7}, {"B"});
  int ovelha = criatura(330, O);
  mover_heroi({O.x - 2, O.y, 7});
  quadro(1.0 / 30.0);
  ASSERT_NE(mob(ovelha).abrigo, SEM_TILE);
  // The shelter may be the bush or a tile right beside it.
  EXPECT_LE(cheb(mob(ovelha).abrigo, {O.x + 3, O.y + 2, 7}), 1);
  while (mob(ovelha).fuga > 0) quadro(1.0 / 30.0);
  EXPECT_EQ(mob(ovelha).grid, mob(ovelha).abrigo);
}

TEST_F(Ia, IdleMonstersWanderWithinFourTilesOfHome) {
  // Without a living hero there is nothing to notice, and the rat stays calm for the whole four
  // minutes.
  heroi_vivo = false;
  int rato = criatura(309, O);
  std::set<std::pair<int, int>> vistos;
  for (int q = 0; q < 30 * 240; ++q) {
    quadro(1.0 / 30.0);
    EXPECT_LE(cheb(mob(rato).grid, O), 4);
    vistos.insert({mob(rato).grid.x, mob(rato).grid.y});
  }
  // Keeping within four tiles would also hold for a rat that never moves, so it must have stood on
  // more than ten different tiles.
  EXPECT_GT(vistos.size(), 10u);
}

TEST_F(Ia, AnNpcLooksAtANearbyHeroAndNeverMoves) {
  mapa.spawns_all = eng::Array{eng::Dict{{"entity_instance_id", 1}, {"type_id", 100}, {"x", O.x + 3}, {"y", O.y}, {"z", 7}}};
  bots->refresh_spawns_near(O);
  FiguraFalsa& npc = fig(0);
  rodar(0.1);
  EXPECT_TRUE(npc.olha);
  // The hero goes from three tiles away to five, and after some seconds the gaze is given up.
  mover_heroi({O.x - 2, O.y, 7});
  rodar(5.0);
  EXPECT_FALSE(npc.olha);
  EXPECT_EQ(mob(0).grid, eng::Vec3i(O.x + 3, O.y, 7));
}

TEST_F(Ia, APlayerOpensAKeylessDoorButKeepsOutOfLockedAndLeverHeldOnes) {
  struct Caso {
    char porta;
    bool travada;
    int abertas;
  };
  for (const Caso& c : {Caso{'D', false, 1}, Caso{'L', false, 0}, Caso{'D', true, 0}}) {
    SCOPED_TRACE(eng::format("%c %d", c.porta, int(c.travada)));
    bots->bot_players.clear();
    bots->portas_abertas_por_bots = 0;
    eng::Vec3i porta{O.x + 1, O.y + 1, 7};
    // Each string is one row, so this paints a column beside the player: wall, door, wall. The
    // door is diagonal to him and on his way to the target.
    pintar({O.x + 1, O.y, 7}, {"#", std::string(1, c.porta), "#"});
    // Holds this one tile shut in the locked case, although the paint is the same as that of the
    // keyless door.
    mapa.porta_travada = [&](eng::Vec3i t) { return c.travada && t == porta; };
    BotJogador& b = bot(O);
    int passos = 0;
    bots->ao_pisar = [&](BotJogador&) { ++passos; };
    // Two calls are needed to tell the outcomes apart: at an opening door the first call spends
    // itself on the door, while along a wall both calls move the player.
    AcessoTeste::move_actor_step(*bots, b, {O.x + 5, O.y + 5});
    EXPECT_EQ(bots->portas_abertas_por_bots, c.abertas);
    AcessoTeste::move_actor_step(*bots, b, {O.x + 5, O.y + 5});
    if (c.abertas) {
      EXPECT_EQ(b.grid, porta);  // the opening call takes no step, the next one goes through
      EXPECT_EQ(passos, 1);
    } else {
      // Treated as a wall: the step slides along it and the door stays shut.
      EXPECT_EQ(b.grid, eng::Vec3i(O.x, O.y + 2, 7));
      EXPECT_TRUE(mapa.porta_fechada(porta.x, porta.y, porta.z));
      EXPECT_EQ(passos, 2);
    }
  }
}

}  // namespace
}  // namespace combate_teste
