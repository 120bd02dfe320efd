#pragma once
// A biquad that keeps its state while its coefficients change, for formants and bands that move
// over a sound. Coefficients in the form of SinteseSom (b0, b1, b2, a1, a2 over a0).
#include "src/audio/sintese_som.h"

class Filtro {
 public:
  // Band-pass with 0 dB at the centre.
  static SinteseSom::Coef passa_banda(float f0, float q);

  explicit Filtro(const SinteseSom::Coef& co) : co_(co) {}
  void ajustar(const SinteseSom::Coef& co) { co_ = co; }
  float passar(float x);

 private:
  SinteseSom::Coef co_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
