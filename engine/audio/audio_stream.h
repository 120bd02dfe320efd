#pragma once
// A sound source and the cursor that plays it. A stream is shared data (many players may play
// one stream at once); each play makes its own playback with its own position.
#include <memory>

namespace eng {

class AudioPlayback {
 public:
  virtual ~AudioPlayback() = default;
  // Adds `frames` stereo frames into out (interleaved L R), advancing the source by `step`
  // source frames per output frame. Returns the frames written; fewer than asked means the
  // stream ended.
  virtual int mix(float* out, int frames, double step) = 0;
  // Seconds into the stream.
  virtual double position() const = 0;
  virtual void seek(double seconds) = 0;
  virtual bool finished() const = 0;
};

// Streams live in shared_ptrs: a playback keeps its stream alive.
class AudioStream : public std::enable_shared_from_this<AudioStream> {
 public:
  virtual ~AudioStream() = default;
  virtual std::unique_ptr<AudioPlayback> instantiate() const = 0;
  // Seconds of one pass through the data (loops not unrolled).
  virtual double length() const = 0;
  virtual int mix_rate() const = 0;
  virtual bool stereo() const = 0;
};

}  // namespace eng
