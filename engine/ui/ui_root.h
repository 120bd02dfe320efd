#pragma once
// Runs the interface of one scene tree: lays every control out on the logical canvas, takes
// the tree's input as its oldest input node (so nodes' own _input comes first, as touch hooks
// do, then the controls hit-tested from the top layer down, then unhandled input), keeps
// focus, hover, popups, tooltips and drag and drop, scales the canvas to the window and
// builds the frame's draw list. Add one to the tree's root before any other input node.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/control.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/popup.h"

namespace eng {

class UiRoot : public Node {
 public:
  static constexpr const char* GROUP = "ui_root";
  static Vec2 base_size() { return {1280.0f, 720.0f}; }
  // Pointer travel with a button held that starts a drag.
  static constexpr float DRAG_THRESHOLD = 10.0f;

  UiRoot();
  ~UiRoot() override;

  // The logical canvas is stretched to the window keeping its aspect; the shorter side fits
  // and the visible canvas grows on the longer one.
  void set_window_size(Vec2i size);
  Vec2i window_size() const { return window_size_; }
  float canvas_scale() const { return scale_; }
  Vec2 visible_size() const { return visible_; }
  Vec2 window_to_canvas(Vec2 p) const { return p / scale_; }
  Vec2 canvas_to_window(Vec2 p) const { return p * scale_; }

  // Places every control; also run each frame from the tree's processing. A pass that
  // resized something runs again (up to three passes), so that sizes that depend on a width
  // (wrapped text) settle within one call.
  void layout();
  void note_resize() { ++resizes_; }
  // A control was shown since the last layout: the next frame's drawing lays out first, so
  // nothing is ever drawn where it stood before it had its place.
  void note_shown() { shown_since_layout_ = true; }

  // The interface's stage of the tree's input, for an event in window pixels: converts it to
  // canvas units, shows it to the touch hooks (which never consume) and offers it to the
  // controls. Nodes after this stage see the event as the platform sent it.
  bool _input(const InputEvent& window_event) override;
  // The controls' part alone, for an event already in canvas units; true when consumed.
  bool gui_input(const InputEvent& e);
  using TouchHook = std::function<void(const InputEvent&)>;
  void add_touch_hook(TouchHook hook) { touch_hooks_.push_back(std::move(hook)); }
  // The topmost control under a canvas point that does not ignore the mouse.
  Control* control_at(Vec2 canvas_pos) const;

  Control* focus_owner() const { return focus_.get(); }
  void set_focus(Control* c);
  Control* hovered() const { return hover_.get(); }
  void accept_event() { handled_ = true; }

  bool is_dragging() const { return dragging_; }
  const Variant& drag_data() const { return drag_data_; }
  Control* drag_preview() const { return preview_.get(); }
  void set_drag_preview(std::unique_ptr<Control> preview);

  void open_popup(Popup* popup);
  void close_popup(Control* popup);
  Popup* top_popup() const;

  float tooltip_delay = 0.5f;
  bool tooltip_visible() const { return tooltip_shown_; }
  const std::string& tooltip_text() const { return tooltip_; }

  // The frame: layers in order, then open popups, the tooltip and the drag preview.
  void build_draw_list(DrawList& list);

  // A control leaving the tree drops out of focus, hover, capture and popups.
  void forget(Control* c);

  void _enter_tree() override;
  void _process(double delta) override;

 private:
  std::vector<Control*> root_controls() const;
  Control* find_at(Control* c, Vec2 p) const;
  bool propagate(Control* target, const InputEvent& e);
  bool mouse_button(const InputEvent& e);
  bool mouse_motion(const InputEvent& e);
  void update_hover(Control* c);
  void start_drag();
  void finish_drag(Vec2 pos);
  Control* tooltip_owner() const;
  void draw_control(Control* c, DrawList& list, Color parent_modulate);
  void draw_tooltip(DrawList& list);

  Vec2i window_size_{1280, 720};
  float scale_ = 1.0f;
  Vec2 visible_{1280.0f, 720.0f};
  std::vector<TouchHook> touch_hooks_;
  Ref<Control> focus_;
  Ref<Control> hover_;
  Ref<Control> capture_;  // receives motion and the release after a press on it
  MouseButton capture_button_ = MouseButton::None;
  MouseButton swallow_release_ = MouseButton::None;  // release of a press a popup took
  Vec2 press_pos_{0.0f};
  Vec2 mouse_{0.0f};
  bool handled_ = false;
  uint64_t resizes_ = 0;
  bool shown_since_layout_ = false;
  std::vector<Ref<Popup>> popups_;
  bool dragging_ = false;
  Variant drag_data_;
  std::unique_ptr<Control> preview_;
  float tooltip_time_ = 0.0f;
  bool tooltip_shown_ = false;
  std::string tooltip_;
  Vec2 tooltip_pos_{0.0f};
};

}  // namespace eng
