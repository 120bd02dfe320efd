/*
 * Forwards each question to the current Display at the time of the call, caching nothing, and
 * answers with fixed defaults when there is none.
 */
#include "engine/platform/system.h"

#include <SDL.h>

#include <cstring>

namespace eng::system {
namespace {

constexpr Vec2i LOGICAL_SIZE{1280, 720};

}  // namespace

bool has_display() {
  const Display* d = Display::current();
  // A headless Display is still an object, so existence alone is not enough here; the size queries
  // do pass through to it.
  return d && !d->headless();
}

bool is_mobile() {
  const char* p = SDL_GetPlatform();
  return std::strcmp(p, "Android") == 0 || std::strcmp(p, "iOS") == 0;
}

Vec2i screen_size() {
  const Display* d = Display::current();
  return d ? d->screen_size() : LOGICAL_SIZE;
}

float screen_dpi() {
  const Display* d = Display::current();
  return d ? d->screen_dpi() : Display::DEFAULT_DPI;
}

ScreenRect safe_area() {
  const Display* d = Display::current();
  return d ? d->safe_area() : ScreenRect{{0, 0}, LOGICAL_SIZE};
}

Vec2i window_size() {
  const Display* d = Display::current();
  return d ? d->window_size() : LOGICAL_SIZE;
}

void set_window_size(Vec2i size) {
  // Without a display the request is dropped, not remembered.
  if (Display* d = Display::current()) d->set_window_size(size);
}

}  // namespace eng::system
