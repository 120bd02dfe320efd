#pragma once
// The SDL2 audio device. The game thread mixes ahead (AudioServer::process) and pushes the
// blocks into a single-producer single-consumer ring; SDL's callback thread only drains it,
// filling any shortfall with silence. The two threads share nothing else. A cushion of
// silence goes in first, and again after the device ran dry, so that the frame clock's
// uneven blocks do not leave gaps in the sound.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class AudioServer;

class AudioOutput {
 public:
  AudioOutput() = default;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  // Opens the default device at the server's mix rate and attaches to the server. False when
  // no device opens: the server then runs without output, pumped just the same.
  bool open(AudioServer& server, double buffer_seconds = 0.25);
  void close();
  bool is_open() const { return device_ != 0; }

  // Game thread: queues interleaved stereo frames; what does not fit is dropped.
  void push(const float* stereo, int frames);
  size_t queued_frames() const;

 private:
  static void callback(void* self, uint8_t* stream, int len);
  void drain(float* out, size_t frames);
  void write(const float* stereo, size_t frames);

  uint32_t device_ = 0;
  AudioServer* server_ = nullptr;
  std::vector<float> ring_;
  size_t capacity_ = 0;  // frames
  size_t cushion_ = 0;   // frames
  std::atomic<size_t> read_{0}, write_{0};
  std::atomic<bool> starved_{true};
};

}  // namespace eng
