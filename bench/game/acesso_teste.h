#pragma once
// What the root benchmarks read, set and call inside the game's classes; each of those classes
// names this struct its friend.
#include "src/game/vesk_main.h"

struct AcessoTeste {
  // VeskMain
  static auto& sun(VeskMain& r) { return r._sun; }
};
