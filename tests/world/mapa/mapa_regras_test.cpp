// The floor, distance, village and footstep rules that sound, light, scenery and combat share.
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

// Floor numbers grow downward, so a larger z lies deeper. The rule turns between 7, the last
// surface floor, and 8, the first underground one; the table holds both sides of that edge.
TEST(RegrasMapa, UndergroundStartsBelowTheReferenceFloor) {
  const struct {
    int z;
    bool subterraneo;
  } casos[] = {{0, false}, {6, false}, {7, false}, {8, true}, {9, true}, {15, true}};
  for (const auto& c : casos) EXPECT_EQ(MapaVesk::subterraneo(c.z), c.subterraneo) << "z=" << c.z;
}

// The distance is the larger of the x and y differences, and z plays no part. For {32098, 32205}
// the differences are 2 and 5, which gives 5 and not 7. The loop also swaps the arguments, so the
// result must not depend on their order.
TEST(RegrasMapa, GridDistanceIsTheLargerSideOnAnyFloor) {
  const eng::Vec3i o{32100, 32200, 7};
  const struct {
    eng::Vec3i b;
    int distancia;
  } casos[] = {
      {{32100, 32200, 7}, 0}, {{32103, 32199, 7}, 3}, {{32098, 32205, 7}, 5},
      {{32095, 32195, 7}, 5}, {{32100, 32200, 12}, 0}, {{32090, 32201, 3}, 10},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(distancia_grade(o, c.b), c.distancia) << c.b.x << "," << c.b.y << "," << c.b.z;
    EXPECT_EQ(distancia_grade(c.b, o), c.distancia) << c.b.x << "," << c.b.y << "," << c.b.z;
  }
}

// The half side is 38 tiles and the edge itself belongs to the village: 38 is inside, 39 is
// outside. The centre is the temple passed in, not TEMPLO. In the last case the tile is 60 east of
// TEMPLO but 30 from the moved temple, so it is inside.
TEST(RegrasMapa, VillageIsTheSquareAroundTheTempleOnEveryFloor) {
  const eng::Vec3i t = MapaVesk::TEMPLO;
  const struct {
    const char* nome;
    eng::Vec3i tile, templo;
    bool na_vila;
  } casos[] = {
      {"the temple", t, t, true},
      {"east edge", {t.x + 38, t.y, 7}, t, true},
      {"past the east edge", {t.x + 39, t.y, 7}, t, false},
      {"north-west corner", {t.x - 38, t.y - 38, 7}, t, true},
      {"past the north edge", {t.x + 10, t.y - 39, 7}, t, false},
      {"sewer floor under the edge", {t.x, t.y + 38, 8}, t, true},
      {"moved temple takes the village along", {t.x + 60, t.y, 7}, {t.x + 30, t.y, 7}, true},
  };
  for (const auto& c : casos) EXPECT_EQ(MapaVesk::na_vila(c.tile, c.templo), c.na_vila) << c.nome;
}

// Both floors get the same drawing, so the differing sounds come from the floor alone. Underground
// the answer is "cave" even on the painted water and where nothing was painted, while a surface
// position without a tile gives an empty string.
TEST_F(MapaTeste, FootstepsSoundTheGroundOnTheSurfaceAndCaveBelow) {
  mapa.load_world();
  pintar(mapa, {32097, 32219}, 7, {"~."});
  pintar(mapa, {32097, 32219}, 8, {"~."});
  const struct {
    eng::Vec3i tile;
    const char* som;
  } casos[] = {
      {{32097, 32219, 7}, "water"}, {{32098, 32219, 7}, "grass"}, {{32000, 32000, 7}, ""},
      {{32097, 32219, 8}, "cave"},  {{32098, 32219, 8}, "cave"},  {{32000, 32000, 9}, "cave"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(mapa.chao_do_passo(c.tile), c.som) << c.tile.x << "," << c.tile.y << "," << c.tile.z;
}

}  // namespace
}  // namespace mapa_teste
