#pragma once
// A box look: background, border widths and colours, corner radii and the content margins
// that push a control's content in. Shared by pointer so a caller may change the one it got.
#include <array>
#include <memory>

#include "engine/core/color.h"
#include "engine/ui/rect2.h"

namespace eng {

enum class Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };
enum class Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

struct StyleBox {
  Color bg_color{0.0f, 0.0f, 0.0f, 0.0f};
  bool draw_center = true;
  Color border_color{0.0f, 0.0f, 0.0f, 0.0f};
  std::array<float, 4> border_width{0, 0, 0, 0};    // by Side
  std::array<float, 4> corner_radius{0, 0, 0, 0};   // by Corner
  std::array<float, 4> content_margin{0, 0, 0, 0};  // by Side

  static std::shared_ptr<StyleBox> make() { return std::make_shared<StyleBox>(); }
  static std::shared_ptr<StyleBox> flat(Color bg, float radius = 0.0f, float margin_h = 0.0f, float margin_v = 0.0f);
  std::shared_ptr<StyleBox> duplicate() const { return std::make_shared<StyleBox>(*this); }

  void set_border_width_all(float w) { border_width = {w, w, w, w}; }
  void set_corner_radius_all(float r) { corner_radius = {r, r, r, r}; }
  void set_content_margin_all(float m) { content_margin = {m, m, m, m}; }
  float margin(Side s) const { return content_margin[size_t(s)]; }
  void set_margin(Side s, float m) { content_margin[size_t(s)] = m; }
  Vec2 minimum_size() const {
    return {content_margin[0] + content_margin[2], content_margin[1] + content_margin[3]};
  }
  Rect2 content_rect(const Rect2& r) const {
    return {r.position + Vec2(content_margin[0], content_margin[1]), glm::max(r.size - minimum_size(), Vec2(0.0f))};
  }
  bool is_visible() const;
};

using StyleBoxRef = std::shared_ptr<StyleBox>;

}  // namespace eng
