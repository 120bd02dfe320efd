#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/camera3d.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/cenario_vesk.h"
#include "src/world/mapa_vesk.h"

// --- Camera rig ---

MapaCamera VeskMain::_mapa_camera() {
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
