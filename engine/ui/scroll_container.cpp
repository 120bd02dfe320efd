/*
 * Shows a child taller than the view by placing it at a negative vertical offset and clipping what
 * sticks out. The wheel and set_scroll_vertical only change scroll_; the offset reaches the
 * children in sort_children, which clamps it again because content or view may have changed size
 * since.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>

namespace eng {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  clip_contents = true;
  mouse_filter = MouseFilter::Stop;
}

float ScrollContainer::content_height() const { return largest_child_minimum().y; }

float ScrollContainer::max_scroll() const { return std::max(0.0f, content_height() - size().y); }

bool ScrollContainer::scroll_bar_visible() const { return content_height() > size().y; }

void ScrollContainer::set_scroll_vertical(float v) { scroll_ = std::clamp(v, 0.0f, max_scroll()); }

Vec2 ScrollContainer::get_minimum_size() const {
  float bar = scroll_bar_visible() ? get_theme_constant("scroll_bar_width") : 0.0f;
  // The height is 0 so that a parent may make the view shorter than its content.
  return {largest_child_minimum().x + bar, 0.0f};
}

void ScrollContainer::sort_children() {
  scroll_ = std::clamp(scroll_, 0.0f, max_scroll());
  float bar = scroll_bar_visible() ? get_theme_constant("scroll_bar_width") : 0.0f;
  float w = std::max(0.0f, size().x - bar);
  for (Control* c : child_controls()) {
    // A child shorter than the view is stretched to fill it: one needing 120 in a view of 200 gets
    // 200.
    float h = std::max(c->get_combined_minimum_size().y, size().y);
    fit_child_in_rect(c, {0.0f, -scroll_, w, h});
  }
}

bool ScrollContainer::_gui_input(const InputEvent& e) {
  if (e.type != InputEvent::Type::MouseButton || !e.pressed) return false;
  float dir = e.button == MouseButton::WheelUp ? -1.0f : e.button == MouseButton::WheelDown ? 1.0f : 0.0f;
  if (dir == 0.0f || max_scroll() <= 0.0f) return false;
  set_scroll_vertical(scroll_ + dir * scroll_step * e.factor);
  return true;
}

void ScrollContainer::_draw(DrawList& list) {
  if (!scroll_bar_visible()) return;
  float bw = get_theme_constant("scroll_bar_width");
  Rect2 track(size().x - bw, 0.0f, bw, size().y);
  list.add_style_box(track, get_theme_style("scroll"));
  float total = content_height();
  // With a view of 200 and content of 800 the grabber is 200 * 200 / 800 = 50 high; at scroll 300
  // of 600 it sits at 150 * 300 / 600 = 75.
  float grab_h = std::max(16.0f, size().y * size().y / total);
  float grab_y = max_scroll() > 0.0f ? (size().y - grab_h) * scroll_ / max_scroll() : 0.0f;
  list.add_style_box({track.position.x + 1.0f, grab_y, bw - 2.0f, grab_h}, get_theme_style("grabber"));
}

}  // namespace eng
