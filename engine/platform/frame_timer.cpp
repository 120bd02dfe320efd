/*
 * Adds up frame times and sets a new rate once at least one real second has gathered.
 */
#include "engine/platform/frame_timer.h"

namespace eng {

void FrameTimer::frame_done(double delta, double real_seconds, double process_seconds) {
  ++frames_;
  seconds_ += delta;
  real_ += real_seconds;
  process_ms_ = process_seconds * 1000.0;
  window_ += real_seconds;
  ++window_frames_;
  if (window_ >= 1.0) {
    // For example, 61 frames in 1.02 s are 59.8, rounded to 60.
    fps_ = int(window_frames_ / window_ + 0.5);
    window_ = 0.0;
    window_frames_ = 0;
  }
}

}  // namespace eng
