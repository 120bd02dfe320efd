/*
 * Checks how the phone profile turns window size and density into a scale, minimum touch and font
 * sizes and safe margins, and how these are applied to a control tree. The state is static, so
 * tests swap the device reader, call configurar and then read the results. The fixture restores
 * that state after each test. With the profile off, the same calls must change nothing.
 */
#include "src/game/escala_hud.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"

namespace {

class EscalaHudTeste : public ::testing::Test {
 protected:
  void SetUp() override { usar_aparelho({}); }
  // The device reader and the test rectangle go back first, and then configurar runs with the
  // profile off, so no phone scale leaks into other tests.
  void TearDown() override {
    EscalaHud::aparelho = original;
    EscalaHud::area_segura_teste = {};
    EscalaHud::configurar({1280, 720}, false, {});
  }
  void usar_aparelho(EscalaHud::Aparelho a) {
    // The lambda holds its own copy, so callers can pass a temporary.
    EscalaHud::aparelho = [a] { return a; };
  }
  // Initialised while the fixture is built, before SetUp replaces the reader; saving it later
  // would store the fake one.
  std::function<EscalaHud::Aparelho()> original = EscalaHud::aparelho;
};

struct CasoEscala {
  const char* nome;
  eng::Vec2i janela;
  bool movel;
  float dpi;
  double escala_dp;
  double toque;
  int fonte;
};

// The minimums match 48 and 12 divided by the scale and rounded up. For 2400x1080 at 400 dpi, the
// fit to 1280x720 is 1.5 and the density 400 / 160 = 2.5, so the scale is 0.6 and the minimums are
// 80 and 20.
TEST_F(EscalaHudTeste, PhoneScaleGivesTheMinimumTouchAndFontSizes) {
  const CasoEscala casos[] = {
      {"simulado 1280x720", {1280, 720}, false, 96.0f, 0.760, 64, 16},
      {"janela minuscula conta como 1356x610", {200, 100}, false, 96.0f, 0.608, 79, 20},
      {"aparelho 2400x1080 a 400 dpi", {2400, 1080}, true, 400.0f, 0.600, 80, 20},
      {"aparelho sem dpi usa 446", {1280, 720}, true, 0.0f, 0.359, 134, 34},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    usar_aparelho({c.movel, c.dpi, c.janela, {}});
    EscalaHud::configurar(c.janela, true, {});
    EXPECT_EQ(EscalaHud::simulado, !c.movel);
    EXPECT_NEAR(EscalaHud::escala_dp, c.escala_dp, 0.0005);
    EXPECT_EQ(EscalaHud::min_toque(), c.toque);
    EXPECT_EQ(EscalaHud::min_fonte(), c.fonte);
    // A size below the minimum is raised to it, while 40 is already larger and passes unchanged.
    EXPECT_EQ(EscalaHud::fonte(12), c.fonte);
    EXPECT_EQ(EscalaHud::fonte(40), 40);
  }
}

TEST_F(EscalaHudTeste, ScaleAHairBelowTheExactValueStillRoundsToTheExactMinimum) {
  EscalaHud::ativo = true;
  // 48 / scale is now a tiny fraction above 80, which a plain round-up would turn into 81. The
  // second scale gives about 80.008, a real excess, and must still become 81.
  EscalaHud::escala_dp = 0.6 * (1.0 - 1e-12);
  EXPECT_EQ(EscalaHud::min_toque(), 80);
  EXPECT_EQ(EscalaHud::min_fonte(), 20);
  EscalaHud::escala_dp = 0.6 * (1.0 - 1e-4);
  EXPECT_EQ(EscalaHud::min_toque(), 81);
}

TEST_F(EscalaHudTeste, WithoutThePhoneProfileEverythingIsNeutral) {
  // The device area, the test rectangle and the option all carry non-zero values, so the zero
  // margins below prove they are ignored.
  usar_aparelho({false, 96.0f, {1280, 720}, {{10, 10}, {1000, 600}}});
  EscalaHud::area_segura_teste = {{60, 20}, {1180, 680}};
  EscalaHud::configurar({1280, 720}, false, {"--safe_area=1,2,3,4"});
  EXPECT_FALSE(EscalaHud::ativo);
  EXPECT_EQ(EscalaHud::escala_dp, 1.0);
  EXPECT_EQ(EscalaHud::min_toque(), 0.0);
  EXPECT_EQ(EscalaHud::min_fonte(), 0);
  EXPECT_EQ(EscalaHud::fonte(9), 9);
  EXPECT_EQ(EscalaHud::margens, (std::array<double, 4>{0, 0, 0, 0}));
  eng::Button b("x");
  b.set_font_size(8);
  EscalaHud::aplicar(&b);
  EXPECT_EQ(b.font_size(), 8);
  EXPECT_EQ(b.custom_minimum_size(), eng::Vec2(0.0f));
}

TEST_F(EscalaHudTeste, SafeAreaMarginsComeFromTheTestRectangleOrTheDevice) {
  struct Caso {
    const char* nome;
    eng::Vec2i janela;
    EscalaHud::Aparelho aparelho;
    std::vector<std::string> args;
    std::array<double, 4> margens;
  };
  // Margins are left, top, right, bottom in 1280x720 units. The first row gives 1280 - 60 - 1180 =
  // 40 on the right. At 2560x1440 pixels are halved, so 60 becomes 30; on the 2400 wide device
  // they are divided by 1.5, so 90 becomes 60.
  const Caso casos[] = {
      {"retangulo de teste no PC", {1280, 720}, {false, 96.0f, {1920, 1080}, {}}, {"--safe_area=60,20,1180,680"},
       {60, 20, 40, 20}},
      {"retangulo de teste em janela 2560x1440", {2560, 1440}, {false, 96.0f, {0, 0}, {}},
       {"--safe_area=60,20,2460,1400"}, {30, 10, 20, 10}},
      {"PC simulado sem retangulo", {1280, 720}, {false, 96.0f, {1280, 720}, {{50, 0}, {1000, 720}}}, {}, {0, 0, 0, 0}},
      {"aparelho com entalhe", {2400, 1080}, {true, 400.0f, {2400, 1080}, {{90, 0}, {2250, 1080}}}, {},
       {60, 0, 40, 0}},
      {"partes de mais sao ignoradas", {1280, 720}, {false, 96.0f, {0, 0}, {}}, {"--safe_area=1,2,3,4,5"},
       {0, 0, 0, 0}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cleared for each row so that one row's rectangle cannot supply margins to a row that has
    // none.
    EscalaHud::area_segura_teste = {};
    usar_aparelho(c.aparelho);
    EscalaHud::configurar(c.janela, true, c.args);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(EscalaHud::margens[i], c.margens[i], 1e-6) << i;
  }
}

TEST_F(EscalaHudTeste, RaisingTheTreeLiftsSmallFontsAndTouchTargetsOnly) {
  usar_aparelho({false, 96.0f, {1280, 720}, {}});
  EscalaHud::configurar({1280, 720}, true, {});
  // The literals below depend on this minimum, so a different scale stops the test here.
  ASSERT_EQ(EscalaHud::min_fonte(), 16);
  eng::VBoxContainer raiz;
  auto* rotulo = raiz.make_child<eng::Label>("a");
  rotulo->set_font_size(10);
  auto* grande = raiz.make_child<eng::Label>("b");
  grande->set_font_size(30);
  auto* caixa = raiz.make_child<eng::HBoxContainer>();
  auto* botao = caixa->make_child<eng::Button>("ok");
  botao->set_font_size(12);
  botao->set_custom_minimum_size({200.0f, 30.0f});
  auto* rico = caixa->make_child<eng::RichTextLabel>();
  rico->add_theme_font_size_override("normal_font_size", 11);
  rico->add_theme_font_size_override("bold_font_size", 22);
  auto* abas = caixa->make_child<eng::TabBar>();
  EscalaHud::aplicar_em_todos(&raiz);
  EXPECT_EQ(rotulo->font_size(), 16);
  EXPECT_EQ(grande->font_size(), 30);
  EXPECT_EQ(botao->font_size(), 16);
  // Each axis is raised on its own: the width of 200 stays and only the height of 30 grows to 64.
  EXPECT_EQ(botao->custom_minimum_size(), eng::Vec2(200.0f, 64.0f));
  EXPECT_EQ(rico->get_theme_font_size("normal_font_size"), 16);
  EXPECT_EQ(rico->get_theme_font_size("bold_font_size"), 22);
  EXPECT_GE(rico->get_theme_font_size("mono_font_size"), 16);
  EXPECT_EQ(abas->custom_minimum_size(), eng::Vec2(64.0f, 64.0f));
  // The container is no touch target, so it keeps no minimum size even though its children were
  // raised.
  EXPECT_EQ(raiz.custom_minimum_size(), eng::Vec2(0.0f));
}

}  // namespace
