/*
 * Moves the hero on two levels: player_grid jumps a whole tile at a time, while the body node
 * glides after it. _try_step_player commits a tile and queues it in _pisou_pendente, _mover_visual
 * brings the body along, and _tick_pe fires the tile's effects once the body gets there. Stairs
 * and portals raise a pending flag at the step and act on arrival; new steps wait until it is
 * lowered. The rest is wiring: hooks in vizinhos and vizinhos_heroi tie the hero to figure,
 * camera, creatures, corpses and target.
 */
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/audio/sfx.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/figura_combate.h"
#include "src/quests/motor_quests.h"
#include "src/scenery/cenario_vesk.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

// --- Camera rig ---

MapaCamera VeskMain::_mapa_camera() {
  // The map is read through lambdas at call time, so the camera follows a floor change by itself.
  // Without a _cenario the height and fade hooks stay unset.
  MapaCamera m;
  m.active_floor = [this] { return mapa->active_floor; };
  m.sob_teto = [this] { return mapa->sob_teto; };
  m.scenery_material = [this](int x, int y, int z) { return mapa->scenery_material(x, y, z); };
  if (!_cenario) return m;
  m.altura_rocha = [this](int x, int y, int z) { return _cenario->desenho().altura_rocha(x, y, z); };
  m.fade_paredes = [this](float ate) { _cenario->desenho().ajustar_fade_paredes(ate); };
  m.fade_copas = [this](eng::Vec3 c, eng::Vec3 a) { _cenario->desenho().ajustar_fade_copas(c, a); };
  m.fade_telhados = [this](eng::Vec3 c, eng::Vec3 a) { _cenario->casas().ajustar_fade(c, a); };
  return m;
}

void VeskMain::_criar_camera() {
  cam_ctrl = make_child<CameraVesk>();
  cam_ctrl->setup(_cam, _mapa_camera());
  vizinhos.update_cam = [this](double delta, eng::Vec3 alvo, float yaw_heroi, int n) {
    cam_ctrl->update_cam(delta, alvo, yaw_heroi, n);
  };
  vizinhos.toggle_view = [this] { return cam_ctrl->toggle_view(); };
}

// --- Frame part of the hero: movement and head turn ---

void VeskMain::_passo_heroi(double delta) {
  if (!_morto) {
    // Stun drops the route and blocks new steps, but the body still settles on the tile it has
    // already claimed, and that tile's effects still fire.
    if (estado && estado->tem_status("stun")) {
      _walk_path.clear();
      _mover_visual(delta);
      _tick_pe();
    } else {
      _process_player_movement(delta);
    }
  }
  _tick_olhar_heroi();
}

void VeskMain::_process_player_movement(double delta) {
  _tick_segurar(delta);
  _tecla_fila_t = std::max(0.0, _tecla_fila_t - delta);
  // A pending stair or portal holds back new steps while the body goes on to the tile centre.
  // Stepping comes before gliding so the body heads for the new tile in the same frame; _tick_pe
  // comes last to judge the position just written.
  if (_troca_pendente == 0 && !_portal_pendente && _pode_dar_passo()) _logica_passo(delta);
  _mover_visual(delta);
  _tick_pe();
}

eng::Vec3 VeskMain::_centro_heroi() const {
  return MapaVesk::grid_to_world(player_grid.x, player_grid.y, player_grid.z);
}

eng::Vec3 VeskMain::_pos_corpo() const {
  return player_node ? player_node->global_position() : _centro_heroi();
}

bool VeskMain::_pode_dar_passo() const {
  // The next tile may be claimed shortly before the body is centred, so a walk does not pause on
  // each tile. Beyond ANTECIPA it also takes a route, an offset under 1.2 and a body not behind
  // the centre along the next step (1, 0): offset (0.5, 0) gives a dot of 0.5 and passes, (-0.5,
  // 0) waits.
  const eng::Vec3 off3 = _pos_corpo() - _centro_heroi();
  const eng::Vec2 off(off3.x, off3.z);
  const float n = glm::length(off);
  if (n <= ANTECIPA) return true;
  if (_walk_path.empty() || n >= 1.2f) return false;
  const eng::Vec2 rumo(float(_walk_path[0].x - player_grid.x), float(_walk_path[0].y - player_grid.y));
  return glm::dot(off, rumo) >= 0.0f;
}

bool VeskMain::_try_step_player(int dx, int dy) {
  _abriu_porta_agora = false;
  const int x = player_grid.x, y = player_grid.y, z = player_grid.z;
  eng::Vec3i n{x + dx, y + dy, z};
  // A closed door uses up the attempt even when it opens, so the hero enters on a later step. One
  // he cannot open still goes to usar_porta, but _stair_cd limits that to once per 0.8 s while he
  // pushes.
  if (mapa->porta_fechada(n.x, n.y, z)) {
    if (mapa->porta_abrivel(n.x, n.y, z, tem_chave())) {
      _abriu_porta_agora = usar_porta(n) == "abriu";
    } else if (_stair_cd <= 0.0) {
      _stair_cd = 0.8;
      usar_porta(n);
    }
    return false;
  }
  // A diagonal needs at least one side tile walkable, so the hero cannot squeeze between two
  // touching corners. From (5,5) to (6,6) that is (6,5) or (5,6).
  const bool canto = dx == 0 || dy == 0 || mapa->is_walkable(x + dx, y, z) || mapa->is_walkable(x, y + dy, z);
  // A blocked diagonal becomes a slide along x, or else along y. A blocked straight step finds the
  // same tile blocked again and fails.
  if (!mapa->is_walkable(n.x, n.y, z) || !canto) {
    if (dx != 0 && mapa->is_walkable(x + dx, y, z))
      n = {x + dx, y, z};
    else if (dy != 0 && mapa->is_walkable(x, y + dy, z))
      n = {x, y + dy, z};
    else
      return false;
  }
  // Checked after the slide, because the tile really entered may differ from the one asked for.
  if (vizinhos_heroi.monstro_em && vizinhos_heroi.monstro_em(n)) return false;
  if (quests && quests->ponte_barra(n)) {
    _barrado_na_ponte();
    return false;
  }
  if (vizinhos_heroi.face_dir) vizinhos_heroi.face_dir(float(n.x - x), float(n.y - y));
  player_grid = n;
  const bool pelo_pe = vizinhos_heroi.passo_pelo_pe && vizinhos_heroi.passo_pelo_pe();
  if (sfx && !pelo_pe) sfx->passo(mapa->chao_do_passo(n), _centro_heroi());
  mapa->update_streaming(n);
  // Queued rather than triggered, so tile effects wait for the body and not just for the logical
  // step.
  _pisou_pendente.push_back(n);
  if (_admin_ativo() && vizinhos.admin_select_tile) vizinhos.admin_select_tile(n);
  if (quests && !quests->portal_em(n).empty()) {
    _portal_pendente = true;
    _walk_path.clear();
  }
  // The cooldown keeps a hero who has just changed floor from being carried straight back. The
  // tile is stored as well, so _tick_pe can drop the change if he is no longer on it.
  const int delta = mapa->get_stair_delta(n.x, n.y, n.z);
  if (_stair_cd <= 0.0 && delta != 0 && !mapa->is_stair_use_only(n.x, n.y, n.z)) {
    _stair_cd = 0.9;
    _troca_pendente = delta;
    _troca_tile = n;
    _walk_path.clear();
  }
  return true;
}

bool VeskMain::_admin_ativo() const { return vizinhos_heroi.admin_ativo && vizinhos_heroi.admin_ativo(); }

// --- Arrival effects ---

void VeskMain::_tick_pe() {
  const eng::Vec3 corpo = _pos_corpo();
  auto horizontal = [&](eng::Vec3i t) {
    const eng::Vec3 c = MapaVesk::grid_to_world(t.x, t.y, t.z);
    return glm::length(eng::Vec2(corpo.x - c.x, corpo.z - c.z));
  };
  while (!_pisou_pendente.empty()) {
    const eng::Vec3i t = _pisou_pendente.front();
    if (t.z != player_grid.z) {
      _limpar_pe();
      break;
    }
    const float d = horizontal(t);
    // A body cutting a corner may not come within PE_RAIO of a tile. Such a tile counts as reached
    // once the hero has moved on to another and the distance grows again: 0.60, 0.50, 0.52
    // triggers on the third value, more than 0.001 above the smallest.
    const bool passou = t != player_grid && d > _pe_dist_min + 0.001f;
    if (d > PE_RAIO && !passou) {
      _pe_dist_min = std::min(_pe_dist_min, d);
      break;
    }
    // Removed before the effects run, since _pisar can send the hero elsewhere or find him dead.
    // The check after it stops the loop on death or a new floor.
    _pisou_pendente.erase(_pisou_pendente.begin());
    _pe_dist_min = INFINITY;
    _pisar(t);
    if (_morto || player_grid.z != t.z) break;
  }
  if (_troca_pendente == 0 || _troca_no_veu || _morto) return;
  if (player_grid != _troca_tile) {
    _troca_pendente = 0;
    return;
  }
  if (horizontal(_troca_tile) > TROCA_RAIO) return;
  // Marks the fade as started; without it each following frame would begin another one.
  _troca_no_veu = true;
  if (_tw_troca) _tw_troca->kill();
  if (_veu_layer) _veu_layer->show();
  _tw_troca = tree()->create_tween(this);
  auto opacidade = [this](float a) {
    if (_veu) _veu->color.a = a;
  };
  _tw_troca->tween_property<float>(this, [this] { return _veu ? _veu->color.a : 0.0f; }, opacidade, 1.0f,
                                   TROCA_VEU_S);
  // The floor change hangs on the end of the fade to full opacity, so the jump happens behind the
  // veil.
  _tw_troca->tween_callback([this] { _fazer_troca_pendente(); }, this);
  _tw_troca->tween_property<float>(this, [this] { return _veu ? _veu->color.a : 0.0f; }, opacidade, 0.0f,
                                   TROCA_VEU_S);
  _tw_troca->tween_callback([this] {
    if (_veu_layer) _veu_layer->hide();
  }, this);
}

void VeskMain::_pisar(eng::Vec3i t) {
  if (vizinhos_heroi.pisou_heroi) vizinhos_heroi.pisou_heroi(t);
  if (_morto || !quests) return;
  const std::string enigma = quests->pisar_enigma(t);
  if (!enigma.empty()) _toast(enigma);
  const eng::Dict portal = quests->portal_em(t);
  if (!portal.empty()) _pular_portal(portal);
}

// A portal jump is a teleport: its destination is clamped to a floor and moved to walkable
// ground, and every pending action and route is dropped.
void VeskMain::_pular_portal(const eng::Dict& portal) {
  const eng::Vec3i d = portal.get("destino").to_vec3i({0, 0, -99});
  const std::string texto = portal.get("texto").to_string();
  // Lowered before the early return, or a portal without a destination would go on holding back
  // the hero's steps.
  _portal_pendente = false;
  if (d.z == -99) return;
  _cancelar_troca();
  teleport_player(d);
  _heroi_parado_no_lugar();
  if (cam_ctrl) cam_ctrl->cortar();
  if (vizinhos_heroi.loot_fechar) vizinhos_heroi.loot_fechar();
  _toast(texto.empty() ? "Voce atravessou o portal." : texto);
}

void VeskMain::_fazer_troca_pendente() {
  const int delta = _troca_pendente;
  _troca_pendente = 0;
  _troca_no_veu = false;
  if (delta == 0 || _morto) return;
  // Restarted at landing, so the 0.9 s count from the new floor and not from the step onto the
  // stair.
  _stair_cd = 0.9;
  _change_floor(delta);
}

void VeskMain::_cancelar_troca() {
  _troca_pendente = 0;
  _troca_no_veu = false;
  // Killing the tween also drops the change waiting in its callback. No fade is left to clear the
  // veil, so that is done by hand.
  if (_tw_troca) _tw_troca->kill();
  _tw_troca.reset();
  if (_veu) _veu->color.a = 0.0f;
  if (_veu_layer) _veu_layer->hide();
}

void VeskMain::_limpar_pe() {
  _pisou_pendente.clear();
  _pe_dist_min = INFINITY;
}

void VeskMain::_heroi_parado_no_lugar() {
  _vel_vis = eng::Vec3(0.0f);
  if (vizinhos_heroi.parado_no_lugar) vizinhos_heroi.parado_no_lugar();
}

// --- Floor change ---

bool VeskMain::_change_floor(int dz) {
  // Floors are held to 1 to 13: going up by 1 from 13 clamps back to 13 and returns false.
  const int alvo = std::clamp(player_grid.z + dz, 1, 13);
  if (alvo == player_grid.z) return false;
  const eng::Vec3i pouso = mapa->find_nearest_walkable({player_grid.x, player_grid.y, alvo}, 10);
  if (!mapa->is_walkable(pouso.x, pouso.y, pouso.z)) {
    _toast(eng::format("Sem piso navegavel no andar z=%d", alvo));
    return false;
  }
  _cancelar_troca();
  ++trocas_andar;
  // player_grid must change before the body is placed, as _centro_heroi reads it. The queue is
  // emptied so that no tile of the old floor fires here.
  player_grid = pouso;
  if (player_node) player_node->set_global_position(_centro_heroi());
  _walk_path.clear();
  _limpar_pe();
  _portal_pendente = false;
  // Things remembered on the floor left behind stay there.
  _limpar_pendentes();
  _heroi_parado_no_lugar();
  if (cam_ctrl) cam_ctrl->cortar();
  _seguir_andar();
  if (_admin_ativo() && vizinhos.admin_select_tile) vizinhos.admin_select_tile(player_grid);
  if (sfx) sfx->play("passo", 1.0f, -4.0f);
  _refresh_hud_text();
  return true;
}

// The map, the creatures, the corpses, the loot window and the light follow the hero's floor.
void VeskMain::_seguir_andar() {
  mapa->set_active_floor(player_grid.z);
  mapa->update_streaming(player_grid, true);
  if (vizinhos.bots_andar) vizinhos.bots_andar(player_grid);
  if (vizinhos.corpos_atualizar_andar) vizinhos.corpos_atualizar_andar(player_grid.z);
  if (vizinhos_heroi.loot_fechar) vizinhos_heroi.loot_fechar();
  _apply_floor_lighting(player_grid.z);
}

// --- Body motion ---

float VeskMain::_vel_heroi() const {
  float v = estado && estado->tem_status("slow") ? VEL_LENTO : VEL_NORMAL;
  if (estado && estado->sobrecarregado()) v *= FATOR_PESO;
  return v;
}

eng::Vec3 VeskMain::_ponto_na_rota(const std::vector<eng::Vec3>& pontos, float dist) {
  // Uses up dist one segment at a time. With points (0,0,0), (1,0,0), (1,0,1) and dist 1.5, the
  // first segment takes 1 and the remaining 0.5 gives (1,0,0.5). Past the end the last point is
  // returned; zero-length segments are skipped to avoid dividing by zero.
  for (size_t i = 1; i < pontos.size(); ++i) {
    const float seg = glm::distance(pontos[i - 1], pontos[i]);
    if (dist <= seg && seg > 0.0f) return pontos[i - 1] + (pontos[i] - pontos[i - 1]) * (dist / seg);
    dist -= seg;
  }
  return pontos.empty() ? eng::Vec3(0.0f) : pontos.back();
}

void VeskMain::_mover_visual(double delta) {
  if (!player_node) return;
  if (vizinhos_heroi.congelado && vizinhos_heroi.congelado()) return;
  const float dt = float(delta);
  const eng::Vec3 centro = _centro_heroi();
  eng::Vec3 pos = player_node->global_position();
  eng::Vec3 para_centro(centro.x - pos.x, 0.0f, centro.z - pos.z);
  if (glm::length(para_centro) > 3.0f) {
    player_node->set_global_position(centro);
    _vel_vis = eng::Vec3(0.0f);
    return;
  }
  const float v = _vel_heroi();
  std::optional<eng::Vec3> desejada;
  // With a stair or portal pending the route is ignored, so the body settles on that tile's
  // centre, where _tick_pe waits for it.
  const bool no_caminho = !_walk_path.empty() && _troca_pendente == 0 && !_portal_pendente;
  if (!no_caminho) {
    // Settling speed falls with the distance: 0.1 away asks for at most 12 * 0.1 = 1.2, and in a
    // frame of 0.2 s the limit 0.1 / 0.2 = 0.5 wins. A body crossing the centre at 0.5 or more is
    // braked, not stopped dead.
    const float dist = glm::length(para_centro);
    if (dist < 0.015f && glm::length(_vel_vis) < 0.5f) {
      player_node->set_global_position(centro);
      _vel_vis = eng::Vec3(0.0f);
    } else if (dist > 0.0001f) {
      // Never faster than reaches the centre in this frame: a long frame would carry the body
      // past it, and back, without end.
      desejada = para_centro / dist * std::min({v, 12.0f * dist, dist / std::max(dt, 1e-4f)});
    }
  } else {
    // The body aims at a point OLHAR_FRENTE along the route, measured from the current tile's
    // centre. The aim rounds a bend ahead of the body, which softens the corner.
    std::vector<eng::Vec3> pontos{centro};
    for (size_t i = 0; i < _walk_path.size() && i < 3; ++i)
      pontos.push_back(MapaVesk::grid_to_world(_walk_path[i].x, _walk_path[i].y, player_grid.z));
    const eng::Vec3 mira = _ponto_na_rota(pontos, OLHAR_FRENTE);
    eng::Vec3 rumo(mira.x - pos.x, 0.0f, mira.z - pos.z);
    const float n = glm::length(rumo);
    if (n > 0.0001f) desejada = rumo / n * v;
  }
  float teto = v;
  if (desejada && glm::length(*desejada) > 0.01f) {
    const std::optional<float> yaw = vizinhos_heroi.yaw_figura ? vizinhos_heroi.yaw_figura() : std::nullopt;
    if (yaw) {
      // Yaw as the figure's turn takes it: facing +z at 0.
      const float rumo = std::atan2(desejada->x, desejada->z);
      // Wrapped to the shorter way round: heading 3.0 against yaw -3.0 differs by 6.0, which
      // becomes about 0.28 rad.
      const float dif = std::abs(std::remainder(rumo - *yaw, 2.0f * float(M_PI)));
      // Two thresholds keep the slowdown from flickering: it starts above 60 degrees, ends below
      // 45, and at 50 the earlier state stands.
      if (dif > glm::radians(60.0f)) _giro_lento = true;
      if (dif < glm::radians(45.0f)) _giro_lento = false;
    }
    if (_giro_lento) teto = 0.3f * v;
    if (no_caminho && vizinhos_heroi.face_dir) vizinhos_heroi.face_dir(desejada->x, desejada->z);
  } else if (!desejada) {
    _giro_lento = false;
  }
  eng::Vec3 alvo = desejada.value_or(eng::Vec3(0.0f));
  if (glm::length(alvo) > teto) alvo = glm::normalize(alvo) * teto;
  const eng::Vec3 falta = alvo - _vel_vis;
  // Largest change of velocity in this frame, sized so that a start from rest reaches v in ACEL_S
  // seconds. A smaller gap is closed at once, which avoids overshoot and normalising a zero
  // vector.
  const float passo = v / ACEL_S * dt;
  _vel_vis = glm::length(falta) <= passo ? alvo : _vel_vis + glm::normalize(falta) * passo;
  pos += _vel_vis * dt;
  pos.y = centro.y;
  player_node->set_global_position(pos);
  const float rapidez = glm::length(_vel_vis);
  if (vizinhos_heroi.andando) vizinhos_heroi.andando(rapidez > 0.6f);
  if (!desejada && rapidez > 0.4f && vizinhos_heroi.face_dir) vizinhos_heroi.face_dir(_vel_vis.x, _vel_vis.z);
  if (vizinhos_heroi.vel_fixa) vizinhos_heroi.vel_fixa(rapidez);
}

// --- Long routes ---

bool VeskMain::rota_longa(eng::Vec3i destino) {
  if (_morto || _admin_ativo() || destino.z != player_grid.z) return false;
  const eng::Vec3i d = mapa->find_nearest_walkable(destino, 3);
  if (!mapa->is_walkable(d.x, d.y, d.z)) {
    _toast("Nao da para andar ate la.");
    return false;
  }
  _rota_final = d;
  if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
  auto_hunt = false;
  _pending_use_tile = {-1, -1, -1};
  _pending_corpo = -1;
  return _proxima_perna();
}

bool VeskMain::_proxima_perna() {
  if (_rota_final.z == -99) return false;
  if (player_grid.x == _rota_final.x && player_grid.y == _rota_final.y) {
    _rota_final = {-1, -1, -99};
    return true;
  }
  const eng::Vec2i de{player_grid.x, player_grid.y};
  // Searched again from the present tile at each call, so a route can be resumed after an
  // interruption. Both arrival and a missing path clear the goal, and a z of -99 marks it as
  // unset.
  const auto rota = mapa->find_path_longo(de, {_rota_final.x, _rota_final.y}, player_grid.z);
  if (rota.empty()) {
    _rota_final = {-1, -1, -99};
    _toast("Nao ha caminho ate la pelo chao deste andar.");
    return false;
  }
  _walk_path = mapa->suavizar_rota(de, rota, player_grid.z);
  return true;
}

void VeskMain::_barrado_na_ponte() {
  ++barrado_ponte;
  _walk_path.clear();
  // This is the cooldown doors and stairs use too, so a warning also holds those back.
  if (_stair_cd > 0.0) return;
  _stair_cd = 0.8;
  _toast(quests->ponte_aviso);
  if (vizinhos_heroi.tipo_diz && quests->ponte_guarda >= 0)
    vizinhos_heroi.tipo_diz(quests->ponte_guarda, "Alto! Level 2 para a ponte.");
}

// --- Keyboard direction, head turn, footfalls ---

float VeskMain::_yaw_do_teclado(float yaw) {
  const float q4 = float(M_PI) / 4.0f, q2 = float(M_PI) / 2.0f;
  // Snaps to a quarter turn, or to a diagonal when within 10 degrees of one. A yaw of 50 degrees
  // is 5 from 45 and gives 45; 60 is 15 away and gives 90.
  const float diagonal = std::round((yaw - q4) / q2) * q2 + q4;
  if (std::abs(std::remainder(yaw - diagonal, 2.0f * float(M_PI))) <= glm::radians(10.0f)) return diagonal;
  return std::round(yaw / q2) * q2;
}

eng::Vec2i VeskMain::passo_do_teclado(float yaw, int in_x, int in_y) {
  const float q = _yaw_do_teclado(yaw);
  // Input -1 in in_y means forward. At yaw 0 it gives (0, -1); at 45 degrees (-0.71, -0.71),
  // rounded to (-1, -1). Adding in_x = 1 there gives (0, -1.41), rounded to (0, -1), so inputs
  // from -1 to 1 stay within one tile.
  const eng::Vec2 frente(-std::sin(q), -std::cos(q)), direita(std::cos(q), -std::sin(q));
  const eng::Vec2 d = direita * float(in_x) + frente * float(-in_y);
  return {int(std::lround(d.x)), int(std::lround(d.y))};
}

void VeskMain::_tick_olhar_heroi() {
  if (!vizinhos_heroi.olhar_para) return;
  // The marked target comes before the nearest mob within 6; with neither, olhar_para is given an
  // empty value.
  int idx = vizinhos_heroi.alvo_idx ? vizinhos_heroi.alvo_idx() : -1;
  if (idx < 0 && vizinhos_heroi.mob_mais_perto) idx = vizinhos_heroi.mob_mais_perto(player_grid, 6);
  std::optional<eng::Vec3> ponto;
  if (idx >= 0 && vizinhos_heroi.pos_mob) ponto = vizinhos_heroi.pos_mob(idx);
  vizinhos_heroi.olhar_para(ponto);
}

void VeskMain::_heroi_pisou(bool correndo) {
  if (_morto || !player_node || !player_node->visible() || !sfx) return;
  sfx->passo_pe(mapa->chao_do_passo(player_grid), player_node->global_position(), correndo);
}

// --- The hero's neighbours among the creatures and the combat target ---

void VeskMain::_ligar_heroi() {
  // Runs after the figure, window, corpses, bots and target have been created, since a hook whose
  // owner is absent now stays empty. The figure's lambdas hold a reference to *player_node, which
  // must outlive them.
  VizinhosHeroi& v = vizinhos_heroi;
  if (player_node) {
    BonecoVesk& f = *player_node;
    v.face_dir = [&f](float dx, float dz) { f.face_dir(dx, dz); };
    v.andando = [&f](bool andando) { f.walking = andando; };
    v.vel_fixa = [&f](float vel) { f.vel_fixa = vel; };
    v.parado_no_lugar = [&f] { f.parar_no_lugar(); };
    v.congelado = [&f] { return f.corpo_congelado(); };
    v.yaw_figura = [&f] { return f.yaw_corpo(); };
    v.olhar_para = [&f](std::optional<eng::Vec3> p) { f.olhar_para(p); };
    // A rigged body with feet sounds its own steps; the tile step then stays silent.
    v.passo_pelo_pe = [&f] { return f.rig && f.rig->passo_pelo_pe(); };
    f.pisou_pe.connect(this, [this](bool correndo) { _heroi_pisou(correndo); });
  }
  if (janela_npc) {
    v.abrir_janela_npc = [this](int i) {
      if (!bots || i < 0 || i >= int(bots->world_mobs.size())) return;
      const Criatura& m = bots->world_mobs[size_t(i)];
      auto* fig = dynamic_cast<BonecoFigura*>(m.node.get());
      janela_npc->abrir(m.type_id, m.name, fig ? fig->boneco() : nullptr);
    };
    v.janela_npc_figura = [this]() -> std::optional<eng::Vec3> {
      BonecoVesk* npc = janela_npc->npc_no.get();
      if (!janela_npc->aberta() || !npc) return std::nullopt;
      return npc->global_position();
    };
    v.fechar_janela_npc = [this] { janela_npc->fechar(); };
    v.digitando = [this] { return janela_npc->digitando(); };
  }
  vizinhos.rota_longa = [this](eng::Vec3i t) { rota_longa(t); };
  if (corpos) {
    v.corpo_na_tela = [this](eng::Vec2 p) { return corpo_na_tela(p); };
    v.corpo_tile = [this](int id) -> std::optional<eng::Vec3i> {
      if (const Corpo* c = corpos->corpo(id)) return c->grid;
      return std::nullopt;
    };
    v.abrir_loot = [this](int id) { corpos->abrir(id); };
    v.loot_fechar = [this] { corpos->fechar(); };
  }
  if (bots) {
    v.monstro_em = [this](eng::Vec3i t) { return bots->monstro_em(t); };
    v.mob_mais_perto = [this](eng::Vec3i g, int raio) { return bots->find_nearest_mob(g, raio); };
    v.pos_mob = [this](int i) -> std::optional<eng::Vec3> {
      if (i < 0 || i >= int(bots->world_mobs.size()) || !bots->world_mobs[size_t(i)].node) return std::nullopt;
      return bots->world_mobs[size_t(i)].node->posicao();
    };
    v.npcs = [this] {
      // The stored index is the place in world_mobs, as pos_mob and abrir_janela_npc expect, so it
      // holds while that list keeps its order.
      std::vector<VizinhosHeroi::Npc> r;
      for (size_t i = 0; i < bots->world_mobs.size(); ++i) {
        const Criatura& m = bots->world_mobs[i];
        if (m.is_npc && m.node && m.node->existe() && m.node->visivel_na_arvore())
          r.push_back({int(i), m.grid, m.node->posicao()});
      }
      return r;
    };
    v.bot_seguido = [this](int i) -> std::optional<std::pair<eng::Vec3i, eng::Vec3>> {
      if (i < 0 || i >= int(bots->bot_players.size())) return std::nullopt;
      const BotJogador& b = bots->bot_players[size_t(i)];
      if (!b.node || !b.node->existe() || !b.node->visivel_na_arvore()) return std::nullopt;
      return std::pair{b.grid, b.node->posicao()};
    };
    v.tipo_diz = [this](int tipo, const std::string& fala) {
      for (const Criatura& m : bots->world_mobs) {
        auto* fig = dynamic_cast<BonecoFigura*>(m.node.get());
        if (m.type_id == tipo && fig && fig->boneco()) {
          fig->boneco()->say(fala, 3.0f);
          return;
        }
      }
    };
    v.ocupado = [this](eng::Vec3i t) {
      for (const auto& b : bots->bot_players)
        if (b.grid == t) return true;
      for (const auto& m : bots->world_mobs)
        if (!m.dead && m.grid == t) return true;
      return false;
    };
  }
  if (alvo) {
    v.alvo_idx = [this] { return alvo->alvo_idx; };
    v.alvo_passo = [this](double delta) { return alvo->passo(delta); };
    v.mob_na_tela = [this](eng::Vec2 p) { return alvo->escolher_na_tela(p); };
    v.marcar_alvo = [this](int i) { alvo->marcar(i); };
  }
}
