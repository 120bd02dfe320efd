#pragma once
// The game's root started headless in the engine's frame loop on the shipped island, with a
// small walled arena of plain ground laid out by the map's own edits, so that each test knows
// every tile the hero may step on. Input goes in through the engine's input queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/platform/input.h"
#include "engine/platform/main_loop.h"
#include "src/audio/sfx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/quests/motor_quests.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/movimento/acesso_teste.h"

namespace movimento_teste {

namespace fs = std::filesystem;

constexpr int FPS = 60;
// South-west corner of the arena and its size; the ring around it is blocked.
constexpr int X0 = 32150, Y0 = 32150, LADO = 12;

class Movimento : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(VESK_SOURCE_DIR) / "data/map/manifest.json")) GTEST_SKIP() << "no island";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    usuario = fs::temp_directory_path() /
              (std::string("vesk_mov_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(usuario);
    fs::create_directories(usuario);
    eng::files::set_res_root(VESK_SOURCE_DIR);
    eng::files::set_user_root(usuario);
    Sfx::mudo = true;
    Classes::firmeza = 0;
    eng::Input::get().reset();
    eng::Args::set({}, {});
    eng::LoopOptions o;
    o.headless = true;
    o.fixed_fps = fps;
    loop = std::make_unique<eng::MainLoop>(o);
    auto r = std::make_unique<VeskMain>();
    r->ao_sair = [](int) {};
    raiz = loop->tree().root()->add_child(std::move(r));
    mapa = raiz->mapa.get();
    chao = primeiro_chao(true);
    parede = primeiro_chao(false);
    mapa->comecar_lote();
    for (int x = X0 - 1; x <= X0 + LADO; ++x)
      for (int y = Y0 - 1; y <= Y0 + LADO; ++y) {
        const bool borda = x < X0 || y < Y0 || x == X0 + LADO || y == Y0 + LADO;
        mapa->clear_tile_items_admin(x, y, 7);
        mapa->set_tile_ground_admin(x, y, 7, borda ? parede : chao);
      }
    mapa->terminar_lote();
    colocar({X0 + 5, Y0 + 8});
  }
  void TearDown() override {
    loop.reset();
    eng::Input::get().reset();
    std::error_code ec;
    fs::remove_all(usuario, ec);
  }
  // A plain ground: walkable without stairs, or marked not walkable.
  int64_t primeiro_chao(bool andavel) const {
    for (const auto& [id, def] : AcessoTeste::ground_defs(*mapa)) {
      const bool bloqueia = def.has("walkable") && !def.get_bool("walkable");
      const bool escada = def.get_bool("stairs") || def.get_int("floor_delta") != 0 ||
                          def.has("stair_kind");
      if (!escada && bloqueia != andavel && def.get_string("material") != "water") return id;
    }
    return 0;
  }
  void bloquear(int x, int y) { mapa->set_tile_ground_admin(x, y, 7, parede); }
  // Puts the hero on a tile of the arena, at rest on its centre.
  void colocar(eng::Vec2i g) {
    raiz->teleport_player({g.x, g.y, 7});
    raiz->cam_ctrl->cortar();
    AcessoTeste::stair_cd(*raiz) = 0.0;
    quadros(1);
  }
  void quadros(int n) {
    for (int i = 0; i < n; ++i) loop->iteration();
  }
  void segundos(double s) { quadros(int(s * fps + 0.5)); }
  static void tecla(eng::Key k, bool baixo) { eng::Input::get().push_event(eng::InputEvent::key(k, baixo)); }
  eng::Vec2i xy() const { return {raiz->player_grid.x, raiz->player_grid.y}; }
  float dist_centro() const {
    const eng::Vec3 c = AcessoTeste::centro_heroi(*raiz), p = raiz->player_node->global_position();
    return glm::length(eng::Vec2(c.x - p.x, c.z - p.z));
  }
  // Every tile step of the next frames, as offsets.
  std::vector<eng::Vec2i> passos_em(int n) {
    std::vector<eng::Vec2i> r;
    for (int i = 0; i < n; ++i) {
      const eng::Vec2i antes = xy();
      quadros(1);
      if (xy() != antes) r.push_back(xy() - antes);
    }
    return r;
  }

  // The loop's frame rate; a fixture may set another in its constructor.
  int fps = FPS;
  fs::path usuario;
  std::unique_ptr<eng::MainLoop> loop;
  VeskMain* raiz = nullptr;
  MapaVesk* mapa = nullptr;
  int64_t chao = 0, parede = 0;
};

}  // namespace movimento_teste
