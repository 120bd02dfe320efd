// Phases 82 and 83: a simulated player takes the sewer grate, the director focuses an event, the
// clean plate hides the interface, offline progress and its cap, the auto-hunt zone; then the
// auto-hunt drinks a potion when HP is low.
#include <cstdint>

#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "src/combat/bots_vida.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Vec3i PERTO_DO_BUEIRO{32097, 32206, 7};
constexpr eng::Vec2i BUEIRO{32097, 32205};
// Indices into bot_players: one simulated player takes the stairs, another is the subject of the
// event.
constexpr int BOT_ESCADA = 1, BOT_EVENTO = 3;
constexpr int64_t FORA_10_MIN_S = 600, FORA_MUITO_S = 99999;
constexpr int POCAO = 8704;
constexpr double FRACAO_FERIDO = 0.2;
constexpr double ESPERA_POCAO_S = 0.5;

std::string texto_offline(const EstadoJogador::Offline& o) {
  return eng::format("{ \"min\": %lld, \"xp\": %lld, \"ouro\": %lld }", (long long)o.min, (long long)o.xp,
                     (long long)o.ouro);
}

}  // namespace

// Runs in a single pass with no wait, and sets the stage for phase 83: F3 is pressed, one potion
// is added and the hero is wounded.
void BotTeste::_fase_82() {
  if (!_tem_heroi()) return;
  // A size above 3 covers both indices used below, 1 and 3, so one check guards the two accesses.
  const bool tem_bot = m.bots->bot_players.size() > size_t(BOT_EVENTO);
  _ok(tem_bot, "Bot nao usou o bueiro");
  if (!tem_bot) return;
  BotJogador& bot = m.bots->bot_players[BOT_ESCADA];
  bot.grid = m.mapa->find_nearest_walkable(PERTO_DO_BUEIRO, 3);
  _ok(m.bots->usar_escada_bot(bot, BUEIRO), "Bot nao usou o bueiro");
  // Floors count downwards: from z=7 the grate must lead to z=8.
  _ok(bot.grid.z == 8, "Bot nao desceu para z=8");
  _fase_82_diretor();
  _fase_82_offline();
  _tecla_jogador(eng::Key::F3);
  _ok(m.estado->idle_zona == m.player_grid, "Zona do Auto-Hunt nao marcou o ponto de inicio");
  EstadoJogador& e = *m.estado;
  e.adicionar(POCAO);
  // Both baselines are read after the setup, so phase 83 measures just what happens from here on.
  _pocoes_antes = int(e.contar(POCAO));
  // The cast drops the fraction: a max_hp of 157 gives 31.4, so 31.
  e.hp = int(e.max_hp * FRACAO_FERIDO);
  _hp_antes_ia = e.hp;
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_16 multiandar_diretor2_cleanplate_offline_ok trocas=%d", m.bots->trocas_de_andar));
  _seguir(83);
}

// F2 and P are each pressed twice, the second press undoing the first, so the later checks meet
// the interface visible again.
void BotTeste::_fase_82_diretor() {
  _tecla_jogador(eng::Key::F2);
  // The checks follow at once, so the focus has to change within the emit itself.
  m.bots->evento_diretor.emit(BOT_EVENTO, "levelup");
  _ok(m.cam_ctrl && m.cam_ctrl->director_index == BOT_EVENTO && m.cam_ctrl->foco_motivo == "levelup",
      "Diretor 2.0 nao focou o evento");
  _tecla_jogador(eng::Key::F2);
  _tecla_jogador(eng::Key::P);
  _ok(m._ui && !m._ui->visible(), "Clean Plate nao escondeu o HUD");
  _tecla_jogador(eng::Key::P);
  _ok(m._ui && m._ui->visible(), "HUD nao voltou");
}

// The leaving time is moved back instead of waiting. At level 3, 600 s must give 10 minutes and 10
// * (4 + 6) = 100 XP.
void BotTeste::_fase_82_offline() {
  EstadoJogador& e = *m.estado;
  const int64_t agora = m.agora_unix();
  e.idle_ativo = true;
  e.saida_unix = agora - FORA_10_MIN_S;
  const EstadoJogador::Offline dez = e.progresso_offline(agora);
  _ok(dez.min == 10 && dez.xp == 10 * (4 + 2 * int64_t(e.level)),
      eng::format("Progresso offline errado: %s", texto_offline(dez).c_str()));
  // 99999 s is 1666 whole minutes, yet the result must equal the cap exactly.
  e.saida_unix = agora - FORA_MUITO_S;
  _ok(e.progresso_offline(agora).min == EstadoJogador::OFFLINE_MAX_MIN, "Offline sem teto de 8 h");
  e.idle_ativo = false;
}

void BotTeste::_fase_83() {
  if (!_tem_heroi() || _timer < ESPERA_POCAO_S) return;
  EstadoJogador& e = *m.estado;
  // HP alone could come from regeneration or a healing spell: one potion must be gone too.
  _ok(e.hp > _hp_antes_ia && e.contar(POCAO) == _pocoes_antes - 1,
      eng::format("Auto-pocao nao curou no Auto-Hunt (hp %d)", e.hp));
  // F3 toggles, so it is pressed only while the hunt is on; otherwise it would start one. This and
  // the teleport come before the failure check, so they happen either way.
  if (m.auto_hunt) _tecla_jogador(eng::Key::F3);
  m.teleport_player(TEMPLO);
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_17 autopocao_ok hp %d -> %d", _hp_antes_ia, e.hp));
  _seguir(90);
}
