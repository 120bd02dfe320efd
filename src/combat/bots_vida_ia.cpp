// The monster AI: NPC gaze, wander, flight of passive creatures, the state machine of a
// monster with its chase, wind-up, strike and fury, and the step of a simulated player.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/world/mapa_vesk.h"

namespace {

// Below 0.3 of the maximum, in whole numbers: 0.3 * 100 is not exactly 30 in floating point.
bool abaixo_de_30(int hp, int max_hp) { return int64_t(hp) * 10 < int64_t(max_hp) * 3; }

constexpr double SCAN_T = 0.4;
constexpr double ALERTA_T = 0.3;
constexpr double ATK_CD = 1.4;
constexpr double RETRY_T = 0.15;
constexpr double LENTO_F = 1.8;
constexpr double VOLTA_F = 0.9;
constexpr int VAGAR_CAIXA = 4;
constexpr int FUGA_CAIXA = 7;
constexpr int ABRIGO_RAIO = 6;
constexpr float NPC_OLHAR_M = 4.0f;
constexpr double ERRO_HEROI = 0.1;
constexpr double BOT_MISS = 0.12, BOT_BLOCK = 0.15;
constexpr double FURIA_DANO = 1.2;
constexpr float VOZ_M = 18.0f, SOM_M = 14.0f;
constexpr double CRITICO_CD = 8.0;

}  // namespace

int BotsVida::_alcance_mob(const Criatura& m) const {
  // A missing range, or one below 1, counts as 1, so a monster can reach at least the neighbouring
  // tiles.
  return std::max<int>(1, int(mapa->get_creature_def(m.type_id).get_int("range", 1)));
}

bool BotsVida::_heroi_perto(const Criatura& m, float metros) const {
  return m.node && heroi && m.node->visivel() && glm::length(m.node->posicao() - heroi->posicao()) <= metros;
}

void BotsVida::_som_bicho(const Criatura& m, const std::string& evento) {
  if (!sfx || !_heroi_perto(m, VOZ_M)) return;
  sfx->bicho(m.type_id, evento, m.node->posicao() + eng::Vec3(0.0f, 0.5f, 0.0f));
}

void BotsVida::_som_perto(const Criatura& m, const std::string& id, float pitch, float db) {
  if (!sfx || !_heroi_perto(m, SOM_M)) return;
  sfx->play_3d(id, m.node->posicao() + eng::Vec3(0.0f, 0.5f, 0.0f), db, pitch);
}

// Must run before m.grid changes: the direction is the difference from the present tile, and after
// the step it would be zero.
void BotsVida::_encarar(Criatura& m, eng::Vec3i destino) {
  if (m.node) m.node->face_dir(float(destino.x - m.grid.x), float(destino.y - m.grid.y));
}

// The logical tile changes at once and the figure walks after it; this tells whether the figure
// still lags by more than the limit. A creature with no figure has nothing to wait for.
bool BotsVida::_corpo_longe(const Criatura& m, double limite) const {
  if (!m.node) return false;
  eng::Vec3 alvo = MapaVesk::grid_to_world(m.grid.x, m.grid.y, m.grid.z);
  return glm::length(alvo - m.node->posicao()) > limite;
}

void BotsVida::_tick_um_mob_ia(int idx, double delta) {
  Criatura& m = world_mobs[idx];
  if (m.is_npc) {
    if (!m.node) return;
    if (heroi && glm::length(heroi->posicao() - m.node->posicao()) <= NPC_OLHAR_M) {
      m.node->olhar_para(heroi->posicao());
    } else {
      m.node->parar_de_olhar();
    }
    return;
  }
  if (m.parado_teste) return;
  // The answer is kept until the name changes, so the list of passive names is not searched on
  // each tick.
  if (m.passivo_de != m.name) {
    m.passivo_de = m.name;
    m.passivo = std::find(PASSIVOS.begin(), PASSIVOS.end(), m.name) != PASSIVOS.end();
  }
  // True from either routine means that it has used up this tick; false leaves the creature free
  // to wander.
  if (!m.passivo && _tick_mob_ia(idx, delta)) return;
  if (m.passivo && _fugir(m, delta)) return;
  _vagar(world_mobs[idx], delta);
}

void BotsVida::_vagar(Criatura& m, double delta) {
  m.move_cd -= delta;
  if (m.move_cd > 0.0) return;
  bool pula = m.node && m.node->eh_fauna_pulante();
  // Set before the checks below, so a refused tile costs a full pause instead of a new attempt on
  // the next tick.
  m.move_cd = pula ? rng.randf_range(1.6, 3.2) : rng.randf_range(1.3, 2.6);
  int dx = int(rng.randi_range(-1, 1));
  int dy = int(rng.randi_range(-1, 1));
  eng::Vec3i c{m.grid.x + dx, m.grid.y + dy, m.grid.z};
  if (std::abs(c.x - m.home.x) > VAGAR_CAIXA || std::abs(c.y - m.home.y) > VAGAR_CAIXA) return;
  if (!mapa->is_walkable(c.x, c.y, c.z) || mapa->is_protected_zone(c.x, c.y, c.z)) return;
  if (_tile_ocupado(c, m.node.get())) return;
  _encarar(m, c);
  m.grid = c;
  m.vel_corpo = MOB_VEL;
}

AlvoIa BotsVida::_buscar_alvo(eng::Vec3i g, int r) {
  AlvoIa melhor;
  // Starting at r + 1 with a strict comparison admits distance r itself. Ties stay with the first
  // one found: the hero, then the player with the lower index. With nobody in sight the result
  // stays empty.
  int melhor_d = r + 1;
  if (heroi_grid && heroi_vivo && heroi_vivo()) {
    eng::Vec3i h = heroi_grid();
    if (h.z == g.z && !mapa->is_protected_zone(h.x, h.y, h.z) && distancia_grade(h, g) < melhor_d) {
      melhor_d = distancia_grade(h, g);
      melhor = {AlvoIa::Tipo::heroi, -1};
    }
  }
  for (size_t i = 0; i < bot_players.size(); ++i) {
    const BotJogador& b = bot_players[i];
    if (b.grid.z != g.z || b.hp <= 0 || mapa->is_protected_zone(b.grid.x, b.grid.y, b.grid.z)) continue;
    if (distancia_grade(b.grid, g) < melhor_d) {
      melhor_d = distancia_grade(b.grid, g);
      melhor = {AlvoIa::Tipo::bot, int(i)};
    }
  }
  return melhor;
}

bool BotsVida::_alvo_valido(const AlvoIa& a) const {
  switch (a.tipo) {
    case AlvoIa::Tipo::heroi:
      return heroi_vivo && heroi_vivo();
    case AlvoIa::Tipo::bot:
      return a.i >= 0 && a.i < int(bot_players.size()) && bot_players[a.i].hp > 0;
    default:
      return false;
  }
}

// An absent hero position or an index out of range gives SEM_TILE, so callers still have to ask
// _alvo_valido before they trust the tile.
eng::Vec3i BotsVida::_tile_do_alvo(const AlvoIa& a) const {
  if (a.tipo == AlvoIa::Tipo::heroi && heroi_grid) return heroi_grid();
  if (a.tipo == AlvoIa::Tipo::bot && a.i >= 0 && a.i < int(bot_players.size())) return bot_players[a.i].grid;
  return SEM_TILE;
}

std::shared_ptr<FiguraCombate> BotsVida::_figura_do_alvo(const AlvoIa& a) const {
  if (a.tipo == AlvoIa::Tipo::heroi) return heroi;
  if (a.tipo == AlvoIa::Tipo::bot && a.i >= 0 && a.i < int(bot_players.size())) return bot_players[a.i].node;
  return nullptr;
}

// Handles one state per call, timed by estado_t, and returns false when the creature may wander.
// From calmo it goes to alerta and perseguir, then to preparo or area_preparo, on to recuperacao
// and back to perseguir. Fury breaks in with rugido, which also leads to perseguir.
bool BotsVida::_tick_mob_ia(int idx, double delta) {
  Criatura& m = world_mobs[idx];
  m.estado_t -= delta;
  m.atk_cd = std::max(0.0, m.atk_cd - delta);
  m.area_cd = std::max(0.0, m.area_cd - delta);
  m.lento_t = std::max(0.0, m.lento_t - delta);
  // The factor multiplies times here but divides the speed in _passo_caca, so a value below 1
  // quickens both.
  const double k = m.furia ? FURIA_VEL : 1.0;

  // Fury interrupts an alert, chase, wind-up or recovery, but a calm creature must be roused
  // first. The ground warning has to go, because the area blow that would have burst it is
  // cancelled.
  if (m.estado != "calmo" && m.estado != "rugido" && !m.furia && abaixo_de_30(m.hp, m.max_hp)) {
    m.furia = true;
    _limpar_aviso(m);
    m.estado = "rugido";
    m.estado_t = RUGIDO_T;
    if (m.node) {
      m.node->pose_neutra();
      m.node->rugir();
    }
    ++stats_ia["furia"];
    _som_perto(m, "rosnado", 0.6f, 2.0f);
    return true;
  }

  if (m.estado == "calmo") {
    m.scan_cd -= delta;
    if (m.scan_cd > 0.0) return false;
    m.scan_cd = SCAN_T;
    AlvoIa a = _buscar_alvo(m.grid, VISAO);
    if (a.vazio()) return false;
    m.alvo = a;
    m.estado = "alerta";
    m.estado_t = ALERTA_T;
    _encarar(m, _tile_do_alvo(a));
    if (m.node) m.node->alerta();
    ++stats_ia["alerta"];
    _som_perto(m, "rosnado", 1.2f, -3.0f);
    return true;
  }
  if (m.estado == "alerta" || m.estado == "rugido") {
    if (m.estado_t <= 0.0) {
      m.estado = "perseguir";
      m.estado_t = 0.0;
    }
    return true;
  }
  if (m.estado == "perseguir") {
    eng::Vec3i ag = _tile_do_alvo(m.alvo);
    bool longe_de_casa = distancia_grade(m.grid, m.home) > LEASH;
    // The scan finds targets up to VISAO, but the chase holds on for three tiles more, so a target
    // at the edge of sight does not make the monster flicker between calm and alert. Too far from
    // home, it also takes a step back towards it.
    if (!_alvo_valido(m.alvo) || ag.z != m.grid.z || distancia_grade(ag, m.grid) > VISAO + 3 || longe_de_casa ||
        mapa->is_protected_zone(ag.x, ag.y, ag.z)) {
      m.estado = "calmo";
      m.estado_t = 0.0;
      m.alvo = {};
      if (m.node) m.node->pose_neutra();
      if (!longe_de_casa) return false;
      _passo_caca(m, m.home, VOLTA_F, delta);
      return true;
    }
    int d = distancia_grade(ag, m.grid);
    int alcance = _alcance_mob(m);
    // The area attack is tried before the ordinary strike and needs both cooldowns at zero.
    // Otherwise the monster goes on with its normal reach and chase.
    if (m.area_cd <= 0.0 && m.atk_cd <= 0.0 && _area_pronta(m, d)) {
      _preparar_area(idx, k);
      return true;
    }
    // In reach but still cooling down, the monster holds its tile and keeps facing the target.
    if (d <= alcance) {
      _encarar(m, ag);
      if (m.atk_cd <= 0.0) {
        m.estado = "preparo";
        m.estado_t = rng.randf_range(PREPARO_MIN, PREPARO_MAX) * k;
        if (m.node) m.node->telegraph(float(m.estado_t));
        _som_bicho(m, "ataque");
        ++stats_ia["preparo"];
      }
      return true;
    }
    _passo_caca(m, ag, k, delta);
    return true;
  }
  if (m.estado == "preparo" || m.estado == "area_preparo") {
    if (m.estado_t > 0.0) return true;
    // Fury scales the recovery part alone; GOLPE_T, the strike itself, keeps its length.
    const double recupera = GOLPE_T + RECUPERA_T * k;
    if (m.node) m.node->golpe_snap(float(recupera));
    // Has to be read before the next line overwrites the state.
    bool area = m.estado == "area_preparo";
    m.estado = "recuperacao";
    m.estado_t = recupera;
    m.atk_cd = ATK_CD * k;
    if (area) {
      _golpe_area(idx, k);
      return true;
    }
    ++stats_ia["golpe"];
    // Reach is tested again after the wind-up, with one tile of grace: a monster with range 1
    // still hits a target that has stepped back to distance 2, but not one at 3.
    eng::Vec3i ag = _tile_do_alvo(world_mobs[idx].alvo);
    // A target that changed floor during the wind-up is out of reach, whatever its x and y.
    if (_alvo_valido(world_mobs[idx].alvo) && ag.z == world_mobs[idx].grid.z &&
        distancia_grade(ag, world_mobs[idx].grid) <= _alcance_mob(world_mobs[idx]) + 1) {
      _golpear(idx);
    }
    return true;
  }
  if (m.estado == "recuperacao") {
    if (m.estado_t <= 0.0) {
      if (m.node) m.node->pose_neutra();
      m.estado = "perseguir";
      m.estado_t = 0.0;
    }
    return true;
  }
  return false;
}

// Takes at most one tile towards the destination and returns true if it moved. There is no route
// search, so an obstacle that blocks the three candidate tiles stops the creature.
bool BotsVida::_passo_caca(Criatura& m, eng::Vec3i destino, double f, double delta) {
  m.move_cd -= delta;
  if (m.move_cd > 0.0) return false;
  const double v = m.lento_t > 0.0 ? MOB_VEL / (f * LENTO_F) : MOB_VEL / f;
  // Waits until the figure has almost reached its tile. The limit grows with the distance covered
  // in one tick, so the next tile is chosen before the figure arrives and the walk does not
  // stutter on long frames.
  if (_corpo_longe(m, std::max(ANTECIPA_PASSO, v * delta))) return false;
  // A refused step waits this long before the next search; a successful one resets it to zero
  // below, leaving the figure's walk to set the pace.
  m.move_cd = RETRY_T;
  int dx = sinal(destino.x - m.grid.x), dy = sinal(destino.y - m.grid.y);
  // Diagonal first, then along x, then along y. From (5,5) towards (8,6) the candidates are (6,6),
  // (6,5) and (5,6).
  const eng::Vec2i opcoes[] = {{dx, dy}, {dx, 0}, {0, dy}};
  for (eng::Vec2i o : opcoes) {
    if (o == eng::Vec2i(0, 0)) continue;
    eng::Vec3i c{m.grid.x + o.x, m.grid.y + o.y, m.grid.z};
    // The destination tile itself is not entered, since in a chase the target stands on it.
    if (c.x == destino.x && c.y == destino.y) return false;
    if (!mapa->is_walkable(c.x, c.y, c.z) || mapa->is_protected_zone(c.x, c.y, c.z)) continue;
    if (_tile_ocupado(c, m.node.get())) continue;
    _encarar(m, c);
    m.grid = c;
    m.vel_corpo = v;
    m.move_cd = 0.0;
    return true;
  }
  return false;
}

void BotsVida::_golpear(int idx) {
  Criatura& m = world_mobs[idx];
  // At level 3 the roll runs from 1 to 18 before the phase bonus. Fury scales the sum, bonus
  // included: 10 becomes 12.
  int bruto = int(rng.randi_range(1, 6 + 4 * m.level)) + m.atk_bonus;
  if (m.furia) bruto = int(std::lround(bruto * FURIA_DANO));
  std::string projetil;
  if (_alcance_mob(m) > 1) {
    if (m.name.find("Mage") != std::string::npos) {
      projetil = "magia_fogo";
    } else if (m.name.find("Spear") != std::string::npos) {
      projetil = "spear";
    } else {
      projetil = "arrow";
    }
  }
  if (m.alvo.tipo == AlvoIa::Tipo::heroi) {
    Defesa d = heroi_defender ? heroi_defender(bruto) : Defesa{bruto, "hit"};
    // Drawn after the defence, so a miss replaces whatever the defence decided, a block included.
    if (rng.randf() < ERRO_HEROI) d = {0, "miss"};
    auto aplicar = [this, idx, dano = d.dano] {
      if (heroi_aplicar) heroi_aplicar(dano, world_mobs[idx]);
    };
    if (fx) {
      fx->golpe(m.node, heroi, d.resultado, d.dano, projetil, aplicar);
    } else {
      aplicar();
    }
    return;
  }
  const int bi = m.alvo.i;
  BotJogador& b = bot_players[bi];
  std::string res = CombateFx::sortear_resultado(rng, BOT_MISS, BOT_BLOCK);
  int dano = res == "hit" ? bruto : 0;
  // HP falls now, but the bar and the death wait for the impact. Meanwhile a player at 0 HP fails
  // _alvo_valido, so other monsters do not strike it again.
  b.hp = std::max(0, b.hp - dano);
  if (b.hp > 0 && abaixo_de_30(b.hp, b.max_hp) && b.critico_cd <= 0.0) {
    b.critico_cd = CRITICO_CD;
    evento_diretor.emit(bi, "critico");
  }
  const bool matou = b.hp == 0;
  // Holds the index, not the reference b, and looks the player up again when the blow lands.
  auto impacto = [this, bi, matou] {
    BotJogador& alvo = bot_players[bi];
    if (alvo.node && alvo.node->existe()) alvo.node->set_hp(alvo.hp, alvo.max_hp);
    if (matou) _bot_morreu(alvo);
  };
  if (fx) {
    fx->golpe(m.node, b.node, res, dano, projetil, impacto);
  } else {
    impacto();
  }
}

// Returns true while the creature is fleeing, which keeps it from wandering. The threat and the
// shelter are chosen once, at the start of a flight of 3 or 4 steps, and kept to its end.
bool BotsVida::_fugir(Criatura& m, double delta) {
  if (m.node && m.node->em_pulo()) return true;
  if (m.fuga > 0 && _corpo_longe(m, std::max(ANTECIPA_PASSO, MOB_VEL * delta))) return true;
  if (m.fuga <= 0) {
    // The radius is the first distance to beat, so a threat exactly at FUGA_RAIO is ignored.
    // Distance here is a straight line, not the grid distance used for monsters.
    double melhor = FUGA_RAIO;
    eng::Vec3i ameaca = SEM_TILE;
    auto considerar = [&](eng::Vec3i t) {
      if (t.z != m.grid.z) return;
      double d = std::hypot(double(t.x - m.grid.x), double(t.y - m.grid.y));
      if (d < melhor) {
        melhor = d;
        ameaca = t;
      }
    };
    if (heroi_grid && heroi_vivo && heroi_vivo()) considerar(heroi_grid());
    for (const BotJogador& b : bot_players) considerar(b.grid);
    if (ameaca == SEM_TILE) return false;
    m.fuga = int(rng.randi_range(3, 4));
    ++fugas;
    m.fuga_de = ameaca;
    m.abrigo = _arbusto_longe_de(m, ameaca);
  }
  int dx, dy;
  // SEM_TILE's z marks that no shelter was found; the creature then runs directly away from the
  // remembered threat.
  if (m.abrigo.z != SEM_TILE.z) {
    dx = sinal(m.abrigo.x - m.grid.x);
    dy = sinal(m.abrigo.y - m.grid.y);
  } else {
    dx = sinal(m.grid.x - m.fuga_de.x);
    dy = sinal(m.grid.y - m.fuga_de.y);
  }
  // With no direction to take, as when the threat stands on the same tile, it picks a side at
  // random.
  if (dx == 0 && dy == 0) dx = rng.randi_range(0, 1) ? 1 : -1;
  const eng::Vec2i opcoes[] = {{dx, dy}, {dx, 0}, {0, dy}, {dx, -dy}, {-dx, dy}};
  bool andou = false;
  for (eng::Vec2i o : opcoes) {
    if (o == eng::Vec2i(0, 0)) continue;
    eng::Vec3i c{m.grid.x + o.x, m.grid.y + o.y, m.grid.z};
    if (std::abs(c.x - m.home.x) > FUGA_CAIXA || std::abs(c.y - m.home.y) > FUGA_CAIXA) continue;
    if (!mapa->is_walkable(c.x, c.y, c.z) || _tile_ocupado(c, m.node.get())) continue;
    _encarar(m, c);
    if (m.node) m.node->parar_de_olhar();
    m.grid = c;
    m.vel_corpo = MOB_VEL;
    andou = true;
    break;
  }
  m.fuga -= 1;
  // A blocked creature or one that has reached its shelter ends the flight early. The pause set
  // next delays wandering alone: a threat still near starts a new flight on the next tick.
  if (!andou || m.grid == m.abrigo) m.fuga = 0;
  if (m.fuga <= 0) m.move_cd = rng.randf_range(1.5, 2.5);
  return true;
}

eng::Vec3i BotsVida::_arbusto_longe_de(const Criatura& m, eng::Vec3i ameaca) {
  eng::Vec2i f{m.grid.x - ameaca.x, m.grid.y - ameaca.y};
  if (f == eng::Vec2i(0, 0)) return SEM_TILE;
  eng::Vec3i melhor = SEM_TILE;
  int melhor_custo = 1 << 30;
  for (int ox = -ABRIGO_RAIO; ox <= ABRIGO_RAIO; ++ox) {
    for (int oy = -ABRIGO_RAIO; oy <= ABRIGO_RAIO; ++oy) {
      // The dot product keeps the half of the square that points away from the threat. With the
      // threat two tiles to the west f is (2,0), so offset (3,-1) gives 6 and stays, while (-1,4)
      // gives -2 and is skipped.
      if (ox * f.x + oy * f.y <= 0) continue;
      int custo = std::abs(ox) + std::abs(oy);
      if (custo >= melhor_custo) continue;
      eng::Vec3i t{m.grid.x + ox, m.grid.y + oy, m.grid.z};
      if (mapa->scenery_material(t.x, t.y, t.z) != "bush") continue;
      // The creature hides beside or on the bush, wherever it can stand. The result is checked
      // again because the search may find no walkable tile within its radius.
      eng::Vec3i w = mapa->find_nearest_walkable(t, 1);
      if (!mapa->is_walkable(w.x, w.y, w.z)) continue;
      melhor = w;
      melhor_custo = custo;
    }
  }
  return melhor;
}

void BotsVida::_move_actor_step(BotJogador& bp, eng::Vec2i destino) {
  int dx = sinal(destino.x - bp.grid.x), dy = sinal(destino.y - bp.grid.y);
  if (dx == 0 && dy == 0) return;
  eng::Vec3i next{bp.grid.x + dx, bp.grid.y + dy, bp.grid.z};
  // A closed door that can be opened takes the whole step: the player stays on its tile and can
  // walk through on a later call.
  if (mapa->porta_fechada(next.x, next.y, next.z) && mapa->porta_abrivel(next.x, next.y, next.z, false)) {
    if (mapa->alternar_porta(next.x, next.y, next.z, false, false) == "abriu") ++portas_abertas_por_bots;
    return;
  }
  // A refused diagonal slides along x, then along y. If both are refused the tile stays unchanged,
  // which is how callers recognise a failed step.
  if (!_pode_ir(bp, next.x, next.y, next.z)) {
    if (dx != 0 && _pode_ir(bp, bp.grid.x + dx, bp.grid.y, bp.grid.z)) {
      next = {bp.grid.x + dx, bp.grid.y, bp.grid.z};
    } else if (dy != 0 && _pode_ir(bp, bp.grid.x, bp.grid.y + dy, bp.grid.z)) {
      next = {bp.grid.x, bp.grid.y + dy, bp.grid.z};
    } else {
      return;
    }
  }
  if (bp.node) bp.node->face_dir(float(next.x - bp.grid.x), float(next.y - bp.grid.y));
  bp.grid = next;
  // Called after the tile has changed, so the handler sees the player where it now stands.
  if (ao_pisar) ao_pisar(bp);
}
