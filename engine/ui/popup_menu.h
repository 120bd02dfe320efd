#pragma once
// A popup list of items and separators; a separator may carry a title. Releasing the pointer
// on an item sends id_pressed and index_pressed and closes the menu. Theme items:
// "font_size", "v_separation" (gap between items), "item_start_padding", "item_end_padding",
// "separator_height", styles "panel" and "hover".
#include <string>
#include <vector>

#include "engine/ui/popup.h"

namespace eng {

class PopupMenu : public Popup {
 public:
  explicit PopupMenu(std::string name = "PopupMenu");
  std::string_view theme_type() const override { return "PopupMenu"; }

  void add_item(std::string text, int id = -1);
  void add_separator(std::string title = "");
  // Also shrinks the menu, so that a menu filled again is as large as its new items need.
  void clear();
  size_t item_count() const { return items_.size(); }
  const std::string& item_text(size_t i) const { return items_.at(i).text; }
  int item_id(size_t i) const { return items_.at(i).id; }
  bool is_item_separator(size_t i) const { return items_.at(i).separator; }
  void set_item_disabled(size_t i, bool d) { items_.at(i).disabled = d; }
  int font_size() const { return get_theme_font_size("font_size"); }
  void set_font_size(int s) { add_theme_font_size_override("font_size", s); }
  // Rectangle of item i in the menu.
  Rect2 item_rect(size_t i) const;
  int item_at(Vec2 local) const;
  int hovered_item() const { return hover_; }

  Signal<int> id_pressed;
  Signal<int> index_pressed;

  Vec2 get_minimum_size() const override;
  bool _gui_input(const InputEvent& e) override;
  void _draw(DrawList& list) override;

 private:
  struct Item {
    std::string text;
    int id;
    bool separator;
    bool disabled = false;
  };
  float item_height(const Item& it) const;
  std::vector<Item> items_;
  int hover_ = -1;
};

}  // namespace eng
