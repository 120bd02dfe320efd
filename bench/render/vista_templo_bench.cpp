// The temple view of the shipped island as a new player first sees it: the 5 x 5 streaming
// set around the temple, the camera at rest behind the hero (pitch -0.54, distance 6.6), the
// sunlit surface look with its four shadow splits, drawn at 1280x720 by the GL back end under
// the offscreen driver, with and without the sun's shadows, and with them while the camera
// pans; once at 128x72, where there is hardly a pixel to fill, so that frame is mostly the
// drawing thread's own work on the triangles (vertex stage, setup, binning), the levels of
// detail chosen as for the full size; and once at 1280x720 with the scene drawn at three
// quarters of that and scaled up, as the game's render scale option does. Each variant starts
// with a renderer of its own, as a game does. Prints the median and the slowest frame time, the
// triangles and draw calls of the main pass (those of the scene, and those sent once faces no
// view reaches are left out) and of the shadow splits (of the last frame: the far splits take
// turns), and the CPU time per frame of all the process's threads and of the drawing thread
// alone (medians); the list variant times only the CPU's gathering of the frame (culling,
// ranges, sorting).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_tree.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/montagem_mapa.h"
#include "src/scenery/pecas_cenario.h"
#include "tests/scenery/luz_superficie.h"
#include "tests/scenery/vista_ilha.h"

namespace {

constexpr eng::Vec2i TAMANHO{1280, 720};

struct Vista {
  std::unique_ptr<eng::GlContextOffscreen> ctx;
  MapaVesk mapa;
  DesenhoVesk desenho{mapa};
  CasasVila casas;
  PecasCenario pecas{desenho, casas};
  eng::SceneTree tree;
  std::unique_ptr<MontagemMapa> montagem;
  eng::DirectionalLight3D* sol = nullptr;
  eng::Camera3D* camera = nullptr;
  eng::Vec3 pe{0.0f};
  std::unique_ptr<eng::GlRenderer> gl;
  float erro_lod = 0.0f;  // the renderer's own pixel error for levels of detail

  Vista() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ctx = std::make_unique<eng::GlContextOffscreen>(TAMANHO.x, TAMANHO.y);
    if (!ctx->ok()) return;
    eng::files::set_res_root(VESK_SOURCE_DIR);
    auto* root = tree.root();
    sol = cena_teste::luz_da_superficie(root);
    auto* no_mapa = root->make_child<eng::Node3D>("Mapa");
    desenho.no_mapa = no_mapa;
    montagem = std::make_unique<MontagemMapa>(desenho, pecas, casas, no_mapa);
    mapa.desenho = montagem.get();
    mapa.casas = &casas;
    mapa.load_world();
    auto* horizonte = root->make_child<Horizonte>();
    horizonte->setup(mapa);
    const eng::Vec3i foco = mapa.spawn_temple;
    mapa.set_active_floor(foco.z);
    mapa.update_streaming(foco, true);
    horizonte->atualizar_andar(foco.z);
    pe = MapaVesk::grid_to_world(foco.x, foco.y, foco.z);
    const auto [olhar, pos] = cena_teste::orbita(pe, 0.0f, -0.54f, 6.6f);
    camera = root->make_child<eng::Camera3D>("Camera");
    camera->fov = 60.0f;
    camera->make_current();
    orbitar(0.0f);
    const eng::Vec3 alvo = pe + eng::Vec3(0, 0.9f, 0);
    desenho.ajustar_fade_paredes(0.0f);
    desenho.ajustar_fade_copas(pos, alvo);
    casas.ajustar_fade(pos, alvo);
    gl = std::make_unique<eng::GlRenderer>();
    erro_lod = gl->lod_pixel_error;
  }

  void orbitar(float yaw) {
    const auto [olhar, pos] = cena_teste::orbita(pe, yaw, -0.54f, 6.6f);
    camera->look_at_from_position(pos, olhar);
  }
};

Vista& vista() {
  static Vista v;
  return v;
}

// CPU time of every thread of the process, the software renderer's included, or of the calling
// thread alone (the drawing thread): on a shared machine it tells the work apart from the waiting.
double cpu_ms(clockid_t relogio) {
  timespec t{};
  clock_gettime(relogio, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void BM_VistaDoTemplo(benchmark::State& state) {
  Vista& v = vista();
  if (!v.gl) {
    state.SkipWithError("no GL context");
    return;
  }
  // The levels of detail a renderer keeps from a frame to the next are then those a game
  // started at this size and scale draws, not those of the variant before.
  v.gl = std::make_unique<eng::GlRenderer>();
  v.sol->shadow_enabled = state.range(0) != 0;
  const int altura = int(state.range(2));
  const eng::Vec2i tamanho{altura * TAMANHO.x / TAMANHO.y, altura};
  // A pixel at the smaller size is larger: the same error in pixels of the full size keeps the
  // triangles the full-size frame sends.
  v.gl->lod_pixel_error = v.erro_lod * float(altura) / float(TAMANHO.y);
  v.gl->set_render_scale(float(state.range(3)) / 100.0f);
  // Turning: the camera pans round the hero by a third of a degree a frame (10 degrees a
  // second at 30 frames), which moves every shadow split's slice of the view.
  const float giro = state.range(1) != 0 ? glm::radians(1.0f / 3.0f) : 0.0f;
  for (int i = 0; i < 3; ++i) v.gl->draw(v.tree.root(), tamanho);  // uploads and programs
  std::vector<double> ms, cpu, desenho;
  float yaw = 0.0f;
  for (auto _ : state) {
    yaw += giro;
    v.orbitar(yaw);
    const double antes = cpu_ms(CLOCK_PROCESS_CPUTIME_ID), antes_desenho = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
    v.gl->draw(v.tree.root(), tamanho);
    ms.push_back(v.gl->last_frame_ms());
    cpu.push_back(cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - antes);
    desenho.push_back(cpu_ms(CLOCK_THREAD_CPUTIME_ID) - antes_desenho);
  }
  const eng::RenderStats& st = v.gl->stats();
  state.counters["median_ms"] = mediana(ms);
  state.counters["slowest_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["all_threads_cpu_ms"] = mediana(cpu);
  state.counters["drawing_thread_cpu_ms"] = mediana(desenho);
  state.counters["main_tris"] = double(st.primitives);
  state.counters["main_tris_sent"] = double(st.submitted_primitives);
  state.counters["main_draws"] = double(st.draw_calls);
  state.counters["shadow_tris"] = double(st.shadow_primitives);
  state.counters["shadow_draws"] = double(st.shadow_draw_calls);
  state.SetLabel(v.ctx->renderer_name());
  v.orbitar(0.0f);
}
BENCHMARK(BM_VistaDoTemplo)
    ->ArgNames({"shadow", "turning", "height", "scale_pct"})
    ->Args({0, 0, TAMANHO.y, 100})
    ->Args({1, 0, TAMANHO.y, 100})
    ->Args({1, 1, TAMANHO.y, 100})
    ->Args({1, 0, 72, 100})
    ->Args({1, 0, TAMANHO.y, 75})
    ->Iterations(24)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ListaDaVista(benchmark::State& state) {
  Vista& v = vista();
  if (!v.gl) {
    state.SkipWithError("no GL context");
    return;
  }
  v.sol->shadow_enabled = true;
  eng::NullRenderer nulo;
  std::vector<double> ms;
  for (auto _ : state) {
    nulo.draw(v.tree.root(), TAMANHO);
    ms.push_back(nulo.last_frame_ms());
  }
  state.counters["median_ms"] = mediana(ms);
  state.counters["main_draws"] = double(nulo.stats().draw_calls);
}
BENCHMARK(BM_ListaDaVista)->Iterations(24)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
