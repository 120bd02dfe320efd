// The long walks of the play-through, found by the map's own path searches.
#include "tests/data/dados.h"

namespace {

// Shows that the walks of the play-through exist by running the map's searches between fixed
// points. Each row stays on one floor, because only the z of its start is handed to the search.
// The second test starts from the anchors instead and asks for a way to the temple.
struct Rota {
  const char* nome;
  Tile3 de, ate;
};

}  // namespace

TEST_F(DadosTest, LongRoutesOfThePlayThroughAreFound) {
  const Rota ROTAS[] = {
      {"templo ao campo de caca", {32097, 32219, 7}, {32141, 32149, 7}},
      {"templo a ponte norte", {32097, 32219, 7}, {32060, 32172, 7}},
      {"ponte a cabana", {32060, 32172, 7}, {32058, 32264, 7}},
      {"templo a praia", {32097, 32219, 7}, {32055, 32299, 7}},
      {"pe do monte ao dragao", {32166, 32216, 9}, {32178, 32224, 9}},
      {"sala de Ursmoor ao monte", {32160, 32200, 8}, {32165, 32216, 8}},
      {"esgoto ao bau trancado", {32097, 32205, 8}, {32109, 32188, 8}},
  };
  for (const Rota& r : ROTAS) {
    auto rota = mapa->find_path_longo({r.de.x, r.de.y}, {r.ate.x, r.ate.y}, r.de.z);
    // An ASSERT, because back() on an empty route is undefined.
    ASSERT_FALSE(rota.empty()) << r.nome;
    EXPECT_EQ(rota.back(), eng::Vec2i(r.ate.x, r.ate.y)) << r.nome;
  }
  EXPECT_FALSE(mapa->find_path({32097, 32219}, {32097, 32210}, 7, 200).empty());
  // From the hunting spot one of the probe destinations 9 or 10 tiles away takes at most 13 steps.
  bool perto = false;
  for (auto [dx, dy] : {std::pair{9, 4}, {-9, 4}, {9, -4}, {-9, -4}, {4, 9}, {-4, 9}, {4, -9}, {-4, -9}}) {
    auto rota = mapa->find_path({32141, 32149}, {32141 + dx, 32149 + dy}, 7, 160, true);
    // The empty check is needed since a failed search has size 0, which would pass the limit of
    // 13.
    perto |= !rota.empty() && rota.size() <= 13;
  }
  EXPECT_TRUE(perto);
}

TEST_F(DadosTest, EveryAnchorOfTheSimulatedPlayersReachesTheTemple) {
  const Tile3 ANCORAS[] = {{32097, 32221, 7}, {32097, 32209, 7}, {32097, 32247, 7}, {32150, 32236, 7},
                           {32158, 32190, 7}, {32040, 32180, 7}, {32097, 32142, 7}, {32097, 32160, 7}};
  for (Tile3 a : ANCORAS) {
    // The anchor itself may be blocked, so the search starts from the tile returned here.
    Tile3 p = perto_andavel(a, 6);
    ASSERT_TRUE(mapa->is_walkable(p.x, p.y, p.z)) << a.x << "," << a.y;
    // An anchor that resolves to the temple tile has no route left to prove.
    if (p.x == 32097 && p.y == 32219) continue;
    EXPECT_FALSE(mapa->find_path_longo({p.x, p.y}, {32097, 32219}, 7).empty()) << a.x << "," << a.y;
  }
}
