// Doors, locks, fields on tiles and ground swaps.
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

constexpr ChunkKey TEMPLO{1003, 1006, 7};

// These tests use the base fixture, which does not load the world, so each one loads it when its
// setup is ready.
TEST_F(MapaTeste, ClosedDoorOpensClosesAndRebuildsItsChunk) {
  mapa.load_world();
  const int x = 32097, y = 32200;
  ASSERT_EQ(desenho.construcoes[TEMPLO], 1);
  EXPECT_EQ(mapa.porta_no_tile(x, y, 7), 300);
  EXPECT_TRUE(mapa.porta_fechada(x, y, 7));
  EXPECT_TRUE(mapa.porta_abrivel(x, y, 7, false));
  EXPECT_FALSE(mapa.is_walkable(x, y, 7));
  // A closed door is not walkable, but this query lets an unlocked one through when its last
  // argument is true.
  EXPECT_TRUE(AcessoTeste::passavel(mapa, x, y, 7, true));
  EXPECT_FALSE(AcessoTeste::passavel(mapa, x, y, 7, false));
  NoFalso* antigo = desenho.nos.front().get();

  EXPECT_EQ(mapa.alternar_porta(x, y, 7, false, false), "abriu");
  EXPECT_TRUE(mapa.is_walkable(x, y, 7));
  EXPECT_EQ(mapa.get_tile(x, y, 7)->get_array("items").get_int(0), 301);
  EXPECT_EQ(mapa.portas_mudadas.at({x, y, 7}), 301);
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);
  EXPECT_TRUE(antigo->liberado);
  EXPECT_NE(AcessoTeste::chunk_nodes(mapa).at(TEMPLO), antigo);

  // With the last argument true an open door refuses to close, and since nothing changed there is
  // no rebuild.
  EXPECT_EQ(mapa.alternar_porta(x, y, 7, false, true), "ocupada");
  EXPECT_TRUE(mapa.is_walkable(x, y, 7));
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);
  EXPECT_EQ(mapa.alternar_porta(x, y, 7, false, false), "fechou");
  EXPECT_FALSE(mapa.is_walkable(x, y, 7));
  // Closing again overwrites the entry with 300 instead of removing it, although the door is back
  // in its first state.
  EXPECT_EQ(mapa.portas_mudadas.at({x, y, 7}), 300);
  EXPECT_EQ(mapa.dirty_count(), 0);  // door swaps are no map edits
}

TEST_F(MapaTeste, ALeverHeldDoorOpensForNobodyAndIsNeverRecorded) {
  mapa.load_world();
  const int x = 32097, y = 32200;
  mapa.porta_travada = [&](eng::Vec3i t) { return t == eng::Vec3i(x, y, 7); };
  EXPECT_FALSE(mapa.porta_abrivel(x, y, 7, false));
  // The hold outranks the key: even the argument that opens a locked door does not help here.
  EXPECT_FALSE(mapa.porta_abrivel(x, y, 7, true));
  EXPECT_FALSE(AcessoTeste::passavel(mapa, x, y, 7, true));
  EXPECT_EQ(mapa.alternar_porta(x, y, 7, true, false), "trancada");
  EXPECT_TRUE(mapa.porta_fechada(x, y, 7));
  EXPECT_TRUE(mapa.portas_mudadas.empty());
  // The predicate is asked on each call, so releasing the door takes effect with no reload.
  mapa.porta_travada = [](eng::Vec3i) { return false; };
  EXPECT_TRUE(mapa.porta_abrivel(x, y, 7, false));
  EXPECT_EQ(mapa.alternar_porta(x, y, 7, false, false), "abriu");
}

TEST_F(MapaTeste, LockedFixedAndMissingDoors) {
  mapa.load_world();
  const int y = 32200;
  EXPECT_TRUE(mapa.porta_fechada(32098, y, 7));
  EXPECT_FALSE(mapa.porta_abrivel(32098, y, 7, false));
  EXPECT_TRUE(mapa.porta_abrivel(32098, y, 7, true));
  // A locked door stops this query even with the argument that let it through the unlocked one.
  EXPECT_FALSE(AcessoTeste::passavel(mapa, 32098, y, 7, true));
  EXPECT_EQ(mapa.alternar_porta(32098, y, 7, false, false), "trancada");
  EXPECT_EQ(mapa.porta_no_tile(32098, y, 7), 302);
  EXPECT_EQ(mapa.alternar_porta(32098, y, 7, true, false), "abriu");
  // the open state names an unlocked closed state: closing needs no key
  EXPECT_EQ(mapa.alternar_porta(32098, y, 7, false, false), "fechou");
  EXPECT_EQ(mapa.porta_no_tile(32098, y, 7), 300);
  EXPECT_TRUE(mapa.porta_abrivel(32098, y, 7, false));

  // Three refusals differ: a fixed door answers fixa even with the key, while a tile with no door
  // and a place with no tile both answer sem_porta.
  EXPECT_FALSE(mapa.porta_abrivel(32099, y, 7, true));
  EXPECT_EQ(mapa.alternar_porta(32099, y, 7, true, false), "fixa");
  EXPECT_EQ(mapa.alternar_porta(32097, 32219, 7, true, false), "sem_porta");
  EXPECT_EQ(mapa.alternar_porta(40000, 40000, 7, true, false), "sem_porta");
  EXPECT_EQ(mapa.porta_no_tile(40000, 40000, 7), 0);
  EXPECT_TRUE(mapa.porta_def(999).empty());
  EXPECT_EQ(mapa.porta_def(302).get_int("par"), 303);
}

TEST_F(MapaTeste, PuttingADoorStateRecordsOnlyRealChanges) {
  mapa.load_world();
  eng::Vec3i porta{32097, 32200, 7};
  // The door is already 300, so nothing changes and nothing is recorded.
  EXPECT_FALSE(mapa.definir_porta(porta, 300));
  EXPECT_TRUE(mapa.portas_mudadas.empty());
  EXPECT_FALSE(mapa.definir_porta({32097, 32219, 7}, 301));
  EXPECT_TRUE(mapa.definir_porta(porta, 301));
  EXPECT_EQ(mapa.portas_mudadas.at(porta), 301);
  EXPECT_TRUE(mapa.is_walkable(porta.x, porta.y, 7));
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);  // the chunk had a node
}

TEST_F(MapaTeste, DoorInAnUnstreamedChunkOnlyDropsCachesOnDefinir) {
  // With no builder during loading, no chunk gets a node; it is attached afterwards so any later
  // build is counted.
  mapa.desenho = nullptr;
  mapa.load_world();
  mapa.desenho = &desenho;
  eng::Vec3i porta{32097, 32200, 7};
  // Asking first lets the old answer be cached, so the same question after the change shows that
  // it was dropped.
  EXPECT_FALSE(mapa.is_walkable(porta.x, porta.y, 7));
  EXPECT_TRUE(mapa.definir_porta(porta, 301));
  EXPECT_TRUE(mapa.is_walkable(porta.x, porta.y, 7));
  EXPECT_TRUE(desenho.construcoes.empty());
  // a toggle always calls the builder, so the chunk gets a node
  EXPECT_EQ(mapa.alternar_porta(porta.x, porta.y, 7, false, false), "fechou");
  EXPECT_EQ(desenho.construcoes[TEMPLO], 1);
}

TEST_F(MapaTeste, FieldsAreReadLiveFromTheTopOfTheTile) {
  mapa.load_world();
  EXPECT_EQ(mapa.campo_no_tile(32097, 32205, 7), 0);  // no table yet
  EXPECT_FALSE(mapa.campo_perigoso(32098, 32205, 7));
  mapa.campos_def = campos_padrao();
  // Field 401 is found but has fere false, so it is a field without being dangerous; 400 is both.
  EXPECT_EQ(mapa.campo_no_tile(32097, 32205, 7), 401);
  EXPECT_FALSE(mapa.campo_perigoso(32097, 32205, 7));
  EXPECT_EQ(mapa.campo_no_tile(32098, 32205, 7), 400);
  EXPECT_TRUE(mapa.campo_perigoso(32098, 32205, 7));
  EXPECT_EQ(mapa.campo_no_tile(32097, 32219, 7), 0);
  EXPECT_EQ(mapa.campo_no_tile(40000, 40000, 7), 0);
  EXPECT_EQ(mapa.campo_no_tile(32099, 32219, 7), 0);
  // The item goes straight into the live list with no edit call, so the answer must come from the
  // tile and not from a cache.
  mapa.get_tile(32099, 32219, 7)->get_array("items").push_back(400);
  EXPECT_TRUE(mapa.campo_perigoso(32099, 32219, 7));
}

TEST_F(MapaTeste, GroundSwapOpensAWayDownAndARopeSpotBelow) {
  mapa.load_world();
  eng::Vec3i pilha{32114, 32219, 7};
  // Asked before the swap so that a stale answer for the floor below would show afterwards.
  EXPECT_EQ(mapa.get_stair_delta(32114, 32219, 8), 0);
  EXPECT_FALSE(mapa.definir_chao({40000, 40000, 7}, 469));
  // The pile already has ground 468, so this reports no change.
  EXPECT_FALSE(mapa.definir_chao(pilha, 468));
  EXPECT_TRUE(mapa.definir_chao(pilha, 469));
  EXPECT_EQ(mapa.get_stair_delta(pilha.x, pilha.y, 7), 1);
  EXPECT_EQ(mapa.get_stair_kind(pilha.x, pilha.y, 7), "hole");
  // The rope spot comes from the hole above it, so a swap on floor 7 must also refresh what is
  // known about floor 8.
  EXPECT_EQ(mapa.get_stair_kind(32114, 32219, 8), "rope_spot");
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);
  EXPECT_FALSE(desenho.construcoes.count({1003, 1006, 8}));  // no node below: caches only
  EXPECT_TRUE(mapa.definir_chao(pilha, 468));
  EXPECT_EQ(mapa.get_stair_delta(32114, 32219, 8), 0);
  EXPECT_TRUE(mapa.definir_chao({32102, 32219, 7}, 100));  // ground none counts as 0
  EXPECT_TRUE(mapa.is_walkable(32102, 32219, 7));
  EXPECT_EQ(mapa.dirty_count(), 0);
}

}  // namespace
}  // namespace mapa_teste
