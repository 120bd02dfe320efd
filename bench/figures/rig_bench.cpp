// Rigged characters: first load and instancing of a hero model, and one frame of a crowd of
// 260 rigged figures (playback, strike modifier, distance stepping and the skin matrices the
// renderer takes) on the CPU, then drawn by the GL back end. GL runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light3d.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/scene_tree.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"

namespace {

constexpr eng::Vec2i SIZE{1280, 720};

void preparar() {
  eng::files::set_res_root(VESK_SOURCE_DIR);
  ModelosGlb::personagens = true;
}

void BM_PrimeiraCargaHeroi(benchmark::State& state) {
  preparar();
  for (auto _ : state) {
    auto cena = eng::GltfScene::load_file("res://assets/models/personagens/heroi_paladin.glb");
    benchmark::DoNotOptimize(cena);
  }
}
BENCHMARK(BM_PrimeiraCargaHeroi)->Unit(benchmark::kMillisecond);

void BM_InstanciarHeroi(benchmark::State& state) {
  preparar();
  RigPersonagem::reset_classe();
  eng::SceneTree tree;
  auto r0 = RigPersonagem::criar("heroi_paladin", true);  // scene and calibration cached
  for (auto _ : state) {
    auto r = RigPersonagem::criar("heroi_paladin", true);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_InstanciarHeroi)->Unit(benchmark::kMillisecond);

// The crowd benchmark's layout: checkerboard cells of the rings 2 to 11 around the hero,
// facing it, every other figure walking in place at 1.4 m/s.
struct Multidao {
  eng::SceneTree tree;
  eng::Camera3D* cam = nullptr;
  std::vector<RigPersonagem*> rigs;
  Multidao() {
    preparar();
    RigPersonagem::reset_classe();
    cam = tree.root()->make_child<eng::Camera3D>("Cam");
    cam->look_at_from_position({0, 9.0f, 14.0f}, {0, 0, 0});
    cam->make_current();
    auto* sol = tree.root()->make_child<eng::DirectionalLight3D>("Sol");
    sol->look_at_from_position({0, 0, 0}, {-0.4f, -1.0f, -0.5f});
    const char* chaves[] = {"outfit_citizen_m_npc", "outfit_knight_m_npc", "outfit_hunter_m_npc", "outfit_mage_m_npc",
                            "outfit_mage_f_npc"};
    for (int r = 2; r <= 11 && rigs.size() < 260; ++r)
      for (int dx = -r; dx <= r && rigs.size() < 260; ++dx)
        for (int dy = -r; dy <= r && rigs.size() < 260; ++dy) {
          if (std::max(std::abs(dx), std::abs(dy)) != r || (dx + dy) % 2 != 0) continue;
          auto rig = RigPersonagem::criar(chaves[rigs.size() % 5]);
          rig->set_position({float(dx), 0, float(dy)});
          rig->rotate_y(std::atan2(float(-dx), float(-dy)));
          rig->vel_direta = rigs.size() % 2 == 0;
          rigs.push_back(tree.root()->add_child(std::move(rig)));
        }
  }
  void quadro() {
    tree.process_frame(1.0 / 60.0);
    for (size_t i = 0; i < rigs.size(); ++i) rigs[i]->atualizar(1.0 / 60.0, i % 2 == 0, i % 2 == 0 ? 1.4f : 0.0f, 0.0f);
  }
};

void BM_Multidao260Cpu(benchmark::State& state) {
  Multidao m;
  eng::NullRenderer nulo;
  for (int i = 0; i < 30; ++i) m.quadro();
  for (auto _ : state) {
    m.quadro();
    nulo.draw(m.tree.root(), SIZE);  // culling and the skin matrices of every drawn body
  }
  state.counters["figuras"] = double(m.rigs.size());
  state.counters["animando"] = RigPersonagem::conta()["animando"];
  state.counters["triangulos"] = double(nulo.stats().primitives);
}
BENCHMARK(BM_Multidao260Cpu)->Unit(benchmark::kMillisecond);

void BM_Multidao260Gl(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::GlContextOffscreen ctx(SIZE.x, SIZE.y);
  if (!ctx.ok()) {
    state.SkipWithError("no GL context");
    return;
  }
  Multidao m;
  eng::GlRenderer gl;
  gl.shadow_map_size = 1024;
  for (int i = 0; i < 30; ++i) m.quadro();
  for (auto _ : state) {
    m.quadro();
    gl.draw(m.tree.root(), SIZE);
  }
  state.counters["draw_calls"] = double(gl.stats().draw_calls);
  state.counters["triangulos"] = double(gl.stats().primitives);
}
BENCHMARK(BM_Multidao260Gl)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
