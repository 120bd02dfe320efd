#pragma once
// What the HUD benchmarks read, set and call inside the game's classes; each of those classes names
// this struct its friend.
#include "src/hud/minimapa.h"

struct AcessoTeste {
  // Minimapa
  static decltype(auto) redesenhar(Minimapa& o) { return o._redesenhar(); }
  static decltype(auto) revelar(Minimapa& o, eng::Vec3i t) { return o._revelar(t); }
};
