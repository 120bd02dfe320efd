#pragma once
// What the map tests read and set inside the map: its tables, caches and chunk registry, and
// the steps of loading and building a chunk.
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  // The tables, for a map or a const map.
  template <class M> static auto& chunk_index(M& m) { return m._chunk_index; }
  template <class M> static auto& chunk_data(M& m) { return m._chunk_data; }
  template <class M> static auto& tile_lookup(M& m) { return m._tile_lookup; }
  template <class M> static auto& chunk_nodes(M& m) { return m._chunk_nodes; }
  template <class M> static auto& walk_cache(M& m) { return m._walk_cache; }
  template <class M> static auto& ground_defs(M& m) { return m._ground_defs; }
  template <class M> static auto& scenery_defs(M& m) { return m._scenery_defs; }
  template <class M> static auto& item_defs(M& m) { return m._item_defs; }
  template <class M> static auto& creature_defs(M& m) { return m._creature_defs; }
  template <class M> static auto& dirty_chunks(M& m) { return m._dirty_chunks; }
  static bool lote(const MapaVesk& m) { return m._lote; }
  template <class M> static auto& lote_chunks(M& m) { return m._lote_chunks; }

  static eng::Dict load_chunk_json(MapaVesk& m, const ChunkKey& k) { return m._load_chunk_json(k); }
  static bool ensure_chunk_cached(MapaVesk& m, const ChunkKey& k) { return m._ensure_chunk_cached(k); }
  // The map's own build of a chunk node: record, caches, the drawing half, registration.
  static void construir_no(MapaVesk& m, const ChunkKey& k) { m._build_node(k); }

  static bool passavel(MapaVesk& m, int x, int y, int z, bool abre_portas) {
    return m._passavel(x, y, z, abre_portas);
  }
  static bool troca_andar_ao_pisar(MapaVesk& m, int x, int y, int z) {
    return m._troca_andar_ao_pisar(x, y, z);
  }
  static bool parede_norte_sul(MapaVesk& m, int x, int y, int z) { return m._parede_norte_sul(x, y, z); }
  static MapaVesk::Rota rasterizar(eng::Vec2i a, eng::Vec2i b) { return MapaVesk::_rasterizar(a, b); }
};
