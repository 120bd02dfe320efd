#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

struct CameraFixture : ::testing::Test {
  Camera3D cam;
  void SetUp() override {
    cam.fov = 60.0f;
    cam.set_viewport_size({1280, 720});
    cam.look_at_from_position({0, 6, 10}, {0, 0, 0});
  }
  float depth_of(const Vec3& p) const {
    Transform3D t = cam.global_transform();
    return glm::dot(p - t.origin, -glm::normalize(t.basis[2]));
  }
};

}  // namespace

TEST_F(CameraFixture, ProjectionRoundTrip) {
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, 1, -2), Vec3(-4, 0.5f, 2), Vec3(1, 5, -30)}) {
    SCOPED_TRACE(p.x);
    ASSERT_FALSE(cam.is_position_behind(p));
    Vec2 px = cam.unproject_position(p);
    Vec3 back = cam.project_position(px, depth_of(p));
    EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    // The ray under the pixel passes through the point.
    Vec3 o = cam.project_ray_origin(px), d = cam.project_ray_normal(px);
    Vec3 closest = o + d * glm::dot(p - o, d);
    EXPECT_NEAR(glm::distance(closest, p), 0.0f, 1e-3f);
  }
  // The look target sits in the middle of the screen.
  Vec2 centre = cam.unproject_position({0, 0, 0});
  EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
  // Up in the world is up on the screen (smaller y).
  EXPECT_LT(cam.unproject_position({0, 1, 0}).y, 360.0f);
  EXPECT_GT(cam.unproject_position({1, 0, 0}).x, 640.0f);
}

TEST_F(CameraFixture, BehindTestAndViewVolume) {
  EXPECT_TRUE(cam.is_position_behind({0, 7, 12}));
  EXPECT_TRUE(cam.is_position_behind({0, 6, 10}));  // the eye itself is nearer than near
  EXPECT_FALSE(cam.is_position_behind({0, 0, 0}));

  auto planes = cam.get_frustum();
  auto inside = [&](const Vec3& p) {
    for (const Plane& pl : planes)
      if (pl.distance_to(p) > 0.0f) return false;
    return true;
  };
  EXPECT_TRUE(inside({0, 0, 0}));
  EXPECT_FALSE(inside({0, 7, 12}));   // behind: outside the near plane
  EXPECT_FALSE(inside({200, 0, 0}));  // far to the right
  EXPECT_FALSE(inside({0, 0, -5000}));  // beyond far
  // Near plane faces back toward the camera, far plane away from it.
  Vec3 forward = glm::normalize(Vec3(0, -6, -10));
  EXPECT_NEAR(glm::dot(planes[0].normal, forward), -1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(planes[1].normal, forward), 1.0f, 1e-4f);
  EXPECT_NEAR(planes[0].distance_to(cam.global_position() + forward * cam.near), 0.0f, 1e-3f);
}

TEST(Camera, CurrentCameraIsUniqueInTree) {
  SceneTree tree;
  auto* a = tree.root()->make_child<Camera3D>("A");
  auto* b = tree.root()->make_child<Camera3D>("B");
  EXPECT_EQ(Camera3D::find_current(tree.root()), a);  // none current: the first
  b->make_current();
  EXPECT_EQ(Camera3D::find_current(tree.root()), b);
  a->make_current();
  EXPECT_TRUE(a->is_current());
  EXPECT_FALSE(b->is_current());
  EXPECT_EQ(Camera3D::find_current(tree.root()), a);
}
