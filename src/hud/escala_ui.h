#pragma once
// What the HUD needs of the phone interface scale: whether it is on, the smallest font and the
// smallest touch target in interface pixels. The interface scale fills it when it chooses the
// phone profile; on desktop everything stays off and sizes pass unchanged.
#include <algorithm>

struct EscalaUi {
  static inline bool ativo = false;
  static inline int min_fonte = 0;
  static inline int min_toque = 0;

  // The size raised to the phone's smallest font.
  static int fonte(int tam) { return std::max(tam, min_fonte); }
};
