#pragma once
// A small painted map with the combat creature table, a scene tree to run timers, and the
// recording figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/world/mapa_vesk.h"
#include "tests/combat/figura_falsa.h"

namespace combate_teste {

namespace fs = std::filesystem;

inline eng::Vec3 mundo(eng::Vec3i t) { return MapaVesk::grid_to_world(t.x, t.y, t.z); }

// Origin of the painted pictures: the temple.
inline constexpr eng::Vec3i O{32100, 32210, 7};

class CombateTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modelo = (fs::temp_directory_path() / "vesk_combate_XXXXXX").string();
    raiz = mkdtemp(modelo.data());
    fs::copy(fs::path(VESK_SOURCE_DIR) / "tests/combat/fixtures", raiz, fs::copy_options::recursive);
    eng::files::set_res_root(raiz);
    mapa.load_world();
    std::vector<std::string> campo(31, std::string(41, '.'));
    pintar({O.x - 20, O.y - 15, 7}, campo);
    pintar({O.x - 20, O.y - 15, 8}, campo);
    bots = arvore.root()->make_child<BotsVida>(7);
    bots->agora_ms = [this] { return agora_ms; };
    bots->setup(mapa, nullptr, nullptr, [this](const DadosFigura& d) {
      auto f = std::make_shared<FiguraFalsa>(d);
      figuras.push_back(f);
      return f;
    });
    // The creature tests place their own simulated players where they need them.
    bots->bot_players.clear();
    figuras.clear();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }

  // One character per tile from origem: '.' grass, '#' wall, '~' water, 'D' door, 'L' locked
  // door, 'T' tree, 'B' bush, 'R' rock ground, 'P' grass in a protected zone.
  void pintar(eng::Vec3i origem, const std::vector<std::string>& linhas) {
    const std::map<char, int> itens = {{'#', 203}, {'D', 300}, {'L', 302}, {'T', 200}, {'B', 220}};
    mapa.comecar_lote();
    for (size_t row = 0; row < linhas.size(); ++row) {
      for (size_t col = 0; col < linhas[row].size(); ++col) {
        int x = origem.x + int(col), y = origem.y + int(row);
        char c = linhas[row][col];
        mapa.set_tile_ground_admin(x, y, origem.z, c == '~' ? 101 : c == 'R' ? 102 : 100);
        mapa.clear_tile_items_admin(x, y, origem.z);
        if (auto it = itens.find(c); it != itens.end()) mapa.add_tile_item_admin(x, y, origem.z, it->second);
        mapa.get_tile(x, y, origem.z)->set("flags", c == 'P' ? 1 : 0);
      }
    }
    mapa.terminar_lote();
  }

  // A creature made through the run-time spawn with a recording figure, its body on its tile.
  int criatura(int tipo, eng::Vec3i t) {
    int i = bots->add_runtime_spawn(tipo, t.x, t.y, t.z);
    fig(i).pos = mundo(t);
    return i;
  }
  FiguraFalsa& fig(int i) { return static_cast<FiguraFalsa&>(*bots->world_mobs[i].node); }
  Criatura& mob(int i) { return bots->world_mobs[i]; }

  // The hero as the creatures see it.
  void com_heroi(eng::Vec3i t) {
    heroi_tile = t;
    heroi_fig = std::make_shared<FiguraFalsa>(DadosFigura{"Heroi", "humanoid", {}, {}, true});
    heroi_fig->pos = mundo(t);
    bots->heroi = heroi_fig;
    bots->heroi_grid = [this] { return heroi_tile; };
    bots->heroi_vivo = [this] { return heroi_vivo; };
    bots->heroi_defender = [](int bruto) { return BotsVida::Defesa{bruto, "hit"}; };
    bots->heroi_aplicar = [this](int dano, Criatura&) { recebidos.push_back(dano); };
  }
  void mover_heroi(eng::Vec3i t) {
    heroi_tile = t;
    heroi_fig->pos = mundo(t);
  }

  // Frames of dt through the tree, the creature tick included.
  void rodar(double segundos, double dt = 1.0 / 30.0) {
    for (double t = 0.0; t < segundos - 1e-9; t += dt) quadro(dt);
  }
  void quadro(double dt) {
    bots->tick(dt, heroi_tile);
    arvore.process_frame(dt);
    agora_ms += int64_t(dt * 1000.0);
  }

  fs::path raiz;
  MapaVesk mapa;
  eng::SceneTree arvore;
  BotsVida* bots = nullptr;
  std::vector<std::shared_ptr<FiguraFalsa>> figuras;
  std::shared_ptr<FiguraFalsa> heroi_fig;
  eng::Vec3i heroi_tile = O;
  bool heroi_vivo = true;
  std::vector<int> recebidos;
  int64_t agora_ms = 100000;
};

}  // namespace combate_teste
