// See-through windows, canopy fade, merging, massifs, the chunk assembly's nodes and draw
// report, and the ocean horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/shader_material.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "src/models/modelos_glb.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/cenario_vesk.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/montagem_mapa.h"
#include "src/scenery/pecas_cenario.h"
#include "vila_fixture.h"

namespace {

using namespace vila_teste;
using eng::Transform3D;
using eng::Vec3;

// A village house with a door between walls north and south, trees, a field of grass, a
// shore, a lone 3-tile rock ridge and a 2 x 2 rock group.
const Desenhos MUNDO = {
    {7,
     {"...........................",
      "..SSSSSS.......T...T........",
      "..SffffS....................",
      "..SffffD.......T..rrr.......",
      "..SffffS....................",
      "..SSSSSS.........rr.........",
      ".................rr.........",
      "..t.........................",
      "~~~~~~~~~~..................",
      "~~~~~~~~~~.................."}},
    {6,
     {"",
      "..ffffff",
      "..ffffff",
      "..ffffff",
      "..ffffff",
      "..ffffff"}},
};

class MontagemTeste : public ::testing::Test {
 protected:
  MontagemTeste()
      : ilha(MUNDO), desenho(mapa), pecas(desenho, casas),
        raiz(tree.root()->make_child<eng::Node3D>("Mapa")),
        montagem(desenho, pecas, casas, raiz) {}
  void SetUp() override {
    eng::files::set_res_root(ilha.raiz.string());
    desenho.no_mapa = raiz;
    mapa.load_world();
    mapa.desenho = &montagem;
    mapa.casas = &casas;
  }
  std::pair<float, float> janela(const std::shared_ptr<eng::StandardMaterial3D>& m) {
    return {m->distance_fade_min, m->distance_fade_max};
  }
  eng::Node* chunk() { return raiz->find_child("Chunk_7_1003_1006", false); }

  Ilha ilha;
  MapaVesk mapa;
  DesenhoVesk desenho;
  CasasVila casas;
  PecasCenario pecas;
  eng::SceneTree tree;
  eng::Node3D* raiz;
  MontagemMapa montagem;
};

using Janela = std::pair<float, float>;

TEST_F(MontagemTeste, FadeWindowFollowsTheCameraDistance) {
  auto pedra = desenho.material_rocha();
  EXPECT_EQ(janela(pedra), Janela(0.0f, 0.05f));  // before the camera's first update
  desenho.ajustar_fade_paredes(0.0f);               // the first call applies even at 0
  EXPECT_EQ(janela(pedra), Janela(0.0f, 1.2f));
  struct Passo {
    float ate;
    Janela janela;
  } passos[] = {
      {-3.0f, {0.0f, 1.2f}},    // clamped
      {0.015f, {0.0f, 1.2f}},   // below the step
      {2.0f, {2.0f, 3.2f}},
      {2.015f, {2.0f, 3.2f}},
      {2.03f, {2.03f, 3.23f}},
      {6.6f - 1.6f, {5.0f, 6.2f}},  // hero hidden 6.6 away: gone up to 1.6 short of him
  };
  for (const Passo& p : passos) {
    desenho.ajustar_fade_paredes(p.ate);
    EXPECT_FLOAT_EQ(pedra->distance_fade_min, p.janela.first) << p.ate;
    EXPECT_FLOAT_EQ(pedra->distance_fade_max, p.janela.second) << p.ate;
  }
  // Materials made after the camera set the distance start in the shared window.
  auto parede = casas.malha_parede(desenho, "wall_brick:r:0");
  for (size_t si = 0; si < parede->surface_count(); ++si) {
    auto m = std::dynamic_pointer_cast<eng::StandardMaterial3D>(parede->surface_material(si));
    EXPECT_EQ(janela(m), Janela(5.0f, 6.2f));
  }
  EXPECT_EQ(janela(AcessoTeste::flat_vc_mat(desenho, true)), Janela(5.0f, 6.2f));
}

TEST_F(MontagemTeste, SeeThroughCopiesAreSharedAndKeepTheirFlatColour) {
  auto chapa = AcessoTeste::flat_mat(desenho, eng::Color(0.5f, 0.2f, 0.1f));
  auto brilho = AcessoTeste::glow_mat(desenho, eng::Color(1, 0.5f, 0), 2.0f);
  auto m = AcessoTeste::build_compound_mesh(desenho, 
      {{AcessoTeste::box(desenho, 1, 1, 1), {}, 0, {}, chapa}, {AcessoTeste::box(desenho, 1, 1, 1), {}, 0, {}, brilho},
       SombraContato::parte(0.4f)});
  auto so_chapa = AcessoTeste::paredear(desenho, std::make_shared<eng::ArrayMesh>(*m), true);
  EXPECT_NE(so_chapa->surface_material(0), chapa);
  EXPECT_EQ(so_chapa->surface_material(1), brilho);
  EXPECT_EQ(so_chapa->surface_material(2), SombraContato::material());
  const auto copia = so_chapa->surface_material(0);
  EXPECT_EQ(AcessoTeste::flat_cor(desenho).at(copia.get()), AcessoTeste::flat_cor(desenho).at(chapa.get()));
  auto tudo = AcessoTeste::paredear(desenho, std::make_shared<eng::ArrayMesh>(*m));
  EXPECT_EQ(tudo->surface_material(0), copia);
  EXPECT_NE(tudo->surface_material(1), brilho);
  EXPECT_EQ(desenho.materiais_parede.size(), 3u);
}

TEST_F(MontagemTeste, CanopyFadeAlongTheLineOfSight) {
  desenho.ajustar_fade_copas(Vec3(0, 0, 10), Vec3(0, 0, 0));
  auto copa_em = [&](Vec3 c) {
    return desenho.fade_copa(Transform3D(glm::mat3(1.0f), c - Vec3(0, DesenhoVesk::COPA_Y, 0)));
  };
  struct Caso {
    Vec3 centro;
    float fade;
  } casos[] = {
      {{0, 0, 5}, 0.85f},          // halfway on the line
      {{1.09375f, 0, 5}, 0.425f},  // halfway across the soft edge
      {{1.25f, 0, 5}, 0.0f},
      {{0, 0, 10 - 9.6f}, 0.425f},  // t = 0.96
      {{0, 0, -0.2f}, 0.0f},        // t = 1.02
      {{0, 0, 11.6f}, 0.0f},        // behind the camera
  };
  for (const Caso& c : casos) EXPECT_NEAR(copa_em(c.centro), c.fade, 1e-3) << c.centro.z;
  // The tree canopy shader gets the line of sight; a move below 0.02 is ignored.
  auto copa = AcessoTeste::copa_material(desenho, false);
  EXPECT_EQ(std::get<Vec3>(copa->get_shader_parameter("camera")), Vec3(0, 0, 10));
  EXPECT_EQ(std::get<Vec3>(copa->get_shader_parameter("alvo")), Vec3(0, 0, 0));
  desenho.ajustar_fade_copas(Vec3(0.01f, 0, 10), Vec3(0, 0, 0));
  EXPECT_EQ(AcessoTeste::copa_cam(desenho), Vec3(0, 0, 10));
  EXPECT_EQ(std::get<Vec3>(copa->get_shader_parameter("camera")), Vec3(0, 0, 10));
}

TEST_F(MontagemTeste, MergeKeepsOneSurfacePerMaterial) {
  auto a = AcessoTeste::flat_mat(desenho, eng::Color(0.8f, 0.1f, 0.1f));
  auto b = AcessoTeste::flat_mat(desenho, eng::Color(0.1f, 0.8f, 0.1f));
  auto brilho = AcessoTeste::glow_mat(desenho, eng::Color(1, 0.6f, 0.2f), 2.0f);
  auto cerca = AcessoTeste::build_compound_mesh(desenho, {{AcessoTeste::box(desenho, 1, 1, 1), {}, 0, {}, a},
                                             SombraContato::parte(0.4f),
                                             {AcessoTeste::box(desenho, 0.2f, 0.2f, 0.2f), {}, 1, {}, b},
                                             {AcessoTeste::sphere(desenho, 0.1f), {}, 2, {}, brilho}});
  auto parede = AcessoTeste::paredear(desenho, AcessoTeste::build_compound_mesh(desenho, {{AcessoTeste::box(desenho, 1, 2, 1), {}, 0, {}, b}}));
  AcumuladorMescla acc;
  const std::vector<Transform3D> tres = {Transform3D(glm::mat3(1.0f), Vec3(0)),
                                         Transform3D(glm::mat3(1.0f), Vec3(1, 0, 0)),
                                         Transform3D(glm::mat3(1.0f), Vec3(2, 0, 0))};
  AcessoTeste::mescla_add(montagem, acc, *cerca, tres);
  AcessoTeste::mescla_add(montagem, acc, *parede, {tres[0]});
  AcessoTeste::mescla_add(montagem, acc, *parede, {});
  auto* no = raiz->make_child<eng::Node3D>("C");
  AcessoTeste::mescla_fechar(montagem, acc, no);
  auto* mescla = dynamic_cast<eng::MeshInstance3D*>(no->find_child("Mescla"));
  ASSERT_NE(mescla, nullptr);
  EXPECT_EQ(no->find_child("Campos"), nullptr);
  const auto& m = *mescla->mesh();
  // flat colours, see-through flat, glow, shadow last.
  ASSERT_EQ(m.surface_count(), 4u);
  EXPECT_EQ(m.surface_material(0), AcessoTeste::flat_vc_mat(desenho, false));
  EXPECT_EQ(m.surface_material(3), SombraContato::material());
  std::set<const eng::Material*> mats;
  for (size_t si = 0; si < 4; ++si) mats.insert(m.surface_material(si).get());
  EXPECT_TRUE(mats.count(AcessoTeste::flat_vc_mat(desenho, true).get()));
  EXPECT_TRUE(mats.count(brilho.get()));
  // Three copies of the red box, every vertex in its exact flat colour.
  const size_t caixa = cerca->surface_arrays(0).positions.size();
  const auto& plana = m.surface_arrays(0);
  ASSERT_EQ(plana.positions.size(), 3 * (caixa + cerca->surface_arrays(2).positions.size()));
  EXPECT_EQ(std::count(plana.colors.begin(), plana.colors.end(), AcessoTeste::flat_cor(desenho).at(a.get())),
            long(3 * caixa));
  EXPECT_EQ(*std::max_element(plana.indices.begin(), plana.indices.end()),
            int32_t(plana.positions.size() - 1));
}

TEST_F(MontagemTeste, MergeColoursNormalsAndWhatCannotBeMerged) {
  // A surface whose colours are shorter than its positions is merged white.
  eng::SurfaceArrays curta = AcessoTeste::box(desenho, 1, 1, 1)->surface_arrays(0);
  curta.colors.assign(3, eng::Color(1, 0, 0));
  auto textura = AcessoTeste::get_std_terrain(desenho, "stone");
  auto m = std::make_shared<eng::ArrayMesh>();
  m->add_surface(curta, textura);
  AcumuladorMescla acc;
  // A ground rock scaled 1.1 across and 0.95 up keeps normals perpendicular to its faces.
  const Transform3D esc(glm::mat3(glm::vec3(1.1f, 0, 0), glm::vec3(0, 0.95f, 0), glm::vec3(0, 0, 1.1f)),
                        Vec3(0));
  AcessoTeste::mescla_add(montagem, acc, *m, {esc});
  ASSERT_EQ(acc.entradas.size(), 1u);
  const auto& a = acc.entradas[0].a;
  for (const eng::Color& c : a.colors) EXPECT_EQ(c, eng::Color(1, 1, 1, 1));
  for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
    const Vec3 e1 = a.positions[size_t(a.indices[t + 1])] - a.positions[size_t(a.indices[t])];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::dot(a.normals[size_t(a.indices[t + k])], e1), 0.0f, 1e-4);
  }
  EXPECT_FALSE(AcessoTeste::mesclavel(nullptr));
  EXPECT_FALSE(AcessoTeste::mesclavel(std::make_shared<eng::ArrayMesh>().get()));
  auto sem_mat = std::make_shared<eng::ArrayMesh>();
  sem_mat->add_surface(curta, nullptr);
  EXPECT_FALSE(AcessoTeste::mesclavel(sem_mat.get()));
  auto shader = std::make_shared<eng::ArrayMesh>();
  shader->add_surface(curta, std::make_shared<eng::ShaderMaterial>());
  EXPECT_FALSE(AcessoTeste::mesclavel(shader.get()));
  EXPECT_TRUE(AcessoTeste::mesclavel(m.get()));
}

TEST_F(MontagemTeste, FieldsOfAChunkMakeOneShadowlessSurfaceApart) {
  AcumuladorMescla acc;
  const Transform3D aqui(glm::mat3(1.0f), Vec3(0)), ali(glm::mat3(1.0f), Vec3(2, 0, 0));
  AcessoTeste::mescla_add(montagem, acc, *AcessoTeste::get_scenery_mesh(pecas, "campo_fogo"), {aqui, ali});
  AcessoTeste::mescla_add(montagem, acc, *AcessoTeste::get_scenery_mesh(pecas, "campo_veneno"), {ali});
  auto* no = raiz->make_child<eng::Node3D>("C");
  AcessoTeste::mescla_fechar(montagem, acc, no);
  auto* mescla = dynamic_cast<eng::MeshInstance3D*>(no->find_child("Mescla"));
  auto* campos = dynamic_cast<eng::MeshInstance3D*>(no->find_child("Campos"));
  ASSERT_NE(mescla, nullptr);
  ASSERT_NE(campos, nullptr);
  EXPECT_EQ(mescla->mesh()->surface_count(), 0u);
  ASSERT_EQ(campos->mesh()->surface_count(), 1u);
  EXPECT_EQ(campos->mesh()->surface_material(0), pecas.campo_material());
  EXPECT_EQ(campos->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
  EXPECT_NE(mescla->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
}

TEST_F(MontagemTeste, TreeAndBushSplitIsCached) {
  auto arvore = AcessoTeste::get_scenery_mesh(pecas, "tree#3");
  auto um = AcessoTeste::separar_sombra(montagem, "tree#3", arvore);
  auto dois = AcessoTeste::separar_sombra(montagem, "tree#3", arvore);
  EXPECT_EQ(um.first, dois.first);
  EXPECT_EQ(um.second, dois.second);
  ASSERT_GT(um.second->surface_count(), 0u);
  for (size_t si = 0; si < um.second->surface_count(); ++si) {
    EXPECT_EQ(um.second->surface_material(si), SombraContato::material());
  }
  EXPECT_EQ(um.first->surface_count() + um.second->surface_count(), arvore->surface_count());
  AcessoTeste::separar_sombra(montagem, "bush", AcessoTeste::get_scenery_mesh(pecas, "bush"));
  EXPECT_TRUE(AcessoTeste::mesh_cache(desenho).count("s:bush~ss"));
  EXPECT_TRUE(AcessoTeste::mesh_cache(desenho).count("s:bush~so"));
}

TEST_F(MontagemTeste, MassifsCoverTheRockArea) {
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  ASSERT_NE(chunk(), nullptr);
  const ChunkKey ck{1003, 1006, 7};
  // A 3-tile ridge becomes blocks, the 2 x 2 group one slope shell.
  EXPECT_EQ(montagem.macico_stats.at(ck).first, 7);
  EXPECT_EQ(montagem.encosta_stats.at(ck), (std::array<int, 3>{4, 1, 1}));
  auto* encosta = dynamic_cast<eng::MeshInstance3D*>(chunk()->find_child("Encosta", false));
  ASSERT_NE(encosta, nullptr);
  EXPECT_EQ(encosta->material_override, desenho.material_rocha());
  int blocos = 0;
  for (const auto& filho : chunk()->children()) {
    if (!filho->name().starts_with("Macico_")) continue;
    auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(filho.get());
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->material_override, desenho.material_rocha());
    blocos += int(mm->multimesh()->instance_count());
  }
  EXPECT_GE(blocos, 1);
  EXPECT_EQ(montagem.macico_stats.at(ck).second, blocos + 1);
  // Every rock tile has a height, walkable tiles none.
  for (int i : {18, 19, 20}) EXPECT_GT(desenho.altura_rocha(X0 + i, Y0 + 3, 7), 0.3f) << i;
  EXPECT_GT(desenho.altura_rocha(X0 + 17, Y0 + 6, 7), 0.3f);
  EXPECT_EQ(desenho.altura_rocha(X0 + 10, Y0 + 3, 7), 0.0f);
  // The mesh cache names every block variant it drew, apart from the phone and cave ones.
  for (const auto& [k, m] : AcessoTeste::mesh_cache(desenho)) {
    if (k.starts_with("macico:")) {
      EXPECT_EQ(std::count(k.begin(), k.end(), ':'), 3) << k;
    }
  }
}

TEST_F(MontagemTeste, RockHeightOfChunksNeverBuilt) {
  EXPECT_FLOAT_EQ(desenho.altura_rocha(X0 + 19, Y0 + 3, 7), 3.7f);
  EXPECT_FLOAT_EQ(desenho.altura_rocha(X0 + 19, Y0 + 3, 9), 0.0f);  // no tile there
  EXPECT_FLOAT_EQ(desenho.altura_rocha(X0 + 10, Y0 + 3, 7), 0.0f);
  EXPECT_TRUE(desenho.bloqueia_camera(X0 + 19, Y0 + 3, 7));    // rock ground
  EXPECT_FALSE(desenho.bloqueia_camera(X0 + 2, Y0 + 1, 7));    // a wall fades instead
  EXPECT_FALSE(desenho.bloqueia_camera(X0 + 15, Y0 + 1, 7));   // and so does a tree
  EXPECT_FALSE(desenho.bloqueia_camera(X0 + 10, Y0 + 3, 7));   // open grass
}

TEST_F(MontagemTeste, ChunkNodeAndDrawReport) {
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  eng::Node* no = chunk();
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(AcessoTeste::chunk_nodes(mapa).at({1003, 1006, 7}), dynamic_cast<NoChunk*>(no));
  EXPECT_EQ(no->child(0)->name(), "Terra");
  // Children in the order of the build: ground, scenery, slope, blocks, merge, roofs.
  const std::set<std::string> passos = {"Terra", "Arvores", "Encosta", "Macico", "Mescla",
                                        "Telhado_0"};
  std::vector<std::string> vistos;
  for (const auto& f : no->children()) {
    const std::string& n = f->name();
    const std::string passo = n.starts_with("Arvores_") ? "Arvores" : n.starts_with("Macico_") ? "Macico" : n;
    if (passos.count(passo) && (vistos.empty() || vistos.back() != passo)) vistos.push_back(passo);
  }
  EXPECT_EQ(vistos, (std::vector<std::string>{"Terra", "Arvores", "Encosta", "Macico", "Mescla",
                                              "Telhado_0"}));
  // The merged mesh holds the village's see-through walls and ends with the shadows.
  auto* mescla = dynamic_cast<eng::MeshInstance3D*>(no->find_child("Mescla", false));
  const auto& m = *mescla->mesh();
  EXPECT_EQ(m.surface_material(m.surface_count() - 1), SombraContato::material());
  bool transparente = false;
  for (size_t si = 0; si < m.surface_count(); ++si) {
    transparente = transparente || m.surface_material(si) == AcessoTeste::flat_vc_mat(desenho, true) ||
                   std::any_of(desenho.materiais_parede.begin(), desenho.materiais_parede.end(),
                               [&](const auto& p) { return p == m.surface_material(si); });
  }
  EXPECT_TRUE(transparente);
  EXPECT_GE(montagem.ms_montagem.at({1003, 1006, 7}), 0.0);

  const auto rel = desenho.relatorio_desenho();
  const std::set<std::string> conhecidos = {
      "terra", "water", "tree", "bush~ss", "bush", "trigo", "flor", "planta_brejo", "folhagem",
      "capim_seco", "folhas_chao", "cogumelo", "tufo", "espuma", "cascalho", "macico", "plant",
      "Mescla", "Campos", "Encosta", "Telhado"};
  int64_t total = 0;
  for (const auto& [k, v] : rel) {
    if (k.starts_with("tri:") || k.starts_with("_")) continue;
    EXPECT_TRUE(conhecidos.count(k)) << k;
    total += v;
  }
  EXPECT_EQ(rel.at("_total"), total);
  EXPECT_EQ(rel.count("Terra"), 0u) << "the blended ground reports as terra";
  EXPECT_GT(rel.at("tri:terra"), 0);
  EXPECT_EQ(rel.at("Mescla"), int64_t(m.surface_count()));
}

TEST_F(MontagemTeste, DrawReportCountsSurfacesAndInstancedTriangles) {
  // A tree node of 10 instances whose shadowless mesh has one surface of 300 triangles, and
  // the tree's shadow discs merged into "Mescla".
  eng::SurfaceArrays tri;
  for (int i = 0; i < 900; ++i) tri.positions.push_back(Vec3(float(i % 3), float(i / 3), 0));
  auto copa = std::make_shared<eng::ArrayMesh>();
  copa->add_surface(tri, AcessoTeste::flat_mat(desenho, eng::Color(0.2f, 0.5f, 0.2f)));
  AcessoTeste::mesh_cache(desenho)["s:tree#2~ss"] = copa;
  auto sombras = std::make_shared<eng::ArrayMesh>();
  sombras->add_surface(tri, SombraContato::material());
  auto* no = raiz->make_child<eng::Node3D>("Chunk_7_0_0");
  AcessoTeste::multi(no, "Arvores_tree_2", copa, std::vector<Transform3D>(10));
  no->make_child<eng::MeshInstance3D>("Mescla", sombras);
  const auto rel = desenho.relatorio_desenho();
  const std::map<std::string, int64_t> esperado = {
      {"tree", 1}, {"tri:tree", 3000}, {"Mescla", 1}, {"tri:Mescla", 0}, {"_total", 2},
      {"_tri", 3000}};
  EXPECT_EQ(rel, esperado);
}

TEST_F(MontagemTeste, AnEditRebuildsTheChunkWithItsRoofsFromTheNewWalls) {
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  const ChunkKey ck{1003, 1006, 7};
  auto telhados = [&] {
    int n = 0;
    for (const auto& f : dynamic_cast<eng::Node*>(AcessoTeste::chunk_nodes(mapa).at(ck))->children()) {
      n += f->name().starts_with("Telhado_") ? 1 : 0;
    }
    return n;
  };
  ASSERT_EQ(telhados(), 1);
  auto* antes = AcessoTeste::chunk_nodes(mapa).at(ck);
  // The editor takes every wall and the door of the house away.
  mapa.comecar_lote();
  for (int j = 1; j <= 5; ++j) {
    for (int i = 2; i <= 7; ++i) mapa.clear_tile_items_admin(X0 + i, Y0 + j, 7);
  }
  mapa.terminar_lote();
  EXPECT_NE(AcessoTeste::chunk_nodes(mapa).at(ck), antes);
  EXPECT_EQ(telhados(), 0);
  EXPECT_FALSE(casas.coberto(mapa, X0 + 4, Y0 + 3));
}

TEST_F(MontagemTeste, PhoneProfileShortensRangesAndKeepsItsOwnMassifs) {
  mapa.perfil.celular = true;
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  const auto tufo = AcessoTeste::get_scenery_mesh(pecas, "tufo");
  int arvores = 0, tufos = 0;
  for (const auto& f : chunk()->children()) {
    auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(f.get());
    if (!mm) continue;
    if (f->name().starts_with("Arvores_")) {
      EXPECT_FLOAT_EQ(mm->visibility_range_end, 40.0f);
      EXPECT_TRUE(mm->multimesh()->use_custom_data());
      ++arvores;
    }
    if (mm->multimesh()->mesh() == tufo) {
      EXPECT_FLOAT_EQ(mm->visibility_range_end, 20.0f);
      ++tufos;
    }
  }
  EXPECT_GT(arvores, 0);
  EXPECT_GT(tufos, 0);
  int leves = 0;
  for (const auto& [k, m] : AcessoTeste::mesh_cache(desenho)) {
    if (k.starts_with("macico:")) {
      EXPECT_TRUE(k.ends_with(":leve")) << k;
      ++leves;
    }
  }
  EXPECT_GT(leves, 0);
}

TEST_F(MontagemTeste, AChunkStreamedAwayKeepsItsTablesAndComesBackAlike) {
  const ChunkKey ck{1003, 1006, 7};
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  const float altura = desenho.altura_rocha(X0 + 19, Y0 + 3, 7);
  ASSERT_GT(altura, 0.3f);
  ASSERT_NE(altura, 3.7f);
  const auto estatisticas = montagem.macico_stats.at(ck);
  // Far beyond the streaming radius the node goes, its tables stay.
  mapa.update_streaming({X0 + 32 * 6, Y0 + 3, 7}, true);
  EXPECT_EQ(AcessoTeste::chunk_nodes(mapa).count(ck), 0u);
  tree.process_frame(0.016);
  EXPECT_EQ(raiz->find_child("Chunk_7_1003_1006", false), nullptr);
  EXPECT_FLOAT_EQ(desenho.altura_rocha(X0 + 19, Y0 + 3, 7), altura);
  EXPECT_EQ(montagem.macico_stats.at(ck), estatisticas);
  EXPECT_TRUE(montagem.ms_montagem.count(ck));
  // Coming back builds it again under the same name and key, with the same rock.
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  ASSERT_TRUE(AcessoTeste::chunk_nodes(mapa).count(ck));
  EXPECT_NE(chunk(), nullptr);
  EXPECT_FLOAT_EQ(desenho.altura_rocha(X0 + 19, Y0 + 3, 7), altura);
}

TEST_F(MontagemTeste, ChunksOfHiddenFloorsAreNotReported) {
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  const auto antes = desenho.relatorio_desenho();
  ASSERT_GT(antes.at("_total"), 0);
  chunk()->set_visible(false);
  EXPECT_EQ(desenho.relatorio_desenho().at("_total"), 0);
}

// A fixture island loaded with its drawing side; chunks are built by hand.
struct Montado {
  Montado(const Desenhos& d, eng::Vec2i origem,
          const std::map<std::tuple<int, int, int>, std::vector<int>>& extras = {})
      : ilha(d, extras, origem) {
    mapa.load_world();
    mapa.desenho = &montagem;
  }
  Ilha ilha;
  MapaVesk mapa;
  DesenhoVesk desenho{mapa};
  CasasVila casas;
  PecasCenario pecas{desenho, casas};
  eng::Node3D raiz{"Mapa"};
  MontagemMapa montagem{desenho, pecas, casas, &raiz};
};

// Tufts by the tile hash, flowers bucketed by tone and block, torch lights underground only.
TEST(MontagemBordas, TuftsFlowersAndTorchLights) {
  const eng::Vec2i origem{32064, 32160};
  Desenhos d;
  d[7] = std::vector<std::string>(60, std::string(40, '.'));
  d[8] = {"tttttt", "ffffff"};
  d[7][2][0] = 't';
  Montado m(d, origem, {{{32070, 32190, 7}, {19}}});
  auto& [ilha, mapa, desenho, casas, pecas, raiz, montagem] = m;
  for (ChunkKey ck : {ChunkKey{1002, 1005, 7}, ChunkKey{1003, 1006, 7}, ChunkKey{1002, 1005, 8}}) {
    AcessoTeste::construir_no(mapa, ck);
  }
  auto* flores = raiz.find_child("Chunk_7_1002_1005")->find_child("Plantas_flor_3_2004_2011", false);
  ASSERT_NE(flores, nullptr);
  EXPECT_EQ(dynamic_cast<eng::MultiMeshInstance3D*>(flores)->multimesh()->instance_count(), 1u);

  // Grid (32100, 32219) hashes to 33 and gets a tuft at (-0.1, 0, -0.3); (32097, 32219) to
  // 46 and gets none.
  auto* chunk = raiz.find_child("Chunk_7_1003_1006");
  const auto tufo = AcessoTeste::get_scenery_mesh(pecas, "tufo");
  std::vector<Vec3> tufos;
  for (const auto& f : chunk->children()) {
    auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(f.get());
    if (!mm || mm->multimesh()->mesh() != tufo) continue;
    EXPECT_EQ(mm->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
    EXPECT_FLOAT_EQ(mm->visibility_range_end, 45.0f);
    for (size_t i = 0; i < mm->multimesh()->instance_count(); ++i) {
      tufos.push_back(mm->multimesh()->instance_transform(i).origin);
    }
  }
  auto perto = [&](Vec3 p) {
    return std::any_of(tufos.begin(), tufos.end(), [&](Vec3 t) { return glm::length(t - p) < 1e-4f; });
  };
  EXPECT_TRUE(perto(MapaVesk::grid_to_world(32100, 32219, 7) + Vec3(-0.1f, 0, -0.3f)));
  for (Vec3 t : tufos) {
    EXPECT_GT(glm::length(glm::vec2(t.x, t.z) - glm::vec2(MapaVesk::grid_to_world(32097, 32219, 7).x,
                                                           MapaVesk::grid_to_world(32097, 32219, 7).z)),
              0.45f);
  }

  // Six lit torches underground give the first four lights; on floor 7 none.
  auto luzes = [&](const char* nome) {
    int n = 0;
    for (const auto& f : raiz.find_child(nome)->children()) n += dynamic_cast<eng::OmniLight3D*>(f.get()) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(luzes("Chunk_8_1002_1005"), 4);
  EXPECT_EQ(luzes("Chunk_7_1002_1005"), 0);
  auto* luz = dynamic_cast<eng::OmniLight3D*>(raiz.find_child("Chunk_8_1002_1005")->children().back().get());
  EXPECT_EQ(luz->position(), MapaVesk::grid_to_world(32067, 32160, 8) + Vec3(0, 1.35f, 0));
  EXPECT_FLOAT_EQ(luz->range, 6.5f);
}

// Instance transforms of every multi-instance node below `no` that draws `mesh`.
std::vector<Transform3D> instancias_de(eng::Node* no, const std::shared_ptr<eng::Mesh>& mesh) {
  std::vector<Transform3D> xf;
  for (const auto& f : no->children()) {
    auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(f.get());
    if (!mm || mm->multimesh()->mesh() != mesh) continue;
    for (size_t i = 0; i < mm->multimesh()->instance_count(); ++i) {
      xf.push_back(mm->multimesh()->instance_transform(i));
    }
  }
  return xf;
}

const Transform3D* em_lugar(const std::vector<Transform3D>& xf, Vec3 p) {
  for (const Transform3D& t : xf) {
    if (glm::length(t.origin - p) < 1e-3f) return &t;
  }
  return nullptr;
}

// A yaw about the vertical: where the basis sends the x axis, scaled.
void espera_giro(const Transform3D& t, float graus, float escala) {
  const Vec3 x = t.basis * Vec3(1, 0, 0);
  EXPECT_NEAR(x.x, escala * std::cos(glm::radians(graus)), 1e-3f);
  EXPECT_NEAR(x.y, 0.0f, 1e-4f);
  EXPECT_NEAR(x.z, -escala * std::sin(glm::radians(graus)), 1e-3f);
}

// With merging off every bucket shows as its own node: doors turned between walls, the
// cliff-rock ground varied by its world position, rope-spot markers, foam along the shore and
// the rock piece handed to the massifs.
TEST(MontagemBaldes, BucketsOfAFixtureChunk) {
  const eng::Vec2i origem{32098, 32219};  // world (1, 0) on floor 7
  const Desenhos d = {{7,
                       {"c..S..S.......~~~~~",
                        "...D..DS.oL.K.~~~~~",
                        "...S..S.......~~~~~",
                        "..............~~~~~",
                        "..............~~~~~"}}};
  Montado m(d, origem);
  auto& [ilha, mapa, desenho, casas, pecas, raiz, montagem] = m;
  montagem.mesclar = false;
  const ChunkKey ck{1003, 1006, 7};
  AcessoTeste::construir_no(mapa, ck);
  eng::Node* no = raiz.find_child("Chunk_7_1003_1006");
  ASSERT_NE(no, nullptr);
  auto mundo = [&](int i, int j) { return MapaVesk::grid_to_world(origem.x + i, origem.y + j, 7); };

  // A closed door between walls north and south turns by 90 degrees; one with a wall to the
  // east as well stays square.
  const auto portas = instancias_de(no, AcessoTeste::get_scenery_mesh(pecas, "door_fechada"));
  ASSERT_EQ(portas.size(), 2u);
  ASSERT_NE(em_lugar(portas, mundo(3, 1)), nullptr);
  espera_giro(*em_lugar(portas, mundo(3, 1)), 90.0f, 1.0f);
  ASSERT_NE(em_lugar(portas, mundo(6, 1)), nullptr);
  espera_giro(*em_lugar(portas, mundo(6, 1)), 0.0f, 1.0f);

  // Cliff rock at world (1, 0): hash 73856093, 1.1688 across, 1.07 up, turned 140 degrees.
  const auto rochas = instancias_de(no, AcessoTeste::get_ground_mesh(desenho, "rock#1"));
  ASSERT_EQ(rochas.size(), 1u);
  EXPECT_EQ(rochas[0].origin, Vec3(1, 0, 0));
  espera_giro(rochas[0], 140.0f, 1.1688f);
  EXPECT_NEAR(glm::length(rochas[0].basis * Vec3(0, 1, 0)), 1.07f, 1e-4f);

  // A rope spot without a visible piece gets its marker; the one with a ladder does not.
  const auto cordas = instancias_de(no, AcessoTeste::get_scenery_mesh(pecas, "rope_spot"));
  ASSERT_EQ(cordas.size(), 1u);
  EXPECT_EQ(cordas[0].origin, mundo(9, 1));

  // Foam on water next to land only, never casting a shadow and ending at 45.
  const auto espuma = instancias_de(no, AcessoTeste::get_scenery_mesh(pecas, "espuma"));
  EXPECT_EQ(espuma.size(), 5u);
  EXPECT_NE(em_lugar(espuma, mundo(14, 2)), nullptr);
  EXPECT_EQ(em_lugar(espuma, mundo(16, 2)), nullptr);
  for (const auto& f : no->children()) {
    auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(f.get());
    if (!mm || mm->multimesh()->mesh() != AcessoTeste::get_scenery_mesh(pecas, "espuma")) continue;
    EXPECT_EQ(mm->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
    EXPECT_FLOAT_EQ(mm->visibility_range_end, 45.0f);
  }

  // The rock piece draws nothing of its own: its tile is one of the massif's.
  EXPECT_TRUE(instancias_de(no, AcessoTeste::get_scenery_mesh(pecas, "rock")).empty());
  EXPECT_EQ(montagem.macico_stats.at(ck), std::make_pair(1, 1));
  EXPECT_GT(desenho.altura_rocha(origem.x + 12, origem.y + 1, 7), 0.3f);
  EXPECT_TRUE(desenho.bloqueia_camera(origem.x + 12, origem.y + 1, 7));  // a rock piece stops it
  EXPECT_EQ(no->find_child("Mescla", false), nullptr);
}

// On the phone profile light plants end at 22 and mountain-foot gravel at 20, both unshadowed.
TEST(MontagemBaldes, PhoneRangesOfPlantsAndGravel) {
  Montado m({{7, {".rr.", "...."}}}, {0, 0}, {{{0, 1, 7}, {19}}});
  m.mapa.perfil.celular = true;
  AcessoTeste::construir_no(m.mapa, {0, 0, 7});
  eng::Node* no = m.raiz.find_child("Chunk_7_0_0");
  ASSERT_NE(no, nullptr);
  for (const auto& [nome, alcance] : {std::pair{"Plantas_flor_3_0_0", 22.0f}, {"Cascalho_0", 20.0f}}) {
    auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(no->find_child(nome, false));
    ASSERT_NE(mm, nullptr) << nome;
    EXPECT_FLOAT_EQ(mm->visibility_range_end, alcance) << nome;
    EXPECT_EQ(mm->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off) << nome;
  }
}

// Block and heap placement are pure hashes of their tiles.
TEST(MontagemBaldes, MassifBlockAndFootGravelFromTheirHashes) {
  const Desenhos d = {{7, {".rr."}}, {6, {"..rr", "....", "r..."}}, {8, {"drrd"}}};
  Montado m(d, {0, 0});
  auto& [ilha, mapa, desenho, casas, pecas, raiz, montagem] = m;
  EXPECT_FLOAT_EQ(desenho.altura_rocha(1, 0, 8), 2.5f);  // not built yet
  for (int z : {7, 6, 8}) AcessoTeste::construir_no(mapa, {0, 0, z});

  // The 2 x 1 block at (1, 0), h = 73856093: turned 183 degrees, 1.01 across, and with no
  // mountain in its ring 0.72 x 0.93 high; variant key 2:1:0.
  auto* bloco = dynamic_cast<eng::MultiMeshInstance3D*>(
      raiz.find_child("Chunk_7_0_0")->find_child("Macico_2_1_0", false));
  ASSERT_NE(bloco, nullptr);
  ASSERT_EQ(bloco->multimesh()->instance_count(), 1u);
  const Transform3D xf = bloco->multimesh()->instance_transform(0);
  EXPECT_EQ(xf.origin, MapaVesk::grid_to_world(1, 0, 7) + Vec3(0.5f, 0, 0));
  espera_giro(xf, 183.0f, 1.01f);
  const float hy = 0.72f * 0.93f;
  EXPECT_NEAR(glm::length(xf.basis * Vec3(0, 1, 0)), hy, 1e-4f);
  EXPECT_EQ(montagem.encosta_stats.at({0, 0, 7}), (std::array<int, 3>{0, 0, 0}));
  const auto malha = AcessoTeste::mesh_cache(desenho).at("macico:2:1:0");
  EXPECT_EQ(bloco->multimesh()->mesh(), malha);
  for (int x : {1, 2}) {
    EXPECT_NEAR(desenho.altura_rocha(x, 0, 7), malha->get_aabb().end().y * hy, 1e-4f) << x;
  }

  // Foot candidate (1, 0) (h2 mod 100 = 11) faces the mountain at +x: scale 1.03, squeezed to
  // 0.8 across by the folded variant, turned -90 + 0.16 radians, 0.08 toward the rock.
  // Candidate (0, 1) (99) never gets a heap.
  auto* cascalho = dynamic_cast<eng::MultiMeshInstance3D*>(
      raiz.find_child("Chunk_6_0_0")->find_child("Cascalho_0", false));
  ASSERT_NE(cascalho, nullptr);
  EXPECT_EQ(cascalho->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
  EXPECT_FLOAT_EQ(cascalho->visibility_range_end, 45.0f);
  std::vector<Transform3D> montes;
  for (size_t i = 0; i < cascalho->multimesh()->instance_count(); ++i) {
    montes.push_back(cascalho->multimesh()->instance_transform(i));
  }
  const Transform3D* monte = em_lugar(montes, MapaVesk::grid_to_world(1, 0, 6) + Vec3(0.08f, 0, 0));
  ASSERT_NE(monte, nullptr);
  const float a = -glm::half_pi<float>() + 0.16f;
  const Vec3 frente = monte->basis * Vec3(0, 0, -1);  // the side of the large stones
  EXPECT_NEAR(frente.x, -std::sin(a) * 0.824f, 1e-4f);
  EXPECT_NEAR(frente.z, -std::cos(a) * 1.03f, 1e-4f);
  EXPECT_NEAR((monte->basis * Vec3(0, 1, 0)).y, 1.03f, 1e-4f);
  for (const Transform3D& t : montes) {
    EXPECT_GT(glm::length(t.origin - MapaVesk::grid_to_world(0, 1, 6)), 0.5f);
  }

  // Underground and surface meshes keep cache entries of their own.
  for (const char* chave : {"macico:2:1:0", "macico:2:1:0:caverna", "cascalho_pe:0",
                            "cascalho_pe:0:caverna"}) {
    EXPECT_TRUE(AcessoTeste::mesh_cache(desenho).count(chave)) << chave;
  }
  EXPECT_NE(AcessoTeste::mesh_cache(desenho).at("macico:2:1:0"), AcessoTeste::mesh_cache(desenho).at("macico:2:1:0:caverna"));
  auto* funda = dynamic_cast<eng::MultiMeshInstance3D*>(
      raiz.find_child("Chunk_8_0_0")->find_child("Macico_2_1_0", false));
  ASSERT_NE(funda, nullptr);
  EXPECT_EQ(funda->multimesh()->mesh(), AcessoTeste::mesh_cache(desenho).at("macico:2:1:0:caverna"));
}

TEST(Horizonte, OceanAndIslandsAroundTheCentreShownAboveGround) {
  MapaVesk mapa;
  Horizonte h;
  h.setup(mapa);
  EXPECT_EQ(h.name(), "Horizonte");
  EXPECT_EQ(h.ilhas, 14);
  ASSERT_NE(h.find_child("Oceano"), nullptr);
  EXPECT_EQ(AcessoTeste::oceano(h)->position(), Vec3(-17.0f, -0.17f, -107.0f));
  const Vec3 centro(-17.0f, 0.0f, -107.0f);
  int ilhas = 0;
  for (const auto& f : AcessoTeste::ilhas(h)->children()) {
    if (!f->name().starts_with("Ilha_")) continue;
    const Vec3 p = static_cast<eng::Node3D*>(f.get())->position() - centro;
    const float r = glm::length(glm::vec2(p.x, p.z));
    EXPECT_GE(r, 270.0f);
    EXPECT_LE(r, 410.0f);
    float a = std::atan2(p.z, p.x);
    if (a < -0.2f) a += glm::two_pi<float>();
    EXPECT_NEAR(a, glm::two_pi<float>() * float(ilhas) / 14.0f, 0.15f + 1e-4f);
    ++ilhas;
  }
  EXPECT_EQ(ilhas, 14);
  // Only islands lower than 32 carry a cap, half their height tall, 0.82 of it up.
  for (const auto& f : AcessoTeste::ilhas(h)->children()) {
    if (!f->name().starts_with("Copa_")) continue;
    auto* copa = static_cast<eng::MeshInstance3D*>(f.get());
    auto* ilha = static_cast<eng::Node3D*>(AcessoTeste::ilhas(h)->find_child("Ilha_" + f->name().substr(5), false));
    ASSERT_NE(ilha, nullptr) << f->name();
    const float altura = std::static_pointer_cast<eng::SphereMesh>(copa->mesh())->height() / 0.5f;
    EXPECT_LT(altura, 32.0f);
    EXPECT_GE(altura, 14.0f);
    EXPECT_NEAR(copa->position().y - ilha->position().y, 0.82f * altura, 1e-3f);
    EXPECT_EQ(copa->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
  }
  // The ocean's shader knows the backdrop's centre, and the plane casts no shadow.
  auto oceano = std::dynamic_pointer_cast<eng::ShaderMaterial>(AcessoTeste::oceano(h)->mesh()->surface_material(0));
  ASSERT_NE(oceano, nullptr);
  EXPECT_EQ(std::get<eng::Vec2>(oceano->get_shader_parameter("centro")), eng::Vec2(-17.0f, -107.0f));
  EXPECT_EQ(AcessoTeste::oceano(h)->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
  for (int z : {7, 6, 8, 7}) {
    h.atualizar_andar(z);
    EXPECT_EQ(h.visible(), z <= 7) << z;
  }
}

}  // namespace

namespace {

TEST(ModelosGlb, ItemTableAndKeysWithoutACatalogue) {
  const auto& t = ModelosGlb::ITEM_MODELO();
  EXPECT_EQ(t.size(), 110u);
  EXPECT_EQ(t.at(10029), "1945");
  EXPECT_EQ(t.at(1614 - 1), "prop_mesa");
  EXPECT_EQ(t.count(1614), 0u);
  EXPECT_EQ(t.at(19665), "prop_balcao");
  EXPECT_EQ(t.at(7820), "prop_cama");
  // No model loads, so no item gets a model key and every piece stays procedural.
  for (const auto& [iid, modelo] : t) {
    EXPECT_FALSE(ModelosGlb::ativo(modelo)) << modelo;
    EXPECT_EQ(ModelosGlb::chave_mapa(iid, "chest", 0, 7), "") << iid;
  }
  EXPECT_EQ(ModelosGlb::chave_mapa(1740, "enf:bau:0", 0, 0), "");
  EXPECT_EQ(ModelosGlb::chave_mapa(0, "bush", 0, 1), "");
}

}  // namespace

// The one object the root creates: the map node and the horizon side by side under the parent,
// chunks built under the map node and counted by the draw report, the map let go at the end.
TEST(CenarioVesk, WiresTheDrawingSideToTheMapAndLetsItGo) {
  Ilha ilha(MUNDO);
  eng::files::set_res_root(ilha.raiz.string());
  MapaVesk mapa;
  eng::Node3D raiz{"WorldRoot"};
  {
    CenarioVesk cenario(mapa, &raiz);
    EXPECT_EQ(mapa.desenho, &cenario.montagem());
    EXPECT_EQ(mapa.casas, &cenario.casas());
    EXPECT_EQ(cenario.horizonte(), nullptr);
    cenario.carregar_mundo();
    ASSERT_EQ(raiz.child_count(), 2u);
    EXPECT_EQ(raiz.child(0), cenario.no_mapa());
    EXPECT_EQ(cenario.no_mapa()->name(), "Mapa");
    ASSERT_NE(cenario.horizonte(), nullptr);
    EXPECT_EQ(raiz.child(1), cenario.horizonte());
    EXPECT_EQ(cenario.horizonte()->ilhas, Horizonte::N_ILHAS);

    mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
    EXPECT_NE(cenario.no_mapa()->find_child("Chunk_7_1003_1006", false), nullptr);
    EXPECT_GT(cenario.desenho().relatorio_desenho().at("_total"), 0);
    EXPECT_GT(cenario.casas().telhados.size(), 0u);
  }
  EXPECT_EQ(mapa.desenho, nullptr);
  EXPECT_EQ(mapa.casas, nullptr);
}
