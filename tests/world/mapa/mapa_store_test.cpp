// Coordinates, definition tables, manifest, spawn list and lazy chunk loading.
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The grid point (32097, 32219, 7) is the world origin and one tile is one unit. Height rises by
// 2.4 for each floor above 7: floor 1 is six floors up, so 6 * 2.4 = 14.4, and floor 8 lies at
// -2.4.
TEST(MapaCoordenadas, GridToWorldFloorDivAndBack) {
  struct Caso {
    eng::Vec3i grid;
    eng::Vec3 mundo;
  };
  for (const Caso& c : {Caso{{32097, 32219, 7}, {0, 0, 0}}, Caso{{32097, 32219, 8}, {0, -2.4f, 0}},
                        Caso{{32097, 32219, 1}, {0, 14.4f, 0}},
                        Caso{{32100, 32210, 7}, {3, 0, -9}}}) {
    eng::Vec3 w = MapaVesk::grid_to_world(c.grid.x, c.grid.y, c.grid.z);
    EXPECT_NEAR(w.x, c.mundo.x, 1e-5);
    EXPECT_NEAR(w.y, c.mundo.y, 1e-5);
    EXPECT_NEAR(w.z, c.mundo.z, 1e-5);
  }
  // The way back rounds to the nearest tile, with halves going away from zero: x 0.5 becomes +1
  // and z -0.5 becomes -1. The floor number is an argument of its own, and the height of 3.0 does
  // not shift the result.
  EXPECT_EQ(MapaVesk::world_to_grid({0.5f, 3.0f, -0.5f}, 7), eng::Vec2i(32098, 32218));
  EXPECT_EQ(MapaVesk::world_to_grid({-1.49f, 0, 2.51f}, 9), eng::Vec2i(32096, 32222));
  struct Div {
    int a, b, q;
  };
  // Plain integer division in C++ cuts toward zero, so -1 / 32 would give 0 and put tiles on both
  // sides of zero into one chunk. Rounding down gives -1 there and -2 for -33. The last case is
  // the chunk row of the default temple: 32219 / 32 = 1006.
  for (const Div& d : {Div{-1, 32, -1}, Div{31, 32, 0}, Div{32, 32, 1}, Div{-32, 32, -1},
                       Div{-33, 32, -2}, Div{0, 32, 0}, Div{32219, 32, 1006}}) {
    EXPECT_EQ(MapaVesk::floor_div(d.a, d.b), d.q) << d.a << "/" << d.b;
  }
}

TEST_F(MapaTeste, DefinitionTablesFollowTheirFillOrder) {
  mapa.load_world();
  EXPECT_EQ(AcessoTeste::ground_defs(mapa).size(), 12u);  // "abc" is no id
  EXPECT_FALSE(AcessoTeste::scenery_defs(mapa).count(12));
  // walls replace scenery of the same id
  EXPECT_EQ(AcessoTeste::scenery_defs(mapa).at(203).get_string("material"), "wall_stone");
  // an item joins the scenery only where the id is free, as one shared record
  EXPECT_TRUE(AcessoTeste::scenery_defs(mapa).at(600).is_same(AcessoTeste::item_defs(mapa).at(600)));
  EXPECT_EQ(AcessoTeste::scenery_defs(mapa).at(200).get_string("material"), "tree");
  // named scenery without material becomes an item unless the id is an item already
  EXPECT_TRUE(mapa.get_item_def(212).is_same(AcessoTeste::scenery_defs(mapa).at(212)));
  EXPECT_EQ(mapa.get_item_def(211).get_string("name"), "Placa de madeira");
  EXPECT_FALSE(AcessoTeste::item_defs(mapa).count(201));
  EXPECT_EQ(mapa.get_item_def(600).get_int("attack"), 9);
  // An unknown item id answers with an empty record, so a caller has to test for it. Creatures
  // differ: an unknown creature id gets a filled default.
  EXPECT_TRUE(mapa.get_item_def(999).empty());
  EXPECT_EQ(AcessoTeste::creature_defs(mapa).size(), 1u);
  EXPECT_EQ(mapa.get_creature_def(309).get_string("name"), "Rat");
}

TEST_F(MapaTeste, NamesAndDefaultCreature) {
  mapa.load_world();
  // The default record carries the asked id in its name and has usable values for shape, level,
  // health and experience, so the caller needs no branch for an undefined creature.
  eng::Dict criatura = mapa.get_creature_def(999);
  EXPECT_EQ(criatura.get_string("name"), "Criatura 999");
  EXPECT_EQ(criatura.get_string("shape"), "blob");
  EXPECT_EQ(criatura.get_int("level"), 1);
  EXPECT_EQ(criatura.get_int("max_health"), 50);
  EXPECT_EQ(criatura.get_int("experience"), 15);
  EXPECT_EQ(mapa.nome_ground(100), "Grama");
  EXPECT_EQ(mapa.nome_ground(101), "water");
  // When no definition supplies a name the answer is a generic word, "piso" for grounds and "item"
  // for map items, and not an empty string.
  EXPECT_EQ(mapa.nome_ground(777), "piso");
  EXPECT_EQ(mapa.nome_item_mapa(200), "Arvore");  // scenery before item
  EXPECT_EQ(mapa.nome_item_mapa(203), "Parede");
  EXPECT_EQ(mapa.nome_item_mapa(201), "flor");
  EXPECT_EQ(mapa.nome_item_mapa(999), "item");
}

TEST_F(MapaTeste, ManifestTempleIndexAndSpawns) {
  mapa.load_world();
  EXPECT_EQ(mapa.spawn_temple, eng::Vec3i(32100, 32210, 7));
  // Keys are chunk column, chunk row and floor; values are paths relative to the map folder. An
  // entry with an empty path still takes its place in the index, as 1006 below shows, so being
  // indexed does not mean that there is a file to read.
  EXPECT_EQ(AcessoTeste::chunk_index(mapa).size(), 6u);
  EXPECT_EQ(AcessoTeste::chunk_index(mapa).at({1004, 1006, 7}), "chunks/z07/quebrado.json");
  EXPECT_EQ(AcessoTeste::chunk_index(mapa).at({1006, 1006, 7}), "");
  // the entry whose path climbs out of the map folder is not indexed
  EXPECT_FALSE(AcessoTeste::chunk_index(mapa).count({1007, 1006, 7}));
  ASSERT_EQ(mapa.spawns_all.size(), 2u);
  EXPECT_EQ(mapa.spawns_all[0].to_dict().get_int("entity_instance_id"), 900);
  EXPECT_EQ(mapa.spawns_all[1].to_dict().get_int("type_id"), 200);
}

TEST_F(MapaTeste, EmptyTempleKeepsDefaultAndMissingCoordinatesDefault) {
  // This temple has y alone. The missing x and z are filled in one by one from the default temple,
  // which gives (32097, 32000, 7).
  escrever("data/map/manifest.json", R"({"map_metadata":{"towns":[{"temple":{"y":32000}}]}})");
  mapa.load_world();
  EXPECT_EQ(mapa.spawn_temple, eng::Vec3i(32097, 32000, 7));
  // A fresh map is needed here: the first one already holds y 32000, so a value left over from its
  // load could not be told apart from a wrong default.
  MapaVesk outro;
  escrever("data/map/manifest.json", R"({"map_metadata":{"towns":[{"temple":{}}]},"chunks":[]})");
  outro.load_world();
  EXPECT_EQ(outro.spawn_temple, eng::Vec3i(32097, 32219, 7));
}

// Loads m with the file replaced by conteudo (removed when empty); the error output.
class MapaArquivoDanificado : public MapaTeste {
 protected:
  std::string carregar_com(MapaVesk& m, const std::string& rel, const char* conteudo) {
    if (*conteudo) {
      escrever(rel, conteudo);
    } else {
      fs::remove(arquivo(rel));
    }
    // The capture starts after the file has been changed, so the returned text holds what
    // load_world printed and nothing from the preparation.
    CaptureStderr();
    m.load_world();
    return GetCapturedStderr();
  }
};

TEST_F(MapaArquivoDanificado, DefinitionTablesStayEmptyWithOneErrorLine) {
  // The three contents are a missing file, JSON that breaks off, and valid JSON whose root is a
  // list where an object is needed. They share one message and one result, so a wrong root type
  // counts as a failed read.
  for (const char* conteudo : {"", "{\"ground\": {", "[1, 2]"}) {
    MapaVesk m;
    EXPECT_EQ(carregar_com(m, "assets/data/item_mapping.json", conteudo), "[MapaVesk] Falha ao ler item_mapping.json\n") << conteudo;
    EXPECT_TRUE(AcessoTeste::ground_defs(m).empty() && AcessoTeste::scenery_defs(m).empty() && AcessoTeste::item_defs(m).empty() &&
                AcessoTeste::creature_defs(m).empty());
    // Id 309 is "Rat" in the intact table. With the table gone it falls back to the generated
    // default, so lookups still work after the failure.
    EXPECT_EQ(m.get_creature_def(309).get_string("name"), "Criatura 309");
    EXPECT_EQ(m.ground_material(32097, 32219, 7), "");
    // the map itself still loads: a tile with a ground and no definition is walkable
    EXPECT_TRUE(m.is_walkable(32097, 32219, 7));
  }
}

TEST_F(MapaArquivoDanificado, ManifestLeavesNoTileAndTheDefaultTemple) {
  for (const char* conteudo : {"", "{\"chunks\": [", "[]"}) {
    MapaVesk m;
    // A map with a drawer builds chunk nodes while loading. Attaching one here makes the empty
    // chunk_nodes below a result of the empty index and not of a missing drawer.
    DesenhoFalso d;
    m.desenho = &d;
    EXPECT_EQ(carregar_com(m, "data/map/manifest.json", conteudo), "[MapaVesk] Falha ao ler manifest.json\n") << conteudo;
    EXPECT_TRUE(AcessoTeste::chunk_index(m).empty());
    EXPECT_EQ(m.spawn_temple, eng::Vec3i(32097, 32219, 7));
    EXPECT_FALSE(m.get_tile(32097, 32219, 7));
    EXPECT_FALSE(m.is_walkable(32097, 32219, 7));
    EXPECT_TRUE(AcessoTeste::chunk_nodes(m).empty());
    // Spawns come from a file of their own, so a broken manifest does not cost the map its spawn
    // list.
    EXPECT_EQ(m.spawns_all.size(), 2u);
  }
}

TEST_F(MapaArquivoDanificado, SpawnListIsEmptyAndOnlyADamagedOneIsReported) {
  const std::string LINHA = "[MapaVesk] Falha ao ler spawns.json\n";
  for (const char* conteudo : {"", "[{\"type_id\": 3", "{\"type_id\": 3}"}) {
    MapaVesk m;
    // Unlike the definition tables and the manifest, a missing spawn list is a normal state and
    // prints nothing. The object in the last case is valid JSON but not a list, so it is reported
    // as damaged.
    EXPECT_EQ(carregar_com(m, "data/map/spawns.json", conteudo), *conteudo ? LINHA : "") << conteudo;
    EXPECT_TRUE(m.spawns_all.empty());
  }
}

TEST_F(MapaTeste, ChunksLoadOnFirstNeedAndRecordsAreLive) {
  // Without a drawer load_world streams no chunks, so the get_tile below is the first thing that
  // makes the map read one.
  mapa.desenho = nullptr;
  mapa.load_world();
  EXPECT_TRUE(AcessoTeste::chunk_data(mapa).empty());  // nothing read at start
  auto a = mapa.get_tile(32097, 32219, 7);
  ASSERT_TRUE(a);
  EXPECT_EQ(AcessoTeste::chunk_data(mapa).size(), 1u);
  EXPECT_EQ(AcessoTeste::chunk_data(mapa).at({1003, 1006, 7}).get_int("versao"), 3);
  // The returned record shares its contents with the map and is no copy. Setting flags through it
  // therefore shows up in the next get_tile and turns the tile into a protected zone without any
  // reload.
  a->set("flags", 1);
  EXPECT_TRUE(mapa.get_tile(32097, 32219, 7)->is_same(*a));
  EXPECT_TRUE(mapa.is_protected_zone(32097, 32219, 7));
  // fractions are dropped from coordinates; elements that are no object are skipped
  EXPECT_TRUE(mapa.get_tile(32097, 32218, 7));
  EXPECT_EQ(mapa.ground_id(32097, 32218, 7), 100);
}

TEST_F(MapaTeste, FilesAreReadOnlyWhenNeeded) {
  mapa.desenho = nullptr;
  mapa.load_world();
  // The file disappears between load_world and the first query. Had the load already read it, the
  // tile would still be found. The failed read also leaves no entry in chunk_data, so a later
  // attempt is not blocked by an empty result.
  fs::remove(arquivo("data/map/chunks/z07/1003_1006.json"));
  EXPECT_FALSE(mapa.get_tile(32097, 32219, 7));
  EXPECT_FALSE(AcessoTeste::chunk_data(mapa).count({1003, 1006, 7}));
}

TEST_F(MapaTeste, TileOutsideItsChunkSquareIsFoundButHasNoWalkData) {
  mapa.desenho = nullptr;
  mapa.load_world();
  // Column 32200 belongs to chunk 1006, but the record for this tile sits in the file of chunk
  // 1003. The query below for 32097 loads that file, and from then on the record is found by
  // position. Walk data is kept by chunk square, so the stray tile stays closed.
  EXPECT_FALSE(mapa.get_tile(32200, 32219, 7));  // its own chunk holds nothing
  ASSERT_TRUE(mapa.get_tile(32097, 32219, 7));
  ASSERT_TRUE(mapa.get_tile(32200, 32219, 7));
  EXPECT_FALSE(mapa.is_walkable(32200, 32219, 7));
}

TEST_F(MapaTeste, DamagedChunksAreReportedOnceMissingOnesAreSilentAndBothTriedAgain) {
  // The capture has to begin before load_world, because its first streaming pass reaches two
  // chunks around the temple chunk 1003 and so can already try 1004 and 1005. Repeated queries to
  // the damaged chunk must add no second line.
  CaptureStderr();
  mapa.load_world();
  EXPECT_FALSE(mapa.get_tile(32130, 32200, 7));  // damaged file; the earlier entry was replaced
  EXPECT_FALSE(mapa.get_tile(32131, 32200, 7));
  EXPECT_FALSE(mapa.get_tile(32160, 32200, 7));  // missing file
  EXPECT_FALSE(mapa.get_tile(32170, 32200, 7));
  EXPECT_FALSE(mapa.is_walkable(32170, 32200, 7));
  EXPECT_EQ(GetCapturedStderr(), "[MapaVesk] Falha ao ler chunks/z07/quebrado.json\n");
  EXPECT_FALSE(AcessoTeste::chunk_data(mapa).count({1004, 1006, 7}));
  EXPECT_FALSE(AcessoTeste::chunk_data(mapa).count({1005, 1006, 7}));
  // Both are looked at again by the next streaming pass that reaches them.
  escrever("data/map/chunks/z07/sumiu.json", R"({"tiles":[{"x":32170,"y":32200,"ground_id":100}]})");
  escrever("data/map/chunks/z07/quebrado.json", R"({"tiles":[{"x":32130,"y":32200,"ground_id":100}]})");
  // The pass must be forced. The temple is in the chunk the map last streamed around, and an
  // unforced pass in an unchanged chunk runs the roof test without looking at files again.
  mapa.update_streaming(mapa.spawn_temple, true);
  EXPECT_TRUE(mapa.get_tile(32170, 32200, 7));
  EXPECT_TRUE(mapa.is_walkable(32170, 32200, 7));
  EXPECT_TRUE(mapa.get_tile(32130, 32200, 7));
  EXPECT_TRUE(mapa.is_walkable(32130, 32200, 7));
}

TEST_F(MapaTeste, PathsOutsideTheMapFolderAreNeverRead) {
  mapa.load_world();
  // the unsafe entry points at item_mapping.json, a valid JSON object
  EXPECT_FALSE(mapa.get_tile(32230, 32200, 7));
  EXPECT_FALSE(AcessoTeste::chunk_data(mapa).count({1007, 1006, 7}));
  // Putting the path into the index by hand gets it past the check made while the manifest is
  // read. The loader has to refuse it by itself. As the target is a readable JSON object, an empty
  // result can come from the path alone.
  AcessoTeste::chunk_index(mapa)[{1007, 1006, 7}] = "../../assets/data/item_mapping.json";
  EXPECT_TRUE(AcessoTeste::load_chunk_json(mapa, {1007, 1006, 7}).empty());
}

}  // namespace
}  // namespace mapa_teste
