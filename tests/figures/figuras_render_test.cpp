// Figures drawn offscreen into pictures under the build folder: every body shape in creature
// colours with its eyes lit, the five class kits, and a creature's labels and HP bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "src/figures/boneco_vesk.h"
#include "tests/figures/acesso_teste.h"
#include "tests/scenery/luz_superficie.h"

namespace {

// Draws figures with an offscreen GL context, saves the pictures as PNG under the build folder and
// tests pixels of the captured image. The fixture holds the context, the random generator and the
// scene tree; por adds a figure under Atores and desenhar renders the tree. Each test places its
// figures, makes a camera current with the picture's size, runs a frame and then draws, so that
// world positions projected by the camera fall on the right pixels.
constexpr eng::Vec2i TAMANHO{1280, 540};

// Averages a square of 2r + 1 pixels a side, 25 pixels for r = 2 and 9 for r = 1, so one odd pixel
// does not decide a check. The square is not clipped to the image.
eng::Color media(const eng::Image& img, eng::Vec2 em, int r = 2) {
  float s[3] = {0, 0, 0};
  int n = 0;
  for (int y = int(em.y) - r; y <= int(em.y) + r; ++y)
    for (int x = int(em.x) - r; x <= int(em.x) + r; ++x) {
      const eng::Color c = img.get_pixel(x, y);
      s[0] += c.r, s[1] += c.g, s[2] += c.b, ++n;
    }
  return {s[0] / float(n), s[1] / float(n), s[2] / float(n)};
}

// Ties go to the earlier channel, so pure grey gives 0 just like red; the body check therefore
// asks for saturation as well.
int canal_maior(eng::Color c) { return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2); }

class FigurasRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    BonecoVesk::reset_classe();
    // The class keeps a pointer to this fixture's generator, whose fixed seed gives the same
    // random sequence from run to run.
    BonecoVesk::rng = &rng;
    cena_teste::luz_da_superficie(tree.root());
    auto* chao = tree.root()->make_child<eng::MeshInstance3D>(
        "Chao", std::make_shared<eng::PlaneMesh>(eng::Vec2(60.0f, 40.0f)));
    auto m = std::make_shared<eng::StandardMaterial3D>();
    m->albedo = eng::Color(0.42f, 0.4f, 0.36f);
    chao->material_override = m;
    atores = tree.root()->make_child<eng::Node3D>("Atores");
  }
  void TearDown() override { BonecoVesk::reset_classe(); }

  BonecoVesk* por(const std::string& forma, eng::Color cor, eng::Vec3 pos, bool jogador,
                  const std::string& voc = "novato", const std::string& nome = "Ana") {
    auto b = std::make_unique<BonecoVesk>();
    b->tipo_id = jogador ? 0 : 310;
    b->setup(nome, forma, cor, cor.darken(0.45f), jogador, false, voc, 5, 100);
    b->set_position(pos);
    return atores->add_child(std::move(b));
  }

  eng::Image desenhar(eng::Camera3D* cam, const std::string& arquivo) {
    eng::GlRenderer r;
    // A fixed time keeps anything driven by the renderer's clock the same from run to run. cam is
    // not passed to draw, so the caller has to make its camera current first.
    r.set_time(1.0);
    r.draw(tree.root(), TAMANHO);
    EXPECT_EQ(r.shader_errors(), "");
    eng::Image img = r.capture();
    EXPECT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/" + arquivo));
    (void)cam;
    return img;
  }

  // Declared before the tree, so the context exists first and is destroyed after the nodes, which
  // may hold GL resources.
  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  eng::Pcg32 rng{11};
  eng::SceneTree tree;
  eng::Node3D* atores = nullptr;
};

TEST_F(FigurasRender, EveryShapeAndEveryClassKit) {
  const char* formas[] = {"humanoid", "brute", "horned", "skeleton", "rodent", "spider", "insect",
                          "quadruped", "woolly", "antlered", "serpent", "worm", "blob"};
  const eng::Color cores[] = {{0.8f, 0.16f, 0.12f}, {0.16f, 0.66f, 0.18f}, {0.18f, 0.3f, 0.86f}};
  std::vector<std::pair<BonecoVesk*, eng::Color>> criaturas;
  for (int i = 0; i < 13; ++i) {
    const eng::Color c = cores[i % 3];
    // Thirteen figures 1.1 apart run from x = -6.6 to 6.6, centred on the camera; the classes
    // stand in a second row behind them, from -4 to 4.
    BonecoVesk* b = por(formas[i], c, {-6.6f + 1.1f * float(i), 0, 1.4f}, false);
    AcessoTeste::olhos_visiveis(*b, true, BonecoVesk::COR_OLHO_PREPARO);
    b->mostrar_rotulos(false, false);
    criaturas.push_back({b, c});
  }
  std::vector<BonecoVesk*> jogadores;
  int k = 0;
  for (std::string_view voc : BonecoVesk::VOCATIONS) {
    BonecoVesk* b = por("humanoid", {0.3f, 0.45f, 0.7f}, {-4.0f + 2.0f * float(k++), 0, -1.4f}, true, std::string(voc));
    b->mostrar_rotulos(false, false);
    jogadores.push_back(b);
  }
  auto* cam = tree.root()->make_child<eng::Camera3D>("Camera");
  cam->fov = 40.0f;
  cam->look_at_from_position({0, 3.6f, 10.0f}, {0, 0.6f, 0});
  cam->make_current();
  cam->set_viewport_size(TAMANHO);
  tree.process_frame(1.0 / 60);
  const eng::Image img = desenhar(cam, "figuras_formas.png");

  // Every third pixel in both directions is sampled, and over 400 different colours rule out a
  // blank or flat picture.
  std::set<uint32_t> distintas;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) distintas.insert(img.get_pixel(x, y).to_rgba32());
  EXPECT_GT(distintas.size(), 400u);
  // Each creature's body shows in its own colour where it stands: around its body pivot a
  // good share of the pixels are saturated in the main colour's channel (the ground is grey).
  for (auto [b, cor] : criaturas) {
    SCOPED_TRACE(b->shape);
    const eng::Vec2 p = cam->unproject_position(AcessoTeste::body_pivot(*b)->global_position());
    int certos = 0, total = 0;
    // The window has 21 * 21 = 441 pixels and total / 4 is 110, so at least 111 must be saturated
    // in the body's main channel.
    for (int y = int(p.y) - 10; y <= int(p.y) + 10; ++y)
      for (int x = int(p.x) - 10; x <= int(p.x) + 10; ++x, ++total) {
        const eng::Color c = img.get_pixel(x, y);
        const float sat = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        certos += sat > 0.15f && canal_maior(c) == canal_maior(cor);
      }
    EXPECT_GT(certos, total / 4);
  }
  // The knight's steel mail is grey, the paladin's tunic green, the sorcerer's robe purple.
  auto torso = [&](BonecoVesk* b) { return media(img, cam->unproject_position(b->sock_corpo->global_position()), 1); };
  // The indices follow the order of VOCATIONS, in which the players were created.
  const eng::Color cavaleiro = torso(jogadores[1]), paladino = torso(jogadores[2]), mago = torso(jogadores[4]);
  EXPECT_LT(std::abs(cavaleiro.r - cavaleiro.b), 0.12f);
  EXPECT_EQ(canal_maior(paladino), 1);
  EXPECT_GT(mago.r, mago.g);
  EXPECT_GT(mago.b, mago.g);
}

TEST_F(FigurasRender, CreatureLabelsHalfFullBarAndAFloatingText) {
  BonecoVesk* b = por("brute", {0.55f, 0.4f, 0.25f}, {0, 0, 0}, false, "novato", "Orc Guerreiro");
  b->set_hp(50, 100);
  auto* cam = tree.root()->make_child<eng::Camera3D>("Camera");
  cam->fov = 45.0f;
  cam->look_at_from_position({0, 2.4f, 4.0f}, {0, 1.3f, 0});
  cam->make_current();
  cam->set_viewport_size(TAMANHO);
  tree.process_frame(1.0 / 60);
  eng::Label3D* texto = b->spawn_floating_text("-12", {1.0f, 0.25f, 0.2f});
  ASSERT_NE(texto, nullptr);
  tree.process_frame(1.0 / 60);
  const eng::Image img = desenhar(cam, "figura_rotulos.png");

  const float k = BonecoVesk::px_por_pixel_fonte(cam, 1.0f);
  const eng::Vec2 barra = cam->unproject_position(AcessoTeste::hp_bar_root(*b)->global_position());
  // w is the fill width in screen pixels at full HP. At 50 of 100 the bar is filled to its middle,
  // so a quarter of w to either side hits the centre of the full and of the empty half.
  const float w = (BonecoVesk::BARRA_W - 0.004f) * k;
  const eng::Color cheio = media(img, barra - eng::Vec2(w / 4, 0), 1);
  const eng::Color vazio = media(img, barra + eng::Vec2(w / 4, 0), 1);
  EXPECT_GT(cheio.r, 0.6f) << "yellow fill on the left half";
  EXPECT_GT(cheio.g, 0.5f);
  EXPECT_LT(cheio.b, 0.35f);
  EXPECT_LT(vazio.r + vazio.g + vazio.b, 0.4f) << "dark background on the right half";
  // Bright orange name text and red damage text inside their rectangles.
  auto conta = [&](eng::Rect2 r, auto teste) {
    int n = 0;
    for (int y = int(r.position.y); y < int(r.end().y); ++y)
      for (int x = int(r.position.x); x < int(r.end().x); ++x) n += teste(img.get_pixel(x, y));
    return n;
  };
  // Strokes cover just part of the rectangle, so the checks ask for a minimum count of matching
  // pixels, not for a share.
  EXPECT_GT(conta(b->retangulo_nome(cam), [](eng::Color c) { return c.r > 0.8f && c.g > 0.45f && c.b < 0.6f; }), 40);
  EXPECT_GT(conta(BonecoVesk::retangulo_flutuante(cam, texto),
                  [](eng::Color c) { return c.r > 0.7f && c.g < 0.45f && c.b < 0.45f; }), 30);
}

}  // namespace
