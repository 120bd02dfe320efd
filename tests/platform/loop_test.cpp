/*
 * The main loop is run inside the test and also as a separate program, to check option parsing,
 * fixed and measured frame times, quitting, and work without a display. A counting node records
 * each frame's delta and asks the tree to quit; the loop finishes that frame before it returns the
 * status. Input outlives a loop, so the tests that run the loop with a Counter clear it first. The
 * last test feeds FrameTimer by hand and needs no loop.
 */
#include "engine/platform/main_loop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "engine/platform/input.h"
#include "engine/platform/system.h"

using namespace eng;

namespace {

// With quit_at at 0 it never quits by count. Escape quits with 4, a status of its own, so a test
// can tell which way the loop ended.
struct Counter : Node {
  Counter() { set_process(true); set_process_unhandled_input(true); }
  void _process(double delta) override {
    deltas.push_back(delta);
    if (quit_at && deltas.size() == quit_at) tree()->quit(status);
  }
  bool _unhandled_input(const InputEvent& e) override {
    if (e.keycode == Key::Escape && e.pressed) tree()->quit(4);
    return false;
  }
  std::vector<double> deltas;
  size_t quit_at = 0;
  int status = 0;
};

// A rate of 0 makes the loop measure real time instead of using a fixed step.
LoopOptions headless(int fixed_fps) {
  LoopOptions o;
  o.headless = true;
  o.fixed_fps = fixed_fps;
  return o;
}

}  // namespace

TEST(LoopOptions, ReadsTheEngineArguments) {
  struct Case { std::vector<std::string> args; bool headless; int fps; Vec2i res; };
  // A value that cannot be used leaves the default in place: "640" lacks a height, "0x360" has no
  // width, and "fast" is not a number.
  const Case cases[] = {
      {{}, false, 0, {1280, 720}},
      {{"--headless", "--fixed-fps=30"}, true, 30, {1280, 720}},
      {{"--resolution=640x360"}, false, 0, {640, 360}},
      {{"--resolution=640"}, false, 0, {1280, 720}},
      {{"--resolution=0x360"}, false, 0, {1280, 720}},
      {{"--fixed-fps=fast"}, false, 0, {1280, 720}},
  };
  for (const Case& c : cases) {
    LoopOptions o = LoopOptions::from_args(c.args);
    EXPECT_EQ(o.headless, c.headless);
    EXPECT_EQ(o.fixed_fps, c.fps);
    EXPECT_EQ(o.resolution, c.res);
  }
}

TEST(MainLoop, FixedStepAdvancesExactlyOneNthPerFrameAndQuitsAfterTheFrame) {
  Input::get().reset();
  MainLoop loop(headless(30));
  auto* c = loop.tree().root()->make_child<Counter>();
  c->quit_at = 45;
  c->status = 7;
  int drawn = 0;
  loop.set_frame_drawer([&](SceneTree&, Display& d) {
    EXPECT_TRUE(d.headless());
    ++drawn;
  });
  EXPECT_EQ(loop.run(), 7);
  ASSERT_EQ(c->deltas.size(), 45u);
  // Each delta is the same quotient, so exact equality holds. The totals below are sums of 45
  // rounded steps, 45 / 30 = 1.5, and need a tolerance.
  for (double d : c->deltas) EXPECT_EQ(d, 1.0 / 30.0);
  EXPECT_EQ(drawn, 45);  // the frame that asked to quit is still drawn
  EXPECT_EQ(loop.timer().frames(), 45u);
  EXPECT_NEAR(loop.timer().seconds(), 1.5, 1e-9);
  EXPECT_NEAR(loop.tree().time(), 1.5, 1e-9);
}

TEST(MainLoop, RealTimeDeltaAndInjectedInputThroughTheLoop) {
  Input::get().reset();
  MainLoop loop(headless(0));
  auto* c = loop.tree().root()->make_child<Counter>();
  EXPECT_TRUE(loop.iteration());
  EXPECT_TRUE(loop.iteration());
  EXPECT_GT(c->deltas[1], 0.0);  // measured from the clock
  Input::get().push_event(InputEvent::key(Key::Escape, true));
  // The key waits in the queue until this iteration flushes it. The quit makes iteration return
  // false, but the node was still processed in that frame, hence the third delta.
  EXPECT_FALSE(loop.iteration());
  EXPECT_EQ(c->deltas.size(), 3u);  // the frame that quit was processed
  EXPECT_EQ(loop.tree().exit_code(), 4);
  // Escape was pressed and never released, so it would still be held in a later test.
  Input::get().reset();
}

TEST(MainLoop, HeadlessHasNoDisplayButALogicalViewport) {
  {
    LoopOptions o = headless(30);
    o.resolution = {800, 600};
    MainLoop loop(o);
    EXPECT_FALSE(system::has_display());
    EXPECT_FALSE(system::is_mobile());
    EXPECT_EQ(system::window_size(), Vec2i(800, 600));
    EXPECT_EQ(system::screen_size(), Vec2i(800, 600));
    EXPECT_EQ(loop.display().sdl_window(), nullptr);
    std::vector<Vec2i> sizes;
    loop.display().size_changed.connect([&](Vec2i s) { sizes.push_back(s); });
    // A resize without a window still changes the logical size and emits the signal.
    system::set_window_size({540, 960});
    EXPECT_EQ(sizes, (std::vector<Vec2i>{{540, 960}}));
    EXPECT_EQ(MainLoop::current(), &loop);
  }
  // The block has destroyed the loop. No current loop remains, and the size returns to the default
  // rather than keeping 540 by 960.
  EXPECT_EQ(MainLoop::current(), nullptr);
  EXPECT_EQ(system::window_size(), Vec2i(1280, 720));
}

TEST(LoopProgram, RunsHeadlessUnderAFixedStepAndEndsWithTheChosenStatus) {
  // Options before the bare "--" go to the engine and those after it to the program. Joining the
  // error stream to the output makes any stray message fail the exact comparison below.
  std::string cmd = std::string(LOOP_PROGRAM) +
                    " --headless --fixed-fps=30 -- --frames=90 --status=3 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  // pclose returns a wait status, not the exit code, so WIFEXITED must be checked before the code
  // is taken out.
  int st = pclose(p);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 3);
  EXPECT_EQ(out, "LOOP_FIM quadros=90 segundos=3.0000 passos_fixos=90\n");
}

TEST(FrameTimer, CountsFramesGameSecondsAndFramesPerRealSecond) {
  FrameTimer t;
  // 20 slow frames of 0.05 s real time each, then 40 quick ones of 0.025 s; game time 1/30 s.
  for (int i = 0; i < 20; ++i) t.frame_done(1.0 / 30.0, 0.05, 0.002);
  EXPECT_EQ(t.fps(), 20);
  // 39 frames of 0.025 s make 0.975 s, so the rate of the first second still stands. The fortieth
  // completes the second and the rate becomes 40.
  for (int i = 0; i < 39; ++i) t.frame_done(1.0 / 30.0, 0.025, 0.004);
  EXPECT_EQ(t.fps(), 20);  // the second real second is not complete yet
  t.frame_done(1.0 / 30.0, 0.025, 0.004);
  EXPECT_EQ(t.fps(), 40);
  EXPECT_EQ(t.frames(), 60u);
  EXPECT_NEAR(t.seconds(), 2.0, 1e-9);
  EXPECT_NEAR(t.real_seconds(), 2.0, 1e-9);
  // Only the latest full second counts. An average over all 60 frames would be about 3.33 ms.
  EXPECT_NEAR(t.process_ms(), 4.0, 1e-9);
}
