#pragma once
// An OGG Vorbis file kept compressed in memory and decoded while it plays, by the reference
// decoder: a damaged stretch is skipped or ends the sound, it never ends the game.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_stream.h"

namespace eng {

class AudioStreamOggVorbis : public AudioStream {
 public:
  // nullptr when the file is missing, is not OGG Vorbis or claims what no game sound needs
  // (a rate, channel count or length out of range), with the reason in *error. A file that
  // is refused is named on the error output; a buffer is not, it has no name.
  static std::shared_ptr<AudioStreamOggVorbis> load_from_file(std::string_view path, std::string* error = nullptr);
  static std::shared_ptr<AudioStreamOggVorbis> load_from_buffer(std::string bytes, std::string* error = nullptr);

  // Plays again from the start when the end is reached.
  bool loop = false;

  std::unique_ptr<AudioPlayback> instantiate() const override;
  double length() const override { return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0; }
  int mix_rate() const override { return rate_; }
  bool stereo() const override { return channels_ >= 2; }
  int channels() const { return channels_; }
  unsigned frame_count() const { return frames_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int rate_ = 0;
  int channels_ = 0;
  unsigned frames_ = 0;
};

}  // namespace eng
