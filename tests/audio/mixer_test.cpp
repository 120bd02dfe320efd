/*
 * Sends constant levels and sine tones through buses of the shared audio server, then checks the
 * mixed samples, the bus meters and the layout read back as data. The server outlives the tests,
 * so each starts from the fixture's reset, adds its buses, routes players to them by name and
 * pumps frames. Effects are changed through the shared pointers the test keeps, while the server
 * holds them on a bus.
 */
#include "engine/audio/audio_effect_compressor.h"
#include "engine/audio/audio_effect_hard_limiter.h"
#include "engine/audio/audio_stream_player.h"
#include "tests/audio/audio_fixture.h"

namespace {

using namespace audio_test;
using eng::AudioStreamPlayer;

class MixerTest : public AudioTest {};

// The source is a constant 16384 / 32768 = 0.5, so the output is 0.5 times the gains on its way.
// -6.0206 dB is a factor of 0.5: one such bus gives 0.25, two in a row 0.125.
TEST_F(MixerTest, BusVolumeMuteAndSendsScaleTheOutput) {
  struct Case {
    const char* bus;
    float a_db, b_db;
    bool mute_a;
    float expected;
  };
  // In the last case A and B both stand at -20 dB; passing through either would give 0.05 or less,
  // so 0.5 shows that neither was used.
  const Case cases[] = {
      {"A", -6.0206f, 0.0f, false, 0.25f},       // one bus at half level
      {"B", -6.0206f, -6.0206f, false, 0.125f},  // B sends into A: the levels multiply
      {"B", 0.0f, 0.0f, true, 0.0f},             // muting the parent silences the child
      {"Nowhere", -20.0f, -20.0f, false, 0.5f},  // an unknown bus plays on Master
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bus);
    // add_bus refuses a name already taken, so A and B of the previous case must go before they
    // are added again.
    server().reset_layout();
    int a = server().add_bus("A");
    // A has to exist by now, since a send to a missing bus makes add_bus fail.
    int b = server().add_bus("B", "A");
    server().set_bus_volume_db(a, c.a_db);
    server().set_bus_volume_db(b, c.b_db);
    server().set_bus_mute(a, c.mute_a);
    // Lives for one pass of the loop. Its stream loops without end, so a player kept longer would
    // add its level to the next case.
    AudioStreamPlayer p;
    p.set_stream(level(16384));
    p.set_bus(c.bus);
    p.play();
    auto out = pump(2048);
    // The last frame is read, when the gains have settled; samples are interleaved, so left is at
    // size - 2 and right at size - 1.
    EXPECT_NEAR(out[out.size() - 2], c.expected, 1e-3);
    EXPECT_NEAR(out[out.size() - 1], c.expected, 1e-3);
  }
}

// A bus may send only to one with a lower index, which rules out cycles: Voz (2) into Musica (1)
// is accepted, while the reverse, a send to itself and a send from Master (0) are refused.
TEST_F(MixerTest, LayoutRefusesLoopsAndDuplicatesAndReadsBack) {
  int musica = server().add_bus("Musica");
  int voz = server().add_bus("Voz");
  EXPECT_EQ(server().add_bus("Musica"), -1);
  EXPECT_EQ(server().add_bus("Eco", "Missing"), -1);
  EXPECT_EQ(server().add_bus(""), -1);
  EXPECT_FALSE(server().set_bus_send(musica, "Voz"));  // a later bus: would allow a cycle
  EXPECT_FALSE(server().set_bus_send(0, "Musica"));
  EXPECT_FALSE(server().set_bus_send(voz, "Voz"));
  EXPECT_TRUE(server().set_bus_send(voz, "Musica"));
  EXPECT_EQ(server().bus_send(voz), "Musica");

  auto lim = std::make_shared<eng::AudioEffectHardLimiter>();
  lim->ceiling_db = -1.0f;
  server().add_bus_effect(0, lim);
  auto comp = std::make_shared<eng::AudioEffectCompressor>();
  comp->sidechain = "Voz";
  comp->ratio = 8.0f;
  server().add_bus_effect(musica, comp);
  server().set_bus_volume_db(voz, -3.0f);
  server().set_bus_mute(musica, true);

  // Entries come in bus order, Master first, with effects given by type name and settings.
  eng::Array l = server().layout();
  ASSERT_EQ(l.size(), 3u);
  eng::Dict m = l.get(0).to_dict(), mu = l.get(1).to_dict(), v = l.get(2).to_dict();
  EXPECT_EQ(m.get_string("name"), "Master");
  EXPECT_EQ(m.get_string("send"), "");
  eng::Dict e0 = m.get_array("effects").get(0).to_dict();
  EXPECT_EQ(e0.get_string("type"), "HardLimiter");
  EXPECT_FLOAT_EQ(e0.get_dict("settings").get_float("ceiling_db"), -1.0);
  EXPECT_EQ(mu.get_string("name"), "Musica");
  EXPECT_TRUE(mu.get_bool("mute"));
  eng::Dict e1 = mu.get_array("effects").get(0).to_dict();
  EXPECT_EQ(e1.get_string("type"), "Compressor");
  EXPECT_EQ(e1.get_dict("settings").get_string("sidechain"), "Voz");
  EXPECT_FLOAT_EQ(e1.get_dict("settings").get_float("ratio"), 8.0);
  EXPECT_EQ(v.get_string("send"), "Musica");
  EXPECT_FLOAT_EQ(v.get_float("volume_db"), -3.0);
  EXPECT_EQ(server().bus_effect(musica, 0), comp);
  // An index past the last effect gives null.
  EXPECT_EQ(server().bus_effect(musica, 1), nullptr);
}

TEST_F(MixerTest, HardLimiterHoldsTheCeilingAndRecovers) {
  const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
  int sfx = server().add_bus("Sfx");
  AudioStreamPlayer a, b;
  a.set_stream(sine(440.0f, 1.0f, 1.0));
  b.set_stream(sine(660.0f, 1.0f, 1.0));
  for (AudioStreamPlayer* p : {&a, &b}) {
    p->set_bus("Sfx");
    // 12 dB is a factor of about 3.98, so one voice stays just under 4 and only the two together
    // can pass the check for more than 4.
    p->set_volume_db(12.0f);
  }
  // Without the limiter the two voices reach far past full scale.
  a.play();
  b.play();
  EXPECT_GT(peak(pump(RATE / 4)), 4.0f);

  auto lim = std::make_shared<eng::AudioEffectHardLimiter>();
  lim->ceiling_db = -1.0f;
  lim->release_ms = 50.0f;
  server().add_bus_effect(0, lim);
  a.play();
  b.play();
  // The ceiling is about 0.891. The margin covers float rounding alone, so even the first loud
  // samples may not overshoot.
  EXPECT_LE(peak(pump(RATE)), ceiling + 1e-6f);

  // Once the loud voices are gone a quiet one passes untouched.
  AudioStreamPlayer quiet;
  quiet.set_stream(sine(440.0f, 0.25f, 1.0, RATE, true));
  quiet.set_bus("Sfx");
  quiet.play();
  // Half a second is ten times the 50 ms release, enough for the gain to return before the peak is
  // measured.
  pump(RATE / 2);
  EXPECT_NEAR(peak(pump(RATE / 4)), 0.25f, 0.01f);
  EXPECT_EQ(server().bus_index("Sfx"), sfx);
}

// Both tones peak at 0.5, about -6 dB, which is 24 dB over the threshold. At a ratio of 10 that
// asks for roughly 21.6 dB of reduction, so the 12 dB checked below leaves wide room.
TEST_F(MixerTest, SidechainCompressorDucksMusicWhileAVoicePlays) {
  int musica = server().add_bus("Musica");
  server().add_bus("Voz");
  auto comp = std::make_shared<eng::AudioEffectCompressor>();
  comp->threshold_db = -30.0f;
  comp->ratio = 10.0f;
  // In microseconds, unlike the release: 1000 is 1 ms.
  comp->attack_us = 1000.0f;
  comp->release_ms = 150.0f;
  comp->sidechain = "Voz";
  server().add_bus_effect(musica, comp);

  AudioStreamPlayer music, voice;
  music.set_stream(sine(220.0f, 0.5f, 1.0, RATE, true));
  music.set_bus("Musica");
  voice.set_stream(sine(330.0f, 0.5f, 1.0));
  voice.set_bus("Voz");
  music.play();
  pump(RATE / 2);
  // The music alone is far above the threshold, yet only the voice drives the compressor.
  float before = server().bus_peak_db(musica);
  EXPECT_NEAR(before, -6.02f, 0.3f);

  voice.play();
  pump(RATE / 2);
  float ducked = server().bus_peak_db(musica);
  EXPECT_LT(ducked, before - 12.0f);
  // Reduction is reported as a negative gain in decibels.
  EXPECT_LT(comp->reduction_db(), -12.0f);

  pump(RATE / 2 + RATE);  // the voice ends after 1 s, then the release lets go
  EXPECT_FALSE(voice.is_playing());
  EXPECT_NEAR(server().bus_peak_db(musica), before, 0.3f);
}

}  // namespace
