// Start-up cost of the sound catalogue (every synthesised layer and tone), the loudness
// measure over growing lengths, and one positional request with every voice busy.
#include <benchmark/benchmark.h>

#include "bench/audio/acesso_teste.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"
#include "src/audio/sintese_som.h"

namespace {

void BM_CatalogoSfx(benchmark::State& state) {
  for (auto _ : state) {
    eng::SceneTree tree;
    auto* sfx = tree.root()->make_child<Sfx>();
    benchmark::DoNotOptimize(AcessoTeste::streams(*sfx));
  }
}
BENCHMARK(BM_CatalogoSfx)->Unit(benchmark::kMillisecond);

void BM_MedirLufs(benchmark::State& state) {
  eng::Pcg32 rng(7);
  const SinteseSom::Amostras a = SinteseSom::_ruido_lp(float(state.range(0)), 800, 800, rng);
  for (auto _ : state) benchmark::DoNotOptimize(SinteseSom::medir_lufs(a));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MedirLufs)->Arg(1)->Arg(4)->Arg(16)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// Every voice busy: the request scans all 14 players for a voice to steal and is refused.
void BM_Play3dCanalCheio(benchmark::State& state) {
  eng::SceneTree tree;
  auto* sfx = tree.root()->make_child<Sfx>();
  auto pedir = [&](const char* grupo, int n, float x) {
    for (int k = 0; k < n; ++k) {
      AcessoTeste::novo_quadro(*sfx);
      sfx->play_3d("puff", eng::Vec3(x + 0.3f * float(k), 0, 0), 0, 1, grupo);
    }
  };
  pedir("heroi", 6, 1.0f);
  pedir("monstro", 3, 5.0f);
  pedir("passo", 4, 4.0f);
  pedir("ambiente", 1, 8.0f);
  for (auto _ : state) {
    AcessoTeste::novo_quadro(*sfx);
    benchmark::DoNotOptimize(sfx->play_3d("puff", eng::Vec3(20, 0, 0), 0, 1, "ambiente"));
  }
  state.counters["negados"] = sfx->negados["ambiente"];
}
BENCHMARK(BM_Play3dCanalCheio);

}  // namespace
