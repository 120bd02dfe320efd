#pragma once
// The combat benchmarks' way into the corpse table they age by hand; the corpse system names
// this struct a friend. Every program has its own.
#include "engine/scene/node.h"
#include "src/combat/corpos_loot.h"

struct AcessoTeste {
  // A node's frame step, called as the tree calls it.
  static void processar(eng::Node& no, double delta) { no._process(delta); }
  static auto& corpos(CorposLoot& c) { return c._corpos; }
};
