// A picture of the static models as the game fits them: map pieces on their tiles, held
// pieces, and monster bodies.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/files.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/standard_material.h"
#include "engine/scene/scene_tree.h"
#include "src/models/modelos_glb.h"

// Lines up three rows of models, draws one frame without a window, saves it as a picture and then
// checks the pixels for variety and coverage.
TEST(ModelosRender, StaticModelsPicture) {
  eng::GlContextOffscreen ctx(1280, 720);
  ASSERT_TRUE(ctx.ok()) << ctx.error();
  eng::files::set_res_root(VESK_SOURCE_DIR);
  ModelosGlb::ligado = true;
  eng::SceneTree tree;
  auto* cam = tree.root()->make_child<eng::Camera3D>("Cam");
  cam->look_at_from_position({0.0f, 11.0f, 19.0f}, {0.0f, 0.6f, 2.0f});
  cam->fov = 50.0f;
  cam->make_current();
  auto* sol = tree.root()->make_child<eng::DirectionalLight3D>("Sol");
  sol->look_at_from_position({0, 0, 0}, {-0.5f, -1.0f, -0.7f});
  // Map pieces carry their colours in the vertices, so they need a material that reads them. The
  // other two rows pass a null override and keep the materials of their meshes.
  auto vc = std::make_shared<eng::StandardMaterial3D>();
  vc->vertex_color_use_as_albedo = true;
  vc->roughness = 0.8f;

  struct Fileira {
    std::vector<std::string> ids;
    float z;
  };
  // A category other than "monstros" or "itens" goes to the map row.
  std::vector<std::string> mapa, itens, monstros;
  for (const auto& [id, v] : ModelosGlb::indice()) {
    const std::string cat = ModelosGlb::categoria(id);
    (cat == "monstros" ? monstros : cat == "itens" ? itens : mapa).push_back(id);
  }
  // Centres a row on x = 0: three pieces at a step of 1.15 stand at -1.15, 0 and 1.15. A null mesh
  // ends only that row, because the assertion returns from the lambda.
  auto fileira = [&](const std::vector<std::string>& ids, float z, float passo, auto malha, auto mat) {
    for (size_t i = 0; i < ids.size(); ++i) {
      auto m = malha(ids[i]);
      ASSERT_TRUE(m) << ids[i];
      auto* mi = tree.root()->make_child<eng::MeshInstance3D>(ids[i], m);
      if (mat) mi->material_override = mat;
      mi->set_position({(float(i) - float(ids.size() - 1) * 0.5f) * passo, 0.0f, z});
    }
  };
  fileira(mapa, -2.0f, 1.15f, [](const std::string& id) { return std::shared_ptr<eng::Mesh>(ModelosGlb::malha_mapa(id)); }, vc);
  fileira(itens, 2.0f, 0.9f, [](const std::string& id) { return ModelosGlb::malha_bruta(id); }, nullptr);
  fileira(monstros, 5.5f, 1.05f, [](const std::string& id) { return ModelosGlb::malha_monstro(std::stoi(id)); }, nullptr);

  eng::GlRenderer r;
  r.draw(tree.root(), {1280, 720});
  ASSERT_EQ(r.shader_errors(), "");
  eng::Image img = r.capture();
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/modelos_estaticos.png"));
  // An empty frame would give a single colour. Every third pixel each way is enough to tell the
  // difference.
  std::set<uint32_t> cores;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) cores.insert(img.get_pixel(x, y).to_rgba32());
  EXPECT_GT(cores.size(), 300u);
  // Each row covers pixels on screen where it stands.
  for (float z : {-2.0f, 2.0f, 5.5f}) {
    // Projects both ends of the row to the screen and scans between them. The camera sits at x = 0
    // without roll, so both ends share one screen height and a.y serves for the whole scan. Pixel
    // (2, 2), in the corner, stands for the background.
    eng::Vec2 a = cam->unproject_position({-6.0f, 0.3f, z}), b = cam->unproject_position({6.0f, 0.3f, z});
    int cheios = 0;
    for (int x = int(a.x); x < int(b.x); x += 2) cheios += img.get_pixel(x, int(a.y)).to_rgba32() != img.get_pixel(2, 2).to_rgba32();
    EXPECT_GT(cheios, 8) << z;
  }
}
