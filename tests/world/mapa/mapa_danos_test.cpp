// Damaged map files on a copy of the shipped data tree: an edit and a save never cost what the
// damaged file holds, and the failure is said once, naming the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/world/mapa_vesk.h"
#include "tests/world/mapa/mapa_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The temple chunk of the shipped map: 1024 tiles.
constexpr eng::Vec3i TEMPLO{32097, 32219, 7};
const std::string CHUNK_TEMPLO = "chunks/z07/1003_1006.json";
const std::string ARQ_TEMPLO = "data/map/" + CHUNK_TEMPLO;
const std::string RECUSA_TEMPLO = "[MapaVesk] Edicao recusada: " + CHUNK_TEMPLO + " nao foi lido\n";
// A chunk outside the shipped index, with no file at its default path.
constexpr eng::Vec3i LIVRE{32320, 32320, 7};

// What a careless copy, a full disk or a bad edit leave of a JSON file.
struct Dano {
  const char* nome;
  std::function<std::string(const std::string&)> fazer;
};
const Dano DANOS[] = {
    {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"emptied", [](const std::string&) { return std::string(); }},
    {"other top-level type",
     [](const std::string& s) { return s.starts_with("[") ? std::string("{}") : std::string("[]"); }},
    {"zeros", [](const std::string& s) { return std::string(s.size(), '\0'); }},
};

class MapaEnviado : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "vesk_danos_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    for (const char* pasta : {"data/map", "assets/data"}) {
      fs::create_directories(raiz / pasta);
      fs::copy(fs::path(VESK_SOURCE_DIR) / pasta, raiz / pasta, fs::copy_options::recursive);
    }
    eng::files::set_res_root(raiz);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }

  fs::path arquivo(const std::string& rel) const { return raiz / rel; }
  std::string ler(const std::string& rel) const {
    return eng::files::read_text(arquivo(rel).string()).value_or("<ausente>");
  }
  void escrever(const std::string& rel, const std::string& texto) const {
    ASSERT_TRUE(eng::files::write_text(arquivo(rel).string(), texto));
  }
  // Damages the file from its original text; the bytes now on disk.
  std::string danificar(const std::string& rel, const std::string& original, const Dano& dano) {
    escrever(rel, dano.fazer(original));
    return ler(rel);
  }
  // Loads m, catching the error output from here on.
  static void carregar(MapaVesk& m) {
    CaptureStderr();
    m.load_world();
  }

  fs::path raiz;
};

TEST_F(MapaEnviado, DamagedChunkSurvivesEditsAndASaveByteForByte) {
  const std::string original = ler(ARQ_TEMPLO);
  for (const Dano& dano : DANOS) {
    SCOPED_TRACE(dano.nome);
    const std::string danificado = danificar(ARQ_TEMPLO, original, dano);
    MapaVesk m;
    carregar(m);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) EXPECT_FALSE(m.get_tile(32096 + x, 32192 + y, 7));
    EXPECT_FALSE(m.set_tile_ground_admin(TEMPLO.x, TEMPLO.y, 7, 4609));
    EXPECT_FALSE(m.add_tile_item_admin(TEMPLO.x, TEMPLO.y, 7, 2038));
    m.aplicar_snapshot_admin(TEMPLO.x, TEMPLO.y, 7,
                             {{"exists", true}, {"ground_id", 4609}, {"items", eng::Array()}});
    EXPECT_FALSE(m.get_tile(TEMPLO.x, TEMPLO.y, 7));
    EXPECT_EQ(m.dirty_count(), 0);
    EXPECT_EQ(m.save_all_changes(), 0);
    EXPECT_EQ(GetCapturedStderr(), "[MapaVesk] Falha ao ler " + CHUNK_TEMPLO + "\n" + RECUSA_TEMPLO +
                                       RECUSA_TEMPLO + RECUSA_TEMPLO);
    EXPECT_TRUE(ler(ARQ_TEMPLO) == danificado);
  }
}

TEST_F(MapaEnviado, MissingChunkIsSilentAndAnEditFillsIt) {
  fs::remove(arquivo(ARQ_TEMPLO));
  MapaVesk m;
  carregar(m);
  EXPECT_FALSE(m.get_tile(TEMPLO.x, TEMPLO.y, 7));
  EXPECT_TRUE(m.set_tile_ground_admin(TEMPLO.x, TEMPLO.y, 7, 4609));
  EXPECT_EQ(m.save_all_changes(), 1);
  EXPECT_EQ(GetCapturedStderr(), "");
  eng::Array tiles =
      eng::json::parse_value(ler(ARQ_TEMPLO)).value_or(eng::Variant()).to_dict().get_array("tiles");
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].to_dict().get_int("ground_id"), 4609);
}

// Queries take a failed chunk as empty without looking at the disk. Loading it again, as the
// chunk builder of a streaming pass and an edit do, reads it only once its stamp has changed:
// content put back under the same size and time is not seen, a new time is.
TEST_F(MapaEnviado, ChunkFailureIsRememberedUntilTheFileChanges) {
  const std::string original = ler(ARQ_TEMPLO);
  std::string danificado = original;
  danificado[0] = 'x';
  enum class Olhar { streaming, edicao };
  for (Olhar olhar : {Olhar::streaming, Olhar::edicao}) {
    SCOPED_TRACE(olhar == Olhar::streaming ? "streaming" : "edit");
    escrever(ARQ_TEMPLO, danificado);
    const auto quando = fs::last_write_time(arquivo(ARQ_TEMPLO)) - std::chrono::seconds(10);
    fs::last_write_time(arquivo(ARQ_TEMPLO), quando);
    MapaVesk m;
    mapa_teste::DesenhoFalso desenho;
    m.desenho = &desenho;
    carregar(m);
    EXPECT_FALSE(m.get_tile(TEMPLO.x, TEMPLO.y, 7));
    escrever(ARQ_TEMPLO, original);
    fs::last_write_time(arquivo(ARQ_TEMPLO), quando);
    m.update_streaming(TEMPLO, true);
    EXPECT_FALSE(m.get_tile(TEMPLO.x, TEMPLO.y, 7));
    EXPECT_FALSE(m.is_walkable(TEMPLO.x, TEMPLO.y, 7));
    EXPECT_FALSE(m.set_tile_ground_admin(TEMPLO.x, TEMPLO.y, 7, 4609));
    fs::last_write_time(arquivo(ARQ_TEMPLO), quando + std::chrono::seconds(5));
    if (olhar == Olhar::streaming) {
      m.update_streaming(TEMPLO, true);
      EXPECT_EQ(m.ground_id(TEMPLO.x, TEMPLO.y, 7), 407);
    } else {
      EXPECT_TRUE(m.set_tile_ground_admin(TEMPLO.x, TEMPLO.y, 7, 4609));
      EXPECT_EQ(m.save_all_changes(), 1);
      EXPECT_EQ(eng::json::parse_value(ler(ARQ_TEMPLO))->to_dict().get_array("tiles").size(), 1024u);
    }
    EXPECT_TRUE(m.is_walkable(TEMPLO.x, TEMPLO.y, 7));
    EXPECT_EQ(AcessoTeste::chunk_data(m).at({1003, 1006, 7}).get_array("tiles").size(), 1024u);
    EXPECT_EQ(GetCapturedStderr(), "[MapaVesk] Falha ao ler " + CHUNK_TEMPLO + "\n" + RECUSA_TEMPLO);
  }
}

TEST_F(MapaEnviado, UnreadManifestNeverLetsAnEditTakeAnExistingChunkFile) {
  const std::string manifest = ler("data/map/manifest.json");
  const std::string chunk = ler(ARQ_TEMPLO);
  for (const Dano& dano : DANOS) {
    SCOPED_TRACE(dano.nome);
    const std::string danificado = danificar("data/map/manifest.json", manifest, dano);
    MapaVesk m;
    carregar(m);
    EXPECT_FALSE(m.set_tile_ground_admin(TEMPLO.x, TEMPLO.y, 7, 4609));
    EXPECT_FALSE(m.add_tile_item_admin(TEMPLO.x + 5, TEMPLO.y + 3, 7, 2038));
    EXPECT_TRUE(m.set_tile_ground_admin(LIVRE.x, LIVRE.y, 7, 4609));  // no file there: new
    EXPECT_EQ(m.save_all_changes(), 1);
    EXPECT_EQ(GetCapturedStderr(), "[MapaVesk] Falha ao ler manifest.json\n" + RECUSA_TEMPLO +
                                       RECUSA_TEMPLO + "[MapaVesk] Falha ao gravar manifest.json\n");
    EXPECT_TRUE(ler(ARQ_TEMPLO) == chunk);
    EXPECT_TRUE(ler("data/map/manifest.json") == danificado);
    EXPECT_TRUE(fs::exists(arquivo("data/map/chunks/z07/1010_1010.json")));
    fs::remove(arquivo("data/map/chunks/z07/1010_1010.json"));
  }
  // A missing manifest does not list the chunk files either; the save starts a new one.
  fs::remove(arquivo("data/map/manifest.json"));
  MapaVesk m;
  carregar(m);
  EXPECT_FALSE(m.set_tile_ground_admin(TEMPLO.x, TEMPLO.y, 7, 4609));
  EXPECT_TRUE(m.set_tile_ground_admin(LIVRE.x, LIVRE.y, 7, 4609));
  EXPECT_EQ(m.save_all_changes(), 2);
  EXPECT_EQ(GetCapturedStderr(), "[MapaVesk] Falha ao ler manifest.json\n" + RECUSA_TEMPLO);
  EXPECT_TRUE(ler(ARQ_TEMPLO) == chunk);
}

TEST_F(MapaEnviado, DamagedSpawnListIsReportedAndNeverWritten) {
  const std::string original = ler("data/map/spawns.json");
  ASSERT_EQ(eng::json::parse_value(original)->to_array().size(), 160u);
  for (const Dano& dano : DANOS) {
    SCOPED_TRACE(dano.nome);
    const std::string danificado = danificar("data/map/spawns.json", original, dano);
    MapaVesk m;
    carregar(m);
    m.add_spawn_admin(309, 32100, 32200, 7);
    EXPECT_EQ(m.save_all_changes(), 0);
    EXPECT_EQ(m.dirty_count(), 1);
    EXPECT_EQ(GetCapturedStderr(),
              "[MapaVesk] Falha ao ler spawns.json\n[MapaVesk] Falha ao gravar spawns.json\n");
    EXPECT_TRUE(ler("data/map/spawns.json") == danificado);
  }
  // A missing list holds nothing to lose: the new spawn starts it.
  fs::remove(arquivo("data/map/spawns.json"));
  MapaVesk m;
  m.load_world();
  m.add_spawn_admin(309, 32100, 32200, 7);
  EXPECT_EQ(m.save_all_changes(), 1);
  EXPECT_EQ(eng::json::parse_value(ler("data/map/spawns.json"))->to_array().size(), 1u);
}

}  // namespace
