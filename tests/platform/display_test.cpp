// Runs under SDL's offscreen driver: a real window and GL context, never visible.
#include "engine/platform/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/platform/main_loop.h"
#include "engine/platform/system.h"

using namespace eng;

namespace {

using GetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int GL_VERSION_ENUM = 0x1F02;

}  // namespace

TEST(Display, OpensAWindowWithAGl33CoreContextAndResizes) {
  LoopOptions o;
  MainLoop loop(o);
  Display& d = loop.display();
  ASSERT_NE(d.sdl_window(), nullptr);
  ASSERT_NE(d.gl_context(), nullptr);
  EXPECT_TRUE(system::has_display());
  EXPECT_EQ(d.window_size(), Vec2i(1280, 720));
  // The GL function is fetched at run time, which needs the context that the loop has already
  // created.
  auto gl_get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  ASSERT_NE(gl_get_string, nullptr);
  const char* version = reinterpret_cast<const char*>(gl_get_string(GL_VERSION_ENUM));
  ASSERT_NE(version, nullptr);
  int major = 0, minor = 0;
  // Only the leading numbers are read: "4.6.0" followed by a driver name gives 4 and 6, which
  // compare as 46 against 33.
  ASSERT_EQ(std::sscanf(version, "%d.%d", &major, &minor), 2) << version;
  EXPECT_GE(major * 10 + minor, 33) << version;
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);

  std::vector<Vec2i> sizes;
  // Connected after the window has opened, so the list holds just the one resize made below.
  d.size_changed.connect([&](Vec2i s) { sizes.push_back(s); });
  d.set_window_size({540, 960});
  EXPECT_EQ(d.window_size(), Vec2i(540, 960));
  EXPECT_EQ(sizes, (std::vector<Vec2i>{{540, 960}}));

  int drawn = 0;
  loop.set_frame_drawer([&](SceneTree&, Display& disp) {
    EXPECT_EQ(SDL_GL_GetCurrentContext(), disp.gl_context());
    // Quitting from inside the third draw must let that frame finish and start no fourth. The
    // context check shows that the window's own context is current while drawing.
    if (++drawn == 3) loop.tree().quit(0);
  });
  EXPECT_EQ(loop.run(), 0);
  EXPECT_EQ(drawn, 3);
}
