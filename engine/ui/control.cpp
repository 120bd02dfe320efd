/*
 * Keeps each control's rectangle in two forms: anchors with offsets, and the resulting position
 * and size. The setters write the rectangle and derive offsets from it; the layout pass goes the
 * other way, from the top down, through layout_tree, sort_children and apply_anchors, ending in
 * set_rect_in_parent. Containers replace the sort_children step and set their children's
 * rectangles directly. Focus, hover and drag state live in the UiRoot, which is looked up through
 * the tree, so those calls do nothing or answer false outside it.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"

namespace eng {

namespace {
// Fractions of the parent's size for the left, top, right and bottom edges, the order that
// anchors_ and offsets_ use too.
struct PresetAnchors {
  float l, t, r, b;
};
// Indexed by LayoutPreset.
constexpr PresetAnchors kPresets[] = {
    {0, 0, 0, 0},     {1, 0, 1, 0},     {0, 1, 0, 1},     {1, 1, 1, 1},     {0, .5f, 0, .5f}, {.5f, 0, .5f, 0},
    {1, .5f, 1, .5f}, {.5f, 1, .5f, 1}, {.5f, .5f, .5f, .5f}, {0, 0, 0, 1},  {0, 0, 1, 0},     {1, 0, 1, 1},
    {0, 1, 1, 1},     {0, .5f, 1, .5f}, {.5f, 0, .5f, 1}, {0, 0, 1, 1},
};

// One axis of an anchored placement: the near edge for a control of length len whose anchors
// sit at a0 and a1 of a parent of length p, margin px in from the edge it hugs.
float preset_offset_start(float a0, float a1, float len, float p, float margin) {
  if (a0 == 0.0f && a1 == 0.0f) return margin;
  // The result is relative to the anchor, here the far edge: length 100 and margin 10 give -110,
  // and the caller's far offset becomes -10.
  if (a0 == 1.0f && a1 == 1.0f) return -margin - len;
  if (a0 == 0.5f && a1 == 0.5f) return -0.5f * len;
  (void)p;
  return margin;  // stretched between different anchors
}
}  // namespace

Control::Control(std::string name) : Node(std::move(name)) {
  // A control leaving the tree must not stay focused, hovered or captured.
  tree_exiting.connect(this, [this] {
    // Done while the control is still in the tree, since ui() finds the root through it.
    if (UiRoot* u = ui()) u->forget(this);
  });
}
Control::~Control() = default;

void Control::set_anchors_preset(LayoutPreset p) {
  const auto& a = kPresets[size_t(p)];
  anchors_[0] = a.l;
  anchors_[1] = a.t;
  anchors_[2] = a.r;
  anchors_[3] = a.b;
}

void Control::set_anchors_and_offsets_preset(LayoutPreset p, float margin) {
  set_anchors_preset(p);
  // The offsets are written directly below, so an earlier set_position must not overwrite them at
  // the next layout.
  pending_position_ = false;
  Vec2 ps = parent_size();
  Vec2 sz = glm::max(size_, get_combined_minimum_size());
  const float* a = anchors_;
  // Horizontal, then vertical.
  for (int axis = 0; axis < 2; ++axis) {
    float a0 = a[axis], a1 = a[axis + 2];
    float len = sz[axis];
    float start = preset_offset_start(a0, a1, len, ps[axis], margin);
    offsets_[axis] = start;
    // With equal anchors the far offset carries the length; with different ones the length follows
    // the parent and the offset is only an inset. FullRect with margin 10 gives offsets 10, 10,
    // -10, -10.
    offsets_[axis + 2] = a0 == a1 ? start + len : -margin;
  }
  apply_anchors(ps);
}

// Adds up positions through the parent controls; a popup stops the walk because its position is
// already in canvas units. A parent that is not a Control stops it as well.
Vec2 Control::global_position() const {
  const Control* p = popup_ ? nullptr : parent_control();
  return p ? p->global_position() + pos_ : pos_;
}

// Without a parent control the canvas stands in for it, and outside the tree the base canvas size
// does.
Vec2 Control::parent_size() const {
  const Control* p = popup_ ? nullptr : parent_control();
  if (p) return p->size();
  UiRoot* u = ui();
  return u ? u->visible_size() : UiRoot::base_size();
}

// The inverse of the edge sum in apply_anchors: in a parent 800 wide, a left edge at 700 with
// anchor 1 gives the offset -100.
void Control::offsets_for_rect(Vec2 ps) {
  offsets_[0] = pos_.x - anchors_[0] * ps.x;
  offsets_[1] = pos_.y - anchors_[1] * ps.y;
  offsets_[2] = pos_.x + size_.x - anchors_[2] * ps.x;
  offsets_[3] = pos_.y + size_.y - anchors_[3] * ps.y;
}

void Control::set_position(Vec2 p) {
  pos_ = p;
  offsets_for_rect(parent_size());
  // Before the first placement the parent's size above is a guess.
  pending_position_ = !placed_;
}

void Control::set_global_position(Vec2 p) {
  const Control* parent = popup_ ? nullptr : parent_control();
  set_position(parent ? p - parent->global_position() : p);
}

// Only the right and bottom offsets change, so the top left corner stays where it is.
void Control::set_size(Vec2 s) {
  Vec2 ps = parent_size();
  Vec2 sz = glm::max(s, get_combined_minimum_size());
  offsets_[2] = pos_.x + sz.x - anchors_[2] * ps.x;
  offsets_[3] = pos_.y + sz.y - anchors_[3] * ps.y;
  bool changed = sz != size_;
  size_ = sz;
  if (changed) resized.emit();
}

Vec2 Control::get_combined_minimum_size() const { return glm::max(custom_min_, get_minimum_size()); }

void Control::add_theme_style_override(std::string_view name, StyleBoxRef s) { style_overrides_[std::string(name)] = std::move(s); }
void Control::add_theme_color_override(std::string_view name, Color c) { color_overrides_[std::string(name)] = c; }
void Control::add_theme_constant_override(std::string_view name, float v) { constant_overrides_[std::string(name)] = v; }
void Control::add_theme_font_size_override(std::string_view name, int size) { font_size_overrides_[std::string(name)] = size; }
void Control::remove_theme_style_override(std::string_view name) {
  // The maps compare with std::less<>, so a string_view is looked up without building a string.
  auto it = style_overrides_.find(name);
  if (it != style_overrides_.end()) style_overrides_.erase(it);
}
bool Control::has_theme_style_override(std::string_view name) const { return find_override(style_overrides_, name) != nullptr; }

const StyleBox& Control::get_theme_style(std::string_view name) const {
  // An override that holds a null style falls through to the theme.
  if (const auto* s = find_override(style_overrides_, name); s && *s) return **s;
  return Theme::default_theme()->style(theme_type(), name);
}

Color Control::get_theme_color(std::string_view name) const {
  if (const auto* c = find_override(color_overrides_, name)) return *c;
  return Theme::default_theme()->color(theme_type(), name);
}

float Control::get_theme_constant(std::string_view name) const {
  if (const auto* v = find_override(constant_overrides_, name)) return *v;
  return Theme::default_theme()->constant(theme_type(), name);
}

int Control::get_theme_font_size(std::string_view name) const {
  if (const auto* v = find_override(font_size_overrides_, name)) return *v;
  return Theme::default_theme()->default_font_size;
}

Font& Control::get_theme_font() const { return *Theme::default_theme()->font; }

void Control::grab_focus() {
  if (focus_mode == FocusMode::None) return;
  if (UiRoot* u = ui()) u->set_focus(this);
}

void Control::release_focus() {
  UiRoot* u = ui();
  // Checks the owner first, so that a control cannot drop the focus of another one.
  if (u && u->focus_owner() == this) u->set_focus(nullptr);
}

bool Control::has_focus() const {
  UiRoot* u = ui();
  return u && u->focus_owner() == this;
}

bool Control::is_hovered() const {
  UiRoot* u = ui();
  return u && u->hovered() == this;
}

void Control::accept_event() {
  if (UiRoot* u = ui()) u->accept_event();
}

void Control::set_drag_preview(std::unique_ptr<Control> preview) {
  if (UiRoot* u = ui()) u->set_drag_preview(std::move(preview));
}

UiRoot* Control::ui() const {
  SceneTree* t = tree();
  // The cast is unchecked, so only UiRoot nodes may join this group.
  return t ? static_cast<UiRoot*>(t->first_node_in_group(UiRoot::GROUP)) : nullptr;
}

Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

std::vector<Control*> Control::child_controls(bool visible_only) const {
  std::vector<Control*> out;
  for (const auto& n : children()) {
    auto* c = dynamic_cast<Control*>(n.get());
    // Popups are skipped even when hidden controls are asked for, as they are not laid out within
    // their parent.
    if (!c || c->popup_ || (visible_only && !c->visible())) continue;
    out.push_back(c);
  }
  return out;
}

void Control::apply_anchors(Vec2 ps) {
  // The real parent size is known only now, so a position set earlier becomes offsets here, before
  // the edges are computed from them.
  if (pending_position_) offsets_for_rect(ps);
  pending_position_ = false;
  float edge[4];
  // Indices 0 and 2 are horizontal and use the width; 1 and 3 are vertical and use the height.
  for (int i = 0; i < 4; ++i) edge[i] = anchors_[i] * ps[i % 2] + offsets_[i];
  Vec2 min = get_combined_minimum_size();
  const GrowDirection grow[2] = {grow_horizontal, grow_vertical};
  for (int axis = 0; axis < 2; ++axis) {
    float& lo = edge[axis];
    float& hi = edge[axis + 2];
    // Too small for the minimum, so the grow direction picks which edge moves. Edges 100 and 120
    // with a minimum of 50 become 100 to 150 for End, 70 to 120 for Begin and 85 to 135 for Both.
    if (hi - lo >= min[axis]) continue;
    switch (grow[axis]) {
      case GrowDirection::End: hi = lo + min[axis]; break;
      case GrowDirection::Begin: lo = hi - min[axis]; break;
      case GrowDirection::Both: {
        float c = 0.5f * (lo + hi);
        lo = c - 0.5f * min[axis];
        hi = lo + min[axis];
        break;
      }
    }
  }
  set_rect_in_parent({{edge[0], edge[1]}, {edge[2] - edge[0], edge[3] - edge[1]}});
}

// Leaves the anchors and offsets alone. A pure move returns early, so resized and note_resize
// follow only a change of size.
void Control::set_rect_in_parent(const Rect2& r) {
  placed_ = true;
  pos_ = r.position;
  if (r.size == size_) return;
  size_ = r.size;
  if (UiRoot* u = ui()) u->note_resize();
  resized.emit();
}

void Control::sort_children() {
  for (Control* c : child_controls()) c->apply_anchors(size_);
}

void Control::layout_tree() {
  // Children need their final size before their own children can be placed against it, so parents
  // go first.
  sort_children();
  for (Control* c : child_controls()) c->layout_tree();
}

void Control::fit_child_in_rect(Control* child, const Rect2& r) const {
  Vec2 min = child->get_combined_minimum_size();
  Rect2 out = r;
  const int flags[2] = {child->size_flags_horizontal, child->size_flags_vertical};
  for (int axis = 0; axis < 2; ++axis) {
    // Fill keeps the whole room on this axis, and it wins over the shrink flags if both are set.
    if (flags[axis] & SizeFlags::Fill) continue;
    // Capped at the room given, so the slack is never negative. A minimum of 31 in a room of 100
    // leaves 69, and ShrinkCenter moves the child by 34; with no shrink flag it stays at the
    // start.
    float len = std::min(min[axis], r.size[axis]);
    float slack = r.size[axis] - len;
    if (flags[axis] & SizeFlags::ShrinkCenter) out.position[axis] += std::floor(0.5f * slack);
    else if (flags[axis] & SizeFlags::ShrinkEnd) out.position[axis] += slack;
    out.size[axis] = len;
  }
  child->set_rect_in_parent(out);
}

void Control::_on_visibility_changed() {
  // Tests the whole chain of ancestors, so a control hidden by its parent also gives up the focus
  // when it is notified.
  if (!is_visible_in_tree()) {
    release_focus();
  } else if (UiRoot* u = ui()) {
    u->note_shown();
  }
}

}  // namespace eng
