#pragma once
// The interface's frame as triangles on the CPU: solid shapes, glyph quads from a font's atlas
// and textured quads, grouped into batches that share a texture and a clip rectangle. Controls
// draw in their own coordinates; the list adds the origin and modulate set for each control.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/canvas_texture.h"
#include "engine/ui/rect2.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_layout.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class DrawList {
 public:
  struct Vertex {
    Vec2 pos;
    Vec2 uv;  // texture pixels
    Vec4 color;
  };
  struct Batch {
    const CanvasTexture* texture = nullptr;  // nullptr: solid colour
    bool clipped = false;
    Rect2 clip;  // canvas units
    uint32_t first_index = 0;
    uint32_t index_count = 0;
  };

  void clear();
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }

  void set_origin(Vec2 o) { origin_ = o; }
  Vec2 origin() const { return origin_; }
  void set_modulate(Color c) { modulate_ = c; }
  // Rectangles and lines thinner than this (one window pixel in canvas units) are widened to
  // it, so that hairlines survive a canvas drawn smaller than its logical size.
  void set_min_thickness(float t) { min_thickness_ = t; }
  Color modulate() const { return modulate_; }
  // Clip rectangles in canvas units nest by intersection.
  void push_clip(const Rect2& canvas_rect);
  void pop_clip();

  // Shapes, in the coordinates of the control being drawn.
  void add_rect(const Rect2& r, Color c);
  void add_rect_outline(const Rect2& r, Color c, float width);
  void add_style_box(const Rect2& r, const StyleBox& s);
  // Any simple polygon, convex or not.
  void add_polygon(const std::vector<Vec2>& points, Color c);
  void add_polyline(const std::vector<Vec2>& points, Color c, float width, bool closed = false);
  void add_line(Vec2 a, Vec2 b, Color c, float width) { add_polyline({a, b}, c, width); }
  void add_arc(Vec2 center, float radius, Color c, float width, int segments = 32);
  void add_texture(const CanvasTexture& tex, const Rect2& dst, const Rect2& src_px, Color c);
  // Each line of the layout placed in box by align; an outline ring is drawn under the glyphs.
  void add_text(Font& font, int size, const TextLayout& layout, const Rect2& box, HAlign align,
                int outline_size = 0, Color outline_color = {});

 private:
  void use(const CanvasTexture* tex);
  uint32_t vertex(Vec2 p, Vec2 uv, Color c);
  void triangle(uint32_t a, uint32_t b, uint32_t c);
  void quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c);
  void ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color c);
  void glyphs(Font& font, int size, const TextLayout& layout, const Rect2& box, HAlign align, int outline,
              const Color* outline_color);

  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
  std::vector<Rect2> clips_;
  Vec2 origin_{0.0f};
  Color modulate_{1, 1, 1, 1};
  float min_thickness_ = 0.0f;
};

}  // namespace eng
