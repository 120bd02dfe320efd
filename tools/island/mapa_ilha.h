#pragma once
// The island as the builder keeps it while it is being laid out: a sparse store of tile
// records by (x, y, floor), written out as one chunk file per 32 x 32 square and a manifest.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "src/world/arquivo_chunk.h"

namespace ilha {

struct Tile {
  int ground = 0;  // 0: no ground
  std::vector<int> items;
  int flags = 0;
};

struct Pos {
  int x = 0, y = 0, z = 7;
  bool operator==(const Pos&) const = default;
};

class MapaIlha {
 public:
  static constexpr int CHUNK = arquivo_chunk::LADO;

  // Answers whether an item id or a ground id blocks a tile; set from the definition tables.
  std::function<bool(int)> item_bloqueia;
  std::function<bool(int)> chao_bloqueia;

  void chao(int x, int y, int z, int ground);
  void item(int x, int y, int z, int id);
  void tirar_itens(int x, int y, int z);
  void flags(int x, int y, int z, int f);
  void apagar(int x, int y, int z);
  // Ground over the rectangle, corners included, in either order.
  void retangulo(int x0, int y0, int x1, int y1, int z, int ground);

  Tile* tile(int x, int y, int z);
  const Tile* tile(int x, int y, int z) const;
  bool existe(int x, int y, int z) const { return tile(x, y, z) != nullptr; }
  bool tem_item(int x, int y, int z, int id) const;
  // A tile with ground, or a ground-giving item, and no blocking item.
  bool andavel(int x, int y, int z) const;
  // Nearest walkable tile in Chebyshev rings, the same order the game searches in.
  Pos mais_perto_andavel(Pos p, int raio) const;

  // Every tile of one floor, in (y, x) order.
  void cada_tile(int z, const std::function<void(int, int, Tile&)>& f);
  std::vector<int> andares() const;

  // Writes chunks/zNN/cx_cy.json and manifest.json under dir; returns the files written.
  std::vector<std::string> gravar(const std::string& dir, Pos templo, const std::string& vila) const;

 private:
  static uint64_t chave(int x, int y, int z);
  std::map<uint64_t, Tile> _tiles;
};

}  // namespace ilha
