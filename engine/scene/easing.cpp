/*
 * Computes eased fractions from one set of "in" curves. The other directions are derived by
 * mirroring a curve and by joining two half-size copies, so a new shape needs only a case in
 * ease_in().
 */
#include "engine/scene/easing.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr double PI = std::numbers::pi;

// Each curve is given in its "in" form: slow start, full speed at t = 1.
double bounce_out(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  // Each later arc is the same parabola shifted sideways and raised, meeting its neighbour at 1:
  // at t = 1/2.75 this one gives 0.25 + 0.75.
  if (t < 2.0 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
  if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double ease_in(Trans trans, double t) {
  switch (trans) {
    case Trans::Linear: return t;
    case Trans::Sine: return 1.0 - std::cos(t * PI / 2.0);
    case Trans::Quad: return t * t;
    case Trans::Cubic: return t * t * t;
    case Trans::Quart: return t * t * t * t;
    case Trans::Quint: return t * t * t * t * t;
    case Trans::Expo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case Trans::Circ: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
    case Trans::Back: {
      constexpr double s = 1.70158;
      // Negative while t is below s / (s + 1), about 0.63, which makes the pull back before the
      // start.
      return t * t * ((s + 1.0) * t - s);
    }
    case Trans::Elastic:
      if (t <= 0.0 || t >= 1.0) return t;
      return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.075) * (2.0 * PI) / 0.3);
    case Trans::Bounce: return 1.0 - bounce_out(1.0 - t);
  }
  return t;
}

double ease_out(Trans trans, double t) { return 1.0 - ease_in(trans, 1.0 - t); }

}  // namespace

double ease(Trans trans, Ease e, double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  switch (e) {
    case Ease::In: return ease_in(trans, t);
    case Ease::Out: return ease_out(trans, t);
    case Ease::InOut:
      // Each half runs a full curve at double speed and half height. Quad gives 0.125 at t = 0.25
      // and 0.875 at t = 0.75.
      return t < 0.5 ? ease_in(trans, 2.0 * t) / 2.0 : 0.5 + ease_out(trans, 2.0 * t - 1.0) / 2.0;
    case Ease::OutIn:
      return t < 0.5 ? ease_out(trans, 2.0 * t) / 2.0 : 0.5 + ease_in(trans, 2.0 * t - 1.0) / 2.0;
  }
  return t;
}

}  // namespace eng
