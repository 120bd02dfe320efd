/*
 * Draws the whole lattice at construction, so em() only reads it and queries may come in any
 * order.
 */
#include "tools/island/ruido.h"

#include <algorithm>

#include "engine/core/random.h"

namespace ilha {

// The + 2 covers the far edge: 260 tiles at passo 14 touch nodes 18 and 19, hence 20.
Ruido::Ruido(uint64_t semente, int x0, int y0, int largura, int altura, int passo)
    : _x0(x0), _y0(y0), _passo(passo), _nx(largura / passo + 2), _ny(altura / passo + 2) {
  eng::Pcg32 rng(semente);
  _grade.resize(size_t(_nx) * size_t(_ny));
  for (double& v : _grade) v = rng.randf();
}

double Ruido::_no(int i, int j) const {
  // Beyond the area the edge nodes repeat.
  i = std::clamp(i, 0, _nx - 1);
  j = std::clamp(j, 0, _ny - 1);
  return _grade[size_t(j) * size_t(_nx) + size_t(i)];
}

double Ruido::em(int x, int y) const {
  double fx = double(x - _x0) / _passo, fy = double(y - _y0) / _passo;
  int i = int(fx), j = int(fy);
  // int() truncates toward zero, so negatives step down: fx = -0.5 gives i = -1, tx = 0.5.
  if (fx < 0) --i;
  if (fy < 0) --j;
  double tx = fx - i, ty = fy - j;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = _no(i, j) + (_no(i + 1, j) - _no(i, j)) * tx;
  double b = _no(i, j + 1) + (_no(i + 1, j + 1) - _no(i, j + 1)) * tx;
  return a + (b - a) * ty;
}

}  // namespace ilha
