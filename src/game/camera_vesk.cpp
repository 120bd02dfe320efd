/*
 * Places the camera around a followed point each frame and tells the map what to fade so that
 * point stays visible. Input and the view switches change just the wanted yaw, pitch and distance;
 * update_cam turns these into effective values, probes for rock, smooths the result and adds
 * shake. Closing in on an obstacle and opening out again run at different speeds, so the state of
 * earlier frames matters. The map is reached through callbacks, several of them optional, and
 * setup must supply a camera before update_cam does anything.
 */
#include "src/game/camera_vesk.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr float PI = glm::pi<float>();

// Share of the gap to close this frame, about 15% at 1/60 s. The cap on delta keeps a long stall
// from closing more than 63% at once.
float suave(double delta) { return 1.0f - std::exp(-10.0f * float(std::min(delta, 0.1))); }

float smoothstep01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

CameraVesk::CameraVesk() : eng::Node("CameraVesk") {}

void CameraVesk::setup(eng::Camera3D* p_cam, MapaCamera p_mapa) {
  cam = p_cam;
  mapa = std::move(p_mapa);
  if (!cam) return;
  cam->fov = 55.0f;
  cam->near = 0.1f;
  cam->far = 600.0f;
}

bool CameraVesk::toggle_view() {
  perspective_3rd = !perspective_3rd;
  if (perspective_3rd) {
    pitch = PITCH_3RD;
    distance = DIST_3RD;
  } else {
    // Leaving third person restores the fixed diagonal yaw, while entering it keeps the current
    // one.
    yaw = PI / 4.0f;
    pitch = -0.92f;
    distance = 13.5f;
  }
  return perspective_3rd;
}

bool CameraVesk::toggle_director() {
  director_mode = !director_mode;
  _director_timer = 0.0f;
  return director_mode;
}

void CameraVesk::focar(int idx, const std::string& motivo) {
  director_index = idx;
  foco_motivo = motivo;
  // For 5 s update_cam holds the director's timer at zero, so the focus is not passed on to the
  // next index.
  _foco_t = 5.0f;
  _director_timer = 0.0f;
}

// The stronger shake wins, so many small ones in a row do not add up.
void CameraVesk::add_shake(float amount) { _shake_t = std::max(_shake_t, amount); }

void CameraVesk::add_directional_shake(eng::Vec3 dir, float amp) {
  const eng::Vec3 h(dir.x, 0.0f, dir.z);
  const float n = glm::length(h);
  if (n < 0.001f) return;
  // A shake weaker than what is left of the current one is dropped: halfway through one of 0.4,
  // anything under 0.2 is ignored.
  if (amp < _dshake_amp * (_dshake_t / SHAKE_DUR)) return;
  _dshake_dir = h / n;
  _dshake_amp = amp;
  _dshake_t = SHAKE_DUR;
}

eng::Vec3 CameraVesk::shake_offset() const {
  if (_dshake_t <= 0.0f) return eng::Vec3(0.0f);
  const float p = 1.0f - _dshake_t / SHAKE_DUR;
  // Two and a half swings that start from zero and fade with the square of the time left. At p =
  // 0.1 the sine peaks and the offset is 0.81 of the amplitude.
  return _dshake_dir * std::sin(p * 2.0f * PI * 2.5f) * _dshake_amp * (1.0f - p) * (1.0f - p);
}

bool CameraVesk::handle_input(const eng::InputEvent& ev) {
  using T = eng::InputEvent::Type;
  using B = eng::MouseButton;
  if (ev.type == T::MouseButton) {
    if (ev.button == B::Right && ev.pressed) {
      _dragging = true;
      _drag_moved = false;
      _press_mouse = _last_mouse = ev.position;
      return true;
    }
    if (ev.button == B::Right) {
      // A press and release without a real drag returns false, which leaves the right click to the
      // caller.
      const bool clique = !_drag_moved && glm::length(ev.position - _press_mouse) <= CLIQUE_PX;
      _dragging = _drag_moved = false;
      return !clique;
    }
    if ((ev.button == B::WheelUp || ev.button == B::WheelDown) && ev.pressed) {
      const float passo = ev.button == B::WheelUp ? -ZOOM_PASSO : ZOOM_PASSO;
      distance = std::clamp(distance + passo, ZOOM_MIN, ZOOM_MAX);
      return true;
    }
    return false;
  }
  if (ev.type == T::MouseMotion && _dragging) {
    // Stays set until the button is released, so dragging away and back to the same spot is still
    // no click.
    if (glm::length(ev.position - _press_mouse) > CLIQUE_PX) _drag_moved = true;
    const eng::Vec2 d = ev.position - _last_mouse;
    _last_mouse = ev.position;
    yaw -= d.x * 0.008f;
    pitch = std::clamp(pitch - d.y * 0.006f, PITCH_MIN, PITCH_MAX);
    return true;
  }
  return false;
}

eng::Vec3 CameraVesk::_direcao(float y) const {
  // Unit vector from the looked-at point to the camera. A negative pitch lifts it: at -0.92 it
  // rises about 0.80 and reaches out about 0.61.
  return {std::sin(y) * std::cos(_pitch_ef), -std::sin(_pitch_ef), std::cos(y) * std::cos(_pitch_ef)};
}

float CameraVesk::_altura_chao() const {
  // Lower floor numbers stand higher, with REF_FLOOR at height 0.
  return float(MapaVesk::REF_FLOOR - mapa.active_floor()) * float(MapaVesk::FLOOR_HEIGHT);
}

void CameraVesk::update_cam(double delta, eng::Vec3 target_pos, float /*player_yaw*/,
                            int bots_count) {
  if (!cam) return;
  const float dt = float(delta);
  const auto& input = eng::Input::get();
  if (input.is_key_pressed(eng::Key::Z) && !input.is_key_pressed(eng::Key::Ctrl)) yaw += 1.8f * dt;
  if (input.is_key_pressed(eng::Key::C)) yaw -= 1.8f * dt;

  if (_foco_t > 0.0f) {
    _foco_t -= dt;
    _director_timer = 0.0f;
    if (_foco_t <= 0.0f) foco_motivo.clear();
  }
  if (director_mode && bots_count > 0) {
    _director_timer += dt;
    yaw += 0.22f * dt;
    if (_director_timer >= 6.0f) {
      _director_timer = 0.0f;
      director_index = (director_index + 1) % bots_count;
    }
  }

  // After a cut the camera stands at its final place at once, inside a building too.
  const bool primeiro = _current_look == eng::Vec3(0.0f);
  const bool sob = _tem_mapa() && mapa.sob_teto && mapa.sob_teto() && !director_mode;
  if (primeiro) {
    dentro = sob ? 1.0f : 0.0f;
  } else {
    // Going in or out takes 0.4 s at 2.5 per second.
    dentro = sob ? std::min(1.0f, dentro + 2.5f * dt) : std::max(0.0f, dentro - 2.5f * dt);
  }
  const float kd = smoothstep01(dentro);
  // The min keeps a view that is already steeper or closer, so going indoors can't flatten it or
  // push it back.
  _pitch_ef = pitch + (std::min(pitch, DENTRO_PITCH) - pitch) * kd;
  _dist_ef = distance + (std::min(distance, DENTRO_DIST) - distance) * kd;

  const eng::Vec3 goal_look = target_pos + eng::Vec3(0.0f, ALTURA_OLHAR, 0.0f);
  const float k = suave(delta);
  _current_look = primeiro ? goal_look : _current_look + (goal_look - _current_look) * k;

  const float d_max = std::max(_dist_ef, SONDA_MIN);
  float d_hit = d_max;
  if (perspective_3rd && _tem_mapa()) d_hit = _probe_wall_hit(yaw);
  if (director_mode && d_hit < SONDA_MIN) _sonda_diretor(d_max, d_hit);

  const eng::Vec3 dir = _direcao(yaw);
  // Near rock the camera rises to look down over the hero: a hit at 1.8 lifts it 0.9, and at 0.8
  // or less the full 1.8.
  const float lift = perspective_3rd && d_hit < 2.8f ? std::clamp((2.8f - d_hit) * 0.9f, 0.0f, 1.8f) : 0.0f;
  const bool obstaculo = perspective_3rd && d_hit < _dist_ef;
  // Stops 0.35 short of the obstacle, but no nearer than DIST_MIN.
  const float dist_goal = obstaculo ? std::max(DIST_MIN, d_hit - 0.35f) : _dist_ef;
  _smooth_dist = primeiro ? dist_goal : _passo_dist(_smooth_dist, dist_goal, obstaculo, delta);
  _smooth_lift = primeiro ? lift : _smooth_lift + (lift - _smooth_lift) * k;

  eng::Vec3 goal = _current_look + dir * _smooth_dist + eng::Vec3(0.0f, _smooth_lift, 0.0f);
  if (_shake_t > 0.0f) {
    _shake_t = std::max(0.0f, _shake_t - 0.9f * dt);
    const float f = _shake_t * 3.0f;
    goal.x += float(_rng.randf_range(-0.12, 0.12)) * f;
    goal.y += float(_rng.randf_range(-0.12, 0.12)) * f;
  }
  eng::Vec3 olhar_shake(0.0f);
  if (_dshake_t > 0.0f) {
    olhar_shake = shake_offset();
    _dshake_t = std::max(0.0f, _dshake_t - dt);
    goal += olhar_shake;
  }
  // The look point takes 60% of the shake, so the view mostly shifts and turns just a little.
  cam->look_at_from_position(goal, _current_look + 0.6f * olhar_shake);
  _posto = goal;
  _ver_atraves(goal, target_pos);
}

// Director mode: turn to the freest of the directions around when the current one is blocked.
void CameraVesk::_sonda_diretor(float d_max, float& d_hit) {
  float melhor_yaw = yaw;
  float melhor = d_hit;
  // Steps of 45 degrees, nearest first and on alternating sides, up to straight behind. The first
  // fully free one ends the search.
  for (int passo : {1, -1, 2, -2, 3, -3, 4}) {
    const float y = yaw + float(passo) * PI / 4.0f;
    const float livre = _probe_wall_hit(y);
    if (livre >= d_max) {
      melhor_yaw = y;
      melhor = livre;
      break;
    }
    // The margin keeps a smaller turn when a larger one is hardly freer.
    if (livre > melhor + 0.05f) {
      melhor_yaw = y;
      melhor = livre;
    }
  }
  // Wrapped into -PI to PI, so repeated turns do not make the yaw grow.
  yaw = std::remainder(melhor_yaw, 2.0f * PI);
  d_hit = melhor;
}

void CameraVesk::_ver_atraves(eng::Vec3 goal, eng::Vec3 target_pos) {
  if (!_tem_mapa()) return;
  const eng::Vec3 alvo = target_pos + eng::Vec3(0.0f, ALTURA_FADE, 0.0f);
  _escondido = perspective_3rd && (dentro > 0.5f || _parede_no_meio(goal, alvo));
  // Zero is passed when nothing hides the target. Otherwise the fade distance ends PILAR_FOLGA
  // short of it.
  if (mapa.fade_paredes) mapa.fade_paredes(_escondido ? glm::distance(goal, alvo) - PILAR_FOLGA : 0.0f);
  if (mapa.fade_copas) mapa.fade_copas(goal, alvo);
  if (mapa.fade_telhados) mapa.fade_telhados(goal, alvo);
}

float CameraVesk::_passo_dist(float atual, float alvo, bool obstaculo, double delta) {
  const float dt = float(std::min(delta, 0.1));
  auto mistura = [&](float rapidez) { return atual + (alvo - atual) * (1.0f - std::exp(-rapidez * dt)); };
  // Closing in is quick. After an obstacle, opening waits ABRE_ESPERA seconds of free view and
  // then goes slowly, so passing a row of obstacles does not pump the camera. Plain zoom changes
  // stay quick in both directions.
  if (alvo < atual) {
    if (obstaculo) {
      _livre_t = 0.0f;
      _abre_lento = true;
    }
    return mistura(FECHA_RAPIDEZ);
  }
  _livre_t += dt;
  if (!_abre_lento) return mistura(FECHA_RAPIDEZ);
  if (alvo - atual < 0.02f) {
    _abre_lento = false;
    return alvo;
  }
  if (_livre_t < ABRE_ESPERA) return atual;
  return mistura(ABRE_RAPIDEZ);
}

bool CameraVesk::_na_rocha(eng::Vec3 p, eng::Vec3 lado, float chao, int andar) {
  const float h = p.y - chao;
  if (h < 0.05f) return false;
  // Samples to the sides give the camera some width, so it does not slip into rock beside its
  // centre line.
  for (float o : RAIO_SONDA) {
    const eng::Vec2i g = MapaVesk::world_to_grid(p + lado * o, andar);
    if (mapa.altura_rocha && mapa.altura_rocha(g.x, g.y, andar) > h) return true;
  }
  return false;
}

float CameraVesk::_probe_wall_hit(float test_yaw) {
  const float d_max = std::max(_dist_ef, SONDA_MIN);
  if (!_tem_mapa()) return d_max;
  const eng::Vec3 dir = _direcao(test_yaw);
  const eng::Vec3 lado(std::cos(test_yaw), 0.0f, -std::sin(test_yaw));
  const int andar = mapa.active_floor();
  const float chao = _altura_chao();
  // A free far end is accepted without looking at what lies between; _parede_no_meio finds that
  // and it is faded instead. Otherwise the samples go inwards to the farthest free one, and 0
  // means none was free.
  if (!_na_rocha(_current_look + dir * d_max, lado, chao, andar)) return d_max;
  for (int s = SONDA_AMOSTRAS - 1; s >= 1; --s) {
    const float d = float(s) / float(SONDA_AMOSTRAS) * d_max;
    if (!_na_rocha(_current_look + dir * d, lado, chao, andar)) return d;
  }
  return 0.0f;
}

bool CameraVesk::_parede_no_meio(eng::Vec3 de, eng::Vec3 ate) {
  const int andar = mapa.active_floor();
  const float chao = _altura_chao();
  const float total = glm::distance(de, ate);
  // Samples lie about 0.35 apart with both ends left out: a distance of 8 gives n = 22 and 21
  // points.
  const int n = std::max(2, int(total / 0.35f));
  const eng::Vec2i alvo = MapaVesk::world_to_grid(ate, andar);
  eng::Vec3 lado(ate.z - de.z, 0.0f, de.x - ate.x);
  const float nl = glm::length(lado);
  // A line straight down has no sideways direction, so the x axis stands in and avoids a division
  // by zero.
  lado = nl > 0.001f ? lado / nl : eng::Vec3(1.0f, 0.0f, 0.0f);
  for (int k = 1; k < n; ++k) {
    const eng::Vec3 p = de + (ate - de) * (float(k) / float(n));
    if (p.y < chao) continue;
    const eng::Vec2i g = MapaVesk::world_to_grid(p, andar);
    // What stands on the target's own tile does not count as hiding it.
    if (g == alvo) continue;
    const float h = p.y - chao;
    const bool baixo = h <= float(MapaVesk::FLOOR_HEIGHT);
    if (baixo && mapa.scenery_material && mapa.scenery_material(g.x, g.y, andar).starts_with("wall"))
      return true;
    // Rock is compared by its own height, so it can block above one floor's height, where walls
    // and tall pieces are no longer tested.
    if (mapa.altura_rocha && h < mapa.altura_rocha(g.x, g.y, andar)) return true;
    if (!baixo || glm::distance(de, p) >= total - PILAR_FOLGA || !mapa.scenery_material) continue;
    // Tall pieces are also looked for beside the line, since a narrow one can cover the target
    // without lying on it.
    for (float o : PILAR_LADO) {
      const eng::Vec2i gp = MapaVesk::world_to_grid(p + lado * o, andar);
      if (gp != alvo && DesenhoVesk::peca_alta(mapa.scenery_material(gp.x, gp.y, andar))) return true;
    }
  }
  return false;
}
