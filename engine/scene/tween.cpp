/*
 * Runs a tween as a list of steps. custom_step hands the frame time to the tweeners of the current
 * step through advance, which calls the subclass's begin and apply, and passes on what is left
 * when the step ends. running_ is the shared stop flag: kill clears it, and custom_step checks it
 * after each tweener.
 */
#include "engine/scene/tween.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace eng {

// With a delay of 0.5, a duration of 1.0 and 1.75 elapsed, local is 1.25: apply gets 1.0 and
// leftover becomes 0.25.
bool Tweener::advance(double delta, double& leftover, bool& broken) {
  elapsed_ += delta;
  if (elapsed_ < delay_) return false;
  double local = elapsed_ - delay_;
  if (!begun_) {
    begun_ = true;
    begin();
  }
  bool finishing = local >= duration();
  if (!apply(finishing ? duration() : local)) {
    broken = true;
    return true;
  }
  if (!finishing) return false;
  done_ = true;
  leftover = local - duration();
  return true;
}

// The duration is zero, so this runs once, in the first advance that reaches the delay. A freed
// owner stops the whole tween, not just this callback.
bool CallbackTweener::apply(double) {
  if (has_owner_ && owner_.expired()) return false;
  fn_();
  return true;
}

Tween::Tween(const Node* bound)
    : node_(bound), node_life_(bound ? bound->life() : std::weak_ptr<void>()), bound_(bound) {}

IntervalTweener& Tween::tween_interval(double seconds) {
  auto tw = std::make_unique<IntervalTweener>(seconds);
  auto& ref = *tw;
  append(std::move(tw));
  return ref;
}

CallbackTweener& Tween::tween_callback(std::function<void()> fn, const Object* owner) {
  auto tw = std::make_unique<CallbackTweener>(owner, std::move(fn));
  auto& ref = *tw;
  append(std::move(tw));
  return ref;
}

Tween& Tween::set_parallel(bool on) {
  parallel_all_ = on;
  return *this;
}

Tween& Tween::parallel() {
  next_parallel_ = true;
  next_chain_ = false;
  return *this;
}

Tween& Tween::chain() {
  next_chain_ = true;
  next_parallel_ = false;
  return *this;
}

Tween& Tween::set_trans(Trans t) {
  trans_ = t;
  return *this;
}

Tween& Tween::set_ease(Ease e) {
  ease_ = e;
  return *this;
}

// The first tweener opens a step whatever the flags say. parallel and chain last for one append:
// with set_parallel on, adding A, B, chain, C gives the steps {A, B} and {C}.
void Tween::append(std::unique_ptr<Tweener> tw) {
  bool join = !steps_.empty() && !next_chain_ && (parallel_all_ || next_parallel_);
  if (!join) steps_.emplace_back();
  steps_.back().push_back(std::move(tw));
  next_parallel_ = next_chain_ = false;
}

bool Tween::bound_node_alive() const { return !bound_ || !node_life_.expired(); }

bool Tween::bound_node_can_process() const {
  return !bound_ || (!node_life_.expired() && node_->can_process());
}

bool Tween::custom_step(double delta) {
  if (!is_running()) return false;
  if (!bound_node_alive()) {
    kill();
    return false;
  }
  // Callbacks may drop the last outside handle or kill this tween.
  auto self = weak_from_this().lock();
  double rem = delta;
  while (current_ < steps_.size()) {
    bool step_done = true;
    double step_left = rem;
    for (size_t i = 0; i < steps_[current_].size(); ++i) {
      // The tweener lives on the heap, so this reference survives a callback that appends to the
      // tween and makes the vectors reallocate.
      Tweener& tw = *steps_[current_][i];
      if (tw.done()) continue;
      double left = 0.0;
      bool broken = false;
      bool tw_done = tw.advance(rem, left, broken);
      if (!running_) return false;
      if (broken) {
        kill();
        return false;
      }
      if (tw_done)
        step_left = std::min(step_left, left);
      else
        step_done = false;
    }
    if (!step_done) return true;
    // The time the step did not need goes on into the next one.
    ++current_;
    rem = step_left;
  }
  // Cleared before the signal, so listeners see a stopped tween. A killed tween returns earlier
  // and does not emit finished.
  running_ = false;
  finished.emit();
  return false;
}

void Tween::kill() { running_ = false; }

}  // namespace eng
