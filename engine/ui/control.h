#pragma once
// The interface's base node: a rectangle placed by anchors and offsets in its parent (or laid
// out by a container), with a minimum size, size flags, grow direction, clipping, a mouse
// filter, focus, a tooltip, theme overrides and custom drawing. Sizes are computed on the CPU
// by UiRoot's layout pass, so they are the same with or without a window.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect2.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"

namespace eng {

class UiRoot;

enum class MouseFilter { Stop, Pass, Ignore };
enum class FocusMode { None, Click, All };
enum class GrowDirection { Begin, End, Both };

// Size flags: how a container places a child in the room it gives it.
struct SizeFlags {
  static constexpr int ShrinkBegin = 0;
  static constexpr int Fill = 1;
  static constexpr int Expand = 2;
  static constexpr int ExpandFill = 3;
  static constexpr int ShrinkCenter = 4;
  static constexpr int ShrinkEnd = 8;
};

enum class LayoutPreset {
  TopLeft, TopRight, BottomLeft, BottomRight, CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
  LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide, FullRect,
};

class Control : public Node {
 public:
  explicit Control(std::string name = "Control");
  ~Control() override;

  // Type name for theme lookups ("Button", "Label", ...).
  virtual std::string_view theme_type() const { return "Control"; }

  // Anchors are fractions of the parent's size; offsets are pixels from them.
  float anchor(Side s) const { return anchors_[size_t(s)]; }
  void set_anchor(Side s, float v) { anchors_[size_t(s)] = v; }
  float offset(Side s) const { return offsets_[size_t(s)]; }
  void set_offset(Side s, float v) {
    offsets_[size_t(s)] = v;
    pending_position_ = false;
  }
  void set_anchors_preset(LayoutPreset p);
  // Anchors of the preset and offsets that keep the current size, margin px from the edges.
  void set_anchors_and_offsets_preset(LayoutPreset p, float margin = 0.0f);

  // Rectangle in the parent control (the canvas for a root control or a popup), as of the
  // last layout or set_position / set_size.
  Vec2 position() const { return pos_; }
  Vec2 size() const { return size_; }
  Rect2 rect() const { return {pos_, size_}; }
  Vec2 global_position() const;
  Rect2 global_rect() const { return {global_position(), size_}; }
  // Moves or resizes by changing the offsets (anchors stay); a size is never below the minimum.
  // A position set before the control is first placed (its parent's size still unknown) is
  // turned into offsets at that first placement, so it means the same as one set after.
  void set_position(Vec2 p);
  void set_size(Vec2 s);
  void set_global_position(Vec2 p);
  // Shrinks to the minimum size.
  void reset_size() { set_size({0.0f, 0.0f}); }

  Vec2 custom_minimum_size() const { return custom_min_; }
  void set_custom_minimum_size(Vec2 s) { custom_min_ = s; }
  // Larger of the custom minimum and what the content needs.
  Vec2 get_combined_minimum_size() const;
  virtual Vec2 get_minimum_size() const { return {0.0f, 0.0f}; }

  int size_flags_horizontal = SizeFlags::Fill;
  int size_flags_vertical = SizeFlags::Fill;
  float size_flags_stretch_ratio = 1.0f;
  GrowDirection grow_horizontal = GrowDirection::End;
  GrowDirection grow_vertical = GrowDirection::End;
  bool clip_contents = false;
  MouseFilter mouse_filter = MouseFilter::Stop;
  FocusMode focus_mode = FocusMode::None;
  std::string tooltip_text;
  // Multiplies the colours of this control and its children.
  Color modulate{1, 1, 1, 1};

  // Theme overrides, by item name; lookups fall back to the theme.
  void add_theme_style_override(std::string_view name, StyleBoxRef s);
  void add_theme_color_override(std::string_view name, Color c);
  void add_theme_constant_override(std::string_view name, float v);
  void add_theme_font_size_override(std::string_view name, int size);
  void remove_theme_style_override(std::string_view name);
  bool has_theme_style_override(std::string_view name) const;
  const StyleBox& get_theme_style(std::string_view name) const;
  Color get_theme_color(std::string_view name) const;
  float get_theme_constant(std::string_view name) const;
  // The theme's default size when there is no override of that name.
  int get_theme_font_size(std::string_view name = "font_size") const;
  Font& get_theme_font() const;

  // Focus; controls with FocusMode::None never take it.
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  bool is_hovered() const;

  // Drawing in local coordinates: _draw first, then the draw signal for custom drawing.
  virtual void _draw(DrawList& list) { (void)list; }
  Signal<DrawList&> draw;

  // Pointer and key events in local coordinates. Return true (or call accept_event from a
  // gui_input listener) to consume.
  virtual bool _gui_input(const InputEvent& e) { (void)e; return false; }
  Signal<const InputEvent&> gui_input;
  void accept_event();
  virtual bool has_point(Vec2 local) const { return Rect2({0, 0}, size_).has_point(local); }

  // Drag and drop: a source answers non-nil drag data; a target accepts and takes drops.
  std::function<Variant(Vec2)> get_drag_data;
  std::function<bool(Vec2, const Variant&)> can_drop_data;
  std::function<void(Vec2, const Variant&)> drop_data;
  // Only during get_drag_data: the control drawn under the pointer while dragging.
  void set_drag_preview(std::unique_ptr<Control> preview);

  Signal<> resized;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> focus_entered;
  Signal<> focus_exited;

  UiRoot* ui() const;
  Control* parent_control() const;
  // Popups are placed in canvas coordinates and drawn above every layer.
  bool is_popup() const { return popup_; }
  // Visible child controls in tree order (popups excluded).
  std::vector<Control*> child_controls(bool visible_only = true) const;

  // Layout pass: places this control's children, then theirs. Called by UiRoot.
  void layout_tree();
  // Places this control by its anchors and offsets inside a parent of the given size.
  void apply_anchors(Vec2 parent_size);
  // Sets the rectangle a container chose.
  void set_rect_in_parent(const Rect2& r);

 protected:
  // Default: children by their anchors. Containers arrange them instead.
  virtual void sort_children();
  // Places a child in r following its size flags.
  void fit_child_in_rect(Control* child, const Rect2& r) const;
  void _on_visibility_changed() override;
  Vec2 parent_size() const;
  bool popup_ = false;

 private:
  template <typename T>
  const T* find_override(const std::map<std::string, T, std::less<>>& m, std::string_view name) const {
    auto it = m.find(name);
    return it != m.end() ? &it->second : nullptr;
  }

  float anchors_[4] = {0, 0, 0, 0};
  float offsets_[4] = {0, 0, 0, 0};
  // Offsets that keep the rectangle (pos_, size_) in a parent of size ps.
  void offsets_for_rect(Vec2 ps);

  Vec2 pos_{0.0f};
  Vec2 size_{0.0f};
  bool placed_ = false;
  bool pending_position_ = false;
  Vec2 custom_min_{0.0f};
  std::map<std::string, StyleBoxRef, std::less<>> style_overrides_;
  std::map<std::string, Color, std::less<>> color_overrides_;
  std::map<std::string, float, std::less<>> constant_overrides_;
  std::map<std::string, int, std::less<>> font_size_overrides_;
};

}  // namespace eng
