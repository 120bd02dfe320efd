#pragma once
// Lowers the bus above a threshold by a ratio, following a peak envelope with attack and
// release. With a side-chain bus the envelope follows that bus instead, so one bus can duck
// another (voices over music).
#include <string>

#include "engine/audio/audio_effect.h"

namespace eng {

class AudioEffectCompressor : public AudioEffect {
 public:
  float threshold_db = 0.0f;
  float ratio = 4.0f;
  float attack_us = 20.0f;
  float release_ms = 250.0f;
  float gain_db = 0.0f;  // make-up gain
  float mix = 1.0f;      // 0 dry .. 1 compressed
  std::string sidechain;

  std::string type() const override { return "Compressor"; }
  Dict settings() const override;
  void process(float* buf, int frames, int rate, const float* key) override;
  std::string sidechain_bus() const override { return sidechain; }

  // Gain reduction in dB at the end of the last block (0 or negative).
  float reduction_db() const { return reduction_db_; }

 private:
  float env_ = 0.0f;
  float reduction_db_ = 0.0f;
};

}  // namespace eng
