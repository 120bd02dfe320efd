// Streams the shipped island around three places and draws each with the GL back end under
// the offscreen driver: the temple village, a wood below the northern mountains and the
// eastern beach with the ocean horizon. The pictures are saved in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/files.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/standard_material.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "src/scenery/cenario_vesk.h"
#include "tests/scenery/acesso_teste.h"
#include "tests/scenery/luz_superficie.h"
#include "tests/scenery/vista_ilha.h"

namespace {

using cena_teste::luz_da_superficie;

constexpr eng::Vec2i TAMANHO{960, 540};

// A view of the island: the focus tile and the camera's orbit around it.
struct Vista {
  const char* arquivo;
  eng::Vec3i foco;  // the tile streamed around and looked at
  float yaw, pitch, distancia;
};

class IlhaRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    const std::filesystem::path raiz(VESK_SOURCE_DIR);
    if (!std::filesystem::exists(raiz / "data/map/manifest.json")) GTEST_SKIP() << "no island data";
    eng::files::set_res_root(raiz);
    auto* root = tree.root();
    luz_da_superficie(root);
    cenario = std::make_unique<CenarioVesk>(mapa, root);
    cenario->carregar_mundo();
    camera = root->make_child<eng::Camera3D>("Camera");
    camera->fov = 60.0f;
    camera->make_current();
  }

  // Streams around the view's focus, places the camera, runs the fades as the camera rig
  // does, draws and saves the picture.
  eng::Image desenhar(const Vista& v) {
    mapa.set_active_floor(v.foco.z);
    mapa.update_streaming(v.foco, true);
    cenario->horizonte()->atualizar_andar(v.foco.z);
    const eng::Vec3 pe = MapaVesk::grid_to_world(v.foco.x, v.foco.y, v.foco.z);
    const auto [olhar, cam] = cena_teste::orbita(pe, v.yaw, v.pitch, v.distancia);
    camera->look_at_from_position(cam, olhar);
    // The see-through target stands 0.9 above the focus.
    const eng::Vec3 alvo = pe + eng::Vec3(0, 0.9f, 0);
    desenho().ajustar_fade_paredes(0.0f);
    desenho().ajustar_fade_copas(cam, alvo);
    cenario->casas().ajustar_fade(cam, alvo);
    renderer.draw(tree.root(), TAMANHO);
    EXPECT_EQ(renderer.shader_errors(), "");
    eng::Image img = renderer.capture();
    EXPECT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/" + v.arquivo));
    return img;
  }

  static size_t cores(const eng::Image& img) {
    std::set<uint32_t> cores;
    for (int y = 0; y < img.height(); y += 3) {
      for (int x = 0; x < img.width(); x += 3) {
        const eng::Color c = img.get_pixel(x, y);
        cores.insert(uint32_t(c.r * 63) << 12 | uint32_t(c.g * 63) << 6 | uint32_t(c.b * 63));
      }
    }
    return cores.size();
  }

  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  DesenhoVesk& desenho() { return cenario->desenho(); }

  MapaVesk mapa;
  eng::SceneTree tree;
  std::unique_ptr<CenarioVesk> cenario;
  eng::Camera3D* camera = nullptr;
  eng::GlRenderer renderer;
};

// Around the temple every drawn kind is a merged or multi-instance kind, and a chunk costs a
// handful of surfaces.
TEST_F(IlhaRender, DrawReportAroundTheTemple) {
  const auto rel = desenho().relatorio_desenho();
  const std::set<std::string> leves = {"trigo", "flor", "planta_brejo", "folhagem",
                                       "capim_seco", "folhas_chao", "cogumelo"};
  const std::set<std::string> outros = {"terra", "water", "tree", "bush~ss", "bush", "tufo",
                                        "espuma", "cascalho", "macico", "plant", "Mescla",
                                        "Campos", "Encosta", "Telhado"};
  int64_t de_leves = 0, demais = 0;
  for (const auto& [k, v] : rel) {
    if (k.starts_with("tri:") || k.starts_with("_")) continue;
    EXPECT_TRUE(leves.count(k) || outros.count(k)) << k;
    (leves.count(k) ? de_leves : demais) += v;
  }
  int visiveis = 0;
  for (const auto& [ck, no] : AcessoTeste::chunk_nodes(mapa)) visiveis += no->is_visible() ? 1 : 0;
  ASSERT_GT(visiveis, 0);
  EXPECT_LE(double(demais) / visiveis, 26.0);
  EXPECT_LE(double(de_leves) / visiveis, 14.0);
  // Walls fade inside the temple chunk's merged mesh.
  const eng::Vec3i t = mapa.spawn_temple;
  auto* templo = dynamic_cast<eng::Node*>(AcessoTeste::chunk_nodes(mapa).at(MapaVesk::chunk_of(t.x, t.y, t.z)));
  auto* mescla = dynamic_cast<eng::MeshInstance3D*>(templo->find_child("Mescla", false));
  ASSERT_NE(mescla, nullptr);
  int transparentes = 0;
  for (size_t si = 0; si < mescla->mesh()->surface_count(); ++si) {
    const auto mat = mescla->mesh()->surface_material(si);
    transparentes += std::any_of(desenho().materiais_parede.begin(), desenho().materiais_parede.end(),
                                 [&](const auto& m) { return m == mat; });
  }
  EXPECT_GE(transparentes, 2);
  RecordProperty("surfaces_per_chunk", std::to_string(double(demais) / visiveis));
  RecordProperty("plant_surfaces_per_chunk", std::to_string(double(de_leves) / visiveis));
}

// The temple chunk's paved and planked floors reach the merged mesh as a few large rectangles:
// their textures follow the world, not the faces, so tiles side by side join.
TEST_F(IlhaRender, TheTempleFloorsReachTheMergeAsFewRectangles) {
  const eng::Vec3i t = mapa.spawn_temple;
  auto* templo = dynamic_cast<eng::Node*>(AcessoTeste::chunk_nodes(mapa).at(MapaVesk::chunk_of(t.x, t.y, t.z)));
  auto* mescla = dynamic_cast<eng::MeshInstance3D*>(templo->find_child("Mescla", false));
  ASSERT_NE(mescla, nullptr);
  const eng::Mesh& m = *mescla->mesh();
  int pisos = 0;
  for (size_t si = 0; si < m.surface_count(); ++si) {
    const auto* mat = dynamic_cast<const eng::StandardMaterial3D*>(m.surface_material(si).get());
    const bool de_chao = std::any_of(AcessoTeste::tex_cache(desenho()).begin(), AcessoTeste::tex_cache(desenho()).end(),
                                     [&](const auto& e) { return e.second.get() == mat; });
    if (!de_chao) continue;
    ++pisos;
    EXPECT_FALSE(eng::reads_of(*mat).uv) << si;
    const eng::SurfaceArrays& a = m.surface_arrays(si);
    double area = 0.0;
    int topos = 0;
    for (size_t k = 0; k + 2 < a.indices.size(); k += 3) {
      const eng::Vec3 &p = a.positions[size_t(a.indices[k])], &q = a.positions[size_t(a.indices[k + 1])],
                      &r = a.positions[size_t(a.indices[k + 2])];
      const eng::Vec3 n = glm::cross(q - p, r - p);
      if (glm::length(n) < 1e-9f || glm::normalize(n).y < 0.999f) continue;
      area += 0.5 * double(glm::length(n));
      ++topos;
    }
    // Drawn tile by tile, each square metre of floor would take two triangles.
    EXPECT_LE(double(topos), 0.5 * area) << si << ": " << topos << " triangles for " << area << " m2";
    RecordProperty("floor_" + std::to_string(si), std::to_string(topos) + " triangles for " + std::to_string(area) + " m2");
  }
  EXPECT_GE(pisos, 2);
}

// With the hero one tile north of a tree in the wood and the camera at rest behind him to the
// south, that canopy dithers away and hardly any other tree around does.
TEST_F(IlhaRender, OnlyTheCanopyInFrontOfTheHeroFades) {
  std::vector<eng::Transform3D> arvores;
  for (const auto& [ck, no] : AcessoTeste::chunk_nodes(mapa)) {
    for (const auto& f : dynamic_cast<eng::Node*>(no)->children()) {
      auto* mm = dynamic_cast<eng::MultiMeshInstance3D*>(f.get());
      if (!mm || !f->name().starts_with("Arvores_tree")) continue;
      for (size_t i = 0; i < mm->multimesh()->instance_count(); ++i) {
        arvores.push_back(mm->multimesh()->instance_transform(i));
      }
    }
  }
  // The tree nearest to the wood north of the temple.
  const eng::Vec3 bosque =
      MapaVesk::grid_to_world(mapa.spawn_temple.x - 8, mapa.spawn_temple.y - 74, 7);
  auto longe = [&](const eng::Transform3D& t) { return glm::length(t.origin - bosque); };
  ASSERT_FALSE(arvores.empty());
  const eng::Transform3D arvore =
      *std::min_element(arvores.begin(), arvores.end(), [&](const auto& a, const auto& b) {
        return longe(a) < longe(b);
      });
  const eng::Vec3 heroi = arvore.origin - eng::Vec3(0, 0, 1);
  const eng::Vec3 camera = heroi + eng::Vec3(0, 1.35f, 0) +
                           eng::Vec3(0, std::sin(0.54f), std::cos(0.54f)) * 6.6f;
  desenho().ajustar_fade_copas(camera, heroi + eng::Vec3(0, 0.9f, 0));
  EXPECT_GT(desenho().fade_copa(arvore), 0.6f * DesenhoVesk::COPA_FADE_MAX);
  int perto = 0, somem = 0;
  for (const eng::Transform3D& t : arvores) {
    if (t.origin == arvore.origin) continue;
    const eng::Vec3 d = t.origin - arvore.origin;
    if (glm::length(glm::vec2(d.x, d.z)) > 24.0f) continue;
    ++perto;
    somem += desenho().fade_copa(t) > 0.05f ? 1 : 0;
  }
  ASSERT_GT(perto, 20);
  EXPECT_LE(somem, 3);
  EXPECT_LT(double(somem), 0.05 * perto);
}

TEST_F(IlhaRender, ThreeViewsOfTheIslandAreRealPictures) {
  const eng::Vec3i templo = mapa.spawn_temple;
  const Vista vistas[] = {
      // The rig's resting view: pitch -0.54, distance 6.6.
      {"ilha_vila_templo.png", templo, 0.0f, -0.54f, 6.6f},
      {"ilha_bosque_montanha.png", {templo.x - 8, templo.y - 74, 7}, 0.72f, -0.32f, 22.4f},
      {"ilha_praia_horizonte.png", {templo.x + 82, templo.y + 30, 7}, -1.515f, -0.34f, 9.6f},
  };
  for (const Vista& v : vistas) {
    const eng::Image img = desenhar(v);
    EXPECT_GT(cores(img), 200u) << v.arquivo;
    if (&v != &vistas[0]) continue;
    // The marble floor two tiles in front of the temple's centre keeps its warm light tone
    // instead of burning out to white.
    const eng::Vec2 p = camera->unproject_position(
        MapaVesk::grid_to_world(templo.x, templo.y - 2, templo.z));
    eng::Color m(0, 0, 0, 1);
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const eng::Color c = img.get_pixel(int(p.x) + dx, int(p.y) + dy);
        m.r += c.r / 49.0f;
        m.g += c.g / 49.0f;
        m.b += c.b / 49.0f;
      }
    }
    EXPECT_LT(std::max({m.r, m.g, m.b}), 0.93f) << "marble burnt out";
    EXPECT_GT(m.r, m.b) << "marble is warm";
  }
  // The village streamed its roofs and the beach shows the backdrop.
  EXPECT_GT(cenario->casas().telhados.size(), 0u);
  EXPECT_TRUE(cenario->horizonte()->visible());
  EXPECT_EQ(AcessoTeste::chunk_nodes(mapa).size() > 0, true);
}

}  // namespace
