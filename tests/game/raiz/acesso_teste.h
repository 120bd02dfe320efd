#pragma once
// What the root's tests read and set inside the map and the fauna: the item and creature
// tables, the loaded tiles and a fish's leap.
#include "src/scenery/vida_ambiente.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
  static const auto& tile_lookup(const MapaVesk& m) { return m._tile_lookup; }
  static void saltar_peixe(VidaAmbiente& v, eng::Vec3i g) { v._saltar_peixe(g); }
};
