// Phase 300: how movement feels. This part holds the dispatcher of its thirteen sub-steps and
// their end, the step-on stair from three approaches, the fire field, the column at close zoom
// and the straight walk; the gait and the keys follow in bot_teste_passada.cpp and
// bot_teste_teclas.cpp.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/anim/animation_player.h"
#include "engine/render/camera3d.h"
#include "engine/render/standard_material.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr int CAMPO_FOGO = 1492;
constexpr int DANO_FOGO = 20;
// Expected speed in metres per second on the straight; the measured mean may differ by less than
// 0.15.
constexpr double VEL_RETA = 4.2;
// The body's largest distance from a stair's centre when the floor changes.
constexpr float TROCA_RAIO = 0.15f;
constexpr float PI = std::numbers::pi_v<float>;

// An offset in tiles from the start tile of the stair case.
struct Desvio {
  int dx, dy;
};
// Tried in this order, and the first walkable tile that is not a stair wins. The start lies five
// tiles beyond the stair in y, so a dy of -3 puts the detour two tiles short of the stair's row.
constexpr std::array<Desvio, 6> DESVIOS{{{3, -3}, {-3, -3}, {3, -1}, {-3, -1}, {2, -2}, {-2, -2}}};

}  // namespace

// Ground distance without height, so a change of floor adds nothing by itself: from (0, 0, 0) to
// (3, 5, 4) it gives 5.
float BotTeste::_plano(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec2(a.x - b.x, a.z - b.z)); }

eng::Vec3 BotTeste::_centro(eng::Vec3i t) { return MapaVesk::grid_to_world(t.x, t.y, t.z); }

// remainder() brings the turn into -PI to PI, so going from 350 to 10 degrees gives 20 and not
// -340.
float BotTeste::_angulo_curto(float de, float para) { return std::remainder(para - de, 2.0f * PI); }

float BotTeste::_graus(float rad) { return rad * 180.0f / PI; }

// Null for a null figure, for a figure of another kind and for one whose body no longer exists, so
// callers need a single null check.
BonecoVesk* BotTeste::_boneco_da_figura(const FiguraCombate* f) {
  const auto* b = dynamic_cast<const BonecoFigura*>(f);
  return b && b->existe() ? b->boneco() : nullptr;
}

// Parks the monsters, then delays the return of dead ones whose home is on this floor and within
// the radius. Taking the maximum means a longer wait already set is not shortened.
void BotTeste::_estacionar_sem_renascer(eng::Vec3i de, int raio) {
  _estacionar_monstros(de, raio);
  // A monster killed earlier in the chain would come back at its home in the middle of a
  // measurement, and simulated players hunt whatever stands near them.
  for (Criatura& c : m.bots->world_mobs)
    if (c.dead && !c.is_npc && c.home.z == de.z && distancia_grade(c.home, de) <= raio)
      c.respawn_t = std::max(c.respawn_t, RENASCER_ADIADO_S);
}

// Advances _m5_q once per call and runs the current sub-step. Stages 0 and 1 repeat for the stair
// cases before the chain goes on to 2. A sub-step moves on through _m5_ir(), and a failed one
// returns before that call, so the stage stays where it was.
void BotTeste::_fase_m13_movimento() {
  _m5_q.passo(_delta);
  MapaVesk& mapa = *m.mapa;
  BonecoVesk& heroi = *m.player_node;
  switch (_m5_etapa) {
    case 0: return _m5_preparar_escada(mapa, heroi);
    case 1: return _m5_acompanhar_escada(mapa, heroi);
    case 2: return _m5_preparar_campo(mapa, heroi);
    case 3: return _m5_acompanhar_campo(mapa, heroi);
    case 4: return _m5_pilar_perto(mapa, heroi);
    case 5: return _m6_reta(mapa, heroi);
    case 6: return _m7_rosto_heroi(mapa, heroi);
    case 7: return _m7_bot(mapa, heroi);
    case 8: return _m7_monstro(mapa, heroi);
    case 9: return _m7_deer_fuga(mapa, heroi);
    case 10: return _m8_teclas(mapa, heroi);
    case 11: return _m8_diagonal(mapa, heroi);
    case 12: return _m8_golpe(mapa, heroi);
    default: return _m5_fim();
  }
}

// Stage and counter change together, because the thresholds in a sub-step are counted from its own
// start.
void BotTeste::_m5_ir(int etapa) {
  _m5_etapa = etapa;
  _m5_q.zerar();
}

// The status effects go too, so that an earlier one does not disturb the next measurement. The
// fields are written directly, hence the explicit signal to listeners.
void BotTeste::_m5_curar() {
  m.estado->status.clear();
  m.estado->hp = m.estado->max_hp;
  m.estado->mudou.emit();
}

// Builds the diagonal walk to the stair, without the start tile and with the stair as last entry.
// From four tiles left and four down in y it gives offsets (-3, 3), (-2, 2), (-1, 1) and (0, 0).
// Empty means unusable: not an exact diagonal, shorter than 3, or blocked or crossed by another
// stair on the way. The stair itself skips that test, as it would fail it.
std::vector<eng::Vec3i> BotTeste::_m5_rota_diagonal(MapaVesk& mapa, eng::Vec3i de) {
  const int n = std::abs(de.x - M5_ESCADA.x);
  if (n < 3 || std::abs(de.y - M5_ESCADA.y) != n || !mapa.is_walkable(de.x, de.y, 7)) return {};
  const int sx = M5_ESCADA.x > de.x ? 1 : -1, sy = M5_ESCADA.y > de.y ? 1 : -1;
  std::vector<eng::Vec3i> rota;
  for (int k = 1; k <= n; ++k) {
    const eng::Vec3i t{de.x + sx * k, de.y + sy * k, 7};
    if (k < n && (!mapa.is_walkable(t.x, t.y, 7) || mapa.get_stair_delta(t.x, t.y, 7) != 0)) return {};
    rota.push_back(t);
  }
  return rota;
}

// First free orthogonal neighbour, with no field and no stair on it. A z of -99 means there is
// none, so callers must test it before using the tile.
eng::Vec3i BotTeste::_vizinho_livre(MapaVesk& mapa, eng::Vec3i f) {
  for (const eng::Vec2i d : {eng::Vec2i{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const eng::Vec3i t{f.x + d.x, f.y + d.y, f.z};
    if (mapa.is_walkable(t.x, t.y, t.z) && mapa.campo_no_tile(t.x, t.y, t.z) == 0 &&
        mapa.get_stair_delta(t.x, t.y, t.z) == 0)
      return t;
  }
  return {0, 0, -99};
}

// Case 0 walks straight from five tiles away, case 1 comes in diagonally, and case 2 starts like
// case 0 but needs a detour tile to head for first.
bool BotTeste::_m5_inicio_do_caso(MapaVesk& mapa) {
  const eng::Vec3i e = M5_ESCADA;
  _m5_inicio = {e.x, e.y + 5, 7};
  if (_m5_caso == 1) {
    _m5_inicio = {0, 0, -99};
    // Longer approaches are tried first. The -99 test in both loops stops the search at the first
    // hit, and 3 is the shortest length _m5_rota_diagonal() accepts.
    for (int r = 6; r >= 3 && _m5_inicio.z == -99; --r)
      for (int sx : {-1, 1})
        if (_m5_inicio.z == -99 && !_m5_rota_diagonal(mapa, {e.x + sx * r, e.y + r, 7}).empty())
          _m5_inicio = {e.x + sx * r, e.y + r, 7};
    _ok(_m5_inicio.z != -99, "M13.5: nenhum ponto de partida que chegue na escada pela diagonal");
  }
  if (_m5_caso == 2) {
    _m5_desvio = {0, 0, -99};
    for (const Desvio& d : DESVIOS) {
      const eng::Vec3i t{_m5_inicio.x + d.dx, _m5_inicio.y + d.dy, 7};
      if (mapa.is_walkable(t.x, t.y, 7) && mapa.get_stair_delta(t.x, t.y, 7) == 0) {
        _m5_desvio = t;
        break;
      }
    }
    _ok(_m5_desvio.z != -99, "M13.5: sem tile de desvio perto da escada");
  }
  return !_falhou;
}

void BotTeste::_m5_preparar_escada(MapaVesk& mapa, BonecoVesk&) {
  const char* caso = M5_NOMES[size_t(_m5_caso)];
  if (_m5_q.em(1)) {
    _timer = 0.0;
    const eng::Vec3i e = M5_ESCADA;
    _ok(mapa.get_stair_delta(e.x, e.y, e.z) != 0 && !mapa.is_stair_use_only(e.x, e.y, e.z),
        eng::format("M13.5: %s nao e escada de pisar", texto_tile(e).c_str()));
    if (_falhou || !_m5_inicio_do_caso(mapa)) return;
    m.teleport_player(_m5_inicio);
    _camera_teste(PI / 2.0f, CameraVesk::DIST_3RD);
    _ok(m.player_grid == _m5_inicio, eng::format("M13.5: teleporte para %s caiu em %s", texto_tile(_m5_inicio).c_str(),
                                                 texto_tile(m.player_grid).c_str()));
  }
  // The wait leaves time after the teleport before the walk is ordered.
  if (_falhou || _m5_q.q < 15) return;
  // The diagonal is written straight into the walk path, so the approach does not depend on the
  // route andar_ate() would choose.
  if (_m5_caso == 1) {
    m._walk_path.clear();
    for (const eng::Vec3i& t : _m5_rota_diagonal(mapa, _m5_inicio)) m._walk_path.push_back({t.x, t.y});
  } else {
    const eng::Vec3i alvo = _m5_caso == 0 ? M5_ESCADA : _m5_desvio;
    _ok(m.andar_ate({alvo.x, alvo.y}),
        eng::format("M13.5: andar_ate %s recusado (caso %s)", texto_tile(alvo).c_str(), caso));
  }
  // An infinite position marks that there is no previous sample, so the first frame is not
  // measured as a huge jump.
  _m5_pos_ant = eng::Vec3(INFINITY);
  _m5_z_ant = 7;
  _m5_trocas = 0;
  _m5_q_troca = -1;
  _m5_dist_troca = -1.0f;
  _m5_salto_xz = _m5_desl_max = 0.0f;
  _m5_andando_depois = _m5_mudou_em_cima = false;
  _m5_ir(1);
}

// Samples the hero on successive calls while it walks onto the stair, then judges the whole run at
// the end. Case 2 also changes the destination twice on the way.
void BotTeste::_m5_acompanhar_escada(MapaVesk&, BonecoVesk& heroi) {
  const char* caso = M5_NOMES[size_t(_m5_caso)];
  if (_m5_caso == 2 && _m5_q.em(10))
    _ok(m.andar_ate({M5_ESCADA.x, M5_ESCADA.y}), "M13.5: andar_ate da escada (troca no meio) recusado");
  // Clicks away while the hero's tile is already the stair but the floor has not changed. The
  // change must still happen, and only once, which the count of exactly 1 checks.
  if (_m5_caso == 2 && _m5_q.q > 10 && !_m5_mudou_em_cima && _m5_trocas == 0 && m.player_grid == M5_ESCADA) {
    _m5_mudou_em_cima = true;
    m.andar_ate({_m5_inicio.x, _m5_inicio.y});
  }
  const eng::Vec3 pos = heroi.global_position();
  if (std::isfinite(_m5_pos_ant.x)) {
    const float d = _plano(pos, _m5_pos_ant);
    if (m.player_grid.z != _m5_z_ant) {
      ++_m5_trocas;
      _m5_q_troca = _m5_q.q;
      // The previous position is used because the current one may already belong to the new floor.
      _m5_dist_troca = _plano(_m5_pos_ant, _centro(M5_ESCADA));
      _m5_salto_xz = d;
    }
    _m5_desl_max = std::max(_m5_desl_max, d);
  }
  // Readings are taken at fixed delays after the change: a change at 64 reads the walk flag at 66
  // and the column at 84, and ends the run at 94. Without a change the run ends at 200 and fails
  // on the count.
  if (_m5_q_troca >= 0 && _m5_q.em(_m5_q_troca + 2)) _m5_andando_depois = heroi.walking;
  if (_m5_q_troca >= 0 && _m5_q.em(_m5_q_troca + 20)) _m5_pilar_folga = _m5_folga_pilares();
  _m5_pos_ant = pos;
  _m5_z_ant = m.player_grid.z;
  if (!(_m5_q_troca >= 0 && _m5_q.q >= _m5_q_troca + 30) && _m5_q.q < 200) return;

  _ok(_m5_trocas == 1, eng::format("M13.5 %s: %d trocas de andar (esperado 1)", caso, _m5_trocas));
  _ok(_m5_dist_troca >= 0.0f && _m5_dist_troca <= TROCA_RAIO,
      eng::format("M13.5 %s: corpo a %.2f m do centro da escada na troca (max 0,15)", caso, _m5_dist_troca));
  // The frame of the floor change is included in the maximum, so a sideways snap onto the new
  // floor fails here as well.
  _ok(_m5_desl_max <= 0.5f, eng::format("M13.5 %s: quadro com deslocamento de %.2f m (max 0,5; salto da troca %.2f)",
                                        caso, _m5_desl_max, _m5_salto_xz));
  _ok(!_m5_andando_depois, eng::format("M13.5 %s: boneco ainda andando no andar novo", caso));
  _ok(_m5_pilar_folga < 0.6f,
      eng::format("M13.5 %s: coluna do balcao na frente da camera sem pontilhado (folga %.2f m)", caso, _m5_pilar_folga));
  if (_m5_caso == 2)
    _ok(_m5_mudou_em_cima, "M13.5 muda_no_meio: o teste nao chegou a clicar em outro lugar em cima da escada");
  if (_falhou) return;
  const std::string entrada = eng::format("%s:trocas=%d,dist=%.3f,desl_max=%.2f,salto_xz=%.2f,pilar_folga=%.2f", caso,
                                          _m5_trocas, _m5_dist_troca, _m5_desl_max, _m5_salto_xz, _m5_pilar_folga);
  eng::print_line("M13_5_ESCADA " + entrada);
  _m5_resumo.push_back(entrada);
  ++_m5_caso;
  // The next case starts again at stage 0; after the last name the chain goes to the fire field.
  // This keeps _m5_caso a valid index into M5_NOMES in both stair stages.
  _m5_ir(_m5_caso < int(M5_NOMES.size()) ? 0 : 2);
}

// Gap between the camera and the nearest listed column, measured near its top, less the distance
// where the wall fade begins. With the column at 3.0 and the fade starting at 2.5 it gives 0.5,
// under the caller's limit of 0.6. Without wall materials it returns 99, which fails that limit.
float BotTeste::_m5_folga_pilares() {
  const auto& mats = m._cenario->desenho().materiais_parede;
  if (mats.empty()) return 99.0f;
  const eng::Vec3 cam = m._cam->global_position();
  float perto = INFINITY;
  for (const eng::Vec3i& p : M5_PILARES_Z6)
    perto = std::min(perto, glm::length(_centro(p) + eng::Vec3(0.0f, float(MapaVesk::FLOOR_HEIGHT) - 0.1f, 0.0f) - cam));
  return perto - mats[0]->distance_fade_min;
}

void BotTeste::_m5_preparar_campo(MapaVesk& mapa, BonecoVesk& heroi) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    const eng::Vec3i f = M5_FOGO;
    _ok(mapa.campo_no_tile(f.x, f.y, f.z) == CAMPO_FOGO,
        eng::format("M13.5: fire field fora do lugar em %s", texto_tile(f).c_str()));
    const eng::Vec3i livre = _vizinho_livre(mapa, f);
    _ok(livre.z != -99, "M13.5: fogo sem vizinho livre");
    if (_falhou) return;
    m.teleport_player(livre);
  }
  if (_falhou || _m5_q.q < 15) return;
  // Healing comes before the baseline is read, so that hp lost earlier is not taken for fire
  // damage.
  _m5_curar();
  _m5_hp0 = m.estado->hp;
  _m5_dist_dano = -1.0f;
  _m5_perdeu = 0;
  _ok(m._try_step_player(M5_FOGO.x - m.player_grid.x, M5_FOGO.y - m.player_grid.y),
      "M13.5: passo para dentro do fogo recusado");
  // Looks at once, because the step itself may already have cost hp; waiting a frame would record
  // a later body position.
  _m5_dano_agora(heroi);
  _m5_ir(3);
}

// Keeps the first loss only: once the distance is set, further burns do not alter it or the
// amount.
void BotTeste::_m5_dano_agora(BonecoVesk& heroi) {
  if (_m5_dist_dano >= 0.0f || m.estado->hp >= _m5_hp0) return;
  _m5_dist_dano = _plano(heroi.global_position(), _centro(M5_FOGO));
  _m5_perdeu = _m5_hp0 - m.estado->hp;
}

void BotTeste::_m5_acompanhar_campo(MapaVesk&, BonecoVesk& heroi) {
  _m5_dano_agora(heroi);
  // Goes on waiting for damage up to 90, and even with damage in hand not before 10.
  if ((_m5_dist_dano < 0.0f && _m5_q.q < 90) || _m5_q.q < 10) return;
  _ok(_m5_dist_dano >= 0.0f, "M13.5: pisou no fogo e nao perdeu vida");
  _ok(_m5_dist_dano <= 0.3f, eng::format("M13.5: fogo feriu com o corpo a %.2f m do tile (max 0,3)", _m5_dist_dano));
  _ok(_m5_perdeu == DANO_FOGO, eng::format("M13.5: fogo tirou %d (esperado 20)", _m5_perdeu));
  // Heals before the failure return, so the hero does not keep the burns either way.
  _m5_curar();
  if (_falhou) return;
  _m5_resumo.push_back(eng::format("fogo_dist=%.3f perdeu=%d", _m5_dist_dano, _m5_perdeu));
  _m5_ir(4);
}

void BotTeste::_m5_pilar_perto(MapaVesk& mapa, BonecoVesk&) {
  const eng::Vec3i p = M5_PILAR_Z7;
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _ok(mapa.scenery_material(p.x, p.y, p.z) == "pillar",
        eng::format("M13.5: coluna do templo fora de %s", texto_tile(p).c_str()));
    if (_falhou) return;
    m.teleport_player({p.x + 1, p.y, p.z});
    _camera_teste(0.0f, 2.2f);
  }
  if (_falhou || _m5_q.q < 30) return;
  const auto& mats = m._cenario->desenho().materiais_parede;
  const float d = glm::length(m._cam->global_position() - (_centro(p) + eng::Vec3(0.0f, 1.2f, 0.0f)));
  // No wall materials, or a fade that starts practically at zero, counts as no dithering.
  // Otherwise the camera must be at least at the fade's far end: a column at 2.4 m passes with a
  // far end of 2.0 and fails with 2.6.
  const bool sem_pontilhado = mats.empty() || mats[0]->distance_fade_min < 0.01f;
  const float ate = sem_pontilhado ? 0.0f : mats[0]->distance_fade_max;
  _ok(sem_pontilhado || d >= ate,
      eng::format("M13.5: coluna ao lado do heroi no zoom 2,2 m pontilhada (a %.2f m da camera, pontilhado ate %.2f)", d,
                  ate));
  // The normal camera distance is restored before the result is looked at, so a failure does not
  // leave the close zoom on.
  m.cam_ctrl->distance = CameraVesk::DIST_3RD;
  m.cam_ctrl->cortar();
  if (_falhou) return;
  std::string resumo;
  for (const std::string& e : _m5_resumo) resumo += (resumo.empty() ? "" : " ") + e;
  eng::print_line(eng::format("BOT_STEP_M13_5 escada_no_pe %s coluna_zoom_2.2=inteira(d=%.2f,pontilhado_ate=%.2f)",
                              resumo.c_str(), d, ate));
  _m5_ir(5);
}

void BotTeste::_m6_reta(MapaVesk&, BonecoVesk& heroi) {
  if (_m5_q.em(1)) {
    _timer = 0.0;
    _estacionar_sem_renascer(M6_INI, 14);
    m.teleport_player(M6_INI);
  }
  if (_m5_q.q < 20) return;
  if (_m5_q.em(20)) return _m6_largar(heroi);
  _m6_medir(heroi);
  // Runs on for 12 after the arrival, so that a walk clip still playing on a stopped body is
  // counted. The limit of 260 ends a walk that does not arrive.
  if (!(_m6_fim_q >= 0 && _m5_q.q >= _m6_fim_q + 12) && _m5_q.q < 260) return;

  _soltar_monstros();
  _ok(_m6_t8 > _m6_t2 && _m6_t2 > 0.0, "M13.6: reta nao chegou aos 8 m");
  // Only the stretch from 2 m to 8 m counts, which leaves out the start and the stop: 6 m in 1.43
  // s is about 4.20 m/s. The lower bound avoids dividing by zero when neither mark was reached.
  const double media = 6.0 / std::max(_m6_t8 - _m6_t2, 0.001);
  eng::print_line(eng::format("M13_6_MEDIDA vel_media=%.2f largada_patina=%.3f quadros_parado_walk=%d angulo_0.1s=%.1f",
                              media, _m6_patina, _m6_parado_walk, _m6_angulo));
  const bool rig = heroi.usa_rig();
  _ok(std::abs(media - VEL_RETA) < 0.15, eng::format("M13.6: velocidade media %.2f m/s (esperado 4,2 +- 0,15)", media));
  if (rig)
    _ok(_m6_patina < 0.15f,
        eng::format("M13.6: patinacao na largada %.3f m nos primeiros 0,4 s (max 0,15)", _m6_patina));
  _ok(_m6_parado_walk <= 1, eng::format("M13.6: %d quadros parado com o walk tocando (max 1)", _m6_parado_walk));
  // The angle starts at -1, so a heading that was not measured fails too.
  _ok(_m6_angulo >= 0.0f && _m6_angulo < 30.0f,
      eng::format("M13.6: rosto a %.1f graus do caminho 0,1 s depois da largada (max 30)", _m6_angulo));
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M13_6 vel_media=%.2f largada_patina=%.3f%s quadros_parado_walk=%d angulo_0.1s=%.1f",
                              media, _m6_patina, rig ? "" : "(sem rig)", _m6_parado_walk, _m6_angulo));
  _m5_ir(6);
}

void BotTeste::_m6_largar(BonecoVesk& heroi) {
  // The hero starts a quarter turn away from the PI / 2 heading of the path, so the angle read 0.1
  // s later shows how fast it turns.
  _virar_ja(heroi, PI);
  _ok(m.andar_ate({M6_FIM.x, M6_FIM.y}), "M13.6: andar_ate da reta recusado");
  _ok(m._walk_path.size() >= 10, eng::format("M13.6: rota da reta com %d tiles (min 10)", int(m._walk_path.size())));
  _m6_pos_ant = heroi.global_position();
  _m6_t = _m6_dist = 0.0;
  _m6_t2 = _m6_t8 = _m6_ini_t = -1.0;
  _m6_parado_walk = 0;
  _m6_patina = 0.0f;
  _m6_angulo = -1.0f;
  _m6_fim_q = -1;
}

void BotTeste::_m6_medir(BonecoVesk& heroi) {
  const double dt = _delta;
  _m6_t += dt;
  const eng::Vec3 pos = heroi.global_position();
  const float d = _plano(pos, _m6_pos_ant);
  // The floor on the frame time keeps the speed finite on a zero-length frame.
  const float v = d / float(std::max(dt, 0.0001));
  _m6_pos_ant = pos;
  _m6_dist += d;
  if (_m6_t2 < 0.0 && _m6_dist >= 2.0) _m6_t2 = _m6_t;
  if (_m6_t8 < 0.0 && _m6_dist >= 8.0) _m6_t8 = _m6_t;
  // Time zero for slip and heading is when the visual speed first passes 0.05, not when the walk
  // was ordered.
  if (_m6_ini_t < 0.0 && glm::length(m._vel_vis) > 0.05f) _m6_ini_t = _m6_t;
  const RigPersonagem* rig = heroi.rig;
  const bool walk = heroi.walking || (rig && rig->anim_atual == "walk");
  if (_m6_ini_t >= 0.0) {
    if (v < 0.3f && walk) ++_m6_parado_walk;
    if (rig && _m6_t - _m6_ini_t <= 0.4) {
      // Ground speed that the walk clip stands for, or 0 while another clip plays. Its gap to the
      // body's speed, times the frame time, adds up to metres of foot slip: 4.2 against 3.0 over
      // 0.016 s adds about 0.019.
      const float chao = rig->anim_atual == "walk" && rig->anim ? rig->anim->speed_scale * rig->vel_walk : 0.0f;
      _m6_patina += std::abs(v - chao) * float(dt);
    }
    if (_m6_angulo < 0.0f && _m6_t - _m6_ini_t >= 0.1 && heroi._root_rig)
      _m6_angulo = std::abs(_graus(_angulo_curto(heroi._root_rig->rotation().y, PI / 2.0f)));
  }
  // An empty path alone is not an arrival; the 8 m condition makes sure the hero really covered
  // the straight.
  if (_m6_fim_q < 0 && m._walk_path.empty() && _m6_dist > 8.0) _m6_fim_q = _m5_q.q;
}

// Takes the hero back to the temple and waits before ending the phase, so the next one does not
// begin in the middle of the teleport.
void BotTeste::_m5_fim() {
  if (_m5_q.em(1)) m.teleport_player(TEMPLO);
  if (_m5_q.q < 20) return;
  eng::print_line("BOT_OK fase 300 (M13.5, M13.6, M13.7, M13.8)");
  _concluir(300);
}
