#pragma once
// GLSL 3.30 sources of the GL back end. Surface programs are built from one template with
// feature switches and, for shader materials, our own code spliced in.
#include <cstdint>
#include <string>

namespace eng::glsl {

enum Feature : uint32_t {
  DEPTH_ONLY = 1u << 0,
  UNSHADED = 1u << 1,
  ALBEDO_TEXTURE = 1u << 2,
  VERTEX_COLOR = 1u << 3,
  VERTEX_COLOR_SRGB = 1u << 4,
  ALPHA_SCISSOR = 1u << 5,
  FADE_DITHER = 1u << 6,
  FADE_ALPHA = 1u << 7,
  TRIPLANAR = 1u << 8,
  RIM = 1u << 9,
  EMISSION = 1u << 10,
  RECEIVE_SHADOWS = 1u << 11,
  USER_SHADER = 1u << 12,
  OMNI_SHADOW = 1u << 13,
  BILLBOARD = 1u << 14,
  FIXED_SIZE = 1u << 15,
  SKINNED = 1u << 16,
  // Triplanar texturing of faces square to axis u_planar_axis: that projection alone.
  PLANAR = 1u << 17,
  // Light code left out where no light of its kind reaches the surface: the software renderer
  // runs it for every pixel even when no light uses it.
  SECOND_SUN = 1u << 18,
  OMNI_LIGHTS = 1u << 19,
};

// Bones one skinned surface may use on the GPU.
constexpr int MAX_BONES = 128;
// Texels of the sky's gradient by the height of a direction, which aerial fog reads.
constexpr int AERIAL_SKY_SIZE = 4096;

// Surface program sources; user_code is the shader material's code (empty otherwise).
std::string surface_vertex(uint32_t features, const std::string& user_code);
std::string surface_fragment(uint32_t features, const std::string& user_code);

// Full-screen passes: vertex shader and the fragment shaders it feeds.
extern const char* const FULLSCREEN_VERTEX;
std::string sky_fragment();
// The sky's gradient without the sun by the height of a direction, -1 to 1 over
// AERIAL_SKY_SIZE texels of a row.
std::string aerial_sky_fragment();
// Writes layer u_layer of the depth array u_still as the depth of each pixel.
std::string still_depth_fragment();
// Glow's pass over the scene's bright part along x, or its blur along y.
std::string glow_fragment(bool bright_pass);
// Tone mapping and colour adjustment with one of the environment's tone curves (0 linear to 4).
std::string post_fragment(int tonemap);
extern const char* const LABEL_VERTEX;
extern const char* const LABEL_FRAGMENT;

// Removes `signature { ... }` from code (the other stage's entry point).
std::string strip_function(const std::string& code, const std::string& signature);

}  // namespace eng::glsl
