#include "engine/ui/panel_container.h"

namespace eng {

Vec2 PanelContainer::get_minimum_size() const {
  return largest_child_minimum() + get_theme_style("panel").minimum_size();
}

void PanelContainer::sort_children() {
  Rect2 inner = get_theme_style("panel").content_rect({{0, 0}, size()});
  for (Control* c : child_controls()) fit_child_in_rect(c, inner);
}

void PanelContainer::_draw(DrawList& list) { list.add_style_box({{0, 0}, size()}, get_theme_style("panel")); }

}  // namespace eng
