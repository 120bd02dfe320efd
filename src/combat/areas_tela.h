#pragma once
// The part of the screen the interface leaves to speech: the free rectangle below the top bar and
// the rectangles of the fixed panels inside it, in the camera's screen pixels.
#include <optional>
#include <vector>

#include "engine/ui/rect2.h"

struct AreasTela {
  eng::Rect2 livre;
  std::vector<eng::Rect2> ocupadas;

  // The place nearest to `r` for a rectangle of its size inside the free rectangle and clear of
  // every panel: `r` itself when it already is, else pushed inside and, when it then meets a
  // panel, set beside that panel; none when no such place is found.
  std::optional<eng::Rect2> lugar_para(const eng::Rect2& r) const;
};
