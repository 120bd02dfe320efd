/*
 * Checks the shared mesh and material builders of a DesenhoVesk, reached through AcessoTeste:
 * primitive shapes, cached materials and two ways of joining parts into one mesh. Materials are
 * compared as pointers, so equality means that a repeated request got the same object, and the key
 * strings show how coarsely a request is rounded. The two joining paths differ: one keeps a
 * surface and a material per part, the other bakes colours into the vertices of one surface. The
 * last tests cover the helpers that complete and count surface arrays.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "src/models/parte_malha.h"
#include "tests/scenery/cena_fixture.h"

using namespace cena_teste;

namespace {

using KitTeste = CenaTeste;

// The phone rows expect integer halving with a lower limit: 12 x 7 becomes 6 x 3, but 6 x 3
// becomes 5 x 3 instead of 3 x 1, and a cylinder of 4 segments stays at 4.
TEST_F(KitTeste, PhoneProfileHalvesCylindersAndSpheresOnly) {
  struct Caso {
    bool celular;
    int cyl_pedido, cyl_segs;
    int esf_segs_pedido, esf_aneis_pedido, esf_segs, esf_aneis;
  };
  const Caso casos[] = {
      {false, 10, 10, 12, 7, 12, 7},
      {true, 10, 5, 12, 7, 6, 3},
      {true, 4, 4, 6, 3, 5, 3},
  };
  for (const Caso& c : casos) {
    // The profile changes while the same drawer stays in use. The first two rows request identical
    // shapes and expect different ones, so a shape stored by its requested counts alone would fail
    // the second row.
    mapa.perfil.celular = c.celular;
    EXPECT_EQ(AcessoTeste::cyl(desenho, 0.2f, 0.2f, 1.0f, c.cyl_pedido)->radial_segments(), c.cyl_segs);
    auto esf = AcessoTeste::sphere(desenho, 0.5f, c.esf_segs_pedido, c.esf_aneis_pedido);
    EXPECT_EQ(esf->radial_segments(), c.esf_segs);
    EXPECT_EQ(esf->rings(), c.esf_aneis);
    EXPECT_FLOAT_EQ(esf->height(), 1.0f);
    auto toro = AcessoTeste::torus(desenho, 0.1f, 0.3f);
    EXPECT_EQ(toro->rings(), 14);
    EXPECT_EQ(toro->ring_segments(), 8);
    EXPECT_EQ(AcessoTeste::box(desenho, 1, 2, 3)->size(), eng::Vec3(1, 2, 3));
  }
}

TEST_F(KitTeste, FlatMaterialsAreSharedByRoundedColour) {
  // Keys hold eight bits per channel: 0.5 * 255 = 127.5 and 0.501 * 255 = 127.755 both round to
  // 128, hex 80, while 0.52 * 255 = 132.6 rounds to 133 and gets a material of its own.
  auto a = AcessoTeste::flat_mat(desenho, {0.5f, 0.5f, 0.5f});
  auto b = AcessoTeste::flat_mat(desenho, {0.501f, 0.5f, 0.5f});
  auto c = AcessoTeste::flat_mat(desenho, {0.52f, 0.5f, 0.5f});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_TRUE(AcessoTeste::mat_cache(desenho).count("f:808080"));
  EXPECT_EQ(AcessoTeste::flat_cor(desenho).at(a.get()), eng::Color(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(a->roughness, 0.62f);
  EXPECT_TRUE(a->rim_enabled);
  EXPECT_FLOAT_EQ(a->rim, 0.18f);
  EXPECT_FLOAT_EQ(a->rim_tint, 0.35f);
}

TEST_F(KitTeste, GlowMaterialsKeyEnergyToOneDecimalAndStayOutOfFlatColours) {
  eng::Color c(1.0f, 0.6f, 0.2f);
  auto a = AcessoTeste::glow_mat(desenho, c, 2.2f);
  // An energy of 2.24 is written as 2.2 and finds the first entry, while 2.3 does not. In the key,
  // 0.6 * 255 = 153 is hex 99 and 0.2 * 255 = 51 is hex 33.
  EXPECT_EQ(AcessoTeste::glow_mat(desenho, c, 2.24f), a);
  EXPECT_NE(AcessoTeste::glow_mat(desenho, c, 2.3f), a);
  EXPECT_TRUE(AcessoTeste::mat_cache(desenho).count("g:ff9933:2.2"));
  EXPECT_FALSE(AcessoTeste::flat_cor(desenho).count(a.get()));
  EXPECT_TRUE(a->emission_enabled);
  EXPECT_FLOAT_EQ(a->emission_energy, 2.2f);
  EXPECT_FALSE(a->rim_enabled);
}

TEST_F(KitTeste, VertexColourMaterialsAndTheSeeThroughWindow) {
  auto plain = AcessoTeste::flat_vc_mat(desenho, false);
  auto wall = AcessoTeste::flat_vc_mat(desenho, true);
  EXPECT_NE(plain, wall);
  EXPECT_EQ(AcessoTeste::flat_vc_mat(desenho, true), wall);
  EXPECT_TRUE(plain->vertex_color_use_as_albedo && plain->vertex_color_is_srgb);
  EXPECT_EQ(plain->distance_fade, eng::StandardMaterial3D::DistanceFade::Disabled);
  // The wall material was requested twice by now but is listed once: it is registered when made,
  // not on each request.
  ASSERT_EQ(desenho.materiais_parede.size(), 1u);
  EXPECT_EQ(desenho.materiais_parede[0], wall);
  EXPECT_EQ(wall->distance_fade, eng::StandardMaterial3D::DistanceFade::PixelDither);
  EXPECT_FLOAT_EQ(wall->distance_fade_min, 0.0f);
  EXPECT_FLOAT_EQ(wall->distance_fade_max, 0.05f);

  // A second drawer is needed because the first has already cached its wall material. The fade
  // start must be set before the first request; the window then runs from 1.5 to 2.7, a width of
  // 1.2.
  DesenhoVesk depois(mapa);
  AcessoTeste::fade_ate(depois) = 1.5f;
  auto tarde = AcessoTeste::flat_vc_mat(depois, true);
  EXPECT_FLOAT_EQ(tarde->distance_fade_min, 1.5f);
  EXPECT_FLOAT_EQ(tarde->distance_fade_max, 2.7f);
}

TEST_F(KitTeste, CompoundMeshKeepsOneSurfacePerPartAndPlacesThem) {
  auto mat = AcessoTeste::flat_mat(desenho, {0.3f, 0.3f, 0.3f});
  auto duas = std::make_shared<eng::ArrayMesh>();
  duas->add_surface(AcessoTeste::box(desenho, 1, 1, 1)->surface_arrays(0));
  duas->add_surface(AcessoTeste::box(desenho, 5, 5, 5)->surface_arrays(0));
  // This part gives both a position and a height of 5. The checks below expect its centre at y =
  // 0, so the position wins and the separate height counts only when no position is given.
  ParteMalha com_ambos{AcessoTeste::box(desenho, 1, 1, 1), eng::Vec3(2, 0, 0), 5.0f, std::nullopt, mat};
  ParteMalha sem_nada{AcessoTeste::box(desenho, 1, 1, 1), std::nullopt, 0.0f, std::nullopt, mat};
  ParteMalha so_y{duas, std::nullopt, 3.0f, std::nullopt, mat};
  // A quarter turn about z swaps the x and y extents, so the 2 x 1 x 1 box ends up 1 x 2 x 1.
  glm::mat3 giro = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1}));
  ParteMalha girada{AcessoTeste::box(desenho, 2, 1, 1), eng::Vec3(0, 0, 0), 0.0f, giro, nullptr};
  auto m = AcessoTeste::build_compound_mesh(desenho, {com_ambos, sem_nada, so_y, girada});

  ASSERT_EQ(m->surface_count(), 4u);
  EXPECT_EQ(m->surface_material(0), mat);
  EXPECT_EQ(m->surface_material(1), mat);
  EXPECT_EQ(m->surface_material(3), nullptr);
  EXPECT_NEAR(m->surface_arrays(0).aabb().center().x, 2.0f, 1e-5);
  EXPECT_NEAR(m->surface_arrays(0).aabb().center().y, 0.0f, 1e-5);
  EXPECT_NEAR(glm::length(m->surface_arrays(1).aabb().center()), 0.0f, 1e-5);
  // Only the first surface of a part's mesh is taken: a unit box raised by 3.
  EXPECT_NEAR(m->surface_arrays(2).aabb().size.x, 1.0f, 1e-5);
  EXPECT_NEAR(m->surface_arrays(2).aabb().center().y, 3.0f, 1e-5);
  // The turned box stands up, and its normals turned with it.
  const eng::SurfaceArrays& g = m->surface_arrays(3);
  EXPECT_NEAR(g.aabb().size.y, 2.0f, 1e-5);
  for (size_t i = 0; i < g.positions.size(); ++i) {
    // Comparing by index relies on the builder keeping the vertex order of the source box.
    eng::Vec3 esperada = giro * AcessoTeste::box(desenho, 2, 1, 1)->surface_arrays(0).normals[i];
    EXPECT_NEAR(glm::distance(g.normals[i], esperada), 0.0f, 1e-5);
  }
}

TEST_F(KitTeste, ColouredBuilderFusesPartsIntoOneIndexedSurface) {
  // Radius 1 squashed to half height and centred at y = 2 puts the top at 2 + 0.5 = 2.5, the value
  // checked at the end.
  ParteColorida bola{AcessoTeste::sphere(desenho, 1.0f, 10, 6), eng::Color(0.2f, 0.4f, 0.6f, 1.0f),
                     eng::Vec3(0, 2, 0), eng::Vec3(1.0f, 0.5f, 1.0f), std::nullopt};
  ParteColorida caixa{AcessoTeste::box(desenho, 1, 1, 1), eng::Color(0.9f, 0.1f, 0.1f, 0.0f),
                      eng::Vec3(3, 0, 0), eng::Vec3(1.0f), std::nullopt};
  auto m = AcessoTeste::malha_colorida(desenho, {bola, caixa});
  ASSERT_EQ(m->surface_count(), 1u);
  EXPECT_EQ(m->surface_material(0), nullptr);
  const eng::SurfaceArrays& a = m->surface_arrays(0);
  EXPECT_FALSE(a.indices.empty());
  size_t tris_fonte = bola.m->surface_arrays(0).triangle_count() + 12;
  EXPECT_EQ(a.triangle_count(), tris_fonte);
  int bola_vertices = 0;
  for (size_t i = 0; i < a.positions.size(); ++i) {
    // The sphere reaches x = 1 and the box begins at x = 2.5, so x = 2 separates their vertices
    // without relying on the order of the parts.
    if (a.positions[i].x > 2.0f) {
      EXPECT_EQ(a.colors[i], caixa.cor);
      continue;
    }
    ++bola_vertices;
    EXPECT_EQ(a.colors[i], bola.cor);
    // A flattened sphere keeps normals perpendicular to its surface: along (x, 4y, z).
    eng::Vec3 q = a.positions[i] - bola.pos;
    // For example q = (0.8, 0.3, 0) lies on the squashed sphere, and its true normal runs along
    // (0.8, 1.2, 0). Scaling the normal like the positions would give (0.8, 0.3, 0), with a dot
    // product near 0.81, far below the limit.
    eng::Vec3 gradiente = glm::normalize(eng::Vec3(q.x, 4.0f * q.y, q.z));
    EXPECT_GT(glm::dot(glm::normalize(a.normals[i]), gradiente), 0.999f);
  }
  EXPECT_GT(bola_vertices, 0);
  EXPECT_NEAR(a.aabb().end().y, 2.5f, 1e-4);
}

TEST_F(KitTeste, SurfaceArraysFillMissingArraysAndAreCached) {
  auto m = std::make_shared<eng::ArrayMesh>();
  eng::SurfaceArrays nua;
  nua.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  m->add_surface(nua);
  const eng::SurfaceArrays& a = AcessoTeste::surf_arrays(desenho, *m, 0);
  ASSERT_EQ(a.normals.size(), 3u);
  for (const auto& n : a.normals) EXPECT_EQ(n, eng::Vec3(0, 1, 0));
  EXPECT_EQ(a.uv.size(), 3u);
  // A surface without indices gets the plain sequence 0 to n - 1, so readers can treat it as
  // indexed. Missing colours stay empty.
  EXPECT_EQ(a.indices, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(a.colors.empty());
  EXPECT_EQ(&AcessoTeste::surf_arrays(desenho, *m, 0), &a);
}

TEST_F(KitTeste, SurfaceTrianglesCountOnlyArrayMeshes) {
  auto caixa = AcessoTeste::box(desenho, 1, 1, 1);
  // A box primitive counts as zero although its arrays hold 36 indices; the same arrays inside an
  // ArrayMesh count as 36 / 3 = 12.
  EXPECT_EQ(AcessoTeste::surf_tris(*caixa, 0), 0u);
  auto m = std::make_shared<eng::ArrayMesh>();
  m->add_surface(caixa->surface_arrays(0));
  ASSERT_EQ(caixa->surface_arrays(0).indices.size(), 36u);
  EXPECT_EQ(AcessoTeste::surf_tris(*m, 0), 12u);
  eng::SurfaceArrays solta;
  solta.positions.resize(9);
  m->add_surface(solta);
  // Without indices the count comes from the positions: 9 / 3 = 3.
  EXPECT_EQ(AcessoTeste::surf_tris(*m, 1), 3u);
}

}  // namespace
