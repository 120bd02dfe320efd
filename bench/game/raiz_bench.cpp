// The game root on the shipped island: start-up up to the first frame (headless, and drawn in
// a 1280x720 window under the offscreen driver), and one frame of the temple view drawn by
// the software GL renderer with and without the sun's shadows. Run with
// SDL_VIDEODRIVER=offscreen for the drawn cases.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/game/acesso_teste.h"
#include "engine/core/args.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/platform/main_loop.h"
#include "engine/render/light3d.h"
#include "engine/ui/ui_root.h"
#include "src/game/quadro_vesk.h"
#include "src/game/vesk_main.h"

namespace {

namespace fs = std::filesystem;

// A window, the interface root, the game's frame drawer and a freshly started root.
struct Jogo {
  explicit Jogo(bool headless) {
    fs::remove_all(u);
    eng::files::set_res_root(VESK_SOURCE_DIR);
    eng::files::set_user_root(u);
    eng::Args::set({}, {});
    eng::LoopOptions o;
    o.headless = headless;
    loop = std::make_unique<eng::MainLoop>(o);
    quadro = std::make_unique<QuadroVesk>(headless);
    quadro->ui = loop->tree().root()->make_child<eng::UiRoot>();
    auto r = std::make_unique<VeskMain>();
    r->ao_sair = [](int) {};
    raiz = loop->tree().root()->add_child(std::move(r));
    quadro->escala = [this] { return raiz->escala_render; };
    loop->set_frame_drawer(std::ref(*quadro));
  }
  ~Jogo() {
    quadro.reset();  // its GL objects go while the window's context still exists
    loop.reset();
    std::error_code ec;
    fs::remove_all(u, ec);
  }
  const fs::path u = fs::temp_directory_path() / ("vesk_raiz_bench_" + std::to_string(eng::process_id()));
  std::unique_ptr<eng::MainLoop> loop;
  std::unique_ptr<QuadroVesk> quadro;
  VeskMain* raiz = nullptr;
};

void inicio(benchmark::State& state, bool headless) {
  for (auto _ : state) {
    Jogo j(headless);
    j.loop->iteration();
    benchmark::DoNotOptimize(j.raiz->player_grid);
  }
}

void BM_InicioAtePrimeiroQuadro_SemJanela(benchmark::State& state) { inicio(state, true); }
void BM_InicioAtePrimeiroQuadro_Janela(benchmark::State& state) { inicio(state, false); }

void quadro_templo(benchmark::State& state, bool sombras) {
  Jogo j(false);
  AcessoTeste::sun(*j.raiz)->shadow_enabled = sombras;
  for (int i = 0; i < 3; ++i) j.loop->iteration();  // shaders and uploads of the first frames
  for (auto _ : state) j.loop->iteration();
  const eng::RenderStats& st = j.quadro->renderer().stats();
  state.counters["chamadas"] = double(st.draw_calls);
  state.counters["triangulos"] = double(st.primitives);
  state.counters["sombra_tri"] = double(st.shadow_primitives);
  state.counters["ms_3d"] = j.quadro->renderer().last_frame_ms();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_QuadroTemplo_ComSombras(benchmark::State& state) { quadro_templo(state, true); }
void BM_QuadroTemplo_SemSombras(benchmark::State& state) { quadro_templo(state, false); }

BENCHMARK(BM_InicioAtePrimeiroQuadro_SemJanela)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InicioAtePrimeiroQuadro_Janela)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuadroTemplo_ComSombras)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_QuadroTemplo_SemSombras)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
