// The model builder: its files come back byte for byte, import as they were written, keep the
// budgets the game holds them to, and its walks plant their feet.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/anim/animation_player.h"
#include "engine/anim/gltf_scene.h"
#include "engine/anim/skinned_mesh_instance3d.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"
#include "tools/models/catalogo_modelos.h"
#include "tools/models/pecas_estaticas.h"
#include "tests/reproducao.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Ends in a slash, so file names are appended directly. The "arquivo" paths inside the indexes
// already start from the source root and are joined to VESK_SOURCE_DIR instead.
const std::string MODELOS = std::string(VESK_SOURCE_DIR) + "/assets/models/";

// Uses EXPECT because ASSERT cannot return from a function that yields a value. The test therefore
// goes on after an unreadable file, and the size checks of the callers fail as well.
Dict ler_json(const std::string& caminho) {
  auto texto = files::read_text(caminho);
  EXPECT_TRUE(texto.has_value()) << caminho;
  auto v = json::parse_value(texto.value_or(""));
  EXPECT_TRUE(v && v->is_dict()) << caminho;
  return v ? v->to_dict() : Dict();
}

TEST(Modelos, BuilderWritesTheCommittedFilesExactly) {
  conferir_construtor(VESK_MODELOS_BIN, "assets/models", 140);
}

TEST(Modelos, CatalogueListsEveryModelWithItsCategory) {
  Dict indice = ler_json(MODELOS + "modelos.json");
  EXPECT_EQ(indice.size(), 78u);
  std::map<std::string, int> por_categoria;
  for (const auto& [id, v] : indice) {
    ++por_categoria[v.to_dict().get_string("categoria")];
    std::string arquivo = v.to_dict().get_string("arquivo");
    EXPECT_TRUE(files::is_safe_relative(arquivo)) << id;
    EXPECT_TRUE(fs::exists(std::string(VESK_SOURCE_DIR) + "/" + arquivo)) << id;
  }
  // The three expected counts, 26 + 25 + 27, add up to the 78 entries required above, so a model
  // with an unknown or misspelt category cannot slip through. A category that is absent counts as
  // zero.
  EXPECT_EQ(por_categoria["cenario"] + por_categoria["estatuas"], 26);
  EXPECT_EQ(por_categoria["itens"], 25);
  EXPECT_EQ(por_categoria["monstros"], 27);
}

// Every model of the catalogue against the budget of its kind.
TEST(Modelos, StaticModelsKeepTheirBudgets) {
  Dict indice = ler_json(MODELOS + "modelos.json");
  for (const auto& [id, v] : indice) {
    std::string cat = v.to_dict().get_string("categoria");
    std::string err;
    auto cena = GltfScene::load_file(std::string(VESK_SOURCE_DIR) + "/" + v.to_dict().get_string("arquivo"), &err);
    ASSERT_TRUE(cena) << id << ": " << err;
    // One mesh with one surface is required first, since the budget below is measured on surface 0
    // alone and any further geometry would go uncounted.
    ASSERT_EQ(cena->meshes().size(), 1u) << id;
    const Mesh& m = *cena->meshes()[0];
    ASSERT_EQ(m.surface_count(), 1u) << id;
    const SurfaceArrays& a = m.surface_arrays(0);
    // Three indices make a triangle, so the limit of 1500 triangles stands for 4500 indices.
    size_t tri = a.indices.size() / 3;
    EXPECT_FALSE(a.normals.empty()) << id;
    auto mat = std::dynamic_pointer_cast<StandardMaterial3D>(m.surface_material(0));
    ASSERT_TRUE(mat) << id;
    // Monsters take their colour from a texture and must be neither too coarse nor too heavy. The
    // other kinds have only an upper limit and are coloured per vertex.
    if (cat == "monstros") {
      EXPECT_GE(tri, 500u) << id;
      EXPECT_LE(tri, 2300u) << id;
      // The cast gives null both for a missing texture and for one of another class, and either
      // stops the test here.
      auto tex = std::dynamic_pointer_cast<ImageTexture>(mat->albedo_texture);
      ASSERT_TRUE(tex) << id;
      EXPECT_LE(tex->width(), 512) << id;
      EXPECT_EQ(mat->metallic, 0.0f) << id;
      EXPECT_FALSE(mat->emission_enabled) << id;
      EXPECT_TRUE(v.to_dict().has("aabb_min") && v.to_dict().has("aabb_max")) << id;
    } else {
      EXPECT_LE(tri, 1500u) << id;
      // One colour for each vertex and no texture coordinates: the albedo comes from the vertex
      // colours, which the material flag below has to switch on.
      EXPECT_EQ(a.colors.size(), a.positions.size()) << id;
      EXPECT_TRUE(a.uv.empty()) << id;
      EXPECT_TRUE(mat->vertex_color_use_as_albedo) << id;
    }
  }
}

TEST(Modelos, PaladinImportsAsWritten) {
  auto cena = GltfScene::load_file(MODELOS + "personagens/heroi_paladin.glb");
  ASSERT_TRUE(cena);
  // Builds the same figure again from its catalogue entry, so the imported file is compared with
  // the generator's own bones and mesh.
  modelos::Humanoide h(modelos::CatalogoModelos::HUMANOIDES().at("heroi_paladin"));
  ASSERT_EQ(cena->bones().size(), 65u);
  // Bones are compared by position in the list, not only by name, because parents and vertex
  // joints refer to them by index.
  for (size_t i = 0; i < h.ossos().size(); ++i) {
    EXPECT_EQ(cena->bones()[i].first, h.ossos()[i].nome);
    EXPECT_EQ(cena->bones()[i].second, h.ossos()[i].pai);
    EXPECT_LT(glm::distance(cena->bone_rests()[i].position, h.ossos()[i].pos), 1e-6f) << h.ossos()[i].nome;
  }
  const std::set<std::string> nomes = {"mixamorig_Hips", "mixamorig_Spine", "mixamorig_Spine1", "mixamorig_Spine2",
                                       "mixamorig_Neck", "mixamorig_Head", "mixamorig_HeadTop_End",
                                       "mixamorig_RightHand", "mixamorig_RightHandMiddle1", "mixamorig_LeftHandMiddle1",
                                       "mixamorig_RightHandThumb4", "mixamorig_LeftFoot", "mixamorig_RightFoot",
                                       "mixamorig_LeftToeBase", "mixamorig_RightToe_End", "mixamorig_RightForeArm"};
  for (const std::string& n : nomes) EXPECT_GE(h.osso(n), 0) << n;

  const Skin& pele = *cena->skins()[0];
  ASSERT_EQ(pele.binds.size(), 65u);
  // The inverse bind must carry the model's origin to minus the hand's rest position. That
  // position is the sum of the local offsets from the hand up to the root, whose parent index is
  // negative. With offsets of 1.0, 0.3 and 0.2 in height, the sum is 1.5 and the origin must land
  // at -1.5. Plain addition is enough only while the rest poses carry no rotation.
  int mao_d = h.osso("mixamorig_RightHand");
  glm::vec4 origem = pele.binds[size_t(mao_d)].inverse_bind * glm::vec4(0, 0, 0, 1);
  glm::vec3 g(0.0f);
  for (int b = mao_d; b >= 0; b = h.ossos()[size_t(b)].pai) g += h.ossos()[size_t(b)].pos;
  EXPECT_LT(glm::distance(glm::vec3(origem), -g), 1e-5f) << "the bind undoes the hand's rest";

  struct Clip { const char* nome; float duracao; };
  const Clip clipes[] = {{"idle", 2.0f}, {"walk", 1.0f}, {"run", 0.66f}, {"attack", 0.8f}, {"hit", 0.4f},
                         {"cast", 0.8f}, {"death", 1.2f}, {"mao_direita_fechada", 0.5f}};
  // Comparing the count as well makes an extra clip fail, which the lookups by name below would
  // not notice.
  EXPECT_EQ(cena->animations()->animation_names().size(), std::size(clipes));
  for (const Clip& c : clipes) {
    auto a = cena->animations()->get_animation(c.nome);
    ASSERT_TRUE(a) << c.nome;
    EXPECT_NEAR(a->length, c.duracao, 1e-4f) << c.nome;
  }

  modelos::MalhaGerada corpo = h.corpo(true);
  const SurfaceArrays& a = cena->meshes()[0]->surface_arrays(0);
  // The sizes must agree before the loop, which reads both lists with one index.
  ASSERT_EQ(a.positions.size(), corpo.vertices());
  for (size_t i = 0; i < a.positions.size(); ++i) {
    // Positions are compared exactly, with no tolerance: the file has to hold the very floats that
    // the generator produced. Of the joints only the first is compared, and of the triangles only
    // the number of indices.
    ASSERT_EQ(a.positions[i], corpo.lista()[i].pos) << i;
    ASSERT_EQ(a.joints[i].x, corpo.lista()[i].osso) << i;
  }
  EXPECT_EQ(a.indices.size(), corpo.indices().size());
}

// In the walk at speed 1, a foot on the ground moves back at the index's walk speed, so a
// figure moving at that speed leaves it planted.
TEST(Modelos, WalkingFeetMoveAtTheIndexedWalkSpeed) {
  Dict rig = ler_json(MODELOS + "personagens_rig.json");
  const char* chaves[] = {"heroi_paladin", "outfit_citizen_f_npc", "302_npc", "304_npc", "311_npc"};
  for (const char* chave : chaves) {
    Dict e = rig.get_dict(chave);
    auto cena = GltfScene::load_file(std::string(VESK_SOURCE_DIR) + "/" + e.get_string("arquivo"));
    ASSERT_TRUE(cena) << chave;
    auto raiz = cena->instantiate();
    auto* sk = dynamic_cast<Skeleton3D*>(raiz->find_child("Skeleton3D"));
    auto* player = dynamic_cast<AnimationPlayer*>(raiz->find_child("AnimationPlayer"));
    ASSERT_TRUE(sk && player) << chave;
    // Collects the foot bones of either kind of skeleton: the toe bases of one, or the two Pata
    // bones of the other. Names that a skeleton lacks are skipped, and exactly two must remain.
    std::vector<int> pes;
    for (const char* n : {"mixamorig_LeftToeBase", "mixamorig_RightToeBase", "PataFE3", "PataTD3"})
      if (sk->find_bone(n) >= 0) pes.push_back(sk->find_bone(n));
    ASSERT_EQ(pes.size(), 2u) << chave;
    // The figures loop the walk; the file itself does not say.
    player->get_animation("walk")->loop_mode = Animation::LoopMode::Linear;
    player->play("walk");
    float vel = float(e.get_float("vel_walk"));
    // The first 60 steps only find the lowest height that any foot bone reaches, which serves as
    // the ground. Speeds are measured in a second pass, since the ground has to be known before a
    // foot can be called planted.
    double chao = 1e9;
    for (int q = 0; q < 60; ++q) {
      player->advance(1.0 / 60.0);
      for (int p : pes) chao = std::min(chao, double(sk->bone_global_pose(p).origin.y));
    }
    int amostras = 0;
    double erro = 0.0;
    std::vector<Vec3> antes;
    // Primed with the current pose, so that the first difference of the second pass spans exactly
    // one step.
    for (int p : pes) antes.push_back(sk->bone_global_pose(p).origin);
    for (int q = 0; q < 60; ++q) {
      player->advance(1.0 / 60.0);
      for (size_t k = 0; k < pes.size(); ++k) {
        Vec3 agora = sk->bone_global_pose(pes[k]).origin;
        // Both ends of the step must lie within 0.005 of the ground. With only one tested, the
        // steps of lifting and landing would mix swing movement into the average.
        if (agora.y < chao + 0.005 && antes[k].y < chao + 0.005) {
          // Backwards is towards smaller z, and 60 steps make a second. A foot going from z 0.10
          // to 0.08 in one step moves at 1.2; against a vel_walk of 1.25 that adds an error of
          // 0.05.
          erro += std::abs(double(antes[k].z - agora.z) * 60.0 - double(vel));
          ++amostras;
        }
        // Updated for lifted feet too, otherwise the next difference would span several steps.
        antes[k] = agora;
      }
    }
    // Two feet over 60 steps give at most 120 samples. Needing more than 20 keeps the mean from
    // resting on a few frames and rules out a division by zero.
    ASSERT_GT(amostras, 20) << chave;
    EXPECT_LT(erro / amostras, 0.1 * vel) << chave << " planted foot speed against vel_walk " << vel;
  }
}

TEST(Modelos, RigIndexHoldsHeroesOutfitsBasesAndCreatures) {
  Dict rig = ler_json(MODELOS + "personagens_rig.json");
  // Builds the full list of expected keys: 5 heroes, 20 from five bases in two variants with and
  // without "_npc", and one for each catalogue creature. Equal sizes together with every key being
  // found leave no room for an unexpected entry.
  std::vector<std::string> chaves = {"heroi_novato", "heroi_knight", "heroi_paladin", "heroi_druid", "heroi_sorcerer"};
  for (const char* base : {"outfit_citizen", "outfit_hunter", "outfit_mage", "outfit_knight", "base_humanoide"})
    for (const char* s : {"_m", "_f"}) {
      chaves.push_back(std::string(base) + s);
      chaves.push_back(std::string(base) + s + "_npc");
    }
  for (const auto& c : modelos::CatalogoModelos::CRIATURAS()) chaves.push_back(std::to_string(c.tipo) + "_npc");
  EXPECT_EQ(rig.size(), chaves.size());
  for (const std::string& k : chaves) {
    ASSERT_TRUE(rig.has(k)) << k;
    Dict e = rig.get_dict(k);
    EXPECT_TRUE(files::is_safe_relative(e.get_string("arquivo"))) << k;
    EXPECT_GT(e.get_float("altura"), 0.1) << k;
    // The length test comes first because size() - 4 would wrap around on a shorter key.
    bool npc = k.size() > 4 && k.compare(k.size() - 4, 4, "_npc") == 0;
    bool humano = k.rfind("outfit_", 0) == 0 || k.rfind("base_", 0) == 0;
    // "longe" must be present exactly when both conditions hold: "outfit_mage_f_npc" has it, while
    // "outfit_mage_f" and "302_npc" must not.
    EXPECT_EQ(e.has("longe"), npc && humano) << k;
  }
  // Written out here rather than read from the catalogue, so that a wrong flag there cannot
  // confirm itself. A new four-legged creature has to be added to this list too.
  const int quadrupedes[] = {303, 304, 305, 306, 308, 309, 310, 311, 315, 317, 318, 319, 320};
  for (const auto& c : modelos::CatalogoModelos::CRIATURAS()) {
    Dict e = rig.get_dict(std::to_string(c.tipo) + "_npc");
    bool q = std::find(std::begin(quadrupedes), std::end(quadrupedes), c.tipo) != std::end(quadrupedes);
    EXPECT_EQ(e.get_bool("quadrupede"), q) << c.tipo;
    EXPECT_EQ(e.get_bool("serpente"), c.tipo == 307 || c.tipo == 313) << c.tipo;
    EXPECT_EQ(e.get_bool("voa"), c.tipo == 301) << c.tipo;
    auto cena = GltfScene::load_file(std::string(VESK_SOURCE_DIR) + "/" + e.get_string("arquivo"));
    ASSERT_TRUE(cena) << c.tipo;
    for (const char* clip : {"idle", "walk", "attack", "attack_prep", "attack_hit", "attack_recover", "hit", "death"})
      EXPECT_TRUE(cena->animations()->has_animation(clip)) << c.tipo << " " << clip;
    EXPECT_GE(cena->animations()->get_animation("death")->length, 0.5f) << c.tipo;
    // Checked in both directions: the clip must exist for the listed quadrupeds and must be absent
    // from the others.
    EXPECT_EQ(cena->animations()->has_animation("farejar"), q) << c.tipo;
  }
}

}  // namespace
