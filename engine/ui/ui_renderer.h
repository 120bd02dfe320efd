#pragma once
// Draws the interface's draw list with OpenGL 3.3 core: one shader for solid shapes, glyph
// coverage and pictures, scissor rectangles for clipping. Needs a current GL context; the
// headless game never makes one.
#include <cstdint>
#include <unordered_map>

#include "engine/ui/draw_list.h"

namespace eng {

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // False when the shader did not build (the cause is printed).
  bool ok() const { return program_ != 0; }
  // Draws over what the frame buffer holds, with alpha blending; canvas units times
  // canvas_scale are window pixels.
  void render(const DrawList& list, Vec2i window_size, float canvas_scale);

 private:
  struct Texture {
    unsigned id = 0;
    uint64_t version = 0;
    bool used = false;
  };
  unsigned texture_for(const CanvasTexture& t);
  void drop_unused_textures();

  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
  int u_canvas_ = -1, u_mode_ = -1, u_tex_ = -1, u_tex_size_ = -1;
  std::unordered_map<uint64_t, Texture> textures_;
};

}  // namespace eng
