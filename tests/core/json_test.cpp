/*
 * Pins the JSON reader and writer to exact texts and value kinds. Parsing keeps keys in file order
 * while writing sorts them, so a round trip is compared by value and not by the order of the
 * source text. Damaged input comes back as a result with an error text and a nil value.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

using eng::Array;
using eng::Dict;
using eng::Variant;
namespace json = eng::json;

TEST(Json, ParseKeepsObjectOrderAndNumberKinds) {
  auto r = json::parse(R"({"z": 1, "a": 2.5, "m": [true, null, "t"], "big": 1.0})");
  ASSERT_TRUE(r.ok) << r.error;
  Dict d = r.value.to_dict();
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"z", "a", "m", "big"}));
  EXPECT_TRUE(d.get("z").is_int());
  EXPECT_TRUE(d.get("a").is_float());
  EXPECT_TRUE(d.get("big").is_float());
  // A whole number written with a point stays a float, yet still reads as the integer 1.
  EXPECT_EQ(d.get_int("big"), 1);
  EXPECT_TRUE(d.get_array("m")[1].is_nil());
}

TEST(Json, WriteStyles) {
  Dict d{{"b", Array{1, Dict{{"y", 2}, {"x", "s"}}}}, {"a", 3.0}, {"e", Array()}, {"o", Dict()}};
  // The 3.0 loses its point here, so it would parse back as an integer.
  EXPECT_EQ(json::write(d), R"({"a":3,"b":[1,{"x":"s","y":2}],"e":[],"o":{}})");
  EXPECT_EQ(json::write(d, " "),
            "{\n \"a\": 3,\n \"b\": [\n  1,\n  {\n   \"x\": \"s\",\n   \"y\": 2\n  }\n ],\n"
            " \"e\": [],\n \"o\": {}\n}");
  EXPECT_EQ(json::write_tabs(Dict{{"k", Array{1}}}), "{\n\t\"k\": [\n\t\t1\n\t]\n}");
}

TEST(Json, NumbersAndStrings) {
  struct Case {
    Variant v;
    const char* text;
  } cases[] = {
      {Variant(42.0), "42"},      {Variant(-7.0), "-7"},      {Variant(0.5), "0.5"},
      {Variant(1e20), "1e+20"},   {Variant(int64_t(-3)), "-3"}, {Variant(std::nan("")), "null"},
      {Variant("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")"},       {Variant("sao"), R"("sao")"},
  };
  for (const Case& c : cases) EXPECT_EQ(json::write(c.v), c.text);
}

TEST(Json, RoundTripKeepsUnknownKeys) {
  const char* text = R"({"tiles":[{"x":1,"y":2,"z":7,"ground_id":100,"futuro":{"k":[1,2]}}]})";
  auto v = json::parse_value(text);
  ASSERT_TRUE(v);
  EXPECT_EQ(json::write(*v), R"({"tiles":[{"futuro":{"k":[1,2]},"ground_id":100,"x":1,"y":2,"z":7}]})");
  auto again = json::parse_value(json::write(*v, "\t"));
  ASSERT_TRUE(again);
  // Holds although the written text has the keys in another order, so comparing two dicts ignores
  // key order.
  EXPECT_EQ(*again, *v);
}

TEST(Json, DamagedInputFailsClearly) {
  const char* bad[] = {"", "   ", "{", R"({"a":})", "[1,2", "nul", R"({"a":1}x)", "\xff\xfe"};
  for (const char* t : bad) {
    auto r = json::parse(t);
    EXPECT_FALSE(r.ok) << t;
    EXPECT_FALSE(r.error.empty()) << t;
    EXPECT_TRUE(r.value.is_nil());
  }
  // Nesting this deep must end in an error and not exhaust the stack; 100 balanced levels still
  // have to pass.
  std::string deep(100000, '[');
  EXPECT_FALSE(json::parse(deep).ok);
  std::string fine = std::string(100, '[') + std::string(100, ']');
  EXPECT_TRUE(json::parse(fine).ok);
}
