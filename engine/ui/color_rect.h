/*
 * Fills the control's current rectangle with a single colour, starting at its local origin.
 */
#pragma once
// A rectangle of one colour.
#include "engine/ui/control.h"

namespace eng {

class ColorRect : public Control {
 public:
  explicit ColorRect(Color c = {1, 1, 1, 1}, std::string name = "ColorRect") : Control(std::move(name)), color(c) {}
  std::string_view theme_type() const override { return "ColorRect"; }
  Color color;
  // An alpha of zero or an empty size adds nothing to the list.
  void _draw(DrawList& list) override { list.add_rect({{0, 0}, size()}, color); }
};

}  // namespace eng
