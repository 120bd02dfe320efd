#pragma once
// Every label of a frame drawn from one texture holding all their pictures, one instanced draw
// per run of labels that agree on depth testing, instead of a texture and a draw each: the
// software renderer pays for each draw and each texture it is given, however small. A picture
// is uploaded when it is first placed or its version changes, into the place it had when its
// size stayed; the rows start over when one no longer fits. Each picture keeps a border of its
// own edge texels, so that linear filtering at its edges reads what it reads from a texture of
// its own clamped at the edge.
#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/render_list.h"

namespace eng {

class GlLabelBatch {
 public:
  GlLabelBatch();
  ~GlLabelBatch();
  GlLabelBatch(const GlLabelBatch&) = delete;
  GlLabelBatch& operator=(const GlLabelBatch&) = delete;

  // Draws the labels in their order with the bound label program, the texture bound on the
  // active unit.
  void draw(const std::vector<LabelItem>& labels, uint64_t frame);
  int64_t bytes() const { return int64_t(size_.x) * size_.y * 4; }

 private:
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;  // the picture's texels, its border left out
  };
  struct Entry {
    Rect rect;
    uint64_t version = 0, used = 0;
  };
  // The places of the pictures, all valid together; none for a picture too big for any atlas.
  std::vector<std::optional<Rect>> place(const std::vector<const ImageTexture*>& pictures, uint64_t frame);
  std::optional<Rect> place_one(const ImageTexture& picture, uint64_t frame);
  // Room for w x h texels, border included; none when the atlas is full.
  std::optional<Vec2i> allocate(int w, int h);
  void upload(const Image& image, const Rect& r);
  // Forgets every place, the atlas now of this size.
  void start_over(Vec2i size);

  GLuint texture_ = 0, vao_ = 0, instances_ = 0;
  Vec2i size_{0, 0};
  int row_x_ = 0, row_y_ = 0, row_h_ = 0;
  std::unordered_map<uint64_t, Entry> entries_;  // by picture id
  std::vector<float> packed_;
};

}  // namespace eng
