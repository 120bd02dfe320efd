/*
 * Turns the tree's events and ticks into calls on controls, and the controls into a draw list.
 * Layout, hit testing and drawing each gather the root controls afresh and sort them by layer; hit
 * testing walks that order backwards, so what is painted last is hit first. Input passes from
 * _input through gui_input to the mouse handlers, and propagate then climbs from the target
 * towards its root. Hover, capture, focus and the popup stack are Refs shared by these paths,
 * because a handler may destroy a control in the middle of an event.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>

#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/text_layout.h"

namespace eng {

namespace {
constexpr int kTooltipFontSize = 14;
const Vec2 kTooltipOffset{12.0f, 18.0f};

// The layer is that of the nearest enclosing CanvasLayer, or 0 without one; a nested layer
// replaces the outer number and does not add to it.
struct Rooted {
  int layer;
  Control* control;
};

// Each branch ends at its first Control: what lies below is reached through child_controls, so no
// nested control is listed as a root.
void collect_roots(Node* n, int layer, std::vector<Rooted>& out) {
  for (const auto& child : n->children()) {
    Node* c = child.get();
    // A hidden node of any kind hides the interface under it.
    if (!c->visible()) continue;
    if (auto* cl = dynamic_cast<CanvasLayer*>(c)) {
      collect_roots(cl, cl->layer(), out);
    } else if (auto* ctl = dynamic_cast<Control*>(c)) {
      // Popups are laid out, hit and drawn from popups_, so listing them here would handle them
      // twice.
      if (!ctl->is_popup()) out.push_back({layer, ctl});
    } else if (!dynamic_cast<Node3D*>(c)) {
      // The 3D world holds no interface; skipping it keeps the walk to the HUD's size.
      collect_roots(c, layer, out);
    }
  }
}

// Only position becomes local; relative stays a plain canvas distance. A click at (110, 60) on a
// control at (100, 50) arrives as (10, 10).
InputEvent localised(const InputEvent& e, const Control* c) {
  InputEvent l = e;
  l.position = e.position - c->global_position();
  return l;
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

UiRoot::UiRoot() : Node("UiRoot") { set_process_mode(ProcessMode::Always); }
UiRoot::~UiRoot() = default;

void UiRoot::_enter_tree() {
  add_to_group(GROUP);
  set_process(true);
  set_process_input(true);
}

void UiRoot::set_window_size(Vec2i size) {
  // At least one pixel each way, so scale_ stays above zero for the divisions by it.
  window_size_ = glm::max(size, Vec2i(1));
  Vec2 w(window_size_);
  // A 1600 x 720 window gives min(1.25, 1.0) = 1.0 and a visible canvas of 1600 x 720; 1920 x 1080
  // gives 1.5 and 1280 x 720.
  scale_ = std::min(w.x / base_size().x, w.y / base_size().y);
  visible_ = w / scale_;
}

std::vector<Control*> UiRoot::root_controls() const {
  std::vector<Rooted> roots;
  if (tree()) collect_roots(tree()->root(), 0, roots);
  // The sort must be stable: roots on the same layer keep their tree order, which decides who is
  // drawn on top.
  std::stable_sort(roots.begin(), roots.end(), [](const Rooted& a, const Rooted& b) { return a.layer < b.layer; });
  std::vector<Control*> out;
  for (const auto& r : roots) out.push_back(r.control);
  return out;
}

void UiRoot::layout() {
  // Cleared before the work, so that a control shown while laying out raises it again and
  // build_draw_list runs another layout.
  shown_since_layout_ = false;
  constexpr int kMaxPasses = 3;
  auto roots = root_controls();
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    uint64_t before = resizes_;
    for (Control* c : roots) {
      if (!c->visible()) continue;
      c->apply_anchors(visible_);
      c->layout_tree();
    }
    for (const auto& p : popups_) {
      if (Control* c = p.get()) {
        c->apply_anchors(visible_);
        c->layout_tree();
      }
    }
    // An unchanged counter means that no control reported a resize in this pass, so the sizes have
    // settled.
    if (resizes_ == before) break;
  }
}

void UiRoot::_process(double delta) {
  layout();
  Control* owner = tooltip_owner();
  // The wait starts over while a button holds a control or a drag is under way, so no tooltip
  // appears in the middle of a press.
  if (!owner || capture_ || dragging_) {
    tooltip_shown_ = false;
    tooltip_time_ = 0.0f;
    return;
  }
  tooltip_time_ += float(delta);
  if (!tooltip_shown_ && tooltip_time_ >= tooltip_delay) {
    tooltip_shown_ = true;
    // Text and position are copied once, at the moment of showing; the tooltip then stays put
    // while the pointer moves within the same control.
    tooltip_ = owner->tooltip_text;
    tooltip_pos_ = mouse_ + kTooltipOffset;
  }
}

// The nearest control with a text wins, starting from the hovered one, so a plain child shows its
// parent's tooltip. The climb ends at a popup.
Control* UiRoot::tooltip_owner() const {
  for (Control* c = hover_.get(); c; c = c->is_popup() ? nullptr : c->parent_control()) {
    if (!c->tooltip_text.empty()) return c;
  }
  return nullptr;
}

Control* UiRoot::find_at(Control* c, Vec2 p) const {
  if (!c->visible()) return nullptr;
  Vec2 local = p - c->global_position();
  // Only a clipping control cuts off its subtree here; without clipping, children that stick out
  // of their parent can still be hit.
  if (c->clip_contents && !c->has_point(local)) return nullptr;
  auto kids = c->child_controls();
  // Children are drawn after their parent and in order, so the last child is tried first and the
  // control itself last. A control that ignores the mouse can still have children that are hit.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (Control* hit = find_at(*it, p)) return hit;
  }
  if (c->mouse_filter != MouseFilter::Ignore && c->has_point(local)) return c;
  return nullptr;
}

Control* UiRoot::control_at(Vec2 p) const {
  for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) {
    if (Control* c = it->get()) {
      if (Control* hit = find_at(c, p)) return hit;
    }
  }
  auto roots = root_controls();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (Control* hit = find_at(*it, p)) return hit;
  }
  return nullptr;
}

void UiRoot::set_focus(Control* c) {
  Control* old = focus_.get();
  if (old == c) return;
  // Stored before the signals go out, so handlers that ask for focus_owner already get the new
  // one.
  focus_ = Ref<Control>(c);
  if (old) old->focus_exited.emit();
  if (c) c->focus_entered.emit();
}

void UiRoot::set_drag_preview(std::unique_ptr<Control> preview) { preview_ = std::move(preview); }

void UiRoot::open_popup(Popup* popup) {
  // Taking out an earlier entry first keeps each popup in the stack once and moves a reopened one
  // to the top.
  close_popup(popup);
  popups_.emplace_back(popup);
}

void UiRoot::close_popup(Control* popup) {
  std::erase_if(popups_, [&](const Ref<Popup>& r) { return !r.valid() || r.get() == popup; });
}

Popup* UiRoot::top_popup() const {
  for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) {
    if (Popup* c = it->get()) return c;
  }
  return nullptr;
}

void UiRoot::forget(Control* c) {
  // Focus goes through set_focus so that focus_exited is emitted; hover and capture are dropped
  // without a signal.
  if (focus_.get() == c) set_focus(nullptr);
  if (hover_.get() == c) hover_ = {};
  if (capture_.get() == c) capture_ = {};
  close_popup(c);
}

bool UiRoot::_input(const InputEvent& window_event) {
  InputEvent e = window_event;
  e.position = window_to_canvas(window_event.position);
  // Distances scale like positions: 30 window pixels at scale 1.5 are 20 canvas units.
  e.relative = window_event.relative / scale_;
  for (const auto& hook : touch_hooks_) hook(e);
  return gui_input(e);
}

// Offers the event to the target and then to its ancestors until one handles it, a Stop control
// ends the climb or a popup's edge is reached. At each control the signal's listeners come before
// _gui_input.
bool UiRoot::propagate(Control* target, const InputEvent& e) {
  handled_ = false;
  // Wheel steps go on past stopping controls to a parent that scrolls, but still do not
  // reach the world when a stopping control was under the pointer.
  bool wheel = e.type == InputEvent::Type::MouseButton &&
               (e.button == MouseButton::WheelUp || e.button == MouseButton::WheelDown);
  bool stopped = false;
  for (Control* c = target; c;) {
    Ref<Control> keep(c);
    if (c->mouse_filter != MouseFilter::Ignore) {
      InputEvent local = localised(e, c);
      c->gui_input.emit(local);
      // Listeners consume through accept_event, which sets handled_; after that _gui_input is
      // skipped. Its return value replaces handled_. The Ref shows whether a listener destroyed
      // the control.
      if (!handled_ && keep.valid()) handled_ = c->_gui_input(local);
    }
    if (handled_) return true;
    if (!keep.valid()) return false;
    if (c->mouse_filter == MouseFilter::Stop) {
      if (!wheel) return true;
      stopped = true;
    }
    c = c->is_popup() ? nullptr : c->parent_control();
  }
  return stopped;
}

bool UiRoot::gui_input(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Key: {
      // Escape goes to the top popup before the focused control can see it. Other keys go to the
      // focus owner alone and do not climb to its parents.
      Popup* popup = top_popup();
      if (popup && e.pressed && e.keycode == Key::Escape) {
        popup->hide();
        return true;
      }
      Control* f = focus_.get();
      if (!f || !f->is_visible_in_tree()) return false;
      handled_ = false;
      f->gui_input.emit(e);
      // A listener may have moved the focus or removed the control, so f is called only while it
      // still holds the focus.
      if (!handled_ && focus_.get() == f) handled_ = f->_gui_input(e);
      return handled_;
    }
    case InputEvent::Type::MouseButton:
      return mouse_button(e);
    case InputEvent::Type::MouseMotion:
      return mouse_motion(e);
    case InputEvent::Type::Touch:
    case InputEvent::Type::TouchDrag: {
      Control* target = control_at(e.position);
      return target && propagate(target, e);
    }
  }
  return false;
}

bool UiRoot::mouse_button(const InputEvent& e) {
  mouse_ = e.position;
  bool wheel = e.button == MouseButton::WheelUp || e.button == MouseButton::WheelDown;
  // Wheel steps go to whatever is under the pointer and leave capture, focus and the tooltip as
  // they are.
  if (wheel) {
    Control* target = control_at(e.position);
    return target && propagate(target, e);
  }
  if (e.pressed) {
    tooltip_shown_ = false;
    tooltip_time_ = 0.0f;
    if (Popup* popup = top_popup()) {
      if (!popup->global_rect().has_point(e.position)) {
        // A click beside a popup closes it (unless it is exclusive) and goes no further,
        // its release included.
        if (!popup->exclusive) popup->hide();
        swallow_release_ = e.button;
        return true;
      }
    }
    Control* target = control_at(e.position);
    if (!target) return false;
    if (target->focus_mode != FocusMode::None) target->grab_focus();
    // From here until the release, motion goes to this control even when the pointer leaves it.
    capture_ = Ref<Control>(target);
    capture_button_ = e.button;
    press_pos_ = e.position;
    return propagate(target, e);
  }
  // While dragging, the release of any button other than the wheel ends the drag.
  if (dragging_) {
    capture_ = {};
    finish_drag(e.position);
    return true;
  }
  if (swallow_release_ == e.button) {
    swallow_release_ = MouseButton::None;
    return true;
  }
  Control* target = control_at(e.position);
  // The release goes to the control that got the press, wherever the pointer is now. Another
  // button's release goes to the control under the pointer and leaves the capture in place.
  if (capture_ && capture_button_ == e.button) {
    target = capture_.get();
    capture_ = {};
  }
  return target && propagate(target, e);
}

bool UiRoot::mouse_motion(const InputEvent& e) {
  mouse_ = e.position;
  update_hover(control_at(e.position));
  if (dragging_) return true;
  // The distance is straight-line from the press: from (100, 100) to (106, 108) is exactly 10 and
  // starts a drag. If no control offers data, each later motion past the threshold asks again.
  if (capture_ && capture_button_ == MouseButton::Left && glm::length(e.position - press_pos_) >= DRAG_THRESHOLD) {
    start_drag();
    if (dragging_) return true;
  }
  Control* target = capture_ ? capture_.get() : hover_.get();
  return target && propagate(target, e);
}

void UiRoot::update_hover(Control* c) {
  Control* old = hover_.get();
  if (old == c) return;
  hover_ = Ref<Control>(c);
  tooltip_shown_ = false;
  tooltip_time_ = 0.0f;
  if (old) old->mouse_exited.emit();
  if (c) c->mouse_entered.emit();
}

void UiRoot::start_drag() {
  for (Control* c = capture_.get(); c; c = c->is_popup() ? nullptr : c->parent_control()) {
    if (c->get_drag_data) {
      // The control is asked about the point where the press began, not where the pointer has got
      // to since.
      Variant data = c->get_drag_data(press_pos_ - c->global_position());
      if (!data.is_nil()) {
        dragging_ = true;
        drag_data_ = std::move(data);
        break;
      }
    }
    if (c->mouse_filter == MouseFilter::Stop) break;
  }
  // A get_drag_data call may have set a preview and still returned nil, so the preview is dropped
  // with the attempt.
  if (!dragging_) {
    preview_.reset();
    return;
  }
  // The pressed control will not see its release: tell it the press was cancelled.
  InputEvent cancel = InputEvent::mouse_button(capture_button_, false, mouse_);
  cancel.canceled = true;
  Control* pressed = capture_.get();
  capture_ = {};
  propagate(pressed, cancel);
}

void UiRoot::finish_drag(Vec2 pos) {
  // The drag state is emptied before any callback runs, so drop_data already sees is_dragging as
  // false.
  Variant data = std::move(drag_data_);
  dragging_ = false;
  drag_data_ = {};
  preview_.reset();
  for (Control* c = control_at(pos); c; c = c->is_popup() ? nullptr : c->parent_control()) {
    Vec2 local = pos - c->global_position();
    // The first control that accepts takes the drop. A Stop control that refuses ends the search,
    // and the data is discarded.
    if (c->can_drop_data && c->can_drop_data(local, data)) {
      if (c->drop_data) c->drop_data(local, data);
      return;
    }
    if (c->mouse_filter == MouseFilter::Stop) return;
  }
}

void UiRoot::draw_control(Control* c, DrawList& list, Color parent_modulate) {
  if (!c->visible()) return;
  Color m = mul(parent_modulate, c->modulate);
  Rect2 r = c->global_rect();
  if (c->clip_contents) list.push_clip(r);
  // Origin and modulate are set anew for each control, since the one drawn before left its own.
  // Modulate multiplies down the tree: alpha 0.5 inside 0.5 draws at 0.25.
  list.set_origin(r.position);
  list.set_modulate(m);
  c->_draw(list);
  c->draw.emit(list);
  for (Control* child : c->child_controls()) draw_control(child, list, m);
  if (c->clip_contents) list.pop_clip();
}

void UiRoot::draw_tooltip(DrawList& list) {
  const Theme& theme = *Theme::default_theme();
  const StyleBox& panel = theme.style("TooltipPanel", "panel");
  TextLayout text(*theme.font, kTooltipFontSize, {{tooltip_, theme.color("TooltipLabel", "font_color")}}, 0.0f, 0.0f);
  Vec2 size = Vec2(text.width(), text.height()) + panel.minimum_size();
  // Keeps the box on the canvas: 200 wide at x 1200 on a 1280 canvas moves to 1080. The inner max
  // keeps the upper bound from going below zero when the box is larger than the canvas.
  Vec2 pos = glm::clamp(tooltip_pos_, Vec2(0.0f), glm::max(visible_ - size, Vec2(0.0f)));
  list.set_origin({0, 0});
  list.set_modulate({1, 1, 1, 1});
  list.add_style_box({pos, size}, panel);
  list.add_text(*theme.font, kTooltipFontSize, text, panel.content_rect({pos, size}), HAlign::Left);
}

void UiRoot::build_draw_list(DrawList& list) {
  if (shown_since_layout_) layout();
  list.clear();
  // One window pixel in canvas units: at scale 0.5 the least thickness is 2.
  list.set_min_thickness(1.0f / scale_);
  for (Control* c : root_controls()) draw_control(c, list, {1, 1, 1, 1});
  for (const auto& p : popups_) {
    if (Control* c = p.get()) draw_control(c, list, {1, 1, 1, 1});
  }
  if (tooltip_shown_ && !tooltip_.empty()) draw_tooltip(list);
  if (dragging_ && preview_) {
    // The preview is held here and not among the roots, so layout passes it by; it is sized and
    // centred on the pointer just before drawing.
    Vec2 size = preview_->get_combined_minimum_size();
    preview_->set_rect_in_parent({mouse_ - 0.5f * size, size});
    preview_->layout_tree();
    draw_control(preview_.get(), list, {1, 1, 1, 1});
  }
}

}  // namespace eng
