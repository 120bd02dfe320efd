// Draws real frames on Mesa through SDL's offscreen driver and checks the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/gl_context_offscreen.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_shader_source.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/null_renderer.h"
#include "engine/render/plane.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "engine/render/surface_tool.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

namespace {

constexpr Vec2i SIZE{640, 360};

std::shared_ptr<StandardMaterial3D> flat(const Color& c) {
  auto m = std::make_shared<StandardMaterial3D>();
  m->albedo = c;
  m->roughness = 0.62f;
  return m;
}

float lum(const Color& c) { return c.luminance(); }

// Average colour of a small square around a pixel.
Color sample(const Image& img, Vec2 at, int r = 2) {
  Color sum(0, 0, 0, 0);
  int n = 0;
  for (int y = int(at.y) - r; y <= int(at.y) + r; ++y)
    for (int x = int(at.x) - r; x <= int(at.x) + r; ++x) {
      Color c = img.get_pixel(x, y);
      sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
      ++n;
    }
  return {sum.r / float(n), sum.g / float(n), sum.b / float(n), 1};
}

float distance(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct GlFixture : ::testing::Test {
  GlContextOffscreen ctx{SIZE.x, SIZE.y};
  void SetUp() override { ASSERT_TRUE(ctx.ok()) << ctx.error(); }
};

// Sky, green ground, a tall red tower whose shadow falls to its side, coloured boxes, a field
// of 900 tinted cubes in one multi-instance node, fog and a yellow label.
struct SmallScene {
  SceneTree tree;
  Camera3D* cam;
  DirectionalLight3D* sun;
  Label3D* label;
  std::shared_ptr<Environment> env;
  Color fog_color{0.8f, 0.8f, 0.85f};

  SmallScene() {
    Node* root = tree.root();
    env = root->make_child<WorldEnvironment>("Env")->environment;
    env->background = Environment::Background::Sky;
    env->sky.sky_top = Color(0.22f, 0.45f, 0.82f);
    env->sky.sky_horizon = Color(0.6f, 0.7f, 0.85f);
    env->ambient_color = Color(0.62f, 0.7f, 0.88f);
    env->ambient_energy = 0.3f;
    env->fog_enabled = true;
    env->fog_color = fog_color;
    env->fog_density = 0.012f;
    env->fog_sky_affect = 0.0f;

    sun = root->make_child<DirectionalLight3D>("Sun");
    sun->set_rotation({glm::radians(-50.0f), glm::radians(90.0f), 0});  // shines toward -x, down
    sun->shadow_enabled = true;
    sun->shadow_splits = 2;
    sun->shadow_max_distance = 60.0f;
    sun->color = Color(1.0f, 0.95f, 0.9f);

    auto ground = std::make_shared<PlaneMesh>(Vec2(200.0f, 200.0f));
    ground->set_material(flat(Color(0.25f, 0.6f, 0.2f)));
    root->make_child<MeshInstance3D>("Ground", ground);

    auto tower = root->make_child<MeshInstance3D>("Tower", std::make_shared<BoxMesh>(Vec3(1, 6, 1)));
    tower->set_position({0, 3, 0});
    tower->set_surface_override_material(0, flat(Color(0.8f, 0.15f, 0.1f)));
    auto ball = root->make_child<MeshInstance3D>("Ball", std::make_shared<SphereMesh>(0.8f, 24, 12));
    ball->set_position({3.5f, 0.8f, 2});
    ball->material_override = flat(Color(0.2f, 0.3f, 0.9f));

    auto cube_mat = std::make_shared<StandardMaterial3D>();
    cube_mat->vertex_color_use_as_albedo = true;
    auto mm = std::make_shared<MultiMesh>();
    mm->set_use_colors(true);
    mm->set_mesh(std::make_shared<BoxMesh>(Vec3(0.3f)));
    std::static_pointer_cast<BoxMesh>(mm->mesh())->set_material(cube_mat);
    mm->set_instance_count(900);
    for (int i = 0; i < 900; ++i) {
      int gx = i % 30, gz = i / 30;
      mm->set_instance_transform(size_t(i), Transform3D(glm::mat3(1.0f), Vec3(-13.0f + float(gx) * 0.35f, 0.15f, -12.0f + float(gz) * 0.35f)));
      mm->set_instance_color(size_t(i), Color(float(gx) / 29.0f, 0.3f, float(gz) / 29.0f));
    }
    root->make_child<MultiMeshInstance3D>("Field", mm);

    label = root->make_child<Label3D>("Label", "Vesk");
    label->set_position({-3, 4, 0});
    label->modulate = Color(1, 1, 0);
    label->fixed_size = true;
    label->pixel_size = 0.002f;
    label->font_size = 48;
    label->no_depth_test = true;

    cam = root->make_child<Camera3D>("Cam");
    cam->fov = 60.0f;
    cam->look_at_from_position({0, 5, 12}, {0, 1, 0});
    cam->make_current();
  }
};

}  // namespace

TEST_F(GlFixture, SmallSceneIsARealPicture) {
  SmallScene scene;
  GlRenderer r;
  r.draw(scene.tree.root(), SIZE);
  ASSERT_EQ(r.shader_errors(), "");
  Image img = r.capture();
  ASSERT_EQ(img.width(), SIZE.x);
  ASSERT_EQ(img.height(), SIZE.y);
  std::string path = std::string(VESK_BINARY_DIR) + "/render_small_scene.png";
  ASSERT_TRUE(img.save_png(path));

  std::set<uint32_t> colours;
  for (int y = 0; y < img.height(); y += 2)
    for (int x = 0; x < img.width(); x += 2) colours.insert(img.get_pixel(x, y).to_rgba32());
  EXPECT_GT(colours.size(), 200u);

  Color sky = sample(img, {320, 4});
  EXPECT_GT(sky.b, sky.r) << "sky at the top";
  EXPECT_GT(sky.b, 0.5f);
  Color ground = sample(img, {560, 350});
  EXPECT_GT(ground.g, ground.r) << "ground at the bottom";
  EXPECT_GT(ground.g, ground.b);

  // The sun shines toward -x and down at 50 degrees: the tower's shadow lies to its left.
  Vec2 shadowed = scene.cam->unproject_position({-2.5f, 0.0f, 0.0f});
  Vec2 lit = scene.cam->unproject_position({-2.5f, 0.0f, 1.5f});
  EXPECT_LT(lum(sample(img, shadowed)), 0.8f * lum(sample(img, lit)));

  // Fog: far ground is nearer the fog colour than near ground.
  Color fog = scene.fog_color.srgb_to_linear().linear_to_srgb();
  Color near_ground = sample(img, scene.cam->unproject_position({6, 0, 6}));
  Color far_ground = sample(img, scene.cam->unproject_position({12, 0, -60}));
  EXPECT_LT(distance(far_ground, fog), distance(near_ground, fog));

  // The field shows many instance tints.
  std::set<uint32_t> field;
  Vec2 a = scene.cam->unproject_position({-12.5f, 0.3f, -4}), b = scene.cam->unproject_position({-3.5f, 0.3f, -4});
  for (int x = int(a.x); x < int(b.x); ++x) field.insert(img.get_pixel(x, int(a.y)).to_rgba32());
  EXPECT_GT(field.size(), 20u);

  // The label is yellow around its anchor.
  Vec2 at = scene.cam->unproject_position(scene.label->position());
  int yellow = 0;
  for (int y = int(at.y) - 20; y < int(at.y) + 20; ++y)
    for (int x = int(at.x) - 60; x < int(at.x) + 60; ++x) {
      Color c = img.get_pixel(x, y);
      yellow += c.r > 0.8f && c.g > 0.8f && c.b < 0.3f;
    }
  EXPECT_GT(yellow, 30);

  const RenderStats& s = r.stats();
  EXPECT_GT(s.shadow_draw_calls, 0);
  EXPECT_GE(s.primitives, 900 * 12);
  EXPECT_GT(r.last_frame_ms(), 0.0);
}

// The sun shines toward -x: a tall pole beyond the view's right edge throws its shadow across
// the view and is drawn into the shadow map; a box beyond the left edge cannot reach the view
// and is left out.
TEST_F(GlFixture, ShadowCastersOutsideTheViewAreDrawnOnlyWhenTheirShadowFallsInIt) {
  SmallScene scene;
  GlRenderer r;
  r.draw(scene.tree.root(), SIZE);
  const int64_t alone = r.stats().shadow_draw_calls;
  auto* poste = scene.tree.root()->make_child<MeshInstance3D>("Poste", std::make_shared<BoxMesh>(Vec3(1, 40, 3)));
  poste->set_position({25, 20, -6});
  ASSERT_FALSE(box_in_frustum(poste->global_aabb(), scene.cam->get_frustum()));
  r.draw(scene.tree.root(), SIZE);
  const int64_t with_pole = r.stats().shadow_draw_calls;
  EXPECT_GT(with_pole, alone);
  Image img = r.capture();
  img.save_png(std::string(VESK_BINARY_DIR) + "/render_pole_shadow.png");
  Color shadowed = sample(img, scene.cam->unproject_position({8, 0, -6}));
  Color lit = sample(img, scene.cam->unproject_position({8, 0, -4}));
  EXPECT_LT(lum(shadowed), 0.8f * lum(lit)) << scene.cam->unproject_position({8, 0, -6}).y;

  auto* caixa = scene.tree.root()->make_child<MeshInstance3D>("Caixa", std::make_shared<BoxMesh>(Vec3(1, 3, 1)));
  caixa->set_position({-25, 1.5f, -6});
  ASSERT_FALSE(box_in_frustum(caixa->global_aabb(), scene.cam->get_frustum()));
  // A fresh renderer, since a kept split does not draw its still casters again.
  GlRenderer fresh;
  fresh.draw(scene.tree.root(), SIZE);
  EXPECT_EQ(fresh.stats().shadow_draw_calls, with_pole);
}

// Pixels whose colour differs by more than `by` (0..255) in some channel.
int pixels_apart(const Image& a, const Image& b, int by) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      uint32_t p = a.get_pixel(x, y).to_rgba32(), q = b.get_pixel(x, y).to_rgba32();
      for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(int((p >> shift) & 255u) - int((q >> shift) & 255u)) > by) {
          ++n;
          break;
        }
    }
  return n;
}

// The two far shadow splits take turns: with the view still each frame redraws one of them and
// the picture does not change; after a small step the kept split still puts the shadows where a
// fresh frame puts them; a wide turn redraws every split.
TEST_F(GlFixture, FarShadowSplitsTakeTurnsAndKeepTheirShadowsInPlace) {
  SmallScene scene;
  scene.sun->shadow_splits = 4;
  for (float z : {-20.0f, -32.0f, -44.0f}) {
    auto* pillar = scene.tree.root()->make_child<MeshInstance3D>("Pilar", std::make_shared<BoxMesh>(Vec3(1, 8, 1)));
    pillar->set_position({5, 4, z});
  }
  auto fresh_frame = [&](int64_t* shadow_draws) {
    GlRenderer fresh;
    fresh.draw(scene.tree.root(), SIZE);
    *shadow_draws = fresh.stats().shadow_draw_calls;
    return fresh.capture();
  };
  GlRenderer r;
  r.draw(scene.tree.root(), SIZE);
  const int64_t every = r.stats().shadow_draw_calls;
  const Image first = r.capture();
  first.save_png(std::string(VESK_BINARY_DIR) + "/render_far_splits.png");
  for (int frame = 0; frame < 2; ++frame) {
    r.draw(scene.tree.root(), SIZE);
    EXPECT_LT(r.stats().shadow_draw_calls, every) << frame;
    EXPECT_EQ(pixels_apart(first, r.capture(), 0), 0) << frame;
  }

  scene.cam->look_at_from_position({0.1f, 5, 12.1f}, {0.1f, 1, 0});
  r.draw(scene.tree.root(), SIZE);
  EXPECT_LT(r.stats().shadow_draw_calls, every);
  int64_t fresh_draws = 0;
  const Image fresh = fresh_frame(&fresh_draws);
  // Both maps lie on the same grid of light texels, so they sample alike.
  EXPECT_EQ(pixels_apart(fresh, r.capture(), 0), 0);

  scene.cam->look_at_from_position({0, 5, 12}, {-12, 1, 0});
  r.draw(scene.tree.root(), SIZE);
  const Image turned = r.capture();
  EXPECT_EQ(pixels_apart(fresh_frame(&fresh_draws), turned, 0), 0);
  EXPECT_EQ(r.stats().shadow_draw_calls, fresh_draws);

  // The sun moving a little leaves no map drawn for its old direction.
  r.draw(scene.tree.root(), SIZE);
  scene.sun->set_rotation({glm::radians(-48.0f), glm::radians(90.0f), 0});
  r.draw(scene.tree.root(), SIZE);
  EXPECT_EQ(pixels_apart(fresh_frame(&fresh_draws), r.capture(), 0), 0);
}

// A far split draws its still casters once and keeps their depth; later frames draw only the
// casters that move, until a still one changes. The shadows stay those of a fresh frame.
TEST_F(GlFixture, FarSplitsKeepTheDepthOfStillCastersUntilOneChanges) {
  SmallScene scene;
  scene.sun->shadow_splits = 4;
  Node* root = scene.tree.root();
  auto* still = root->make_child<MeshInstance3D>("Pilar", std::make_shared<BoxMesh>(Vec3(1, 8, 1)));
  still->set_position({5, 4, -36});
  auto sway = std::make_shared<ShaderMaterial>(
      std::make_shared<Shader>("void vertex() { VERTEX.x += TIME; }\n"));
  auto* moving = root->make_child<MeshInstance3D>("Arvore", std::make_shared<BoxMesh>(Vec3(1, 8, 1)));
  moving->set_position({-10, 4, -30});
  moving->material_override = sway;
  GlRenderer r;
  r.set_time(0.0);
  auto fresh_picture = [&] {
    GlRenderer fresh;
    fresh.set_time(r.time());
    fresh.draw(root, SIZE);
    return fresh.capture();
  };
  for (int frame = 0; frame < 3; ++frame) r.draw(root, SIZE);  // the near splits settle too
  std::vector<int64_t> draws;
  auto both_turns = [&] {
    for (int frame = 0; frame < 2; ++frame) {
      r.draw(root, SIZE);
      draws.push_back(r.stats().shadow_draw_calls);
    }
  };
  both_turns();
  EXPECT_EQ(pixels_apart(fresh_picture(), r.capture(), 0), 0);

  still->set_position({5, 4, -37});
  both_turns();
  EXPECT_GT(draws[2] + draws[3], draws[0] + draws[1]) << "the still casters are drawn again";
  EXPECT_EQ(pixels_apart(fresh_picture(), r.capture(), 0), 0);

  r.set_time(2.0);  // the moving caster sways
  both_turns();
  EXPECT_LT(draws[4] + draws[5], draws[2] + draws[3]) << "the still ones are kept";
  EXPECT_EQ(pixels_apart(fresh_picture(), r.capture(), 0), 0);

  // A caster that moves every frame joins the moving ones instead of having the still ones
  // drawn again each time.
  auto* bobbing = root->make_child<MeshInstance3D>("Galinha", std::make_shared<BoxMesh>(Vec3(1, 3, 1)));
  float y = 1.5f;
  bobbing->set_position({-6, y, -40});
  both_turns();
  auto bob_turns = [&] {
    for (int frame = 0; frame < 2; ++frame) {
      y += 0.1f;
      bobbing->set_position({-6, y, -40});
      r.draw(root, SIZE);
      draws.push_back(r.stats().shadow_draw_calls);
    }
  };
  bob_turns();
  bob_turns();
  bob_turns();
  EXPECT_LT(draws[12] + draws[13], draws[8] + draws[9]);
  EXPECT_EQ(pixels_apart(fresh_picture(), r.capture(), 0), 0);
}

// While the view stands still the near splits keep the depth of their still casters: after a
// frame to settle, only the swaying caster is drawn each frame; a step of the camera fits them
// anew and draws them whole. Every picture is the one a fresh renderer draws.
TEST_F(GlFixture, NearSplitsKeepTheDepthOfStillCastersWhileTheViewStandsStill) {
  SmallScene scene;
  scene.sun->shadow_splits = 4;
  Node* root = scene.tree.root();
  auto sway = std::make_shared<ShaderMaterial>(std::make_shared<Shader>("void vertex() { VERTEX.x += TIME; }\n"));
  auto* moving = root->make_child<MeshInstance3D>("Arvore", std::make_shared<BoxMesh>(Vec3(0.5f, 3, 0.5f)));
  moving->set_position({2, 1.5f, 4});
  moving->material_override = sway;
  GlRenderer r;
  auto frame_at = [&](double time) {
    r.set_time(time);
    r.draw(root, SIZE);
    GlRenderer fresh;
    fresh.set_time(time);
    fresh.draw(root, SIZE);
    EXPECT_EQ(pixels_apart(fresh.capture(), r.capture(), 0), 0) << "at " << time;
    return r.stats().shadow_draw_calls;
  };
  const int64_t first = frame_at(0.0);
  frame_at(0.5);
  const int64_t standing = frame_at(1.0);
  EXPECT_LT(standing, first / 2);
  EXPECT_GT(standing, 0) << "the swaying caster is drawn every frame";
  scene.cam->look_at_from_position({0.3f, 5, 12}, {0.3f, 1, 0});
  EXPECT_GT(frame_at(1.5), standing) << "a step fits the near splits anew";
}

// While the view turns a little, the near splits keep their maps as the far ones do and nothing
// is drawn again into them; every picture is the one a fresh renderer draws, and a wide turn
// fits them anew.
TEST_F(GlFixture, NearSplitsKeepTheirMapsWhileTheViewTurnsALittle) {
  SmallScene scene;
  scene.sun->shadow_splits = 4;
  Node* root = scene.tree.root();
  GlRenderer r;
  r.draw(root, SIZE);
  const int64_t whole = r.stats().shadow_draw_calls;
  for (int frame = 0; frame < 2; ++frame) r.draw(root, SIZE);
  auto turn_to = [&](float yaw) {
    scene.cam->look_at_from_position({12.0f * std::sin(yaw), 5, 12.0f * std::cos(yaw)}, {0, 1, 0});
    r.draw(root, SIZE);
    GlRenderer fresh;
    fresh.draw(root, SIZE);
    // A kept map's depth starts elsewhere along the light than a fresh one's: its rounding may
    // move a filtered edge pixel by a level or two.
    EXPECT_EQ(pixels_apart(fresh.capture(), r.capture(), 2), 0) << "yaw " << yaw;
    return r.stats().shadow_draw_calls;
  };
  for (float yaw : {0.002f, 0.004f, 0.006f}) EXPECT_EQ(turn_to(yaw), 0) << "yaw " << yaw;
  EXPECT_GT(turn_to(0.5f), whole / 4) << "a wide turn fits the splits anew";
}

// The still depth is put back only where moving casters stood and stand: a caster that jumps
// across a split leaves no shadow behind, whether only its node moves or vertex code sways it
// too, in a near split and in a far one (which is redrawn every other frame); nor do two
// casters far apart that walk towards each other, each with texels of its own to put back.
TEST_F(GlFixture, MovingCastersLeaveNoShadowWhereTheyStoodBefore) {
  struct Case {
    const char* name;
    const char* code;  // of the caster's shader; none for a standard material
    float z;
    int walkers;
  };
  const Case cases[] = {
      {"box, near", nullptr, 4.0f, 1},
      {"swaying box, near", "void vertex() { VERTEX.z += 0.2 * sin(TIME * 3.0); }\n", 4.0f, 1},
      {"box, far", nullptr, -30.0f, 1},
      {"two boxes apart, near", nullptr, 4.0f, 2},
  };
  for (const Case& c : cases) {
    SmallScene scene;
    scene.sun->shadow_splits = 4;
    Node* root = scene.tree.root();
    std::vector<MeshInstance3D*> walkers;
    for (int w = 0; w < c.walkers; ++w) {
      walkers.push_back(
          root->make_child<MeshInstance3D>("Andarilho", std::make_shared<BoxMesh>(Vec3(0.6f, 2, 0.6f))));
      if (c.code) walkers.back()->material_override = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(c.code));
    }
    GlRenderer r;
    for (int step = 0; step < 4; ++step) {
      // The second walks the first's path backwards, a few metres farther from the camera.
      for (int w = 0; w < c.walkers; ++w)
        walkers[size_t(w)]->set_position(
            w == 0 ? Vec3(-5.0f + 3.0f * float(step), 1, c.z) : Vec3(5.0f - 3.0f * float(step), 1, c.z - 3.0f));
      for (int turn = 0; turn < 2; ++turn) {
        r.set_time(r.time() + 0.1);
        r.draw(root, SIZE);
      }
      GlRenderer fresh;
      fresh.set_time(r.time());
      fresh.draw(root, SIZE);
      EXPECT_EQ(pixels_apart(fresh.capture(), r.capture(), 0), 0) << c.name << ", step " << step;
    }
  }
}

// A split whose only moving caster sways, at a speed its material states, keeps it as drawn
// until the sway may have moved it by a texel, and then draws what a fresh renderer draws; a
// caster that states nothing is drawn again at each frame.
TEST_F(GlFixture, CastersThatOnlySwayAreDrawnAgainOnceTheyMayHaveMovedATexel) {
  for (const float speed : {0.0f, 0.05f}) {
    SmallScene scene;
    scene.sun->shadow_splits = 4;
    Node* root = scene.tree.root();
    auto sway = std::make_shared<ShaderMaterial>(
        std::make_shared<Shader>("void vertex() { VERTEX.x += 0.05 * sin(TIME); }\n"));
    sway->sway_speed = speed;
    auto* tree = root->make_child<MeshInstance3D>("Arvore", std::make_shared<BoxMesh>(Vec3(0.5f, 3, 0.5f)));
    tree->set_position({2, 1.5f, 4});
    tree->material_override = sway;
    GlRenderer r;
    auto frame_at = [&](double time, int tolerance) {
      r.set_time(time);
      r.draw(root, SIZE);
      GlRenderer fresh;
      fresh.set_time(time);
      fresh.draw(root, SIZE);
      EXPECT_EQ(pixels_apart(fresh.capture(), r.capture(), tolerance), 0) << "speed " << speed << " at " << time;
      return r.stats().shadow_draw_calls;
    };
    for (double t : {0.0, 0.0}) frame_at(t, 0);
    // A thousandth of a second sways it by 50 micrometres, well within a texel and a level.
    const int64_t swayed_little = frame_at(0.001, 1) + frame_at(0.002, 1);
    if (speed > 0.0f)
      EXPECT_EQ(swayed_little, 0);
    else
      EXPECT_GE(swayed_little, 2) << "a caster that states nothing is drawn at each frame";
    EXPECT_GT(frame_at(3.0, 0), 0) << "speed " << speed << ": swayed by centimetres";
  }
}

TEST_F(GlFixture, NullAndGlAgreeAndRenderScaleKeepsTheOutputSize) {
  SmallScene scene;
  GlRenderer gl;
  NullRenderer null;
  gl.set_render_scale(0.5f);
  gl.draw(scene.tree.root(), SIZE);
  null.draw(scene.tree.root(), SIZE);
  EXPECT_EQ(gl.stats().draw_calls, null.stats().draw_calls);
  EXPECT_EQ(gl.stats().primitives, null.stats().primitives);
  EXPECT_EQ(gl.stats().objects, null.stats().objects);
  Image img = gl.capture();
  EXPECT_EQ(img.width(), SIZE.x);
  EXPECT_EQ(img.height(), SIZE.y);
}

// The frame is finished straight into the window; a capture, even one taken after the
// environment changed, is the picture the window shows, at full and at a lower render scale.
TEST_F(GlFixture, ACaptureIsThePictureTheWindowShows) {
  SmallScene scene;
  scene.env->tonemap = Environment::Tonemap::Agx;
  scene.env->exposure = 1.4f;
  scene.env->glow_enabled = true;
  scene.env->adjustment_enabled = true;
  scene.env->adjustment_saturation = 1.3f;
  for (float scale : {1.0f, 0.75f}) {
    GlRenderer gl;
    gl.set_render_scale(scale);
    gl.draw(scene.tree.root(), SIZE);
    const Image window = gl.capture_window(SIZE);
    scene.env->exposure = 3.0f;
    scene.env->glow_enabled = false;
    scene.env->tonemap = Environment::Tonemap::Linear;
    const Image picture = gl.capture();
    ASSERT_EQ(picture.width(), SIZE.x);
    // The window's format may round a channel the other way at a few pixels.
    EXPECT_EQ(pixels_apart(window, picture, 1), 0) << scale;
    EXPECT_EQ(pixels_apart(gl.capture(), picture, 0), 0) << "captured twice, " << scale;
    gl.draw(scene.tree.root(), SIZE);
    EXPECT_GT(pixels_apart(gl.capture(), picture, 8), SIZE.x * SIZE.y / 2) << "the next frame follows, " << scale;
    scene.env->exposure = 1.4f;
    scene.env->glow_enabled = true;
    scene.env->tonemap = Environment::Tonemap::Agx;
  }
}

// Each tone curve is a program of its own: every curve shows as a colour of its own, a renderer
// that switches curves between frames draws each as a fresh renderer does, and the linear curve
// leaves the exposed colour, clamped and encoded for the display.
TEST_F(GlFixture, EachToneCurveShowsAndFollowsTheEnvironmentFromFrameToFrame) {
  SceneTree tree;
  Node* root = tree.root();
  auto env = root->make_child<WorldEnvironment>("Env")->environment;
  env->background_color = Color(0.8f, 0.5f, 0.3f);
  env->exposure = 2.5f;  // past the display range, where the curves part
  env->white = 6.0f;
  root->make_child<Camera3D>("Cam")->make_current();
  auto centre = [&](GlRenderer& gl) {
    gl.draw(root, SIZE);
    return gl.capture().get_pixel(SIZE.x / 2, SIZE.y / 2);
  };
  using T = Environment::Tonemap;
  GlRenderer switching;
  std::vector<Color> seen;
  for (T curve : {T::Linear, T::Reinhard, T::Filmic, T::Aces, T::Agx, T::Reinhard}) {
    env->tonemap = curve;
    GlRenderer fresh;
    const Color c = centre(fresh);
    EXPECT_EQ(c, centre(switching)) << "curve " << int(curve);
    for (size_t k = 0; k < seen.size() && seen.size() < 5; ++k)
      EXPECT_GT(distance(c, seen[k]), 0.02f) << "curve " << int(curve);
    seen.push_back(c);
  }
  const Color lin = env->background_color.srgb_to_linear();
  const Color shown = Color(std::min(lin.r * 2.5f, 1.0f), std::min(lin.g * 2.5f, 1.0f), std::min(lin.b * 2.5f, 1.0f))
                          .linear_to_srgb();
  EXPECT_LT(distance(seen[0], shown), 3.0f / 255.0f);
}

TEST_F(GlFixture, GpuTimeIsMeasuredOnlyWhenAskedAndNeverOnTheNullBackEnd) {
  SmallScene scene;
  GlRenderer gl;
  NullRenderer null;
  gl.draw(scene.tree.root(), SIZE);
  EXPECT_EQ(gl.last_gpu_ms(), 0.0) << "measurement is off by default";
  gl.set_time_measurement(true);
  null.set_time_measurement(true);
  for (int i = 0; i < 3; ++i) {
    gl.draw(scene.tree.root(), SIZE);
    null.draw(scene.tree.root(), SIZE);
    EXPECT_GT(gl.last_gpu_ms(), 0.0) << "frame " << i;
    EXPECT_LT(gl.last_gpu_ms(), 10000.0) << "frame " << i;
    EXPECT_EQ(null.last_gpu_ms(), 0.0);
  }
  gl.set_time_measurement(false);
  gl.draw(scene.tree.root(), SIZE);
  EXPECT_EQ(gl.last_gpu_ms(), 0.0) << "switching off clears the figure";
  SceneTree no_camera;
  gl.set_time_measurement(true);
  gl.draw(no_camera.root(), SIZE);
  EXPECT_EQ(gl.last_gpu_ms(), 0.0) << "nothing drawn without a camera";
}

TEST_F(GlFixture, ShaderMaterialSeesInstanceDataFragCoordAndDiscards) {
  SceneTree tree;
  Node* root = tree.root();
  auto env = root->make_child<WorldEnvironment>("Env")->environment;
  env->background_color = Color(0, 0, 0);
  auto shader = std::make_shared<Shader>(R"(
uniform vec4 tint = vec4(1.0);
uniform float lift;
VARYING float shade;
VARYING float right_side;
void vertex() {
  shade = INSTANCE_CUSTOM.x;
  right_side = step(0.0, MODEL_MATRIX[3].x);
  VERTEX.y += lift;
}
void fragment() {
  if (mod(floor(FRAGCOORD.x), 2.0) > 0.5) discard;
  ALBEDO = vec3(tint.r * shade, right_side, step(1.0, TIME));
}
)");
  shader->unshaded = true;
  shader->cull = Shader::Cull::Disabled;
  auto mat = std::make_shared<ShaderMaterial>(shader);
  mat->set_shader_parameter("tint", Color(1, 0, 0));
  mat->set_shader_parameter("lift", 0.0f);
  auto quad = std::make_shared<PlaneMesh>(Vec2(2.0f, 2.0f), PlaneMesh::Facing::Front);
  quad->set_material(mat);
  auto mm = std::make_shared<MultiMesh>();
  mm->set_use_custom_data(true);
  mm->set_mesh(quad);
  mm->set_instance_count(2);
  mm->set_instance_transform(0, Transform3D(glm::mat3(1.0f), Vec3(-1.5f, 0, 0)));
  mm->set_instance_transform(1, Transform3D(glm::mat3(1.0f), Vec3(1.5f, 0, 0)));
  mm->set_instance_custom_data(0, Vec4(1.0f, 0, 0, 0));
  mm->set_instance_custom_data(1, Vec4(0.5f, 0, 0, 0));
  root->make_child<MultiMeshInstance3D>("Quads", mm);
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 5}, {0, 0, 0});
  cam->make_current();

  GlRenderer r;
  r.draw(root, SIZE);
  ASSERT_EQ(r.shader_errors(), "");
  Image img = r.capture();
  Vec2 left = cam->unproject_position({-1.5f, 0, 0}), right = cam->unproject_position({1.5f, 0, 0});
  // Even pixel columns drawn, odd ones discarded (FRAGCOORD is at pixel centres).
  int lx = int(left.x) & ~1, rx = int(right.x) & ~1;
  Color l = img.get_pixel(lx, int(left.y)), rc = img.get_pixel(rx, int(right.y));
  EXPECT_GT(l.r, 0.95f);
  EXPECT_LT(img.get_pixel(lx + 1, int(left.y)).r, 0.05f);
  EXPECT_GT(rc.r, 0.6f);  // 0.5 linear in sRGB
  EXPECT_LT(rc.r, 0.85f);
  // The instance transform reaches MODEL_MATRIX; TIME starts at 0.
  EXPECT_LT(l.g, 0.05f);
  EXPECT_GT(rc.g, 0.95f);
  EXPECT_LT(l.b, 0.05f);
  r.set_time(2.0);
  r.draw(root, SIZE);
  EXPECT_GT(r.capture().get_pixel(lx, int(left.y)).b, 0.95f);

  mat->set_shader_parameter("lift", 10.0f);  // moves both quads out of view
  r.draw(root, SIZE);
  EXPECT_LT(r.capture().get_pixel(lx, int(left.y)).r, 0.05f);
}

// Custom shaders turn sRGB colours to linear with the engine's own curve, in either stage, and
// land where a standard material given the colour does (which the CPU converts exactly).
TEST_F(GlFixture, CustomShadersTurnSrgbToLinearInBothStagesAsTheEngineDoes) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto vertex_stage = std::make_shared<Shader>(R"(
uniform vec4 srgb;
void vertex() { COLOR = vec4(srgb_to_linear(srgb.rgb), 1.0); }
void fragment() { ALBEDO = COLOR.rgb; }
)");
  auto fragment_stage = std::make_shared<Shader>(R"(
uniform vec4 srgb;
void fragment() { ALBEDO = srgb_to_linear(srgb.rgb); }
)");
  auto quad = std::make_shared<PlaneMesh>(Vec2(1.6f, 1.6f), PlaneMesh::Facing::Front);
  struct Quad {
    MeshInstance3D* node;
    float x;
  };
  std::vector<Quad> quads;
  for (float x : {-2.0f, 0.0f, 2.0f}) {
    quads.push_back({root->make_child<MeshInstance3D>("Quad", quad), x});
    quads.back().node->set_position({x, 0, 0});
  }
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 5}, {0, 0, 0});
  cam->make_current();
  auto custom = [](const std::shared_ptr<Shader>& shader, const Color& c) {
    shader->unshaded = true;
    auto m = std::make_shared<ShaderMaterial>(shader);
    m->set_shader_parameter("srgb", Vec4(c.r, c.g, c.b, 1.0f));  // a vector is passed as it is
    return m;
  };
  // Below the curve's linear toe, on its bend and near the top, one channel each way.
  const Color cases[] = {{0.02f, 0.035f, 0.045f}, {0.2f, 0.5f, 0.8f}, {0.98f, 0.65f, 0.3f}};
  for (const Color& c : cases) {
    auto reference = std::make_shared<StandardMaterial3D>();
    reference->shading = StandardMaterial3D::Shading::Unshaded;
    reference->albedo = c;
    quads[0].node->material_override = custom(vertex_stage, c);
    quads[1].node->material_override = custom(fragment_stage, c);
    quads[2].node->material_override = reference;
    GlRenderer r;
    r.draw(root, SIZE);
    ASSERT_EQ(r.shader_errors(), "");
    Image img = r.capture();
    auto at = [&](const Quad& q) {
      const Vec2 p = cam->unproject_position({q.x, 0, 0});
      return img.get_pixel(int(p.x), int(p.y));
    };
    const Color want = at(quads[2]);
    for (int stage = 0; stage < 2; ++stage) {
      const Color got = at(quads[size_t(stage)]);
      const char* name = stage ? "fragment" : "vertex";
      EXPECT_NEAR(got.r, want.r, 1.5f / 255.0f) << name << " stage, " << c.r;
      EXPECT_NEAR(got.g, want.g, 1.5f / 255.0f) << name << " stage, " << c.r;
      EXPECT_NEAR(got.b, want.b, 1.5f / 255.0f) << name << " stage, " << c.r;
    }
    EXPECT_GT(want.b + want.g + want.r, 0.05f) << "the reference is drawn";
  }
}

// Shaded pixels take their world point from their place on the screen and their depth: it must
// be the point the vertex stage put there, near and far, from any view, at any render scale.
TEST_F(GlFixture, ShadedPixelsSeeTheWorldPointTheVertexStagePutThere) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto shader = std::make_shared<Shader>(R"(
VARYING vec3 placed;
void vertex() {
  placed = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
}
void fragment() {
  ALBEDO = vec3(step(0.005, length(WORLD_POSITION - placed)), 1.0, 0.0);
}
)");
  shader->unshaded = true;
  shader->cull = Shader::Cull::Disabled;
  auto ground = std::make_shared<PlaneMesh>(Vec2(300.0f, 300.0f));
  ground->set_material(std::make_shared<ShaderMaterial>(shader));
  auto* node = root->make_child<MeshInstance3D>("Ground", ground);
  node->set_position({7.0f, -1.5f, -20.0f});
  node->set_rotation({0.2f, 0.5f, 0.1f});
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->make_current();
  const struct {
    Vec3 from, to;
    float fov, scale;
  } cases[] = {
      {{0, 6, 12}, {0, 0, -40}, 60.0f, 1.0f},
      {{-30, 2, 5}, {20, -3, -60}, 35.0f, 1.0f},
      {{10, 40, 30}, {0, 0, 0}, 75.0f, 0.75f},
  };
  for (const auto& c : cases) {
    cam->look_at_from_position(c.from, c.to);
    cam->fov = c.fov;
    GlRenderer r;
    r.set_render_scale(c.scale);
    r.draw(root, SIZE);
    ASSERT_EQ(r.shader_errors(), "");
    Image img = r.capture();
    int drawn = 0, off = 0;
    for (int y = 0; y < SIZE.y; ++y)
      for (int x = 0; x < SIZE.x; ++x) {
        const Color px = img.get_pixel(x, y);
        drawn += px.g > 0.5f;
        off += px.r > 0.5f;
      }
    EXPECT_GT(drawn, SIZE.x * SIZE.y / 4) << c.from.x;
    EXPECT_EQ(off, 0) << c.from.x;
  }
}

namespace {

// Rows of boxes with vertex code that lifts each by its custom data, tinted each its own way:
// as three multi-instance nodes of one mesh and material, or as one node holding them all.
Image rows_of_boxes(int nodes) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto shader = std::make_shared<Shader>(R"(
void vertex() {
  VERTEX.y += INSTANCE_CUSTOM.x;
}
void fragment() {
  ALBEDO = COLOR.rgb;
}
)");
  shader->unshaded = true;
  auto box = std::make_shared<BoxMesh>(Vec3(0.8f));
  box->set_material(std::make_shared<ShaderMaterial>(shader));
  constexpr int PER_ROW = 6, ROWS = 3;
  std::vector<std::shared_ptr<MultiMesh>> sets;
  for (int n = 0; n < nodes; ++n) {
    sets.push_back(std::make_shared<MultiMesh>());
    sets.back()->set_use_colors(true);
    sets.back()->set_use_custom_data(true);
    sets.back()->set_mesh(box);
    sets.back()->set_instance_count(size_t(PER_ROW * ROWS / nodes));
    root->make_child<MultiMeshInstance3D>("Boxes", sets.back());
  }
  for (int i = 0; i < PER_ROW * ROWS; ++i) {
    const int row = i / PER_ROW, col = i % PER_ROW;
    MultiMesh& mm = *sets[size_t(nodes == 1 ? 0 : row)];
    const size_t at = size_t(nodes == 1 ? i : col);
    mm.set_instance_transform(at, Transform3D(glm::mat3(1.0f), Vec3(float(col) * 1.5f - 4.0f, 0.0f, float(row) * -2.5f)));
    mm.set_instance_color(at, Color(0.2f + 0.3f * float(row), 0.15f * float(col), 1.0f - 0.4f * float(row)));
    mm.set_instance_custom_data(at, Vec4(0.25f * float(col % 3), 0, 0, 0));
  }
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 3, 6}, {0, 0, -2});
  cam->make_current();
  GlRenderer r;
  r.draw(root, SIZE);
  EXPECT_EQ(r.shader_errors(), "");
  return r.capture();
}

}  // namespace

// Sets of one mesh and material that vertex code moves share their draws: each instance keeps
// its own set's transform, colour and custom data, and the picture is the one a single set of
// them all gives.
TEST_F(GlFixture, SetsDrawnTogetherLookAsOneSetOfThemAll) {
  const Image apart = rows_of_boxes(3), together = rows_of_boxes(1);
  int lit = 0;
  for (int y = 0; y < SIZE.y; ++y)
    for (int x = 0; x < SIZE.x; ++x) lit += together.get_pixel(x, y).r > 0.1f;
  EXPECT_GT(lit, SIZE.x * SIZE.y / 20);
  EXPECT_EQ(pixels_apart(apart, together, 0), 0);
}

namespace {

// Draws the tree from four units in front of the origin, looking down -z.
Image draw_from_front(Node* root) {
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 4}, {0, 0, 0});
  cam->make_current();
  GlRenderer r;
  r.draw(root, SIZE);
  EXPECT_EQ(r.shader_errors(), "");
  return r.capture();
}

// A screen-filling quad four units in front of the camera, over black.
Image draw_quad(const std::shared_ptr<Material>& mat) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto quad = std::make_shared<PlaneMesh>(Vec2(20.0f, 20.0f), PlaneMesh::Facing::Front);
  root->make_child<MeshInstance3D>("Quad", quad)->material_override = mat;
  return draw_from_front(root);
}

std::shared_ptr<StandardMaterial3D> unshaded(const Color& c) {
  auto m = std::make_shared<StandardMaterial3D>();
  m->shading = StandardMaterial3D::Shading::Unshaded;
  m->albedo = c;
  return m;
}

// Share of drawn (non-black) pixels in a 32 x 32 block at the centre.
float drawn_share(const Image& img) {
  int drawn = 0;
  for (int y = 164; y < 196; ++y)
    for (int x = 304; x < 336; ++x) drawn += img.get_pixel(x, y).luminance() > 0.02f;
  return float(drawn) / 1024.0f;
}

}  // namespace

TEST_F(GlFixture, MaterialFeaturesShowInThePicture) {
  // Unshaded colours pass through the linear pipeline unchanged.
  Color c = draw_quad(unshaded(Color(0.5f, 0.2f, 0.8f))).get_pixel(320, 180);
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.g, 0.2f, 0.01f);
  EXPECT_NEAR(c.b, 0.8f, 0.01f);

  auto scissor = unshaded(Color(1, 1, 1, 0.3f));
  scissor->transparency = StandardMaterial3D::Transparency::AlphaScissor;
  EXPECT_FLOAT_EQ(drawn_share(draw_quad(scissor)), 0.0f);
  scissor->albedo.a = 0.7f;
  EXPECT_FLOAT_EQ(drawn_share(draw_quad(scissor)), 1.0f);

  auto blend = unshaded(Color(1, 1, 1, 0.5f));
  blend->transparency = StandardMaterial3D::Transparency::Alpha;
  EXPECT_NEAR(draw_quad(blend).get_pixel(320, 180).r, 0.735f, 0.02f);  // half of white, in sRGB

  // Dithered fade: nearer than the window nothing, beyond it everything, halfway half.
  auto fade = unshaded(Color(1, 1, 1));
  fade->distance_fade = StandardMaterial3D::DistanceFade::PixelDither;
  fade->distance_fade_min = 5.0f;
  fade->distance_fade_max = 6.0f;
  EXPECT_FLOAT_EQ(drawn_share(draw_quad(fade)), 0.0f);
  fade->distance_fade_min = 1.0f;
  fade->distance_fade_max = 2.0f;
  EXPECT_FLOAT_EQ(drawn_share(draw_quad(fade)), 1.0f);
  fade->distance_fade_min = 3.0f;
  fade->distance_fade_max = 5.0f;
  EXPECT_NEAR(drawn_share(draw_quad(fade)), 0.5f, 0.07f);

  // A layered texture sampled by layer in our own shader; layers carry mipmaps.
  Image red(4, 4, Color(1, 0, 0)), green(4, 4, Color(0, 1, 0));
  red.generate_mipmaps();
  green.generate_mipmaps();
  auto layers = std::make_shared<Texture2DArray>();
  ASSERT_TRUE(layers->create_from_images({red, green}));
  auto shader = std::make_shared<Shader>(
      "uniform sampler2DArray layers;\nuniform float layer;\n"
      "void fragment() { ALBEDO = texture(layers, vec3(UV, layer)).rgb; }\n");
  shader->unshaded = true;
  auto mat = std::make_shared<ShaderMaterial>(shader);
  mat->set_shader_parameter("layers", std::shared_ptr<Texture>(layers));
  mat->set_shader_parameter("layer", 1.0f);
  Color g = draw_quad(mat).get_pixel(320, 180);
  EXPECT_GT(g.g, 0.95f);
  EXPECT_LT(g.r, 0.05f);

  // Triplanar mapping takes texture coordinates from the world position: on a quad facing
  // +z, world x 0.25 is in the left (red) half of the texture and 0.75 in the right (blue).
  Image halves(2, 1);
  halves.set_pixel(0, 0, Color(1, 0, 0));
  halves.set_pixel(1, 0, Color(0, 0, 1));
  auto tri = unshaded(Color(1, 1, 1));
  tri->albedo_texture = ImageTexture::create(halves);
  tri->texture_filter = StandardMaterial3D::Filter::Nearest;
  tri->uv1_triplanar = true;
  Camera3D probe;
  probe.look_at_from_position({0, 0, 4}, {0, 0, 0});
  probe.set_viewport_size(SIZE);
  Image tri_img = draw_quad(tri);
  Color left_half = tri_img.get_pixel(int(probe.unproject_position({0.25f, 0.3f, 0}).x), 150);
  Color right_half = tri_img.get_pixel(int(probe.unproject_position({0.75f, 0.3f, 0}).x), 150);
  EXPECT_GT(left_half.r, 0.95f);
  EXPECT_GT(right_half.b, 0.95f);

  // An albedo texture multiplies the albedo colour.
  auto textured = unshaded(Color(1, 1, 1));
  textured->albedo_texture = ImageTexture::create(Image(2, 2, Color(0, 0, 1)));
  Color b = draw_quad(textured).get_pixel(320, 180);
  EXPECT_GT(b.b, 0.95f);
  EXPECT_LT(b.r, 0.05f);
}

// Largest gap of any channel between two lists of pixels.
float largest_gap(const std::vector<Color>& a, const std::vector<Color>& b) {
  float gap = 0.0f;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    gap = std::max({gap, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
  return gap;
}

// Aerial fog at its whole weight turns a far wall into the sky behind it, above the horizon and
// below, and follows the sky when it changes between frames.
TEST_F(GlFixture, AerialFogTakesTheSkyBehindAndFollowsItFromFrameToFrame) {
  SceneTree tree;
  Node* root = tree.root();
  auto env = root->make_child<WorldEnvironment>("Env")->environment;
  env->background = Environment::Background::Sky;
  env->sky.ground_bottom = Color(0.1f, 0.3f, 0.2f);
  env->fog_enabled = true;
  env->fog_density = 1.0f;  // wholly fogged at the wall's distance
  env->fog_sky_affect = 0.0f;
  env->fog_aerial_perspective = 1.0f;
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 0}, {0, 0, -1});
  cam->make_current();
  auto* wall = root->make_child<MeshInstance3D>("Wall", std::make_shared<PlaneMesh>(Vec2(400.0f), PlaneMesh::Facing::Front));
  wall->set_position({0, 0, -50});
  wall->material_override = unshaded(Color(0, 0, 0));
  // The middle column, top to bottom.
  auto column = [&](GlRenderer& gl) {
    gl.draw(root, SIZE);
    EXPECT_EQ(gl.shader_errors(), "");
    const Image img = gl.capture();
    std::vector<Color> out;
    for (int y = 4; y < SIZE.y; y += 8) out.push_back(img.get_pixel(SIZE.x / 2, y));
    return out;
  };
  GlRenderer gl;
  const std::vector<Color> fogged = column(gl);
  wall->hide();
  GlRenderer sky_only;
  const std::vector<Color> sky = column(sky_only);
  wall->show();
  EXPECT_GT(distance(sky.front(), sky.back()), 0.3f) << "the sky above, the ground's colours below";
  EXPECT_LT(largest_gap(fogged, sky), 2.5f / 255.0f);

  env->sky.sky_top = Color(0.9f, 0.3f, 0.2f);
  env->sky.ground_horizon = Color(0.2f, 0.8f, 0.3f);
  const std::vector<Color> changed = column(gl);
  GlRenderer fresh;
  EXPECT_GT(largest_gap(changed, fogged), 0.2f);
  EXPECT_LT(largest_gap(changed, column(fresh)), 1.5f / 255.0f);
}

// Glow spreads a bright spot's light as far along y as along x; without it the dark stays dark.
TEST_F(GlFixture, GlowSpreadsABrightSpotAlikeAlongBothAxes) {
  SceneTree tree;
  Node* root = tree.root();
  auto env = root->make_child<WorldEnvironment>("Env")->environment;
  env->background_color = Color(0, 0, 0);
  env->exposure = 4.0f;  // the white spot well past the glow's threshold
  env->glow_hdr_threshold = 1.0f;
  env->glow_intensity = 1.0f;
  auto spot = std::make_shared<PlaneMesh>(Vec2(0.2f, 0.2f), PlaneMesh::Facing::Front);
  root->make_child<MeshInstance3D>("Spot", spot)->material_override = unshaded(Color(1, 1, 1));
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 4}, {0, 0, 0});
  cam->make_current();
  // Beside the spot, as far from its centre as its edge is and again as far, on each side.
  auto around = [&](bool glow) {
    env->glow_enabled = glow;
    GlRenderer gl;
    gl.draw(root, SIZE);
    EXPECT_EQ(gl.shader_errors(), "");
    const Image img = gl.capture();
    const Vec2 c = cam->unproject_position({0, 0, 0});
    const float d = 2.0f * (cam->unproject_position({0.1f, 0, 0}).x - c.x);
    EXPECT_GT(lum(img.get_pixel(int(c.x), int(c.y))), 0.95f) << "the spot itself";
    return std::vector<float>{lum(sample(img, c + Vec2(d, 0))), lum(sample(img, c - Vec2(d, 0))),
                              lum(sample(img, c + Vec2(0, d))), lum(sample(img, c - Vec2(0, d)))};
  };
  for (float dark : around(false)) EXPECT_LT(dark, 0.01f);
  const std::vector<float> lit = around(true);
  const auto [least, most] = std::minmax_element(lit.begin(), lit.end());
  EXPECT_GT(*least, 0.1f);
  EXPECT_LT(*most - *least, 0.15f * *most) << lit[0] << " " << lit[1] << " " << lit[2] << " " << lit[3];
}

TEST_F(GlFixture, MaterialsSharingAShaderKeepTheirOwnParameters) {
  auto shader = std::make_shared<Shader>(
      "uniform vec4 tint = vec4(0.0, 1.0, 0.0, 1.0);\nvoid fragment() { ALBEDO = tint.rgb; }\n");
  shader->unshaded = true;
  auto red = std::make_shared<ShaderMaterial>(shader);
  red->set_shader_parameter("tint", Color(1, 0, 0));
  auto plain = std::make_shared<ShaderMaterial>(shader);

  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto quad = std::make_shared<PlaneMesh>(Vec2(20.0f, 20.0f), PlaneMesh::Facing::Front);
  auto* node = root->make_child<MeshInstance3D>("Quad", quad);
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 4}, {0, 0, 0});
  cam->make_current();
  GlRenderer r;
  auto centre = [&](const std::shared_ptr<Material>& m) {
    node->material_override = m;
    r.draw(root, SIZE);
    return r.capture().get_pixel(320, 180);
  };
  Color first = centre(red);
  EXPECT_GT(first.r, 0.95f);
  EXPECT_LT(first.g, 0.05f);
  // The second material never set the tint: it keeps the shader's initialiser.
  Color second = centre(plain);
  EXPECT_LT(second.r, 0.05f);
  EXPECT_GT(second.g, 0.95f);
  EXPECT_GT(centre(red).r, 0.95f);
  EXPECT_EQ(r.shader_errors(), "");
}

TEST_F(GlFixture, LayeredTextureWithoutLayersDrawsBlack) {
  auto shader = std::make_shared<Shader>(
      "uniform sampler2DArray layers;\n"
      "void fragment() { ALBEDO = vec3(0.0, 0.5, 0.0) + texture(layers, vec3(UV, 0.0)).rgb; }\n");
  shader->unshaded = true;
  auto mat = std::make_shared<ShaderMaterial>(shader);
  mat->set_shader_parameter("layers", std::shared_ptr<Texture>(std::make_shared<Texture2DArray>()));
  Color c = draw_quad(mat).get_pixel(320, 180);
  EXPECT_LT(c.r, 0.05f);
  EXPECT_NEAR(c.g, 0.735f, 0.02f);  // 0.5 linear in sRGB
}

TEST_F(GlFixture, CameraFacingMaterialsOfFixedSize) {
  // Width in pixels of what a small white square turned edge-on draws along the middle row.
  auto width = [](bool billboard, bool fixed_size, float distance) {
    SceneTree tree;
    Node* root = tree.root();
    root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
    auto mat = unshaded(Color(1, 1, 1));
    mat->billboard = billboard;
    mat->fixed_size = fixed_size;
    auto quad = std::make_shared<PlaneMesh>(Vec2(0.2f, 0.2f), PlaneMesh::Facing::Front);
    auto* node = root->make_child<MeshInstance3D>("Bar", quad);
    node->material_override = mat;
    node->set_rotation({0, glm::radians(80.0f), 0});
    node->set_position({0, 0, 4.0f - distance});
    Image img = draw_from_front(root);
    int n = 0;
    for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, 180).luminance() > 0.5f;
    return n;
  };
  EXPECT_LT(width(false, false, 1.0f), 12);  // nearly edge-on
  // Facing the camera at one unit: 0.2 of the 2 tan(37.5 deg) the screen height spans.
  int at_one = width(true, false, 1.0f);
  EXPECT_NEAR(at_one, 0.2f / (2.0f * std::tan(glm::radians(37.5f))) * float(SIZE.y), 3.0f);
  EXPECT_NEAR(width(true, false, 4.0f), at_one / 4.0f, 2.0f);
  EXPECT_NEAR(width(true, true, 4.0f), at_one, 2.0f);
  EXPECT_NEAR(width(true, true, 8.0f), at_one, 2.0f);
}

// Two overlapping labels of one priority over a light background: drawn whole, the near
// label's black outline covers the far label's red text; with outlines split off below the
// texts, the red shows through and the outlines are still drawn.
TEST_F(GlFixture, SplitOutlinesLieUnderEveryTextOfTheirLabels) {
  struct Contagem {
    int vermelho = 0, escuro = 0;
  };
  auto desenhar = [](std::optional<int> contorno) {
    SceneTree tree;
    Node* root = tree.root();
    root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0.9f, 0.9f, 0.9f);
    auto rotulo = [&](const char* nome, Vec3 pos, Color cor) {
      auto* l = root->make_child<Label3D>(nome, "OOOO");
      l->set_position(pos);
      l->modulate = cor;
      l->fixed_size = true;
      l->no_depth_test = true;
      l->pixel_size = 0.004f;
      l->font_size = 48;
      l->outline_size = 14;
      l->render_priority = 7;
      l->outline_render_priority = contorno;
    };
    rotulo("Longe", {0, 0, -1}, Color(1, 0, 0));
    rotulo("Perto", {0.12f, -0.05f, 1}, Color(0, 1, 0));
    const Image img = draw_from_front(root);
    Contagem c;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const Color p = img.get_pixel(x, y);
        c.vermelho += p.r > 0.5f && p.g < 0.3f && p.b < 0.3f;
        c.escuro += p.luminance() < 0.1f;
      }
    return c;
  };
  const Contagem inteiro = desenhar(std::nullopt), separado = desenhar(6);
  EXPECT_GT(separado.vermelho, inteiro.vermelho + 200);
  EXPECT_GT(separado.escuro, 1000);
  EXPECT_GT(inteiro.escuro, 1000);
}

namespace {

// Hue in degrees of a saturated colour.
float hue_of(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  const float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2.0f : (c.r - c.g) / d + 4.0f;
  return std::fmod(h * 60.0f + 360.0f, 360.0f);
}

Color from_hue(float degrees) {
  const float h = degrees / 60.0f, x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
  const int sector = int(h) % 6;
  const Vec3 rgb = sector == 0 ? Vec3(1, x, 0) : sector == 1 ? Vec3(x, 1, 0) : sector == 2 ? Vec3(0, 1, x)
                   : sector == 3 ? Vec3(0, x, 1) : sector == 4 ? Vec3(x, 0, 1) : Vec3(1, 0, x);
  return {rgb.x, rgb.y, rgb.z, 1.0f};
}

// The strongly coloured pixels within a few pixels of a point and the hue of the brightest one.
struct Tinta {
  int pixels = 0;
  float hue = -1.0f;
};

Tinta tinta_em(const Image& img, Vec2 at) {
  Tinta t;
  float brightest = 0.0f;
  for (int y = int(at.y) - 12; y <= int(at.y) + 12; ++y)
    for (int x = int(at.x) - 24; x <= int(at.x) + 24; ++x) {
      const Color c = img.get_pixel(x, y);
      const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      if (hi < 0.3f || hi - lo < 0.5f * hi) continue;
      ++t.pixels;
      if (hi > brightest) brightest = hi, t.hue = hue_of(c);
    }
  return t;
}

float hue_gap(float a, float b) {
  const float d = std::abs(a - b);
  return std::min(d, 360.0f - d);
}

}  // namespace

// Every label of a frame is drawn from one store of pictures: each still shows its own picture
// at its own anchor, a depth-tested label behind a wall stays hidden while one drawn over
// everything shows through it, a label whose picture changes shows the new one, and a frame with
// more and bigger pictures than the store first holds draws them all.
TEST_F(GlFixture, LabelsDrawnTogetherShowEachItsOwnPictureAtItsPlace) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto wall = root->make_child<MeshInstance3D>("Parede", std::make_shared<PlaneMesh>(Vec2(3.0f, 4.0f), PlaneMesh::Facing::Front));
  wall->set_position({1.5f, 0, -0.5f});
  wall->material_override = unshaded(Color(0.5f, 0.5f, 0.5f));
  struct Caso {
    const char* nome;
    Vec3 pos;
    float hue;
    bool sobre_tudo, visto;
  };
  const Caso casos[] = {
      {"Frente", {1.0f, 0.6f, 0.0f}, 120.0f, false, true},
      {"Atras", {1.0f, -0.6f, -1.0f}, 240.0f, false, false},
      {"SobreTudo", {2.5f, -0.6f, -1.0f}, 0.0f, true, true},
      {"Livre", {-1.5f, 0.0f, -1.0f}, 300.0f, false, true},
  };
  std::vector<Label3D*> labels;
  auto rotulo = [&](const std::string& nome, Vec3 pos, float hue, int font, float pixel) {
    auto* l = root->make_child<Label3D>(nome, "MMM");
    l->set_position(pos);
    l->modulate = from_hue(hue);
    l->fixed_size = true;
    l->font_size = font;
    l->pixel_size = pixel;
    l->outline_size = 0;
    labels.push_back(l);
    return l;
  };
  for (const Caso& c : casos) rotulo(c.nome, c.pos, c.hue, 48, 0.002f)->no_depth_test = c.sobre_tudo;
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 4}, {0, 0, 0});
  cam->make_current();
  GlRenderer r;
  auto check = [&](const Image& img, Label3D* l, float hue, bool visto) {
    const Tinta t = tinta_em(img, cam->unproject_position(l->position()));
    if (!visto) {
      EXPECT_EQ(t.pixels, 0) << l->name();
      return;
    }
    EXPECT_GT(t.pixels, 40) << l->name();
    EXPECT_LT(hue_gap(t.hue, hue), 6.0f) << l->name() << " hue " << t.hue;
  };
  r.draw(root, SIZE);
  Image img = r.capture();
  for (size_t i = 0; i < std::size(casos); ++i) check(img, labels[i], casos[i].hue, casos[i].visto);

  // The same text in a new colour: the same size of picture, drawn anew.
  labels[0]->modulate = from_hue(60.0f);
  r.draw(root, SIZE);
  check(r.capture(), labels[0], 60.0f, true);

  // Thirty big pictures, far more than a first store of them holds, each in a hue of its own.
  for (Label3D* l : labels) l->queue_free();
  tree.process_frame(0.0);
  labels.clear();
  for (int i = 0; i < 30; ++i)
    rotulo("Grande" + std::to_string(i), {-2.5f + float(i % 6), 1.3f - 0.65f * float(i / 6), 0.0f}, 12.0f * float(i),
           200, 0.00025f);
  r.draw(root, SIZE);
  img = r.capture();
  for (int i = 0; i < 30; ++i) check(img, labels[size_t(i)], 12.0f * float(i), true);
  EXPECT_EQ(r.shader_errors(), "");
}

namespace {

// A lit sphere under a sun shining straight down, seen from +z, drawn with a custom fragment body.
Image draw_lit_sphere(const std::string& fragment) {
  SceneTree tree;
  Node* root = tree.root();
  auto env = root->make_child<WorldEnvironment>("Env")->environment;
  env->background_color = Color(0, 0, 0);
  env->ambient_energy = 0.0f;
  root->make_child<DirectionalLight3D>("Sun")->set_rotation({glm::radians(-90.0f), 0, 0});
  auto shader = std::make_shared<Shader>("void fragment() {\n  ALBEDO = vec3(0.5);\n  ROUGHNESS = 0.4;\n" + fragment + "}\n");
  auto ball = root->make_child<MeshInstance3D>("Ball", std::make_shared<SphereMesh>(1.0f, 48, 24));
  ball->material_override = std::make_shared<ShaderMaterial>(shader);
  return draw_from_front(root);
}

}  // namespace

TEST_F(GlFixture, PixelsAFrontSurfaceDropsShowWhatLiesBehindIt) {
  // A white quad in front of a red wall, drawn nearest first: where the front surface drops
  // its pixels, the wall must show, not a hole of background.
  auto scissor = unshaded(Color(1, 1, 1, 0.3f));
  scissor->transparency = StandardMaterial3D::Transparency::AlphaScissor;
  auto near_fade = unshaded(Color(1, 1, 1));
  near_fade->distance_fade = StandardMaterial3D::DistanceFade::PixelDither;
  near_fade->distance_fade_min = 5.0f;
  near_fade->distance_fade_max = 6.0f;
  auto columns = std::make_shared<Shader>(
      "void fragment() { if (mod(floor(FRAGCOORD.x), 2.0) > 0.5) discard; ALBEDO = vec3(1.0); }\n");
  columns->unshaded = true;
  const struct { const char* name; std::shared_ptr<Material> front; float red_share; } cases[] = {
      {"alpha cut away", scissor, 1.0f},
      {"faded out up close", near_fade, 1.0f},
      {"own shader drops every other column", std::make_shared<ShaderMaterial>(columns), 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneTree tree;
    Node* root = tree.root();
    root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
    auto big = std::make_shared<PlaneMesh>(Vec2(20.0f, 20.0f), PlaneMesh::Facing::Front);
    auto* wall = root->make_child<MeshInstance3D>("Wall", big);
    wall->material_override = unshaded(Color(1, 0, 0));
    wall->set_position({0, 0, -2.0f});
    auto* front = root->make_child<MeshInstance3D>("Front", big);
    front->material_override = c.front;
    Image img = draw_from_front(root);
    int red = 0, holes = 0;
    for (int y = 164; y < 196; ++y)
      for (int x = 304; x < 336; ++x) {
        Color p = img.get_pixel(x, y);
        red += p.r > 0.9f && p.g < 0.1f;
        holes += p.luminance() < 0.02f;
      }
    EXPECT_NEAR(float(red) / 1024.0f, c.red_share, 0.05f);
    EXPECT_EQ(holes, 0);
  }
}

TEST_F(GlFixture, CustomShadersWriteSpecularAndRim) {
  Camera3D probe;
  probe.look_at_from_position({0, 0, 4}, {0, 0, 0});
  probe.set_viewport_size(SIZE);
  // The half vector of a sun from above and an eye in front points up and forward.
  Vec2 highlight = probe.unproject_position({0, 0.69f, 0.69f});
  Vec2 top_edge = probe.unproject_position({0, 0.97f, 0.2f});
  Vec2 centre = probe.unproject_position({0, 0.3f, 0.95f});

  Image plain = draw_lit_sphere("  SPECULAR = 0.0;\n");
  Image shiny = draw_lit_sphere("  SPECULAR = 1.0;\n");
  EXPECT_GT(lum(sample(shiny, highlight)), lum(sample(plain, highlight)) + 0.1f);

  // Rim light brightens where the surface turns away from the eye, not where it faces it.
  Image rim = draw_lit_sphere("  SPECULAR = 0.0;\n  RIM = 1.0;\n  RIM_TINT = 0.0;\n");
  EXPECT_GT(lum(sample(rim, top_edge, 1)), lum(sample(plain, top_edge, 1)) + 0.1f);
  EXPECT_NEAR(lum(sample(rim, centre)), lum(sample(plain, centre)), 0.03f);
}

namespace {

OmniLight3D* add_torch(Node* root, const Vec3& at, float range) {
  auto* torch = root->make_child<OmniLight3D>("Torch");
  torch->set_position(at);
  torch->range = range;
  torch->energy = 2.0f;
  return torch;
}

Camera3D* add_camera(Node* root, const Vec3& from) {
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position(from, {0, 0, 0});
  cam->make_current();
  return cam;
}

}  // namespace

TEST_F(GlFixture, OmniLightCastsShadowsWhenAsked) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto ground = std::make_shared<PlaneMesh>(Vec2(20.0f, 20.0f));
  ground->set_material(flat(Color(1, 1, 1)));
  root->make_child<MeshInstance3D>("Ground", ground);
  auto* block = root->make_child<MeshInstance3D>("Block", std::make_shared<BoxMesh>(Vec3(1, 0.2f, 1)));
  block->set_position({0, 1.5f, 0});
  block->material_override = flat(Color(0.2f, 0.2f, 0.2f));
  OmniLight3D* torch = add_torch(root, {0, 3, 0}, 8.0f);
  Camera3D* cam = add_camera(root, {0, 6, 7});

  GlRenderer r;
  auto under_and_beside = [&] {
    r.draw(root, SIZE);
    EXPECT_EQ(r.shader_errors(), "");
    Image img = r.capture();
    // The block hides the ground below it from the camera too: look just in front of it.
    return std::make_pair(lum(sample(img, cam->unproject_position({0, 0, 1.0f}))),
                          lum(sample(img, cam->unproject_position({2.2f, 0, 1.0f}))));
  };
  auto [under_lit, beside_lit] = under_and_beside();
  torch->shadow_enabled = true;
  auto [under_dark, beside_still] = under_and_beside();
  EXPECT_LT(under_dark, 0.5f * under_lit);
  EXPECT_NEAR(beside_still, beside_lit, 0.03f);
  EXPECT_GT(r.stats().shadow_draw_calls, 0);
}

// Two suns and three omni lights, the last of them shadowed by a wall: at every point each light
// adds its own share once, and the shadow takes only the shadowed light's share. The ground
// lights itself through a light function of its own that gives the radiance alone.
TEST_F(GlFixture, EveryLightAddsItsShareOnceAndOnlyTheShadowedOneIsShadowed) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto shader = std::make_shared<Shader>(
      "#define LIGHT_FUNCTION radiance_only\n"
      "vec3 radiance_only(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 albedo, float rough, float metal) {\n"
      "  return radiance * albedo;\n"
      "}\n"
      "void fragment() { ALBEDO = lights(NORMAL, vec3(0.08), 1.0, 0.0); }\n");
  shader->unshaded = true;
  auto ground = std::make_shared<PlaneMesh>(Vec2(20.0f, 20.0f));
  ground->set_material(std::make_shared<ShaderMaterial>(shader));
  root->make_child<MeshInstance3D>("Ground", ground);
  auto* wall = root->make_child<MeshInstance3D>("Wall", std::make_shared<BoxMesh>(Vec3(0.2f, 4, 1)));
  wall->set_position({2.5f, 2, 0});
  wall->material_override = flat(Color(0.2f, 0.2f, 0.2f));
  std::vector<Node3D*> lights;
  for (Color c : {Color(1, 0, 0), Color(0, 1, 0)}) {
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->set_rotation({glm::radians(-70.0f), glm::radians(30.0f), 0.0f});
    sun->color = c;
    lights.push_back(sun);
  }
  const struct { Vec3 at; Color color; float energy; bool shadow; } omnis[] = {
      {{-2, 2, 0}, Color(0, 0, 1), 3.0f, false},
      {{0, 2, 2}, Color(1, 1, 1), 1.0f, false},
      {{4, 2, 0}, Color(1, 1, 1), 2.0f, true}};
  for (const auto& o : omnis) {
    auto* omni = root->make_child<OmniLight3D>("Omni");
    omni->set_position(o.at);
    omni->color = o.color;
    omni->energy = o.energy;
    omni->range = 8.0f;
    omni->shadow_enabled = o.shadow;
    lights.push_back(omni);
  }
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 6, 7}, {0, 0, 0});
  cam->make_current();

  const Vec3 open{1.5f, 0, 2.5f}, behind_wall{1.5f, 0, 0};
  GlRenderer r;
  auto linear_at = [&](const std::vector<bool>& shown) {
    for (size_t i = 0; i < lights.size(); ++i) lights[i]->set_visible(shown[i]);
    r.draw(root, SIZE);
    EXPECT_EQ(r.shader_errors(), "");
    Image img = r.capture();
    return std::make_pair(sample(img, cam->unproject_position(open)).srgb_to_linear(),
                          sample(img, cam->unproject_position(behind_wall)).srgb_to_linear());
  };
  auto [all_open, all_behind] = linear_at(std::vector<bool>(lights.size(), true));
  Color sum_open(0, 0, 0), sum_behind(0, 0, 0);
  for (size_t i = 0; i < lights.size(); ++i) {
    std::vector<bool> shown(lights.size(), false);
    shown[i] = true;
    auto [one_open, one_behind] = linear_at(shown);
    EXPECT_GT(one_open.r + one_open.g + one_open.b, 0.04f) << "light " << i;
    if (i + 1 == lights.size()) {
      EXPECT_LT(one_behind.r + one_behind.g + one_behind.b, 0.01f);
    }
    sum_open = {sum_open.r + one_open.r, sum_open.g + one_open.g, sum_open.b + one_open.b, 1};
    sum_behind = {sum_behind.r + one_behind.r, sum_behind.g + one_behind.g, sum_behind.b + one_behind.b, 1};
  }
  EXPECT_LT(distance(all_open, sum_open), 0.015f) << all_open.r << " " << all_open.g << " " << all_open.b;
  EXPECT_LT(distance(all_behind, sum_behind), 0.015f) << all_behind.r << " " << all_behind.g << " " << all_behind.b;
}

// Surfaces no omni light reaches are drawn without the omni lights' code: a light that reaches
// only the end of a long surface, far from its middle, still lights that end.
TEST_F(GlFixture, AnOmniLightLightsWhateverItsRangeReachesOfASurface) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto strip = std::make_shared<PlaneMesh>(Vec2(24.0f, 2.0f));
  strip->set_material(flat(Color(1, 1, 1)));
  root->make_child<MeshInstance3D>("Strip", strip)->set_position({12, 0, 0});
  OmniLight3D* torch = add_torch(root, {-2, 1, 0}, 4.0f);
  Camera3D* cam = add_camera(root, {0, 5, 6});

  GlRenderer r;
  auto end_lit = [&](bool on) {
    torch->set_visible(on);
    r.draw(root, SIZE);
    EXPECT_EQ(r.shader_errors(), "");
    return lum(sample(r.capture(), cam->unproject_position({0.5f, 0, 0})));
  };
  const float dark = end_lit(false);
  EXPECT_GT(end_lit(true), dark + 0.1f) << "the light reaches the strip's end only";
}

// The software renderer fetches every attribute a vertex program reads for every vertex, even
// behind a branch never taken, so only skinned draws may read the joints and bone palette.
TEST_F(GlFixture, OnlySkinnedProgramsReadJoints) {
  const std::string sway = "void vertex() { VERTEX.x += 0.1; }\n";
  const struct {
    uint32_t features;
    std::string user;
    bool skinned;
  } cases[] = {
      {0u, "", false},
      {glsl::DEPTH_ONLY, "", false},
      {glsl::USER_SHADER, sway, false},
      {glsl::SKINNED, "", true},
      {glsl::SKINNED | glsl::DEPTH_ONLY, "", true},
      {glsl::SKINNED | glsl::USER_SHADER, sway, true},
  };
  for (const auto& c : cases) {
    GlProgram p(glsl::surface_vertex(c.features, c.user), glsl::surface_fragment(c.features, c.user));
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p.location("u_bone_count") >= 0, c.skinned) << "features " << c.features;
  }
}

// Each program costs the software renderer a compile at its first draw, so depth-only draws
// share the plain depth program unless their shader moves vertices or drops pixels.
TEST_F(GlFixture, DepthDrawsShareOneProgramUnlessTheyMoveOrDropPixels) {
  SmallScene s;
  GlRenderer gl;
  gl.draw(s.tree.root(), SIZE);
  const size_t before = gl.program_count();

  auto box = [&](Vec3 at, std::shared_ptr<Material> m) {
    auto* n = s.tree.root()->make_child<MeshInstance3D>("Box", std::make_shared<BoxMesh>(Vec3(1.0f)));
    n->set_position(at);
    n->material_override = std::move(m);
  };
  auto tri = std::make_shared<StandardMaterial3D>();
  tri->albedo_texture = ImageTexture::create(Image(2, 2, Color(0.5f, 0.4f, 0.3f)));
  tri->uv1_triplanar = true;
  box({-2, 0.5f, 3}, tri);
  box({0, 0.5f, 3}, std::make_shared<ShaderMaterial>(
                        std::make_shared<Shader>("void fragment() { ALBEDO = vec3(0.9, 0.6, 0.1); }\n")));
  box({2, 0.5f, 3}, std::make_shared<ShaderMaterial>(std::make_shared<Shader>(
                        "void fragment() { if (fract(WORLD_POSITION.x * 4.0) < 0.5) discard; ALBEDO = vec3(0.2); }\n")));
  gl.draw(s.tree.root(), SIZE);
  EXPECT_TRUE(gl.shader_errors().empty()) << gl.shader_errors();
  // Three shaded programs and the depth program of the shader that discards.
  EXPECT_EQ(gl.program_count() - before, 4u);
}

namespace {

// A sunlit patch of ground slabs that touch, with a step up, a single raised slab and a gap,
// drawn either as one multi-instance node or slab by slab.
struct Slabs {
  SceneTree tree;
  std::shared_ptr<MultiMesh> mm = std::make_shared<MultiMesh>();
  std::vector<MeshInstance3D*> single;

  explicit Slabs(bool one_node) {
    Node* root = tree.root();
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->set_rotation({glm::radians(-40.0f), glm::radians(60.0f), 0});
    sun->shadow_enabled = true;
    auto slab = std::make_shared<BoxMesh>(Vec3(1.0f, 0.22f, 1.0f));
    slab->set_material(flat(Color(0.7f, 0.6f, 0.4f)));
    std::vector<Vec3> at;
    for (int z = 0; z < 12; ++z)
      for (int x = 0; x < 12; ++x)
        if (!(x == 3 && z == 8)) at.push_back({float(x) - 6.0f, x >= 8 ? 0.22f : 0.0f, float(z) - 6.0f});
    mm->set_mesh(slab);
    mm->set_instance_count(at.size());
    for (size_t i = 0; i < at.size(); ++i) {
      mm->set_instance_transform(i, Transform3D(glm::mat3(1.0f), at[i]));
      if (one_node) continue;
      single.push_back(root->make_child<MeshInstance3D>("Slab", slab));
      single.back()->set_position(at[i]);
    }
    if (one_node) root->make_child<MultiMeshInstance3D>("Ground", mm);
    auto* cam = root->make_child<Camera3D>("Cam");
    cam->look_at_from_position({-7, 5, 9}, {0, 0, 0});
    cam->make_current();
  }
  // Lifts one slab, in both forms.
  void lift(size_t i, float y) {
    Transform3D t = mm->instance_transform(i);
    t.origin.y = y;
    mm->set_instance_transform(i, t);
    if (!single.empty()) single[i]->set_position(t.origin);
  }
};

}  // namespace

// Slabs that share a face are drawn without the faces nobody can see, and the picture stays the
// one the slabs give drawn one by one, while a slab moves and once it has settled.
TEST_F(GlFixture, TouchingSlabsOfOneNodeLookAsTheSlabsDrawnOneByOne) {
  Slabs set(true), apart(false);
  GlRenderer a, b;
  auto same_picture = [&](const char* when) {
    a.draw(set.tree.root(), SIZE);
    b.draw(apart.tree.root(), SIZE);
    EXPECT_LT(pixels_apart(a.capture(), b.capture(), 8), SIZE.x * SIZE.y / 2000) << when;
  };
  same_picture("at first");
  EXPECT_EQ(a.stats().primitives, b.stats().primitives);
  EXPECT_LT(a.stats().submitted_primitives, b.stats().submitted_primitives * 2 / 3);
  EXPECT_EQ(b.stats().submitted_primitives, b.stats().primitives);
  for (int frame = 0; frame < 3; ++frame) {
    set.lift(20, 0.3f * float(frame + 1));
    apart.lift(20, 0.3f * float(frame + 1));
    same_picture("while a slab rises");
  }
  const int64_t changing = a.stats().submitted_primitives;
  EXPECT_EQ(changing, b.stats().submitted_primitives);  // a changing set is drawn as it is
  for (int frame = 0; frame < 64; ++frame) a.draw(set.tree.root(), SIZE);
  same_picture("after it settled");
  GlRenderer fresh;
  fresh.draw(set.tree.root(), SIZE);
  EXPECT_EQ(a.stats().submitted_primitives, fresh.stats().submitted_primitives);
  EXPECT_LT(a.stats().submitted_primitives, changing * 2 / 3);
}

namespace {

// 240 sunlit pieces, boxes and balls in a field 70 m wide, as one merged surface (drawn by
// clusters) or one node each (too small for clusters), under a node that may mirror them.
struct Pieces {
  SceneTree tree;
  Camera3D* cam;
  std::shared_ptr<ArrayMesh> mesh;  // the merged one

  Pieces(bool merged, const Vec3& scale, std::shared_ptr<Material> mat = flat(Color(0.6f, 0.5f, 0.4f))) {
    Node* root = tree.root();
    auto* sun = root->make_child<DirectionalLight3D>("Sun");
    sun->set_rotation({glm::radians(-50.0f), glm::radians(30.0f), 0});
    sun->shadow_enabled = true;
    auto* group = root->make_child<Node3D>("Group");
    group->set_scale(scale);
    const auto box = std::make_shared<BoxMesh>(Vec3(1.0f, 2.0f, 0.5f));
    const auto ball = std::make_shared<SphereMesh>(0.6f, 12, 6);
    SurfaceTool st;
    st.begin();
    for (int i = 0; i < 240; ++i) {
      const Transform3D xf(Transform3D::basis_from_euler({0.0f, 0.37f * float(i % 4), 0.0f}),
                           Vec3(float(i % 24) * 3.0f - 10.0f, 1.0f, float(i / 24) * -3.0f));
      const std::shared_ptr<Mesh> piece = i % 3 ? std::shared_ptr<Mesh>(box) : std::shared_ptr<Mesh>(ball);
      if (merged) {
        st.append_from(*piece, 0, xf);
        continue;
      }
      auto* n = group->make_child<MeshInstance3D>("Piece", piece);
      n->set_transform(xf);
      n->material_override = mat;
    }
    if (merged) mesh = st.commit(nullptr, mat);
    if (merged) group->make_child<MeshInstance3D>("Merged", mesh);
    cam = root->make_child<Camera3D>("Cam");
    cam->look_at_from_position({-4, 6, 9}, {4, 0, -6});  // the right-hand pieces leave the view
    cam->make_current();
  }
};

}  // namespace

// A big surface drawn by clusters leaves out what faces away or lies outside the view, and looks
// as its pieces drawn one by one, mirrored or not.
TEST_F(GlFixture, ABigSurfaceDrawnByClustersLooksAsItsPiecesDrawnOneByOne) {
  for (const Vec3& scale : {Vec3(1.0f), Vec3(-1.0f, 1.0f, 1.0f)}) {
    Pieces merged(true, scale), apart(false, scale);
    GlRenderer a, b;
    a.draw(merged.tree.root(), SIZE);
    b.draw(apart.tree.root(), SIZE);
    EXPECT_LT(pixels_apart(a.capture(), b.capture(), 8), SIZE.x * SIZE.y / 2000) << "scale x " << scale.x;
    // Mirrored, only what lies outside the view is left out.
    EXPECT_LT(a.stats().submitted_primitives, a.stats().primitives * (scale.x > 0 ? 2 : 3) / (scale.x > 0 ? 3 : 4))
        << "scale x " << scale.x;
  }
}

// On the clusters of a big surface square to an axis, a triplanar texture is taken from that
// axis's projection alone: the surface looks as its pieces drawn one by one, whose faces square
// to an axis and turned ones blend all three projections.
TEST_F(GlFixture, ATriplanarTextureOnClustersSquareToAnAxisLooksAsOnThePieces) {
  Image stripes(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      stripes.set_pixel(x, y, Color(float(x) / 15.0f, float(y) / 15.0f, float((x * 7 + y * 3) % 16) / 15.0f));
  stripes.generate_mipmaps();
  auto tri = std::make_shared<StandardMaterial3D>();
  tri->albedo_texture = ImageTexture::create(std::move(stripes));
  tri->texture_filter = StandardMaterial3D::Filter::LinearMipmap;
  tri->uv1_triplanar = true;
  tri->uv1_scale = Vec3(0.45f);
  Pieces merged(true, Vec3(1.0f), tri), apart(false, Vec3(1.0f), tri);
  GlRenderer a, b;
  a.draw(merged.tree.root(), SIZE);
  b.draw(apart.tree.root(), SIZE);
  EXPECT_LT(pixels_apart(a.capture(), b.capture(), 8), SIZE.x * SIZE.y / 2000);
  EXPECT_LT(a.stats().submitted_primitives, a.stats().primitives) << "drawn by clusters";
}

// A big surface that changes at every frame is drawn as it is, not clustered anew each time,
// and goes back to its clusters once it has stayed the same a while.
TEST_F(GlFixture, ABigSurfaceThatKeepsChangingIsDrawnAsItIsUntilItSettles) {
  Pieces merged(true, Vec3(1.0f)), apart(false, Vec3(1.0f));
  GlRenderer a, b;
  b.draw(apart.tree.root(), SIZE);
  a.draw(merged.tree.root(), SIZE);
  const int64_t clustered = a.stats().submitted_primitives;
  for (int frame = 0; frame < 3; ++frame) {
    merged.mesh->surface_set_arrays(0, merged.mesh->surface_arrays(0));
    a.draw(merged.tree.root(), SIZE);
  }
  EXPECT_EQ(a.stats().submitted_primitives, a.stats().primitives);
  EXPECT_LT(pixels_apart(a.capture(), b.capture(), 8), SIZE.x * SIZE.y / 2000);
  for (int frame = 0; frame < 64; ++frame) a.draw(merged.tree.root(), SIZE);
  EXPECT_EQ(a.stats().submitted_primitives, clustered);
}

// The back end's own count of what it holds in video memory: the frame's targets first, then
// each texture with its whole mipmap chain and each mesh's stores; the null back end holds none.
TEST_F(GlFixture, VideoMemoryCountsTargetsTexturesAndMeshStores) {
  SceneTree tree;
  Node* root = tree.root();
  root->make_child<WorldEnvironment>("Env")->environment->background_color = Color(0, 0, 0);
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 4}, {0, 0, 0});
  cam->make_current();
  auto quad = std::make_shared<PlaneMesh>(Vec2(2.0f, 2.0f), PlaneMesh::Facing::Front);
  auto* a = root->make_child<MeshInstance3D>("A", quad);
  a->material_override = unshaded(Color(1, 0, 0));
  GlRenderer gl;
  NullRenderer null;
  EXPECT_EQ(gl.video_memory_bytes(), 0);
  gl.draw(root, SIZE);
  null.draw(root, SIZE);
  EXPECT_EQ(null.video_memory_bytes(), 0);
  // The float scene target with its depth, at least; the 8-bit picture once one is captured.
  const int64_t pixels = int64_t(SIZE.x) * SIZE.y;
  const int64_t drawn = gl.video_memory_bytes();
  EXPECT_GE(drawn, pixels * (8 + 4));
  gl.capture();
  const int64_t solo = gl.video_memory_bytes();
  EXPECT_EQ(solo - drawn, pixels * 4);
  // The same mesh again with a 256 x 256 texture: only the texture and its chain are new.
  auto textured = unshaded(Color(1, 1, 1));
  textured->albedo_texture = ImageTexture::create(Image(256, 256, Color(0, 1, 0)));
  auto* b = root->make_child<MeshInstance3D>("B", quad);
  b->material_override = textured;
  b->set_position({0.5f, 0, 0});
  gl.draw(root, SIZE);
  int64_t cadeia = 0;
  for (int s = 256; s >= 1; s /= 2) cadeia += int64_t(s) * s * 4;
  EXPECT_EQ(gl.video_memory_bytes() - solo, cadeia);
  // Another mesh adds its vertex and index stores.
  root->make_child<MeshInstance3D>("C", std::make_shared<BoxMesh>())->material_override = unshaded(Color(0, 0, 1));
  const int64_t com_textura = gl.video_memory_bytes();
  gl.draw(root, SIZE);
  EXPECT_GT(gl.video_memory_bytes(), com_textura);
}

namespace {

// A shadowed sun shining down at a slant on a wide green ground.
void sunlit_ground(Node* root) {
  auto* sun = root->make_child<DirectionalLight3D>("Sun");
  sun->set_rotation({glm::radians(-50.0f), glm::radians(30.0f), 0});
  sun->shadow_enabled = true;
  root->make_child<MeshInstance3D>("Ground", std::make_shared<PlaneMesh>(Vec2(200.0f)))
      ->material_override = flat(Color(0.3f, 0.55f, 0.25f));
}

// Vertex code that leaves every vertex in place, yet keeps a surface from counting as still.
std::shared_ptr<ShaderMaterial> in_place() {
  return std::make_shared<ShaderMaterial>(std::make_shared<Shader>(
      "void vertex() { VERTEX.y += 0.0 * TIME; }\nvoid fragment() { ALBEDO = vec3(0.2, 0.3, 0.7); }\n"));
}

void look_from(Node* root, Vec3 from, Vec3 to) {
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->fov = 60.0f;
  cam->look_at_from_position(from, to);
  cam->make_current();
}

}  // namespace

// Balls from near to far, as single nodes and as the instances of one node whose vertex code
// keeps it from being baked, under a shadowed sun: those far off are drawn, and cast their
// shadows, at coarser levels, and the picture stays that of every ball drawn whole.
TEST_F(GlFixture, FarSurfacesDrawnAtCoarserLevelsLookAsDrawnWhole) {
  SceneTree tree;
  Node* root = tree.root();
  sunlit_ground(root);
  const auto ball = std::make_shared<SphereMesh>(0.5f, 32, 16);
  ball->set_material(flat(Color(0.7f, 0.3f, 0.2f)));
  auto field = std::make_shared<MultiMesh>();
  field->set_mesh(ball);
  field->set_instance_count(60);
  for (int i = 0; i < 60; ++i) {
    const float depth = 4.0f + 1.4f * float(i);
    auto* n = root->make_child<MeshInstance3D>("Ball", ball);
    n->set_position({-2.0f - 0.05f * depth, 0.5f, -depth});
    field->set_instance_transform(size_t(i), Transform3D(glm::mat3(1.0f), Vec3(2.0f + 0.05f * depth, 0.5f, -depth)));
  }
  root->make_child<MultiMeshInstance3D>("Field", field)->material_override = in_place();
  look_from(root, {0.0f, 2.0f, 3.0f}, {0.0f, 0.5f, -30.0f});
  GlRenderer coarse, whole;
  whole.lod_pixel_error = 0.0f;
  for (int frame = 0; frame < 2; ++frame) {
    coarse.draw(root, SIZE);
    whole.draw(root, SIZE);
  }
  EXPECT_EQ(coarse.stats().primitives, whole.stats().primitives);
  EXPECT_EQ(whole.stats().submitted_primitives, whole.stats().primitives);
  EXPECT_LT(coarse.stats().submitted_primitives, whole.stats().submitted_primitives * 2 / 3);
  EXPECT_LT(coarse.stats().shadow_primitives, whole.stats().shadow_primitives * 2 / 3);
  EXPECT_LT(pixels_apart(coarse.capture(), whole.capture(), 8), SIZE.x * SIZE.y / 500);
}

// A caster that walks about is drawn into the sun's splits at a coarser level than one that
// only sways in place, and its shadow still looks as drawn whole.
TEST_F(GlFixture, CastersThatMoveAboutCastShadowsAtCoarserLevelsThatLookWhole) {
  struct Caso {
    const char* nome;
    Vec3 passo;  // how far the node moves at each frame
  };
  const Caso casos[] = {{"balanca", Vec3(0.0f)}, {"anda", Vec3(0.001f, 0.0f, 0.0f)}};
  std::vector<int64_t> sombra;
  for (const Caso& c : casos) {
    SceneTree tree;
    Node* root = tree.root();
    sunlit_ground(root);
    auto* ball = root->make_child<MeshInstance3D>("Ball", std::make_shared<SphereMesh>(0.6f, 64, 32));
    ball->set_position({0.0f, 0.6f, -4.0f});
    // Redrawn into the splits at each frame, as a plant swaying in the wind.
    ball->material_override = in_place();
    look_from(root, {0.0f, 2.0f, 1.0f}, {0.0f, 0.3f, -5.0f});
    GlRenderer coarse, whole;
    whole.lod_pixel_error = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
      ball->set_position(ball->position() + c.passo);
      coarse.draw(root, SIZE);
      whole.draw(root, SIZE);
    }
    EXPECT_LT(pixels_apart(coarse.capture(), whole.capture(), 8), SIZE.x * SIZE.y / 1000) << c.nome;
    EXPECT_GT(coarse.stats().shadow_primitives, 0) << c.nome;
    sombra.push_back(coarse.stats().shadow_primitives);
  }
  EXPECT_LT(sombra[1], sombra[0] * 3 / 4);
}
