/*
 * Hand-built SDL events pass through SdlEvents, which turns them into queued input events, size
 * changes or tree notifications; a flush then delivers the input to a recording node. Most tests
 * use send, which flushes after every event. Those about several events arriving in one poll call
 * handle directly and flush once at the end, so the state seen between the events is still the old
 * one. The key tables are checked on their own, without the fixture.
 */
#include "engine/platform/sdl_events.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/display.h"
#include "engine/platform/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

// Window and application changes reach a node as notifications, not as input events, so the two
// kinds are kept in separate lists, each in order of arrival.
struct Root : Node {
  Root() { set_process_unhandled_input(true); }
  bool _unhandled_input(const InputEvent& e) override {
    events.push_back(e);
    return false;
  }
  void _notification(Notification what) override { notes.push_back(what); }
  std::vector<InputEvent> events;
  std::vector<Notification> notes;
};

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::get().reset(); }
  void TearDown() override { Input::get().reset(); }
  void send(const SDL_Event& ev) {
    events.handle(ev);
    Input::get().flush(tree);
  }
  static SDL_Event key(uint32_t type, SDL_Keycode sym, SDL_Scancode sc, uint16_t mod = 0,
                       uint8_t repeat = 0) {
    // SDL_Event is a union, so it is cleared first to give every field not set here a known value.
    SDL_Event ev{};
    ev.type = type;
    ev.key.type = type;
    ev.key.keysym.sym = sym;
    ev.key.keysym.scancode = sc;
    ev.key.keysym.mod = mod;
    ev.key.repeat = repeat;
    return ev;
  }
  // Finger positions and movements are fractions of the window, not pixels: x = 0.25 is 320 in a
  // window 1280 wide.
  static SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y, float dx = 0,
                          float dy = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    ev.tfinger.dx = dx;
    ev.tfinger.dy = dy;
    return ev;
  }
  Display display{DisplayOptions{true, {1280, 720}}};
  SceneTree tree;
  Root* root = tree.root()->make_child<Root>();
  // Takes the tree and the display, so it must be declared after both.
  SdlEvents events{tree, display, Input::get()};
};

}  // namespace

TEST(SdlKeys, LogicalAndPhysicalCodes) {
  // The symbol follows the keyboard layout and the scancode the place of the key, so each has its
  // own expected result. The right Shift row gives the plain Shift code, and Caps Lock has no code
  // and gives None in both tables.
  struct Case { SDL_Keycode sym; SDL_Scancode sc; Key logical; Key physical; };
  const Case cases[] = {
      {SDLK_w, SDL_SCANCODE_W, Key::W, Key::W},
      {SDLK_z, SDL_SCANCODE_Y, Key::Z, Key::Y},  // German layout: Z sits where Y is
      {SDLK_1, SDL_SCANCODE_1, Key::Num1, Key::Num1},
      {SDLK_0, SDL_SCANCODE_0, Key::Num0, Key::Num0},
      {SDLK_F3, SDL_SCANCODE_F3, Key::F3, Key::F3},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape, Key::Escape},
      {SDLK_TAB, SDL_SCANCODE_TAB, Key::Tab, Key::Tab},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left, Key::Left},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::Shift, Key::Shift},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, Key::Ctrl, Key::Ctrl},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::KpEnter, Key::KpEnter},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, Key::None, Key::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_from_sdl(c.sym), c.logical) << c.sym;
    EXPECT_EQ(key_from_scancode(c.sc), c.physical) << c.sc;
  }
}

TEST_F(SdlEventsTest, KeysCarryEchoAndModifiersAndTextComesAsCharacters) {
  send(key(SDL_KEYDOWN, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL));
  send(key(SDL_KEYDOWN, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL, 1));
  send(key(SDL_KEYUP, SDLK_s, SDL_SCANCODE_S));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text is UTF-8: "a" is one byte and the bytes C3 A7 form one character, E7. One text event
  // thus becomes two input events, which with the three key events makes five.
  std::strcpy(text.text.text, "a\xC3\xA7");  // "aç"
  send(text);
  ASSERT_EQ(root->events.size(), 5u);
  EXPECT_EQ(root->events[0].keycode, Key::S);
  EXPECT_TRUE(root->events[0].ctrl);
  EXPECT_FALSE(root->events[0].shift);
  EXPECT_FALSE(root->events[0].echo);
  EXPECT_TRUE(root->events[1].echo);
  EXPECT_FALSE(root->events[2].pressed);
  EXPECT_FALSE(Input::get().is_key_pressed(Key::S));
  // A character event has no key code, so typing text does not mark a key as held.
  EXPECT_EQ(root->events[3].keycode, Key::None);
  EXPECT_EQ(root->events[3].unicode, uint32_t('a'));
  EXPECT_EQ(root->events[4].unicode, 0xE7u);
}

TEST_F(SdlEventsTest, FingersGetTheLowestFreeIndexInWindowPixels) {
  // The first finger gets index 0 and the second 1. Lifting the first frees 0 for the third, while
  // the second keeps 1 for as long as it is down.
  send(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
  send(finger(SDL_FINGERDOWN, 2002, 0.25f, 0.5f));
  send(finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
  send(finger(SDL_FINGERDOWN, 3003, 0.75f, 0.25f));  // takes the freed index 0
  send(finger(SDL_FINGERMOTION, 2002, 0.5f, 0.5f, 0.25f, 0.0f));
  send(finger(SDL_FINGERUP, 9999, 0.0f, 0.0f));  // unknown finger: dropped
  std::vector<std::pair<InputEvent::Type, int32_t>> seen;
  // Index 0 also drives the emulated mouse, so those extra events are left out of the comparison.
  for (const InputEvent& e : root->events)
    if (!e.emulated) seen.emplace_back(e.type, e.index);
  using T = InputEvent::Type;
  EXPECT_EQ(seen, (std::vector<std::pair<T, int32_t>>{
                      {T::Touch, 0}, {T::Touch, 1}, {T::Touch, 0}, {T::Touch, 0}, {T::TouchDrag, 1}}));
  // The list ends with this touch, its emulated press and the drag of finger 1, which has no mouse
  // copy; hence the third from the end.
  const InputEvent& third_down = root->events[root->events.size() - 3];  // before its emulation
  // 0.75 of 1280 is 960 and 0.25 of 720 is 180.
  EXPECT_EQ(third_down.position, Vec2(960, 180));
  EXPECT_EQ(root->events.back().relative, Vec2(320, 0));
}

TEST_F(SdlEventsTest, WheelStepsAndWindowEvents) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 50;
  send(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // The sign picks the button and the size becomes the factor: -2 gives WheelDown with factor 2.
  // The step arrives as a press and a release, which with the motion makes three events.
  wheel.wheel.y = -2;
  wheel.wheel.mouseX = 100;  // SDL gives the pointer position with every wheel step
  wheel.wheel.mouseY = 50;
  send(wheel);
  ASSERT_EQ(root->events.size(), 3u);
  EXPECT_EQ(root->events[1].button, MouseButton::WheelDown);
  EXPECT_TRUE(root->events[1].pressed);
  EXPECT_FALSE(root->events[2].pressed);
  EXPECT_EQ(root->events[1].factor, 2.0f);
  EXPECT_EQ(root->events[1].position, Vec2(100, 50));

  std::vector<Vec2i> sizes;
  display.size_changed.connect([&](Vec2i s) { sizes.push_back(s); });
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  win.window.data1 = 540;
  win.window.data2 = 960;
  send(win);
  send(win);  // the same size again is no change
  EXPECT_EQ(sizes, (std::vector<Vec2i>{{540, 960}}));

  send(key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(win);
  EXPECT_FALSE(Input::get().is_key_pressed(Key::D));  // its release goes to another window

  // With both switches off, the close request and the back button only notify the nodes, so the
  // test can go on and check that no quit was requested.
  tree.set_auto_accept_quit(false);
  tree.set_quit_on_go_back(false);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  send(quit);
  send(key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  send(bg);
  // The whole list is compared, so the resizes before the focus loss must not have added a
  // notification, and the order must match the order of sending.
  EXPECT_EQ(root->notes, (std::vector<Notification>{Notification::FocusLost, Notification::CloseRequest,
                                                    Notification::BackRequest,
                                                    Notification::ApplicationPaused}));
  EXPECT_FALSE(tree.quit_requested());
  EXPECT_TRUE(root->events.back().keycode == Key::D);  // the back button is no key event
}

TEST_F(SdlEventsTest, FocusLossLetsGoOfEverythingQueuedOrHeldInOnePoll) {
  // One poll brings a press, a finger and then the focus loss; nothing may stay held after it.
  events.handle(key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D));
  events.handle(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
  events.handle(finger(SDL_FINGERMOTION, 1001, 0.25f, 0.5f, -0.25f, 0.0f));
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  events.handle(win);
  // The flush comes only now, so the press, the touch and the drag were all still queued when
  // focus was lost.
  Input::get().flush(tree);
  EXPECT_FALSE(Input::get().is_key_pressed(Key::D));
  EXPECT_FALSE(Input::get().is_mouse_button_pressed(MouseButton::Left));
  ASSERT_GE(root->events.size(), 2u);
  // Losing focus lifts the finger by itself. Its cancelled touch is followed by the emulated mouse
  // release, so the lift is second from the end.
  const InputEvent& lift = root->events[root->events.size() - 2];
  EXPECT_EQ(lift.type, InputEvent::Type::Touch);
  EXPECT_FALSE(lift.pressed);
  EXPECT_TRUE(lift.canceled);
  // 0.25 of 1280 is 320 and 0.5 of 720 is 360. This is the place of the drag, not of the first
  // touch at (640, 360), although the drag had not been flushed when the lift was made.
  EXPECT_EQ(lift.position, Vec2(320, 360));  // where the finger was last seen
  EXPECT_TRUE(root->events.back().emulated && root->events.back().canceled);
  EXPECT_EQ(root->notes, (std::vector<Notification>{Notification::FocusLost}));

  // The cancelled finger's index is free again, so the next touch drives the mouse.
  events.handle(finger(SDL_FINGERDOWN, 2002, 0.5f, 0.5f));
  Input::get().flush(tree);
  EXPECT_EQ(root->events[root->events.size() - 2].index, 0);
  // Only index 0 drives the emulated mouse. Had the cancelled finger kept its index, this touch
  // would get 1 and no button would go down.
  EXPECT_TRUE(Input::get().is_mouse_button_pressed(MouseButton::Left));
}

TEST_F(SdlEventsTest, WheelStepsSitWhereThePointerIsEvenBeforeItsMotionIsApplied) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 300;
  motion.motion.y = 200;
  events.handle(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.mouseX = 300;
  wheel.wheel.mouseY = 200;
  // The motion is still queued here, so the polled pointer has not moved yet. The position must
  // come from the wheel event itself, or the step would land at the old place.
  events.handle(wheel);
  Input::get().flush(tree);
  ASSERT_EQ(root->events.size(), 3u);
  EXPECT_EQ(root->events[1].button, MouseButton::WheelUp);
  EXPECT_EQ(root->events[1].position, Vec2(300, 200));
}
