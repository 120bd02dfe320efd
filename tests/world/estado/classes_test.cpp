/*
 * Pins the numbers of the class rules: starting data, damage taken, attack multipliers, the
 * druid's echo and healing. Two rules carry state from call to call in statics of Classes:
 * dano_recebido builds the knight's firmeza, which mult_ataque spends, and mult_ataque counts the
 * sorcerer's hits per creature in brasas. The order of calls within a test is therefore part of
 * what is checked.
 */
#include "src/world/classes.h"

#include <gtest/gtest.h>

namespace {

class ClassesTeste : public ::testing::Test {
 protected:
  // Both statics outlive a test, so without this reset the stacks or hit counts left by one test
  // would change the multipliers in the next.
  void SetUp() override {
    Classes::firmeza = 0;
    Classes::brasas.clear();
  }
};

}  // namespace

TEST_F(ClassesTeste, TableAndLookups) {
  for (auto voc : Classes::ORDEM) {
    EXPECT_TRUE(Classes::valida(voc)) << voc;
    const auto& d = Classes::dados(voc);
    EXPECT_FALSE(d.nome.empty()) << voc;
    EXPECT_EQ(d.magias.back(), "cura_leve") << voc;
    EXPECT_EQ(d.kit.front().first, "right_hand") << voc;
  }
  // An unknown class is no error: dados gives an entry with empty fields, and nome falls back to
  // the key with a capital first letter.
  EXPECT_FALSE(Classes::valida("novato"));
  EXPECT_TRUE(Classes::dados("novato").nome.empty());
  EXPECT_TRUE(Classes::dados("novato").kit.empty());
  EXPECT_EQ(Classes::nome("druid"), "Vidente");
  EXPECT_EQ(Classes::nome("novato"), "Novato");
  const auto& p = Classes::dados("paladin");
  EXPECT_EQ(p.hp, 165);
  EXPECT_EQ(p.mana, 60);
  EXPECT_EQ(p.kit.back(), (std::pair<std::string, int>{"ammo", 2544}));
  EXPECT_EQ(p.extras, (std::vector<std::pair<int, int>>{{2544, 200}}));
  EXPECT_EQ(Classes::dados("knight").kit.size(), 6u);
}

TEST_F(ClassesTeste, DamageTaken) {
  // A blow of 1 still costs 1, while a blow of 0 stays 0. A blow of 20 is cut by a quarter to 15.
  EXPECT_EQ(Classes::dano_recebido("druid", 1), 1);
  EXPECT_EQ(Classes::dano_recebido("druid", 0), 0);
  EXPECT_EQ(Classes::dano_recebido("sorcerer", 20), 15);
  EXPECT_EQ(Classes::firmeza, 0);
  // The knight's stacks: each blow softens the next, up to 30 %.
  std::vector<int> levados;
  for (int i = 0; i < 8; ++i) levados.push_back(Classes::dano_recebido("knight", 20));
  // The values fit 15 x (1 - 0.06 x stacks), rounded: 14.1, 13.2, 12.3, 11.4, then 10.5 up to 11.
  // The stacks stop at 5, so later blows stay at 11.
  EXPECT_EQ(levados, (std::vector<int>{15, 14, 13, 12, 11, 11, 11, 11}));
  EXPECT_EQ(Classes::firmeza, 5);
  EXPECT_EQ(Classes::dano_recebido("knight", 0), 0);
  EXPECT_EQ(Classes::firmeza, 5);
}

TEST_F(ClassesTeste, KnightStacksAreSpentByTheNextBasicAttack) {
  Classes::firmeza = 5;
  // The last argument marks a basic attack. With false the stacks neither help nor get spent; with
  // true all five go at once, each adding 0.2 to the factor.
  auto magia = Classes::mult_ataque("knight", 1, 0, false);
  EXPECT_DOUBLE_EQ(magia.mult, 1.0);
  EXPECT_EQ(Classes::firmeza, 5);
  auto a = Classes::mult_ataque("knight", 1, 0, true);
  EXPECT_DOUBLE_EQ(a.mult, 2.0);
  EXPECT_EQ(a.texto, "REVIDE x5");
  EXPECT_EQ(Classes::firmeza, 0);
  auto b = Classes::mult_ataque("knight", 1, 0, true);
  EXPECT_DOUBLE_EQ(b.mult, 1.0);
  EXPECT_EQ(b.texto, "");
  Classes::dano_recebido("knight", 20);
  EXPECT_EQ(Classes::firmeza, 1);
}

TEST_F(ClassesTeste, PaladinFactorGrowsWithDistance) {
  // Up to distance 1 the factor is 0.7. From 2 on it is 1 + 0.12 x distance, with the distance
  // capped at 4, so 10 gives the same 1.48 as 4.
  struct Caso {
    int dist;
    double mult;
    const char* texto;
  } casos[] = {{0, 0.7, ""}, {1, 0.7, ""}, {2, 1.24, ""}, {3, 1.36, ""}, {4, 1.48, "OLHO FRIO"},
               {10, 1.48, "OLHO FRIO"}};
  for (const Caso& c : casos) {
    for (bool basico : {true, false}) {
      auto a = Classes::mult_ataque("paladin", c.dist, 0, basico);
      EXPECT_NEAR(a.mult, c.mult, 1e-9) << c.dist;
      EXPECT_EQ(a.texto, c.texto) << c.dist;
    }
  }
  auto outro = Classes::mult_ataque("druid", 9, 0, true);
  EXPECT_DOUBLE_EQ(outro.mult, 1.0);
  EXPECT_EQ(outro.texto, "");
}

TEST_F(ClassesTeste, SorcererThirdHitExplodesPerCreature) {
  std::vector<double> mults;
  for (int i = 0; i < 4; ++i) {
    mults.push_back(Classes::mult_ataque("sorcerer", 3, 7, i % 2 == 0).mult);
    // A hit on creature 8 between two hits on 7 must not advance or reset the count of 7.
    if (i == 0) Classes::mult_ataque("sorcerer", 3, 8, true);  // another creature
  }
  // Basic and other attacks both count. The third hit doubles and clears the count, so the fourth
  // starts again at 1.
  EXPECT_EQ(mults, (std::vector<double>{1.0, 1.0, 2.0, 1.0}));
  EXPECT_EQ(Classes::brasas.at(7), 1);
  EXPECT_EQ(Classes::brasas.at(8), 1);
  Classes::mult_ataque("sorcerer", 3, 8, true);
  auto explosao = Classes::mult_ataque("sorcerer", 3, 8, false);
  EXPECT_EQ(explosao.texto, "EXPLOSAO!");
  // The explosion erases the entry instead of leaving a zero, which lets the map become empty
  // below.
  EXPECT_EQ(Classes::brasas.count(8), 0u);
  Classes::esquecer_mob(7);
  EXPECT_TRUE(Classes::brasas.empty());
}

TEST_F(ClassesTeste, DruidEchoAndHealing) {
  // Distance 5 is the last one inside the echo's reach; 6 already gives nothing.
  auto perto = Classes::eco("druid", 5, 150, 110);
  EXPECT_EQ(perto.hp, 12);
  EXPECT_EQ(perto.mana, 14);
  for (int dist : {6, 99}) {
    auto longe = Classes::eco("druid", dist, 150, 110);
    EXPECT_EQ(longe.hp, 0);
    EXPECT_EQ(longe.mana, 0);
  }
  EXPECT_EQ(Classes::eco("knight", 1, 150, 110).hp, 0);
  EXPECT_DOUBLE_EQ(Classes::mult_cura("druid"), 1.3);
  EXPECT_DOUBLE_EQ(Classes::mult_cura("sorcerer"), 1.0);
}
