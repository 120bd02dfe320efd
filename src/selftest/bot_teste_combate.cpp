// Phases 30 to 33: a monster is targeted and chased, then takes the four kinds of blow and shows them.
#include <array>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/ui/color_rect.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr std::array<eng::Vec2i, 6> OFFSETS_CACA{{{8, 0}, {-8, 0}, {0, 8}, {0, -8}, {6, 6}, {-6, -6}}};
constexpr double ESPERA_CACA_S = 12.0;
constexpr int RAIO_IMPACTO = 60;
constexpr int VIDA_TESTE = 100000;
constexpr int DANO_IMPACTO = 5;
constexpr double ESPERA_IMPACTO_S = 1.2;
constexpr float KNOCKBACK_MIN = 0.05f;

}  // namespace

// The first living monster on floor 7 with a walkable, reachable tile at one of the offsets.
std::optional<std::pair<int, eng::Vec3i>> BotTeste::_monstro_para_caca() const {
  MapaVesk& mapa = *m.mapa;
  for (size_t i = 0; i < m.bots->world_mobs.size(); ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    if (c.dead || c.is_npc || c.grid.z != 7) continue;
    for (const eng::Vec2i& o : OFFSETS_CACA) {
      const eng::Vec3i t = mapa.find_nearest_walkable({c.grid.x + o.x, c.grid.y + o.y, 7}, 2);
      if (t.z != 7 || !mapa.is_walkable(t.x, t.y, 7)) continue;
      const bool mesmo = eng::Vec2i(t.x, t.y) == eng::Vec2i(c.grid.x, c.grid.y);
      if (mesmo || !mapa.find_path({t.x, t.y}, {c.grid.x, c.grid.y}, 7).empty()) return std::pair{int(i), t};
    }
  }
  return std::nullopt;
}

void BotTeste::_fase_30() {
  const auto achado = m.bots && m.mapa ? _monstro_para_caca() : std::nullopt;
  if (achado) {
    m.teleport_player(achado->second);
    eng::print_line("BOT_CACA em " + texto_tile(achado->second) + " alvo " + m.bots->world_mobs[achado->first].name);
  }
  _ok(achado.has_value(), "Nenhum monstro para o teste de alvo");
  if (!achado) return;
  if (m.alvo) m.alvo->marcar(achado->first);
  _ok(m.alvo && m.alvo->tem_alvo(), "Alvo nao marcou");
  _ok(m.alvo && m.alvo->_painel && m.alvo->_painel->visible(), "Painel do alvo nao apareceu");
  _alvo_idx = achado->first;
  _dist_ini = distancia_grade(m.bots->world_mobs[_alvo_idx].grid, m.player_grid);
  if (!_falhou) _seguir(31);
}

void BotTeste::_fase_31() {
  // Started here directly there is no creature under test to chase.
  const bool tem = m.alvo && m.bots && _alvo_idx >= 0 && _alvo_idx < int(m.bots->world_mobs.size());
  _ok(tem, "Nenhum monstro para o teste de alvo");
  if (!tem) return;
  const Criatura& c = m.bots->world_mobs[_alvo_idx];
  const int dist = distancia_grade(c.grid, m.player_grid);
  const bool pronto = c.dead || dist <= m.alvo->alcance() || !m.alvo->tem_alvo() || _timer >= ESPERA_CACA_S;
  if (!pronto) return;
  _ok(c.dead || dist < _dist_ini || _dist_ini <= m.alvo->alcance(),
      eng::format("Perseguicao nao aproximou (ini=%d agora=%d)", _dist_ini, dist));
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_3 alvo_ok perseguicao dist %d -> %d (golpes=%s)", _dist_ini, dist,
                              texto_contagens(m.fx ? m.fx->impactos : std::map<std::string, int>{}).c_str()));
  _seguir(32);
}

void BotTeste::_fase_32() {
  if (m.fx) {
    _imp_antes = m.fx->impactos;
    _proj_antes = m.fx->projeteis_lancados;
  }
  const int idx = !m.bots ? -1 : m.bots->find_nearest_mob(m.player_grid, RAIO_IMPACTO);
  _ok(idx >= 0, "Sem monstro para teste de impacto");
  if (idx < 0) return;
  Criatura& c = m.bots->world_mobs[idx];
  if (c.node) c.node->set_hp(VIDA_TESTE, VIDA_TESTE);
  c.hp = c.max_hp = VIDA_TESTE;
  const std::array<std::pair<const char*, const char*>, 4> golpes{
      {{"", "miss"}, {"", "block"}, {"", "hit"}, {"arrow", "hit"}}};
  for (const auto& [projetil, resultado] : golpes)
    m.bots->damage_mob(idx, DANO_IMPACTO, m._heroi_fig, {}, projetil, resultado);
  _alvo_idx = idx;
  _viu_freeze = _viu_kb = false;
  _seguir(33);
}

void BotTeste::_fase_33() {
  const bool tem = m.bots && _alvo_idx >= 0 && _alvo_idx < int(m.bots->world_mobs.size());
  _ok(tem, "Sem monstro para teste de impacto");
  if (!tem) return;
  if (const BonecoVesk* b = _boneco_de(m.bots->world_mobs[_alvo_idx])) {
    _viu_freeze = _viu_freeze || b->is_frozen();
    _viu_kb = _viu_kb || glm::length(b->knockback_offset()) > KNOCKBACK_MIN;
  }
  _viu_shake = _viu_shake || (m.cam_ctrl && glm::length(m.cam_ctrl->shake_offset()) > 0.0f);
  if (_timer < ESPERA_IMPACTO_S) return;
  const std::map<std::string, int> agora = m.fx ? m.fx->impactos : std::map<std::string, int>{};
  const auto conta = [](const std::map<std::string, int>& c, const std::string& k) {
    const auto it = c.find(k);
    return it == c.end() ? 0 : it->second;
  };
  const auto cresceu = [&](const std::string& k) { return conta(agora, k) - conta(_imp_antes, k); };
  const int proj = m.fx ? m.fx->projeteis_lancados : 0;
  _ok(cresceu("miss") > 0, "Impacto miss nao aconteceu");
  _ok(cresceu("block") > 0, "Impacto block nao aconteceu");
  _ok(cresceu("hit") >= 2, "Impactos hit (corpo a corpo + flecha) nao aconteceram");
  _ok(proj > _proj_antes, "Flecha nao foi lancada");
  _ok(_viu_freeze, "Hit-stop nao congelou o alvo");
  _ok(_viu_kb, "Knockback nao empurrou o alvo");
  _ok(_viu_shake, "Tremor direcional nao aconteceu");
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_4 game_juice_ok impactos=%s projeteis=%d hitstop kb shake",
                              texto_contagens(agora).c_str(), proj));
  if (m.alvo) m.alvo->limpar();
  _seguir(40);
}
