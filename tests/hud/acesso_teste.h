#pragma once
// What the HUD tests set inside the map: the item and creature tables the corpse fixture
// fills.
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
};
