#pragma once
// Input events as the game sees them, whether they came from the device or were injected.
#include <cstdint>

#include "engine/core/math_types.h"

namespace eng {

// Logical key codes. Printable keys use their lower-case character code.
enum class Key : int32_t {
  None = 0,
  Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32,
  Num0 = '0', Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Special = 0x40000000,
  F1 = Special + 1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Left = Special + 0x20, Right, Up, Down, Home, End, PageUp, PageDown, Insert,
  Shift = Special + 0x40, Ctrl, Alt, Meta,
  Kp0 = Special + 0x50, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpEnter, KpPlus, KpMinus,
  Back = Special + 0x60,  // the phone's back button
};

enum class MouseButton : int32_t { None = 0, Left = 1, Right = 2, Middle = 3, WheelUp = 4, WheelDown = 5 };

struct InputEvent {
  enum class Type { Key, MouseButton, MouseMotion, Touch, TouchDrag };
  Type type = Type::Key;

  // Key: logical and physical code; pressed or released; echo is an auto-repeat.
  Key keycode = Key::None;
  Key physical_keycode = Key::None;
  uint32_t unicode = 0;
  bool pressed = false;
  bool echo = false;
  bool shift = false, ctrl = false, alt = false, meta = false;

  // Mouse: button events carry the button; motion carries relative movement and the mask of
  // held buttons (bit n-1 for button n). Wheel steps come as WheelUp/WheelDown presses.
  MouseButton button = MouseButton::None;
  uint32_t button_mask = 0;
  bool double_click = false;
  Vec2 position{0.0f};
  Vec2 relative{0.0f};
  float factor = 1.0f;

  // Touch: finger index; a press, a release (pressed false) or a cancel, or a drag.
  int32_t index = 0;
  bool canceled = false;

  // True for events that came from the touch-to-mouse emulation.
  bool emulated = false;

  static InputEvent key(Key code, bool is_pressed, bool is_echo = false) {
    InputEvent e;
    e.type = Type::Key;
    e.keycode = code;
    e.physical_keycode = code;
    e.pressed = is_pressed;
    e.echo = is_echo;
    return e;
  }
  static InputEvent mouse_button(MouseButton b, bool is_pressed, Vec2 pos) {
    InputEvent e;
    e.type = Type::MouseButton;
    e.button = b;
    e.pressed = is_pressed;
    e.position = pos;
    return e;
  }
  static InputEvent mouse_motion(Vec2 pos, Vec2 rel, uint32_t mask = 0) {
    InputEvent e;
    e.type = Type::MouseMotion;
    e.position = pos;
    e.relative = rel;
    e.button_mask = mask;
    return e;
  }
  static InputEvent touch(int32_t finger, bool is_pressed, Vec2 pos, bool is_canceled = false) {
    InputEvent e;
    e.type = Type::Touch;
    e.index = finger;
    e.pressed = is_pressed;
    e.position = pos;
    e.canceled = is_canceled;
    return e;
  }
  static InputEvent touch_drag(int32_t finger, Vec2 pos, Vec2 rel) {
    InputEvent e;
    e.type = Type::TouchDrag;
    e.index = finger;
    e.position = pos;
    e.relative = rel;
    return e;
  }
};

}  // namespace eng
