#pragma once
// Shared set-up of the audio tests: a fresh layout at 44100 Hz with no listener, streams made
// in memory, and a pump that mixes blocks the way the frame clock does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_pcm.h"

namespace audio_test {

constexpr int RATE = 44100;

inline std::shared_ptr<eng::AudioStreamPCM> sine(float freq, float amp, double seconds, int rate = RATE,
                                                 bool loop = false) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(amp * 32767.0 * std::sin(2.0 * M_PI * freq * static_cast<double>(i) / rate)));
  auto st = eng::AudioStreamPCM::from_mono16(s, rate);
  if (loop) st->loop_mode = eng::AudioStreamPCM::LoopMode::Forward;
  return st;
}

// A looping constant level: the output then shows a player's gains directly.
inline std::shared_ptr<eng::AudioStreamPCM> level(int16_t value, int frames = 512) {
  auto st = eng::AudioStreamPCM::from_mono16(std::vector<int16_t>(static_cast<size_t>(frames), value), RATE);
  st->loop_mode = eng::AudioStreamPCM::LoopMode::Forward;
  return st;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server().reset_layout();
    server().set_mix_rate(RATE);
    server().set_listener(nullptr);
  }
  static eng::AudioServer& server() { return eng::AudioServer::get(); }

  // Mixes frames in full blocks and returns the interleaved output.
  static std::vector<float> pump(int frames) {
    std::vector<float> out;
    while (frames > 0) {
      int n = std::min(frames, eng::AudioServer::MAX_BLOCK);
      const float* b = server().mix(n);
      out.insert(out.end(), b, b + 2 * n);
      frames -= n;
    }
    return out;
  }
  static float peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::abs(x));
    return p;
  }
};

}  // namespace audio_test
