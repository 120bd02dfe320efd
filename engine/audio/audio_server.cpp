/*
 * Mixes the playing voices through a tree of buses into stereo blocks. process() turns elapsed
 * time into frames and calls mix() block by block. mix() clears the buses, hands each voice its
 * bus's buffer, runs process_bus() from the last bus down to Master, then ends the finished voices
 * and emits their signals. A bus is stored after the one it sends to, and the mixing order rests
 * on that.
 */
#include "engine/audio/audio_server.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_voice.h"

namespace eng {

AudioServer& AudioServer::get() {
  static AudioServer server;
  return server;
}

AudioServer::AudioServer() : scratch_(2 * MAX_BLOCK) { reset_layout(); }

void AudioServer::reset_layout() {
  buses_.clear();
  buses_.push_back(Bus{"Master"});
  buses_[0].buf.assign(2 * MAX_BLOCK, 0.0f);
}

void AudioServer::set_mix_rate(int rate) { mix_rate_ = std::max(rate, 8000); }

int AudioServer::add_bus(std::string name, std::string_view send) {
  int target = bus_index(send);
  if (name.empty() || bus_index(name) >= 0 || target < 0) return -1;
  Bus b{std::move(name)};
  b.send = target;
  b.buf.assign(2 * MAX_BLOCK, 0.0f);
  buses_.push_back(std::move(b));
  return bus_count() - 1;
}

int AudioServer::bus_index(std::string_view name) const {
  for (int i = 0; i < bus_count(); ++i)
    if (buses_[i].name == name) return i;
  return -1;
}

// Bus getters answer an unknown index with a neutral value and setters ignore it, so a -1 from
// bus_index() can be passed on.
std::string AudioServer::bus_name(int bus) const { return valid(bus) ? buses_[bus].name : std::string(); }

void AudioServer::set_bus_volume_db(int bus, float db) {
  if (valid(bus)) buses_[bus].volume_db = db;
}

float AudioServer::bus_volume_db(int bus) const { return valid(bus) ? buses_[bus].volume_db : 0.0f; }

void AudioServer::set_bus_mute(int bus, bool mute) {
  if (valid(bus)) buses_[bus].mute = mute;
}

bool AudioServer::is_bus_mute(int bus) const { return valid(bus) && buses_[bus].mute; }

bool AudioServer::set_bus_send(int bus, std::string_view target) {
  int t = bus_index(target);
  // Bus 3 may send to 1 but not to 3 or 5: higher indexes are mixed first, so sound sent upward
  // would arrive after its target was done.
  if (!valid(bus) || bus == 0 || t < 0 || t >= bus) return false;
  buses_[bus].send = t;
  return true;
}

std::string AudioServer::bus_send(int bus) const {
  return valid(bus) && buses_[bus].send >= 0 ? buses_[buses_[bus].send].name : std::string();
}

void AudioServer::add_bus_effect(int bus, std::shared_ptr<AudioEffect> effect) {
  if (valid(bus) && effect) buses_[bus].effects.push_back(std::move(effect));
}

int AudioServer::bus_effect_count(int bus) const { return valid(bus) ? static_cast<int>(buses_[bus].effects.size()) : 0; }

std::shared_ptr<AudioEffect> AudioServer::bus_effect(int bus, int index) const {
  if (!valid(bus) || index < 0 || index >= bus_effect_count(bus)) return nullptr;
  return buses_[bus].effects[index];
}

float AudioServer::bus_peak_db(int bus) const { return valid(bus) ? linear_to_db(buses_[bus].peak) : -200.0f; }

Array AudioServer::layout() const {
  Array out;
  for (int i = 0; i < bus_count(); ++i) {
    const Bus& b = buses_[i];
    Array effects;
    for (const auto& e : b.effects) effects.push_back(Dict{{"type", e->type()}, {"settings", e->settings()}});
    out.push_back(Dict{{"name", b.name}, {"volume_db", b.volume_db}, {"mute", b.mute},
                       {"send", bus_send(i)}, {"effects", effects}});
  }
  return out;
}

void AudioServer::set_listener(AudioListener3D* l) { listener_ = Ref<AudioListener3D>(l); }

AudioListener3D* AudioServer::listener() const { return listener_.get(); }

void AudioServer::add_voice(AudioVoice* v) {
  // A voice listed twice would be mixed twice into a block.
  if (std::find(voices_.begin(), voices_.end(), v) == voices_.end()) voices_.push_back(v);
}

void AudioServer::remove_voice(AudioVoice* v) {
  std::erase(voices_, v);
  std::erase(ending_, v);
}

void AudioServer::process_bus(Bus& b, int frames) {
  float* buf = b.buf.data();
  const int n = 2 * frames;
  // Muting here also silences the buses that send into this one, while the effects still run and
  // their envelopes keep moving.
  if (b.mute) std::fill(buf, buf + n, 0.0f);
  // Volume comes first so that a limiter at the end of the chain holds its ceiling whatever
  // the bus's level.
  float vol = db_to_linear(b.volume_db);
  for (int i = 0; i < n; ++i) buf[i] *= vol;
  for (const auto& e : b.effects) {
    int key_bus = bus_index(e->sidechain_bus());
    // A bus cannot key itself: the effect then gets nullptr, as with an unknown name. A key bus of
    // lower index is read before its own volume and effects, holding its voices and the sends it
    // has gathered so far.
    const float* key = key_bus >= 0 && &buses_[key_bus] != &b ? buses_[key_bus].buf.data() : nullptr;
    e->process(buf, frames, mix_rate_, key);
  }
  b.peak = 0.0f;
  for (int i = 0; i < n; ++i) b.peak = std::max(b.peak, std::abs(buf[i]));
}

const float* AudioServer::mix(int frames) {
  frames = std::clamp(frames, 0, MAX_BLOCK);
  for (Bus& b : buses_) std::fill(b.buf.begin(), b.buf.begin() + 2 * frames, 0.0f);
  std::vector<AudioVoice*> ended;
  for (AudioVoice* v : voices_) {
    // A voice that names a missing bus plays into Master.
    int bus = std::max(bus_index(v->bus()), 0);
    if (!v->_mix(buses_[bus].buf.data(), scratch_.data(), frames, mix_rate_)) ended.push_back(v);
  }
  // Children have higher indexes than their parents: walking down the list finishes every
  // bus before it is added into its parent. A side-chain key of a later bus is its output.
  for (int i = bus_count() - 1; i >= 0; --i) {
    Bus& b = buses_[i];
    process_bus(b, frames);
    if (b.send >= 0) {
      float* dst = buses_[b.send].buf.data();
      for (int k = 0; k < 2 * frames; ++k) dst[k] += b.buf[k];
    }
  }
  mixed_frames_ += static_cast<uint64_t>(frames);
  // Finished handlers may start, stop or free players: every ended voice leaves the list
  // first, and a voice freed by an earlier handler is no longer told.
  for (AudioVoice* v : ended) {
    remove_voice(v);
    v->_end();
  }
  // The list is a member so that remove_voice(), when called during a handler, can take voices off
  // it. The loop restarts from the front each time because such a removal would invalidate an
  // iterator.
  ending_ = std::move(ended);
  while (!ending_.empty()) {
    AudioVoice* v = ending_.front();
    ending_.erase(ending_.begin());
    v->finished.emit();
  }
  return buses_[0].buf.data();
}

void AudioServer::process(double delta) {
  // At 44100 Hz a delta of 0.03125 s gives 1378.125 frames: blocks of 1024 and 354, with 0.125
  // carried over, so that the eighth such call makes 1379. A negative delta counts as 0.
  double want = std::max(delta, 0.0) * mix_rate_ + frame_carry_;
  auto total = static_cast<int64_t>(std::floor(want));
  frame_carry_ = want - static_cast<double>(total);
  while (total > 0) {
    int n = static_cast<int>(std::min<int64_t>(total, MAX_BLOCK));
    const float* block = mix(n);
    if (output_) output_->push(block, n);
    total -= n;
  }
}

}  // namespace eng
