// Phases 30 to 32: a monster is targeted and chased, then takes the four kinds of blow.
#include <array>

#include "engine/core/log.h"
#include "engine/ui/color_rect.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr std::array<eng::Vec2i, 6> OFFSETS_CACA{{{8, 0}, {-8, 0}, {0, 8}, {0, -8}, {6, 6}, {-6, -6}}};
constexpr double ESPERA_CACA_S = 12.0;
constexpr int RAIO_IMPACTO = 60;
constexpr int VIDA_TESTE = 100000;
constexpr int DANO_IMPACTO = 5;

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
