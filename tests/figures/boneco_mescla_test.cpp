// Merging the pieces of each pivot into one mesh, and the flash that repaints them.
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "tests/figures/boneco_fixture.h"

using namespace boneco_teste;

namespace {

const eng::SurfaceArrays& arrays(const eng::MeshInstance3D* m) { return m->mesh()->surface_arrays(0); }

bool tem_cor(const eng::SurfaceArrays& a, eng::Color c) {
  return std::any_of(a.colors.begin(), a.colors.end(), [&](const eng::Color& v) { return perto(v, c); });
}

// Visible meshes under "Rig" and the surfaces they draw.
size_t superficies(BonecoVesk* b, bool* todas_marcadas) {
  size_t n = 0;
  *todas_marcadas = true;
  b->_root_rig->for_each([&](eng::Node* no) {
    auto* m = dynamic_cast<eng::MeshInstance3D*>(no);
    if (!m || !m->is_visible_in_tree() || !m->mesh()) return;
    n += m->mesh()->surface_count();
    if (!no->has_meta(BonecoVesk::META_MESCLA) && !no->has_meta(BonecoVesk::META_NAO_MESCLAR))
      *todas_marcadas = false;
  });
  return n;
}

}  // namespace

TEST_F(Figuras, EveryShapeAndKitDrawsAtMostNineMarkedSurfaces) {
  for (const char* forma : {"humanoid", "brute", "horned", "skeleton", "rodent", "spider", "insect",
                            "quadruped", "antlered", "worm", "blob"}) {
    bool marcadas = false;
    EXPECT_LE(superficies(criatura(forma), &marcadas), 9u) << forma;
    EXPECT_TRUE(marcadas) << forma;
  }
  for (std::string_view voc : BonecoVesk::VOCATIONS) {
    bool marcadas = false;
    BonecoVesk* b = criar("humanoid", true, false, 0, std::string(voc));
    EXPECT_LE(superficies(b, &marcadas), 9u) << voc;
    EXPECT_TRUE(marcadas) << voc;
    EXPECT_GE(b->pecas_fonte, 20) << voc;
    EXPECT_EQ(b->partes_mescladas.size(), 6u);
    for (auto* p : b->partes_mescladas) {
      EXPECT_EQ(p->name(), "Mescla");
      EXPECT_EQ(p->material_override, BonecoVesk::material_mescla());
    }
  }
}

TEST_F(Figuras, MergedMeshHoldsEveryPieceOfItsPivotAndSockets) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "knight");
  // The body pivot takes its own pieces and those of "corpo" and "costas", not the head's.
  size_t esperado = 0;
  for (auto* p : pecas_sob(b->_body_pivot))
    if (!b->_head_pivot->is_ancestor_of(p) && !b->_arm_l->is_ancestor_of(p) && !b->_arm_r->is_ancestor_of(p))
      esperado += p->mesh()->surface_arrays(0).vertex_count();
  auto* corpo = mescla_de(b->_body_pivot);
  ASSERT_NE(corpo, nullptr);
  EXPECT_EQ(arrays(corpo).vertex_count(), esperado);
  EXPECT_EQ(arrays(corpo).colors.size(), esperado);
  EXPECT_EQ(arrays(corpo).uv2.size(), esperado);
  // The knight's mail on "corpo" is merged into the body with its metallic and roughness.
  EXPECT_TRUE(tem_cor(arrays(corpo), {0.68f, 0.72f, 0.78f}));
  const auto& uv2 = arrays(corpo).uv2;
  EXPECT_TRUE(std::any_of(uv2.begin(), uv2.end(), [](eng::Vec2 v) { return std::abs(v.x - 0.65f) < 1e-6f && std::abs(v.y - 0.36f) < 1e-6f; }));
  for (auto* p : pecas_sob(b->_root_rig)) EXPECT_FALSE(p->visible());
}

TEST_F(Figuras, MergedPiecesKeepColourFinishAndGlowPerVertex) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "druid");
  // The staff and the glowing orb on "mao_d" are merged into the right arm before the
  // sleeve and the hand.
  auto pecas = pecas_sob(b->_arm_r);
  ASSERT_EQ(pecas.size(), 4u);
  const auto& a = arrays(mescla_de(b->_arm_r));
  size_t inicio = 0;
  for (size_t i = 0; i < pecas.size(); ++i) {
    SCOPED_TRACE(i);
    const size_t n = pecas[i]->mesh()->surface_arrays(0).vertex_count();
    const auto& m = mat(pecas[i]);
    for (size_t v = inicio; v < inicio + n; v += 7) {
      EXPECT_TRUE(perto(a.colors[v], m.albedo));
      EXPECT_EQ(a.uv[v], eng::Vec2(m.emission_enabled ? 1.0f : 0.0f, 0.0f));
      EXPECT_EQ(a.uv2[v], eng::Vec2(m.metallic, m.roughness));
    }
    inicio += n;
  }
  EXPECT_TRUE(mat(pecas[1]).emission_enabled);
  EXPECT_EQ(inicio, a.vertex_count());
}

TEST_F(Figuras, NormalsFollowTheInverseTransposeOfTheChestScale) {
  BonecoVesk* b = criatura("humanoid");
  eng::MeshInstance3D* peito = b->_pecas_camisa[0];
  const auto& fonte = peito->mesh()->surface_arrays(0);
  const auto& a = arrays(mescla_de(b->_body_pivot));
  // The chest is the first piece of the body pivot and is scaled (1.1, 1, 0.76).
  const glm::mat3 basis = peito->transform().basis;
  const glm::mat3 certo = glm::transpose(glm::inverse(basis));
  size_t distintas = 0;
  for (size_t i = 0; i < fonte.vertex_count(); ++i) {
    const eng::Vec3 n = glm::normalize(certo * fonte.normals[i]);
    EXPECT_NEAR(glm::dot(a.normals[i], n), 1.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::length(a.normals[i]), 1.0f, 1e-4f);
    if (glm::dot(glm::normalize(basis * fonte.normals[i]), n) < 0.999f) ++distintas;
    EXPECT_NEAR(glm::distance(a.positions[i], peito->transform().xform(fonte.positions[i])), 0.0f, 1e-5f);
  }
  EXPECT_GT(distintas, 10u) << "the scale must bend some normals for this check to matter";
}

TEST_F(Figuras, VertexColouredPieceFallsBackToItsMaterialColourPastTheLastGivenColour) {
  BonecoVesk* b = criatura("blob");
  auto malha = std::make_shared<eng::ArrayMesh>();
  eng::SurfaceArrays s;
  s.positions = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
  s.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  s.colors = {{1, 0, 0}, {0, 1, 0}};
  malha->add_surface(s);
  b->_add_glb_peca(b->_body_pivot, malha, {0, 0, 0}, {0, 0, 0}, 0.35f, 0.4f);
  b->_mesclar_tudo();
  const auto& a = arrays(mescla_de(b->_body_pivot));
  const size_t n = a.vertex_count();
  EXPECT_TRUE(perto(a.colors[n - 3], {1, 0, 0}));
  EXPECT_TRUE(perto(a.colors[n - 2], {0, 1, 0}));
  EXPECT_TRUE(perto(a.colors[n - 1], {1, 1, 1}));
  EXPECT_EQ(a.uv2[n - 1], eng::Vec2(0.35f, 0.4f));
  // Surfaces without indices add their vertices in order.
  EXPECT_EQ(a.indices.back(), int32_t(n - 1));
}

TEST_F(Figuras, MergingTwiceGivesTheSameMeshes) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "sorcerer");
  std::vector<size_t> antes;
  for (auto* p : b->partes_mescladas) antes.push_back(arrays(p).vertex_count());
  const int fonte = b->pecas_fonte;
  b->_mesclar_tudo();
  std::vector<size_t> depois;
  for (auto* p : b->partes_mescladas) depois.push_back(arrays(p).vertex_count());
  EXPECT_EQ(antes, depois);
  EXPECT_EQ(b->pecas_fonte, fonte);
  int mesclas = 0;
  b->for_each([&](eng::Node* n) { mesclas += n->name() == "Mescla"; });
  EXPECT_EQ(mesclas, 6);
  EXPECT_EQ(b->_olhos_pisca.size(), 1u);
}

TEST_F(Figuras, PivotThatLosesAllPiecesLosesItsMergedMesh) {
  BonecoVesk* b = criatura("humanoid");
  ASSERT_NE(mescla_de(b->_arm_l), nullptr);
  for (auto* p : pecas_sob(b->_arm_l)) BonecoVesk::_soltar(p);
  b->_mesclar_tudo();
  EXPECT_EQ(mescla_de(b->_arm_l), nullptr);
  EXPECT_EQ(b->partes_mescladas.size(), 5u);
  // Legs of a rodent carry nothing, so they never get one.
  BonecoVesk* r = criatura("rodent");
  EXPECT_EQ(mescla_de(r->_leg_l), nullptr);
}

TEST_F(Figuras, EyesMergeIntoOneMeshWithoutShadowAndWithADrawDistance) {
  for (bool celular : {false, true}) {
    BonecoVesk::perfil_celular = celular;
    BonecoVesk* b = criar("humanoid", true);
    ASSERT_EQ(b->_olhos_pisca.size(), 1u);
    eng::MeshInstance3D* olhos = b->_olhos_pisca[0];
    EXPECT_EQ(olhos->name(), "OlhosMescla");
    EXPECT_EQ(olhos, b->_olhos_mescla);
    EXPECT_EQ(olhos->parent(), b->_head_pivot);
    EXPECT_EQ(olhos->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
    EXPECT_FLOAT_EQ(olhos->visibility_range_end, celular ? 14.0f : 20.0f);
    EXPECT_EQ(b->_olhos_fonte.size(), 4u);
    // Placed at the eyes' centre, with the pieces around it.
    const float s = 0.31f;
    EXPECT_NEAR(olhos->position().y, (2 * 0.59f * s + 2 * 0.61f * s) / 4, 1e-5f);
    EXPECT_NEAR(olhos->position().x, 0.01f * s, 1e-5f);
  }
  BonecoVesk* rato = criatura("rodent");
  EXPECT_EQ(rato->_olhos_fonte.size(), 2u);
  EXPECT_EQ(rato->_olhos_pisca.size(), 1u);
}

TEST_F(Figuras, EquippingARecolouredGlowingBladeAndLegsThenTakingThemOff) {
  BonecoVesk* b = criar("humanoid", true);
  bool marcadas;
  const size_t desenhadas = superficies(b, &marcadas);
  const size_t braco_antes = arrays(mescla_de(b->_arm_r)).vertex_count();
  b->apply_equipamento(eng::Dict{
      {"right_hand", eng::Dict{{"name", "Spike Blade"}, {"attack", 24}, {"icon_color", "#2266ff"}}},
      {"legs", eng::Dict{{"name", "Teste Legs"}, {"icon_color", "#ff00ff"}}}});
  const auto& braco = arrays(mescla_de(b->_arm_r));
  EXPECT_NE(braco.vertex_count(), braco_antes);
  EXPECT_TRUE(tem_cor(braco, eng::Color::from_hex("#2266ff").lighten(0.25f)));
  EXPECT_TRUE(std::any_of(braco.uv.begin(), braco.uv.end(), [](eng::Vec2 v) { return v.x > 0.5f; }));
  EXPECT_TRUE(tem_cor(arrays(mescla_de(b->_leg_l)), {1, 0, 1}));
  EXPECT_EQ(superficies(b, &marcadas), desenhadas);

  b->flash_white();
  ASSERT_GE(b->_visual_meshes.size(), 7u);
  for (const auto& m : b->_visual_meshes) EXPECT_EQ(m->material_override, BonecoVesk::material_flash());
  b->_process_corpo(1.0f / 60);
  b->_process_corpo(1.0f / 60);
  for (const auto& m : b->_visual_meshes) EXPECT_EQ(m->material_override, BonecoVesk::material_mescla());

  b->apply_equipamento(eng::Dict{});
  EXPECT_FALSE(tem_cor(arrays(mescla_de(b->_leg_l)), {1, 0, 1}));
  EXPECT_TRUE(tem_cor(arrays(mescla_de(b->_leg_l)), b->accent_color));
}

TEST_F(Figuras, FlashSkipsMeshesThatAreGone) {
  BonecoVesk* b = criar("humanoid", true);
  const size_t n = b->_visual_meshes.size();
  // A socket cleared without a new merge leaves a dead handle behind.
  b->_visual_meshes.emplace_back(static_cast<eng::MeshInstance3D*>(b->sock_mao_d->child(0)));
  b->_orig_mats.push_back(nullptr);
  BonecoVesk::_soltar(b->sock_mao_d->child(0));
  tree.process_frame(0.0);
  EXPECT_FALSE(b->_visual_meshes.back().valid());
  b->flash_white();
  b->_process_corpo(0.01f);
  b->_process_corpo(0.01f);
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(b->_visual_meshes[i]->material_override, BonecoVesk::material_mescla());
}
