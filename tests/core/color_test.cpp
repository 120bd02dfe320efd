#include "engine/core/color.h"

#include <gtest/gtest.h>

using eng::Color;

// Shades drawn into textures and widgets must keep their exact bits, so the expected channels
// below are the float results of the formulas, not approximations of them.
TEST(Color, LightenAndDarkenKeepExactChannelsAndAlpha) {
  const Color azul = Color::from_rgba8(34, 102, 255, 200);
  const float a = azul.a;
  const struct {
    const char* nome;
    Color obtida, esperada;
  } casos[] = {
      {"darken 0.15", azul.darken(0.15f), {0.113333344f, 0.340000004f, 0.850000024f, a}},
      {"lighten 0.25", azul.lighten(0.25f), {0.350000024f, 0.550000012f, 1.0f, a}},
      {"darken then lighten", azul.darken(0.15f).lighten(0.1f), {0.202000022f, 0.406000018f, 0.86500001f, a}},
      {"lighten 0 keeps", azul.lighten(0.0f), azul},
      {"darken 0 keeps", azul.darken(0.0f), azul},
      {"lighten 1 is white", azul.lighten(1.0f), {1.0f, 1.0f, 1.0f, a}},
      {"darken 1 is black", azul.darken(1.0f), {0.0f, 0.0f, 0.0f, a}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.obtida.r, c.esperada.r);
    EXPECT_EQ(c.obtida.g, c.esperada.g);
    EXPECT_EQ(c.obtida.b, c.esperada.b);
    EXPECT_EQ(c.obtida.a, c.esperada.a);
  }
}
