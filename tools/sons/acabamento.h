#pragma once
// The last steps before a sound is written: level to a loudness target under a peak ceiling, and
// closing a loop so that its end runs into its start.
#include "src/audio/sintese_som.h"

class Acabamento {
 public:
  using Amostras = SinteseSom::Amostras;

  Acabamento() = delete;

  // Gain to `alvo_lufs` (loudest 0.4 s window, or integrated) with a soft limiter whose output
  // stays under `teto_db` dBFS; repeated until the measure is within 0.05 dB.
  static Amostras nivelar(const Amostras& a, float alvo_lufs, bool integrado, float teto_db);
  static float pico_db(const Amostras& a);

  // Steady material rendered `cruzar` samples longer than the loop: the extra tail fades into
  // the start at equal power, so the loop of n samples has no seam.
  static Amostras cruzar_laco(const Amostras& a, int n, int cruzar);
  // Events rendered past the loop's end: what rings on past n sounds again from the start.
  static void dobrar_cauda(Amostras& a, int n);
};
