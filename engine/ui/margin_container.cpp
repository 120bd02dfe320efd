#include "engine/ui/margin_container.h"

namespace eng {

void MarginContainer::set_margins(float left, float top, float right, float bottom) {
  add_theme_constant_override("margin_left", left);
  add_theme_constant_override("margin_top", top);
  add_theme_constant_override("margin_right", right);
  add_theme_constant_override("margin_bottom", bottom);
}

Rect2 MarginContainer::inner() const {
  float l = get_theme_constant("margin_left"), t = get_theme_constant("margin_top");
  float r = get_theme_constant("margin_right"), b = get_theme_constant("margin_bottom");
  return {{l, t}, glm::max(size() - Vec2(l + r, t + b), Vec2(0.0f))};
}

Vec2 MarginContainer::get_minimum_size() const {
  return largest_child_minimum() + Vec2(get_theme_constant("margin_left") + get_theme_constant("margin_right"),
                                        get_theme_constant("margin_top") + get_theme_constant("margin_bottom"));
}

void MarginContainer::sort_children() {
  Rect2 r = inner();
  for (Control* c : child_controls()) fit_child_in_rect(c, r);
}

}  // namespace eng
