// The store: coordinates, definition tables, chunk index, spawn list and chunk loading.
#include "src/world/mapa_vesk.h"

#include <cmath>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace {

// Fills the definition tables, the chunk index and the spawn list once at start, then reads chunk
// files only when a tile or chunk is asked for. A query goes from get_tile to the position lookup,
// and on a miss through _load_chunk_json, which enters all tiles of the file into that lookup. A
// chunk that could not be read is remembered with its file stamp, so queries take it as empty
// until a later load finds the file changed. The name and definition getters only read the tables,
// so they need _load_mapping to have run.
std::string res_path(std::string_view rel) { return "res://" + std::string(rel); }

// Fills table from an object keyed by decimal ids; keys that are no integer are skipped.
void fill_table(std::unordered_map<int64_t, eng::Dict>& table, const eng::Dict& source) {
  for (const auto& [key, value] : source) {
    auto id = eng::parse_int(key);
    if (!id || !value.is_dict()) continue;
    // Assignment replaces an earlier entry of the same id, so where two sources fill one table the
    // later call wins: a wall beats a scenery piece.
    table[*id] = value.to_dict();
  }
}

}  // namespace

// Streaming comes last because it centres on spawn_temple and needs the chunk index, both set by
// _load_manifest. pasta_mapa must already point at the wanted folder.
void MapaVesk::load_world() {
  _load_mapping();
  _load_manifest();
  _load_spawns();
  update_streaming(spawn_temple, true);
}

// Grid y becomes world z, and a higher gz lies lower: tile (32100, 32219, 8) gives x 3, height (7
// - 8) * 2.4 = -2.4 and z 0.
eng::Vec3 MapaVesk::grid_to_world(int gx, int gy, int gz) {
  return {float(gx - ORIGIN_X), float((REF_FLOOR - gz) * FLOOR_HEIGHT), float(gy - ORIGIN_Y)};
}

// Undoes grid_to_world for the two flat axes by rounding to the nearest tile centre: x 2.6 becomes
// 3, so 32100. The height is ignored and no floor is derived.
eng::Vec2i MapaVesk::world_to_grid(eng::Vec3 pos, int /*gz*/) {
  return {int(std::round(pos.x)) + ORIGIN_X, int(std::round(pos.z)) + ORIGIN_Y};
}

// C++ division truncates towards zero, so an inexact quotient of mixed signs is lowered by one: -1
// / 32 gives 0 and becomes -1, while -32 / 32 is exact and stays -1. b must not be zero.
int MapaVesk::floor_div(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The temple tile (32097, 32219, 7) lies in chunk (1003, 1006, 7); the floor is kept as it is.
ChunkKey MapaVesk::chunk_of(int gx, int gy, int gz) {
  // CHUNK_SIZE is 32: an arithmetic shift is floor_div without the division.
  static_assert(CHUNK_SIZE == 1 << 5);
  return {gx >> 5, gy >> 5, gz};
}

void MapaVesk::_load_mapping() {
  auto root = eng::json::read_object_file(res_path(MAPPING_PATH));
  if (!root) {
    eng::print_error("[MapaVesk] Falha ao ler item_mapping.json");
    return;
  }
  fill_table(_ground_defs, root->get_dict("ground"));
  fill_table(_scenery_defs, root->get_dict("scenery"));
  fill_table(_scenery_defs, root->get_dict("walls"));
  fill_table(_item_defs, root->get_dict("items"));
  // Items only fill ids that scenery and walls left free, so that an item lying on the map also
  // has a scenery definition.
  for (const auto& [id, def] : _item_defs) _scenery_defs.try_emplace(id, def);
  // The other direction: a named scenery entry without a material counts as an item too, unless
  // the items table already has its id.
  for (const auto& [id, def] : _scenery_defs) {
    std::string material = def.get_string("material", "none");
    if (def.has("name") && (material == "none" || material.empty())) _item_defs.try_emplace(id, def);
  }
  fill_table(_creature_defs, root->get_dict("creatures"));
}

void MapaVesk::_load_manifest() {
  std::string path = arquivo_mapa("manifest.json");
  auto root = eng::json::read_object_file(path);
  if (!root) {
    // Only a file that is there but unreadable sets the flag, which makes _save_manifest refuse to
    // overwrite it; a missing one may be created.
    _manifest_danificado = eng::files::exists(path);
    eng::print_error("[MapaVesk] Falha ao ler manifest.json");
    return;
  }
  _manifest = *root;
  _manifest_lido = true;
  eng::Dict temple =
      root->get_dict("map_metadata").get_array("towns").get(0).to_dict().get_dict("temple");
  // Without a temple entry spawn_temple keeps its default, and a single missing coordinate falls
  // back to that of TEMPLO.
  if (!temple.empty()) {
    spawn_temple = {int(temple.get_int("x", TEMPLO.x)), int(temple.get_int("y", TEMPLO.y)),
                    int(temple.get_int("z", TEMPLO.z))};
  }
  for (const eng::Variant& entry : root->get_array("chunks")) {
    if (!entry.is_dict()) continue;
    eng::Dict chunk = entry.to_dict();
    ChunkKey key{int(chunk.get_int("cx", 0)), int(chunk.get_int("cy", 0)),
                 int(chunk.get_int("z", REF_FLOOR))};
    std::string file = chunk.get_string("file", "");
    // A path that climbs out of the map folder is never read or written.
    if (!file.empty() && !eng::files::is_safe_relative(file)) continue;
    // An empty path is kept: the chunk counts as indexed but loads as empty, and gets its default
    // path when saved. A repeated key keeps its last listing.
    _chunk_index[key] = file;
    // The path as the manifest lists it, against which a save checks whether the entry must be
    // added or changed.
    _manifest_paths[key] = file;
  }
}

void MapaVesk::_load_spawns() {
  std::string path = arquivo_mapa("spawns.json");
  // A map without a spawn file is valid and starts with an empty list, without an error line.
  if (!eng::files::exists(path)) return;
  auto text = eng::files::read_text(path);
  auto value = text ? eng::json::parse_value(*text) : std::nullopt;
  if (!value || !value->is_array()) {
    _spawns_danificado = true;
    eng::print_error("[MapaVesk] Falha ao ler spawns.json");
    return;
  }
  for (const eng::Variant& entry : value->to_array()) {
    if (entry.is_dict()) spawns_all.push_back(entry);
  }
}

// Returns the cached record, or reads the file and enters its tiles into the lookup. An empty Dict
// means not indexed, without a path, or unreadable.
eng::Dict MapaVesk::_load_chunk_json(const ChunkKey& key) {
  if (auto it = _chunk_data.find(key); it != _chunk_data.end()) return it->second;
  auto indexed = _chunk_index.find(key);
  if (indexed == _chunk_index.end() || indexed->second.empty()) return {};
  auto falha = _chunk_falhas.find(key);
  // The old failure holds only while both the index path and the stamp are unchanged; otherwise
  // the file is tried again.
  if (falha != _chunk_falhas.end() && falha->second.caminho == indexed->second &&
      eng::files::stamp(falha->second.arquivo) == falha->second.marca) {
    return {};
  }
  auto full = eng::files::join(pasta_mapa, indexed->second);
  if (!full) return {};
  // Taken before the read, so that a file changed during it shows another stamp next time and is
  // retried.
  const eng::files::Stamp marca = eng::files::stamp(*full);
  auto record = marca.exists ? eng::json::read_object_file(*full) : std::nullopt;
  if (!record) {
    // Said once for each state of the file; a missing file is an empty chunk, nothing to say.
    if (marca.exists) eng::print_error("[MapaVesk] Falha ao ler " + indexed->second);
    _chunk_falhas[key] = {indexed->second, eng::files::absolute(*full), marca};
    return {};
  }
  _chunk_falhas.erase(key);
  _chunk_data[key] = *record;
  // Caches made while the file could not be read described an empty chunk.
  _drop_chunk_caches(key);
  for (const eng::Variant& entry : record->get_array("tiles")) {
    if (!entry.is_dict()) continue;
    eng::Dict tile = entry.to_dict();
    // The floor comes from the chunk key, whatever the tile record says.
    eng::Vec3i pos{int(tile.get_int("x", 0)), int(tile.get_int("y", 0)), key.z};
    _tile_lookup[pos] = tile;
    // A file may hold tiles outside its own square. Those get their holding chunk noted so that
    // edits mark the right file; a record from the home chunk removes the note.
    if (chunk_of(pos.x, pos.y, pos.z) == key) {
      _dono_fora.erase(pos);
    } else {
      _dono_fora[pos] = key;
    }
  }
  return *record;
}

// Coordinates alone decide unless _dono_fora names another holder, so this is the key to use for
// marking and rebuilding after an edit.
ChunkKey MapaVesk::_chunk_do_registro(int gx, int gy, int gz) const {
  auto it = _dono_fora.find({gx, gy, gz});
  return it == _dono_fora.end() ? chunk_of(gx, gy, gz) : it->second;
}

// Loads at most the chunk of the tile's own square. A tile held by another chunk's file is
// therefore found only once that chunk has been loaded.
std::optional<eng::Dict> MapaVesk::get_tile(int gx, int gy, int gz) {
  eng::Vec3i pos{gx, gy, gz};
  if (auto it = _tile_lookup.find(pos); it != _tile_lookup.end()) return it->second;
  ChunkKey key = chunk_of(gx, gy, gz);
  // A chunk that failed is looked at again by streaming, the chunk builder and edits, not here.
  if (_chunk_index.count(key) && !_chunk_data.count(key) && !_chunk_falhas.count(key)) {
    _load_chunk_json(key);
    if (auto it = _tile_lookup.find(pos); it != _tile_lookup.end()) return it->second;
  }
  return std::nullopt;
}

// Points into the table itself; later insertions do not move the entry.
const eng::Dict* MapaVesk::chao_def(int64_t id) const {
  auto it = _ground_defs.find(id);
  return it == _ground_defs.end() ? nullptr : &it->second;
}

const eng::Dict* MapaVesk::cenario_def(int64_t id) const {
  auto it = _scenery_defs.find(id);
  return it == _scenery_defs.end() ? nullptr : &it->second;
}

// An unknown type gets a default built for this call and not stored: id 999 is named "Criatura
// 999" and has 50 health.
eng::Dict MapaVesk::get_creature_def(int64_t type_id) const {
  if (auto it = _creature_defs.find(type_id); it != _creature_defs.end()) return it->second;
  return eng::Dict{{"name", eng::format("Criatura %lld", (long long)type_id)},
                   {"shape", "blob"},
                   {"level", 1},
                   {"max_health", 50},
                   {"experience", 15}};
}

eng::Dict MapaVesk::get_item_def(int64_t id) const {
  if (auto it = _item_defs.find(id); it != _item_defs.end()) return it->second;
  return {};
}

namespace {

// "name", else "material", else fallback.
std::string display_name(const eng::Dict* def, std::string_view fallback) {
  if (def) {
    // The presence of the key decides, so an empty name is returned as it is and the material is
    // not tried.
    if (def->has("name")) return def->get_string("name");
    if (def->has("material")) return def->get_string("material");
  }
  return std::string(fallback);
}

}  // namespace

std::string MapaVesk::nome_ground(int64_t ground) const {
  return display_name(chao_def(ground), "piso");
}

// Scenery is asked first, so its name wins where an item has the same id.
std::string MapaVesk::nome_item_mapa(int64_t item_id) const {
  const eng::Dict* def = cenario_def(item_id);
  if (!def) {
    auto it = _item_defs.find(item_id);
    if (it != _item_defs.end()) def = &it->second;
  }
  return display_name(def, "item");
}
