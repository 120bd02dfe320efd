#pragma once
// What the combat tests set inside the map: the item, creature and ground tables of its small
// fixture world.
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static auto& item_defs(MapaVesk& m) { return m._item_defs; }
  static auto& creature_defs(MapaVesk& m) { return m._creature_defs; }
  static auto& ground_defs(MapaVesk& m) { return m._ground_defs; }
};
