// Corpses: a loot roll of a shipped creature, the per-frame ageing of a full table of forty
// corpses, and the making of a corpse with its silhouette.
#include <benchmark/benchmark.h>

#include "bench/combat/acesso_teste.h"
#include "engine/core/files.h"
#include "engine/scene/node3d.h"
#include "src/combat/corpos_loot.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

struct Mesa {
  Mesa() {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    for (const auto& [tipo, def] : AcessoTeste::creature_defs(mapa))
      if (def.get_array("loot").size() > 0) tipos.push_back(int(tipo));
    corpos.setup(mapa, estado, nullptr, &atores, {}, rng);
  }
  MapaVesk mapa;
  EstadoJogador estado{mapa.tabela_itens()};
  eng::Pcg32 rng{7};
  eng::Node3D atores;
  CorposLoot corpos;
  std::vector<int> tipos;
};

Mesa& mesa() {
  static Mesa m;
  return m;
}

void BM_SortearLoot(benchmark::State& state) {
  Mesa& m = mesa();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m.corpos.sortear_loot(m.tipos[i++ % m.tipos.size()]));
  state.counters["criaturas_com_loot"] = double(m.tipos.size());
}
BENCHMARK(BM_SortearLoot);

void BM_EnvelhecerQuarenta(benchmark::State& state) {
  Mesa& m = mesa();
  while (m.corpos.quantidade() < CorposLoot::MAX_CORPOS)
    m.corpos.criar(m.tipos[0], m.mapa.spawn_temple, "Rato", "rodent", eng::Color(0.5f, 0.4f, 0.3f));
  // Ages stay inside one stage, so the frames measure the walk alone.
  for (auto& [id, c] : AcessoTeste::corpos(m.corpos)) c.t = 65.0;
  AcessoTeste::processar(m.corpos, 0.0);
  for (auto _ : state) {
    for (auto& [id, c] : AcessoTeste::corpos(m.corpos)) c.t = 65.0;
    AcessoTeste::processar(m.corpos, 1.0 / 60.0);
  }
}
BENCHMARK(BM_EnvelhecerQuarenta)->Unit(benchmark::kMicrosecond);

void BM_CriarCorpo(benchmark::State& state) {
  Mesa& m = mesa();
  for (auto _ : state) m.corpos.criar(m.tipos[0], m.mapa.spawn_temple, "Lobo", "antlered", eng::Color(0.5f, 0.4f, 0.3f));
}
BENCHMARK(BM_CriarCorpo)->Unit(benchmark::kMicrosecond);

}  // namespace
