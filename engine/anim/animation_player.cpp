/*
 * Plays one clip at a time on nodes and skeleton bones found from the player's parent,
 * cross-fading from the clip before it. play picks the clip and sets up the fade, advance moves
 * the time of both clips, and apply writes the sampled pose. play itself poses nothing: the new
 * clip shows at the next advance or updating seek. Tracks are resolved to their targets once per
 * clip and kept until the parent changes or a library is added.
 */
#include "engine/anim/animation_player.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/anim/skeleton3d.h"
#include "engine/scene/node3d.h"

namespace eng {

namespace {

using Target = std::tuple<const void*, int, int>;  // node or skeleton, bone, track type

// A plain node has bone -1, so tracks of two clips share a key exactly when they move the same
// property of the same bone or node.
Target target_of(const Node* owner, int bone, Animation::TrackType type) { return {owner, bone, int(type)}; }

Vec4 sample(const Animation::Track& tr, float t) {
  if (tr.type == Animation::TrackType::Rotation) {
    glm::quat q = Animation::sample_rotation(tr, t);
    return {q.x, q.y, q.z, q.w};
  }
  return Vec4(Animation::sample_vec3(tr, t), 0.0f);
}

// The value a target has when no clip moves it.
Vec4 rest_value(const Skeleton3D* sk, int bone, Node3D* node, Animation::TrackType type) {
  BonePose p;
  if (sk) {
    p = sk->bone_rest(bone);
  } else if (node) {
    // For a plain node the transform it has right now stands in for a rest pose, so the result
    // depends on what was last written to it.
    p.position = node->position();
    p.scale = node->scale();
    p.rotation = glm::quat_cast(Transform3D::basis_from_euler(node->rotation()));
  }
  switch (type) {
    case Animation::TrackType::Position: return Vec4(p.position, 0.0f);
    case Animation::TrackType::Scale: return Vec4(p.scale, 0.0f);
    default: return {p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w};
  }
}

Vec4 blend(Animation::TrackType type, const Vec4& from, const Vec4& to, float w) {
  if (type != Animation::TrackType::Rotation) return glm::mix(from, to, w);
  glm::quat q = glm::slerp(glm::quat(from.w, from.x, from.y, from.z), glm::quat(to.w, to.x, to.y, to.z), w);
  return {q.x, q.y, q.z, q.w};
}

void write(Skeleton3D* sk, int bone, Node3D* node, Animation::TrackType type, const Vec4& v) {
  glm::quat q(v.w, v.x, v.y, v.z);
  if (sk) {
    if (type == Animation::TrackType::Position) sk->set_bone_pose_position(bone, Vec3(v));
    else if (type == Animation::TrackType::Scale) sk->set_bone_pose_scale(bone, Vec3(v));
    else sk->set_bone_pose_rotation(bone, glm::normalize(q));
  } else if (node) {
    if (type == Animation::TrackType::Position) node->set_position(Vec3(v));
    else if (type == Animation::TrackType::Scale) node->set_scale(Vec3(v));
    else node->set_rotation(Transform3D::euler_from_basis(glm::mat3_cast(glm::normalize(q))));
  }
}

}  // namespace

void AnimationPlayer::add_animation_library(const std::string& name, std::shared_ptr<AnimationLibrary> lib) {
  libraries_[name] = std::move(lib);
  // Bindings are keyed by clip address. Replacing a library can free its clips, and a new clip at
  // the same address would otherwise get the old one's targets.
  bindings_.clear();
}

std::shared_ptr<AnimationLibrary> AnimationPlayer::get_animation_library(const std::string& name) const {
  auto it = libraries_.find(name);
  return it == libraries_.end() ? nullptr : it->second;
}

std::shared_ptr<Animation> AnimationPlayer::get_animation(const std::string& name) const {
  size_t slash = name.find('/');
  std::string lib = slash == std::string::npos ? "" : name.substr(0, slash);
  std::string clip = slash == std::string::npos ? name : name.substr(slash + 1);
  auto l = get_animation_library(lib);
  return l ? l->get_animation(clip) : nullptr;
}

std::vector<std::string> AnimationPlayer::animation_names() const {
  std::vector<std::string> out;
  for (const auto& [lib, l] : libraries_)
    for (const std::string& n : l->animation_names()) out.push_back(lib.empty() ? n : lib + "/" + n);
  return out;
}

void AnimationPlayer::play(const std::string& name, float blend_time) {
  auto anim = get_animation(name);
  if (!anim) return;
  // A clip already running goes on undisturbed, so repeated calls do not restart it; one that has
  // ended or was stopped starts again from 0.
  if (name == current_.name && playing_) return;
  // A positive time is used as given, 0 cuts at once and a negative one takes the default, if that
  // is above 0. previous_ is thus set only with a positive blend_time_, which apply divides by.
  if (current_.anim && blend_time != 0.0f && (blend_time > 0.0f || default_blend_time > 0.0f)) {
    previous_ = current_;
    blend_time_ = blend_time > 0.0f ? blend_time : default_blend_time;
  } else {
    previous_ = {};
    blend_time_ = 0.0f;
  }
  blend_elapsed_ = 0.0f;
  current_ = {name, anim, 0.0f};
  playing_ = true;
}

// The current clip and its position stay, so a later seek or advance still writes its pose; a
// running fade is dropped.
void AnimationPlayer::stop() {
  playing_ = false;
  previous_ = {};
}

void AnimationPlayer::seek(float seconds, bool update) {
  if (!current_.anim) return;
  current_.position = std::clamp(seconds, 0.0f, current_.anim->length);
  if (update) apply();
}

float AnimationPlayer::blend_remaining() const {
  if (!previous_.anim || blend_time_ <= 0.0f) return 0.0f;
  return std::max(0.0f, 1.0f - blend_elapsed_ / blend_time_);
}

void AnimationPlayer::step(Playing& p, float d, bool current) {
  if (!p.anim) return;
  float len = p.anim->length;
  p.position += d;
  if (p.anim->loop_mode == Animation::LoopMode::Linear && len > 0.0f) {
    p.position = std::fmod(p.position, len);
    // fmod keeps the sign: with a length of 2, a position of -0.5 stays -0.5 and becomes 1.5 here.
    if (p.position < 0.0f) p.position += len;
  } else if (p.position >= len) {
    p.position = len;
    // An outgoing clip that reaches its end during a fade must not stop the player.
    if (current) playing_ = false;
  } else if (p.position < 0.0f) {
    p.position = 0.0f;
  }
}

void AnimationPlayer::advance(double delta) {
  if (!current_.anim) return;
  float d = float(delta) * speed_scale;
  if (playing_) step(current_, d, true);
  if (previous_.anim) {
    step(previous_, d, false);
    // abs lets the fade go on when speed_scale is negative. Clearing previous_ before apply makes
    // the closing frame write the new clip alone.
    blend_elapsed_ += std::abs(d);
    if (blend_elapsed_ >= blend_time_) previous_ = {};
  }
  apply();
}

const std::vector<AnimationPlayer::Binding>& AnimationPlayer::bindings(const Animation& a) {
  if (bound_root_ != parent()) {
    bindings_.clear();
    bound_root_ = parent();
  }
  auto it = bindings_.find(&a);
  if (it != bindings_.end()) return it->second;
  std::vector<Binding> out;
  const Node* root = parent();
  for (size_t i = 0; root && i < a.tracks.size(); ++i) {
    const std::string& path = a.tracks[i].path;
    size_t colon = path.find(':');
    Node* n = root->get_node(colon == std::string::npos ? path : path.substr(0, colon));
    // A track whose node, skeleton or bone is not found is left out; each binding keeps its
    // track's index, so the others still match a.tracks.
    if (!n) continue;
    if (colon != std::string::npos) {
      auto* sk = dynamic_cast<Skeleton3D*>(n);
      int bone = sk ? sk->find_bone(path.substr(colon + 1)) : -1;
      if (bone >= 0) out.push_back({i, sk, bone, nullptr});
    } else if (auto* n3 = dynamic_cast<Node3D*>(n)) {
      out.push_back({i, nullptr, -1, n3});
    }
  }
  return bindings_.emplace(&a, std::move(out)).first->second;
}

void AnimationPlayer::apply() {
  if (!current_.anim) return;
  std::vector<Skeleton3D*> touched;
  auto note = [&](Skeleton3D* sk) {
    if (sk && std::find(touched.begin(), touched.end(), sk) == touched.end()) touched.push_back(sk);
  };
  const auto& cur = bindings(*current_.anim);
  // With a fade of 0.2 s and 0.05 s elapsed, w is 0.25: a quarter new clip, three quarters old.
  float w = previous_.anim ? std::clamp(blend_elapsed_ / blend_time_, 0.0f, 1.0f) : 1.0f;
  if (w >= 1.0f) {
    for (const Binding& b : cur) {
      const auto& tr = current_.anim->tracks[b.track];
      write(b.skeleton, b.bone, b.node, tr.type, sample(tr, current_.position));
      note(b.skeleton);
    }
  } else {
    // Cross-fade: each target mixes the old clip's value (or its rest) into the new one's.
    std::map<Target, Vec4> old_values;
    // This call may insert an entry while cur is still in use, so bindings_ must be a container
    // whose references survive insertion.
    const auto& prev = bindings(*previous_.anim);
    for (const Binding& b : prev) {
      const auto& tr = previous_.anim->tracks[b.track];
      old_values[target_of(b.skeleton ? static_cast<const Node*>(b.skeleton) : b.node, b.bone, tr.type)] =
          sample(tr, previous_.position);
    }
    for (const Binding& b : cur) {
      const auto& tr = current_.anim->tracks[b.track];
      Target key = target_of(b.skeleton ? static_cast<const Node*>(b.skeleton) : b.node, b.bone, tr.type);
      auto it = old_values.find(key);
      Vec4 from = it != old_values.end() ? it->second : rest_value(b.skeleton, b.bone, b.node, tr.type);
      // The keys left after this loop are targets only the old clip moves. The last loop fades
      // those toward rest, and would overwrite the value written here if its key stayed.
      if (it != old_values.end()) old_values.erase(it);
      write(b.skeleton, b.bone, b.node, tr.type, blend(tr.type, from, sample(tr, current_.position), w));
      note(b.skeleton);
    }
    for (const Binding& b : prev) {
      const auto& tr = previous_.anim->tracks[b.track];
      auto it = old_values.find(target_of(b.skeleton ? static_cast<const Node*>(b.skeleton) : b.node, b.bone, tr.type));
      if (it == old_values.end()) continue;
      write(b.skeleton, b.bone, b.node, tr.type,
            blend(tr.type, it->second, rest_value(b.skeleton, b.bone, b.node, tr.type), w));
      note(b.skeleton);
    }
  }
  // Runs once per skeleton and after its last bone is written, so attachments are updated from the
  // finished pose.
  for (Skeleton3D* sk : touched) sk->update_attachments();
}

}  // namespace eng
