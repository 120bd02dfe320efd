#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using eng::test::UiFixture;

namespace {

// Records every event the tree's unhandled-input stage sees.
struct Unhandled : Node {
  Unhandled() : Node("Unhandled") { set_process_unhandled_input(true); }
  bool _unhandled_input(const InputEvent&) override {
    ++count;
    return false;
  }
  int count = 0;
};

struct Probe {
  explicit Probe(Control* c) { c->gui_input.connect([this](const InputEvent&) { ++seen; }); }
  int seen = 0;
};

Control* box(Node* parent, const char* name, Rect2 r, MouseFilter f) {
  auto* c = parent->make_child<Control>(name);
  c->set_position(r.position);
  c->set_size(r.size);
  c->mouse_filter = f;
  return c;
}

}  // namespace

using HitTest = UiFixture;

// A full-screen control on the low layer; on the high layer a holder that stops the mouse
// with a child whose filter varies, and a free-standing control with the same filter.
TEST_F(HitTest, MouseFilterDecidesWhoGetsTheClick) {
  struct Case {
    MouseFilter filter;
    const char* hit_inside;  // under the child
    int child_seen, holder_seen;
    const char* hit_free;  // under the free-standing control
    bool free_consumed;
    int back_seen, unhandled_seen;
  };
  const Case cases[] = {
      // Stop: the child takes it and nothing else sees it.
      {MouseFilter::Stop, "Child", 1, 0, "Free", true, 0, 0},
      // Pass: the child sees it, then its parent; with no stopping parent the event goes on
      // to unhandled input (and never to the control underneath on the lower layer).
      {MouseFilter::Pass, "Child", 1, 1, "Free", false, 0, 1},
      // Ignore: the control is not there for the mouse; what lies behind gets the event.
      {MouseFilter::Ignore, "Holder", 0, 1, "Back", true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.filter));
    SceneTree t;
    auto* u = t.root()->make_child<UiRoot>();
    auto* lo = t.root()->make_child<CanvasLayer>(1);
    auto* hi = t.root()->make_child<CanvasLayer>(2);
    auto* sink = t.root()->make_child<Unhandled>();
    Control* back = box(lo, "Back", {0, 0, 1280, 720}, MouseFilter::Stop);
    Control* holder = box(hi, "Holder", {100, 100, 200, 200}, MouseFilter::Stop);
    Control* child = box(holder, "Child", {0, 0, 100, 100}, c.filter);
    Control* free = box(hi, "Free", {600, 100, 100, 100}, c.filter);
    u->layout();
    Probe pback(back), pholder(holder), pchild(child);

    Control* inside = u->control_at({150, 150});
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->name(), c.hit_inside);
    EXPECT_TRUE(t.dispatch_input(InputEvent::mouse_button(MouseButton::Left, true, {150, 150})));
    EXPECT_EQ(pchild.seen, c.child_seen);
    EXPECT_EQ(pholder.seen, c.holder_seen);

    Control* over_free = u->control_at({650, 150});
    ASSERT_NE(over_free, nullptr);
    EXPECT_EQ(over_free->name(), c.hit_free);
    (void)free;
    int back_before = pback.seen;
    EXPECT_EQ(t.dispatch_input(InputEvent::mouse_button(MouseButton::Right, true, {650, 150})), c.free_consumed);
    EXPECT_EQ(pback.seen - back_before, c.back_seen);
    EXPECT_EQ(sink->count, c.unhandled_seen);
  }
}

TEST_F(HitTest, HiddenAndClippedControlsAreNotHit) {
  Control* clip = box(low, "Clip", {0, 0, 100, 100}, MouseFilter::Pass);
  clip->clip_contents = true;
  box(clip, "Inner", {50, 50, 100, 100}, MouseFilter::Stop);
  Control* hidden = box(high, "Hidden", {0, 0, 1280, 720}, MouseFilter::Stop);
  hidden->hide();
  ui->layout();
  EXPECT_EQ(ui->control_at({75, 75})->name(), "Inner");
  EXPECT_EQ(ui->control_at({125, 125}), nullptr);  // outside the clipping parent
  hidden->show();
  EXPECT_EQ(ui->control_at({125, 125}), hidden);
  // A hidden plain node between the layer and the controls hides them as well.
  hidden->hide();
  Node* group = low->make_child<Node>("Group");
  auto* grouped = group->make_child<ColorRect>(Color(1, 0, 0, 1), "Grouped");
  grouped->set_position({200, 200});
  grouped->set_size({50, 50});
  ui->layout();
  EXPECT_EQ(ui->control_at({225, 225}), grouped);
  DrawList list;
  ui->build_draw_list(list);
  EXPECT_FALSE(list.vertices().empty());
  group->hide();
  EXPECT_EQ(ui->control_at({225, 225}), nullptr);
  ui->build_draw_list(list);
  EXPECT_TRUE(list.vertices().empty());
}

// Records the order in which the input stages see an event.
struct Stage : Node {
  Stage(std::vector<std::string>* log) : Node("Stage"), log_(log) {
    set_process_input(true);
    set_process_unhandled_input(true);
  }
  bool _input(const InputEvent&) override {
    log_->push_back("input");
    return false;
  }
  bool _unhandled_input(const InputEvent&) override {
    log_->push_back("unhandled");
    return false;
  }
  std::vector<std::string>* log_;
};

TEST_F(HitTest, InputOrderIsNodeInputThenTouchHooksAndControlsThenUnhandled) {
  std::vector<std::string> log;
  ui->add_touch_hook([&](const InputEvent& e) { log.push_back(e.type == InputEvent::Type::Touch ? "hook touch" : "hook"); });
  tree.root()->make_child<Stage>(&log);
  box(low, "Wall", {0, 0, 200, 200}, MouseFilter::Stop);
  ui->layout();
  // Over a control that stops it: the hook still sees the touch, unhandled input does not.
  EXPECT_TRUE(tree.dispatch_input(InputEvent::touch(0, true, {10, 10})));
  EXPECT_EQ(log, (std::vector<std::string>{"input", "hook touch"}));
  log.clear();
  EXPECT_FALSE(tree.dispatch_input(InputEvent::touch(0, true, {500, 500})));
  EXPECT_EQ(log, (std::vector<std::string>{"input", "hook touch", "unhandled"}));
  log.clear();
  EXPECT_FALSE(tree.dispatch_input(InputEvent::key(Key::A, true)));  // no control has focus
  EXPECT_EQ(log, (std::vector<std::string>{"input", "hook", "unhandled"}));
}

using DragDrop = UiFixture;

TEST_F(DragDrop, CarriesDataFromASourceToATargetThatAccepts) {
  auto* source = low->make_child<Button>("item");
  source->set_position({10, 10});
  source->set_size({46, 46});
  int pressed = 0;
  source->pressed.connect([&] { ++pressed; });
  source->get_drag_data = [&](Vec2) {
    auto preview = std::make_unique<ColorRect>(Color(1, 0, 0, 1));
    preview->set_custom_minimum_size({46, 46});
    preview->modulate = {1, 1, 1, 0.75f};
    source->set_drag_preview(std::move(preview));
    return Variant(Dict{{"lista_item", Array()}, {"entrada", 7}});
  };
  auto* target = low->make_child<Panel>("Target");
  target->set_position({300, 10});
  target->set_size({100, 100});
  Variant dropped;
  target->can_drop_data = [](Vec2, const Variant& d) { return d.is_dict() && d.to_dict().has("lista_item"); };
  target->drop_data = [&](Vec2, const Variant& d) { dropped = d; };
  auto* refuser = low->make_child<Panel>("Refuser");
  refuser->set_position({600, 10});
  refuser->set_size({100, 100});
  int refused_drops = 0;
  refuser->can_drop_data = [](Vec2, const Variant&) { return false; };
  refuser->drop_data = [&](Vec2, const Variant&) { ++refused_drops; };
  ui->layout();

  press({30, 30});
  move({35, 32}, 1);  // under the drag threshold
  EXPECT_FALSE(ui->is_dragging());
  move({80, 40}, 1);
  ASSERT_TRUE(ui->is_dragging());
  ASSERT_NE(ui->drag_preview(), nullptr);
  EXPECT_EQ(ui->drag_data().to_dict().get_int("entrada"), 7);
  move({350, 50}, 1);
  EXPECT_TRUE(release({350, 50}));
  EXPECT_FALSE(ui->is_dragging());
  ASSERT_TRUE(dropped.is_dict());
  EXPECT_EQ(dropped.to_dict().get_int("entrada"), 7);
  EXPECT_EQ(pressed, 0);  // a drag is not a click
  EXPECT_FALSE(source->is_pressed_down());

  // A target that refuses gets nothing.
  dropped = {};
  press({30, 30});
  move({650, 50}, 1);
  release({650, 50});
  EXPECT_EQ(refused_drops, 0);
  EXPECT_TRUE(dropped.is_nil());
  // A control without drag data starts no drag and is an ordinary click.
  source->get_drag_data = nullptr;
  press({30, 30});
  move({50, 40}, 1);
  EXPECT_FALSE(ui->is_dragging());
  release({40, 40});
  EXPECT_EQ(pressed, 1);
}

using TextField = UiFixture;

TEST_F(TextField, ClickFocusTypingMaxLengthAndSubmit) {
  auto* field = low->make_child<LineEdit>();
  field->set_position({10, 10});
  field->set_size({280, 44});
  field->placeholder_text = "ex.: Lobo Cinzento";
  field->max_length = 4;
  auto* word = low->make_child<Button>("hi");
  word->set_position({10, 100});
  word->focus_mode = FocusMode::None;
  auto* focusable = low->make_child<Button>("Ok");
  focusable->set_position({200, 100});
  auto* sink = tree.root()->make_child<Unhandled>();
  std::vector<std::string> changes, submits;
  field->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
  field->text_submitted.connect([&](const std::string& t) { submits.push_back(t); });
  ui->layout();

  // Not focused: typing goes past the field.
  EXPECT_FALSE(type_char('x'));
  EXPECT_EQ(sink->count, 1);
  EXPECT_EQ(field->text(), "");

  click({20, 20});
  EXPECT_TRUE(field->has_focus());
  // As the platform sends typing: the key press, then its text as its own event. The press
  // is taken too, so a focused field keeps movement keys from the game.
  EXPECT_TRUE(key(Key::W));
  InputEvent text = InputEvent::key(Key::None, true);
  text.unicode = 'w';
  EXPECT_TRUE(tree.dispatch_input(text));
  EXPECT_EQ(field->text(), "w");
  EXPECT_TRUE(key(Key::Backspace));
  changes.clear();
  for (char c : std::string("trade")) EXPECT_TRUE(type_char(c));
  EXPECT_EQ(field->text(), "trad");
  EXPECT_EQ(changes, (std::vector<std::string>{"t", "tr", "tra", "trad"}));
  EXPECT_TRUE(key(Key::Backspace));
  EXPECT_EQ(field->text(), "tra");
  EXPECT_TRUE(key(Key::Enter));
  EXPECT_EQ(submits, (std::vector<std::string>{"tra"}));
  EXPECT_EQ(sink->count, 1);  // the focused field consumed all of it
  // Esc is not the field's: it goes on.
  EXPECT_FALSE(ui->gui_input(InputEvent::key(Key::Escape, true)));

  // A button that never takes focus leaves it with the field; one that does takes it.
  click({20, 110});
  EXPECT_TRUE(field->has_focus());
  click({210, 110});
  EXPECT_TRUE(focusable->has_focus());
  EXPECT_FALSE(field->has_focus());
  type_char('z');
  EXPECT_EQ(field->text(), "tra");

  // Code sets text without a change signal; hiding releases the focus.
  field->set_text("hello");
  EXPECT_EQ(field->text(), "hell");
  EXPECT_EQ(changes.size(), 5u);
  field->grab_focus();
  field->hide();
  EXPECT_FALSE(field->has_focus());
  // So do a hidden parent and leaving the tree.
  field->show();
  auto* window = low->make_child<Control>("Window");
  auto* inner = window->make_child<LineEdit>();
  inner->grab_focus();
  window->hide();
  EXPECT_FALSE(inner->has_focus());
  window->show();
  inner->grab_focus();
  ASSERT_TRUE(inner->has_focus());
  auto detached = window->remove_child(inner);
  EXPECT_EQ(ui->focus_owner(), nullptr);
}
