#pragma once
// The software mixer: a tree of buses under "Master" (bus 0), each with a volume in dB, mute,
// a send to a parent bus and a chain of effects, and the voices of the playing players. One
// thread: the game's. mix() makes the next block; process(delta) is the frame clock's pump,
// which also feeds an open output device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_effect.h"
#include "engine/core/variant.h"
#include "engine/scene/object.h"

namespace eng {

class AudioListener3D;
class AudioOutput;
class AudioVoice;

class AudioServer {
 public:
  static constexpr int DEFAULT_MIX_RATE = 44100;
  static constexpr int MAX_BLOCK = 1024;

  static AudioServer& get();

  // Back to a lone master bus at 0 dB with no effects; playing voices keep playing into it.
  void reset_layout();
  int mix_rate() const { return mix_rate_; }
  void set_mix_rate(int rate);

  // Bus layout. Sends go to a bus of lower index, so the layout is always a tree under Master.
  int bus_count() const { return static_cast<int>(buses_.size()); }
  // Index of the new bus, or -1 when the name is empty or taken or the send target is missing.
  int add_bus(std::string name, std::string_view send = "Master");
  int bus_index(std::string_view name) const;
  std::string bus_name(int bus) const;
  void set_bus_volume_db(int bus, float db);
  float bus_volume_db(int bus) const;
  void set_bus_mute(int bus, bool mute);
  bool is_bus_mute(int bus) const;
  // False (and no change) for the master bus or a target that is missing or not earlier.
  bool set_bus_send(int bus, std::string_view target);
  std::string bus_send(int bus) const;
  void add_bus_effect(int bus, std::shared_ptr<AudioEffect> effect);
  int bus_effect_count(int bus) const;
  std::shared_ptr<AudioEffect> bus_effect(int bus, int index) const;
  // Loudest sample of the bus's output in the last block, in dB.
  float bus_peak_db(int bus) const;
  // [{name, volume_db, mute, send, effects: [{type, settings}]}] in bus order.
  Array layout() const;

  // Mixes the next block of frames (at most MAX_BLOCK) and returns it as interleaved stereo.
  const float* mix(int frames);
  // Mixes delta seconds' worth of frames, carrying the fraction of a frame to the next call,
  // and hands the blocks to the output device when one is open.
  void process(double delta);
  uint64_t mixed_frames() const { return mixed_frames_; }

  void set_output(AudioOutput* out) { output_ = out; }
  AudioOutput* output() const { return output_; }
  void set_listener(AudioListener3D* l);
  // The current listener, or nullptr.
  AudioListener3D* listener() const;

  void add_voice(AudioVoice* v);
  void remove_voice(AudioVoice* v);
  size_t voice_count() const { return voices_.size(); }

 private:
  struct Bus {
    std::string name;
    float volume_db = 0.0f;
    bool mute = false;
    int send = -1;
    std::vector<std::shared_ptr<AudioEffect>> effects;
    std::vector<float> buf;
    float peak = 0.0f;
  };

  AudioServer();
  bool valid(int bus) const { return bus >= 0 && bus < bus_count(); }
  void process_bus(Bus& b, int frames);

  int mix_rate_ = DEFAULT_MIX_RATE;
  std::vector<Bus> buses_;
  std::vector<AudioVoice*> voices_;
  std::vector<AudioVoice*> ending_;  // ended in the last block, finished not yet emitted
  std::vector<float> scratch_;
  uint64_t mixed_frames_ = 0;
  double frame_carry_ = 0.0;
  AudioOutput* output_ = nullptr;
  Ref<AudioListener3D> listener_;
};

}  // namespace eng
