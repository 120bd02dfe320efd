#pragma once
// The game's sunlit surface look for the render tests, taken from the game's own lighting.
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/scene/node.h"
#include "src/game/vesk_main.h"

namespace cena_teste {

inline eng::DirectionalLight3D* luz_da_superficie(eng::Node* raiz) {
  auto env = raiz->make_child<eng::WorldEnvironment>("Ambiente")->environment;
  VeskMain::montar_ceu(*env);
  auto* sol = raiz->make_child<eng::DirectionalLight3D>("Sol");
  VeskMain::sombras_do_sol(*sol);
  VeskMain::visual_superficie(*env, *sol, false);
  return sol;
}

}  // namespace cena_teste
