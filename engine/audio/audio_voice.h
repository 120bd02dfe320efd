#pragma once
// What every sound player shares: a stream, its playback, volume, pitch and target bus. While
// playing, a voice is registered with the server, which mixes it into its bus each block.
#include <memory>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/scene/signal.h"

namespace eng {

class AudioVoice {
 public:
  AudioVoice() = default;
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;
  virtual ~AudioVoice();

  void set_stream(std::shared_ptr<AudioStream> s);
  const std::shared_ptr<AudioStream>& stream() const { return stream_; }
  void set_volume_db(float db) { volume_db_ = db; }
  float volume_db() const { return volume_db_; }
  // Speed factor: 2 plays an octave up in half the time.
  void set_pitch_scale(float p) { pitch_scale_ = p > 0.01f ? p : 0.01f; }
  float pitch_scale() const { return pitch_scale_; }
  // A bus name; a bus that does not exist mixes into the master bus.
  void set_bus(std::string b) { bus_ = std::move(b); }
  const std::string& bus() const { return bus_; }

  // Starts (or restarts) the stream at from_seconds. Nothing happens without a stream.
  void play(double from_seconds = 0.0);
  // Stops without the finished signal.
  void stop();
  bool is_playing() const { return playback_ != nullptr; }
  // Seconds into the stream; 0 while stopped.
  double playback_position() const;
  void seek(double seconds);

  // Emitted when the stream reaches its end by playing (never for a looping stream or stop()).
  Signal<> finished;

  // Mixer side: adds this block into bus (interleaved stereo). False when the stream ended.
  bool _mix(float* bus, float* scratch, int frames, int mix_rate);
  // Mixer side: the stream ended during a block (the server emits finished afterwards).
  void _end();

 protected:
  // Left and right gains for the current block (before volume); mono asks to fold a stereo
  // source into one signal first.
  virtual void _channel_gains(float& left, float& right, bool& mono) const;

 private:
  std::shared_ptr<AudioStream> stream_;
  std::unique_ptr<AudioPlayback> playback_;
  float volume_db_ = 0.0f;
  float pitch_scale_ = 1.0f;
  std::string bus_ = "Master";
  float last_l_ = 0.0f, last_r_ = 0.0f;
  bool fresh_ = true;
};

}  // namespace eng
