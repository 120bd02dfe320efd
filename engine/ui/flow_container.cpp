#include "engine/ui/flow_container.h"

namespace eng {

float FlowContainer::flow(bool place) const {
  float hs = get_theme_constant("h_separation"), vs = get_theme_constant("v_separation");
  float width = std::max(size().x, largest_child_minimum().x);
  float x = 0.0f, y = 0.0f, line_h = 0.0f;
  for (Control* c : child_controls()) {
    Vec2 m = c->get_combined_minimum_size();
    if (x > 0.0f && x + m.x > width) {
      x = 0.0f;
      y += line_h + vs;
      line_h = 0.0f;
    }
    if (place) fit_child_in_rect(c, {{x, y}, m});
    x += m.x + hs;
    line_h = std::max(line_h, m.y);
  }
  return y + line_h;
}

Vec2 FlowContainer::get_minimum_size() const {
  return {largest_child_minimum().x, flow(false)};
}

void FlowContainer::sort_children() { flow(true); }

}  // namespace eng
