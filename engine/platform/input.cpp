/*
 * Buffers input events and plays them out on flush, each one first changing the polled state and
 * then going to the scene tree, so handlers that poll see the event already applied. A touch with
 * index 0 can be followed by a mouse event derived from it, which takes the same path through
 * deliver.
 */
#include "engine/platform/input.h"

#include "engine/scene/scene_tree.h"

namespace eng {

Input& Input::get() {
  static Input instance;
  return instance;
}

void Input::push_event(const InputEvent& e) { queue_.push_back(e); }

void Input::flush(SceneTree& tree) {
  // The count is taken once, so events pushed by handlers wait; the empty test covers a handler
  // that calls reset in mid-flush.
  for (size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    InputEvent e = queue_.front();
    queue_.pop_front();
    deliver(tree, e);
    InputEvent mouse;
    // Delivered at once, not queued, so it comes right after its touch and before later events.
    if (emulate_mouse_ && emulated_mouse(e, mouse)) deliver(tree, mouse);
  }
}

void Input::deliver(SceneTree& tree, const InputEvent& e) {
  apply(e);
  tree.dispatch_input(e);
}

void Input::apply(const InputEvent& e) {
  auto set = [](std::unordered_set<int32_t>& s, Key k, bool down) {
    if (k == Key::None) return;
    if (down)
      s.insert(int32_t(k));
    else
      s.erase(int32_t(k));
  };
  switch (e.type) {
    case InputEvent::Type::Key:
      set(keys_, e.keycode, e.pressed);
      set(physical_, e.physical_keycode, e.pressed);
      break;
    case InputEvent::Type::MouseButton:
      mouse_ = e.position;
      // Wheel steps are instants, not held buttons.
      if (e.button == MouseButton::WheelUp || e.button == MouseButton::WheelDown) break;
      if (e.pressed)
        buttons_ |= mask_of(e.button);
      else
        buttons_ &= ~mask_of(e.button);
      break;
    case InputEvent::Type::MouseMotion:
      mouse_ = e.position;
      break;
    case InputEvent::Type::Touch:
    case InputEvent::Type::TouchDrag:
      break;
  }
}

bool Input::emulated_mouse(const InputEvent& touch, InputEvent& out) {
  if (touch.index != 0) return false;
  if (touch.type == InputEvent::Type::Touch) {
    // A cancelled touch becomes a release even if pressed is set, so it cannot leave the left
    // button held.
    out = InputEvent::mouse_button(MouseButton::Left, touch.pressed && !touch.canceled,
                                   touch.position);
    out.canceled = touch.canceled;
  } else if (touch.type == InputEvent::Type::TouchDrag) {
    out = InputEvent::mouse_motion(touch.position, touch.relative, mask_of(MouseButton::Left));
  } else {
    return false;
  }
  out.emulated = true;
  return true;
}

// Clears only the held state; queued events stay and can press keys again at the next flush.
void Input::release_all() {
  keys_.clear();
  physical_.clear();
  buttons_ = 0;
}

void Input::reset() {
  release_all();
  queue_.clear();
  mouse_ = Vec2(0.0f);
  emulate_mouse_ = true;
}

}  // namespace eng
