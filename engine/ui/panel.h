#pragma once
// A plain box drawn with its "panel" style; it stops the mouse.
#include "engine/ui/control.h"

namespace eng {

class Panel : public Control {
 public:
  explicit Panel(std::string name = "Panel") : Control(std::move(name)) {}
  std::string_view theme_type() const override { return "Panel"; }
  void _draw(DrawList& list) override { list.add_style_box({{0, 0}, size()}, get_theme_style("panel")); }
};

}  // namespace eng
