#pragma once
// The window's last drawn frame read back from the GL default framebuffer, top row first.
#include <epoxy/gl.h>

#include <vector>

#include "engine/render/image.h"

namespace tela_gl {

inline eng::Image ler_tela(eng::Vec2i s) {
  std::vector<uint8_t> px(size_t(s.x) * size_t(s.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  eng::Image img(s.x, s.y, std::move(px));
  img.flip_y();
  return img;
}

}  // namespace tela_gl
