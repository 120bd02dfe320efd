#pragma once
// A bar filled from the left in proportion to its value between min and max: the "background"
// style box under the "fill" style box, whose width follows the ratio. No text of its own.
#include "engine/ui/control.h"

namespace eng {

class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string name = "ProgressBar") : Control(std::move(name)) {}
  std::string_view theme_type() const override { return "ProgressBar"; }

  double min_value = 0.0;
  double max_value = 100.0;
  double value() const { return value_; }
  // Kept within min and max.
  void set_value(double v);
  // Share of the range that is filled, 0 to 1 (0 for an empty range).
  double ratio() const;
  // The fill's rectangle at the current size; empty width at the minimum.
  Rect2 fill_rect() const;

  Vec2 get_minimum_size() const override;
  void _draw(DrawList& list) override;

 private:
  double value_ = 0.0;
};

}  // namespace eng
