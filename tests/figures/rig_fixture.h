#pragma once
// Rigged characters from the shipped models on a scene tree with a camera, the rigged-character
// switch on and the class-level caches emptied before each test.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"

namespace rig_teste {

class Rigs : public ::testing::Test {
 public:
  void SetUp() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    RigPersonagem::reset_classe();
    RigPersonagem::rng = &rng;
    ModelosGlb::personagens = true;
    cam = tree.root()->make_child<eng::Camera3D>("Cam");
    cam->look_at_from_position({0, 1.5f, 5.0f}, {0, 1.0f, 0});
    cam->make_current();
  }
  void TearDown() override {
    ModelosGlb::personagens = false;
    RigPersonagem::reset_classe();
  }
  RigPersonagem* criar(const std::string& chave, bool heroi = false, float escala = -1.0f) {
    auto r = RigPersonagem::criar(chave, heroi, escala);
    EXPECT_TRUE(r) << chave;
    return r ? tree.root()->add_child(std::move(r)) : nullptr;
  }
  // Frames of the tree, each updating the character as its figure would.
  void quadros(RigPersonagem* r, int n, bool andando = false, float vel = 0.0f, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) {
      tree.process_frame(dt);
      r->atualizar(dt, andando, vel, 0.0f);
    }
  }
  eng::Vec3 osso_mundo(RigPersonagem* r, const char* nome) {
    const int b = r->skel->find_bone(nome);
    return r->skel->global_transform().xform(RigPersonagem::globais(*r->skel)[size_t(b)].origin);
  }

  eng::Pcg32 rng{11};
  eng::SceneTree tree;
  eng::Camera3D* cam = nullptr;
};

}  // namespace rig_teste
