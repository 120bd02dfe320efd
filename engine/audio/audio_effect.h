#pragma once
// An effect in a bus's chain. Effects work on interleaved stereo blocks in place and keep
// their own state (envelopes) between blocks.
#include <cmath>
#include <string>

#include "engine/core/variant.h"

namespace eng {

inline float db_to_linear(float db) { return std::pow(10.0f, db / 20.0f); }
inline float linear_to_db(float lin) { return lin > 1e-10f ? 20.0f * std::log10(lin) : -200.0f; }

class AudioEffect {
 public:
  virtual ~AudioEffect() = default;
  // Kind name, as the layout reads back ("HardLimiter", "Compressor").
  virtual std::string type() const = 0;
  // Every setting by name, for the layout read-back.
  virtual Dict settings() const = 0;
  // key: interleaved stereo side-chain signal of the same length, or nullptr.
  virtual void process(float* buf, int frames, int rate, const float* key) = 0;
  // Name of the bus whose signal drives the effect, "" for none.
  virtual std::string sidechain_bus() const { return {}; }
};

}  // namespace eng
