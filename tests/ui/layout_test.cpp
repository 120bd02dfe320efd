/*
 * Checks where containers and anchors put their children, by setting sizes, flags and anchors,
 * running a layout pass and comparing the resulting rectangles. One table-driven test covers the
 * container kinds; the others cover minimum sizes, anchors, window scaling, scrolling and wrapped
 * text. The tests share the fixture's tree and hang their controls on its low layer, and apart
 * from the minimum-size queries they call ui->layout() before reading a rectangle. The expected
 * numbers rest on a base canvas of 1280x720 and a default gap of 4 between children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

namespace {

// One child of the container under test. Fields left out of a case's braces keep the defaults
// below, so {{50, 20}} sets only the minimum size.
struct Kid {
  Vec2 min;
  // Fill alone stretches a child across a box but claims no spare length along it: in a 200x300
  // vbox a {50, 20} child becomes 200 wide and stays 20 high.
  int h_flags = SizeFlags::Fill;
  int v_flags = SizeFlags::Fill;
  // Weight among the expanding children of a box: ratios 1 and 3 split a width of 400 into 100 and
  // 300.
  float ratio = 1.0f;
};

// A container, its size and its children; expected[i] is the rectangle of kids[i] relative to the
// container.
struct LayoutCase {
  const char* name;
  std::function<Control*(Node*)> make;  // builds the container under the layer
  Vec2 size;
  std::vector<Kid> kids;
  std::vector<Rect2> expected;
};

// T has to be named by the caller, because a lambda argument can't deduce it through
// std::function. The setup is captured by value since the returned function runs long after this
// call ends, and it may be empty, which is why it is tested before use.
template <typename T>
std::function<Control*(Node*)> maker(std::function<void(T*)> setup = nullptr) {
  return [setup](Node* parent) {
    T* c = parent->make_child<T>();
    if (setup) setup(c);
    return c;
  };
}

}  // namespace

using ContainerLayout = UiFixture;

TEST_F(ContainerLayout, PlacesChildrenForEachContainerKind) {
  // With the default gap of 4, the expanding vbox child gets 300 - 20 - 30 - 2 * 4 = 242. Two
  // equal shares of 400 would be 200 each, but a minimum of 350 wins and leaves 50 for the other
  // child. Grid tracks take their largest cell: column 0 is max(30, 40) = 40, so column 1 starts
  // at 44. In the flow, a third child would end at 44 + 40 + 4 + 40 = 128, past 100, so it wraps
  // to y = 12 + 4 = 16. The scroll bar takes 8 of 200, leaving 192.
  const std::vector<LayoutCase> cases = {
      {"vbox stacks with separation", maker<VBoxContainer>(), {200, 300},
       {{{50, 20}}, {{80, 30}}},
       {{0, 0, 200, 20}, {0, 24, 200, 30}}},
      {"vbox expanding child takes the rest", maker<VBoxContainer>(), {200, 300},
       {{{50, 20}}, {{10, 10}, SizeFlags::Fill, SizeFlags::ExpandFill}, {{50, 30}}},
       {{0, 0, 200, 20}, {0, 24, 200, 242}, {0, 270, 200, 30}}},
      {"hbox shares by stretch ratio", maker<HBoxContainer>([](HBoxContainer* b) { b->set_separation(0); }), {400, 50},
       {{{10, 10}, SizeFlags::ExpandFill, SizeFlags::Fill, 1.0f}, {{10, 10}, SizeFlags::ExpandFill, SizeFlags::Fill, 3.0f}},
       {{0, 0, 100, 50}, {100, 0, 300, 50}}},
      {"hbox keeps a minimum larger than its share", maker<HBoxContainer>([](HBoxContainer* b) { b->set_separation(0); }),
       {400, 50},
       {{{10, 10}, SizeFlags::ExpandFill}, {{350, 10}, SizeFlags::ExpandFill}},
       {{0, 0, 50, 50}, {50, 0, 350, 50}}},
      {"hbox shrink flags on the cross axis", maker<HBoxContainer>(), {200, 100},
       {{{40, 20}, SizeFlags::Fill, SizeFlags::ShrinkCenter}, {{40, 20}, SizeFlags::Fill, SizeFlags::ShrinkEnd}},
       {{0, 40, 40, 20}, {44, 80, 40, 20}}},
      {"hbox centred alignment", maker<HBoxContainer>([](HBoxContainer* b) {
         // Without a gap the children use 100 of the 200, and centring puts half of the rest, 50,
         // in front of the first.
         b->set_separation(0);
         b->alignment = BoxContainer::Alignment::Center;
       }),
       {200, 30},
       {{{50, 10}}, {{50, 10}}},
       {{50, 0, 50, 30}, {100, 0, 50, 30}}},
      {"margin container", maker<MarginContainer>([](MarginContainer* m) { m->set_margins(10, 6, 10, 8); }), {200, 100},
       {{{20, 20}}},
       {{10, 6, 180, 86}}},
      {"grid columns and rows", maker<GridContainer>([](GridContainer* g) { g->set_columns(2); }), {300, 200},
       {{{30, 10}}, {{50, 20}}, {{40, 15}}},
       {{0, 0, 40, 20}, {44, 0, 50, 20}, {0, 24, 40, 15}}},
      {"grid expanding column", maker<GridContainer>([](GridContainer* g) { g->set_columns(2); }), {300, 200},
       {{{30, 10}}, {{50, 20}, SizeFlags::ExpandFill}},
       {{0, 0, 30, 20}, {34, 0, 266, 20}}},
      {"flow wraps when the row is full", maker<FlowContainer>(), {100, 100},
       {{{40, 10}}, {{40, 12}}, {{40, 10}}},
       {{0, 0, 40, 10}, {44, 0, 40, 12}, {0, 16, 40, 10}}},
      {"centre container", maker<CenterContainer>(), {200, 100},
       {{{40, 20}}},
       {{80, 40, 40, 20}}},
      {"panel container content margins", maker<PanelContainer>([](PanelContainer* p) {
         // The style's content margin insets the child just as the margin container does: it
         // starts at (10, 6) and gets 200 - 10 - 10 = 180 by 100 - 6 - 8 = 86.
         auto s = StyleBox::flat({0, 0, 0, 1});
         s->content_margin = {10, 6, 10, 8};
         p->add_theme_style_override("panel", s);
       }),
       {200, 100},
       {{{20, 20}}},
       {{10, 6, 180, 86}}},
      {"scroll child fits the width less the bar", maker<ScrollContainer>(), {200, 100},
       {{{50, 300}}},
       {{0, 0, 192, 300}}},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since the cases all share the same expectations.
    SCOPED_TRACE(c.name);
    Control* box = c.make(low);
    box->set_position({0, 0});
    box->set_size(c.size);
    std::vector<Control*> kids;
    for (const auto& k : c.kids) {
      auto* kid = box->make_child<Control>();
      kid->set_custom_minimum_size(k.min);
      kid->size_flags_horizontal = k.h_flags;
      kid->size_flags_vertical = k.v_flags;
      kid->size_flags_stretch_ratio = k.ratio;
      kids.push_back(kid);
    }
    ui->layout();
    // Guards the indexing of expected below; a mismatch ends the whole test, not just this case.
    ASSERT_EQ(kids.size(), c.expected.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      EXPECT_EQ(kids[i]->rect(), c.expected[i]) << "child " << i << " at " << kids[i]->position().x << ","
                                                 << kids[i]->position().y << " size " << kids[i]->size().x << "x"
                                                 << kids[i]->size().y;
    }
    // The free is deferred, and free_queued carries it out here so that the next case starts
    // without this container. The pointers in kids are dead afterwards.
    box->queue_free();
    tree.free_queued();
  }
}

TEST_F(ContainerLayout, MinimumSizesAddUpChildren) {
  auto* v = low->make_child<VBoxContainer>();
  v->make_child<Control>()->set_custom_minimum_size({50, 20});
  v->make_child<Control>()->set_custom_minimum_size({80, 30});
  auto* hidden = v->make_child<Control>();
  hidden->set_custom_minimum_size({500, 500});
  // A hidden child counts for neither size nor gap; otherwise the column would be 500 wide and far
  // taller than 54.
  hidden->hide();
  // The width is the widest visible child, 80, and the height 20 + 4 + 30 = 54. No layout pass is
  // needed for this query.
  EXPECT_EQ(v->get_combined_minimum_size(), Vec2(80, 54));

  auto* g = low->make_child<GridContainer>(2);
  for (Vec2 m : {Vec2(30, 10), Vec2(50, 20), Vec2(40, 15)}) g->make_child<Control>()->set_custom_minimum_size(m);
  // Columns are max(30, 40) and 50 wide, rows max(10, 20) and 15 high, with a gap of 4 each way.
  EXPECT_EQ(g->get_combined_minimum_size(), Vec2(40 + 4 + 50, 20 + 4 + 15));
}

TEST_F(ContainerLayout, AnchorsOffsetsAndGrowDirection) {
  auto* panel = low->make_child<Control>();
  panel->set_custom_minimum_size({100, 50});
  // Room needed beyond the anchored point is taken towards the top, so the bottom edge is the
  // fixed one.
  panel->grow_vertical = GrowDirection::Begin;
  panel->set_anchors_and_offsets_preset(LayoutPreset::BottomLeft, 8);
  ui->layout();
  EXPECT_EQ(panel->rect(), Rect2(8, 720 - 8 - 50, 100, 50));
  // Content that grows pushes the top edge up; the bottom edge stays 8 px above the screen's.
  panel->set_custom_minimum_size({100, 80});
  ui->layout();
  // The top moves from 662 to 632 while the bottom stays at 712, without the preset being applied
  // again.
  EXPECT_EQ(panel->rect(), Rect2(8, 720 - 8 - 80, 100, 80));

  auto* right = low->make_child<Control>();
  right->set_custom_minimum_size({176, 40});
  right->grow_horizontal = GrowDirection::Begin;
  right->set_anchors_and_offsets_preset(LayoutPreset::TopRight, 8);
  ui->layout();
  // Growing towards the start keeps the right edge at 1272, so the left edge lands at 1096.
  EXPECT_EQ(right->rect(), Rect2(1280 - 8 - 176, 8, 176, 40));

  auto* full = low->make_child<Control>();
  full->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  auto* centred = full->make_child<Control>();
  centred->set_custom_minimum_size({320, 100});
  centred->grow_horizontal = GrowDirection::Both;
  centred->grow_vertical = GrowDirection::Both;
  centred->set_anchors_and_offsets_preset(LayoutPreset::Center);
  ui->layout();
  EXPECT_EQ(full->rect(), Rect2(0, 0, 1280, 720));
  // Growth both ways splits the size around the anchor: (1280 - 320) / 2 = 480 and (720 - 100) / 2
  // = 310.
  EXPECT_EQ(centred->global_rect(), Rect2(480, 310, 320, 100));
}

TEST_F(ContainerLayout, APositionSetBeforeTheTreeMeansTheSameAsOneSetAfter) {
  // A canvas wider than the base, so a parent size guessed before the tree would show.
  ui->set_window_size({1560, 720});
  for (LayoutPreset p : {LayoutPreset::TopLeft, LayoutPreset::CenterTop, LayoutPreset::TopRight,
                         LayoutPreset::BottomRight, LayoutPreset::Center, LayoutPreset::FullRect}) {
    SCOPED_TRACE(int(p));
    // This control has no parent while its position and size are set, so they can't yet be
    // resolved against a real parent size.
    auto antes = std::make_unique<Control>();
    antes->set_anchors_preset(p);
    antes->set_position({300, 40});
    antes->set_size({260, 44});
    Control* cedo = low->add_child(std::move(antes));
    Control* tarde = low->make_child<Control>();
    tarde->set_anchors_preset(p);
    // Gives the second control a laid-out parent before its position is set, which is the
    // difference between the two under test.
    ui->layout();
    tarde->set_position({300, 40});
    tarde->set_size({260, 44});
    ui->layout();
    EXPECT_EQ(cedo->rect(), Rect2(300, 40, 260, 44));
    EXPECT_EQ(tarde->rect(), cedo->rect());
    // Both keep their anchors: a wider canvas moves them alike.
    ui->set_window_size({1920, 720});
    ui->layout();
    // The two are compared with each other because the new rectangle depends on the preset: with
    // 360 more units of width, a right-anchored control shifts and a top-left one stays.
    EXPECT_EQ(tarde->rect(), cedo->rect());
    // Back to the starting width, so that the next preset begins under the same conditions.
    ui->set_window_size({1560, 720});
  }
}

TEST_F(ContainerLayout, CanvasScalesToTheWindow) {
  auto* full = low->make_child<Control>();
  full->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
  // The scale is the smaller of width / 1280 and height / 720, and the visible size is the window
  // divided by it. For 640x720 that is min(0.5, 1) = 0.5, giving 1280x1440: the spare axis gains
  // canvas instead of stretching it.
  struct Case {
    Vec2i window;
    float scale;
    Vec2 visible;
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f, {1280, 720}}, Case{{2560, 1440}, 2.0f, {1280, 720}},
                        Case{{1920, 720}, 1.0f, {1920, 720}}, Case{{640, 720}, 0.5f, {1280, 1440}}}) {
    ui->set_window_size(c.window);
    ui->layout();
    EXPECT_FLOAT_EQ(ui->canvas_scale(), c.scale);
    EXPECT_EQ(ui->visible_size(), c.visible);
    EXPECT_EQ(full->size(), c.visible);
  }
  // Events arrive in window pixels and reach the controls in canvas units.
  ui->set_window_size({2560, 1440});
  auto* target = low->make_child<Control>();
  target->set_position({100, 100});
  target->set_size({50, 50});
  ui->layout();
  // Starts at a value the click can't produce, so an event that never arrives fails the check.
  Vec2 seen{-1.0f};
  target->gui_input.connect([&](const InputEvent& e) { seen = e.position; });
  tree.dispatch_input(InputEvent::mouse_button(MouseButton::Left, true, {250, 220}));
  // (250, 220) in the window is (125, 110) on the canvas at scale 2, then (25, 10) relative to the
  // control's corner at (100, 100).
  EXPECT_EQ(seen, Vec2(25, 10));
  EXPECT_EQ(ui->canvas_to_window({100, 100}), Vec2(200, 200));
}

TEST_F(ContainerLayout, ScrollAreaScrollsWithTheWheelWithinItsRange) {
  auto* scroll = low->make_child<ScrollContainer>();
  scroll->set_size({200, 100});
  auto* content = scroll->make_child<Control>();
  content->set_custom_minimum_size({50, 300});
  ui->layout();
  EXPECT_TRUE(scroll->scroll_bar_visible());
  // Content height less view height: 300 - 100.
  EXPECT_FLOAT_EQ(scroll->max_scroll(), 200.0f);
  EXPECT_TRUE(tree.dispatch_input(InputEvent::mouse_button(MouseButton::WheelDown, true, {50, 50})));
  ui->layout();
  // Scrolling down moves the content up, hence the negative position.
  EXPECT_FLOAT_EQ(content->position().y, -scroll->scroll_step);
  // Far past the range on purpose; the offset is held at the maximum of 200.
  scroll->set_scroll_vertical(1000);
  ui->layout();
  EXPECT_FLOAT_EQ(content->position().y, -200.0f);
  // Content no taller than the view does not scroll.
  content->set_custom_minimum_size({50, 80});
  ui->layout();
  EXPECT_FALSE(scroll->scroll_bar_visible());
  // The old offset of 200 must not survive once the range has shrunk to nothing.
  EXPECT_FLOAT_EQ(content->position().y, 0.0f);
  // With the bar gone the content gets the full width of 200, not 192, and is stretched from 80 to
  // the view's height of 100.
  EXPECT_EQ(content->size(), Vec2(200, 100));
}

TEST_F(ContainerLayout, WrappedTextSettlesInOneLayoutCall) {
  auto* column = low->make_child<VBoxContainer>();
  // A height of 10 is less than the children need, so there is no spare room and their minimum
  // sizes decide the positions.
  column->set_size({100, 10});
  auto* text = column->make_child<Label>("Hello Hello Hello Hello");
  text->set_font_size(16);
  text->autowrap = true;
  auto* below = column->make_child<Control>();
  below->set_custom_minimum_size({10, 10});
  // The label's height depends on the width this pass gives it, and the control below depends on
  // that height. A second call here could hide a pass that stops too early.
  ui->layout();
  // Two wrapped lines of 19 px with 3 px between them, then the separation.
  EXPECT_EQ(text->size(), Vec2(100, 41));
  // 41 for the label plus the gap of 4. Two words take 40 + 5 + 40 = 85 of the 100, and a third
  // would not fit.
  EXPECT_EQ(below->position().y, 45.0f);
}
