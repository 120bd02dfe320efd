/*
 * Hands out private fields of the live game objects by reference and forwards calls to their
 * private methods. Through the VeskMain references a test can overwrite state as well as read it,
 * while the camera and map entries are read-only. It has no state of its own, and each instance
 * method or field is reached through the object passed in.
 */
#pragma once
// What the hero movement tests read, set and call inside the game's classes; each of those classes
// names this struct its friend.
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/world/mapa_vesk.h"

// decltype(auto) passes on exactly what the private method returns, reference or value; plain auto
// would copy a returned reference.
struct AcessoTeste {
  // VeskMain
  static auto& btns_bar(VeskMain& r) { return r._btns_bar; }
  static auto& cam(VeskMain& r) { return r._cam; }
  static decltype(auto) centro_heroi(VeskMain& r) { return r._centro_heroi(); }
  static decltype(auto) change_floor(VeskMain& r, int dz) { return r._change_floor(dz); }
  static decltype(auto) find_clicked_stair_tile(VeskMain& r, eng::Vec2 tela) {
    return r._find_clicked_stair_tile(tela);
  }
  static decltype(auto) handle_right_click(VeskMain& r, eng::Vec2 tela) { return r._handle_right_click(tela); }
  static auto& lbl_toast(VeskMain& r) { return r._lbl_toast; }
  static auto& luz_lado(VeskMain& r) { return r._luz_lado; }
  static auto& pending_alavanca(VeskMain& r) { return r._pending_alavanca; }
  static auto& pending_bau(VeskMain& r) { return r._pending_bau; }
  static auto& rota_final(VeskMain& r) { return r._rota_final; }
  static auto& seg_ativo(VeskMain& r) { return r._seg_ativo; }
  static decltype(auto) soltar_segurar(VeskMain& r) { return r._soltar_segurar(); }
  // Also written to: the movement fixture sets it to 0.0 after each teleport.
  static auto& stair_cd(VeskMain& r) { return r._stair_cd; }
  static decltype(auto) toast(VeskMain& r, const std::string& texto, double duracao = VeskMain::TOAST_S) {
    return r._toast(texto, duracao);
  }
  static auto& troca_no_veu(VeskMain& r) { return r._troca_no_veu; }
  static decltype(auto) try_step_player(VeskMain& r, int dx, int dy) { return r._try_step_player(dx, dy); }
  static decltype(auto) vel_heroi(VeskMain& r) { return r._vel_heroi(); }
  static auto& walk_path(VeskMain& r) { return r._walk_path; }
  // Needs no VeskMain object, since the method it forwards to is static.
  static decltype(auto) yaw_do_teclado(float yaw) { return VeskMain::_yaw_do_teclado(yaw); }

  // CameraVesk
  static float smooth_dist(const CameraVesk& c) { return c._smooth_dist; }

  // MapaVesk
  static const auto& ground_defs(const MapaVesk& m) { return m._ground_defs; }
};
