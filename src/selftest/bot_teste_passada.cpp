// Phase 300, sub-steps 6 to 9: the hero keeps its face while it settles, and a simulated player,
// a chasing monster and a rigged deer walk with an even gait.
#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/distancia_grade.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// The data's deer ("Cervo"), found by its creature type.
constexpr int TIPO_CERVO = 311;
// Speed in world units per second. Samples below it count as standing, those above it mark the
// start and end of a walk.
constexpr float PARADO = 0.3f;
// The game frame at which the watched walker is let go.
constexpr int SOLTA_Q = 20;

bool passivo(const std::string& nome) {
  return std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), nome) != BotsVida::PASSIVOS.end();
}

}  // namespace

// Starts a new measurement. The infinite position tells _m7_amostra that there is no earlier
// sample, so the jump to a new starting place is never taken for speed.
void BotTeste::_m7_zerar() {
  _m7_v.clear();
  _m7_g.clear();
  _m7_giro = 0.0f;
  _m7_walk_parado = 0;
  _m7_rot_ant = INFINITY;
  _m7_pos_ant = eng::Vec3(INFINITY);
}

// Takes one sample of the walker: its plane speed since the last call, its tile, the largest turn
// so far and whether it stood still while the walk played.
void BotTeste::_m7_amostra(const BonecoVesk& ator, eng::Vec3i grid, double dt) {
  const eng::Vec3 pos = ator.global_position();
  const float yaw = ator._root_rig ? ator._root_rig->rotation().y : 0.0f;
  // The first call only stores position and yaw, because speed and turn both need two readings.
  if (!std::isfinite(_m7_pos_ant.x)) {
    _m7_pos_ant = pos;
    _m7_rot_ant = yaw;
    return;
  }
  // The floor on dt avoids a division by zero on a frame with no elapsed time.
  const float v = _plano(pos, _m7_pos_ant) / float(std::max(dt, 0.0001));
  _m7_v.push_back(v);
  _m7_g.push_back(grid);
  _m7_pos_ant = pos;
  _m7_giro = std::max(_m7_giro, std::abs(_graus(_angulo_curto(_m7_rot_ant, yaw))));
  _m7_rot_ant = yaw;
  const bool walk = ator.walking || (ator.rig && ator.rig->anim_atual == "walk");
  if (v < PARADO && walk) ++_m7_walk_parado;
}

// Reduces the samples to frames, share of standing, speed variation between tiles and mean speed.
// Only the stretch from the first to the last moving sample counts, so waiting before the start or
// after the arrival is not held against the walker.
BotTeste::ResumoPassada BotTeste::_m7_resumo(bool so_primeira_corrida) const {
  // Returned when there is too little movement. Zero frames, 100% standing and a variation of 1.0
  // each break a limit in _m7_conferir, so an actor that never walked cannot pass.
  const ResumoPassada vazio{0, 100.0, 1.0, 0.0};
  int primeira = -1, ultima = -1;
  for (int i = 0; i < int(_m7_v.size()); ++i) {
    // Slow samples are skipped here, so a pause is noticed only when movement resumes, and a slow
    // tail never extends the stretch.
    if (_m7_v[size_t(i)] <= PARADO) continue;
    if (primeira < 0) primeira = i;
    // In first-run mode a pause of more than 6 samples ends the stretch.
    if (so_primeira_corrida && ultima >= 0 && i - ultima > 6) break;
    ultima = i;
  }
  if (primeira < 0 || ultima - primeira < 10) return vazio;
  const int n = ultima - primeira + 1;
  int parados = 0;
  double soma = 0.0;
  std::vector<eng::Vec3i> ordem;
  std::map<std::tuple<int, int, int>, std::pair<double, int>> por_tile;
  for (int i = primeira; i <= ultima; ++i) {
    const double v = _m7_v[size_t(i)];
    if (v < PARADO) ++parados;
    soma += v;
    const eng::Vec3i g = _m7_g[size_t(i)];
    // The map creates a zeroed pair on first access, so a count of 0 means a tile not seen before.
    // A tile visited again adds to the same average.
    auto& [s, c] = por_tile[{g.x, g.y, g.z}];
    if (c == 0) ordem.push_back(g);
    s += v;
    ++c;
  }
  double menor = INFINITY, maior = -INFINITY, total = 0.0;
  int nt = 0;
  // The first and last tiles are left out, because the walker may cross only part of them while
  // starting or stopping. Writing k + 1 on the left also keeps an empty list from wrapping around.
  for (size_t k = 1; k + 1 < ordem.size(); ++k) {
    const auto& [s, c] = por_tile[{ordem[k].x, ordem[k].y, ordem[k].z}];
    // Fewer than four samples give too rough an average to compare.
    if (c < 4) continue;
    const double media = s / c;
    menor = std::min(menor, media);
    maior = std::max(maior, media);
    total += media;
    ++nt;
  }
  // The spread is relative to the mean of the tile averages: 3.9, 4.0 and 4.1 give 0.2 / 4.0 =
  // 0.05, or 5%. With fewer than two usable tiles there is nothing to compare, and 1.0 fails the
  // 10% limit.
  const double variacao = nt >= 2 ? (maior - menor) / std::max(total / nt, 0.001) : 1.0;
  return {n, 100.0 * parados / n, variacao, soma / n};
}

// Applies the gait limits and stores a line for the final report. The turn and the
// walk-while-standing count come from the members, so they cover every sample since _m7_zerar, not
// just the stretch summed up in r.
void BotTeste::_m7_conferir(const std::string& nome, const ResumoPassada& r, bool com_variacao) {
  const char* o = nome.c_str();
  _ok(r.quadros >= 10, eng::format("M13.7 %s: rota curta demais (%d quadros)", o, r.quadros));
  _ok(r.parado_pct < 5.0, eng::format("M13.7 %s: %.1f%% dos quadros parado no meio da rota (max 5%%)", o, r.parado_pct));
  _ok(_m7_walk_parado <= 2, eng::format("M13.7 %s: %d quadros parado com o walk tocando (max 2)", o, _m7_walk_parado));
  if (com_variacao)
    _ok(r.variacao < 0.1, eng::format("M13.7 %s: velocidade varia %.1f%% de um tile para o outro (max 10%%)", o,
                                      100.0 * r.variacao));
  _ok(_m7_giro <= 25.0f, eng::format("M13.7 %s: giro de %.1f graus num quadro (max 25)", o, _m7_giro));
  const std::string entrada =
      eng::format("%s:rota=%dq,parado=%.1f%%,walk_parado=%d,variacao=%.1f%%,giro_max=%.1f,vel=%.2f", o, r.quadros,
                  r.parado_pct, _m7_walk_parado, com_variacao ? 100.0 * r.variacao : 0.0, _m7_giro, r.vel_media);
  eng::print_line("M13_7_MEDIDA " + entrada);
  _m7_res.push_back(entrada);
}

// Follows the route a walker would take, diagonally until one axis matches and then straight: from
// (0,0) to (12,8) that is eight diagonal steps and four straight ones. The starting tile itself is
// not tested.
bool BotTeste::_m7_rota_livre(MapaVesk& mapa, eng::Vec3i s, eng::Vec3i d) {
  eng::Vec3i t = s;
  for (int passo = 0; passo < 40 && (t.x != d.x || t.y != d.y); ++passo) {
    t.x += std::clamp(d.x - t.x, -1, 1);
    t.y += std::clamp(d.y - t.y, -1, 1);
    // Floor 7 is fixed here, whatever z the arguments carry. Stairs, doors and protected zones are
    // refused along with blocked tiles, since they could interrupt or divert the walk.
    if (!mapa.is_walkable(t.x, t.y, 7) || mapa.get_stair_delta(t.x, t.y, 7) != 0 || mapa.porta_abrivel(t.x, t.y, 7, false) ||
        mapa.is_protected_zone(t.x, t.y, 7))
      return false;
  }
  return true;
}

// Picks the first living creature on floor 7 that has a figure, is neither NPC nor passive, does
// not hop and reaches at most one tile. Returns its index, or -1 if there is none.
int BotTeste::_m7_corpo_a_corpo() const {
  for (size_t i = 0; i < m.bots->world_mobs.size(); ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    if (c.dead || c.is_npc || c.grid.z != 7 || passivo(c.name)) continue;
    const BonecoVesk* b = _boneco_de(c);
    if (!b || b->eh_fauna_pulante() || m.bots->_alcance_mob(c) > 1) continue;
    return int(i);
  }
  return -1;
}

// Moves tile, home and figure together. Callers must save grid and home beforehand, because both
// are overwritten.
void BotTeste::_m7_por(Criatura& c, eng::Vec3i t) {
  c.grid = t;
  c.home = t;
  if (c.node && c.node->existe()) {
    c.node->set_posicao(_centro(t));
    c.node->set_visivel(true);
  }
}

// Undoes what _m7_monstro did to the borrowed creature. The cooldowns go to zero because that step
// leaves them at 99; a negative index means nothing was borrowed.
void BotTeste::_m7_restaurar_monstro(MapaVesk&) {
  _soltar_monstros();
  if (_m7_salvo.idx < 0) return;
  Criatura& c = m.bots->world_mobs[size_t(_m7_salvo.idx)];
  c.grid = _m7_salvo.grid;
  c.home = _m7_salvo.home;
  if (c.node && c.node->existe()) c.node->set_posicao(_centro(c.grid));
  c.move_cd = c.atk_cd = 0.0;
}

// Called repeatedly and driven by the frame counter: frame 1 places the hero, frame 20 nudges it
// off centre, and from frame 28 the result is checked.
void BotTeste::_m7_rosto_heroi(MapaVesk&, BonecoVesk& heroi) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _estacionar_sem_renascer(M6_INI, 32);
    _estacionar_jogadores();
    m.teleport_player(M6_INI);
  }
  if (_m5_q.em(20)) {
    m._walk_path.clear();
    if (heroi._root_rig) heroi._root_rig->set_rotation({0.0f, 0.0f, 0.0f});
    heroi.face_dir(0.0f, 1.0f);
    // The nudge of 0.12 makes the hero settle back without a path. That small correction along x
    // must not turn the face away from yaw 0.
    heroi.set_global_position(heroi.global_position() + eng::Vec3(0.12f, 0.0f, 0.0f));
  }
  if (_m5_q.q < 28) return;
  _ok(std::abs(_graus(_angulo_curto(0.0f, heroi._target_yaw))) <= 1.0f,
      eng::format("M13.7: heroi parado assentando no centro virou o rosto %.1f graus (a mira de combate era 0)",
                  _graus(_angulo_curto(0.0f, heroi._target_yaw))));
  _ok(_plano(heroi.global_position(), _centro(M6_INI)) <= 0.05f, "M13.7: heroi nao assentou no centro do tile");
  if (_falhou) return;
  _m7_sub = 0;
  _m5_ir(7);
}

// Looks around M6_INI for a route of nd diagonal steps plus four straight ones, trying the longest
// diagonal first at each start. Both directions are tested because the way back turns at another
// tile: (0,0) to (12,8) bends at (8,8), the return at (4,0).
bool BotTeste::_m7_achar_trecho(MapaVesk& mapa) {
  static constexpr std::array<eng::Vec2i, 4> DIRS{{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
  for (int ox = -10; ox <= 10; ++ox) {
    for (int oy = -12; oy <= 12; ++oy) {
      const eng::Vec3i s{M6_INI.x + ox, M6_INI.y + oy, 7};
      if (!mapa.is_walkable(s.x, s.y, 7)) continue;
      for (const eng::Vec2i& d : DIRS) {
        for (int nd : {8, 6, 4}) {
          const eng::Vec3i fim{s.x + d.x * (nd + 4), s.y + d.y * nd, 7};
          if (_m7_rota_livre(mapa, s, fim) && _m7_rota_livre(mapa, fim, s)) {
            _m7_ini = s;
            _m7_dest = fim;
            return true;
          }
        }
      }
    }
  }
  return false;
}

// Walks the first bot along the found route and back, measuring each leg separately. Its cooldowns
// are saved on frame 1 and restored at the end, even when a measurement fails.
void BotTeste::_m7_bot(MapaVesk& mapa, BonecoVesk&) {
  BotJogador* bp = m.bots->bot_players.empty() ? nullptr : &m.bots->bot_players[0];
  BonecoVesk* b = bp ? _boneco_da_figura(bp->node.get()) : nullptr;
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _m7_res.clear();
    _ok(_m7_achar_trecho(mapa) && b, "M13.7: nenhum trecho livre (diagonal + reta) para o bot");
    if (_falhou) return;
    _m7_salvo = {};
    _m7_salvo.npc_cd = bp->npc_cd;
    _m7_salvo.viagem_cd = bp->viagem_cd;
    bp->grid = _m7_ini;
    bp->node->set_posicao(_centro(_m7_ini));
    bp->node->set_visivel(true);
    b->sempre_processar = true;
    bp->target_mob_idx = -1;
    bp->npc_cd = bp->viagem_cd = 9999.0;
    // Earlier in the chain it may be in an NPC's queue or on its way to a stair.
    if (bp->npc >= 0) m.bots->_soltar_npc(*bp);
    bp->viagem = {0, 0, -99};
    // A destination equal to its own tile and a long step cooldown hold the bot in place until
    // frame SOLTA_Q, when _m7_perna releases it.
    bp->wdest = {_m7_ini.x, _m7_ini.y};
    bp->step_cd = 99.0;
    const eng::Vec3i meio{(_m7_ini.x + _m7_dest.x) / 2, (_m7_ini.y + _m7_dest.y) / 2, 7};
    m.teleport_player(mapa.find_nearest_walkable({meio.x - 3, meio.y, 7}, 3));
    _m7_sub = 0;
  }
  if (_falhou || !b) return;
  if (_m5_q.em(SOLTA_Q)) return _m7_perna(*bp, 1);
  if (_m5_q.q < SOLTA_Q) return;
  _m7_amostra(*b, bp->grid, _delta);
  const eng::Vec3i alvo = _m7_sub == 1 ? _m7_dest : _m7_ini;
  const bool chegou = bp->grid.x == alvo.x && bp->grid.y == alvo.y;
  // Game frames, not drawn ones: the wait must be the same at any frame rate.
  const int quadros = _m5_q.q - _m5_q.antes;
  // Counts game frames in which the bot is on the target tile and almost still, and starts again
  // at 0 otherwise. Eight of them end the leg, so the figure has finished its last step; 400
  // frames in all end it anyway.
  _m7_parado_q = chegou && !_m7_v.empty() && _m7_v.back() < 0.05f ? _m7_parado_q + quadros : 0;
  const int andou_q = _m5_q.q - _m7_perna_q;
  if (_m7_parado_q < 8 && andou_q < 400) return;
  const std::string nome = _m7_sub == 1 ? "bot_ida" : "bot_volta";
  _ok(chegou, eng::format("M13.7 %s: o bot nao chegou ao destino em %d quadros", nome.c_str(), andou_q));
  _m7_conferir(nome, _m7_resumo());
  // Only a good outward leg leads to the return. After a failure control falls through to the
  // cleanup, so the bot is released in either case.
  if (_m7_sub == 1 && !_falhou) return _m7_perna(*bp, 2);
  b->sempre_processar = false;
  bp->wdest = {-99999, -99999};
  bp->npc_cd = _m7_salvo.npc_cd;
  bp->viagem_cd = _m7_salvo.viagem_cd;
  bp->step_cd = 1.0;
  if (_falhou) return;
  _m5_ir(8);
}

// Starts leg 1 (out) or 2 (back). It clears the samples and stores the current frame, from which
// the 400-frame limit is counted.
void BotTeste::_m7_perna(BotJogador& bp, int perna) {
  _m7_zerar();
  const eng::Vec3i alvo = perna == 1 ? _m7_dest : _m7_ini;
  bp.wdest = {alvo.x, alvo.y};
  bp.step_cd = 0.0;
  _m7_sub = perna;
  _m7_parado_q = 0;
  _m7_perna_q = _m5_q.q;
}

// Puts a melee creature eight tiles from the hero, lets it give chase at frame SOLTA_Q and
// measures its walk until it is close or 300 frames have passed.
void BotTeste::_m7_monstro(MapaVesk& mapa, BonecoVesk&) {
  const eng::Vec3i c{M6_INI.x + 8, M6_INI.y, 7};
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _m7_salvo = {};
    const int idx = _m7_corpo_a_corpo();
    _ok(idx >= 0, "M13.7: nenhum monstro corpo a corpo que ande para perseguir");
    if (_falhou) return;
    Criatura& mob = m.bots->world_mobs[size_t(idx)];
    _m7_salvo.idx = idx;
    _m7_salvo.grid = mob.grid;
    _m7_salvo.home = mob.home;
    _ok(_m7_rota_livre(mapa, c, M6_INI), "M13.7: trecho do monstro ate o heroi nao esta livre");
    m.teleport_player(M6_INI);
    _m7_por(mob, c);
    // Holds the creature still until its release, so that the measurement starts from rest.
    mob.move_cd = 99.0;
    mob.atk_cd = 0.0;
    mob.estado = "calmo";
    mob.alvo = {};
    _m7_zerar();
  }
  if (_falhou || _m7_salvo.idx < 0) return;
  Criatura& mob = m.bots->world_mobs[size_t(_m7_salvo.idx)];
  if (_m5_q.em(SOLTA_Q)) {
    mob.move_cd = 0.0;
    mob.estado = "perseguir";
    mob.alvo = {AlvoIa::Tipo::heroi, -1};
    mob.estado_t = 0.0;
  }
  if (_m5_q.q <= SOLTA_Q) return;
  if (const BonecoVesk* b = _boneco_de(mob)) _m7_amostra(*b, mob.grid, _delta);
  // One tile of slack beyond its reach: with a reach of 1, a distance of 2 already ends the chase.
  const bool perto = distancia_grade(mob.grid, M6_INI) <= m.bots->_alcance_mob(mob) + 1;
  if (!perto && _m5_q.q - SOLTA_Q < 300) return;
  // Copied before the state is overwritten, so the failure message shows what the creature was
  // doing.
  const std::string estado = mob.estado.empty() ? "?" : mob.estado;
  mob.estado = "calmo";
  mob.alvo = {};
  mob.move_cd = mob.atk_cd = 99.0;
  // The creature may have hit the hero during the chase, so the health is refilled before the next
  // step.
  m.estado->hp = m.estado->max_hp;
  m.estado->mudou.emit();
  _ok(perto, eng::format("M13.7 monstro: nao alcancou o heroi em %d quadros (estado %s)", _m5_q.q - SOLTA_Q,
                         estado.c_str()));
  std::string nome = "monstro_" + mob.name;
  // The report joins its entries with spaces, so a name must not contain any.
  std::replace(nome.begin(), nome.end(), ' ', '_');
  _m7_conferir(nome, _m7_resumo());
  if (_falhou) return;
  _m5_ir(9);
}

// Measures a rigged deer fleeing from the hero. If there is none, the step is reported as ignored
// and the sequence goes on without failing.
void BotTeste::_m7_deer_fuga(MapaVesk& mapa, BonecoVesk&) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _m7_deer = {};
    for (size_t i = 0; i < m.bots->world_mobs.size() && _m7_deer.idx < 0; ++i) {
      const Criatura& c = m.bots->world_mobs[i];
      const BonecoVesk* b = _boneco_de(c);
      if (!c.dead && c.type_id == TIPO_CERVO && c.grid.z == 7 && b && b->usa_rig())
        _m7_deer = {int(i), c.grid, c.home};
    }
    if (_m7_deer.idx < 0) {
      eng::print_line("M13_7_MEDIDA deer_fuga:ignorado (sem Deer rigado: rode com --personagens_glb)");
      return _m7_fim(mapa);
    }
    m.teleport_player(M6_INI);
    _m7_zerar();
  }
  Criatura& cervo = m.bots->world_mobs[size_t(_m7_deer.idx)];
  BonecoVesk* b = _boneco_de(cervo);
  if (_m5_q.em(SOLTA_Q)) {
    // Two tiles from the hero is near enough to set off the flight. The samples are cleared after
    // the move so that they start from the new place.
    _m7_por(cervo, {M6_INI.x + 2, M6_INI.y, 7});
    cervo.fuga = 0;
    cervo.move_cd = 0.0;
    _m7_zerar();
  }
  if (_m5_q.q <= SOLTA_Q || !b) return;
  b->sempre_processar = true;
  _m7_amostra(*b, cervo.grid, _delta);
  if (_m5_q.q - SOLTA_Q < 75) return;
  b->sempre_processar = false;
  // Only the first run is judged, since the deer may stop once it is far enough away. Speed
  // variation between tiles is not tested for it.
  _m7_conferir("deer_fuga", _m7_resumo(true), false);
  cervo.grid = _m7_deer.grid;
  cervo.home = _m7_deer.home;
  if (cervo.node && cervo.node->existe()) cervo.node->set_posicao(_centro(cervo.grid));
  cervo.fuga = 0;
  _m7_fim(mapa);
}

// Ends the sequence for both the measured and the ignored deer. The world is restored before
// _falhou is read, so a failure does not leave the creature displaced.
void BotTeste::_m7_fim(MapaVesk& mapa) {
  _m7_restaurar_monstro(mapa);
  m.estado->hp = m.estado->max_hp;
  m.estado->mudou.emit();
  if (_falhou) return;
  std::string res;
  for (const std::string& e : _m7_res) res += (res.empty() ? "" : " ") + e;
  eng::print_line("BOT_STEP_M13_7 " + res + " rosto_heroi=ok");
  _m5_ir(10);
}
