/*
 * Sets the look of sky, sun, fog and torch for the surface and for underground floors.
 * _apply_floor_lighting is the entry point: it adjusts the torch, applies one of the two presets
 * and fades between them when the hero crosses from one side to the other. The presets write
 * straight into the shared environment, so the fade has to save the old values first and animate
 * towards the new ones. A separate focus light follows the bot that the director is showing
 * underground.
 */
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/vesk_main.h"
#include "src/scenery/horizonte.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

void VeskMain::montar_ceu(eng::Environment& env) {
  env.background = eng::Environment::Background::Sky;
  env.sky.sky_top = eng::Color(0.22f, 0.45f, 0.82f);
  env.sky.sky_horizon = eng::Color(0.86f, 0.8f, 0.7f);
  env.sky.sky_curve = 0.12f;
  env.sky.ground_bottom = eng::Color(0.16f, 0.3f, 0.4f);
  env.sky.ground_horizon = eng::Color(0.7f, 0.76f, 0.8f);
  env.sky.sun_angle_max = 18.0f;
}

void VeskMain::sombras_do_sol(eng::DirectionalLight3D& sol) {
  sol.shadow_enabled = true;
  sol.shadow_splits = 4;
  sol.shadow_max_distance = 70.0f;
  sol.shadow_blur = 1.4f;
  sol.shadow_bias = 0.04f;
}

// compat selects a variant with lower exposure, ambient light and sun energy, about half the fog
// density and no glow.
void VeskMain::visual_superficie(eng::Environment& env, eng::DirectionalLight3D& sol, bool compat) {
  env.background = eng::Environment::Background::Sky;
  env.tonemap = eng::Environment::Tonemap::Agx;
  env.exposure = compat ? 0.92f : 1.05f;
  env.white = 6.0f;
  env.ambient_color = compat ? eng::Color(0.56f, 0.64f, 0.84f) : eng::Color(0.62f, 0.7f, 0.88f);
  env.ambient_energy = compat ? 0.42f : 0.58f;
  env.glow_enabled = !compat;
  env.glow_intensity = 0.28f;
  env.glow_hdr_threshold = 1.2f;
  env.adjustment_enabled = true;
  env.adjustment_saturation = 1.08f;
  env.adjustment_contrast = 1.04f;
  env.fog_enabled = true;
  env.fog_color = eng::Color(0.74f, 0.8f, 0.86f);
  env.fog_light_energy = 1.0f;
  env.fog_density = compat ? 0.0028f : 0.0055f;
  env.fog_sky_affect = 0.35f;
  env.fog_aerial_perspective = 0.25f;
  sol.set_rotation({glm::radians(SOL_PITCH), glm::radians(SOL_YAW), 0.0f});
  sol.color = compat ? eng::Color(1.0f, 0.8f, 0.56f) : eng::Color(1.0f, 0.84f, 0.62f);
  sol.energy = compat ? 1.5f : 1.75f;
  // The cave preset hides the sun, so the surface preset has to show it again.
  sol.show();
}

void VeskMain::_apply_surface_lighting() {
  if (!_env || !_sun) return;
  visual_superficie(*_env->environment, *_sun, _renderizador_compat);
  // The map's active floor takes precedence; the hero's own floor serves while there is no map.
  if (horizonte) horizonte->atualizar_andar(mapa ? mapa->active_floor : player_grid.z);
  if (_luz_caverna) _luz_caverna->hide();
}

void VeskMain::_apply_cave_lighting(int z) {
  if (!_env) return;
  auto& env = *_env->environment;
  env.background = eng::Environment::Background::Color;
  env.background_color = CAVERNA_FUNDO;
  env.fog_enabled = true;
  env.fog_color = CAVERNA_NEVOA;
  env.fog_light_energy = 1.0f;
  env.fog_density = CAVERNA_NEVOA_DENSIDADE;
  env.fog_sky_affect = 1.0f;
  env.fog_aerial_perspective = 0.0f;
  if (horizonte) horizonte->atualizar_andar(z);
  _amb_caverna = _renderizador_compat ? 1.0f : 1.05f;
  _exp_caverna = _renderizador_compat ? 1.15f : 1.1f;
  env.ambient_color = CAVERNA_AMB_COR;
  env.ambient_energy = _amb_caverna;
  env.exposure = _exp_caverna;
  if (_sun) _sun->hide();
  if (_luz_caverna) _luz_caverna->show();
}

void VeskMain::_apply_floor_lighting(int z) {
  const bool subterraneo = MapaVesk::subterraneo(z);
  const bool acesa = estado && estado->tocha_acesa;
  if (_torch) {
    // Underground the torch node stays visible even when unlit, with the weaker or stronger
    // setting chosen by the flag; on the surface it shows only while lit.
    _torch->set_visible(subterraneo || acesa);
    const LuzTocha t = acesa ? TOCHA_ACESA : TOCHA_APAGADA;
    _torch->energy = t.energia;
    _torch->range = t.alcance;
  }
  if (!_env) return;
  const auto& env = *_env->environment;
  // Copied before a preset overwrites them, because the fade starts from these values.
  const float exposicao = env.exposure, energia = env.ambient_energy;
  const eng::Color cor = env.ambient_color;
  const int lado = subterraneo ? 1 : 0;
  // The side is -1 until the first call, so the opening scene appears without a fade. Moving
  // between two underground floors is no change of side either.
  const bool mudou = _luz_lado != -1 && _luz_lado != lado;
  _luz_lado = lado;
  if (subterraneo)
    _apply_cave_lighting(z);
  else
    _apply_surface_lighting();
  if (mudou) {
    _transicao_luz(exposicao, energia, cor);
  } else if (_tw_luz) {
    // The preset has just written final values; a fade still running would overwrite them with its
    // own.
    _tw_luz->kill();
    _tw_luz.reset();
  }
}

// Expects the new preset to be in place: it reads the targets from the environment, puts the old
// values back and animates the three together. Entering a cave without compat takes exposure from
// 1.05 to 1.1 and ambient energy from 0.58 to 1.05. Fog and background are not faded and switch at
// once.
void VeskMain::_transicao_luz(float exposicao, float energia, eng::Color cor) {
  if (_tw_luz) _tw_luz->kill();
  auto& env = *_env->environment;
  const float alvo_exp = env.exposure, alvo_energia = env.ambient_energy;
  const eng::Color alvo_cor = env.ambient_color;
  env.exposure = exposicao;
  env.ambient_energy = energia;
  env.ambient_color = cor;
  _tw_luz = tree()->create_tween(this);
  _tw_luz->set_parallel(true);
  _tw_luz->tween_property<float>(this, &env.exposure, alvo_exp, TRANSICAO_LUZ_S);
  _tw_luz->tween_property<float>(this, &env.ambient_energy, alvo_energia, TRANSICAO_LUZ_S);
  _tw_luz->tween_property<eng::Color>(this, &env.ambient_color, alvo_cor, TRANSICAO_LUZ_S);
}

void VeskMain::_terminar_transicao_luz() {
  if (!_tw_luz) return;
  // A step longer than the whole fade brings it to its targets, so the values do not stop halfway.
  _tw_luz->custom_step(TRANSICAO_LUZ_S + 1.0);
  _tw_luz.reset();
}

void VeskMain::_atualizar_luz_foco(bool diretor) {
  if (!_luz_foco) return;
  std::optional<std::pair<eng::Vec3i, eng::Vec3>> sujeito;
  const int n = vizinhos.n_bots ? vizinhos.n_bots() : 0;
  if (diretor && cam_ctrl && n > 0 && vizinhos_heroi.bot_seguido) {
    // The double remainder keeps the index in range for negative values: with five bots, -1
    // becomes 4. n is above zero here, so there is no division by zero.
    sujeito = vizinhos_heroi.bot_seguido(((cam_ctrl->director_index % n) + n) % n);
    if (sujeito && !MapaVesk::subterraneo(sujeito->first.z)) sujeito.reset();
  }
  _luz_foco->set_visible(bool(sujeito));
  if (!sujeito) return;
  const eng::Vec3 pos = sujeito->second;
  eng::Vec3 para_cam(0.0f, 0.0f, 1.0f);
  if (_cam) para_cam = _cam->global_position() - pos;
  // Height is dropped so that the light moves towards the camera horizontally, in front of the
  // subject.
  para_cam.y = 0.0f;
  eng::Vec3 frente(0.0f);
  // A camera straight above leaves almost no horizontal distance, and normalising that would give
  // invalid numbers; the light then stays directly over the subject.
  if (glm::length(para_cam) > 0.01f) frente = glm::normalize(para_cam) * LUZ_FOCO_FRENTE;
  _luz_foco->set_global_position(pos + eng::Vec3(0.0f, LUZ_FOCO_ALTURA, 0.0f) + frente);
}

// Gives null while the light is hidden, so callers need a single test.
eng::OmniLight3D* VeskMain::luz_foco_ativa() const {
  return _luz_foco && _luz_foco->visible() ? _luz_foco : nullptr;
}
