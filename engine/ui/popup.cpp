#include "engine/ui/popup.h"

#include <cmath>

#include "engine/ui/ui_root.h"

namespace eng {

Popup::Popup(std::string name) : Control(std::move(name)) {
  popup_ = true;
  set_visible(false);
}

void Popup::popup(Vec2 canvas_pos) {
  set_position(canvas_pos);
  set_size(size());
  show();
  if (UiRoot* u = ui()) {
    u->open_popup(this);
    apply_anchors(u->visible_size());
    layout_tree();
  }
}

void Popup::popup_centered() {
  reset_size();
  UiRoot* u = ui();
  Vec2 visible = u ? u->visible_size() : UiRoot::base_size();
  popup(glm::floor(0.5f * (visible - size())));
}

Vec2 Popup::get_minimum_size() const {
  Vec2 m(0.0f);
  for (Control* c : child_controls()) m = glm::max(m, c->get_combined_minimum_size());
  return m;
}

void Popup::sort_children() {
  for (Control* c : child_controls()) fit_child_in_rect(c, {{0, 0}, size()});
}

void Popup::_on_visibility_changed() {
  Control::_on_visibility_changed();
  if (visible()) return;
  if (UiRoot* u = ui()) u->close_popup(this);
  popup_hide.emit();
}

}  // namespace eng
