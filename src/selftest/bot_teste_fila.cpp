// Phase 200: ten simulated players sent to one shop NPC; the counter serves two, two wait
// outside its zone, and the turn passes on so that trade talks keep happening.
#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"

namespace {

// Stages a crowd at one NPC and then watches it across many calls: _v_etapa 0 sets the scene, 1
// keeps checking until enough trades happen or time runs out. Setup seeds the generator, picks the
// NPC, deals shuffled tiles to bots and sends those bots to visit. The watch enforces the counter
// and queue limits as it goes and judges the trade totals at the end. Both steps share _v_npc, an
// index into world_mobs, and _v_bots and _v_fila, indexes into bot_players, so they rely on those
// lists keeping their order.
constexpr uint64_t SEMENTE_FILA = 200;
constexpr eng::Vec3i PERTO_DA_LOJA{32104, 32201, 7};
constexpr eng::Vec3i LOJA_LESTE{32105, 32200, 7};
constexpr int VOLUNTARIOS = 10, VOLUNTARIOS_MIN = 8;
// Offsets are measured by the larger axis, so the band is square: 19 x 19 tiles less the inner 11
// x 11 leaves 240 candidates.
constexpr int ANEL_MIN = 6, ANEL_MAX = 9;
constexpr int ROTA_MAX = 30;
// Three trades let the watch end early; two are the pass mark once it ends, which matters when
// time runs out.
constexpr int TROCAS_BASTAM = 3, TROCAS_MIN = 2;
constexpr int SEP_MIN = 2;
constexpr double VIGIA_MAX_S = 22.0;
constexpr int LONGE = 1 << 20;

// Chebyshev distance on one floor; other floors are far.
int distancia(eng::Vec3i a, eng::Vec3i b) { return a.z == b.z ? distancia_grade(a, b) : LONGE; }


}  // namespace

void BotTeste::_fase_200() {
  if (!m.bots || !m.mapa) {
    _ok(false, "Nenhum NPC perto da loja leste");
    return;
  }
  if (_v_etapa == 0) {
    _fase_200_preparar();
  } else {
    _fase_200_vigiar();
  }
}

int BotTeste::_fase_200_escolher_npc() const {
  int melhor = -1, melhor_nota = 0;
  for (size_t i = 0; i < m.bots->world_mobs.size(); ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    if (!c.is_npc) continue;
    const bool ozu = c.node && c.node->existe() && c.node->nome() == "Ozu";
    // Lowest score wins: tiles along x plus y, 50 more for any other name and 100 per floor. Ozu
    // 10 tiles away scores 10 and beats another NPC right on the spot with 50.
    const int nota = std::abs(c.grid.x - LOJA_LESTE.x) + std::abs(c.grid.y - LOJA_LESTE.y) + (ozu ? 0 : 50) +
                     std::abs(c.grid.z - LOJA_LESTE.z) * 100;
    if (melhor < 0 || nota < melhor_nota) {
      melhor = int(i);
      melhor_nota = nota;
    }
  }
  return melhor;
}

std::vector<eng::Vec3i> BotTeste::_fase_200_tiles_livres(eng::Vec3i npc) const {
  MapaVesk& mapa = *m.mapa;
  const eng::Vec3i balcao = mapa.find_nearest_walkable({npc.x, npc.y + 1, npc.z}, 2);
  std::vector<eng::Vec3i> livres;
  for (int oy = -ANEL_MAX; oy <= ANEL_MAX; ++oy)
    for (int ox = -ANEL_MAX; ox <= ANEL_MAX; ++ox) {
      const eng::Vec3i t{npc.x + ox, npc.y + oy, npc.z};
      // The cheap ring and walkability tests come first, so the path search runs just for tiles
      // that pass: offset (5, -5) is dropped, (6, 0) goes on.
      if (std::max(std::abs(ox), std::abs(oy)) < ANEL_MIN || !mapa.is_walkable(t.x, t.y, t.z)) continue;
      const size_t passos = mapa.find_path_longo({t.x, t.y}, {balcao.x, balcao.y}, npc.z).size();
      if (passos >= 1 && passos <= ROTA_MAX) livres.push_back(t);
    }
  // Fisher-Yates on the seeded generator, so the volunteers repeat from run to run.
  for (size_t i = livres.size(); i > 1; --i) std::swap(livres[i - 1], livres[eng::global_rng().bounded(uint32_t(i))]);
  return livres;
}

void BotTeste::_fase_200_espalhar(eng::Vec3i npc, std::vector<eng::Vec3i> livres) {
  BotsVida& bv = *m.bots;
  MapaVesk& mapa = *m.mapa;
  _v_bots.clear();
  for (size_t i = 0; i < bv.bot_players.size(); ++i) {
    BotJogador& b = bv.bot_players[i];
    b.target_mob_idx = -1;
    b.viagem = {0, 0, -99};
    b.viagem_cd = 999.0;
    bv._soltar_npc(b);
    std::optional<eng::Vec3i> tile;
    // Occupied tiles are thrown away until a free one turns up; once ten bots are placed or the
    // tiles run out, tile stays empty and the bot is parked below.
    while (int(_v_bots.size()) < VOLUNTARIOS && !livres.empty() && !tile) {
      const eng::Vec3i t = livres.back();
      livres.pop_back();
      if (!bv._tile_ocupado(t, b.node.get())) tile = t;
    }
    if (tile) {
      _v_bots.push_back(int(i));
      b.npc_cd = 0.0;
      b.step_cd = eng::global_rng().randf_range(0.1, 0.4);
    } else {
      // Everyone else stands still; those near the NPC wait at the temple.
      b.step_cd = 999.0;
      // Skipping the rest is required here, since tile is still empty and is dereferenced below.
      if (b.grid.z != npc.z || distancia_grade(b.grid, npc) > 12) continue;
      tile = bv._tile_livre_perto(mapa.find_nearest_walkable(mapa.spawn_temple, 6), b.node.get());
    }
    b.grid = *tile;
    if (b.node && b.node->existe()) {
      b.node->set_posicao(MapaVesk::grid_to_world(tile->x, tile->y, tile->z));
      b.node->set_visivel(tile->z == mapa.active_floor);
    }
  }
}

void BotTeste::_fase_200_preparar() {
  eng::global_rng().seed(SEMENTE_FILA);
  m.teleport_player(m.mapa->spawn_temple);
  m.bots->refresh_spawns_near(PERTO_DA_LOJA);
  // The index is taken after the refresh, which may change the list it points into.
  _v_npc = _fase_200_escolher_npc();
  _ok(_v_npc >= 0, "Nenhum NPC perto da loja leste");
  if (_v_npc < 0) return;
  BotsVida& bv = *m.bots;
  const eng::Vec3i ng = bv.world_mobs[size_t(_v_npc)].grid;
  _fase_200_espalhar(ng, _fase_200_tiles_livres(ng));
  _ok(int(_v_bots.size()) >= VOLUNTARIOS_MIN, eng::format("So achei %d tiles para os voluntarios", int(_v_bots.size())));
  _v_aceitos = 0;
  _v_fila.clear();
  _v_fila_trocou = false;
  for (int i : _v_bots) {
    BotJogador& b = bv.bot_players[size_t(i)];
    if (bv.mandar_visitar(b, _v_npc)) {
      ++_v_aceitos;
      if (b.npc_papel == 2) _v_fila.push_back(i);
    } else {
      b.npc_cd = 0.0;
    }
  }
  const int esperado = BotsVida::NPC_BALCAO + BotsVida::NPC_FILA;
  // Too many is as wrong as too few: with two served and two waiting, four of ten requests must be
  // accepted.
  _ok(_v_aceitos == esperado, eng::format("Aceitou %d visitas ao mesmo NPC (esperado %d)", _v_aceitos, esperado));
  // The counter may already hold earlier trades with this NPC, so the watch counts from this
  // baseline.
  _v_trocas0 = _fase_200_trocas();
  _v_max_roda = _v_max_fila = 0;
  // Starts high for the running minimum; with fewer than two bots waiting it stays 99 and the
  // separation check passes.
  _v_min_sep = 99;
  _v_etapa = 1;
  _timer = 0.0;
}

int BotTeste::_fase_200_trocas() const {
  const auto it = m.bots->trocas_npc.find(_v_npc);
  return it == m.bots->trocas_npc.end() ? 0 : it->second;
}

void BotTeste::_fase_200_vigiar() {
  BotsVida& bv = *m.bots;
  if (_v_npc < 0 || size_t(_v_npc) >= bv.world_mobs.size()) {
    _ok(false, "Nenhum NPC perto da loja leste");
    return;
  }
  const eng::Vec3i ng = bv.world_mobs[size_t(_v_npc)].grid;
  const int na_roda = bv.bots_perto_npc(_v_npc);
  _v_max_roda = std::max(_v_max_roda, na_roda);
  _ok(na_roda <= BotsVida::NPC_BALCAO, eng::format("%d bots na roda do NPC (limite %d) em %.1f s: %s", na_roda,
                                                   BotsVida::NPC_BALCAO, _timer, _estado_bots_npc(bv, _v_npc).c_str()));
  std::vector<eng::Vec3i> esperas;
  for (const BotJogador& b : bv.bot_players) {
    if (b.npc != _v_npc || b.npc_papel != 2) continue;
    _ok(distancia(b.npc_espera, ng) > BotsVida::NPC_ZONA, "Ponto de espera " + texto_tile(b.npc_espera) + " dentro da roda");
    _ok(distancia(b.grid, ng) > BotsVida::NPC_ZONA, "Bot da fila entrou na roda em " + texto_tile(b.grid));
    // Comparing with the points gathered so far covers each pair once.
    for (const eng::Vec3i& e : esperas) _v_min_sep = std::min(_v_min_sep, distancia(b.npc_espera, e));
    esperas.push_back(b.npc_espera);
  }
  _v_max_fila = std::max(_v_max_fila, int(esperas.size()));
  _ok(int(esperas.size()) <= BotsVida::NPC_FILA,
      eng::format("%d bots esperando (limite %d)", int(esperas.size()), BotsVida::NPC_FILA));
  _ok(bv.bots_empilhados() == 0, "Bots empilhados no balcao");
  // A visitor that was sent to wait and has said "trade" at the counter since.
  for (int i : _v_fila) {
    const BotJogador& b = bv.bot_players[size_t(i)];
    // Latched, because the bot may have left the counter by the time the result is judged.
    if (b.npc == _v_npc && b.npc_papel == 1 && b.npc_fala >= 2) _v_fila_trocou = true;
  }
  const int trocas = _fase_200_trocas() - _v_trocas0;
  // Enough trades may come from the counter alone before the queue moves up: the watch also
  // waits for a queued visitor's trade, within the same time limit.
  if ((trocas < TROCAS_BASTAM || !_v_fila_trocou) && _timer <= VIGIA_MAX_S) return;
  const std::string diag = _estado_bots_npc(bv, _v_npc);
  _ok(trocas >= TROCAS_MIN, eng::format("So %d 'trade' no NPC %s em %.0f s (a vez nao girou): %s", trocas,
                                        texto_tile(ng).c_str(), _timer, diag.c_str()));
  _ok(_v_min_sep >= SEP_MIN, eng::format("Quem espera ficou colado (distancia %d)", _v_min_sep));
  _ok(_v_fila_trocou, eng::format("Nenhum dos %d que esperavam na fila chegou a trocar no balcao (a vez nao girou): %s",
                                  int(_v_fila.size()), diag.c_str()));
  for (BotJogador& b : bv.bot_players) {
    // Parked bots are recognised by the 999 they were given, which is far above the 0.1 to 0.4 of
    // the volunteers.
    if (b.step_cd > 900.0) b.step_cd = eng::global_rng().randf_range(0.1, 0.5);
    b.viagem_cd = eng::global_rng().randf_range(10.0, 40.0);
  }
  if (!_falhou) {
    const Criatura& npc = bv.world_mobs[size_t(_v_npc)];
    const std::string nome = npc.node && npc.node->existe() ? npc.node->nome() : npc.name;
    eng::print_line(eng::format(
        "BOT_STEP_M10_19 npc=%s voluntarios=%d aceitos=%d max_na_roda=%d max_esperando=%d sep_min_espera=%d "
        "trades=%d em %.1fs",
        nome.c_str(), int(_v_bots.size()), _v_aceitos, _v_max_roda, _v_max_fila, _v_min_sep, trocas, _timer));
  }
  _v_etapa = 0;
  _seguir(210);
}
