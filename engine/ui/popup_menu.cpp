#include "engine/ui/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_layout.h"

namespace eng {

PopupMenu::PopupMenu(std::string name) : Popup(std::move(name)) {}

void PopupMenu::add_item(std::string text, int id) {
  items_.push_back({std::move(text), id < 0 ? int(items_.size()) : id, false});
}

void PopupMenu::clear() {
  items_.clear();
  hover_ = -1;
  reset_size();
}

void PopupMenu::add_separator(std::string title) { items_.push_back({std::move(title), -1, true}); }

float PopupMenu::item_height(const Item& it) const {
  Font& f = get_theme_font();
  if (it.separator && it.text.empty()) return get_theme_constant("separator_height");
  return f.height(font_size()) + get_theme_constant("v_separation");
}

Rect2 PopupMenu::item_rect(size_t i) const {
  const StyleBox& panel = get_theme_style("panel");
  float y = panel.margin(Side::Top);
  for (size_t k = 0; k < i; ++k) y += item_height(items_[k]);
  float w = size().x - panel.minimum_size().x;
  return {panel.margin(Side::Left), y, w, item_height(items_.at(i))};
}

int PopupMenu::item_at(Vec2 local) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (item_rect(i).has_point(local)) return int(i);
  }
  return -1;
}

Vec2 PopupMenu::get_minimum_size() const {
  Font& f = get_theme_font();
  float pad = get_theme_constant("item_start_padding") + get_theme_constant("item_end_padding");
  Vec2 m(0.0f);
  for (const auto& it : items_) {
    m.x = std::max(m.x, f.string_size(it.text, font_size()).x + pad);
    m.y += item_height(it);
  }
  return m + get_theme_style("panel").minimum_size();
}

bool PopupMenu::_gui_input(const InputEvent& e) {
  if (e.type == InputEvent::Type::MouseMotion) {
    int i = item_at(e.position);
    hover_ = i >= 0 && !items_[size_t(i)].separator && !items_[size_t(i)].disabled ? i : -1;
    return true;
  }
  if (e.type != InputEvent::Type::MouseButton || e.button != MouseButton::Left) return false;
  if (e.pressed) return true;
  int i = item_at(e.position);
  if (i < 0 || items_[size_t(i)].separator || items_[size_t(i)].disabled) return true;
  int id = items_[size_t(i)].id;
  hide();
  id_pressed.emit(id);
  index_pressed.emit(i);
  return true;
}

void PopupMenu::_draw(DrawList& list) {
  list.add_style_box({{0, 0}, size()}, get_theme_style("panel"));
  Font& f = get_theme_font();
  float start = get_theme_constant("item_start_padding"), end = get_theme_constant("item_end_padding");
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    Rect2 r = item_rect(i);
    if (it.separator) {
      float mid = std::floor(r.position.y + 0.5f * r.size.y);
      Color line = get_theme_color("separator_color");
      if (it.text.empty()) {
        list.add_rect({r.position.x + 2.0f, mid, r.size.x - 4.0f, 1.0f}, line);
        continue;
      }
      // A titled separator: the title centred between two rules.
      TextLayout l(f, font_size(), {{it.text, get_theme_color("font_separator_color")}}, 0.0f, 0.0f);
      Rect2 box(r.position.x, r.position.y + std::floor(0.5f * (r.size.y - l.height())), r.size.x, l.height());
      list.add_text(f, font_size(), l, box, HAlign::Center);
      float side = std::floor(0.5f * (r.size.x - l.width())) - 6.0f;
      if (side > 4.0f) {
        list.add_rect({r.position.x + 2.0f, mid, side - 2.0f, 1.0f}, line);
        list.add_rect({r.end().x - side, mid, side - 2.0f, 1.0f}, line);
      }
      continue;
    }
    bool hot = int(i) == hover_ && is_hovered();
    if (hot) list.add_style_box(r, get_theme_style("hover"));
    Color c = get_theme_color(hot ? "font_hover_color" : "font_color");
    if (it.disabled) c.a *= 0.4f;
    TextLayout l(f, font_size(), {{it.text, c}}, 0.0f, 0.0f);
    Rect2 box(r.position.x + start, r.position.y + std::floor(0.5f * (r.size.y - l.height())), r.size.x - start - end,
              l.height());
    list.add_text(f, font_size(), l, box, HAlign::Left);
  }
}

}  // namespace eng
