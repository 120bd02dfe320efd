// What one chunk build costs in the pieces made here: the per-chunk ground material (layer map
// of 34 x 34 tiles), the slope over a mountain group, and the shared ground textures made once.
#include <benchmark/benchmark.h>

#include "bench/scenery/acesso_teste.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/rocha_facetada.h"

namespace {

void chao(MapaVesk& m) {
  AcessoTeste::ground_defs(m) = {{100, eng::Dict{{"material", "grass"}}}, {101, eng::Dict{{"material", "sand"}}}};
  for (int y = 32191; y <= 32224; ++y)
    for (int x = 32095; x <= 32128; ++x)
      AcessoTeste::tile_lookup(m)[eng::Vec3i(x, y, 7)] =
          eng::Dict{{"x", x}, {"y", y}, {"ground_id", (x + y) % 7 == 0 ? 101 : 100}, {"items", eng::Array()}};
}

void BM_MaterialChaoChunk(benchmark::State& state) {
  MapaVesk mapa;
  chao(mapa);
  DesenhoVesk d(mapa);
  AcessoTeste::chao_preparar(d);
  for (auto _ : state) benchmark::DoNotOptimize(AcessoTeste::material_chao_chunk(d, {1003, 1006, 7}));
}
BENCHMARK(BM_MaterialChaoChunk)->Unit(benchmark::kMicrosecond);

void BM_ChaoPreparar(benchmark::State& state) {
  MapaVesk mapa;
  for (auto _ : state) {
    DesenhoVesk d(mapa);
    AcessoTeste::chao_preparar(d);
    benchmark::DoNotOptimize(AcessoTeste::chao_texturas(d));
  }
}
BENCHMARK(BM_ChaoPreparar)->Unit(benchmark::kMillisecond);

// A mountain of radius 12 whose chunk holds about 450 of its tiles.
void BM_EncostaChunk(benchmark::State& state) {
  const TesteMontanha eh = [](int x, int y) {
    int dx = x - 16, dy = y - 16;
    return dx * dx + dy * dy <= 144;
  };
  ConjuntoTiles tiles;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (eh(x, y)) tiles.add({x, y});
  for (auto _ : state) {
    auto r = RochaFacetada::encosta(tiles, eh, {0, 0}, 0.0f, 3.7f, {{0, 0}, {32, 32}});
    benchmark::DoNotOptimize(r.mesh);
  }
  state.counters["tiles"] = double(tiles.size());
}
BENCHMARK(BM_EncostaChunk)->Unit(benchmark::kMillisecond);

}  // namespace
