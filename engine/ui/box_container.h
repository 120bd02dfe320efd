#pragma once
// A row or column of children with a gap between them; children that expand share the room
// left over in proportion to their stretch ratios.
#include "engine/ui/container.h"

namespace eng {

class BoxContainer : public Container {
 public:
  enum class Alignment { Begin, Center, End };

  BoxContainer(bool vertical, std::string name) : Container(std::move(name)), vertical_(vertical) {}
  std::string_view theme_type() const override { return "BoxContainer"; }
  bool vertical() const { return vertical_; }
  Alignment alignment = Alignment::Begin;
  // Gap between children ("separation").
  float separation() const { return get_theme_constant("separation"); }
  void set_separation(float s) { add_theme_constant_override("separation", s); }

  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  bool vertical_;
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

}  // namespace eng
