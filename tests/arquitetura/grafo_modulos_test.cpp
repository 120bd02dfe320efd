/*
 * Runs the module-graph checker on the real source tree, on hand-made graphs and paths, and on
 * small trees written to a temporary folder. The fixture's tests write a base tree that follows a
 * table of its own, lay a change over it or over the table, and compare the lines that problemas
 * returns with the expected ones. The comparison covers the full text and the order of the lines,
 * so rewording or reordering the checker's messages means changing the expectations here too.
 */
#include "tests/arquitetura/grafo_modulos.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using grafo::Tabela;

namespace {

// The engine is the floor; in src, the map's rules are at the bottom and the root and its
// verifier at the top.
const Tabela PERMITIDAS = {
    {"engine/core", {}},
    {"engine/scene", {"engine/core"}},
    {"engine/render", {"engine/scene"}},
    {"engine/platform", {"engine/scene"}},
    {"engine/audio", {"engine/scene"}},
    {"engine/ui", {"engine/render"}},
    {"engine/anim", {"engine/render"}},
    {"src/world", {"engine/scene"}},
    {"src/audio", {"src/world", "engine/audio"}},
    {"src/models", {"engine/anim"}},
    {"src/scenery", {"src/world", "src/models"}},
    {"src/figures", {"src/models", "engine/ui"}},
    {"src/combat", {"src/world", "src/audio", "src/figures", "src/models"}},
    {"src/quests", {"src/world", "src/combat"}},
    {"src/hud", {"src/world", "src/audio", "src/figures", "src/combat", "src/quests"}},
    {"src/game",
     {"src/world", "src/audio", "src/models", "src/scenery", "src/figures", "src/combat", "src/quests", "src/hud",
      "engine/platform"}},
    {"src/selftest", {"src/game"}},
};

// Ends every entry with a newline, so a failing check prints one problem per line; an empty list
// gives an empty string.
std::string linhas(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& s : v) r += s + "\n";
  return r;
}

// Applies PERMITIDAS to the repository itself. A new module folder needs an entry there, and so
// does a new include or link that the existing entries do not reach, or this fails with the
// problems printed.
TEST(GrafoModulos, TheTreeFollowsTheTable) {
  const std::vector<std::string> p = grafo::problemas(VESK_SOURCE_DIR, PERMITIDAS);
  EXPECT_TRUE(p.empty()) << linhas(p);
}

// The first graph is a diamond: d is reached through b and through c, which is no cycle, so a walk
// that took a second visit for a cycle would fail. In the third, d hangs off the cycle and stays
// out of its text. The last is a module that leads to itself.
TEST(GrafoModulos, CyclesAreFoundAndNamed) {
  const struct {
    grafo::Grafo g;
    std::vector<std::string> ciclos;
  } casos[] = {
      {{{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, {}},
      {{{"a", {"b"}}, {"b", {"a"}}}, {"a -> b -> a"}},
      {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}}, {"a -> b -> c -> a"}},
      {{{"a", {"a"}}}, {"a -> a"}},
  };
  // Whole lists are compared, so a and b pointing at each other must give one line, "a -> b -> a",
  // without "b -> a -> b" beside it.
  for (const auto& c : casos) EXPECT_EQ(grafo::ciclos(c.g), c.ciclos);
}

// A module is the first two parts of the path: the deeper folder gl is dropped, and a file lying
// directly in src belongs to no module.
TEST(GrafoModulos, ModuleOfAPath) {
  EXPECT_EQ(grafo::modulo_de("src/hud/ui_itens.h"), "src/hud");
  EXPECT_EQ(grafo::modulo_de("engine/render/gl/x.cpp"), "engine/render");
  EXPECT_EQ(grafo::modulo_de("tests/hud/x.cpp"), "");
  EXPECT_EQ(grafo::modulo_de("src/CMakeLists.txt"), "");
}

// A small tree with its own table: the engine's core, the rules, a window layer and the root.
class ArvoreFalsa : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the name of the running test, so two tests of this fixture run at once as
    // separate processes do not write into each other's tree.
    raiz = fs::temp_directory_path() /
           (std::string("vesk_grafo_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An interrupted run can leave its folder behind, and old files would show up as extra
    // problems. Removing a path that does not exist is no error.
    fs::remove_all(raiz);
  }
  void TearDown() override { fs::remove_all(raiz); }
  // Creates the missing folders and writes each file whole. An existing file is replaced, not
  // appended to, so a second call lays its files over those of the first; it cannot take a file
  // away.
  void escrever(const std::map<std::string, std::string>& arquivos) {
    for (const auto& [nome, texto] : arquivos) {
      fs::create_directories((raiz / nome).parent_path());
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before the checker reads the tree.
      std::ofstream(raiz / nome) << texto;
    }
  }
  // A plain chain: src/game lists src/hud alone, yet may use engine/core because hud reaches world
  // and world reaches core.
  const Tabela tabela = {{"engine/core", {}},
                         {"src/world", {"engine/core"}},
                         {"src/hud", {"src/world"}},
                         {"src/game", {"src/hud"}}};
  // Breaks nothing, as the first case below confirms. Some named files are absent, such as
  // src/world/a.h and engine/core/a.cpp, so the checker must judge by the text of includes and
  // source lists without asking that the files exist.
  const std::map<std::string, std::string> base = {
      {"engine/core/CMakeLists.txt", "add_library(eng_core STATIC a.cpp)\n"},
      {"engine/core/a.h", "#pragma once\n"},
      {"src/world/CMakeLists.txt",
       "add_library(vesk_world STATIC a.cpp)\ntarget_link_libraries(vesk_world PUBLIC eng_core)\n"},
      {"src/world/a.cpp", "#include \"engine/core/a.h\"\n"},
      {"src/hud/CMakeLists.txt",
       "add_library(vesk_hud STATIC a.cpp)\ntarget_link_libraries(vesk_hud PUBLIC vesk_world)\n"},
      {"src/hud/a.cpp", "#include <string>\n#include \"src/world/a.h\"\n"},
      {"src/game/CMakeLists.txt",
       "add_library(vesk_game STATIC a.cpp)  # the root\ntarget_link_libraries(vesk_game PUBLIC vesk_hud)\n"},
      {"src/game/a.cpp", "#include \"src/world/a.h\"\n#include \"engine/core/a.h\"\n"},
  };
  fs::path raiz;
};

// Faults can bring others with them. An include from src/world up to src/game gives three lines:
// the edge is outside the table, the library lacks the link, and the include closes game -> hud ->
// world -> game. The odd spacing in "  #  include" must not hide it.
TEST_F(ArvoreFalsa, EachFaultIsNamedWhereItIs) {
  const struct {
    // Path to complete new text; a path that base also has replaces that file, others are added.
    std::map<std::string, std::string> mudanca;
    // In the order the checker reports them.
    std::vector<std::string> esperados;  // empty: no problem at all
    const char* caso;
  } casos[] = {
      {{}, {}, "the tree as it stands"},
      {{{"src/world/a.cpp", "#include \"engine/core/a.h\"\n  #  include \"src/game/a.h\"\n"}},
       {"src/world/a.cpp:2: includes \"src/game/a.h\": src/world -> src/game, an edge the table does not allow",
        "src/world/a.cpp:2: includes \"src/game/a.h\": src/world uses src/game but its library does not link that "
        "module's",
        "cycle: src/game -> src/hud -> src/world -> src/game"},
       "an upward include"},
      {{{"engine/core/a.h", "#pragma once\n#include \"src/world/a.h\"\n"}},
       {"engine/core/a.h:2: includes \"src/world/a.h\": engine/core -> src/world, an edge the table does not allow",
        "engine/core/a.h:2: includes \"src/world/a.h\": engine/core uses src/world but its library does not link that "
        "module's",
        "cycle: engine/core -> src/world -> engine/core"},
       "the engine including the game"},
      {{{"src/world/a.cpp", "// #include \"src/game/a.h\"\n"}}, {}, "an include in a comment"},
      {{{"src/world/CMakeLists.txt",
         "add_library(vesk_world STATIC a.cpp)\ntarget_link_libraries(vesk_world PUBLIC eng_core)\n"
         "add_executable(ferramenta ferramenta.cpp)\ntarget_link_libraries(ferramenta PRIVATE vesk_game)\n"},
        {"src/world/ferramenta.cpp", "#include \"engine/core/a.h\"\n"}},
       {},
       "a program built in a module folder, linking what it needs"},
      {{{"src/world/CMakeLists.txt",
         "add_library(vesk_world STATIC a.cpp)\ntarget_link_libraries(vesk_world PUBLIC eng_core # vesk_game\n"
         "  vesk_hud)\n"}},
       {"src/world/CMakeLists.txt: links src/hud, an edge the table does not allow",
        "cycle: src/hud -> src/world -> src/hud"},
       "a link against the table"},
      {{{"src/game/CMakeLists.txt",
         "add_library(vesk_game STATIC a.cpp)\ntarget_link_libraries(vesk_game PUBLIC vesk_world)\n"},
        {"src/game/a.cpp", "#include \"src/world/a.h\"\n#include \"src/hud/a.h\"\n"}},
       {"src/game/a.cpp:2: includes \"src/hud/a.h\": src/game uses src/hud but its library does not link that "
        "module's"},
       "an include without the link"},
      {{{"src/game/CMakeLists.txt",
         "add_library(vesk_game STATIC a.cpp\n  ${PROJECT_SOURCE_DIR}/src/hud/b.cpp)\n"
         "target_link_libraries(vesk_game PUBLIC vesk_hud)\n"}},
       {"src/game/CMakeLists.txt: builds \"${PROJECT_SOURCE_DIR}/src/hud/b.cpp\", a source outside its folder"},
       "a module building another folder's file"},
      {{{"src/hud/CMakeLists.txt",
         "add_library(vesk_hud STATIC a.cpp)\ntarget_link_libraries(vesk_hud PUBLIC vesk_world)\n"
         "target_sources(vesk_game PRIVATE c.cpp)\n"}},
       {"src/hud/CMakeLists.txt: adds sources to vesk_game of src/game"},
       "a module building its files into another's library"},
      {{{"src/hud/CMakeLists.txt",
         "file(GLOB FONTES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)\n"
         "add_library(vesk_hud STATIC ${FONTES})\ntarget_link_libraries(vesk_hud PUBLIC vesk_world)\n"}},
       {"src/hud/CMakeLists.txt: finds its sources by a glob",
        "src/hud/a.cpp: a source its folder's CMakeLists does not name"},
       "a glob"},
      {{{"src/world/b.cpp", ""}, {"src/world/x/c.cpp", ""}},
       {"src/world/b.cpp: a source its folder's CMakeLists does not name",
        "src/world/x/c.cpp: a source its folder's CMakeLists does not name"},
       "sources left out of the list"},
      {{{"src/novo/CMakeLists.txt", ""}, {"src/novo/x.cpp", "#include \"src/world/a.h\"\n"}},
       {"src/novo: a module folder the table does not place", "src/novo/CMakeLists.txt: builds no library of its own",
        "src/novo/x.cpp: a source its folder's CMakeLists does not name",
        "src/novo/x.cpp:1: includes \"src/world/a.h\": src/novo -> src/world, an edge the table does not allow"},
       "a folder outside the table"},
      {{{"src/hud/a.cpp", "#include \"src/world/a.h\"\n#include \"src/outro/b.h\"\n"}},
       {"src/hud/a.cpp:2: includes \"src/outro/b.h\" of src/outro, a module the table does not place"},
       "an include from a folder outside the table"},
      {{{"src/hud/a.cpp", "#include \"src/world/a.h\"\n#include \"tests/hud/x.h\"\n"}},
       {"src/hud/a.cpp:2: includes \"tests/hud/x.h\"; no module includes tests, tools or benchmarks"},
       "a module including a test header"},
      {{{"src/world/a.cpp", "#include \"engine/core/a.h\"\n#include \"../hud/b.h\"\n"}},
       {"src/world/a.cpp:2: includes \"../hud/b.h\"; a header of another folder is named from the top"},
       "a relative path out of the folder"},
  };
  for (const auto& c : casos) {
    // Without this, files added by an earlier case, such as src/novo/x.cpp, would remain and add
    // their problems to the later cases.
    fs::remove_all(raiz);
    // The base has to come first: written after the change, it would put the original text back.
    escrever(base);
    escrever(c.mudanca);
    EXPECT_EQ(grafo::problemas(raiz, tabela), c.esperados) << c.caso;
  }
}

// Here the tree is sound and the table is at fault. Letting src/world use src/game closes the
// chain through src/hud, and that one line is the entire expected result.
TEST_F(ArvoreFalsa, ATableWithACycleIsAFault) {
  escrever(base);
  // The fixture's table is const, so the extra edge goes into a copy.
  Tabela com_ciclo = tabela;
  com_ciclo["src/world"].insert("src/game");
  EXPECT_EQ(grafo::problemas(raiz, com_ciclo),
            std::vector<std::string>{"the table itself has a cycle: src/game -> src/hud -> src/world -> src/game"});
}

}  // namespace
