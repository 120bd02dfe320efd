#pragma once
// A voice made the way a throat makes one: a pulse train (with jitter, a growl at half the pitch
// and breath noise) through three formant band-passes that glide from one vowel to another.
// Creature cries and the shop keepers' hums are all shapes of it.
#include <array>

#include "engine/core/random.h"
#include "src/audio/sintese_som.h"

class VozFormante {
 public:
  using Amostras = SinteseSom::Amostras;
  using Vogal = std::array<float, 3>;  // formant centres, Hz

  struct Perfil {
    float dur = 0.6f;                                 // s
    float f0_ini = 200, f0_meio = 220, f0_fim = 180;  // pitch contour, Hz
    Vogal de{700, 1200, 2600}, para{500, 900, 2400};  // vowel at the start and at the end
    float q = 6.0f;                                   // formant sharpness
    float ruido = 0.1f;                               // breath or hiss share, 0..1
    float aspereza = 0.0f;                            // jitter and half-pitch growl, 0..1
    float vibrato_hz = 0.0f, vibrato_st = 0.0f;       // pitch wobble, semitones deep
    float tremolo_hz = 0.0f;                          // amplitude pulses (bleats, chatter)
    float estalos = 0.0f;                             // clicks per second (rattles, chitter)
    float ataque = 0.02f, soltura = 0.15f;            // s
    int silabas = 1;                                  // humps of the envelope ("hm-hm")
  };

  VozFormante() = delete;

  static int amostras(const Perfil& p) { return SinteseSom::amostras_de(p.dur); }
  static Amostras gerar(const Perfil& p, eng::Pcg32& rng);
};
