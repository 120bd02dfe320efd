#include "engine/core/random.h"

#include <gtest/gtest.h>

TEST(Pcg32, MatchesTheReferenceSequence) {
  eng::Pcg32 rng(42u, 54u);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(rng.next_u32(), e);
}

TEST(Pcg32, SeedingRepeatsAndRangesHold) {
  eng::Pcg32 a(1234), b(1234), c(1235);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());
  EXPECT_NE(a.next_u32(), c.next_u32());
  int seen[7] = {};
  for (int i = 0; i < 7000; ++i) {
    int64_t v = a.randi_range(3, -3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    ++seen[v + 3];
    double f = a.randf();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    double g = a.randf_range(2.0, 5.0);
    ASSERT_GE(g, 2.0);
    ASSERT_LT(g, 5.0);
  }
  for (int n : seen) EXPECT_GT(n, 800);  // every value drawn, roughly evenly
  EXPECT_EQ(a.randi_range(5, 5), 5);
}

// Seeded runs (sounds, figures, birds) must draw as they did with the double range cast by hand:
// the same value rounded once, and one draw per call so later draws stay in step.
TEST(Pcg32, FloatRangeIsTheDoubleDrawRoundedOnce) {
  const struct {
    double lo, hi;
  } faixas[] = {{0.9f, 1.1f}, {0.16, 0.24}, {-2, 2}, {5.0, 11.0}, {2500, 4200}, {1.0, -1.0}};
  for (const auto& f : faixas) {
    eng::Pcg32 a(77), b(77);
    for (int i = 0; i < 200; ++i) {
      const float v = a.randf_range_f(f.lo, f.hi);
      ASSERT_EQ(v, float(b.randf_range(f.lo, f.hi))) << f.lo << ".." << f.hi << " draw " << i;
    }
    EXPECT_EQ(a.next_u32(), b.next_u32()) << f.lo << ".." << f.hi;
  }
}

TEST(StringHash, IsFixed) {
  EXPECT_EQ(eng::string_hash(""), 5381u);
  EXPECT_EQ(eng::string_hash("a"), 177670u);
  EXPECT_EQ(eng::string_hash("grama"), eng::string_hash("grama"));
  EXPECT_NE(eng::string_hash("grama"), eng::string_hash("areia"));
}
