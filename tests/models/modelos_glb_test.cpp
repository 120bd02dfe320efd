// The model catalogue over the shipped models: the start-up switches, map keys, tile fits,
// and the monster and weapon meshes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"
#include "src/models/modelos_glb.h"

namespace {

// A null valor makes the test remove the variable, so a value left by the shell or by the row
// before cannot decide the outcome.
struct Ambiente {
  const char* nome;
  const char* valor;  // null: unset
};

// One start-up: the arguments, both variables, and the two exact lines configurar must print. The
// expected flags have no fields of their own, because the test reads them from "=on" in those
// lines.
struct Caso {
  std::vector<std::string> args;
  Ambiente modelos, personagens;
  const char* linha_modelos;
  const char* linha_personagens;
};

// The two switches are static and the environment belongs to the process, so both outlive a test.
// TearDown puts the switches back to on and off and removes the variables, or one test's settings
// would reach the next.
class Modelos : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    ModelosGlb::ligado = true;
  }
  void TearDown() override {
    unsetenv("VESK_MODELOS");
    unsetenv("VESK_PERSONAGENS");
    ModelosGlb::ligado = true;
    ModelosGlb::personagens = false;
  }
};

TEST_F(Modelos, ConfigurarTakesArgumentsThenEnvironmentThenProject) {
  // An argument beats the environment, which beats the project default. "--sem_glb" wins over
  // "--com_glb" when both are given. "  GLB " counts as glb, so spaces and case are ignored, while
  // "talvez" is no known value and falls back to the project default. "--bot" turns characters off
  // even with VESK_PERSONAGENS=glb, but an explicit "--personagens_glb" beats it.
  const Caso casos[] = {
      {{}, {"VESK_MODELOS", nullptr}, {"VESK_PERSONAGENS", nullptr}, "MODELOS glb=on (origem: projeto)",
       "PERSONAGENS glb=off (origem: projeto)"},
      {{"--sem_glb"}, {"VESK_MODELOS", "glb"}, {"VESK_PERSONAGENS", nullptr}, "MODELOS glb=off (origem: arg)",
       "PERSONAGENS glb=off (origem: projeto)"},
      {{"--com_glb"}, {"VESK_MODELOS", "procedural"}, {"VESK_PERSONAGENS", nullptr}, "MODELOS glb=on (origem: arg)",
       "PERSONAGENS glb=off (origem: projeto)"},
      {{"--sem_glb", "--com_glb"}, {"VESK_MODELOS", nullptr}, {"VESK_PERSONAGENS", nullptr},
       "MODELOS glb=off (origem: arg)", "PERSONAGENS glb=off (origem: projeto)"},
      {{}, {"VESK_MODELOS", "  GLB "}, {"VESK_PERSONAGENS", nullptr}, "MODELOS glb=on (origem: env)",
       "PERSONAGENS glb=off (origem: projeto)"},
      {{}, {"VESK_MODELOS", "Procedural"}, {"VESK_PERSONAGENS", "glb"}, "MODELOS glb=off (origem: env)",
       "PERSONAGENS glb=on (origem: env)"},
      {{}, {"VESK_MODELOS", "talvez"}, {"VESK_PERSONAGENS", "talvez"}, "MODELOS glb=on (origem: projeto)",
       "PERSONAGENS glb=off (origem: projeto)"},
      {{"--bot"}, {"VESK_MODELOS", nullptr}, {"VESK_PERSONAGENS", "glb"}, "MODELOS glb=on (origem: projeto)",
       "PERSONAGENS glb=off (origem: bot)"},
      {{"--bot", "--personagens_glb"}, {"VESK_MODELOS", nullptr}, {"VESK_PERSONAGENS", nullptr},
       "MODELOS glb=on (origem: projeto)", "PERSONAGENS glb=on (origem: arg)"},
      {{"--personagens_glb", "--sem_personagens_glb"}, {"VESK_MODELOS", nullptr}, {"VESK_PERSONAGENS", "glb"},
       "MODELOS glb=on (origem: projeto)", "PERSONAGENS glb=off (origem: arg)"},
  };
  for (const Caso& c : casos) {
    // Both variables are written or removed for every row, because the environment carries over
    // between rows. The final 1 lets setenv replace a value already there.
    for (const Ambiente& a : {c.modelos, c.personagens}) {
      if (a.valor) setenv(a.nome, a.valor, 1);
      else unsetenv(a.nome);
    }
    // Only configurar runs inside the capture, so the comparison of the whole text also fixes the
    // order of the two lines and rules out extra output.
    testing::internal::CaptureStdout();
    ModelosGlb::configurar(c.args, false);
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida, std::string(c.linha_modelos) + "\n" + c.linha_personagens + "\n");
    // "MODELOS glb=off (origem: env)" has no "=on", so that row expects false. This ties the
    // printed line to the state really set.
    EXPECT_EQ(ModelosGlb::ligado, std::string(c.linha_modelos).find("=on") != std::string::npos);
    EXPECT_EQ(ModelosGlb::personagens, std::string(c.linha_personagens).find("=on") != std::string::npos);
  }
}

TEST_F(Modelos, MapKeysFollowTheItemTableAndTheTileHash) {
  struct Chave {
    int64_t iid;
    const char* smat;
    uint64_t h;
    const char* esperada;
  };
  // For "pedregulho" the rows agree with h modulo 4 as quarter turns: h = 6 leaves 2, hence 180. A
  // bush with an unknown id is picked by hash, 4 giving 2767 and 5 giving 2785, but id 2785 keeps
  // its own picture even with h = 4. A "|90" ending is carried to the end of the key, and "mesa"
  // without one yields an empty key.
  const Chave casos[] = {
      {1285, "pedregulho", 0, "glb:prop_rocha_1:0"},     {1285, "pedregulho", 1, "glb:prop_rocha_1:90"},
      {1285, "pedregulho", 6, "glb:prop_rocha_1:180"},   {1290, "pedregulho", 3, "glb:prop_rocha_1:270"},
      {1304, "pedregulho", 0, "glb:prop_rocha_2:0"},     {99999, "bush", 4, "bush#g:2767"},
      {99999, "bush", 5, "bush#g:2785"},                 {2785, "bush", 4, "bush#g:2785"},
      {1423, "campfire", 3, "glb:prop_fogueira:0:acesa"}, {1422, "campfire", 3, "glb:prop_fogueira:0"},
      {1754, "cama:1|90", 0, "glb:prop_cama:0:m1|90"},    {1755, "cama:0", 0, "glb:prop_cama:0:m0"},
      {99999, "barrel", 0, "glb:prop_barril:-25"},        {99999, "barrel", 2, "glb:prop_barril:25"},
      {1740, "enf:bau:0", 1, "glb:1740:0"},               {99999, "treasure", 3, "glb:1740:10"},
      {1444, "estatua", 0, "glb:heroi_knight:0"},         {1603, "mesa|90", 0, "glb:prop_mesa:0|90"},
      {99999, "mesa", 0, ""},
  };
  for (const Chave& c : casos) EXPECT_EQ(ModelosGlb::chave_mapa(c.iid, c.smat, 0, c.h), c.esperada) << c.iid << " " << c.smat;
}

// Every fitted map piece stands on its base height and fits its tile (the bed its two tiles).
TEST_F(Modelos, FittedMapPiecesStandOnTheirBaseWithinTheirTile) {
  // Counted so that an empty or shortened index cannot pass by skipping the checks in the loop.
  int pecas = 0;
  for (const auto& [id, v] : ModelosGlb::indice()) {
    std::string cat = ModelosGlb::categoria(id);
    // Monsters and items are not built by malha_mapa as tile pieces, so the tile limits do not
    // apply to them.
    if (cat == "monstros" || cat == "itens") continue;
    auto m = ModelosGlb::malha_mapa(id);
    ASSERT_TRUE(m) << id;
    const auto fit = ModelosGlb::encaixe(id).value_or(ModelosGlb::Encaixe{});
    // A piece with no fit entry uses the default Encaixe. A statue is expected at 0.25 whatever
    // its fit.y says.
    const float base = fit.estatua ? 0.25f : fit.y;
    const eng::AABB b = m->get_aabb();
    EXPECT_NEAR(b.position.y, base, 0.02f) << id;
    // A tile is one unit wide, with 0.06 of slack. The bed covers two tiles, hence 2.06 on its
    // longer side.
    EXPECT_LE(std::max(b.size.x, b.size.z), id == "prop_cama" ? 2.06f : 1.06f) << id;
    EXPECT_LE(m->surface_arrays(0).triangle_count(), 1500u) << id;
    EXPECT_EQ(m, ModelosGlb::malha_mapa(id)) << id << " is built once";
    ++pecas;
  }
  EXPECT_EQ(pecas, 26);
  struct Alvo {
    const char* id;
    float base;
  };
  // The loop above takes its expected height from the same fit data the mesh is built with. These
  // literal heights catch a wrong entry there, which the loop would accept.
  for (const Alvo& a : {Alvo{"heroi_knight", 0.25f}, Alvo{"outfit_mage_f", 0.25f}, Alvo{"prop_tocha_parede", 1.15f}})
    EXPECT_NEAR(ModelosGlb::malha_mapa(a.id)->get_aabb().position.y, a.base, 0.02f) << a.id;
  // Statues are grey stone.
  for (const eng::Color& c : ModelosGlb::malha_mapa("heroi_druid")->surface_arrays(0).colors) {
    // Each channel divided by its own tint must give the same grey. A grey of 0.5, for instance,
    // is stored as 0.46, 0.45, 0.42.
    EXPECT_NEAR(c.r / 0.92f, c.g / 0.9f, 1e-4f);
    EXPECT_NEAR(c.g / 0.9f, c.b / 0.84f, 1e-4f);
  }
}

TEST_F(Modelos, WallTorchAndBedHalvesSitWhereTheirModeSays) {
  auto fora = ModelosGlb::malha_mapa("prop_tocha_parede", 0, "fora_luz")->get_aabb();
  auto dentro = ModelosGlb::malha_mapa("prop_tocha_parede", 0, "dentro")->get_aabb();
  // position is the low corner of the box. Outside, the torch starts at 0.48 and is more than 0.05
  // deep, so it reaches past the tile edge at 0.5; inside, it starts just within the opposite edge
  // at -0.48.
  EXPECT_NEAR(fora.position.z, 0.48f, 1e-3f);
  EXPECT_NEAR(dentro.position.z, -0.48f, 1e-3f);
  EXPECT_GT(fora.size.z, 0.05f);
  // The mode may move or turn the torch but must not change its depth.
  EXPECT_NEAR(fora.size.z, dentro.size.z, 1e-4f);
  auto inteira = ModelosGlb::malha_mapa("prop_cama");
  EXPECT_LE(inteira->get_aabb().size.z, 2.06f);
  EXPECT_GE(inteira->get_aabb().size.z, 1.9f);
  // Each half lies within its own tile, every vertex of it, and the two halves make the bed.
  const auto area = [](const eng::SurfaceArrays& a) {
    double s = 0.0;
    for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
      const eng::Vec3 p = a.positions[size_t(a.indices[t])], q = a.positions[size_t(a.indices[t + 1])],
                      r = a.positions[size_t(a.indices[t + 2])];
      s += 0.5 * double(glm::length(glm::cross(q - p, r - p)));
    }
    return s;
  };
  double metades = 0.0;
  for (const char* modo : {"m0", "m1"}) {
    auto metade = ModelosGlb::malha_mapa("prop_cama", 0, modo);
    const eng::SurfaceArrays& a = metade->surface_arrays(0);
    ASSERT_GT(a.indices.size(), 0u) << modo;
    // Normals and colours are per vertex, so a half must carry one of each for every position it
    // holds.
    ASSERT_EQ(a.normals.size(), a.positions.size()) << modo;
    ASSERT_EQ(a.colors.size(), a.positions.size()) << modo;
    int alem = 0;
    // The comparison adds 1 for each vertex outside the tile. The 0.0001 beyond half a tile
    // forgives rounding for vertices lying on the seam.
    for (const eng::Vec3& p : a.positions) alem += p.z < -0.5001f || p.z > 0.5001f;
    EXPECT_EQ(alem, 0) << modo << ": vertices past the tile";
    metades += area(a);
  }
  // The tolerance grows with the area: for a total of 20 the two sums may differ by 0.002.
  EXPECT_NEAR(metades, area(inteira->surface_arrays(0)), 1e-4 * metades) << "the halves make the whole bed";
}

// The budgets the verifier holds the shipped catalogue to.
TEST_F(Modelos, ShippedCatalogueMeetsTheVerifierBudgets) {
  EXPECT_GE(ModelosGlb::indice().size(), 40u);
  int monstros = 0;
  // The loop follows the monster table rather than the index, so a table entry without a model
  // stops the test.
  for (const auto& [tipo, cfg] : ModelosGlb::MONSTRO()) {
    ASSERT_TRUE(ModelosGlb::tem_monstro(tipo)) << tipo;
    auto m = ModelosGlb::malha_monstro(tipo);
    ASSERT_TRUE(m) << tipo;
    // The raw mesh is looked up by the type number as text. Three indices make one triangle.
    const size_t tri = ModelosGlb::malha_bruta(std::to_string(tipo))->surface_arrays(0).indices.size() / 3;
    EXPECT_GE(tri, 500u) << tipo;
    EXPECT_LE(tri, 2300u) << tipo;
    // The cast gives null for any other material class, so the assertion must come before the
    // fields are read.
    auto mat = std::dynamic_pointer_cast<eng::StandardMaterial3D>(m->surface_material(0));
    ASSERT_TRUE(mat && mat->albedo_texture) << tipo;
    EXPECT_LE(mat->albedo_texture->width(), 512) << tipo;
    EXPECT_EQ(mat->metallic, 0.0f) << tipo;
    EXPECT_FALSE(mat->emission_enabled) << tipo;
    EXPECT_NEAR(m->get_aabb().position.y, 0.0f, 0.02f) << tipo;
    EXPECT_NEAR(m->get_aabb().center().x, 0.0f, 0.02f) << tipo;
    ++monstros;
  }
  EXPECT_EQ(monstros, 27);
  // Comparing the pointers shows that repeated calls share one material instead of building a new
  // one each time.
  EXPECT_EQ(ModelosGlb::malha_monstro(307)->surface_material(0),
            ModelosGlb::malha_monstro(307)->surface_material(0));
  auto tinta = std::dynamic_pointer_cast<eng::StandardMaterial3D>(ModelosGlb::malha_monstro(307)->surface_material(0));
  EXPECT_NEAR(tinta->albedo.g, 0.92f, 1e-5f);
  auto arma = ModelosGlb::malha_arma("Spike Sword", 0.9f);
  ASSERT_TRUE(arma);
  // The second argument sets the height of the finished weapon.
  EXPECT_NEAR(arma->get_aabb().size.y, 0.9f, 1e-3f);
  // The lookup ignores case, and the same name and height return the same mesh object. A name with
  // no weapon model gives a null pointer instead.
  EXPECT_EQ(arma, ModelosGlb::malha_arma("spike sword", 0.9f));
  EXPECT_FALSE(ModelosGlb::malha_arma("katana", 0.9f));
  auto peca = ModelosGlb::peca_item("Bow");
  ASSERT_TRUE(peca);
  EXPECT_EQ(peca->id, "arma_arco");
  EXPECT_EQ(peca->osso, "mao_d");
  EXPECT_EQ(peca->giro, eng::Vec3(90, 0, 0));
  EXPECT_TRUE(peca->malha);
  EXPECT_FALSE(ModelosGlb::peca_item("peixe").has_value());
}

TEST_F(Modelos, RiggedMonsterScaleMatchesTheStaticModel) {
  eng::Dict rig{{"aabb_min", eng::Vec3(-0.5f, 0, -0.5f)}, {"aabb_max", eng::Vec3(0.5f, 2.0f, 0.5f)}};
  const eng::Dict troll = ModelosGlb::indice().get_dict("302");
  const float h = float(troll.get("aabb_max").to_vec3().y - troll.get("aabb_min").to_vec3().y);
  // A rigged body must end up as tall as the static one: 0.84 times the static height over the rig
  // height. A static height of 1.9 over a rig height of 2 would give 0.798.
  EXPECT_NEAR(ModelosGlb::escala_rig_monstro(302, 2.0f, rig), 0.84f * h / 2.0f, 1e-4f);
  EXPECT_NEAR(ModelosGlb::escala_rig_monstro(302, 0.05f, rig), 0.84f, 1e-6f) << "a tiny rig height is not used";
  // The copy keeps rig free of the "voa" flag, since the last check uses rig again.
  eng::Dict voa = rig.duplicate();
  voa.set("voa", true);
  const eng::Dict morcego = ModelosGlb::indice().get_dict("301");
  const eng::Vec3 e = morcego.get("aabb_max").to_vec3() - morcego.get("aabb_min").to_vec3();
  // With "voa" set, the largest side of the static box counts instead of its height, so a wide,
  // flat body is not scaled by its small height.
  EXPECT_NEAR(ModelosGlb::escala_rig_monstro(301, 2.0f, voa), std::max({e.x, e.y, e.z}) / 2.0f, 1e-4f);
  // A type with no model leaves the rig at its own size.
  EXPECT_FLOAT_EQ(ModelosGlb::escala_rig_monstro(9999, 2.0f, rig), 1.0f);
}

}  // namespace
