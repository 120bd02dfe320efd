/*
 * Checks trees and small plants: which form, turn, size and tint a position gets, how their meshes
 * are built, and which materials they share. Position-based choices are pure functions, so the
 * tests compare fixed worked values. Tree meshes hold a contact shadow in surface 0 and trunk and
 * crown together in surface 1, with the vertex alpha telling the two apart. Light plants are a
 * single surface under a wind shader. The last tests cover the map queries for shores and for the
 * ground that is effectively seen on a tile.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "src/models/sombra_contato.h"
#include "tests/scenery/cena_fixture.h"

using namespace cena_teste;

namespace {

using VegetacaoTeste = CenaTeste;

// Recovers the turn about y from the transformed x axis, which is (cos, 0, -sin) times a scale;
// the scale cancels inside atan2. Negative results are moved up by a full circle, so -35 is
// reported as 325.
float yaw_graus(const eng::Transform3D& t) {
  float g = std::atan2(-t.basis[0].z, t.basis[0].x) * 180.0f / 3.14159265f;
  return g < 0.0f ? g + 360.0f : g;
}

TEST(VegetacaoHashTeste, TreeFormsByPositionAndSpecies) {
  EXPECT_EQ(DesenhoVesk::forma_arvore(32127, 32143), 3);
  EXPECT_EQ(DesenhoVesk::forma_arvore(32100, 32200), 2);
  EXPECT_EQ(DesenhoVesk::forma_arvore(32097, 32219), 0);
  // This item fixes its own form: both positions give 8, although the first would otherwise give
  // 3. An item without a fixed form, like 1 below, falls back to the position.
  EXPECT_EQ(DesenhoVesk::forma_arvore_item(5396, 32127, 32143), 8);
  EXPECT_EQ(DesenhoVesk::forma_arvore_item(5396, 1, 2), 8);
  EXPECT_EQ(DesenhoVesk::forma_arvore_item(2707, 32127, 32143), 0);
  EXPECT_EQ(DesenhoVesk::forma_arvore_item(1, 32100, 32200), 2);
}

TEST(VegetacaoHashTeste, TreeTransformWorkedValues) {
  struct Caso {
    eng::Vec3 p;
    float yaw, horizontal, vertical, arbusto;
  };
  // The first two rows differ by 0.4 in x and expect the same result, so the position is rounded
  // to a tile before hashing. A negative last value skips the bush check.
  const Caso casos[] = {
      {{1, 0, 0}, 140, 1.2106f, 1.15007f, 1.1962f},
      {{0.6f, 0, 0}, 140, 1.2106f, 1.15007f, 1.1962f},
      {{30, 2.4f, -76}, 325, 1.1308f, 1.277804f, -1.0f},
  };
  for (const Caso& c : casos) {
    eng::Transform3D t = DesenhoVesk::_transform_arvore(c.p, false);
    EXPECT_NEAR(yaw_graus(t), c.yaw, 1e-3);
    EXPECT_NEAR(t.get_scale().x, c.horizontal, 1e-5);
    EXPECT_NEAR(t.get_scale().z, c.horizontal, 1e-5);
    EXPECT_NEAR(t.get_scale().y, c.vertical, 1e-5);
    // The rounding is for the hash alone; the plant stays exactly where it was asked for.
    EXPECT_EQ(t.origin, c.p);
    if (c.arbusto > 0) {
      eng::Transform3D b = DesenhoVesk::_transform_arvore(c.p, true);
      EXPECT_NEAR(b.get_scale().x, c.arbusto, 1e-5);
      // A bush scales by one factor in both directions, while a tree has separate horizontal and
      // vertical factors. The turn is the same for both.
      EXPECT_NEAR(b.get_scale().y, c.arbusto, 1e-5);
      EXPECT_NEAR(yaw_graus(b), c.yaw, 1e-3);
    }
  }
  // A positive yaw turns east toward north.
  eng::Transform3D t = DesenhoVesk::_transform_arvore({1, 0, 0}, true);
  EXPECT_LT(t.basis[0].z, 0.0f);
}

TEST(VegetacaoHashTeste, TreeTintWorkedValues) {
  // The first argument scales all three channels, and the second shifts red up and blue down. With
  // 1.0966 and 0.74 the result is about (1.1940, 1.0966, 0.9505); a negative second argument, as
  // in the other case, turns the tint towards blue.
  auto tinta = [](float l, float w) {
    return eng::Color((1.0f + 0.12f * w) * l, l, (1.0f - 0.18f * w) * l, 1.0f);
  };
  struct Caso {
    eng::Vec3 p;
    eng::Color esperado;
  };
  for (const Caso& c : {Caso{{1, 0, 0}, tinta(1.0966f, 0.74f)}, Caso{{30, 0, -76}, tinta(0.99f, -0.22f)}}) {
    eng::Color t = DesenhoVesk::_tom_arvore(c.p);
    EXPECT_NEAR(t.r, c.esperado.r, 1e-5);
    EXPECT_NEAR(t.g, c.esperado.g, 1e-5);
    EXPECT_NEAR(t.b, c.esperado.b, 1e-5);
    EXPECT_EQ(t.a, 1.0f);
  }
}

TEST(VegetacaoHashTeste, FixedNoiseOfThePlants) {
  EXPECT_NEAR(AcessoTeste::ruido(0, 1), 0.1829, 1e-4);
  EXPECT_NEAR(AcessoTeste::ruido(1, 1), 0.7401, 1e-4);
  // Negative inputs are included because a remainder that keeps the sign would fall below 0 there.
  for (int k = -5; k < 40; ++k) {
    double v = AcessoTeste::ruido(k, 7);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
}

TEST_F(VegetacaoTeste, TreeMeshesAreAShadowAndOneCanopySurface) {
  // (form, foot, top, reach east): the tops are sphere poles and cone tips, exact; the reach
  // is bounded by the widest piece, met exactly by a shadow plane or within the facets.
  struct Caso {
    int forma;
    float pe, topo, alcance;
  };
  const Caso casos[] = {{0, 0.0f, 2.28f, 0.68f}, {1, 0.0f, 2.605f, 0.68f}, {2, 0.0f, 1.75f, 0.92f},
                        {3, 0.0f, 2.69f, 0.5f},  {4, 0.0f, 2.2f, 0.6f},    {5, 0.0f, 2.16f, 0.7f},
                        {6, 0.0f, 2.16f, 0.7f},  {7, 0.0f, 1.724f, 0.8f},  {8, -0.02f, 1.8f, 0.7f}};
  for (const Caso& c : casos) {
    auto m = AcessoTeste::malha_arvore(desenho, c.forma);
    ASSERT_EQ(m->surface_count(), 2u);
    EXPECT_EQ(m->surface_material(0), SombraContato::material());
    EXPECT_EQ(m->surface_material(1), AcessoTeste::copa_material(desenho, false));
    eng::AABB box = m->surface_arrays(1).aabb();
    EXPECT_NEAR(box.position.y, c.pe, 1e-4) << c.forma;
    EXPECT_NEAR(box.end().y, c.topo, 1e-4) << c.forma;
    EXPECT_LE(m->get_aabb().end().x, c.alcance + 1e-4) << c.forma;
    // The lower limit of 93 percent allows for facets: a coarse sphere need not have a vertex
    // pointing exactly east.
    EXPECT_GE(m->get_aabb().end().x, 0.93f * c.alcance) << c.forma;
    // Trunk vertices carry leaf flag 0, crown vertices 1, and crowns sit above the trunk base.
    const eng::SurfaceArrays& s = m->surface_arrays(1);
    int tronco = 0, copa = 0;
    for (size_t i = 0; i < s.colors.size(); ++i) {
      if (s.colors[i].a == 0.0f) ++tronco;
      if (s.colors[i].a == 1.0f) {
        ++copa;
        EXPECT_GT(s.positions[i].y, 0.2f);
      }
    }
    EXPECT_GT(tronco, 0);
    EXPECT_GT(copa, 0);
    // The flag is either 0 or 1 on every vertex. An in-between value would be counted in neither
    // group and make this sum too small.
    EXPECT_EQ(tronco + copa, int(s.colors.size()));
  }
  // Any other form is the slender column.
  EXPECT_EQ(AcessoTeste::malha_arvore(desenho, 11)->surface_arrays(1).positions,
            AcessoTeste::malha_arvore(desenho, 3)->surface_arrays(1).positions);
  // The shadow reaches 0.82 to each side, less than the 0.92 reach of form 2, so there the crown
  // sets the width.
  EXPECT_NEAR(AcessoTeste::malha_arvore(desenho, 2)->surface_arrays(0).aabb().size.x, 1.64f, 1e-5);
}

TEST_F(VegetacaoTeste, TreeColoursStaySrgbForTheCanopyShaderToConvert) {
  // Searches surface 1, because surface 0 is the shadow. Alpha is part of the comparison, so a
  // crown colour found on a trunk vertex would not match.
  auto tem = [](const eng::Mesh& m, eng::Color c) {
    for (const eng::Color& v : m.surface_arrays(1).colors)
      if (glm::distance(eng::Vec4(v.r, v.g, v.b, v.a), eng::Vec4(c.r, c.g, c.b, c.a)) < 1e-5f)
        return true;
    return false;
  };
  // Crowns carry the leaf flag 1, trunks 0; the red and the yellow autumn trees differ only
  // in their crowns.
  auto vermelha = AcessoTeste::malha_arvore(desenho, 5), amarela = AcessoTeste::malha_arvore(desenho, 6);
  // The colours are compared as written, without conversion. Converting them while building as
  // well would darken the trees twice.
  EXPECT_TRUE(tem(*vermelha, {0.7f, 0.16f, 0.1f, 1.0f}));
  EXPECT_TRUE(tem(*vermelha, {0.8f, 0.24f, 0.12f, 1.0f}));
  EXPECT_TRUE(tem(*amarela, {0.86f, 0.68f, 0.14f, 1.0f}));
  EXPECT_FALSE(tem(*amarela, {0.7f, 0.16f, 0.1f, 1.0f}));
  for (const auto& m : {vermelha, amarela}) EXPECT_TRUE(tem(*m, {0.34f, 0.22f, 0.13f, 0.0f}));
  EXPECT_EQ(vermelha->surface_arrays(1).positions, amarela->surface_arrays(1).positions);
}

TEST_F(VegetacaoTeste, PhoneProfileCoarsensTreesAndThinsPlants) {
  // Form 0 has two cylinders (10 segments, one ring: 40 side and 20 cap triangles) and four
  // 12 x 7 spheres (144); on phones 5-segment cylinders (30) and 6 x 3 spheres (24).
  EXPECT_EQ(AcessoTeste::malha_arvore(desenho, 0)->surface_arrays(1).triangle_count(), 2u * 60 + 4u * 144);
  // Each wheat strand is a stalk and an ear, both open four-sided cones.
  const size_t lamina = AcessoTeste::haste(desenho, 0.1f, 0.1f, 0.5f, 0.02f, {1, 1, 1}).m->triangle_count();
  EXPECT_GE(lamina, 4u);
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "trigo")->triangle_count(), 8u * 2 * lamina);
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "capim_seco")->triangle_count(), 9u * lamina);
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "folhagem")->triangle_count(), 8u * lamina);
  // The same drawer has just built these meshes in full detail. They must come out coarser now, so
  // the profile has to matter on each request and not just on the first.
  mapa.perfil.celular = true;
  EXPECT_EQ(AcessoTeste::malha_arvore(desenho, 0)->surface_arrays(1).triangle_count(), 2u * 30 + 4u * 24);
  // The blade count drops from 8 strands to 6, but a blade keeps its triangles: with four sides it
  // is already at the lower limit.
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "trigo")->triangle_count(), 6u * 2 * lamina);
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "capim_seco")->triangle_count(), 6u * lamina);
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "folhagem")->triangle_count(), 6u * lamina);
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "folhas_chao")->triangle_count(), 5u * 2);
}

TEST_F(VegetacaoTeste, LightPlantsStayInsideTheirTile) {
  for (const char* chave : {"trigo", "flor", "flor#2", "planta_brejo", "folhagem", "capim_seco",
                            "folhas_chao", "cogumelo"}) {
    auto m = AcessoTeste::malha_planta_leve(desenho, chave);
    ASSERT_EQ(m->surface_count(), 1u) << chave;
    // The cast is checked once here; the unchecked casts further down rely on the material being a
    // shader material.
    auto mat = std::dynamic_pointer_cast<eng::ShaderMaterial>(m->surface_material(0));
    ASSERT_TRUE(mat) << chave;
    EXPECT_TRUE(mat->get_parameter_or<bool>("usar_cor", false));
    EXPECT_FLOAT_EQ(mat->get_parameter_or<float>("base_y", -1.0f), 0.0f);
    eng::AABB box = m->get_aabb();
    EXPECT_LE(box.size.x, 1.2f) << chave;
    EXPECT_LE(box.size.z, 1.2f) << chave;
    EXPECT_LE(box.end().y, 1.3f) << chave;
    EXPECT_GE(box.position.y, -0.08f) << chave;  // leaning blades dip their foot a little
    // A plain box has 12 triangles, so a larger count shows that the key was recognised.
    EXPECT_GT(m->triangle_count(), 12u) << chave;  // never the generic box
  }
  // Fallen leaves and mushrooms use the same wind shader with a strength of 0, so they stand still
  // without a material type of their own.
  for (const char* parado : {"folhas_chao", "cogumelo"}) {
    auto mat = std::static_pointer_cast<eng::ShaderMaterial>(AcessoTeste::malha_planta_leve(desenho, parado)->surface_material(0));
    EXPECT_FLOAT_EQ(mat->get_parameter_or<float>("forca", -1.0f), 0.0f);
  }
  auto trigo = std::static_pointer_cast<eng::ShaderMaterial>(AcessoTeste::malha_planta_leve(desenho, "trigo")->surface_material(0));
  EXPECT_FLOAT_EQ(trigo->get_parameter_or<float>("forca", -1.0f), 0.1f);
  EXPECT_FLOAT_EQ(trigo->get_parameter_or<float>("topo_y", -1.0f), 0.7f);
}

TEST_F(VegetacaoTeste, FlowerToneIsClampedAndColoursAreLinear) {
  auto tem_cor = [](const eng::Mesh& m, eng::Color c) {
    for (const eng::Color& v : m.surface_arrays(0).colors)
      if (std::abs(v.r - c.r) < 1e-5f && std::abs(v.g - c.g) < 1e-5f && std::abs(v.b - c.b) < 1e-5f)
        return true;
    return false;
  };
  // Plant colours are converted to linear before they are stored, unlike the tree colours, so the
  // expected values need the same conversion.
  const eng::Color laranja = eng::Color(0.95f, 0.36f, 0.16f).srgb_to_linear();
  const eng::Color branco = eng::Color(0.96f, 0.96f, 0.9f).srgb_to_linear();
  EXPECT_TRUE(tem_cor(*AcessoTeste::malha_planta_leve(desenho, "flor#9"), laranja));
  EXPECT_FALSE(tem_cor(*AcessoTeste::malha_planta_leve(desenho, "flor#9"), branco));
  EXPECT_TRUE(tem_cor(*AcessoTeste::malha_planta_leve(desenho, "flor"), branco));
  // Tone 9 lies beyond the last one and must give the colours of tone 4. Without a tone the flower
  // is white.
  EXPECT_EQ(AcessoTeste::malha_planta_leve(desenho, "flor#4")->surface_arrays(0).colors,
            AcessoTeste::malha_planta_leve(desenho, "flor#9")->surface_arrays(0).colors);
}

TEST_F(VegetacaoTeste, BladesLeanOutwardFromTheirFoot) {
  // The foot is at (0.3, 0), so outward means towards +x. Leaning by 0.2 moves the tip by 0.5 *
  // sin(0.2), about 0.099, to x = 0.399, and lowers it to about 0.49.
  ParteColorida reta = AcessoTeste::haste(desenho, 0.3f, 0.0f, 0.5f, 0.02f, {0.5f, 0.5f, 0.5f});
  ParteColorida torta = AcessoTeste::haste(desenho, 0.3f, 0.0f, 0.5f, 0.02f, {0.5f, 0.5f, 0.5f}, 0.2f);
  auto m_reta = AcessoTeste::malha_colorida(desenho, {reta});
  auto m_torta = AcessoTeste::malha_colorida(desenho, {torta});
  EXPECT_NEAR(m_reta->get_aabb().end().y, 0.5f, 1e-5);
  EXPECT_NEAR(m_reta->get_aabb().center().x, 0.3f, 1e-5);
  EXPECT_NEAR(m_torta->get_aabb().end().x, 0.3f + 0.5f * std::sin(0.2f), 0.002f);
  EXPECT_LT(m_torta->get_aabb().end().y, 0.5f);
  // The foot stays on the ground at its place.
  EXPECT_NEAR(m_torta->get_aabb().position.y, 0.0f, 0.01f);
  EXPECT_EQ(reta.cor, eng::Color(0.5f, 0.5f, 0.5f).srgb_to_linear());
  // No inner rings and no bottom cap keep a blade down to few triangles.
  EXPECT_EQ(std::static_pointer_cast<eng::CylinderMesh>(reta.m)->rings(), 0);
  EXPECT_FALSE(std::static_pointer_cast<eng::CylinderMesh>(reta.m)->cap_bottom());
}

TEST_F(VegetacaoTeste, CanopyAndWindMaterialsAreShared) {
  auto arvore = AcessoTeste::copa_material(desenho, false);
  auto arbusto = AcessoTeste::copa_material(desenho, true);
  EXPECT_EQ(AcessoTeste::copa_material(desenho, false), arvore);
  EXPECT_EQ(AcessoTeste::mat_cache(desenho).at("copa:arvore"), arvore);
  EXPECT_EQ(AcessoTeste::mat_cache(desenho).at("copa:arbusto"), arbusto);
  // The two canopy materials differ in their parameters but use one shader, which is also cached
  // under a key of its own.
  EXPECT_EQ(arvore->shader(), arbusto->shader());
  EXPECT_EQ(std::static_pointer_cast<eng::ShaderMaterial>(AcessoTeste::mat_cache(desenho).at("copa:shader"))->shader(),
            arvore->shader());
  EXPECT_FLOAT_EQ(arvore->get_parameter_or<float>("raio", -1.0f), DesenhoVesk::COPA_RAIO);
  // The initial camera position lies far below the world, so no canopy is near it until a real
  // position is set.
  EXPECT_EQ(arvore->get_parameter_or<eng::Vec3>("camera", {}), eng::Vec3(0, -900, 0));
  // Bushes get a radius of 0, in contrast to the trees above.
  EXPECT_FLOAT_EQ(arbusto->get_parameter_or<float>("raio", -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(arbusto->get_parameter_or<float>("topo_y", -1.0f), 0.6f);

  auto tufo = AcessoTeste::vento_mat(desenho, {1, 1, 1}, 0.06f, 0.0f, 0.38f, true);
  EXPECT_EQ(AcessoTeste::vento_mat(desenho, {1, 1, 1}, 0.06f, 0.0f, 0.38f, true), tufo);
  // The key joins the colour, three numbers with two decimals and the flag. Values that differ
  // just in the third decimal would therefore share a material.
  EXPECT_EQ(AcessoTeste::mat_cache(desenho).at("v:ffffff:0.06:0.00:0.38:true"), tufo);
  auto vaso = AcessoTeste::vento_mat(desenho, {0.2f, 0.5f, 0.2f}, 0.03f, 0.3f, 0.8f);
  EXPECT_NE(vaso, tufo);
  EXPECT_EQ(vaso->shader(), tufo->shader());
  EXPECT_FALSE(vaso->get_parameter_or<bool>("usar_cor", true));
}

TEST_F(VegetacaoTeste, LightPlantKeys) {
  for (const char* k : {"trigo", "flor", "flor#3", "cogumelo", "folhas_chao"})
    EXPECT_TRUE(AcessoTeste::eh_planta_leve(k)) << k;
  // A name must match fully or be followed by a # and a variant: flores merely begins like flor,
  // and flor:3 uses another separator.
  for (const char* k : {"flores", "tree#2", "tufo", "", "flor:3"})
    EXPECT_FALSE(AcessoTeste::eh_planta_leve(k)) << k;
}

TEST_F(VegetacaoTeste, ShoreTestLooksAtTheFourSides) {
  // Water at (10, 10); land is placed around it case by case.
  struct Caso {
    eng::Vec2i vizinho;
    int64_t chao;
    bool costa;
  };
  // Lava and rock count as land here. Diagonal neighbours, water and ground without a material do
  // not make a shore.
  const Caso casos[] = {{{11, 10}, GRAMA, true}, {{9, 10}, AREIA, true},  {{10, 11}, LAVA, true},
                        {{10, 9}, ROCHA, true},  {{11, 11}, GRAMA, false}, {{11, 10}, AGUA, false},
                        {{11, 10}, SEM_MATERIAL, false}};
  for (const Caso& c : casos) {
    // Each case needs its own map, as a neighbour placed by an earlier row would still be there.
    // The tables are filled before the drawer is built and the tiles are placed.
    MapaVesk m;
    definir_tabelas(m);
    DesenhoVesk d(m);
    por(m, 10, 10, 7, AGUA);
    por(m, c.vizinho.x, c.vizinho.y, 7, c.chao);
    EXPECT_EQ(d.na_costa(10, 10, 7), c.costa) << c.vizinho.x << "," << c.vizinho.y;
  }
  // Surrounded by missing tiles: no shore.
  por(mapa, 10, 10, 7, AGUA);
  EXPECT_FALSE(desenho.na_costa(10, 10, 7));
  // A land tile on another floor does not count.
  por(mapa, 11, 10, 8, GRAMA);
  EXPECT_FALSE(desenho.na_costa(10, 10, 7));
}

TEST_F(VegetacaoTeste, EffectiveGround) {
  // The overlay replaces empty ground and water but not grass. On the third tile it comes after a
  // tree in the item list, so the search must go past the first item.
  por(mapa, 1, 1, 7, 0, {AREIA_POR_CIMA});
  por(mapa, 2, 1, 7, GRAMA, {AREIA_POR_CIMA});
  por(mapa, 3, 1, 7, AGUA, {ARVORE, AREIA_POR_CIMA});
  // A ground without a material and an unknown id both read as dirt. An empty name is kept for a
  // ground of 0 without an overlay and for a tile that does not exist, such as (8, 1).
  por(mapa, 4, 1, 7, SEM_MATERIAL);
  por(mapa, 5, 1, 7, 999);
  por(mapa, 6, 1, 7, 0);
  por(mapa, 7, 1, 7, ESCADA_PEDRA);
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 1, 1, 7), "sand");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 2, 1, 7), "grass");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 3, 1, 7), "sand");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 4, 1, 7), "dirt");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 5, 1, 7), "dirt");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 6, 1, 7), "");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 7, 1, 7), "stone");
  EXPECT_EQ(AcessoTeste::chao_efetivo(desenho, 8, 1, 7), "");
}

}  // namespace
