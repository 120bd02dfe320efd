#pragma once
// What the movement tests read inside the map: its ground table.
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static const auto& ground_defs(const MapaVesk& m) { return m._ground_defs; }
};
