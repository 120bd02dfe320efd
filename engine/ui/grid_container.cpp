#include "engine/ui/grid_container.h"

#include <cmath>

namespace eng {

namespace {
float sum(const std::vector<float>& v) {
  float s = 0.0f;
  for (float x : v) s += x;
  return s;
}

// Widens the expanding tracks so that all tracks fill total.
void expand_tracks(std::vector<float>& len, const std::vector<bool>& expand, float total) {
  size_t n = 0;
  for (bool e : expand) n += e ? 1 : 0;
  float extra = total - sum(len);
  if (n == 0 || extra <= 0.0f) return;
  for (size_t i = 0; i < len.size(); ++i) {
    if (expand[i]) len[i] += extra / float(n);
  }
}
}  // namespace

GridContainer::Tracks GridContainer::measure(const std::vector<Control*>& kids) const {
  Tracks t;
  size_t cols = std::min<size_t>(size_t(columns_), std::max<size_t>(kids.size(), 1));
  size_t rows = (kids.size() + cols - 1) / cols;
  t.col_w.assign(cols, 0.0f);
  t.row_h.assign(rows, 0.0f);
  t.col_expand.assign(cols, false);
  t.row_expand.assign(rows, false);
  for (size_t i = 0; i < kids.size(); ++i) {
    size_t c = i % cols, r = i / cols;
    Vec2 m = kids[i]->get_combined_minimum_size();
    t.col_w[c] = std::max(t.col_w[c], m.x);
    t.row_h[r] = std::max(t.row_h[r], m.y);
    if (kids[i]->size_flags_horizontal & SizeFlags::Expand) t.col_expand[c] = true;
    if (kids[i]->size_flags_vertical & SizeFlags::Expand) t.row_expand[r] = true;
  }
  return t;
}

Vec2 GridContainer::get_minimum_size() const {
  auto kids = child_controls();
  if (kids.empty()) return {0.0f, 0.0f};
  Tracks t = measure(kids);
  return {sum(t.col_w) + get_theme_constant("h_separation") * float(t.col_w.size() - 1),
          sum(t.row_h) + get_theme_constant("v_separation") * float(t.row_h.size() - 1)};
}

void GridContainer::sort_children() {
  auto kids = child_controls();
  if (kids.empty()) return;
  Tracks t = measure(kids);
  float hs = get_theme_constant("h_separation"), vs = get_theme_constant("v_separation");
  expand_tracks(t.col_w, t.col_expand, size().x - hs * float(t.col_w.size() - 1));
  expand_tracks(t.row_h, t.row_expand, size().y - vs * float(t.row_h.size() - 1));
  size_t cols = t.col_w.size();
  float y = 0.0f;
  for (size_t r = 0; r < t.row_h.size(); ++r) {
    float x = 0.0f;
    for (size_t c = 0; c < cols && r * cols + c < kids.size(); ++c) {
      fit_child_in_rect(kids[r * cols + c], {std::round(x), std::round(y), std::round(t.col_w[c]), std::round(t.row_h[r])});
      x += t.col_w[c] + hs;
    }
    y += t.row_h[r] + vs;
  }
}

}  // namespace eng
