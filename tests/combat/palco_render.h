#pragma once
// The lit stage the combat pictures are drawn on: a flat colour background, ambient light, a sun,
// a grey ground plane and a camera of 50 degrees for the picture's size.
#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node3d.h"

namespace combate_teste {

// Builds the stage under raiz, with the ground under chao_pai at chao_em; returns the camera, still
// to be placed.
inline eng::Camera3D* montar_palco(eng::Node* raiz, eng::Node3D* chao_pai, eng::Vec3 chao_em, eng::Color fundo,
                                   eng::Vec3 giro_sol, eng::Vec2i tamanho) {
  auto env = raiz->make_child<eng::WorldEnvironment>("Ambiente")->environment;
  env->background = eng::Environment::Background::Color;
  env->background_color = fundo;
  env->ambient_color = eng::Color(1.0f, 1.0f, 1.0f);
  env->ambient_energy = 0.5f;
  raiz->make_child<eng::DirectionalLight3D>("Sol")->set_rotation(giro_sol);
  auto chao = chao_pai->make_child<eng::MeshInstance3D>("Chao", std::make_shared<eng::PlaneMesh>(eng::Vec2(40.0f)));
  auto cinza = std::make_shared<eng::StandardMaterial3D>();
  cinza->albedo = eng::Color(0.45f, 0.45f, 0.45f);
  chao->material_override = cinza;
  chao->set_position(chao_em);
  auto* cam = raiz->make_child<eng::Camera3D>("Camera");
  cam->fov = 50.0f;
  cam->set_viewport_size(tamanho);
  return cam;
}

}  // namespace combate_teste
