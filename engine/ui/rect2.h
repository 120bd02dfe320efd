#pragma once
// Axis-aligned rectangle in canvas units (y down).
#include <algorithm>

#include "engine/core/math_types.h"

namespace eng {

struct Rect2 {
  Vec2 position{0.0f};
  Vec2 size{0.0f};

  constexpr Rect2() = default;
  constexpr Rect2(Vec2 pos, Vec2 sz) : position(pos), size(sz) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

  Vec2 end() const { return position + size; }
  // Half-open: the right and bottom edges are outside.
  bool has_point(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  // True when the interiors share a point; touching edges do not count.
  bool intersects(const Rect2& o) const {
    return position.x < o.end().x && o.position.x < end().x && position.y < o.end().y && o.position.y < end().y;
  }
  Rect2 intersection(const Rect2& o) const {
    Vec2 a = glm::max(position, o.position);
    Vec2 b = glm::min(end(), o.end());
    return {a, glm::max(b - a, Vec2(0.0f))};
  }
  Rect2 grow(float left, float top, float right, float bottom) const {
    return {position - Vec2(left, top), size + Vec2(left + right, top + bottom)};
  }
  bool operator==(const Rect2&) const = default;
};

}  // namespace eng
