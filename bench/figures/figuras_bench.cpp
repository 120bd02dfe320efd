// Build and merge of one figure per body shape, and one frame of the body update of every
// figure the shipped island spawns plus the 28 simulated players, thinned, with the camera
// at the temple.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "src/figures/boneco_vesk.h"
#include "src/world/mapa_vesk.h"

namespace {

const char* const FORMAS[] = {"humanoid", "brute", "horned", "skeleton", "rodent", "spider",
                              "insect", "quadruped", "antlered", "serpent", "blob"};

void BM_MontarFigura(benchmark::State& state) {
  const std::string forma = FORMAS[state.range(0)];
  const bool jogador = state.range(1) != 0;
  eng::Pcg32 rng(3);
  BonecoVesk::rng = &rng;
  for (auto _ : state) {
    BonecoVesk b;
    b.tipo_id = jogador ? 0 : 310;
    b.setup("Bench", forma, {0.6f, 0.3f, 0.2f}, {0.2f, 0.2f, 0.4f}, jogador, false, "knight");
    benchmark::DoNotOptimize(b.pecas_fonte);
  }
  state.SetLabel(forma + (jogador ? " com kit" : ""));
  BonecoVesk::reset_classe();
}
BENCHMARK(BM_MontarFigura)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0}})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// Every spawn of the island as a figure at its tile (figures off floor 7 hidden, as the map
// shows one floor), and 28 player figures around the temple.
struct Ilha {
  eng::SceneTree tree;
  eng::Pcg32 rng{5};
  int figuras = 0;

  Ilha() {
    BonecoVesk::reset_classe();
    BonecoVesk::rng = &rng;
    eng::files::set_res_root(VESK_SOURCE_DIR);
    MapaVesk mapa;
    mapa.load_world();
    auto* atores = tree.root()->make_child<eng::Node3D>("Atores");
    for (const eng::Variant& v : mapa.spawns_all) {
      const eng::Dict s = v.to_dict();
      const eng::Dict def = mapa.get_creature_def(s.get_int("type_id"));
      auto b = std::make_unique<BonecoVesk>();
      b->tipo_id = int(s.get_int("type_id"));
      const bool npc = s.get_bool("is_active_npc");
      b->setup(def.get_string("name"), def.get_string("shape", "blob"),
               eng::Color::from_hex(def.get_string("color"), {0.5f, 0.5f, 0.5f}),
               eng::Color::from_hex(def.get_string("accent"), {0.3f, 0.3f, 0.3f}), false, npc, "novato",
               int(def.get_int("level", 1)), int(def.get_int("max_health", 50)));
      const int z = int(s.get_int("z", 7));
      b->set_position(MapaVesk::grid_to_world(int(s.get_int("x")), int(s.get_int("y")), z));
      b->set_visible(z == MapaVesk::REF_FLOOR);
      atores->add_child(std::move(b));
      ++figuras;
    }
    const eng::Vec3 templo = MapaVesk::grid_to_world(mapa.spawn_temple.x, mapa.spawn_temple.y, mapa.spawn_temple.z);
    for (int i = 0; i < 28; ++i) {
      auto b = std::make_unique<BonecoVesk>();
      b->rig_papel = "bot";
      b->setup("Bot" + std::to_string(i), "humanoid", {0.3f, 0.4f, 0.7f}, {0.3f, 0.25f, 0.2f}, true, false,
               std::string(BonecoVesk::VOCATIONS[size_t(i) % 5]), 10, 200);
      b->set_position(templo + eng::Vec3(float(i % 7 - 3) * 4.0f, 0.0f, float(i / 7 - 2) * 5.0f));
      b->walking = i % 2 == 0;
      atores->add_child(std::move(b));
      ++figuras;
    }
    auto* cam = tree.root()->make_child<eng::Camera3D>("Camera");
    cam->look_at_from_position(templo + eng::Vec3(0, 9, 8), templo);
    cam->make_current();
    // The first frames draw the phases and fill the caches.
    for (int i = 0; i < 12; ++i) tree.process_frame(1.0 / 60);
  }
  ~Ilha() { BonecoVesk::reset_classe(); }
};

void BM_QuadroDasFiguras(benchmark::State& state) {
  Ilha ilha;
  int64_t corpos = 0;
  for (auto _ : state) {
    const int64_t antes = BonecoVesk::prof_n;
    ilha.tree.process_frame(1.0 / 60);
    corpos += BonecoVesk::prof_n - antes;
  }
  state.counters["figuras"] = ilha.figuras;
  state.counters["corpos_por_quadro"] = double(corpos) / double(state.iterations());
}
BENCHMARK(BM_QuadroDasFiguras)->Unit(benchmark::kMicrosecond);

}  // namespace
