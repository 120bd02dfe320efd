#pragma once
// The single-threaded frame loop: platform events, the input queue, the scene tree's frame,
// the drawing hook and the buffer swap, until the tree asks to quit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/display.h"
#include "engine/platform/frame_timer.h"
#include "engine/platform/sdl_events.h"
#include "engine/scene/scene_tree.h"

namespace eng {

struct LoopOptions {
  bool headless = false;
  // Above 0: every frame advances exactly 1/fixed_fps s of game time, however long it took.
  int fixed_fps = 0;
  Vec2i resolution{1280, 720};

  // Reads --headless, --fixed-fps=N and --resolution=WxH; a malformed value is reported and
  // left at its default.
  static LoopOptions from_args(const std::vector<std::string>& engine_args);
};

// The renderer's hook: draws the tree into the display once a frame, after processing and
// before the swap (read pixels back in here). Called headless too.
using FrameDrawer = std::function<void(SceneTree&, Display&)>;

class MainLoop {
 public:
  // Throws std::runtime_error when a window was asked for and cannot be made.
  explicit MainLoop(const LoopOptions& options);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The loop that is running, or nullptr.
  static MainLoop* current();

  SceneTree& tree() { return *tree_; }
  Display& display() { return *display_; }
  const LoopOptions& options() const { return options_; }
  const FrameTimer& timer() const { return timer_; }
  void set_frame_drawer(FrameDrawer drawer) { drawer_ = std::move(drawer); }

  // One frame. False once the tree has asked to quit; the frame that asked is finished first.
  bool iteration();
  // Frames until the tree quits; returns its exit status.
  int run();

 private:
  double next_delta(uint64_t now_usec);
  void pace(uint64_t frame_start_usec) const;

  LoopOptions options_;
  // Declared before the tree so the tree (and what it holds of the renderer) goes first.
  std::unique_ptr<Display> display_;
  std::unique_ptr<SceneTree> tree_;
  SdlEvents events_;
  FrameDrawer drawer_;
  FrameTimer timer_;
  uint64_t last_start_usec_ = 0;
  MainLoop* previous_ = nullptr;
};

}  // namespace eng
