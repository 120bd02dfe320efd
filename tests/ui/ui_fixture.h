#pragma once
// A scene tree with an interface root and two canvas layers, and helpers to send pointer and
// key events the way the platform does.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/ui_root.h"

namespace eng::test {

struct UiFixture : ::testing::Test {
  SceneTree tree;
  UiRoot* ui = tree.root()->make_child<UiRoot>();
  CanvasLayer* low = tree.root()->make_child<CanvasLayer>(1, "Low");
  CanvasLayer* high = tree.root()->make_child<CanvasLayer>(2, "High");

  void frame(double dt = 0.016) { tree.process_frame(dt); }
  bool press(Vec2 p, MouseButton b = MouseButton::Left) {
    return tree.dispatch_input(InputEvent::mouse_button(b, true, p));
  }
  bool release(Vec2 p, MouseButton b = MouseButton::Left) {
    return tree.dispatch_input(InputEvent::mouse_button(b, false, p));
  }
  bool move(Vec2 p, uint32_t mask = 0) { return tree.dispatch_input(InputEvent::mouse_motion(p, {0, 0}, mask)); }
  bool click(Vec2 p) {
    bool a = press(p);
    bool b = release(p);
    return a && b;
  }
  bool type_char(char c) {
    InputEvent e = InputEvent::key(Key(c), true);
    e.unicode = uint32_t(c);
    return tree.dispatch_input(e);
  }
  bool key(Key k) { return tree.dispatch_input(InputEvent::key(k, true)); }

  // A context menu for a monster: titled separator, two items, a rule, one item.
  PopupMenu* monster_menu(Node* parent) {
    auto* menu = parent->make_child<PopupMenu>("MenuContexto");
    menu->add_separator("Rat");
    menu->add_item("Attack   (atacar)", 2);
    menu->add_item("Follow   (seguir)", 3);
    menu->add_separator();
    menu->add_item("Look   (ver)", 1);
    return menu;
  }
};

}  // namespace eng::test
