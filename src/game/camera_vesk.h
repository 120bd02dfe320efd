#pragma once
// The camera rig: an orbit around the followed figure in the third-person or the classic
// diagonal view, smoothed, kept out of rock, lowered under roofs, with see-through fades of
// whatever hides the target, the director's cycle through the simulated players and short
// shakes for blows. It has no frame callback: the root calls update_cam and handle_input.
#include <array>
#include <functional>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/scene/input_event.h"
#include "engine/scene/node.h"

namespace eng {
class Camera3D;
}

// What the rig asks of the map and its drawing side. Without `active_floor` there is no map:
// no probes and no see-through calls.
struct MapaCamera {
  std::function<int()> active_floor;
  std::function<bool()> sob_teto;
  std::function<float(int, int, int)> altura_rocha;
  std::function<std::string(int, int, int)> scenery_material;
  std::function<void(float)> fade_paredes;
  std::function<void(eng::Vec3, eng::Vec3)> fade_copas;
  std::function<void(eng::Vec3, eng::Vec3)> fade_telhados;
};

class CameraVesk : public eng::Node {
 public:
  static constexpr float DENTRO_DIST = 4.6f;
  static constexpr float DENTRO_PITCH = -0.98f;
  static constexpr float FECHA_RAPIDEZ = 14.0f;
  static constexpr float ABRE_RAPIDEZ = 3.0f;
  static constexpr float ABRE_ESPERA = 0.4f;
  static constexpr float DIST_MIN = 2.2f;
  static constexpr int SONDA_AMOSTRAS = 16;
  static constexpr std::array<float, 3> RAIO_SONDA = {0.0f, -0.25f, 0.25f};
  static constexpr std::array<float, 5> PILAR_LADO = {0.0f, -0.5f, 0.5f, -1.0f, 1.0f};
  static constexpr float PILAR_FOLGA = 1.6f;
  static constexpr float SHAKE_DUR = 0.15f;
  static constexpr float ALTURA_OLHAR = 1.35f;
  static constexpr float ALTURA_FADE = 0.9f;
  static constexpr float SONDA_MIN = 4.8f;
  static constexpr float ZOOM_PASSO = 0.9f, ZOOM_MIN = 4.2f, ZOOM_MAX = 18.0f;
  static constexpr float PITCH_MIN = -1.25f, PITCH_MAX = -0.18f;
  static constexpr float CLIQUE_PX = 6.0f;
  static constexpr float PITCH_3RD = -0.54f, DIST_3RD = 6.6f;

  CameraVesk();

  eng::Camera3D* cam = nullptr;
  MapaCamera mapa;
  bool perspective_3rd = true;
  float yaw = 0.0f;
  float pitch = PITCH_3RD;
  float distance = DIST_3RD;
  bool director_mode = false;
  int director_index = 0;
  std::string foco_motivo;
  float dentro = 0.0f;

  void setup(eng::Camera3D* p_cam, MapaCamera p_mapa = {});
  void cortar() { _current_look = eng::Vec3(0.0f); }
  bool toggle_view();
  bool toggle_director();
  void focar(int idx, const std::string& motivo);
  void add_shake(float amount = 0.15f);
  void add_directional_shake(eng::Vec3 dir, float amp);
  eng::Vec3 shake_offset() const;
  bool handle_input(const eng::InputEvent& ev);
  // Ends a right-button drag without its release, so moving over a menu does not orbit.
  void soltar_arrasto() { _dragging = false; }
  void update_cam(double delta, eng::Vec3 target_pos, float player_yaw, int bots_count);

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  float _director_timer = 0.0f;
  float _foco_t = 0.0f;
  eng::Vec3 _current_look{0.0f};
  // Where the last update put the camera: the node stays exactly there, nothing blends it between
  // updates.
  eng::Vec3 _posto{0.0f};
  float _smooth_dist = DIST_3RD;
  float _smooth_lift = 0.0f;
  float _livre_t = 0.0f;
  bool _abre_lento = false;
  float _pitch_ef = PITCH_3RD;
  float _dist_ef = DIST_3RD;
  bool _dragging = false;
  bool _drag_moved = false;
  eng::Vec2 _press_mouse{0.0f};
  eng::Vec2 _last_mouse{0.0f};
  float _shake_t = 0.0f;
  float _dshake_t = 0.0f;
  float _dshake_amp = 0.0f;
  eng::Vec3 _dshake_dir{0.0f};
  // The see-through state of the last update: whether the target counted as hidden.
  bool _escondido = false;
  eng::Pcg32 _rng;

  float _passo_dist(float atual, float alvo, bool obstaculo, double delta);
  float _probe_wall_hit(float test_yaw);
  bool _na_rocha(eng::Vec3 p, eng::Vec3 lado, float chao, int andar);
  bool _parede_no_meio(eng::Vec3 de, eng::Vec3 ate);
  eng::Vec3 _direcao(float y) const;
  bool _tem_mapa() const { return bool(mapa.active_floor); }
  float _altura_chao() const;
  void _sonda_diretor(float d_max, float& d_hit);
  void _ver_atraves(eng::Vec3 goal, eng::Vec3 target_pos);
};
