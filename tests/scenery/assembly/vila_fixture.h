#pragma once
// A small island drawn as text, one picture per floor, written as a data tree in a fresh
// temporary folder and loaded into a map with its drawing side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"
#include "tests/scenery/acesso_teste.h"

namespace vila_teste {

namespace fs = std::filesystem;

// The picture's top-left tile: the corner of chunk (1003, 1006).
constexpr int X0 = 32096;
constexpr int Y0 = 32192;

// Ground ids and scenery ids of the fixture's definition table.
inline const char* MAPEAMENTO = R"({
 "ground": {"1": {"material": "grass"}, "2": {"material": "wood"}, "3": {"material": "stone"},
            "4": {"material": "water", "walkable": false}, "5": {"material": "rock", "walkable": false},
            "6": {"material": "sand"}, "7": {"material": "dirt"}, "8": {"material": "lava"},
            "9": {"material": "stone", "visual": "rock#1"},
            "10": {"material": "dirt", "stair_kind": "rope_spot"}},
 "scenery": {"10": {"material": "wall_stone", "walkable": false},
             "11": {"material": "wall_wood", "walkable": false},
             "12": {"material": "wall_brick", "walkable": false},
             "13": {"material": "door", "porta": "fechada", "walkable": false},
             "14": {"material": "arch"},
             "15": {"material": "tree", "walkable": false},
             "16": {"material": "rock", "walkable": false},
             "17": {"material": "wall_cerca", "walkable": false},
             "18": {"material": "torch"},
             "1710": {"material": "chest"}, "1716": {"material": "chest"},
             "1718": {"material": "chest"}, "1741": {"material": "chest"},
             "1500": {"material": "chest"}, "1501": {"material": "barrel"},
             "19": {"material": "flor", "tom": 3},
             "20": {"material": "tapete", "ground_override": "wood"}, "21": {"material": "ladder"}}
})";

struct Simbolo {
  int chao;                // ground id, 0 for none
  std::vector<int> itens;  // scenery ids, bottom first
};

// ' ' no tile, '.' grass, 'f' wood floor, 'p' stone floor, '~' water, 'r' rock ground,
// 's' sand, 'd' dirt, 'l' lava, 'c' stone drawn as cliff rock, 'o' a rope spot, 'L' a rope
// spot with a ladder; on wood floor 'S' stone wall, 'W' wooden wall, 'B' brick wall, 'C' a
// "wall_cerca" wall, 'D' closed door, 'A' arch; on grass 'T' tree, 'K' rock piece, 't' torch;
// without ground 'n' nothing, 'g' a rug that gives a "wood" ground.
// Extra items of a tile are given by position (x, y, z).
inline const std::map<char, Simbolo>& SIMBOLOS() {
  static const std::map<char, Simbolo> s = {
      {'.', {1, {}}},   {'f', {2, {}}},   {'p', {3, {}}},   {'~', {4, {}}},   {'r', {5, {}}},
      {'s', {6, {}}},   {'d', {7, {}}},   {'S', {2, {10}}}, {'W', {2, {11}}}, {'B', {2, {12}}},
      {'C', {2, {17}}}, {'D', {2, {13}}}, {'A', {2, {14}}}, {'T', {1, {15}}}, {'K', {1, {16}}},
      {'t', {1, {18}}}, {'l', {8, {}}},   {'n', {0, {}}},   {'g', {0, {20}}},
      {'c', {9, {}}},   {'o', {10, {}}},  {'L', {10, {21}}}};
  return s;
}

// Floor -> picture rows (y grows downwards, x to the right, from (X0, Y0)).
using Desenhos = std::map<int, std::vector<std::string>>;

class Ilha {
 public:
  // Writes the data tree; `extras` adds items to tiles (x, y, z) after the picture.
  explicit Ilha(const Desenhos& andares,
                const std::map<std::tuple<int, int, int>, std::vector<int>>& extras = {},
                eng::Vec2i origem = {X0, Y0}) {
    std::string modelo = (fs::temp_directory_path() / "vesk_vila_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    fs::create_directories(raiz / "assets/data");
    fs::create_directories(raiz / "data/map/chunks");
    escrever("assets/data/item_mapping.json", MAPEAMENTO);
    std::map<ChunkKey, eng::Array> chunks;
    for (const auto& [z, linhas] : andares) {
      for (size_t j = 0; j < linhas.size(); ++j) {
        for (size_t i = 0; i < linhas[j].size(); ++i) {
          auto it = SIMBOLOS().find(linhas[j][i]);
          if (it == SIMBOLOS().end()) continue;
          const int x = origem.x + int(i), y = origem.y + int(j);
          eng::Dict t;
          t.set("x", int64_t(x));
          t.set("y", int64_t(y));
          if (it->second.chao) t.set("ground_id", int64_t(it->second.chao));
          eng::Array itens;
          for (int id : it->second.itens) itens.push_back(int64_t(id));
          if (auto e = extras.find({x, y, z}); e != extras.end()) {
            for (int id : e->second) itens.push_back(int64_t(id));
          }
          if (!itens.empty()) t.set("items", itens);
          chunks[MapaVesk::chunk_of(x, y, z)].push_back(t);
        }
      }
    }
    eng::Array indice;
    for (const auto& [ck, tiles] : chunks) {
      const std::string arquivo = eng::format("chunks/%d_%d_%d.json", ck.cx, ck.cy, ck.z);
      eng::Dict rec;
      rec.set("tiles", tiles);
      escrever("data/map/" + arquivo, eng::json::write(eng::Variant(rec)));
      eng::Dict e;
      e.set("cx", int64_t(ck.cx));
      e.set("cy", int64_t(ck.cy));
      e.set("z", int64_t(ck.z));
      e.set("file", arquivo);
      indice.push_back(e);
    }
    eng::Dict manifesto;
    manifesto.set("chunks", indice);
    escrever("data/map/manifest.json", eng::json::write(eng::Variant(manifesto)));
    eng::files::set_res_root(raiz.string());
  }
  ~Ilha() {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
  void escrever(const std::string& rel, const std::string& texto) const {
    ASSERT_TRUE(eng::files::write_text((raiz / rel).string(), texto));
  }

  fs::path raiz;
};

}  // namespace vila_teste
