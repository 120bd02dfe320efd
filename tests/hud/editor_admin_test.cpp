// The map editor on a temporary copy of the shipped map folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "src/hud/editor_admin.h"
#include "src/world/mapa_vesk.h"

namespace {

namespace fs = std::filesystem;

class EditorTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "vesk_editor_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    fs::create_directories(raiz / "data");
    fs::create_directory_symlink(fs::path(VESK_SOURCE_DIR) / "assets", raiz / "assets");
    fs::copy(fs::path(VESK_SOURCE_DIR) / "data/map", raiz / "data/map", fs::copy_options::recursive);
    eng::files::set_res_root(raiz);
    mapa.load_world();
    editor.setup(mapa, nullptr, nullptr, [this](const std::string& m) { msgs.push_back(m); });
    editor.criar_spawn = [this](int tipo, eng::Vec3i t) { mapa.add_spawn_admin(tipo, t.x, t.y, t.z); };
    editor.on_mapa_mudou = [this] { ++mudancas; };
    editor.select_tile(templo);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
  int64_t chao(eng::Vec3i t) { return mapa.ground_id(t.x, t.y, t.z); }

  fs::path raiz;
  MapaVesk mapa;
  EditorAdmin editor;
  std::vector<std::string> msgs;
  int mudancas = 0;
  eng::Vec3i templo{32097, 32219, 7};
};

TEST_F(EditorTeste, Brush3PaintsNineTilesRowByRowAndUndoRedoSwapThemAll) {
  editor.ciclar_pincel();
  ASSERT_EQ(editor.pincel, 3);
  std::vector<eng::Vec3i> area = editor.area_pincel();
  ASSERT_EQ(area.size(), 9u);
  EXPECT_EQ(area.front(), (eng::Vec3i{templo.x - 1, templo.y - 1, 7}));
  EXPECT_EQ(area[1], (eng::Vec3i{templo.x, templo.y - 1, 7}));
  EXPECT_EQ(area.back(), (eng::Vec3i{templo.x + 1, templo.y + 1, 7}));
  std::vector<int64_t> antes;
  for (eng::Vec3i t : area) antes.push_back(chao(t));
  editor.paint_ground(103);
  EXPECT_EQ(msgs.back(), "Piso #103 aplicado em 9 tile(s) em volta de (32097, 32219, z=7)");
  EXPECT_EQ(editor.piso_atual, 103);
  for (eng::Vec3i t : area) EXPECT_EQ(chao(t), 103);
  ASSERT_TRUE(editor.desfazer());
  EXPECT_EQ(msgs.back(), "Desfeito (9 tile(s)). Ctrl+Y refaz.");
  for (size_t i = 0; i < area.size(); ++i) EXPECT_EQ(chao(area[i]), antes[i]);
  ASSERT_TRUE(editor.refazer());
  EXPECT_EQ(msgs.back(), "Refeito (9 tile(s)).");
  for (eng::Vec3i t : area) EXPECT_EQ(chao(t), 103);
  EXPECT_EQ(mudancas, 3);  // the edit, its undo and its redo
}

TEST_F(EditorTeste, HistoryKeepsSixtyStepsAndANewEditEmptiesRedo) {
  for (int i = 0; i < 61; ++i) editor.place_item(2038);
  int desfeitos = 0;
  while (editor.desfazer()) ++desfeitos;
  EXPECT_EQ(desfeitos, 60);
  EXPECT_EQ(msgs.back(), "Nada para desfazer.");
  EXPECT_EQ(mapa.get_tile_snapshot(templo.x, templo.y, 7).get_array("items").size(), 1u);
  editor.paint_ground(724);
  EXPECT_FALSE(editor.refazer());
  EXPECT_EQ(msgs.back(), "Nada para refazer.");
}

TEST_F(EditorTeste, PaintingAMissingTileMakesItsChunkAndRaisesPend) {
  eng::Vec3i vazio{40000, 40000, 7};
  ASSERT_FALSE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  editor.select_tile(vazio);
  editor.paint_ground(9043);
  EXPECT_EQ(chao(vazio), 9043);
  EXPECT_GT(mapa.dirty_count(), 0);
  EXPECT_NE(editor.rotulo_tile.find("Pend:1"), std::string::npos) << editor.rotulo_tile;
  EXPECT_EQ(editor.save_map(), 2);  // the new chunk and the manifest that lists it
  EXPECT_EQ(msgs.back(), "Salvo! 2 arquivo(s) gravado(s) em data/map/");
  EXPECT_TRUE(fs::exists(raiz / "data/map" / MapaVesk::_novo_caminho_chunk(MapaVesk::chunk_of(vazio.x, vazio.y, 7))));
  EXPECT_EQ(editor.save_map(), 0);
}

TEST_F(EditorTeste, UndoingTheFirstEditOfANewTileLeavesNoTileToSave) {
  eng::Vec3i vazio{templo.x, templo.y, 3};
  ASSERT_FALSE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  editor.select_tile(vazio);
  editor.place_item(2038);
  ASSERT_TRUE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  ASSERT_TRUE(editor.desfazer());
  EXPECT_FALSE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  editor.save_map();
  MapaVesk de_novo;
  de_novo.load_world();
  EXPECT_FALSE(de_novo.get_tile(vazio.x, vazio.y, vazio.z));
  ASSERT_TRUE(editor.refazer());
  EXPECT_EQ(mapa.get_tile_snapshot(vazio.x, vazio.y, vazio.z).get_array("items").size(), 1u);
}

TEST_F(EditorTeste, EyedropperCopiesTheGroundAndPutsPaintCopiedFirst) {
  editor.paint_ground(724);
  editor.mostrar_aba("items");
  editor.select_tile({templo.x + 5, templo.y, 7});
  EXPECT_EQ(editor.conta_gotas(templo), 724);
  EXPECT_EQ(editor.aba, "ground");
  ASSERT_FALSE(editor.grade.empty());
  EXPECT_EQ(editor.grade.front(), (std::pair<std::string, int>{"Pintar copiado (#724)", 724}));
  EXPECT_EQ(editor.conta_gotas({40000, 40000, 7}), -1);
  EXPECT_EQ(msgs.back(), "Tile sem piso para copiar.");
  EXPECT_EQ(editor.piso_atual, 724);
}

TEST_F(EditorTeste, InspectorNamesGroundItemsStairSpawnAndWalkability) {
  editor.paint_ground(9043);
  editor.clear_tile_items();
  editor.place_item(1386);
  editor.place_spawn(309);
  std::string texto = editor.inspecionar(templo);
  EXPECT_EQ(texto.rfind("Piso: #9043 ", 0), 0u) << texto;
  EXPECT_NE(texto.find("[0] #1386 "), std::string::npos) << texto;
  EXPECT_NE(texto.find("Spawn: "), std::string::npos) << texto;
  EXPECT_NE(texto.find("Escada: "), std::string::npos) << texto;
  EXPECT_EQ(editor.rotulo_inspetor, texto);
}

TEST_F(EditorTeste, SpawnTakesOnlyTheSelectedTileAndUndoLeavesIt) {
  editor.ciclar_pincel();
  editor.ciclar_pincel();
  ASSERT_EQ(editor.pincel, 5);
  size_t antes = mapa.spawns_all.size();
  editor.place_spawn(306);
  ASSERT_EQ(mapa.spawns_all.size(), antes + 1);
  EXPECT_EQ(msgs.back(), "Spawn #306 criado em (32097, 32219, z=7)");
  EXPECT_FALSE(editor.desfazer());
  EXPECT_EQ(mapa.spawns_all.size(), antes + 1);
  EXPECT_EQ(editor.ciclar_pincel(), 1);
}

TEST_F(EditorTeste, FailedWriteKeepsItsMarkAndSaysSo) {
  editor.paint_ground(103);
  editor.place_spawn(309);
  ASSERT_EQ(mapa.dirty_count(), 2);
  // A folder where the chunk's temporary file would go makes its write fail.
  const std::string chunk = mapa._chunk_index.at(MapaVesk::chunk_of(templo.x, templo.y, 7));
  fs::create_directories(raiz / "data/map" / (chunk + ".tmp"));
  EXPECT_EQ(editor.save_map(), 1);
  EXPECT_EQ(mapa.dirty_count(), 1);
  EXPECT_EQ(msgs.back(), "Falha ao gravar 1 arquivo(s) em data/map/ (1 gravado(s))");
  EXPECT_NE(editor.rotulo_tile.find("Pend:1"), std::string::npos) << editor.rotulo_tile;
  fs::remove_all(raiz / "data/map" / (chunk + ".tmp"));
  EXPECT_EQ(editor.save_map(), 1);
  EXPECT_EQ(msgs.back(), "Salvo! 1 arquivo(s) gravado(s) em data/map/");
}

}  // namespace
