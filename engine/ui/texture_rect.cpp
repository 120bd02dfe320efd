/*
 * Draws the texture over the whole control or scaled evenly and centred, and draws nothing without
 * a texture.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>

namespace eng {

Vec2 TextureRect::get_minimum_size() const {
  if (!texture || expand) return {0.0f, 0.0f};
  return {float(texture->width()), float(texture->height())};
}

void TextureRect::_draw(DrawList& list) {
  if (!texture || texture->width() == 0 || texture->height() == 0) return;
  Vec2 ts(float(texture->width()), float(texture->height()));
  Rect2 dst({0, 0}, size());
  if (stretch == Stretch::KeepAspectCentered) {
    // The smaller ratio makes both sides fit: 100x50 in 200x200 gives k = 2, so 200x100 at (0,
    // 50).
    float k = std::min(size().x / ts.x, size().y / ts.y);
    dst.size = ts * k;
    dst.position = 0.5f * (size() - dst.size);
  }
  list.add_texture(*texture, dst, {{0, 0}, ts}, {1, 1, 1, 1});
}

}  // namespace eng
