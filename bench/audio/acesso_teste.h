#pragma once
// What the sound benchmarks read and reset inside the sound catalogue.
#include "src/audio/sfx.h"

struct AcessoTeste {
  static size_t streams(const Sfx& s) { return s._streams.size(); }
  // Forgets the sounds of this frame, so the next request is not dropped as a repeat.
  static void novo_quadro(Sfx& s) { s._som_quadro.clear(); }
};
