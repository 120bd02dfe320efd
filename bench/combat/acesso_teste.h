#pragma once
// What the combat benchmarks read inside the map: its walk data and creature table.
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static size_t chunks_com_caminhos(const MapaVesk& m) { return m._walk_cache.size(); }
  static const auto& creature_defs(const MapaVesk& m) { return m._creature_defs; }
};
