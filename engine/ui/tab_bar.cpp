/*
 * Places titles left to right, sized from the font and theme, and maps mouse positions back to tab
 * indices. Drawing and hit testing both go through tab_rect, so a click lands on the tab seen
 * there. Rectangles are worked out anew on each call, so a changed title needs no cache reset.
 */
#include "engine/ui/tab_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_layout.h"

namespace eng {

TabBar::TabBar(std::string name) : Control(std::move(name)) { focus_mode = FocusMode::All; }

void TabBar::set_current_tab(int i) {
  // std::clamp needs its low bound not above the high one, which an empty bar (0 and -1) would
  // break.
  if (titles_.empty()) return;
  int c = std::clamp(i, 0, int(titles_.size()) - 1);
  if (c == current_) return;
  current_ = c;
  tab_changed.emit(c);
}

const StyleBox& TabBar::tab_style(size_t i, int hovered) const {
  if (int(i) == current_) return get_theme_style("tab_selected");
  if (int(i) == hovered) return get_theme_style("tab_hovered");
  return get_theme_style("tab_unselected");
}

Vec2 TabBar::tab_size(size_t i) const {
  Vec2 text = get_theme_font().string_size(titles_[i], font_size());
  // Taking the larger margins of both styles keeps a tab's width the same when it becomes current.
  Vec2 m = glm::max(get_theme_style("tab_selected").minimum_size(), get_theme_style("tab_unselected").minimum_size());
  return text + m;
}

Rect2 TabBar::tab_rect(size_t i) const {
  float x = 0.0f, sep = get_theme_constant("h_separation");
  // Tabs 50 and 60 wide with a separation of 2 put the third at 50 + 2 + 60 + 2 = 114.
  for (size_t k = 0; k < i; ++k) x += tab_size(k).x + sep;
  return {x, 0.0f, tab_size(i).x, size().y};
}

int TabBar::tab_at(Vec2 local) const {
  for (size_t i = 0; i < titles_.size(); ++i) {
    if (tab_rect(i).has_point(local)) return int(i);
  }
  return -1;
}

Vec2 TabBar::get_minimum_size() const {
  Vec2 m(0.0f);
  for (size_t i = 0; i < titles_.size(); ++i) {
    Vec2 t = tab_size(i);
    m.x += t.x;
    m.y = std::max(m.y, t.y);
  }
  if (!titles_.empty()) m.x += get_theme_constant("h_separation") * float(titles_.size() - 1);
  return m;
}

bool TabBar::_gui_input(const InputEvent& e) {
  if (e.type == InputEvent::Type::MouseMotion) {
    hover_ = tab_at(e.position);
    return false;
  }
  if (e.type != InputEvent::Type::MouseButton || !e.pressed || e.button != MouseButton::Left) return false;
  int t = tab_at(e.position);
  if (t < 0) return false;
  // Sent before the change, so handlers still read the previous current_tab(), and sent also for a
  // click on the current tab.
  tab_clicked.emit(t);
  set_current_tab(t);
  return true;
}

void TabBar::_draw(DrawList& list) {
  // Nothing resets hover_ when the pointer leaves the bar, so it counts only while the bar is
  // hovered.
  int hovered = is_hovered() ? hover_ : -1;
  Font& f = get_theme_font();
  for (size_t i = 0; i < titles_.size(); ++i) {
    Rect2 r = tab_rect(i);
    const StyleBox& s = tab_style(i, hovered);
    list.add_style_box(r, s);
    const char* color = int(i) == current_ ? "font_selected_color"
                        : int(i) == hovered ? "font_hovered_color"
                                            : "font_unselected_color";
    TextLayout l(f, font_size(), {{titles_[i], get_theme_color(color)}}, 0.0f, 0.0f);
    Rect2 box = s.content_rect(r);
    box.position.y += std::floor(0.5f * (box.size.y - l.height()));
    list.add_text(f, font_size(), l, box, HAlign::Center, int(get_theme_constant("outline_size")),
                  get_theme_color("font_outline_color"));
  }
}

}  // namespace eng
