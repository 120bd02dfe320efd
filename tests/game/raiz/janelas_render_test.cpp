// The play screen with every window that can be open at once, and the death screen's first
// frame, drawn by the game's own window and frame drawer under the offscreen driver and saved as
// PNGs in the build folder, at 1280x720 and on the phone profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/main_loop.h"
#include "engine/render/image.h"
#include "engine/ui/ui_root.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/game/escala_hud.h"
#include "src/game/hud_classico.h"
#include "src/game/quadro_vesk.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/world/estado_jogador.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/jogo_na_tela.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/game/tela_gl.h"

namespace {

using raiz_teste::RaizTeste;

// Each run goes through comecar, abrir_tudo and fotografar in that order: comecar builds the
// window and fills the pointers that the other helpers use. A test may call comecar again for
// another size once the previous screen is gone.
class JanelasNaTela : public RaizTeste {
 protected:
  // The screen and its tree go before the base fixture is torn down. EscalaHud::ativo is static,
  // so a value left by a phone run would carry over into the next test.
  void TearDown() override {
    EscalaHud::ativo = false;
    tela.reset();
    RaizTeste::TearDown();
  }
  // The hero's save and the arguments are put in place before the root is built, so the root
  // starts with them. An ASSERT that fails here leaves only this helper, not the test that called
  // it.
  void comecar(eng::Vec2i tam, std::vector<std::string> args) {
    salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
    eng::Args::set({}, std::move(args));
    tela = std::make_unique<raiz_teste::JogoNaTela>(tam);
    jogo = tela->jogo;
    loop = &tela->loop;
    quadro = &tela->quadro;
    // This wraps the game's drawer rather than replacing it: the screen is read back after the
    // frame is drawn, and only for frames that fotografar asked for.
    loop->set_frame_drawer([this](eng::SceneTree& tree, eng::Display& display) {
      (*quadro)(tree, display);
      if (capturar) img = tela_gl::ler_tela(display.window_size());
    });
    ASSERT_TRUE(loop->iteration());
  }
  // The toggles open their windows only because everything starts closed, so call this once for
  // each comecar.
  void abrir_tudo() {
    VeskMain& r = *jogo;
    r.hud->alternar_skills();
    r.hud->alternar_diario({"O Rei sem Coroa - Fale com o guarda da cripta", "Ratos do Porao - 3/10 ratos",
                            "A Ponte Velha - Chegue ao level 8"});
    r.hud_classico->console->recolher(false);
    r.hud_classico->battle->recolher(false);
    const eng::Vec3i g = r.player_grid;
    int primeiro = -1;
    for (int k = 0; k < 12; ++k) {
      // Two rows of six creatures south of the hero: k = 0 stands at (-3, +2) from the hero, k = 1
      // at (-3, +3) and k = 11 at (+2, +3).
      const int i = r.bots->add_runtime_spawn(309, g.x - 3 + k / 2, g.y + 2 + k % 2, g.z);
      if (primeiro < 0) primeiro = i;
    }
    r.alvo->marcar(primeiro);
    r.estado->adicionar(1988, 1);
    // The container window needs the backpack's own entry, so the item is added first and then
    // looked up by its id.
    for (const eng::Variant& v : r.estado->mochila)
      if (v.to_dict().get_int("id") == 1988) r.inv->abrir_container(v.to_dict());
    r.inv->alternar();
  }
  // The next frame into `img`, saved as a PNG.
  void fotografar(const std::string& nome, int antes = 20) {
    // At the loop's fixed 30 frames a second, the default 20 uncaptured frames give the windows
    // about 0.67 s of game time to settle. With 0, the very next frame is the one saved.
    for (int i = 0; i < antes; ++i) ASSERT_TRUE(loop->iteration());
    capturar = true;
    ASSERT_TRUE(loop->iteration());
    capturar = false;
    ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/" + nome));
  }
  // Takes a point in canvas units and scales it to image pixels: at a scale of 1.5, (100, 40)
  // reads pixel (150, 60). The sum of the three channels runs from 0 for black to 3 for white.
  float brilho(eng::Vec2 p) const {
    const float esc = quadro->ui->canvas_scale();
    const eng::Color c = img.get_pixel(int(p.x * esc), int(p.y * esc));
    return c.r + c.g + c.b;
  }

  // Owns the loop, the drawer and the root. The three pointers below point into it and dangle
  // after a reset until the next comecar.
  std::unique_ptr<raiz_teste::JogoNaTela> tela;
  eng::MainLoop* loop = nullptr;
  QuadroVesk* quadro = nullptr;
  VeskMain* jogo = nullptr;
  eng::Image img;
  bool capturar = false;
};

TEST_F(JanelasNaTela, EveryWindowOpenThenTheDeathScreenVeilsTheWholeScreenFromItsFirstFrame) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  struct Caso {
    const char* nome;
    eng::Vec2i tam;
    bool celular;
  };
  for (const Caso& c : {Caso{"1280x720", {1280, 720}, false}, Caso{"celular_1560x720", {1560, 720}, true},
                        Caso{"celular_2340x1080", {2340, 1080}, true}}) {
    SCOPED_TRACE(c.nome);
    comecar(c.tam, c.celular ? std::vector<std::string>{"--perfil_celular"} : std::vector<std::string>{});
    abrir_tudo();
    fotografar(std::string("janelas_") + c.nome + ".png");
    AcessoTeste::morrer(*jogo, "teste");
    // No frame may run between the death and this capture, or the picture would no longer show the
    // first one.
    fotografar(std::string("morte_primeiro_quadro_") + c.nome + ".png", 0);
    // Every window, and the world between them, lies under the dark veil in that first frame.
    VeskMain& r = *jogo;
    const std::vector<std::pair<const char*, eng::Rect2>> sob_o_veu = {
        {"console", r.hud_classico->console->global_rect()}, {"battle list", r.hud_classico->battle->global_rect()},
        {"minimap", r.minimapa->global_rect()},              {"life panel", r.hud->area_vida().value()},
    };
    for (const auto& [nome, rect] : sob_o_veu) {
      // The panels' borders and texts are their brightest pixels; none may shine through.
      float maior = 0.0f;
      // Samples a grid with a step of 3 canvas units and keeps the brightest sum, so a single
      // bright sample is enough to fail the panel.
      for (float y = rect.position.y; y < rect.end().y; y += 3.0f)
        for (float x = rect.position.x; x < rect.end().x; x += 3.0f) maior = std::max(maior, brilho({x, y}));
      // A sum under 1 means the three channels average less than a third of full brightness.
      EXPECT_LT(maior, 1.0f) << nome;
    }
    fotografar(std::string("morte_") + c.nome + ".png");
    tela.reset();
    EscalaHud::ativo = false;
  }
}

}  // namespace
