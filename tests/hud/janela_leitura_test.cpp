// The reading window of signs and books, laid out headless at 1280x720.
#include "src/hud/janela_leitura.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

namespace {

// Each test gets a fresh window on a fixed 1280x720 canvas, which the expected positions below
// depend on.
class LeituraTeste : public hud_test::HudFixture {
 protected:
  void SetUp() override {
    ui->set_window_size({1280, 720});
    janela = camada->make_child<JanelaLeitura>();
  }
  // Call this after abrir and before reading any rectangle: it runs one frame and then the layout.
  void dispor() {
    tree.process_frame(0.016);
    ui->layout();
  }
  JanelaLeitura* janela = nullptr;
};

TEST_F(LeituraTeste, OpensAtTheTopCentreWithTitleWrappedTextAndACentredCloseButton) {
  EXPECT_FALSE(janela->visible());
  // Long enough to wrap inside the window, with a line break of its own, so both kinds of break
  // show up in the line count.
  const std::string texto =
      "Bem-vindo a Vila das Ruinas. O templo fica ao norte, a loja ao leste e o porto ao sul; "
      "cuidado com as cavernas depois da ponte.\nAss.: o prefeito";
  janela->abrir("Placa", texto);
  dispor();
  ASSERT_TRUE(janela->visible());
  const eng::Rect2 r = janela->global_rect();
  // Half the canvas width less half of the 400 px window: 640 - 200 = 440.
  EXPECT_FLOAT_EQ(r.position.x, 640 - 200);
  EXPECT_FLOAT_EQ(r.size.x, 400);
  EXPECT_FLOAT_EQ(r.position.y, 70);
  EXPECT_EQ(AcessoTeste::titulo(*janela)->text(), "Placa");
  EXPECT_EQ(AcessoTeste::titulo(*janela)->font_size(), 15);
  EXPECT_EQ(AcessoTeste::texto(*janela)->text(), texto);
  EXPECT_EQ(AcessoTeste::texto(*janela)->font_size(), 14);
  // At least 370 of the window's 400 px go to the text, leaving 30 or less for both sides
  // together.
  EXPECT_GE(AcessoTeste::texto(*janela)->size().x, 370);
  EXPECT_GE(AcessoTeste::texto(*janela)->line_count(), 3u);  // wrapped, and the line break kept
  const eng::Rect2 b = AcessoTeste::btn_fechar(*janela)->global_rect();
  EXPECT_EQ(AcessoTeste::btn_fechar(*janela)->text(), "Fechar");
  EXPECT_NEAR(b.position.x + b.size.x / 2, 640, 1.0f);
  EXPECT_LE(b.position.y + b.size.y, r.position.y + r.size.y);
  EXPECT_GT(b.position.y, AcessoTeste::texto(*janela)->global_rect().position.y);

  // A short text afterwards shrinks the window back.
  const float alto = r.size.y;
  // abrir is called on a window that is still open, so it has to replace title and text without a
  // fechar in between.
  janela->abrir("Livro", "Vazio.");
  dispor();
  EXPECT_LT(janela->size().y, alto);
}

TEST_F(LeituraTeste, FecharAsksTheOwnerAndAClickOnTheWindowStaysInIt) {
  int pedidos = 0;
  // The button only calls this hook; hiding the window is left to the owner, played here by the
  // test.
  janela->ao_fechar = [&] {
    ++pedidos;
    janela->fechar();
  };
  janela->abrir("Placa", "Texto.");
  dispor();
  // A point just inside the text, away from the button: the press must be consumed there and must
  // not count as a request to close.
  const eng::Vec2 meio_texto = AcessoTeste::texto(*janela)->global_rect().position + eng::Vec2(5, 5);
  EXPECT_TRUE(tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, meio_texto)));
  const eng::Rect2 b = AcessoTeste::btn_fechar(*janela)->global_rect();
  const eng::Vec2 meio = b.position + 0.5f * b.size;
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, meio));
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, false, meio));
  EXPECT_EQ(pedidos, 1);
  EXPECT_FALSE(janela->visible());
}

}  // namespace
