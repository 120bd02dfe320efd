/*
 * Injected events are queued on Input, flushed into a small scene tree, and then checked twice: as
 * the events a recording node received and as the polled key, button and pointer state. Neither
 * changes before flush, so each push has to be followed by one before its effects are tested.
 * Input is a single object for the whole process, which is why the fixture resets it before and
 * after each test.
 */
#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

// Records every event that reaches the unhandled-input stage, with the polled state seen then.
struct Root : Node {
  Root() : Node("root_jogo") { set_process_unhandled_input(true); }
  // Both lists grow together, so held_h[i] is the state of H at the moment events[i] arrived. That
  // is how the tests see whether polling was updated before the callback.
  bool _unhandled_input(const InputEvent& e) override {
    events.push_back(e);
    held_h.push_back(Input::get().is_key_pressed(Key::H));
    return false;
  }
  std::vector<InputEvent> events;
  std::vector<bool> held_h;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::get().reset(); }
  void TearDown() override { Input::get().reset(); }
  Input& in = Input::get();
  SceneTree tree;
  // Members are built in the order they are declared, so tree must stay above root, whose
  // initialiser uses it.
  Root* root = tree.root()->make_child<Root>();
};

}  // namespace

TEST_F(InputTest, InjectedKeysWaitForTheFlushThenUpdateThePolledStateBeforeTheCallback) {
  InputEvent w = InputEvent::key(Key::W, true);
  w.physical_keycode = Key::Z;  // a W typed where the key sits on a non-US layout
  in.push_event(InputEvent::key(Key::H, true));
  in.push_event(w);
  EXPECT_FALSE(in.is_key_pressed(Key::H));  // nothing happens before the flush
  EXPECT_TRUE(root->events.empty());
  in.flush(tree);
  ASSERT_EQ(root->events.size(), 2u);
  EXPECT_EQ(root->events[0].keycode, Key::H);
  EXPECT_TRUE(root->held_h[0]);
  // One press is recorded under two codes that do not mix: the logical W and the physical Z.
  EXPECT_TRUE(in.is_key_pressed(Key::W));
  EXPECT_FALSE(in.is_key_pressed(Key::Z));
  EXPECT_TRUE(in.is_physical_key_pressed(Key::Z));
  EXPECT_FALSE(in.is_physical_key_pressed(Key::W));

  in.push_event(InputEvent::key(Key::H, true, true));  // auto-repeat keeps it held
  in.push_event(InputEvent::key(Key::H, false));
  in.flush(tree);
  EXPECT_TRUE(root->events[2].echo);
  EXPECT_TRUE(root->held_h[2]);
  // The repeat and the release went through in one flush, yet the repeat still saw H held. The
  // polled state therefore moves on event by event, not once for the whole batch.
  EXPECT_FALSE(root->held_h[3]);
  EXPECT_FALSE(in.is_key_pressed(Key::H));
  // No release event was sent for W, so only this call lets it go.
  in.release_all();
  EXPECT_FALSE(in.is_key_pressed(Key::W));
}

TEST_F(InputTest, EventsQueuedDuringAFlushWaitForTheNext) {
  struct Echo : Node {
    Echo() { set_process_input(true); }
    bool _input(const InputEvent& e) override {
      // Queues a new event while the flush is delivering A. Were it handled in the same flush, a
      // node answering its own events could keep the flush from ending.
      if (e.keycode == Key::A) Input::get().push_event(InputEvent::key(Key::B, true));
      return false;
    }
  };
  tree.root()->make_child<Echo>();
  in.push_event(InputEvent::key(Key::A, true));
  in.flush(tree);
  EXPECT_EQ(root->events.size(), 1u);
  EXPECT_EQ(in.pending(), 1u);
  in.flush(tree);
  ASSERT_EQ(root->events.size(), 2u);
  EXPECT_EQ(root->events[1].keycode, Key::B);
}

TEST_F(InputTest, MouseButtonsWheelAndMotionFeedThePolledPointer) {
  in.push_event(InputEvent::mouse_button(MouseButton::Right, true, {10, 20}));
  in.push_event(InputEvent::mouse_button(MouseButton::WheelUp, true, {10, 20}));
  in.push_event(InputEvent::mouse_motion({30, 25}, {20, 5}, Input::mask_of(MouseButton::Right)));
  in.flush(tree);
  EXPECT_TRUE(in.is_mouse_button_pressed(MouseButton::Right));
  EXPECT_FALSE(in.is_mouse_button_pressed(MouseButton::WheelUp));  // a wheel step is not held
  // Right alone gives mask 2, its bit being the second one. The wheel step leaves no bit behind.
  EXPECT_EQ(in.mouse_button_mask(), 2u);
  EXPECT_EQ(in.mouse_position(), Vec2(30, 25));
  in.push_event(InputEvent::mouse_button(MouseButton::Right, false, {31, 26}));
  in.flush(tree);
  EXPECT_EQ(in.mouse_button_mask(), 0u);
  // A button event carries a position too, so the release moves the polled pointer without any
  // motion event.
  EXPECT_EQ(in.mouse_position(), Vec2(31, 26));
}

TEST_F(InputTest, TouchesReachTheTreeAndTheFirstFingerDrivesAnEmulatedMouse) {
  in.push_event(InputEvent::touch(0, true, {640, 400}));
  in.push_event(InputEvent::touch(1, true, {700, 400}));
  in.push_event(InputEvent::touch_drag(1, {900, 400}, {200, 0}));
  in.push_event(InputEvent::touch_drag(0, {650, 410}, {10, 10}));
  in.flush(tree);
  using T = InputEvent::Type;
  struct Want { T type; int32_t index; bool emulated; Vec2 pos; };
  // Four touch events become six: each event of finger 0 is followed by its emulated mouse event,
  // while finger 1 produces none. The touch always comes before its mouse copy.
  const Want want[] = {
      {T::Touch, 0, false, {640, 400}}, {T::MouseButton, 0, true, {640, 400}},
      {T::Touch, 1, false, {700, 400}}, {T::TouchDrag, 1, false, {900, 400}},
      {T::TouchDrag, 0, false, {650, 410}}, {T::MouseMotion, 0, true, {650, 410}},
  };
  ASSERT_EQ(root->events.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(root->events[i].type, want[i].type) << i;
    EXPECT_EQ(root->events[i].index, want[i].index) << i;
    EXPECT_EQ(root->events[i].emulated, want[i].emulated) << i;
    EXPECT_EQ(root->events[i].position, want[i].pos) << i;
  }
  EXPECT_EQ(root->events[1].button, MouseButton::Left);
  EXPECT_TRUE(root->events[1].pressed);
  EXPECT_TRUE(in.is_mouse_button_pressed(MouseButton::Left));
  EXPECT_EQ(in.mouse_position(), Vec2(650, 410));

  // A cancelled first finger lets go of the emulated button.
  in.push_event(InputEvent::touch(0, false, {650, 410}, true));
  in.flush(tree);
  // The emulated release follows the touch that caused it, so it is the last event, and it takes
  // over the cancelled mark.
  EXPECT_TRUE(root->events.back().emulated);
  EXPECT_TRUE(root->events.back().canceled);
  EXPECT_FALSE(root->events.back().pressed);
  EXPECT_FALSE(in.is_mouse_button_pressed(MouseButton::Left));

  in.set_emulate_mouse_from_touch(false);
  size_t before = root->events.size();
  in.push_event(InputEvent::touch(0, true, {1, 1}));
  in.flush(tree);
  // Without emulation one touch adds one event instead of two.
  EXPECT_EQ(root->events.size(), before + 1);
  EXPECT_FALSE(in.is_mouse_button_pressed(MouseButton::Left));
}
