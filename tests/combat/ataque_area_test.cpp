// Area shapes with and without a map, and the ground warning's glow, burst and lifetime.
#include <algorithm>

#include "engine/render/standard_material.h"
#include "src/combat/ataque_area.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

using Tiles = std::vector<eng::Vec2i>;

// Orders by x, then y, so that two shapes can be compared as sets. It works on its own copy and
// leaves the caller's list alone.
Tiles ordenados(Tiles t) {
  std::sort(t.begin(), t.end(), [](eng::Vec2i a, eng::Vec2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return t;
}

// The cone towards (0, 1) and towards (1, 1), as worked out by hand.
const Tiles CONE_SUL{{-2, 2}, {-1, 1}, {-1, 2}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
// Eight tiles, like the straight cone: the straight one has rows of 3 and 5, the diagonal one is a
// 3 by 3 square without its origin corner. Both lists are written by x, then y, and a later test
// relies on that order.
const Tiles CONE_SUDESTE{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};

TEST(AtaqueAreaFormas, ConeAndLineInEachOfTheEightDirections) {
  // Each direction is one of the two worked cones turned by quarter turns.
  struct Caso {
    eng::Vec2i dir;
    const Tiles* base;
    int quartos;
  };
  const Caso casos[] = {{{0, 1}, &CONE_SUL, 0},  {{-1, 0}, &CONE_SUL, 1},  {{0, -1}, &CONE_SUL, 2},
                        {{1, 0}, &CONE_SUL, 3},  {{1, 1}, &CONE_SUDESTE, 0}, {{-1, 1}, &CONE_SUDESTE, 1},
                        {{-1, -1}, &CONE_SUDESTE, 2}, {{1, -1}, &CONE_SUDESTE, 3}};
  const eng::Vec2i o{10, 20};
  for (const Caso& c : casos) {
    SCOPED_TRACE(eng::format("dir %d %d", c.dir.x, c.dir.y));
    Tiles esperado;
    for (eng::Vec2i t : *c.base) {
      // One turn takes (0, 1) to (-1, 0) and (1, 1) to (-1, 1), matching the directions listed
      // with one quarter above.
      for (int q = 0; q < c.quartos; ++q) t = {-t.y, t.x};  // a quarter turn from +y towards -x
      esperado.push_back(o + t);
    }
    // Turning the base changes the order of its tiles, so the cones are compared sorted. The line
    // is compared as it comes, which also fixes its order from the nearest tile outwards.
    EXPECT_EQ(ordenados(AtaqueArea::tiles("cone", 2, o, c.dir)), ordenados(esperado));
    EXPECT_EQ(AtaqueArea::tiles("line", 3, o, c.dir), (Tiles{o + c.dir, o + c.dir * 2, o + c.dir * 3}));
  }
}

TEST(AtaqueAreaFormas, WorkedConesComeColumnByColumn) {
  // Compared without sorting, so a change in the order of the tiles fails here even if the set is
  // the same.
  EXPECT_EQ(AtaqueArea::tiles("cone", 2, {0, 0}, {0, 1}), CONE_SUL);
  EXPECT_EQ(AtaqueArea::tiles("cone", 2, {0, 0}, {1, 1}), CONE_SUDESTE);
}

TEST(AtaqueAreaFormas, SquaresZeroDirectionAndReach) {
  struct Caso {
    std::string forma;
    int tam;
    size_t n;
  };
  // A square of reach n has (2n + 1)² - 1 tiles, the centre left out: 8 for 1, 24 for 2 and none
  // for 0. An unknown shape name gives the same square as "circle".
  for (const Caso& c : {Caso{"circle", 1, 8}, Caso{"circle", 2, 24}, Caso{"anything", 2, 24}, Caso{"circle", 0, 0}}) {
    SCOPED_TRACE(c.forma + " " + std::to_string(c.tam));
    Tiles ts = AtaqueArea::tiles(c.forma, c.tam, {5, 5}, {1, 0});
    EXPECT_EQ(ts.size(), c.n);
    EXPECT_EQ(std::count(ts.begin(), ts.end(), eng::Vec2i(5, 5)), 0);
    for (eng::Vec2i t : ts) EXPECT_LE(std::max(std::abs(t.x - 5), std::abs(t.y - 5)), c.tam);
  }
  // A zero direction counts as (0, 1), so the shape never collapses onto its origin.
  EXPECT_EQ(AtaqueArea::tiles("line", 2, {0, 0}, {0, 0}), (Tiles{{0, 1}, {0, 2}}));
  EXPECT_EQ(AtaqueArea::tiles("cone", 2, {0, 0}, {0, 0}), CONE_SUL);
  // A missing size and a size of 0 both give a reach of 1.
  EXPECT_EQ(AtaqueArea::alcance(eng::Dict{}), 1);
  EXPECT_EQ(AtaqueArea::alcance(eng::Dict{{"size", 0}}), 1);
  EXPECT_EQ(AtaqueArea::alcance(eng::Dict{{"size", 3}}), 3);
}

class AtaqueAreaMapa : public CombateTeste {};

TEST_F(AtaqueAreaMapa, WallsStopALineAndDropOutOfOtherShapesButSeeThroughTilesDoNot) {
  // Row O.y: the origin, grass, a wall, grass; row O.y + 1: the origin's column, water, grass.
  pintar({O.x, O.y, 7}, {".~.#.", "#...."});
  const eng::Vec2i o{O.x, O.y};
  // The wall stands three tiles from the origin. A line of 4 therefore keeps the first two tiles
  // and loses the wall and also the open tile behind it.
  EXPECT_EQ(AtaqueArea::tiles("line", 4, o, {1, 0}, &mapa, 7), (Tiles{o + eng::Vec2i(1, 0), o + eng::Vec2i(2, 0)}));
  EXPECT_EQ(AtaqueArea::tiles("line", 3, o, {0, 1}, &mapa, 7), Tiles{});  // starts at a wall
  EXPECT_EQ(AtaqueArea::tiles("line", 3, o, {1, 0}, &mapa, 8).size(), 3u);  // the walls are on floor 7 only
  Tiles roda = AtaqueArea::tiles("circle", 1, o + eng::Vec2i(2, 0), {0, 1}, &mapa, 7);
  // Eight tiles around the centre, less the one wall.
  EXPECT_EQ(roda.size(), 7u);
  EXPECT_EQ(std::count(roda.begin(), roda.end(), o + eng::Vec2i(3, 0)), 0);
  EXPECT_EQ(std::count(roda.begin(), roda.end(), o + eng::Vec2i(1, 0)), 1);  // water stays
  // Unlike a line, a cone casts no shadow: the wall next to the origin is left out, the tile right
  // behind it stays.
  Tiles cone = AtaqueArea::tiles("cone", 2, o, {0, 1}, &mapa, 7);
  EXPECT_EQ(std::count(cone.begin(), cone.end(), o + eng::Vec2i(0, 1)), 0);
  EXPECT_EQ(std::count(cone.begin(), cone.end(), o + eng::Vec2i(0, 2)), 1);  // open ground behind it
}

TEST_F(AtaqueAreaMapa, TheWarningGlowsPulsesBurstsAndFreesItself) {
  auto* aviso = AtaqueArea::criar(arvore.root(), {{1, 1}, {2, 1}}, 8, 0.8, "stun");
  // The handle does not keep the node alive; it tells whether the node still exists. After the
  // node frees itself, aviso must not be used again, only ref.
  eng::Ref<AtaqueArea> ref(aviso);
  EXPECT_EQ(aviso->name(), "AvisoArea");
  EXPECT_EQ(aviso->quadrados, 2);
  EXPECT_EQ(aviso->child_count(), 2u);
  const eng::Color c = aviso->material->albedo;
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 0.86f);
  EXPECT_FLOAT_EQ(c.a, 0.12f);
  const struct {
    double ate, alpha;
  } curva[] = {{0.1, 0.23482}, {0.4, 0.31932}, {0.8, 0.52747}, {1.2, 0.45986}};
  double t = 0.0;
  for (const auto& p : curva) {
    // The small tolerance keeps rounding in the summed 0.1 steps from adding a frame and shifting
    // the sample.
    while (t < p.ate - 1e-9) {
      arvore.process_frame(0.1);
      t += 0.1;
    }
    EXPECT_NEAR(aviso->material->albedo.a, p.alpha, 1e-4) << p.ate;
  }
  // Runs to just short of 2.3 s, the end of the 0.8 s wind-up plus 1.5 s of waiting, so the next
  // frame is the one that crosses it.
  while (t < 2.25) {
    arvore.process_frame(0.05);
    t += 0.05;
  }
  EXPECT_TRUE(ref.valid());
  arvore.process_frame(0.1);  // past 0.8 + 1.5 without a burst
  EXPECT_FALSE(ref.valid());

  auto* outro = AtaqueArea::criar(arvore.root(), {{1, 1}}, 7, 0.5, "", {0.1f, 0.9f, 0.2f, 1.0f});
  eng::Ref<AtaqueArea> ref2(outro);
  EXPECT_FLOAT_EQ(outro->material->albedo.g, 0.9f);  // its own colour wins
  // Bursts without waiting for the 0.5 s wind-up. From here the node fades and goes on its own:
  // still there after 0.25 s, gone after 0.31 s.
  outro->estourar();
  arvore.process_frame(0.15);
  EXPECT_NEAR(outro->material->albedo.a, 0.425, 1e-4);
  arvore.process_frame(0.1);
  EXPECT_TRUE(ref2.valid());
  arvore.process_frame(0.06);
  EXPECT_FALSE(ref2.valid());

  // The wind-up has a floor of 0.1 s, an empty tile list is accepted, and an unknown status falls
  // back to the plain red.
  auto* curto = AtaqueArea::criar(arvore.root(), {}, 7, 0.01, "qualquer");
  EXPECT_DOUBLE_EQ(curto->preparo, 0.1);
  EXPECT_EQ(curto->material->albedo.r, 1.0f);
  EXPECT_FLOAT_EQ(curto->material->albedo.g, 0.18f);
}

TEST(AtaqueAreaCores, StatusColours) {
  struct Caso {
    std::string status;
    eng::Color cor;
  };
  // "poison" has no colour of its own and gets the same red as the empty status. Alpha is not
  // compared.
  for (const Caso& c : {Caso{"slow", {0.35f, 0.65f, 1.0f}}, Caso{"stun", {1.0f, 0.86f, 0.25f}},
                        Caso{"burn", {1.0f, 0.45f, 0.12f}}, Caso{"", {1.0f, 0.18f, 0.15f}},
                        Caso{"poison", {1.0f, 0.18f, 0.15f}}}) {
    SCOPED_TRACE(c.status);
    const eng::Color r = AtaqueArea::cor_status(c.status);
    EXPECT_FLOAT_EQ(r.r, c.cor.r);
    EXPECT_FLOAT_EQ(r.g, c.cor.g);
    EXPECT_FLOAT_EQ(r.b, c.cor.b);
  }
}

}  // namespace
}  // namespace combate_teste
