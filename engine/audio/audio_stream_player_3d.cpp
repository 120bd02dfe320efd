#include "engine/audio/audio_stream_player_3d.h"

#include <algorithm>

#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_server.h"

namespace eng {

namespace {

// The listener's frame; with no current listener, the origin looking down -Z.
Transform3D listener_frame() {
  AudioListener3D* l = AudioServer::get().listener();
  return l ? l->global_transform() : Transform3D();
}

}  // namespace

float AudioStreamPlayer3D::distance_gain() const {
  float d = glm::length(global_position() - listener_frame().origin);
  if (max_distance_ > 0.0f && d > max_distance_) return 0.0f;
  return d <= unit_size_ ? 1.0f : unit_size_ / d;
}

float AudioStreamPlayer3D::pan() const {
  Transform3D lf = listener_frame();
  Vec3 dir = global_position() - lf.origin;
  float d = glm::length(dir);
  float right_len = glm::length(lf.basis[0]);
  if (d < 1e-4f || right_len < 1e-6f) return 0.0f;
  return std::clamp(glm::dot(dir, lf.basis[0] / right_len) / d, -1.0f, 1.0f);
}

void AudioStreamPlayer3D::_channel_gains(float& left, float& right, bool& mono) const {
  float g = distance_gain();
  float p = pan();
  // Balance law: the centre keeps both sides at full level, a hard side silences the other.
  left = g * std::min(1.0f, 1.0f - p);
  right = g * std::min(1.0f, 1.0f + p);
  mono = true;
}

}  // namespace eng
