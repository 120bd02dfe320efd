// Builds the pieces of a small fixture chunk by hand (blended grass and sand, water with shore
// foam, trees, bushes, light plants, rocks, a massif block and a slope) and renders it
// offscreen into a PNG under the build folder.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/rocha_facetada.h"
#include "tests/scenery/cena_fixture.h"
#include "tests/scenery/luz_superficie.h"

using namespace cena_teste;

namespace {

// Serves as the size of the GL context, as the viewport handed to each draw and as the limit for
// projected points. All three must agree, or a position from unproject_position would not land on
// the same pixel of the captured image.
constexpr eng::Vec2i TAMANHO{960, 540};
constexpr int Z = 7;
// The fixture area inside chunk (1003, 1006): x 32096..32119, y 32200..32223.
constexpr int X0 = 32096, X1 = 32119, Y0 = 32200, Y1 = 32223;

// Both ends are inclusive, so this is 8 by 7 tiles. The slope in montar takes this predicate
// together with a tile group looped over the same bounds; change the numbers in both places.
bool montanha(int x, int y) { return x >= 32112 && x <= 32119 && y >= 32200 && y <= 32206; }

// The first match wins, so the order matters: (32100, 32210) is sand although row 32210 is stone,
// because the shore columns are tested before the stone row. That row therefore only shows from x
// 32102 on.
int64_t chao_de(int x, int y) {
  if (montanha(x, y)) return ROCHA;
  if (x <= 32099) return AGUA;
  if (x <= 32101) return AREIA;
  if (x >= 32107 && x <= 32109 && y >= 32214 && y <= 32216) return TERRA;
  if (y == 32210) return PEDRA;
  return GRAMA;
}

eng::Vec3 mundo(int x, int y) { return MapaVesk::grid_to_world(x, y, Z); }

// Averages a square of (2r + 1) by (2r + 1) pixels, 49 for the default radius, so that one
// textured or dithered pixel does not decide a colour check. It does no clipping: the margin
// checked by ponto leaves room for a radius of at most 4.
eng::Color media(const eng::Image& img, eng::Vec2 em, int r = 3) {
  float s[3] = {0, 0, 0};
  int n = 0;
  for (int y = int(em.y) - r; y <= int(em.y) + r; ++y)
    for (int x = int(em.x) - r; x <= int(em.x) + r; ++x) {
      eng::Color c = img.get_pixel(x, y);
      s[0] += c.r, s[1] += c.g, s[2] += c.b, ++n;
    }
  return {s[0] / float(n), s[1] / float(n), s[2] / float(n)};
}

// Draws one mesh at many places. An empty `dados` leaves colours and custom data off; otherwise it
// is read with the same index as `xf` and needs at least as many entries. The returned node lets
// callers set a material or shadow mode afterwards.
eng::MultiMeshInstance3D* instancias(eng::Node* pai, const std::string& nome,
                                     std::shared_ptr<eng::Mesh> mesh,
                                     const std::vector<eng::Transform3D>& xf,
                                     const std::vector<eng::Vec4>& dados = {}) {
  auto mm = std::make_shared<eng::MultiMesh>();
  mm->set_use_colors(!dados.empty());
  mm->set_use_custom_data(!dados.empty());
  mm->set_mesh(std::move(mesh));
  mm->set_instance_count(xf.size());
  for (size_t i = 0; i < xf.size(); ++i) {
    mm->set_instance_transform(i, xf[i]);
    if (!dados.empty()) mm->set_instance_custom_data(i, dados[i]);
  }
  return pai->make_child<eng::MultiMeshInstance3D>(nome, mm);
}

eng::Transform3D em(eng::Vec3 p) { return {glm::mat3(1.0f), p}; }

// The context is a member, so it exists before SetUp and outlives the renderer and scene tree,
// which are locals of the test body.
class CenaRender : public CenaTeste {
 protected:
  void SetUp() override {
    // The base fills the ground and scenery tables that the ids placed below refer to.
    CenaTeste::SetUp();
    for (int y = Y0; y <= Y1; ++y)
      for (int x = X0; x <= X1; ++x) por(mapa, x, y, Z, chao_de(x, y));
    // A fatal failure in SetUp makes gtest skip the test body, so nothing is drawn without a
    // working context.
    ASSERT_TRUE(ctx.ok()) << ctx.error();
  }

  void montar(eng::Node* raiz) {
    std::vector<eng::Transform3D> terra, agua, espuma;
    for (int y = Y0; y <= Y1; ++y)
      for (int x = X0; x <= X1; ++x) {
        // Tiles are sorted by the ground the drawing side reports, not by chao_de, so its lookup
        // is exercised too. Rock and empty results go into no list; the slope mesh covers the
        // mountain tiles instead.
        std::string g = AcessoTeste::chao_efetivo(desenho, x, y, Z);
        if (g == "water") {
          agua.push_back(em(mundo(x, y)));
          // A shore tile is in both lists, since the foam is an extra sheet drawn over its water.
          if (desenho.na_costa(x, y, Z)) espuma.push_back(em(mundo(x, y)));
        } else if (g != "rock" && !g.empty()) {
          terra.push_back(em(mundo(x, y)));
        }
      }
    auto* no_terra = instancias(raiz, "Terra", AcessoTeste::get_ground_mesh(desenho, "terra"), terra);
    // One chunk material can serve the whole instance because the area lies inside a single chunk:
    // 1003 * 32 = 32096 and 1006 * 32 = 32192.
    no_terra->material_override = AcessoTeste::material_chao_chunk(desenho, {1003, 1006, Z});
    instancias(raiz, "Agua", AcessoTeste::get_ground_mesh(desenho, "water"), agua)->cast_shadow =
        eng::GeometryInstance3D::ShadowCasting::Off;
    ParteMalha lamina{AcessoTeste::box(desenho, 1.0f, 0.01f, 1.0f), std::nullopt, -0.11f, std::nullopt,
                      AcessoTeste::espuma_mat(desenho)};
    instancias(raiz, "Espuma", AcessoTeste::build_compound_mesh(desenho, {lamina}), espuma)->cast_shadow =
        eng::GeometryInstance3D::ShadowCasting::Off;

    // Trees by form, each with its hashed size, yaw and tint.
    std::map<int, std::vector<eng::Vec3>> arvores;
    // The form comes from the tile coordinates, so moving a tree may change its shape. Keep
    // (32104, 32208): the fade check at the end of the test aims at that tree's canopy.
    for (eng::Vec2i t : {eng::Vec2i{32103, 32203}, {32106, 32201}, {32109, 32204}, {32104, 32208},
                         {32111, 32212}, {32105, 32219}, {32110, 32221}, {32117, 32210},
                         {32114, 32216}, {32118, 32220}, {32102, 32213}})
      arvores[DesenhoVesk::forma_arvore(t.x, t.y)].push_back(mundo(t.x, t.y));
    // Forms 5 and 8 are added by hand at x 32112 and 32115, so they are drawn whatever the
    // coordinates above yield. If a form already has trees, these join its group.
    for (int forma : {5, 8}) arvores[forma].push_back(mundo(32107 + forma, 32218));
    for (const auto& [forma, ps] : arvores) {
      std::vector<eng::Transform3D> xf;
      std::vector<eng::Vec4> tons;
      for (const eng::Vec3& p : ps) {
        // Size, yaw and tint depend only on the position passed in, which lets the test recompute
        // the transform of a placed tree later.
        xf.push_back(DesenhoVesk::_transform_arvore(p, false));
        eng::Color c = DesenhoVesk::_tom_arvore(p);
        tons.push_back({c.r, c.g, c.b, c.a});
      }
      instancias(raiz, "Arvores_tree_" + std::to_string(forma), AcessoTeste::malha_arvore(desenho, forma), xf, tons);
    }
    // Bushes: a few leafy balls on the bush canopy material.
    std::vector<ParteColorida> bolas;
    for (eng::Vec3 p : {eng::Vec3(0, 0.3f, 0), eng::Vec3(0.2f, 0.28f, 0.12f), eng::Vec3(-0.18f, 0.26f, -0.1f)})
      bolas.push_back({AcessoTeste::sphere(desenho, 0.28f, 10, 6), eng::Color(0.2f, 0.5f, 0.2f, 1.0f), p, {1, 0.8f, 1}, std::nullopt});
    ParteMalha copa{AcessoTeste::malha_colorida(desenho, bolas), std::nullopt, 0.0f, std::nullopt, AcessoTeste::copa_material(desenho, true)};
    // Contact shadow and canopy are joined in one mesh, so a single set of instances places both.
    auto arbusto = AcessoTeste::build_compound_mesh(desenho, {SombraContato::parte(0.45f), copa});
    std::vector<eng::Transform3D> xf;
    std::vector<eng::Vec4> tons;
    for (eng::Vec2i t : {eng::Vec2i{32103, 32215}, {32106, 32211}, {32108, 32207}}) {
      xf.push_back(DesenhoVesk::_transform_arvore(mundo(t.x, t.y), true));
      eng::Color c = DesenhoVesk::_tom_arvore(mundo(t.x, t.y));
      tons.push_back({c.r, c.g, c.b, 1});
    }
    instancias(raiz, "Arvores_bush", arbusto, xf, tons);

    // Light plants along the sand and in the meadow.
    const std::pair<const char*, std::vector<eng::Vec2i>> plantas[] = {
        {"trigo", {{32104, 32217}, {32105, 32217}, {32106, 32217}, {32104, 32218}}},
        {"flor#2", {{32103, 32206}, {32107, 32205}}}, {"flor#3", {{32105, 32213}}},
        {"planta_brejo", {{32101, 32205}, {32101, 32214}}}, {"capim_seco", {{32100, 32209}}},
        {"folhagem", {{32110, 32209}}}, {"cogumelo", {{32109, 32219}}}, {"folhas_chao", {{32108, 32212}}}};
    for (const auto& [chave, tiles] : plantas) {
      std::vector<eng::Transform3D> pos;
      for (eng::Vec2i t : tiles) pos.push_back(em(mundo(t.x, t.y)));
      instancias(raiz, std::string("Plantas_") + chave, AcessoTeste::malha_planta_leve(desenho, chave), pos)
          ->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    }

    // Rocks: a scenery rock, loose gravel and a massif block of 2 x 2 tiles.
    raiz->make_child<eng::MeshInstance3D>("Rocha", RochaFacetada::malha(8101, {1.25f, 1.728f, 1.1f}, 8))
        ->set_position(mundo(32104, 32222));
    raiz->make_child<eng::MeshInstance3D>("Cascalho", RochaFacetada::cascalho(9100))
        ->set_position(mundo(32102, 32220));
    raiz->make_child<eng::MeshInstance3D>("Macico", RochaFacetada::macico(7001, 2, 2, 2.352f))
        ->set_position(mundo(32116, 32222) + eng::Vec3(0.5f, 0, 0.5f));

    // The slope over the mountain group.
    ConjuntoTiles grupo;
    for (int y = 32200; y <= 32206; ++y)
      for (int x = 32112; x <= 32119; ++x) grupo.add({x, y});
    // Kept in the fixture because the test reads its heights after montar returns. The last
    // argument is the tile rectangle of chunk (1003, 1006), origin and size.
    encosta = RochaFacetada::encosta(grupo, montanha, {MapaVesk::ORIGIN_X, MapaVesk::ORIGIN_Y},
                                     mundo(0, 0).y, 3.7f, {{32096, 32192}, {32, 32}});
    raiz->make_child<eng::MeshInstance3D>("Encosta", encosta.mesh);
  }

  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  ResultadoEncosta encosta;
};

TEST_F(CenaRender, FixtureChunkRendersIntoAPicture) {
  eng::SceneTree tree;
  eng::Node* raiz = tree.root();
  luz_da_superficie(raiz);
  auto* mapa_no = raiz->make_child<eng::Node3D>("Mapa");
  montar(mapa_no);
  auto* cam = raiz->make_child<eng::Camera3D>("Camera");
  cam->fov = 55.0f;
  // The eye hangs 11 units above row 32230, seven rows past the last row of the area, and looks
  // back at row 32211.
  cam->look_at_from_position(mundo(32108, 32230) + eng::Vec3(0, 11, 0), mundo(32108, 32211));
  cam->make_current();

  eng::GlRenderer r;
  // The time is fixed once and shared by both draws, so animation cannot account for differences
  // between the two pictures.
  r.set_time(1.5);
  // One frame only: textures uploaded during it must not replace another unit's binding.
  r.draw(tree.root(), TAMANHO);
  ASSERT_EQ(r.shader_errors(), "");
  eng::Image img = r.capture();
  ASSERT_EQ(img.width(), TAMANHO.x);
  std::string caminho = std::string(VESK_BINARY_DIR) + "/scenery_cena.png";
  ASSERT_TRUE(img.save_png(caminho));
  EXPECT_GT(r.stats().draw_calls, 15);

  // Sampling every third pixel gives 320 by 180 points; a blank or nearly flat picture would not
  // reach 500 distinct colours among them.
  std::set<uint32_t> cores;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) cores.insert(img.get_pixel(x, y).to_rgba32());
  EXPECT_GT(cores.size(), 500u);

  // Projects a tile position, raised by `h`, to a pixel and checks that the square read by media
  // fits in the picture. It uses EXPECT because the ASSERT macros cannot be used in a function
  // that returns a value.
  auto ponto = [&](int x, int y, float h = 0.0f) {
    eng::Vec2 p = cam->unproject_position(mundo(x, y) + eng::Vec3(0, h, 0));
    EXPECT_TRUE(p.x > 4 && p.y > 4 && p.x < TAMANHO.x - 4 && p.y < TAMANHO.y - 4);
    return p;
  };
  eng::Color agua = media(img, ponto(32097, 32214, -0.14f));
  EXPECT_GT(agua.b, agua.r) << "water is blue";
  eng::Color grama = media(img, ponto(32117, 32214));
  EXPECT_GT(grama.g, grama.r) << "grass is green";
  EXPECT_GT(grama.g, grama.b);
  eng::Color areia = media(img, ponto(32100, 32214));
  EXPECT_GT(areia.r, areia.b) << "sand is warm";
  EXPECT_GT(areia.r, grama.r);
  eng::Color terra = media(img, ponto(32108, 32215));
  EXPECT_GT(terra.r, terra.g) << "the dirt patch is brown";
  // The slope is grey stone, standing well above the floor.
  eng::Color encosta_cor = media(img, ponto(32115, 32202, 2.0f));
  EXPECT_LT(std::abs(encosta_cor.r - encosta_cor.b), 0.15f) << "stone is grey";
  // Starts from zero, so an empty height map leaves `topo` at 0.
  float topo = 0.0f;
  for (const auto& [t, h] : encosta.alturas) topo = std::max(topo, h);
  EXPECT_GT(topo, RochaFacetada::ENC_BORDA);

  // A canopy on the line of sight, halfway to the look target, dithers away: at the largest
  // fade 14 of 16 pixels are dropped and the ground behind shows through.
  const eng::Vec3 olho = cam->global_position();
  // Carries the canopy's local height through the same transform montar gave this tree, yielding
  // its centre in the world.
  const eng::Vec3 copa = DesenhoVesk::_transform_arvore(mundo(32104, 32208), false)
                             .xform({0.0f, DesenhoVesk::COPA_Y, 0.0f});
  // Relies on copa_material returning the material the placed trees already use, so the new
  // parameters reach them without rebuilding the scene.
  auto material = AcessoTeste::copa_material(desenho, false);
  material->set_shader_parameter("camera", olho);
  // Doubling the vector from eye to canopy puts the canopy exactly at the midpoint of the line.
  material->set_shader_parameter("alvo", olho + (copa - olho) * 2.0f);
  r.draw(tree.root(), TAMANHO);
  eng::Image sem_copa = r.capture();
  ASSERT_TRUE(sem_copa.save_png(std::string(VESK_BINARY_DIR) + "/scenery_cena_copa.png"));
  const eng::Vec2 centro = cam->unproject_position(copa);
  // The window is 13 by 13, or 169 pixels, and more than 84 must change. At 14 of 16 dropped about
  // 148 would, which leaves slack for pixels where the ground resembles the leaves.
  int mudaram = 0, total = 0;
  for (int y = int(centro.y) - 6; y <= int(centro.y) + 6; ++y)
    for (int x = int(centro.x) - 6; x <= int(centro.x) + 6; ++x, ++total) {
      eng::Color a = img.get_pixel(x, y), b = sem_copa.get_pixel(x, y);
      // The comparison yields 0 or 1, which is added to the count; the 0.08 limit applies to the
      // three channel differences summed.
      mudaram += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.08f;
    }
  EXPECT_GT(mudaram, total / 2);
  // Far from that line nothing changes.
  eng::Vec2 longe = ponto(32117, 32214);
  eng::Color a = media(img, longe), b = media(sem_copa, longe);
  EXPECT_NEAR(a.g, b.g, 0.01f);
}

}  // namespace
