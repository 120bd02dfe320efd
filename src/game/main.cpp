#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

// Entry point. The game's root joins here once it exists; for now the engine's arguments and
// folders are set up and reported.
int main(int argc, char** argv) {
  eng::Args::set(argc, argv);
  const auto& args = eng::Args::engine();
  if (auto dir = eng::Args::value(args, "--path=")) eng::files::set_res_root(*dir);
  if (auto dir = eng::Args::value(args, "--user-dir=")) eng::files::set_user_root(*dir);
  eng::print_line("VESK dados=" + eng::files::res_root().string() +
                  " usuario=" + eng::files::user_root().string());
  return 0;
}
