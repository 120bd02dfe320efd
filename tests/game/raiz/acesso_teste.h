#pragma once
// The root tests' way into the internals of the classes they check; each of those classes
// names this struct a friend. Every test program has its own, so a test includes only the one
// of its folder.
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"

struct AcessoTeste {
  // Combat: the effects root, a creature's blow, the corpse table and the spell cooldowns.
  static auto& fx_root(CombateFx& fx) { return fx._fx_root; }
  static void golpear(BotsVida& b, int idx) { b._golpear(idx); }
  static auto& corpos(CorposLoot& c) { return c._corpos; }
  static auto& cd(Magias& m) { return m._cd; }
  static auto& gcd(Magias& m) { return m._gcd; }

  // Figures: the speech label and the floating texts.
  static auto& say_lbl(BonecoVesk& b) { return b._say_lbl; }
  static auto& flutuantes() { return BonecoVesk::_flutuantes; }
};
