/*
 * Turns keys, clicks and screen positions into game actions. The HUD sees an event first, then the
 * camera, and only what both leave over is handled here. Walking by keyboard does not act on the
 * event itself: presses go into a short queue, which _eixos_teclado merges with the keys held when
 * it is read. A held left button is followed by _tick_segurar, which finds the tile under the
 * pointer by meeting a camera ray with the floor's plane.
 */
#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/toque.h"
#include "src/game/vesk_main.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

using eng::InputEvent;
using eng::Key;
using eng::MouseButton;

bool VeskMain::_unhandled_input(const InputEvent& e) {
  if (vizinhos_heroi.hud_entrada && vizinhos_heroi.hud_entrada(e)) return true;
  if (cam_ctrl && cam_ctrl->handle_input(e)) return true;
  if (e.type == InputEvent::Type::Key) {
    // Key repeats are dropped, so holding a toggle key switches it once.
    if (e.pressed && !e.echo) _tecla(e);
    return false;
  }
  if (e.type != InputEvent::Type::MouseButton) return false;
  // Asked before both the press and the release branch, so a two-finger gesture neither starts a
  // walk nor ends one here.
  if (e.button == MouseButton::Left && _clique_do_gesto(e)) return false;
  if (e.button == MouseButton::Left && e.pressed) {
    _pending_use_tile = {-1, -1, -1};
    _handle_ground_click(e.position, e.alt);
  } else if (e.button == MouseButton::Left) {
    _soltar_segurar();
  } else if (e.button == MouseButton::Right && !e.pressed) {
    // Acts on the release, after the camera has had its chance to claim the event.
    _handle_right_click(e.position);
  }
  return false;
}

// The emulated left clicks of a touch gesture: all of them while two fingers are down, and the
// press of a double tap's second touch, which already used what lies under it.
bool VeskMain::_clique_do_gesto(const InputEvent& e) {
  if (!toque) return false;
  if (toque->dois_dedos) return true;
  // A release passes through with the flag untouched, so the flag swallows exactly one press.
  if (!e.pressed || !toque->engolir_clique) return false;
  toque->engolir_clique = false;
  return true;
}

// Bot mode shuts the keyboard out of walking unless the keyboard test is on, and so does typing in
// a text field.
bool VeskMain::_teclado_livre() const {
  if (_bot_mode && !_teste_teclado) return false;
  return !(vizinhos_heroi.digitando && vizinhos_heroi.digitando());
}

void VeskMain::_tecla(const InputEvent& e) {
  if (_tecla_admin(e)) return;  // Ctrl+S saves instead of walking
  // Queued before the switch, which has no cases for the movement keys.
  _enfileirar_tecla(e);
  const bool admin = _admin_ativo();
  switch (e.keycode) {
    case Key::F1:
      _toggle_admin();
      break;
    case Key::V:
      _toggle_view();
      break;
    case Key::H:
      _toggle_hud_hide();
      break;
    case Key::Q:
      _change_floor(-1);
      break;
    case Key::E:
      _change_floor(1);
      break;
    case Key::Tab:
      if (cam_ctrl && cam_ctrl->director_mode) {
        // Counts up without a limit; _seguido wraps the index to the number of bots.
        ++cam_ctrl->director_index;
        _refresh_hud_text();
      }
      break;
    case Key::Space:
      _manual_attack_nearest();
      break;
    case Key::X:
      _cycle_stance();
      break;
    case Key::F4:
      if (admin && vizinhos.cycle_vocation) vizinhos.cycle_vocation();
      break;
    case Key::F2:
      if (vizinhos.toggle_director) vizinhos.toggle_director();
      break;
    case Key::F3:
      if (e.shift)
        _ciclar_raio_idle();
      else if (vizinhos.toggle_auto_hunt)
        vizinhos.toggle_auto_hunt();
      break;
    case Key::P:
      if (vizinhos.toggle_clean_plate) vizinhos.toggle_clean_plate();
      break;
    case Key::K:
      if (vizinhos.alternar_skills) vizinhos.alternar_skills();
      break;
    case Key::I:
      if (vizinhos.alternar_inventario) vizinhos.alternar_inventario();
      break;
    case Key::L:
      if (vizinhos.alternar_diario) vizinhos.alternar_diario();
      break;
    case Key::Escape:
      // One press clears the target and closes both windows; the three hooks do not exclude each
      // other.
      if (vizinhos.alvo_limpar) vizinhos.alvo_limpar();
      if (vizinhos_heroi.loot_fechar) vizinhos_heroi.loot_fechar();
      if (vizinhos_heroi.fechar_janela_npc) vizinhos_heroi.fechar_janela_npc();
      break;
    default:
      // The digit codes are consecutive, so 1 gives slot 0 and 9 gives slot 8. Digits do nothing
      // here for an active admin, a dead hero or while text is being typed.
      if (e.keycode >= Key::Num1 && e.keycode <= Key::Num9 && !admin && !_morto &&
          !(vizinhos_heroi.digitando && vizinhos_heroi.digitando()) && estado) {
        if (estado->tem_status("stun")) {
          _toast("Voce esta atordoado!");
        } else if (magias) {
          const std::string r = magias->usar_atalho(int(e.keycode) - int(Key::Num1));
          if (!r.empty()) _toast(r);
        }
      }
      break;
  }
}

namespace {

// The direction of a key code; none for a key without one.
std::optional<eng::Vec2i> direcao_da_tecla(Key k, bool ctrl) {
  switch (k) {
    case Key::A:
    case Key::Left:
      return eng::Vec2i{-1, 0};
    case Key::D:
    case Key::Right:
      return eng::Vec2i{1, 0};
    case Key::W:
    case Key::Up:
      return eng::Vec2i{0, -1};
    case Key::S:
    case Key::Down:
      // Ctrl+S and Ctrl+Down give no direction, which leaves the combination free for saving.
      if (ctrl) return std::nullopt;
      return eng::Vec2i{0, 1};
    default:
      return std::nullopt;
  }
}

}  // namespace

void VeskMain::_enfileirar_tecla(const InputEvent& e) {
  if (!_teclado_livre()) return;
  std::optional<eng::Vec2i> dir = direcao_da_tecla(e.keycode, e.ctrl);
  // The key's place on the keyboard wins over its letter. On a French layout the key at the W
  // position types Z and still walks up; the letter counts when the position has no direction.
  if (auto fisica = direcao_da_tecla(e.physical_keycode, e.ctrl)) dir = fisica;
  if (!dir) return;
  // Leftovers of an expired queue are dropped. Within the time limit the axes combine: W and then
  // D give {1, -1}, a diagonal, while A and then D leave x at 1.
  if (_tecla_fila_t <= 0.0) _tecla_fila = {0, 0};
  if (dir->x != 0) _tecla_fila.x = dir->x;
  if (dir->y != 0) _tecla_fila.y = dir->y;
  _tecla_fila_t = TECLA_FILA_S;
}

// Reading the axes uses the queue up, so a second call in the same frame sees only the held keys.
eng::Vec2i VeskMain::_eixos_teclado() {
  const auto& in = eng::Input::get();
  auto tecla = [&](Key logica, Key seta) {
    return in.is_key_pressed(logica) || in.is_physical_key_pressed(logica) || in.is_key_pressed(seta);
  };
  const bool ctrl = in.is_key_pressed(Key::Ctrl);
  // Opposite keys cancel out to 0.
  eng::Vec2i eixos{(tecla(Key::D, Key::Right) ? 1 : 0) - (tecla(Key::A, Key::Left) ? 1 : 0),
                   (tecla(Key::S, Key::Down) && !ctrl ? 1 : 0) - (tecla(Key::W, Key::Up) ? 1 : 0)};
  // Keeps a tap that was pressed and released between two reads. It fills only an axis at 0, so
  // with A held a fresh press of D still gives 1.
  if (_tecla_fila_t > 0.0) {
    if (eixos.x == 0) eixos.x = _tecla_fila.x;
    if (eixos.y == 0) eixos.y = _tecla_fila.y;
  }
  _tecla_fila = {0, 0};
  _tecla_fila_t = 0.0;
  return eixos;
}

// --- Hold-to-walk and the click marker ---

void VeskMain::_tick_segurar(double delta) {
  if (_marca_t > 0.0 && _marcador) {
    _marca_t -= delta;
    // `k` runs from 1 to 0 over MARCA_S while the marker grows from 0.6 to 1.2. Halfway it has a
    // scale of 0.9 and half its opacity.
    const float k = std::clamp(float(_marca_t / MARCA_S), 0.0f, 1.0f);
    const float s = 0.6f + 0.6f * (1.0f - k);
    _marcador->set_scale({s, 0.25f, s});
    if (auto mat = std::dynamic_pointer_cast<eng::StandardMaterial3D>(_marcador->material_override))
      mat->albedo.a = k;
    if (_marca_t <= 0.0) _marcador->hide();
  }
  if (!_seg_ativo) return;
  const auto& in = eng::Input::get();
  // The button is polled because its release may be taken by the HUD or the camera and not arrive
  // as an event. Bot mode holds no real button, so the test is skipped there.
  if (!_bot_mode && !in.is_mouse_button_pressed(MouseButton::Left)) {
    _soltar_segurar();
    return;
  }
  _seg_t += delta;
  // Below SEGURAR_S the press is still a plain click, and the path it started is left alone.
  if (_seg_t < SEGURAR_S || _bot_mode || (toque && toque->dois_dedos)) return;
  _seg_repath -= delta;
  if (_seg_repath > 0.0) return;
  // Limits the path search to one per interval instead of one per frame.
  _seg_repath = SEGURAR_REPATH_S;
  if (auto g = _grid_sob_tela(in.mouse_position())) segurar_para(*g);
}

void VeskMain::segurar_para(eng::Vec2i g2) {
  _seg_ativo = true;
  // Raised to the threshold so that _soltar_segurar treats this as a hold and stops the walk, even
  // when it was started directly.
  _seg_t = std::max(_seg_t, SEGURAR_S);
  if (g2.x == player_grid.x && g2.y == player_grid.y) {
    _walk_path.clear();
    return;
  }
  andar_ate(g2, false);
}

void VeskMain::_soltar_segurar() {
  // Letting go after a hold stops the hero; after a short click the path stays and is walked to
  // its end. The time is reset only after this test, which needs it.
  if (_seg_ativo && _seg_t >= SEGURAR_S) _walk_path.clear();
  _seg_ativo = false;
  _seg_t = 0.0;
}

void VeskMain::_mostrar_marcador(eng::Vec2i g2) {
  if (!_marcador) return;
  _marcador->set_global_position(MapaVesk::grid_to_world(g2.x, g2.y, player_grid.z) +
                                 eng::Vec3(0.0f, 0.04f, 0.0f));
  _marca_t = MARCA_S;
  _marcador->show();
}

// --- Picking on the floor planes ---

float VeskMain::_altura_plano() const {
  // The reference floor lies at height 0, and a smaller floor number lies higher: one below
  // REF_FLOOR is one FLOOR_HEIGHT up.
  return float(MapaVesk::REF_FLOOR - mapa->active_floor) * float(MapaVesk::FLOOR_HEIGHT);
}

std::optional<std::pair<eng::Vec2i, eng::Vec3>> VeskMain::_tile_no_plano(eng::Vec2 tela, float h) const {
  if (!_cam) return std::nullopt;
  const eng::Vec3 o = _cam->project_ray_origin(tela);
  const eng::Vec3 d = _cam->project_ray_normal(tela);
  // A ray parallel to the floor would divide by zero.
  if (std::abs(d.y) < 1e-6f) return std::nullopt;
  // Solves o.y + t * d.y = h for t. From height 10 with d.y = -0.5 the plane at 0 is met at t =
  // 20; zero or a negative t lies behind the camera.
  const float t = (h - o.y) / d.y;
  if (t <= 0.0f) return std::nullopt;
  const eng::Vec3 p = o + d * t;
  return std::pair{MapaVesk::world_to_grid(p, mapa->active_floor), p};
}

std::optional<eng::Vec2i> VeskMain::_grid_sob_tela(eng::Vec2 tela) const {
  auto hit = _tile_no_plano(tela, _altura_plano());
  if (!hit) return std::nullopt;
  return hit->first;
}

// The third component is a flag and not a floor: 1 when a stair was found, 0 when none was.
eng::Vec3i VeskMain::_find_clicked_stair_tile(eng::Vec2 tela) {
  const float h = _altura_plano();
  const int z = player_grid.z;
  // A raised stair is clicked on its visible body, which lies above the ground plane. The planes
  // are tried from the top down and the first one that meets a stair tile wins.
  for (float dh : {1.8f, 1.2f, 0.6f, 0.05f, 0.0f}) {
    auto hit = _tile_no_plano(tela, h + dh);
    if (hit && mapa->get_stair_delta(hit->first.x, hit->first.y, z) != 0)
      return {hit->first.x, hit->first.y, 1};
  }
  auto hit = _tile_no_plano(tela, h);
  if (!hit) return {0, 0, 0};
  // Otherwise the nearest stair centre among the nine tiles around the click is taken, if it is
  // less than 0.85 world units away on the ground. On a tie the first one found stays.
  float melhor = 0.85f;
  eng::Vec3i achado{0, 0, 0};
  for (int ox = -1; ox <= 1; ++ox)
    for (int oy = -1; oy <= 1; ++oy) {
      const int x = hit->first.x + ox, y = hit->first.y + oy;
      if (mapa->get_stair_delta(x, y, z) == 0) continue;
      const eng::Vec3 c = MapaVesk::grid_to_world(x, y, z);
      const float d = glm::length(eng::Vec2(c.x - hit->second.x, c.z - hit->second.z));
      if (d < melhor) {
        melhor = d;
        achado = {x, y, 1};
      }
    }
  return achado;
}
