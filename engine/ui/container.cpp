/*
 * Takes the maximum of the visible children's minimum sizes separately on each axis.
 */
#include "engine/ui/container.h"

namespace eng {

Vec2 Container::largest_child_minimum() const {
  Vec2 m(0.0f);
  // Width and height may come from different children: 100x20 and 40x60 give 100x60, and no
  // children give zero.
  for (Control* c : child_controls()) m = glm::max(m, c->get_combined_minimum_size());
  return m;
}

}  // namespace eng
