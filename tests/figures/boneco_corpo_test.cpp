// The per-frame body update, its thinning, and the combat feedback and creature states.
#include <glm/trigonometric.hpp>
#include <optional>

#include "engine/render/camera3d.h"
#include "tests/figures/acesso_teste.h"
#include "tests/figures/boneco_fixture.h"

using namespace boneco_teste;

namespace {

// Body updates a figure runs over `quadros` frames of the tree.
int64_t atualizacoes(eng::SceneTree& tree, int quadros) {
  // The counter belongs to the class, so the difference covers the updates of all figures in the
  // tree. A test that wants the count of one figure must keep it alone there.
  const int64_t antes = BonecoVesk::prof_n;
  for (int i = 0; i < quadros; ++i) tree.process_frame(1.0 / 60);
  return BonecoVesk::prof_n - antes;
}

// Calls the body update directly, without the tree, so the thinning plays no part. 0.1 s at 0.01 s
// gives ten updates; the 1e-6 margin keeps rounding in the summed time from adding an eleventh.
void passos(BonecoVesk* b, float total, float dt = 1.0f / 60) {
  for (float t = 0; t < total - 1e-6f; t += dt) AcessoTeste::process_corpo(*b, dt);
}

}  // namespace

class Espacamento : public Figuras {
 protected:
  void SetUp() override {
    Figuras::SetUp();
    cam = tree.root()->make_child<eng::Camera3D>("Camera");
    // The camera looks toward negative z, so a figure at z -5 is in front of it and one at z 8 is
    // behind.
    cam->look_at_from_position({0, 2, 0}, {0, 2, -10});
    cam->make_current();
  }
  BonecoVesk* em(eng::Vec3 p) {
    BonecoVesk* b = criatura("spider");
    b->set_position(p);
    return b;
  }
  eng::Camera3D* cam = nullptr;
};

TEST_F(Espacamento, FarHiddenAndUnseenFiguresUpdateLessOften) {
  struct Caso {
    const char* nome;
    eng::Vec3 pos;
    bool escondido;
    // Updates expected over 12 frames: 12 is every frame, 6 every second one and 3 every fourth.
    // As 12 divides by 2 and by 4, the count is the same whichever frame the spacing starts on.
    int64_t por_12;
  };
  const Caso casos[] = {
      {"near in view", {0, 0, -5}, false, 12},
      {"20 m away in view", {0, 0, -20}, false, 6},
      {"behind the camera", {0, 0, 8}, false, 3},
      {"on a hidden floor", {0, 0, -5}, true, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BonecoVesk* b = em(c.pos);
    b->set_visible(!c.escondido);
    EXPECT_EQ(atualizacoes(tree, 12), c.por_12);
    // The queued figure is gone only once a frame has run; left in the tree, it would add its
    // updates to the count of the next case.
    b->queue_free();
    tree.process_frame(0.0);
  }
}

TEST_F(Espacamento, ANewCurrentCameraIsTakenAtOnce) {
  em({0, 0, -5});
  EXPECT_EQ(atualizacoes(tree, 12), 12);
  auto* outra = tree.root()->make_child<eng::Camera3D>("Outra");
  // The new camera stands at z -20 and looks further away, which leaves the figure at z -5 15 m
  // behind it.
  outra->look_at_from_position({0, 2, -20}, {0, 2, -30});
  outra->make_current();
  // One update in four gives 3 over 12 frames; going on for some frames with the old camera's view
  // would raise the count.
  EXPECT_EQ(atualizacoes(tree, 12), 3) << "now behind the camera";
}

TEST_F(Espacamento, WithoutACameraEveryFigureUpdatesEveryFrame) {
  cam->queue_free();
  // The camera must be really gone before the count starts, and its queued deletion needs a frame
  // to happen.
  tree.process_frame(0.0);
  em({0, 0, 50});
  EXPECT_EQ(atualizacoes(tree, 8), 8);
}

TEST_F(Espacamento, AFarSwingRunsFromItsFirstFrameThenEveryFrame) {
  BonecoVesk* b = em({0, 0, 8});
  // At z 8 the figure is behind the camera and updates one frame in four, so these frames put it
  // in the thinned state before the swing starts.
  atualizacoes(tree, 5);
  b->trigger_attack();
  tree.process_frame(1.0 / 60);
  // The swing's clock must read exactly one frame. Handing it the time gathered since the last
  // thinned update would skip the start of the swing.
  EXPECT_NEAR(AcessoTeste::atk_t(*b), 1.0f / 60, 1e-5f) << "the time piled up while thinned is dropped";
  EXPECT_EQ(atualizacoes(tree, 10), 10);
  // With the 11 frames already run this makes 41, about 0.68 s, which is past the end of the
  // swing; after that the thinning must be back.
  atualizacoes(tree, 30);
  EXPECT_FALSE(b->atacando());
  EXPECT_LT(atualizacoes(tree, 12), 12);
  // The hero is never thinned.
  BonecoVesk* h = em({0, 0, 30});
  h->set_usa_rig_heroi(true);
  // The first figure has to leave before the count, since its updates would be added to those of
  // the hero.
  b->queue_free();
  tree.process_frame(0.0);
  EXPECT_EQ(atualizacoes(tree, 12), 12);
}

TEST_F(Figuras, TurningIsCappedExceptForTheHero) {
  struct Caso {
    const char* nome;
    bool livre, jogador;
    int tipo;
    const char* forma;
    // Degrees turned in one update of 0.2 s toward a target of 90. The hero eases without a cap to
    // 90 * (1 - e^-2.8), about 84.5; the others stop at 24 or 12.
    float graus;
  };
  const Caso casos[] = {
      {"hero", true, true, 0, "humanoid", 90.0f * (1 - std::exp(-2.8f))},
      {"simulated player", false, true, 0, "humanoid", 24.0f},
      {"humanoid monster", false, false, 310, "humanoid", 24.0f},
      {"spider monster", false, false, 310, "spider", 12.0f},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BonecoVesk* b = criar(c.forma, c.jogador, false, c.tipo);
    // This flag lifts the cap, not being a player: the simulated player is built with jogador true
    // and still turns only 24 degrees.
    b->giro_livre = c.livre;
    b->face_dir(1, 0);
    AcessoTeste::process_corpo(*b, 0.2f);
    EXPECT_NEAR(glm::degrees(AcessoTeste::root_rig(*b)->rotation().y), c.graus, 0.05f);
  }
  BonecoVesk* b = criatura("humanoid");
  // This direction is shorter than 0.001 and must be ignored. Taken at its word it would turn the
  // target to about 148 degrees.
  b->face_dir(0.0005f, -0.0008f);
  EXPECT_FLOAT_EQ(AcessoTeste::target_yaw(*b), 0.0f);
}

TEST_F(Figuras, SpeedMeasureIgnoresTeleports) {
  BonecoVesk* b = criatura("humanoid");
  // The first update gives the speed measure a position to start from.
  AcessoTeste::process_corpo(*b, 0.1f);
  b->set_position({0.2f, 0, 0});
  AcessoTeste::process_corpo(*b, 0.1f);
  // 0.2 m in 0.1 s is 2 m/s, and the smoothing takes over 1 - e^-1.2 of it in this step, about
  // 0.70, so the measure reads about 1.40.
  EXPECT_NEAR(AcessoTeste::vel_corpo(*b), 2.0f * (1 - std::exp(-1.2f)), 1e-4f);
  const float v = AcessoTeste::vel_corpo(*b);
  // 4.8 m in 0.1 s would be 48 m/s. Such a jump must not count as walking, so the measure falls
  // instead of rising.
  b->set_position({5.0f, 0, 0});
  AcessoTeste::process_corpo(*b, 0.1f);
  EXPECT_LT(AcessoTeste::vel_corpo(*b), v);
}

TEST_F(Figuras, StoppingInPlaceDropsTheWalkAndTheStepSinceTheLastUpdate) {
  BonecoVesk* b = criatura("humanoid");
  EXPECT_EQ(BonecoVesk().yaw_corpo(), std::nullopt) << "an unbuilt figure faces nowhere";
  b->walking = true;
  AcessoTeste::process_corpo(*b, 0.1f);
  b->set_position({0.2f, 0, 0});
  AcessoTeste::process_corpo(*b, 0.1f);
  ASSERT_GT(AcessoTeste::vel_corpo(*b), 0.0f);
  // Moved again before the stop: the next update must not read that step as speed.
  b->set_position({0.4f, 0, 0});
  b->parar_no_lugar();
  EXPECT_FALSE(b->walking);
  EXPECT_EQ(AcessoTeste::vel_corpo(*b), 0.0f);
  // Without a fresh reference position taken at the stop, this update would see 0.2 m in 0.1 s and
  // read 2 m/s.
  AcessoTeste::process_corpo(*b, 0.1f);
  EXPECT_EQ(AcessoTeste::vel_corpo(*b), 0.0f);
  // An optional without a value never equals a number, so this also proves that a built figure has
  // a facing.
  EXPECT_EQ(b->yaw_corpo(), AcessoTeste::root_rig(*b)->rotation().y);
}

TEST_F(Figuras, HopsLastByTheirSpeedAndMoveTheFigure) {
  // The duration is 0.55 s times the speed factor, held between 0.22 and 0.55: 2.0 would give 1.1
  // and is cut to 0.55, 0.1 would give 0.055 and is raised to 0.22, and 0.5 gives 0.275.
  const std::pair<float, float> casos[] = {{1.0f, 0.55f}, {2.0f, 0.55f}, {0.1f, 0.22f}, {0.5f, 0.275f}};
  for (const auto& [rapido, dur] : casos) {
    SCOPED_TRACE(rapido);
    BonecoVesk* b = criatura("rodent");
    const int antes = b->pulos;
    b->pular_para({1, 0, 0}, rapido);
    EXPECT_EQ(b->pulos, antes + 1);
    EXPECT_NEAR(AcessoTeste::target_yaw(*b), glm::radians(90.0f), 1e-5f);
    float menor = 0, maior = 0, t = 0;
    // The limit of 2 s ends the loop if a hop never finishes, so the test fails on the duration
    // instead of hanging.
    while (b->em_pulo() && t < 2) {
      AcessoTeste::process_corpo(*b, 0.005f);
      t += 0.005f;
      menor = std::min(menor, AcessoTeste::root_rig(*b)->position().y);
      maior = std::max(maior, AcessoTeste::root_rig(*b)->position().y);
    }
    // Time is measured in whole steps of 0.005 s, so the tolerance is a little more than one step.
    EXPECT_NEAR(t, dur, 0.006f);
    EXPECT_LT(menor, -0.01f) << "crouches first";
    EXPECT_NEAR(maior, 0.3f, 0.01f) << "a 1 m hop rises 0.18 + 0.12 m";
    // The travel is on the figure's own position and the arc on the rig's height, so a landing
    // must leave the first at the target and the second at 0.
    EXPECT_EQ(b->position(), eng::Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(AcessoTeste::root_rig(*b)->position().y, 0.0f);
  }
}

TEST_F(Figuras, ShadowShrinksAndFadesInTheAir) {
  BonecoVesk* b = criatura("humanoid");
  b->pular_para({3, 0, 0});
  float menor_escala = 1;
  while (b->em_pulo()) {
    AcessoTeste::process_corpo(*b, 0.005f);
    // A height of 0.5 m counts as full lift, and the crouch below ground is clamped to 0 so it
    // cannot enlarge the shadow. At 0.25 m the lift is 0.5, the scale 0.825 and the transparency
    // 0.25.
    const float lift = std::clamp(AcessoTeste::root_rig(*b)->position().y / 0.5f, 0.0f, 1.0f);
    EXPECT_NEAR(AcessoTeste::sombra(*b)->scale().x, 1 - 0.35f * lift, 1e-5f);
    EXPECT_NEAR(AcessoTeste::sombra(*b)->transparency, 1 - (1 - 0.5f * lift), 1e-5f);
    menor_escala = std::min(menor_escala, AcessoTeste::sombra(*b)->scale().x);
  }
  // The scale falls under 0.8 only above roughly 0.29 m, so this proves that the loop really saw
  // the figure high up; at full lift the scale is 0.65.
  EXPECT_LT(menor_escala, 0.8f);
  EXPECT_GE(menor_escala, 0.65f);
}

TEST_F(Figuras, StandingHeroBlinksAndShiftsItsWeightWithinNineSeconds) {
  BonecoVesk* b = criar("humanoid", true);
  float mais_fechado = 1;
  for (int i = 0; i < 9 * 60; ++i) {
    AcessoTeste::process_corpo(*b, 1.0f / 60);
    // A blink is short and may be over at the last update, so the smallest scale seen is kept.
    mais_fechado = std::min(mais_fechado, AcessoTeste::olhos_pisca(*b)[0]->scale().y);
  }
  EXPECT_GE(b->piscadas, 1);
  EXPECT_GE(b->trocas_de_peso, 1);
  EXPECT_LT(mais_fechado, 0.2f);
  // A negative pisca_t means that no blink is running, and then the eyes must be fully open. If
  // the last update falls inside a blink, the scale is left unchecked.
  EXPECT_FLOAT_EQ(AcessoTeste::olhos_pisca(*b)[0]->scale().y,
                  AcessoTeste::pisca_t(*b) < 0 ? 1.0f : AcessoTeste::olhos_pisca(*b)[0]->scale().y);
  EXPECT_NE(AcessoTeste::body_pivot(*b)->position().x, 0.0f);
}

TEST_F(Figuras, StandingPlayerLooksAtTheCameraWithinFortyFiveDegrees) {
  auto* cam = tree.root()->make_child<eng::Camera3D>("Camera");
  // Yaw 0 faces positive z, so this camera lies about 87 degrees to the side, well past the 45
  // degrees the head may turn.
  cam->set_position({10, 2, 0.5f});
  cam->make_current();
  BonecoVesk* b = criar("humanoid", true);
  // After 3 s of standing the head is still straight; it has turned fully by 5 s.
  passos(b, 3.0f);
  EXPECT_NEAR(b->olhar_yaw_atual(), 0.0f, 1e-3f);
  passos(b, 2.0f);
  EXPECT_NEAR(b->olhar_yaw_atual(), glm::radians(45.0f), 0.01f);
  EXPECT_NEAR(AcessoTeste::head_pivot(*b)->rotation().y, b->olhar_yaw_atual(), 1e-6f);
  // A walking creature looks ahead at once.
  BonecoVesk* c = criatura("humanoid");
  // This point is on the opposite side from the camera, so a negative yaw shows that the given
  // point steers the head.
  c->olhar_para(eng::Vec3(-5, 0, 1));
  passos(c, 1.0f);
  EXPECT_LT(c->olhar_yaw_atual(), -0.5f);
  c->walking = true;
  passos(c, 0.5f);
  EXPECT_NEAR(c->olhar_yaw_atual(), 0.0f, 0.01f);
}

TEST_F(Figuras, KnockbackPushesOutAndSettlesBack) {
  BonecoVesk* b = criatura("humanoid");
  // A push with no horizontal part has no direction to go in and starts nothing; kb_t stays
  // negative, which means no knockback is running.
  b->knockback({0, 1, 0}, 0.5f);
  EXPECT_EQ(b->knockback_offset(), eng::Vec3(0.0f));
  EXPECT_LT(AcessoTeste::kb_t(*b), 0.0f);
  // The vertical part is dropped and the strength of 2.0 is cut to 0.8 m, the offset reached after
  // 0.12 s.
  b->knockback({3, 1, 0}, 2.0f);
  passos(b, 0.12f, 0.01f);
  EXPECT_NEAR(AcessoTeste::root_rig(*b)->position().x, 0.8f, 1e-4f);
  passos(b, 0.15f, 0.01f);
  const float meio = AcessoTeste::root_rig(*b)->position().x;
  EXPECT_GT(meio, 0.05f);
  EXPECT_LT(meio, 0.8f);
  // A second one starts over from the rest place in its own direction.
  b->knockback({0, 0, -1}, 0.4f);
  AcessoTeste::process_corpo(*b, 0.01f);
  EXPECT_NEAR(AcessoTeste::root_rig(*b)->position().x, 0.0f, 1e-6f);
  EXPECT_LT(AcessoTeste::root_rig(*b)->position().z, 0.0f);
  // 0.43 s after the second push it must be over, with the offset at exactly 0 and no remainder
  // left on the rig.
  passos(b, 0.42f, 0.01f);
  EXPECT_EQ(AcessoTeste::root_rig(*b)->position().z, 0.0f);
  EXPECT_EQ(b->knockback_offset(), eng::Vec3(0.0f));
}

TEST_F(Figuras, HitStopFreezesTheBodyButNotTheLabelsOrTheFlash) {
  BonecoVesk* b = criatura("humanoid");
  // The two freezes are kept apart: the call with true sets the body freeze, and the longer plain
  // one extends freeze_t to 0.065 without touching the body's 0.045.
  b->hit_stop(0.045f, true);
  b->hit_stop(0.065f);
  EXPECT_FLOAT_EQ(AcessoTeste::freeze_t(*b), 0.065f);
  EXPECT_FLOAT_EQ(AcessoTeste::freeze_corpo_t(*b), 0.045f);
  EXPECT_TRUE(b->corpo_congelado());
  b->knockback({1, 0, 0}, 0.5f);
  b->flash_white();
  const float vida = AcessoTeste::life_t(*b);
  AcessoTeste::process_corpo(*b, 0.03f);
  EXPECT_TRUE(b->corpo_congelado());
  // 0.05 s have now passed, so the body freeze of 0.045 is used up while the hit-stop of 0.065
  // still has 0.015 left.
  AcessoTeste::process_corpo(*b, 0.02f);
  EXPECT_FALSE(b->corpo_congelado()) << "the body freeze is over";
  EXPECT_TRUE(b->is_frozen());
  EXPECT_FLOAT_EQ(AcessoTeste::life_t(*b), vida);
  EXPECT_EQ(AcessoTeste::root_rig(*b)->position().x, 0.0f) << "the knockback waits for the hit-stop";
  EXPECT_EQ(AcessoTeste::visual_meshes(*b)[0]->material_override, BonecoVesk::material_mescla())
      << "flash ran meanwhile";
  AcessoTeste::process_corpo(*b, 0.02f);
  EXPECT_FALSE(b->is_frozen());
  AcessoTeste::process_corpo(*b, 0.02f);
  EXPECT_GT(AcessoTeste::root_rig(*b)->position().x, 0.0f);
}

TEST_F(Figuras, FlashCalledTwiceStillEndsAfterTwoUpdates) {
  BonecoVesk* b = criatura("spider");
  b->flash_white();
  // By now the meshes already wear the flash material. Storing that as the material to go back to
  // would leave the flash on for good.
  b->flash_white();
  AcessoTeste::process_corpo(*b, 0.01f);
  EXPECT_EQ(AcessoTeste::visual_meshes(*b)[0]->material_override, BonecoVesk::material_flash());
  AcessoTeste::process_corpo(*b, 0.01f);
  for (const auto& m : AcessoTeste::visual_meshes(*b)) EXPECT_EQ(m->material_override, BonecoVesk::material_mescla());
}

TEST_F(Figuras, SwingAndSquashFollowTheirTimings) {
  BonecoVesk* b = criatura("humanoid");
  b->trigger_attack();
  // The arm is drawn back to 0.75 rad at 0.1 s, has swung forward to -1.65 at 0.22 s, and the
  // swing is over by 0.43 s.
  passos(b, 0.1f, 0.01f);
  EXPECT_NEAR(AcessoTeste::arm_r(*b)->rotation().x, 0.75f, 0.01f);
  passos(b, 0.12f, 0.01f);
  EXPECT_NEAR(AcessoTeste::arm_r(*b)->rotation().x, -1.65f, 0.05f);
  passos(b, 0.21f, 0.01f);
  EXPECT_FALSE(b->atacando());
  b->trigger_hit();
  AcessoTeste::process_corpo(*b, 0.04f);
  // A quarter of a 0.16 s squash has passed, so three quarters of the 0.12 widening remain and the
  // scale is 1.09.
  EXPECT_NEAR(AcessoTeste::root_rig(*b)->scale().x, 1 + 0.12f * 0.75f, 1e-4f);
  passos(b, 0.13f, 0.01f);
  EXPECT_EQ(AcessoTeste::root_rig(*b)->scale(), eng::Vec3(1.0f));
  // A figure without a rig casts like it swings.
  b->trigger_cast();
  EXPECT_TRUE(b->atacando());
}

TEST_F(Figuras, TelegraphShowsEyesAndRingUntilTheStrike) {
  BonecoVesk* b = criatura("humanoid");
  b->telegraph(0.0f);
  EXPECT_TRUE(b->em_preparo());
  EXPECT_TRUE(AcessoTeste::olhos(*b)[0]->visible());
  EXPECT_TRUE(AcessoTeste::anel_tel(*b)->visible());
  EXPECT_EQ(AcessoTeste::olho_mat(*b)->albedo, BonecoVesk::COR_OLHO_PREPARO);
  passos(b, 0.1f, 0.01f);
  EXPECT_NEAR(AcessoTeste::body_pivot(*b)->rotation().x, -0.32f, 1e-3f);
  EXPECT_NEAR(AcessoTeste::anel_tel(*b)->scale().x, 0.75f, 1e-3f);
  passos(b, 1.0f, 0.01f);
  EXPECT_TRUE(b->em_preparo()) << "a wind-up holds until the strike";
  b->golpe_snap();
  EXPECT_FALSE(b->em_preparo());
  EXPECT_FALSE(AcessoTeste::anel_tel(*b)->visible());
  EXPECT_FALSE(AcessoTeste::olhos(*b)[0]->visible());
  // The strike enters the swing at 0.1 s, the moment the arm is drawn back furthest, because the
  // wind-up has already replaced the part before it.
  EXPECT_NEAR(AcessoTeste::atk_t(*b), 0.1f, 1e-6f);
}

TEST_F(Figuras, FuryKeepsRedEyesAndARoarEndsNeutral) {
  BonecoVesk* b = criatura("spider");
  b->rugir();
  EXPECT_TRUE(b->furia);
  EXPECT_EQ(AcessoTeste::olho_mat(*b)->albedo, BonecoVesk::COR_OLHO_FURIA);
  passos(b, 0.4f, 0.01f);
  EXPECT_LT(AcessoTeste::head_pivot(*b)->rotation().x, -0.4f);
  passos(b, 0.45f, 0.01f);
  EXPECT_EQ(AcessoTeste::head_pivot(*b)->rotation(), eng::Vec3(0.0f));
  EXPECT_EQ(AcessoTeste::body_pivot(*b)->rotation(), eng::Vec3(0.0f));
  b->telegraph(0.3f);
  // Fury outranks the wind-up: the eyes keep their fury colour through a telegraph, and the end of
  // the strike does not put them out.
  EXPECT_EQ(AcessoTeste::olho_mat(*b)->albedo, BonecoVesk::COR_OLHO_FURIA);
  b->golpe_snap();
  EXPECT_TRUE(AcessoTeste::olhos(*b)[0]->visible()) << "fury keeps the eyes lit";
  b->sair_da_furia();
  EXPECT_FALSE(AcessoTeste::olhos(*b)[0]->visible());
  EXPECT_EQ(AcessoTeste::olho_mat(*b)->albedo, BonecoVesk::COR_OLHO_PREPARO);
}

TEST_F(Figuras, DeathMidWindUpEndsTheWindUpAndReturnsNoClipTime) {
  BonecoVesk* b = criatura("spider");
  b->telegraph(0.8f);
  passos(b, 0.3f);
  // A wind-up forces an update every frame. This step is run by hand to set forcado, and again
  // after the death to see it cleared.
  AcessoTeste::passo_espacado(*b, 1, 0.016f);
  EXPECT_TRUE(AcessoTeste::forcado(*b));
  EXPECT_FLOAT_EQ(b->morte_monstro(), 0.0f);
  EXPECT_FALSE(b->em_preparo());
  EXPECT_FALSE(AcessoTeste::anel_tel(*b)->visible());
  EXPECT_EQ(AcessoTeste::body_pivot(*b)->rotation(), eng::Vec3(0.0f));
  AcessoTeste::passo_espacado(*b, 2, 0.016f);
  EXPECT_FALSE(AcessoTeste::forcado(*b)) << "no longer forced to every frame";
  EXPECT_FALSE(b->animar_morte());
}

TEST_F(Figuras, SpotHopJumpsAndPlayersShowNoEyesOrRing) {
  BonecoVesk* b = criatura("insect");
  b->alerta();
  passos(b, 0.15f, 0.005f);
  // The hop peaks at 0.22 m after 0.15 s and is over by 0.35 s, when spot_t is negative again.
  EXPECT_NEAR(AcessoTeste::root_rig(*b)->position().y, 0.22f, 0.005f);
  passos(b, 0.2f, 0.005f);
  EXPECT_LT(AcessoTeste::spot_t(*b), 0.0f);
  BonecoVesk* p = criar("humanoid", true);
  p->telegraph(0.2f);
  p->rugir();
  // A player has neither eye pieces nor ring, so telegraph and rugir must cope with an empty list
  // and a null ring.
  EXPECT_TRUE(AcessoTeste::olhos(*p).empty());
  EXPECT_EQ(AcessoTeste::anel_tel(*p), nullptr);
  passos(p, 0.1f);
  EXPECT_LT(AcessoTeste::body_pivot(*p)->rotation().x, 0.0f) << "the pose still runs";
}
