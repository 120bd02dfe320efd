/*
 * Plays raw PCM held in memory, with linear interpolation between frames. A stream interprets its
 * bytes, while each playback keeps a shared reference to it plus a fractional frame position of
 * its own. Mixing reads two neighbouring frames, adds their blend to the output and then advances,
 * which is where looping and the end are decided.
 */
#include "engine/audio/audio_stream_pcm.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

class PCMPlayback : public AudioPlayback {
 public:
  explicit PCMPlayback(std::shared_ptr<const AudioStreamPCM> s)
      : s_(std::move(s)), n_(s_->frame_count()), lb_(s_->loop_begin), le_(s_->resolved_loop_end()) {
    // A loop needs at least two frames: with one, the ping-pong turning points would coincide and
    // the reflection would never settle. A range that fails this plays through once.
    looping_ = s_->loop_mode != AudioStreamPCM::LoopMode::Disabled && lb_ >= 0 && le_ - lb_ >= 2;
    done_ = n_ == 0;
  }

  int mix(float* out, int frames, double step) override {
    int i = 0;
    for (; i < frames && !done_; ++i) {
      // At position 2.25 with samples 0.4 and 0.8 the blend is 0.4 + 0.4 * 0.25 = 0.5; a mono
      // source gives channel 0 to both sides.
      auto idx = static_cast<int64_t>(pos_);
      float frac = static_cast<float>(pos_ - static_cast<double>(idx));
      int64_t nb = neighbour(idx);
      for (int c = 0; c < 2; ++c) {
        int ch = s_->is_stereo ? c : 0;
        float a = s_->sample(idx, ch);
        out[2 * i + c] += a + (s_->sample(nb, ch) - a) * frac;
      }
      advance(step);
    }
    return i;
  }

  double position() const override { return pos_ / s_->rate; }

  void seek(double seconds) override {
    pos_ = std::clamp(seconds * s_->rate, 0.0, static_cast<double>(n_));
    dir_ = 1;
    done_ = pos_ >= static_cast<double>(n_);
  }

  bool finished() const override { return done_; }

 private:
  using Mode = AudioStreamPCM::LoopMode;

  // The frame that follows idx in playing order, for interpolation.
  int64_t neighbour(int64_t idx) const {
    if (looping_ && s_->loop_mode == Mode::Forward && idx + 1 >= le_) return lb_;
    return std::min(idx + 1, n_ - 1);
  }

  void advance(double step) {
    pos_ += step * dir_;
    if (!looping_) {
      if (pos_ >= static_cast<double>(n_)) done_ = true;
      return;
    }
    const double lb = static_cast<double>(lb_), le = static_cast<double>(le_), len = le - lb;
    switch (s_->loop_mode) {
      case Mode::Forward:
        // The overshoot is kept, so timing holds across the seam: in a loop of [4, 10), 10.5
        // becomes 4 + fmod(6.5, 6) = 4.5.
        if (pos_ >= le) pos_ = lb + std::fmod(pos_ - lb, len);
        break;
      case Mode::Backward:
        // Forward up to the loop end once, then backward through the loop for ever.
        if (dir_ > 0 && pos_ > le - 1.0) {
          pos_ = 2.0 * (le - 1.0) - pos_;
          dir_ = -1;
        }
        if (dir_ < 0 && pos_ < lb) pos_ = le - std::fmod(lb - pos_, len);
        break;
      case Mode::PingPong: {
        const double last = le - 1.0;
        // Repeats because a large step can cross both ends. In a loop of [0, 4), 3.5 turns back at
        // frame 3 to 2.5.
        while (pos_ > last || (dir_ < 0 && pos_ < lb)) {
          if (pos_ > last) {
            pos_ = 2.0 * last - pos_;
            dir_ = -1;
          } else {
            pos_ = 2.0 * lb - pos_;
            dir_ = 1;
          }
        }
        break;
      }
      case Mode::Disabled:
        break;
    }
    // Rounding must never leave a frame index outside the data.
    pos_ = std::clamp(pos_, 0.0, static_cast<double>(n_) - 1e-6);
  }

  std::shared_ptr<const AudioStreamPCM> s_;
  // Copied at construction, so later edits to the stream's loop points do not reach a playback
  // already running.
  int64_t n_, lb_, le_;
  bool looping_ = false;
  bool done_ = false;
  double pos_ = 0.0;
  int dir_ = 1;
};

}  // namespace

std::shared_ptr<AudioStreamPCM> AudioStreamPCM::from_mono16(const std::vector<int16_t>& samples, int rate) {
  auto s = std::make_shared<AudioStreamPCM>();
  s->rate = rate;
  s->data.resize(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    auto v = static_cast<uint16_t>(samples[i]);
    s->data[2 * i] = static_cast<uint8_t>(v & 0xff);
    s->data[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  return s;
}

std::unique_ptr<AudioPlayback> AudioStreamPCM::instantiate() const {
  return std::make_unique<PCMPlayback>(std::static_pointer_cast<const AudioStreamPCM>(shared_from_this()));
}

int64_t AudioStreamPCM::frame_count() const {
  int64_t bytes = (format == Format::Bits16 ? 2 : 1) * (is_stereo ? 2 : 1);
  // Integer division drops an incomplete last frame: 7 bytes of 16-bit stereo make 1 frame.
  return static_cast<int64_t>(data.size()) / bytes;
}

double AudioStreamPCM::length() const { return rate > 0 ? static_cast<double>(frame_count()) / rate : 0.0; }

int64_t AudioStreamPCM::resolved_loop_end() const {
  int64_t n = frame_count();
  return loop_end <= 0 ? n : std::min(loop_end, n);
}

// Does no range check: frame must lie in [0, frame_count()) and channel must be 0 for mono.
float AudioStreamPCM::sample(int64_t frame, int channel) const {
  size_t i = static_cast<size_t>(frame * (is_stereo ? 2 : 1) + channel);
  if (format == Format::Bits8) return static_cast<int8_t>(data[i]) / 128.0f;
  auto v = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
  return v / 32768.0f;
}

}  // namespace eng
