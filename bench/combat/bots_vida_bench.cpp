// The creature tick over the whole roster of the shipped island, every spawn active.
#include <benchmark/benchmark.h>

#include "engine/core/files.h"
#include "engine/core/variant.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"
#include "tests/combat/figura_falsa.h"

namespace {

// Whole creature ticks are timed with the focus held at the temple. Ilha does the slow work once,
// in a static: it loads the map, walks spawns_all to activate the creatures and then connects a
// fake hero. Later calls of the benchmark go on with the creatures as earlier ticks left them.
struct Ilha {
  Ilha() {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    bots.setup(mapa, nullptr, nullptr, [](const DadosFigura& d) {
      return std::make_shared<combate_teste::FiguraFalsa>(d);
    });
    for (const eng::Variant& v : mapa.spawns_all) {
      eng::Dict s = v.to_dict();
      // A spawn without a z is taken to be on floor 7.
      bots.refresh_spawns_near({int(s.get_int("x")), int(s.get_int("y")), int(s.get_int("z", 7))});
    }
    heroi = std::make_shared<combate_teste::FiguraFalsa>(DadosFigura{"Heroi"});
    heroi->pos = MapaVesk::grid_to_world(foco.x, foco.y, foco.z);
    bots.heroi = heroi;
    // Reads foco at each call, so the hero's tile and the focus passed to tick stay the same.
    bots.heroi_grid = [this] { return foco; };
    bots.heroi_vivo = [] { return true; };
    // Raw damage comes back unreduced and heroi_aplicar drops it, so no fight ends the hero.
    bots.heroi_defender = [](int bruto) { return BotsVida::Defesa{bruto, "hit"}; };
    bots.heroi_aplicar = [](int, Criatura&) {};
  }
  MapaVesk mapa;
  BotsVida bots{1};
  std::shared_ptr<combate_teste::FiguraFalsa> heroi;
  eng::Vec3i foco = mapa.spawn_temple;
};

void BM_TickDoElenco(benchmark::State& state) {
  static Ilha ilha;
  ilha.foco = ilha.mapa.spawn_temple;
  for (auto _ : state) {
    ilha.bots.tick(1.0 / 30.0, ilha.foco);
    benchmark::DoNotOptimize(ilha.bots.mobs_rodados);
  }
  state.counters["criaturas"] = double(ilha.bots.world_mobs.size());
  state.counters["rodadas_por_quadro"] = double(ilha.bots.mobs_rodados);
}
BENCHMARK(BM_TickDoElenco)->Unit(benchmark::kMicrosecond);

}  // namespace
