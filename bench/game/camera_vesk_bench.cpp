// One camera rig update: the rock probe, the sight-line test and the see-through calls, in the
// open and with a rock massif behind the hero (the probe then walks its samples).
#include <benchmark/benchmark.h>

#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "src/game/camera_vesk.h"
#include "src/world/mapa_vesk.h"

namespace {

void atualizar(benchmark::State& state) {
  const bool rocha = state.range(0) != 0;
  eng::SceneTree arvore;
  auto* cam = arvore.root()->make_child<eng::Camera3D>();
  auto* rig = arvore.root()->make_child<CameraVesk>();
  MapaCamera m;
  m.active_floor = [] { return 7; };
  m.sob_teto = [] { return false; };
  m.altura_rocha = [rocha](int, int y, int) { return rocha && y > 32232 ? 6.0f : 0.0f; };
  m.scenery_material = [](int x, int, int) { return x % 7 == 0 ? std::string("pillar") : std::string(); };
  m.fade_paredes = [](float) {};
  m.fade_copas = [](eng::Vec3, eng::Vec3) {};
  m.fade_telhados = [](eng::Vec3, eng::Vec3) {};
  rig->setup(cam, m);
  const eng::Vec3 alvo = MapaVesk::grid_to_world(32100, 32230, 7);
  for (auto _ : state) rig->update_cam(1.0 / 60.0, alvo, 0.0f, 0);
}
BENCHMARK(atualizar)->Arg(0)->Arg(1);

}  // namespace
