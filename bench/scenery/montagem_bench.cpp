// Building the scene of the shipped island's chunks: the temple's chunk alone, the 5 x 5
// streaming set around the temple with the run's caches warm, and the same set from a fresh
// map (every mesh, material and texture made anew).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/scenery/acesso_teste.h"
#include "engine/core/files.h"
#include "engine/scene/node3d.h"
#include "src/scenery/cenario_vesk.h"

namespace {

// A loaded island with its drawing side, streamed around the temple.
struct Mundo {
  Mundo() {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
  }
  void reconstruir(const ChunkKey& ck) { AcessoTeste::reconstruir(mapa, cenario.no_mapa(), ck); }

  MapaVesk mapa;
  eng::Node3D raiz{"Raiz"};
  CenarioVesk cenario{mapa, &raiz};
};

Mundo& mundo() {
  static Mundo m;
  return m;
}

void BM_ChunkDoTemplo(benchmark::State& state) {
  Mundo& m = mundo();
  const eng::Vec3i t = m.mapa.spawn_temple;
  const ChunkKey ck = MapaVesk::chunk_of(t.x, t.y, t.z);
  for (auto _ : state) m.reconstruir(ck);
  state.counters["ms_montagem"] = m.cenario.montagem().ms_montagem.at(ck);
}
BENCHMARK(BM_ChunkDoTemplo)->Unit(benchmark::kMillisecond);

void BM_Conjunto5x5(benchmark::State& state) {
  Mundo& m = mundo();
  std::vector<ChunkKey> chaves;
  for (const auto& [ck, no] : AcessoTeste::chunk_nodes(m.mapa)) chaves.push_back(ck);
  for (auto _ : state) {
    for (const ChunkKey& ck : chaves) m.reconstruir(ck);
  }
  state.counters["chunks"] = double(chaves.size());
}
BENCHMARK(BM_Conjunto5x5)->Unit(benchmark::kMillisecond);

void BM_Conjunto5x5MapaNovo(benchmark::State& state) {
  size_t chunks = 0;
  for (auto _ : state) {
    auto m = std::make_unique<Mundo>();
    chunks = AcessoTeste::chunk_nodes(m->mapa).size();
    benchmark::DoNotOptimize(m.get());
  }
  state.counters["chunks"] = double(chunks);
}
BENCHMARK(BM_Conjunto5x5MapaNovo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
