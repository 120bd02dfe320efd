#pragma once
// The figure tests' way into the internals of the figures and rigs they check; both classes
// name this struct a friend. Every test program has its own, so a test includes only the one
// of its folder.
#include <cstdint>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/scene/node.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"

struct AcessoTeste {
  // A node's frame step, called as the tree calls it.
  static void processar(eng::Node& no, double delta) { no._process(delta); }

  // The figure's build products.
  static auto& root_rig(BonecoVesk& b) { return b._root_rig; }
  static auto& body_pivot(BonecoVesk& b) { return b._body_pivot; }
  static auto& head_pivot(BonecoVesk& b) { return b._head_pivot; }
  static auto& arm_l(BonecoVesk& b) { return b._arm_l; }
  static auto& arm_r(BonecoVesk& b) { return b._arm_r; }
  static auto& leg_l(BonecoVesk& b) { return b._leg_l; }
  static auto& glb_mi(BonecoVesk& b) { return b._glb_mi; }
  static auto& pecas_camisa(BonecoVesk& b) { return b._pecas_camisa; }
  static auto& pecas_calca(BonecoVesk& b) { return b._pecas_calca; }
  static auto& pecas_bota(BonecoVesk& b) { return b._pecas_bota; }
  static auto& olhos(BonecoVesk& b) { return b._olhos; }
  static auto& olhos_pisca(BonecoVesk& b) { return b._olhos_pisca; }
  static auto& olhos_fonte(BonecoVesk& b) { return b._olhos_fonte; }
  static auto& olhos_mescla(BonecoVesk& b) { return b._olhos_mescla; }
  static auto& olho_mat(BonecoVesk& b) { return b._olho_mat; }
  static auto& anel_tel(BonecoVesk& b) { return b._anel_tel; }
  static auto& sombra(BonecoVesk& b) { return b._sombra; }
  static auto& sombra_forca(BonecoVesk& b) { return b._sombra_forca; }
  static auto& visual_meshes(BonecoVesk& b) { return b._visual_meshes; }
  static auto& orig_mats(BonecoVesk& b) { return b._orig_mats; }
  static auto& name_lbl(BonecoVesk& b) { return b._name_lbl; }
  static auto& say_lbl(BonecoVesk& b) { return b._say_lbl; }
  static auto& hp_bar_root(BonecoVesk& b) { return b._hp_bar_root; }
  static auto& hp_bar_fill(BonecoVesk& b) { return b._hp_bar_fill; }
  static auto& bg_bar(BonecoVesk& b) { return b._bg_bar; }
  static auto& montado(BonecoVesk& b) { return b._montado; }
  static auto& flutuantes() { return BonecoVesk::_flutuantes; }

  // The figure's clocks and body state.
  static auto& forcado(BonecoVesk& b) { return b._forcado; }
  static auto& life_t(BonecoVesk& b) { return b._life_t; }
  static auto& target_yaw(BonecoVesk& b) { return b._target_yaw; }
  static auto& vel_corpo(BonecoVesk& b) { return b._vel_corpo; }
  static auto& atk_t(BonecoVesk& b) { return b._atk_t; }
  static auto& pisca_t(BonecoVesk& b) { return b._pisca_t; }
  static auto& freeze_t(BonecoVesk& b) { return b._freeze_t; }
  static auto& freeze_corpo_t(BonecoVesk& b) { return b._freeze_corpo_t; }
  static auto& kb_t(BonecoVesk& b) { return b._kb_t; }
  static auto& spot_t(BonecoVesk& b) { return b._spot_t; }

  // The figure's build and update steps the tests drive one at a time.
  static void reconstruir(BonecoVesk& b) { b._reconstruir(); }
  static void soltar(eng::Node* n) { BonecoVesk::_soltar(n); }
  static void mesclar_tudo(BonecoVesk& b) { b._mesclar_tudo(); }
  static eng::MeshInstance3D* add_capsule(BonecoVesk& b, eng::Node3D* parent, float r, float h, eng::Vec3 pos,
                                          eng::Color c) {
    return b._add_capsule(parent, r, h, pos, c);
  }
  static eng::MeshInstance3D* add_glb_peca(BonecoVesk& b, eng::Node3D* parent, std::shared_ptr<eng::Mesh> mesh,
                                           eng::Vec3 pos, eng::Vec3 rot, float metallic, float roughness) {
    return b._add_glb_peca(parent, std::move(mesh), pos, rot, metallic, roughness);
  }
  static void olhos_visiveis(BonecoVesk& b, bool on, eng::Color cor) { b._olhos_visiveis(on, cor); }
  static bool passo_espacado(BonecoVesk& b, int64_t q, float delta) { return b._passo_espacado(q, delta); }
  static void process_corpo(BonecoVesk& b, float delta) { b._process_corpo(delta); }

  // The rig's idle sniff clock.
  static auto& farejar_em(RigPersonagem& r) { return r._farejar_em; }
};
