#pragma once
// The verifier tests' way into the internals of the classes they check; each of those classes
// names this struct a friend. Every test program has its own, so a test includes only the one
// of its folder.
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"

struct AcessoTeste {
  // Combat: the occupancy cache flag and the corpse table.
  static auto& ocup_valido(BotsVida& b) { return b._ocup_valido; }
  static auto& corpos(CorposLoot& c) { return c._corpos; }
};
