/*
 * Runs the game frame by frame. One iteration takes a time step, moves platform events through the
 * input queue into the scene tree, processes the tree, draws, swaps and then waits if nothing else
 * limits the rate. The start time of a frame is kept to give the next one its delta. Loops form a
 * stack through a file-level pointer: a new loop remembers the one it replaced and puts it back
 * when destroyed.
 */
#include "engine/platform/main_loop.h"

#include <chrono>
#include <thread>

#include "engine/core/args.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"

namespace eng {
namespace {

MainLoop* g_current = nullptr;
// Real-time runs that no vsync holds back are kept to this rate instead of spinning.
constexpr double PACED_FPS = 60.0;

}  // namespace

LoopOptions LoopOptions::from_args(const std::vector<std::string>& args) {
  LoopOptions o;
  o.headless = Args::has_flag(args, "--headless");
  if (auto v = Args::value(args, "--fixed-fps=")) {
    auto n = parse_int(*v);
    if (n && *n >= 0 && *n <= 100000)
      o.fixed_fps = int(*n);
    else
      print_error(format("--fixed-fps=%s: not a frame rate", v->c_str()));
  }
  if (auto v = Args::value(args, "--resolution=")) {
    auto parts = split(*v, 'x');
    // Anything but exactly two parts counts as malformed, so 800x600x2 is rejected like a bare
    // 800.
    auto w = parts.size() == 2 ? parse_int(parts[0]) : std::nullopt;
    auto h = parts.size() == 2 ? parse_int(parts[1]) : std::nullopt;
    if (w && h && *w > 0 && *h > 0 && *w <= 16384 && *h <= 16384)
      o.resolution = {int(*w), int(*h)};
    else
      print_error(format("--resolution=%s: expected WxH", v->c_str()));
  }
  return o;
}

MainLoop::MainLoop(const LoopOptions& options)
    : options_(options),
      display_(std::make_unique<Display>(DisplayOptions{options.headless, options.resolution})),
      tree_(std::make_unique<SceneTree>()),
      events_(*tree_, *display_, Input::get()),
      previous_(g_current) {
  g_current = this;
}

MainLoop::~MainLoop() {
  // A loop that is no longer the newest leaves the pointer alone.
  if (g_current == this) g_current = previous_;
  tree_.reset();
}

MainLoop* MainLoop::current() { return g_current; }

double MainLoop::next_delta(uint64_t now_usec) {
  double delta = 0.0;
  // A fixed rate of 50 gives 0.02 s each frame. In real time the first frame has no earlier start
  // and gets 0.
  if (options_.fixed_fps > 0)
    delta = 1.0 / options_.fixed_fps;
  else if (last_start_usec_ != 0)
    delta = double(now_usec - last_start_usec_) / 1e6;
  last_start_usec_ = now_usec;
  return delta;
}

void MainLoop::pace(uint64_t frame_start_usec) const {
  if (options_.fixed_fps > 0 || display_->vsync()) return;
  // At 60 frames per second the target lies 16666 whole microseconds after the frame's start.
  auto target = frame_start_usec + uint64_t(1e6 / PACED_FPS);
  uint64_t now = ticks_usec();
  if (now < target) std::this_thread::sleep_for(std::chrono::microseconds(target - now));
}

bool MainLoop::iteration() {
  uint64_t start = ticks_usec();
  double delta = next_delta(start);
  events_.poll();
  Input::get().flush(*tree_);
  uint64_t process_start = ticks_usec();
  tree_->process_frame(delta);
  double process_s = double(ticks_usec() - process_start) / 1e6;
  if (drawer_) drawer_(*tree_, *display_);
  display_->swap_buffers();
  pace(start);
  // Taken after pacing, so the frame time includes the sleep while process_s covers the tree
  // alone.
  timer_.frame_done(delta, double(ticks_usec() - start) / 1e6, process_s);
  return !tree_->quit_requested();
}

int MainLoop::run() {
  while (iteration()) {
  }
  return tree_->exit_code();
}

}  // namespace eng
