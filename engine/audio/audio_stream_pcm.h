#pragma once
// Sound held in memory as raw PCM: 8-bit signed or 16-bit signed little-endian samples, mono or
// interleaved stereo, at any rate, with an optional loop between two frames.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace eng {

class AudioStreamPCM : public AudioStream {
 public:
  enum class Format { Bits8, Bits16 };
  enum class LoopMode { Disabled, Forward, PingPong, Backward };

  Format format = Format::Bits16;
  bool is_stereo = false;
  int rate = 44100;
  LoopMode loop_mode = LoopMode::Disabled;
  // Frames; the loop plays [loop_begin, loop_end). A loop_end of 0 means the last frame.
  int64_t loop_begin = 0;
  int64_t loop_end = 0;
  std::vector<uint8_t> data;

  static std::shared_ptr<AudioStreamPCM> from_mono16(const std::vector<int16_t>& samples, int rate);

  std::unique_ptr<AudioPlayback> instantiate() const override;
  double length() const override;
  int mix_rate() const override { return rate; }
  bool stereo() const override { return is_stereo; }

  int64_t frame_count() const;
  // The loop's end frame with 0 resolved, clamped to the data.
  int64_t resolved_loop_end() const;
  // Sample of a channel at a frame, scaled to -1..1.
  float sample(int64_t frame, int channel) const;
};

}  // namespace eng
