// The final phase: a hit while auto-hunt is on, the sewer grate and its ladder, the director.
#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Runs the last checks in a single call: F3 turns auto-hunt on and off around a hit on the nearest
// monster, the hero goes down the grate from z 7 and back up from z 8, and the director view is
// switched on and off. The climb back relies on the descent having worked, and a run without
// failures ends in _concluir(3).
constexpr eng::Vec2i BUEIRO{32097, 32205};
constexpr int RAIO_MONSTRO = 80;
constexpr int DANO_TESTE = 12;

// Calling an empty std::function throws, so an unset callback is skipped.
void chamar(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

void BotTeste::_fase_3() {
  _tecla_jogador(eng::Key::F3);
  _ok(m.auto_hunt, "Auto-Hunt nao ligou");
  const int idx = m.bots ? m.bots->find_nearest_mob(m.player_grid, RAIO_MONSTRO) : -1;
  _ok(idx >= 0, "Nenhum monstro proximo encontrado");
  // Without a monster the index -1 must not reach world_mobs.
  if (idx < 0) return;
  const int hp_antes = m.bots->world_mobs[idx].hp;
  m.bots->damage_mob(idx, DANO_TESTE, m._heroi_fig, {}, "", "hit");
  const Criatura& mob = m.bots->world_mobs[idx];
  // A monster killed by the hit counts as well.
  _ok(mob.hp < hp_antes || mob.dead, "Dano em monstro nao aplicou");
  _tecla_jogador(eng::Key::F3);

  const auto usar = [this] { return m.use_tile_at(BUEIRO); };
  _ok(m.mapa->is_stair_use_only(BUEIRO.x, BUEIRO.y, 7), "Bueiro (32097,32205,7) deveria exigir clique direito");
  _ok(usar(), "Falha ao descer bueiro via uso");
  _ok(m.player_grid.z == 8, "Jogador nao desceu para z=8");
  _ok(m.mapa->is_stair_use_only(BUEIRO.x, BUEIRO.y, 8),
      "Escada do bueiro (32097,32205,8) deveria exigir clique direito");
  _ok(usar(), "Falha ao subir escada via uso");
  _ok(m.player_grid.z == 7, "Jogador nao voltou para z=7");

  chamar(m.vizinhos.toggle_director);
  _ok(m.cam_ctrl && m.cam_ctrl->director_mode, "Modo Diretor nao ativou");
  for (int i = 0; i < 2 && m.cam_ctrl; ++i) m.cam_ctrl->toggle_view();
  chamar(m.vizinhos.toggle_director);
  if (_falhou) return;
  eng::print_line("BOT_OK mapa, editor_admin, sets_brannholm, combate_auto_hunt e diretor_reels validados");
  _concluir(3);
}
