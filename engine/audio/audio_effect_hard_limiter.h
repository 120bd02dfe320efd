#pragma once
// Keeps every sample at or under the ceiling: the gain drops at once to what the loudest
// channel needs and recovers over the release time.
#include "engine/audio/audio_effect.h"

namespace eng {

class AudioEffectHardLimiter : public AudioEffect {
 public:
  float ceiling_db = -0.1f;
  float pre_gain_db = 0.0f;
  float release_ms = 100.0f;

  std::string type() const override { return "HardLimiter"; }
  Dict settings() const override;
  void process(float* buf, int frames, int rate, const float* key) override;

 private:
  float gain_ = 1.0f;
};

}  // namespace eng
