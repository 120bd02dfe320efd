/*
 * Carries mixed sound from the game thread to SDL's callback thread. open() prepares the ring,
 * opens the device paused, attaches to the server and only then starts playback; push() copies
 * blocks in and drain() copies them out. While the device runs, read_ and write_ are running frame
 * counts, each advanced by one thread: their difference is the fill, and the remainder by
 * capacity_ is the slot.
 */
#include "engine/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"

namespace eng {

AudioOutput::~AudioOutput() { close(); }

bool AudioOutput::open(AudioServer& server, double buffer_seconds) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    print_error(format("[audio] no audio: %s", SDL_GetError()));
    return false;
  }
  capacity_ = static_cast<size_t>(std::max(buffer_seconds, 0.02) * server.mix_rate());
  ring_.assign(2 * capacity_, 0.0f);
  // At 44100 Hz and 0.25 s the ring holds 11025 frames and the cushion is 2048, about 46 ms. It
  // takes at most half the ring, so that sound still fits behind it.
  cushion_ = std::min<size_t>(2048, capacity_ / 2);
  read_ = 0;
  write_ = 0;
  starved_ = true;
  SDL_AudioSpec want{};
  want.freq = server.mix_rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The final 0 allows no change of format, so SDL converts and the callback gets stereo floats at
  // the mix rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    print_error(format("[audio] no audio device: %s", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  server_ = &server;
  server.set_output(this);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Another output may have taken this one's place at the server; it stays attached.
  if (server_ && server_->output() == this) server_->set_output(nullptr);
  server_ = nullptr;
}

void AudioOutput::push(const float* stereo, int frames) {
  if (starved_.exchange(false, std::memory_order_acq_rel)) write(nullptr, cushion_);
  write(stereo, static_cast<size_t>(std::max(frames, 0)));
}

// stereo nullptr writes silence.
void AudioOutput::write(const float* stereo, size_t frames) {
  size_t w = write_.load(std::memory_order_relaxed);
  // With capacity 100, write 330 and read 250, 80 frames are queued and 20 fit; the next goes to
  // slot 30.
  size_t free = capacity_ - (w - read_.load(std::memory_order_acquire));
  size_t n = std::min(free, frames);
  for (size_t i = 0; i < n; ++i) {
    size_t at = 2 * ((w + i) % capacity_);
    ring_[at] = stereo ? stereo[2 * i] : 0.0f;
    ring_[at + 1] = stereo ? stereo[2 * i + 1] : 0.0f;
  }
  // Release order publishes the samples before the count; drain() hands slots back the same way.
  write_.store(w + n, std::memory_order_release);
}

size_t AudioOutput::queued_frames() const {
  return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

void AudioOutput::drain(float* out, size_t frames) {
  size_t r = read_.load(std::memory_order_relaxed);
  size_t avail = write_.load(std::memory_order_acquire) - r;
  size_t n = std::min(avail, frames);
  for (size_t i = 0; i < n; ++i) {
    size_t at = 2 * ((r + i) % capacity_);
    out[2 * i] = ring_[at];
    out[2 * i + 1] = ring_[at + 1];
  }
  std::fill(out + 2 * n, out + 2 * frames, 0.0f);
  read_.store(r + n, std::memory_order_release);
  if (n < frames) starved_.store(true, std::memory_order_release);
}

void AudioOutput::callback(void* self, uint8_t* stream, int len) {
  auto frames = static_cast<size_t>(len) / (2 * sizeof(float));
  static_cast<AudioOutput*>(self)->drain(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
