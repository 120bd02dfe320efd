/*
 * Turns shapes, textures and text into one shared vertex and index array, cut into batches. Each
 * drawing method first calls use(), which opens a batch or continues the last one, and then adds
 * vertices and triangles; the triangles are counted in the last batch, so that order matters.
 * Origin and modulate are baked into each vertex as it is added, while the clip is stored with the
 * batch. Both must therefore be set before the shape they apply to. Batches are kept in drawing
 * order, so later shapes lie on top.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {
// Gives 7 points per corner and 28 per contour, whatever the radii, so that ring() can pair two
// contours by index.
constexpr int kCornerSegments = 6;

// Twice the signed area of the triangle o, a, b; positive when it turns clockwise with y down, as
// (0,0), (1,0), (1,1) does.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Expects a clockwise triangle. Points on an edge count as inside.
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Contour of a rounded rectangle, kCornerSegments + 1 points per corner clockwise (y down),
// with per-axis radii so an inner contour can follow uneven borders.
std::vector<Vec2> rounded_contour(const Rect2& r, const std::array<float, 4>& rx, const std::array<float, 4>& ry) {
  std::vector<Vec2> pts;
  const Vec2 corners[4] = {{r.position.x, r.position.y}, {r.end().x, r.position.y}, {r.end().x, r.end().y},
                           {r.position.x, r.end().y}};
  const Vec2 dirs[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};  // toward the inside
  for (int c = 0; c < 4; ++c) {
    Vec2 centre = corners[c] + dirs[c] * Vec2(rx[c], ry[c]);
    // The top left corner starts at pi, pointing left, and sweeps a quarter turn to point up; each
    // next corner starts where the last one ended.
    float start = std::numbers::pi_v<float> * (1.0f + 0.5f * float(c));
    for (int s = 0; s <= kCornerSegments; ++s) {
      float a = start + 0.5f * std::numbers::pi_v<float> * float(s) / float(kCornerSegments);
      // A radius of zero puts all the corner's points in one place, which keeps the point count
      // the same.
      pts.push_back(centre + Vec2(std::cos(a) * rx[c], std::sin(a) * ry[c]));
    }
  }
  return pts;
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
  origin_ = Vec2(0.0f);
  modulate_ = {1, 1, 1, 1};
  min_thickness_ = 0.0f;
}

void DrawList::push_clip(const Rect2& canvas_rect) {
  // The stored rectangle is already the intersection with the outer ones, so only the top of the
  // stack has to be checked, and a nested clip can never enlarge its parent.
  clips_.push_back(clips_.empty() ? canvas_rect : clips_.back().intersection(canvas_rect));
}

void DrawList::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

void DrawList::use(const CanvasTexture* tex) {
  bool clipped = !clips_.empty();
  Rect2 clip = clipped ? clips_.back() : Rect2();
  if (!batches_.empty()) {
    const Batch& b = batches_.back();
    // The clip rectangles are compared only when clipping is on. Only the last batch is a
    // candidate, because joining an earlier one would change the drawing order.
    if (b.texture == tex && b.clipped == clipped && (!clipped || b.clip == clip)) return;
  }
  Batch b;
  b.texture = tex;
  b.clipped = clipped;
  b.clip = clip;
  // The batch starts at the current end of the indices, so each batch covers one unbroken range.
  b.first_index = uint32_t(indices_.size());
  batches_.push_back(b);
}

// The index returned counts from the start of the whole list, not from the batch.
uint32_t DrawList::vertex(Vec2 p, Vec2 uv, Color c) {
  Color m = mul(c, modulate_);
  vertices_.push_back({p + origin_, uv, Vec4(m.r, m.g, m.b, m.a)});
  return uint32_t(vertices_.size() - 1);
}

void DrawList::triangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
  // Needs an open batch, so use() must have run since the last clear().
  batches_.back().index_count += 3;
}

void DrawList::quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
  uint32_t a = vertex(p0, uv0, c), b = vertex({p1.x, p0.y}, {uv1.x, uv0.y}, c);
  uint32_t d = vertex(p1, uv1, c), e = vertex({p0.x, p1.y}, {uv0.x, uv1.y}, c);
  // Both triangles share the diagonal from p0 to p1.
  triangle(a, b, d);
  triangle(a, d, e);
}

void DrawList::add_rect(const Rect2& r, Color c) {
  if (c.a <= 0.0f || r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  use(nullptr);
  // The position stays, so a thin rectangle grows to the right and down: a height of 0.5 with a
  // minimum of 1 becomes 1.
  Vec2 size = glm::max(r.size, Vec2(min_thickness_));
  quad(r.position, r.position + size, {}, {}, c);
}

void DrawList::add_rect_outline(const Rect2& r, Color c, float width) {
  StyleBox s;
  // With no centre only the border is left, and it lies inside r.
  s.draw_center = false;
  s.border_color = c;
  s.set_border_width_all(width);
  add_style_box(r, s);
}

// Both contours must have the same number of points, with matching indices at the same corner;
// each pair of neighbours becomes one quad, and the modulo closes the loop.
void DrawList::ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color c) {
  use(nullptr);
  size_t n = outer.size();
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    uint32_t a = vertex(outer[i], {}, c), b = vertex(outer[j], {}, c);
    uint32_t d = vertex(inner[j], {}, c), e = vertex(inner[i], {}, c);
    triangle(a, b, d);
    triangle(a, d, e);
  }
}

void DrawList::add_style_box(const Rect2& r, const StyleBox& s) {
  if (!s.is_visible() || r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  // Half the shorter side is the limit, so opposite corners cannot overlap: a 40x20 box takes
  // radii up to 10.
  float max_r = 0.5f * std::min(r.size.x, r.size.y);
  std::array<float, 4> rad{};
  for (int i = 0; i < 4; ++i) rad[i] = std::clamp(s.corner_radius[i], 0.0f, max_r);
  const auto& bw = s.border_width;
  Rect2 inner_rect = r.grow(-bw[0], -bw[1], -bw[2], -bw[3]);
  // Borders wider than the box would give a negative size, so it stops at zero.
  inner_rect.size = glm::max(inner_rect.size, Vec2(0.0f));
  // Inner radii shrink by the borders that meet at each corner.
  std::array<float, 4> irx{}, iry{};
  // Borders are indexed left, top, right, bottom and corners clockwise from the top left. A top
  // left radius of 8 with a left border of 2 and a top border of 5 leaves inner radii of 6 and 3.
  const int hside[4] = {0, 2, 2, 0}, vside[4] = {1, 1, 3, 3};
  for (int c = 0; c < 4; ++c) {
    irx[c] = std::max(0.0f, rad[c] - bw[hside[c]]);
    iry[c] = std::max(0.0f, rad[c] - bw[vside[c]]);
  }
  std::vector<Vec2> outer = rounded_contour(r, rad, rad);
  std::vector<Vec2> inner = rounded_contour(inner_rect, irx, iry);
  bool has_border = s.border_color.a > 0.0f && (bw[0] > 0 || bw[1] > 0 || bw[2] > 0 || bw[3] > 0);
  if (s.draw_center && s.bg_color.a > 0.0f) {
    // With a border the fill stops at the inner contour, so a translucent border does not blend
    // with the background beneath it.
    const auto& fill = has_border ? inner : outer;
    use(nullptr);
    uint32_t centre = vertex(inner_rect.position + 0.5f * inner_rect.size, {}, s.bg_color);
    uint32_t first = uint32_t(vertices_.size());
    for (Vec2 p : fill) vertex(p, {}, s.bg_color);
    // A fan around the centre is enough because the contour is convex. The modulo joins the last
    // point to the first.
    for (uint32_t i = 0; i < fill.size(); ++i) triangle(centre, first + i, first + (i + 1) % uint32_t(fill.size()));
  }
  if (has_border) ring(outer, inner, s.border_color);
}

void DrawList::add_polygon(const std::vector<Vec2>& points, Color c) {
  if (points.size() < 3 || c.a <= 0.0f) return;
  use(nullptr);
  // Ear clipping on a clockwise (y down) copy.
  std::vector<Vec2> pts = points;
  float area = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) area += cross({0, 0}, pts[i], pts[(i + 1) % pts.size()]);
  // The ear tests below rely on clockwise order, where a positive cross product marks a convex
  // corner; a negative area means the points run the other way.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  std::vector<uint32_t> ids;
  for (Vec2 p : pts) ids.push_back(vertex(p, {}, c));
  std::vector<size_t> left(pts.size());
  for (size_t i = 0; i < left.size(); ++i) left[i] = i;
  size_t guard = 0;
  // Each pass cuts one ear and removes its tip, so n points need n - 3 passes and one last
  // triangle; a square takes one pass. The guard bounds the loop in any case.
  while (left.size() > 3 && guard++ < 4 * pts.size() * pts.size()) {
    size_t n = left.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      size_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
      if (cross(pts[ia], pts[ib], pts[ic]) <= 0.0f) continue;  // reflex corner
      bool empty = true;
      for (size_t k : left) {
        if (k == ia || k == ib || k == ic) continue;
        // A remaining point inside the candidate means the cut would cross the outline, so this
        // corner has to wait.
        if (inside_triangle(pts[k], pts[ia], pts[ib], pts[ic])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangle(ids[ia], ids[ib], ids[ic]);
      left.erase(left.begin() + ptrdiff_t(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate input: stop rather than loop
  }
  if (left.size() == 3) triangle(ids[left[0]], ids[left[1]], ids[left[2]]);
}

void DrawList::add_polyline(const std::vector<Vec2>& points, Color c, float width, bool closed) {
  if (points.size() < 2 || c.a <= 0.0f) return;
  use(nullptr);
  width = std::max(width, min_thickness_);
  // A closed line has one more segment, from the last point back to the first: 4 points give 4
  // segments instead of 3.
  size_t n = closed ? points.size() : points.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = points[i], b = points[(i + 1) % points.size()];
    Vec2 d = b - a;
    float len = glm::length(d);
    // Repeated points have no direction, and the division by len below would fail on them.
    if (len <= 0.0f) continue;
    // Half the width goes to each side: from (0,0) to (10,0) with width 2, the quad covers x from
    // -1 to 11 and y from -1 to 1.
    Vec2 nrm = Vec2(-d.y, d.x) / len * (0.5f * width);
    Vec2 ext = d / len * (0.5f * width);  // square caps so joints have no gaps
    uint32_t p0 = vertex(a - ext + nrm, {}, c), p1 = vertex(b + ext + nrm, {}, c);
    uint32_t p2 = vertex(b + ext - nrm, {}, c), p3 = vertex(a - ext - nrm, {}, c);
    triangle(p0, p1, p2);
    triangle(p0, p2, p3);
  }
}

void DrawList::add_arc(Vec2 center, float radius, Color c, float width, int segments) {
  std::vector<Vec2> pts;
  // The first point is not repeated at the end, because the closed polyline adds the last segment
  // of the full circle.
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
    pts.push_back(center + radius * Vec2(std::cos(a), std::sin(a)));
  }
  add_polyline(pts, c, width, true);
}

void DrawList::add_texture(const CanvasTexture& tex, const Rect2& dst, const Rect2& src_px, Color c) {
  use(&tex);
  // Texture coordinates are passed on in pixels, as Vertex expects, without dividing by the
  // texture size.
  quad(dst.position, dst.end(), src_px.position, src_px.end(), c);
}

void DrawList::glyphs(Font& font, int size, const TextLayout& layout, const Rect2& box, HAlign align, int outline,
                      const Color* outline_color) {
  const auto& lines = layout.lines();
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    // The origin is added here because clips are in canvas units, while the positions below stay
    // local and get it in vertex().
    float top = origin_.y + box.position.y + layout.line_top(li);
    // Lines wholly outside the clip (a scrolled log) cost nothing.
    if (!clips_.empty() && (top + layout.line_height() + float(outline) < clips_.back().position.y ||
                            top - float(outline) > clips_.back().end().y)) {
      continue;
    }
    float x0 = box.position.x;
    if (align == HAlign::Center) x0 += std::floor(0.5f * (box.size.x - line.width));
    if (align == HAlign::Right) x0 += box.size.x - line.width;
    float baseline = box.position.y + layout.line_top(li) + layout.ascent();
    for (const auto& g : line.glyphs) {
      if (g.codepoint == ' ') continue;
      const Font::Bitmap& bm = font.bitmap(g.codepoint, size, outline);
      if (bm.width <= 0) continue;
      use(&font.atlas().texture());
      // The bitmap's left and top are measured from the pen position and the baseline, so top is
      // subtracted with y down. The pen's x is rounded to keep glyphs on whole units within the
      // control.
      Vec2 p0(std::round(x0 + g.x) + float(bm.left), baseline - float(bm.top));
      quad(p0, p0 + Vec2(bm.width, bm.height), bm.slot.uv0, bm.slot.uv1, outline_color ? *outline_color : g.color);
    }
  }
}

void DrawList::add_text(Font& font, int size, const TextLayout& layout, const Rect2& box, HAlign align,
                        int outline_size, Color outline_color) {
  // The outlines of the whole text go first, so that the outline of one glyph cannot cover the
  // face of its neighbour.
  if (outline_size > 0 && outline_color.a > 0.0f) glyphs(font, size, layout, box, align, outline_size, &outline_color);
  glyphs(font, size, layout, box, align, 0, nullptr);
}

}  // namespace eng
