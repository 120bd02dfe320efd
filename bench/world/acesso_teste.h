#pragma once
// What the map benchmarks call inside the map: the first-need load of a chunk with its caches.
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  // Drops the chunk's record and walk data, then loads the chunk and builds its caches again.
  static bool recarregar_chunk(MapaVesk& m, const ChunkKey& k) {
    m._chunk_data.erase(k);
    m._walk_cache.erase(k);
    return m._ensure_chunk_cached(k);
  }
};
