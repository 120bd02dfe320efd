/*
 * Computes band-pass coefficients and runs the biquad one sample at a time, so that callers can
 * change the band between samples.
 */
#include "tools/sons/filtro.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SinteseSom::Coef Filtro::passa_banda(float f0, float q) {
  // Holds a moving centre above zero and below half the sample rate.
  const double f = std::clamp(double(f0), 20.0, 0.45 * SinteseSom::TAXA);
  const double w0 = 2.0 * std::numbers::pi * f / SinteseSom::TAXA;
  const double alpha = std::sin(w0) / (2.0 * q), a0 = 1.0 + alpha;
  return {float(alpha / a0), 0.0f, float(-alpha / a0), float(-2.0 * std::cos(w0) / a0), float((1.0 - alpha) / a0)};
}

float Filtro::passar(float x) {
  const double y = co_[0] * x + co_[1] * x1_ + co_[2] * x2_ - co_[3] * y1_ - co_[4] * y2_;
  // The older value moves first, or x1_ would be lost.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}
