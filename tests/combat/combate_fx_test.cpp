// Blow presentation: impact timing, the effects by result, projectiles and bursts.
#include "engine/render/light3d.h"
#include "engine/render/particles3d.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

// Plays blows between two recording figures and checks what they were asked to do. Nothing
// advances on its own: time moves only when a test calls process_frame, so a delay is measured by
// counting frames. Effects are hung under efeitos, and camera shakes arrive in tremores as a
// direction and a strength.
class Fx : public ::testing::Test {
 protected:
  void SetUp() override {
    efeitos = arvore.root()->make_child<eng::Node3D>("Atores");
    fx = arvore.root()->make_child<CombateFx>();
    heroi = std::make_shared<FiguraFalsa>(DadosFigura{"Heroi", "humanoid", {}, {}, true, false, "paladin", 1, 150});
    mob = std::make_shared<FiguraFalsa>(DadosFigura{"Rat", "quadruped", {}, {}, false, false, "novato", 1, 40, 309});
    mob->pos = {3.0f, 0.0f, 0.0f};
    fx->setup(nullptr, [this](eng::Vec3 d, float a) { tremores.push_back({d, a}); }, heroi, efeitos);
  }
  // Frames of 10 ms until the callback ran; the time it took, or -1.
  double impacto(std::shared_ptr<FiguraFalsa> de, std::shared_ptr<FiguraFalsa> em, const std::string& res, int dmg,
                 const std::string& proj) {
    bool feito = false;
    fx->golpe(de, em, res, dmg, proj, [&] { feito = true; });
    // The flag is first read after one frame, so a callback that runs inside golpe itself still
    // reports 0.01. The loop gives up after 200 frames, which is 2 seconds.
    for (int i = 1; i <= 200; ++i) {
      arvore.process_frame(0.01);
      if (feito) return i * 0.01;
    }
    return -1.0;
  }

  // The tree made efeitos and fx as children of its root; the raw pointers here only borrow them.
  eng::SceneTree arvore;
  eng::Node3D* efeitos = nullptr;
  CombateFx* fx = nullptr;
  std::shared_ptr<FiguraFalsa> heroi, mob;
  std::vector<std::pair<eng::Vec3, float>> tremores;
};

TEST_F(Fx, AMeleeBlowLandsAfterTheSnapOrSoonerWhenTheSwingRuns) {
  // The tolerance is one 10 ms frame plus a little for rounding, because a delay can only end on a
  // frame boundary.
  EXPECT_NEAR(impacto(heroi, mob, "hit", 5, ""), 0.15, 0.011);
  EXPECT_EQ(heroi->conta("ataque"), 1);
  heroi->swing = true;
  EXPECT_NEAR(impacto(heroi, mob, "hit", 5, ""), 0.06, 0.011);
  // The count is still 1 after the second blow: a swing that is already running is not started
  // again, and the impact comes at 0.06 s instead of 0.15 s.
  EXPECT_EQ(heroi->conta("ataque"), 1);
}

TEST_F(Fx, AProjectileFliesItsDistanceTimeAfterTheLaunchDelay) {
  struct Caso {
    float dist;
    double voo;
  };
  // Flight time is bounded at both ends. The 5 unit shot takes 0.055 s per unit; at that rate 2
  // units would take 0.11 s and 10 units 0.55 s, but 0.16 s and 0.42 s are expected.
  for (const Caso& c : {Caso{2.0f, 0.16}, Caso{10.0f, 0.42}, Caso{5.0f, 0.275}}) {
    SCOPED_TRACE(c.dist);
    EXPECT_NEAR(CombateFx::tempo_voo(c.dist), c.voo, 1e-9);
    mob->pos = heroi->pos + eng::Vec3(c.dist, 0.6f, 0.0f);
    // The launch delay of 0.1 s comes before the flight, and the tolerance is two frames where the
    // melee test allows one.
    EXPECT_NEAR(impacto(heroi, mob, "hit", 5, "arrow"), 0.1 + c.voo, 0.021);
  }
  EXPECT_EQ(fx->projeteis_lancados, 3);
  EXPECT_FLOAT_EQ(CombateFx::altura_arco("arrow", 10.0f), 0.9f);
  EXPECT_FLOAT_EQ(CombateFx::altura_arco("magia_fogo", 10.0f), 0.35f);
  EXPECT_FLOAT_EQ(CombateFx::altura_arco("spear", 0.5f), 0.15f);
}

TEST_F(Fx, EachResultCountsAndShowsItsOwnFeedback) {
  // Damage 4 is passed with each result, yet only the hits may show it; a miss and a block show
  // their word.
  for (const char* r : {"miss", "block", "hit", "hit"}) impacto(heroi, mob, r, 4, "arrow");
  EXPECT_EQ(fx->impactos["miss"], 1);
  EXPECT_EQ(fx->impactos["block"], 1);
  EXPECT_EQ(fx->impactos["hit"], 2);
  EXPECT_EQ(mob->textos, (std::vector<std::string>{"errou", "bloqueou", "-4", "-4"}));
  // The last number of hit_stop follows the role in the blow: 0 for the figure that is struck, 1
  // for the one that strikes.
  EXPECT_EQ(mob->conta("hit_stop 0.045 0"), 1);
  EXPECT_EQ(heroi->conta("hit_stop 0.045 1"), 1);
  EXPECT_EQ(mob->conta("hit_stop 0.065 0"), 2);
  EXPECT_EQ(heroi->conta("hit_stop 0.065 1"), 2);
  EXPECT_EQ(mob->conta("flash"), 2);
  EXPECT_EQ(mob->conta("knockback 0.15"), 1);
  // The miss shakes nothing, so the first entry is the block's and the other two are the hits'.
  // The direction is the unit vector from the hero to the mob, which stands on +X.
  ASSERT_EQ(tremores.size(), 3u);
  EXPECT_FLOAT_EQ(tremores[0].second, 0.05f);
  EXPECT_EQ(tremores[0].first, eng::Vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(Fx, StrengthGrowsWithTheShareOfMaximumHp) {
  struct Caso {
    int dmg;
    const char* empurrao;
    float tremor;
  };
  // The mob has 40 hit points at most. A blow of 4 is a tenth of that and lands 30 per cent up
  // both ranges: 0.30 + 0.3 * 0.50 = 0.45 and 0.06 + 0.3 * 0.08 = 0.084. Blows of 20 and 40 give
  // the same values, so the top is reached by half the maximum.
  const Caso casos[] = {{0, "knockback 0.30", 0.06f}, {20, "knockback 0.80", 0.14f}, {40, "knockback 0.80", 0.14f},
                        {4, "knockback 0.45", 0.084f}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dmg);
    mob->chamadas.clear();
    tremores.clear();
    impacto(heroi, mob, "hit", c.dmg, "");
    EXPECT_EQ(mob->conta(c.empurrao), 1);
    EXPECT_EQ(mob->textos.back(), "-" + std::to_string(c.dmg));
    ASSERT_EQ(tremores.size(), 1u);
    EXPECT_NEAR(tremores[0].second, c.tremor, 1e-5);
  }
}

TEST_F(Fx, AnAttackerFreedMidFlightStillLandsAlongPlusZ) {
  bool feito = false;
  fx->golpe(heroi, mob, "hit", 5, "arrow", [&] { feito = true; });
  // The target is 3 units away, a flight of about 0.165 s after the 0.1 s delay, so at 0.15 s the
  // arrow is in the air.
  arvore.process_frame(0.15);
  heroi->vivo = false;
  for (int i = 0; i < 60; ++i) arvore.process_frame(0.01);
  EXPECT_TRUE(feito);
  // The push would be along +X if the attacker's position were still used; +Z is the fallback
  // direction.
  EXPECT_EQ(mob->empurrao, eng::Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(Fx, MissingOrHiddenTargetsRunTheCallbackOnceWithoutEffects) {
  int chamadas = 0;
  auto contar = [&] { ++chamadas; };
  mob->vivo = false;
  fx->golpe(heroi, mob, "hit", 5, "", contar);
  // No frame has run yet, so for a dead target the callback must come from inside golpe. Callers
  // can rely on being called back even when there is nothing to hit.
  EXPECT_EQ(chamadas, 1);
  mob->vivo = true;
  mob->arvore = false;  // on another floor
  fx->golpe(heroi, mob, "hit", 5, "", contar);
  for (int i = 0; i < 30; ++i) arvore.process_frame(0.01);
  EXPECT_EQ(chamadas, 2);
  // A target outside the tree still counts as an impact, but gets no text and no push.
  EXPECT_EQ(fx->impactos["hit"], 1);
  EXPECT_TRUE(mob->textos.empty());
  EXPECT_EQ(mob->conta("knockback"), 0);
  fx->golpe(heroi, nullptr, "hit", 5, "", contar);
  EXPECT_EQ(chamadas, 3);
}

TEST_F(Fx, TheDamageNumberOnTheHeroIsTheHerosOwnColour) {
  impacto(mob, heroi, "hit", 3, "");
  EXPECT_EQ(heroi->textos.back(), "-3");
  EXPECT_EQ(heroi->conta("hit_stop 0.065 0"), 1);
  EXPECT_EQ(mob->conta("hit_stop 0.065 1"), 1);
}

TEST_F(Fx, ResultRollsAndTargetLooksFollowTheirTables) {
  eng::Pcg32 rng(3);
  // Chances of 0 and 1 leave nothing to luck, so the seed does not matter. The miss chance comes
  // first, then the block chance.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(CombateFx::sortear_resultado(rng, 0.0, 0.0), "hit");
    EXPECT_EQ(CombateFx::sortear_resultado(rng, 1.0, 0.0), "miss");
    EXPECT_EQ(CombateFx::sortear_resultado(rng, 0.0, 1.0), "block");
  }
  struct Caso {
    const char* shape;
    const char* material;
    eng::Color sangue;
  };
  const Caso casos[] = {{"skeleton", "osso", {0.9f, 0.88f, 0.78f}},
                        {"spider", "madeira", {0.45f, 0.8f, 0.2f}},
                        {"insect", "madeira", {0.45f, 0.8f, 0.2f}},
                        {"blob", "carne", {0.4f, 0.75f, 0.95f}},
                        {"humanoid", "carne", {0.78f, 0.06f, 0.08f}}};
  for (const Caso& c : casos) {
    FiguraFalsa f(DadosFigura{"x", c.shape});
    EXPECT_EQ(CombateFx::material_do_alvo(f), c.material);
    EXPECT_EQ(CombateFx::cor_sangue(f), c.sangue);
  }
  EXPECT_EQ(CombateFx::projetil_de("paladin"), "arrow");
  EXPECT_EQ(CombateFx::projetil_de("druid"), "magia_natureza");
  EXPECT_EQ(CombateFx::projetil_de("sorcerer"), "magia_fogo");
  EXPECT_EQ(CombateFx::projetil_de("knight"), "");
}

TEST_F(Fx, ABurstIsAOneShotEmitterFreedAfterItsLife) {
  fx->estouro({1, 2, 3}, {1, 0, 0}, {1, 0, 0}, 16, 2.6f, 0.5f, 0.06f);
  auto* p = dynamic_cast<eng::Particles3D*>(efeitos->find_child("FxBurst"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->amount, 16);
  EXPECT_FLOAT_EQ(p->explosiveness, 0.95f);
  EXPECT_FLOAT_EQ(p->initial_velocity_min, 0.55f * 2.6f);
  EXPECT_FLOAT_EQ(p->gravity.y, -7.5f);
  // The vector passed in is horizontal, yet the emitter's direction must rise and keep unit
  // length.
  EXPECT_NEAR(glm::length(p->direction), 1.0f, 1e-5);
  EXPECT_GT(p->direction.y, 0.0f);
  EXPECT_NEAR(p->scale_curve.front(), 1.0f, 1e-6);
  EXPECT_NEAR(p->scale_curve.back(), 0.1f, 1e-6);
  // The particles live 0.5 s, but the node must still exist at 0.6 s and be gone by 0.8 s: it is
  // freed a margin after its life.
  for (int i = 0; i < 60; ++i) arvore.process_frame(0.01);
  EXPECT_NE(efeitos->find_child("FxBurst"), nullptr);
  for (int i = 0; i < 20; ++i) arvore.process_frame(0.01);
  EXPECT_EQ(efeitos->find_child("FxBurst"), nullptr);
}

TEST_F(Fx, ProjectileModelsTakeTheirKindsShape) {
  auto flecha = fx->modelo_projetil("arrow");
  EXPECT_EQ(flecha->name(), "Projetil_arrow");
  EXPECT_EQ(flecha->child_count(), 3u);
  auto lanca = fx->modelo_projetil("spear");
  EXPECT_EQ(lanca->child_count(), 2u);
  // An unknown kind such as "outra" falls back to the glowing ball.
  for (const char* bola : {"magia_fogo", "magia_gelo", "outra"}) {
    auto b = fx->modelo_projetil(bola);
    auto* luz = dynamic_cast<eng::OmniLight3D*>(b->find_child("Luz"));
    ASSERT_NE(luz, nullptr);
    EXPECT_FLOAT_EQ(luz->range, 2.5f);
  }
  auto fogo = fx->modelo_projetil("magia_fogo");
  EXPECT_EQ(dynamic_cast<eng::OmniLight3D*>(fogo->find_child("Luz"))->color, eng::Color(1.0f, 0.45f, 0.1f));
}

TEST_F(Fx, ThePoisonPuffShowsOnlyOverAVisibleFigure) {
  heroi->vis = false;
  fx->nuvem_veneno(heroi.get());
  EXPECT_EQ(efeitos->child_count(), 0u);
  heroi->vis = true;
  fx->nuvem_veneno(heroi.get());
  auto* p = dynamic_cast<eng::Particles3D*>(efeitos->find_child("FxBurst"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->amount, 10);
  EXPECT_FLOAT_EQ(p->position().y, 0.9f);
}

}  // namespace
}  // namespace combate_teste
