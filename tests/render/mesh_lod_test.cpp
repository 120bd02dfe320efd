#include "engine/render/mesh_lod.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/mesh_clusters.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/surface_tool.h"

using namespace eng;

namespace {

// The levels of a whole surface, its indices with the coarser levels after them.
struct Made {
  std::vector<int32_t> indices;
  std::vector<LodLevel> levels;
};

Made levels_of(const SurfaceArrays& s, const ReadAttributes& reads, bool lock_border = false) {
  Made m{s.indices, {}};
  m.levels = lod_levels(s, weld_vertices(s, reads), m.indices, {0, uint32_t(s.indices.size()), 0.0f}, lock_border);
  return m;
}

// A flat floor of n x n square tiles, each with its own four corners (as a merge of separate
// tiles has them); a checkerboard of two colours when asked.
SurfaceArrays tiles(int n, bool checkered) {
  SurfaceTool st;
  st.begin();
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z) {
      const Color c = checkered && (x + z) % 2 ? Color(0.8f, 0.2f, 0.2f) : Color(0.2f, 0.6f, 0.2f);
      const Vec3 at(float(x), 0.0f, float(z));
      const Vec3 corners[4] = {at, at + Vec3(0, 0, 1), at + Vec3(1, 0, 1), at + Vec3(1, 0, 0)};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        st.set_normal(Vec3(0, 1, 0));
        st.set_color(c);
        st.set_uv(Vec2(corners[k].x - at.x, corners[k].z - at.z));
        st.add_vertex(corners[k]);
      }
    }
  st.index();
  return st.commit_to_arrays();
}

float area(const SurfaceArrays& s, const std::vector<int32_t>& idx, const LodLevel& l) {
  float sum = 0.0f;
  for (uint32_t t = l.first; t < l.first + l.count; t += 3) {
    const Vec3 &a = s.positions[size_t(idx[t])], &b = s.positions[size_t(idx[t + 1])], &c = s.positions[size_t(idx[t + 2])];
    sum += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  return sum;
}

}  // namespace

// The level drawn for an allowed error, from no level and from the level drawn before: the
// coarsest within the error, a drawn level kept until it is out of it or a coarser one is well
// within it.
TEST(MeshLod, PickLodTakesTheCoarsestLevelWithinTheErrorAndKeepsTheDrawnOneNearTheEdge) {
  const std::vector<LodLevel> levels{{0, 300, 0.0f}, {300, 150, 0.01f}, {450, 75, 0.04f}, {525, 30, 0.1f}};
  const struct {
    float allowed;
    int current, expected;
  } cases[] = {
      {0.0f, -1, 0},   {0.005f, -1, 0}, {0.01f, -1, 1},  {0.05f, -1, 2},  {5.0f, -1, 3},
      {0.045f, 1, 1},  // level 2 is within the error but not well within it
      {0.06f, 1, 2},   // well within it
      {0.2f, 0, 3},    // several levels coarser at once
      {0.035f, 2, 1},  // the drawn level is out of the error: the coarsest within it
      {0.045f, 2, 2},  {0.009f, 3, 0},  {0.05f, 7, 2},  // no such level drawn before
  };
  for (const auto& c : cases)
    EXPECT_EQ(pick_lod(levels, c.allowed, c.current), c.expected) << c.allowed << " from " << c.current;
  EXPECT_EQ(pick_lod({}, 1.0f, -1), 0);
}

// A view that keeps moving a little back and forth about the distance where two levels meet
// swaps them once, not at every frame.
TEST(MeshLod, ALevelDoesNotFlickerWhileTheErrorSwingsAboutALevelsEdge) {
  const std::vector<LodLevel> levels{{0, 300, 0.0f}, {300, 150, 0.01f}, {450, 75, 0.04f}};
  int level = -1, swaps = 0;
  for (int frame = 0; frame < 40; ++frame) {
    const int next = pick_lod(levels, frame % 2 ? 0.036f : 0.044f, level);
    swaps += level >= 0 && next != level;
    level = next;
  }
  EXPECT_LE(swaps, 1);
}

// A sphere's levels: the first is the sphere as given, each next one has markedly fewer
// triangles and no smaller error, and every index names one of its vertices.
TEST(MeshLod, LevelsOfASphereShrinkWithGrowingError) {
  const SphereMesh ball(0.5f, 24, 12);
  const SurfaceArrays& s = ball.surface_arrays(0);
  const Made m = levels_of(s, ReadAttributes{});
  ASSERT_GE(m.levels.size(), 3u);
  EXPECT_EQ(m.levels[0].first, 0u);
  EXPECT_EQ(m.levels[0].count, s.indices.size());
  EXPECT_EQ(m.levels[0].error, 0.0f);
  for (size_t l = 1; l < m.levels.size(); ++l) {
    EXPECT_LE(float(m.levels[l].count), 0.85f * float(m.levels[l - 1].count));
    EXPECT_GE(m.levels[l].error, m.levels[l - 1].error);
    EXPECT_GT(m.levels[l].error, 0.0f);
    EXPECT_LT(m.levels[l].error, 1.0f);  // the ball's width
    EXPECT_EQ(m.levels[l].count % 3, 0u);
  }
  for (int32_t i : m.indices) EXPECT_LT(size_t(i), s.positions.size());
}

// A floor of separate tiles welds into one sheet where the program cannot tell its corners
// apart, and then has a level with a few of its triangles and the same area and no error; a
// checkerboard whose colours the program reads keeps every tile.
TEST(MeshLod, AFloorOfSeparateTilesCollapsesWithoutErrorWhereItsCornersWeld) {
  const struct {
    const char* name;
    bool checkered;
    ReadAttributes reads;
    bool collapses;
  } cases[] = {
      {"one colour", false, ReadAttributes{true, false, false, false}, true},
      {"checkerboard, colour not read", true, ReadAttributes{false, false, false, false}, true},
      {"checkerboard, colour read", true, ReadAttributes{true, false, false, false}, false},
      {"one colour, corner uv read", false, ReadAttributes{true, true, false, false}, false},
  };
  for (const auto& c : cases) {
    const SurfaceArrays s = tiles(12, c.checkered);
    const Made m = levels_of(s, c.reads);
    const bool lossless = m.levels.size() > 1 && m.levels[1].error < 1e-5f;
    EXPECT_EQ(lossless, c.collapses) << c.name;
    if (!lossless) continue;
    EXPECT_LE(m.levels[1].count * 8, m.levels[0].count) << c.name;
    EXPECT_NEAR(area(s, m.indices, m.levels[1]), 144.0f, 1e-3f) << c.name;
  }
}

// Clusters simplified apart keep the corners on the line where they meet, so that neighbours
// drawn at other levels leave no crack between them.
TEST(MeshLod, ClustersKeepTheirSharedBorderAtEveryLevel) {
  const SurfaceArrays s = tiles(32, false);
  ClusteredSurface c = cluster_surface(s);
  add_cluster_lods(s, weld_vertices(s, ReadAttributes{true, false, false, false}), c);
  ASSERT_GE(c.clusters.size(), 2u);
  // Corners on the cells' shared line x = 16, by z.
  auto on_line = [&](const LodLevel& l) {
    std::set<float> z;
    for (uint32_t i = l.first; i < l.first + l.count; ++i) {
      const Vec3& p = s.positions[size_t(c.indices[i])];
      if (p.x == 16.0f) z.insert(p.z);
    }
    return z;
  };
  size_t coarser = 0;
  for (const MeshCluster& k : c.clusters) {
    const std::set<float> border = on_line(k.levels[0]);
    for (size_t l = 1; l < k.levels.size(); ++l, ++coarser) {
      EXPECT_LT(k.levels[l].count, k.levels[0].count);
      EXPECT_EQ(on_line(k.levels[l]), border);
    }
  }
  EXPECT_GE(coarser, 2u);
}
