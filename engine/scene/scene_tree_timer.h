#pragma once
// A one-shot timer run by the scene tree: counts down by the frame time and emits timeout once.
#include "engine/scene/signal.h"

namespace eng {

class SceneTreeTimer {
 public:
  SceneTreeTimer(double seconds, bool process_always)
      : time_left_(seconds), process_always_(process_always) {}

  double time_left() const { return time_left_; }
  void set_time_left(double s) { time_left_ = s; }
  // False: the timer stands still while the tree is paused.
  bool process_always() const { return process_always_; }

  Signal<> timeout;

 private:
  friend class SceneTree;
  double time_left_;
  bool process_always_;
};

}  // namespace eng
