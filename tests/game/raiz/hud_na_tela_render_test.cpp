// The play screen with the HUD windows open over the temple, drawn by the game's own window and
// frame drawer under the offscreen driver and saved as PNGs in the build folder: at 1280x720,
// and on the phone profile in a 2340x1080 window with a test safe area, where every visible
// control is also measured against the phone's touch and text minimums; and the world's labels
// under every interface layer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/main_loop.h"
#include "engine/render/camera3d.h"
#include "engine/render/image.h"
#include "engine/render/label3d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/acoes_heroi.h"
#include "src/game/escala_hud.h"
#include "src/hud/editor_admin.h"
#include "src/game/hud_classico.h"
#include "src/game/quadro_vesk.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/world/estado_jogador.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/jogo_na_tela.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/game/tela_gl.h"

namespace {

using raiz_teste::RaizTeste;

constexpr eng::Vec2i TELA{2340, 1080};

// The root in a window of the engine's own loop at a size and with user arguments, drawn by the
// game's frame drawer; a returning hero, so no entry screen covers the play screen.
class HudNaTela : public RaizTeste {
 protected:
  void TearDown() override {
    EscalaHud::area_segura_teste = {};
    EscalaHud::ativo = false;
    tela.reset();
    RaizTeste::TearDown();
  }
  void comecar(eng::Vec2i tam, std::vector<std::string> args) {
    salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
    eng::Args::set({}, std::move(args));
    tela = std::make_unique<raiz_teste::JogoNaTela>(tam);
    jogo = tela->jogo;
    loop = &tela->loop;
    quadro = &tela->quadro;
    loop->set_frame_drawer([this](eng::SceneTree& tree, eng::Display& display) {
      (*quadro)(tree, display);
      if (capturar) img = tela_gl::ler_tela(display.window_size());
    });
    ASSERT_TRUE(loop->iteration());
  }
  // The skills panel, the expanded console and battle list and the inventory.
  void abrir_janelas() {
    jogo->hud->alternar_skills();
    jogo->hud_classico->console->recolher(false);
    jogo->hud_classico->battle->recolher(false);
    jogo->inv->alternar();
  }
  // Some frames for the layout, then the next frame into `img` and a PNG of it.
  void fotografar(const std::string& nome, int antes = 20) {
    for (int i = 0; i < antes; ++i) ASSERT_TRUE(loop->iteration());
    capturar = true;
    ASSERT_TRUE(loop->iteration());
    capturar = false;
    ASSERT_TRUE(img.save_png(std::string(VESK_BINARY_DIR) + "/" + nome));
  }
  // The colour at a canvas point.
  eng::Color em(eng::Vec2 p) const {
    const float esc = quadro->ui->canvas_scale();
    return img.get_pixel(int(p.x * esc), int(p.y * esc));
  }
  float brilho(eng::Vec2 p) const {
    const eng::Color c = em(p);
    return c.r + c.g + c.b;
  }
  static void perto(eng::Color a, eng::Color b, float tol, const char* onde) {
    EXPECT_NEAR(a.r, b.r, tol) << onde;
    EXPECT_NEAR(a.g, b.g, tol) << onde;
    EXPECT_NEAR(a.b, b.b, tol) << onde;
  }

  // Every window that can be open at once: skills, quest diary, console, battle list, a
  // target among a dozen rats, the inventory with a container.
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
      const int i = r.bots->add_runtime_spawn(309, g.x - 3 + k / 2, g.y + 2 + k % 2, g.z);
      if (primeiro < 0) primeiro = i;
    }
    r.alvo->marcar(primeiro);
    r.estado->adicionar(1988, 1);
    for (const eng::Variant& v : r.estado->mochila)
      if (v.to_dict().get_int("id") == 1988) r.inv->abrir_container(v.to_dict());
    r.inv->alternar();
  }
  std::unique_ptr<raiz_teste::JogoNaTela> tela;
  eng::MainLoop* loop = nullptr;
  QuadroVesk* quadro = nullptr;
  VeskMain* jogo = nullptr;
  eng::Image img;
  bool capturar = false;
};

// The font size of a control that shows text; 0 for others.
int fonte_de(const eng::Control* c) {
  if (auto* l = dynamic_cast<const eng::Label*>(c)) return l->font_size();
  if (auto* b = dynamic_cast<const eng::Button*>(c)) return b->font_size();
  if (auto* t = dynamic_cast<const eng::TabBar*>(c)) return t->font_size();
  if (auto* r = dynamic_cast<const eng::RichTextLabel*>(c)) return r->font_size();
  if (auto* e = dynamic_cast<const eng::LineEdit*>(c)) return e->font_size();
  return 0;
}

TEST_F(HudNaTela, EveryWindowOpenOnA2340x1080PhoneKeepsTouchAndTextSizesInsideTheSafeArea) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  comecar(TELA, {"--perfil_celular"});
  ASSERT_TRUE(EscalaHud::ativo);
  ASSERT_NE(AcessoTeste::area_segura(*jogo), nullptr);
  // The verifier's test safe area: 60 left, 20 top, 40 right and 20 bottom window pixels.
  EscalaHud::area_segura_teste = eng::ScreenRect{{60, 20}, {TELA.x - 100, TELA.y - 40}};
  AcessoTeste::aplicar_area_segura(*jogo);
  abrir_janelas();
  AcessoTeste::janela_outfit(*jogo->hud_classico)->show();
  jogo->janela_npc->abrir(200, "Ozu", nullptr);
  jogo->janela_npc->dizer("trade");
  fotografar("hud_celular_2340x1080.png");
  ASSERT_EQ(img.width(), TELA.x);

  const double dp = EscalaHud::escala_dp;
  const float esc = quadro->ui->canvas_scale();
  const auto& mg = EscalaHud::margens;
  EXPECT_NEAR(mg[0], 60.0 / esc, 0.5);
  EXPECT_NEAR(mg[3], 20.0 / esc, 0.5);
  // The life panel's dark fill shows where the layout put it, inside the safe area.
  const eng::Rect2 vida = jogo->hud->area_vida().value();
  EXPECT_GE(vida.position.x, mg[0] - 0.5);
  EXPECT_LE(vida.position.y + vida.size.y, quadro->ui->visible_size().y - mg[3] + 0.5);
  const eng::Color fundo = em({vida.position.x + 4, vida.position.y + vida.size.y / 2});
  EXPECT_LT(fundo.r + fundo.g + fundo.b, 0.9f) << "life panel fill";
  // The skills panel and the open console do not overlap.
  EXPECT_FALSE(
      AcessoTeste::painel_skills(*jogo->hud)->global_rect().intersects(jogo->hud_classico->console->global_rect()));

  // Every visible button and tab bar reaches 47.5 dp on its smaller side, every text 11.9 sp.
  std::vector<std::string> falhas;
  int botoes = 0, textos = 0;
  std::vector<eng::Node*> pilha{AcessoTeste::ui(*jogo)};
  while (!pilha.empty()) {
    eng::Node* n = pilha.back();
    pilha.pop_back();
    for (const auto& f : n->children()) pilha.push_back(f.get());
    auto* c = dynamic_cast<eng::Control*>(n);
    if (!c || !c->is_visible_in_tree() || c->size().x < 1.0f || c->size().y < 1.0f) continue;
    const bool botao = dynamic_cast<eng::Button*>(c) || dynamic_cast<eng::TabBar*>(c);
    if (botao) {
      ++botoes;
      const double lado = std::min(c->size().x, c->size().y) * dp;
      if (lado < EscalaHud::DP_TOQUE - 0.5) falhas.push_back(eng::format("%s %.0f dp", c->name().c_str(), lado));
    }
    if (const int f = fonte_de(c); f > 0) {
      ++textos;
      if (f * dp < EscalaHud::SP_MIN - 0.1) falhas.push_back(eng::format("%s fonte %d px", c->name().c_str(), f));
    }
  }
  EXPECT_GT(botoes, 20);
  EXPECT_GT(textos, 40);
  std::string lista;
  for (size_t i = 0; i < falhas.size() && i < 12; ++i) lista += falhas[i] + "; ";
  EXPECT_TRUE(falhas.empty()) << falhas.size() << " controls under 48 dp / 12 sp: " << lista;

  // The context menu's items are as tall as a touch target, and it stays 4 px inside the screen.
  jogo->janela_npc->fechar();
  AcessoTeste::janela_outfit(*jogo->hud_classico)->hide();
  const eng::Vec2 canto = quadro->ui->visible_size() - eng::Vec2(5.0f, 5.0f);
  ASSERT_TRUE(jogo->hud_classico->abrir_menu(canto));
  ASSERT_TRUE(loop->iteration());
  const eng::PopupMenu& menu = *jogo->hud_classico->menu;
  for (size_t i = 0; i < menu.item_count(); ++i)
    EXPECT_GE(menu.item_rect(i).size.y * dp, EscalaHud::DP_TOQUE - 0.5) << menu.item_text(i);
  const eng::Rect2 m = menu.global_rect();
  EXPECT_LE(m.position.x + m.size.x, canto.x + 1.0f);
  EXPECT_LE(m.position.y + m.size.y, canto.y + 1.0f);
}

TEST_F(HudNaTela, TheWholeHudAt1280x720OverTheTemple) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  comecar({1280, 720}, {});
  abrir_janelas();
  fotografar("hud_templo_1280x720.png");
  ASSERT_EQ(img.width(), 1280);
  // Life panel: the HP bar's red fill on a full hero.
  const eng::Rect2 hp = AcessoTeste::barra_hp(*jogo->hud)->global_rect();
  perto(em(hp.position + eng::Vec2(10, hp.size.y / 2)), eng::Color(0.85f, 0.18f, 0.16f), 0.03f, "hp fill");
  // Minimap: the white cross at the hero's cell.
  const eng::Vec2 m0 = AcessoTeste::img(*jogo->minimapa)->global_position();
  perto(em(m0 + eng::Vec2(32 * 3 + 1, 32 * 3 + 1)), eng::Color(1, 1, 1), 0.03f, "minimap cross");
  // Battle list: rows of the creatures near the temple, the first with its HP fill.
  ASSERT_FALSE(jogo->hud_classico->battle->entradas.empty());
  const auto& linha = AcessoTeste::linhas(*jogo->hud_classico->battle)[0];
  ASSERT_TRUE(linha.barra->is_visible_in_tree());
  EXPECT_GT(em(linha.barra->global_rect().position + eng::Vec2(2, 2)).g, 0.5f) << "battle row hp";
  // Inventory, skills panel and the open console: their dark panels over the bright temple,
  // the skills panel clear of the console.
  struct Painel {
    const char* nome;
    eng::Control* c;
  };
  for (const Painel& p : {Painel{"inventory", jogo->inv}, Painel{"skills", AcessoTeste::painel_skills(*jogo->hud)},
                          Painel{"console", jogo->hud_classico->console}}) {
    ASSERT_TRUE(p.c->is_visible_in_tree()) << p.nome;
    const eng::Rect2 r = p.c->global_rect();
    const eng::Color c = em({r.position.x + r.size.x - 5, r.position.y + r.size.y / 2});
    EXPECT_LT(c.r + c.g + c.b, 0.9f) << p.nome;
  }
  EXPECT_FALSE(
      AcessoTeste::painel_skills(*jogo->hud)->global_rect().intersects(jogo->hud_classico->console->global_rect()));
}

TEST_F(HudNaTela, EveryWindowOpenThenTheDeathScreenVeilsTheWholeScreenFromItsFirstFrame) {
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
    fotografar(std::string("janelas_") + c.nome + ".png", 6);
    AcessoTeste::morrer(*jogo, "teste");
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
      for (float y = rect.position.y; y < rect.end().y; y += 3.0f)
        for (float x = rect.position.x; x < rect.end().x; x += 3.0f) maior = std::max(maior, brilho({x, y}));
      EXPECT_LT(maior, 1.0f) << nome;
    }
    fotografar(std::string("morte_") + c.nome + ".png", 6);
    tela.reset();
    EscalaHud::ativo = false;
  }
}

// The hero's name, moved over a panel, is drawn in the world's pass under every interface layer:
// with the interface hidden it changes the picture there fully, with it shown only as much as the
// panel lets the world through.
TEST_F(HudNaTela, WorldLabelsStayUnderThePanelsTheEditorAndTheEntryVeil) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  comecar({1280, 720}, {});
  eng::Label3D* nome = jogo->player_node->nome_label();
  eng::Camera3D* cam = AcessoTeste::cam(*jogo);
  ASSERT_TRUE(nome && cam);
  const eng::Vec2 proprio = nome->offset;
  const AcoesHeroi& acoes = *jogo;
  auto por_em = [&](eng::Vec2 c) {
    const float k = BonecoVesk::px_por_pixel_fonte(cam, nome->pixel_size);
    const eng::Vec2 d = c * quadro->ui->canvas_scale() - cam->unproject_position(nome->global_position());
    nome->offset = {d.x / k, -d.y / k};
  };
  // How much the name at `c` changes the frame around `c`: the largest change of a pixel.
  auto marca = [&](eng::Vec2 c) {
    nome->offset = proprio;
    fotografar("rotulo_longe.png", 1);
    const eng::Image sem = img;
    por_em(c);
    fotografar("rotulo_perto.png", 1);
    float m = 0.0f;
    const float esc = quadro->ui->canvas_scale();
    for (float y = c.y - 4.0f; y <= c.y + 4.0f; y += 1.0f)
      for (float x = c.x - 30.0f; x <= c.x + 30.0f; x += 1.0f) {
        const eng::Color a = img.get_pixel(int(x * esc), int(y * esc)), b = sem.get_pixel(int(x * esc), int(y * esc));
        m = std::max(m, std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
      }
    return m;
  };
  auto meio = [](const eng::Rect2& r) { return r.position + r.size / 2.0f; };
  struct Caso {
    const char* sob;
    std::function<void()> abrir;
    std::function<eng::Vec2()> onde;
  };
  const Caso casos[] = {
      {"top bar", [] {}, [&] { return eng::Vec2(300.0f, acoes.fim_barra_topo().value() / 2.0f); }},
      {"minimap", [] {}, [&] { return meio(jogo->minimapa->global_rect()); }},
      {"console", [] {}, [&] { return meio(jogo->hud_classico->console->global_rect()); }},
      {"editor panel", [&] { AcessoTeste::toggle_admin(*jogo); },
       [&] { return meio(AcessoTeste::painel(*jogo->admin)->global_rect()); }},
      {"entry screen veil", [&] { AcessoTeste::mostrar_tela_entrada(*jogo); }, [] { return eng::Vec2(640.0f, 700.0f); }},
  };
  eng::Node* interface = AcessoTeste::ui(*jogo);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sob);
    c.abrir();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->iteration());
    const eng::Vec2 ponto = c.onde();
    interface->hide();
    const float so_mundo = marca(ponto);
    interface->show();
    const float sob = marca(ponto);
    EXPECT_GT(so_mundo, 1.0f) << "the name shows where nothing covers it";
    EXPECT_LT(sob, 0.5f * so_mundo) << "world " << so_mundo << ", under the " << c.sob << " " << sob;
  }
  nome->offset = proprio;
}

}  // namespace
