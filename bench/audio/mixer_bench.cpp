// Cost of one mixer block with the game's worst case: 16 non-positional and 14 positional
// voices, a limiter on Master and a side-chained compressor on a music bus.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_effect_compressor.h"
#include "engine/audio/audio_effect_hard_limiter.h"
#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_pcm.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_player_3d.h"

namespace {

// Thirty looping voices share one sine stream, and server.mix is timed for blocks of MAX_BLOCK.
// tone fills one second of samples, 22050 of them at 22050 Hz, and loops it so that playback goes
// on for as many iterations as the library picks. Buses, effects, listener and players are all in
// place before the timed loop starts.
std::shared_ptr<eng::AudioStreamPCM> tone(int rate) {
  std::vector<int16_t> s(static_cast<size_t>(rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(i)));
  auto st = eng::AudioStreamPCM::from_mono16(s, rate);
  st->loop_mode = eng::AudioStreamPCM::LoopMode::Forward;
  return st;
}

void BM_MixBlockThirtyVoices(benchmark::State& state) {
  auto& server = eng::AudioServer::get();
  // The server is one object for the whole process and the library may call this function more
  // than once, so buses left by an earlier call are dropped first.
  server.reset_layout();
  int musica = server.add_bus("Musica");
  server.add_bus("Sfx");
  server.add_bus("Voz");
  auto lim = std::make_shared<eng::AudioEffectHardLimiter>();
  lim->ceiling_db = -1.0f;
  server.add_bus_effect(0, lim);
  auto comp = std::make_shared<eng::AudioEffectCompressor>();
  comp->sidechain = "Voz";
  server.add_bus_effect(musica, comp);
  eng::AudioListener3D ear;
  ear.make_current();
  auto stream = tone(22050);
  std::vector<std::unique_ptr<eng::AudioStreamPlayer>> flat;
  std::vector<std::unique_ptr<eng::AudioStreamPlayer3D>> placed;
  const char* buses[] = {"Musica", "Sfx", "Voz"};
  for (int i = 0; i < 16; ++i) {
    flat.push_back(std::make_unique<eng::AudioStreamPlayer>());
    flat.back()->set_stream(stream);
    // i % 3 deals the voices out as 6 on Musica, 5 on Sfx and 5 on Voz, which gives the
    // compressor's side-chain bus a signal.
    flat.back()->set_bus(buses[i % 3]);
    // Pitch runs from 0.90 to 1.05, so the voices step through the shared stream at different
    // rates.
    flat.back()->set_pitch_scale(0.9f + 0.01f * static_cast<float>(i));
    flat.back()->play();
  }
  for (int i = 0; i < 14; ++i) {
    placed.push_back(std::make_unique<eng::AudioStreamPlayer3D>());
    placed.back()->set_stream(stream);
    placed.back()->set_bus("Sfx");
    placed.back()->set_position({static_cast<float>(i) - 7.0f, 0.0f, -3.0f});
    placed.back()->play();
  }
  for (auto _ : state) benchmark::DoNotOptimize(server.mix(eng::AudioServer::MAX_BLOCK));
  state.SetItemsProcessed(state.iterations() * eng::AudioServer::MAX_BLOCK);
}
BENCHMARK(BM_MixBlockThirtyVoices);

}  // namespace
