/*
 * Checks how the console sorts lines into tabs, marks unseen ones, drops the oldest and draws the
 * text. Each test builds the console with montar(), writes lines with a colour and a mask of tabs,
 * then compares the stored lines with what the shown tab and the titles display. Stored lines and
 * drawn text are separate state, so several tests check both.
 */
#include "src/hud/console_abas.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

namespace {

struct ConsoleTest : hud_test::HudFixture {
  ConsoleAbas* c = nullptr;
  // Not done in SetUp because the layout differs per test; c is null until this runs. The clock is
  // fixed so that whole lines, time included, can be compared as text.
  void montar(bool celular = false) {
    c = camada->make_child<ConsoleAbas>();
    c->relogio = [] { return std::string("12:34"); };
    c->setup(celular);
  }
  std::vector<std::string> linhas(std::string_view aba) const { return c->linhas_da_aba(aba); }
  using L = std::vector<std::string>;
};

}  // namespace

TEST_F(ConsoleTest, EveryLineGoesToDefaultAndToTheTabsOfItsMask) {
  montar();
  c->escrever("servidor", ConsoleAbas::COR_AVISO);
  c->escrever("npc", ConsoleAbas::COR_NPC, ConsoleAbas::A_NPC);
  c->escrever("so default", ConsoleAbas::COR_FALA, ConsoleAbas::A_DEFAULT);
  c->escrever("ambos", ConsoleAbas::COR_LOOK, ConsoleAbas::A_SERVER | ConsoleAbas::A_NPC);
  // A line without a mask lands in the server tab, and the default tab receives every line
  // whatever its mask. A name that is no tab, such as "Chat", gives an empty list.
  EXPECT_EQ(linhas("Default"), (L{"servidor", "npc", "so default", "ambos"}));
  EXPECT_EQ(linhas("Server Log"), (L{"servidor", "ambos"}));
  EXPECT_EQ(linhas("NPCs"), (L{"npc", "ambos"}));
  EXPECT_TRUE(linhas("Chat").empty());
  EXPECT_EQ(c->linhas_visiveis(), 4);
}

TEST_F(ConsoleTest, UnseenLinesMarkOtherTabsUntilShown) {
  montar();
  c->escrever("a", ConsoleAbas::COR_AVISO);
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(0), "Default");
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(1), "Server Log *");
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(2), "NPCs");
  c->escrever("b", ConsoleAbas::COR_NPC, ConsoleAbas::A_NPC);
  // Showing a tab clears its own mark and leaves the others: "b" came in with the NPC mask, so tab
  // 2 keeps its star and the body holds "a" alone.
  c->mostrar_aba(1);
  EXPECT_EQ(AcessoTeste::abas(*c)->current_tab(), 1);
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(1), "Server Log");
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(2), "NPCs *");
  EXPECT_EQ(c->linhas_visiveis(), int(linhas("Server Log").size()));
  EXPECT_EQ(AcessoTeste::texto(*c)->get_parsed_text(), "12:34 a\n");
}

TEST_F(ConsoleTest, CollapsedConsoleCountsDefaultLinesOnItsButton) {
  montar(true);
  EXPECT_TRUE(c->recolhido);
  EXPECT_FALSE(AcessoTeste::texto(*c)->visible());
  EXPECT_EQ(AcessoTeste::btn(*c)->text(), "Console >");
  // While folded, lines count as unseen even for the current tab, hence the +3. Opening clears the
  // count of the shown tab only; the server tab keeps its 3.
  for (int i = 0; i < 3; ++i) c->escrever("x", ConsoleAbas::COR_AVISO);
  EXPECT_EQ(AcessoTeste::btn(*c)->text(), "Console [+3] >");
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(0), "Default");  // the current tab never shows the mark
  c->recolher(false);
  EXPECT_EQ(AcessoTeste::btn(*c)->text(), "Console v");
  EXPECT_EQ(AcessoTeste::novas(*c)[0], 0);
  EXPECT_EQ(AcessoTeste::novas(*c)[1], 3);
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(1), "Server Log *");
  EXPECT_EQ(c->linhas_visiveis(), 3);
}

TEST_F(ConsoleTest, TheLineAfterTheCapDropsTheOldestEverywhere) {
  montar();
  c->escrever("primeira", ConsoleAbas::COR_AVISO, ConsoleAbas::A_NPC);
  // With "primeira" this makes exactly 220 lines, the most that are kept, so the next one pushes
  // "primeira" out.
  for (int i = 1; i < 220; ++i) c->escrever("l" + std::to_string(i), ConsoleAbas::COR_AVISO);
  c->mostrar_aba(1);
  ASSERT_EQ(linhas("NPCs").size(), 1u);
  c->escrever("nova", ConsoleAbas::COR_NPC, ConsoleAbas::A_NPC);
  EXPECT_EQ(AcessoTeste::linhas(*c).size(), 220u);
  EXPECT_EQ(linhas("Default").front(), "l1");
  EXPECT_EQ(linhas("Default").back(), "nova");
  EXPECT_EQ(linhas("NPCs"), (L{"nova"}));
  EXPECT_EQ(AcessoTeste::abas(*c)->tab_title(2), "NPCs *");
  // The shown tab was rebuilt without the dropped line and without doubling the new one.
  EXPECT_EQ(c->linhas_visiveis(), int(linhas("Server Log").size()));
  // The server tab holds l1 to l219; "nova" went to the NPC tab and "primeira" was never here.
  EXPECT_EQ(c->linhas_visiveis(), 219);
}

TEST_F(ConsoleTest, TextCannotOpenMarkupAndLinesCarryTimeAndColour) {
  montar();
  c->escrever("[b]negrito[/b] [color=#ff0000]x", ConsoleAbas::COR_DANO_RECEBIDO);
  EXPECT_EQ(AcessoTeste::texto(*c)->get_parsed_text(), "12:34 [b]negrito[/b] [color=#ff0000]x\n");
  // Each opening bracket becomes [lb], which is enough to keep a tag from starting; closing
  // brackets stay as they are. Parsed back, the text reads as it was written.
  EXPECT_EQ(ConsoleAbas::markup(AcessoTeste::linhas(*c).back()),
            "[color=#8a93a3]12:34[/color] [color=#ff7366][lb]b]negrito[lb]/b] [lb]color=#ff0000]x[/color]");
  // The body shows the text in the line's colour, the time in grey.
  ASSERT_GE(AcessoTeste::texto(*c)->spans().size(), 2u);
  EXPECT_EQ(AcessoTeste::texto(*c)->spans()[0].color, eng::Color::from_hex("8a93a3"));
}

TEST_F(ConsoleTest, TabIndicesAreClamped) {
  montar();
  // Tabs run from 0 to 2, so 9 becomes 2 and -4 becomes 0. The console's own index and the tab bar
  // must agree after each call.
  const std::pair<int, int> casos[] = {{9, 2}, {-4, 0}, {1, 1}};
  for (auto [pedido, mostrado] : casos) {
    c->mostrar_aba(pedido);
    EXPECT_EQ(c->aba_atual, mostrado) << pedido;
    EXPECT_EQ(AcessoTeste::abas(*c)->current_tab(), mostrado) << pedido;
  }
}

TEST_F(ConsoleTest, PhoneTabsReachTheTouchMinimum) {
  celular(true);
  montar(true);
  // The phone console starts folded; it is opened first so that the layout gives the tabs their
  // real height. Half a pixel is allowed for rounding.
  c->recolher(false);
  ui->layout();
  EXPECT_GE(AcessoTeste::abas(*c)->size().y, float(EscalaUi::min_toque()) - 0.5f);
  EXPECT_EQ(AcessoTeste::texto(*c)->font_size(), 14);
}
