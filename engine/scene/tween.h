#pragma once
// Timed property animation: steps run one after another, the tweeners inside a step run side
// by side. The scene tree advances running tweens by the frame time and holds them while the
// tree (or the node they are bound to) is paused; custom_step advances one by hand.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/scene/easing.h"
#include "engine/scene/object.h"
#include "engine/scene/signal.h"

namespace eng {

class Node;

// One timed piece of a tween. Its clock starts when its step starts.
class Tweener {
 public:
  virtual ~Tweener() = default;
  // Advances by delta. Returns false while it runs; true once it is done, with the part of
  // delta it did not need in leftover. broken is set when the animated object is gone.
  bool advance(double delta, double& leftover, bool& broken);
  bool done() const { return done_; }

 protected:
  virtual double duration() const { return 0.0; }
  // Called once, when the delay has passed.
  virtual void begin() {}
  // Applies the state at local time t (0..duration); false when the target is gone.
  virtual bool apply(double t) = 0;
  double delay_ = 0.0;

 private:
  double elapsed_ = 0.0;
  bool begun_ = false;
  bool done_ = false;
};

namespace tween_detail {
inline double mix(double a, double b, double w) { return a + (b - a) * w; }
inline float mix(float a, float b, double w) { return a + (b - a) * float(w); }
template <int N>
glm::vec<N, float> mix(const glm::vec<N, float>& a, const glm::vec<N, float>& b, double w) {
  return a + (b - a) * float(w);
}
inline Color mix(const Color& a, const Color& b, double w) { return a.lerp(b, float(w)); }
inline double add(double a, double b) { return a + b; }
inline float add(float a, float b) { return a + b; }
template <int N>
glm::vec<N, float> add(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  return a + b;
}
inline Color add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace tween_detail

// Moves a value from where it stands when the tweener begins (or from a given start) to the
// final value. T is double, float, Vec2, Vec3, Vec4 or Color.
template <typename T>
class PropertyTweener : public Tweener {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  PropertyTweener(const Object* owner, Getter get, Setter set, T final_value, double dur, Trans t,
                  Ease e)
      : owner_(owner ? owner->life() : std::weak_ptr<void>()), has_owner_(owner != nullptr),
        get_(std::move(get)), set_(std::move(set)), final_(final_value), duration_(dur),
        trans_(t), ease_(e) {}

  PropertyTweener& from(const T& start) { from_ = start; return *this; }
  // The final value is an offset from the start.
  PropertyTweener& as_relative() { relative_ = true; return *this; }
  PropertyTweener& set_delay(double d) { delay_ = d; return *this; }
  PropertyTweener& set_trans(Trans t) { trans_ = t; return *this; }
  PropertyTweener& set_ease(Ease e) { ease_ = e; return *this; }

 protected:
  double duration() const override { return duration_; }
  void begin() override {
    if (alive()) start_ = from_ ? *from_ : get_();
    if (relative_) final_ = tween_detail::add(start_, final_);
  }
  bool apply(double t) override {
    if (!alive()) return false;
    double w = duration_ > 0.0 ? ease(trans_, ease_, t / duration_) : 1.0;
    set_(t >= duration_ ? final_ : tween_detail::mix(start_, final_, w));
    return true;
  }

 private:
  bool alive() const { return !has_owner_ || !owner_.expired(); }

  std::weak_ptr<void> owner_;
  bool has_owner_;
  Getter get_;
  Setter set_;
  T final_;
  T start_{};
  std::optional<T> from_;
  double duration_;
  Trans trans_;
  Ease ease_;
  bool relative_ = false;
};

class IntervalTweener : public Tweener {
 public:
  explicit IntervalTweener(double seconds) : seconds_(seconds) {}

 protected:
  double duration() const override { return seconds_; }
  bool apply(double) override { return true; }

 private:
  double seconds_;
};

class CallbackTweener : public Tweener {
 public:
  CallbackTweener(const Object* owner, std::function<void()> fn)
      : owner_(owner ? owner->life() : std::weak_ptr<void>()), has_owner_(owner != nullptr),
        fn_(std::move(fn)) {}
  CallbackTweener& set_delay(double d) { delay_ = d; return *this; }

 protected:
  bool apply(double) override;

 private:
  std::weak_ptr<void> owner_;
  bool has_owner_;
  std::function<void()> fn_;
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // A tween bound to a node runs only while that node may process and dies with it.
  explicit Tween(const Node* bound = nullptr);

  // Animates through a getter and a setter; the owner, when given, must outlive the value
  // (the tween stops when the owner is freed).
  template <typename T>
  PropertyTweener<T>& tween_property(const Object* owner, std::function<T()> get,
                                     std::function<void(const T&)> set, T final_value,
                                     double duration) {
    auto tw = std::make_unique<PropertyTweener<T>>(owner, std::move(get), std::move(set),
                                                   final_value, duration, trans_, ease_);
    auto& ref = *tw;
    append(std::move(tw));
    return ref;
  }
  // Animates a plain value that lives inside owner.
  template <typename T>
  PropertyTweener<T>& tween_property(const Object* owner, T* value, T final_value, double duration) {
    return tween_property<T>(owner, [value] { return *value; }, [value](const T& v) { *value = v; },
                             final_value, duration);
  }
  IntervalTweener& tween_interval(double seconds);
  CallbackTweener& tween_callback(std::function<void()> fn, const Object* owner = nullptr);

  // With parallel on, every tweener added joins the current step.
  Tween& set_parallel(bool on = true);
  // The next tweener joins the current step.
  Tween& parallel();
  // The next tweener starts a new step, even with parallel on.
  Tween& chain();
  // Curve for tweeners added from now on.
  Tween& set_trans(Trans t);
  Tween& set_ease(Ease e);

  // Advances by delta now, whatever the pause state. False once finished or killed.
  bool custom_step(double delta);
  void kill();
  bool is_running() const { return running_; }
  bool is_bound() const { return bound_; }
  // Whether the node it is bound to still exists and may process now.
  bool bound_node_alive() const;
  bool bound_node_can_process() const;

  Signal<> finished;

 private:
  void append(std::unique_ptr<Tweener> tw);

  std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
  size_t current_ = 0;
  const Node* node_;
  std::weak_ptr<void> node_life_;
  bool bound_;
  bool parallel_all_ = false;
  bool next_parallel_ = false;
  bool next_chain_ = false;
  bool running_ = true;
  Trans trans_ = Trans::Linear;
  Ease ease_ = Ease::InOut;
};

}  // namespace eng
