// Which casters can shadow a volume of receivers under a directional light.
#include <gtest/gtest.h>

#include "engine/render/shadow_reach.h"

using namespace eng;

namespace {

// The faces of an axis-aligned box as planes facing out.
std::vector<Plane> box_planes(const AABB& b) {
  std::vector<Plane> out;
  for (int a = 0; a < 3; ++a) {
    Vec3 n(0.0f);
    n[a] = 1.0f;
    out.push_back({n, b.end()[a]});
    out.push_back({-n, -b.position[a]});
  }
  return out;
}

struct Caso {
  const char* what;
  AABB caster;
  bool reaches;
};

}  // namespace

// A 10 m cube of view over a 1 m high floor of receivers; the light travels toward -x and
// down at 45 degrees, so shadows fall 1 m west for every metre of drop.
TEST(ShadowReach, KeepsTheCastersWhoseShadowCanFallOnTheReceivers) {
  const std::vector<Plane> vista = box_planes(AABB({0, 0, 0}, {10, 10, 10}));
  const AABB chao({0, 0, 0}, {10, 1, 10});
  const ShadowReach reach(vista, chao, glm::normalize(Vec3(-1, -1, 0)), 0.1f);
  const Caso casos[] = {
      {"on the floor inside", AABB({4, 0, 4}, {1, 1, 1}), true},
      {"floating inside, above the floor", AABB({4, 5, 4}, {1, 1, 1}), true},
      {"tall tower east of the view", AABB({12, 0, 4}, {1, 8, 1}), true},
      {"low box east of the view: its shadow ends short", AABB({12, 0, 4}, {1, 1.5f, 1}), false},
      {"west of the view: its shadow falls away", AABB({-3, 0, 4}, {1, 8, 1}), false},
      {"south of the view, beside the light's path", AABB({4, 0, 12}, {1, 8, 1}), false},
      {"below the floor", AABB({4, -5, 4}, {1, 1, 1}), false},
      {"just east, within the margin", AABB({10.05f, 0, 4}, {1, 0.5f, 1}), true},
  };
  for (const Caso& c : casos) EXPECT_EQ(reach.reaches(c.caster), c.reaches) << c.what;
}

TEST(ShadowReach, LevelLightOnlyReachesAlongItsPath) {
  const std::vector<Plane> vista = box_planes(AABB({0, 0, 0}, {10, 10, 10}));
  const ShadowReach reach(vista, AABB({0, 0, 0}, {10, 1, 10}), Vec3(1, 0, 0), 0.0f);
  EXPECT_TRUE(reach.reaches(AABB({-20, 0.5f, 4}, {1, 1, 1})));
  EXPECT_FALSE(reach.reaches(AABB({-20, 3, 4}, {1, 1, 1}))) << "passes above the receivers";
  EXPECT_FALSE(reach.reaches(AABB({12, 0.5f, 4}, {1, 1, 1}))) << "beyond the view, moving away";
}
