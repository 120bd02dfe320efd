/*
 * Hands out references to the live members of VeskMain and CameraVesk, so a test can change the
 * state the next frame uses as well as read it. Two further methods forward their arguments to
 * member functions of CameraVesk.
 */
#pragma once
// What the camera rig tests read, set and call inside the game's classes; each of those classes
// names this struct its friend.
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"

struct AcessoTeste {
  // VeskMain
  static auto& cam(VeskMain& r) { return r._cam; }
  static auto& cenario(VeskMain& r) { return r._cenario; }
  static auto& env(VeskMain& r) { return r._env; }
  static auto& torch(VeskMain& r) { return r._torch; }

  // CameraVesk
  static auto& abre_lento(CameraVesk& c) { return c._abre_lento; }
  static auto& current_look(CameraVesk& c) { return c._current_look; }
  static auto& dist_ef(CameraVesk& c) { return c._dist_ef; }
  static auto& drag_moved(CameraVesk& c) { return c._drag_moved; }
  static auto& dragging(CameraVesk& c) { return c._dragging; }
  static auto& dshake_dir(CameraVesk& c) { return c._dshake_dir; }
  static auto& dshake_t(CameraVesk& c) { return c._dshake_t; }
  static auto& escondido(CameraVesk& c) { return c._escondido; }
  // decltype(auto) passes on the exact return type of _parede_no_meio, reference or value, where
  // plain auto would drop a reference and copy.
  static decltype(auto) parede_no_meio(CameraVesk& c, eng::Vec3 de, eng::Vec3 ate) {
    return c._parede_no_meio(de, ate);
  }
  static decltype(auto) passo_dist(CameraVesk& c, float atual, float alvo, bool obstaculo, double delta) {
    return c._passo_dist(atual, alvo, obstaculo, delta);
  }
  static auto& pitch_ef(CameraVesk& c) { return c._pitch_ef; }
  static auto& smooth_dist(CameraVesk& c) { return c._smooth_dist; }
};
