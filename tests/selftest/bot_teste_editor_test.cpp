// The editor and class phases on a scratch copy of the shipped tree, so that the editor's saves
// never touch the real map files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/files.h"
#include "src/figures/boneco_vesk.h"
#include "src/hud/editor_admin.h"
#include "src/hud/minimapa.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

namespace fs = std::filesystem;
using bot_teste::BotTesteTest;
using raiz_teste::DT;

// The data tree of the test: every entry of the shipped tree linked, but the map folder copied.
class ArvoreCopiaTest : public BotTesteTest {
 protected:
  void SetUp() override {
    BotTesteTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // tree would still be built for a test that will not run.
    if (IsSkipped()) return;
    const fs::path fonte(VESK_SOURCE_DIR);
    arvore_dados = usuario / "arvore";
    // "data" has to be a real folder here. If it were linked whole, the map copied below it would
    // land in the shipped tree.
    fs::create_directories(arvore_dados / "data");
    for (const auto& e : fs::directory_iterator(fonte))
      if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), arvore_dados / e.path().filename());
    for (const auto& e : fs::directory_iterator(fonte / "data"))
      if (e.path().filename() != "map") fs::create_symlink(e.path(), arvore_dados / "data" / e.path().filename());
    // The map is copied file by file, not linked, because a write through a link would change the
    // shipped map.
    fs::copy(fonte / "data/map", arvore_dados / "data/map", fs::copy_options::recursive);
    // Comes last, once the tree is complete; from here resource paths resolve inside the scratch
    // tree.
    eng::files::set_res_root(arvore_dados);
  }
  void TearDown() override {
    // Points the resource root back at the shipped tree before the base class tears down, so later
    // tests do not look in the scratch folder.
    eng::files::set_res_root(VESK_SOURCE_DIR);
    BotTesteTest::TearDown();
  }
  // The chunk file that holds the editor's test tile under a data tree.
  static std::string arquivo_do_tile(const fs::path& raiz_dados) {
    // A file that cannot be read gives "". Two unreadable files would therefore compare equal,
    // which is why the first test asserts that the original is not empty.
    return eng::files::read_text((raiz_dados / MapaVesk::MAP_DIR / "chunks/z07/1003_1006.json").string())
        .value_or("");
  }
  // The same file in the map folder the run reads and saves: its own copy of the map.
  std::string arquivo_do_tile_da_rodada() const {
    return eng::files::read_text(raiz->mapa->arquivo_mapa("chunks/z07/1003_1006.json")).value_or("");
  }
  fs::path arvore_dados;
};

TEST_F(ArvoreCopiaTest, EditorPhasePaintsSavesAndLeavesTheMapFilesAsTheyWere) {
  BotTeste& bot = iniciar_bot(1);
  const eng::Vec3i t = BotTeste::TILE_TESTE;
  // Ties the test tile to the file name written into the two helpers. If the tile or the chunk
  // layout moves, this fails instead of the helpers comparing an unrelated file.
  ASSERT_EQ(AcessoTeste::chunk_index(*raiz->mapa).at(MapaVesk::chunk_of(t.x, t.y, t.z)), "chunks/z07/1003_1006.json");
  const std::string original = arquivo_do_tile_da_rodada();
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(original, arquivo_do_tile(arvore_dados));
  // What the first save wrote, read back when the editor reports the save.
  std::string na_gravacao;
  // The phase puts the tile back before it ends, so the edited file can be seen only from inside
  // the save message. The lambda refers to a local string and must not be called after the test
  // returns.
  raiz->admin->avisar = [&](const std::string& msg) {
    if (msg.starts_with("Salvo!")) na_gravacao = arquivo_do_tile_da_rodada();
  };
  passos(DT);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_1 admin_ok edit_save_restore_validado\n"), std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), 2);
  EXPECT_NE(na_gravacao, original);
  EXPECT_NE(na_gravacao.find("4609"), std::string::npos);
  EXPECT_FALSE(raiz->admin->active);
  EXPECT_EQ(raiz->mapa->dirty_count(), 0);
  // Memory and disk are checked apart: here the tile in the loaded map, below the file's whole
  // text.
  EXPECT_EQ(raiz->mapa->get_tile_snapshot(t.x, t.y, t.z), AcessoTeste::snap_original(bot));
  EXPECT_TRUE(arquivo_do_tile_da_rodada() == original);
  EXPECT_TRUE(arquivo_do_tile(arvore_dados) == original) << "the data tree's own map is never written";
}

TEST_F(ArvoreCopiaTest, EditorPhaseNamesTheBrokenStepAndStillWritesTheTileBack) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const eng::Vec3i t = BotTeste::TILE_TESTE;
  // Each case breaks one step through a hook or a record and expects the message of that step.
  // Removing the toggle keeps the editor shut, clearing the dirty set in the change callback hides
  // the edit, and redirecting the chunk's index entry sends the save to another path.
  const Caso casos[] = {
      {"editor nao abre", [](VeskMain& r) { r.vizinhos.admin_toggle = nullptr; }, "EditorAdmin nao ativou"},
      {"edicao sem marca",
       [](VeskMain& r) { r.admin->on_mapa_mudou = [&r] { AcessoTeste::dirty_chunks(*r.mapa).clear(); }; },
       "Chunk editado nao ficou marcado como dirty"},
      {"arquivo fora do mapa",
       [t](VeskMain& r) { AcessoTeste::chunk_index(*r.mapa)[MapaVesk::chunk_of(t.x, t.y, t.z)] = "../fora.json"; },
       "Salvar mapa nao gravou arquivo"},
      {"piso nao pega",
       [t](VeskMain& r) {
         // The ground is read before the phase runs, so the callback can write the old value over
         // each edit as soon as it is reported.
         const eng::Variant antes = r.mapa->get_tile_snapshot(t.x, t.y, t.z).get("ground_id");
         r.admin->on_mapa_mudou = [&r, t, antes] { r.mapa->get_tile(t.x, t.y, t.z)->set("ground_id", antes); };
       },
       "Piso alterado nao refletiu no MapaVesk"},
      {"editor nao fecha",
       [](VeskMain& r) { r.vizinhos.admin_toggle = [&r] { return r.admin->active = true; }; },
       "EditorAdmin nao fechou"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(1);
    const std::string original = arquivo_do_tile(arvore_dados);
    c.estragar(*raiz);
    passos(DT);
    const std::string linha = "BOT_FALHA fase 1: " + c.falha + "\n";
    EXPECT_NE(erros.find(linha), std::string::npos) << c.nome << ": " << erros;
    // First and last occurrence being the same means exactly one failure was reported: the
    // clean-up that follows a broken step adds no second one.
    EXPECT_EQ(erros.find("BOT_FALHA"), erros.rfind("BOT_FALHA")) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_1"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::fase(bot), 1) << c.nome;
    // The failure ends the run, which takes its map copy with it; the data tree is untouched.
    // The exit waits 150 ms of real time before it quits.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One more frame after the wait, so that the run sees the time has passed and quits.
    rodar(raiz_teste::DT);
    EXPECT_FALSE(eng::files::exists(raiz->mapa->pasta_mapa)) << c.nome;
    EXPECT_TRUE(arquivo_do_tile(arvore_dados) == original) << c.nome;
    // "../fora.json" is relative to data/map, so in the data tree it would be data/fora.json;
    // nothing may appear there.
    EXPECT_FALSE(fs::exists(arvore_dados / "data/fora.json")) << c.nome;
  }
}

TEST_F(BotTesteTest, ClassPhaseCyclesTheFiveClassesBackToTheStartEachArmed) {
  BotTeste& bot = iniciar_bot(2);
  // The count is taken before the phase and compared as a difference, since dressing the figure at
  // start-up may already have raised it.
  const int visuais = raiz->visuais_equip;
  passos(DT);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_2 classes_sets_ok todas_5_vocacoes_validadas\n"), std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), 30);
  // The cycle must close where it began, on "novato", in the figure as well as in the saved state.
  EXPECT_EQ(raiz->player_node->vocation, "novato");
  EXPECT_EQ(raiz->estado->vocacao, "novato");
  EXPECT_GE(raiz->visuais_equip, visuais + 5);  // the figure was redressed for each class
}

TEST_F(BotTesteTest, ClassPhaseNamesTheClassThatCameOutWrong) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  // Starting the cycle at 1 makes the first change produce a class other than the knight the phase
  // expects. Opening the editor beforehand turns the phase's own toggle round, so the key no
  // longer has the meaning it counts on.
  const Caso casos[] = {
      {"ciclo comeca adiante", [](VeskMain& r) { AcessoTeste::voc_idx(r) = 1; }, "Falha ao equipar classe knight"},
      {"editor ja aberto", [](VeskMain& r) { AcessoTeste::toggle_admin(r); }, "F4 trocou a classe fora do modo admin"},
      {"mao direita vazia",
       [](VeskMain& r) {
         // The class's toast comes once the figure is dressed: the hand is emptied there.
         r.vizinhos.aviso = [&r](const std::string&) {
           // Removes the child at index 0 until none is left, because the list shifts with each
           // removal.
           eng::Node3D* mao = r.player_node->sock_mao_d;
           while (mao->child_count() > 0) mao->remove_child(mao->child(0));
         };
       },
       "Arma nao apareceu no socket mao_d para knight"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(2);
    c.estragar(*raiz);
    passos(DT);
    EXPECT_EQ(erros, "BOT_FALHA fase 2: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_2"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::fase(bot), 2) << c.nome;
  }
}

// The brush phase edits the scratch map but saves nothing; the long route then walks the hero.
TEST_F(ArvoreCopiaTest, BrushPhaseUndoesItsStrokeAndTheLongRouteCrossesTheIsland) {
  BotTeste& bot = iniciar_bot(80);
  const eng::Vec3i t = BotTeste::TILE_TESTE;
  const eng::Dict antes = raiz->mapa->get_tile_snapshot(t.x, t.y, t.z);
  const std::string original = arquivo_do_tile_da_rodada();
  ate_sair(bot, 80, 1.0);
  // An assertion, because the route checks below mean nothing unless the brush phase has moved on
  // to 81.
  ASSERT_EQ(AcessoTeste::fase(bot), 81) << erros;
  EXPECT_NE(saida.find("BOT_STEP_14 editor2_ok pincel3x3 desfazer refazer conta_gotas inspetor\n"), std::string::npos);
  EXPECT_FALSE(raiz->admin->active);
  EXPECT_EQ(raiz->admin->pincel, 1);
  EXPECT_EQ(raiz->mapa->get_tile_snapshot(t.x, t.y, t.z), antes);
  EXPECT_GT(raiz->mapa->dirty_count(), 0);  // marked by the undo, never written
  EXPECT_TRUE(arquivo_do_tile_da_rodada() == original);
  EXPECT_EQ(AcessoTeste::rota_dest(bot), eng::Vec3i(32141, 32149, 7));
  ate_sair(bot, 81, 25.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 82);
  // The line is built from the starting distance the bot recorded, so the test does not fix a
  // number that depends on where the hero stood.
  EXPECT_NE(saida.find(eng::format("BOT_STEP_15 minimapa_ok rota %d -> ", AcessoTeste::dist_ini(bot))),
            std::string::npos)
      << saida;
}

TEST_F(ArvoreCopiaTest, BrushAndRouteChecksNameTheBrokenStep) {
  struct Caso {
    std::string nome;
    int fase;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  // Phase 80 cases are spoiled at once; the phase 81 case only after the brush phase has passed,
  // because the route does not exist before then.
  const Caso casos[] = {
      {"editor ja aberto", 80, [](VeskMain& r) { AcessoTeste::toggle_admin(r); },
       "BOT_FALHA fase 80: Admin nao abriu\n"},
      {"historico perdido", 80,
       [](VeskMain& r) {
         r.admin->avisar = [&r](const std::string& msg) {
           // The "Piso #" message follows the brush stroke, so emptying the history there leaves
           // the later undo with nothing to take back.
           if (msg.starts_with("Piso #")) r.admin->desfazer_lista.clear();
         };
       },
       "BOT_FALHA fase 80: Desfazer falhou\n"},
      {"mapa escuro", 80,
       [](VeskMain& r) {
         AcessoTeste::explorado(*r.minimapa).clear();
         AcessoTeste::ultimo(*r.minimapa) = r.player_grid;  // the hero stands still: nothing new is revealed
       },
       "BOT_FALHA fase 80: Minimapa nao revelou nada em volta do heroi\n"},
      {"heroi parado", 81,
       [](VeskMain& r) {
         // Both the final destination and the steps still queued are dropped; with either left,
         // the hero could go on walking.
         AcessoTeste::rota_final(r) = {-1, -1, -99};
         AcessoTeste::walk_path(r).clear();
       },
       "BOT_FALHA fase 81: Rota longa nao avancou ("},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(80);
    if (c.fase == 81) ate_sair(bot, 80, 1.0);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz);
    ate_sair(bot, c.fase, 25.0);
    // Only the beginning is compared, since the route message continues after "(" with values that
    // depend on the run.
    EXPECT_EQ(erros.substr(0, c.falha.size()), c.falha) << c.nome << ": " << erros;
    EXPECT_EQ(saida.find("BOT_STEP_15"), std::string::npos) << c.nome;
    // A failed run must not leave the editor open either, including the case that opened it
    // beforehand.
    EXPECT_FALSE(raiz->admin->active) << c.nome;
  }
}

}  // namespace
