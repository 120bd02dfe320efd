#pragma once
// A hidden SDL window with a current OpenGL 3.3 core context, for tests, tools and
// benchmarks that draw without the platform's main window. Under SDL_VIDEODRIVER=offscreen
// it needs no display server.
#include <string>

struct SDL_Window;

namespace eng {

class GlContextOffscreen {
 public:
  GlContextOffscreen(int width, int height);
  ~GlContextOffscreen();
  GlContextOffscreen(const GlContextOffscreen&) = delete;
  GlContextOffscreen& operator=(const GlContextOffscreen&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  // The GL_RENDERER string, e.g. "llvmpipe (...)".
  std::string renderer_name() const;
  void swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

}  // namespace eng
