/*
 * Builds the map editor and routes keys and tile clicks to it, while hooks let the neighbouring
 * modules toggle it, select tiles and ask whether it is active. _criar_admin has to run before any
 * click or hook arrives, because those use the admin pointer without testing it. Key presses are
 * first gated by _admin_ativo, and the boolean result tells the caller whether the key was
 * consumed.
 */
#include "engine/scene/input_event.h"
#include "engine/ui/canvas_layer.h"
#include "src/audio/sfx.h"
#include "src/game/vesk_main.h"
#include "src/hud/editor_admin.h"
#include "src/hud/minimapa.h"
#include "src/world/mapa_vesk.h"

void VeskMain::_criar_admin() {
  _admin_dono = std::make_unique<EditorAdmin>();
  // _admin_dono owns the editor; admin is only a plain pointer to it and must not outlive it.
  admin = _admin_dono.get();
  admin->setup(*mapa, bots, sfx, _world_root, _ui, [this](const std::string& msg) { _toast(msg); });
  admin->select_tile(player_grid);
  // The minimap is looked up when the map changes, not here, so it may be created later or be
  // absent.
  admin->on_mapa_mudou = [this] {
    if (minimapa) minimapa->esquecer_cores();
  };
  vizinhos.admin_toggle = [this] { return admin->toggle(); };
  vizinhos.admin_select_tile = [this](eng::Vec3i t) { admin->select_tile(t); };
  vizinhos.admin_ativo = [this] { return admin->active; };
  vizinhos_heroi.admin_ativo = [this] { return admin->active; };
}

bool VeskMain::_tecla_admin(const eng::InputEvent& e) {
  if (!_admin_ativo()) return false;
  switch (e.keycode) {
    // S, Z and Y count as consumed only with Ctrl; pressed alone they return false and stay
    // available to the caller. B needs no Ctrl.
    case eng::Key::S:
      if (e.ctrl) admin->save_map();
      return e.ctrl;
    case eng::Key::Z:
      if (e.ctrl) admin->desfazer();
      return e.ctrl;
    case eng::Key::Y:
      if (e.ctrl) admin->refazer();
      return e.ctrl;
    case eng::Key::B: {
      const int lado = admin->ciclar_pincel();
      _toast(eng::format("Pincel %dx%d", lado, lado));
      return true;
    }
    default:
      return false;
  }
}

void VeskMain::_clique_admin(eng::Vec3i tile, bool alt) {
  if (alt) {
    admin->conta_gotas(tile);
  } else {
    admin->select_tile(tile);
  }
}
