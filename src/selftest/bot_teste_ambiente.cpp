// Phases 60 and 61: a hopping animal flees from the hero and hops, the idle hero blinks, shifts
// its weight and turns its head after the animal, and a bird takes off next to the hero.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/vida_ambiente.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// The first phase looks for a living animal with a free tile three steps away, puts the hero there
// and records every running counter. The second runs frame after frame, collects sightings that
// last only a moment as flags, and after nine seconds compares the counters with the recorded
// ones. Both phases share the animal's index, the counters and the flags through members of the
// bot, so the second has a meaning only after the first. A failed check keeps the next phase from
// being requested.
constexpr std::array<eng::Vec2i, 4> OFFSETS_FAUNA{{{3, 0}, {-3, 0}, {0, 3}, {0, -3}}};
constexpr double ESPERA_VIDA_S = 9.0;
constexpr double TRAZER_DE_S = 1.0, TRAZER_ATE_S = 1.1;
constexpr double OLHAR_DEPOIS_S = 1.6;
constexpr double PASSARO_DE_S = 2.0, PASSARO_ATE_S = 2.1;
constexpr int LONGE_DEMAIS = 4;
// Heights of the "Rig" child's own y: below the first counts as crouching, above the second as
// flying, and anything between counts as neither.
constexpr float RIG_CHAO = -0.01f, RIG_VOO = 0.08f;
constexpr float OLHAR_MIN = 0.1f;
constexpr float PASSARO_DX = 1.5f;

bool eh_passivo(const std::string& nome) {
  return std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), nome) != BotsVida::PASSIVOS.end();
}

// Writes the map in key order, for example { "chao": true, "voo": false }; a phase that was never
// seen has no entry.
std::string texto_fases(const std::map<std::string, bool>& f) {
  std::string r;
  for (const auto& [nome, v] : f) r += (r.empty() ? "{ \"" : ", \"") + nome + "\": " + (v ? "true" : "false");
  return r.empty() ? "{  }" : r + " }";
}

}  // namespace

void BotTeste::_fase_60() {
  if (!_tem_heroi()) return;
  MapaVesk& mapa = *m.mapa;
  int achado = -1;
  for (size_t i = 0; i < m.bots->world_mobs.size() && achado < 0; ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    const BonecoVesk* b = _boneco_de(c);
    if (c.dead || c.grid.z != 7 || !eh_passivo(c.name) || !b || !b->eh_fauna_pulante()) continue;
    for (const eng::Vec2i& o : OFFSETS_FAUNA) {
      const eng::Vec3i t{c.grid.x + o.x, c.grid.y + o.y, 7};
      if (!mapa.is_walkable(t.x, t.y, t.z)) continue;
      // The teleport is part of the search: the hero already stands three tiles from the animal
      // when both loops end.
      m.teleport_player(t);
      achado = int(i);
      break;
    }
  }
  _ok(achado >= 0, "Sem fauna pacifica para o teste");
  if (achado < 0) return;
  _alvo_idx = achado;
  _fora_da_caca(achado);
  _fugas_antes = m.bots->fugas;
  // The search accepted only an animal that has a figure, so the pointer is used here without a
  // test.
  _pulos_antes = _boneco_de(m.bots->world_mobs[size_t(achado)])->pulos;
  _piscadas_antes = m.player_node ? m.player_node->piscadas : 0;
  _pesos_antes = m.player_node ? m.player_node->trocas_de_peso : 0;
  _revoadas_antes = m.vida ? m.vida->revoadas : 0;
  _viu_olhar = false;
  _viu_fases.clear();
  _seguir(61);
}

void BotTeste::_fase_61() {
  // The index was stored in an earlier frame, so it is checked against the present list before
  // use.
  const bool tem = _tem_heroi() && m.player_node && _alvo_idx >= 0 && _alvo_idx < int(m.bots->world_mobs.size());
  _ok(tem, "Sem fauna pacifica para o teste");
  if (!tem) return;
  // Runs before the time check, so every frame of the wait is sampled, the last one included.
  _fase_61_quadro();
  if (_timer < ESPERA_VIDA_S) return;
  const BonecoVesk* bicho = _boneco_de(m.bots->world_mobs[size_t(_alvo_idx)]);
  const BonecoVesk& heroi = *m.player_node;
  const int fugas = m.bots->fugas - _fugas_antes;
  // An animal whose figure is gone counts as zero hops, which fails the check below.
  const int pulos = (bicho ? bicho->pulos : 0) - _pulos_antes;
  const int piscadas = heroi.piscadas - _piscadas_antes, pesos = heroi.trocas_de_peso - _pesos_antes;
  const int revoadas = m.vida ? m.vida->revoadas : 0;
  _ok(fugas > 0, "Fauna nao fugiu do heroi a < 4,5 m");
  _ok(pulos > 0, "Fauna nao pulou");
  _ok(_viu_fases["chao"] && _viu_fases["voo"],
      eng::format("Pulo sem as fases de compressao/voo: %s", texto_fases(_viu_fases).c_str()));
  // Only a figure with blink eyes blinks; a rigged hero's face is the model's own.
  if (heroi._olhos_pisca.empty()) {
    _ok(piscadas == 0, eng::format("Heroi sem olhos de piscar piscou %d vezes", piscadas));
  } else {
    _ok(piscadas > 0, "Heroi nao piscou em 9 s");
  }
  _ok(pesos > 0, "Heroi nao trocou o peso em 9 s");
  _ok(_viu_olhar, "Cabeca nao acompanhou o bicho");
  _ok((m.vida && !m.vida->passaros().empty()) || revoadas > _revoadas_antes, "Sem passaros");
  _ok(revoadas > _revoadas_antes, "Passaro nao levantou voo com o heroi perto");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_11 vida_ok fugas=%d pulos=%d piscadas=%d pesos=%d revoadas=%d peixes=%d",
                              fugas, pulos, piscadas, pesos, revoadas, m.vida ? m.vida->saltos_peixe : 0));
  _seguir(70);
}

// What the ambient-life wait does in one frame: watch the hop, bring the animal back once, watch
// the head, and put a bird next to the hero once.
void BotTeste::_fase_61_quadro() {
  Criatura& c = m.bots->world_mobs[size_t(_alvo_idx)];
  BonecoVesk* bicho = _boneco_de(c);
  BonecoVesk& heroi = *m.player_node;
  if (bicho && bicho->em_pulo()) {
    if (const auto* rig = dynamic_cast<const eng::Node3D*>(bicho->find_child("Rig", false))) {
      if (rig->position().y < RIG_CHAO) _viu_fases["chao"] = true;
      if (rig->position().y > RIG_VOO) _viu_fases["voo"] = true;
    }
  }
  const eng::Vec3i h = m.player_grid;
  if (_na_janela(TRAZER_DE_S, TRAZER_ATE_S)) {
    if (distancia_grade(c.grid, h) > LONGE_DEMAIS) {
      // The grid tile and the node move together; otherwise the figure would be drawn away from
      // its logical tile.
      c.grid = m.mapa->find_nearest_walkable({h.x + 3, h.y, h.z}, 2);
      if (c.node && c.node->existe()) c.node->set_posicao(MapaVesk::grid_to_world(c.grid.x, c.grid.y, c.grid.z));
    }
    // Side-on to the animal, so that only the head can keep looking at it.
    heroi.face_dir(-float(c.grid.y - h.y), float(c.grid.x - h.x));
  }
  // Counts only well after the side-on turn, and either direction will do; once seen, the flag
  // stays set.
  if (_timer > OLHAR_DEPOIS_S && std::abs(heroi.olhar_yaw_atual()) > OLHAR_MIN) _viu_olhar = true;
  if (_na_janela(PASSARO_DE_S, PASSARO_ATE_S) && m.vida && !m.vida->passaros().empty()) {
    // Moves only the first bird in the list, to the hero's own height and 1.5 units along x.
    if (eng::Node3D* passaro = m.vida->passaros().front().no)
      passaro->set_position(heroi.global_position() + eng::Vec3(PASSARO_DX, 0.0f, 0.0f));
  }
}
