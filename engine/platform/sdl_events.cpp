/*
 * Drains SDL's event queue once a frame and sorts each event by type. Keyboard, text, mouse and
 * touch events become InputEvents pushed into the input queue, while close, back, focus and
 * application events go straight to the tree and resizes to the display. Key codes are translated
 * twice, by layout and by position, with one shared table for both lookups. The only state kept
 * between events is the map of held fingers, which gives each touch a small stable index and lets
 * a focus loss cancel it.
 */
#include "engine/platform/sdl_events.h"

#include "engine/platform/display.h"
#include "engine/platform/input.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

// One row serves both lookups. Left and right modifier keys map to the same Key, so they cannot be
// told apart afterwards.
struct KeyRow {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  Key key;
};

// Keys that are not letters or digits, by scancode and by keycode.
constexpr KeyRow KEY_TABLE[] = {
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, SDLK_TAB, Key::Tab},
    {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Enter},
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
    {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
    {SDL_SCANCODE_DELETE, SDLK_DELETE, Key::Delete},
    {SDL_SCANCODE_F1, SDLK_F1, Key::F1},
    {SDL_SCANCODE_F2, SDLK_F2, Key::F2},
    {SDL_SCANCODE_F3, SDLK_F3, Key::F3},
    {SDL_SCANCODE_F4, SDLK_F4, Key::F4},
    {SDL_SCANCODE_F5, SDLK_F5, Key::F5},
    {SDL_SCANCODE_F6, SDLK_F6, Key::F6},
    {SDL_SCANCODE_F7, SDLK_F7, Key::F7},
    {SDL_SCANCODE_F8, SDLK_F8, Key::F8},
    {SDL_SCANCODE_F9, SDLK_F9, Key::F9},
    {SDL_SCANCODE_F10, SDLK_F10, Key::F10},
    {SDL_SCANCODE_F11, SDLK_F11, Key::F11},
    {SDL_SCANCODE_F12, SDLK_F12, Key::F12},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
    {SDL_SCANCODE_HOME, SDLK_HOME, Key::Home},
    {SDL_SCANCODE_END, SDLK_END, Key::End},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_INSERT, SDLK_INSERT, Key::Insert},
    {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, Key::Shift},
    {SDL_SCANCODE_LCTRL, SDLK_LCTRL, Key::Ctrl},
    {SDL_SCANCODE_RCTRL, SDLK_RCTRL, Key::Ctrl},
    {SDL_SCANCODE_LALT, SDLK_LALT, Key::Alt},
    {SDL_SCANCODE_RALT, SDLK_RALT, Key::Alt},
    {SDL_SCANCODE_LGUI, SDLK_LGUI, Key::Meta},
    {SDL_SCANCODE_RGUI, SDLK_RGUI, Key::Meta},
    {SDL_SCANCODE_KP_0, SDLK_KP_0, Key::Kp0},
    {SDL_SCANCODE_KP_1, SDLK_KP_1, Key::Kp1},
    {SDL_SCANCODE_KP_2, SDLK_KP_2, Key::Kp2},
    {SDL_SCANCODE_KP_3, SDLK_KP_3, Key::Kp3},
    {SDL_SCANCODE_KP_4, SDLK_KP_4, Key::Kp4},
    {SDL_SCANCODE_KP_5, SDLK_KP_5, Key::Kp5},
    {SDL_SCANCODE_KP_6, SDLK_KP_6, Key::Kp6},
    {SDL_SCANCODE_KP_7, SDLK_KP_7, Key::Kp7},
    {SDL_SCANCODE_KP_8, SDLK_KP_8, Key::Kp8},
    {SDL_SCANCODE_KP_9, SDLK_KP_9, Key::Kp9},
    {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::KpEnter},
    {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, Key::KpPlus},
    {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, Key::KpMinus},
    {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Back},
};

// Extra buttons become None, which mouse_button() drops.
MouseButton button_from_sdl(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

uint32_t mask_from_sdl(uint32_t state) {
  uint32_t mask = 0;
  // SDL's state holds one bit per button, such as 4 for the right one (number 3). The bits are
  // rebuilt through Input::mask_of rather than copied, so the two layouts need not agree.
  for (uint8_t b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
    if (state & SDL_BUTTON(b)) mask |= Input::mask_of(button_from_sdl(b));
  return mask;
}

// Next code point of UTF-8 text; malformed bytes are skipped.
uint32_t next_code_point(const unsigned char*& p) {
  uint32_t c = *p++;
  // The lead byte tells how many continuation bytes follow: 0xE2 is at least 0xE0, so two.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A continuation byte without a lead. The pointer has already moved past it, so the caller still
  // makes progress.
  if (c >= 0x80 && extra == 0) return 0;
  // Strips the length marker. For E2 82 AC the lead leaves 2, then the loop makes 0x82 and finally
  // 0x20AC, the euro sign.
  c &= 0x7F >> extra;
  for (; extra > 0; --extra) {
    // The terminating zero fails this test too, so a sequence cut short never reads beyond the
    // text. The byte that broke it is not consumed and starts the next call.
    if ((*p & 0xC0) != 0x80) return 0;
    c = (c << 6) | (*p++ & 0x3F);
  }
  return c;
}

}  // namespace

Key key_from_sdl(SDL_Keycode code) {
  // Codes 1 to 127 are taken over by value, so 'a' (97) becomes Key(97). Arrows, function keys and
  // the keypad have larger SDL codes and need the table.
  if (code > 0 && code < 128) return Key(code);
  for (const KeyRow& r : KEY_TABLE)
    if (r.keycode == code) return r.key;
  return Key::None;
}

Key key_from_scancode(SDL_Scancode code) {
  // SDL numbers the letters in one run, so the third scancode gives 'c'. The digits run from 1 to
  // 9 with 0 after them, which is why 0 has its own test.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Key('a' + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Key('1' + (code - SDL_SCANCODE_1));
  if (code == SDL_SCANCODE_0) return Key::Num0;
  for (const KeyRow& r : KEY_TABLE)
    if (r.scancode == code) return r.key;
  return Key::None;
}

void SdlEvents::poll() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle(ev);
}

void SdlEvents::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT: tree_.request_close(); break;
    case SDL_APP_WILLENTERBACKGROUND: tree_.notify(Notification::ApplicationPaused); break;
    case SDL_APP_DIDENTERFOREGROUND: tree_.notify(Notification::ApplicationResumed); break;
    case SDL_WINDOWEVENT: window(ev.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(ev.key); break;
    case SDL_TEXTINPUT: text(ev.text.text); break;
    case SDL_MOUSEMOTION:
      // SDL can also report a touch as a mouse. The finger events already carry it, so the copy is
      // dropped here and in the button and wheel handlers.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.push_event(InputEvent::mouse_motion({float(ev.motion.x), float(ev.motion.y)},
                                                 {float(ev.motion.xrel), float(ev.motion.yrel)},
                                                 mask_from_sdl(ev.motion.state)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouse_button(ev.button); break;
    case SDL_MOUSEWHEEL: mouse_wheel(ev.wheel); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: finger(ev.tfinger, ev.type); break;
    default: break;
  }
}

void SdlEvents::window(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: display_.on_resized({w.data1, w.data2}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The releases of what is held now will go to another window. Presses still queued are
      // applied first, so that none of them outlives the release.
      cancel_fingers();
      input_.flush(tree_);
      input_.release_all();
      tree_.notify(Notification::FocusLost);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: tree_.notify(Notification::FocusIn); break;
    default: break;
  }
}

// Queues a lift for each held finger at its last known position, with a final true that ordinary
// lifts do not pass. It has to run before the flush in window(), which delivers these events in
// the same step. Once the map is empty, late motion or lifts of those fingers are ignored and
// indices start at 0 again.
void SdlEvents::cancel_fingers() {
  for (const auto& [id, held] : fingers_)
    input_.push_event(InputEvent::touch(held.index, false, held.position, true));
  fingers_.clear();
}

void SdlEvents::modifiers(InputEvent& e, uint16_t mod) const {
  // The KMOD masks combine the left and right bits, so either key sets the flag.
  e.shift = mod & KMOD_SHIFT;
  e.ctrl = mod & KMOD_CTRL;
  e.alt = mod & KMOD_ALT;
  e.meta = mod & KMOD_GUI;
}

void SdlEvents::key(const SDL_KeyboardEvent& k) {
  bool pressed = k.type == SDL_KEYDOWN;
  // Back bypasses the input queue. A held key asks once, because repeats are skipped, and the
  // release is swallowed as well.
  if (k.keysym.scancode == SDL_SCANCODE_AC_BACK) {
    if (pressed && !k.repeat) tree_.request_back();
    return;
  }
  InputEvent e = InputEvent::key(key_from_sdl(k.keysym.sym), pressed, k.repeat != 0);
  e.physical_keycode = key_from_scancode(k.keysym.scancode);
  // One known code is enough. A key labelled é has no entry by keycode but is still sent with its
  // physical code.
  if (e.keycode == Key::None && e.physical_keycode == Key::None) return;
  modifiers(e, k.keysym.mod);
  input_.push_event(e);
}

void SdlEvents::text(const char* utf8) {
  auto p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t cp = next_code_point(p);
    // Zero marks malformed bytes. At least one byte was consumed, so the loop cannot stall.
    if (cp == 0) continue;
    // Each character is a press with no matching release, so listeners should not wait for one.
    InputEvent e = InputEvent::key(Key::None, true);
    e.physical_keycode = Key::None;
    e.unicode = cp;
    input_.push_event(e);
  }
}

void SdlEvents::mouse_button(const SDL_MouseButtonEvent& b) {
  if (b.which == SDL_TOUCH_MOUSEID) return;
  MouseButton button = button_from_sdl(b.button);
  if (button == MouseButton::None) return;
  InputEvent e = InputEvent::mouse_button(button, b.type == SDL_MOUSEBUTTONDOWN,
                                          {float(b.x), float(b.y)});
  // A third quick click counts as a double click too; a release never does.
  e.double_click = e.pressed && b.clicks >= 2;
  // SDL's button events carry no modifiers, so the current keyboard state is used.
  modifiers(e, uint16_t(SDL_GetModState()));
  input_.push_event(e);
}

void SdlEvents::mouse_wheel(const SDL_MouseWheelEvent& w) {
  if (w.which == SDL_TOUCH_MOUSEID) return;
  // Undoes the reversed sign of flipped scrolling: a flipped -3 becomes 3, that is WheelUp with
  // factor 3. Purely horizontal scrolling leaves y at 0 and is ignored.
  int y = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
  if (y == 0) return;
  // A wheel step is a press and a release of a wheel button, where the pointer is (the polled
  // position may still lag behind motion waiting in the queue).
  MouseButton button = y > 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
  for (bool pressed : {true, false}) {
    InputEvent e = InputEvent::mouse_button(button, pressed, {float(w.mouseX), float(w.mouseY)});
    e.factor = float(y > 0 ? y : -y);
    modifiers(e, uint16_t(SDL_GetModState()));
    input_.push_event(e);
  }
}

void SdlEvents::finger(const SDL_TouchFingerEvent& f, uint32_t type) {
  // SDL gives finger positions as fractions of the window, so 0.5 across 1280 pixels is 640. The
  // deltas below are scaled the same way.
  Vec2 size(display_.window_size());
  Vec2 pos(f.x * size.x, f.y * size.y);
  if (type == SDL_FINGERDOWN) {
    // The lowest index no held finger uses.
    auto in_use = [this](int32_t i) {
      for (const auto& held : fingers_)
        if (held.second.index == i) return true;
      return false;
    };
    // With indices 0 and 2 held, a new finger gets 1; the held ones keep theirs.
    int32_t index = 0;
    while (in_use(index)) ++index;
    fingers_[f.fingerId] = {index, pos};
    input_.push_event(InputEvent::touch(index, true, pos));
    return;
  }
  auto it = fingers_.find(f.fingerId);
  // Fingers not in the map, such as those cancelled on focus loss, are ignored until they touch
  // down again.
  if (it == fingers_.end()) return;
  if (type == SDL_FINGERUP) {
    input_.push_event(InputEvent::touch(it->second.index, false, pos));
    fingers_.erase(it);
  } else {
    // Kept current so that cancel_fingers() can lift the finger where it last was.
    it->second.position = pos;
    input_.push_event(
        InputEvent::touch_drag(it->second.index, pos, {f.dx * size.x, f.dy * size.y}));
  }
}

}  // namespace eng
