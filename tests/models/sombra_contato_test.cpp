// The contact shadow: its node, its cached planes and its shared material.
#include <gtest/gtest.h>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/texture.h"
#include "engine/scene/node3d.h"
#include "src/models/sombra_contato.h"

namespace {

TEST(SombraContatoTeste, CreatedNodeFadesByStrengthAndEndsAt40) {
  eng::Node3D pai;
  struct Caso {
    float forca, transparencia;
  };
  // Transparency is one minus the strength, held within 0 and 1: 0.25 gives 0.75, while 1.5 and -1
  // stop at 0 and 1.
  for (Caso c : {Caso{0.25f, 0.75f}, Caso{1.5f, 0.0f}, Caso{1.0f, 0.0f}, Caso{-1.0f, 1.0f}}) {
    eng::MeshInstance3D* no = SombraContato::criar(&pai, 0.5f, 1.3f, c.forca);
    EXPECT_EQ(no->name(), "SombraContato");
    EXPECT_EQ(no->parent(), &pai);
    EXPECT_FLOAT_EQ(no->transparency, c.transparencia);
    EXPECT_FLOAT_EQ(no->position().y, SombraContato::ALTURA);
    EXPECT_EQ(no->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
    EXPECT_FLOAT_EQ(no->visibility_range_end, 40.0f);
    // The node uses the cached plane itself, not a copy.
    EXPECT_EQ(no->mesh(), SombraContato::mesh(0.5f, 1.3f));
  }
}

TEST(SombraContatoTeste, PlanesAreCachedByRoundedRadiusAndStretch) {
  // Both radii round to 0.462, so the second call returns the first plane. Its size still comes
  // from the exact radius that built it, 0.4621.
  auto a = SombraContato::mesh(0.4621f);
  auto b = SombraContato::mesh(0.4624f);
  EXPECT_EQ(a, b);
  EXPECT_FLOAT_EQ(b->size().x, 2.0f * 0.4621f);
  // The stretch is part of the cache key and lengthens only the plane's second side, from 0.9242
  // to about 1.2015.
  auto c = SombraContato::mesh(0.4621f, 1.3f);
  EXPECT_NE(a, c);
  EXPECT_NEAR(c->size().y, 2.0f * 0.4621f * 1.3f, 1e-6);
  EXPECT_EQ(c->material(), SombraContato::material());
  ParteMalha p = SombraContato::parte(0.4621f, 1.3f);
  EXPECT_EQ(p.m, c);
  EXPECT_FLOAT_EQ(p.y, 0.018f);
  // The height travels in y alone; the optional position stays unset.
  EXPECT_FALSE(p.pos.has_value());
  EXPECT_EQ(p.mat, SombraContato::material());
}

TEST(SombraContatoTeste, SharedMaterialIsAnUnshadedRadialGradient) {
  auto m = SombraContato::material();
  EXPECT_EQ(SombraContato::material(), m);
  EXPECT_EQ(m->shading, eng::StandardMaterial3D::Shading::Unshaded);
  EXPECT_EQ(m->transparency, eng::StandardMaterial3D::Transparency::Alpha);
  // The shadow writes no depth, so it cannot hide what is drawn after it at nearly the same
  // height.
  EXPECT_EQ(m->depth_draw, eng::StandardMaterial3D::DepthDraw::Never);
  EXPECT_EQ(m->render_priority, -1);
  EXPECT_EQ(m->albedo, eng::Color(0.05f, 0.06f, 0.12f, 1.0f));
  auto tex = std::static_pointer_cast<eng::ImageTexture>(m->albedo_texture);
  ASSERT_TRUE(tex);
  const eng::Image& img = *tex->image();
  ASSERT_EQ(img.width(), 64);
  EXPECT_NEAR(img.get_pixel(32, 32).a, 0.62f, 0.02f);
  // 0.45 of the way to the inscribed circle: 14.4 pixels from the centre.
  EXPECT_NEAR(img.get_pixel(32 + 14, 32).a, 0.42f, 0.02f);
  // This pixel is 31 of 32 pixels from the centre, where the fade is almost complete.
  EXPECT_LT(img.get_pixel(63, 32).a, 0.02f);
  // The corner is about 45 pixels from the centre, outside the circle of radius 32, so it must be
  // fully clear or the square plane would show.
  EXPECT_EQ(img.get_pixel(0, 0).a, 0.0f);
  EXPECT_EQ(img.get_pixel(32, 32).r, 0.0f);
}

}  // namespace
