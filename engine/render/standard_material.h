#pragma once
// The physically based material of the engine (and its unshaded mode). Fields are read by
// the back end every frame, so changing one needs no notification.
#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {

class StandardMaterial3D : public Material {
 public:
  enum class Shading { PerPixel, Unshaded };
  enum class Transparency { Disabled, Alpha, AlphaScissor };
  enum class Cull { Back, Front, Disabled };
  enum class DepthDraw { OpaqueOnly, Always, Never };
  enum class DistanceFade { Disabled, PixelDither, PixelAlpha };
  enum class Filter { Nearest, Linear, NearestMipmap, LinearMipmap };

  Kind kind() const override { return Kind::Standard; }
  bool is_transparent() const override { return transparency == Transparency::Alpha; }
  bool casts_shadows() const override { return cast_shadows; }
  // A copy with its own identity.
  std::shared_ptr<StandardMaterial3D> duplicate() const {
    return std::make_shared<StandardMaterial3D>(*this);
  }

  Shading shading = Shading::PerPixel;
  Color albedo{1, 1, 1, 1};
  std::shared_ptr<Texture> albedo_texture;
  Filter texture_filter = Filter::LinearMipmap;
  bool texture_repeat = true;
  bool vertex_color_use_as_albedo = false;
  bool vertex_color_is_srgb = false;
  float roughness = 1.0f;
  float metallic = 0.0f;
  float specular = 0.5f;
  bool rim_enabled = false;
  float rim = 1.0f;
  float rim_tint = 0.5f;
  bool emission_enabled = false;
  Color emission{0, 0, 0, 1};
  float emission_energy = 1.0f;
  Transparency transparency = Transparency::Disabled;
  float alpha_scissor_threshold = 0.5f;
  Cull cull = Cull::Back;
  DepthDraw depth_draw = DepthDraw::OpaqueOnly;
  bool no_depth_test = false;
  bool cast_shadows = true;
  bool receive_shadows = true;
  DistanceFade distance_fade = DistanceFade::Disabled;
  float distance_fade_min = 0.0f;  // nearer than this: gone
  float distance_fade_max = 10.0f; // beyond this: fully drawn
  // Turned to face the camera; of fixed size, it keeps the size it would have one unit in
  // front of the camera (like fixed-size labels). Shadows keep the mesh as it is.
  bool billboard = false;
  bool fixed_size = false;
  // Texture coordinates from world position, blended over the three axes.
  bool uv1_triplanar = false;
  float uv1_triplanar_sharpness = 1.0f;
  Vec3 uv1_scale{1.0f};
  Vec3 uv1_offset{0.0f};
};

}  // namespace eng
