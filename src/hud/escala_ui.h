#pragma once
// What the HUD asks of the phone interface scale: whether it is on, the smallest font and the
// smallest touch target in interface pixels. The root points these function values at the
// interface scale when it chooses the profile, so the HUD always reads the scale's current
// answers; unset, everything is off and sizes pass unchanged.
#include <algorithm>
#include <functional>

struct EscalaUi {
  static inline std::function<bool()> ligado;
  static inline std::function<int()> fonte_minima;
  static inline std::function<int()> toque_minimo;

  static bool ativo() { return ligado && ligado(); }
  static int min_fonte() { return ativo() && fonte_minima ? fonte_minima() : 0; }
  static int min_toque() { return ativo() && toque_minimo ? toque_minimo() : 0; }
  // The size raised to the phone's smallest font.
  static int fonte(int tam) { return std::max(tam, min_fonte()); }
};
