/*
 * Keeps the list's statistics as the only result of a frame.
 */
#include "engine/render/null_renderer.h"

namespace eng {

void NullRenderer::render(const RenderList& list, const Camera3D&, const Vec2i&) {
  stats_ = list.stats();
}

}  // namespace eng
