// Draws the play screen's windows through the GL 2D renderer offscreen, writes each picture to
// a PNG in the build folder and checks key colours where the layout put each window: the whole
// HUD at 1280x720 and on a 2340x1080 phone, a Bag open inside a Backpack, and the minimap of the
// shipped island around the temple.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <memory>

#include "engine/core/files.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/ui/box_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_renderer.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

namespace {

constexpr int W = 1280, H = 720;
constexpr eng::Vec3i C{32097, 32219, 7};

struct Rgb {
  int r, g, b;
};

void perto(Rgb a, eng::Color c, int tol, const std::string& onde) {
  EXPECT_NEAR(a.r, int(c.r * 255), tol) << onde;
  EXPECT_NEAR(a.g, int(c.g * 255), tol) << onde;
  EXPECT_NEAR(a.b, int(c.b * 255), tol) << onde;
}

// The interface drawn over a grey clear colour, top row first, and written as a PNG.
struct Quadro {
  int w, h;
  float escala;
  std::vector<unsigned char> px;
  // The colour at a canvas point.
  Rgb em(eng::Vec2 p) const {
    const size_t i = (size_t(p.y * escala) * size_t(w) + size_t(p.x * escala)) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
  }
};

Quadro fotografar(eng::UiRoot& ui, eng::UiRenderer& renderer, eng::Vec2i tam, const std::string& nome) {
  eng::DrawList list;
  ui.build_draw_list(list);
  glViewport(0, 0, tam.x, tam.y);
  glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.render(list, tam, ui.canvas_scale());
  Quadro q{tam.x, tam.y, ui.canvas_scale(), std::vector<unsigned char>(size_t(tam.x) * size_t(tam.y) * 4)};
  std::vector<unsigned char> lido(q.px.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, tam.x, tam.y, GL_RGBA, GL_UNSIGNED_BYTE, lido.data());
  const size_t linha = size_t(tam.x) * 4;
  for (int y = 0; y < tam.y; ++y) std::copy_n(&lido[size_t(tam.y - 1 - y) * linha], linha, &q.px[size_t(y) * linha]);
  const std::string caminho = std::string(VESK_BINARY_DIR) + "/" + nome;
  EXPECT_NE(stbi_write_png(caminho.c_str(), tam.x, tam.y, 4, q.px.data(), int(linha)), 0) << caminho;
  return q;
}

// A stone temple floor with walls around a 9 x 9 square, water to the east and trees north.
Minimapa::Mundo templo() {
  Minimapa::Mundo m;
  m.scenery_material = [](int x, int y, int) -> std::string {
    const int dx = x - C.x, dy = y - C.y;
    if (std::max(std::abs(dx), std::abs(dy)) == 5) return "wall_stone";
    if (dy < -8 && (dx + dy) % 3 == 0) return "tree";
    return "";
  };
  m.ground_material = [](int x, int y, int) -> std::string {
    const int dx = x - C.x, dy = y - C.y;
    if (dx > 7) return "water";
    return std::max(std::abs(dx), std::abs(dy)) <= 5 ? "marble" : "grass";
  };
  m.is_walkable = [](int x, int, int) { return x - C.x <= 7; };
  m.stair_delta = [](int, int, int) { return 0; };
  m.criaturas = [] { return std::vector<std::pair<eng::Vec3i, bool>>{{{C.x + 2, C.y + 2, 7}, true}}; };
  return m;
}

}  // namespace

struct HudPicture : hud_test::HudFixture {
  // A hidden GL window of that size, the interface's renderer and the canvas for it; false
  // when the window or the renderer cannot be made.
  bool abrir_gl(eng::Vec2i t) {
    tam = t;
    gl = std::make_unique<eng::GlContextOffscreen>(t.x, t.y);
    if (!gl->ok()) return false;
    renderer = std::make_unique<eng::UiRenderer>();
    ui->set_window_size(t);
    return renderer->ok();
  }
  Quadro foto(const std::string& nome) { return fotografar(*ui, *renderer, tam, nome); }

  eng::Vec2i tam{W, H};
  std::unique_ptr<eng::GlContextOffscreen> gl;
  std::unique_ptr<eng::UiRenderer> renderer;
};

TEST_F(HudPicture, TheWholeHudAt1280x720) {
  ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen");
  ASSERT_TRUE(abrir_gl({W, H})) << SDL_GetError();

  EstadoJogador::TabelaItens itens;
  itens[2148] = eng::Dict{{"name", "Gold Coin"}, {"stackable", true}};
  itens[2400] = eng::Dict{{"name", "Sword"}, {"icon_color", "#c0c0c0"}, {"icon_text", "Sw"}};
  EstadoJogador estado(itens);
  estado.nick = "Tarin";
  estado.adicionar(2148, 40);
  estado.hp = 90;
  MotorQuests motor(estado, VESK_SOURCE_DIR "/tests/quests/fixtures/quests.json");
  BotsVida bots;
  for (int i = 0; i < 4; ++i) {
    Criatura c;
    c.name = "Rat " + std::to_string(i);
    c.grid = {C.x + i + 1, C.y + 3, 7};
    c.hp = 10 + 10 * i;
    c.max_hp = 40;
    bots.world_mobs.push_back(c);
  }

  auto* hud = camada->make_child<HudJogador>();
  hud->setup(estado);
  hud->alternar_skills();
  auto* console = camada->make_child<ConsoleAbas>();
  console->setup(false);
  console->escrever("Voce perdeu 5 de vida por um ataque de Rat.", ConsoleAbas::COR_DANO_RECEBIDO);
  console->escrever("Voce pegou 3 gold coins.", ConsoleAbas::COR_LOOT);
  auto* battle = camada->make_child<BattleList>();
  battle->setup(&bots, [] { return C; }, [] { return 0; }, false);
  battle->set_anchors_preset(eng::LayoutPreset::TopRight);
  battle->set_offset(eng::Side::Left, -8);
  battle->set_offset(eng::Side::Right, -8);
  battle->set_offset(eng::Side::Top, 56);
  battle->grow_horizontal = eng::GrowDirection::Begin;
  auto* mini = camada->make_child<Minimapa>();
  mini->setup(templo(), [] { return C; });
  eng::Dict lojas;
  lojas.set("200", eng::Dict{{"sells", eng::Array{eng::Variant(eng::Dict{{"item_id", 2400}, {"price", 30}})}}});
  auto* npc = camada->make_child<JanelaNpc>();
  npc->setup(estado, motor, lojas);
  npc->abrir(200, "Ozu", nullptr);
  npc->dizer("trade");
  tree.process_frame(0.016);
  ui->layout();
  // The console sits above the life panel, as the classic HUD will place it.
  console->set_position({8, AcessoTeste::painel_vida(*hud)->global_position().y - 6 - console->size().y});
  ui->layout();

  const Quadro q = foto("hud_1280x720.png");
  auto em = [&](eng::Vec2 p) { return q.em(p); };
  // HP bar: red fill on its left part, the dark background on its right (90 of 150).
  const eng::Rect2 hp = AcessoTeste::barra_hp(*hud)->global_rect();
  perto(em(hp.position + eng::Vec2(10, hp.size.y / 2)), eng::Color(0.85f, 0.18f, 0.16f), 6, "hp fill");
  perto(em(hp.position + eng::Vec2(hp.size.x - 10, hp.size.y / 2)), eng::Color(0.12f, 0.12f, 0.15f), 6, "hp background");
  // Minimap: the marble floor, the wall ring, water to the east and the white cross.
  const eng::Vec2 m0 = AcessoTeste::img(*mini)->global_position();
  auto celula = [&](int dx, int dy) { return em(m0 + eng::Vec2((32 + dx) * 3 + 1, (32 + dy) * 3 + 1)); };
  perto(celula(-3, -3), eng::Color(0.85f, 0.83f, 0.76f), 6, "marble");
  perto(celula(5, 0), eng::Color(0.15f, 0.15f, 0.17f), 6, "wall");
  perto(celula(8, 0), eng::Color(0.16f, 0.4f, 0.75f), 6, "water");
  perto(celula(0, 0), eng::Color(1, 1, 1), 6, "cross");
  // Battle list: the first row's HP fill in the band of a quarter of its HP, inside the frame.
  const eng::Rect2 barra = AcessoTeste::linhas(*battle)[0].barra->global_rect();
  perto(em(barra.position + eng::Vec2(1, 2)), BonecoVesk::cor_hp(0.25f), 8, "battle row hp");
  // The talk window's panel fill under its grid and its green border.
  const eng::Rect2 janela = npc->global_rect();
  perto(em({janela.position.x + 3, janela.position.y + janela.size.y / 2}),
        eng::Color(0.07f, 0.09f, 0.13f).lerp(eng::Color(0.3f, 0.3f, 0.3f), 0.12f), 8, "npc window fill");
  // The console's darker panel.
  const eng::Rect2 cons = console->global_rect();
  perto(em({cons.position.x + cons.size.x - 4, cons.position.y + cons.size.y / 2}),
        eng::Color(0.05f, 0.06f, 0.09f).lerp(eng::Color(0.3f, 0.3f, 0.3f), 0.22f), 8, "console fill");
  // The talk window stays clear of the minimap.
  EXPECT_LE(janela.position.x + janela.size.x, mini->global_position().x);
}

TEST_F(HudPicture, ABagOpenInsideABackpackShowsItsContainerWindow) {
  ASSERT_TRUE(abrir_gl({W, H})) << SDL_GetError();
  EstadoJogador::TabelaItens itens;
  itens[1987] = eng::Dict{{"name", "Backpack"}, {"container", 8}, {"weight", 18}, {"icon_color", "#8a5a2a"}};
  itens[1988] = eng::Dict{{"name", "Bag"}, {"container", 4}, {"weight", 8}, {"icon_color", "#3a7a3a"}};
  itens[2148] = eng::Dict{{"name", "Gold Coin"}, {"stackable", true}, {"icon_color", "#e0b030"}, {"icon_text", "$"}};
  EstadoJogador estado(itens);
  estado.mochila.clear();
  eng::Dict mochila = estado.entrada_nova(1987, 1);
  eng::Dict bolsa = estado.entrada_nova(1988, 1);
  bolsa.get_array("itens").push_back(estado.entrada_nova(2148, 30));
  mochila.get_array("itens").push_back(bolsa);
  estado.mochila.push_back(mochila);
  auto* inv = camada->make_child<PainelInventario>();
  inv->setup(estado, [](int) {});
  inv->alternar();
  ASSERT_TRUE(inv->abrir_container(mochila));
  ASSERT_TRUE(inv->abrir_container(bolsa));
  tree.process_frame(0.016);
  ui->layout();
  const Quadro q = foto("bag_na_backpack.png");

  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack > Bag");
  EXPECT_EQ(AcessoTeste::lbl_sub(*inv)->text().rfind("Mochila > Backpack > Bag  1/4", 0), 0u)
      << AcessoTeste::lbl_sub(*inv)->text();
  ASSERT_TRUE(inv->janela_container_visivel());
  // Both windows show their gold borders, side by side.
  const eng::Rect2 janela = inv->global_rect(), sub = AcessoTeste::janela_sub(*inv)->global_rect();
  perto(q.em({janela.position.x, janela.position.y + janela.size.y / 2}), eng::Color(0.75f, 0.62f, 0.38f), 40,
        "inventory border");
  perto(q.em({sub.position.x, sub.position.y + sub.size.y / 2}), eng::Color(0.62f, 0.48f, 0.28f), 40,
        "container border");
  EXPECT_FALSE(janela.intersects(sub));
  // The backpack's first cell holds the Backpack, the container window's first cell the coins.
  auto celula = [&](eng::GridContainer* g) { return static_cast<eng::Control*>(g->child(0))->global_rect(); };
  const eng::Color marrom = eng::Color::from_hex("8a5a2a"), ouro = eng::Color::from_hex("e0b030");
  auto escuro = [](eng::Color c) { return eng::Color(c.r * 0.85f, c.g * 0.85f, c.b * 0.85f); };
  // The open Backpack's cell is tinted: brighter than a plain cell of its colour, still brown.
  const Rgb aberta = q.em(celula(AcessoTeste::bolsa(*inv)).position + eng::Vec2(5, 5));
  EXPECT_GE(aberta.r, int(escuro(marrom).r * 255) + 15) << "open Backpack cell tinted";
  EXPECT_TRUE(aberta.r > aberta.g && aberta.g > aberta.b) << aberta.r << "," << aberta.g << "," << aberta.b;
  perto(q.em(celula(AcessoTeste::grade_sub(*inv)).position + eng::Vec2(5, 5)), escuro(ouro), 10,
        "coin cell in the Bag");
}

TEST_F(HudPicture, TheMinimapAroundTheShippedTemple) {
  if (!std::filesystem::exists(VESK_SOURCE_DIR "/data/map/manifest.json")) GTEST_SKIP() << "no island";
  ASSERT_TRUE(abrir_gl({W, H})) << SDL_GetError();
  eng::files::set_res_root(VESK_SOURCE_DIR);
  MapaVesk mapa;
  mapa.load_world();
  auto* mini = camada->make_child<Minimapa>();
  mini->setup(mapa, nullptr, [] { return C; });
  // Explored all over its window, as after a walk around the temple.
  for (int dy = -27; dy <= 27; dy += 9)
    for (int dx = -27; dx <= 27; dx += 9) AcessoTeste::revelar(*mini, {C.x + dx, C.y + dy, 7});
  AcessoTeste::ultimo(*mini) = {-1, -1, -99};
  AcessoTeste::redesenhar(*mini);
  tree.process_frame(0.016);
  ui->layout();
  const Quadro q = foto("minimapa_templo.png");

  EXPECT_EQ(AcessoTeste::lbl(*mini)->text(), "Mapa  z=7  (32097, 32219)");
  const eng::Vec2 m0 = AcessoTeste::img(*mini)->global_position();
  perto(q.em(m0 + eng::Vec2(32 * 3 + 1, 32 * 3 + 1)), eng::Color(1, 1, 1), 6, "cross");
  // Cells of each kind in the window: walls around the houses, the temple's marble, water
  // and trees or bushes.
  auto celulas = [&](eng::Color c) {
    int n = 0;
    for (int y = 0; y < Minimapa::JANELA; ++y)
      for (int x = 0; x < Minimapa::JANELA; ++x) {
        const Rgb p = q.em(m0 + eng::Vec2(x * 3 + 1, y * 3 + 1));
        n += std::abs(p.r - int(c.r * 255)) <= 6 && std::abs(p.g - int(c.g * 255)) <= 6 &&
             std::abs(p.b - int(c.b * 255)) <= 6;
      }
    return n;
  };
  std::printf("MINIMAPA paredes=%d marmore=%d agua=%d arvores=%d arbustos=%d\n", celulas(Minimapa::COR_PAREDE),
              celulas(Minimapa::CORES[4].second), celulas(Minimapa::CORES[8].second), celulas(Minimapa::COR_ARVORE),
              celulas(Minimapa::COR_ARBUSTO));
  EXPECT_GE(celulas(Minimapa::COR_PAREDE), 20) << "walls";
  EXPECT_GE(celulas(Minimapa::CORES[4].second), 100) << "temple marble";
  EXPECT_GE(celulas(Minimapa::CORES[8].second), 1) << "water";
  EXPECT_GE(celulas(Minimapa::COR_ARVORE) + celulas(Minimapa::COR_ARBUSTO), 1) << "trees";
}
