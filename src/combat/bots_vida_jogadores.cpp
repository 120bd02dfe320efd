// The simulated players: creation, the per-frame pass with chat, unstacking, hunting and
// wandering, the body walk after the logical tile, levels and the return after death.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/world/mapa_vesk.h"

namespace {
constexpr eng::Vec2i SEM_DESTINO{-99999, -99999};
constexpr int INICIO_ESPALHA = 5;
constexpr int INICIO_RAIO = 8;
constexpr int VOLTA_RAIO = 6;
constexpr int VAGAR_RAIO = 7;
constexpr int XP_POR_LEVEL = 60;
constexpr double BOT_ATK_CD = 1.1;
constexpr double CHANCE_FALA = 0.45;
constexpr float FALA_T = 2.8f;
constexpr float UPEI_T = 3.2f;
constexpr float MORTE_T = 2.0f;

eng::Vec3 mundo(eng::Vec3i t) { return MapaVesk::grid_to_world(t.x, t.y, t.z); }
}  // namespace

std::string_view BotsVida::voc_do_bot(int i) { return BonecoVesk::VOCATIONS[i % 5]; }

int BotsVida::alcance_do_bot(const std::string& voc) {
  return voc == "paladin" || voc == "druid" || voc == "sorcerer" ? 4 : 1;
}

void BotsVida::_spawn_bot_players() {
  for (int i = 0; i < N_BOTS; ++i) {
    const Ancora a = ANCORAS[ancora_do_bot(i)];
    eng::Vec3i inicio = PRIMEIRO_INICIO;
    if (i > 0) {
      const int r1 = int(rng.randi_range(-INICIO_ESPALHA, INICIO_ESPALHA));
      const int r2 = int(rng.randi_range(-INICIO_ESPALHA, INICIO_ESPALHA));
      inicio = {a.x + r1, a.y + r2, a.z};
    }
    BotJogador b;
    b.grid = _tile_livre_perto(mapa->find_nearest_walkable(inicio, INICIO_RAIO), nullptr);
    b.home = {a.x, a.y};
    b.level = level_do_bot(i);
    b.voc = std::string(voc_do_bot(i));
    b.max_hp = b.hp = max_hp_do_level(b.level);
    if (criar_figura) {
      DadosFigura d;
      d.nome = std::string(BOT_NICKS[i]);
      d.shape = "humanoid";
      d.cor = CAMISAS[camisa_do_bot(i)];
      d.acento = ACENTO_BOT;
      d.jogador = true;
      d.classe = b.voc;
      d.level = b.level;
      d.max_hp = b.max_hp;
      d.rig_papel = "bot";
      b.node = criar_figura(d);
    }
    if (b.node) {
      b.node->set_posicao(mundo(b.grid));
      b.node->set_visivel(b.grid.z == mapa->active_floor);
    }
    b.step_cd = rng.randf_range(0.1, 0.6);
    b.atk_cd = rng.randf_range(0.0, 0.8);
    b.chat_cd = rng.randf_range(2.0, 14.0);
    b.viagem_cd = rng.randf_range(10.0, 40.0);
    b.npc_cd = rng.randf_range(0.0, 15.0);
    bot_players.push_back(std::move(b));
  }
}

void BotsVida::_tick_bot_players(double delta) {
  _ocup_valido = true;
  _ocup_pronto = false;
  _tick_bot_players_corpo(delta);
  _ocup_valido = false;
}

void BotsVida::_tick_bot_players_corpo(double delta) {
  for (BotJogador& b : bot_players) {
    const eng::Vec3i antes = b.grid;
    _tick_bot_decidir(b, delta);
    if (b.grid != antes) b.step_cd = 0.0;
    _mover_bot(b, delta);
  }
}

void BotsVida::_bot_conversa(BotJogador& bp, double delta) {
  bp.chat_cd -= delta;
  if (bp.chat_cd > 0.0) return;
  bp.chat_cd = rng.randf_range(7.0, 18.0);
  if (!bp.node || !bp.node->visivel() || rng.randf() >= CHANCE_FALA) return;
  if (bp.target_mob_idx >= 0) {
    bp.node->falar(std::string(FALAS_COMBATE[rng.randi_range(0, int(FALAS_COMBATE.size()) - 1)]), FALA_T);
  } else {
    bp.node->falar(std::string(FALAS_PRACA[rng.randi_range(0, int(FALAS_PRACA.size()) - 1)]), FALA_T);
  }
}

bool BotsVida::_bot_perto_do_centro(const BotJogador& bp, double delta) const {
  if (!bp.node) return true;
  return glm::length(mundo(bp.grid) - bp.node->posicao()) <= std::max(ANTECIPA_PASSO, BOT_VEL * delta);
}

void BotsVida::_tick_bot_decidir(BotJogador& bp, double delta) {
  _bot_conversa(bp, delta);
  bp.atk_cd = std::max(0.0, bp.atk_cd - delta);
  // Frame time, not routine calls: a hunting player must not repeat its critical notice.
  bp.critico_cd = std::max(0.0, bp.critico_cd - delta);
  for (auto& ignorado : bp.caca_ignorar) ignorado.second -= delta;
  std::erase_if(bp.caca_ignorar, [](const auto& ignorado) { return ignorado.second <= 0.0; });
  bp.step_cd -= delta;
  if (bp.step_cd > 0.0) return;
  if (!_bot_perto_do_centro(bp, delta)) return;
  bp.step_cd = rng.randf_range(0.32, 0.55);

  if (_tile_ocupado(bp.grid, bp.node.get())) {
    const eng::Vec3i livre = _tile_livre_perto(bp.grid, bp.node.get());
    if (livre != bp.grid) {
      if (bp.node) bp.node->face_dir(float(livre.x - bp.grid.x), float(livre.y - bp.grid.y));
      bp.grid = livre;
      return;
    }
  }
  const int t = bp.target_mob_idx;
  const bool valido = t >= 0 && t < int(world_mobs.size()) && !world_mobs[t].dead &&
                      world_mobs[t].grid.z == bp.grid.z;
  if (!valido) {
    bp.target_mob_idx = bp.npc >= 0 ? -1 : _bot_alvo_novo(bp);
    bp.caca_recusas = 0;
  }
  if (bp.target_mob_idx >= 0) {
    _bot_caca(bp);
    return;
  }
  if (_tick_bot_rotina(bp)) return;
  _bot_vagar(bp);
}

void BotsVida::_bot_caca(BotJogador& bp) {
  if (bp.npc >= 0) _soltar_npc(bp);
  const int t = bp.target_mob_idx;
  const Criatura& m = world_mobs[t];
  if (bp.node && m.node) bp.node->olhar_para(m.node->posicao());
  if (distancia_grade(m.grid, bp.grid) > alcance_do_bot(bp.voc)) {
    _bot_aproximar(bp, m.grid);
    return;
  }
  bp.caca_recusas = 0;
  if (bp.node) bp.node->face_dir(float(m.grid.x - bp.grid.x), float(m.grid.y - bp.grid.y));
  if (bp.atk_cd > 0.0) return;
  bp.atk_cd = BOT_ATK_CD;
  const int dano = int(rng.randi_range(8, 16)) + 2 * bp.level;
  const int xp = m.xp;
  if (damage_mob(t, dano, bp.node)) {
    bp.target_mob_idx = -1;
    _bot_ganhar_xp(int(&bp - bot_players.data()), xp);
  }
}

int BotsVida::_bot_alvo_novo(const BotJogador& bp) const {
  return _mob_mais_perto(bp.grid, BOT_CACA_RAIO, [&bp](int i) {
    return std::any_of(bp.caca_ignorar.begin(), bp.caca_ignorar.end(),
                       [i](const auto& ignorado) { return ignorado.first == i; });
  });
}

// The straight step first; once a wall refuses it, a route round for the rest of this hunt, so
// that the player does not stand against the wall for as long as the monster lives behind it.
void BotsVida::_bot_aproximar(BotJogador& bp, eng::Vec3i alvo) {
  const eng::Vec3i antes = bp.grid;
  const int portas = portas_abertas_por_bots;
  auto avancou = [&] { return bp.grid != antes || portas_abertas_por_bots != portas; };
  if (bp.caca_rota != bp.target_mob_idx) {
    _move_actor_step(bp, {alvo.x, alvo.y});
    if (avancou()) {
      bp.caca_recusas = 0;
      return;
    }
    bp.caca_rota = bp.target_mob_idx;
  }
  // A search that found nothing is not made again while neither end has moved.
  if (bp.caca_sem_rota == std::pair(bp.grid, alvo)) {
    _move_actor_step(bp, {alvo.x, alvo.y});
  } else {
    _andar_rota(bp, {alvo.x, alvo.y});
    if (bp.path.empty()) bp.caca_sem_rota = {antes, alvo};
  }
  // The route ends on the monster's own tile, which is never entered: an empty one means none.
  const bool recusado = !avancou() || bp.path.empty();
  bp.caca_recusas = recusado ? bp.caca_recusas + 1 : 0;
  if (bp.caca_recusas < CACA_RECUSAS_MAX) return;
  bp.caca_ignorar.emplace_back(bp.target_mob_idx, CACA_IGNORAR_S);
  bp.target_mob_idx = -1;
  bp.caca_rota = -1;
  bp.caca_recusas = 0;
  bp.path.clear();
}

void BotsVida::_bot_ganhar_xp(int bi, int xp) {
  BotJogador& bp = bot_players[bi];
  bp.xp += xp;
  if (bp.xp < bp.level * XP_POR_LEVEL) return;
  // The surplus is dropped, as the players' own table of levels says.
  bp.xp = 0;
  ++bp.level;
  if (bp.node) {
    bp.node->set_level(bp.level);
    bp.node->falar(eng::format("UPEI LVL %d!! VESK POWER!", bp.level), UPEI_T);
  }
  evento_diretor.emit(bi, "levelup");
}

void BotsVida::_bot_vagar(BotJogador& bp) {
  if (bp.wdest == SEM_DESTINO || bp.wdest == eng::Vec2i(bp.grid.x, bp.grid.y)) {
    bp.wdest = bp.home + eng::Vec2i(int(rng.randi_range(-VAGAR_RAIO, VAGAR_RAIO)),
                                    int(rng.randi_range(-VAGAR_RAIO, VAGAR_RAIO)));
    bp.step_cd = rng.randf_range(0.9, 2.2);
    return;
  }
  const eng::Vec3i antes = bp.grid;
  _move_actor_step(bp, bp.wdest);
  if (bp.grid != antes) {
    bp.vagar_recusas = 0;
    return;
  }
  bp.wdest = SEM_DESTINO;
  bp.step_cd = rng.randf_range(0.9, 1.5);
  // Every point round the home lies beyond what this ground allows: rather than stand until the
  // trip timer runs out, the routine takes the nearest stair at its next call.
  if (++bp.vagar_recusas < VAGAR_RECUSAS_MAX) return;
  bp.vagar_recusas = 0;
  if (_escada_perto(bp.grid, ESCADA_RAIO).z != SEM_TILE.z) bp.viagem_cd = 0.0;
}

void BotsVida::_mover_bot(BotJogador& bp, double delta) {
  if (!bp.node) return;
  FiguraCombate& f = *bp.node;
  const eng::Vec3 alvo = mundo(bp.grid);
  const eng::Vec3 p = f.posicao();
  const float dist = glm::length(alvo - p);
  if (dist > 0.001f) {
    f.set_andando(true, float(BOT_VEL));
    const float passo = float(BOT_VEL * delta);
    f.set_posicao(passo >= dist ? alvo : p + (alvo - p) / dist * passo);
    _passo_som(bp.g_som, bp.t_som, &f, bp.grid);
  } else {
    f.set_posicao(alvo);
    f.set_andando(false, 0.0f);
  }
}

void BotsVida::_bot_morreu(BotJogador& bp) {
  if (bp.node && bp.node->visivel()) bp.node->falar("x_x volto ja...", MORTE_T);
  eng::Vec3i volta = mapa->find_nearest_walkable({bp.home.x, bp.home.y, bp.grid.z}, VOLTA_RAIO);
  // Nothing to stand on near the anchor on this floor: back to the anchor on the surface,
  // rather than inside rock for the rest of the run.
  if (!mapa->is_walkable(volta.x, volta.y, volta.z)) {
    volta = mapa->find_nearest_walkable({bp.home.x, bp.home.y, MapaVesk::REF_FLOOR}, VOLTA_RAIO);
  }
  const bool outro_andar = volta.z != bp.grid.z;
  bp.grid = volta;
  bp.hp = bp.max_hp;
  bp.target_mob_idx = -1;
  if (bp.npc >= 0) _soltar_npc(bp);
  if (!bp.node) return;
  bp.node->set_posicao(mundo(volta));
  bp.node->set_hp(bp.max_hp, bp.max_hp);
  if (outro_andar) bp.node->set_visivel(volta.z == mapa->active_floor);
}
