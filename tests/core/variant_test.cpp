/*
 * Fixes the sharing and conversion rules of the dynamic value types. Copying a Dict copies a
 * handle to one record, so a change through one copy shows in the others, while duplicate makes a
 * separate record. Typed reads convert where they can and otherwise give back the caller's
 * default.
 */
#include "engine/core/variant.h"

#include <gtest/gtest.h>

#include <limits>

using eng::Array;
using eng::Dict;
using eng::Variant;

TEST(Dict, CopiesShareOneRecord) {
  Dict tile{{"ground_id", 100}};
  Dict holder = tile;
  holder.set("ground_id", 468);
  EXPECT_EQ(tile.get_int("ground_id"), 468);
  Array list;
  list.push_back(tile);
  // to_dict gives a handle to the stored record, not a copy, so the new key is visible through
  // tile; the default of true shows that it was really found.
  list[0].to_dict().set("walk", false);
  EXPECT_FALSE(tile.get_bool("walk", true));
  EXPECT_TRUE(list[0].to_dict().is_same(tile));
  Dict copy = tile.duplicate();
  copy.set("ground_id", 1);
  EXPECT_EQ(tile.get_int("ground_id"), 468);
}

TEST(Dict, KeepsInsertionOrderAcrossIndexing) {
  Dict d;
  for (int i = 30; i > 0; --i) d.set("k" + std::to_string(i), i);
  ASSERT_EQ(d.size(), 30u);
  EXPECT_EQ(d.keys().front(), "k30");
  EXPECT_EQ(d.get_int("k7"), 7);
  EXPECT_TRUE(d.erase("k30"));
  EXPECT_FALSE(d.has("k30"));
  EXPECT_EQ(d.get_int("k29"), 29);  // index rebuilt after erase
  d["novo"] = 5;
  EXPECT_EQ(d.keys().back(), "novo");
  EXPECT_EQ(d.get_int("novo"), 5);
}

TEST(Dict, TypedReadsFallBackToDefaults) {
  Dict d{{"n", 3.9}, {"neg", -2.7}, {"s", "texto"}, {"b", true}, {"arr", Array{1, 2}}};
  EXPECT_EQ(d.get_int("n"), 3);  // fraction dropped
  EXPECT_EQ(d.get_int("neg"), -2);
  EXPECT_EQ(d.get_int("s", 7), 7);
  EXPECT_EQ(d.get_int("missing", 9), 9);
  EXPECT_EQ(d.get_int("b"), 1);
  EXPECT_EQ(d.get_string("n"), "3.9");
  EXPECT_EQ(d.get_string("missing", "x"), "x");
  EXPECT_EQ(d.get_array("arr").size(), 2u);
  EXPECT_TRUE(d.get_array("s").empty());
  EXPECT_TRUE(d.get_dict("arr").empty());
}

TEST(Variant, NumberConversionsClampAndRejectNan) {
  EXPECT_EQ(Variant(1e300).to_int(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Variant(-1e300).to_int(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Variant(std::nan("")).to_int(5), 5);
  EXPECT_EQ(Variant(2.0), Variant(2));
  EXPECT_FALSE(Variant(2) == Variant("2"));
  EXPECT_EQ(Variant(Array{1, 2, 3}).to_vec3i(), eng::Vec3i(1, 2, 3));
  // Too few elements reject the whole array; the missing ones are not filled in one by one.
  EXPECT_EQ(Variant(Array{1}).to_vec3i({9, 9, 9}), eng::Vec3i(9, 9, 9));
  const eng::Color white(1, 1, 1);
  EXPECT_EQ(Variant("#ff0000").to_color(white), eng::Color(1, 0, 0));
  EXPECT_EQ(Variant("vermelho").to_color(white), white);
  EXPECT_EQ(Variant("#ff00zz").to_color(white), white);
}

TEST(Variant, DeepDuplicateSeparatesNestedContainers) {
  Dict inner{{"x", 1}};
  Dict outer{{"inner", inner}};
  // The shallow copy still points at inner and sees 2, the deep one holds its own record and keeps
  // 1. Equality goes by content, so outer equals shallow and differs from deep.
  Dict shallow = outer.duplicate(false), deep = outer.duplicate(true);
  inner.set("x", 2);
  EXPECT_EQ(shallow.get_dict("inner").get_int("x"), 2);
  EXPECT_EQ(deep.get_dict("inner").get_int("x"), 1);
  EXPECT_EQ(outer, shallow);
  EXPECT_FALSE(outer == deep);
}
