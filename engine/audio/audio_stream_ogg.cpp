#include "engine/audio/audio_stream_ogg.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/files.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {

namespace {

stb_vorbis* open_decoder(const std::string& bytes) {
  int err = 0;
  return stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()), &err, nullptr);
}

// Decodes block by block and hands out single frames; linear interpolation between the
// current and the next frame resamples to the mixer's rate.
class OggPlayback : public AudioPlayback {
 public:
  explicit OggPlayback(std::shared_ptr<const AudioStreamOggVorbis> s) : s_(std::move(s)), dec_(open_decoder(s_->bytes())) {
    restart_at(0);
  }
  ~OggPlayback() override {
    if (dec_) stb_vorbis_close(dec_);
  }
  OggPlayback(const OggPlayback&) = delete;
  OggPlayback& operator=(const OggPlayback&) = delete;

  int mix(float* out, int frames, double step) override {
    int i = 0;
    for (; i < frames && cur_ok_; ++i) {
      for (int c = 0; c < 2; ++c) {
        float a = cur_[c];
        float b = next_ok_ ? next_[c] : a;
        out[2 * i + c] += a + (b - a) * static_cast<float>(frac_);
      }
      frac_ += step;
      while (frac_ >= 1.0 && cur_ok_) {
        frac_ -= 1.0;
        cur_ = next_;
        cur_ok_ = next_ok_;
        cur_index_ = next_index_;
        next_ok_ = read_frame(next_, next_index_);
      }
    }
    return i;
  }

  double position() const override {
    return cur_ok_ ? (static_cast<double>(cur_index_) + frac_) / s_->mix_rate() : s_->length();
  }

  void seek(double seconds) override {
    double f = std::clamp(seconds * s_->mix_rate(), 0.0, static_cast<double>(s_->frame_count()));
    restart_at(static_cast<unsigned>(f));
  }

  bool finished() const override { return !cur_ok_; }

 private:
  static constexpr int BLOCK = 1024;

  void restart_at(unsigned frame) {
    cur_ok_ = next_ok_ = false;
    frac_ = 0.0;
    have_ = used_ = 0;
    if (!dec_ || frame >= s_->frame_count()) return;
    if (!stb_vorbis_seek(dec_, frame)) return;
    read_index_ = frame;
    cur_ok_ = read_frame(cur_, cur_index_);
    next_ok_ = cur_ok_ && read_frame(next_, next_index_);
  }

  bool refill() {
    int ch = std::min(s_->channels(), 2);
    have_ = stb_vorbis_get_samples_float_interleaved(dec_, ch, buf_.data(), BLOCK * ch);
    used_ = 0;
    return have_ > 0;
  }

  bool read_frame(std::array<float, 2>& f, unsigned& index) {
    if (used_ >= have_ && !refill()) {
      if (!s_->loop || !stb_vorbis_seek_start(dec_) || !refill()) return false;
      read_index_ = 0;
    }
    int ch = std::min(s_->channels(), 2);
    f[0] = buf_[static_cast<size_t>(used_ * ch)];
    f[1] = ch == 2 ? buf_[static_cast<size_t>(used_ * ch + 1)] : f[0];
    ++used_;
    index = read_index_++;
    return true;
  }

  std::shared_ptr<const AudioStreamOggVorbis> s_;
  stb_vorbis* dec_;
  std::array<float, 2 * BLOCK> buf_{};
  int have_ = 0, used_ = 0;
  unsigned read_index_ = 0;
  std::array<float, 2> cur_{}, next_{};
  bool cur_ok_ = false, next_ok_ = false;
  unsigned cur_index_ = 0, next_index_ = 0;
  double frac_ = 0.0;
};

}  // namespace

std::shared_ptr<AudioStreamOggVorbis> AudioStreamOggVorbis::load_from_file(std::string_view path) {
  auto bytes = files::read_text(path);
  return bytes ? load_from_buffer(std::move(*bytes)) : nullptr;
}

std::shared_ptr<AudioStreamOggVorbis> AudioStreamOggVorbis::load_from_buffer(std::string bytes) {
  stb_vorbis* dec = open_decoder(bytes);
  if (!dec) return nullptr;
  stb_vorbis_info info = stb_vorbis_get_info(dec);
  unsigned frames = stb_vorbis_stream_length_in_samples(dec);
  stb_vorbis_close(dec);
  if (info.channels < 1 || info.sample_rate == 0) return nullptr;
  auto s = std::make_shared<AudioStreamOggVorbis>();
  s->bytes_ = std::move(bytes);
  s->rate_ = static_cast<int>(info.sample_rate);
  s->channels_ = info.channels;
  s->frames_ = frames;
  return s;
}

std::unique_ptr<AudioPlayback> AudioStreamOggVorbis::instantiate() const {
  return std::make_unique<OggPlayback>(std::static_pointer_cast<const AudioStreamOggVorbis>(shared_from_this()));
}

}  // namespace eng
