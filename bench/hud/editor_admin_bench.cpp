// A brush-5 paint of the map editor across a chunk border and its undo, on the shipped island
// (map side only: the batch, snapshots and chunk cache rebuilds, without the drawing half).
#include <benchmark/benchmark.h>

#include "engine/core/files.h"
#include "src/hud/editor_admin.h"
#include "src/world/mapa_vesk.h"

namespace {

struct Banco {
  Banco() {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    editor.setup(mapa, nullptr, nullptr, nullptr, nullptr, {});
    const int borda = (MapaVesk::floor_div(MapaVesk::ORIGIN_X, MapaVesk::CHUNK_SIZE) + 1) * MapaVesk::CHUNK_SIZE;
    editor.select_tile({borda, MapaVesk::ORIGIN_Y, 7});
    editor.ciclar_pincel();
    editor.ciclar_pincel();
  }
  MapaVesk mapa;
  EditorAdmin editor;
};

void BM_PintarPincel5NaBorda(benchmark::State& state) {
  Banco b;
  for (auto _ : state) {
    b.editor.paint_ground(state.iterations() % 2 ? 103 : 724);
    state.PauseTiming();
    b.editor.desfazer();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PintarPincel5NaBorda)->Unit(benchmark::kMillisecond);

void BM_DesfazerPincel5NaBorda(benchmark::State& state) {
  Banco b;
  for (auto _ : state) {
    state.PauseTiming();
    b.editor.paint_ground(103);
    state.ResumeTiming();
    b.editor.desfazer();
  }
}
BENCHMARK(BM_DesfazerPincel5NaBorda)->Unit(benchmark::kMillisecond);

}  // namespace
