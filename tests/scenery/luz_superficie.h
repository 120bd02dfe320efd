#pragma once
// The game's sunlit surface look, for the render tests: sky, AgX tone mapping, ambient light,
// glow, colour adjustment, the light haze that swallows the far horizon, and the low golden
// sun with its shadow cascades.
#include <glm/trigonometric.hpp>

#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/scene/node.h"

namespace cena_teste {

inline eng::DirectionalLight3D* luz_da_superficie(eng::Node* raiz) {
  auto env = raiz->make_child<eng::WorldEnvironment>("Ambiente")->environment;
  env->background = eng::Environment::Background::Sky;
  env->sky.sky_top = eng::Color(0.22f, 0.45f, 0.82f);
  env->sky.sky_horizon = eng::Color(0.86f, 0.8f, 0.7f);
  env->sky.sky_curve = 0.12f;
  env->sky.ground_bottom = eng::Color(0.16f, 0.3f, 0.4f);
  env->sky.ground_horizon = eng::Color(0.7f, 0.76f, 0.8f);
  env->sky.sun_angle_max = 18.0f;
  env->tonemap = eng::Environment::Tonemap::Agx;
  env->exposure = 1.05f;
  env->white = 6.0f;
  env->ambient_color = eng::Color(0.62f, 0.7f, 0.88f);
  env->ambient_energy = 0.58f;
  env->glow_enabled = true;
  env->glow_intensity = 0.28f;
  env->glow_hdr_threshold = 1.2f;
  env->adjustment_enabled = true;
  env->adjustment_saturation = 1.08f;
  env->adjustment_contrast = 1.04f;
  env->fog_enabled = true;
  env->fog_color = eng::Color(0.74f, 0.8f, 0.86f);
  env->fog_density = 0.0055f;
  env->fog_sky_affect = 0.35f;
  env->fog_aerial_perspective = 0.25f;

  auto* sol = raiz->make_child<eng::DirectionalLight3D>("Sol");
  sol->set_rotation({glm::radians(-38.0f), glm::radians(32.0f), 0.0f});
  sol->color = eng::Color(1.0f, 0.84f, 0.62f);
  sol->energy = 1.75f;
  sol->shadow_enabled = true;
  sol->shadow_splits = 4;
  sol->shadow_max_distance = 70.0f;
  sol->shadow_blur = 1.4f;
  sol->shadow_bias = 0.04f;
  return sol;
}

}  // namespace cena_teste
