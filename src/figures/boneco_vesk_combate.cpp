// Combat feedback (swing, squash, hit-stop, white flash, knockback) and the creature states
// the monster AI shows (spot hop, wind-up with eyes and ring, strike, roar, fury).
#include <algorithm>
#include <cmath>

#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"

namespace {
constexpr float PI = 3.14159265358979f;
}

void BonecoVesk::trigger_hit() {
  // This must match the 0.16 that _tick_achatar divides by, so the squash starts at full strength
  // and fades to none as the timer runs out.
  _hit_flash_t = 0.16f;
  if (rig) rig->levar_golpe();
}

void BonecoVesk::trigger_cast() {
  if (!rig || !rig->conjurar()) trigger_attack();
}

bool BonecoVesk::animar_morte() { return rig && rig->morrer(); }

float BonecoVesk::morte_monstro(float dur_max) {
  // A creature killed mid-wind-up would otherwise stay forced to every-frame updates.
  pose_neutra();
  // Only a rigged body has a death clip.
  return rig && rig->morrer(dur_max) ? rig->dur_morte : 0.0f;
}

void BonecoVesk::reviver() {
  if (rig) rig->reviver();
}

void BonecoVesk::hit_stop(float t, bool corpo) {
  // Stops do not add up: the longer of the remaining and the new time wins, so a light blow cannot
  // cut a heavy one short.
  _freeze_t = std::max(_freeze_t, t);
  if (corpo) _freeze_corpo_t = std::max(_freeze_corpo_t, t);
}

void BonecoVesk::flash_white() {
  for (const auto& m : _visual_meshes)
    if (m) m->material_override = material_flash();
  _flash_frames = 2;
}

void BonecoVesk::_tick_flash() {
  // With the count at 2, the first tick leaves the white on and the second restores it. _orig_mats
  // is matched to the meshes by index, so both lists must keep the same order.
  if (_flash_frames <= 0 || --_flash_frames > 0) return;
  for (size_t i = 0; i < _visual_meshes.size() && i < _orig_mats.size(); ++i)
    if (_visual_meshes[i]) _visual_meshes[i]->material_override = _orig_mats[i];
}

void BonecoVesk::knockback(eng::Vec3 dir, float dist) {
  const eng::Vec3 plano(dir.x, 0.0f, dir.z);
  // A push with almost no horizontal part cannot be normalized, so it is ignored and a knockback
  // already running carries on.
  if (glm::length(plano) < 0.001f) return;
  _kb_dir = glm::normalize(plano);
  _kb_dist = std::clamp(dist, 0.0f, 0.8f);
  _kb_t = 0.0f;
}

eng::Vec3 BonecoVesk::knockback_offset() const {
  if (_kb_t < 0.0f) return eng::Vec3(0.0f);
  float k;
  // The push goes out fast and slows down, then eases back to zero. Halfway out k is 0.75, and
  // halfway back it is 0.25.
  if (_kb_t < KB_IDA) {
    const float p = _kb_t / KB_IDA;
    k = 1.0f - (1.0f - p) * (1.0f - p);
  } else {
    const float q = std::clamp((_kb_t - KB_IDA) / KB_VOLTA, 0.0f, 1.0f);
    k = (1.0f - q) * (1.0f - q);
  }
  return _kb_dir * _kb_dist * k;
}

void BonecoVesk::_tick_knockback(float delta) {
  if (_kb_t < 0.0f || !_root_rig) return;
  _kb_t += delta;
  // Ending the timer before the offset is read makes knockback_offset() return zero, so the last
  // step puts the root back exactly at its centre.
  if (_kb_t >= KB_IDA + KB_VOLTA) _kb_t = -1.0f;
  const eng::Vec3 o = knockback_offset();
  _root_rig->set_position({o.x, _root_rig->position().y, o.z});
}

void BonecoVesk::_olhos_visiveis(bool on, eng::Color cor) {
  if (!_olho_mat) return;
  _olho_mat->albedo = cor;
  _olho_mat->emission = cor;
  for (eng::MeshInstance3D* o : _olhos) o->set_visible(on);
}

void BonecoVesk::telegraph(float dur) {
  if (rig) rig->preparar_golpe(dur);
  // The floor of 0.1 keeps _tick_estados_monstro from dividing by zero when it works out the
  // wind-up progress.
  _tel_dur = std::max(0.1f, dur);
  _tel_t = 0.0f;
  _olhos_visiveis(true, furia ? COR_OLHO_FURIA : COR_OLHO_PREPARO);
  if (_anel_tel) _anel_tel->show();
}

void BonecoVesk::golpe_snap(float rec) {
  if (rig) rig->recuperar(rec);
  _tel_t = -1.0f;
  if (_anel_tel) _anel_tel->hide();
  if (!furia) _olhos_visiveis(false, COR_OLHO_PREPARO);
  // Starting at 0.1 skips the arm-raising part of _tick_golpe, since the wind-up has already
  // raised the arm, and goes straight to the downward blow.
  _atk_t = 0.1f;
}

void BonecoVesk::rugir() {
  _rugido_t = 0.0f;
  furia = true;
  _olhos_visiveis(true, COR_OLHO_FURIA);
}

void BonecoVesk::sair_da_furia() {
  furia = false;
  _olhos_visiveis(false, COR_OLHO_PREPARO);
}

void BonecoVesk::pose_neutra() {
  if (rig) rig->cancelar_golpe();
  _tel_t = -1.0f;
  if (_anel_tel) _anel_tel->hide();
  for (eng::Node3D* p : {_body_pivot, _head_pivot})
    if (p) p->set_rotation(eng::Vec3(0.0f));
}

void BonecoVesk::_tick_estados_monstro(float delta) {
  if (_spot_t >= 0.0f) {
    _spot_t += delta;
    // The hop lasts 0.3 s. At p = 0.5 the root is 0.22 up and the body is 1.12 wide and about 0.89
    // tall; at p = 1 the sine is back near zero, so height and scale end at rest.
    const float p = std::clamp(_spot_t / 0.3f, 0.0f, 1.0f);
    if (_root_rig) {
      eng::Vec3 rp = _root_rig->position();
      rp.y = 0.22f * std::sin(PI * p);
      _root_rig->set_position(rp);
      const float s = 1.0f + 0.12f * std::sin(PI * p);
      if (_body_pivot) _body_pivot->set_scale({s, 1.0f / s, s});
    }
    if (p >= 1.0f) _spot_t = -1.0f;
  }
  if (_tel_t >= 0.0f) {
    _tel_t += delta;
    // Progress stays at 1 once the duration is over, so the pose and the small ring hold until
    // golpe_snap() or pose_neutra() sets the timer negative.
    const float q = std::clamp(_tel_t / _tel_dur, 0.0f, 1.0f);
    const float e = q * q * (3.0f - 2.0f * q);
    _set_pitch(_body_pivot, -0.32f * e);
    if (_atk_t < 0.0f) _set_pitch(_arm_r, 1.1f * e);
    const float r = 1.6f + (0.75f - 1.6f) * e;
    if (_anel_tel) _anel_tel->set_scale({r, 0.05f, r});
  }
  if (_rugido_t >= 0.0f) {
    _rugido_t += delta;
    const float r = std::clamp(_rugido_t / 0.8f, 0.0f, 1.0f);
    const float w = std::sin(PI * r);
    _set_pitch(_head_pivot, -0.45f * w);
    if (_body_pivot) _body_pivot->set_scale(eng::Vec3(1.0f + 0.15f * w));
    if (r >= 1.0f) {
      _rugido_t = -1.0f;
      pose_neutra();
    }
  }
}
