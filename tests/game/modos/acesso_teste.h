#pragma once
// The play-mode tests' way into the internals of the classes they check; each of those classes
// names this struct a friend. Every test program has its own, so a test includes only the one
// of its folder.
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"

struct AcessoTeste {
  // The loot window the root attached, and the spell bar's buttons.
  static auto& janela(CorposLoot& c) { return c._janela; }
  static auto& botoes(Magias& m) { return m._botoes; }
};
