#include "engine/ui/progress_bar.h"

#include <algorithm>

namespace eng {

void ProgressBar::set_value(double v) { value_ = std::clamp(v, min_value, std::max(min_value, max_value)); }

double ProgressBar::ratio() const {
  if (max_value <= min_value) return 0.0;
  return std::clamp((value_ - min_value) / (max_value - min_value), 0.0, 1.0);
}

Rect2 ProgressBar::fill_rect() const { return {{0, 0}, {float(ratio()) * size().x, size().y}}; }

Vec2 ProgressBar::get_minimum_size() const {
  return glm::max(get_theme_style("background").minimum_size(), get_theme_style("fill").minimum_size());
}

void ProgressBar::_draw(DrawList& list) {
  list.add_style_box({{0, 0}, size()}, get_theme_style("background"));
  Rect2 f = fill_rect();
  if (f.size.x > 0.0f) list.add_style_box(f, get_theme_style("fill"));
}

}  // namespace eng
