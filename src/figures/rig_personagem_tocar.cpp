// Playback: locomotion, one-shots, the three-phase strike, freezes, distance stepping and the
// hero's foot contact.
#include <algorithm>
#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "src/figures/rig_personagem.h"

// A blocked clip counts as missing here, while tocar checks just that the clip exists. Optional
// clips are therefore tested with this before they are played.
bool RigPersonagem::tem(const std::string& nome) const {
  return anim && anim->has_animation(nome) && std::find(bloqueados.begin(), bloqueados.end(), nome) == bloqueados.end();
}

bool RigPersonagem::tem_tres() const { return tem("attack_prep") && tem("attack_hit") && tem("attack_recover"); }

float RigPersonagem::_duracao(const std::string& nome) const {
  auto a = anim ? anim->get_animation(nome) : nullptr;
  return a ? a->length : 0.0f;
}

void RigPersonagem::tocar(const std::string& nome, float blend) {
  // Repeating the current name does nothing, so atualizar can ask for its clip every frame. Code
  // that wants a restart clears anim_atual first.
  if (nome == anim_atual || !anim || !anim->has_animation(nome)) return;
  anim_atual = nome;
  // The armed variant is used when there is one, else the plain clip. anim_atual holds the name
  // without prefix in both cases.
  anim->play(anim->has_animation(_pref + nome) ? _pref + nome : nome, blend < 0.0f ? -1.0f : blend);
}

bool RigPersonagem::_uma_vez(const std::string& nome, float dur) {
  if (!tem(nome)) return false;
  _um = nome;
  // Fits the clip into dur: 1.0 s in 0.5 s plays at 2.0. A 3.0 s clip would need 6.0 but is held
  // to 4.0, so the timer ends it early.
  anim->speed_scale = std::clamp(_duracao(nome) / std::max(dur, 0.05f), 0.5f, 4.0f);
  _um_t = dur;
  anim_atual = "";
  // A one-shot always starts from its first frame, even when it was the last clip played.
  anim->stop();
  tocar(nome, 0.06f);
  // Left empty so that the locomotion clip chosen after the one-shot is not skipped as already
  // playing.
  anim_atual = "";
  return true;
}

void RigPersonagem::atualizar(double delta, bool andando, float vel, float olhar_yaw) {
  const float d = float(delta);
  // The wind-up counts down to the hit by itself. In "hit_rec" the blow has already landed and the
  // recovery waits for the hit clip to use up its time.
  if (tres == "prep") {
    _tres_t -= d;
    if (_tres_t <= 0.0f) _impacto();
  } else if (tres == "hit" || tres == "hit_rec") {
    _hit_dec += d;
    if (tres == "hit_rec" && _hit_dec >= _hit_d) _recuperacao(_rec_dur);
  }
  if (!_um.empty()) {
    _um_t -= d;
    // Death does not run out with its timer, so the body stays down until reviver clears it.
    if (_um_t <= 0.0f && _um != "death") {
      _um.clear();
      tres.clear();
      anim->speed_scale = 1.0f;
    }
  }
  // Exponential smoothing closes the same share of the gap per second at any frame rate: about 14%
  // in a frame of 1/60 s.
  _vel_s = vel_direta ? vel : _vel_s + (vel - _vel_s) * (1.0f - std::exp(-9.0f * d));
  // The 0.07 s of grace bridges short gaps between steps, so the walk does not flicker to idle.
  // With vel_direta the stop is immediate.
  if (andando) _parado_grace = 0.07f;
  else if (vel_direta) _parado_grace = 0.0f;
  else _parado_grace -= d;
  const bool movendo = andando || _parado_grace > 0.0f;
  _troca_t -= d;
  if (PODE_CORRER && tem("run") && _troca_t <= 0.0f) {
    const bool antes = _correndo;
    _correndo = _correndo ? _vel_s > VEL_CORRIDA - 0.5f : _vel_s > VEL_CORRIDA + 0.3f;
    if (_correndo != antes) _troca_t = 0.6f;
  }
  if (_um.empty()) {
    if (movendo) {
      const bool corre = _correndo && tem("run");
      tocar(corre ? "run" : "walk", 0.3f);
      // Playback follows ground speed so the feet match it: at the default vel_walk of 1.2, a
      // speed of 2.4 plays the walk at 2.0.
      const float alvo = corre ? std::clamp(_vel_s / std::max(vel_run, 0.05f), 0.6f, 2.0f)
                               : std::clamp(_vel_s / std::max(vel_walk, 0.05f), 0.5f, 7.5f);
      anim->speed_scale = vel_direta ? alvo : anim->speed_scale + (alvo - anim->speed_scale) * (1.0f - std::exp(-14.0f * d));
    } else {
      _parado_t += d;
      // Sniffing starts at _farejar_em seconds of standing and holds for 3.5 s. Then the wait
      // restarts with a new random length.
      if (tem("farejar") && _parado_t >= _farejar_em) {
        tocar("farejar");
        if (_parado_t >= _farejar_em + 3.5f) {
          _parado_t = 0.0f;
          _farejar_em = _proximo_farejar();
        }
      } else {
        tocar("idle");
      }
      anim->speed_scale = 1.0f;
    }
  }
  if (andando || !_um.empty()) _parado_t = 0.0f;
  if (golpe) golpe->olhar = olhar_yaw;
  _passo(delta);
}

// A swing is new when t leaves the negative range or runs backwards: 0.8 followed by 0.1 starts
// another, 0.1 followed by 0.2 does not.
void RigPersonagem::golpe_t(float t) {
  const bool novo = t >= 0.0f && (_t_golpe_ant < 0.0f || _t_golpe_ant > t);
  if (novo && _um != "death" && tres.empty()) _uma_vez("attack", GOLPE_DUR);
  _t_golpe_ant = t;
  // The modifier gets t just when no clip shows the strike, so a model without an attack clip
  // still swings. Otherwise -1 turns its strike off.
  if (golpe) golpe->t = (_um != "attack" && tres.empty()) ? t : -1.0f;
}

bool RigPersonagem::preparar_golpe(float dur) {
  if (!tem_tres() || _um == "death") return false;
  _hit_d = std::min(_duracao("attack_hit"), 0.3f * dur);
  const float prep_d = std::min(_duracao("attack_prep"), std::max(0.45f * dur, 0.05f));
  _uma_vez("attack_prep", prep_d);
  // _uma_vez has just set the timer to the short wind-up. It is stretched past dur so the strike
  // does not end before its impact.
  _um_t = dur + 0.5f;
  tres = "prep";
  // With dur 1.0 and a 0.4 s hit clip, _hit_d is 0.3 and the hit starts after 0.743 s. It then
  // ends about 0.043 s after the blow is due.
  _tres_t = dur - _hit_d + ATRASO_DANO - 0.017f;
  tres_log = {"attack_prep"};
  return true;
}

// An attack phase's clip from its first frame, fitted into `dur`, with no blend.
void RigPersonagem::_fase_clipe(const std::string& nome, float dur, float tempo) {
  _um = nome;
  _um_t = tempo;
  anim->speed_scale = std::clamp(_duracao(nome) / std::max(dur, 0.05f), 0.5f, 4.0f);
  anim_atual = "";
  anim->stop();
  tocar(nome, 0.0f);
  anim_atual = "";
  tres_log.push_back(nome);
}

void RigPersonagem::_impacto() {
  tres = "hit";
  _hit_dec = 0.0f;
  // The extra 0.3 s waits for recuperar. If it is not called, the timer in atualizar ends the
  // strike and locomotion returns.
  _fase_clipe("attack_hit", _hit_d, _hit_d + 0.3f);
}

bool RigPersonagem::recuperar(float dur) {
  if (tres != "prep" && tres != "hit") return false;
  // The blow came before the wind-up ran out, so the hit phase is entered now and no phase is
  // skipped.
  if (tres == "prep") _impacto();
  // Zero when the blow lands with ATRASO_DANO of the hit clip left. With 0.02 s left it is about
  // 40 ms, and a blow that comes too early gives a negative value.
  impacto_erro_ms = int((_hit_dec + ATRASO_DANO - _hit_d) * 1000.0f);
  ++golpes_tres;
  const float resta = _hit_d - _hit_dec;
  if (resta > 0.01f) {
    tres = "hit_rec";
    // The rest of the hit is taken out of the recovery so both fit in dur: 0.5 s with 0.06 s left
    // gives 0.44 s, and never less than 0.1 s.
    _rec_dur = std::max(0.1f, dur - resta);
    _um_t = dur + 0.5f;
  } else {
    _recuperacao(dur);
  }
  return true;
}

void RigPersonagem::_recuperacao(float dur) {
  tres = "rec";
  _fase_clipe("attack_recover", dur, dur);
}

// A recovery already under way plays out, because its blow has landed.
void RigPersonagem::cancelar_golpe() {
  if (tres != "prep" && tres != "hit" && tres != "hit_rec") return;
  tres.clear();
  _um.clear();
  anim->speed_scale = 1.0f;
  anim_atual = "";
}

// Only the hit one-shot restarts: no hit clip during an attack phase, a cast or death.
void RigPersonagem::levar_golpe() {
  if (_um.empty() || (_um == "hit" && tres.empty())) _uma_vez("hit", 0.35f);
}

bool RigPersonagem::conjurar() { return _uma_vez("cast", 0.7f); }

// dur_morte is set even without a death clip, to 1.0 s or the smaller dur_max. The result tells
// whether a clip plays.
bool RigPersonagem::morrer(float dur_max) {
  tres.clear();
  float d = tem("death") ? std::max(_duracao("death"), 0.1f) : 1.0f;
  if (dur_max > 0.0f) d = std::min(d, dur_max);
  dur_morte = d;
  return _uma_vez("death", d);
}

void RigPersonagem::reviver() {
  tres.clear();
  if (_um != "death") return;
  _um.clear();
  anim->speed_scale = 1.0f;
  anim_atual = "";
  tocar("idle", 0.0f);
}

void RigPersonagem::congelar(bool on) {
  if (on) {
    // A second freeze finds the speed at zero and must not store it, or the release would leave
    // the character stopped.
    if (anim->speed_scale != 0.0f) _vel_antes = anim->speed_scale;
    anim->speed_scale = 0.0f;
    _congelado = true;
  } else if (_congelado) {
    anim->speed_scale = _vel_antes;
    _congelado = false;
  }
}

void RigPersonagem::_passo(double delta) {
  _cheque -= float(delta);
  if (_cheque <= 0.0f) {
    _cheque = 0.25f;
    _avaliar();
  }
  // Hidden and far characters drop their time instead of saving it, so the clip resumes where it
  // stopped. The hero is exempt.
  if (!heroi && (esta_longe || fora_da_tela)) {
    _acum = 0.0;
    if (golpe) golpe->active = false;
    _contar(esta_longe ? "longe" : "fora");
    return;
  }
  _contar("animando");
  _acum += delta;
  const uint64_t quadro = tree() ? tree()->frame_count() : 0;
  // Skipped frames keep adding to _acum, so the clip keeps its speed when it advances. _fase
  // spreads characters with the same interval over different frames.
  if (intervalo > 1 && (quadro + uint64_t(_fase)) % uint64_t(intervalo) != 0) return;
  anim->advance(_acum);
  if (golpe) {
    golpe->active = golpe->t >= 0.0f || std::abs(golpe->olhar) > 0.01f;
    // Runs after the clip has advanced, so the strike and look are laid over the new pose.
    if (golpe->active) skel->advance_modifiers(_acum);
  }
  _acum = 0.0;
  ++avancos;
  // Feet are grounded when walking stops, so a step cut short is not counted at the start of the
  // next walk.
  if (heroi && (anim_atual == "walk" || anim_atual == "run")) _pes();
  else _no_ar[0] = _no_ar[1] = false;
}

// The tree's camera, looked up once a frame for every character of that tree.
// The handle drops a camera freed since, and a camera of another tree is looked up again.
static eng::Camera3D* camera_do_quadro(eng::SceneTree& t) {
  static const eng::SceneTree* arvore = nullptr;
  static uint64_t quadro = UINT64_MAX;
  static eng::Ref<eng::Camera3D> cam;
  if (&t != arvore || t.frame_count() != quadro || !cam.get() || cam->tree() != &t) {
    arvore = &t;
    quadro = t.frame_count();
    cam = eng::Camera3D::find_current(t.root());
  }
  return cam.get();
}

void RigPersonagem::_avaliar() {
  if (!tree()) return;
  eng::Camera3D* cam = camera_do_quadro(*tree());
  if (!cam) return;
  const eng::Vec3 ponto = global_position() + eng::Vec3(0, 0.5f * altura, 0);
  const float d = glm::distance(ponto, cam->global_position());
  // The sphere is wider than the body to allow for outstretched limbs: at a height of 1.8 it is
  // centred 0.9 up with a radius of 1.48.
  fora_da_tela = !is_visible_in_tree() || !eng::sphere_in_frustum(ponto, 0.6f * altura + 0.4f, cam->get_frustum());
  // Frames per animation step: 1 at a distance of 5, 2 at 15, 3 at 30.
  intervalo = heroi || d < DIST_PERTO ? 1 : (d < DIST_MEIO ? 2 : 3);
  const bool longe = !heroi && !sem_longe && longe_mi && d > (perfil_celular ? DIST_LONGE_CELULAR : DIST_LONGE);
  if (longe != esta_longe) {
    esta_longe = longe;
    modelo->set_visible(!longe);
    longe_mi->set_visible(longe);
  }
  const bool sombra = (heroi || d < DIST_SOMBRA) && !diag_sem_sombra;
  if (sombra != _sombra_on && malha) {
    _sombra_on = sombra;
    const auto modo_sombra = sombra ? eng::GeometryInstance3D::ShadowCasting::On : eng::GeometryInstance3D::ShadowCasting::Off;
    malha->cast_shadow = modo_sombra;
    for (auto& [z, s] : _sets) s->cast_shadow = modo_sombra;
  }
}

// Leaves the old count before joining the new one, so a character is in at most one. Leaving the
// tree passes "" to withdraw it.
void RigPersonagem::_contar(const std::string& modo) {
  if (modo == _modo) return;
  if (!_modo.empty()) --conta()[_modo];
  _modo = modo;
  if (!_modo.empty()) ++conta()[_modo];
}

void RigPersonagem::_exit_tree() { _contar(""); }

bool RigPersonagem::passo_pelo_pe() const {
  return heroi && skel && skel->find_bone("mixamorig_LeftFoot") >= 0 && skel->find_bone("mixamorig_RightFoot") >= 0;
}

void RigPersonagem::_pes() {
  if (!_pes_prontos) {
    _pes_prontos = true;
    _pe[0] = skel->find_bone("mixamorig_LeftFoot");
    _pe[1] = skel->find_bone("mixamorig_RightFoot");
    _pes_ok = _pe[0] >= 0 && _pe[1] >= 0;
    if (!_pes_ok) return;
    for (int i = 0; i < 2; ++i) _pe_repouso[i] = skel->bone_global_rest(_pe[i]).origin.y;
    // Heights in the model's own units, before the figure's scale.
    _fator_pe = skel->scale().y;
  }
  if (!_pes_ok) return;
  const std::vector<eng::Transform3D> g = globais(*skel);
  for (int i = 0; i < 2; ++i) {
    // Measured from the foot bone's own rest height, because the ankle sits above the ground.
    const float h = (g[size_t(_pe[i])].origin.y - _pe_repouso[i]) * _fator_pe;
    // The two thresholds stop double steps: a foot must rise above 0.06 and then fall below 0.025,
    // so one wavering around 0.04 counts nothing.
    if (h > PE_SOBE) {
      _no_ar[i] = true;
    } else if (_no_ar[i] && h < PE_DESCE) {
      _no_ar[i] = false;
      ++pisadas;
      if (pisou) pisou(anim_atual == "run");
    }
  }
}

float RigPersonagem::pe_y_atual(const eng::Node3D& ref) const {
  if (!malha || !malha->mesh()) return INFINITY;
  const eng::SurfaceArrays rest = malha->mesh()->surface_arrays(0);
  const eng::SurfaceArrays posed = malha->skinned_surface(0);
  const eng::Transform3D para_ref = ref.global_transform().affine_inverse() * malha->global_transform();
  float menor = INFINITY;
  for (size_t i = 0; i < rest.positions.size(); ++i)
    if (rest.positions[i].y <= 0.25f) menor = std::min(menor, para_ref.xform(posed.positions[i]).y);
  return menor;
}
