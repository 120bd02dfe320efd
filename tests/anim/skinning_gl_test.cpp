// GPU skinning on Mesa draws what CPU skinning computes.
#include <gtest/gtest.h>

#include "arm_gltf.h"
#include "engine/anim/gltf_scene.h"
#include "engine/anim/skinned_mesh_instance3d.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/standard_material.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

// The context, the draws and the pixel loops share this size, so they cover the same pixels.
constexpr Vec2i SIZE{320, 240};

// A tree with its own current camera. Two of these give the skinned arm and its rigid copy the
// same view, so their images can be compared pixel by pixel.
struct Picture {
  SceneTree tree;
  Camera3D* cam = nullptr;
  Picture() {
    cam = tree.root()->make_child<Camera3D>("Cam");
    cam->look_at_from_position({1.2f, 0.6f, 3.0f}, {1.2f, 0.6f, 0.0f});
    cam->make_current();
  }
};

// Without shading the colour does not depend on normals or lights, and its red of 1.0 clears the
// 0.5 threshold by which pixels are counted as arm.
std::shared_ptr<StandardMaterial3D> unshaded() {
  auto m = std::make_shared<StandardMaterial3D>();
  m->shading = StandardMaterial3D::Shading::Unshaded;
  m->albedo = Color(1.0f, 0.8f, 0.2f, 1.0f);
  m->cull = StandardMaterial3D::Cull::Disabled;
  return m;
}

int lit_pixels(const Image& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).r > 0.5f ? 1 : 0;
  return n;
}

TEST(SkinningGl, GpuSkinnedArmMatchesTheCpuSkinnedCopy) {
  GlContextOffscreen ctx(SIZE.x, SIZE.y);
  ASSERT_TRUE(ctx.ok()) << ctx.error();
  auto scene = GltfScene::load_glb(arm::write(arm::model()));
  ASSERT_TRUE(scene);

  Picture skinned;
  Node3D* root = skinned.tree.root()->add_child(scene->instantiate());
  auto* skel = dynamic_cast<Skeleton3D*>(root->find_child("Skeleton3D"));
  auto* body = dynamic_cast<SkinnedMeshInstance3D*>(root->find_child("Body"));
  ASSERT_TRUE(skel && body);
  body->material_override = unshaded();
  // The pose is set before skinned_surface() below, so the CPU copy is taken from the bent arm.
  skel->set_bone_pose_rotation(skel->find_bone("ForeArm"), glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));

  Picture rigid;
  auto copy = std::make_shared<ArrayMesh>();
  SurfaceArrays posed = body->skinned_surface(0);
  // The positions are already posed; dropping joints and weights leaves a plain mesh with nothing
  // to skin.
  posed.joints.clear();
  posed.weights.clear();
  copy->add_surface(posed);
  auto* mi = rigid.tree.root()->make_child<MeshInstance3D>("Copy", copy);
  mi->material_override = unshaded();

  GlRenderer r;
  r.draw(skinned.tree.root(), SIZE);
  ASSERT_EQ(r.shader_errors(), "");
  // Each image is captured before the next draw, as both pictures go through the same renderer.
  Image a = r.capture();
  r.draw(rigid.tree.root(), SIZE);
  Image b = r.capture();
  a.save_png(std::string(VESK_BINARY_DIR) + "/anim_skinned_arm.png");

  int lit = lit_pixels(a);
  // This also keeps the bound below above zero: 501 lit pixels allow fewer than 10 to differ.
  EXPECT_GT(lit, 500) << "the arm is on screen";
  int differ = 0;
  for (int y = 0; y < SIZE.y; ++y)
    for (int x = 0; x < SIZE.x; ++x) differ += (a.get_pixel(x, y).r > 0.5f) != (b.get_pixel(x, y).r > 0.5f) ? 1 : 0;
  // Up to about 2 percent may differ, which leaves room for rounding along the edges.
  EXPECT_LT(differ, lit / 50) << "skinned on the GPU as on the CPU";

  // The unposed arm covers other pixels, so the comparison above can fail.
  skel->reset_bone_poses();
  // The resting arm is compared with b, which still shows the bent copy.
  r.draw(skinned.tree.root(), SIZE);
  Image rest = r.capture();
  int moved = 0;
  for (int y = 0; y < SIZE.y; ++y)
    for (int x = 0; x < SIZE.x; ++x) moved += (rest.get_pixel(x, y).r > 0.5f) != (b.get_pixel(x, y).r > 0.5f) ? 1 : 0;
  EXPECT_GT(moved, lit / 4);
}

TEST(SkinningNull, CullingUsesThePosedBox) {
  auto scene = GltfScene::load_glb(arm::write(arm::model()));
  ASSERT_TRUE(scene);
  Picture p;
  // Looking at where the hand goes when the forearm turns up, away from the resting arm.
  p.cam->look_at_from_position({1.0f, 1.0f, 0.6f}, {1.0f, 1.0f, 0.0f});
  // Half of 30 degrees at distance 0.6 spans about 0.16 around (1, 1). The resting arm stays
  // within y = 0 to 0.1, while the turned forearm brings the vertex at (2, 0) to (1, 1).
  p.cam->fov = 30.0f;
  Node3D* root = p.tree.root()->add_child(scene->instantiate());
  auto* skel = dynamic_cast<Skeleton3D*>(root->find_child("Skeleton3D"));
  NullRenderer null;
  null.draw(p.tree.root(), SIZE);
  EXPECT_EQ(null.stats().objects, 0);
  skel->set_bone_pose_rotation(skel->find_bone("ForeArm"), glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
  null.draw(p.tree.root(), SIZE);
  // Only the pose changed between the two draws, so a box kept from the rest position would still
  // give 0.
  EXPECT_EQ(null.stats().objects, 1);
  ASSERT_EQ(null.last_list().opaque.size(), 1u);
  EXPECT_TRUE(null.last_list().opaque[0].bones);
}

}  // namespace
