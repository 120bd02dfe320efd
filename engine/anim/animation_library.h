/*
 * Keeps shared clips in a map by name: adding under a name already there replaces that clip, and
 * looking up an unknown name gives null.
 */
#pragma once
// Clips by name, shared by every player that holds the library.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"

namespace eng {

class AnimationLibrary : public Resource {
 public:
  void add_animation(const std::string& name, std::shared_ptr<Animation> a) { clips_[name] = std::move(a); }
  bool has_animation(const std::string& name) const { return clips_.count(name) > 0; }
  std::shared_ptr<Animation> get_animation(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
  }
  // The map orders its keys, so names come back sorted, not in the order they were added.
  std::vector<std::string> animation_names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : clips_) out.push_back(k);
    return out;
  }

 private:
  std::map<std::string, std::shared_ptr<Animation>> clips_;
};

}  // namespace eng
