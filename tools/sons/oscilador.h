#pragma once
// A sine by rotation: one complex multiply per sample instead of a sine call, for the long notes
// and drones of the music and the beds. Starts at phase 0.
#include <cmath>
#include <numbers>

#include "src/audio/sintese_som.h"

class Oscilador {
 public:
  explicit Oscilador(double hz, int taxa = SinteseSom::TAXA)
      : c_(std::cos(2 * std::numbers::pi * hz / taxa)), s_(std::sin(2 * std::numbers::pi * hz / taxa)) {}

  double proximo() {
    const double v = y_;
    const double x = x_ * c_ - y_ * s_;
    y_ = x_ * s_ + y_ * c_;
    x_ = x;
    return v;
  }

 private:
  double c_, s_;
  double x_ = 1.0, y_ = 0.0;
};
