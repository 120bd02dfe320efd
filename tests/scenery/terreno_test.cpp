/*
 * Checks the terrain: the noise behind its textures, the per-chunk layer map that the ground
 * shader reads, the textured materials and the ground tile meshes. The fixture lays out one row of
 * tiles with a different ground in nearly every place, and the layer map is read back texel by
 * texel. Chunk materials share one texture array, one noise image and one shader, while each has
 * its own map and parameters. The mesh tests look tiles up by key and rely on the order of
 * surfaces within a mesh.
 */
#include <gtest/gtest.h>

#include "src/models/sombra_contato.h"
#include "src/scenery/rocha_facetada.h"
#include "tests/scenery/cena_fixture.h"

using namespace cena_teste;

namespace {

// Provides a small map around one chunk. A map texel (i, j) stands for tile (32095 + i, 32191 +
// j), so the row laid at y = 32192 appears in texel row 1 from column 1 on.
class TerrenoTeste : public CenaTeste {
 protected:
  // Chunk (1003, 1006) on floor 7 spans x 32096..32127, y 32192..32223; its layer map starts
  // one tile up and left, at (32095, 32191), inside the neighbouring chunk.
  void SetUp() override {
    CenaTeste::SetUp();
    por(mapa, 32095, 32191, 7, GRAMA);
    const int64_t linha[] = {PEDRA, AGUA, LAVA, ROCHA, 0, AREIA, ESCADA_PEDRA, 0, AGUA, SEM_MATERIAL};
    for (int i = 0; i < 10; ++i) {
      // Index 4 leaves the tile out entirely, while index 7 writes a tile whose ground is 0. The
      // two cases must be told apart from the overlay that index 7 also receives.
      if (i == 4) continue;  // no record at all
      std::vector<int64_t> itens;
      // Sand lies on top of an empty ground at index 7 and on top of water at index 8; both are
      // expected to read as sand.
      if (i == 7 || i == 8) itens = {AREIA_POR_CIMA};
      por(mapa, 32096 + i, 32192, 7, linha[i], itens);
    }
    // This tile is 33 steps from the map's first tile on both axes, so it lands in texel (33, 33),
    // past the chunk's own 32 x 32 tiles.
    por(mapa, 32128, 32224, 7, TERRA);
    por(mapa, 32096, 32192, 8, PEDRA);
  }

  // Reads one layer code back from the map. The code is stored as a byte in the red channel and
  // sampled as a fraction, so 5 arrives as 5 / 255 and is scaled back and rounded. A missing
  // parameter or one of another type makes std::get throw.
  static int texel(const std::shared_ptr<eng::ShaderMaterial>& m, int i, int j) {
    auto lut = std::get<std::shared_ptr<eng::Texture>>(m->get_shader_parameter("lut"));
    auto img = std::static_pointer_cast<eng::ImageTexture>(lut)->image();
    return int(std::lround(img->get_pixel(i, j).r * 255.0f));
  }

  const ChunkKey ck{1003, 1006, 7};
};

TEST(TerrenoHashTeste, LatticeHashWorkedValues) {
  EXPECT_EQ(AcessoTeste::hash01(0, 0, 0), 0.0);
  // The hash yields a 16-bit number divided by 65535, so this value is about 0.4447 and results
  // stay between 0 and 1.
  EXPECT_DOUBLE_EQ(AcessoTeste::hash01(1, 0, 0), 29142.0 / 65535.0);
  EXPECT_DOUBLE_EQ(AcessoTeste::hash01(1, 2, 3), 43134.0 / 65535.0);
}

TEST(TerrenoHashTeste, NoiseTilesAtItsPeriod) {
  // The period is 4: x moves by one period and y by two, and the value must stay the same.
  for (double x : {0.3, 1.7, 3.25})
    EXPECT_DOUBLE_EQ(AcessoTeste::ruido_valor(x, 0.6, 4, 11),
                     AcessoTeste::ruido_valor(x + 4.0, 0.6 + 8.0, 4, 11));
  // A fractal image wraps from its last column back to its first.
  double a = AcessoTeste::fbm(0, 5, 64, {4, 8}, {0.65, 0.35}, 4100);
  // Column 64 is one past the last column of a 64-pixel image and must equal column 0, or the
  // repeated texture would show a seam.
  double b = AcessoTeste::fbm(64, 5, 64, {4, 8}, {0.65, 0.35}, 4100);
  EXPECT_DOUBLE_EQ(a, b);
}

TEST_F(TerrenoTeste, LayerMapOfAFixtureChunk) {
  auto m = AcessoTeste::material_chao_chunk(desenho, ck);
  EXPECT_EQ(AcessoTeste::chao_mats(desenho).at(ck), m);
  EXPECT_EQ(texel(m, 0, 0), 1);  // grass, from the neighbouring chunk
  // Code 0 means no blended layer. Water, lava, rock and the missing tile get it; stone and the
  // stone stairs share code 5, sand and both overlays give 3, and the ground without a material
  // falls back to 2, like dirt.
  const int esperado[] = {5, 0, 0, 0, 0, 3, 5, 3, 3, 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(texel(m, 1 + i, 1), esperado[i]) << "tile " << i;
  EXPECT_EQ(texel(m, 33, 33), 2);
  EXPECT_EQ(texel(m, 20, 20), 0);
  // The values are the map's first tile (32095, 32191) less 32097 and 32219.
  EXPECT_EQ(m->get_parameter_or<eng::Vec2>("lut_base", {}), eng::Vec2(-2.0f, -28.0f));
  EXPECT_FLOAT_EQ(m->get_parameter_or<float>("clareia", 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(m->get_parameter_or<float>("mistura", 0.0f), 1.0f);
  EXPECT_EQ(m->shader(), AcessoTeste::chao_shader(desenho));
  EXPECT_NE(AcessoTeste::chao_shader(desenho)->code().find("uniform float mistura"), std::string::npos);

  auto fundo = AcessoTeste::material_chao_chunk(desenho, {1003, 1006, 8});
  EXPECT_FLOAT_EQ(fundo->get_parameter_or<float>("clareia", 0.0f), 1.3f);
  EXPECT_EQ(texel(fundo, 1, 1), 5);
  // The grass at this position lies on floor 7, so the map of floor 8 must not pick it up.
  EXPECT_EQ(texel(fundo, 0, 0), 0);
}

TEST_F(TerrenoTeste, SharedTexturesAreMadeOnceWithMipmaps) {
  auto a = AcessoTeste::material_chao_chunk(desenho, ck);
  // The shared textures are read after the first chunk material was requested, since that request
  // creates them.
  auto texturas = AcessoTeste::chao_texturas(desenho);
  ASSERT_TRUE(texturas);
  EXPECT_EQ(texturas->layer_count(), DesenhoVesk::CHAO_MISTURA.size());
  EXPECT_EQ(texturas->width(), 128);
  EXPECT_TRUE(texturas->layer(0).has_mipmaps());
  EXPECT_EQ(AcessoTeste::chao_ruido(desenho)->width(), 64);
  EXPECT_TRUE(AcessoTeste::chao_ruido(desenho)->image()->has_mipmaps());
  // The stone layer shows the stone slabs' pattern.
  auto pedra = std::static_pointer_cast<eng::ImageTexture>(AcessoTeste::get_std_terrain(desenho, "stone")->albedo_texture);
  // Layer codes in the map are one higher than the layer index, as 0 is taken for none: stone is
  // code 5 and layer 4, grass code 1 and layer 0.
  EXPECT_EQ(texturas->layer(4).data(), pedra->image()->data());
  // Grass is green, sand is light.
  eng::Color grama = texturas->layer(0).get_pixel(40, 40), areia = texturas->layer(2).get_pixel(40, 40);
  EXPECT_GT(grama.g, grama.r);
  EXPECT_GT(areia.r, 0.6f);
  auto b = AcessoTeste::material_chao_chunk(desenho, ck);
  // Asking again builds a new material and replaces the chunk's entry, while the costly textures
  // are kept.
  EXPECT_NE(a, b);
  EXPECT_EQ(AcessoTeste::chao_texturas(desenho), texturas);
  EXPECT_EQ(AcessoTeste::chao_mats(desenho).at(ck), b);
}

TEST_F(TerrenoTeste, BlendStrengthIsClampedAndReachesEveryChunk) {
  auto a = AcessoTeste::material_chao_chunk(desenho, ck);
  auto b = AcessoTeste::material_chao_chunk(desenho, {1003, 1006, 8});
  desenho.definir_mistura_chao(1.7f);
  EXPECT_FLOAT_EQ(desenho.chao_mistura, 1.0f);
  desenho.definir_mistura_chao(-0.3f);
  EXPECT_FLOAT_EQ(desenho.chao_mistura, 0.0f);
  // The fallback of 9 lies outside the clamped range, so a parameter that was not set cannot pass
  // for 0.
  for (const auto& m : {a, b}) EXPECT_FLOAT_EQ(m->get_parameter_or<float>("mistura", 9.0f), 0.0f);
  desenho.definir_mistura_chao(0.4f);
  // This chunk is first requested after the change, so new materials must start with the current
  // strength and not with 1.
  EXPECT_FLOAT_EQ(AcessoTeste::material_chao_chunk(desenho, {1004, 1006, 7})->get_parameter_or<float>("mistura", 9.0f), 0.4f);
}

TEST_F(TerrenoTeste, TexturedMaterialsByName) {
  auto dirt = AcessoTeste::get_std_terrain(desenho, "dirt");
  EXPECT_EQ(AcessoTeste::get_std_terrain(desenho, "dirt"), dirt);
  EXPECT_TRUE(dirt->uv1_triplanar);
  EXPECT_EQ(dirt->uv1_scale, eng::Vec3(0.45f));
  EXPECT_FLOAT_EQ(dirt->roughness, 0.82f);
  EXPECT_FLOAT_EQ(AcessoTeste::get_std_terrain(desenho, "marble")->roughness, 0.45f);
  auto lava = AcessoTeste::get_std_terrain(desenho, "lava");
  EXPECT_TRUE(lava->emission_enabled);
  EXPECT_FLOAT_EQ(lava->emission_energy, 0.9f);
  // An unknown name is textured in the dirt colour.
  auto media = [](const eng::StandardMaterial3D& m) {
    const eng::Image& img = *std::static_pointer_cast<eng::ImageTexture>(m.albedo_texture)->image();
    eng::Color soma(0, 0, 0, 0);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        eng::Color c = img.get_pixel(x, y);
        soma = {soma.r + c.r, soma.g + c.g, soma.b + c.b};
      }
    float n = float(img.width() * img.height());
    return eng::Color(soma.r / n, soma.g / n, soma.b / n);
  };
  eng::Color xyz = media(*AcessoTeste::get_std_terrain(desenho, "xyz"));
  EXPECT_NEAR(xyz.r, 0.46f, 0.05f);
  EXPECT_NEAR(xyz.g, 0.34f, 0.04f);
  EXPECT_NEAR(xyz.b, 0.22f, 0.03f);
  EXPECT_GT(media(*AcessoTeste::get_std_terrain(desenho, "grass")).g, 0.5f);

  auto agua = AcessoTeste::get_terrain_material(desenho, "water");
  EXPECT_EQ(AcessoTeste::get_terrain_material(desenho, "water"), agua);
  // Water is the special case: its terrain material is a shader that takes the plain water texture
  // as its pattern. Stone shows the ordinary path, where both lookups return the same material.
  EXPECT_EQ(agua, AcessoTeste::water_mat(desenho));
  EXPECT_EQ(agua->kind(), eng::Material::Kind::Shader);
  EXPECT_EQ(AcessoTeste::water_mat(desenho)->get_parameter_or<std::shared_ptr<eng::Texture>>("pattern", nullptr),
            AcessoTeste::get_std_terrain(desenho, "water")->albedo_texture);
  EXPECT_EQ(AcessoTeste::get_terrain_material(desenho, "stone"), AcessoTeste::get_std_terrain(desenho, "stone"));
}

TEST_F(TerrenoTeste, FoamMaterialIsUnshadedBlendedAndCached) {
  auto e = AcessoTeste::espuma_mat(desenho);
  EXPECT_EQ(AcessoTeste::espuma_mat(desenho), e);
  EXPECT_EQ(AcessoTeste::mat_cache(desenho).at("espuma"), e);
  const eng::Shader& s = *e->shader();
  EXPECT_TRUE(s.unshaded);
  EXPECT_EQ(s.blend, eng::Shader::Blend::Mix);
  EXPECT_EQ(s.cull, eng::Shader::Cull::Disabled);
  // A blended surface that wrote depth would hide things behind it that are drawn later.
  EXPECT_FALSE(s.depth_write);
  EXPECT_TRUE(e->is_transparent());
}

TEST_F(TerrenoTeste, GroundMeshesTrianglesAndBoxes) {
  struct Caso {
    std::string chave;
    size_t superficies;
    float baixo, alto;
  };
  // Each row gives the key, the number of surfaces and the lowest and highest y. Liquids end at
  // -0.14, below the land tops at 0, and an unknown name gets a plain block.
  const Caso casos[] = {
      {"terra", 1, -0.22f, 0.0f},   {"water", 1, -0.22f, -0.14f}, {"lava", 1, -0.22f, -0.14f},
      {"wood", 1, -0.22f, 0.0f},    {"xyz", 1, -0.22f, 0.0f},     {"hole", 3, -0.2f, 0.04f},
      {"rope_spot", 2, -0.2f, 0.03f}, {"escada_desce", 6, -0.22f, 0.0f},
      {"rampa", 6, -0.22f, -0.01f},   {"alcapao", 9, -0.22f, 0.0873f},
      {"pilha_pedra", 7, -0.2f, 0.39f},
  };
  for (const Caso& c : casos) {
    auto m = AcessoTeste::get_ground_mesh(desenho, c.chave);
    EXPECT_EQ(AcessoTeste::get_ground_mesh(desenho, c.chave), m) << c.chave;
    EXPECT_EQ(AcessoTeste::mesh_cache(desenho).at("g:" + c.chave), m);
    EXPECT_EQ(m->surface_count(), c.superficies) << c.chave;
    eng::AABB box = m->get_aabb();
    EXPECT_NEAR(box.position.y, c.baixo, 1e-4) << c.chave;
    EXPECT_NEAR(box.end().y, c.alto, 1e-4) << c.chave;
    EXPECT_NEAR(box.size.x, 1.0f, 0.02f) << c.chave;
  }
  for (const char* chave : {"escada_desce", "alcapao", "rampa"}) {
    eng::AABB box = AcessoTeste::get_ground_mesh(desenho, chave)->get_aabb();
    // The ramp is the tightest case: from -0.22 to -0.01 it is 0.21 high.
    EXPECT_GE(box.size.y, 0.2f);
    EXPECT_LE(box.position.y, -0.2f);
  }
  EXPECT_NE(AcessoTeste::get_ground_mesh(desenho, "escada_desce"), AcessoTeste::get_ground_mesh(desenho, "stone"));
  // The earth block carries no material of its own, unlike the unknown name, which brings its
  // textured one.
  EXPECT_EQ(AcessoTeste::get_ground_mesh(desenho, "terra")->surface_material(0), nullptr);
  EXPECT_EQ(AcessoTeste::get_ground_mesh(desenho, "water")->surface_material(0), AcessoTeste::water_mat(desenho));
  EXPECT_EQ(AcessoTeste::get_ground_mesh(desenho, "xyz")->surface_material(0), AcessoTeste::get_std_terrain(desenho, "xyz"));
  EXPECT_EQ(AcessoTeste::get_ground_mesh(desenho, "terra")->triangle_count(), 12u);
  // The stairs descend toward the north: the highest step lies south.
  auto escada = AcessoTeste::get_ground_mesh(desenho, "escada_desce");
  // Surfaces follow the order in which the steps were added, so this check depends on surface 1
  // being the southern step.
  EXPECT_GT(escada->surface_arrays(1).aabb().end().y, escada->surface_arrays(3).aabb().end().y);
  EXPECT_GT(escada->surface_arrays(1).aabb().center().z, 0.3f);
}

TEST_F(TerrenoTeste, CliffRockGroundCarriesItsShadowFirst) {
  auto m = AcessoTeste::get_ground_mesh(desenho, "rock#1");
  ASSERT_EQ(m->surface_count(), 2u);
  // The shadow comes first and the rock second; code that indexes the surfaces relies on this
  // order.
  EXPECT_EQ(m->surface_material(0), SombraContato::material());
  EXPECT_EQ(m->surface_material(1), RochaFacetada::material());
  // Variant 1 is compared with seed 7014, and the key without a variant with 7001. The dimensions
  // are the same for both.
  auto rocha = RochaFacetada::malha(7014, {1.5f, 2.352f, 1.45f}, 9);
  EXPECT_EQ(m->surface_arrays(1).triangle_count(), rocha->surface_arrays(0).triangle_count());
  // Placed at -0.12; the wobble may lift the foot by up to a twentieth of the height.
  EXPECT_GE(m->surface_arrays(1).aabb().position.y, -0.12f - 1e-4);
  // The lift is at most 0.05 * 2.352 = 0.1176, so the foot stays at or below -0.0024 and no gap
  // opens above the ground at y = 0.
  EXPECT_LE(m->surface_arrays(1).aabb().position.y, -0.12f + 0.05f * 2.352f);
  EXPECT_NEAR(m->surface_arrays(0).aabb().position.y, 0.018f, 1e-5);
  EXPECT_NEAR(m->surface_arrays(0).aabb().size.x, 1.9f, 1e-5);
  // Without a variant the seed is 7001.
  auto base = AcessoTeste::get_ground_mesh(desenho, "rock");
  EXPECT_EQ(base->surface_arrays(1).positions.size(),
            RochaFacetada::malha(7001, {1.5f, 2.352f, 1.45f}, 9)->surface_arrays(0).positions.size());
  EXPECT_NE(base, m);
}

}  // namespace
