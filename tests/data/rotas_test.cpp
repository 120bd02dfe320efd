// The long walks of the game, found by a breadth-first walk over passable tiles of one floor
// (walkable tiles and closed doors that open without a key, never a tile that changes the
// floor when stepped on). It stands in for the map's own path search until that is on main.
#include <deque>

#include "tests/data/dados.h"

namespace {

// Steps of the shortest walk from a to b on a's floor, -1 when there is none within `limite`.
int passos(const LeitorMapa& m, Tile3 a, Tile3 b, int limite) {
  std::map<Tile3, int> dist{{a, 0}};
  std::deque<Tile3> fila{a};
  while (!fila.empty()) {
    Tile3 p = fila.front();
    fila.pop_front();
    if (p == b) return dist[p];
    if (dist[p] >= limite) continue;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        Tile3 q{p.x + dx, p.y + dy, p.z};
        if (dist.count(q) || !m.passavel(q.x, q.y, q.z)) continue;
        if (!(q == b) && m.troca_ao_pisar(q.x, q.y, q.z)) continue;
        // No corner cutting past a blocked side tile.
        if (dx && dy && (!m.passavel(p.x + dx, p.y, p.z) || !m.passavel(p.x, p.y + dy, p.z))) continue;
        dist[q] = dist[p] + 1;
        fila.push_back(q);
      }
  }
  return -1;
}

struct Rota {
  const char* nome;
  Tile3 de, ate;
  int limite;
};

}  // namespace

TEST_F(DadosTest, LongRoutesOfThePlayThroughAreWalkable) {
  const Rota ROTAS[] = {
      {"templo ao norte", {32097, 32219, 7}, {32097, 32210, 7}, 200},
      {"templo ao campo de caca", {32097, 32219, 7}, {32141, 32149, 7}, 2000},
      {"templo a ponte norte", {32097, 32219, 7}, {32060, 32172, 7}, 2000},
      {"ponte a cabana", {32060, 32172, 7}, {32058, 32264, 7}, 2000},
      {"templo a praia", {32097, 32219, 7}, {32055, 32299, 7}, 2000},
      {"pe do monte ao dragao", {32166, 32216, 9}, {32178, 32224, 9}, 500},
      {"sala de Ursmoor ao monte", {32160, 32200, 8}, {32165, 32216, 8}, 500},
      {"esgoto ao bau trancado", {32097, 32205, 8}, {32109, 32188, 8}, 500},
  };
  for (const Rota& r : ROTAS) EXPECT_GE(passos(*mapa, r.de, r.ate, r.limite), 0) << r.nome;
  // From the hunting spot a destination 9 or 10 tiles away is reached in at most 13 steps.
  bool perto = false;
  for (auto [dx, dy] : {std::pair{9, 4}, {-9, 4}, {9, -4}, {-9, -4}, {4, 9}, {-4, 9}, {4, -9}, {-4, -9}}) {
    int n = passos(*mapa, {32141, 32149, 7}, {32141 + dx, 32149 + dy, 7}, 13);
    perto |= n >= 0 && n <= 13;
  }
  EXPECT_TRUE(perto);
}

TEST_F(DadosTest, EveryAnchorOfTheSimulatedPlayersHasGroundAround) {
  const Tile3 ANCORAS[] = {{32097, 32221, 7}, {32097, 32209, 7}, {32097, 32247, 7}, {32150, 32236, 7},
                           {32158, 32190, 7}, {32040, 32180, 7}, {32097, 32142, 7}, {32097, 32160, 7}};
  for (Tile3 a : ANCORAS) {
    Tile3 p = mapa->find_nearest_walkable(a, 6);
    EXPECT_TRUE(mapa->is_walkable(p.x, p.y, p.z)) << a.x << "," << a.y;
    EXPECT_GE(passos(*mapa, p, {32097, 32219, 7}, 3000), 0) << a.x << "," << a.y;
  }
}
