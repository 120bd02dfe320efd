#pragma once
// A copy of the fixture data tree in a fresh temporary folder, a map loaded from it, and a
// stand-in for the drawing half that records what was built and freed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/world/mapa_vesk.h"
#include "tests/world/mapa/acesso_teste.h"

namespace mapa_teste {

namespace fs = std::filesystem;

class NoFalso : public NoChunk {
 public:
  void set_visible(bool v) override { visivel = v; }
  bool is_visible() const override { return visivel; }
  void queue_free() override { liberado = true; }
  bool visivel = true;
  bool liberado = false;
};

// Builds a node for every chunk the map asks for, as the world rendering will.
class DesenhoFalso : public DesenhoMapa {
 public:
  std::vector<std::unique_ptr<NoFalso>> nos;
  std::map<ChunkKey, int> construcoes;

 private:
  NoChunk* _build_chunk_node(const ChunkKey& key, const eng::Dict&, bool visivel) override {
    nos.push_back(std::make_unique<NoFalso>());
    nos.back()->set_visible(visivel);
    ++construcoes[key];
    return nos.back().get();
  }
};

class CasasFalsas : public CoberturaTelhados {
 public:
  void atualizar(MapaVesk&, eng::Vec3i) override { ++chamadas; }
  bool coberto(MapaVesk&, int x, int y) override { return x == telhado.x && y == telhado.y; }
  eng::Vec2i telhado{0, 0};
  int chamadas = 0;
};

class MapaTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "vesk_mapa_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    fs::copy(fs::path(VESK_SOURCE_DIR) / "tests/world/mapa/fixtures", raiz,
             fs::copy_options::recursive);
    eng::files::set_res_root(raiz);
    mapa.desenho = &desenho;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(raiz, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(raiz, ec);
  }

  fs::path arquivo(const std::string& rel) const { return raiz / rel; }
  std::string ler(const std::string& rel) const {
    return eng::files::read_text(arquivo(rel).string()).value_or("");
  }
  eng::Variant ler_json(const std::string& rel) const {
    return eng::json::parse_value(ler(rel)).value_or(eng::Variant());
  }
  void escrever(const std::string& rel, const std::string& texto) const {
    ASSERT_TRUE(eng::files::write_text(arquivo(rel).string(), texto));
  }

  fs::path raiz;
  MapaVesk mapa;
  DesenhoFalso desenho;
};

// Paints a floor from a picture, one character per tile, the top-left character at origem:
// '.' open ground, '#' wall, '~' water, 'D' closed door, 'L' locked door, 'F' harmful field,
// 'E' an ember field that does not harm, 'S' a step-on stair, 'G' a use-only grate.
inline void pintar(MapaVesk& mapa, eng::Vec2i origem, int floor,
                   const std::vector<std::string>& linhas) {
  mapa.comecar_lote();
  for (size_t row = 0; row < linhas.size(); ++row) {
    for (size_t col = 0; col < linhas[row].size(); ++col) {
      int x = origem.x + int(col), y = origem.y + int(row);
      char c = linhas[row][col];
      mapa.set_tile_ground_admin(x, y, floor, c == '~' ? 101 : 100);
      mapa.clear_tile_items_admin(x, y, floor);
      const std::map<char, int> itens = {{'#', 203}, {'D', 300}, {'L', 302}, {'F', 400},
                                         {'E', 401}, {'S', 1386}, {'G', 205}};
      if (auto it = itens.find(c); it != itens.end()) mapa.add_tile_item_admin(x, y, floor, it->second);
    }
  }
  mapa.terminar_lote();
}

inline decltype(MapaVesk::campos_def) campos_padrao() {
  eng::Dict fogo{{"tipo", "fogo"}, {"fere", true}};
  eng::Dict brasas{{"tipo", "brasas"}, {"fere", false}};
  return {{400, fogo}, {401, brasas}};
}

}  // namespace mapa_teste
