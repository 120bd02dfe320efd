// Admin edits, snapshots, batches, new spawns and the writing of the map files.
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Chunks are 32 tiles a side: 1003 * 32 = 32096 and 1006 * 32 = 32192, so this one covers x 32096
// to 32127 and y 32192 to 32223 on floor 7.
constexpr ChunkKey TEMPLO{1003, 1006, 7};
constexpr ChunkKey NOVO{1010, 1010, 7};  // outside the index
const std::string ARQ_TEMPLO = "data/map/chunks/z07/1003_1006.json";

class MapaEdicao : public MapaTeste {
 protected:
  void SetUp() override {
    MapaTeste::SetUp();
    mapa.load_world();
  }
  // A folder where the writer puts its temporary file makes that write fail.
  void bloquear(const std::string& rel) { fs::create_directories(arquivo(rel + ".tmp")); }
  // Removing the folder frees the temporary name again, so a later save can succeed without a new
  // edit.
  void desbloquear(const std::string& rel) { fs::remove_all(arquivo(rel + ".tmp")); }
};

TEST_F(MapaEdicao, PaintingCreatesTilesAndChunksWhereNeeded) {
  ASSERT_FALSE(mapa.get_tile(32125, 32195, 7));
  EXPECT_TRUE(mapa.set_tile_ground_admin(32125, 32195, 7, 4609));
  auto tile = mapa.get_tile(32125, 32195, 7);
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->get_int("ground_id"), 4609);
  // Identity, not equality: the tile handed out must be the very record at the end of the chunk's
  // list, because the save writes that list.
  EXPECT_TRUE(AcessoTeste::chunk_data(mapa).at(TEMPLO).get_array("tiles").back().to_dict().is_same(*tile));
  EXPECT_TRUE(mapa.is_walkable(32125, 32195, 7));
  // One build from loading and one from the edit.
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);
  EXPECT_EQ(mapa.dirty_count(), 1);

  // 1010 * 32 + 3 = 32323 and 1010 * 32 + 4 = 32324, a cell inside the new chunk but off its
  // corner, so the origin checked below cannot be confused with the painted tile.
  const int x = NOVO.cx * 32 + 3, y = NOVO.cy * 32 + 4;
  EXPECT_TRUE(mapa.set_tile_ground_admin(x, y, 7, 4609));
  EXPECT_EQ(AcessoTeste::chunk_index(mapa).at(NOVO), "chunks/z07/1010_1010.json");
  eng::Dict registro = AcessoTeste::chunk_data(mapa).at(NOVO);
  EXPECT_EQ(registro.get_int("z"), 7);
  EXPECT_EQ(registro.get_int("cx"), 1010);
  EXPECT_EQ(registro.get_int("cy"), 1010);
  // The origin is the chunk's first cell, 1010 * 32 = 32320 on both axes, whichever tile was
  // painted.
  EXPECT_EQ(registro.get_array("origin"), (eng::Array{32320, 32320}));
  EXPECT_EQ(registro.get_array("tiles").size(), 1u);
  EXPECT_TRUE(mapa.is_walkable(x, y, 7));
  // Loading did not build this chunk, so the edit that creates it accounts for the only build.
  EXPECT_EQ(desenho.construcoes[NOVO], 1);
  EXPECT_EQ(mapa.dirty_count(), 2);
}

TEST_F(MapaEdicao, ItemsOnNewAndExistingTiles) {
  // No tile exists here, so adding an item has to create one; it gets ground 9043 along with the
  // item.
  EXPECT_TRUE(mapa.add_tile_item_admin(32125, 32196, 7, 2038));
  eng::Dict tile = *mapa.get_tile(32125, 32196, 7);
  EXPECT_EQ(tile, (eng::Dict{{"x", 32125}, {"y", 32196}, {"ground_id", 9043}, {"items", eng::Array{2038}}}));
  EXPECT_TRUE(mapa.add_tile_item_admin(32125, 32196, 7, 200));
  // The handle was taken before the second item was added and still shows it, since it shares the
  // map's record. Item 200 also blocks the tile, where 2038 alone is not tested for walking.
  EXPECT_EQ(tile.get_array("items"), (eng::Array{2038, 200}));
  EXPECT_FALSE(mapa.is_walkable(32125, 32196, 7));
  int antes = mapa.dirty_count();
  // Clearing a missing tile must fail without creating it and without marking its chunk; otherwise
  // an erase over empty space would leave tiles in the file.
  EXPECT_FALSE(mapa.clear_tile_items_admin(32126, 32196, 7));
  EXPECT_FALSE(mapa.get_tile(32126, 32196, 7));
  EXPECT_EQ(mapa.dirty_count(), antes);
  EXPECT_TRUE(mapa.clear_tile_items_admin(32098, 32219, 7));
  EXPECT_TRUE(mapa.get_tile(32098, 32219, 7)->get_array("items").empty());
  // Clearing takes the items only; the ground stays.
  EXPECT_EQ(mapa.ground_id(32098, 32219, 7), 100);
  EXPECT_TRUE(mapa.is_walkable(32098, 32219, 7));
}

// The nine tiles span x 32109 to 32111 and y 32199 to 32201, all within TEMPLO, so nine edits must
// end in one mark and one extra build.
TEST_F(MapaEdicao, BatchMarksAndRebuildsEachChunkOnce) {
  mapa.comecar_lote();
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) mapa.set_tile_ground_admin(32110 + dx, 32200 + dy, 7, 101);
  }
  EXPECT_FALSE(mapa.is_walkable(32110, 32200, 7));  // seen at once inside the batch
  // Still the build from loading: rebuilds wait for the end of the batch, while tile queries
  // already answer with the new ground.
  EXPECT_EQ(desenho.construcoes[TEMPLO], 1);
  mapa.terminar_lote();
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);
  EXPECT_EQ(mapa.dirty_count(), 1);
  // Ending the batch must also reset its state, or later single edits would go on being held back.
  EXPECT_FALSE(AcessoTeste::lote(mapa));
  EXPECT_TRUE(AcessoTeste::lote_chunks(mapa).empty());
}

TEST_F(MapaEdicao, SnapshotsAreCopiesAndUndoRedoWorks) {
  const int x = 32126, y = 32197;
  eng::Dict antes = mapa.get_tile_snapshot(x, y, 7);
  // A missing tile still yields a full snapshot, with a null ground and an empty list, so undo can
  // tell it from an existing tile.
  EXPECT_EQ(antes, (eng::Dict{{"exists", false}, {"ground_id", nullptr}, {"items", eng::Array()}}));
  mapa.add_tile_item_admin(x, y, 7, 2038);
  eng::Dict depois = mapa.get_tile_snapshot(x, y, 7);
  EXPECT_EQ(depois.get_int("ground_id"), 9043);
  // Copies are checked in both directions: the 5 added to the snapshot must not reach the map, and
  // the 6 added to the live tile must not reach the snapshot.
  depois.get_array("items").push_back(5);
  EXPECT_EQ(mapa.get_tile(x, y, 7)->get_array("items").size(), 1u);
  mapa.get_tile(x, y, 7)->get_array("items").push_back(6);
  EXPECT_EQ(depois.get_array("items"), (eng::Array{2038, 5}));

  // restoring a "did not exist" snapshot leaves the tile in place and marks nothing
  ASSERT_EQ(mapa.save_all_changes(), 1);
  // Restoring and applying differ: restoring ignores a snapshot of a missing tile and marks
  // nothing, while applying the same snapshot further down removes the tile and marks the chunk.
  mapa.restore_tile_snapshot(x, y, 7, antes);
  EXPECT_TRUE(mapa.get_tile(x, y, 7));
  EXPECT_EQ(mapa.dirty_count(), 0);
  // The live list was 2038, 6 and becomes the snapshot's 2038, 5, yet the count stays 0. A caller
  // that wants a restored tile saved has to mark the chunk itself.
  mapa.restore_tile_snapshot(x, y, 7, depois);
  EXPECT_EQ(mapa.get_tile(x, y, 7)->get_array("items"), (eng::Array{2038, 5}));
  EXPECT_EQ(mapa.dirty_count(), 0);

  // undo of the creation removes the record again, marked, and the saved file lacks it
  mapa.comecar_lote();
  mapa.aplicar_snapshot_admin(x, y, 7, antes);
  mapa.terminar_lote();
  EXPECT_FALSE(mapa.get_tile(x, y, 7));
  EXPECT_FALSE(mapa.is_walkable(x, y, 7));
  EXPECT_EQ(mapa.dirty_count(), 1);
  ASSERT_EQ(mapa.save_all_changes(), 1);
  for (const eng::Variant& t : ler_json(ARQ_TEMPLO).to_dict().get_array("tiles")) {
    eng::Dict d = t.to_dict();
    EXPECT_FALSE(d.get_int("x") == x && d.get_int("y") == y);
  }
}

TEST_F(MapaEdicao, NewSpawnEntries) {
  eng::Dict npc = mapa.add_spawn_admin(120, 32100, 32200, 7);
  EXPECT_EQ(npc, (eng::Dict{{"entity_instance_id", 1001},
                            {"type_id", 120},
                            {"x", 32100},
                            {"y", 32200},
                            {"z", 7},
                            {"spawn_radius", 3},
                            {"respawn_time", 45},
                            {"is_active_npc", true}}));
  EXPECT_EQ(npc.size(), 8u);
  eng::Dict monstro = mapa.add_spawn_admin(300, 32101, 32200, 7);
  // Ids go up by one per new entry, 1001 and then 1002, so two spawns added in one session do not
  // share an id.
  EXPECT_EQ(monstro.get_int("entity_instance_id"), 1002);
  EXPECT_FALSE(monstro.get_bool("is_active_npc"));
  EXPECT_EQ(mapa.spawns_all.size(), 4u);
  // The returned entry is the one in the list, not a copy, so what a caller changes in it is also
  // saved.
  EXPECT_TRUE(mapa.spawns_all.back().to_dict().is_same(monstro));
  // Two spawns, one mark: the whole list is a single file.
  EXPECT_EQ(mapa.dirty_count(), 1);
}

TEST_F(MapaEdicao, SavingWritesTheThreeStylesAndClearsMarks) {
  mapa.set_tile_ground_admin(32098, 32219, 7, 4609);
  mapa.set_tile_ground_admin(NOVO.cx * 32, NOVO.cy * 32, 7, 4609);
  mapa.add_spawn_admin(309, 32100, 32200, 7);
  // The marks are two chunks and the spawn list. The manifest is not counted here, though the save
  // has to write it for the new chunk, which is why 3 marks give 4 files.
  EXPECT_EQ(mapa.dirty_count(), 3);
  EXPECT_EQ(mapa.save_all_changes(), 4);  // two chunks, the manifest, the spawn list
  EXPECT_EQ(mapa.dirty_count(), 0);
  EXPECT_EQ(mapa.save_all_changes(), 0);

  // chunk files: compact, keys ascending, every key kept
  std::string chunk = ler(ARQ_TEMPLO);
  // The file must be exactly the memory record serialized, so keys the editor does not use, such
  // as versao, survive a save.
  EXPECT_EQ(chunk, eng::json::write(AcessoTeste::chunk_data(mapa).at(TEMPLO)));
  EXPECT_TRUE(chunk.starts_with("{\"tiles\":[{\"ground_id\":100,\"x\":32097,\"y\":32219}"));
  EXPECT_TRUE(chunk.ends_with(",\"versao\":3}"));
  EXPECT_TRUE(ler("data/map/chunks/z07/1010_1010.json")
                  .starts_with("{\"cx\":1010,\"cy\":1010,\"origin\":[32320,32320],\"tiles\":["));
  // the spawn list: one space per level
  std::string spawns = ler("data/map/spawns.json");
  EXPECT_EQ(spawns, eng::json::write(mapa.spawns_all, " "));
  EXPECT_TRUE(spawns.starts_with("[\n {\n  \"entity_instance_id\": 900,\n  \"spawn_radius\": 2,"));
  // the manifest: one space per level like the shipped file, the new chunk listed, the rest kept
  std::string manifest = ler("data/map/manifest.json");
  EXPECT_TRUE(manifest.starts_with("{\n \"chunks\": [\n  {\n   \"cx\": 1003,"));
  EXPECT_NE(manifest.find("\"file\": \"chunks/z07/1010_1010.json\""), std::string::npos);
  EXPECT_NE(manifest.find("\"name\": \"Vila\""), std::string::npos);
  // A successful save must leave no temporary file behind in any folder of the tree.
  for (const auto& e : fs::recursive_directory_iterator(raiz)) {
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
}

TEST_F(MapaEdicao, CreatedChunksAreThereAtTheNextStart) {
  const int x = NOVO.cx * 32 + 7, y = NOVO.cy * 32 + 9;
  mapa.add_tile_item_admin(x, y, 7, 2038);
  // 32200 / 32 = 1006 remainder 8 and 32210 / 32 = 1006 remainder 18, so this falls in chunk 1006,
  // 1006. The save writes three files: two chunks and the manifest that names them.
  mapa.set_tile_ground_admin(32200, 32210, 7, 100);  // chunk indexed with no file name
  ASSERT_EQ(mapa.save_all_changes(), 3);
  // A second map shares no memory with the first, so what it finds must have come from disk.
  MapaVesk proximo;
  proximo.load_world();
  ASSERT_TRUE(proximo.get_tile(x, y, 7));
  EXPECT_EQ(proximo.get_tile(x, y, 7)->get_array("items"), (eng::Array{2038}));
  EXPECT_EQ(AcessoTeste::chunk_index(proximo).at({1006, 1006, 7}), "chunks/z07/1006_1006.json");
  EXPECT_TRUE(proximo.is_walkable(32200, 32210, 7));
  EXPECT_EQ(proximo.spawn_temple, mapa.spawn_temple);
  EXPECT_EQ(AcessoTeste::chunk_index(proximo).size(), AcessoTeste::chunk_index(mapa).size());
}

TEST_F(MapaEdicao, ATileHeldByAnotherChunksFileIsSavedInThatFile) {
  // the temple chunk's file also holds (32200, 32219), a cell of the chunk east of it
  ASSERT_TRUE(mapa.get_tile(32200, 32219, 7));
  // By its coordinates the tile belongs to chunk 1006, since 32200 / 32 = 1006. The edit must
  // follow the record to the file that holds it, or the two files would disagree about the tile.
  EXPECT_TRUE(mapa.set_tile_ground_admin(32200, 32219, 7, 4609));
  EXPECT_EQ(desenho.construcoes[TEMPLO], 2);
  ASSERT_EQ(mapa.save_all_changes(), 1);
  MapaVesk proximo;
  proximo.load_world();
  ASSERT_TRUE(proximo.get_tile(32097, 32219, 7));  // loads the temple chunk's file
  EXPECT_EQ(proximo.ground_id(32200, 32219, 7), 4609);
}

TEST_F(MapaEdicao, VerifierRoundTripPutsTheFileBack) {
  // A tile with objects, and one stored without an item list.
  for (const int x : {32098, 32097}) {
    eng::Variant original = ler_json(ARQ_TEMPLO);
    eng::Dict antes = mapa.get_tile_snapshot(x, 32219, 7);
    mapa.comecar_lote();
    mapa.set_tile_ground_admin(x, 32219, 7, 4609);
    mapa.add_tile_item_admin(x, 32219, 7, 2038);
    mapa.terminar_lote();
    EXPECT_GE(mapa.dirty_count(), 1);
    EXPECT_GE(mapa.save_all_changes(), 1);
    EXPECT_EQ(mapa.get_tile_snapshot(x, 32219, 7).get_int("ground_id"), 4609);
    EXPECT_FALSE(ler_json(ARQ_TEMPLO) == original) << x;
    mapa.restore_tile_snapshot(x, 32219, 7, antes);
    // Restoring sets no mark and the save before it cleared the earlier ones, so without this push
    // nothing would be written.
    AcessoTeste::dirty_chunks(mapa).push_back(TEMPLO);
    EXPECT_EQ(mapa.save_all_changes(), 1);
    // Parsed values are compared, not text, because the save may lay the file out differently. For
    // x 32097, stored without an item list, the restore must not leave an empty one behind. The
    // second pass also starts from the file this one put back.
    EXPECT_TRUE(ler_json(ARQ_TEMPLO) == original) << x;
  }
}

TEST_F(MapaEdicao, FailedWritesKeepTheOldFileAndTheirMarks) {
  std::string original = ler(ARQ_TEMPLO);
  std::string spawns = ler("data/map/spawns.json");
  mapa.set_tile_ground_admin(32098, 32219, 7, 4609);
  mapa.add_spawn_admin(309, 32100, 32200, 7);
  bloquear(ARQ_TEMPLO);
  bloquear("data/map/spawns.json");
  CaptureStderr();
  EXPECT_EQ(mapa.save_all_changes(), 0);
  EXPECT_EQ(GetCapturedStderr(),
            "[MapaVesk] Falha ao gravar chunks/z07/1003_1006.json\n"
            "[MapaVesk] Falha ao gravar spawns.json\n");
  // The failure comes at the temporary file, before the real one is touched, so the old content is
  // intact.
  EXPECT_EQ(ler(ARQ_TEMPLO), original);
  EXPECT_EQ(ler("data/map/spawns.json"), spawns);
  EXPECT_EQ(mapa.dirty_count(), 2);
  desbloquear(ARQ_TEMPLO);
  desbloquear("data/map/spawns.json");
  // The kept marks are enough to retry: both files are written with no new edit.
  EXPECT_EQ(mapa.save_all_changes(), 2);
  EXPECT_EQ(mapa.dirty_count(), 0);
  EXPECT_EQ(mapa.ground_id(32098, 32219, 7), 4609);
}

TEST_F(MapaEdicao, AChunkPathOutsideTheMapFolderIsNeverWritten) {
  mapa.set_tile_ground_admin(32098, 32219, 7, 4609);
  // Taken from data/map, this path climbs two levels and would land at fora.json in the root of
  // the temporary tree, which is where the test looks for it.
  AcessoTeste::chunk_index(mapa)[TEMPLO] = "../../fora.json";
  CaptureStderr();
  EXPECT_EQ(mapa.save_all_changes(), 0);
  EXPECT_EQ(GetCapturedStderr(), "[MapaVesk] Falha ao gravar ../../fora.json\n");
  EXPECT_FALSE(fs::exists(arquivo("fora.json")));
  // The refused write counts as a failure, so the edit stays marked.
  EXPECT_EQ(mapa.dirty_count(), 1);
}

TEST_F(MapaEdicao, DamagedManifestIsNeverOverwritten) {
  escrever("data/map/manifest.json", "{\"chunks\": [");
  // The fixture's own map read the manifest before it was damaged, so a new map is needed to meet
  // the damage.
  MapaVesk m;
  CaptureStderr();
  m.load_world();
  m.set_tile_ground_admin(32000, 32000, 8, 100);  // a chunk with no file yet
  // The chunk file is written and only the manifest is refused, leaving one mark.
  EXPECT_EQ(m.save_all_changes(), 1);
  EXPECT_EQ(GetCapturedStderr(),
            "[MapaVesk] Falha ao ler manifest.json\n[MapaVesk] Falha ao gravar manifest.json\n");
  EXPECT_EQ(ler("data/map/manifest.json"), "{\"chunks\": [");
  EXPECT_EQ(m.dirty_count(), 1);
}

TEST_F(MapaEdicao, MissingManifestIsCreatedOnSave) {
  fs::remove(arquivo("data/map/manifest.json"));
  MapaVesk m;
  m.load_world();
  m.set_tile_ground_admin(32000, 32000, 8, 100);
  EXPECT_EQ(m.save_all_changes(), 2);
  eng::Dict manifest = ler_json("data/map/manifest.json").to_dict();
  // 32000 / 32 = 1000 on both axes, and floor 8 becomes the two-digit folder z08. The new manifest
  // lists just the chunk that was edited.
  EXPECT_EQ(manifest.get_array("chunks"),
            (eng::Array{eng::Dict{{"cx", 1000}, {"cy", 1000}, {"z", 8}, {"file", "chunks/z08/1000_1000.json"}}}));
}

}  // namespace
}  // namespace mapa_teste
