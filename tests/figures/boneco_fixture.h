#pragma once
// Figures built headless on a scene tree, with a seeded generator and the class-level state
// put back before each test; the static models are off unless a test turns them on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "src/figures/boneco_vesk.h"
#include "src/models/modelos_glb.h"

namespace boneco_teste {

inline bool perto(eng::Color a, eng::Color b, float tol = 1e-4f) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

// The standard material a piece was made with.
inline eng::StandardMaterial3D& mat(const eng::MeshInstance3D* m) {
  return *std::static_pointer_cast<eng::StandardMaterial3D>(m->material_override);
}

// Mesh pieces anywhere under a node, merged meshes and kept-apart meshes left out.
inline std::vector<eng::MeshInstance3D*> pecas_sob(eng::Node* no) {
  std::vector<eng::MeshInstance3D*> v;
  no->for_each([&](eng::Node* n) {
    auto* m = dynamic_cast<eng::MeshInstance3D*>(n);
    if (m && n != no && !n->has_meta(BonecoVesk::META_MESCLA) && !n->has_meta(BonecoVesk::META_NAO_MESCLAR))
      v.push_back(m);
  });
  return v;
}

inline eng::MeshInstance3D* mescla_de(eng::Node* pivo) {
  for (const auto& c : pivo->children())
    if (c->name() == "Mescla") return static_cast<eng::MeshInstance3D*>(c.get());
  return nullptr;
}

class Figuras : public ::testing::Test {
 protected:
  void SetUp() override {
    BonecoVesk::reset_classe();
    BonecoVesk::rng = &rng;
    // Procedural bodies unless a test turns the shipped static models on.
    ModelosGlb::ligado = false;
    atores = tree.root()->make_child<eng::Node3D>("Atores");
  }
  void TearDown() override {
    BonecoVesk::reset_classe();
    ModelosGlb::ligado = true;
  }

  // A figure added to the actors' node; `tipo` 300 and above is a monster.
  BonecoVesk* criar(const std::string& forma, bool jogador = false, bool npc = false, int tipo = 0,
                    const std::string& voc = "novato", const std::string& nome = "Ana") {
    auto b = std::make_unique<BonecoVesk>();
    b->tipo_id = tipo;
    b->setup(nome, forma, eng::Color(0.7f, 0.2f, 0.2f), eng::Color(0.2f, 0.3f, 0.6f), jogador, npc, voc, 3, 100);
    return atores->add_child(std::move(b));
  }
  BonecoVesk* criatura(const std::string& forma) { return criar(forma, false, false, 301); }

  eng::Pcg32 rng{7};
  eng::SceneTree tree;
  eng::Node3D* atores = nullptr;
};

}  // namespace boneco_teste
