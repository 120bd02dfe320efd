/*
 * Applies pre-gain, then one gain shared by both channels that holds them under the ceiling; it
 * carries over between blocks, so a release can span several.
 */
#include "engine/audio/audio_effect_hard_limiter.h"

#include <algorithm>

namespace eng {

Dict AudioEffectHardLimiter::settings() const {
  return Dict{{"ceiling_db", ceiling_db}, {"pre_gain_db", pre_gain_db}, {"release_ms", release_ms}};
}

void AudioEffectHardLimiter::process(float* buf, int frames, int rate, const float* /*key*/) {
  const float ceiling = db_to_linear(ceiling_db);
  const float pre = db_to_linear(pre_gain_db);
  const float rel = std::exp(-1.0f / (std::max(release_ms, 0.01f) * 0.001f * static_cast<float>(rate)));
  for (int i = 0; i < frames; ++i) {
    float l = buf[2 * i] * pre, r = buf[2 * i + 1] * pre;
    float peak = std::max(std::abs(l), std::abs(r));
    float need = peak > ceiling ? ceiling / peak : 1.0f;
    // With ceiling 0.5 and a peak of 2.0, need is 0.25 and applies to this very frame. Otherwise
    // the gain eases up towards need without passing it, which leaves the clamp only rounding to
    // catch.
    gain_ = need < gain_ ? need : need + (gain_ - need) * rel;
    buf[2 * i] = std::clamp(l * gain_, -ceiling, ceiling);
    buf[2 * i + 1] = std::clamp(r * gain_, -ceiling, ceiling);
  }
}

}  // namespace eng
