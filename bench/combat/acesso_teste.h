#pragma once
// The combat benchmarks' way into the corpse table they age by hand and into the map's walk data
// and creature table; both classes name this struct a friend. Every program has its own.
#include "engine/scene/node.h"
#include "src/combat/corpos_loot.h"
#include "src/world/mapa_vesk.h"

struct AcessoTeste {
  // A node's frame step, called as the tree calls it.
  static void processar(eng::Node& no, double delta) { no._process(delta); }
  static auto& corpos(CorposLoot& c) { return c._corpos; }

  // The map: its walk data and creature table.
  static size_t chunks_com_caminhos(const MapaVesk& m) { return m._walk_cache.size(); }
  static const auto& creature_defs(const MapaVesk& m) { return m._creature_defs; }
};
