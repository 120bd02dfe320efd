/*
 * Holds the built-in look as three constant tables and the lookups by control type and item name.
 * default_theme copies the tables into a Theme once; the setters create a type's entry on first
 * use, while the getters search without inserting. A name that isn't found gives a neutral value
 * instead of an error, so a misspelt one shows up only as a missing box, white text or a 0.
 */
#include "engine/ui/theme.h"

namespace eng {

namespace {
// Rows are filled by position, so the field order here must match kStyles. One border width serves
// all four sides, margin_h is used for left and right, and margin_v for top and bottom.
struct StyleEntry {
  const char* type;
  const char* name;
  Color bg;
  float border;
  Color border_color;
  float radius;
  float margin_h, margin_v;
};

// These stand before the tables because objects in one file are initialised in the order they are
// defined, and the tables copy their values.
const Color kText{0.88f, 0.88f, 0.9f};
const Color kPanelBg{0.12f, 0.13f, 0.16f, 0.95f};
const Color kEdge{0.32f, 0.35f, 0.42f};
const Color kNone{0, 0, 0, 0};

// The Button states share the margins 8 and 4, as the TabBar states share 10 and 4, so a change of
// state doesn't shift the content. If a type and name appear twice, the later row wins.
const StyleEntry kStyles[] = {
    {"Panel", "panel", kPanelBg, 0, kNone, 3, 0, 0},
    {"PanelContainer", "panel", kPanelBg, 0, kNone, 3, 0, 0},
    {"Button", "normal", {0.2f, 0.22f, 0.27f}, 0, kNone, 3, 8, 4},
    {"Button", "hover", {0.26f, 0.29f, 0.35f}, 0, kNone, 3, 8, 4},
    {"Button", "pressed", {0.14f, 0.16f, 0.2f}, 0, kNone, 3, 8, 4},
    {"Button", "disabled", {0.2f, 0.22f, 0.27f, 0.5f}, 0, kNone, 3, 8, 4},
    {"LineEdit", "normal", {0.08f, 0.09f, 0.11f}, 1, kEdge, 3, 6, 4},
    {"LineEdit", "focus", {0.08f, 0.09f, 0.11f}, 1, {0.55f, 0.65f, 0.85f}, 3, 6, 4},
    {"TabBar", "tab_selected", {0.22f, 0.25f, 0.31f}, 0, kNone, 3, 10, 4},
    {"TabBar", "tab_unselected", {0.12f, 0.13f, 0.16f}, 0, kNone, 3, 10, 4},
    {"TabBar", "tab_hovered", {0.17f, 0.19f, 0.24f}, 0, kNone, 3, 10, 4},
    {"PopupMenu", "panel", {0.1f, 0.11f, 0.14f, 0.97f}, 1, kEdge, 3, 4, 4},
    {"PopupMenu", "hover", {0.28f, 0.33f, 0.43f}, 0, kNone, 2, 0, 0},
    {"TooltipPanel", "panel", {0.06f, 0.07f, 0.09f, 0.95f}, 1, kEdge, 2, 6, 3},
    {"ConfirmationDialog", "panel", kPanelBg, 1, kEdge, 4, 12, 10},
    {"ScrollContainer", "grabber", {0.45f, 0.48f, 0.55f, 0.8f}, 0, kNone, 3, 0, 0},
    {"ScrollContainer", "scroll", {0.1f, 0.1f, 0.12f, 0.5f}, 0, kNone, 3, 0, 0},
};

struct ColorEntry {
  const char* type;
  const char* name;
  Color value;
};
// Names are matched exactly, and each type needs its own row: nothing is inherited from another
// type.
const ColorEntry kColors[] = {
    {"Label", "font_color", kText},
    {"Label", "font_outline_color", {0, 0, 0, 1}},
    {"RichTextLabel", "default_color", kText},
    {"RichTextLabel", "font_outline_color", {0, 0, 0, 1}},
    {"Button", "font_color", kText},
    {"Button", "font_hover_color", {1, 1, 1}},
    {"Button", "font_pressed_color", {0.8f, 0.85f, 0.95f}},
    {"Button", "font_disabled_color", {0.88f, 0.88f, 0.9f, 0.4f}},
    {"Button", "font_outline_color", {0, 0, 0, 1}},
    {"LineEdit", "font_color", kText},
    {"LineEdit", "font_placeholder_color", {0.88f, 0.88f, 0.9f, 0.45f}},
    {"LineEdit", "caret_color", {0.95f, 0.95f, 0.95f}},
    {"TabBar", "font_selected_color", {1, 1, 1}},
    {"TabBar", "font_unselected_color", {0.7f, 0.72f, 0.76f}},
    {"TabBar", "font_hovered_color", {0.9f, 0.9f, 0.92f}},
    {"PopupMenu", "font_color", kText},
    {"PopupMenu", "font_hover_color", {1, 1, 1}},
    {"PopupMenu", "font_separator_color", {0.62f, 0.66f, 0.74f}},
    {"PopupMenu", "separator_color", {0.32f, 0.35f, 0.42f}},
    {"TooltipLabel", "font_color", kText},
};

struct ConstantEntry {
  const char* type;
  const char* name;
  float value;
};
// An item without a row reads as 0; "outline_size" is one, so text has no outline by this theme
// alone.
const ConstantEntry kConstants[] = {
    {"BoxContainer", "separation", 4},     {"GridContainer", "h_separation", 4},
    {"GridContainer", "v_separation", 4},  {"FlowContainer", "h_separation", 4},
    {"FlowContainer", "v_separation", 4},  {"Label", "line_spacing", 3},
    {"RichTextLabel", "line_separation", 0}, {"TabBar", "h_separation", 2},
    {"PopupMenu", "v_separation", 4},      {"PopupMenu", "item_start_padding", 10},
    {"PopupMenu", "item_end_padding", 10}, {"PopupMenu", "separator_height", 7},
    {"ScrollContainer", "scroll_bar_width", 8}, {"LineEdit", "minimum_character_width", 4},
};
}  // namespace

std::shared_ptr<Theme> Theme::default_theme() {
  // Built on the first call, and only once even if threads race for it. Callers share this one
  // object, so a change made through the pointer reaches all its users.
  static std::shared_ptr<Theme> theme = [] {
    auto t = std::make_shared<Theme>();
    t->font = Font::default_font();
    for (const auto& e : kStyles) {
      // flat() leaves the border at 0 and transparent, so width and colour are added here; the
      // LineEdit rows get a border of 1 this way.
      auto s = StyleBox::flat(e.bg, e.radius, e.margin_h, e.margin_v);
      s->set_border_width_all(e.border);
      s->border_color = e.border_color;
      t->set_style(e.type, e.name, s);
    }
    for (const auto& e : kColors) t->set_color(e.type, e.name, e.value);
    for (const auto& e : kConstants) t->set_constant(e.type, e.name, e.value);
    return t;
  }();
  return theme;
}

// Null when nothing was set for the type. The pointer stays valid while other types are added,
// since std::map doesn't move its nodes.
const Theme::Items* Theme::items(std::string_view type) const {
  auto it = types_.find(type);
  return it != types_.end() ? &it->second : nullptr;
}

// Replaces a style of the same name. The box is shared, not copied, so later edits through the
// caller's pointer show in the theme. It must not be null, as style() dereferences what it finds.
void Theme::set_style(std::string_view type, std::string_view name, StyleBoxRef s) {
  types_[std::string(type)].styles[std::string(name)] = std::move(s);
}
void Theme::set_color(std::string_view type, std::string_view name, Color c) {
  types_[std::string(type)].colors[std::string(name)] = c;
}
void Theme::set_constant(std::string_view type, std::string_view name, float v) {
  types_[std::string(type)].constants[std::string(name)] = v;
}

const StyleBox& Theme::style(std::string_view type, std::string_view name) const {
  // Static so that a reference to it can be returned; it has no margins and is not visible.
  static const StyleBox empty;
  const Items* i = items(type);
  if (!i) return empty;
  auto it = i->styles.find(name);
  return it != i->styles.end() ? *it->second : empty;
}

Color Theme::color(std::string_view type, std::string_view name) const {
  const Items* i = items(type);
  if (!i) return {1, 1, 1, 1};
  auto it = i->colors.find(name);
  return it != i->colors.end() ? it->second : Color(1, 1, 1, 1);
}

// A stored 0, such as the "line_separation" of RichTextLabel, can't be told from a missing item.
float Theme::constant(std::string_view type, std::string_view name) const {
  const Items* i = items(type);
  if (!i) return 0.0f;
  auto it = i->constants.find(name);
  return it != i->constants.end() ? it->second : 0.0f;
}

}  // namespace eng
