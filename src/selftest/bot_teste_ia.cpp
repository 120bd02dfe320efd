// Phases 40 to 42: an aggressive monster next to the hero alerts, winds up, strikes and rages.
#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr std::array<eng::Vec2i, 6> OFFSETS_IA{{{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {3, 0}, {0, 3}}};
constexpr int VIDA_HEROI_IA = 50000;
constexpr int VIDA_MONSTRO_IA = 100000;
constexpr int VIDA_ABAIXO_DA_FURIA = 20000;
constexpr double ESPERA_GOLPE_S = 14.0;
constexpr double ESPERA_FURIA_S = 4.0;

bool passivo(const std::string& nome) {
  return std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), nome) != BotsVida::PASSIVOS.end();
}

int contagem(const std::unordered_map<std::string, int>& c, const std::string& k) {
  auto it = c.find(k);
  return it == c.end() ? 0 : it->second;
}

}  // namespace

void BotTeste::_fase_40() {
  if (!m.estado || !m.bots || !m.mapa) {
    _ok(false, "Nenhum monstro agressivo para o teste de IA");
    return;
  }
  m.estado->max_hp = m.estado->hp = VIDA_HEROI_IA;
  _acalmar_luta();
  _ia_antes = m.bots->stats_ia;
  _hp_antes_ia = m.estado->hp;
  MapaVesk& mapa = *m.mapa;
  int achado = -1;
  for (size_t i = 0; i < m.bots->world_mobs.size() && achado < 0; ++i) {
    Criatura& c = m.bots->world_mobs[i];
    if (c.dead || c.is_npc || c.grid.z != 7 || passivo(c.name)) continue;
    for (const eng::Vec2i& o : OFFSETS_IA) {
      const eng::Vec3i t{c.grid.x + o.x, c.grid.y + o.y, 7};
      if (!mapa.is_walkable(t.x, t.y, 7) || mapa.is_protected_zone(t.x, t.y, 7)) continue;
      m.teleport_player(t);
      achado = int(i);
      c.hp = c.max_hp = VIDA_MONSTRO_IA;
      eng::print_line("BOT_IA monstro " + c.name + " em " + texto_tile(c.grid) + " heroi em " + texto_tile(t));
      break;
    }
  }
  _ok(achado >= 0, "Nenhum monstro agressivo para o teste de IA");
  if (achado < 0) return;
  _alvo_idx = achado;
  _fora_da_caca(achado);
  _viu_preparo = false;
  _vigiar_golpes_alvo();
  _seguir(41);
}

// Other monsters' blows, at the hero or at simulated players, move the shared AI counters too:
// the wait counts only the test monster's. A blow of it that got through the hero's defence
// (damage above 0 at the hero's hit callback) must lower the hero's HP.
void BotTeste::_vigiar_golpes_alvo() {
  _ia_golpes_alvo = 0;
  _ia_estado_ant = m.bots->world_mobs[size_t(_alvo_idx)].estado;
  _ia_acertos = _ia_acerto_sem_vida = 0;
  if (!_ia_aplicar_jogo) _ia_aplicar_jogo = m.bots->heroi_aplicar;
  m.bots->heroi_aplicar = [this](int dano, Criatura& c) {
    const int antes = m.estado->hp;
    if (_ia_aplicar_jogo) _ia_aplicar_jogo(dano, c);
    if (dano <= 0 || _alvo_idx < 0 || &c != &m.bots->world_mobs[size_t(_alvo_idx)]) return;
    ++_ia_acertos;
    if (m.estado->hp >= antes && _ia_acerto_sem_vida == 0) _ia_acerto_sem_vida = dano;
  };
}

void BotTeste::_soltar_golpes_alvo() {
  if (_ia_aplicar_jogo) m.bots->heroi_aplicar = _ia_aplicar_jogo;
  _ia_aplicar_jogo = nullptr;
}

// Reached through the chain, the pack of the combat phases is still around the hero and
// fighting it: a monster already in the fight never alerts again, and the pack's blows would end
// the wait before the test monster winds up. Every creature after the hero goes home, calm.
void BotTeste::_acalmar_luta() {
  for (Criatura& c : m.bots->world_mobs) {
    if (c.alvo.tipo != AlvoIa::Tipo::heroi) continue;
    m.bots->_limpar_aviso(c);
    c.alvo = {};
    c.estado = "calmo";
    c.estado_t = 0.0;
    c.grid = c.home;
    if (c.node && c.node->existe()) {
      c.node->pose_neutra();
      c.node->set_posicao(MapaVesk::grid_to_world(c.home.x, c.home.y, c.home.z));
    }
  }
}

bool BotTeste::_tem_alvo_ia() {
  const bool tem = m.bots && m.estado && _alvo_idx >= 0 && _alvo_idx < int(m.bots->world_mobs.size());
  _ok(tem, "Nenhum monstro agressivo para o teste de IA");
  return tem;
}

void BotTeste::_fase_41() {
  if (!_tem_alvo_ia()) return;
  Criatura& c = m.bots->world_mobs[_alvo_idx];
  const BonecoVesk* b = _boneco_de(c);
  if (b && b->em_preparo()) _viu_preparo = true;
  if (_ia_estado_ant == "preparo" && c.estado == "recuperacao") ++_ia_golpes_alvo;
  _ia_estado_ant = c.estado;
  const auto& ia = m.bots->stats_ia;
  const int golpes = contagem(ia, "golpe") - contagem(_ia_antes, "golpe");
  if ((_ia_golpes_alvo < 2 || _ia_acertos == 0) && _timer < ESPERA_GOLPE_S) return;
  _soltar_golpes_alvo();
  _ok(contagem(ia, "alerta") > contagem(_ia_antes, "alerta"), "Monstro nao entrou em alerta");
  _ok(_viu_preparo, "Monstro nao mostrou o preparo (telegraph)");
  _ok(golpes >= 1, "Monstro nao golpeou");
  const auto escudo = m.estado->skills.find("shielding");
  const bool tentou = escudo != m.estado->skills.end() && escudo->second.tries > 0;
  _ok(m.estado->hp < _hp_antes_ia || tentou, "Golpe do monstro nao chegou no heroi");
  _ok(_ia_acerto_sem_vida == 0, eng::format("Golpe do %s passou a defesa (%d de dano) sem tirar vida do heroi", c.name.c_str(),
                                            _ia_acerto_sem_vida));
  c.hp = VIDA_ABAIXO_DA_FURIA;
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_5 ia_monstro_ok %s estado=%s hp %d->%d", c.name.c_str(),
                              c.estado.empty() ? "?" : c.estado.c_str(), _hp_antes_ia, m.estado->hp));
  _seguir(42);
}

void BotTeste::_fase_42() {
  if (!_tem_alvo_ia()) return;
  const Criatura& c = m.bots->world_mobs[_alvo_idx];
  if (!c.furia && _timer < ESPERA_FURIA_S) return;
  _ok(c.furia, "Monstro nao entrou em furia abaixo de 30%");
  const BonecoVesk* b = _boneco_de(c);
  _ok(b && b->furia, "Olhos de furia nao acenderam");
  m.estado->aplicar_status("poison", 5.0, 7);
  _hp_antes_ia = m.estado->hp;
  if (_falhou) return;
  eng::print_line("BOT_STEP_6 furia_ok");
  _seguir(43);
}
