#pragma once
// Plays clips of its libraries on the nodes under its parent. It moves only when advanced by
// hand: switching clips cross-fades over the blend time, clips that do not loop stop on their
// last pose, and the speed scale multiplies every advance (0 freezes it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_library.h"
#include "engine/scene/node.h"

namespace eng {

class Skeleton3D;
class Node3D;

class AnimationPlayer : public Node {
 public:
  explicit AnimationPlayer(std::string name = "AnimationPlayer") : Node(std::move(name)) {}

  // Library "" holds the clips named plainly; others are reached as "library/clip".
  void add_animation_library(const std::string& name, std::shared_ptr<AnimationLibrary> lib);
  std::shared_ptr<AnimationLibrary> get_animation_library(const std::string& name) const;
  bool has_animation(const std::string& name) const { return get_animation(name) != nullptr; }
  std::shared_ptr<Animation> get_animation(const std::string& name) const;
  std::vector<std::string> animation_names() const;

  // Starts `name` from its beginning (a playing clip of the same name goes on); a negative
  // blend takes default_blend_time. Unknown names are ignored.
  void play(const std::string& name, float blend = -1.0f);
  void stop();
  void seek(float seconds, bool update = true);
  void advance(double delta);

  bool is_playing() const { return playing_; }
  const std::string& current_animation() const { return current_.name; }
  float current_animation_length() const { return current_.anim ? current_.anim->length : 0.0f; }
  float current_animation_position() const { return current_.position; }
  // Weight of the clip played before the last switch, 0 once the blend is over.
  float blend_remaining() const;

  float speed_scale = 1.0f;
  float default_blend_time = 0.0f;

 private:
  struct Binding {
    size_t track = 0;
    Skeleton3D* skeleton = nullptr;
    int bone = -1;
    Node3D* node = nullptr;
  };
  struct Playing {
    std::string name;
    std::shared_ptr<Animation> anim;
    float position = 0.0f;
  };
  const std::vector<Binding>& bindings(const Animation& a);
  void step(Playing& p, float d, bool current);
  void apply();

  std::map<std::string, std::shared_ptr<AnimationLibrary>> libraries_;
  Playing current_, previous_;
  float blend_time_ = 0.0f, blend_elapsed_ = 0.0f;
  bool playing_ = false;
  std::map<const Animation*, std::vector<Binding>> bindings_;
  const Node* bound_root_ = nullptr;
};

}  // namespace eng
