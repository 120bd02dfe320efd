/*
 * Drives menus, buttons, bars, tabs, a dialog and tooltips through simulated pointer, key and
 * frame input, then compares their geometry, visibility and signals with exact expectations. The
 * suites are aliases of one fixture, which supplies the ui, the low and high parents and the input
 * helpers. A typical test makes a child, connects a counting lambda, sends input and reads the
 * counter. Where a click is aimed at a computed rectangle, ui->layout() runs first, so that
 * positions are read from the laid-out tree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/tab_bar.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

using PopupMenuTest = UiFixture;

// Theme: panel margins 4, items one 16 px line (19) plus a 4 px gap, bare separators 7 px.
TEST_F(PopupMenuTest, ItemRectanglesStackTitledSeparatorsItemsAndRules) {
  PopupMenu* menu = monster_menu(low);
  menu->reset_size();
  Font& font = *Theme::default_theme()->font;
  float widest = font.string_size("Attack   (atacar)", 16).x;
  // Height: four 23 px rows, one 7 px rule and the two 4 px margins make 107. The 8 in the width
  // is likewise two margins, which the next line takes off again to get the item width.
  EXPECT_EQ(menu->size(), Vec2(std::max(widest, font.string_size("Follow   (seguir)", 16).x) + 20 + 8, 4 + 23 * 4 + 7 + 4));
  float w = menu->size().x - 8;
  const Rect2 expected[] = {{4, 4, w, 23}, {4, 27, w, 23}, {4, 50, w, 23}, {4, 73, w, 7}, {4, 80, w, 23}};
  ASSERT_EQ(menu->item_count(), 5u);
  // Each y is the previous y plus the previous height: 4, 27, 50, 73, then only 7 further to 80
  // after the bare rule.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(menu->item_rect(i), expected[i]) << i;
  EXPECT_TRUE(menu->is_item_separator(0));
  EXPECT_EQ(menu->item_text(0), "Rat");

  // Larger gaps (the phone's) grow every item but not the bare rule.
  menu->add_theme_constant_override("v_separation", 30);
  // The 19 px text line plus the overridden gap of 30 gives 49, and the new value applies without
  // another reset_size().
  EXPECT_EQ(menu->item_rect(1).size.y, 49.0f);
  EXPECT_EQ(menu->item_rect(3).size.y, 7.0f);
}

TEST_F(PopupMenuTest, ChoosingAnItemSendsItsIdAndClosing) {
  auto* menu = low->make_child<PopupMenu>();
  menu->add_separator("Title");
  menu->add_item("Use", 0);
  menu->add_item("Look", 1);
  std::vector<int> ids;
  menu->id_pressed.connect([&](int id) { ids.push_back(id); });
  EXPECT_FALSE(menu->visible());
  menu->popup({500, 300});
  EXPECT_TRUE(menu->visible());
  EXPECT_EQ(ui->top_popup(), menu);
  ui->layout();

  auto centre = [&](size_t i) { return menu->global_position() + menu->item_rect(i).position + 0.5f * menu->item_rect(i).size; };
  // Hit testing yields the menu itself even over a row, so rows are told apart inside the menu and
  // not as child controls.
  EXPECT_EQ(ui->control_at(centre(0)), menu);
  click(centre(0));  // the title is not an item
  EXPECT_TRUE(menu->visible());
  EXPECT_TRUE(ids.empty());
  click(centre(2));
  // Ids are not indices: the title takes index 0, so "Look" sits at index 2 but reports its id, 1.
  EXPECT_EQ(ids, (std::vector<int>{1}));
  EXPECT_FALSE(menu->visible());
  EXPECT_EQ(ui->top_popup(), nullptr);

  // A click beside an open menu closes it and goes no further.
  auto* behind = low->make_child<Button>("behind");
  // The button covers (0,0) to (200,200), so the press at (50,50) below lies on it. A count of
  // zero then shows that the menu swallowed the press, not that it missed.
  behind->set_position({0, 0});
  behind->set_size({200, 200});
  int behind_pressed = 0;
  behind->pressed.connect([&] { ++behind_pressed; });
  menu->popup({500, 300});
  ui->layout();
  EXPECT_TRUE(press({50, 50}));
  release({50, 50});
  EXPECT_FALSE(menu->visible());
  EXPECT_EQ(behind_pressed, 0);
  // Esc closes too.
  menu->popup({500, 300});
  EXPECT_TRUE(key(Key::Escape));
  EXPECT_FALSE(menu->visible());
}

TEST_F(PopupMenuTest, AMenuFilledAgainFitsItsNewItems) {
  PopupMenu* menu = monster_menu(low);
  menu->popup({100, 100});
  ui->layout();
  // Hovers the last of five entries. Index 4 does not exist in the one-item list built below, so a
  // hover index that survived clear() and popup() would fail the final check.
  move(menu->global_position() + menu->item_rect(4).position + Vec2(5, 5));
  EXPECT_EQ(menu->hovered_item(), 4);
  Vec2 full = menu->size();
  menu->hide();
  menu->clear();
  menu->add_item("Use", 7);
  menu->popup({100, 100});
  ui->layout();
  // Reopening has to shrink the menu as well as grow it: a size kept from the longer list would
  // fail both this check and the next.
  EXPECT_EQ(menu->size(), menu->get_combined_minimum_size());
  EXPECT_LT(menu->size().y, full.y);
  EXPECT_EQ(menu->hovered_item(), -1);
}

using ButtonTest = UiFixture;

TEST_F(ButtonTest, FiresOnReleaseInsideUnlessDisabled) {
  auto* b = low->make_child<Button>("Ok");
  b->set_position({100, 100});
  b->set_size({120, 34});
  int n = 0;
  b->pressed.connect([&] { ++n; });
  ui->layout();
  EXPECT_EQ(b->size(), Vec2(120, 34));
  press({110, 110});
  release({110, 110});
  EXPECT_EQ(n, 1);
  press({110, 110});
  release({500, 500});  // released elsewhere
  EXPECT_EQ(n, 1);
  // The press that was released elsewhere must leave nothing behind: this full click adds exactly
  // one, from 1 to 2.
  EXPECT_TRUE(click({110, 110}));
  EXPECT_EQ(n, 2);
  b->disabled = true;
  EXPECT_TRUE(click({110, 110}));  // still stops the click
  EXPECT_EQ(n, 2);
  // The right button fires only when the mask allows it.
  b->disabled = false;
  press({110, 110}, MouseButton::Right);
  release({110, 110}, MouseButton::Right);
  EXPECT_EQ(n, 2);
  // The mask holds one bit per button, at the button's value minus one. OR-ing the bit in keeps
  // the buttons already allowed.
  b->button_mask |= 1u << (int(MouseButton::Right) - 1);
  press({110, 110}, MouseButton::Right);
  release({110, 110}, MouseButton::Right);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(b->last_button(), MouseButton::Right);
}

TEST_F(ButtonTest, MinimumSizeIsTextPlusStyleMarginsOrTheCustomMinimum) {
  auto* b = low->make_child<Button>("Outfit");
  Font& font = *Theme::default_theme()->font;
  b->set_font_size(11);
  // The style adds 16 px across and 8 px down, both sides of each axis taken together.
  EXPECT_EQ(b->get_combined_minimum_size(), font.string_size("Outfit", 11) + Vec2(16, 8));
  b->set_text("?\n3");
  // A newline in the text makes a second line, so the height is two font lines plus the same 8 px.
  EXPECT_EQ(b->get_combined_minimum_size().y, 2 * font.height(11) + 8);
  b->set_custom_minimum_size({46, 46});
  // The custom minimum covers the whole button: the style margins are not added on top of 46.
  EXPECT_EQ(b->get_combined_minimum_size(), Vec2(46, 46));
}

using ProgressBarTest = UiFixture;

TEST_F(ProgressBarTest, FillWidthFollowsTheValueWithinTheRange) {
  auto* bar = low->make_child<ProgressBar>();
  bar->set_position({10, 20});
  bar->set_size({200, 12});
  bar->max_value = 50;
  struct Caso {
    double valor;
    double guardado;
    float largura;
  };
  // Values are clamped to 0..50 when stored, and the width is value / 50 x 200: 12.5 gives 50 px,
  // while 80 is stored as 50 and fills all 200.
  const Caso casos[] = {{-5, 0, 0}, {0, 0, 0}, {12.5, 12.5, 50}, {25, 25, 100}, {50, 50, 200}, {80, 50, 200}};
  for (const Caso& c : casos) {
    bar->set_value(c.valor);
    EXPECT_DOUBLE_EQ(bar->value(), c.guardado) << c.valor;
    EXPECT_FLOAT_EQ(bar->fill_rect().size.x, c.largura) << c.valor;
    EXPECT_FLOAT_EQ(bar->fill_rect().size.y, 12.0f);
  }
  // A range of no width fills nothing rather than dividing by zero.
  bar->max_value = 0;
  EXPECT_EQ(bar->ratio(), 0.0);
}

TEST_F(ProgressBarTest, DrawsTheBackgroundBoxUnderTheFillBox) {
  auto* bar = low->make_child<ProgressBar>();
  bar->set_position({10, 20});
  bar->set_size({200, 12});
  // The colours must differ, since alcance finds each box in the draw list by colour alone.
  const Color fundo(0.12f, 0.12f, 0.15f), cheio(0.85f, 0.18f, 0.16f);
  bar->add_theme_style_override("background", StyleBox::flat(fundo));
  bar->add_theme_style_override("fill", StyleBox::flat(cheio));
  bar->set_value(25);
  ui->layout();
  // Returns the leftmost and rightmost x among the vertices of one colour. The draw list is
  // rebuilt on each call, so a value set in between shows up. The limits start inverted, so a
  // colour that is not drawn comes back as (1e9, -1e9).
  auto alcance = [&](Color c) {
    float x0 = 1e9f, x1 = -1e9f;
    DrawList list;
    ui->build_draw_list(list);
    for (const auto& v : list.vertices())
      if (glm::length(v.color - Vec4(c.r, c.g, c.b, c.a)) < 1e-4f) {
        x0 = std::min(x0, v.pos.x);
        x1 = std::max(x1, v.pos.x);
      }
    return Vec2(x0, x1);
  };
  EXPECT_EQ(alcance(fundo), Vec2(10, 210));
  // With max_value left at its default, 25 fills a quarter of the 200 px: from 10 to 60.
  EXPECT_EQ(alcance(cheio), Vec2(10, 60));
  bar->set_value(0);
  EXPECT_EQ(alcance(cheio), Vec2(1e9f, -1e9f));  // an empty bar draws no fill
}

using TabBarTest = UiFixture;

TEST_F(TabBarTest, ClickingATabMakesItCurrent) {
  auto* tabs = low->make_child<TabBar>();
  tabs->focus_mode = FocusMode::None;
  for (const char* t : {"Default", "Server Log", "NPCs"}) tabs->add_tab(t);
  std::vector<int> changes;
  tabs->tab_changed.connect([&](int i) { changes.push_back(i); });
  ui->layout();
  Rect2 r2 = tabs->tab_rect(2);
  EXPECT_GT(r2.position.x, tabs->tab_rect(1).end().x - 1);
  click(tabs->global_position() + r2.position + Vec2(3, 3));
  EXPECT_EQ(tabs->current_tab(), 2);
  // Clicking the tab that is already current emits nothing, so the list still holds a single 2.
  click(tabs->global_position() + r2.position + Vec2(3, 3));
  EXPECT_EQ(changes, (std::vector<int>{2}));
  EXPECT_FALSE(tabs->has_focus());
  // Out-of-range indices are clamped to the nearest tab and not refused: 9 becomes 2 and -4
  // becomes 0.
  tabs->set_current_tab(9);
  EXPECT_EQ(tabs->current_tab(), 2);
  tabs->set_current_tab(-4);
  EXPECT_EQ(tabs->current_tab(), 0);
  tabs->set_tab_title(1, "Server Log *");
  EXPECT_EQ(tabs->tab_title(1), "Server Log *");
}

using DialogTest = UiFixture;

TEST_F(DialogTest, ConfirmsOrCancelsAndBlocksWhatIsBehind) {
  auto* d = high->make_child<ConfirmationDialog>();
  d->set_title("Sair");
  d->set_text("Deseja sair do jogo?");
  int ok = 0, cancel = 0;
  d->confirmed.connect([&] { ++ok; });
  d->canceled.connect([&] { ++cancel; });
  d->popup_centered();
  ui->layout();
  Rect2 r = d->global_rect();
  // Comparing centres keeps the check independent of the dialog's size, which may vary with text
  // and font. One pixel of slack allows for rounding.
  EXPECT_NEAR(r.position.x + 0.5f * r.size.x, 640.0f, 1.0f);
  EXPECT_NEAR(r.position.y + 0.5f * r.size.y, 360.0f, 1.0f);
  EXPECT_TRUE(click({5, 5}));  // exclusive: swallowed, still open
  EXPECT_TRUE(d->visible());
  Button* okb = d->ok_button();
  click(okb->global_position() + 0.5f * okb->size());
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_FALSE(d->visible());
  d->popup_centered();
  // The dialog was hidden and shown again, so it is laid out once more before the cancel button's
  // position is read.
  ui->layout();
  Button* cb = d->cancel_button();
  click(cb->global_position() + 0.5f * cb->size());
  EXPECT_EQ(cancel, 1);
  d->popup_centered();
  // Escape takes the same path as the cancel button: canceled fires and confirmed does not. No
  // layout is needed, as a key has no position.
  key(Key::Escape);
  EXPECT_EQ(cancel, 2);
  EXPECT_EQ(ok, 1);
}

using TooltipTest = UiFixture;

TEST_F(TooltipTest, ShowsAfterTheDelayWhileHoveringEvenThroughPass) {
  auto* icon = low->make_child<Control>();
  icon->set_position({10, 10});
  icon->set_custom_minimum_size({20, 20});
  icon->mouse_filter = MouseFilter::Pass;
  icon->tooltip_text = "Poison (envenenado)";
  frame();
  move({15, 15});
  // The two frames bracket the delay: nothing after 0.2 s, shown after 0.6 s in all.
  frame(0.2);
  EXPECT_FALSE(ui->tooltip_visible());
  frame(0.4);
  EXPECT_TRUE(ui->tooltip_visible());
  EXPECT_EQ(ui->tooltip_text(), "Poison (envenenado)");
  move({300, 300});
  // The wait is as long as the one that showed the tooltip, so it is the pointer having left the
  // icon, not a short wait, that keeps it hidden.
  frame(0.6);
  EXPECT_FALSE(ui->tooltip_visible());
}
