#pragma once
// Keeps each child at its minimum size in the middle.
#include "engine/ui/container.h"

namespace eng {

class CenterContainer : public Container {
 public:
  explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
  std::string_view theme_type() const override { return "CenterContainer"; }
  Vec2 get_minimum_size() const override { return largest_child_minimum(); }

 protected:
  void sort_children() override;
};

}  // namespace eng
