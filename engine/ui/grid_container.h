#pragma once
// Children in rows of a fixed number of columns; every column is as wide as its widest child
// and every row as high as its highest, and expanding columns or rows share the rest.
#include "engine/ui/container.h"

namespace eng {

class GridContainer : public Container {
 public:
  explicit GridContainer(int columns = 1, std::string name = "GridContainer")
      : Container(std::move(name)), columns_(columns < 1 ? 1 : columns) {}
  std::string_view theme_type() const override { return "GridContainer"; }
  int columns() const { return columns_; }
  void set_columns(int c) { columns_ = c < 1 ? 1 : c; }
  Vec2 get_minimum_size() const override;

 protected:
  void sort_children() override;

 private:
  struct Tracks {
    std::vector<float> col_w, row_h;
    std::vector<bool> col_expand, row_expand;
  };
  Tracks measure(const std::vector<Control*>& kids) const;
  int columns_;
};

}  // namespace eng
