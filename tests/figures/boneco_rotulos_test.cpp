// Overhead labels, HP bar, speech and floating texts, measured with the engine's font.
#include <glm/trigonometric.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/font.h"
#include "tests/figures/acesso_teste.h"
#include "tests/figures/boneco_fixture.h"

using namespace boneco_teste;

namespace {

// Checks the name label, HP bar, speech and floating texts of figures by calling their setters,
// stepping them by hand or through the scene tree, and comparing text, colour, size and screen
// rectangle with values worked out in the tests. HP changes and refused labels are read back
// straight after the call, while a new screen scale and the fade-in need a process_corpo step
// first. Scale, speech hook and the list of floating texts belong to the class, so figures share
// them.
eng::PlaneMesh& preenchimento(BonecoVesk* b) {
  return *std::static_pointer_cast<eng::PlaneMesh>(AcessoTeste::hp_bar_fill(*b)->mesh());
}

}  // namespace

TEST_F(Figuras, SetHpClampsAndPaintsTheBand) {
  struct Caso {
    int hp, novo_max, max_esperado, hp_esperado, faixa;
  };
  // A new maximum of -1 or 0 keeps the old one: {60, 0} is still read against 100. The last row
  // does change it, and 30 / 40 = 0.75 lands in band 0, though 30 of 100 would give band 2.
  const Caso casos[] = {
      {150, -1, 100, 100, 0}, {-5, -1, 100, 0, 3},  {60, 0, 100, 60, 1},  {40, -1, 100, 40, 2},
      {10, -1, 100, 10, 3},   {75, -1, 100, 75, 0}, {50, -1, 100, 50, 1}, {25, -1, 100, 25, 2},
      {24, -1, 100, 24, 3},   {30, 40, 40, 30, 0},
  };
  BonecoVesk* b = criatura("humanoid");
  const float W = BonecoVesk::BARRA_W - 0.004f;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.hp);
    // One figure serves for the whole table, so it goes back to 100 / 100 before the next row;
    // otherwise a row with -1 would inherit the maximum left by an earlier one.
    b->set_hp(100, 100);
    b->set_hp(c.hp, c.novo_max);
    EXPECT_EQ(b->max_hp, c.max_esperado);
    EXPECT_EQ(b->hp, c.hp_esperado);
    EXPECT_EQ(b->cor_barra_hp(), BonecoVesk::HP_CORES[size_t(c.faixa)]);
    const float ratio = float(c.hp_esperado) / float(c.max_esperado);
    // The fill keeps at least 2% of its full width: 0 HP gives 0.02 * W, 40 of 100 gives 0.4 * W.
    const float w = std::max(0.02f, ratio) * W;
    EXPECT_NEAR(preenchimento(b).size().x, w, 1e-6f);
    // Flush with the left end of the bar.
    EXPECT_NEAR(preenchimento(b).center_offset().x - w / 2, -W / 2, 1e-6f);
  }
  // The field is written directly because set_hp takes a maximum of 0 as no change. With max 0 the
  // 5 is clamped to 0, and the ratio must count as empty instead of coming from 0 / 0.
  b->max_hp = 0;
  b->set_hp(5);
  EXPECT_EQ(b->hp, 0);
  EXPECT_EQ(b->cor_barra_hp(), BonecoVesk::HP_CORES[3]);
  EXPECT_NEAR(preenchimento(b).size().x, 0.02f * W, 1e-6f);
}

TEST(FaixasHp, BordersBelongToTheUpperBand) {
  // Limits are inclusive from below: 0.75 is still band 0 and 0.7499 is band 1. A ratio under zero
  // ends in band 3, so the result stays a valid index into HP_CORES.
  const std::pair<float, int> casos[] = {{1.0f, 0}, {0.75f, 0}, {0.7499f, 1}, {0.5f, 1},
                                         {0.25f, 2}, {0.2499f, 3}, {0.0f, 3}, {-1.0f, 3}};
  for (const auto& [r, f] : casos) {
    EXPECT_EQ(BonecoVesk::faixa_hp(r), f) << r;
    EXPECT_EQ(BonecoVesk::cor_hp(r), BonecoVesk::HP_CORES[size_t(f)]);
  }
  BonecoVesk sem_barra;
  EXPECT_EQ(sem_barra.cor_barra_hp(), eng::Color(0, 0, 0));
}

TEST_F(Figuras, NameLabelShowsTheLevelOfPlayerActorsOnly) {
  BonecoVesk* bot = criar("humanoid", true, false, 0, "knight", "Zed");
  BonecoVesk* bicho = criar("rodent", false, false, 302, "novato", "Rat");
  EXPECT_EQ(bot->nome_label()->text, "Zed [3]");
  EXPECT_EQ(bicho->nome_label()->text, "Rat");
  // No step runs between these calls and the checks, so set_level has to rewrite the text itself.
  bot->set_level(12);
  bicho->set_level(12);
  EXPECT_EQ(bot->nome_label()->text, "Zed [12]");
  EXPECT_EQ(bicho->nome_label()->text, "Rat");
  EXPECT_TRUE(perto(bot->nome_label()->modulate, {0.55f, 1.45f, 0.55f}));
  EXPECT_TRUE(perto(bicho->nome_label()->modulate, {1.5f, 0.98f, 0.52f}));
  EXPECT_FLOAT_EQ(bot->nome_label()->pixel_size, BonecoVesk::ROTULO_PIXEL);
  EXPECT_EQ(bot->nome_label()->font_size, 28);
  EXPECT_FLOAT_EQ(bot->nome_label()->visibility_range_end, 15.0f);
}

TEST_F(Figuras, LabelsFollowTheScreenScale) {
  BonecoVesk* b = criatura("humanoid");
  // The scale is 720 divided by the screen height, so 1440 gives 0.5. A height of 0 counts as 1,
  // which is why the last check expects 720.
  BonecoVesk::ajustar_tela(720);
  EXPECT_FLOAT_EQ(BonecoVesk::escala_tela, 1.0f);
  BonecoVesk::ajustar_tela(1440);
  EXPECT_FLOAT_EQ(BonecoVesk::escala_tela, 0.5f);
  AcessoTeste::process_corpo(*b, 0.016f);
  EXPECT_FLOAT_EQ(AcessoTeste::name_lbl(*b)->pixel_size, BonecoVesk::ROTULO_PIXEL * 0.5f);
  EXPECT_FLOAT_EQ(AcessoTeste::say_lbl(*b)->pixel_size, BonecoVesk::ROTULO_PIXEL * 0.5f);
  const eng::Vec3 fundo = std::static_pointer_cast<eng::BoxMesh>(AcessoTeste::bg_bar(*b)->mesh())->size();
  EXPECT_NEAR(fundo.x, BonecoVesk::BARRA_W * 0.5f, 1e-7f);
  EXPECT_NEAR(preenchimento(b).size().x, (BonecoVesk::BARRA_W - 0.004f) * 0.5f, 1e-7f);
  // A figure rebuilt after the change catches up at its first label step.
  AcessoTeste::reconstruir(*b);
  EXPECT_FLOAT_EQ(AcessoTeste::name_lbl(*b)->pixel_size, BonecoVesk::ROTULO_PIXEL);
  AcessoTeste::process_corpo(*b, 0.016f);
  EXPECT_FLOAT_EQ(AcessoTeste::name_lbl(*b)->pixel_size, BonecoVesk::ROTULO_PIXEL * 0.5f);
  BonecoVesk::ajustar_tela(0);
  EXPECT_FLOAT_EQ(BonecoVesk::escala_tela, 720.0f);
}

TEST_F(Figuras, RefusedLabelsHideAtOnceAndAllowedOnesFadeIn) {
  BonecoVesk* b = criatura("humanoid");
  b->mostrar_rotulos(false, false);
  EXPECT_FALSE(AcessoTeste::name_lbl(*b)->visible());
  EXPECT_FALSE(AcessoTeste::bg_bar(*b)->visible());
  EXPECT_FALSE(AcessoTeste::hp_bar_fill(*b)->visible());
  EXPECT_FALSE(b->nome_visivel());
  EXPECT_FLOAT_EQ(AcessoTeste::name_lbl(*b)->modulate.a, 0.0f);
  b->mostrar_rotulos(false, false);
  AcessoTeste::process_corpo(*b, 0.05f);
  EXPECT_FALSE(AcessoTeste::name_lbl(*b)->visible());

  std::vector<std::string> ouvidas;
  // The hook runs inside say, before it returns, and even while the labels are refused.
  BonecoVesk::ao_falar = [&](BonecoVesk* quem, const std::string& t) {
    EXPECT_EQ(quem, b);
    ouvidas.push_back(t);
  };
  b->say("Ola", 1.0f);
  EXPECT_EQ(ouvidas, std::vector<std::string>{"Ola"});
  EXPECT_TRUE(b->falando());
  AcessoTeste::process_corpo(*b, 0.05f);
  EXPECT_FLOAT_EQ(AcessoTeste::say_lbl(*b)->modulate.a, 0.0f) << "waits for the layout";

  b->mostrar_rotulos(true, true);
  // A step of 0.05 s brings alpha to 0.5, so a full fade takes 0.1 s. The outline follows the text
  // at 0.95 of its alpha: 0.5 * 0.95 = 0.475.
  AcessoTeste::process_corpo(*b, 0.05f);
  EXPECT_TRUE(AcessoTeste::name_lbl(*b)->visible());
  EXPECT_TRUE(AcessoTeste::bg_bar(*b)->visible());
  EXPECT_NEAR(AcessoTeste::name_lbl(*b)->modulate.a, 0.5f, 1e-5f);
  EXPECT_NEAR(AcessoTeste::name_lbl(*b)->outline_modulate.a, 0.475f, 1e-5f);
  EXPECT_NEAR(AcessoTeste::say_lbl(*b)->modulate.a, 0.5f, 1e-5f);
  AcessoTeste::process_corpo(*b, 0.05f);
  EXPECT_FLOAT_EQ(AcessoTeste::name_lbl(*b)->modulate.a, 1.0f);
  EXPECT_FLOAT_EQ(AcessoTeste::say_lbl(*b)->modulate.a, 1.0f);
  // A new speech over a shown one keeps its alpha; the timer hides it.
  b->say("De novo", 0.3f);
  EXPECT_FLOAT_EQ(AcessoTeste::say_lbl(*b)->modulate.a, 1.0f);
  EXPECT_EQ(AcessoTeste::say_lbl(*b)->text, "De novo");
  // The new speech has 0.3 s: 0.1 s is left after the first step of 0.2 s, and the second one ends
  // it.
  AcessoTeste::process_corpo(*b, 0.2f);
  EXPECT_TRUE(b->falando());
  AcessoTeste::process_corpo(*b, 0.2f);
  EXPECT_FALSE(b->falando());
}

TEST(Rotulos, FontPixelsPerScreenPixelUseTheFieldOfViewInDegrees) {
  eng::Camera3D cam;
  cam.fov = 90.0f;
  cam.set_viewport_size({1280, 720});
  // The formula is size * height / (2 * tan(fov / 2)). At 90 degrees the tangent is 1, so 1 * 720
  // / 2 = 360; the second case gives about 1.247. Distance plays no part.
  EXPECT_NEAR(BonecoVesk::px_por_pixel_fonte(&cam, 1.0f), 360.0f, 1e-3f);
  cam.fov = 60.0f;
  cam.set_viewport_size({1280, 1440});
  EXPECT_NEAR(BonecoVesk::px_por_pixel_fonte(&cam, 0.001f), 0.001f * 1440 / (2 * std::tan(glm::radians(30.0f))), 1e-5f);
}

class RotulosNaTela : public Figuras {
 protected:
  void SetUp() override {
    Figuras::SetUp();
    cam = tree.root()->make_child<eng::Camera3D>("Camera");
    cam->fov = 50.0f;
    cam->look_at_from_position({0, 3.0f, 6.0f}, {0, 1.5f, 0});
    cam->make_current();
    heroi = criar("humanoid", true, false, 0, "knight", "Lia");
  }
  eng::Camera3D* cam = nullptr;
  BonecoVesk* heroi = nullptr;
};

TEST_F(RotulosNaTela, NameRectangleIsTheMeasuredTextAboveTheAnchor) {
  const float k = BonecoVesk::px_por_pixel_fonte(cam, BonecoVesk::ROTULO_PIXEL);
  // The level suffix is part of the measured text, and k turns font pixels into screen pixels. The
  // extra 8 checked below is a margin of 4 pixels on each side.
  const eng::Vec2 texto = eng::Font::default_font()->string_size("Lia [3]", 28) * k;
  const eng::Rect2 r = heroi->retangulo_nome(cam);
  EXPECT_NEAR(r.size.x, texto.x + 8, 1e-3f);
  EXPECT_NEAR(r.size.y, texto.y + 8, 1e-3f);
  const eng::Vec2 ancora = cam->unproject_position(AcessoTeste::name_lbl(*heroi)->global_position());
  EXPECT_NEAR(r.position.x + r.size.x / 2, ancora.x, 1e-3f);
  // Screen y grows downwards, so the subtraction puts the centre of the name 26 font pixels above
  // the anchor. The speech below is checked by its lower edge instead, 50 above it.
  EXPECT_NEAR(r.position.y + r.size.y / 2, ancora.y - 26 * k, 1e-3f);
  heroi->say("Bom dia");
  const eng::Rect2 f = heroi->retangulo_fala(cam);
  EXPECT_NEAR(f.position.y + f.size.y - 4, ancora.y - 50 * k, 1e-3f) << "anchored at its bottom";
  EXPECT_EQ(heroi->retangulo_nome(nullptr), eng::Rect2());
}

TEST_F(RotulosNaTela, ThreeFloatingTextsKeepApart) {
  eng::Label3D* a = heroi->spawn_floating_text("-2", {1, 0.2f, 0.2f});
  eng::Label3D* b = heroi->spawn_floating_text("3", {0.3f, 1, 0.3f});
  eng::Label3D* c = heroi->spawn_floating_text("-12", {1, 0.2f, 0.2f});
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->parent(), atores);
  EXPECT_EQ(a->offset, eng::Vec2(0, 0));
  EXPECT_FLOAT_EQ(a->pixel_size, BonecoVesk::FLUTUANTE_PIXEL);
  const eng::Rect2 ra = BonecoVesk::retangulo_flutuante(cam, a);
  const eng::Rect2 rb = BonecoVesk::retangulo_flutuante(cam, b);
  const eng::Rect2 rc = BonecoVesk::retangulo_flutuante(cam, c);
  EXPECT_FALSE(ra.intersects(rb));
  EXPECT_FALSE(ra.intersects(rc));
  EXPECT_FALSE(rb.intersects(rc));
  EXPECT_EQ(b->offset.x, 0.0f) << "one row straight up";
  EXPECT_GT(b->offset.y, 0.0f);
  const float altura = ra.size.y;
  EXPECT_LT(glm::distance(ra.position + ra.size * 0.5f, rb.position + rb.size * 0.5f), 3 * altura);
  EXPECT_LT(glm::distance(ra.position + ra.size * 0.5f, rc.position + rc.size * 0.5f), 4 * altura);
  EXPECT_EQ(AcessoTeste::flutuantes().size(), 3u);
}

// Outlines go one step under their own text, so that no label's outline covers another's text.
TEST_F(RotulosNaTela, OverheadLabelsDrawTheirOutlinesBelowEveryText) {
  // Priorities order the layers: 6 and 7 for overhead outlines and texts, 9 and 10 for a floating
  // one, so a damage number is drawn over the name, outline included.
  const struct {
    const char* nome;
    eng::Label3D* rotulo;
    int texto, contorno;
  } casos[] = {
      {"name", heroi->nome_label(), 7, 6},
      {"speech", AcessoTeste::say_lbl(*heroi), 7, 6},
      {"floating", heroi->spawn_floating_text("-7", {1, 0.2f, 0.2f}), 10, 9},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(c.rotulo);
    EXPECT_EQ(c.rotulo->render_priority, c.texto);
    EXPECT_EQ(c.rotulo->outline_render_priority, c.contorno);
    EXPECT_TRUE(c.rotulo->split_outline());
  }
}

TEST_F(RotulosNaTela, FadedTextsNoLongerBlockAndTextsEndAfterTheirRise) {
  eng::Label3D* a = heroi->spawn_floating_text("-5", {1, 1, 1});
  const float y0 = a->position().y;
  EXPECT_NEAR(y0, AcessoTeste::hp_bar_root(*heroi)->position().y + 0.5f, 1e-5f);
  eng::Ref<eng::Label3D> vivo(a);
  a->modulate.a = 0.1f;
  eng::Label3D* b = heroi->spawn_floating_text("-6", {1, 1, 1});
  EXPECT_EQ(b->offset, eng::Vec2(0, 0));
  // 36 frames are 0.6 s of a 0.75 s rise of 0.7: 0.7 * 0.6 / 0.75 = 0.56 above the start. The
  // further 14 frames reach 0.83 s, when the node must be gone.
  for (int i = 0; i < 36; ++i) tree.process_frame(1.0 / 60);
  ASSERT_TRUE(vivo.valid());
  EXPECT_NEAR(a->position().y, y0 + 0.7f * 36 / 60 / 0.75f, 0.02f);
  for (int i = 0; i < 14; ++i) tree.process_frame(1.0 / 60);
  EXPECT_FALSE(vivo.valid());
  // The next spawn prunes the dead entries.
  heroi->spawn_floating_text("1", {1, 1, 1});
  EXPECT_EQ(AcessoTeste::flutuantes().size(), 1u);
}

TEST_F(RotulosNaTela, NoFloatingTextOffTheTreeOrOnAHiddenFloor) {
  BonecoVesk solto;
  // The loose figure is fully set up, so the refusal comes from its not being in a tree. Callers
  // have to expect a null label.
  solto.setup("X", "humanoid", {1, 1, 1}, {1, 1, 1}, false);
  EXPECT_EQ(solto.spawn_floating_text("-1", {1, 1, 1}), nullptr);
  atores->hide();
  EXPECT_EQ(heroi->spawn_floating_text("-1", {1, 1, 1}), nullptr);
  atores->show();
  EXPECT_NE(heroi->spawn_floating_text("-1", {1, 1, 1}), nullptr);
}
