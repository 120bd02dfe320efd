#pragma once
// Typed notifications. Emission is re-entrant: a listener may connect, disconnect or emit
// again while it runs; listeners added during an emission are called from the next one.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"

namespace eng {

template <typename... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = uint64_t;

  Id connect(Callback cb) { return add(std::move(cb), {}); }
  // Disconnected automatically once owner is freed.
  Id connect(const Object* owner, Callback cb) { return add(std::move(cb), owner->life()); }

  bool disconnect(Id id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->connected = false;
        slots_.erase(it);
        return true;
      }
    }
    return false;
  }
  void disconnect_all() {
    for (auto& s : slots_) s->connected = false;
    slots_.clear();
  }
  size_t connection_count() const { return slots_.size(); }

  void emit(Args... args) {
    auto snapshot = slots_;
    for (auto& s : snapshot) {
      if (!s->connected) continue;
      if (s->has_owner && s->owner.expired()) {
        disconnect(s->id);
        continue;
      }
      s->cb(args...);
    }
  }

 private:
  struct Slot {
    Id id;
    Callback cb;
    std::weak_ptr<void> owner;
    bool has_owner = false;
    bool connected = true;
  };

  Id add(Callback cb, std::weak_ptr<void> owner) {
    auto s = std::make_shared<Slot>();
    s->id = ++next_id_;
    s->cb = std::move(cb);
    s->has_owner = !owner.expired();
    s->owner = std::move(owner);
    slots_.push_back(s);
    return s->id;
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  Id next_id_ = 0;
};

}  // namespace eng
