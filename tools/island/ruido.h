#pragma once
// Smooth seeded value noise over the tile grid: a lattice of random values every `passo` tiles,
// filled from one PCG32 stream, blended with a smoothstep. Only + - * / on doubles, so every
// machine computes the same terrain.
#include <cstdint>
#include <vector>

namespace ilha {

class Ruido {
 public:
  // Covers x0..x0+largura, y0..y0+altura in tiles.
  Ruido(uint64_t semente, int x0, int y0, int largura, int altura, int passo);
  // In [0, 1).
  double em(int x, int y) const;

 private:
  double _no(int i, int j) const;
  int _x0, _y0, _passo, _nx, _ny;
  std::vector<double> _grade;
};

}  // namespace ilha
