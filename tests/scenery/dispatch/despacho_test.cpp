// The dispatch: every probed key gives a mergeable mesh within its limits, routes, unknown
// keys and the run-long cache.
#include <algorithm>

#include "tests/scenery/dispatch/despacho_fixture.h"

namespace despacho_teste {
namespace {

// Limit for one key's whole mesh, with its contact shadow counted in. The probe applies it on both
// profiles, so a builder must fit with its full segment counts as well as with the halved ones.
constexpr size_t MAX_TRIS = 900;

// The keys the verifier probes and the plan each must fit: the kinds of the second dispatch
// within 2.1 x 2.1 (the palisade at every mask, the statue at every form), the thirteen kinds
// of the first table within 1.5 x 1.5.
std::vector<std::pair<std::string, float>> sondas() {
  // Each entry pairs a key with the largest width and depth its box may have, so a new builder is
  // probed by adding one pair here.
  std::vector<std::pair<std::string, float>> v;
  for (const char* k : {"cama:0",        "cama:1",      "tapete#0",
                        "mo:0",          "mo:1",        "mo:2",
                        "mo:3",          "roda_agua:0", "ponte_lateral:1",
                        "pedregulho",    "base_pedra",  "boia",
                        "linha_boia",    "lixeira",     "suporte_armas",
                        "lampiao_bambu", "palha",       "balde",
                        "teia",          "ovo_aranha",  "casulo",
                        "ossos",         "trilho",      "parede_lava",
                        "parede_fogo",   "mastro",      "tenda",
                        "braseiro"}) {
    v.emplace_back(k, 2.1f);
  }
  // Sixteen masks cover all combinations of four neighbour bits, 0 to 15. The statue has seven
  // forms and the crystal three tones, and both take their number after '#', while the palisade's
  // mask follows ':'.
  for (int m = 0; m < 16; ++m) v.emplace_back("palicada:" + std::to_string(m), 2.1f);
  for (int f = 0; f < 7; ++f) v.emplace_back("estatua#" + std::to_string(f), 2.1f);
  for (int t = 0; t < 3; ++t) v.emplace_back("cristal#" + std::to_string(t), 2.1f);
  for (const char* k :
       {"poste_rua", "poco", "lapide", "altar", "espreguicadeira", "banco", "cocho", "forno",
        "tinteiro", "caixao", "cogumelo_grande", "cerca_energia", "balaustrada_pedra"}) {
    v.emplace_back(k, 1.5f);
  }
  return v;
}

TEST_F(DespachoTeste, EveryProbedKeyIsMergeableWithinItsLimits) {
  // Phones halve the primitives' segments; the limits hold on both profiles.
  for (bool celular : {false, true}) {
    mapa.perfil.celular = celular;
    // The cache key is "s:" and the name, with no trace of the profile. Without this clear the
    // second pass would get back the meshes of the first, and the phone profile would never be
    // measured.
    AcessoTeste::mesh_cache(desenho).clear();
    // A name with no builder yields the fallback box. It is fetched after the profile is set and
    // serves below as the mark of a key that missed its builder.
    const eng::AABB generica = caixa("__sonda_inexistente__");
    for (const auto& [chave, planta] : sondas()) {
      SCOPED_TRACE(chave + (celular ? " (phone)" : ""));
      auto m = AcessoTeste::get_scenery_mesh(pecas, chave);
      EXPECT_TRUE(mesclavel(*m));
      for (size_t s = 0; s < m->surface_count(); ++s) {
        // The check is on the identity of the material, not on its colour: a builder that makes
        // its own copy of a shared flat colour fails here even though it would look the same.
        EXPECT_TRUE(partilhado(m->surface_material(s))) << "surface " << s;
      }
      EXPECT_LE(m->triangle_count(), MAX_TRIS);
      const eng::AABB b = m->get_aabb();
      // The plan is bounded along x and z alone, with 1e-4 of slack for float rounding. Height is
      // left free, since a mast stands 2.68 tall on its tile.
      EXPECT_LE(b.size.x, planta + 1e-4f);
      EXPECT_LE(b.size.z, planta + 1e-4f);
      EXPECT_NE(b, generica);
    }
  }
}

// Every plain key of the dispatch's tables, with its own builder.
TEST_F(DespachoTeste, NoKindOfTheTablesGivesTheGenericBox) {
  std::vector<std::string> chaves = {
      "bush", "tufo", "espuma", "wall_stone", "wall_brick", "wall_wood", "rock", "cascalho",
      "pillar", "fence", "table", "barrel", "torch", "grate", "ladder", "stairs", "chest",
      "treasure", "rope_spot", "arch", "door_fechada", "door", "plant", "furo", "livro", "papel",
      "board", "workbench", "tree", "trigo", "planta_brejo", "folhagem", "capim_seco",
      "folhas_chao", "cogumelo", "flor", "campo_fogo", "campo_fogo_medio", "campo_brasas",
      "campo_veneno", "campo_energia", "campo_searing", "tapete#5", "cama:1", "mo:2",
      "roda_agua:1", "ponte_lateral:0", "pw:estandarte:fora", "pw:tapecaria:dentro",
      "pw:contraforte:dentro"};
  // Forms 0 to 8 for trees and 0 to 4 for flowers are the whole range: "tree#9" and "flor#5" get
  // the generic box in the test of unknown keys. A new form has to move both tests.
  for (int f = 0; f <= 8; ++f) chaves.push_back("tree#" + std::to_string(f));
  for (int t = 0; t <= 4; ++t) chaves.push_back("flor#" + std::to_string(t));
  const eng::AABB generica = caixa("__sonda_inexistente__");
  for (const std::string& chave : chaves) {
    SCOPED_TRACE(chave);
    auto m = AcessoTeste::get_scenery_mesh(pecas, chave);
    // A mesh with no surface could also differ from the generic box, so the comparison below
    // proves a builder ran only together with this count.
    EXPECT_GE(m->surface_count(), 1u);
    EXPECT_NE(m->get_aabb(), generica);
  }
}

// One key of each route: the second call finds the first call's mesh under "s:" and the key.
TEST_F(DespachoTeste, EveryRouteCachesOneMeshPerKey) {
  for (const char* chave :
       {"wall_brick:r:0", "enf:bau:0", "glb:prop_fogueira:0:acesa", "bush#g:2767",
        "pw:tocha_parede:fora", "palicada:9", "teia", "poco", "campo_brasas", "tree#3", "trigo",
        "wall_wood", "door", "__sonda_inexistente__"}) {
    SCOPED_TRACE(chave);
    auto m = AcessoTeste::get_scenery_mesh(pecas, chave);
    // The size is read after the first call, so whatever that call stored is already counted and
    // the second one may add nothing.
    const size_t antes = AcessoTeste::mesh_cache(desenho).size();
    // at() throws when the entry is missing, which fails the test. The comparison is between
    // pointers, so an equal mesh built anew does not pass.
    EXPECT_EQ(AcessoTeste::mesh_cache(desenho).at(std::string("s:") + chave), m);
    EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, chave), m);
    EXPECT_EQ(AcessoTeste::mesh_cache(desenho).size(), antes);
  }
}

TEST_F(DespachoTeste, UnknownKeysGiveTheGenericBoxCachedUnderTheirKey) {
  // Position and size, not two corners: the box runs from -0.26 to 0.26 along x and z and stands
  // on the floor, 0.52 high.
  const eng::AABB generica(eng::Vec3(-0.26f, 0.0f, -0.26f), eng::Vec3(0.52f));
  // Near misses of real keys: a number past the range ("tree#9"), the wrong separator
  // ("estatua:0", "cama#1"), a number left out ("mo", "palicada") and a known key with a suffix
  // ("trilho|90", "tufo@1_2"). A key must match as a whole, so a caller has to strip such suffixes
  // first.
  for (const char* chave : {"__sonda_inexistente__", "tree#9", "flor#5", "estatua", "estatua:0",
                            "cama#1", "tapete", "palicada", "trilho|90", "tufo@1_2", "mo",
                            "cama:1|90", "palicada:5@1_2", "pw:tocha_parede:fora|90"}) {
    SCOPED_TRACE(chave);
    auto m = AcessoTeste::get_scenery_mesh(pecas, chave);
    const eng::AABB b = m->get_aabb();
    EXPECT_NEAR(b.position.x, generica.position.x, 1e-4f);
    EXPECT_NEAR(b.size.y, generica.size.y, 1e-4f);
    EXPECT_NEAR(b.size.z, generica.size.z, 1e-4f);
    // The fallback is stored under the name that was asked for, so every unknown name gets an
    // entry of its own.
    EXPECT_EQ(AcessoTeste::mesh_cache(desenho).at(std::string("s:") + chave), m);
  }
}

TEST_F(DespachoTeste, SameKeyGivesTheSameMeshObject) {
  auto a = AcessoTeste::get_scenery_mesh(pecas, "barrel");
  const size_t antes = AcessoTeste::mesh_cache(desenho).size();
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "barrel"), a);
  EXPECT_EQ(AcessoTeste::mesh_cache(desenho).size(), antes);
}

TEST_F(DespachoTeste, NumberedKeysReachTheirBuilders) {
  // The box reached through the key is compared with the one from the builder called directly,
  // which shows that the number arrives unchanged. A bare "tree" stands for form 0.
  EXPECT_EQ(caixa("tree#8"), AcessoTeste::malha_arvore(desenho, 8)->get_aabb());
  EXPECT_EQ(caixa("tree"), AcessoTeste::malha_arvore(desenho, 0)->get_aabb());
  EXPECT_EQ(caixa("flor#4"), AcessoTeste::malha_planta_leve(desenho, "flor#4")->get_aabb());
  // A quarter number past 3 is accepted and draws quarter 3, unlike a tree or flower number out of
  // range, which falls to the generic box.
  EXPECT_EQ(caixa("mo:7"), caixa("mo:3"));
  EXPECT_EQ(caixa("cama:1"), AcessoTeste::malha_cama(pecas, 1)->get_aabb());
  // A mounted type none of the four gives the small iron box, not the generic one.
  const eng::AABB ferro = caixa("pw:gancho:fora");
  EXPECT_NEAR(ferro.size.x, 0.3f, 1e-4f);
  EXPECT_NEAR(ferro.size.y, 0.3f, 1e-4f);
  // The second dispatch answers an unknown name with the same small box.
  EXPECT_EQ(AcessoTeste::malha_m13(pecas, "nada:3")->get_aabb(), ferro);
}

TEST_F(DespachoTeste, FamilyKeysGoToTheirOwners) {
  auto parede = AcessoTeste::get_scenery_mesh(pecas, "wall_stone:c:1");
  EXPECT_EQ(AcessoTeste::mesh_cache(desenho).at("s:wall_stone:c:1"), parede);
  EXPECT_NE(parede->get_aabb(), caixa("__sonda_inexistente__"));
  EXPECT_NE(AcessoTeste::get_scenery_mesh(pecas, "enf:bau:0")->get_aabb(), caixa("__sonda_inexistente__"));
  // Without the catalogue a wall torch's model key draws the procedural wall torch, any other
  // model key nothing but a lit campfire's flame.
  EXPECT_EQ(caixa("glb:prop_tocha_parede:0:dentro"), caixa("pw:tocha_parede:dentro"));
  EXPECT_GE(caixa("glb:prop_tocha_parede:0:dentro").position.y, 0.9f);
  EXPECT_EQ(superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "glb:prop_tocha_parede:0:fora_luz")),
            1);
  // The mesh exists but has no surfaces, so callers must cope with an empty mesh when the models
  // are off.
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "glb:prop_rocha_1:90")->surface_count(), 0u);
  // A model bush keeps its contact shadow, 0.46 for a bush and 0.62 for any other "#g:" key.
  for (auto [chave, raio] : {std::pair{"bush#g:arbusto_1", 0.46f}, {"tree#g:arvore_1", 0.62f}}) {
    auto m = AcessoTeste::get_scenery_mesh(pecas, chave);
    // The assertion stops the test before surface 0 is read from a mesh that may have none. The
    // box is then the shadow's alone, so its width is twice the radius: 0.92 for the bush and 1.24
    // for the tree.
    ASSERT_EQ(m->surface_count(), 1u) << chave;
    EXPECT_EQ(m->surface_material(0), SombraContato::material()) << chave;
    EXPECT_NEAR(m->get_aabb().size.x, 2 * raio, 1e-4f) << chave;
  }
  EXPECT_EQ(superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "glb:prop_fogueira:0:acesa")), 1);
}

TEST_F(DespachoTeste, CacheHoldsBothDoorsAndNoModelKeys) {
  for (const char* k :
       {"door_fechada", "door", "arch", "chest", "rock", "tufo", "bush", "pillar"}) {
    AcessoTeste::get_scenery_mesh(pecas, k);
  }
  for (const auto& sonda : sondas()) AcessoTeste::get_scenery_mesh(pecas, sonda.first);
  EXPECT_TRUE(AcessoTeste::mesh_cache(desenho).count("s:door_fechada"));
  EXPECT_TRUE(AcessoTeste::mesh_cache(desenho).count("s:door"));
  // Model keys asked for directly are cached like the others. This loop holds because no call
  // above names one, so it shows that the plain builders do not fetch model keys on their own.
  for (const auto& [chave, m] : AcessoTeste::mesh_cache(desenho)) {
    EXPECT_EQ(chave.find("glb:"), std::string::npos) << chave;
    EXPECT_EQ(chave.find("#g:"), std::string::npos) << chave;
  }
}

TEST_F(DespachoTeste, TuftIsOneSurfaceAndWallsWearSeeThroughMaterials) {
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "tufo")->surface_count(), 1u);
  // Looks the material up by pointer in the list of wall materials, so a material with the same
  // settings that is not in that list does not count.
  auto ver_atraves = [&](const std::shared_ptr<eng::Material>& mat) {
    return std::any_of(desenho.materiais_parede.begin(), desenho.materiais_parede.end(),
                       [&](const auto& p) { return p == mat; });
  };
  for (const char* k : {"wall_stone", "wall_brick", "wall_wood"}) {
    auto m = AcessoTeste::get_scenery_mesh(pecas, k);
    for (size_t s = 0; s < m->surface_count(); ++s) {
      EXPECT_TRUE(ver_atraves(m->surface_material(s))) << k;
    }
  }
  auto pilar = AcessoTeste::get_scenery_mesh(pecas, "pillar");
  EXPECT_EQ(pilar->surface_material(0), SombraContato::material());
  // Starts at 1 because surface 0 is the contact shadow, which is not a wall material. The plain
  // walls above have no such surface and are checked from 0.
  for (size_t s = 1; s < pilar->surface_count(); ++s) {
    EXPECT_TRUE(ver_atraves(pilar->surface_material(s)));
  }
}

TEST_F(DespachoTeste, GlowingKindsAndWallTorches) {
  for (const char* k : {"cristal#0", "parede_lava", "parede_fogo", "braseiro", "torch", "chest"}) {
    EXPECT_GE(superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, k)), 1) << k;
  }
  // The "_luz" ending decides whether the torch has its glowing surface; without it the torch is
  // still drawn, but unlit.
  EXPECT_EQ(superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "pw:tocha_parede:fora")), 0);
  EXPECT_EQ(superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "pw:tocha_parede:fora_luz")), 1);
  EXPECT_EQ(superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "pw:tocha_parede:dentro_luz")), 1);
  for (const char* k :
       {"pw:tocha_parede:fora", "pw:tocha_parede:fora_luz", "pw:tocha_parede:dentro"}) {
    EXPECT_GT(caixa(k).position.y, 0.9f) << k;
  }
  // Both values are the low z edge of a box. The outside torch lies 0.96 further along +z, that is
  // to the south, than the inside one.
  EXPECT_NEAR(caixa("pw:tocha_parede:fora").position.z - caixa("pw:tocha_parede:dentro").position.z,
              0.96f, 1e-4f);
}

}  // namespace
}  // namespace despacho_teste
