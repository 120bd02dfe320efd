#pragma once
// What the quest tests set and read inside the map and the interactive world.
#include <optional>

#include "src/quests/mundo_interativo.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  static auto& scenery_defs(MapaVesk& m) { return m._scenery_defs; }
  static std::optional<eng::Dict> ensure_tile_dict(MapaVesk& m, int x, int y, int z) {
    return m._ensure_tile_dict(x, y, z);
  }
  // The readable the hero walks to, NENHUM when none.
  static eng::Vec3i pendente(const MundoInterativo& w) { return w._pendente; }
};
