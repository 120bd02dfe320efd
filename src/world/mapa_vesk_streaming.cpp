// Which chunks have a scene node, which floors are shown, and whether the focus is under a roof.
#include <algorithm>
#include <cstdlib>

#include "src/world/mapa_vesk.h"

// Floors are held to 1..13, so 0 becomes 1. Resetting _ultimo_chunk makes the next _stream do its
// full pass instead of the same-chunk shortcut.
void MapaVesk::set_active_floor(int z) {
  z = std::clamp(z, 1, 13);
  if (z == active_floor) return;
  active_floor = z;
  _ultimo_chunk = SEM_CHUNK;
  _refresh_floor_visibility();
}

// Has no effect while foco_diretor is set; mostrar_andar with diretor false gives control back to
// this call.
void MapaVesk::update_streaming(eng::Vec3i centro, bool force) {
  if (foco_diretor) return;
  _stream(centro, force);
}

void MapaVesk::mostrar_andar(eng::Vec3i foco, bool diretor) {
  foco_diretor = diretor;
  // The floor is set before streaming, because _streamed_floors and the visibility test both read
  // active_floor.
  set_active_floor(foco.z);
  _stream(foco, true);
}

void MapaVesk::seguir_foco(eng::Vec3i foco) {
  if (foco.z != active_floor) {
    mostrar_andar(foco, true);
  } else {
    _stream(foco, false);
  }
}

// Smaller numbers are higher floors. Above ground, the active floor and those beneath it down to
// REF_FLOOR show: two floors above REF_FLOOR, that makes three. Underground only the active floor
// shows.
bool MapaVesk::_is_floor_visible(int floor) const {
  if (subterraneo(active_floor)) return floor == active_floor;
  return floor >= active_floor && floor <= REF_FLOOR;
}

void MapaVesk::_refresh_floor_visibility() {
  for (auto& [key, node] : _chunk_nodes) node->set_visible(_is_floor_visible(key.z));
}

std::vector<int> MapaVesk::_streamed_floors() const {
  std::vector<int> floors{active_floor};
  if (active_floor < REF_FLOOR) {
    for (int f = active_floor + 1; f <= REF_FLOOR; ++f) floors.push_back(f);
  }
  return floors;
}

void MapaVesk::_build_node(const ChunkKey& key) {
  if (!desenho) return;
  // An empty record builds nothing; streaming asks again on its next pass.
  const eng::Dict registro = _load_chunk_json(key);
  if (registro.empty()) return;
  _ensure_chunk_cached(key);
  // A null node is not stored, so the chunk still counts as missing and a later full pass tries
  // again.
  if (NoChunk* no = desenho->_build_chunk_node(key, registro, _is_floor_visible(key.z))) {
    _chunk_nodes[key] = no;
  }
}

NoChunk* MapaVesk::no_chunk(const ChunkKey& key) const {
  auto it = _chunk_nodes.find(key);
  return it == _chunk_nodes.end() ? nullptr : it->second;
}

void MapaVesk::_release_node(const ChunkKey& key) {
  auto it = _chunk_nodes.find(key);
  if (it == _chunk_nodes.end()) return;
  it->second->queue_free();
  _chunk_nodes.erase(it);
}

void MapaVesk::_stream(eng::Vec3i centro, bool force) {
  ChunkKey key = chunk_of(centro.x, centro.y, centro.z);
  // Moving within one chunk can't change the set of nodes, but it can change whether the focus is
  // covered.
  if (!force && key == _ultimo_chunk) {
    _update_roof_hiding(centro);
    return;
  }
  _ultimo_chunk = key;
  const int r = CHUNK_RADIUS;
  std::vector<int> floors = _streamed_floors();
  for (int floor : floors) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        ChunkKey k{key.cx + dx, key.cy + dy, floor};
        if (_chunk_index.count(k) && !_chunk_nodes.count(k)) _build_node(k);
      }
    }
  }
  // Keys are gathered first because _release_node erases from the map being walked here.
  std::vector<ChunkKey> longe;
  for (const auto& [k, node] : _chunk_nodes) {
    bool streamed = std::find(floors.begin(), floors.end(), k.z) != floors.end();
    // The release distance is one chunk wider than the build distance: a chunk is built at r, kept
    // at r + 1 and released at r + 2. Stepping back and forth over a border thus rebuilds nothing.
    if (std::abs(k.cx - key.cx) > r + 1 || std::abs(k.cy - key.cy) > r + 1 || !streamed) {
      longe.push_back(k);
    }
  }
  for (const ChunkKey& k : longe) _release_node(k);
  _refresh_floor_visibility();
  _update_roof_hiding(centro);
}

void MapaVesk::_update_roof_hiding(eng::Vec3i centro) {
  if (casas) casas->atualizar(*this, centro);
  if (subterraneo(active_floor)) {
    sob_teto = false;
    return;
  }
  bool coberto = false;
  // On the reference floor casas decides, over the 3 x 3 tiles around the focus; without casas
  // nothing is covered. On other floors above ground, any tile record on a higher floor within two
  // tiles counts as cover.
  if (active_floor == REF_FLOOR) {
    for (int dx = -1; dx <= 1 && !coberto && casas; ++dx) {
      for (int dy = -1; dy <= 1 && !coberto; ++dy) {
        coberto = casas->coberto(*this, centro.x + dx, centro.y + dy);
      }
    }
  } else {
    for (int floor = 1; floor < active_floor && !coberto; ++floor) {
      for (int dx = -2; dx <= 2 && !coberto; ++dx) {
        for (int dy = -2; dy <= 2 && !coberto; ++dy) {
          coberto = get_tile(centro.x + dx, centro.y + dy, floor).has_value();
        }
      }
    }
  }
  sob_teto = coberto;
  for (auto& [k, node] : _chunk_nodes) {
    if (k.z < active_floor) node->set_visible(false);
  }
}
