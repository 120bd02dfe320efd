#pragma once
// A started root with its toasts recorded, the creatures of the island parked out of the way,
// and ground painted around a quiet spot where the hero stands.
#include <string>
#include <vector>

#include "src/combat/bots_vida.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace raiz_teste {

// Ground ids of the shipped table by material.
constexpr int GRAMA = 4526, PEDRA = 13936, AGUA = 4608, ROCHA = 919, CORDA = 384;

class RaizItens : public RaizTeste {
 protected:
  void SetUp() override {
    RaizTeste::SetUp();
    if (IsSkipped()) return;
    r = &iniciar();
    r->vizinhos.aviso = [this](const std::string& t) { toasts.push_back(t); };
    for (Criatura& m : r->bots->world_mobs) {
      m.dead = true;
      m.respawn_t = 1e9;
    }
    P = r->player_grid + eng::Vec3i(0, 0, 0);
    pintar(P - eng::Vec3i(5, 5, 0), std::vector<std::string>(11, std::string(11, '.')));
    r->teleport_player(P);
    r->estado->mochila.clear();
    r->estado->status.clear();
  }
  // One character per tile: '.' grass, 's' stone, '~' water, 'r' rock ground, 'o' a rope spot.
  void pintar(eng::Vec3i origem, const std::vector<std::string>& linhas) {
    MapaVesk& m = *r->mapa;
    m.comecar_lote();
    for (size_t row = 0; row < linhas.size(); ++row)
      for (size_t col = 0; col < linhas[row].size(); ++col) {
        const char c = linhas[row][col];
        const int chao = c == 's' ? PEDRA : c == '~' ? AGUA : c == 'r' ? ROCHA : c == 'o' ? CORDA : GRAMA;
        const int x = origem.x + int(col), y = origem.y + int(row);
        m.set_tile_ground_admin(x, y, origem.z, chao);
        m.clear_tile_items_admin(x, y, origem.z);
      }
    m.terminar_lote();
  }
  void chao(eng::Vec3i t, char c) { pintar(t, {std::string(1, c)}); }
  // Fills every backpack slot with single plain items.
  void mochila_cheia() {
    for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS; ++i) r->estado->mochila.push_back(r->estado->entrada_nova(2050, 1));
  }
  // A seed whose first roll of the fights' generator is below (abaixo) or at least the chance.
  void semear(double chance, bool abaixo) {
    for (uint64_t s = 1;; ++s) {
      eng::Pcg32 g(s);
      if ((g.randf() < chance) == abaixo) {
        r->bots->rng.seed(s);
        return;
      }
    }
  }
  // A creature of that type on the tile, standing still whatever happens around it.
  int parado(int tipo, eng::Vec3i t) {
    const int i = r->bots->add_runtime_spawn(tipo, t.x, t.y, t.z);
    r->bots->world_mobs[size_t(i)].parado_teste = true;
    return i;
  }
  std::string ultimo() const { return toasts.empty() ? "" : toasts.back(); }

  VeskMain* r = nullptr;
  eng::Vec3i P;
  std::vector<std::string> toasts;
};

}  // namespace raiz_teste
