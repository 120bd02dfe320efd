// The map editor on a temporary copy of the shipped map folder, with its panel laid out
// headless at 1280x720.
#include "src/hud/editor_admin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/scene/node3d.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "src/world/arquivo_chunk.h"
#include "src/world/mapa_vesk.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test works on its own folder and its own loaded map, so edits and saves never touch the
// source tree or another test. The editor's messages are collected in msgs, where tests read the
// latest one, and its change notices are counted in mudancas.
class EditorTeste : public hud_test::HudFixture {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's in this very string, so it has to be a writable
    // buffer. The path copies the result, which lets the string go at the end of SetUp.
    std::string modelo = (fs::temp_directory_path() / "vesk_editor_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    fs::create_directories(raiz / "data");
    // Linked, not copied, because the editor saves under data/map and nothing is written here. The
    // map folder needs a real copy. At clean-up remove_all deletes the link itself and does not
    // follow it.
    fs::create_directory_symlink(fs::path(VESK_SOURCE_DIR) / "assets", raiz / "assets");
    fs::copy(fs::path(VESK_SOURCE_DIR) / "data/map", raiz / "data/map", fs::copy_options::recursive);
    // Must come before load_world(), which finds the map below this root. The root is global, so
    // maps that a test creates later load from the same temporary folder and see what was saved
    // there.
    eng::files::set_res_root(raiz);
    mapa.load_world();
    // The expected panel positions in the tests below are worked out from this size.
    ui->set_window_size({1280, 720});
    editor.setup(mapa, nullptr, nullptr, mundo3d, camada, [this](const std::string& m) { msgs.push_back(m); });
    // The editor leaves the making of a spawn to this callback; here it goes straight into the
    // map, with no live creature behind it.
    editor.criar_spawn = [this](int tipo, eng::Vec3i t) { mapa.add_spawn_admin(tipo, t.x, t.y, t.z); };
    editor.on_mapa_mudou = [this] { ++mudancas; };
    editor.select_tile(templo);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form does not throw, so a failed removal cannot turn a passing test into a
    // failing one.
    fs::remove_all(raiz, ec);
  }
  int64_t chao(eng::Vec3i t) { return mapa.ground_id(t.x, t.y, t.z); }

  // Run this before reading any rectangle: positions and sizes are settled by the layout pass, and
  // the frame first lets the tree process pending work.
  void dispor() {
    tree.process_frame(0.016);
    ui->layout();
  }
  // The texts of the palette grid's buttons, in order.
  std::vector<std::string> botoes_da_grade() {
    std::vector<std::string> r;
    // The cast is unchecked, so it relies on the grid holding nothing but buttons.
    for (const auto& c : AcessoTeste::grade_ui(editor)->children())
      r.push_back(static_cast<eng::Button*>(c.get())->text());
    return r;
  }

  // Initialised from the base fixture's tree, which is already built when the members of this
  // class are made.
  eng::Node3D* mundo3d = tree.root()->make_child<eng::Node3D>("Mundo");
  fs::path raiz;
  // Declared before the editor, which is given this map in setup. Members are destroyed in reverse
  // order, so the editor goes first and the map outlives it.
  MapaVesk mapa;
  EditorAdmin editor;
  std::vector<std::string> msgs;
  int mudancas = 0;
  // A tile of the shipped map that has a ground on floor 7. Tests also count on floor 3 being
  // empty at the same x and y.
  eng::Vec3i templo{32097, 32219, 7};
};

// The area runs along x first and then y, from (-1, -1) through (0, -1) to (+1, +1). The nine
// tiles form a single history step, so one undo gives each its own earlier ground back, and the
// change notice fires once per operation, not once per tile.
TEST_F(EditorTeste, Brush3PaintsNineTilesRowByRowAndUndoRedoSwapThemAll) {
  editor.ciclar_pincel();
  ASSERT_EQ(editor.pincel, 3);
  std::vector<eng::Vec3i> area = editor.area_pincel();
  ASSERT_EQ(area.size(), 9u);
  EXPECT_EQ(area.front(), (eng::Vec3i{templo.x - 1, templo.y - 1, 7}));
  EXPECT_EQ(area[1], (eng::Vec3i{templo.x, templo.y - 1, 7}));
  EXPECT_EQ(area.back(), (eng::Vec3i{templo.x + 1, templo.y + 1, 7}));
  std::vector<int64_t> antes;
  // Taken before painting, tile by tile, since the nine grounds may differ and undo has to restore
  // each one separately.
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
  // One more edit than the history holds: the first step is dropped, so its item can no longer be
  // undone and is the one left on the tile.
  for (int i = 0; i < 61; ++i) editor.place_item(2038);
  int desfeitos = 0;
  while (editor.desfazer()) ++desfeitos;
  EXPECT_EQ(desfeitos, 60);
  EXPECT_EQ(msgs.back(), "Nada para desfazer.");
  EXPECT_EQ(mapa.get_tile_snapshot(templo.x, templo.y, 7).get_array("items").size(), 1u);
  // Sixty steps wait to be redone at this point; any new edit must discard them, or a redo would
  // bring back a state that no longer fits the tile.
  editor.paint_ground(724);
  EXPECT_FALSE(editor.refazer());
  EXPECT_EQ(msgs.back(), "Nada para refazer.");
}

TEST_F(EditorTeste, PaintingAMissingTileMakesItsChunkAndRaisesPend) {
  // Far from the shipped map, so neither the tile nor its chunk exists and painting has to create
  // both.
  eng::Vec3i vazio{40000, 40000, 7};
  ASSERT_FALSE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  editor.select_tile(vazio);
  editor.paint_ground(9043);
  EXPECT_EQ(chao(vazio), 9043);
  EXPECT_GT(mapa.dirty_count(), 0);
  EXPECT_NE(editor.rotulo_tile.find("Pend:1"), std::string::npos) << editor.rotulo_tile;
  // The return value counts the files written, which is why it can be higher than the pending
  // number on the label. With nothing changed since, the second save returns 0.
  EXPECT_EQ(editor.save_map(), 2);  // the new chunk and the manifest that lists it
  EXPECT_EQ(msgs.back(), "Salvo! 2 arquivo(s) gravado(s) em data/map/");
  const ChunkKey novo = MapaVesk::chunk_of(vazio.x, vazio.y, 7);
  EXPECT_TRUE(fs::exists(raiz / "data/map" / arquivo_chunk::caminho(novo.cx, novo.cy, novo.z)));
  EXPECT_EQ(editor.save_map(), 0);
}

TEST_F(EditorTeste, UndoingTheFirstEditOfANewTileLeavesNoTileToSave) {
  // The same column as the starting tile but on floor 3, where the map has no tile.
  eng::Vec3i vazio{templo.x, templo.y, 3};
  ASSERT_FALSE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  editor.select_tile(vazio);
  editor.place_item(2038);
  ASSERT_TRUE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  ASSERT_TRUE(editor.desfazer());
  // Undo has to remove the tile, not leave an empty one behind. A missing tile and an empty tile
  // are different things to the map and to the saved file.
  EXPECT_FALSE(mapa.get_tile(vazio.x, vazio.y, vazio.z));
  editor.save_map();
  // A second map read from disk shows what the save really wrote, whatever the edited map holds in
  // memory. The redo below then has to create the tile anew.
  MapaVesk de_novo;
  de_novo.load_world();
  EXPECT_FALSE(de_novo.get_tile(vazio.x, vazio.y, vazio.z));
  ASSERT_TRUE(editor.refazer());
  EXPECT_EQ(mapa.get_tile_snapshot(vazio.x, vazio.y, vazio.z).get_array("items").size(), 1u);
}

TEST_F(EditorTeste, EyedropperCopiesTheGroundAndPutsPaintCopiedFirst) {
  editor.paint_ground(724);
  editor.mostrar_aba("items");
  // The selection is moved away first, so 724 can only come from the tile passed to conta_gotas()
  // and not from the selected one. The items tab was opened so that the switch back to grounds
  // shows.
  editor.select_tile({templo.x + 5, templo.y, 7});
  EXPECT_EQ(editor.conta_gotas(templo), 724);
  EXPECT_EQ(editor.aba, "ground");
  ASSERT_FALSE(editor.grade.empty());
  EXPECT_EQ(editor.grade.front(), (std::pair<std::string, int>{"Pintar copiado (#724)", 724}));
  // A tile without ground gives -1 and a message, and the ground copied before stays current.
  EXPECT_EQ(editor.conta_gotas({40000, 40000, 7}), -1);
  EXPECT_EQ(msgs.back(), "Tile sem piso para copiar.");
  EXPECT_EQ(editor.piso_atual, 724);
}

TEST_F(EditorTeste, InspectorNamesGroundItemsStairSpawnAndWalkability) {
  editor.paint_ground(9043);
  // Empties the pile so that the item placed next gets index 0, as the "[0]" below expects.
  editor.clear_tile_items();
  editor.place_item(1386);
  editor.place_spawn(309);
  std::string texto = editor.inspecionar(templo);
  // rfind with start 0 can match only at the very beginning, so a result of 0 means the text
  // starts with the ground.
  EXPECT_EQ(texto.rfind("Piso: #9043 ", 0), 0u) << texto;
  EXPECT_NE(texto.find("[0] #1386 "), std::string::npos) << texto;
  EXPECT_NE(texto.find("Spawn: "), std::string::npos) << texto;
  EXPECT_NE(texto.find("Escada: "), std::string::npos) << texto;
  EXPECT_EQ(editor.rotulo_inspetor, texto);
}

TEST_F(EditorTeste, SpawnTakesOnlyTheSelectedTileAndUndoLeavesIt) {
  editor.ciclar_pincel();
  editor.ciclar_pincel();
  // The brush goes 1, 3, 5 and back to 1. At 5 a ground would cover 25 tiles, yet the spawn count
  // must rise by just one.
  ASSERT_EQ(editor.pincel, 5);
  size_t antes = mapa.spawns_all.size();
  editor.place_spawn(306);
  ASSERT_EQ(mapa.spawns_all.size(), antes + 1);
  EXPECT_EQ(msgs.back(), "Spawn #306 criado em (32097, 32219, z=7)");
  // The spawn is the only thing done so far and does not enter the history, so there is nothing to
  // undo and it stays.
  EXPECT_FALSE(editor.desfazer());
  EXPECT_EQ(mapa.spawns_all.size(), antes + 1);
  EXPECT_EQ(editor.ciclar_pincel(), 1);
}

// Door toggles and dug holes are play state: a save in their chunks writes the map's own door
// and pile, also across an admin edit of the open door's tile and its undo.
TEST_F(EditorTeste, SaveWritesTheFilesDoorAndPileNotPlayChanges) {
  const eng::Vec3i porta{32100, 32235, 7}, pilha{32166, 32216, 8};
  // The ids in the map files are checked first, so a changed map fails here and not in a confusing
  // way further down.
  ASSERT_EQ(mapa.porta_no_tile(porta.x, porta.y, porta.z), 1209);
  ASSERT_EQ(chao(pilha), 468);
  const int64_t chao_porta = chao(porta);
  // Opening turns door 1209 into 1210 in the running map; the pile turns from 468 into 469 just
  // below. Neither may reach the files.
  ASSERT_EQ(mapa.alternar_porta(porta.x, porta.y, porta.z, false, false), "abriu");
  ASSERT_TRUE(mapa.definir_chao(pilha, 469));
  // Loads a fresh map from the saved files on each call, so it shows only what is on disk. The
  // first value is the door, the second the ground.
  auto no_arquivo = [&](eng::Vec3i t) {
    MapaVesk lido;
    lido.load_world();
    return std::pair{lido.porta_no_tile(t.x, t.y, t.z), lido.ground_id(t.x, t.y, t.z)};
  };
  // A neighbour of each in the same chunk is painted, so both chunk files are written.
  for (eng::Vec3i t : {porta, pilha}) {
    editor.select_tile({t.x + 1, t.y, t.z});
    editor.paint_ground(103);
  }
  // The two tiles lie on floors 7 and 8 and thus in two chunks. Both chunks already exist, so the
  // manifest is not written and the count is 2.
  ASSERT_EQ(editor.save_map(), 2);
  EXPECT_EQ(no_arquivo(porta), (std::pair<int64_t, int64_t>{1209, chao_porta}));
  EXPECT_EQ(no_arquivo(pilha).second, 468);
  // Saving must leave the running game alone: the door is still open and the pile still dug
  // although the files say otherwise.
  EXPECT_EQ(mapa.porta_no_tile(porta.x, porta.y, porta.z), 1210);
  EXPECT_EQ(chao(pilha), 469);

  // Now the tile under the open door is itself edited. The file has to take the new ground 724
  // together with the closed door 1209, so a save cannot simply write the tile as it stands or
  // skip it.
  editor.select_tile(porta);
  editor.paint_ground(724);
  editor.save_map();
  EXPECT_EQ(no_arquivo(porta), (std::pair<int64_t, int64_t>{1209, 724}));
  // The undo restores the ground and keeps the door open in play, while the next save writes the
  // old ground with the closed door.
  ASSERT_TRUE(editor.desfazer());
  EXPECT_EQ(mapa.porta_no_tile(porta.x, porta.y, porta.z), 1210);
  editor.save_map();
  EXPECT_EQ(no_arquivo(porta), (std::pair<int64_t, int64_t>{1209, chao_porta}));
}

TEST_F(EditorTeste, FailedWriteKeepsItsMarkAndSaysSo) {
  editor.paint_ground(103);
  editor.place_spawn(309);
  // One mark is for the chunk and one for the spawns, which are saved to separate files; this lets
  // one write fail and the other succeed.
  ASSERT_EQ(mapa.dirty_count(), 2);
  // A folder where the chunk's temporary file would go makes its write fail (the island
  // builder writes every chunk under its standard name).
  const ChunkKey ck = MapaVesk::chunk_of(templo.x, templo.y, 7);
  const std::string chunk = arquivo_chunk::caminho(ck.cx, ck.cy, ck.z);
  fs::create_directories(raiz / "data/map" / (chunk + ".tmp"));
  // The spawns are written and counted, and the chunk keeps its mark. If a failed write cleared
  // the mark, the retry below would find nothing to save and the edit would be lost.
  EXPECT_EQ(editor.save_map(), 1);
  EXPECT_EQ(mapa.dirty_count(), 1);
  EXPECT_EQ(msgs.back(), "Falha ao gravar 1 arquivo(s) em data/map/ (1 gravado(s))");
  EXPECT_NE(editor.rotulo_tile.find("Pend:1"), std::string::npos) << editor.rotulo_tile;
  // With the folder gone the same save works, and it writes the one file still pending.
  fs::remove_all(raiz / "data/map" / (chunk + ".tmp"));
  EXPECT_EQ(editor.save_map(), 1);
  EXPECT_EQ(msgs.back(), "Salvo! 1 arquivo(s) gravado(s) em data/map/");
}

TEST_F(EditorTeste, PanelAlongTheBottomHoldsLabelButtonsTabsGridAndLines) {
  EXPECT_FALSE(AcessoTeste::painel(editor)->visible());
  EXPECT_FALSE(AcessoTeste::cursor(editor)->visible());
  editor.toggle();
  // The panel has just become visible, so its rectangles hold no meaning until it has been laid
  // out.
  dispor();
  ASSERT_TRUE(AcessoTeste::painel(editor)->is_visible_in_tree());
  EXPECT_TRUE(AcessoTeste::cursor(editor)->visible());
  const eng::Rect2 p = AcessoTeste::painel(editor)->global_rect();
  EXPECT_FLOAT_EQ(p.position.x, 10);
  // 1280 less 10 on each side is 1260. Vertically the panel runs from 465 to 710, which leaves the
  // same margin of 10 below.
  EXPECT_FLOAT_EQ(p.size.x, 1260);
  EXPECT_FLOAT_EQ(p.position.y, 720 - 255);
  EXPECT_FLOAT_EQ(p.position.y + p.size.y, 710);
  const eng::StyleBox& estilo = AcessoTeste::painel(editor)->get_theme_style("panel");
  EXPECT_EQ(estilo.border_width[0], 2);
  EXPECT_EQ(estilo.corner_radius[0], 10);
  EXPECT_FLOAT_EQ(estilo.bg_color.a, 0.92f);

  EXPECT_EQ(AcessoTeste::lbl_tile(editor)->text().rfind("ADMIN (32097,32219,z7) | Piso:", 0), 0u)
      << AcessoTeste::lbl_tile(editor)->text();
  EXPECT_EQ(AcessoTeste::lbl_tile(editor)->font_size(), 14);
  EXPECT_EQ(AcessoTeste::lbl_inspetor(editor)->text(), editor.inspecionar(templo));
  EXPECT_EQ(AcessoTeste::lbl_ajuda(editor)->text(), EditorAdmin::AJUDA);
  std::vector<std::string> topo;
  // The buttons share a parent with the tile label; the checked cast skips the label and any other
  // child that is no button.
  for (const auto& c : AcessoTeste::lbl_tile(editor)->parent()->children())
    if (auto* b = dynamic_cast<eng::Button*>(c.get())) topo.push_back(b->text());
  EXPECT_EQ(topo, (std::vector<std::string>{"Limpar Tile", "Pincel 1x1", "Desfazer", "Refazer", "Salvar Mapa"}));

  // Rows top to bottom, all inside the panel; tabs of one width side by side.
  const eng::Rect2 aba0 = AcessoTeste::btn_abas(editor)[0]->global_rect();
  EXPECT_EQ(AcessoTeste::btn_abas(editor)[1]->text(), "2. Objetos / Paredes");
  for (eng::Button* aba : AcessoTeste::btn_abas(editor)) {
    // One pixel of slack, as an even share of the row need not be a whole number.
    EXPECT_NEAR(aba->size().x, aba0.size.x, 1.0f) << aba->text();
    EXPECT_FLOAT_EQ(aba->global_position().y, aba0.position.y);
  }
  EXPECT_GT(aba0.position.y, AcessoTeste::lbl_tile(editor)->global_position().y);
  const eng::Rect2 rol = AcessoTeste::rolagem(editor)->global_rect();
  // The one-pixel allowance here and two lines on lets neighbouring rows share an edge while still
  // catching an overlap.
  EXPECT_GT(rol.position.y, aba0.position.y + aba0.size.y - 1);
  EXPECT_GT(rol.size.y, 40);
  EXPECT_GT(AcessoTeste::lbl_inspetor(editor)->global_position().y, rol.position.y + rol.size.y - 1);
  const eng::Rect2 ajuda = AcessoTeste::lbl_ajuda(editor)->global_rect();
  EXPECT_GT(ajuda.position.y, AcessoTeste::lbl_inspetor(editor)->global_position().y);
  EXPECT_LE(ajuda.position.y + ajuda.size.y, p.position.y + p.size.y);

  // Four columns with 6 px gaps.
  EXPECT_EQ(botoes_da_grade().size(), EditorAdmin::PALETA_PISO.size());
  auto* b0 = static_cast<eng::Control*>(AcessoTeste::grade_ui(editor)->child(0));
  auto* b1 = static_cast<eng::Control*>(AcessoTeste::grade_ui(editor)->child(1));
  // With four columns, child 4 is the first of the second row: same x as child 0, one button
  // height and one gap lower.
  auto* b4 = static_cast<eng::Control*>(AcessoTeste::grade_ui(editor)->child(4));
  EXPECT_FLOAT_EQ(b1->position().x, b0->position().x + b0->size().x + 6);
  EXPECT_FLOAT_EQ(b4->position().x, b0->position().x);
  EXPECT_FLOAT_EQ(b4->position().y, b0->position().y + b0->size().y + 6);

  editor.toggle();
  EXPECT_FALSE(AcessoTeste::painel(editor)->visible());
  EXPECT_FALSE(AcessoTeste::cursor(editor)->visible());
}

TEST_F(EditorTeste, PanelButtonsDriveTheEditorAndTheCursorFollowsTileAndBrush) {
  editor.toggle();
  dispor();
  // This tab is clicked through real input at its centre, which also proves that nothing covers
  // it. The later presses emit the signal directly and so test only what the button is connected
  // to.
  const eng::Rect2 aba = AcessoTeste::btn_abas(editor)[1]->global_rect();
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, aba.position + 0.5f * aba.size));
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, false, aba.position + 0.5f * aba.size));
  EXPECT_EQ(editor.aba, "items");
  std::vector<std::string> grade = botoes_da_grade();
  ASSERT_EQ(grade.size(), EditorAdmin::PALETA_OBJETOS.size());
  EXPECT_EQ(grade.front(), "Arvore");
  EXPECT_EQ(grade.back(), "Cerca");
  AcessoTeste::btn_abas(editor)[2]->pressed.emit();
  EXPECT_EQ(botoes_da_grade().front(), "Rato");

  AcessoTeste::btn_pincel(editor)->pressed.emit();
  EXPECT_EQ(AcessoTeste::btn_pincel(editor)->text(), "Pincel 3x3");
  // The cursor grows along x and z with the brush and keeps its thickness, then follows the
  // selected tile, raised by 0.04 above the floor.
  EXPECT_EQ(AcessoTeste::cursor(editor)->scale(), (eng::Vec3{3, 1, 3}));
  editor.select_tile({templo.x + 2, templo.y - 1, 7});
  EXPECT_EQ(AcessoTeste::cursor(editor)->position(),
            MapaVesk::grid_to_world(templo.x + 2, templo.y - 1, 7) + eng::Vec3(0, 0.04f, 0));

  AcessoTeste::btn_abas(editor)[0]->pressed.emit();
  // The tab press refills the grid, so its children are looked up only after this.
  dispor();
  // The brush is still 3x3 from the press above, hence nine tiles, counted as one step in the
  // label.
  static_cast<eng::Button*>(AcessoTeste::grade_ui(editor)->child(1))->pressed.emit();  // "Terra"
  EXPECT_EQ(msgs.back(), "Piso #103 aplicado em 9 tile(s) em volta de (32099, 32218, z=7)");
  EXPECT_NE(AcessoTeste::lbl_tile(editor)->text().find("Piso:103"), std::string::npos)
      << AcessoTeste::lbl_tile(editor)->text();
  EXPECT_NE(AcessoTeste::lbl_tile(editor)->text().find("Desfazer:1"), std::string::npos);
  EXPECT_EQ(botoes_da_grade().front(), "Grama");  // painting alone leaves the grid as it was
  // Leaves the ground tab on purpose: the eyedropper has to bring it back and rebuild the grid
  // with the copied ground in front, one button more than the palette has.
  AcessoTeste::btn_abas(editor)[2]->pressed.emit();
  editor.conta_gotas(editor.selected_tile);
  dispor();
  EXPECT_EQ(editor.aba, "ground");
  EXPECT_EQ(botoes_da_grade().front(), "Pintar copiado (#103)");
  EXPECT_EQ(AcessoTeste::grade_ui(editor)->child_count(), EditorAdmin::PALETA_PISO.size() + 1);
}

}  // namespace

// Every palette button, pressed in the panel, puts down what its label says in the shipped
// definitions: the ground's name, the top item's name, the spawned creature's name.
TEST_F(EditorTeste, EveryPaletteButtonPutsDownWhatItsLabelSays) {
  // aba is the tab index: 0 for grounds, 1 for objects, 2 for creatures. rotulo is the button's
  // text and nome the name that the definitions give to what it places; the two often differ, as
  // "Terra" and "terra".
  struct Caso {
    int aba;
    std::string rotulo, nome;
  };
  const std::vector<Caso> casos = {
      {0, "Grama", "grama"}, {0, "Terra", "terra"}, {0, "Pedra", "calcamento"},
      {0, "Templo", "marmore"}, {0, "Agua", "agua"}, {0, "Areia", "areia"},
      {0, "Madeira", "assoalho"}, {0, "Caverna", "chao de caverna"}, {0, "Rocha", "rocha"},
      {1, "Arvore", "Arvore"}, {1, "Arbusto", "Arbusto"}, {1, "Par.Pedra", "Parede de Pedra"},
      {1, "Par.Tijolo", "Parede de Tijolo"}, {1, "Par.Madeira", "Parede de Madeira"},
      {1, "Pilar", "Coluna"}, {1, "Bueiro v", "Grade de Esgoto"}, {1, "Escada ^", "Escada de Mao"},
      {1, "Degrau", "Escadaria"}, {1, "Tocha", "Tocha de Parede"}, {1, "Mesa", "Mesa"},
      {1, "Barril", "Barril"}, {1, "Cerca", "Cerca"},
      {2, "Rato", "Rat"}, {2, "Rato de Cripta", "Rato de Cripta"}, {2, "Javali", "Javali"}, {2, "Lobo", "Lobo"},
      {2, "Urso", "Urso Pardo"}, {2, "Troll", "Troll"}, {2, "Orc", "Orc"},
      {2, "Esqueleto", "Esqueleto"}, {2, "Aranha", "Aranha"}};
  for (const Caso& c : casos) {
    // Pressing the tab refills the grid, so the button is searched for anew in each round. Tile
    // and brush stay as SetUp left them, so all of it lands on the starting tile.
    AcessoTeste::btn_abas(editor)[c.aba]->pressed.emit();
    const auto& botoes = AcessoTeste::grade_ui(editor)->children();
    auto b = std::find_if(botoes.begin(), botoes.end(),
                          [&](const auto& n) { return static_cast<eng::Button*>(n.get())->text() == c.rotulo; });
    if (b == botoes.end()) {
      // Reports the missing button and goes on, so one run lists all labels that are gone;
      // dereferencing the end iterator would be undefined.
      ADD_FAILURE() << "no button " << c.rotulo;
      continue;
    }
    static_cast<eng::Button*>(b->get())->pressed.emit();
    std::string posto;
    if (c.aba == 0) {
      posto = mapa.nome_ground(chao(templo));
    } else if (c.aba == 1) {
      // Items pile up from round to round and a new one goes on top, so the last in the list is
      // the one just placed.
      eng::Array itens = mapa.get_tile_snapshot(templo.x, templo.y, 7).get_array("items");
      ASSERT_FALSE(itens.empty()) << c.rotulo;
      posto = mapa.nome_item_mapa(itens.back().to_int());
    } else {
      ASSERT_FALSE(mapa.spawns_all.empty()) << c.rotulo;
      // The newest spawn is last too, but it stores a type id, so the name is looked up in the
      // creature definitions.
      posto = mapa.get_creature_def(mapa.spawns_all.back().to_dict().get_int("type_id")).get_string("name");
    }
    EXPECT_EQ(posto, c.nome) << c.rotulo;
  }
  // No button is left without its meaning above (the copied ground repaints one of them).
  for (int aba = 0; aba < 3; ++aba) {
    // The reverse check: the buttons of each tab must equal the cases above in number and order,
    // so a new palette entry fails here until it gets a case. The copied-ground button is removed
    // first, since it depends on what was painted.
    AcessoTeste::btn_abas(editor)[aba]->pressed.emit();
    std::vector<std::string> esperados, botoes = botoes_da_grade();
    for (const Caso& c : casos)
      if (c.aba == aba) esperados.push_back(c.rotulo);
    std::erase_if(botoes, [](const std::string& b) { return b.starts_with("Pintar copiado"); });
    EXPECT_EQ(botoes, esperados) << "aba " << aba;
  }
}
