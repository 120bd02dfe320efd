#pragma once
// A row of tabs, one current. Styles "tab_selected", "tab_unselected", "tab_hovered"; a click
// on a tab makes it current (tab_clicked, and tab_changed when it changed).
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace eng {

class TabBar : public Control {
 public:
  explicit TabBar(std::string name = "TabBar");
  std::string_view theme_type() const override { return "TabBar"; }

  void add_tab(std::string title) { titles_.push_back(std::move(title)); }
  size_t tab_count() const { return titles_.size(); }
  const std::string& tab_title(size_t i) const { return titles_.at(i); }
  void set_tab_title(size_t i, std::string title) { titles_.at(i) = std::move(title); }
  int current_tab() const { return current_; }
  // Clamped to the tabs; sends tab_changed when the tab changes.
  void set_current_tab(int i);
  int font_size() const { return get_theme_font_size("font_size"); }
  void set_font_size(int s) { add_theme_font_size_override("font_size", s); }
  // Rectangle of tab i in the bar.
  Rect2 tab_rect(size_t i) const;
  int tab_at(Vec2 local) const;

  Signal<int> tab_changed;
  Signal<int> tab_clicked;

  Vec2 get_minimum_size() const override;
  bool _gui_input(const InputEvent& e) override;
  void _draw(DrawList& list) override;

 private:
  const StyleBox& tab_style(size_t i, int hovered) const;
  Vec2 tab_size(size_t i) const;
  std::vector<std::string> titles_;
  int current_ = 0;
  int hover_ = -1;
};

}  // namespace eng
