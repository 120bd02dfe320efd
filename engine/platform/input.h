#pragma once
// The engine's input queue and polled state. Device events and injected synthetic events go
// through the same queue, so both update the polled keys, buttons and mouse position the same
// way before they reach the scene tree. The polled state is built from the event stream only.
#include <cstdint>
#include <deque>
#include <unordered_set>

#include "engine/core/math_types.h"
#include "engine/scene/input_event.h"

namespace eng {

class SceneTree;

class Input {
 public:
  static Input& get();

  // Queues an event behind those already waiting; it takes effect at the next flush.
  void push_event(const InputEvent& e);
  // Applies the waiting events to the polled state and sends each to the tree, in order.
  // A touch of finger 0 is followed by its emulated mouse event when emulation is on.
  // Events queued while the flush runs wait for the next one.
  void flush(SceneTree& tree);
  size_t pending() const { return queue_.size(); }

  bool is_key_pressed(Key k) const { return keys_.count(int32_t(k)) > 0; }
  bool is_physical_key_pressed(Key k) const { return physical_.count(int32_t(k)) > 0; }
  bool is_mouse_button_pressed(MouseButton b) const { return (buttons_ & mask_of(b)) != 0; }
  uint32_t mouse_button_mask() const { return buttons_; }
  Vec2 mouse_position() const { return mouse_; }

  void set_emulate_mouse_from_touch(bool on) { emulate_mouse_ = on; }
  bool emulate_mouse_from_touch() const { return emulate_mouse_; }

  // Forgets held keys and buttons whose releases will not come (the window lost focus).
  void release_all();
  // Back to the state at start: nothing held or queued, pointer at the origin.
  void reset();

  static uint32_t mask_of(MouseButton b) {
    return b == MouseButton::None ? 0u : 1u << (uint32_t(b) - 1u);
  }

 private:
  void apply(const InputEvent& e);
  void deliver(SceneTree& tree, const InputEvent& e);
  static bool emulated_mouse(const InputEvent& touch, InputEvent& out);

  std::deque<InputEvent> queue_;
  std::unordered_set<int32_t> keys_;
  std::unordered_set<int32_t> physical_;
  uint32_t buttons_ = 0;
  Vec2 mouse_{0.0f};
  bool emulate_mouse_ = true;
};

}  // namespace eng
