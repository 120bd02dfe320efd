/*
 * Checks audio data from file to output: PCM formats and loop modes, Ogg Vorbis decoding and
 * refusal, and WAV written and read back. Most playback tests put a stream on a player, mix
 * through the shared server and compare samples or the position in seconds. Ogg input is encoded
 * on the spot, and OggPages damages it page by page while keeping checksums valid. Files that
 * tests write go to a temporary folder named after the running test.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/wav_file.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "tests/audio/audio_fixture.h"
#include "tests/audio/ogg_tone.h"

namespace {

using namespace audio_test;
using eng::AudioStreamPCM;
using eng::AudioStreamPlayer;
using Mode = AudioStreamPCM::LoopMode;

class StreamTest : public AudioTest {
 protected:
  // Creates the test's folder but not the file, nor any subfolder contained in `name`.
  std::string temp_path(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("vesk_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
};

// Frame i of the data holds (i + 1) * 100, so the output names the frame that played.
std::vector<int> played_frames(const std::shared_ptr<AudioStreamPCM>& s, int frames) {
  AudioStreamPlayer p;
  p.set_stream(s);
  p.play();
  std::vector<int> idx;
  // Calls mix directly, so `frames` has to fit in one MAX_BLOCK. The stream must be at the mixer's
  // rate too, or output frames would not match data frames one to one.
  const float* out = eng::AudioServer::get().mix(frames);
  // Reads the left channel. Frame 4 holds 500, which gives 500 / 100 - 1 = 4; silence gives 0 - 1
  // = -1.
  for (int i = 0; i < frames; ++i) idx.push_back(static_cast<int>(std::lround(out[2 * i] * 32768.0f / 100.0f)) - 1);
  return idx;
}

TEST_F(StreamTest, LoopModesWrapAtTheirLoopPoints) {
  struct Case {
    Mode mode;
    std::vector<int> expected;
  };
  // loop_end is exclusive, so frame 7 is the last one in the loop. Forward jumps from 7 to 4.
  // PingPong turns at both ends without repeating them. Backward first plays up to 7, then runs
  // down to 4 and jumps back to 7. Disabled ignores the loop points and falls silent after the 12
  // frames.
  const Case cases[] = {
      {Mode::Forward, {0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5}},
      {Mode::PingPong, {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 5, 6, 7, 6, 5, 4, 5}},
      {Mode::Backward, {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 7, 6, 5, 4, 7, 6, 5}},
      {Mode::Disabled, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, -1, -1, -1, -1, -1}},
  };
  std::vector<int16_t> data;
  // Starts at 100 and not 0, so that frame 0 can be told from silence.
  for (int i = 0; i < 12; ++i) data.push_back(static_cast<int16_t>((i + 1) * 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto s = AudioStreamPCM::from_mono16(data, RATE);
    s->loop_mode = c.mode;
    s->loop_begin = 4;
    s->loop_end = 8;
    EXPECT_EQ(played_frames(s, 18), c.expected);
  }
}

// The loop runs from 0.5 s to the end at 1 s. One second of output reaches the end and wraps to
// 0.5; a quarter more gives 0.75; half a second after that is one whole loop, so the position is
// 0.75 again.
TEST_F(StreamTest, LoopedPositionStaysInsideTheLoop) {
  auto s = sine(441.0f, 0.5f, 1.0, 22050);
  s->loop_mode = Mode::Forward;
  s->loop_begin = 11025;  // 0.5 s
  AudioStreamPlayer p;
  p.set_stream(s);
  p.play();
  pump(RATE);  // 1 s of output: exactly the whole stream
  EXPECT_NEAR(p.playback_position(), 0.5, 1e-3);
  pump(RATE / 4);
  EXPECT_NEAR(p.playback_position(), 0.75, 1e-3);
  pump(RATE / 2);
  EXPECT_NEAR(p.playback_position(), 0.75, 1e-3);
  EXPECT_TRUE(p.is_playing());
}

TEST_F(StreamTest, EightBitStereoAtHalfRateKeepsChannelsAndTime) {
  auto s = std::make_shared<AudioStreamPCM>();
  s->format = AudioStreamPCM::Format::Bits8;
  s->is_stereo = true;
  s->rate = 22050;
  for (int i = 0; i < 22050; ++i) {
    // Samples are signed bytes, left then right: 64 / 128 = 0.5 and -32 / 128 = -0.25.
    s->data.push_back(static_cast<uint8_t>(int8_t{64}));
    s->data.push_back(static_cast<uint8_t>(int8_t{-32}));
  }
  // A frame is two bytes here; taking each byte for a frame would give 2 s.
  EXPECT_DOUBLE_EQ(s->length(), 1.0);
  AudioStreamPlayer p;
  p.set_stream(s);
  p.play();
  auto out = pump(RATE / 2);
  // Indices 100 and 101 are the left and right samples of frame 50. The signal is constant, so
  // resampling does not alter it.
  EXPECT_FLOAT_EQ(out[100], 0.5f);
  EXPECT_FLOAT_EQ(out[101], -0.25f);
  EXPECT_NEAR(p.playback_position(), 0.5, 1e-4);
}

TEST_F(StreamTest, OggFileDecodesToItsLengthAndSeeks) {
  struct Case {
    int rate, channels, frames;
  };
  // 1.5 s and 1.75 s. The first also has to be resampled to the mixer's 44100 Hz.
  for (const Case& c : {Case{32000, 1, 48000}, Case{44100, 2, 77175}}) {
    SCOPED_TRACE(c.rate);
    std::string path = temp_path("tone_" + std::to_string(c.rate) + ".ogg");
    ASSERT_TRUE(eng::files::write_text(path, encode_ogg(c.rate, c.channels, c.frames)));
    auto s = eng::AudioStreamOggVorbis::load_from_file(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frame_count(), static_cast<unsigned>(c.frames));
    EXPECT_DOUBLE_EQ(s->length(), static_cast<double>(c.frames) / c.rate);
    EXPECT_EQ(s->channels(), c.channels);
    EXPECT_EQ(s->mix_rate(), c.rate);

    // Played to the end, it lasts its length at the mixer's rate.
    AudioStreamPlayer p;
    p.set_stream(s);
    p.play();
    int out_frames = 0;
    float loudest = 0.0f;
    // The limit of ten seconds turns a stream that does not end into a failure instead of a hang.
    while (p.is_playing() && out_frames < 10 * RATE) {
      auto block = pump(512);
      loudest = std::max(loudest, peak(block));
      out_frames += 512;
      if (out_frames == 512 * 40) {
        EXPECT_NEAR(p.playback_position(), 512.0 * 40 / RATE, 1e-3);
      }
    }
    // Counted in whole blocks, so it may run over by part of one: 1.5 s is 66150 frames, reached
    // in 130 blocks or 66560 frames.
    EXPECT_NEAR(out_frames, s->length() * RATE, 512);
    // Vorbis is lossy, so the half-scale tone comes back only roughly at its level.
    EXPECT_NEAR(loudest, 0.5f, 0.05f);

    p.play();
    // Playing again after the end starts a new pass, and the seek moves within it.
    p.seek(1.0);
    EXPECT_NEAR(p.playback_position(), 1.0, 1e-3);
    pump(RATE / 4);
    EXPECT_NEAR(p.playback_position(), 1.25, 1e-3);
  }
}

TEST_F(StreamTest, LoopedOggWrapsAndJunkIsRefused) {
  std::string path = temp_path("loop.ogg");
  ASSERT_TRUE(eng::files::write_text(path, encode_ogg(RATE, 1, RATE / 2)));
  auto s = eng::AudioStreamOggVorbis::load_from_file(path);
  ASSERT_NE(s, nullptr);
  s->loop = true;
  AudioStreamPlayer p;
  p.set_stream(s);
  p.play();
  pump(RATE + RATE / 10);  // 2.2 passes
  EXPECT_TRUE(p.is_playing());
  // The file lasts 0.5 s, so 1.1 s of output is two passes and 0.1 s of a third.
  EXPECT_NEAR(p.playback_position(), 0.1, 2e-3);

  // The right first four bytes are not enough; what follows is no valid page.
  EXPECT_EQ(eng::AudioStreamOggVorbis::load_from_buffer("OggS but not really"), nullptr);
  EXPECT_EQ(eng::AudioStreamOggVorbis::load_from_file(temp_path("missing.ogg")), nullptr);
}

// The Ogg pages of a file, each one editable and sealed again with a fresh checksum, so a test
// damages what the decoder reads and not only the page's seal.
struct OggPages {
  std::string bytes;
  std::vector<size_t> starts;

  // Walks from page to page. A header is 27 bytes, the last of which counts the segments; one
  // length byte per segment follows, and their sum is the body. The identification page has one
  // segment of 30 bytes, so the next page starts at 27 + 1 + 30 = 58. The lengths are taken as
  // they stand, so the input should be an encoder's output.
  explicit OggPages(std::string b) : bytes(std::move(b)) {
    for (size_t at = 0; at + 27 <= bytes.size();) {
      starts.push_back(at);
      const auto segs = static_cast<unsigned char>(bytes[at + 26]);
      size_t body = 0;
      for (size_t k = 0; k < segs; ++k) body += static_cast<unsigned char>(bytes[at + 27 + k]);
      at += 27 + segs + body;
    }
  }
  // The result points into `bytes` and copies nothing, so writing through it edits the file. It is
  // valid until `bytes` is resized or replaced.
  ogg_page page(size_t i) {
    ogg_page og;
    og.header = reinterpret_cast<unsigned char*>(&bytes[starts[i]]);
    og.header_len = 27 + og.header[26];
    og.body = og.header + og.header_len;
    og.body_len = 0;
    for (int k = 0; k < og.header[26]; ++k) og.body_len += og.header[27 + k];
    return og;
  }
  // libogg drops a page whose checksum does not match, so without this the decoder would not get
  // to see the edit.
  void seal(size_t i) {
    ogg_page og = page(i);
    ogg_page_checksum_set(&og);
  }
  // Writes a little-endian value into page i's body at `at` and seals the page.
  void put_body(size_t i, size_t at, uint64_t value, int width) {
    // Lowest byte first. Nothing checks that at + width stays inside the body; that is up to the
    // caller.
    ogg_page og = page(i);
    for (int k = 0; k < width; ++k) og.body[at + size_t(k)] = static_cast<unsigned char>(value >> (8 * k));
    seal(i);
  }
  // The granule position fills header bytes 6 to 13, lowest byte first. On the last page it states
  // the length of the stream in frames.
  void set_granule(size_t i, uint64_t g) {
    ogg_page og = page(i);
    for (int k = 0; k < 8; ++k) og.header[6 + k] = static_cast<unsigned char>(g >> (8 * k));
    seal(i);
  }
  // Page n starts where the first n pages end; with n or fewer pages the whole file is returned.
  std::string first_pages(size_t n) const { return bytes.substr(0, n < starts.size() ? starts[n] : bytes.size()); }
};

TEST_F(StreamTest, OggWithAbsurdHeadersIsRefusedWithAReason) {
  // Offsets in the identification packet: version at 7, channels at 11, rate at 12,
  // block sizes at 28.
  struct Case {
    const char* what;
    // Edits the pages it is given and returns the bytes to load.
    std::function<std::string(OggPages&)> damage;
  };
  // For the block sizes, 0x8B holds two exponents: 11 in the low half makes the short block 2048,
  // 8 in the high half makes the long one 256.
  const Case cases[] = {
      {"rate of 1 Hz", [](OggPages& p) { p.put_body(0, 12, 1, 4); return p.bytes; }},
      {"rate of 4 GHz", [](OggPages& p) { p.put_body(0, 12, 0xFFFFFFFFu, 4); return p.bytes; }},
      {"200 channels", [](OggPages& p) { p.put_body(0, 11, 200, 1); return p.bytes; }},
      {"no channels", [](OggPages& p) { p.put_body(0, 11, 0, 1); return p.bytes; }},
      {"unknown version", [](OggPages& p) { p.put_body(0, 7, 1, 4); return p.bytes; }},
      {"short block longer than the long one", [](OggPages& p) { p.put_body(0, 28, 0x8B, 1); return p.bytes; }},
      {"length of 2^40 frames",
       [](OggPages& p) {
         p.set_granule(p.starts.size() - 1, uint64_t(1) << 40);
         return p.bytes;
       }},
      {"identification page alone", [](OggPages& p) { return p.first_pages(1); }},
      {"headers without audio", [](OggPages& p) { return p.first_pages(2); }},
  };
  const std::string good = encode_ogg(RATE, 2, 3 * RATE);
  // The undamaged file must load, so that a refusal below can be put down to the damage.
  ASSERT_NE(eng::AudioStreamOggVorbis::load_from_buffer(good), nullptr);
  // The case with two pages counts on the headers filling exactly those, with audio after them.
  ASSERT_GT(OggPages(good).starts.size(), 3u);
  for (const Case& c : cases) {
    // A fresh copy for each case, since the damage is done in place and would otherwise add up.
    OggPages pages(good);
    std::string why;
    EXPECT_EQ(eng::AudioStreamOggVorbis::load_from_buffer(c.damage(pages), &why), nullptr) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// Damaged audio plays to an end, from the start or from its middle, without a crash and
// without a sample that is not a number: garbage sealed inside the audio pages so the decoder
// takes it as audio, and a fuzzed file whose length claims five times what it holds (a seek
// into it crashed the Ogg layer under the decoder's own seeking).
TEST_F(StreamTest, DamagedOggAudioPlaysToAnEnd) {
  OggPages pages(encode_ogg(RATE, 2, 4 * RATE));
  ASSERT_GT(pages.starts.size(), 4u);
  // A fixed seed gives the same garbage on every run.
  eng::Pcg32 rng(11);
  // Skips the two header pages, so the file still loads, and the last page, whose granule position
  // gives the length.
  for (size_t i = 2; i + 1 < pages.starts.size(); ++i) {
    ogg_page og = pages.page(i);
    // Changes every seventh byte and leaves the lengths alone, so the page structure survives.
    for (long k = 0; k < og.body_len; k += 7) og.body[k] = static_cast<unsigned char>(rng.next_u32());
    pages.seal(i);
  }
  auto fuzzed = eng::files::read_text(VESK_SOURCE_DIR "/tests/audio/fixtures/pulo_quebrado.ogg");
  ASSERT_TRUE(fuzzed);
  for (const std::string& bytes : {pages.bytes, *fuzzed}) {
    auto s = eng::AudioStreamOggVorbis::load_from_buffer(bytes);
    ASSERT_NE(s, nullptr);
    // In the fuzzed file the claimed length is far more than the content, so half of it lies past
    // the real audio.
    for (double from : {0.0, s->length() / 2}) {
      AudioStreamPlayer p;
      p.set_stream(s);
      p.play(from);
      int out_frames = 0;
      bool finite = true;
      for (; p.is_playing() && out_frames < 10 * RATE; out_frames += 512) {
        const float* out = eng::AudioServer::get().mix(512);
        // Collected into one flag, so a bad block gives one failure and not one per sample.
        for (int k = 0; k < 2 * 512; ++k) finite = finite && std::isfinite(out[k]);
      }
      EXPECT_FALSE(p.is_playing()) << from;
      EXPECT_TRUE(finite) << from;
    }
  }
}

TEST_F(StreamTest, RefusedOggFileIsNamedOnTheErrorOutput) {
  const std::string path = temp_path("quebrado.ogg");
  ASSERT_TRUE(eng::files::write_text(path, "OggS but not really"));
  ::testing::internal::CaptureStderr();
  std::string why;
  EXPECT_EQ(eng::AudioStreamOggVorbis::load_from_file(path, &why), nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The printed line carries the same reason that the caller receives in `why`.
  EXPECT_EQ(err, "[audio] " + path + " refused: " + why + "\n");
}

TEST_F(StreamTest, WrittenWavReadsBackWithTheSameSamples) {
  // Zero, its two neighbours and both ends of the 16-bit range, where sign or clamping mistakes
  // would show.
  std::vector<int16_t> samples = {0, 1, -1, 32767, -32768};
  eng::Pcg32 rng(42);
  // The low 16 bits minus 32768 cover the full range from -32768 to 32767.
  for (int i = 0; i < 2000; ++i) samples.push_back(static_cast<int16_t>(static_cast<int>(rng.next_u32() & 0xffff) - 32768));
  auto s = AudioStreamPCM::from_mono16(samples, 22050);
  // temp_path makes only the test's own folder, so save has to create sub/dir.
  std::string path = temp_path("sub/dir/efeito.wav");
  ASSERT_TRUE(eng::wav::save(*s, path));
  // 44 bytes of header and 2 per sample: 2005 samples make 4054 bytes.
  EXPECT_EQ(eng::files::size(path), static_cast<int64_t>(44 + 2 * samples.size()));

  auto back = eng::wav::load(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->rate, 22050);
  EXPECT_FALSE(back->is_stereo);
  EXPECT_EQ(back->format, AudioStreamPCM::Format::Bits16);
  ASSERT_EQ(back->frame_count(), static_cast<int64_t>(samples.size()));
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_FLOAT_EQ(back->sample(static_cast<int64_t>(i), 0), samples[i] / 32768.0f) << i;
}

TEST_F(StreamTest, WavRefusesWhatItCannotHold) {
  auto s = AudioStreamPCM::from_mono16({1, 2, 3, 4}, 22050);
  std::string good = eng::wav::encode(*s);
  // 44 + 4 * 2 = 52. The byte offsets used below rest on this plain 44-byte header.
  ASSERT_EQ(good.size(), 52u);
  // A chunk before "fmt " is skipped by size.
  std::string with_list = good.substr(0, 12) + std::string("LIST\x03\0\0\0abc\0", 12) + good.substr(12);
  // The added chunk says 3 bytes, an odd size, so a pad byte follows and it takes 8 + 3 + 1 = 12.
  // A decoder that skipped just the 3 would look for "fmt " one byte early.
  ASSERT_NE(eng::wav::decode(with_list), nullptr);
  EXPECT_EQ(eng::wav::decode(with_list)->frame_count(), 4);

  std::string stereo = good;
  // Byte 22 is the low byte of the channel count.
  stereo[22] = 2;
  std::string eight_bit = good;
  // Byte 34 is the low byte of the bits per sample.
  eight_bit[34] = 8;
  // Bytes 12 to 35 are the "fmt " chunk, 8 of heading and 16 of content; without them "data" comes
  // first.
  std::string no_fmt = good.substr(0, 12) + good.substr(36);
  const std::pair<const char*, std::string> bad[] = {
      {"truncated data", good.substr(0, good.size() - 3)},
      {"stereo", stereo},
      {"8-bit", eight_bit},
      {"data before fmt", no_fmt},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"empty", ""},
  };
  for (const auto& [what, bytes] : bad) EXPECT_EQ(eng::wav::decode(bytes), nullptr) << what;

  // The copy keeps the four samples, now read as two stereo frames. The writer takes mono alone:
  // encode answers with an empty string and save with false.
  auto st = std::make_shared<AudioStreamPCM>(*s);
  st->is_stereo = true;
  EXPECT_TRUE(eng::wav::encode(*st).empty());
  EXPECT_FALSE(eng::wav::save(*st, temp_path("stereo.wav")));
}

}  // namespace
