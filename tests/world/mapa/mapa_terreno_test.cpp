// Walkability, stairs, rope spots, materials, sight and the nearest walkable tile.
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

constexpr int Y = 32219;

// One expected answer for each query about a tile. A delta of -1 leads one floor up and +1 one
// floor down, since floor numbers grow downward. so_uso means the tile must be used to change
// floor, and an empty tipo means there is no stair.
struct CasoTile {
  const char* nome;
  int x, z;
  bool andavel;
  int delta;
  bool so_uso;
  const char* tipo;
};

TEST_F(MapaTeste, WalkAndStairDataOfEveryKindOfTile) {
  mapa.load_world();
  // With several stair items on a tile the one on top decides: a ladder over a stair item gives
  // "ladder", item 430 over a ladder gives "hole". Direction can also depend on the floor, as item
  // 430 leads down on floor 7 and up on floor 8. The floor 8 cases at 32106 and 32107 take their
  // rope spot from the way down above them, while the covered hole at 32108 gives none.
  const CasoTile casos[] = {
      {"grass", 32097, 7, true, 0, false, ""},
      {"flower above a tree", 32098, 7, false, 0, false, ""},
      {"rug", 32099, 7, true, 0, false, ""},
      {"water under a bridge", 32100, 7, true, 0, false, ""},
      {"bridge with a barrel on top", 32101, 7, false, 0, false, ""},
      {"ground none", 32102, 7, false, 0, false, ""},
      {"no ground but a ground_override item", 32103, 7, true, 0, false, ""},
      {"rope-spot ground 384", 32104, 7, true, -1, true, "rope_spot"},
      {"item 1386 without definition", 32105, 7, true, -1, false, "stairs"},
      {"item 430 without definition", 32106, 7, true, 1, false, "hole"},
      {"grate", 32107, 7, true, 1, true, "grate"},
      {"hole ground covered by a lid", 32108, 7, true, 0, false, ""},
      {"stair item under a ladder", 32109, 7, true, -1, true, "ladder"},
      {"ladder under item 430", 32110, 7, true, 1, false, "hole"},
      {"stone stairs ground inferred on the surface", 32116, 7, true, 1, false, "stairs"},
      {"ground with its own delta", 32117, 7, true, -1, true, "stairs"},
      {"ground of stair kind rope_spot", 32118, 7, true, -1, true, "rope_spot"},
      {"use-only stairs item going down", 32119, 7, true, 1, true, "hole"},
      {"under a grate", 32107, 8, true, -1, true, "rope_spot"},
      {"under a covered hole", 32108, 8, true, 0, false, ""},
      {"covered hole under a way down", 32106, 8, true, -1, true, "rope_spot"},
      {"item 430 underground", 32110, 8, true, -1, false, "stairs"},
      {"under stairs going up", 32105, 8, true, 0, false, ""},
      {"no record", 32120, 7, false, 0, false, ""},
  };
  for (const CasoTile& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(mapa.is_walkable(c.x, Y, c.z), c.andavel);
    EXPECT_EQ(mapa.get_stair_delta(c.x, Y, c.z), c.delta);
    EXPECT_EQ(mapa.is_stair_use_only(c.x, Y, c.z), c.so_uso);
    EXPECT_EQ(mapa.get_stair_kind(c.x, Y, c.z), c.tipo);
    // Stepping on a tile changes floor when it has a delta and is not use-only. Item 430 at 32106
    // (+1, not use-only) moves the walker at once; the grate at 32107 (+1, use-only) does not.
    EXPECT_EQ(AcessoTeste::troca_andar_ao_pisar(mapa, c.x, Y, c.z), c.delta != 0 && !c.so_uso);
  }
  // a walkable floor-7 tile under a hole on floor 6 gets no rope spot
  ASSERT_EQ(mapa.get_stair_delta(32097, 32217, 6), 1);
  EXPECT_EQ(mapa.get_stair_delta(32097, 32217, 7), 0);
  EXPECT_TRUE(mapa.is_walkable(32097, 32217, 7));
  // a closed door blocks by its definition
  EXPECT_FALSE(mapa.is_walkable(32097, 32200, 7));
}

TEST_F(MapaTeste, FloorBelowAskingAboveBuildsThatChunk) {
  mapa.desenho = nullptr;
  mapa.load_world();
  EXPECT_TRUE(AcessoTeste::walk_cache(mapa).empty());
  // Whether this tile is a rope spot depends on a way down in the tile above it. One query on
  // floor 8 therefore fills the walk cache of floor 7 as well as its own.
  EXPECT_EQ(mapa.get_stair_kind(32107, Y, 8), "rope_spot");
  EXPECT_TRUE(AcessoTeste::walk_cache(mapa).count({1003, 1006, 7}));
  EXPECT_TRUE(AcessoTeste::walk_cache(mapa).count({1003, 1006, 8}));
}

TEST_F(MapaTeste, NodeBuildRebuildsCachesLeftStaleByAChangeAbove) {
  mapa.load_world();
  // This query also fills the cache of floor 8 while the tile above is still closed. Without it
  // the delta would be worked out after the edit, and there would be no stale 0 to observe.
  ASSERT_EQ(mapa.get_stair_delta(32114, Y, 8), 0);
  mapa.add_tile_item_admin(32114, Y, 7, 205);  // a grate: a way down
  ASSERT_EQ(mapa.get_stair_delta(32114, Y, 7), 1);
  // an edit drops only its own chunk's caches; the floor below learns of it at its next build
  EXPECT_EQ(mapa.get_stair_delta(32114, Y, 8), 0);
  // Building the node works out the walk data of its chunk anew, this time with the grate above in
  // place, so the delta goes from 0 to -1.
  AcessoTeste::construir_no(mapa, {1003, 1006, 8});
  EXPECT_EQ(mapa.get_stair_delta(32114, Y, 8), -1);
  EXPECT_EQ(mapa.get_stair_kind(32114, Y, 8), "rope_spot");
}

TEST_F(MapaTeste, LaterRecordOfACellReplacesItsStair) {
  // Two records describe the same cell, first with ground 104 and then with 100. The file is
  // replaced before load_world, since a chunk that is already loaded would keep the old records.
  // The later record must reset delta, kind and use-only mark together, not just the ground.
  escrever("data/map/chunks/z06/1003_1006.json",
           R"({"tiles":[{"x":32097,"y":32217,"ground_id":104},{"x":32097,"y":32217,"ground_id":100}]})");
  mapa.load_world();
  EXPECT_EQ(mapa.ground_id(32097, 32217, 6), 100);
  EXPECT_TRUE(mapa.is_walkable(32097, 32217, 6));
  EXPECT_EQ(mapa.get_stair_delta(32097, 32217, 6), 0);
  EXPECT_EQ(mapa.get_stair_kind(32097, 32217, 6), "");
  EXPECT_FALSE(mapa.is_stair_use_only(32097, 32217, 6));
}

TEST_F(MapaTeste, LiveQueriesMaterialsAndSight) {
  mapa.load_world();
  struct Caso {
    int x, y;
    const char* cenario;
    bool visao;
  };
  // Sight does not simply follow scenery. The wall_cerca at 32113 lets it through, while vidro at
  // 32115 stops it. At 32112 there is no scenery material and the rock ground blocks, and the
  // position without a record at 32120 blocks nothing.
  for (const Caso& c : {Caso{32097, Y, "", false}, Caso{32098, Y, "tree", true},
                        Caso{32099, Y, "tapete", false}, Caso{32112, Y, "", true},
                        Caso{32113, Y, "wall_cerca", false}, Caso{32115, Y, "vidro", true},
                        Caso{32120, 32209, "wall_stone", true}, Caso{32120, Y, "", false}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(mapa.scenery_material(c.x, c.y, 7), c.cenario);
    EXPECT_EQ(mapa.blocks_sight(c.x, c.y, 7), c.visao);
  }
  EXPECT_EQ(mapa.ground_material(32112, Y, 7), "rock");
  EXPECT_EQ(mapa.ground_id(32102, Y, 7), 0);  // ground none
  EXPECT_EQ(mapa.ground_material(32102, Y, 7), "");
  EXPECT_TRUE(mapa.is_protected_zone(32111, Y, 7));
  EXPECT_FALSE(mapa.is_protected_zone(32097, Y, 7));
  EXPECT_TRUE(AcessoTeste::parede_norte_sul(mapa, 32120, 32210, 7));
  EXPECT_FALSE(AcessoTeste::parede_norte_sul(mapa, 32120, 32209, 7));
}

TEST_F(MapaTeste, NearestWalkableWalksRingsInOrder) {
  mapa.load_world();
  eng::Vec3i templo{32097, Y, 7};
  // A start that is already walkable is returned as it is, before any ring is searched.
  EXPECT_EQ(mapa.find_nearest_walkable(templo), templo);
  // ring 1 starts at (-1, -1), which has no record here, then takes (-1, 0)
  EXPECT_EQ(mapa.find_nearest_walkable({32101, Y, 7}), eng::Vec3i(32100, Y, 7));
  // (-1, -1) first when it is walkable
  EXPECT_EQ(mapa.find_nearest_walkable({32098, Y, 7}), eng::Vec3i(32097, 32218, 7));
  // ring 2 when ring 1 is closed
  EXPECT_EQ(mapa.find_nearest_walkable({32099, 32217, 7}), eng::Vec3i(32097, 32217, 7));
  // With the radius limited to 1 nothing is found and the start comes back unchanged, although it
  // is not walkable. A caller who needs a free tile must check the result.
  EXPECT_EQ(mapa.find_nearest_walkable({32099, 32217, 7}, 1), eng::Vec3i(32099, 32217, 7));
  eng::Vec3i longe{32200, Y, 7};
  EXPECT_EQ(mapa.find_nearest_walkable(longe, 8), longe);
}

TEST_F(MapaTeste, ChunkOutsideTheIndexAnswersDefaultsWithoutReadingItsFile) {
  mapa.load_world();
  // chunks/z07/1008_1006.json is on disk and valid, but the manifest does not list it
  const int x = 32270, y = 32200;
  EXPECT_FALSE(mapa.is_walkable(x, y, 7));
  EXPECT_EQ(mapa.get_stair_delta(x, y, 7), 0);
  EXPECT_FALSE(mapa.is_stair_use_only(x, y, 7));
  EXPECT_EQ(mapa.get_stair_kind(x, y, 7), "");
  EXPECT_FALSE(mapa.is_protected_zone(x, y, 7));
  EXPECT_EQ(mapa.ground_id(x, y, 7), 0);
  EXPECT_EQ(mapa.ground_material(x, y, 7), "");
  EXPECT_EQ(mapa.scenery_material(x, y, 7), "");
  EXPECT_FALSE(mapa.blocks_sight(x, y, 7));
  // These checks come after the queries, because a query is what could have loaded the chunk. The
  // default answers leave no entry behind in either store.
  EXPECT_FALSE(AcessoTeste::chunk_data(mapa).count({1008, 1006, 7}));
  EXPECT_FALSE(AcessoTeste::walk_cache(mapa).count({1008, 1006, 7}));
  EXPECT_FALSE(AcessoTeste::ensure_chunk_cached(mapa, {1008, 1006, 7}));
}

}  // namespace
}  // namespace mapa_teste

namespace mapa_teste {
namespace {

// One tile per case at (x, 0, 7): its ground id (0: none, a text: not a number) and items.
struct CasoChao {
  const char* nome;
  // A nil value leaves ground_id out of the record altogether, which is a different case from an
  // id that has no definition.
  eng::Variant chao;
  std::vector<int64_t> itens;
  const char* desenho;   // the default rule
  const char* telhados;  // the roofs' rule
};

// By default a ground id without a usable material counts as "dirt" and an override does not
// change that; an override replaces water and fills in where there is no ground. The roofs' rule
// takes the ground material, water included, and turns to the override when that material is
// empty, with no "dirt" to fall back on.
TEST(ChaoEfetivo, BothRulesOverATableOfTiles) {
  MapaVesk mapa;
  // Ids 3 and 4 separate an empty material from an absent one; both rules treat them alike.
  AcessoTeste::ground_defs(mapa) = {{1, eng::Dict{{"material", "grass"}}},
                       {2, eng::Dict{{"material", "water"}}},
                       {3, eng::Dict{{"material", ""}}},
                       {4, eng::Dict{{"name", "sem material"}}}};
  // Id 12 has an override that is present but empty, and such an override is passed over. In the
  // item list 12, 99, 11, 10 the empty one and the undefined 99 are skipped, 11 supplies "stone",
  // and 10 no longer counts.
  AcessoTeste::scenery_defs(mapa) = {{10, eng::Dict{{"material", "none"}, {"ground_override", "sand"}}},
                        {11, eng::Dict{{"material", "none"}, {"ground_override", "stone"}}},
                        {12, eng::Dict{{"material", "tree"}, {"ground_override", ""}}}};
  const CasoChao casos[] = {
      {"grass", int64_t(1), {}, "grass", "grass"},
      {"grass under an override", int64_t(1), {10}, "grass", "grass"},
      {"no ground, an override", eng::Variant(), {10}, "sand", "sand"},
      {"no ground, nothing on it", eng::Variant(), {}, "", ""},
      {"no ground, an empty override", eng::Variant(), {12}, "", ""},
      {"the first override counts", eng::Variant(), {12, 99, 11, 10}, "stone", "stone"},
      {"water", int64_t(2), {}, "water", "water"},
      {"water under an override", int64_t(2), {10}, "sand", "water"},
      {"empty material", int64_t(3), {}, "dirt", ""},
      {"empty material under an override", int64_t(3), {10}, "dirt", "sand"},
      {"definition without material", int64_t(4), {11}, "dirt", "stone"},
      {"ground without definition", int64_t(77), {}, "dirt", ""},
      {"ground without definition under an override", int64_t(77), {10}, "dirt", "sand"},
      {"a ground id that is no number", eng::Variant("1"), {10}, "sand", "sand"},
  };
  int x = 0;
  for (const CasoChao& c : casos) {
    eng::Dict t{{"x", x}, {"y", 0}};
    // The text "1" is stored as it is. It is not converted to id 1, which would be grass, so that
    // tile behaves as if it had no ground and takes "sand" from its override.
    if (!c.chao.is_nil()) t.set("ground_id", c.chao);
    eng::Array itens;
    for (int64_t i : c.itens) itens.push_back(i);
    t.set("items", itens);
    // The record goes straight into the lookup, so no chunk file is involved. Each case has its
    // own x and so cannot overwrite an earlier one.
    AcessoTeste::tile_lookup(mapa)[eng::Vec3i(x, 0, 7)] = t;
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(mapa.chao_efetivo(x, 0, 7), c.desenho);
    EXPECT_EQ(mapa.chao_efetivo(x, 0, 7, MapaVesk::CHAO_DOS_TELHADOS), c.telhados);
    // The overload that takes a record must agree with the lookup by coordinates under the default
    // rule.
    EXPECT_EQ(mapa.chao_efetivo(t), c.desenho);
    ++x;
  }
  // After 14 cases x is 14, one past the last tile. A position without a record gives an empty
  // string under both rules, not the "dirt" of a tile whose ground is undefined.
  EXPECT_EQ(mapa.chao_efetivo(x, 0, 7), "");
  EXPECT_EQ(mapa.chao_efetivo(x, 0, 7, MapaVesk::CHAO_DOS_TELHADOS), "");
}

}  // namespace
}  // namespace mapa_teste
