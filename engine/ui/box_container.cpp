/*
 * Measures and places children along one main axis, picked by vertical_ as index 1 (y) or 0 (x),
 * so rows and columns share the code. sort_children first settles a length per child, then walks
 * the axis to place them.
 */
#include "engine/ui/box_container.h"

#include <cmath>

namespace eng {

Vec2 BoxContainer::get_minimum_size() const {
  int main = vertical_ ? 1 : 0, cross = 1 - main;
  Vec2 m(0.0f);
  auto kids = child_controls();
  for (Control* c : kids) {
    Vec2 cm = c->get_combined_minimum_size();
    m[main] += cm[main];
    m[cross] = std::max(m[cross], cm[cross]);
  }
  // The check matters because size() - 1 is unsigned and would wrap for an empty box. Minimums of
  // 10, 20 and 30 with a gap of 4 give 68.
  if (!kids.empty()) m[main] += separation() * float(kids.size() - 1);
  return m;
}

void BoxContainer::sort_children() {
  auto kids = child_controls();
  if (kids.empty()) return;
  int main = vertical_ ? 1 : 0;
  float sep = separation();
  std::vector<float> len(kids.size());
  std::vector<bool> expands(kids.size()), fixed(kids.size(), false);
  // Becomes the room for expanding children: the gaps go off here, the minimums of the others in
  // the loop.
  float space = size()[main] - sep * float(kids.size() - 1);
  bool any_expand = false;
  for (size_t i = 0; i < kids.size(); ++i) {
    len[i] = kids[i]->get_combined_minimum_size()[main];
    int flags = vertical_ ? kids[i]->size_flags_vertical : kids[i]->size_flags_horizontal;
    expands[i] = (flags & SizeFlags::Expand) != 0;
    any_expand = any_expand || expands[i];
    if (!expands[i]) space -= len[i];
  }
  // Expanding children share the space by ratio; one whose share is below its minimum keeps
  // the minimum and the rest is shared again.
  for (bool again = any_expand; again;) {
    // Each repeat has fixed one more child, so the loop ends. With 100 to share, equal ratios and
    // minimums of 80 and 10, the share of 50 fixes the first at 80, and the second then gets 20.
    again = false;
    float ratio_sum = 0.0f, left = space;
    for (size_t i = 0; i < kids.size(); ++i) {
      if (!expands[i]) continue;
      if (fixed[i]) left -= len[i];
      else ratio_sum += kids[i]->size_flags_stretch_ratio;
    }
    // Nothing is left to stretch, or the ratios are zero; this also keeps the division below from
    // dividing by zero.
    if (ratio_sum <= 0.0f) break;
    for (size_t i = 0; i < kids.size(); ++i) {
      if (!expands[i] || fixed[i]) continue;
      float share = left * kids[i]->size_flags_stretch_ratio / ratio_sum;
      float min = kids[i]->get_combined_minimum_size()[main];
      if (share < min) {
        len[i] = min;
        fixed[i] = true;
        again = true;
        break;
      }
      len[i] = share;
    }
  }
  float used = sep * float(kids.size() - 1);
  for (float l : len) used += l;
  float at = 0.0f;
  if (!any_expand) {
    // Clamped so that children too long for the box start at 0 and run over the end.
    float slack = std::max(0.0f, size()[main] - used);
    if (alignment == Alignment::Center) at = std::floor(0.5f * slack);
    if (alignment == Alignment::End) at = slack;
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    // Rounds edges, not lengths, so errors don't add up: three children of 33.33 without gaps get
    // 33, 34 and 33.
    float start = std::round(at), end = std::round(at + len[i]);
    Rect2 r = vertical_ ? Rect2(0, start, size().x, end - start) : Rect2(start, 0, end - start, size().y);
    fit_child_in_rect(kids[i], r);
    at += len[i] + sep;
  }
}

}  // namespace eng
