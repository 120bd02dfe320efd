#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "engine/core/json.h"

namespace files = eng::files;
namespace stdfs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side out of each other's
    // folders; clearing first drops what an interrupted run with the same id left behind.
    base_ = stdfs::temp_directory_path() / ("vesk_files_" + std::to_string(::getpid()));
    stdfs::remove_all(base_);
    stdfs::create_directories(base_ / "res" / "data");
    files::set_res_root(base_ / "res");
    files::set_user_root(base_ / "user");
  }
  void TearDown() override { stdfs::remove_all(base_); }
  stdfs::path base_;
};

TEST_F(FilesTest, NamesFromDataCannotClimbOutOfTheirRoot) {
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {
      {"res://data/map/manifest.json", true}, {"res://data/../data/x.json", true},
      {"res://../outside", false},            {"res://data/../../x", false},
      {"user://save.json", true},             {"user://../../etc/passwd", false},
      {"user:///etc/passwd", false},          {"user://a/./b/../c", true},
  };
  // Only where the dots end up counts: data/../data goes down, up and down again and stays inside,
  // while data/../../x goes one down and two up and ends above the root. An absolute path after
  // the prefix is refused too.
  for (const Case& c : cases) EXPECT_EQ(files::resolve(c.path).has_value(), c.ok) << c.path;
  EXPECT_FALSE(files::join("res://data/map", "../../x"));
  EXPECT_FALSE(files::join("res://data/map", "/etc/passwd"));
  EXPECT_EQ(files::join("res://data/map", "chunks/z07/1_2.json").value(),
            "res://data/map/chunks/z07/1_2.json");
  EXPECT_FALSE(files::write_text("user://../escaped.txt", "x"));
  // Looks on disk where the name would have landed, one folder above the user root, since a false
  // return alone does not prove that nothing was written.
  EXPECT_FALSE(stdfs::exists(base_ / "escaped.txt"));
}

TEST_F(FilesTest, ReadWriteListRenameCopyDelete) {
  EXPECT_TRUE(files::write_text("user://a/b/c.txt", "ola"));
  EXPECT_EQ(files::read_text("user://a/b/c.txt").value(), "ola");
  EXPECT_TRUE(files::exists("user://a/b"));
  EXPECT_TRUE(files::is_dir("user://a/b"));
  EXPECT_GT(files::modified_time("user://a/b/c.txt"), 1700000000);
  EXPECT_EQ(files::modified_time("user://nada"), 0);
  EXPECT_FALSE(files::read_text("user://nada"));
  EXPECT_FALSE(files::read_text("user://a"));  // a folder
  EXPECT_TRUE(files::copy("user://a/b/c.txt", "user://a/d.txt"));
  EXPECT_TRUE(files::rename("user://a/d.txt", "user://a/e.txt"));
  // By now d.txt has been copied in and renamed, so the folder holds b and e.txt. Comparing with
  // an exact vector makes the order part of the rule: names come sorted, whatever order the file
  // system gives.
  EXPECT_EQ(files::list("user://a"), (std::vector<std::string>{"b", "e.txt"}));
  EXPECT_EQ(files::list("user://a", true, false), (std::vector<std::string>{"e.txt"}));
  EXPECT_TRUE(files::remove("user://a/e.txt"));
  EXPECT_FALSE(files::exists("user://a/e.txt"));
  EXPECT_TRUE(files::list("user://missing").empty());
  EXPECT_EQ(files::absolute("user://x"), (base_ / "user" / "x").string());
  EXPECT_EQ(files::to_virtual(base_ / "res" / "data" / "q.json"), "res://data/q.json");
}

TEST_F(FilesTest, FolderTreesAreCopiedOverAndRemovedWhole) {
  ASSERT_TRUE(files::write_text("res://data/map/manifest.json", "{}"));
  ASSERT_TRUE(files::write_text("res://data/map/chunks/z07/1_2.json", "{\"a\": 1}"));
  ASSERT_TRUE(files::write_text("user://copia/velho.json", "x"));  // replaced, not merged
  EXPECT_TRUE(files::copy_tree("res://data/map", "user://copia"));
  EXPECT_EQ(files::list("user://copia"), (std::vector<std::string>{"chunks", "manifest.json"}));
  EXPECT_EQ(files::read_text("user://copia/chunks/z07/1_2.json").value(), "{\"a\": 1}");
  EXPECT_FALSE(files::copy_tree("res://data/nada", "user://outra"));
  EXPECT_FALSE(files::copy_tree("res://data/map", "user://../fora"));
  EXPECT_TRUE(files::remove_tree("user://copia"));
  EXPECT_FALSE(files::exists("user://copia"));
  EXPECT_TRUE(files::remove_tree("user://copia"));  // nothing there is fine
  EXPECT_TRUE(files::exists("res://data/map/chunks/z07/1_2.json"));
}

TEST_F(FilesTest, VirtualNamesUseTheInnermostRoot) {
  // A user folder inside the data tree (--user-dir=saves) must still map to user://.
  files::set_user_root(base_ / "res" / "saves");
  EXPECT_EQ(files::to_virtual(base_ / "res" / "saves" / "save_vesk.json"), "user://save_vesk.json");
  EXPECT_EQ(files::to_virtual(base_ / "res" / "data" / "q.json"), "res://data/q.json");
  EXPECT_EQ(files::to_virtual(base_ / "res"), "res://");
  EXPECT_EQ(files::to_virtual(base_ / "elsewhere"), (base_ / "elsewhere").string());
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  ASSERT_TRUE(files::write_atomic("user://save.json", "velho"));
  ASSERT_TRUE(files::write_atomic("user://save.json", "novo"));
  EXPECT_EQ(files::read_text("user://save.json").value(), "novo");
  EXPECT_FALSE(files::exists("user://save.json.tmp"));
  // A folder in the way makes the write fail and keeps nothing half-written.
  files::make_dirs("user://pasta.json");
  EXPECT_FALSE(files::write_atomic("user://pasta.json", "x"));
  EXPECT_FALSE(files::exists("user://pasta.json.tmp"));
}

TEST_F(FilesTest, JsonObjectFilesReadOnlyWhenWholeAndAnObject) {
  struct Caso {
    const char* nome;
    const char* texto;  // null: no file
    bool objeto;
  };
  const Caso casos[] = {
      {"missing", nullptr, false},      {"empty", "", false},
      {"cut short", "{\"a\": [1, 2", false}, {"an array", "[1, 2]", false},
      {"a number", "7", false},         {"an object", "{\"a\": 1, \"b\": {}}", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string caminho = std::string("user://") + c.nome + ".json";
    // A null text writes nothing and an empty one writes a file of zero bytes, so the two cases
    // stay apart.
    if (c.texto) {
      ASSERT_TRUE(files::write_text(caminho, c.texto));
    }
    const auto lido = eng::json::read_object_file(caminho);
    // Has to stop the test on a mismatch, as lido is dereferenced next.
    ASSERT_EQ(lido.has_value(), c.objeto);
    if (c.objeto) {
      EXPECT_EQ(lido->get_int("a"), 1);
      EXPECT_TRUE(lido->get("b").is_dict());
    }
  }
  EXPECT_FALSE(eng::json::read_object_file("user://"));  // a folder
}

// A stamp tells a changed file from an unchanged one: a new size, a new time or a file put in
// its place under the same name; a missing file has the one stamp of every missing file.
TEST_F(FilesTest, StampsChangeWithSizeTimeAndIdentity) {
  const std::string p = "user://s.json";
  EXPECT_EQ(files::stamp(p), files::Stamp{});
  EXPECT_EQ(files::stamp("user://../fora"), files::Stamp{});
  ASSERT_TRUE(files::write_text(p, "{\"a\": 1}"));
  const stdfs::path os = base_ / "user" / "s.json";
  // The time is set by hand, so later writes can be given the same one and only the trait under
  // test differs.
  const auto quando = stdfs::last_write_time(os) - std::chrono::seconds(60);
  stdfs::last_write_time(os, quando);
  const files::Stamp antes = files::stamp(p);
  EXPECT_TRUE(antes.exists);
  EXPECT_EQ(antes.size, 8);
  ASSERT_TRUE(files::write_text(p, "{\"a\": 2}"));  // same size, in place
  stdfs::last_write_time(os, quando);
  // Same length, same time and same file give an equal stamp although the 1 became a 2: a stamp
  // does not look at the content.
  EXPECT_EQ(files::stamp(p), antes);
  struct Mudanca {
    const char* nome;
    std::function<void()> fazer;
  };
  const Mudanca mudancas[] = {
      {"longer", [&] {
         ASSERT_TRUE(files::write_text(p, "{\"a\": 10}"));
         stdfs::last_write_time(os, quando);
       }},
      {"touched", [&] { stdfs::last_write_time(os, quando + std::chrono::nanoseconds(1000)); }},
      {"replaced", [&] {
         // Built under another name and renamed over the first, with 8 bytes and the same time, so
         // only the identity of the file can tell the two apart.
         ASSERT_TRUE(files::write_text("user://t.json", "{\"a\": 3}"));
         stdfs::last_write_time(base_ / "user" / "t.json", quando);
         ASSERT_TRUE(files::rename("user://t.json", p));
       }},
      {"removed", [&] { ASSERT_TRUE(files::remove(p)); }},
  };
  for (const Mudanca& m : mudancas) {
    ASSERT_TRUE(files::write_text(p, "{\"a\": 1}"));
    stdfs::last_write_time(os, quando);
    const files::Stamp agora = files::stamp(p);
    m.fazer();
    EXPECT_NE(files::stamp(p), agora) << m.nome;
  }
}
