#pragma once
// Questions the game asks about where it runs. Without a display (headless, or before the loop
// made one) sizes are those of the 1280x720 logical viewport.
#include "engine/core/math_types.h"
#include "engine/platform/display.h"

namespace eng::system {

// False headless; a run under SDL's offscreen driver has a display.
bool has_display();
// True on phones and tablets only.
bool is_mobile();
Vec2i screen_size();
float screen_dpi();
ScreenRect safe_area();
Vec2i window_size();
void set_window_size(Vec2i size);

}  // namespace eng::system
