#pragma once
// Turns SDL's events into the engine's: input into the input queue (keys by logical and
// physical code, mouse, touch with finger indices), window and application events into
// resizes and tree notifications. Fingers still down when the window loses focus are
// cancelled, since their lifts will not come here. Text typed arrives as key events with keycode None and the
// character in unicode.
#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/scene/input_event.h"

namespace eng {

class Display;
class Input;
class SceneTree;

// Logical code of an SDL key, physical code of an SDL scancode (as on a US layout).
Key key_from_sdl(SDL_Keycode code);
Key key_from_scancode(SDL_Scancode code);

class SdlEvents {
 public:
  SdlEvents(SceneTree& tree, Display& display, Input& input)
      : tree_(tree), display_(display), input_(input) {}

  // Handles every event SDL has waiting.
  void poll();
  void handle(const SDL_Event& ev);

 private:
  void key(const SDL_KeyboardEvent& k);
  void text(const char* utf8);
  void mouse_button(const SDL_MouseButtonEvent& b);
  void mouse_wheel(const SDL_MouseWheelEvent& w);
  void finger(const SDL_TouchFingerEvent& f, uint32_t type);
  void window(const SDL_WindowEvent& w);
  void cancel_fingers();
  void modifiers(InputEvent& e, uint16_t mod) const;

  SceneTree& tree_;
  Display& display_;
  Input& input_;
  struct HeldFinger {
    int32_t index;
    Vec2 position;
  };
  std::map<SDL_FingerID, HeldFinger> fingers_;  // by SDL finger id
};

}  // namespace eng
