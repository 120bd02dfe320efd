#pragma once
// Holds its children inside margins ("margin_left", "margin_top", "margin_right", "margin_bottom").
#include "engine/ui/container.h"

namespace eng {

class MarginContainer : public Container {
 public:
  explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
  std::string_view theme_type() const override { return "MarginContainer"; }
  void set_margins(float left, float top, float right, float bottom);
  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  Rect2 inner() const;
};

}  // namespace eng
