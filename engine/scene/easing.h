#pragma once
// Easing curves for timed property animations: a transition shape and the end it applies to.
namespace eng {

enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Ease { In, Out, InOut, OutIn };

// Maps progress t in [0, 1] to the eased fraction (0 at t = 0, 1 at t = 1; Back and Elastic
// overshoot in between).
double ease(Trans trans, Ease e, double t);

}  // namespace eng
