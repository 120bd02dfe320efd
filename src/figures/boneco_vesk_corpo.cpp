// The per-frame body update: thinning by distance and view, turning, breathing, walk cycle,
// swing, idle life (blinks, weight shifts, head look), hops, contact shadow and squash.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"

namespace {

constexpr float PI = 3.14159265358979f;

float angulo_curto(float de, float para) {
  // The remainder falls between -PI and PI, so a turn takes the short way round. From 3.0 to -3.0
  // the plain difference is -6.0, but the result is about 0.28.
  return std::remainder(para - de, 2.0f * PI);
}

// Moves `v` toward `alvo` by the fraction `k` of the gap (k is clamped to 0..1).
float aproximar(float v, float alvo, float k) { return v + (alvo - v) * std::clamp(k, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

float planar(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Linear from `a` to `b` while t runs from t0 to t1.
float trecho(float t, float t0, float t1, float a, float b) { return lerp(a, b, (t - t0) / (t1 - t0)); }

}  // namespace

void BonecoVesk::face_dir(float dx, float dz) {
  // A zero direction keeps the last facing; atan2(0, 0) would otherwise swing the body round to
  // yaw 0.
  if (std::abs(dx) <= 0.001f && std::abs(dz) <= 0.001f) return;
  _target_yaw = std::atan2(dx, dz);
}

void BonecoVesk::olhar_para(std::optional<eng::Vec3> p) {
  _tem_interesse = p.has_value();
  if (p) _interesse = *p;
}

void BonecoVesk::pular_para(eng::Vec3 destino, float rapido) {
  _pulo_de = global_position();
  _pulo_para = destino;
  // This factor stretches all phases of the hop, so a smaller value is quicker: 1.0 gives 0.55 s
  // in total and 0.4 gives 0.22 s.
  _pulo_k = std::clamp(rapido, 0.4f, 1.0f);
  _pulo_t = 0.0f;
  ++pulos;
  const eng::Vec3 d = destino - _pulo_de;
  if (std::abs(d.x) > 0.01f || std::abs(d.z) > 0.01f) face_dir(d.x, d.z);
}

bool BonecoVesk::eh_fauna_pulante() const {
  return !usa_rig() && (shape == "rodent" || shape == "quadruped" || shape == "woolly" || shape == "antlered");
}

void BonecoVesk::parar_no_lugar() {
  walking = false;
  _vel_corpo = 0.0f;
  // Moving the reference point here keeps any distance covered before the stop from being read as
  // speed on the next body step.
  _pos_ant = global_position();
}

std::optional<float> BonecoVesk::yaw_corpo() const {
  if (!_root_rig) return std::nullopt;
  return _root_rig->rotation().y;
}

void BonecoVesk::_process(double delta) {
  const auto t0 = std::chrono::steady_clock::now();
  // Time from skipped frames piles up here, and the next body step receives it all at once, so
  // slow-updating creatures still animate at normal speed.
  _acum_proc += float(delta);
  const int64_t q = tree() ? int64_t(tree()->frame_count()) : 0;
  if (_passo_espacado(q, float(delta))) {
    // This must be read after _passo_espacado(), which may cut the piled-up time down to one frame
    // when a forced update begins.
    const float d = _acum_proc;
    _acum_proc = 0.0f;
    _process_corpo(d);
    ++prof_n;
  }
  // The time of skipped frames is counted too, while prof_n grows on body steps alone.
  prof_us += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
}

bool BonecoVesk::_passo_espacado(int64_t q, float delta) {
  const bool forcado = rig_papel == "heroi" || sempre_processar || _atk_t >= 0.0f || _tel_t >= 0.0f ||
                       _hit_flash_t > 0.0f || _flash_frames > 0 || _kb_t >= 0.0f;
  if (forcado) {
    // The time piled up over skipped frames is dropped, so a blow starts from its first frame.
    if (!_forcado) _acum_proc = delta;
    _forcado = true;
    return true;
  }
  _forcado = false;
  // The random phase, drawn once per body, spreads the thinned updates over different frames, so a
  // crowd does not update all at the same moment.
  if (_fase_proc < 0) _fase_proc = int(sorteio().randi_range(0, 11));
  _cache_camera(q);
  if (!_planos) return true;
  // With n = 4 and a phase of 3, the body runs on frames 1, 5, 9 and so on.
  const auto cada = [&](int n) { return (q + _fase_proc) % n == 0; };
  // A rigged body's own off-screen and far flags replace the view test.
  if (rig) return rig->fora_da_tela || rig->esta_longe ? cada(ESPACO_FORA) : true;
  if (!is_visible_in_tree()) return cada(ESPACO_FORA);
  const eng::Vec3 p = global_position() + eng::Vec3(0.0f, 0.8f, 0.0f);
  // A positive distance counts as outside the view. The 1.6 margin keeps bodies near the edge,
  // whose limbs may still show, at the full rate.
  for (const eng::Plane& pl : *_planos)
    if (pl.distance_to(p) > 1.6f) return cada(ESPACO_FORA);
  if (glm::distance(_cam_pos, p) > DIST_ESPACO) return cada(ESPACO_LONGE);
  return true;
}

void BonecoVesk::_cache_camera(int64_t q) {
  // The camera is read once per frame number, however many times this is called. A missing camera
  // clears the planes, which makes _passo_espacado() update on each frame.
  if (q == _q_cam) return;
  _q_cam = q;
  if (eng::Camera3D* cam = _camera()) {
    _cam_pos = cam->global_position();
    _planos = cam->get_frustum();
  } else {
    _planos.reset();
  }
}

void BonecoVesk::_set_pitch(eng::Node3D* n, float x) {
  if (!n) return;
  eng::Vec3 r = n->rotation();
  r.x = x;
  n->set_rotation(r);
}

void BonecoVesk::_process_corpo(float delta) {
  _tick_rotulos(delta);
  // The flash ticks before the hit-stop check below, so the white goes away even while the body is
  // frozen.
  _tick_flash();
  if (delta > 0.0f) {
    const eng::Vec3 pos = global_position();
    const float dp = _pos_ant ? planar(pos - *_pos_ant) : 0.0f;
    // A move of 2 units or more in a single step is taken as a teleport and counts as zero speed.
    // The exponential blend on the next line smooths the rest at the same pace for any frame rate.
    const float agora = dp >= 2.0f ? 0.0f : dp / delta;
    _vel_corpo = aproximar(_vel_corpo, agora, 1.0f - std::exp(-12.0f * delta));
    _pos_ant = pos;
  }
  // During a hit-stop the step ends here, so the swing, hop, wind-up and knockback timers stand
  // still and later resume where they stopped.
  if (_freeze_t > 0.0f) {
    _freeze_t -= delta;
    _freeze_corpo_t = std::max(0.0f, _freeze_corpo_t - delta);
    if (rig) rig->congelar(true);
    return;
  }
  if (rig) rig->congelar(false);
  _life_t += delta;
  _tick_knockback(delta);
  if (_say_timer > 0.0f) {
    _say_timer -= delta;
    if (_say_timer <= 0.0f && _say_lbl) _say_lbl->hide();
  }
  // The order matters because later steps overwrite earlier ones: the swing writes over the
  // wind-up pose, and the hop replaces the breathing scale. The shadow comes after the steps here
  // that change the root height, since it reads that height.
  _tick_estados_monstro(delta);
  _tick_giro(delta);
  _tick_respiracao();
  _tick_membros(delta);
  _tick_golpe(delta);
  _tick_vida(delta);
  _tick_pulo(delta);
  _tick_rig(delta);
  _tick_sombra();
  _tick_achatar(delta);
}

void BonecoVesk::_tick_giro(float delta) {
  if (!_root_rig) return;
  // Unless turning is free, a long step counts as at most 1/30 s. With the 720 degree limit, one
  // step then turns the body by no more than 24 degrees.
  const float d = giro_livre ? delta : std::min(delta, 1.0f / 30.0f);
  const float yaw = _root_rig->rotation().y;
  float passo = angulo_curto(yaw, _target_yaw) * (1.0f - std::exp(-14.0f * d));
  if (!giro_livre) {
    const bool lento = tipo_id >= 300 && shape != "humanoid";
    const float teto = glm::radians(lento ? 360.0f : 720.0f) * d;
    passo = std::clamp(passo, -teto, teto);
  }
  _root_rig->rotate_y(passo);
}

void BonecoVesk::_tick_respiracao() {
  // The spot hop and the roar set the body scale themselves, so breathing must stay out of their
  // way.
  if (!_body_pivot || _spot_t >= 0.0f || _rugido_t >= 0.0f) return;
  const float b = 1.0f + 0.018f * std::sin(2.2f * _life_t);
  // Width and depth shrink by the square root of the height gain, which keeps the volume constant:
  // b times 1/sqrt(b) twice is 1.
  _body_pivot->set_scale({1.0f / std::sqrt(b), b, 1.0f / std::sqrt(b)});
}

void BonecoVesk::_tick_membros(float delta) {
  // The right arm belongs to the swing or the wind-up while either runs, so the walk and idle
  // poses must not write to it.
  const bool braco_livre = _atk_t < 0.0f && _tel_t < 0.0f;
  if (walking) {
    _walk_t += 12.0f * delta;
    const float s = 0.55f * std::sin(_walk_t);
    _set_pitch(_leg_l, s);
    _set_pitch(_leg_r, -s);
    _set_pitch(_arm_l, -0.7f * s);
    if (braco_livre) _set_pitch(_arm_r, 0.7f * s);
    if (_spot_t < 0.0f && !usa_rig() && _root_rig) {
      eng::Vec3 p = _root_rig->position();
      // The absolute sine gives two bounces per walk cycle, one for each leg, and never puts the
      // root below the ground.
      p.y = 0.06f * std::abs(std::sin(_walk_t));
      _root_rig->set_position(p);
    }
    return;
  }
  for (eng::Node3D* perna : {_leg_l, _leg_r})
    if (perna) _set_pitch(perna, aproximar(perna->rotation().x, 0.0f, 12.0f * delta));
  const float balanco = 0.04f * std::sin(1.4f * _life_t);
  if (_arm_l) _set_pitch(_arm_l, aproximar(_arm_l->rotation().x, balanco, 8.0f * delta));
  if (_arm_r && braco_livre) _set_pitch(_arm_r, aproximar(_arm_r->rotation().x, -balanco, 8.0f * delta));
  // The root settles back to height 0 after the walk bounce, but not during a hop, which sets this
  // height itself.
  if (_spot_t < 0.0f && _pulo_t < 0.0f && _root_rig) {
    eng::Vec3 p = _root_rig->position();
    p.y = aproximar(p.y, 0.0f, 10.0f * delta);
    _root_rig->set_position(p);
  }
  if (eh_fauna_pulante() && _pulo_t < 0.0f && _tel_t < 0.0f && _rugido_t < 0.0f)
    _set_pitch(_head_pivot, 0.12f + 0.05f * std::sin(5.0f * _life_t) * std::max(0.0f, std::sin(0.9f * _life_t)));
}

void BonecoVesk::_tick_golpe(float delta) {
  if (_atk_t < 0.0f) return;
  _atk_t += delta;
  const float t = _atk_t;
  float braco = 0.0f, corpo = 0.0f;
  // The arm rises to 0.75 by 0.1 s, drops to -1.65 by 0.22 s and returns to 0 by 0.42 s, with the
  // body leaning along. At t = 0.16, halfway through the drop, the arm is at -0.45.
  if (t < 0.1f) {
    braco = trecho(t, 0.0f, 0.1f, 0.0f, 0.75f);
    corpo = trecho(t, 0.0f, 0.1f, 0.0f, -0.14f);
  } else if (t < 0.22f) {
    braco = trecho(t, 0.1f, 0.22f, 0.75f, -1.65f);
    corpo = trecho(t, 0.1f, 0.22f, -0.14f, 0.22f);
  } else if (t < 0.42f) {
    braco = trecho(t, 0.22f, 0.42f, -1.65f, 0.0f);
    corpo = trecho(t, 0.22f, 0.42f, 0.22f, 0.0f);
  } else {
    // Both angles are still 0 in this branch, so the last step also writes the rest pose.
    _atk_t = -1.0f;
  }
  _set_pitch(_arm_r, braco);
  _set_pitch(_body_pivot, corpo);
}

void BonecoVesk::_tick_vida(float delta) {
  if (!_head_pivot) return;
  _parado_t = walking ? 0.0f : _parado_t + delta;
  if (!_olhos_pisca.empty()) {
    _pisca_cd -= delta;
    if (_pisca_cd <= 0.0f) {
      _pisca_cd = float(sorteio().randf_range(3.0, 6.0));
      _pisca_t = 0.0f;
      ++piscadas;
    }
    if (_pisca_t >= 0.0f) {
      _pisca_t += delta;
      // The lid closes for 0.07 s and opens for 0.07 s. At 0.035 s c is 0.5 and the eye is at 0.54
      // of its height; at 0.07 s it is down to 0.08.
      const float c = 1.0f - std::abs(_pisca_t / 0.07f - 1.0f);
      float sy = 1.0f + (0.08f - 1.0f) * std::clamp(c, 0.0f, 1.0f);
      if (_pisca_t >= 0.14f) {
        _pisca_t = -1.0f;
        sy = 1.0f;
      }
      for (eng::MeshInstance3D* o : _olhos_pisca) {
        eng::Vec3 s = o->scale();
        s.y = sy;
        o->set_scale(s);
      }
    }
  }
  if (eh_biped(shape) && _body_pivot) {
    _peso_cd -= delta;
    if (_peso_cd <= 0.0f) {
      _peso_cd = float(sorteio().randf_range(5.0, 8.0));
      _peso_lado = _peso_lado >= 0.0f ? -1.0f : 1.0f;
      ++trocas_de_peso;
    }
    // Walking, swinging or winding up brings the weight back to the centre, while the side chosen
    // above is kept for the next rest.
    const float alvo = walking || _atk_t >= 0.0f || _tel_t >= 0.0f ? 0.0f : _peso_lado;
    _peso_atual = aproximar(_peso_atual, alvo, 1.0f - std::exp(-2.5f * delta));
    eng::Vec3 p = _body_pivot->position();
    p.x = 0.015f * _peso_atual;
    _body_pivot->set_position(p);
    eng::Vec3 r = _body_pivot->rotation();
    r.z = glm::radians(-1.5f) * _peso_atual;
    _body_pivot->set_rotation(r);
  }
  _tick_olhar(delta);
}

void BonecoVesk::_tick_olhar(float delta) {
  const bool correndo = !is_player_actor && (walking || em_pulo());
  std::optional<eng::Vec3> ponto;
  if (_tem_interesse) {
    ponto = _interesse;
  } else if (is_player_actor && _parado_t > 3.0f && is_inside_tree()) {
    // Forced updates leave _passo_espacado() before it reads the camera, so it has to be refreshed
    // here as well. The frame check makes a second call free.
    _cache_camera(int64_t(tree()->frame_count()));
    if (_planos) ponto = _cam_pos;
  }
  if (correndo) ponto.reset();
  float alvo = 0.0f;
  if (ponto && _root_rig) {
    const eng::Vec3 d = *ponto - global_position();
    // A point closer than 0.3 gives no steady direction, so the head looks straight ahead.
    // Otherwise the look is limited to 45 degrees either side of the body.
    if (planar(d) > 0.3f)
      alvo = std::clamp(angulo_curto(_root_rig->rotation().y, std::atan2(d.x, d.z)), -PI / 4, PI / 4);
  }
  if (correndo) {
    _olhar_alvo_yaw = 0.0f;
    _olhar_atraso = 0.0f;
  } else if (std::abs(alvo - _olhar_alvo_yaw) > 0.05f) {
    // A new look target has to stay more than 0.05 away from the current one for 0.2 s before the
    // head follows. Brief changes that go back reset the delay.
    _olhar_atraso += delta;
    if (_olhar_atraso >= 0.2f) {
      _olhar_alvo_yaw = alvo;
      _olhar_atraso = 0.0f;
    }
  } else {
    _olhar_atraso = 0.0f;
  }
  const float k = correndo ? 14.0f : 6.0f;
  _olhar_yaw += angulo_curto(_olhar_yaw, _olhar_alvo_yaw) * (1.0f - std::exp(-k * delta));
  if (_rugido_t < 0.0f) {
    eng::Vec3 r = _head_pivot->rotation();
    r.y = _olhar_yaw;
    _head_pivot->set_rotation(r);
  }
}

void BonecoVesk::_tick_pulo(float delta) {
  if (_pulo_t < 0.0f || !_root_rig) return;
  _pulo_t += delta;
  const float k = _pulo_k, t = _pulo_t;
  // The phases are crouch, flight and landing. At k = 1 they end at 0.15, 0.40 and 0.55 s.
  const float t1 = 0.15f * k, t2 = t1 + 0.25f * k, t3 = t2 + 0.15f * k;
  const float dist = planar(_pulo_para - _pulo_de);
  // These defaults are the rest pose at the destination. The landing phase keeps the position, and
  // the final step writes all of them, so no stretch or tilt is left behind.
  eng::Vec3 esc(1.0f), pos = _pulo_para;
  float cabeca = 0.0f, pernas = 0.0f, altura = 0.0f;
  if (t < t1) {
    const float p = t / t1;
    esc = {1.0f + 0.12f * p, 1.0f - 0.22f * p, 1.0f + 0.05f * p};
    cabeca = 0.3f * p;
    pernas = 0.5f * p;
    altura = -0.04f * p;
    pos = _pulo_de;
  } else if (t < t2) {
    const float q = (t - t1) / (t2 - t1);
    esc = {0.92f, 1.0f + 0.1f * std::sin(PI * q), 1.18f};
    cabeca = q < 0.5f ? lerp(0.3f, -0.25f, q / 0.5f) : -0.25f;
    pernas = lerp(0.5f, -0.9f, q);
    // The arc grows with distance: a hop of 1 unit peaks at 0.30, and from about 1.83 units on it
    // stays at 0.4.
    altura = std::sin(PI * q) * std::clamp(0.18f + 0.12f * dist, 0.18f, 0.4f);
    pos = _pulo_de + (_pulo_para - _pulo_de) * q;
  } else if (t < t3) {
    const float r = (t - t2) / (t3 - t2), a = std::sin(PI * r);
    esc = {1.0f + 0.08f * a, 1.0f - 0.12f * a, 1.0f};
    cabeca = lerp(-0.25f, 0.08f, r);
    pernas = lerp(-0.9f, 0.0f, r);
    altura = -0.03f * a;
  } else {
    _pulo_t = -1.0f;
  }
  if (_body_pivot) _body_pivot->set_scale(esc);
  _set_pitch(_head_pivot, cabeca);
  _set_pitch(_leg_l, pernas);
  _set_pitch(_leg_r, pernas);
  eng::Vec3 rp = _root_rig->position();
  rp.y = altura;
  _root_rig->set_position(rp);
  // The node itself travels in a straight line, while the arc is applied to the root alone. The
  // shadow uses that root height to tell how far the body is off the ground.
  set_global_position(pos);
}

void BonecoVesk::_tick_sombra() {
  if (!_sombra || !_root_rig) return;
  eng::Vec3 r = _sombra->rotation();
  r.y = _root_rig->rotation().y;
  _sombra->set_rotation(r);
  // At a height of 0.5 or more the lift is full: the shadow shrinks to 0.65 of its size and keeps
  // half its strength.
  const float lift = std::clamp(_root_rig->position().y / 0.5f, 0.0f, 1.0f);
  const float s = 1.0f - 0.35f * lift;
  _sombra->set_scale({s, 1.0f, s});
  _sombra->transparency = std::clamp(1.0f - _sombra_forca * (1.0f - 0.5f * lift), 0.0f, 1.0f);
}

void BonecoVesk::_tick_achatar(float delta) {
  if (!_root_rig) return;
  if (_hit_flash_t > 0.0f) {
    _hit_flash_t -= delta;
    // With 0.08 s left the body is 1.06 wide and about 0.94 tall. Clamping the timer at zero keeps
    // the last step from shrinking it below normal.
    const float s = 1.0f + (std::max(0.0f, _hit_flash_t) / 0.16f) * 0.12f;
    _root_rig->set_scale({s, 1.0f / s, s});
  } else {
    _root_rig->set_scale(eng::Vec3(1.0f));
  }
}
