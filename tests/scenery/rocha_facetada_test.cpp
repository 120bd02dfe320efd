/*
 * Checks the faceted rock builders and the routine that covers a set of tiles with rectangular
 * blocks. The builders are static and take a seed plus shape arguments; equal arguments must
 * return the same mesh pointer, so the tests can ask again instead of keeping results. Shapes are
 * random but bounded, so sizes are checked against limits and triangle counts against sphere
 * sizes. The cover is checked as a partition: no tile is missed, shared or added.
 */
#include <gtest/gtest.h>

#include "src/scenery/hash_mundo.h"
#include "src/scenery/rocha_facetada.h"

namespace {

// Looks for moss in the vertex colours of the first surface, using the builder's own test for
// green. A single matching vertex is enough.
bool tem_verde(const eng::Mesh& m) {
  for (const eng::Color& c : m.surface_arrays(0).colors)
    if (RochaFacetada::eh_verde(c)) return true;
  return false;
}

// Fills w columns and d rows starting at (x0, y0), which is therefore the lowest corner of the
// set.
ConjuntoTiles quadrado(int x0, int y0, int w, int d) {
  ConjuntoTiles t;
  for (int y = y0; y < y0 + d; ++y)
    for (int x = x0; x < x0 + w; ++x) t.add({x, y});
  return t;
}

// Every tile of the set lies in exactly one block, and every block lies inside the set.
void cobre_exatamente(const ConjuntoTiles& tiles, const std::vector<BlocoRocha>& blocos) {
  std::map<eng::Vec2i, int, Vec2iMenor> vezes;
  for (const BlocoRocha& b : blocos) {
    EXPECT_LE(b.w, 3);
    EXPECT_LE(b.d, 3);
    for (int j = 0; j < b.d; ++j)
      for (int i = 0; i < b.w; ++i) {
        eng::Vec2i t(b.o.x + i, b.o.y + j);
        EXPECT_TRUE(tiles.has(t));
        ++vezes[t];
      }
  }
  // Since the tiles counted were checked to belong to the set, equal sizes mean that none was
  // missed; the counts of 1 then rule out overlaps.
  EXPECT_EQ(vezes.size(), tiles.size());
  for (const auto& [t, n] : vezes) EXPECT_EQ(n, 1);
}

TEST(RochaFacetadaTeste, SharedMaterialTakesVertexColourAsAlbedo) {
  auto m = RochaFacetada::material();
  EXPECT_EQ(RochaFacetada::material(), m);
  EXPECT_TRUE(m->vertex_color_use_as_albedo && m->vertex_color_is_srgb);
  EXPECT_EQ(m->metallic, 0.0f);
  EXPECT_FLOAT_EQ(m->roughness, 0.92f);
  EXPECT_TRUE(m->rim_enabled);
  EXPECT_FLOAT_EQ(m->rim, 0.12f);
  EXPECT_FLOAT_EQ(m->rim_tint, 0.4f);
}

TEST(RochaFacetadaTeste, RockIsCachedFlatShadedAndStandsOnItsFoot) {
  const eng::Vec3 tam(1.25f, 1.728f, 1.1f);
  auto a = RochaFacetada::malha(8101, tam, 8);
  EXPECT_EQ(RochaFacetada::malha(8101, tam, 8), a);
  // The third argument is part of the cache key, so changing it from 8 to 9 must give another
  // mesh.
  EXPECT_NE(RochaFacetada::malha(8101, tam, 9), a);
  ASSERT_EQ(a->surface_count(), 1u);
  EXPECT_EQ(a->surface_material(0), RochaFacetada::material());
  const eng::SurfaceArrays& s = a->surface_arrays(0);
  EXPECT_TRUE(s.indices.empty());
  // A sphere of s segments and r rows has 2 * s * (r - 1) triangles, because the two pole rows
  // hold one triangle per segment instead of two: 2 * 10 * 5 = 100.
  EXPECT_EQ(s.triangle_count(), 100u);  // the 10 x 6 sphere
  EXPECT_EQ(s.colors.size(), s.positions.size());
  // Flat shading needs one normal for the three corners of a triangle, which is why the corners
  // are stored separately and there are no indices.
  for (size_t t = 0; t + 2 < s.positions.size(); t += 3) {
    EXPECT_EQ(s.normals[t], s.normals[t + 1]);
    EXPECT_EQ(s.normals[t], s.normals[t + 2]);
  }
  eng::AABB box = a->get_aabb();
  // The foot sits on y = 0, raised at most by the wobble of the bottom pole.
  EXPECT_GE(box.position.y, 0.0f);
  // For a height of 1.728 the foot may rise to about 0.086, and the top may reach 0.94 * 1.728,
  // about 1.624.
  EXPECT_LE(box.position.y, 0.05f * tam.y + 1e-4);
  EXPECT_LE(box.end().y, (0.5f + 0.44f) * tam.y + 1e-4);
  // Wobble (0.1) and flare (0.12) bound the width.
  EXPECT_LE(box.size.x, 1.1f * 1.12f * tam.x + 1e-4);
  EXPECT_GT(box.size.x, 0.5f * tam.x);
}

TEST(RochaFacetadaTeste, CaveRockHasSurfaceShapeWithoutMoss) {
  const eng::Vec3 tam(0.62f, 0.55f, 0.5f);
  auto superficie = RochaFacetada::malha(8200, tam, 7, false);
  auto caverna = RochaFacetada::malha(8200, tam, 7, true);
  EXPECT_NE(superficie, caverna);
  // The cave flag may change colours but not a single vertex, so the seed must yield the same
  // shape with and without moss.
  EXPECT_EQ(superficie->surface_arrays(0).positions, caverna->surface_arrays(0).positions);
  EXPECT_FALSE(tem_verde(*caverna));

  // The surface massif must show green for the same seed and size; otherwise the cave check below
  // would also pass on a rock that has no moss anyway.
  EXPECT_TRUE(tem_verde(*RochaFacetada::macico(7001, 3, 3, 2.9f, false, false)));
  auto macico_caverna = RochaFacetada::macico(7001, 3, 3, 2.9f, false, true);
  EXPECT_FALSE(tem_verde(*macico_caverna));
  EXPECT_EQ(RochaFacetada::macico(7001, 3, 3, 2.9f, false, false)->surface_arrays(0).positions,
            macico_caverna->surface_arrays(0).positions);
  EXPECT_FALSE(tem_verde(*RochaFacetada::cascalho_pe(9100, true)));
}

TEST(RochaFacetadaTeste, MassifPiecesGrowWithTheBlockAndCoarsenOnPhones) {
  // Triangles: the floor quad (2) plus 144 per fine piece (12 x 7 sphere), 72 per plain piece
  // (9 x 5) and, with the coarse spheres, 72 fine and 42 plain (7 x 4).
  struct Caso {
    int w, d;
    bool leve;
    size_t tris;
  };
  // Worked totals are 74 for 1 x 1, 146 for 2 x 1 and 362 for both 2 x 2 and 3 x 3, which have one
  // fine piece and three plain ones. The coarse rows give 200 and 44.
  for (Caso c : {Caso{1, 1, false, 2 + 72}, Caso{2, 1, false, 2 + 72 + 72},
                 Caso{2, 2, false, 2 + 144 + 2 * 72 + 72}, Caso{3, 3, false, 2 + 144 + 3 * 72},
                 Caso{2, 2, true, 2 + 72 + 3 * 42}, Caso{1, 1, true, 2 + 42}}) {
    auto m = RochaFacetada::macico(7014, c.w, c.d, 2.352f, c.leve, false);
    EXPECT_EQ(m->surface_arrays(0).triangle_count(), c.tris) << c.w << "x" << c.d << " " << c.leve;
    EXPECT_EQ(m->surface_material(0), RochaFacetada::material());
    eng::AABB box = m->get_aabb();
    EXPECT_GE(box.position.y, -0.1f - 1e-4);
    EXPECT_LE(box.position.y, 0.02f);
    EXPECT_LT(box.end().y, 1.12f * 2.352f);
    // The floor quad spans the block exactly.
    const eng::SurfaceArrays& s = m->surface_arrays(0);
    // The floor quad must come first in the arrays: its two triangles are unindexed and fill the
    // first six vertices.
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(s.positions[size_t(k)].y, 0.02f);
    EXPECT_FLOAT_EQ(std::abs(s.positions[0].x), 0.5f * c.w);
    EXPECT_EQ(s.normals[0], eng::Vec3(0, 1, 0));
  }
  EXPECT_EQ(RochaFacetada::macico(7014, 2, 2, 2.352f, true, false),
            RochaFacetada::macico(7014, 2, 2, 2.352f, true, false));
  // The cave flag belongs to the cache key; without it a cave could receive the mossy mesh.
  EXPECT_NE(RochaFacetada::macico(7014, 2, 2, 2.352f, true, false),
            RochaFacetada::macico(7014, 2, 2, 2.352f, true, true));
}

TEST(RochaFacetadaTeste, GravelHeapsHoldTheirStoneCounts) {
  // Foot gravel: 5 to 7 stones of 6 x 3 spheres (24 triangles); loose gravel: 4 to 6 pebbles
  // of 100 triangles.
  for (int s : {9100, 9101, 9102}) {
    size_t tris = RochaFacetada::cascalho_pe(s)->surface_arrays(0).triangle_count();
    // Each stone adds 24 triangles, so the remainder shows that stones are whole and the quotient
    // counts them: 120 triangles are 5 stones, 168 are 7.
    EXPECT_EQ(tris % 24, 0u);
    EXPECT_GE(tris / 24, 5u);
    EXPECT_LE(tris / 24, 7u);
    eng::AABB box = RochaFacetada::cascalho_pe(s)->get_aabb();
    EXPECT_LT(box.end().y, 0.3f);
    // The limit works out to about -0.979, so a heap may spill roughly 0.479 past z = -0.5.
    EXPECT_GT(box.position.z, -0.5f - 0.3f * 1.4f * 1.14f);
  }
  size_t tris = RochaFacetada::cascalho(9100)->surface_arrays(0).triangle_count();
  EXPECT_EQ(tris % 100, 0u);
  EXPECT_GE(tris / 100, 4u);
  EXPECT_LE(tris / 100, 6u);
  EXPECT_LT(RochaFacetada::cascalho(9100)->get_aabb().end().y, 0.14f);
  EXPECT_EQ(RochaFacetada::cascalho(9100), RochaFacetada::cascalho(9100));
}

TEST(RochaFacetadaTeste, CoverOfASquareIsOneBlock) {
  ConjuntoTiles nove = quadrado(1, 0, 3, 3);
  // The corner's hash decides which block sizes may start there. 73856093 leaves a remainder of 3
  // when divided by 7, so this corner may take the full 3 x 3.
  EXPECT_EQ(hash_mundo::espacial(1, 0), 73856093u);
  auto blocos = RochaFacetada::cobrir(nove);
  ASSERT_EQ(blocos.size(), 1u);
  EXPECT_EQ(blocos[0], (BlocoRocha{{1, 0}, 3, 3}));
}

TEST(RochaFacetadaTeste, CoverOfSmallSets) {
  EXPECT_TRUE(RochaFacetada::cobrir({}).empty());
  auto um = RochaFacetada::cobrir({{5, 7}});
  ASSERT_EQ(um.size(), 1u);
  EXPECT_EQ(um[0], (BlocoRocha{{5, 7}, 1, 1}));
  // The tile (1, 0) is missing, so a 2 x 2 block would cover ground outside the set.
  ConjuntoTiles ele{{0, 0}, {0, 1}, {1, 1}};
  cobre_exatamente(ele, RochaFacetada::cobrir(ele));
  ConjuntoTiles irregular{{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {6, 4}, {3, 5}, {7, 9}, {8, 9}};
  auto blocos = RochaFacetada::cobrir(irregular);
  cobre_exatamente(irregular, blocos);
  // Blocks come out sorted by origin. The order is strict, so two blocks with the same origin
  // would fail as well.
  for (size_t i = 1; i < blocos.size(); ++i)
    EXPECT_TRUE(Vec2iMenor()(blocos[i - 1].o, blocos[i].o));
}

TEST(RochaFacetadaTeste, CornerWithHashDivisibleBySevenNeverStartsAThreeByThree) {
  // The negative value means that no corner was found yet. It also ends the outer loop, because
  // the break below leaves just the inner one.
  eng::Vec2i canto{-1, -1};
  for (int y = 0; y < 200 && canto.x < 0; ++y)
    for (int x = 0; x < 200; ++x) {
      uint64_t h = hash_mundo::espacial(x, y);
      if (h % 7 == 0 && h % 5 != 0) {
        canto = {x, y};
        break;
      }
    }
  ASSERT_GE(canto.x, 0);
  // A 6 x 6 square has ample room for a 3 x 3 at its corner, so the smaller first block must come
  // from the hash and not from a lack of tiles.
  ConjuntoTiles grande = quadrado(canto.x, canto.y, 6, 6);
  auto blocos = RochaFacetada::cobrir(grande);
  cobre_exatamente(grande, blocos);
  ASSERT_FALSE(blocos.empty());
  EXPECT_EQ(blocos[0].o, canto);
  EXPECT_EQ(blocos[0].w, 2);
  EXPECT_EQ(blocos[0].d, 1);
}

}  // namespace
