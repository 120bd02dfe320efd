// Doors, magic fields and ground swaps: in-place changes of live tile records.
#include <algorithm>

#include "src/world/mapa_vesk.h"

namespace {

// Replaces the first entry equal to from (compared as integers) by to.
void replace_item(eng::Array items, int64_t from, int64_t to) {
  // Only the first match is swapped: with from 7 and to 9, [7, 7] becomes [9, 7]. Entries that
  // aren't numbers are skipped before to_int, and without a match the list stays as it was.
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].is_number() && items[i].to_int() == from) {
      items.set(i, eng::Variant(to));
      return;
    }
  }
}

}  // namespace

// The first item in list order whose definition has the material "door" wins. 0 stands for both a
// missing tile and a tile without a door, so callers test for 0 before using the id.
int64_t MapaVesk::porta_no_tile(int gx, int gy, int gz) {
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return 0;
  for (const eng::Variant& item : tile->get_array("items")) {
    const eng::Dict* def = cenario_def(item.to_int());
    if (def && def->get_string("material") == "door") return item.to_int();
  }
  return 0;
}

// An unknown id gives an empty Dict, so callers can chain has() or get_string() without a null
// test.
eng::Dict MapaVesk::porta_def(int64_t door_id) const {
  const eng::Dict* def = cenario_def(door_id);
  return def ? *def : eng::Dict();
}

bool MapaVesk::porta_fechada(int gx, int gy, int gz) {
  int64_t door = porta_no_tile(gx, gy, gz);
  return door != 0 && porta_def(door).get_string("porta") == "fechada";
}

// True for closed doors only; an open one gives false. A key lifts "trancada" but not the
// porta_travada hook, which is consulted only when set.
bool MapaVesk::porta_abrivel(int gx, int gy, int gz, bool tem_chave) {
  if (!porta_fechada(gx, gy, gz)) return false;
  if (porta_travada && porta_travada({gx, gy, gz})) return false;
  eng::Dict def = porta_def(porta_no_tile(gx, gy, gz));
  return def.has("par") && (!def.get_bool("trancada") || tem_chave);
}

// The order of the tests decides which code is returned. Any "porta" value other than "fechada"
// counts as open, so locks matter only when opening and ocupado only when closing.
std::string MapaVesk::alternar_porta(int gx, int gy, int gz, bool tem_chave, bool ocupado) {
  int64_t door = porta_no_tile(gx, gy, gz);
  if (door == 0) return "sem_porta";
  eng::Dict def = porta_def(door);
  if (!def.has("par")) return "fixa";
  bool abrindo = def.get_string("porta") == "fechada";
  if (abrindo && def.get_bool("trancada") && !tem_chave) return "trancada";
  if (abrindo && porta_travada && porta_travada({gx, gy, gz})) return "trancada";
  if (!abrindo && ocupado) return "ocupada";
  int64_t par = def.get_int("par");
  // A nonzero door id came from this same tile, so the optional holds a value here.
  eng::Dict registro = *get_tile(gx, gy, gz);
  // Must run before the swap, while the record still lists the old door.
  _guardar_estado_arquivo({gx, gy, gz}, registro);
  replace_item(registro.get_array("items"), door, par);
  portas_mudadas[{gx, gy, gz}] = par;
  _invalidate_and_rebuild_chunk(chunk_of(gx, gy, gz));
  return abrindo ? "abriu" : "fechou";
}

// Sets a given door id directly, with no lock, key or occupancy test. False means that the tile
// has no door or already shows this one.
bool MapaVesk::definir_porta(eng::Vec3i tile, int64_t door_id) {
  int64_t door = porta_no_tile(tile.x, tile.y, tile.z);
  if (door == 0 || door == door_id) return false;
  eng::Dict registro = *get_tile(tile.x, tile.y, tile.z);
  _guardar_estado_arquivo(tile, registro);
  replace_item(registro.get_array("items"), door, door_id);
  portas_mudadas[tile] = door_id;
  ChunkKey key = chunk_of(tile.x, tile.y, tile.z);
  // Without this test the rebuild would create a node for a chunk that streaming hasn't asked for;
  // dropping the caches is enough there.
  if (_chunk_nodes.count(key)) {
    _invalidate_and_rebuild_chunk(key);
  } else {
    _tiles_mudaram(key);
  }
  return true;
}

// Follows "par" from the current door. With 10 -> 11 -> 12 -> 11, asking for 12 from 10 succeeds
// after two links. A missing "par" gives 0, which can't match because door_id is positive.
bool MapaVesk::estado_da_porta(eng::Vec3i tile, int64_t door_id) {
  int64_t estado = porta_no_tile(tile.x, tile.y, tile.z);
  if (estado == 0 || door_id <= 0) return false;
  // A few links are enough: a locked door opens, then closes unlocked, and loops there.
  for (int elo = 0; elo < 4 && estado != door_id; ++elo) estado = porta_def(estado).get_int("par", 0);
  return estado == door_id;
}

bool MapaVesk::definir_chao(eng::Vec3i pos, int64_t ground) {
  auto tile = get_tile(pos.x, pos.y, pos.z);
  if (!tile) return false;
  if (tile->get_int("ground_id", 0) == ground) return false;
  _guardar_estado_arquivo(pos, *tile);
  tile->set("ground_id", ground);
  ChunkKey own = chunk_of(pos.x, pos.y, pos.z);
  // The floor below (z + 1) derives its rope spots from the stairs on this one, so a new hole at z
  // 9 changes z 10. The own chunk goes first: rebuilding the lower one reads its caches, which
  // must not be stale.
  for (ChunkKey key : {own, ChunkKey{own.cx, own.cy, own.z + 1}}) {
    if (_chunk_nodes.count(key)) {
      _invalidate_and_rebuild_chunk(key);
    } else {
      _tiles_mudaram(key);
    }
  }
  return true;
}

// The key argument is false, so a door marked "trancada" blocks the way even with abre_portas.
bool MapaVesk::_passavel(int gx, int gy, int gz, bool abre_portas) {
  return is_walkable(gx, gy, gz) || (abre_portas && porta_abrivel(gx, gy, gz, false));
}

int64_t MapaVesk::campo_no_tile(int gx, int gy, int gz) {
  if (campos_def.empty()) return 0;
  auto tile = get_tile(gx, gy, gz);
  if (!tile) return 0;
  eng::Array items = tile->get_array("items");
  // Scans from the end, so the last field in the list wins. The decrement inside the test keeps
  // the unsigned index from wrapping in the body, also for an empty list.
  for (size_t i = items.size(); i-- > 0;) {
    int64_t id = items[i].to_int();
    if (campos_def.count(id)) return id;
  }
  return 0;
}

bool MapaVesk::campo_perigoso(int gx, int gy, int gz) {
  int64_t id = campo_no_tile(gx, gy, gz);
  return id != 0 && campos_def.at(id).get_bool("fere");
}

void MapaVesk::_tiles_mudaram(const ChunkKey& key) {
  _drop_chunk_caches(key);
  if (casas) casas->esquecer_chunk(key);
}

void MapaVesk::_invalidate_and_rebuild_chunk(const ChunkKey& key) {
  _tiles_mudaram(key);
  // During a batch the caches are dropped at once, so queries stay current, while the node rebuild
  // is queued once per chunk.
  if (_lote) {
    if (std::find(_lote_chunks.begin(), _lote_chunks.end(), key) == _lote_chunks.end()) {
      _lote_chunks.push_back(key);
    }
    return;
  }
  // The release comes first because _build_node overwrites the map entry, and the old node would
  // then never be freed.
  _release_node(key);
  _build_node(key);
}
