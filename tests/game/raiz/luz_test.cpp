// The root's two looks and the blend between them, and the hero's torch, on the real start-up.
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/scene/tween.h"
#include "src/game/camera_vesk.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// Applies a floor's lighting by hand through apply_floor_lighting and reads the result from the
// environment, the sun, the cave light and the torch. Start-up gives the surface look, and floors
// 8 and 9 give the cave look. Exposure and ambient energy travel between the looks on a tween that
// advances while rodar runs frames, so a check placed before rodar sees the old values and one
// placed after it sees blended ones. env() reaches through the root, so iniciar has to come first.
class Luz : public RaizTeste {
 protected:
  eng::Environment& env() { return *AcessoTeste::env(*raiz)->environment; }
};

TEST_F(Luz, FirstLightingNeverBlends) {
  VeskMain& r = iniciar();
  EXPECT_EQ(AcessoTeste::luz_lado(r), 0);
  // A null tween shows that the first look was set directly instead of being blended from the
  // environment's earlier values.
  EXPECT_EQ(AcessoTeste::tw_luz(r), nullptr);
  EXPECT_FLOAT_EQ(env().exposure, 1.05f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 0.58f);
  EXPECT_TRUE(AcessoTeste::sun(r)->visible());
  EXPECT_FALSE(AcessoTeste::luz_caverna(r)->visible());
}

TEST_F(Luz, GoingUndergroundBlendsOverFourTenthsWhileTheRestSwitchesAtOnce) {
  VeskMain& r = iniciar();
  AcessoTeste::apply_floor_lighting(r, 8);
  EXPECT_FLOAT_EQ(env().exposure, 1.05f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 0.58f);
  EXPECT_EQ(env().background, eng::Environment::Background::Color);
  EXPECT_FLOAT_EQ(env().fog_density, VeskMain::CAVERNA_NEVOA_DENSIDADE);
  EXPECT_FALSE(AcessoTeste::sun(r)->visible());
  EXPECT_TRUE(AcessoTeste::luz_caverna(r)->visible());
  rodar(0.2);
  // Halfway through, a linear blend of 1.05 to 1.1 stands at 1.075 and one of 0.58 to 1.05 at
  // 0.815. One frame of a thirtieth of a second moves them by about 0.004 and 0.039, so the
  // tolerances allow one frame of slip.
  EXPECT_NEAR(env().exposure, 1.075f, 0.006f);
  EXPECT_NEAR(env().ambient_energy, 0.815f, 0.04f);
  rodar(0.25);
  EXPECT_FLOAT_EQ(env().exposure, 1.1f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 1.05f);
  EXPECT_FLOAT_EQ(AcessoTeste::amb_caverna(r), 1.05f);
  EXPECT_FLOAT_EQ(AcessoTeste::exp_caverna(r), 1.1f);
  EXPECT_FLOAT_EQ(env().ambient_color.r, VeskMain::CAVERNA_AMB_COR.r);
}

TEST_F(Luz, ChangeBetweenCaveFloorsStopsARunningBlendAtTheFinalValues) {
  VeskMain& r = iniciar();
  AcessoTeste::apply_floor_lighting(r, 8);
  rodar(0.1);
  // The blend must still be running here, or the next call would have nothing to stop.
  ASSERT_LT(env().exposure, 1.1f);
  AcessoTeste::apply_floor_lighting(r, 9);
  EXPECT_EQ(AcessoTeste::tw_luz(r), nullptr);
  EXPECT_FLOAT_EQ(env().exposure, 1.1f);
  // Runs past the end of the first blend, so a stopped tween that still wrote values would show.
  rodar(0.5);
  EXPECT_FLOAT_EQ(env().exposure, 1.1f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 1.05f);
}

TEST_F(Luz, TorchBurnsUndergroundOrWhenLit) {
  VeskMain& r = iniciar();
  struct Caso {
    int z;
    bool acesa;
    bool visivel;
    float energia, alcance;
  };
  // Energy and range follow the lit flag alone, while visibility also follows the floor: unlit on
  // floor 8 the torch shows, with the weaker 0.8 and 5.0.
  const Caso casos[] = {
      {7, false, false, 0.8f, 5.0f},
      {7, true, true, 1.2f, 7.0f},
      {8, false, true, 0.8f, 5.0f},
      {9, true, true, 1.2f, 7.0f},
      {5, true, true, 1.2f, 7.0f},
  };
  for (const Caso& c : casos) {
    r.estado->tocha_acesa = c.acesa;
    AcessoTeste::apply_floor_lighting(r, c.z);
    EXPECT_EQ(AcessoTeste::torch(r)->visible(), c.visivel) << c.z << c.acesa;
    EXPECT_FLOAT_EQ(AcessoTeste::torch(r)->energy, c.energia) << c.z << c.acesa;
    EXPECT_FLOAT_EQ(AcessoTeste::torch(r)->range, c.alcance) << c.z << c.acesa;
  }
  // Lighting the torch underground leaves the cave's ambient light as it was.
  r.estado->tocha_acesa = false;
  AcessoTeste::apply_floor_lighting(r, 8);
  rodar(0.5);
  r.estado->tocha_acesa = true;
  AcessoTeste::apply_floor_lighting(r, 8);
  EXPECT_FLOAT_EQ(env().ambient_energy, 1.05f);
}

TEST_F(Luz, FocusLightFollowsAnUndergroundPlayerInDirectorMode) {
  VeskMain& r = iniciar();
  r.vizinhos.n_bots = [] { return 3; };
  eng::Vec3i tile{32100, 32220, 9};
  const eng::Vec3 pes(5.0f, -4.8f, 2.0f);
  // Answers only for index 1, so a director index of 4 among three players has to become 4 % 3 = 1
  // to find anyone. The tile is captured by reference, so changing tile.z below moves the followed
  // player to another floor.
  r.vizinhos_heroi.bot_seguido = [&](int i) -> std::optional<std::pair<eng::Vec3i, eng::Vec3>> {
    if (i != 1) return std::nullopt;
    return std::pair{tile, pes};
  };
  r.cam_ctrl->director_index = 4;  // taken modulo the number of players
  AcessoTeste::cam(r)->set_global_position(pes + eng::Vec3(0.0f, 3.0f, 5.0f));
  AcessoTeste::atualizar_luz_foco(r, true);
  ASSERT_EQ(r.luz_foco_ativa(), AcessoTeste::luz_foco(r));
  const eng::Vec3 p = AcessoTeste::luz_foco(r)->global_position();
  // The light stands 1.4 above the feet and 0.6 along z, the side on which the camera was placed.
  EXPECT_NEAR(p.x, 5.0f, 1e-4f);
  EXPECT_NEAR(p.y, -4.8f + 1.4f, 1e-4f);
  EXPECT_NEAR(p.z, 2.0f + 0.6f, 1e-4f);
  // On the surface, or with the director off, it goes out.
  tile.z = 7;
  AcessoTeste::atualizar_luz_foco(r, true);
  EXPECT_EQ(r.luz_foco_ativa(), nullptr);
  tile.z = 9;
  AcessoTeste::atualizar_luz_foco(r, false);
  EXPECT_EQ(r.luz_foco_ativa(), nullptr);
}

}  // namespace
