#pragma once
// Base of the controls that arrange their children; the mouse passes through by default.
#include "engine/ui/control.h"

namespace eng {

class Container : public Control {
 public:
  explicit Container(std::string name = "Container") : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }
  std::string_view theme_type() const override { return "Container"; }

 protected:
  // The largest minimum size among the visible children.
  Vec2 largest_child_minimum() const;
};

}  // namespace eng
