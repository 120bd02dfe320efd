// Blows on creatures: results, weakness, death with its timer and notifications.
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

// Fixture with the hero beside one rat. The blow signal, the death signal and the kill handler all
// write to ordem, so a test can check what was announced and in which order. The expected texts
// rely on the rat having index 0.
class Dano : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    com_heroi(O);
    rato = criatura(309, {O.x + 1, O.y, 7});
    bots->golpe_em_mob.connect([this](int i, int dano, FiguraCombate*, const std::string& res, bool morreu) {
      ordem.push_back(eng::format("golpe %d %d %s %d", i, dano, res.c_str(), int(morreu)));
    });
    bots->monster_died.connect([this](int i) { ordem.push_back(eng::format("morreu %d", i)); });
  }
  // Attaches the effects. With them the figure shows a blow at its contact, without them at once,
  // so a test that is about the delay calls this before striking.
  void com_fx() {
    fx = arvore.root()->make_child<CombateFx>();
    fx->setup(nullptr, {}, heroi_fig, nullptr);
    bots->fx = fx;
  }
  // Returns the handler passed to damage_mob for a kill; it logs the experience and the name into
  // the same list as the signals.
  BotsVida::Matou anotar() {
    return [this](int xp, const std::string& nome, eng::Vec3i) { ordem.push_back(eng::format("kill %d %s", xp, nome.c_str())); };
  }

  int rato = -1;
  CombateFx* fx = nullptr;
  std::vector<std::string> ordem;
};

TEST_F(Dano, AWeaknessMultipliesHitsOfItsKindByOneAndAHalf) {
  struct Caso {
    std::string tipo;
    int dmg, dano, fraquezas;
  };
  // The factor is 1.5 and halves round up: 7 gives 10.5, so 11, and 5 gives 7.5, so 8. A blow of
  // no kind or of another kind keeps its damage.
  const Caso casos[] = {{"melee", 7, 11, 1}, {"melee", 5, 8, 1}, {"", 7, 7, 0}, {"", 5, 5, 0}, {"ranged", 7, 7, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo + " " + std::to_string(c.dmg));
    // HP goes back to 40 before each blow so that the loss can be read directly and the rat never
    // dies.
    mob(rato).hp = 40;
    bots->stats_area["fraquezas"] = 0;
    bots->damage_mob(rato, c.dmg, heroi_fig, {}, "", "hit", c.tipo);
    EXPECT_EQ(mob(rato).hp, 40 - c.dano);
    EXPECT_EQ(bots->stats_area["fraquezas"], c.fraquezas);
    EXPECT_EQ(fig(rato).textos.empty() ? "" : fig(rato).textos.back(), c.fraquezas ? "Fraqueza!" : "");
    fig(rato).textos.clear();
  }
}

TEST_F(Dano, AMissOrBlockDealsNothingYetRecordsTheAttackerAndRunsTheBossCheck) {
  // A boss phase met at full HP passes only if the check runs after a blow that dealt nothing.
  AcessoTeste::creature_defs(mapa)[309].set("boss", eng::Dict{{"phases", eng::Array{eng::Dict{{"at", 1.0}}}}});
  for (const char* res : {"miss", "block"}) {
    // The 30 points and the matching kind are passed on purpose: neither the damage nor the
    // weakness may count when the blow does not land.
    EXPECT_FALSE(bots->damage_mob(rato, 30, heroi_fig, {}, "", res, "melee"));
    EXPECT_EQ(mob(rato).hp, 40);
  }
  EXPECT_EQ(mob(rato).last_attacker, heroi_fig);
  EXPECT_EQ(bots->stats_area["fraquezas"], 0);
  // Full HP already meets the phase at 1.0, and the second blow does not pass it again.
  EXPECT_EQ(mob(rato).fase_boss, 1);
  EXPECT_EQ(ordem, (std::vector<std::string>{"golpe 0 0 miss 0", "golpe 0 0 block 0"}));
}

TEST_F(Dano, WithoutEffectsAnUnrolledBlowHitsAndShowsAtOnce) {
  // Twenty in a row, because under the rolled odds a single hit proves little: at 0.78 each,
  // twenty straight hits would come up in under one run in a hundred.
  for (int i = 0; i < 20; ++i) {
    mob(rato).hp = 40;
    bots->damage_mob(rato, 1, heroi_fig);
    EXPECT_EQ(mob(rato).hp, 39);
  }
  EXPECT_EQ(fig(rato).conta("set_hp 39"), 20);
  EXPECT_EQ(fig(rato).conta("hit"), 20);
  EXPECT_EQ(heroi_fig->conta("ataque"), 20);
}

TEST_F(Dano, AKillCallsTheHandlerThenNotifiesAndOnlyLaterShowsTheDeath) {
  com_fx();
  // With contact at 0.15 s and a clip of 1.4 s, the corpse is due at 1.55 s. The waits below stop
  // at 0.2, 1.5 and 1.6 s, one just before that moment and one just after.
  fig(rato).clip_morte = 1.4f;
  EXPECT_TRUE(bots->damage_mob(rato, 40, heroi_fig, anotar(), "", "hit"));
  EXPECT_TRUE(mob(rato).dead);
  EXPECT_EQ(mob(rato).respawn_t, 45.0);  // the run-time spawn's own time
  // The handler runs before the signal, and the death notice is not there yet because it waits for
  // the end of the clip.
  EXPECT_EQ(ordem, (std::vector<std::string>{"kill 10 Rat", "golpe 0 40 hit 1"}));
  EXPECT_EQ(fig(rato).conta("set_hp"), 0);
  // A blow on the dead rat is refused and adds nothing to ordem, which still has two entries
  // further down.
  EXPECT_FALSE(bots->damage_mob(rato, 40, heroi_fig, anotar(), "", "hit"));

  rodar(0.2);  // the melee contact comes 0.15 s after the swing starts
  EXPECT_EQ(fig(rato).conta("set_hp 0"), 1);
  EXPECT_EQ(fig(rato).conta("morte"), 1);
  EXPECT_EQ(heroi_fig->textos.back(), "+10 XP");
  EXPECT_TRUE(fig(rato).vis);
  rodar(1.3);
  EXPECT_EQ(ordem.size(), 2u);
  rodar(0.1);
  EXPECT_EQ(ordem.back(), "morreu 0");
  EXPECT_FALSE(fig(rato).vis);
}

TEST_F(Dano, TheDeathTimerHoldsWhileThePauseLasts) {
  fig(rato).clip_morte = 1.4f;
  bots->damage_mob(rato, 40, heroi_fig, {}, "", "hit");
  arvore.set_paused(true);
  // Four seconds of paused frames, well over the clip of 1.4 s, must not bring the notice. The 45
  // frames after the pause are 1.5 s, just enough for the whole clip.
  for (int i = 0; i < 120; ++i) arvore.process_frame(1.0 / 30.0);
  EXPECT_EQ(ordem.size(), 1u);
  arvore.set_paused(false);
  for (int i = 0; i < 45; ++i) arvore.process_frame(1.0 / 30.0);
  EXPECT_EQ(ordem.back(), "morreu 0");
}

TEST_F(Dano, WithoutADeathClipTheCorpseComesAtTheImpact) {
  // Without a spawn entry there is no respawn time of its own, so the default of 35 s applies
  // instead of 45.
  mob(rato).spawn = eng::Dict{};
  bots->damage_mob(rato, 40, heroi_fig, {}, "", "hit");
  EXPECT_EQ(mob(rato).respawn_t, 35.0);
  EXPECT_EQ(ordem.back(), "morreu 0");
  EXPECT_FALSE(fig(rato).vis);
}

TEST_F(Dano, ARespawnQuickerThanTheDeathClipStillSendsTheCorpseOnce) {
  fig(rato).clip_morte = 2.0f;
  // The respawn at 0.5 s overtakes the clip of 2 s, so the corpse has to be announced at the
  // respawn at the latest.
  mob(rato).spawn.set("respawn_time", 0.5);
  bots->damage_mob(rato, 40, heroi_fig, {}, "", "hit");
  rodar(0.6);
  EXPECT_FALSE(mob(rato).dead);
  EXPECT_EQ(ordem.back(), "morreu 0");
  // Runs past the original end of the clip, where a leftover timer would announce a second corpse
  // or hide the living figure.
  rodar(2.0);
  EXPECT_EQ(std::count(ordem.begin(), ordem.end(), "morreu 0"), 1);
  EXPECT_TRUE(fig(rato).vis);
}

TEST_F(Dano, AFigureFreedBeforeTheImpactChangesNothingButTheOutcomeStands) {
  com_fx();
  bots->damage_mob(rato, 40, heroi_fig, {}, "", "hit");
  // Makes the fake figure report itself gone between the swing and the contact. The record was
  // settled by the blow, so the rat stays dead, but nothing is shown and no death notice follows.
  fig(rato).vivo = false;
  rodar(0.5);
  EXPECT_TRUE(mob(rato).dead);
  EXPECT_EQ(fig(rato).conta("set_hp"), 0);
  EXPECT_EQ(ordem.size(), 1u);
}

TEST_F(Dano, ABadIndexOrADeadRecordIsIgnored) {
  EXPECT_FALSE(bots->damage_mob(-1, 5, heroi_fig));
  EXPECT_FALSE(bots->damage_mob(99, 5, heroi_fig));
  mob(rato).dead = true;
  EXPECT_FALSE(bots->damage_mob(rato, 5, heroi_fig));
  EXPECT_TRUE(ordem.empty());
}

TEST_F(Dano, RolledResultsFollowTheDefaultOdds) {
  // Without effects an unrolled blow always hits, so the odds can be measured only with them
  // attached.
  com_fx();
  std::map<std::string, int> n;
  bots->golpe_em_mob.connect([&](int, int, FiguraCombate*, const std::string& res, bool) { ++n[res]; });
  for (int i = 0; i < 4000; ++i) {
    // Keeps the rat alive through all the blows, since a dead record would ignore them and send no
    // result.
    mob(rato).hp = 40;
    bots->damage_mob(rato, 1, heroi_fig);
  }
  // Over 4000 blows a share strays by about 0.007 at most in a typical run, so a margin of 0.02 is
  // about three times that.
  EXPECT_NEAR(n["miss"] / 4000.0, 0.12, 0.02);
  EXPECT_NEAR(n["block"] / 4000.0, 0.10, 0.02);
  EXPECT_NEAR(n["hit"] / 4000.0, 0.78, 0.02);
}

}  // namespace
}  // namespace combate_teste
