#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/scene/input_event.h"
#include "src/audio/sfx.h"
#include "src/game/vesk_main.h"
#include "src/hud/editor_admin.h"
#include "src/hud/minimapa.h"
#include "src/world/mapa_vesk.h"

void VeskMain::_criar_admin() {
  _admin_dono = std::make_unique<EditorAdmin>();
  admin = _admin_dono.get();
  admin->setup(*mapa, bots, sfx, [this](const std::string& msg) { _toast(msg); });
  admin->select_tile(player_grid);
  admin->on_mapa_mudou = [this] {
    if (minimapa) minimapa->esquecer_cores();
  };
  vizinhos.admin_toggle = [this] { return admin->toggle(); };
  vizinhos.admin_select_tile = [this](eng::Vec3i t) { admin->select_tile(t); };
  vizinhos.admin_ativo = [this] { return admin->active; };
  set_process_unhandled_input(true);
}

// Every step and floor change of the hero moves the selection along.
void VeskMain::_admin_seguir_heroi() {
  if (!admin || !admin->active || player_grid == _admin_heroi) return;
  _admin_heroi = player_grid;
  admin->select_tile(player_grid);
  admin->on_mapa_mudou = [this] {
    if (minimapa) minimapa->esquecer_cores();
  };
}

std::optional<eng::Vec3i> VeskMain::_tile_do_clique(eng::Vec2 tela) const {
  if (!_cam) return std::nullopt;
  const eng::Vec3 o = _cam->project_ray_origin(tela);
  const eng::Vec3 d = _cam->project_ray_normal(tela);
  const float plano = float((MapaVesk::REF_FLOOR - mapa->active_floor) * MapaVesk::FLOOR_HEIGHT);
  if (std::abs(d.y) < 1e-6f) return std::nullopt;
  const float s = (plano - o.y) / d.y;
  if (s < 0.0f) return std::nullopt;
  const eng::Vec2i g = MapaVesk::world_to_grid(o + s * d, mapa->active_floor);
  return eng::Vec3i{g.x, g.y, mapa->active_floor};
}

bool VeskMain::_unhandled_input(const eng::InputEvent& e) {
  if (!admin) return false;
  if (e.type == eng::InputEvent::Type::Key && e.pressed && !e.echo) {
    if (e.keycode == eng::Key::F1) {
      _toggle_admin();
      return true;
    }
    if (!admin->active) return false;
    switch (e.keycode) {
      case eng::Key::S:
        if (!e.ctrl) return false;
        admin->save_map();
        return true;
      case eng::Key::Z:
        if (!e.ctrl) return false;
        admin->desfazer();
        return true;
      case eng::Key::Y:
        if (!e.ctrl) return false;
        admin->refazer();
        return true;
      case eng::Key::B: {
        const int lado = admin->ciclar_pincel();
        _toast(eng::format("Pincel %dx%d", lado, lado));
        return true;
      }
      case eng::Key::F4:
        if (vizinhos.cycle_vocation) vizinhos.cycle_vocation();
        return true;
      default:
        return false;
    }
  }
  if (e.type == eng::InputEvent::Type::MouseButton && e.pressed && admin->active &&
      e.button == eng::MouseButton::Left) {
    auto tile = _tile_do_clique(e.position);
    if (!tile) return true;
    if (e.alt) {
      admin->conta_gotas(*tile);
    } else {
      admin->select_tile(*tile);
    }
    return true;
  }
  return false;
}
