#pragma once
// A player placed in the world, heard from the current listener: full level up to unit_size,
// then falling with the inverse of the distance, silent beyond max_distance (0: no limit);
// panned by the side the sound lies on in the listener's frame.
#include "engine/audio/audio_voice.h"
#include "engine/scene/node3d.h"

namespace eng {

class AudioStreamPlayer3D : public Node3D, public AudioVoice {
 public:
  explicit AudioStreamPlayer3D(std::string name = "AudioStreamPlayer3D") : Node3D(std::move(name)) {}

  void set_unit_size(float u) { unit_size_ = u > 0.01f ? u : 0.01f; }
  float unit_size() const { return unit_size_; }
  void set_max_distance(float d) { max_distance_ = d > 0.0f ? d : 0.0f; }
  float max_distance() const { return max_distance_; }

  // Distance gain (0..1) and pan (-1 left .. 1 right) as heard by the current listener.
  float distance_gain() const;
  float pan() const;

 protected:
  void _channel_gains(float& left, float& right, bool& mono) const override;

 private:
  float unit_size_ = 10.0f;
  float max_distance_ = 0.0f;
};

}  // namespace eng
