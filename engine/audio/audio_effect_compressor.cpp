/*
 * Follows the peak level of the key, or of the bus itself, turns the excess over the threshold
 * into a gain cut and blends that with the dry signal. The envelope carries on from block to
 * block.
 */
#include "engine/audio/audio_effect_compressor.h"

#include <algorithm>

namespace eng {

Dict AudioEffectCompressor::settings() const {
  return Dict{{"threshold_db", threshold_db}, {"ratio", ratio},     {"attack_us", attack_us},
              {"release_ms", release_ms},     {"gain_db", gain_db}, {"mix", mix},
              {"sidechain", sidechain}};
}

void AudioEffectCompressor::process(float* buf, int frames, int rate, const float* key) {
  const float fr = static_cast<float>(rate);
  const float att = std::exp(-1.0f / (std::max(attack_us, 1.0f) * 1e-6f * fr));
  const float rel = std::exp(-1.0f / (std::max(release_ms, 0.01f) * 1e-3f * fr));
  // Ratio 4 gives slope 0.75: a level 8 dB over the threshold is cut by 6, leaving 2.
  const float slope = 1.0f - 1.0f / std::max(ratio, 1.0f);
  const float* det = key ? key : buf;
  for (int i = 0; i < frames; ++i) {
    // Both channels are read before either is scaled, since det may be buf.
    float level = std::max(std::abs(det[2 * i]), std::abs(det[2 * i + 1]));
    env_ = level + (env_ - level) * (level > env_ ? att : rel);
    float over = linear_to_db(env_) - threshold_db;
    reduction_db_ = over > 0.0f ? -over * slope : 0.0f;
    float g = db_to_linear(reduction_db_ + gain_db);
    float wet = (1.0f - mix) + g * mix;
    buf[2 * i] *= wet;
    buf[2 * i + 1] *= wet;
  }
}

}  // namespace eng
