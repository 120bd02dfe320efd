#pragma once
// The verifier tests' way into the internals of the classes they check; each of those classes
// names this struct a friend. Every test program has its own, so a test includes only the one
// of its folder.
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"

struct AcessoTeste {
  // Combat: the occupancy cache flag and the corpse table.
  static auto& ocup_valido(BotsVida& b) { return b._ocup_valido; }
  static auto& corpos(CorposLoot& c) { return c._corpos; }

  // Figures: the blink eyes, the HP bar fill, the body freeze and the rig's idle sniff clock.
  static auto& olhos_pisca(BonecoVesk& b) { return b._olhos_pisca; }
  static auto& hp_bar_fill(BonecoVesk& b) { return b._hp_bar_fill; }
  static auto& freeze_corpo_t(BonecoVesk& b) { return b._freeze_corpo_t; }
  static auto& farejar_em(RigPersonagem& r) { return r._farejar_em; }
};
