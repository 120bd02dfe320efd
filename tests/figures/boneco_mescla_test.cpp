// Merging the pieces of each pivot into one mesh, and the flash that repaints them.
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "tests/figures/acesso_teste.h"
#include "tests/figures/boneco_fixture.h"

using namespace boneco_teste;

namespace {

// The reference points into the mesh the node has now, so it must be taken again after a merge
// gives the node another mesh.
const eng::SurfaceArrays& arrays(const eng::MeshInstance3D* m) { return m->mesh()->surface_arrays(0); }

// The match is per channel within 1e-4, by way of perto, and leaves alpha out.
bool tem_cor(const eng::SurfaceArrays& a, eng::Color c) {
  return std::any_of(a.colors.begin(), a.colors.end(), [&](const eng::Color& v) { return perto(v, c); });
}

// Visible meshes under "Rig" and the surfaces they draw.
size_t superficies(BonecoVesk* b, bool* todas_marcadas) {
  size_t n = 0;
  *todas_marcadas = true;
  AcessoTeste::root_rig(*b)->for_each([&](eng::Node* no) {
    auto* m = dynamic_cast<eng::MeshInstance3D*>(no);
    // Merged source pieces stay in the tree but hidden, so only what is really drawn may count.
    if (!m || !m->is_visible_in_tree() || !m->mesh()) return;
    n += m->mesh()->surface_count();
    // A visible mesh with neither mark is a piece that the merge missed and that costs a draw of
    // its own.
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
    // At least 20 source pieces must go into the six merged meshes; a nearly empty figure would
    // meet the limit of nine surfaces without proving anything.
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
  // The head and the arms hang under the body pivot but merge into meshes of their own, so their
  // pieces are left out of the expected count.
  for (auto* p : pecas_sob(AcessoTeste::body_pivot(*b)))
    if (!AcessoTeste::head_pivot(*b)->is_ancestor_of(p) && !AcessoTeste::arm_l(*b)->is_ancestor_of(p) &&
        !AcessoTeste::arm_r(*b)->is_ancestor_of(p))
      esperado += p->mesh()->surface_arrays(0).vertex_count();
  auto* corpo = mescla_de(AcessoTeste::body_pivot(*b));
  ASSERT_NE(corpo, nullptr);
  EXPECT_EQ(arrays(corpo).vertex_count(), esperado);
  // Colour and finish are stored per vertex, so both arrays need exactly one entry for each
  // position.
  EXPECT_EQ(arrays(corpo).colors.size(), esperado);
  EXPECT_EQ(arrays(corpo).uv2.size(), esperado);
  // The knight's mail on "corpo" is merged into the body with its metallic and roughness.
  EXPECT_TRUE(tem_cor(arrays(corpo), {0.68f, 0.72f, 0.78f}));
  // The second texture coordinate carries the finish, metallic in x and roughness in y; the mail
  // is found by its pair 0.65 and 0.36.
  const auto& uv2 = arrays(corpo).uv2;
  EXPECT_TRUE(std::any_of(uv2.begin(), uv2.end(), [](eng::Vec2 v) { return std::abs(v.x - 0.65f) < 1e-6f && std::abs(v.y - 0.36f) < 1e-6f; }));
  // The source pieces are kept for the next merge but must be hidden, or each would be drawn
  // twice.
  for (auto* p : pecas_sob(AcessoTeste::root_rig(*b))) EXPECT_FALSE(p->visible());
}

TEST_F(Figuras, MergedPiecesKeepColourFinishAndGlowPerVertex) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "druid");
  // The staff and the glowing orb on "mao_d" are merged into the right arm before the
  // sleeve and the hand.
  auto pecas = pecas_sob(AcessoTeste::arm_r(*b));
  // In tree order these are the staff, the orb, the sleeve and the hand. The merge has to follow
  // the same order for the walk below to line up.
  ASSERT_EQ(pecas.size(), 4u);
  const auto& a = arrays(mescla_de(AcessoTeste::arm_r(*b)));
  // Start of the current piece within the merged arrays. It moves on by the vertex count of each
  // piece and must end exactly at the total.
  size_t inicio = 0;
  for (size_t i = 0; i < pecas.size(); ++i) {
    SCOPED_TRACE(i);
    const size_t n = pecas[i]->mesh()->surface_arrays(0).vertex_count();
    const auto& m = mat(pecas[i]);
    // Every seventh vertex is enough, as all vertices of such a piece share one material.
    for (size_t v = inicio; v < inicio + n; v += 7) {
      EXPECT_TRUE(perto(a.colors[v], m.albedo));
      // The first texture coordinate serves as the glow flag: x is 1 for a piece whose material
      // emits and 0 otherwise.
      EXPECT_EQ(a.uv[v], eng::Vec2(m.emission_enabled ? 1.0f : 0.0f, 0.0f));
      EXPECT_EQ(a.uv2[v], eng::Vec2(m.metallic, m.roughness));
    }
    inicio += n;
  }
  // Makes sure that the glowing case really occurred among the four pieces.
  EXPECT_TRUE(mat(pecas[1]).emission_enabled);
  EXPECT_EQ(inicio, a.vertex_count());
}

TEST_F(Figuras, NormalsFollowTheInverseTransposeOfTheChestScale) {
  BonecoVesk* b = criatura("humanoid");
  eng::MeshInstance3D* peito = AcessoTeste::pecas_camisa(*b)[0];
  const auto& fonte = peito->mesh()->surface_arrays(0);
  const auto& a = arrays(mescla_de(AcessoTeste::body_pivot(*b)));
  // The chest is the first piece of the body pivot and is scaled (1.1, 1, 0.76).
  const glm::mat3 basis = peito->transform().basis;
  // Normals need the inverse transpose under uneven scale. One with equal x and z must come out
  // with x about 0.69 times z (0.76 / 1.1); the plain basis would give about 1.45 and tilt the
  // light on the chest.
  const glm::mat3 certo = glm::transpose(glm::inverse(basis));
  size_t distintas = 0;
  // The chest is merged first, so its vertex i is also vertex i of the merged mesh and no offset
  // is needed.
  for (size_t i = 0; i < fonte.vertex_count(); ++i) {
    const eng::Vec3 n = glm::normalize(certo * fonte.normals[i]);
    EXPECT_NEAR(glm::dot(a.normals[i], n), 1.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::length(a.normals[i]), 1.0f, 1e-4f);
    // Counts the normals that the plain basis would turn wrong by more than about 2.6 degrees, the
    // angle whose cosine is 0.999.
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
  // Three positions but only two colours: the third vertex has to take the material's colour,
  // white here, without reading past the end of the list.
  s.colors = {{1, 0, 0}, {0, 1, 0}};
  malha->add_surface(s);
  AcessoTeste::add_glb_peca(*b, AcessoTeste::body_pivot(*b), malha, {0, 0, 0}, {0, 0, 0}, 0.35f, 0.4f);
  // The piece was added after the figure was built, so it shows up in the merged mesh only after
  // another merge.
  AcessoTeste::mesclar_tudo(*b);
  const auto& a = arrays(mescla_de(AcessoTeste::body_pivot(*b)));
  // The new piece is the last one under its pivot, so its three vertices are the last three of the
  // merged arrays.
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
  // The second merge must read the source pieces and pass over the meshes made by the first;
  // taking those in would double the counts.
  AcessoTeste::mesclar_tudo(*b);
  std::vector<size_t> depois;
  for (auto* p : b->partes_mescladas) depois.push_back(arrays(p).vertex_count());
  EXPECT_EQ(antes, depois);
  EXPECT_EQ(b->pecas_fonte, fonte);
  int mesclas = 0;
  // The name must match in full, so the merged eyes, named "OlhosMescla", are not counted here.
  b->for_each([&](eng::Node* n) { mesclas += n->name() == "Mescla"; });
  EXPECT_EQ(mesclas, 6);
  EXPECT_EQ(AcessoTeste::olhos_pisca(*b).size(), 1u);
}

TEST_F(Figuras, FiguresMergedAlikeShareTheirMeshesAndEquippingOneLeavesTheOther) {
  BonecoVesk* a = criar("humanoid", true, false, 0, "knight");
  BonecoVesk* b = criar("humanoid", true, false, 0, "knight");
  BonecoVesk* c = criar("humanoid", true, false, 0, "druid");
  ASSERT_EQ(a->partes_mescladas.size(), b->partes_mescladas.size());
  // The meshes are compared by pointer: figures with the same kit must hold the very same mesh,
  // not equal copies.
  for (size_t i = 0; i < a->partes_mescladas.size(); ++i)
    EXPECT_EQ(a->partes_mescladas[i]->mesh(), b->partes_mescladas[i]->mesh()) << i;
  EXPECT_EQ(AcessoTeste::olhos_mescla(*a)->mesh(), AcessoTeste::olhos_mescla(*b)->mesh());
  EXPECT_NE(mescla_de(AcessoTeste::body_pivot(*a))->mesh(), mescla_de(AcessoTeste::body_pivot(*c))->mesh());
  // A new blade is a new mesh for one figure; the other keeps the arm it showed.
  const auto braco = mescla_de(AcessoTeste::arm_r(*b))->mesh();
  const size_t vertices = braco->surface_arrays(0).vertex_count();
  a->apply_equipamento(eng::Dict{{"right_hand", eng::Dict{{"name", "Spike Blade"}, {"attack", 24}}}});
  EXPECT_NE(mescla_de(AcessoTeste::arm_r(*a))->mesh(), braco);
  EXPECT_EQ(mescla_de(AcessoTeste::arm_r(*b))->mesh(), braco);
  // The pointer check alone is not enough. Had the shared mesh been changed in place, the other
  // figure would keep its pointer and still show the new blade.
  EXPECT_EQ(braco->surface_arrays(0).vertex_count(), vertices);
}

TEST_F(Figuras, PivotThatLosesAllPiecesLosesItsMergedMesh) {
  BonecoVesk* b = criatura("humanoid");
  ASSERT_NE(mescla_de(AcessoTeste::arm_l(*b)), nullptr);
  // pecas_sob gathers the pieces into a vector first, so taking them out of the tree does not
  // disturb the loop.
  for (auto* p : pecas_sob(AcessoTeste::arm_l(*b))) AcessoTeste::soltar(p);
  AcessoTeste::mesclar_tudo(*b);
  // The old merged mesh has to go as well, or the arm would still be drawn after its pieces are
  // gone.
  EXPECT_EQ(mescla_de(AcessoTeste::arm_l(*b)), nullptr);
  EXPECT_EQ(b->partes_mescladas.size(), 5u);
  // Legs of a rodent carry nothing, so they never get one.
  BonecoVesk* r = criatura("rodent");
  EXPECT_EQ(mescla_de(AcessoTeste::leg_l(*r)), nullptr);
}

TEST_F(Figuras, EyesMergeIntoOneMeshWithoutShadowAndWithADrawDistance) {
  for (bool celular : {false, true}) {
    // The profile is class state and must be set before the figure is built; the fixture's reset
    // puts it back after the test.
    BonecoVesk::perfil_celular = celular;
    BonecoVesk* b = criar("humanoid", true);
    ASSERT_EQ(AcessoTeste::olhos_pisca(*b).size(), 1u);
    eng::MeshInstance3D* olhos = AcessoTeste::olhos_pisca(*b)[0];
    EXPECT_EQ(olhos->name(), "OlhosMescla");
    EXPECT_EQ(olhos, AcessoTeste::olhos_mescla(*b));
    EXPECT_EQ(olhos->parent(), AcessoTeste::head_pivot(*b));
    EXPECT_EQ(olhos->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
    EXPECT_FLOAT_EQ(olhos->visibility_range_end, celular ? 14.0f : 20.0f);
    EXPECT_EQ(AcessoTeste::olhos_fonte(*b).size(), 4u);
    // Placed at the eyes' centre, with the pieces around it.
    const float s = 0.31f;
    // The centre is the mean height of the four eye pieces, two at 0.59 and two at 0.61 times the
    // scale: 0.6 * 0.31 = 0.186 m.
    EXPECT_NEAR(olhos->position().y, (2 * 0.59f * s + 2 * 0.61f * s) / 4, 1e-5f);
    EXPECT_NEAR(olhos->position().x, 0.01f * s, 1e-5f);
  }
  BonecoVesk* rato = criatura("rodent");
  EXPECT_EQ(AcessoTeste::olhos_fonte(*rato).size(), 2u);
  EXPECT_EQ(AcessoTeste::olhos_pisca(*rato).size(), 1u);
}

TEST_F(Figuras, EquippingARecolouredGlowingBladeAndLegsThenTakingThemOff) {
  BonecoVesk* b = criar("humanoid", true);
  bool marcadas;
  // Surfaces drawn before equipping. Blade and legs are merged into the pivots that carry them, so
  // the number must be the same afterwards.
  const size_t desenhadas = superficies(b, &marcadas);
  const size_t braco_antes = arrays(mescla_de(AcessoTeste::arm_r(*b))).vertex_count();
  b->apply_equipamento(eng::Dict{
      {"right_hand", eng::Dict{{"name", "Spike Blade"}, {"attack", 24}, {"icon_color", "#2266ff"}}},
      {"legs", eng::Dict{{"name", "Teste Legs"}, {"icon_color", "#ff00ff"}}}});
  const auto& braco = arrays(mescla_de(AcessoTeste::arm_r(*b)));
  EXPECT_NE(braco.vertex_count(), braco_antes);
  // The blade takes the icon colour lightened by a quarter, while the legs take theirs unchanged:
  // #ff00ff is (1, 0, 1).
  EXPECT_TRUE(tem_cor(braco, eng::Color::from_hex("#2266ff").lighten(0.25f)));
  EXPECT_TRUE(std::any_of(braco.uv.begin(), braco.uv.end(), [](eng::Vec2 v) { return v.x > 0.5f; }));
  EXPECT_TRUE(tem_cor(arrays(mescla_de(AcessoTeste::leg_l(*b))), {1, 0, 1}));
  EXPECT_EQ(superficies(b, &marcadas), desenhadas);

  b->flash_white();
  ASSERT_GE(AcessoTeste::visual_meshes(*b).size(), 7u);
  for (const auto& m : AcessoTeste::visual_meshes(*b)) EXPECT_EQ(m->material_override, BonecoVesk::material_flash());
  // The flash lasts two updates, after which every mesh must be back on the shared merge material.
  AcessoTeste::process_corpo(*b, 1.0f / 60);
  AcessoTeste::process_corpo(*b, 1.0f / 60);
  for (const auto& m : AcessoTeste::visual_meshes(*b)) EXPECT_EQ(m->material_override, BonecoVesk::material_mescla());

  // An empty dictionary takes everything off, so the legs must go back to the figure's accent
  // colour.
  b->apply_equipamento(eng::Dict{});
  EXPECT_FALSE(tem_cor(arrays(mescla_de(AcessoTeste::leg_l(*b))), {1, 0, 1}));
  EXPECT_TRUE(tem_cor(arrays(mescla_de(AcessoTeste::leg_l(*b))), b->accent_color));
}

TEST_F(Figuras, FlashSkipsMeshesThatAreGone) {
  BonecoVesk* b = criar("humanoid", true);
  const size_t n = AcessoTeste::visual_meshes(*b).size();
  // A socket cleared without a new merge leaves a dead handle behind.
  AcessoTeste::visual_meshes(*b).emplace_back(static_cast<eng::MeshInstance3D*>(b->sock_mao_d->child(0)));
  // orig_mats pairs with visual_meshes by index, so an entry added to one needs an entry in the
  // other.
  AcessoTeste::orig_mats(*b).push_back(nullptr);
  AcessoTeste::soltar(b->sock_mao_d->child(0));
  // The deletion happens in a frame of the tree; only then is the handle dead.
  tree.process_frame(0.0);
  EXPECT_FALSE(AcessoTeste::visual_meshes(*b).back().valid());
  b->flash_white();
  AcessoTeste::process_corpo(*b, 0.01f);
  AcessoTeste::process_corpo(*b, 0.01f);
  // Stops at the count taken before the dead handle was added, since that last entry has no mesh
  // to look at.
  for (size_t i = 0; i < n; ++i)
    EXPECT_EQ(AcessoTeste::visual_meshes(*b)[i]->material_override, BonecoVesk::material_mescla());
}
