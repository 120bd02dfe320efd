/*
 * Pins the look of the shared HUD pieces: item buttons, empty slots, panel styles, labels and
 * bars, plus the mapping of item ids. The pieces come from static builder functions, so each test
 * builds one and reads its text, sizes and theme styles without a full panel. Phone mode is read
 * while building, so it has to be set before the builder is called.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/ui_itens.h"
#include "tests/hud/hud_fixture.h"

using eng::Color;
using hud_test::HudFixture;

namespace {

// Compares alpha as well, since some of the fills are translucent.
void cor_igual(Color a, Color b, const std::string& onde) {
  EXPECT_NEAR(a.r, b.r, 1e-4f) << onde;
  EXPECT_NEAR(a.g, b.g, 1e-4f) << onde;
  EXPECT_NEAR(a.b, b.b, 1e-4f) << onde;
  EXPECT_NEAR(a.a, b.a, 1e-4f) << onde;
}

}  // namespace

using PainelKit = HudFixture;

// An id outside the mapping comes back unchanged. That includes 2148, itself a result of the
// mapping, so coins already translated may pass through again.
TEST_F(PainelKit, ShopAndLootIdsMapToBackpackIdsAndOthersStay) {
  const std::pair<int, int> casos[] = {{201, 2148}, {202, 8704}, {204, 2666}, {243, 2696}, {244, 2689},
                                       {245, 2677}, {246, 2667}, {2148, 2148}, {999, 999}, {0, 0}};
  for (auto [de, para] : casos) EXPECT_EQ(UiItens::unificar(de), para) << de;
}

TEST_F(PainelKit, ItemButtonTakesColourTextAndTooltipFromTheDefinition) {
  struct Caso {
    eng::Dict def;
    // Only amounts above 1 are shown: 0 and 1 give neither a second line in the text nor a "3 x"
    // prefix in the tooltip.
    int qtd;
    // When not empty it replaces the whole tooltip, amount included, as the "Pegar" case with 2
    // items shows.
    std::string dica;
    Color cor;
    std::string texto;
    std::string tooltip;
  };
  // Stands for a colour that cannot be parsed, such as "banana". A definition with no colour gets
  // #777777 instead, about 0.467, so the two cases can be told apart.
  const Color cinza(0.5f, 0.5f, 0.5f);
  const Caso casos[] = {
      {{}, 1, "", Color::from_hex("#777777"), "?", "Item"},
      {{}, 3, "", Color::from_hex("#777777"), "?\n3", "3 x Item"},
      {{{"icon_color", "#ff0000"}, {"icon_text", "Sw"}, {"name", "Sword"}}, 0, "", Color(1, 0, 0), "Sw", "Sword"},
      {{{"icon_color", "00ff00"}, {"name", "Gold"}}, 60, "", Color(0, 1, 0), "?\n60", "60 x Gold"},
      {{{"icon_color", "banana"}}, 1, "", cinza, "?", "Item"},
      {{{"icon_color", "#fff"}}, 2, "Pegar", Color(1, 1, 1), "?\n2", "Pegar"},
  };
  for (const Caso& c : casos) {
    auto b = UiItens::botao(c.def, c.qtd, c.dica);
    const std::string onde = c.texto + "/" + c.tooltip;
    EXPECT_EQ(b->text(), c.texto) << onde;
    EXPECT_EQ(b->tooltip_text, c.tooltip) << onde;
    const eng::StyleBox& normal = b->get_theme_style("normal");
    // The fill is the item colour at 85 percent and the border is that colour moved 35 percent
    // towards white. Red (1, 0, 0) gives a fill of (0.85, 0, 0) and a border of (1, 0.35, 0.35).
    cor_igual(normal.bg_color, Color(c.cor.r * 0.85f, c.cor.g * 0.85f, c.cor.b * 0.85f), onde + " fill");
    cor_igual(normal.border_color,
              Color(c.cor.r + (1 - c.cor.r) * 0.35f, c.cor.g + (1 - c.cor.g) * 0.35f, c.cor.b + (1 - c.cor.b) * 0.35f),
              onde + " border");
    EXPECT_EQ(normal.border_width[0], 2.0f);
    EXPECT_EQ(normal.corner_radius[0], 5.0f);
    const eng::StyleBox& hover = b->get_theme_style("hover");
    cor_igual(hover.border_color, Color(1.0f, 0.95f, 0.6f), onde + " hover border");
    // Compares addresses: hover and pressed share one style object, so changing that object for
    // one state changes the other too.
    EXPECT_EQ(&hover, &b->get_theme_style("pressed"));
    EXPECT_EQ(b->focus_mode, eng::FocusMode::None);
    EXPECT_EQ(b->get_combined_minimum_size(), eng::Vec2(46, 46));
  }
}

TEST_F(PainelKit, EmptySlotLooksTheSameInEveryState) {
  auto b = UiItens::vazio("Helmet");
  EXPECT_EQ(b->text(), "Helmet");
  // Clipping keeps a long slot name from widening the cell beyond its minimum.
  EXPECT_TRUE(b->clip_text);
  const eng::StyleBox& normal = b->get_theme_style("normal");
  cor_igual(normal.bg_color, Color(0.12f, 0.13f, 0.16f, 0.9f), "fill");
  cor_igual(normal.border_color, Color(0.3f, 0.33f, 0.4f), "border");
  // All three states use the same object, so an empty slot does not react to the pointer.
  EXPECT_EQ(&normal, &b->get_theme_style("hover"));
  EXPECT_EQ(&normal, &b->get_theme_style("pressed"));
  EXPECT_EQ(b->font_size(), 9);
  EXPECT_EQ(b->get_combined_minimum_size(), eng::Vec2(46, 46));
}

TEST_F(PainelKit, PanelStylesAreFreshCopiesWithTheKitLook) {
  auto a = HudJogador::estilo_painel();
  auto b = HudJogador::estilo_painel(Color(0.45f, 0.85f, 0.45f));
  cor_igual(a->bg_color, Color(0.07f, 0.09f, 0.13f, 0.88f), "fill");
  cor_igual(a->border_color, Color(0.4f, 0.55f, 0.75f), "default border");
  cor_igual(b->border_color, Color(0.45f, 0.85f, 0.45f), "given border");
  EXPECT_EQ(a->content_margin, (std::array<float, 4>{10, 6, 10, 8}));
  EXPECT_EQ(a->corner_radius[2], 8.0f);
  // The console darkens its own copy; nobody else's changes.
  a->bg_color = Color(0.05f, 0.06f, 0.09f, 0.78f);
  cor_igual(HudJogador::estilo_painel()->bg_color, Color(0.07f, 0.09f, 0.13f, 0.88f), "next copy");
}

TEST_F(PainelKit, LabelsAndBarsIgnoreTheMouseAndBarsFillOverTheirBackground) {
  auto l = HudJogador::rotulo(13, Color(1.0f, 0.92f, 0.45f));
  EXPECT_EQ(l->font_size(), 13);
  EXPECT_EQ(l->get_theme_constant("outline_size"), 3.0f);
  // Labels and bars lie over other things, and Ignore lets the pointer reach what is behind them.
  EXPECT_EQ(l->mouse_filter, eng::MouseFilter::Ignore);
  auto b = HudJogador::barra(Color(0.85f, 0.18f, 0.16f), 12);
  EXPECT_EQ(b->get_combined_minimum_size(), eng::Vec2(220, 12));
  EXPECT_EQ(b->mouse_filter, eng::MouseFilter::Ignore);
  cor_igual(b->get_theme_style("fill").bg_color, Color(0.85f, 0.18f, 0.16f), "fill");
  cor_igual(b->get_theme_style("background").bg_color, Color(0.12f, 0.12f, 0.15f), "background");
}

TEST_F(PainelKit, OnThePhoneSlotsAndFontsReachTheMinimums) {
  celular(true);
  EXPECT_EQ(UiItens::tam(), 60.0f);
  auto b = UiItens::botao({}, 1);
  EXPECT_EQ(b->get_combined_minimum_size(), eng::Vec2(60, 60));
  EXPECT_EQ(b->font_size(), 14);
  EXPECT_EQ(UiItens::vazio("Ring")->font_size(), 14);
  // The phone size is a floor and not a scale: 12 rises to 14, while 34 is left alone.
  EXPECT_EQ(HudJogador::rotulo(12)->font_size(), 14);
  EXPECT_EQ(HudJogador::rotulo(34)->font_size(), 34);  // larger sizes stay
}
