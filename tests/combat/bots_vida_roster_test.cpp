// Spawn activation, run-time spawns, respawn, the thinned creature pass and the roster queries.
#include <set>

#include "engine/core/json.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

// A negative id or type leaves its key out of the entry, which is how the tests produce entries
// with missing keys.
eng::Dict entrada(int64_t id, int x, int y, int z, int tipo = 309) {
  eng::Dict s{{"x", x}, {"y", y}, {"z", z}};
  if (id >= 0) s.set("entity_instance_id", id);
  if (tipo >= 0) s.set("type_id", tipo);
  return s;
}

using Roster = CombateTeste;

TEST_F(Roster, ActivatesSpawnsWithinSeventyTilesOnTheSurfaceFloorsAndTheFocusFloor) {
  struct Caso {
    eng::Vec3i spawn;
    eng::Vec3i foco;
    bool ativa;
  };
  // The range is a square: 70 tiles on both axes at once is still inside. With the focus on floor
  // 7, floor 8 is activated too, while floor 9 needs the focus on it.
  const Caso casos[] = {
      {{O.x + 70, O.y - 70, 7}, O, true},
      {{O.x + 71, O.y, 7}, O, false},
      {{O.x, O.y - 71, 7}, O, false},
      {{O.x + 3, O.y, 8}, O, true},
      {{O.x + 3, O.y, 9}, O, false},
      {{O.x + 3, O.y, 9}, {O.x, O.y, 9}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(eng::format("spawn %d,%d,%d", c.spawn.x - O.x, c.spawn.y - O.y, c.spawn.z));
    // The last two cases build the same id. The fifth is turned away and the sixth must still
    // activate, so a rejected spawn must not be recorded as active.
    mapa.spawns_all = eng::Array{entrada(5000 + c.spawn.x + c.spawn.z, c.spawn.x, c.spawn.y, c.spawn.z)};
    size_t antes = bots->world_mobs.size();
    bots->refresh_spawns_near(c.foco);
    EXPECT_EQ(bots->world_mobs.size() - antes, c.ativa ? 1u : 0u);
  }
}

TEST_F(Roster, MissingKeysTakeTheirDefaultsAndAnIdIsActivatedOnce) {
  // Neither entry has an id, so both count as id 0: two entries refreshed twice leave one
  // creature.
  mapa.spawns_all = eng::Array{entrada(-1, O.x, O.y, -1, -1), entrada(-1, O.x + 1, O.y, 7, 309)};
  bots->refresh_spawns_near(O);
  bots->refresh_spawns_near(O);
  ASSERT_EQ(bots->world_mobs.size(), 1u);
  const Criatura& m = mob(0);
  EXPECT_EQ(m.type_id, 309);
  EXPECT_EQ(m.grid.z, 7);
  EXPECT_EQ(m.name, "Rat");
  EXPECT_EQ(m.max_hp, 40);
  EXPECT_EQ(m.hp, 40);
  EXPECT_EQ(m.xp, 10);
  EXPECT_GE(m.move_cd, 0.3);
  EXPECT_LE(m.move_cd, 1.4);
  EXPECT_TRUE(AcessoTeste::active_spawn_ids(*bots).count(0));
}

TEST_F(Roster, AnNpcKeepsItsTileWhileAMonsterMovesToWalkableGround) {
  // Only the corner at x+2, y+2 of this patch is ground. The NPC stays on its water tile, while
  // the monster is moved and takes the new tile as its home.
  pintar({O.x, O.y, 7}, {"~~~", "~~~", "~~."});
  mapa.spawns_all = eng::Array{entrada(1, O.x, O.y, 7, 100), entrada(2, O.x + 1, O.y + 1, 7, 309)};
  bots->refresh_spawns_near(O);
  ASSERT_EQ(bots->world_mobs.size(), 2u);
  EXPECT_TRUE(mob(0).is_npc);
  EXPECT_EQ(mob(0).grid, O);
  EXPECT_EQ(figuras[0]->dados.rig_papel, "npc");
  EXPECT_FALSE(mob(1).is_npc);
  EXPECT_TRUE(mapa.is_walkable(mob(1).grid.x, mob(1).grid.y, 7));
  EXPECT_EQ(mob(1).home, mob(1).grid);
}

TEST_F(Roster, AColourThatDoesNotParseGivesTheFallback) {
  criatura(312, O);
  EXPECT_EQ(figuras.back()->dados.cor, eng::Color(0.54f, 0.43f, 0.69f));
  EXPECT_EQ(figuras.back()->dados.acento, eng::Color::from_hex("#4A3A66"));
}

TEST_F(Roster, ARespawnTakesAFreeTileBesideAnOccupiedHome) {
  int rato = criatura(309, O);
  mob(rato).dead = true;
  mob(rato).respawn_t = 0.01;
  // Leaves traces of a fight on the creature, so the checks below prove that the respawn resets
  // each of them.
  mob(rato).estado = "perseguir";
  mob(rato).furia = true;
  mob(rato).fase_boss = 2;
  mob(rato).atk_bonus = 4;
  mob(rato).area_cd = 3.0;
  mob(rato).hp = 0;
  com_heroi(O);
  quadro(1.0 / 30.0);
  EXPECT_FALSE(mob(rato).dead);
  EXPECT_NE(mob(rato).grid, O);
  EXPECT_LE(std::max(std::abs(mob(rato).grid.x - O.x), std::abs(mob(rato).grid.y - O.y)), 1);
  EXPECT_EQ(mob(rato).hp, 40);
  EXPECT_EQ(mob(rato).estado, "calmo");
  EXPECT_FALSE(mob(rato).furia);
  EXPECT_EQ(mob(rato).fase_boss, 0);
  EXPECT_EQ(mob(rato).atk_bonus, 0);
  EXPECT_EQ(mob(rato).area_cd, 0.0);
  EXPECT_EQ(fig(rato).conta("reviver"), 1);
}

TEST_F(Roster, ACreatureDeadOnAnotherFloorRespawnsOnTimeAndStaysHidden) {
  int rato = criatura(309, {O.x, O.y, 8});
  EXPECT_FALSE(fig(rato).vis);
  mob(rato).dead = true;
  mob(rato).respawn_t = 1.0;
  // The timer also runs on a floor that is not shown: the creature is still dead after 0.9 s of
  // 1.0 and alive after 1.1.
  rodar(0.9);
  EXPECT_TRUE(mob(rato).dead);
  rodar(0.2);
  EXPECT_FALSE(mob(rato).dead);
  EXPECT_FALSE(fig(rato).vis);
}

TEST_F(Roster, FarCreaturesUpdateLessOftenWithTheSummedFrameTime) {
  struct Caso {
    int dist;
    std::string estado;
    int por_doze;
  };
  // Over twelve frames, a calm creature at 16 tiles is updated every frame, at 17 to 30 every
  // second frame, and at 31 every fourth. A chasing one at 25 tiles is not thinned.
  const Caso casos[] = {{16, "calmo", 12}, {17, "calmo", 6}, {30, "calmo", 6}, {31, "calmo", 3}, {25, "perseguir", 12}};
  com_heroi(O);
  heroi_vivo = false;
  for (const Caso& c : casos) {
    SCOPED_TRACE(eng::format("%d tiles, %s", c.dist, c.estado.c_str()));
    bots->world_mobs.clear();
    pintar({O.x + c.dist, O.y, 7}, {"."});
    int i = criatura(309, {O.x + c.dist, O.y, 7});
    mob(i).estado = c.estado;
    mob(i).parado_teste = true;
    int rodados = 0;
    for (int q = 0; q < 12; ++q) {
      bots->tick(0.01, O);
      rodados += bots->mobs_rodados;
    }
    EXPECT_EQ(rodados, c.por_doze);
    // Twelve is a multiple of 1, 2 and 4, so the last group of frames is complete and no saved
    // time remains.
    EXPECT_NEAR(mob(i).acc, 0.0, 1e-9);
  }
}

TEST_F(Roster, ThinnedTimersKeepRealTime) {
  pintar({O.x + 31, O.y - 2, 7}, {".....", ".....", "....."});
  int rato = criatura(309, {O.x + 33, O.y, 7});
  com_heroi(O);
  heroi_vivo = false;
  mob(rato).scan_cd = 100.0;
  // Forty frames of 0.025 s make one second, so the timer must fall from 100 to 99. Updates come
  // on every fourth frame; counting only that frame's own time would take off just 0.25.
  for (int q = 0; q < 40; ++q) bots->tick(0.025, O);
  EXPECT_NEAR(mob(rato).scan_cd, 99.0, 1e-9);
}

TEST_F(Roster, FindNearestMobAnswersTheLowerIndexOnTiesAndSkipsNpcsAndTheDead) {
  int morto = criatura(309, {O.x + 1, O.y, 7});
  mob(morto).dead = true;
  mapa.spawns_all = eng::Array{entrada(1, O.x - 1, O.y, 7, 100)};
  bots->refresh_spawns_near(O);
  // Index 2, after the dead rat and the NPC. It ties with the next creature because distance is
  // the larger of the two axis differences, 2 for both.
  int a = criatura(309, {O.x + 2, O.y, 7});
  criatura(309, {O.x - 2, O.y + 2, 7});
  criatura(309, {O.x, O.y, 8});
  EXPECT_EQ(bots->find_nearest_mob(O), a);
  EXPECT_EQ(bots->find_nearest_mob(O, 1), -1);
  // Exactly 5 tiles away still counts. The creature at index 3 is closer on the map but stands on
  // floor 7.
  EXPECT_EQ(bots->find_nearest_mob({O.x, O.y + 5, 8}, 5), 4);
}

TEST_F(Roster, TheApprenticeIsMadeOnceWhileItLives) {
  eng::Vec3i onde{O.x + 4, O.y, 7};
  int a = bots->spawn_apprentice_vorr(onde);
  EXPECT_EQ(bots->spawn_apprentice_vorr(onde), a);
  EXPECT_EQ(mob(a).type_id, 350);
  EXPECT_EQ(mob(a).name, "Apprentice Vorr");
  EXPECT_EQ(mob(a).max_hp, 95);
  EXPECT_EQ(mob(a).level, 8);
  EXPECT_EQ(mob(a).xp, 150);
  EXPECT_EQ(figuras.back()->dados.shape, "biped");
  EXPECT_EQ(mob(a).spawn.get_int("entity_instance_id"), 99350);
  // The id is stored on the creature but not registered among the active map spawns.
  EXPECT_FALSE(AcessoTeste::active_spawn_ids(*bots).count(99350));
  mob(a).dead = true;
  EXPECT_NE(bots->spawn_apprentice_vorr(onde), a);
}

TEST_F(Roster, VisibilityFollowsTheFloorAndDeath) {
  int em7 = criatura(309, {O.x + 1, O.y, 7});
  int em8 = criatura(309, {O.x + 2, O.y, 8});
  int morto = criatura(309, {O.x + 3, O.y, 8});
  mob(morto).dead = true;
  bots->update_visibility_for_floor(8);
  EXPECT_FALSE(fig(em7).vis);
  EXPECT_TRUE(fig(em8).vis);
  EXPECT_FALSE(fig(morto).vis);
}

TEST_F(Roster, DirectorQueriesWrapTheIndexAndAnswerEmptyWithoutPlayers) {
  EXPECT_EQ(bots->get_director_target_info(0), "");
  EXPECT_EQ(bots->get_director_target_pos(3), eng::Vec3(0.0f));
  for (int i = 0; i < 3; ++i) {
    BotJogador b;
    b.node = std::make_shared<FiguraFalsa>(DadosFigura{eng::format("Bot%d", i)});
    b.voc = "druid";
    b.level = 5 + i;
    b.grid = {O.x + i, O.y, 7};
    bots->bot_players.push_back(b);
  }
  // Index -1 wraps to the last of the three players, whose level is 5 + 2.
  EXPECT_EQ(bots->get_director_target_info(-1), "Bot2 (Lvl 7 Druid) em z=7");
  bots->bot_players[2].grid.z = 8;
  // Called for its side effect: asking for a player's position also switches the map to that
  // player's floor.
  bots->get_director_target_pos(-1);
  EXPECT_EQ(mapa.active_floor, 8);
}

TEST_F(Roster, AudioSeesTheCreaturesThroughItsNeighbourValues) {
  int rato = criatura(309, {O.x + 2, O.y, 7});
  BichosSom som = bots->bichos_som();
  EXPECT_EQ(som.find_nearest_mob(O, 5), rato);
  BichosSom::Bicho b = som.bicho(rato);
  EXPECT_TRUE(b.visivel);
  EXPECT_EQ(b.type_id, 309);
  EXPECT_EQ(b.posicao, mundo({O.x + 2, O.y, 7}));
  // An index outside the list yields an entry with type 0 instead of a read past the end.
  EXPECT_EQ(som.bicho(99).type_id, 0);
}

TEST(SpawnsEnviados, EveryShippedSpawnHasAUniqueNonZeroId) {
  auto texto = eng::files::read_text(std::string(VESK_SOURCE_DIR) + "/data/map/spawns.json");
  ASSERT_TRUE(texto);
  eng::Variant v = eng::json::parse_value(*texto).value_or(eng::Variant());
  ASSERT_TRUE(v.is_array());
  std::set<int64_t> ids;
  for (const eng::Variant& e : v.to_array()) {
    // A missing id reads as 0 and fails the next check. Spawns that shared an id would activate
    // only once between them.
    int64_t id = e.to_dict().get_int("entity_instance_id", 0);
    EXPECT_NE(id, 0);
    EXPECT_TRUE(ids.insert(id).second) << "repeated id " << id;
  }
  EXPECT_GT(ids.size(), 100u);
}

}  // namespace
}  // namespace combate_teste
