#pragma once
// A control that opens above every layer at a canvas position and starts hidden. A click
// beside it, or Esc, closes it.
#include "engine/ui/control.h"

namespace eng {

class Popup : public Control {
 public:
  explicit Popup(std::string name = "Popup");

  // Opens with its top-left corner at a canvas point, at its current size (never below the
  // minimum).
  void popup(Vec2 canvas_pos);
  // Opens at its minimum size in the middle of the visible canvas.
  void popup_centered();

  // A click beside an exclusive popup is swallowed without closing it.
  bool exclusive = false;
  Signal<> popup_hide;

  // Children fill the popup, which is as large as the largest needs.
  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;
  void _on_visibility_changed() override;
};

}  // namespace eng
