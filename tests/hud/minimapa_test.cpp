/*
 * Drives the minimap through a small fake world in which one row of tiles holds the special cases,
 * then checks tile colours, exploration, saving, drawing, clicks and placement. The fixture hands
 * the map callbacks that read its own fields, so a test changes heroi, criaturas or cenario and
 * the next frame or query sees it. Exploration and redraws happen in tree.process_frame, while
 * colour queries work without a frame. Tests that send clicks or read rectangles must call
 * ui->layout() first, since positions come from it.
 */
#include "src/hud/minimapa.h"

#include <gtest/gtest.h>

#include "engine/render/canvas_texture.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

using eng::Color;
using eng::Vec3i;

namespace {

// The hero starts here, and this tile lands in cell (32, 32) of the 64 by 64 cells of the image.
constexpr Vec3i C{32097, 32219, 7};

// Grass everywhere, with a row of special tiles east of the centre.
struct MinimapaTest : hud_test::HudFixture {
  Vec3i heroi = C;
  std::vector<std::pair<Vec3i, bool>> criaturas;
  // Keyed by the offset east of C. A test may erase an entry to change the world under a map that
  // has already read it.
  std::map<int, std::string> cenario{{1, "wall_stone"}, {2, "tree"}, {3, "bush"}};
  Minimapa* mini = camada->make_child<Minimapa>();

  MinimapaTest() {
    Minimapa::Mundo m;
    // Any tile outside the hero's row gives 0, the same as the centre, and so is plain walkable
    // grass. Only y == C.y can reach the special offsets 1 to 8.
    auto dx = [](int x, int y) { return y == C.y ? x - C.x : 0; };
    m.scenery_material = [this, dx](int x, int y, int) {
      auto it = cenario.find(dx(x, y));
      return it == cenario.end() ? std::string() : it->second;
    };
    m.ground_material = [dx](int x, int y, int) -> std::string {
      switch (dx(x, y)) {
        case 4: return "water";
        case 5: return "stone";
        case 7: return "";
        case 8: return "mud";
        default: return "grass";
      }
    };
    // Water and stone are both blocked, which lets the colour test tell the darkened ground from
    // the one that keeps its colour.
    m.is_walkable = [dx](int x, int y, int) { return dx(x, y) != 4 && dx(x, y) != 5; };
    m.stair_delta = [dx](int x, int y, int) { return dx(x, y) == 6 ? 1 : 0; };
    m.criaturas = [this] { return criaturas; };
    // The callbacks capture this and read the live fields, so the map must not call them after the
    // fixture is gone.
    mini->setup(std::move(m), [this] { return heroi; });
  }
  // Reads the image as rows of 192 RGBA pixels, four bytes each. There is no bounds check, so x
  // and y must stay within 0 to 191.
  Color pixel(int x, int y) const {
    const auto& p = AcessoTeste::imagem(*mini)->pixels();
    const size_t i = size_t(y * 192 + x) * 4;
    return Color::from_rgba8(p[i], p[i + 1], p[i + 2], p[i + 3]);
  }
  // Pixel in the middle of the cell of a tile relative to the centre.
  Color celula(int dx, int dy) const { return pixel((32 + dx) * 3 + 1, (32 + dy) * 3 + 1); }
  // The tolerance covers rounding to 8 bits, where one step is about 0.004. Alpha is not compared.
  static void perto(Color a, Color b, const std::string& onde) {
    EXPECT_NEAR(a.r, b.r, 0.01f) << onde;
    EXPECT_NEAR(a.g, b.g, 0.01f) << onde;
    EXPECT_NEAR(a.b, b.b, 0.01f) << onde;
  }
};

const Color FUNDO(0.03f, 0.03f, 0.05f);

}  // namespace

TEST_F(MinimapaTest, TileColoursFollowSceneryGroundWalkingAndStairs) {
  struct Caso {
    int dx;
    // Empty means the tile has no colour at all, which is different from a black one.
    std::optional<Color> cor;
  };
  const Color grama(0.2f, 0.55f, 0.2f), pedra(0.55f, 0.55f, 0.58f);
  const Caso casos[] = {{0, grama},
                        {1, Color(0.15f, 0.15f, 0.17f)},
                        {2, Color(0.08f, 0.32f, 0.1f)},
                        {3, Color(0.12f, 0.42f, 0.14f)},
                        {4, Color(0.16f, 0.4f, 0.75f)},  // water is never darkened
                        {5, Color(pedra.r * 0.55f, pedra.g * 0.55f, pedra.b * 0.55f)},
                        {6, Color(1.0f, 0.85f, 0.15f)},
                        {7, std::nullopt},
                        {8, Color(0.45f, 0.45f, 0.45f)}};
  for (const Caso& c : casos) {
    // No frame has run, so nothing is explored yet: the colour of a tile does not depend on
    // exploration.
    auto cor = mini->cor_do_tile(C.x + c.dx, C.y, 7);
    // Has to be an ASSERT, because the next line dereferences c.cor whenever the map returned a
    // colour.
    ASSERT_EQ(cor.has_value(), c.cor.has_value()) << c.dx;
    if (cor) perto(*cor, *c.cor, std::to_string(c.dx));
  }
}

TEST_F(MinimapaTest, WalkingRevealsCirclesFloorByFloor) {
  tree.process_frame(0.016);
  EXPECT_EQ(mini->tiles_explorados(7), 253);  // every (dx, dy) with dx^2 + dy^2 <= 81
  // The set packs x into the high 32 bits and y into the low 32. Nine tiles east is still inside,
  // as 81 <= 81.
  EXPECT_TRUE(mini->explorado(7).count((int64_t(C.x + 9) << 32) | uint32_t(C.y)));
  // The diagonal (7, 7) is outside, as 49 + 49 = 98. A square reveal would fail here.
  EXPECT_FALSE(mini->explorado(7).count((int64_t(C.x + 7) << 32) | uint32_t(C.y + 7)));
  heroi.x += 10;
  tree.process_frame(0.016);
  int uniao = 0;
  // Walks the box around both circles and compares membership both ways, so a missing tile and an
  // extra one both fail.
  for (int y = C.y - 9; y <= C.y + 9; ++y)
    for (int x = C.x - 9; x <= C.x + 19; ++x) {
      auto d2 = [&](int cx) { return (x - cx) * (x - cx) + (y - C.y) * (y - C.y); };
      const bool dentro = d2(C.x) <= 81 || d2(C.x + 10) <= 81;
      uniao += dentro;
      EXPECT_EQ(mini->explorado(7).count((int64_t(x) << 32) | uint32_t(y)) == 1, dentro) << x << "," << y;
    }
  EXPECT_EQ(mini->tiles_explorados(7), uniao);  // the circles overlap in 101 tiles
  // Floors keep separate sets, so walking on floor 7 leaves floor 8 empty.
  EXPECT_EQ(mini->tiles_explorados(8), 0);
  heroi.z = 8;
  tree.process_frame(0.016);
  EXPECT_EQ(mini->tiles_explorados(8), 253);
}

TEST_F(MinimapaTest, RecordRoundTripsAndLoadingAdds) {
  // The record holds x in the upper 16 bits and y in the lower 16 of a signed 32-bit number. For
  // (40000, 32219) that is 2621472219 unsigned, stored as -1673495077.
  AcessoTeste::revelar(*mini, {40000, 32219, 7});  // x >= 32768 makes the stored numbers negative
  AcessoTeste::revelar(*mini, C);
  const eng::Dict d = mini->para_dict();
  ASSERT_TRUE(d.get("7").is_array());
  bool negativo = false;
  for (const eng::Variant& v : d.get_array("7")) {
    EXPECT_GE(v.to_int(), INT32_MIN);
    EXPECT_LE(v.to_int(), INT32_MAX);
    negativo = negativo || v.to_int() < 0;
  }
  EXPECT_TRUE(negativo);
  EXPECT_EQ(Minimapa::codificar(40000, 32219), int32_t(uint32_t(40000u << 16 | 32219u)));
  EXPECT_EQ(Minimapa::decodificar(Minimapa::codificar(40000, 32219)), eng::Vec2i(40000, 32219));

  auto* outro = camada->make_child<Minimapa>();
  // This circle is far from the other two, so the total after loading is a plain sum: 253 + 506 =
  // 759.
  AcessoTeste::revelar(*outro, {100, 100, 7});
  outro->de_dict(d);
  EXPECT_EQ(outro->tiles_explorados(7), mini->tiles_explorados(7) + 253);
  for (int64_t k : mini->explorado(7)) EXPECT_TRUE(outro->explorado(7).count(k));
  // A shown but never explored floor is written empty; damaged values are passed over.
  mini->explorado(9);
  EXPECT_TRUE(mini->para_dict().get_array("9").empty());
  // The key "x" is no floor, "nada" is no list and "a" is no number. What remains is 65536 + 3,
  // which unpacks to x = 1, y = 3.
  outro->de_dict(eng::Dict{{"x", eng::Array{1}}, {"8", "nada"}, {"6", eng::Array{"a", 65536 + 3}}});
  EXPECT_EQ(outro->tiles_explorados(6), 1);
  EXPECT_TRUE(outro->explorado(6).count((int64_t(1) << 32) | 3u));
}

TEST_F(MinimapaTest, RedrawShowsExploredTilesCreaturesAndTheCross) {
  // The flag is true for an NPC, drawn green, and false for a monster, drawn red. The last two
  // must stay hidden: one stands 20 tiles south, beyond the reveal radius of 9, the other on floor
  // 8.
  criaturas = {{{C.x - 3, C.y, 7}, true}, {{C.x, C.y + 3, 7}, false}, {{C.x + 1, C.y + 20, 7}, false},
               {{C.x - 2, C.y - 2, 8}, false}};
  tree.process_frame(0.016);
  // The wall's cell covers columns 99 to 101. Its last column is read because the cross is drawn
  // over the middle of the image.
  perto(pixel(33 * 3 + 2, 32 * 3 + 1), Color(0.15f, 0.15f, 0.17f), "wall beside the cross");
  perto(celula(-5, -5), Color(0.2f, 0.55f, 0.2f), "grass");
  perto(celula(7, 0), FUNDO, "no ground");
  perto(celula(0, 12), FUNDO, "unexplored");
  perto(celula(-3, 0), Color(0.2f, 1.0f, 0.3f), "npc");
  // The NPC's cell is centred on pixel (88, 97), so (86, 95) is the corner of a 5 by 5 dot and
  // already lies outside the 3 by 3 cell.
  perto(pixel((32 - 3) * 3 - 1, 32 * 3 - 1), Color(0.2f, 1.0f, 0.3f), "npc dot 5x5");
  perto(celula(0, 3), Color(0.75f, 0.15f, 0.12f), "monster");
  perto(celula(1, 20), FUNDO, "monster on an unexplored tile");
  perto(celula(-2, -2), Color(0.2f, 0.55f, 0.2f), "monster on another floor");
  perto(pixel(32 * 3 - 2, 32 * 3 + 1), Color(1, 1, 1), "cross");
  perto(pixel(32 * 3 + 1, 32 * 3 + 4), Color(1, 1, 1), "cross");
  EXPECT_EQ(pixel(0, 0).a, eng::Color::from_rgba8(0, 0, 0, 235).a);
  EXPECT_EQ(AcessoTeste::lbl(*mini)->text(), "Mapa  z=7  (32097, 32219)");

  // Redraws come on a new centre or every half second; the image is updated in place.
  const int antes = mini->redesenhos;
  const uint64_t versao = AcessoTeste::imagem(*mini)->version();
  // 0.3 s falls short of the half second, and the further 0.25 s brings the total to 0.55 s.
  tree.process_frame(0.3);
  EXPECT_EQ(mini->redesenhos, antes);
  tree.process_frame(0.25);
  EXPECT_EQ(mini->redesenhos, antes + 1);
  EXPECT_GT(AcessoTeste::imagem(*mini)->version(), versao);
  // The texture object stays the same and only its version grows, so the widget need not be given
  // a new one.
  EXPECT_EQ(AcessoTeste::img(*mini)->texture, AcessoTeste::imagem(*mini));
}

TEST_F(MinimapaTest, DirectorFocusShowsAllRevealsNothingAndIgnoresClicks) {
  // The view is centred 20 tiles east of the hero, so the wall at C.x + 1 appears at offset -19.
  mini->seguir({C.x + 20, C.y, 7}, true);
  tree.process_frame(0.016);
  EXPECT_EQ(mini->tiles_explorados(7), 0);
  EXPECT_EQ(AcessoTeste::lbl(*mini)->text(), "Diretor  z=7  (32117, 32219)");
  perto(celula(-19, 0), Color(0.15f, 0.15f, 0.17f), "wall near the hero, drawn unexplored");
  ui->layout();
  int cliques = 0;
  mini->clicou.connect([&](Vec3i) { ++cliques; });
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true,
                                                    AcessoTeste::img(*mini)->global_position() + eng::Vec2(10, 10)));
  EXPECT_EQ(cliques, 0);
}

TEST_F(MinimapaTest, AClickSendsTheTileUnderThePointer) {
  tree.process_frame(0.016);
  ui->layout();
  std::vector<Vec3i> tiles;
  mini->clicou.connect([&](Vec3i t) { tiles.push_back(t); });
  EXPECT_TRUE(tree.dispatch_input(eng::InputEvent::mouse_button(
      eng::MouseButton::Left, true, AcessoTeste::img(*mini)->global_position() + eng::Vec2(10, 10))));
  // Ten pixels in is cell 10 / 3 = 3, and 3 - 32 = -29 on both axes.
  EXPECT_EQ(tiles, (std::vector<Vec3i>{{C.x - 29, C.y - 29, 7}}));
}

TEST_F(MinimapaTest, ColoursAreCachedUntilForgotten) {
  EXPECT_TRUE(mini->cor_do_tile(C.x + 1, C.y, 7).has_value());
  // Changes the world without telling the map, so the old wall colour must still come back until
  // esquecer_cores() is called.
  cenario.erase(1);
  perto(*mini->cor_do_tile(C.x + 1, C.y, 7), Color(0.15f, 0.15f, 0.17f), "cached wall");
  mini->esquecer_cores();
  perto(*mini->cor_do_tile(C.x + 1, C.y, 7), Color(0.2f, 0.55f, 0.2f), "after an edit");
}

TEST_F(MinimapaTest, PanelSitsInTheBottomRightCorner) {
  tree.process_frame(0.016);
  ui->layout();
  // On a 1280 by 720 screen the panel keeps 8 pixels to the right and bottom edges, which puts its
  // corner at (1060, 480).
  EXPECT_EQ(mini->global_rect(), eng::Rect2(1280 - 8 - 212, 720 - 8 - 232, 212, 232));
  EXPECT_EQ(AcessoTeste::img(*mini)->size(), eng::Vec2(192, 192));
}
