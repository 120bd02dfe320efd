/*
 * Builds plain filled boxes and tells whether a box would paint anything.
 */
#include "engine/ui/style_box.h"

namespace eng {

std::shared_ptr<StyleBox> StyleBox::flat(Color bg, float radius, float margin_h, float margin_v) {
  auto s = make();
  s->bg_color = bg;
  s->set_corner_radius_all(radius);
  s->content_margin = {margin_h, margin_v, margin_h, margin_v};
  return s;
}

bool StyleBox::is_visible() const {
  // A border needs some alpha and at least one side wider than 0.
  bool border = border_color.a > 0.0f && (border_width[0] > 0 || border_width[1] > 0 || border_width[2] > 0 || border_width[3] > 0);
  return border || (draw_center && bg_color.a > 0.0f);
}

}  // namespace eng
