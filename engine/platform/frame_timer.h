#pragma once
// Counts the loop's frames, the game seconds they advanced, and the frames per second and
// processing time measured in real time.
#include <cstdint>

namespace eng {

class FrameTimer {
 public:
  // One frame done: delta of game time, real seconds the whole frame took and of that the
  // seconds spent processing the tree.
  void frame_done(double delta, double real_seconds, double process_seconds);

  uint64_t frames() const { return frames_; }
  double seconds() const { return seconds_; }
  double real_seconds() const { return real_; }
  // Frames counted over the last whole real second (0 before one has passed).
  int fps() const { return fps_; }
  double process_ms() const { return process_ms_; }

 private:
  uint64_t frames_ = 0;
  double seconds_ = 0.0;
  double real_ = 0.0;
  double window_ = 0.0;
  int window_frames_ = 0;
  int fps_ = 0;
  double process_ms_ = 0.0;
};

}  // namespace eng
