// The root's two looks and the blend between them, and the hero's torch, on the real start-up.
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/scene/tween.h"
#include "src/game/camera_vesk.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

class Luz : public RaizTeste {
 protected:
  eng::Environment& env() { return *raiz->_env->environment; }
};

TEST_F(Luz, FirstLightingNeverBlends) {
  VeskMain& r = iniciar();
  EXPECT_EQ(r._luz_lado, 0);
  EXPECT_EQ(r._tw_luz, nullptr);
  EXPECT_FLOAT_EQ(env().exposure, 1.05f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 0.58f);
  EXPECT_TRUE(r._sun->visible());
  EXPECT_FALSE(r._luz_caverna->visible());
}

TEST_F(Luz, GoingUndergroundBlendsOverFourTenthsWhileTheRestSwitchesAtOnce) {
  VeskMain& r = iniciar();
  r._apply_floor_lighting(8);
  EXPECT_FLOAT_EQ(env().exposure, 1.05f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 0.58f);
  EXPECT_EQ(env().background, eng::Environment::Background::Color);
  EXPECT_FLOAT_EQ(env().fog_density, VeskMain::CAVERNA_NEVOA_DENSIDADE);
  EXPECT_FALSE(r._sun->visible());
  EXPECT_TRUE(r._luz_caverna->visible());
  rodar(0.2);
  EXPECT_NEAR(env().exposure, 1.075f, 0.006f);
  EXPECT_NEAR(env().ambient_energy, 0.815f, 0.04f);
  rodar(0.25);
  EXPECT_FLOAT_EQ(env().exposure, 1.1f);
  EXPECT_FLOAT_EQ(env().ambient_energy, 1.05f);
  EXPECT_FLOAT_EQ(r._amb_caverna, 1.05f);
  EXPECT_FLOAT_EQ(r._exp_caverna, 1.1f);
  EXPECT_FLOAT_EQ(env().ambient_color.r, VeskMain::CAVERNA_AMB_COR.r);
}

TEST_F(Luz, ChangeBetweenCaveFloorsStopsARunningBlendAtTheFinalValues) {
  VeskMain& r = iniciar();
  r._apply_floor_lighting(8);
  rodar(0.1);
  ASSERT_LT(env().exposure, 1.1f);
  r._apply_floor_lighting(9);
  EXPECT_EQ(r._tw_luz, nullptr);
  EXPECT_FLOAT_EQ(env().exposure, 1.1f);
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
  const Caso casos[] = {
      {7, false, false, 0.8f, 5.0f},
      {7, true, true, 1.2f, 7.0f},
      {8, false, true, 0.8f, 5.0f},
      {9, true, true, 1.2f, 7.0f},
      {5, true, true, 1.2f, 7.0f},
  };
  for (const Caso& c : casos) {
    r.estado->tocha_acesa = c.acesa;
    r._apply_floor_lighting(c.z);
    EXPECT_EQ(r._torch->visible(), c.visivel) << c.z << c.acesa;
    EXPECT_FLOAT_EQ(r._torch->energy, c.energia) << c.z << c.acesa;
    EXPECT_FLOAT_EQ(r._torch->range, c.alcance) << c.z << c.acesa;
  }
  // Lighting the torch underground leaves the cave's ambient light as it was.
  r.estado->tocha_acesa = false;
  r._apply_floor_lighting(8);
  rodar(0.5);
  r.estado->tocha_acesa = true;
  r._apply_floor_lighting(8);
  EXPECT_FLOAT_EQ(env().ambient_energy, 1.05f);
}

TEST_F(Luz, FocusLightFollowsAnUndergroundPlayerInDirectorMode) {
  VeskMain& r = iniciar();
  r.vizinhos.n_bots = [] { return 3; };
  eng::Vec3i tile{32100, 32220, 9};
  const eng::Vec3 pes(5.0f, -4.8f, 2.0f);
  r.vizinhos_heroi.bot_seguido = [&](int i) -> std::optional<std::pair<eng::Vec3i, eng::Vec3>> {
    if (i != 1) return std::nullopt;
    return std::pair{tile, pes};
  };
  r.cam_ctrl->director_index = 4;  // taken modulo the number of players
  r._cam->set_global_position(pes + eng::Vec3(0.0f, 3.0f, 5.0f));
  r._atualizar_luz_foco(true);
  ASSERT_EQ(r.luz_foco_ativa(), r._luz_foco);
  const eng::Vec3 p = r._luz_foco->global_position();
  EXPECT_NEAR(p.x, 5.0f, 1e-4f);
  EXPECT_NEAR(p.y, -4.8f + 1.4f, 1e-4f);
  EXPECT_NEAR(p.z, 2.0f + 0.6f, 1e-4f);
  // On the surface, or with the director off, it goes out.
  tile.z = 7;
  r._atualizar_luz_foco(true);
  EXPECT_EQ(r.luz_foco_ativa(), nullptr);
  tile.z = 9;
  r._atualizar_luz_foco(false);
  EXPECT_EQ(r.luz_foco_ativa(), nullptr);
}

}  // namespace
