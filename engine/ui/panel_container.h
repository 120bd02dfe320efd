#pragma once
// A panel ("panel" style box) that holds its children inside the style's content margins.
#include "engine/ui/container.h"

namespace eng {

class PanelContainer : public Container {
 public:
  explicit PanelContainer(std::string name = "PanelContainer") : Container(std::move(name)) {
    mouse_filter = MouseFilter::Stop;
  }
  std::string_view theme_type() const override { return "PanelContainer"; }
  Vec2 get_minimum_size() const override;
  void _draw(DrawList& list) override;

 protected:
  void sort_children() override;
};

}  // namespace eng
