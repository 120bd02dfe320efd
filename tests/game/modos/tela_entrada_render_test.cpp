// The entry screen over the temple, drawn by the game's own window and frame drawer under the
// offscreen driver, on a computer and with the simulated phone profile; saved in the build
// folder as tela_entrada.png and tela_entrada_celular.png.
#include <gtest/gtest.h>

#include "engine/platform/main_loop.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "src/game/escala_hud.h"
#include "src/game/quadro_vesk.h"
#include "src/game/tela_entrada.h"
#include "tests/game/modos/acesso_teste.h"
#include "tests/game/raiz/jogo_na_tela.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

namespace fs = std::filesystem;

class TelaEntradaRender : public raiz_teste::RaizTeste {
 protected:
  void TearDown() override {
    RaizTeste::TearDown();
    EscalaHud::configurar({1280, 720}, false, {});
  }
};

// Share of the pixels inside a control's rectangle that are bright, and of those in the
// title colour.
struct Brilho {
  int claros = 0, dourados = 0, total = 0;
};
Brilho medir(const eng::Image& img, const eng::Control& c) {
  Brilho b;
  const eng::Rect2 r = c.global_rect();
  for (int y = int(r.position.y); y < int(r.position.y + r.size.y); ++y)
    for (int x = int(r.position.x); x < int(r.position.x + r.size.x); ++x) {
      const eng::Color p = img.get_pixel(x, y);
      ++b.total;
      b.claros += p.r + p.g + p.b > 1.8f;
      b.dourados += p.r > 0.8f && p.g > 0.6f && p.b < 0.55f;
    }
  return b;
}

TEST_F(TelaEntradaRender, TitleCardsNameFieldAndButtonOverTheDarkenedGame) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  for (bool celular : {false, true}) {
    SCOPED_TRACE(celular ? "celular" : "pc");
    fs::remove_all(usuario);
    fs::create_directories(usuario);
    eng::Args::set({}, celular ? std::vector<std::string>{"--perfil_celular"} : std::vector<std::string>{});
    raiz_teste::JogoNaTela na_tela;
    eng::MainLoop& loop = na_tela.loop;
    QuadroVesk& quadro = na_tela.quadro;
    VeskMain* jogo = na_tela.jogo;
    loop.set_frame_drawer(std::ref(quadro));
    ASSERT_NE(AcessoTeste::tela_entrada(*jogo), nullptr);
    TelaEntrada& tela = *AcessoTeste::tela_entrada(*jogo);
    ASSERT_TRUE(loop.iteration());
    eng::Image img;
    quadro.pedir_captura([&](const eng::Image& i) { img = i; });
    ASSERT_TRUE(loop.iteration());
    ASSERT_EQ(img.width(), 1280);
    const std::string nome = celular ? "/tela_entrada_celular.png" : "/tela_entrada.png";
    ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + nome));

    // The game behind is darkened: the sky corner is dark now.
    const eng::Color canto = img.get_pixel(40, 90);
    EXPECT_LT(canto.r + canto.g + canto.b, 0.5f);
    const auto* titulo = dynamic_cast<eng::Label*>(tela.find_child("Label"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), "RUINAS DE SELVARA");
    EXPECT_EQ(titulo->font_size(), 34);
    EXPECT_GT(medir(img, *titulo).dourados, 200);
    for (const auto& [voc, card] : AcessoTeste::cards(tela)) {
      EXPECT_GE(card->size().x, 220.0f) << voc;
      EXPECT_GT(medir(img, *card).claros, 300) << voc;
    }
    EXPECT_GE(AcessoTeste::nick(tela)->size().x, 280.0f);
    EXPECT_GE(AcessoTeste::btn(tela)->size().y, celular ? 64.0f : 56.0f);
    EXPECT_GE(AcessoTeste::btn(tela)->size().x, 300.0f);
    EXPECT_TRUE(AcessoTeste::btn(tela)->disabled);
    EXPECT_EQ(AcessoTeste::aviso(tela)->text(), "Escolha um nome com 3 a 16 letras ou numeros.");
    // On the phone every text is at least 16 px, so the small card lines grow.
    EXPECT_EQ(AcessoTeste::aviso(tela)->font_size(), celular ? 16 : 14);
  }
}

}  // namespace
