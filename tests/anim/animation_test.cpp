// Skinning, clip playback, blending, modifiers and attachments on the arm file.
#include <gtest/gtest.h>

#include "arm_gltf.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/bone_attachment3d.h"
#include "engine/anim/gltf_scene.h"
#include "engine/anim/skeleton_modifier3d.h"
#include "engine/anim/skinned_mesh_instance3d.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

constexpr float EPS = 1e-4f;

// Turns the x axis by q and measures it in the xy plane, so it fits rotations about z. A quarter
// turn sends (1, 0) to (0, 1) and gives 90.
float z_angle_deg(const glm::quat& q) {
  Vec3 x = glm::mat3_cast(q) * Vec3(1, 0, 0);
  return glm::degrees(std::atan2(x.y, x.x));
}

// Loads the arm afresh for each test, so changes to poses or clips don't leak into the next. root
// owns the nodes; the raw pointers are valid only as long as that tree lives.
struct Arm : ::testing::Test {
  std::shared_ptr<GltfScene> scene = GltfScene::load_glb(arm::write(arm::model()));
  std::unique_ptr<Node3D> root;
  Skeleton3D* skel = nullptr;
  SkinnedMeshInstance3D* body = nullptr;
  AnimationPlayer* player = nullptr;
  int fore = -1;
  void SetUp() override {
    ASSERT_TRUE(scene);
    root = scene->instantiate();
    skel = dynamic_cast<Skeleton3D*>(root->find_child("Skeleton3D"));
    body = dynamic_cast<SkinnedMeshInstance3D*>(root->find_child("Body"));
    player = dynamic_cast<AnimationPlayer*>(root->find_child("AnimationPlayer"));
    // A failed find or a wrong node type leaves a null pointer, which stops the test here before
    // it is used.
    ASSERT_TRUE(skel && body && player);
    fore = skel->find_bone("ForeArm");
  }
  // Reads the local pose, so overrides set by modifiers don't show in it.
  float fore_angle() const { return z_angle_deg(skel->bone_pose(fore).rotation); }
};

TEST_F(Arm, ForearmTurnedNinetyDegreesCarriesTheHandVertices) {
  skel->set_bone_pose_rotation(fore, glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
  SurfaceArrays a = body->skinned_surface(0);
  struct Case { size_t vertex; Vec3 expected; };
  // The elbow lies at (1, 0, 0). Vertex 1 rests at x 1.5: the upper arm leaves it there, the
  // forearm takes it to (1, 0.5), and equal weights give (1.25, 0.25).
  const Case cases[] = {
      {0, {0.5f, 0.0f, 0.0f}},    // upper arm: does not move
      {1, {1.25f, 0.25f, 0.0f}},  // half upper arm, half forearm
      {2, {1.0f, 1.0f, 0.0f}},    // hand: one unit up from the elbow
      {3, {0.9f, 1.0f, 0.0f}},
      {4, {0.9f, 0.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(a.positions[c.vertex].x, c.expected.x, EPS) << c.vertex;
    EXPECT_NEAR(a.positions[c.vertex].y, c.expected.y, EPS) << c.vertex;
    EXPECT_NEAR(a.positions[c.vertex].z, c.expected.z, EPS) << c.vertex;
  }
  // The box must follow the skinned vertices: its top comes from the raised hand, its left edge
  // from the unmoved vertex 0.
  AABB box = body->get_aabb();
  EXPECT_NEAR(box.end().y, 1.0f, EPS);
  EXPECT_NEAR(box.position.x, 0.5f, EPS);
}

TEST_F(Arm, RestPoseSkinsToTheBindPositions) {
  SurfaceArrays a = body->skinned_surface(0);
  for (size_t i = 0; i < a.positions.size(); ++i) EXPECT_LT(glm::distance(a.positions[i], arm::vertices()[i].pos), EPS);
}

// "raise" turns the forearm from 0 to 90 degrees in one second, so 0.5 s gives 45. At double speed
// 0.125 s counts as 0.25 s, which makes 0.75 s and 67.5 degrees.
TEST_F(Arm, ClipsSampleAtTheAdvancedTime) {
  player->play("raise");
  player->advance(0.5);
  EXPECT_NEAR(fore_angle(), 45.0f, 0.01f);
  player->speed_scale = 2.0f;
  player->advance(0.125);
  EXPECT_NEAR(player->current_animation_position(), 0.75f, EPS);
  EXPECT_NEAR(fore_angle(), 67.5f, 0.01f);
}

TEST_F(Arm, OneShotStopsOnItsLastPoseAndLoopsWrap) {
  player->play("raise");
  // The clip is one second long, so the extra 0.4 s is cut off and the last pose is held.
  player->advance(1.4);
  EXPECT_FALSE(player->is_playing());
  EXPECT_FLOAT_EQ(player->current_animation_position(), 1.0f);
  EXPECT_NEAR(fore_angle(), 90.0f, 0.01f);
  player->get_animation("raise")->loop_mode = Animation::LoopMode::Linear;
  player->play("rest");
  player->play("raise");
  // In a loop 1.25 s wraps to 0.25 s, a quarter of the turn: 22.5 degrees.
  player->advance(1.25);
  EXPECT_TRUE(player->is_playing());
  EXPECT_NEAR(player->current_animation_position(), 0.25f, EPS);
  EXPECT_NEAR(fore_angle(), 22.5f, 0.01f);
}

TEST_F(Arm, SwitchingClipsBlendsOverTheBlendTime) {
  player->default_blend_time = 0.18f;
  // The explicit 0 overrides the default blend time, so only the switch to "rest" is blended.
  player->play("raise", 0.0f);
  player->advance(1.0);
  ASSERT_NEAR(fore_angle(), 90.0f, 0.01f);
  player->play("rest");
  struct Step { double dt; float angle; };
  // A quarter of the 0.18 s blend leaves 67.5 of the 90 degrees, half leaves 45, and the full time
  // leaves 0. The last step shows that the pose stays put afterwards.
  const Step steps[] = {{0.045, 67.5f}, {0.045, 45.0f}, {0.09, 0.0f}, {0.05, 0.0f}};
  for (const Step& s : steps) {
    player->advance(s.dt);
    EXPECT_NEAR(fore_angle(), s.angle, 0.05f) << s.dt;
  }
  EXPECT_EQ(player->blend_remaining(), 0.0f);
}

TEST_F(Arm, NothingMovesWithoutAManualAdvance) {
  SceneTree tree;
  // Ownership moves to the tree and root becomes null, but the nodes keep their addresses, so
  // player and body still work.
  Node3D* r = tree.root()->add_child(std::move(root));
  (void)r;
  player->play("raise");
  Vec3 before = body->skinned_surface(0).positions[2];
  // Thirty frames add up to one second, enough for the whole clip if the tree advanced the player
  // by itself.
  for (int i = 0; i < 30; ++i) tree.process_frame(1.0 / 30.0);
  EXPECT_EQ(player->current_animation_position(), 0.0f);
  EXPECT_EQ(body->skinned_surface(0).positions[2], before);
  player->advance(1.0);
  // The hand goes from (2, 0) to (1, 1), about 1.41 units, well over the threshold.
  EXPECT_GT(glm::distance(body->skinned_surface(0).positions[2], before), 0.5f);
}

// Turns one bone about z in the skeleton's frame, on top of what the clips set.
struct TurnBone : SkeletonModifier3D {
  TurnBone(int b, float deg) : SkeletonModifier3D("TurnBone"), bone(b), angle(glm::radians(deg)) {}
  void process_modification(Skeleton3D& sk, double) override {
    Transform3D g = sk.bone_global_pose(bone);
    Transform3D turn(glm::mat3_cast(glm::angleAxis(angle, Vec3(0, 0, 1))), Vec3(0.0f));
    // Only the basis is turned and the origin is kept, so the bone pivots on its own joint.
    // Multiplying from the left makes the turn act about the skeleton's z axis, not the bone's.
    sk.set_bone_global_pose_override(bone, Transform3D(turn.basis * g.basis, g.origin));
    ++runs;
  }
  int bone;
  float angle;
  int runs = 0;
};

TEST_F(Arm, ModifiersRunAfterClipsAndDoNotStack) {
  // The skeleton takes ownership; the returned pointer is kept to read runs and to switch the
  // modifier off.
  auto* mod = skel->add_child(std::make_unique<TurnBone>(fore, 30.0f));
  auto* socket = skel->add_child(std::make_unique<BoneAttachment3D>("Osso_mao", skel->find_bone("Hand")));
  player->play("raise");
  // The expected angles are 52.5, 75 and 97.5 degrees. If each turn built on the last override,
  // the second round would already show 105.
  for (int round = 0; round < 3; ++round) {
    player->advance(0.25);
    skel->advance_modifiers(0.25);
    float clip = 22.5f * float(round + 1);
    Vec3 x = skel->bone_global_pose(fore).basis * Vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(x.y, x.x)), clip + 30.0f, 0.05f) << round;
    // The local pose keeps the clip's value; only the override carries the turn.
    EXPECT_NEAR(fore_angle(), clip, 0.05f);
    // The socket must follow the hand with the override included, not just the clip's pose.
    EXPECT_LT(glm::distance(socket->position(), skel->bone_global_pose(skel->find_bone("Hand")).origin), EPS);
  }
  EXPECT_EQ(mod->runs, 3);
  // An inactive modifier no longer runs and its old override must vanish, which leaves the clip's
  // 3 * 22.5 = 67.5 degrees.
  mod->active = false;
  skel->advance_modifiers(0.1);
  Vec3 x = skel->bone_global_pose(fore).basis * Vec3(1, 0, 0);
  EXPECT_NEAR(glm::degrees(std::atan2(x.y, x.x)), 67.5f, 0.05f);
  EXPECT_EQ(mod->runs, 3);
}

TEST_F(Arm, PaletteFollowsThePoseVersion) {
  const auto* p = body->skin_palette();
  ASSERT_TRUE(p);
  // Copied by value, so the comparison holds even if the palette is refreshed in place.
  glm::mat4 hand_before = (*p)[2];
  skel->set_bone_pose_rotation(fore, glm::angleAxis(1.0f, Vec3(0, 0, 1)));
  // Asking again is what brings in the new pose. Entry 2 changes with the forearm, while entry 0
  // stays the identity.
  p = body->skin_palette();
  EXPECT_NE((*p)[2], hand_before);
  EXPECT_EQ((*p)[0], glm::mat4(1.0f));
}

}  // namespace
