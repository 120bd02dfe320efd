#pragma once
// The window and its OpenGL 3.3 core context, made through SDL; or, headless, no window at all
// with a logical viewport of the same size, so that sizes read the same either way.
#include <string>

#include "engine/core/math_types.h"
#include "engine/scene/signal.h"

struct SDL_Window;

namespace eng {

struct DisplayOptions {
  bool headless = false;
  Vec2i size{1280, 720};
  std::string title = "Vesk";
};

struct ScreenRect {
  Vec2i position{0};
  Vec2i size{0};
};

class Display {
 public:
  // Throws std::runtime_error with SDL's message when the window or the context cannot be made.
  explicit Display(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Reported where the screen does not tell.
  static constexpr float DEFAULT_DPI = 96.0f;

  // The display the running loop made, or nullptr.
  static Display* current();

  bool headless() const { return window_ == nullptr; }
  Vec2i window_size() const { return size_; }
  void set_window_size(Vec2i size);
  // The window manager resized the window (from the event pump).
  void on_resized(Vec2i size);
  Signal<Vec2i> size_changed;

  Vec2i screen_size() const;
  float screen_dpi() const;
  ScreenRect safe_area() const;

  // For the renderer: the SDL window and the GL context (both null headless).
  SDL_Window* sdl_window() const { return window_; }
  void* gl_context() const { return context_; }
  // Whether swaps wait for the screen's refresh.
  bool vsync() const { return vsync_; }
  void swap_buffers();

 private:
  void open_window(const DisplayOptions& options);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  Vec2i size_;
  bool vsync_ = false;
  Display* previous_ = nullptr;
};

}  // namespace eng
