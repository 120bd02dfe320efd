#pragma once
// A clipped view of one taller child that scrolls vertically (wheel, or scroll_vertical); the
// child is as wide as the view, less the scroll bar while the bar shows.
#include "engine/ui/container.h"

namespace eng {

class ScrollContainer : public Container {
 public:
  explicit ScrollContainer(std::string name = "ScrollContainer");
  std::string_view theme_type() const override { return "ScrollContainer"; }

  float scroll_vertical() const { return scroll_; }
  void set_scroll_vertical(float v);
  float max_scroll() const;
  bool scroll_bar_visible() const;
  // Wheel step in pixels per notch.
  float scroll_step = 40.0f;

  // As wide as the widest child needs, no height of its own: the view scrolls.
  Vec2 get_minimum_size() const override;
  bool _gui_input(const InputEvent& e) override;
  void _draw(DrawList& list) override;

 protected:
  void sort_children() override;

 private:
  float content_height() const;
  float scroll_ = 0.0f;
};

}  // namespace eng
