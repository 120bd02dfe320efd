// One frame of the 28 simulated players (decisions, routine, occupancy, body walk) on the
// shipped island around the temple, timed apart from the creatures' own pass.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/combat/acesso_teste.h"
#include "engine/core/files.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"
#include "tests/combat/figura_falsa.h"

namespace {

// The players' share of each tick is timed through the profile total prof_us[0], read before and
// after BotsVida::tick, and the difference goes to the library as manual time. Praca loads the
// map, wires the simulation to a fake hero at the temple and supplies the clock. It is static in
// the benchmark, so a repeated run goes on from the state the last one left.
struct Praca {
  Praca() {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    // Simulated time moves only when the loop adds to agora, so the speed of the machine does not
    // change what the players see on the clock.
    bots.agora_ms = [this] { return agora; };
    bots.setup(mapa, nullptr, nullptr, [](const DadosFigura& d) {
      return std::make_shared<combate_teste::FiguraFalsa>(d);
    });
    templo = mapa.find_nearest_walkable(mapa.spawn_temple, 8);
    heroi = std::make_shared<combate_teste::FiguraFalsa>(DadosFigura{"Heroi"});
    heroi->pos = MapaVesk::grid_to_world(templo.x, templo.y, templo.z);
    bots.heroi = heroi;
    bots.heroi_grid = [this] { return templo; };
    bots.heroi_vivo = [] { return true; };
    // Damage passes through unreduced and the two callbacks below discard it, so the hero stays
    // alive and keeps its place for the whole run.
    bots.heroi_defender = [](int bruto) { return BotsVida::Defesa{bruto, "hit"}; };
    bots.heroi_aplicar = [](int, Criatura&) {};
    bots.heroi_area = [](int, Criatura&, const std::string&) {};
  }
  MapaVesk mapa;
  BotsVida bots{2027};
  std::shared_ptr<combate_teste::FiguraFalsa> heroi;
  eng::Vec3i templo;
  int64_t agora = 0;
};

void BM_QuadroDosJogadores(benchmark::State& state) {
  static Praca p;
  double pior = 0.0, soma = 0.0;
  int64_t quadros = 0, acima_de_1ms = 0, pior_quadro = 0, acima_sem_carga = 0;
  double pior_sem_carga = 0.0;
  for (auto _ : state) {
    const double antes = p.bots.prof_us[0];
    const size_t chunks = AcessoTeste::chunks_com_caminhos(p.mapa);
    p.bots.tick(1.0 / 30.0, p.templo);
    p.agora += 33;
    const double us = p.bots.prof_us[0] - antes;
    // The strict comparison keeps the first of equal worst frames; pior_quadro is its index
    // counted from zero.
    if (us > pior) {
      pior = us;
      pior_quadro = quadros;
    }
    acima_de_1ms += us > 1000.0;
    // Frames that read no new chunk from disk: the players' own cost.
    if (AcessoTeste::chunks_com_caminhos(p.mapa) == chunks) {
      pior_sem_carga = std::max(pior_sem_carga, us);
      acima_sem_carga += us > 1000.0;
    }
    soma += us;
    ++quadros;
    // The library wants seconds: 250 us is passed as 0.00025.
    state.SetIterationTime(us / 1e6);
  }
  state.counters["media_us"] = soma / double(std::max<int64_t>(1, quadros));
  state.counters["pior_us"] = pior;
  state.counters["pior_quadro"] = double(pior_quadro);
  state.counters["acima_de_1ms"] = double(acima_de_1ms);
  state.counters["pior_sem_carga_us"] = pior_sem_carga;
  state.counters["acima_sem_carga"] = double(acima_sem_carga);
  state.counters["jogadores"] = double(p.bots.bot_players.size());
}
// 18000 frames of 1/30 s are ten simulated minutes. The fixed count makes the worst-frame and
// over-limit counters cover the same span on each machine.
BENCHMARK(BM_QuadroDosJogadores)->UseManualTime()->Iterations(18000)->Unit(benchmark::kMicrosecond);

}  // namespace
