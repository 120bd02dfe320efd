// Corpses of three body families in their three stages, the loot window with its item buttons
// and the shortcut bar, drawn offscreen, checked by colour and saved as corpos_loot.png in the
// build folder.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_root.h"
#include "src/combat/magias.h"
#include "src/hud/janela_loot.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/corpos_fixture.h"
#include "tests/combat/pixels_teste.h"

namespace combate_teste {
namespace {

constexpr eng::Vec2i TAMANHO{1280, 720};

// Reads framebuffer 0, so it must run after both the scene and the interface are drawn. OpenGL
// returns the bottom row first; flip_y puts the top row at index 0, so that y grows downward as it
// does in the positions the test samples.
eng::Image ler_tela() {
  // glReadPixels writes without knowing the vector's length, so the size must match the read
  // exactly: 1280 x 720 x 4 = 3,686,400 bytes.
  std::vector<uint8_t> px(size_t(TAMANHO.x) * size_t(TAMANHO.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, TAMANHO.x, TAMANHO.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  eng::Image img(TAMANHO.x, TAMANHO.y, std::move(px));
  img.flip_y();
  return img;
}

class CorposRender : public CorposTeste {
 protected:
  // The base SetUp comes first because the tree and the actors' node used below belong to it. A
  // failed ASSERT here also keeps the test body from running, so nothing is drawn without a
  // context.
  void SetUp() override {
    CorposTeste::SetUp();
    ASSERT_TRUE(ctx.ok()) << ctx.error();
    auto env = arvore.root()->make_child<eng::WorldEnvironment>("Ambiente")->environment;
    env->background = eng::Environment::Background::Color;
    env->background_color = eng::Color(0.2f, 0.2f, 0.2f);
    env->ambient_color = eng::Color(1.0f, 1.0f, 1.0f);
    env->ambient_energy = 0.6f;
    arvore.root()->make_child<eng::DirectionalLight3D>("Sol")->set_rotation({-1.1f, 0.4f, 0.0f});
    auto chao = atores->make_child<eng::MeshInstance3D>("Chao", std::make_shared<eng::PlaneMesh>(eng::Vec2(40.0f)));
    auto cinza = std::make_shared<eng::StandardMaterial3D>();
    // Green is the largest channel, which keeps the ground around a corpse from passing for red or
    // blue in the colour counts.
    cinza->albedo = eng::Color(0.3f, 0.42f, 0.3f);
    chao->material_override = cinza;
    // Slightly below tile height, so that flat geometry lying exactly at that height does not
    // share a plane with the ground and flicker.
    chao->set_position(mundo(O) + eng::Vec3(0.0f, -0.01f, 0.0f));
    cam = arvore.root()->make_child<eng::Camera3D>("Camera");
    cam->fov = 45.0f;
    // Same size as the saved image, so the points from unproject_position can be used directly as
    // its pixel coordinates.
    cam->set_viewport_size(TAMANHO);
    cam->look_at_from_position(mundo(O) + eng::Vec3(-0.6f, 5.5f, 3.6f), mundo(O) + eng::Vec3(-0.6f, 0.0f, -0.2f));
    cam->make_current();
    raiz_ui = arvore.root()->make_child<eng::UiRoot>();
    raiz_ui->set_window_size(TAMANHO);
  }
  int contar(const eng::Image& img, eng::Vec2 centro, int raio, const std::function<bool(eng::Color)>& teste) {
    return contar_pixels(img, centro, raio, teste);
  }

  // Declared before the renderer: members are destroyed in reverse order, so the context outlives
  // r.
  eng::GlContextOffscreen ctx{TAMANHO.x, TAMANHO.y};
  eng::GlRenderer r;
  eng::Camera3D* cam = nullptr;
  eng::UiRoot* raiz_ui = nullptr;
};

TEST_F(CorposRender, StagesOfThreeFamiliesTheLootWindowAndTheShortcutBar) {
  // Columns of families, rows of stages: fresh, rotten, bones.
  const char* formas[] = {"quadruped", "spider", "humanoid"};
  const char* nomes[] = {"Lobo", "Aranha", "Orc"};
  const eng::Color cores[] = {{0.9f, 0.15f, 0.1f}, {0.15f, 0.2f, 0.9f}, {0.9f, 0.8f, 0.1f}};
  const double idades[] = {0.0, 80.0, 150.0};
  int ids[3][3];
  for (int f = 0; f < 3; ++f)
    for (int s = 0; s < 3; ++s) {
      // Columns lie two tiles apart and rows one. The spider's bones, f = 1 and s = 2, land at O +
      // (-1, 1, 0).
      const eng::Vec3i t = O + eng::Vec3i(2 * f - 3, s - 1, 0);
      ids[f][s] = corpos->criar(NADA, t, nomes[f], formas[f], cores[f]);
      // The age is written directly instead of being waited for; the three values must fall in
      // three different stages for the colour checks below to hold.
      corpos->corpo(ids[f][s])->t = idades[s];
    }
  // A step of zero seconds processes the corpses without adding to the ages just set.
  AcessoTeste::processar(*corpos, 0.0);
  auto* camada = arvore.root()->make_child<eng::CanvasLayer>(1, "Interface");
  auto* janela = camada->add_child(std::make_unique<JanelaLoot>(*corpos));
  corpos->anexar_janela(janela);
  // Filled before abrir. The order matters: the checks expect the coins in the first button and
  // the armour in the second, and three entries make the three buttons asserted later.
  corpos->corpo(ids[0][0])->itens = {{OURO, 25}, {ARMADURA, 1}, {POCAO, 3}};
  corpos->abrir(ids[0][0]);

  ASSERT_TRUE(eng::files::write_text((raiz / "livro.json").string(),
                                     R"({"magias": {"cura_leve": {"nome": "Cura Leve", "curto": "Cura", "tipo": "cura", "mana": 20}}})"));
  // These two potions are the "x2" expected on the second shortcut; the three lying in the corpse
  // do not count.
  estado->adicionar(POCAO, 2);
  auto* magias = arvore.root()->make_child<Magias>();
  Magias::Colaboradores c;
  c.estado = estado.get();
  c.mapa = &mapa;
  c.ui = camada;
  c.rng = &rng;
  magias->setup(c, "res://livro.json");
  arvore.process_frame(0.016);
  // Layout follows the frame, so it measures what the nodes changed in it. No later frame runs, so
  // the control positions read by the checks are the ones drawn.
  raiz_ui->layout();

  // Pinned time keeps anything the shaders animate the same in each run.
  r.set_time(0.0);
  r.draw(arvore.root(), TAMANHO);
  EXPECT_EQ(r.shader_errors(), "");
  eng::UiRenderer ui_r;
  ASSERT_TRUE(ui_r.ok());
  eng::DrawList lista;
  raiz_ui->build_draw_list(lista);
  // The interface is painted over the finished 3D picture, so this call has to stay between r.draw
  // and ler_tela.
  ui_r.render(lista, TAMANHO, raiz_ui->canvas_scale());
  const eng::Image img = ler_tela();
  // Saved before the colour checks, so a failed count still leaves a picture to look at.
  ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/corpos_loot.png"));

  // Aims a little above the corpse's origin, at the body rather than the ground under it.
  auto ponto = [&](int f, int s) { return cam->unproject_position(corpos->corpo(ids[f][s])->no->global_position() + eng::Vec3(0, 0.15f, 0)); };
  auto vermelho = [](eng::Color k) { return k.r > 0.7f && k.g < 0.35f && k.b < 0.35f; };
  auto azul = [](eng::Color k) { return k.b > 0.7f && k.r < 0.35f && k.g < 0.4f; };
  // The upper limit of 0.65 lies below the 0.7 that vermelho asks for, so no pixel counts as both
  // fresh and rotten. The ratios test hue at any brightness: with r = 0.4, green and blue must
  // both stay under about 0.22.
  auto vermelho_podre = [](eng::Color k) { return k.r > 0.2f && k.r < 0.65f && k.r > 1.8f * k.g && k.r > 1.8f * k.b; };
  auto azul_podre = [](eng::Color k) { return k.b > 0.2f && k.b < 0.65f && k.b > 1.4f * k.r && k.b > 1.3f * k.g; };
  // The blue floor is what separates bone from the humanoid's yellow, whose red and green are high
  // but whose blue is only 0.1.
  auto osso = [](eng::Color k) { return k.r > 0.6f && k.g > 0.58f && k.b > 0.48f; };
  // Fresh bodies in full colour; rotten ones darker; bones pale, without the body's colour.
  EXPECT_GT(contar(img, ponto(0, 0), 14, vermelho), 30);
  EXPECT_GT(contar(img, ponto(1, 0), 14, azul), 30);
  EXPECT_EQ(contar(img, ponto(0, 1), 14, vermelho), 0);
  EXPECT_EQ(contar(img, ponto(1, 1), 14, azul), 0);
  EXPECT_GT(contar(img, ponto(0, 1), 14, vermelho_podre), 30);
  EXPECT_GT(contar(img, ponto(1, 1), 14, azul_podre), 30);
  for (int f = 0; f < 3; ++f) {
    // The pair of checks brackets the change of stage: pale pixels must be there at the last age
    // and wholly absent at the middle one. The humanoid's colour is tested only here.
    EXPECT_GT(contar(img, ponto(f, 2), 16, osso), 8) << formas[f];
    EXPECT_EQ(contar(img, ponto(f, 1), 16, osso), 0) << formas[f];
  }
  // The loot window: the first button filled with the coin's icon colour, the second with the
  // armour's.
  ASSERT_TRUE(AcessoTeste::janela(*corpos)->visible());
  auto centro = [](const eng::Control* k) { return k->global_position() + k->size() * 0.5f; };
  // Children come in the order of the item list, which lets the checks below pick a button by
  // index once the size is asserted.
  const auto& botoes = janela->find_child("Grade")->children();
  ASSERT_EQ(botoes.size(), 3u);
  auto dourado = [](eng::Color k) { return k.r > 0.55f && k.g > 0.45f && k.b < 0.35f; };
  auto azul_item = [](eng::Color k) { return k.b > 0.5f && k.b > k.r + 0.2f; };
  // Samples a small patch up and left of the button's centre. More than 20 matches within radius 4
  // needs a filled area; a one-pixel outline crossing it would give about 9.
  EXPECT_GT(contar(img, centro(static_cast<eng::Control*>(botoes[0].get())) + eng::Vec2(-16, -16), 4, dourado), 20);
  EXPECT_GT(contar(img, centro(static_cast<eng::Control*>(botoes[1].get())) + eng::Vec2(-16, -16), 4, azul_item), 20);
  // The shortcut bar at the bottom centre, its buttons drawn over the ground.
  ASSERT_EQ(AcessoTeste::botoes(*magias).size(), 9u);
  const eng::Button* primeiro = AcessoTeste::botoes(*magias)[0];
  // The middle line is the book's "curto" value, not its longer "nome", and the last is its mana
  // cost.
  EXPECT_EQ(primeiro->text(), "[1]\nCura\n20 mana");
  EXPECT_EQ(AcessoTeste::botoes(*magias)[1]->text(), "[2]\nVida\nx2");
  const eng::Vec2 p0 = centro(primeiro), p8 = centro(AcessoTeste::botoes(*magias)[8]);
  // The midpoint between the first and ninth centres is the middle of the bar, which must lie
  // within 2 pixels of x = 640.
  EXPECT_NEAR((p0.x + p8.x) * 0.5f, TAMANHO.x * 0.5f, 2.0f);
  // With the next check this puts the centre between y = 656 and 710, a band 54 pixels high that
  // ends 10 above the bottom edge.
  EXPECT_GT(p0.y, TAMANHO.y - 10.0f - 54.0f);
  EXPECT_LT(p0.y, TAMANHO.y - 10.0f);
  const eng::Color antes = img.get_pixel(int(p0.x), int(p0.y - 24));
  // With a centre at y = 683, antes reads row 659, inside the band, and this reads row 623, above
  // it on the ground.
  const eng::Color fora = img.get_pixel(int(p0.x), int(p0.y - 60));
  EXPECT_GT(std::abs(antes.r - fora.r) + std::abs(antes.g - fora.g) + std::abs(antes.b - fora.b), 0.05f);
}

}  // namespace
}  // namespace combate_teste
