/*
 * Checks that materials, images and texture arrays hold what is put into them, by setting values
 * through the public interface and reading them back. Shader parameters live on the material while
 * the blend mode lives on the shader it points to, so a change to the shader shows through the
 * material. Image edits and mipmap chains depend on each other, and a texture array takes its
 * layers only when their sizes and chains agree.
 */
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"

using namespace eng;

TEST(ShaderMaterial, ParametersReadBackByName) {
  auto shader = std::make_shared<Shader>("uniform float sway = 0.2;\nvoid vertex() { VERTEX.x += sway; }\n");
  ShaderMaterial m(shader);
  EXPECT_TRUE(shader->has_vertex());
  EXPECT_FALSE(shader->has_fragment());
  // The 0.2 in the shader source is not reported here: a parameter reads as monostate until it is
  // set on the material.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(m.get_shader_parameter("sway")));

  auto tex = ImageTexture::create(Image(2, 2, Color(1, 0, 0)));
  m.set_shader_parameter("sway", 0.5f);
  m.set_shader_parameter("tint", Color(0.1f, 0.2f, 0.3f));
  m.set_shader_parameter("cam", Vec3(1, 2, 3));
  // The cast picks the variant's base-class pointer alternative, which std::get must name exactly
  // when the value is read back.
  m.set_shader_parameter("noise", std::shared_ptr<Texture>(tex));
  EXPECT_FLOAT_EQ(std::get<float>(m.get_shader_parameter("sway")), 0.5f);
  EXPECT_EQ(std::get<Color>(m.get_shader_parameter("tint")), Color(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(m.get_parameter_or("cam", Vec3(0)), Vec3(1, 2, 3));
  EXPECT_EQ(std::get<std::shared_ptr<Texture>>(m.get_shader_parameter("noise")).get(), tex.get());
  // A read of the wrong type or a missing name gives the default.
  EXPECT_FLOAT_EQ(m.get_parameter_or("cam", 7.0f), 7.0f);
  EXPECT_FLOAT_EQ(m.get_parameter_or("missing", 3.0f), 3.0f);
  m.set_shader_parameter("sway", 0.75f);
  EXPECT_FLOAT_EQ(m.get_parameter_or("sway", 0.0f), 0.75f);
  // Setting sway twice replaced its value and reading missing added nothing, which leaves sway,
  // tint, cam and noise.
  EXPECT_EQ(m.parameters().size(), 4u);

  EXPECT_FALSE(m.is_transparent());
  // The material was built before this change, so its answer has to come from the shader's present
  // blend mode.
  shader->blend = Shader::Blend::Mix;
  EXPECT_TRUE(m.is_transparent());
}

TEST(StandardMaterial, DuplicateIsANewMaterialWithTheSameSettings) {
  StandardMaterial3D base;
  base.albedo = Color(0.5f, 0.25f, 0.1f);
  base.roughness = 0.62f;
  base.rim_enabled = true;
  base.rim = 0.18f;
  auto copy = base.duplicate();
  EXPECT_NE(copy->id(), base.id());
  // Settings changed on the copy must not reach back to the original, so base still reads Disabled
  // below.
  copy->distance_fade = StandardMaterial3D::DistanceFade::PixelDither;
  copy->distance_fade_min = 0.0f;
  copy->distance_fade_max = 0.05f;
  EXPECT_EQ(base.distance_fade, StandardMaterial3D::DistanceFade::Disabled);
  EXPECT_EQ(copy->albedo, base.albedo);
  EXPECT_FLOAT_EQ(copy->rim, 0.18f);

  EXPECT_FALSE(base.is_transparent());
  base.transparency = StandardMaterial3D::Transparency::AlphaScissor;
  EXPECT_FALSE(base.is_transparent());  // scissor stays in the opaque pass
  base.transparency = StandardMaterial3D::Transparency::Alpha;
  EXPECT_TRUE(base.is_transparent());
}

TEST(Image, MipmapsAverageDownToOnePixel) {
  Image img(4, 2, Color(0, 0, 0, 1));
  img.set_pixel(0, 0, Color(1, 1, 1, 1));
  img.set_pixel(1, 0, Color(1, 1, 1, 1));
  img.generate_mipmaps();
  ASSERT_EQ(img.mipmap_count(), 3u);  // 4x2, 2x1, 1x1
  EXPECT_EQ(img.level(1).size(), 2u * 1u * 4u);
  // (255 + 255 + 0 + 0) / 4 is 127.5, which rounds up to 128; the next level averages 128 and 0 to
  // 64.
  EXPECT_EQ(img.level(1)[0], 128);  // two white and two black pixels
  EXPECT_EQ(img.level(1)[4], 0);
  EXPECT_EQ(img.level(2)[0], 64);
  img.set_pixel(3, 1, Color(1, 0, 0));
  EXPECT_FALSE(img.has_mipmaps());  // a change drops the stale chain
  EXPECT_EQ(img.get_pixel(3, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(img.get_pixel(9, 9), Color(0, 0, 0, 0));
}

TEST(Texture2DArray, LayersMustMatch) {
  Texture2DArray arr;
  EXPECT_FALSE(arr.create_from_images({}));
  EXPECT_FALSE(arr.create_from_images({Image(4, 4), Image(2, 2)}));
  EXPECT_EQ(arr.layer_count(), 0u);
  Image a(4, 4, Color(1, 0, 0)), b(4, 4, Color(0, 1, 0));
  a.generate_mipmaps();
  EXPECT_FALSE(arr.create_from_images({a, b})) << "mipmap chains differ";
  b.generate_mipmaps();
  ASSERT_TRUE(arr.create_from_images({a, b}));
  EXPECT_EQ(arr.layer_count(), 2u);
  EXPECT_EQ(arr.layer(1).get_pixel(2, 2), Color(0, 1, 0, 1));
  EXPECT_EQ(arr.width(), 4);
}

TEST(Image, PngRoundTrip) {
  Image img(3, 2, Color(0, 0, 1, 1));
  img.set_pixel(2, 1, Color(1, 0.5f, 0, 1));
  std::string path = std::string(VESK_BINARY_DIR) + "/image_roundtrip.png";
  ASSERT_TRUE(img.save_png(path));
  Image back = Image::load_png(path);
  ASSERT_EQ(back.width(), 3);
  // The stored bytes are compared, so 0.5, already rounded to a byte when the pixel was set, needs
  // no tolerance.
  EXPECT_EQ(back.data(), img.data());
  EXPECT_TRUE(Image::load_png(path + ".missing").empty());
}
