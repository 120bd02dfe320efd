// What a simulated player does when it has nothing to hunt: stair trips, NPC visits with the
// counter talk and the queue, and keeping out of the rings of NPCs that do not serve it.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_set>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/world/mapa_vesk.h"

namespace {
// Marks "no tile". Tests against it compare only z, so no real floor may be numbered -99.
constexpr eng::Vec3i NENHUM{0, 0, -99};
constexpr double CHANCE_VISITA = 0.06;
constexpr int FUGA_DA_RODA = 4;
constexpr int CHEGADA_RAIO = 4;
constexpr int ANDAR_MIN = 1, ANDAR_MAX = 13;
constexpr int ANDAR_ESGOTO = 8;
constexpr double PAUSA_FALA = 1.6, PAUSA_TCHAU = 1.0;
constexpr float FALA_BOT_T = 2.0f, FALA_NPC_T = 2.5f, TCHAU_T = 1.5f, ESGOTO_T = 2.0f;
// Breadth-first order of the counter search: east, west, south, north, then the diagonals.
constexpr eng::Vec2i VIZINHOS[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

eng::Vec2i xy(eng::Vec3i t) { return {t.x, t.y}; }
// The cast through uint32_t keeps a negative y from sign-extending over the x half: (1, -1) gives
// 0x1FFFFFFFF.
int64_t chave(int x, int y) { return (int64_t(x) << 32) ^ int64_t(uint32_t(y)); }
}  // namespace

// Runs one step of idle life and returns true when the routine used the turn. Stair trips come
// first, then a visit in progress, then the chance of a new visit, and last stepping out of an
// NPC's ring. The timers drop by ROTINA_T per call, so they are right only if it is called at that
// interval.
bool BotsVida::_tick_bot_rotina(BotJogador& bp) {
  bp.viagem_cd -= ROTINA_T;
  bp.npc_cd = std::max(0.0, bp.npc_cd - ROTINA_T);
  if (bp.viagem.z == NENHUM.z && bp.viagem_cd <= 0.0 && bp.npc < 0) {
    // The cooldown restarts even when no stair is found, so the area scan is not repeated on every
    // tick.
    bp.viagem_cd = rng.randf_range(25.0, 60.0);
    const eng::Vec3i e = _escada_perto(bp.grid, ESCADA_RAIO);
    if (e.z != NENHUM.z) bp.viagem = e;
  }
  if (bp.viagem.z != NENHUM.z) {
    if (distancia_grade(bp.grid, bp.viagem) <= 1) {
      usar_escada_bot(bp, xy(bp.viagem));
      return true;
    }
    const eng::Vec3i antes = bp.grid;
    _move_actor_step(bp, xy(bp.viagem));
    // A step that leaves the bot in place ends the trip, so a blocked bot does not push at the
    // same obstacle forever.
    if (bp.grid == antes) bp.viagem = NENHUM;
    return true;
  }
  if (bp.npc < 0) {
    if (bp.npc_cd <= 0.0 && rng.randf() < CHANCE_VISITA) {
      const int n = _npc_com_vaga(bp.grid, NPC_RAIO);
      // A failed attempt waits only 4 to 10 seconds, against the 20 to 45 that _soltar_npc sets
      // after a visit ends.
      if (n < 0 || !mandar_visitar(bp, n)) bp.npc_cd = rng.randf_range(4.0, 10.0);
    }
    if (bp.npc < 0) {
      const int n = _npc_perto(bp.grid, NPC_ZONA);
      // On the NPC's own tile both coordinate differences are zero and give no direction to leave
      // in.
      if (n < 0 || world_mobs[n].grid == bp.grid) return false;
      const eng::Vec3i c = world_mobs[n].grid;
      const eng::Vec2i longe{bp.grid.x + sinal(bp.grid.x - c.x) * FUGA_DA_RODA,
                             bp.grid.y + sinal(bp.grid.y - c.y) * FUGA_DA_RODA};
      const eng::Vec3i antes = bp.grid;
      _move_actor_step(bp, longe);
      return bp.grid != antes;
    }
  }
  // The index was stored on an earlier tick, so it is checked against the current size before
  // _rotina_visita uses it.
  if (bp.npc >= int(world_mobs.size())) return false;
  return _rotina_visita(bp);
}

// Drives a visit by role: 1 is at the counter, 2 is waiting in the queue. If the NPC has died or
// is on another floor, the visit is dropped and the turn is left to the caller.
bool BotsVida::_rotina_visita(BotJogador& bp) {
  bp.npc_t += ROTINA_T;
  const int ni = bp.npc;
  if (world_mobs[ni].grid.z != bp.grid.z || world_mobs[ni].dead) {
    _soltar_npc(bp);
    return false;
  }
  if (bp.npc_papel == 2) {
    // The bot leaves itself out of the count, so its own position cannot keep it waiting. The
    // queue has no order: the first waiting bot to be ticked after a place opens takes it.
    if (_ocupacao_balcao(ni, bp.node.get()) >= NPC_BALCAO) return _rotina_fila(bp, world_mobs[ni]);
    bp.npc_papel = 1;
    // The clock restarts so that time spent in the queue does not count towards the counter limit.
    bp.npc_t = 0.0;
  }
  return _rotina_balcao(bp, ni);
}

// Walks to the waiting tile, then stands there facing the NPC. It returns true while waiting,
// which keeps the turn from other behaviour, until FILA_MAX_T ends the wait.
bool BotsVida::_rotina_fila(BotJogador& bp, Criatura& npc) {
  if (bp.npc_t > FILA_MAX_T) {
    _soltar_npc(bp);
    return false;
  }
  if (bp.grid != bp.npc_espera) {
    const eng::Vec3i antes = bp.grid;
    _andar_rota(bp, xy(bp.npc_espera));
    // An unreachable waiting tile: wait next to it, outside the ring.
    if (bp.grid == antes && distancia_grade(bp.grid, bp.npc_espera) <= 1 && distancia_grade(bp.grid, npc.grid) > NPC_ZONA) {
      bp.npc_espera = bp.grid;
    }
  }
  if (bp.grid == bp.npc_espera && bp.node) {
    bp.node->face_dir(float(npc.grid.x - bp.grid.x), float(npc.grid.y - bp.grid.y));
  }
  return true;
}

// Walks to a free tile near the NPC, then plays the talk one stage per call: npc_fala 0 greets, 1
// trades, 2 says goodbye and releases the NPC.
bool BotsVida::_rotina_balcao(BotJogador& bp, int ni) {
  // The time limit applies only before the greeting, so a conversation that has begun is not cut
  // off.
  if (bp.npc_t > BALCAO_MAX_T && bp.npc_fala == 0) {
    _soltar_npc(bp);
    return false;
  }
  Criatura& npc = world_mobs[ni];
  if (distancia_grade(bp.grid, npc.grid) <= NPC_FALA_D) {
    if (bp.node) {
      bp.node->face_dir(float(npc.grid.x - bp.grid.x), float(npc.grid.y - bp.grid.y));
      if (npc.node) {
        bp.node->olhar_para(npc.node->posicao());
        npc.node->olhar_para(bp.node->posicao());
      }
    }
    auto falar = [](const std::shared_ptr<FiguraCombate>& f, const std::string& t, float dur) {
      if (f) f->falar(t, dur);
    };
    if (bp.npc_fala >= 2) {
      falar(bp.node, "bye", TCHAU_T);
      // step_cd is set after the release, which clears the visit fields but leaves the pause
      // alone.
      _soltar_npc(bp);
      bp.step_cd = PAUSA_TCHAU;
      return true;
    }
    if (bp.npc_fala == 0) {
      falar(bp.node, "hi", FALA_BOT_T);
      falar(npc.node, eng::format("Ola, %s! Posso ajudar?", bp.node ? bp.node->nome().c_str() : ""), FALA_NPC_T);
    } else {
      falar(bp.node, "trade", FALA_BOT_T);
      falar(npc.node, "Veja minhas ofertas.", FALA_NPC_T);
      ++visitas_npc;
      ++trocas_npc[ni];
    }
    ++bp.npc_fala;
    bp.step_cd = PAUSA_FALA;
    return true;
  }
  const eng::Vec3i v = bp.npc_vaga;
  // The chosen place is checked again on every call, since another figure may have taken it or the
  // NPC may have moved. The bot itself is excluded, so standing on its own place does not
  // invalidate it.
  if (v.z == NENHUM.z || v.z != bp.grid.z || _tile_ocupado(v, bp.node.get()) || distancia_grade(v, npc.grid) > NPC_FALA_D) {
    bp.npc_vaga = _vaga_no_balcao(npc.grid, bp);
    if (bp.npc_vaga.z == NENHUM.z) {
      _soltar_npc(bp);
      return false;
    }
  }
  _andar_rota(bp, xy(bp.npc_vaga));
  return true;
}

// Moves the bot straight to the floor the stair leads to. The trip is cleared before the stair is
// checked, so a false result also ends it. A bot without a node still changes floor; only the
// visual part is skipped.
bool BotsVida::usar_escada_bot(BotJogador& bp, eng::Vec2i t) {
  const int delta = mapa->get_stair_delta(t.x, t.y, bp.grid.z);
  bp.viagem = NENHUM;
  if (delta == 0) return false;
  const int z = std::clamp(bp.grid.z + delta, ANDAR_MIN, ANDAR_MAX);
  eng::Vec3i chegada = mapa->find_nearest_walkable({t.x, t.y, z}, CHEGADA_RAIO);
  if (!mapa->is_walkable(chegada.x, chegada.y, chegada.z)) return false;
  // The nearest walkable tile may already be occupied, so the arrival shifts to a free neighbour
  // when there is one.
  chegada = _tile_livre_perto(chegada, bp.node.get());
  bp.grid = chegada;
  // The hunting target is dropped because it was chosen on the floor being left.
  bp.target_mob_idx = -1;
  ++trocas_de_andar;
  if (!bp.node) return true;
  bp.node->set_posicao(MapaVesk::grid_to_world(chegada.x, chegada.y, chegada.z));
  bp.node->set_visivel(z == mapa->active_floor);
  if (z >= ANDAR_ESGOTO && bp.node->visivel()) bp.node->falar("descendo pro esgoto!", ESGOTO_T);
  return true;
}

// Tries for a counter place first and a queue place second. The bot's fields are written only
// after a role is found, so a refusal leaves its current state untouched.
bool BotsVida::mandar_visitar(BotJogador& bp, int npc) {
  if (npc < 0 || npc >= int(world_mobs.size())) return false;
  int papel = 0;
  eng::Vec3i espera = NENHUM;
  if (_ocupacao_balcao(npc, bp.node.get()) < NPC_BALCAO) {
    papel = 1;
  } else if (_visitantes(npc, 2) < NPC_FILA) {
    espera = _ponto_de_espera(npc, bp);
    if (espera.z != NENHUM.z) papel = 2;
  }
  if (papel == 0) return false;
  bp.npc = npc;
  bp.npc_fala = 0;
  bp.npc_papel = papel;
  bp.npc_espera = espera;
  bp.npc_t = 0.0;
  return true;
}

int BotsVida::bots_perto_npc(int npc, int raio) const { return _bots_na_zona(npc, nullptr, raio); }

// Ends a visit and clears its route, place, role and talk stage together, then starts a cooldown
// so that the bot does not turn straight back to an NPC.
void BotsVida::_soltar_npc(BotJogador& bp) {
  bp.npc_vaga = NENHUM;
  bp.path.clear();
  bp.npc = -1;
  bp.npc_papel = 0;
  bp.npc_fala = 0;
  bp.npc_t = 0.0;
  bp.npc_cd = rng.randf_range(20.0, 45.0);
}

// Returns the index of the first living NPC whose ring covers the tile, or -1. Where rings overlap
// this is the lowest index, not the nearest NPC.
int BotsVida::_zona_de_npc(eng::Vec3i t) {
  auto na_zona = [&](int i) {
    const Criatura& m = world_mobs[i];
    return m.grid.z == t.z && distancia_grade(m.grid, t) <= NPC_ZONA;
  };
  if (_ocup_valido) {
    if (!_ocup_pronto) _montar_ocupacao();
    for (int i : _npcs_vivos) {
      if (na_zona(i)) return i;
    }
    return -1;
  }
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    if (world_mobs[i].is_npc && !world_mobs[i].dead && na_zona(int(i))) return int(i);
  }
  return -1;
}

// Tells whether a step would intrude on an NPC's ring. Bots that are hunting or on a stair trip
// may cross, and so may a bot with a counter role at that NPC; one still in its queue may not.
bool BotsVida::_entra_roda_alheia(BotJogador& bp, int x, int y, int z) {
  if (bp.target_mob_idx >= 0 || bp.viagem.z != NENHUM.z) return false;
  const int n = _zona_de_npc({x, y, z});
  if (n < 0 || (n == bp.npc && bp.npc_papel == 1)) return false;
  const eng::Vec3i c = world_mobs[n].grid;
  if (bp.grid.z != c.z || distancia_grade(bp.grid, c) > NPC_ZONA) return true;
  // A bot already inside may move outwards or sideways, just not closer: from distance 2, a step
  // to distance 2 passes and a step to 1 is refused. Refusing all inside tiles would trap it.
  return distancia_grade({x, y, z}, c) < distancia_grade(bp.grid, c);
}

// Finds the stair with the smallest |ox| + |oy| in a square of the given radius. Ties go to the
// first one scanned, with the lowest y and then the lowest x.
eng::Vec3i BotsVida::_escada_perto(eng::Vec3i tile, int raio) {
  eng::Vec3i melhor = NENHUM;
  int melhor_d = 1 << 30;
  for (int oy = -raio; oy <= raio; ++oy) {
    for (int ox = -raio; ox <= raio; ++ox) {
      const int d = std::abs(ox) + std::abs(oy);
      if (d >= melhor_d || mapa->get_stair_delta(tile.x + ox, tile.y + oy, tile.z) == 0) continue;
      melhor = {tile.x + ox, tile.y + oy, tile.z};
      melhor_d = d;
    }
  }
  return melhor;
}

int BotsVida::_npc_perto(eng::Vec3i tile, int raio) const {
  // Starting at raio + 1 with a strict comparison makes the radius inclusive: with raio 5, an NPC
  // at distance 5 still qualifies.
  int melhor = -1, melhor_d = raio + 1;
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    const Criatura& m = world_mobs[i];
    if (!m.is_npc || m.grid.z != tile.z || distancia_grade(m.grid, tile) >= melhor_d) continue;
    melhor = int(i);
    melhor_d = distancia_grade(m.grid, tile);
  }
  return melhor;
}

int BotsVida::_npc_com_vaga(eng::Vec3i tile, int raio) const {
  int melhor = -1, melhor_d = raio + 1;
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    const Criatura& m = world_mobs[i];
    if (!m.is_npc || m.dead || m.grid.z != tile.z || distancia_grade(m.grid, tile) >= melhor_d) continue;
    // An NPC counts as full once counter and queue together are taken, so a nearer full one gives
    // way to a farther one with room.
    if (_visitantes(int(i)) >= NPC_BALCAO + NPC_FILA) continue;
    melhor = int(i);
    melhor_d = distancia_grade(m.grid, tile);
  }
  return melhor;
}

int BotsVida::_visitantes(int npc, int papel) const {
  return int(std::count_if(bot_players.begin(), bot_players.end(), [&](const BotJogador& b) {
    return b.npc == npc && (papel == 0 || b.npc_papel == papel);
  }));
}

// Counts bots that hold a counter role, even while still walking there, plus those merely standing
// in the ring. The two conditions are joined by "or", so a bot that meets both counts once.
int BotsVida::_ocupacao_balcao(int npc, const FiguraCombate* figura) const {
  const eng::Vec3i c = world_mobs[npc].grid;
  return int(std::count_if(bot_players.begin(), bot_players.end(), [&](const BotJogador& b) {
    if (b.node.get() == figura && figura) return false;
    return (b.npc == npc && b.npc_papel == 1) || (b.grid.z == c.z && distancia_grade(b.grid, c) <= NPC_ZONA);
  }));
}

int BotsVida::_bots_na_zona(int npc, const FiguraCombate* figura, int raio) const {
  if (npc < 0 || npc >= int(world_mobs.size())) return 0;
  const eng::Vec3i c = world_mobs[npc].grid;
  return int(std::count_if(bot_players.begin(), bot_players.end(), [&](const BotJogador& b) {
    return !(figura && b.node.get() == figura) && b.grid.z == c.z && distancia_grade(b.grid, c) <= raio;
  }));
}

// Breadth-first search from the bot, so the first free tile within talking distance is one it can
// walk to and takes few steps. Occupied tiles are not returned but are still searched through,
// since whoever stands there may move.
eng::Vec3i BotsVida::_vaga_no_balcao(eng::Vec3i npc_tile, BotJogador& bp) {
  const eng::Vec3i inicio = bp.grid;
  const int z = inicio.z;
  std::deque<eng::Vec3i> fila{inicio};
  std::unordered_set<int64_t> visto{chave(inicio.x, inicio.y)};
  for (int tirados = 0; !fila.empty() && tirados < BALCAO_BUSCA_MAX; ++tirados) {
    const eng::Vec3i t = fila.front();
    fila.pop_front();
    const int d = distancia_grade(t, npc_tile);
    if (d >= 1 && d <= NPC_FALA_D && !_tile_ocupado(t, bp.node.get())) return t;
    for (eng::Vec2i o : VIZINHOS) {
      const eng::Vec3i n{t.x + o.x, t.y + o.y, z};
      if (std::abs(n.x - inicio.x) > BALCAO_BUSCA_EIXO || std::abs(n.y - inicio.y) > BALCAO_BUSCA_EIXO) continue;
      // Tiles are marked when first seen, so none enters the queue twice.
      if (!visto.insert(chave(n.x, n.y)).second) continue;
      if (!mapa->is_walkable(n.x, n.y, z) && !mapa->porta_abrivel(n.x, n.y, z, false)) continue;
      // A diagonal step needs both side tiles walkable, so the search does not cut corners; an
      // openable door does not count as walkable here.
      if (o.x != 0 && o.y != 0 && (!mapa->is_walkable(t.x + o.x, t.y, z) || !mapa->is_walkable(t.x, t.y + o.y, z))) {
        continue;
      }
      // Stair tiles are left out, so a place is never found by going across one.
      if (mapa->get_stair_delta(n.x, n.y, z) != 0) continue;
      fila.push_back(n);
    }
  }
  return NENHUM;
}

// Picks a waiting tile that is free, outside the ring of every living NPC, and at least 2 from the
// tiles reserved by other queued bots. It does not test whether the bot can get there;
// _rotina_fila settles for a neighbouring tile in that case.
eng::Vec3i BotsVida::_ponto_de_espera(int npc, BotJogador& bp) {
  std::vector<eng::Vec3i> outros;
  for (const BotJogador& b : bot_players) {
    if (&b != &bp && b.npc == npc && b.npc_papel == 2) outros.push_back(b.npc_espera);
  }
  const eng::Vec3i c = world_mobs[npc].grid;
  eng::Vec3i melhor = NENHUM;
  double melhor_nota = 1e18;
  for (int oy = -ESPERA_MAX; oy <= ESPERA_MAX; ++oy) {
    for (int ox = -ESPERA_MAX; ox <= ESPERA_MAX; ++ox) {
      const int d = std::max(std::abs(ox), std::abs(oy));
      if (d < ESPERA_MIN) continue;
      const eng::Vec3i t{c.x + ox, c.y + oy, c.z};
      if (!_pode_parar(t.x, t.y, t.z, bp.node.get()) || _zona_de_npc(t) != -1) continue;
      if (std::any_of(outros.begin(), outros.end(), [&](eng::Vec3i o) { return distancia_grade(o, t) < 2; })) continue;
      // Walking distance plus random noise, so that bots do not all choose alike: a tile 3 steps
      // away with 1.2 added scores 4.2 and loses to one 4 steps away with 0.1 added.
      const double nota = std::abs(t.x - bp.grid.x) + std::abs(t.y - bp.grid.y) + rng.randf_range(0.0, 1.5);
      if (nota < melhor_nota) {
        melhor_nota = nota;
        melhor = t;
      }
    }
  }
  return melhor;
}

// Follows a stored path and searches again only when it is empty, the destination has changed, or
// its next tile is no longer one step away, as happens when the bot was moved by other means.
void BotsVida::_andar_rota(BotJogador& bp, eng::Vec2i destino) {
  const eng::Vec2i aqui = xy(bp.grid);
  if (bp.path.empty() || bp.rota_dest != destino || distancia_grade({bp.path.front().x, bp.path.front().y, bp.grid.z}, bp.grid) != 1) {
    bp.path = mapa->find_path(aqui, destino, bp.grid.z, ROTA_PASSOS, true);
    bp.rota_dest = destino;
  }
  if (bp.path.empty()) {
    // Without a path the bot still tries a direct step, which may bring it closer.
    _move_actor_step(bp, destino);
    return;
  }
  _move_actor_step(bp, bp.path.front());
  // The tile is removed only once the bot stands on it, so a blocked step is tried again on the
  // next call.
  if (xy(bp.grid) == bp.path.front()) bp.path.erase(bp.path.begin());
}
