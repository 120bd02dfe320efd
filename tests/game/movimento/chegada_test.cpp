// A walk ends with the body at rest on the tile centre, however long the frames: a glide to the
// centre that overshot it at a low frame rate swung about it and never settled.
#include "tests/game/movimento/movimento_fixture.h"

namespace {

using movimento_teste::Movimento;
using movimento_teste::X0;
using movimento_teste::Y0;

class Chegada : public Movimento, public ::testing::WithParamInterface<int> {
 public:
  Chegada() { fps = GetParam(); }
};

TEST_P(Chegada, AWalkEndsAtRestOnTheTileCentre) {
  const eng::Vec3i destino{X0 + 5, Y0 + 4, 7};
  ASSERT_TRUE(raiz->rota_longa(destino));
  segundos(3.0);
  EXPECT_EQ(raiz->player_grid, destino);
  EXPECT_LT(dist_centro(), 0.015f);
  const eng::Vec3 antes = raiz->player_node->global_position();
  quadros(1);
  EXPECT_EQ(raiz->player_node->global_position(), antes);
}

INSTANTIATE_TEST_SUITE_P(Quadros, Chegada, ::testing::Values(60, 8, 5, 3));

}  // namespace
