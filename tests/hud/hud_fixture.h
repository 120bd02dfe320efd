#pragma once
// A scene tree with an interface layer for the HUD's windows, and a switch to the phone
// profile's minimum sizes that every test leaves off again.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/ui_root.h"
#include "src/hud/escala_ui.h"

namespace hud_test {

struct HudFixture : ::testing::Test {
  eng::SceneTree tree;
  eng::UiRoot* ui = tree.root()->make_child<eng::UiRoot>();
  eng::CanvasLayer* camada = tree.root()->make_child<eng::CanvasLayer>(1, "Ui");

  ~HudFixture() override { celular(false); }
  // The phone profile's minimums (14 px text, 60 px touch), or off.
  static void celular(bool on) {
    EscalaUi::ligado = [on] { return on; };
    EscalaUi::fonte_minima = [] { return 14; };
    EscalaUi::toque_minimo = [] { return 60; };
  }
};

}  // namespace hud_test
