/*
 * Turns a stream into sound on a bus. Playing creates a playback and registers the voice with the
 * server; each mixing call renders into scratch, applies gains and adds the result to the bus. The
 * playback pointer doubles as the playing state, so stopping and ending both drop it.
 */
#include "engine/audio/audio_voice.h"

#include <algorithm>

#include "engine/audio/audio_effect.h"
#include "engine/audio/audio_server.h"

namespace eng {

AudioVoice::~AudioVoice() { AudioServer::get().remove_voice(this); }

void AudioVoice::set_stream(std::shared_ptr<AudioStream> s) {
  // The running playback belongs to the old stream, while mixing takes its rate from stream_, so
  // the two must change together.
  stop();
  stream_ = std::move(s);
}

void AudioVoice::play(double from_seconds) {
  if (!stream_) return;
  bool was_playing = is_playing();
  playback_ = stream_->instantiate();
  if (from_seconds > 0.0) playback_->seek(from_seconds);
  fresh_ = true;
  if (!was_playing) AudioServer::get().add_voice(this);
}

void AudioVoice::stop() {
  if (!playback_) return;
  playback_.reset();
  AudioServer::get().remove_voice(this);
}

double AudioVoice::playback_position() const { return playback_ ? playback_->position() : 0.0; }

void AudioVoice::seek(double seconds) {
  if (playback_) playback_->seek(seconds);
}

void AudioVoice::_channel_gains(float& left, float& right, bool& mono) const {
  left = right = 1.0f;
  mono = false;
}

bool AudioVoice::_mix(float* bus, float* scratch, int frames, int mix_rate) {
  if (!playback_) return true;
  std::fill(scratch, scratch + 2 * frames, 0.0f);
  // Source frames per output frame: a 22050 Hz stream mixed at 44100 Hz with pitch 2 gives 0.5 * 2
  // = 1.
  double step = static_cast<double>(stream_->mix_rate()) / mix_rate * pitch_scale_;
  int n = playback_->mix(scratch, frames, step);
  float l = 0.0f, r = 0.0f;
  bool mono = false;
  _channel_gains(l, r, mono);
  float vol = db_to_linear(volume_db_);
  l *= vol;
  r *= vol;
  // A new sound starts at its own gains; otherwise it would glide from those of the previous one.
  if (fresh_) {
    last_l_ = l;
    last_r_ = r;
    fresh_ = false;
  }
  // Gains glide across the block so moving sources and volume changes do not click.
  const float inv = 1.0f / static_cast<float>(frames);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i + 1) * inv;
    float gl = last_l_ + (l - last_l_) * t, gr = last_r_ + (r - last_r_) * t;
    float a = scratch[2 * i], b = scratch[2 * i + 1];
    if (mono) a = b = 0.5f * (a + b);
    bus[2 * i] += a * gl;
    bus[2 * i + 1] += b * gr;
  }
  last_l_ = l;
  last_r_ = r;
  return !playback_->finished() && n == frames;
}

// Unlike stop(), this leaves the server's registration alone.
void AudioVoice::_end() { playback_.reset(); }

}  // namespace eng
