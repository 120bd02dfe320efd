/*
 * Checks what scene nodes hand to the renderer, using the null renderer, which builds the draw
 * lists and statistics but no picture. A scene is set up in a tree with a current camera, draw()
 * is called with a viewport size, and the last list then shows what was kept, in which pass and in
 * which order. Instance data, particles, fonts and label pictures are also checked by themselves,
 * without a scene. Items in a list are recognised by pointer, name or position, so the tests place
 * their objects where these tell them apart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera3d.h"
#include "engine/render/font.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/particles3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/standard_material.h"
#include "engine/scene/scene_tree.h"

using namespace eng;

TEST(MultiMesh, PerInstanceDataReadsBack) {
  MultiMesh mm;
  mm.set_use_colors(true);
  mm.set_use_custom_data(true);
  mm.set_mesh(std::make_shared<BoxMesh>(Vec3(1)));
  mm.set_instance_count(3);
  for (size_t i = 0; i < 3; ++i) {
    mm.set_instance_transform(i, Transform3D(glm::mat3(1.0f), Vec3(float(i) * 10, 0, 0)));
    mm.set_instance_color(i, Color(0.1f * float(i), 0.5f, 1.0f, 0.5f));
    mm.set_instance_custom_data(i, Vec4(float(i), 1, 2, 3));
  }
  EXPECT_EQ(mm.instance_transform(2).origin, Vec3(20, 0, 0));
  EXPECT_EQ(mm.instance_color(1), Color(0.1f, 0.5f, 1.0f, 0.5f));
  EXPECT_EQ(mm.instance_custom_data(2), Vec4(2, 1, 2, 3));
  // The outer instances stand 20 apart and each box adds half its width at both ends, which makes
  // 21.
  EXPECT_NEAR(mm.get_aabb().size.x, 21.0f, 1e-5f);
  mm.set_visible_instance_count(2);
  EXPECT_EQ(mm.drawn_instance_count(), 2u);
  // Only the drawn instances count towards the bounds: with two of them, 10 + 1.
  EXPECT_NEAR(mm.get_aabb().size.x, 11.0f, 1e-5f);
  // Resizing resets every instance.
  mm.set_instance_count(2);
  EXPECT_EQ(mm.instance_transform(1).origin, Vec3(0));
  EXPECT_EQ(mm.instance_color(1), Color(1, 1, 1, 1));

  MultiMesh plain;
  plain.set_instance_count(1);
  // Writing a colour to a multimesh that has colours switched off throws, while reading data it
  // does not hold gives a default.
  EXPECT_THROW(plain.set_instance_color(0, Color()), std::logic_error);
  EXPECT_EQ(plain.instance_custom_data(0), Vec4(0));
  EXPECT_THROW(plain.set_instance_transform(5, Transform3D()), std::out_of_range);
}

TEST(MultiMesh, ColoursAndCustomDataSwitchedOnAfterSizing) {
  MultiMesh mm;
  mm.set_instance_count(3);
  mm.set_use_colors(true);
  mm.set_use_custom_data(true);
  // Instances that exist when colours or custom data are switched on start out white and zero.
  EXPECT_EQ(mm.instance_color(2), Color(1, 1, 1, 1));
  EXPECT_EQ(mm.instance_custom_data(2), Vec4(0));
  mm.set_instance_color(1, Color(0.2f, 0.4f, 0.6f));
  mm.set_instance_custom_data(1, Vec4(1, 2, 3, 4));
  mm.set_use_colors(true);  // switching on again keeps what is set
  EXPECT_EQ(mm.instance_color(1), Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(mm.instance_custom_data(1), Vec4(1, 2, 3, 4));
  mm.set_use_colors(false);
  // With colours off the read gives white again, not the colour set above.
  EXPECT_EQ(mm.instance_color(1), Color(1, 1, 1, 1));
}

TEST(MeshInstance, MaterialOverridesTakeTurns) {
  auto mesh = std::make_shared<ArrayMesh>();
  auto own = std::make_shared<StandardMaterial3D>();
  auto surf = std::make_shared<StandardMaterial3D>();
  auto node = std::make_shared<StandardMaterial3D>();
  mesh->add_surface(BoxMesh().surface_arrays(0), own);
  mesh->add_surface(BoxMesh().surface_arrays(0), own);
  MeshInstance3D mi("M", mesh);
  EXPECT_EQ(mi.active_material(0), own);
  mi.set_surface_override_material(1, surf);
  EXPECT_EQ(mi.active_material(0), own);
  EXPECT_EQ(mi.active_material(1), surf);
  // The node's override wins over both the surface's override and the mesh's own material, for
  // every surface at once.
  mi.material_override = node;
  EXPECT_EQ(mi.active_material(0), node);
  EXPECT_EQ(mi.active_material(1), node);
}

namespace {

// Camera at z = 10 looking at the origin; a box, a hidden box, a far box out of range, a
// shadow-only box, a field of instances, a see-through box, a label and lights.
struct SceneFixture : ::testing::Test {
  // The tree holds the nodes made in SetUp, so the plain camera pointer below is valid only while
  // the tree keeps that node.
  SceneTree tree;
  std::shared_ptr<BoxMesh> box = std::make_shared<BoxMesh>(Vec3(1));
  Camera3D* cam = nullptr;
  void SetUp() override {
    Node* root = tree.root();
    cam = root->make_child<Camera3D>("Cam");
    cam->look_at_from_position({0, 0, 10}, {0, 0, 0});
    // The renderer draws from the current camera; without one its lists stay empty.
    cam->make_current();
    root->make_child<MeshInstance3D>("Solid", box);
    root->make_child<MeshInstance3D>("Hidden", box)->hide();
    auto* far = root->make_child<MeshInstance3D>("Far", box);
    far->set_position({0, 0, -50});
    // From the camera at z = 10 the box at z = -50 is 60 away, beyond its range of 40, so it is
    // left out although it lies straight ahead.
    far->visibility_range_end = 40.0f;
    root->make_child<MeshInstance3D>("ShadowOnly", box)->cast_shadow =
        GeometryInstance3D::ShadowCasting::ShadowsOnly;
    auto* behind = root->make_child<MeshInstance3D>("Behind", box);
    // The camera looks towards -z, so z = 30 is behind it: out of view, yet still able to throw a
    // shadow into the view.
    behind->set_position({0, 0, 30});
    auto mm = std::make_shared<MultiMesh>();
    mm->set_mesh(box);
    // The transforms are left at their default, so all 50 instances stand at the origin, in view.
    mm->set_instance_count(50);
    root->make_child<MultiMeshInstance3D>("Field", mm);
    auto* glass = root->make_child<MeshInstance3D>("Glass", box);
    // A node transparency above zero moves the box to the transparent list even though it has no
    // see-through material.
    glass->transparency = 0.5f;
    glass->cast_shadow = GeometryInstance3D::ShadowCasting::Off;
    root->make_child<Label3D>("Label", "Vesk");
    root->make_child<DirectionalLight3D>("Sun")->shadow_enabled = true;
    root->make_child<OmniLight3D>("Torch");
  }
};

}  // namespace

TEST_F(SceneFixture, NullRendererCountsWhatWouldBeDrawn) {
  // The argument true asks for the null renderer, as the name below confirms.
  auto r = create_renderer(true);
  EXPECT_EQ(r->name(), "null");
  r->draw(tree.root(), {640, 360});
  const RenderList& list = r->last_list();
  EXPECT_EQ(list.opaque.size(), 2u);  // Solid and Field
  ASSERT_EQ(list.transparent.size(), 1u);
  EXPECT_FLOAT_EQ(list.transparent[0].transparency, 0.5f);
  EXPECT_EQ(list.labels.size(), 1u);
  EXPECT_EQ(list.suns.size(), 1u);
  EXPECT_EQ(list.omnis.size(), 1u);
  // Shadow casters include the shadow-only box and the one behind the camera, not the glass.
  EXPECT_EQ(list.shadow_casters.size(), 4u);
  const RenderStats& s = r->stats();
  EXPECT_EQ(s.objects, 4);  // Solid, Field, Glass, Label
  EXPECT_EQ(s.draw_calls, 4);
  // A box has 12 triangles and a label is a quad of 2; the shadow casters add nothing to these
  // counts.
  EXPECT_EQ(s.primitives, 12 + 12 * 50 + 12 + 2);
  // Drawing passes the viewport size on to the camera.
  EXPECT_EQ(cam->viewport_size(), Vec2i(640, 360));
  // There is no picture to read back, so the capture is empty and saving it reports failure.
  EXPECT_TRUE(r->capture().empty());
  EXPECT_FALSE(r->save_capture(std::string(VESK_BINARY_DIR) + "/null_capture.png"));
}

TEST_F(SceneFixture, OmniLightsThatReachTheViewComeNearestFirst) {
  // The fixture's torch stands at the origin, 10 in front of the camera.
  struct Case {
    const char* name;
    Vec3 at;
    float range;
  } cases[] = {
      {"far ahead", {0, 0, -30}, 5},
      {"near", {1, 0, 6}, 5},
      {"behind, out of reach", {0, 0, 20}, 5},
      {"behind, reaching into view", {0, 0, 14}, 5},
      {"far right, out of reach", {300, 0, 0}, 5},
  };
  for (const Case& c : cases) {
    // The camera stands at z = 10. A light at z = 14 with range 5 reaches down to z = 9 and so
    // into the view, while one at z = 20 stops at z = 15.
    auto* o = tree.root()->make_child<OmniLight3D>(c.name);
    o->set_position(c.at);
    o->range = c.range;
  }
  tree.root()->make_child<OmniLight3D>("hidden")->hide();
  auto r = create_renderer(true);
  r->draw(tree.root(), {640, 360});
  std::vector<std::string> names;
  for (const OmniLight3D* o : r->last_list().omnis) names.push_back(o->name());
  // The order goes by distance from the camera in any direction: 4, then about 4.12 for the point
  // (1, 0, 6), then 10 and 40.
  EXPECT_EQ(names, (std::vector<std::string>{"behind, reaching into view", "near", "Torch", "far ahead"}));
}

TEST_F(SceneFixture, NoCameraLeavesNothingOfTheLastFrame) {
  auto r = create_renderer(true);
  r->draw(tree.root(), {640, 360});
  ASSERT_FALSE(r->last_list().opaque.empty());
  // The camera is only queued for deletion, so a frame has to be processed before the next draw
  // finds none.
  cam->queue_free();
  tree.process_frame(0.0);
  // The same renderer is used again, so this draw must clear the list left by the first one.
  r->draw(tree.root(), {640, 360});
  EXPECT_TRUE(r->last_list().opaque.empty());
  EXPECT_TRUE(r->last_list().omnis.empty());
  EXPECT_EQ(r->stats().draw_calls, 0);
}

TEST_F(SceneFixture, InstancesOutOfViewAreNotDrawn) {
  auto mm = std::make_shared<MultiMesh>();
  mm->set_mesh(box);
  mm->set_instance_count(4);
  const Vec3 spots[4] = {{1, 0, 0}, {500, 0, 0}, {0, 0, 40}, {-1, 1, 0}};  // right, behind
  for (size_t i = 0; i < 4; ++i) mm->set_instance_transform(i, Transform3D(glm::mat3(1.0f), spots[i]));
  auto* node = tree.root()->make_child<MultiMeshInstance3D>("Scattered", mm);
  // The node's offset applies to each instance: the first and last end up at z = -2 in view, the
  // third at z = 38 behind the camera.
  node->set_position({0, 0, -2});
  auto r = create_renderer(true);
  r->draw(tree.root(), {640, 360});
  const DrawItem* drawn = nullptr;
  // Field is a multimesh in the same list, so the item is found by its multimesh pointer.
  for (const DrawItem& d : r->last_list().opaque)
    if (d.multimesh == mm.get()) drawn = &d;
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->instances, 2u);
  ASSERT_TRUE(drawn->instance_subset);
  // The subset holds the instances' numbers in the multimesh, not their positions, so their data
  // can still be looked up.
  EXPECT_EQ(*drawn->instance_subset, (std::vector<uint32_t>{0, 3}));
  // Shadows may come from anywhere: the caster keeps every instance.
  bool caster_whole = false;
  for (const DrawItem& d : r->last_list().shadow_casters)
    caster_whole |= d.multimesh == mm.get() && d.instances == 4 && !d.instance_subset;
  EXPECT_TRUE(caster_whole);
  // The last term is the two instances left in view, not the four that the multimesh holds.
  EXPECT_EQ(r->stats().primitives, 12 + 12 * 50 + 12 + 2 + 12 * 2);
}

TEST_F(SceneFixture, OpaqueSurfacesComeByMaterialNearestGroupFirst) {
  // Two materials of two boxes each; whichever has the nearest box goes first, whatever the
  // order the materials were made in.
  auto first = std::make_shared<StandardMaterial3D>(), second = std::make_shared<StandardMaterial3D>();
  // Both materials outlive the two runs and merely swap places, so an order that followed their
  // creation or address would fail one of the runs.
  for (bool first_near : {true, false}) {
    // A tree of its own keeps the fixture's boxes out of the list.
    SceneTree t;
    auto* c = t.root()->make_child<Camera3D>("Cam");
    c->look_at_from_position({0, 0, 10}, {0, 0, 0});
    c->make_current();
    auto near_mat = first_near ? first : second, far_mat = first_near ? second : first;
    const struct { float z; std::shared_ptr<StandardMaterial3D> mat; } boxes[] = {
        {-20, far_mat}, {-30, near_mat}, {-25, far_mat}, {2, near_mat}};
    for (const auto& b : boxes) {
      auto* n = t.root()->make_child<MeshInstance3D>("Box", box);
      n->set_position({0, 0, b.z});
      n->material_override = b.mat;
    }
    auto r = create_renderer(true);
    r->draw(t.root(), {640, 360});
    std::vector<float> order;
    for (const DrawItem& d : r->last_list().opaque) order.push_back(d.transform.origin.z);
    // Grouping by material beats distance: the box at z = 2 brings its partner at -30 forward,
    // ahead of the nearer -20. Within a group the boxes still run near to far.
    EXPECT_EQ(order, (std::vector<float>{2, -30, -20, -25})) << "first material near: " << first_near;
  }
}

TEST_F(SceneFixture, VisibilityRangeFollowsTheCamera) {
  auto r = create_renderer(true);
  // The camera is now 30 from the far box, inside its range of 40.
  cam->look_at_from_position({0, 0, -20}, {0, 0, -50});
  r->draw(tree.root(), {640, 360});
  bool far_drawn = false;
  // The other boxes stand at z = 0 or 30, so a centre beyond -40 can only be the far one.
  for (const DrawItem& d : r->last_list().opaque) far_drawn |= d.world_aabb.center().z < -40.0f;
  EXPECT_TRUE(far_drawn);
}

TEST_F(SceneFixture, EmittingParticlesAreDrawnAsInstances) {
  auto* sparks = tree.root()->make_child<Particles3D>("Sparks");
  sparks->amount = 12;
  // An explosiveness of 1 lets all 12 particles be born at once, so the count below does not
  // depend on the frame time.
  sparks->explosiveness = 1.0f;
  sparks->mesh = box;
  auto r = create_renderer(true);
  r->draw(tree.root(), {640, 360});
  // The emitter is already in the tree here but has not been started, so it adds no item yet.
  size_t before = r->last_list().opaque.size();
  sparks->restart();
  tree.process_frame(0.1);
  r->draw(tree.root(), {640, 360});
  ASSERT_EQ(r->last_list().opaque.size(), before + 1);
  size_t instances = 0;
  for (const DrawItem& d : r->last_list().opaque)
    if (d.multimesh == sparks->multimesh().get()) instances = d.instances;
  EXPECT_EQ(instances, 12u);
}

TEST(Particles, OneShotEmitsOnceAndFinishes) {
  Particles3D p;
  p.amount = 10;
  p.lifetime = 1.0f;
  p.explosiveness = 1.0f;
  p.mesh = std::make_shared<BoxMesh>(Vec3(0.1f));
  p.direction = {0, 1, 0};
  p.spread = 0.0f;
  // No spread and equal speed limits take the chance out of it, so the height can be worked out
  // exactly below.
  p.initial_velocity_min = p.initial_velocity_max = 4.0f;
  p.gravity = {0, -10, 0};
  p.scale_curve = {1.0f, 0.0f};
  int finished = 0;
  p.finished.connect([&] { ++finished; });
  p.restart();
  EXPECT_EQ(p.alive_count(), 10u);
  // The node is in no tree, so the test moves its time forward by hand.
  p.advance(0.5);
  ASSERT_EQ(p.multimesh()->instance_count(), 10u);
  const Transform3D& t = p.multimesh()->instance_transform(0);
  // With these numbers the height is 2.0 - 1.25 = 0.75.
  EXPECT_NEAR(t.origin.y, 4.0f * 0.5f - 5.0f * 0.25f, 1e-4f);  // v t + g t^2 / 2
  EXPECT_NEAR(t.basis[0].x, 0.5f, 1e-4f);  // halfway down the size curve
  // The time is now 1.1, past the lifetime of 1.0, so the particles have died and the emitter has
  // finished.
  p.advance(0.6);
  EXPECT_FALSE(p.emitting());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(p.multimesh()->instance_count(), 0u);
  // The signal belongs to the end of the run: time that passes afterwards must not send it again.
  p.advance(1.0);
  EXPECT_EQ(finished, 1);

  // Without explosiveness the births spread over the lifetime.
  p.explosiveness = 0.0f;
  p.restart();
  EXPECT_EQ(p.alive_count(), 1u);
  // Ten births over one second come 0.1 apart, at 0, 0.1 and so on to 0.5, which makes six.
  // Stopping at 0.55, midway between two births, keeps rounding from changing the count.
  p.advance(0.55);
  EXPECT_EQ(p.alive_count(), 6u);
}

TEST(Font, MeasuresAndDrawsOutlinedText) {
  auto font = Font::default_font();
  ASSERT_TRUE(font) << "DejaVu Sans missing";
  Vec2 one = font->string_size("Vesk", 32);
  Vec2 two = font->string_size("Vesk Vesk", 32);
  EXPECT_GT(one.x, 40.0f);
  // The longer text holds the word twice and a space, so it must be close to double the width or
  // more.
  EXPECT_GT(two.x, one.x * 1.8f);
  EXPECT_NEAR(one.y, font->height(32), 1.0f);
  EXPECT_NEAR(font->string_size("a\nb", 32).y, 2.0f * one.y, 1.0f);
  EXPECT_GT(font->string_size("Vesk", 64).x, one.x * 1.8f);

  Image img = font->render_text("Vesk", 32, 4, Color(1, 1, 1), Color(0, 0, 0));
  // The picture is wider than the text by the outline on both sides and 2 spare pixels: 2 x 4 + 2
  // = 10.
  EXPECT_EQ(img.width(), int(one.x) + 10);
  int text = 0, outline = 0, clear = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Color c = img.get_pixel(x, y);
      // Only fully clear or fully opaque pixels are counted; blended edge pixels fall into none of
      // the three groups.
      if (c.a < 0.01f) ++clear;
      else if (c.a > 0.99f && c.r > 0.99f) ++text;
      else if (c.a > 0.99f && c.r < 0.01f) ++outline;
    }
  EXPECT_GT(text, 50);
  EXPECT_GT(outline, 50);
  EXPECT_GT(clear, 50);
  // A font file that cannot be opened gives a null pointer, not an exception.
  EXPECT_FALSE(Font::load("/nonexistent/font.ttf"));
}

TEST(Font, PictureStacksLinesInsideTheOutlinePadding) {
  auto font = Font::default_font();
  ASSERT_TRUE(font) << "DejaVu Sans missing";
  const int outline = 3;
  Image img = font->render_text("Vesk\nV", 24, outline, Color(1, 1, 1), Color(0, 0, 0));
  // The two line heights are added before rounding down, and the height gets the outline padding
  // but not the 2 spare pixels that the width has.
  EXPECT_EQ(img.height(), int(2.0f * font->height(24)) + 2 * outline);
  EXPECT_EQ(img.width(), int(font->string_size("Vesk", 24).x) + 2 * outline + 2);
  // Ink in both line bands, none in the padding ring's outermost rows and columns.
  auto ink_rows = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).a > 0.5f;
    return n;
  };
  int line = int(font->height(24));
  EXPECT_GT(ink_rows(outline, outline + line), 50);
  // The second line holds a single letter, hence the lower limit than for the first.
  EXPECT_GT(ink_rows(outline + line, img.height()), 20);
  for (int x = 0; x < img.width(); ++x) {
    EXPECT_LT(img.get_pixel(x, 0).a, 0.5f) << x;
    EXPECT_LT(img.get_pixel(x, img.height() - 1).a, 0.5f) << x;
  }
}

TEST(Label3D, TextPictureFollowsSettings) {
  Label3D label("L", "Hello");
  label.pixel_size = 0.01f;
  auto tex = label.text_texture();
  ASSERT_TRUE(tex);
  uint64_t v = tex->version();
  EXPECT_EQ(label.text_texture()->version(), v);  // unchanged settings reuse the picture
  label.outline_size = 2;
  // The outline size is a plain field with no setter to mark a change, so the label has to notice
  // it when the picture is next asked for.
  EXPECT_NE(label.text_texture()->version(), v);
  // tex was fetched before the outline changed and still gives the present width: the label
  // redraws into the same texture object and raises its version.
  EXPECT_NEAR(label.quad_size().x, float(tex->width()) * 0.01f, 1e-5f);
  label.vertical_alignment = Label3D::VAlign::Bottom;
  EXPECT_GT(label.quad_center().y, 0.0f);  // the text sits above its anchor
  label.text.clear();
  // A label without text has no picture, so callers must expect a null pointer.
  EXPECT_FALSE(label.text_texture());
}

TEST(Label3D, AnotherFontRedrawsThePicture) {
  auto bold = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  ASSERT_TRUE(bold) << "DejaVu Sans Bold missing";
  Label3D label("L", "Wwwwwwww");
  auto tex = label.text_texture();
  ASSERT_TRUE(tex);
  uint64_t v = tex->version();
  // The width is saved as a number because a redraw may change the texture that tex points to.
  int plain_width = tex->width();
  label.font = bold;
  EXPECT_NE(label.text_texture()->version(), v);
  EXPECT_EQ(label.text_texture()->width(), int(bold->string_size(label.text, label.font_size).x) + 2 * label.outline_size + 2);
  EXPECT_NE(label.text_texture()->width(), plain_width);
}

// Outline alone then text alone, each blended over what lies beneath, give the whole picture.
TEST(Label3D, SplitOutlineAndTextLayBackIntoTheWholePicture) {
  Label3D label("L", "Vesk");
  label.modulate = Color(1.0f, 0.2f, 0.2f, 1.0f);
  label.outline_size = 8;
  label.outline_modulate = Color(0, 0, 0, 0.95f);
  // Until the outline has a priority of its own, the label is drawn as one picture and the default
  // is the whole.
  EXPECT_EQ(label.text_texture(), label.text_texture(Label3D::Part::Whole));
  label.outline_render_priority = 6;
  ASSERT_TRUE(label.split_outline());
  EXPECT_EQ(label.text_texture(), label.text_texture(Label3D::Part::Text)) << "drawn at the text's priority";
  // The three images are copied, so asking the label for the next part cannot change one already
  // taken.
  const Image whole = *label.text_texture(Label3D::Part::Whole)->image();
  const Image ring = *label.text_texture(Label3D::Part::Outline)->image();
  const Image fill = *label.text_texture(Label3D::Part::Text)->image();
  ASSERT_EQ(ring.width(), whole.width());
  ASSERT_EQ(fill.height(), whole.height());
  // Blends a colour with straight alpha over an opaque one, so the result is opaque as well.
  auto over = [](Color top, Color under) {
    return Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                 top.b * top.a + under.b * (1 - top.a), 1.0f);
  };
  const Color fundo(0.3f, 0.6f, 0.9f, 1.0f);
  int so_contorno = 0, contorno_sob_texto = 0;
  float pior = 0.0f;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) {
      const Color a = over(whole.get_pixel(x, y), fundo);
      const Color b = over(fill.get_pixel(x, y), over(ring.get_pixel(x, y), fundo));
      // Keeps the largest difference found in a colour channel over the whole picture.
      pior = std::max({pior, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      so_contorno += ring.get_pixel(x, y).a > 0.5f && fill.get_pixel(x, y).a == 0.0f;
      // The outline must be present under the solid text too; a hollow ring would let the
      // background show through at the blended edges of the letters.
      contorno_sob_texto += ring.get_pixel(x, y).a > 0.5f && fill.get_pixel(x, y).a > 0.9f;
    }
  // 0.01 is about two and a half steps of an 8-bit channel, which leaves room for rounding in the
  // stored pictures.
  EXPECT_LT(pior, 0.01f);
  EXPECT_GT(so_contorno, 100) << "the text picture leaves the outline out";
  EXPECT_GT(contorno_sob_texto, 100) << "the outline picture lies under the text too";
  // The outline priority is still set, but with no outline there is nothing to draw apart.
  label.outline_size = 0;
  EXPECT_FALSE(label.split_outline());
}

// Every split outline is drawn before every text of a higher priority, far to near within one.
TEST(Label3D, SplitOutlinesTakeTheirOwnPlaceInTheDrawOrder) {
  SceneTree tree;
  Node* root = tree.root();
  auto* cam = root->make_child<Camera3D>("Cam");
  cam->look_at_from_position({0, 0, 10}, {0, 0, 0});
  cam->make_current();
  // Passing nullopt for contorno leaves the label in one piece, which gives a single item with no
  // suffix in the names below.
  auto rotulo = [&](const char* nome, float z, int prioridade, std::optional<int> contorno) {
    auto* l = root->make_child<Label3D>(nome, nome);
    l->set_position({0, 0, z});
    l->fixed_size = true;
    l->render_priority = prioridade;
    l->outline_render_priority = contorno;
    return l;
  };
  rotulo("Perto", 2, 7, 6);
  rotulo("Longe", -5, 7, 6);
  rotulo("Barra", 6, 6, std::nullopt);
  rotulo("Numero", 0, 10, 9);
  auto r = create_renderer(true);
  r->draw(root, {640, 360});
  std::vector<std::string> ordem;
  for (const LabelItem& i : r->last_list().labels)
    ordem.push_back(i.label->name() + (i.part == Label3D::Part::Outline ? "/contorno"
                                       : i.part == Label3D::Part::Text  ? "/texto"
                                                                        : ""));
  // Priority 6 holds two outlines and Barra, ordered by their distances of 15, 8 and 4 from the
  // camera. The two texts at 7 follow, far before near, then Numero's outline at 9 and its text at
  // 10.
  const std::vector<std::string> esperado = {"Longe/contorno", "Perto/contorno", "Barra",         "Longe/texto",
                                             "Perto/texto",    "Numero/contorno", "Numero/texto"};
  EXPECT_EQ(ordem, esperado);
  // Three labels are split in two and one is whole, so there are 3 x 2 + 1 draws but still only
  // four objects.
  EXPECT_EQ(r->stats().draw_calls, 7);
  EXPECT_EQ(r->stats().objects, 4);
}

TEST(OmniLight, AttenuationFallsToZeroAtRange) {
  OmniLight3D o;
  o.range = 8.5f;
  EXPECT_FLOAT_EQ(o.attenuation_at(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(o.attenuation_at(8.5f), 0.0f);
  // Past the range the light stays at zero instead of turning negative or rising again.
  EXPECT_FLOAT_EQ(o.attenuation_at(20.0f), 0.0f);
  float prev = 1.0f;
  for (float d = 0.5f; d < 8.5f; d += 0.5f) {
    float a = o.attenuation_at(d);
    // The fall must be strict at each half-unit step, so a flat stretch inside the range fails.
    EXPECT_LT(a, prev);
    prev = a;
  }
  float soft = o.attenuation_at(4.0f);
  o.attenuation = 2.0f;
  // A larger exponent makes the light fall off faster, so the same distance is now darker than
  // with the default.
  EXPECT_LT(o.attenuation_at(4.0f), soft);
}
