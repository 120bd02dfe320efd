// Cost of one interface frame on the CPU for a HUD-sized tree: the layout pass, the draw list,
// and a full console's worth of rich text.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_root.h"

using namespace eng;

namespace {

// Eight panels of a title, twelve label rows and a grid of twenty slot buttons; a console.
struct Hud {
  SceneTree tree;
  UiRoot* ui = tree.root()->make_child<UiRoot>();
  RichTextLabel* console = nullptr;

  Hud() {
    auto* layer = tree.root()->make_child<CanvasLayer>(1);
    for (int p = 0; p < 8; ++p) {
      auto* panel = layer->make_child<PanelContainer>();
      panel->set_position({float(10 + 150 * p), 10});
      auto* col = panel->make_child<VBoxContainer>();
      col->make_child<Label>("Painel")->set_font_size(14);
      for (int i = 0; i < 12; ++i) col->make_child<Label>("Vida 120 / 150  Mana 40 / 60")->set_font_size(12);
      auto* grid = col->make_child<GridContainer>(5);
      for (int i = 0; i < 20; ++i) {
        auto* b = grid->make_child<Button>("?");
        b->set_custom_minimum_size({46, 46});
      }
    }
    console = layer->make_child<RichTextLabel>();
    console->set_position({8, 400});
    console->set_custom_minimum_size({336, 118});
    console->scroll_following = true;
    for (int i = 0; i < 220; ++i) {
      console->append_text("[color=#8a93a3]12:30[/color] [color=#ffffff]Rat perdeu 7 de vida pelo seu ataque.[/color]\n");
    }
  }
};

void BM_LayoutPass(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) hud.ui->layout();
}
BENCHMARK(BM_LayoutPass);

void BM_DrawList(benchmark::State& state) {
  Hud hud;
  hud.ui->layout();
  DrawList list;
  for (auto _ : state) {
    hud.ui->build_draw_list(list);
    benchmark::DoNotOptimize(list.indices().size());
  }
}
BENCHMARK(BM_DrawList);

void BM_ConsoleAppendLine(benchmark::State& state) {
  Hud hud;
  hud.ui->layout();
  for (auto _ : state) {
    hud.console->append_text("[color=#ffffff]Voce matou Rat (+5 XP).[/color]\n");
    hud.ui->layout();
  }
}
BENCHMARK(BM_ConsoleAppendLine);

}  // namespace
