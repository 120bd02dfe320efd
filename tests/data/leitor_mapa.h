#pragma once
// A small reader of the shipped map for the data tests: it loads the definition tables, the
// chunk index and the chunk files with the core JSON reader and answers the map queries the
// tests need, by the walkability and stair rules of the map. Its queries carry the names of
// the game's map object so that the tests can move to the real loader unchanged.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/variant.h"

struct Tile3 {
  int x = 0, y = 0, z = 7;
  auto operator<=>(const Tile3&) const = default;
};

class LeitorMapa {
 public:
  // raiz: the folder that holds data/ and assets/.
  explicit LeitorMapa(const std::string& raiz);
  bool ok() const { return _ok; }

  eng::Dict ground_def(int id) const;
  eng::Dict scenery_def(int id) const;
  const eng::Dict& mapping() const { return _mapping; }
  const eng::Dict& manifest() const { return _manifest; }

  std::optional<eng::Dict> get_tile(int x, int y, int z) const;
  bool is_walkable(int x, int y, int z) const;
  int get_stair_delta(int x, int y, int z) const;
  bool is_stair_use_only(int x, int y, int z) const;
  std::string get_stair_kind(int x, int y, int z) const;
  std::string scenery_material(int x, int y, int z) const;
  int ground_id(int x, int y, int z) const;
  Tile3 find_nearest_walkable(Tile3 alvo, int raio) const;
  // Stepping on it changes the floor.
  bool troca_ao_pisar(int x, int y, int z) const;
  // Walkable, or a closed door that opens without a key.
  bool passavel(int x, int y, int z) const;

  // Every tile record by position, of every indexed chunk.
  const std::map<Tile3, eng::Dict>& tiles() const { return _tiles; }

 private:
  struct Celula {
    bool anda = false;
    int delta = 0;
    bool uso = false;
    std::string tipo;
  };
  const Celula& _celula(int x, int y, int z) const;
  Celula _calcular(int x, int y, int z) const;

  bool _ok = false;
  eng::Dict _mapping, _manifest;
  std::map<int, eng::Dict> _ground, _scenery;
  std::map<Tile3, eng::Dict> _tiles;
  mutable std::map<Tile3, Celula> _cache;
};
