/*
 * Drives the plain and the positional player through the shared server and checks their gains,
 * their clock and their finished signal. The positional tests play a constant level and read left
 * and right gain off the output. The timing tests count mixed frames, either through pump or
 * through process, which takes the seconds of a clock frame.
 */
#include <cstdlib>

#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_player_3d.h"
#include "tests/audio/audio_fixture.h"

namespace {

using namespace audio_test;
using eng::AudioListener3D;
using eng::AudioStreamPlayer;
using eng::AudioStreamPlayer3D;
using eng::Vec3;

class PlayerTest : public AudioTest {
 protected:
  // Left and right output of a 3D player at a constant half level, once its gains settled.
  std::pair<float, float> heard(AudioStreamPlayer3D& p) {
    // 16384 / 32768 is 0.5, hence the division by 0.5 below: what remains is the gain of each
    // side.
    p.set_stream(level(16384));
    p.play();
    auto out = pump(2048);
    // The level loops forever, and a caller that uses the same player again must not leave it
    // sounding.
    p.stop();
    return {out[out.size() - 2] / 0.5f, out[out.size() - 1] / 0.5f};
  }
};

// At 4 m the gain is 2 / 4 = 0.5. At 19 m it is still 2 / 19, so the maximum distance cuts the
// sound off without fading it beforehand.
TEST_F(PlayerTest, PositionalGainFallsWithDistance) {
  AudioListener3D ear;
  ear.make_current();
  EXPECT_TRUE(ear.is_current());
  struct Case {
    float distance, gain;
  };
  // Unit size 2, max distance 20: full level up to 2 m, then 2 / d, nothing past 20 m.
  const Case cases[] = {{0.5f, 1.0f}, {2.0f, 1.0f}, {4.0f, 0.5f}, {8.0f, 0.25f}, {19.0f, 2.0f / 19.0f}, {21.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    AudioStreamPlayer3D p;
    p.set_unit_size(2.0f);
    p.set_max_distance(20.0f);
    // The listener looks along -Z, so the source is centred and both sides get the full gain.
    p.set_position({0.0f, 0.0f, -c.distance});  // straight ahead
    auto [l, r] = heard(p);
    EXPECT_NEAR(l, c.gain, 1e-3);
    EXPECT_NEAR(r, c.gain, 1e-3);
  }
}

// The listener is a child of the rig and only the rig moves, so the result depends on the
// inherited position and rotation.
TEST_F(PlayerTest, PanningFollowsTheListenersFrame) {
  eng::Node3D rig;
  auto* ear = rig.make_child<AudioListener3D>();
  ear->make_current();
  AudioStreamPlayer3D p;
  p.set_unit_size(1.0f);
  struct Case {
    const char* what;
    Vec3 rig_pos;
    float yaw;
    Vec3 source;
    float left, right;
  };
  // Sources are 4 m from the listener, which gives 1 / 4 = 0.25 on the nearer side. For "half
  // right" the distance is sqrt(4 + 12) = 4 and the sideways share 2 / 4, so the left side drops
  // to half, 0.125.
  const Case cases[] = {
      {"right side", {0, 0, 0}, 0.0f, {4, 0, 0}, 0.0f, 0.25f},
      {"left side", {0, 0, 0}, 0.0f, {-4, 0, 0}, 0.25f, 0.0f},
      {"turned around, +X is on the left", {0, 0, 0}, float(M_PI), {4, 0, 0}, 0.25f, 0.0f},
      {"ahead of a moved listener", {10, 0, 0}, 0.0f, {10, 0, -4}, 0.25f, 0.25f},
      {"half right", {0, 0, 0}, 0.0f, {2, 0, -2 * std::sqrt(3.0f)}, 0.125f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.set_position(c.rig_pos);
    rig.set_rotation({0.0f, c.yaw, 0.0f});
    p.set_position(c.source);
    auto [l, r] = heard(p);
    EXPECT_NEAR(l, c.left, 1e-3);
    EXPECT_NEAR(r, c.right, 1e-3);
  }
  // With the listener gone nothing is current, and the origin hears instead.
  ear->clear_current();
  EXPECT_EQ(server().listener(), nullptr);
}

TEST_F(PlayerTest, FinishedFiresAfterTheStreamsLengthOfPumpedTime) {
  // The final 0 keeps a driver that the environment has already chosen.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card on test machines
  struct Case {
    float pitch;
    double seconds;  // of playing time
    bool device;     // an open output must not change how playback advances
  };
  for (const Case& c : {Case{1.0f, 0.5, false}, Case{2.0f, 0.25, false}, Case{1.0f, 0.5, true}}) {
    SCOPED_TRACE(testing::Message() << c.pitch << (c.device ? " with device" : ""));
    eng::AudioOutput out;
    if (c.device) {
      ASSERT_TRUE(out.open(server()));
      EXPECT_EQ(server().output(), &out);
    }
    AudioStreamPlayer p;
    // Stored at half the mixer's rate, so the timing also covers resampling.
    p.set_stream(sine(300.0f, 0.5f, 0.5, 22050));
    p.set_pitch_scale(c.pitch);
    int fired = 0;
    uint64_t at = 0;
    p.finished.connect([&] {
      ++fired;
      at = server().mixed_frames();
    });
    uint64_t start = server().mixed_frames();
    p.play();
    // Frames of the clock at 60 per second: the last one reaches the end of the stream.
    const double dt = 1.0 / 60.0;
    // Rounded, since the division may land just below a whole number and a cast alone would lose a
    // clock frame.
    const int clock_frames = static_cast<int>(std::lround(c.seconds / dt));
    for (int f = 1; f < clock_frames; ++f) {
      server().process(dt);
      ASSERT_EQ(fired, 0) << "too early at clock frame " << f;
      ASSERT_TRUE(p.is_playing());
    }
    // At normal pitch 29 of 30 clock frames have passed, 0.483 s. At double pitch it is 14 of 15,
    // and the position in the stream runs twice as fast: 0.467 s.
    EXPECT_NEAR(p.playback_position(), (clock_frames - 1) * dt * c.pitch, 1e-3);
    server().process(dt);
    EXPECT_EQ(fired, 1);
    // The handler saw the count at the exact end: 22050 frames, or 11025 at double pitch.
    EXPECT_EQ(at - start, static_cast<uint64_t>(c.seconds * RATE));
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.playback_position(), 0.0);
    if (c.device) {
      // The device may hold back at most a quarter of a second of sound.
      EXPECT_LE(out.queued_frames(), static_cast<size_t>(RATE / 4));
      out.close();
      EXPECT_EQ(server().output(), nullptr);
    }
  }
}

TEST_F(PlayerTest, StopLoopsAndRestartsNeverFireFinished) {
  AudioStreamPlayer looped, stopped;
  int fired = 0;
  looped.finished.connect([&] { ++fired; });
  stopped.finished.connect([&] { ++fired; });
  looped.set_stream(sine(300.0f, 0.2f, 0.1, RATE, true));
  stopped.set_stream(sine(300.0f, 0.2f, 0.1));
  looped.play();
  stopped.play();
  // 0.05 s, half of the 0.1 s clip, so stop comes before its natural end. The second pumped next
  // takes the looped player through about ten passes.
  pump(RATE / 20);
  stopped.stop();
  pump(RATE);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(looped.is_playing());
  EXPECT_EQ(server().voice_count(), 1u);
}

// Both players share a clip and start together, so they end on the same frame, and the first
// handler destroys the other player while the server is still dealing with that ending.
TEST_F(PlayerTest, FinishedHandlerMayReplayOrFreePlayers) {
  AudioStreamPlayer again;
  auto gone = std::make_unique<AudioStreamPlayer>();
  auto clip = sine(300.0f, 0.2f, 0.05);
  again.set_stream(clip);
  gone->set_stream(clip);
  int replays = 0;
  again.finished.connect([&] {
    ++replays;
    gone.reset();  // freed before its own finished would be told
    // Replays once; without the condition the clip would start again at every end.
    if (replays == 1) again.play();
  });
  again.play();
  gone->play();
  // 8820 frames, enough for two passes of 2205.
  pump(RATE / 5);
  EXPECT_EQ(replays, 2);
  EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(server().voice_count(), 0u);
}

}  // namespace
