// Runs the real loop with the engine options given and quits after --frames= frames with
// --status=, printing how many frames advanced exactly one fixed step.
#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/platform/main_loop.h"

namespace {

struct Contador : eng::Node {
  Contador(int frames, int status, int fps) : frames_(frames), status_(status), fps_(fps) {
    set_process(true);
  }
  void _process(double delta) override {
    ++seen_;
    if (fps_ > 0 && delta == 1.0 / fps_) ++fixed_;
    if (seen_ < frames_) return;
    eng::print_line(eng::format("LOOP_FIM quadros=%d segundos=%.4f passos_fixos=%d", seen_,
                                tree()->time(), fixed_));
    tree()->quit(status_);
  }
  int frames_, status_, fps_;
  int seen_ = 0, fixed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  eng::Args::set(argc, argv);
  auto options = eng::LoopOptions::from_args(eng::Args::engine());
  auto int_arg = [](const char* prefix, int def) {
    auto v = eng::Args::value(eng::Args::user(), prefix);
    auto n = v ? eng::parse_int(*v) : std::nullopt;
    return n ? int(*n) : def;
  };
  eng::MainLoop loop(options);
  loop.tree().root()->make_child<Contador>(int_arg("--frames=", 10), int_arg("--status=", 0),
                                           options.fixed_fps);
  return loop.run();
}
