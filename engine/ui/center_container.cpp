/*
 * Places every visible child at its combined minimum size, centred and floored to whole units.
 */
#include "engine/ui/center_container.h"

#include <cmath>

namespace eng {

void CenterContainer::sort_children() {
  for (Control* c : child_controls()) {
    Vec2 m = c->get_combined_minimum_size();
    // A child larger than the container gets a negative position and overhangs both sides.
    Vec2 p = glm::floor(0.5f * (size() - m));
    c->set_rect_in_parent({p, m});
  }
}

}  // namespace eng
