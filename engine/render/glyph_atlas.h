#pragma once
// Packs glyph bitmaps into one alpha texture, shelf by shelf.
#include "engine/core/math_types.h"
#include "engine/render/canvas_texture.h"

namespace eng {

class GlyphAtlas {
 public:
  struct Slot {
    Vec2 uv0{0.0f}, uv1{0.0f};
  };

  GlyphAtlas();
  // Copies a w x h coverage bitmap (rows of pitch bytes) in; returns its texture coordinates.
  Slot add(int w, int h, const unsigned char* bitmap, int pitch);
  // Slots are in texture pixels, so earlier ones stay valid when the atlas grows.
  const CanvasTexture& texture() const { return texture_; }

 private:
  CanvasTexture texture_;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
};

}  // namespace eng
