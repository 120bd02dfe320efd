/*
 * Opens and closes a window with its OpenGL context through SDL, or keeps just a size when
 * headless, and announces size changes. Constructing a display makes it current and destroying it
 * brings back the one before, so displays nest like a stack. A null window_ marks the headless
 * case, in which the screen queries fall back to the logical size or a default.
 */
#include "engine/platform/display.h"

#include <SDL.h>

#include <stdexcept>

namespace eng {
namespace {

Display* g_current = nullptr;

std::runtime_error sdl_failure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

Display::Display(const DisplayOptions& options) : size_(options.size), previous_(g_current) {
  // Events also serve headless runs: SDL turns SIGINT and SIGTERM into a close request.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) throw sdl_failure("SDL events");
  if (!options.headless) open_window(options);
  g_current = this;
}

void Display::open_window(const DisplayOptions& options) {
  // Touches reach the engine as touches; the engine does its own mouse emulation.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdl_failure("SDL video");
  // Context attributes count only when set before the window is created.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene is drawn into the renderer's own targets and only its colour reaches the window,
  // whose depth nothing tests.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size_.x, size_.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    // The message is read first, as the cleanup calls could replace SDL's last error. The
    // destructor does not run after a throwing constructor, so the window and video steps are
    // undone here.
    auto err = sdl_failure("window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw err;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    auto err = sdl_failure("OpenGL 3.3 core context");
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw err;
  }
  // Zero means the interval was accepted; a refusal is not treated as an error, vsync_ just stays
  // false.
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  SDL_GetWindowSize(window_, &size_.x, &size_.y);
}

Display::~Display() {
  if (g_current == this) g_current = previous_;
  // The context goes before its window, and the window before the video subsystem.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

Display* Display::current() { return g_current; }

void Display::set_window_size(Vec2i size) {
  if (size.x <= 0 || size.y <= 0) return;
  if (window_) {
    SDL_SetWindowSize(window_, size.x, size.y);
    SDL_GetWindowSize(window_, &size.x, &size.y);
  }
  on_resized(size);
}

void Display::on_resized(Vec2i size) {
  // set_window_size already reports the size it got, so a later event with the same size emits
  // nothing. The new size is stored before emitting, so listeners also read it from window_size().
  if (size == size_) return;
  size_ = size;
  size_changed.emit(size_);
}

Vec2i Display::screen_size() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
    return {mode.w, mode.h};
  return size_;
}

float Display::screen_dpi() const {
  float ddpi = 0.0f;
  if (window_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
      ddpi > 0.0f)
    return ddpi;
  return DEFAULT_DPI;
}

ScreenRect Display::safe_area() const {
  SDL_Rect r;
  if (window_ && SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &r) == 0)
    return {{r.x, r.y}, {r.w, r.h}};
  return {{0, 0}, screen_size()};
}

void Display::swap_buffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace eng
