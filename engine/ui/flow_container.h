#pragma once
// Children left to right at their minimum sizes, wrapping to a new line when the row is full.
#include "engine/ui/container.h"

namespace eng {

class FlowContainer : public Container {
 public:
  explicit FlowContainer(std::string name = "FlowContainer") : Container(std::move(name)) {}
  std::string_view theme_type() const override { return "FlowContainer"; }
  // Width of the widest child; height of the lines at the current width.
  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  // Places (or only measures, when place is false) the children; returns the total height.
  float flow(bool place) const;
};

}  // namespace eng
