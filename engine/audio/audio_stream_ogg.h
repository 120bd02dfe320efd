#pragma once
// An OGG Vorbis file kept compressed in memory and decoded while it plays.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_stream.h"

namespace eng {

class AudioStreamOggVorbis : public AudioStream {
 public:
  // nullptr when the file is missing or is not OGG Vorbis.
  static std::shared_ptr<AudioStreamOggVorbis> load_from_file(std::string_view path);
  static std::shared_ptr<AudioStreamOggVorbis> load_from_buffer(std::string bytes);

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
