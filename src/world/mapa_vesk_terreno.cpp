// Tile queries: walkability and stairs from per-chunk caches, the rest read live.
#include <algorithm>
#include <cstdlib>

#include "src/world/mapa_vesk.h"

namespace {

constexpr int ROPE_SPOT_GROUNDS[] = {384, 418, 8278};
// These ids count as stairs even when their definition has neither "stairs" nor "floor_delta".
constexpr int STAIR_ITEMS[] = {430, 8580, 1386, 3678, 5543, 8599};
// Ids that lead up when neither the definition's floor_delta nor a material such as "hole" has
// settled the direction.
constexpr int UP_STAIR_ITEMS[] = {1386, 5259, 1946};
constexpr std::string_view SIGHT_BLOCKERS[] = {"tree", "rock", "wall_stone", "wall_brick",
                                               "wall_wood"};

template <class List, class T>
bool contains(const List& list, const T& value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Row-order index inside the chunk's square (the low five bits of each coordinate).
int local_index(int gx, int gy) {
  // The mask needs a CHUNK_SIZE that is a power of two. It also works for negative coordinates:
  // with 32, x -1 gives column 31. Tile (33, 2) gives 2 * 32 + 1 = 65.
  constexpr int MASCARA = MapaVesk::CHUNK_SIZE - 1;
  return (gy & MASCARA) * MapaVesk::CHUNK_SIZE + (gx & MASCARA);
}

// "walkable" present and false.
bool marked_unwalkable(const eng::Dict& def) {
  const eng::Variant* w = def.find("walkable");
  return w && !w->to_bool(true);
}

bool is_stair_material(std::string_view m) {
  return m == "grate" || m == "ladder" || m == "rope_spot";
}

// Stands in for the definition of an unknown id, so the cache builder can read fields through a
// reference without null tests.
const eng::Dict EMPTY_DEF;

}  // namespace

// +1 leads to the floor below, -1 to the one above. Material is asked first, then the id; with
// neither known, stairs lead up underground and down elsewhere.
int MapaVesk::_infer_stair_delta(std::string_view material, int floor, int64_t id) {
  if (material == "grate" || material == "hole") return 1;
  if (material == "ladder" || material == "rope_spot" || contains(UP_STAIR_ITEMS, id)) return -1;
  if (subterraneo(floor)) return -1;
  return 1;
}

// Always built anew: a node build must see what changed on the floor above since the last
// build (a new way down makes a rope spot here).
bool MapaVesk::_ensure_chunk_cached(const ChunkKey& key) {
  if (!_chunk_index.count(key)) return false;
  _build_chunk_caches(key, _load_chunk_json(key));
  return true;
}

// The walk cache alone answers for all four caches, because they are filled together and dropped
// together.
bool MapaVesk::_caches_prontos(const ChunkKey& key) {
  return _walk_cache.count(key) || _ensure_chunk_cached(key);
}

// Works out each cell in three stages: the ground gives a first answer, the items change it, and
// covers or an opening above settle it. The results stay in local tables until the loop ends.
void MapaVesk::_build_chunk_caches(const ChunkKey& key, const eng::Dict& record) {
  std::array<uint8_t, CHUNK_SIZE * CHUNK_SIZE> walk{};
  std::unordered_map<int, int> stairs;
  std::unordered_map<int, bool> use_only;
  std::unordered_map<int, std::string> kinds;
  const int z = key.z;
  for (const eng::Variant& entry : record.get_array("tiles")) {
    const eng::Dict* tile = entry.as_dict();
    if (!tile) continue;
    int x = int(tile->get_int("x", 0)), y = int(tile->get_int("y", 0));
    ChunkKey dono = chunk_of(x, y, z);
    // A tile of another chunk would wrap to a local index in this one and overwrite an unrelated
    // cell.
    if (dono.cx != key.cx || dono.cy != key.cy) continue;

    const eng::Variant* g = tile->find("ground_id");
    bool has_ground = g && g->is_number();
    // A tile without a numeric ground can't be walked on, unless an item with "ground_override"
    // supplies a floor below.
    bool walkable = has_ground;
    int delta = 0;
    bool only = false;
    std::string kind;
    if (has_ground) {
      int64_t gid = g->to_int();
      const eng::Dict* found = chao_def(gid);
      const eng::Dict& def = found ? *found : EMPTY_DEF;
      if (marked_unwalkable(def)) walkable = false;
      if (contains(ROPE_SPOT_GROUNDS, gid) || def.get_string("stair_kind") == "rope_spot") {
        delta = -1;
        only = true;
        kind = "rope_spot";
      } else if (def.get_bool("stairs") || def.get_int("floor_delta") != 0) {
        std::string material = def.get_string("material");
        delta = int(def.get_int("floor_delta"));
        if (delta == 0) delta = _infer_stair_delta(material, z);
        only = def.get_bool("use_only");
        kind = material == "hole" ? "hole" : "stairs";
      }
    }
    bool blocked = false, covered = false;
    // Each stair item overwrites delta, only and kind, so the last one in the list wins over
    // earlier items and over the ground.
    for (const eng::Variant& item : tile->get_array("items")) {
      int64_t id = item.to_int();
      const eng::Dict* found = cenario_def(id);
      const eng::Dict& def = found ? *found : EMPTY_DEF;
      if (!def.get_string("ground_override").empty()) walkable = true;
      // Kept apart from walkable so that item order doesn't matter: a bridge and a crate over
      // water block the cell whichever is listed first.
      if (marked_unwalkable(def)) blocked = true;
      if (def.get_bool("fecha_buraco")) covered = true;
      if (def.get_bool("stairs") || def.get_int("floor_delta") != 0 || contains(STAIR_ITEMS, id)) {
        std::string material = def.get_string("material");
        delta = int(def.get_int("floor_delta"));
        if (delta == 0) delta = _infer_stair_delta(material, z, id);
        only = def.get_bool("use_only") || is_stair_material(material);
        // Grate, ladder and rope_spot keep their own name. Otherwise the direction decides: delta
        // 1 is a "hole" and delta -1 is "stairs".
        kind = is_stair_material(material) ? material : (delta > 0 ? "hole" : "stairs");
      }
    }
    if (blocked) walkable = false;
    // A cover closes only a way down; with delta -1 the way up stays.
    if (covered && delta > 0) delta = 0;
    // A walkable underground cell beneath a way down becomes a rope spot: a hole with delta 1 at z
    // - 1 gives -1 here. The lookup may build the chunk above, which may ask the one above it in
    // turn, until a floor is no longer underground.
    if (delta == 0 && subterraneo(z) && walkable && get_stair_delta(x, y, z - 1) > 0) {
      delta = -1;
      only = true;
      kind = "rope_spot";
    }
    int i = local_index(x, y);
    walk[i] = walkable ? 1 : 0;
    // Only cells with stairs get entries, so a missing index means delta 0.
    if (delta != 0) {
      stairs[i] = delta;
      use_only[i] = only;
      kinds[i] = kind;
    } else {
      // A later record of the same cell replaces an earlier one, as in the tile lookup.
      stairs.erase(i);
      use_only.erase(i);
      kinds.erase(i);
    }
  }
  _walk_cache[key] = walk;
  _stair_cache[key] = std::move(stairs);
  _use_only_cache[key] = std::move(use_only);
  _stair_kind_cache[key] = std::move(kinds);
}

// All four must go together. The readers check only the walk cache and then call at() on the
// others, which would throw if one were missing.
void MapaVesk::_drop_chunk_caches(const ChunkKey& key) {
  _walk_cache.erase(key);
  _stair_cache.erase(key);
  _use_only_cache.erase(key);
  _stair_kind_cache.erase(key);
}

// Null means the chunk isn't in the index. The pointer leads into _walk_cache, so use it before
// the chunk's caches are dropped.
const std::array<uint8_t, MapaVesk::CHUNK_SIZE * MapaVesk::CHUNK_SIZE>* MapaVesk::_walk_of(
    const ChunkKey& key) {
  auto it = _walk_cache.find(key);
  if (it != _walk_cache.end()) return &it->second;
  if (!_caches_prontos(key)) return nullptr;
  return &_walk_cache.at(key);
}

bool MapaVesk::is_walkable(int gx, int gy, int gz) {
  const auto* walk = _walk_of(chunk_of(gx, gy, gz));
  return walk && (*walk)[local_index(gx, gy)] != 0;
}

// 0 means either no stairs or an unknown chunk.
int MapaVesk::get_stair_delta(int gx, int gy, int gz) {
  ChunkKey key = chunk_of(gx, gy, gz);
  if (!_caches_prontos(key)) return 0;
  const auto& stairs = _stair_cache.at(key);
  auto it = stairs.find(local_index(gx, gy));
  return it == stairs.end() ? 0 : it->second;
}

bool MapaVesk::is_stair_use_only(int gx, int gy, int gz) {
  ChunkKey key = chunk_of(gx, gy, gz);
  if (!_caches_prontos(key)) return false;
  const auto& only = _use_only_cache.at(key);
  auto it = only.find(local_index(gx, gy));
  return it != only.end() && it->second;
}

std::string MapaVesk::get_stair_kind(int gx, int gy, int gz) {
  ChunkKey key = chunk_of(gx, gy, gz);
  if (!_caches_prontos(key)) return "";
  const auto& kinds = _stair_kind_cache.at(key);
  auto it = kinds.find(local_index(gx, gy));
  return it == kinds.end() ? "" : it->second;
}

// True for stairs that act on stepping; ladders, grates and rope spots wait to be used.
bool MapaVesk::_troca_andar_ao_pisar(int gx, int gy, int gz) {
  return get_stair_delta(gx, gy, gz) != 0 && !is_stair_use_only(gx, gy, gz);
}

bool MapaVesk::is_protected_zone(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  // Only the lowest bit counts: flags 5 is protected, flags 4 is not.
  return tile && (tile->get_int("flags", 0) & 1) != 0;
}

int64_t MapaVesk::ground_id(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  return tile ? tile->get_int("ground_id", 0) : 0;
}

std::string MapaVesk::ground_material(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return "";
  const eng::Variant* g = tile->find("ground_id");
  if (!g || !g->is_number()) return "";
  const eng::Dict* def = chao_def(g->to_int());
  return def ? def->get_string("material") : "";
}

std::string MapaVesk::chao_do_passo(eng::Vec3i tile) {
  return subterraneo(tile.z) ? "cave" : ground_material(tile.x, tile.y, tile.z);
}

// The ground's own material comes first, with regra.sem_material in its place when the definition
// is missing or names none. Items are asked only if the result is empty, or is water and agua_cede
// is set. Water under an item with the override "wood" gives "wood" with agua_cede and "water"
// without; if no item overrides, water is returned after all.
std::string MapaVesk::chao_efetivo(const eng::Dict& tile, RegraChao regra) const {
  std::string mat;
  if (const eng::Variant* g = tile.find("ground_id"); g && g->is_number()) {
    const eng::Dict* def = chao_def(g->to_int());
    if (def) mat = def->get_string("material");
    if (mat.empty()) mat = regra.sem_material;
  }
  if (!mat.empty() && !(regra.agua_cede && mat == "water")) return mat;
  for (const eng::Variant& item : tile.get_array("items")) {
    const eng::Dict* def = cenario_def(item.to_int());
    if (!def) continue;
    std::string sobre = def->get_string("ground_override");
    if (!sobre.empty()) return sobre;
  }
  return mat;
}

std::string MapaVesk::chao_efetivo(int gx, int gy, int gz, RegraChao regra) {
  auto tile = get_tile(gx, gy, gz);
  return tile ? chao_efetivo(*tile, regra) : "";
}

std::string MapaVesk::scenery_material(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return "";
  std::string fraca;
  for (const eng::Variant& item : tile->get_array("items")) {
    const eng::Dict* def = cenario_def(item.to_int());
    std::string material = def ? def->get_string("material") : "";
    if (material.empty() || material == "none") continue;
    // The first material outside both light lists wins at once, even behind a plant. The first
    // light one is remembered and returned only if nothing stronger follows.
    if (!contains(PLANTAS_LEVES, material) && !contains(DECORACAO_FRACA, material)) {
      return material;
    }
    if (fraca.empty()) fraca = material;
  }
  return fraca;
}

bool MapaVesk::blocks_sight(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return false;
  if (ground_material(gx, gy, gz) == "rock") return true;
  for (const eng::Variant& item : tile->get_array("items")) {
    const eng::Dict* def = cenario_def(item.to_int());
    if (!def) continue;
    if (def->get_bool("blocks_sight") || contains(SIGHT_BLOCKERS, def->get_string("material"))) {
      return true;
    }
  }
  return false;
}

// Searches square rings outwards. Within a ring the smallest dx wins, then the smallest dy, so the
// diagonal (-1, -1) is tried before a straight neighbour. If nothing is found, alvo comes back
// although it isn't walkable, so a caller that needs certainty must test the result.
eng::Vec3i MapaVesk::find_nearest_walkable(eng::Vec3i alvo, int radius) {
  if (is_walkable(alvo.x, alvo.y, alvo.z)) return alvo;
  for (int r = 1; r <= radius; ++r) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        // Skips the inside of the square, which the smaller rings have already covered.
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (is_walkable(alvo.x + dx, alvo.y + dy, alvo.z)) return {alvo.x + dx, alvo.y + dy, alvo.z};
      }
    }
  }
  return alvo;
}

// Needs a wall to the north or south and none to the east or west, so a corner gives false and
// giro_porta leaves the door at 0 degrees.
bool MapaVesk::_parede_norte_sul(int gx, int gy, int gz) {
  auto wall = [&](int x, int y) { return scenery_material(x, y, gz).starts_with("wall"); };
  return (wall(gx, gy - 1) || wall(gx, gy + 1)) && !wall(gx - 1, gy) && !wall(gx + 1, gy);
}

int MapaVesk::giro_porta(int gx, int gy, int gz) { return _parede_norte_sul(gx, gy, gz) ? 90 : 0; }
