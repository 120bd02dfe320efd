#pragma once
// Shared fixture of the data tests: the shipped data tree loaded once by the game's own map.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/world/mapa_vesk.h"
#include "tests/data/acesso_teste.h"

struct Tile3 {
  int x = 0, y = 0, z = 7;
  auto operator<=>(const Tile3&) const = default;
};

class DadosTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (mapa) return;
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa = std::make_unique<MapaVesk>();
    mapa->load_world();
    for (const auto& [ck, caminho] : AcessoTeste::chunk_index(*mapa)) {
      eng::Dict rec = AcessoTeste::load_chunk_json(*mapa, ck);
      for (const eng::Variant& t : rec.get_array("tiles")) {
        eng::Dict td = t.to_dict();
        // The floor comes from the chunk key, not from the record. A second record for the same
        // place would replace the first.
        _tiles[{int(td.get_int("x")), int(td.get_int("y")), ck.z}] = td;
      }
    }
  }
  // A missing file and damaged JSON both give a nil value, so callers notice through the shape
  // they expect.
  static eng::Variant ler(const std::string& rel) {
    auto texto = eng::files::read_text(std::string(VESK_SOURCE_DIR) + "/" + rel);
    if (!texto) return {};
    auto v = eng::json::parse_value(*texto);
    return v ? *v : eng::Variant();
  }
  // Every tile record of every indexed chunk.
  static const std::map<Tile3, eng::Dict>& tiles() { return _tiles; }
  static eng::Dict mapping() { return ler("assets/data/item_mapping.json").to_dict(); }
  static eng::Dict cenario(int64_t id) {
    const eng::Dict* def = mapa->cenario_def(id);
    return def ? *def : eng::Dict{};
  }
  static Tile3 perto_andavel(Tile3 p, int raio) {
    eng::Vec3i v = mapa->find_nearest_walkable({p.x, p.y, p.z}, raio);
    return {v.x, v.y, v.z};
  }
  static inline std::unique_ptr<MapaVesk> mapa;
  static inline std::map<Tile3, eng::Dict> _tiles;
};
