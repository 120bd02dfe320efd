/*
 * Assembles the GLSL text of GL programs from string pieces, without making any GL call itself. A
 * surface stage is joined from the version line, the feature switches, a head with inputs and
 * globals, the custom code, and a body whose main() fills the globals, calls the custom entry
 * point if there is one and turns the globals into outputs. The two stages agree by name on
 * varyings and switches, so both need the same feature bits and custom code. Surface textures and
 * label pictures are decoded to linear colour, and the post pass encodes the finished picture for
 * display.
 */
#include "engine/render/gl_shader_source.h"

namespace eng::glsl {

namespace {

// GLSL accepts a version directive only ahead of all other code, so the builders put this first
// and append pieces that have no such line. The constants handed out as whole shaders carry their
// own.
const char* const VERSION = "#version 330 core\n";

// Turns set bits into #define lines in table order: DEPTH_ONLY | SKINNED gives two lines, and 0
// gives an empty string. A bit with no row in the table has no effect on the source, so a new
// feature needs a row here as well as its enum value.
std::string defines(uint32_t f) {
  // RIM and EMISSION get an _ON suffix because the fragment head declares globals of those names,
  // and an empty macro of the same name would erase them from their own declarations. A new switch
  // must likewise differ from the identifiers in the shader text.
  static const struct { Feature bit; const char* name; } names[] = {
      {DEPTH_ONLY, "DEPTH_ONLY"}, {UNSHADED, "UNSHADED"}, {ALBEDO_TEXTURE, "ALBEDO_TEXTURE"},
      {VERTEX_COLOR, "VERTEX_COLOR"}, {VERTEX_COLOR_SRGB, "VERTEX_COLOR_SRGB"},
      {ALPHA_SCISSOR, "ALPHA_SCISSOR"}, {FADE_DITHER, "FADE_DITHER"}, {FADE_ALPHA, "FADE_ALPHA"},
      {TRIPLANAR, "TRIPLANAR"}, {RIM, "RIM_ON"}, {EMISSION, "EMISSION_ON"},
      {RECEIVE_SHADOWS, "RECEIVE_SHADOWS"}, {USER_SHADER, "USER_SHADER"},
      {OMNI_SHADOW, "OMNI_SHADOW"}, {BILLBOARD, "BILLBOARD"}, {FIXED_SIZE, "FIXED_SIZE"}, {SKINNED, "SKINNED"},
      {PLANAR, "PLANAR"}, {SECOND_SUN, "SECOND_SUN"}, {OMNI_LIGHTS, "OMNI_LIGHTS"}};
  std::string out;
  for (const auto& n : names)
    if (f & n.bit) out += std::string("#define ") + n.name + "\n";
  return out;
}

// Sky colour for a view direction; shared by the sky pass and the gradient aerial fog reads.
const char* const SKY_FUNCTION = R"(
uniform int u_background_sky;
uniform vec3 u_background_color;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground_bottom;
uniform vec3 u_ground_horizon;
uniform vec4 u_sky_params;  // sky curve, ground curve, sun glow angle (rad), sun curve
uniform float u_sky_energy;
uniform int u_sky_sun_on;
uniform vec3 u_sky_sun_dir;  // toward the sun
uniform vec3 u_sky_sun_color;
// Elevation of a direction, -1 straight down to 1 straight up.
float sky_elevation(vec3 dir) { return asin(clamp(dir.y, -1.0, 1.0)) / 1.5707963; }
// The gradient of the half the elevation is in: one power per pixel, where the software
// renderer evaluates both sides of every branch.
vec3 sky_base(float e) {
  bool up = e >= 0.0;
  float curve = up ? u_sky_params.x : u_sky_params.y;
  return mix(up ? u_sky_horizon : u_ground_horizon, up ? u_sky_top : u_ground_bottom,
             clamp(1.0 - pow(1.0 - abs(e), 1.0 / max(curve, 0.001)), 0.0, 1.0));
}
// Without the sun: what aerial fog blends toward.
vec3 sky_gradient(vec3 dir) {
  if (u_background_sky == 0) return u_background_color;
  return sky_base(sky_elevation(dir)) * u_sky_energy;
}
vec3 sky_color(vec3 dir) {
  if (u_background_sky == 0) return u_background_color;
  float e = sky_elevation(dir);
  vec3 c = sky_base(e);
  if (u_sky_sun_on != 0 && e >= -0.02) {
    float a = acos(clamp(dot(dir, u_sky_sun_dir), -1.0, 1.0));
    if (a < u_sky_params.z) {
      float g = pow(1.0 - a / u_sky_params.z, 1.0 / max(u_sky_params.w, 0.001));
      c = mix(c, u_sky_sun_color, clamp(g, 0.0, 1.0));
    }
    if (a < 0.012) c = max(c, u_sky_sun_color * 4.0);
  }
  return c * u_sky_energy;
}
)";

// Goes into both the program that fills the sky row and the one that reads it, so the two cut the
// heights -1 to 1 into the same slices. The string is built during static initialisation, so
// surface_fragment() and aerial_sky_fragment() must not be called from another file's static
// initialisers, which may run earlier.
const std::string AERIAL_SKY_SIZE_DEFINE = "#define AERIAL_SKY_SIZE " + std::to_string(AERIAL_SKY_SIZE) + "\n";

// sRGB-encoded colour to linear, for both stages and for custom shaders: the curved part by a
// polynomial within 0.14 % of the power, where the software renderer pays a logarithm and an
// exponential per channel for pow().
const char* const SRGB_TO_LINEAR = R"(
vec3 srgb_to_linear(vec3 c) {
  vec3 curve = 0.000905104 + c * (0.0332411 + c * (0.513815 + c * (0.689157 + c * (-0.340888 + c * 0.104237))));
  return mix(c / 12.92, curve, step(vec3(0.04045), c));
}
)";

// Locations 8 to 11 take the columns of the instance matrix; joints and weights exist only in
// skinned programs. The outputs must match the fragment head in name, type and flat qualifier. The
// capital-letter globals are the interface to custom code: main() fills them, vertex() may change
// them, and main() then reads VERTEX, NORMAL, COLOR, UV, UV2 and INSTANCE_CUSTOM back. VARYING
// means out here and in there, so one declaration in custom code links both stages.
const char* const SURFACE_VERTEX_HEAD = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec2 a_uv2;
layout(location = 5) in vec4 a_custom;
#ifdef SKINNED
layout(location = 6) in vec4 a_joints;
layout(location = 7) in vec4 a_weights;
#endif
layout(location = 8) in vec4 a_model0;
layout(location = 9) in vec4 a_model1;
layout(location = 10) in vec4 a_model2;
layout(location = 11) in vec4 a_model3;
layout(location = 12) in vec4 a_inst_color;
layout(location = 13) in vec4 a_inst_custom;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_view_proj;
#ifdef SKINNED
uniform int u_bone_count;
uniform mat4 u_bones[MAX_BONES];
#endif
uniform float TIME;
uniform vec3 CAMERA_POSITION;
#ifdef DEPTH_ONLY
out vec3 v_world;
#endif
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_uv2;
flat out vec4 v_custom;
vec3 VERTEX;
vec3 NORMAL;
vec4 COLOR;
vec2 UV;
vec2 UV2;
vec4 CUSTOM0;
mat4 MODEL_MATRIX;
vec4 INSTANCE_CUSTOM;
int INSTANCE_ID;
// Triangles that share an edge but are drawn by different programs (the clusters of a surface
// that take one projection of its texture) must land on exactly the same positions.
invariant gl_Position;
#define VARYING out
)";

// vertex() runs after skinning and before the instance and model transforms, so it works in local
// space. Adding 0.5 before the integer cast rounds a joint index, and the clamp keeps it below
// u_bone_count. A billboard rebuilds its offset from VERTEX and the lengths of the matrix columns,
// which drops the node's rotation. A fixed-size offset is multiplied by the origin's view depth,
// which the perspective divide cancels: 5 units away it is scaled by 5, then divided by 5. An
// origin behind the camera gives 0, and the shape collapses to a point.
const char* const SURFACE_VERTEX_MAIN = R"(
void main() {
  mat4 instance = mat4(a_model0, a_model1, a_model2, a_model3);
  MODEL_MATRIX = u_model * instance;
  VERTEX = a_position;
  NORMAL = a_normal;
#ifdef SKINNED
  // Only skinned draws pay for the joint attributes: the software renderer fetches every
  // attribute a program reads for every vertex, even behind a branch that is never taken.
  ivec4 j = clamp(ivec4(a_joints + 0.5), ivec4(0), ivec4(u_bone_count - 1));
  mat4 skin = a_weights.x * u_bones[j.x] + a_weights.y * u_bones[j.y] + a_weights.z * u_bones[j.z] +
              a_weights.w * u_bones[j.w];
  VERTEX = (skin * vec4(VERTEX, 1.0)).xyz;
  NORMAL = mat3(skin) * NORMAL;
#endif
  COLOR = a_color * a_inst_color;
  UV = a_uv;
  UV2 = a_uv2;
  CUSTOM0 = a_custom;
  INSTANCE_CUSTOM = a_inst_custom;
  INSTANCE_ID = gl_InstanceID;
#ifdef USER_VERTEX
  vertex();
#endif
  // Two matrix-vector products instead of a matrix product per vertex, where the vertex
  // work of the software renderer runs on the drawing thread.
  vec4 world = u_model * (instance * vec4(VERTEX, 1.0));
  vec3 normal = mat3(u_model) * (mat3(instance) * NORMAL);
#if defined(BILLBOARD) || defined(FIXED_SIZE)
  vec3 origin = MODEL_MATRIX[3].xyz;
  vec3 offset = world.xyz - origin;
#ifdef BILLBOARD
  // Turned to face the camera, keeping the node's scale.
  mat3 facing = transpose(mat3(u_view));
  vec3 scale = vec3(length(MODEL_MATRIX[0].xyz), length(MODEL_MATRIX[1].xyz), length(MODEL_MATRIX[2].xyz));
  offset = facing * (VERTEX * scale);
  normal = facing * NORMAL;
#endif
#ifdef FIXED_SIZE
  // The size it has one unit in front of the camera, whatever its distance.
  offset *= max(-(u_view * vec4(origin, 1.0)).z, 0.0);
#endif
  world = vec4(origin + offset, 1.0);
#endif
#ifdef DEPTH_ONLY
  v_world = world.xyz;
#endif
  v_normal = normal;
  v_color = COLOR;
  v_uv = UV;
  v_uv2 = UV2;
  v_custom = INSTANCE_CUSTOM;
  gl_Position = u_view_proj * world;
}
)";

// The v_view_depth macro relies on a projection whose clip w is the view depth: at w = 5,
// gl_FragCoord.w is 0.2 and the point lies 5 along the pixel's ray. The array sizes are limits the
// caller's counts must keep: 2 suns, 8 omni lights, 4 shadow splits. The globals' initial values
// stand wherever a custom fragment() writes nothing, such as white albedo and full alpha. lights()
// is declared here because custom code is spliced in ahead of its definition.
const char* const SURFACE_FRAGMENT_HEAD = R"(
#ifdef DEPTH_ONLY
in vec3 v_world;
#endif
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_uv2;
flat in vec4 v_custom;
out vec4 o_color;
uniform float TIME;
uniform vec3 CAMERA_POSITION;
#ifndef DEPTH_ONLY
// Shaded pixels are seen in perspective from the camera: the pixel's position holds its view
// depth (1 / w), and its point lies that deep along the pixel's ray. Four values fewer to pass
// on, each of which the software renderer sets up per triangle on the drawing thread.
// u_pixel_ray takes a window position to its ray from the camera at a view depth of 1.
uniform mat3 u_pixel_ray;
#define v_view_depth (1.0 / gl_FragCoord.w)
#define v_world (CAMERA_POSITION + (u_pixel_ray * vec3(gl_FragCoord.xy, 1.0)) * v_view_depth)
#endif
uniform vec4 u_albedo;
uniform sampler2D u_albedo_tex;
uniform vec3 u_uv_scale;
uniform vec3 u_uv_offset;
uniform float u_triplanar_sharpness;
uniform int u_planar_axis;
uniform float u_roughness;
uniform float u_metallic;
uniform float u_specular;
uniform float u_rim;
uniform float u_rim_tint;
uniform vec3 u_emission;
uniform float u_alpha_scissor;
uniform vec2 u_fade;
uniform float u_node_alpha;
uniform vec3 u_ambient;
uniform int u_sun_count;
uniform vec3 u_sun_dir[2];
uniform vec3 u_sun_color[2];
uniform int u_omni_count;
uniform vec3 u_omni_pos[8];
uniform vec3 u_omni_color[8];
uniform vec2 u_omni_range[8];
uniform sampler2DArrayShadow u_shadow_map;
uniform mat4 u_shadow_matrix[4];
uniform vec4 u_split_far;
uniform vec4 u_split_normal_offset;
uniform int u_split_count;
uniform vec4 u_split_bias;
uniform float u_shadow_texel;
uniform samplerCubeShadow u_omni_shadow;
uniform int u_omni_shadow_index;
uniform vec3 u_omni_shadow_params;  // near, far, depth bias
uniform float u_fog_density;
uniform vec3 u_fog_color;
uniform float u_fog_aerial;
uniform sampler2D u_aerial_sky;
vec3 ALBEDO = vec3(1.0);
float ALPHA = 1.0;
vec3 EMISSION = vec3(0.0);
float ROUGHNESS = 1.0;
float METALLIC = 0.0;
// Custom shaders may write these too; standard materials fill them from their uniforms.
float SPECULAR = 0.5;
float RIM = 0.0;
float RIM_TINT = 0.5;
vec4 FRAGCOORD;
vec3 NORMAL;
vec3 WORLD_POSITION;
vec4 COLOR;
vec2 UV;
vec2 UV2;
vec4 INSTANCE_CUSTOM;
#define VARYING in
// What the ambient light, the suns and the omni lights give the pixel, shadows included, for
// custom shaders lighting themselves; defined with the body. It lights through the standard
// light function, or through the shader's own of the same parameters named by a
// `#define LIGHT_FUNCTION name` before its code.
vec3 lights(vec3 n, vec3 albedo, float rough, float metal);
)";

// With u_split_far at 10, 30, 80 and 200, a depth of 25 passes one far end and reads split 1,
// where four comparison taps are averaged. A negative u_omni_shadow_index is raised to 0 for the
// lookup but matches no light in the loop. That loop tests last, so it must stay behind the
// u_omni_count check. Scissoring comes before fading because it resets ALPHA to 1. The dither
// thresholds run from 1/32 to 31/32, so a fade of 0.5 keeps 8 pixels of 16, 0 drops them all and 1
// keeps them all.
const char* const SURFACE_FRAGMENT_BODY = R"(
float bayer4(vec2 p) {
  int x = int(mod(p.x, 4.0)), y = int(mod(p.y, 4.0));
  const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
  return (m[y * 4 + x] + 0.5) / 16.0;
}
vec4 albedo_sample() {
#if defined(TRIPLANAR) && defined(PLANAR)
  // The other two weights are nil here; the software renderer would sample all three anyway.
  vec3 p = v_world * u_uv_scale + u_uv_offset;
  return texture(u_albedo_tex, u_planar_axis == 0 ? p.zy : (u_planar_axis == 1 ? p.xz : p.xy));
#elif defined(TRIPLANAR)
  vec3 p = v_world * u_uv_scale + u_uv_offset;
  vec3 w = pow(abs(normalize(v_normal)), vec3(u_triplanar_sharpness));
  w /= max(w.x + w.y + w.z, 1e-5);
  return texture(u_albedo_tex, p.zy) * w.x + texture(u_albedo_tex, p.xz) * w.y +
         texture(u_albedo_tex, p.xy) * w.z;
#else
  return texture(u_albedo_tex, v_uv * u_uv_scale.xy + u_uv_offset.xy);
#endif
}
float sun_shadow(vec3 n) {
#ifdef RECEIVE_SHADOWS
  // The splits a pixel lies beyond, without a loop: the far ends of splits not in use are out
  // of reach, and a pixel beyond the last split in use takes no shadow.
  int split = int(v_view_depth > u_split_far.x) + int(v_view_depth > u_split_far.y) + int(v_view_depth > u_split_far.z);
  if (v_view_depth > u_split_far[u_split_count - 1]) return 1.0;
  vec3 p = v_world + n * u_split_normal_offset[split];
  vec4 sc = u_shadow_matrix[split] * vec4(p, 1.0);
  float depth = sc.z - u_split_bias[split];
  float t = u_shadow_texel;
  float s = texture(u_shadow_map, vec4(sc.xy + vec2(-t, -t), float(split), depth));
  s += texture(u_shadow_map, vec4(sc.xy + vec2(t, -t), float(split), depth));
  s += texture(u_shadow_map, vec4(sc.xy + vec2(-t, t), float(split), depth));
  s += texture(u_shadow_map, vec4(sc.xy + vec2(t, t), float(split), depth));
  return s * 0.25;
#else
  return 1.0;
#endif
}
float omni_shadow(vec3 from_light) {
#ifdef OMNI_SHADOW
  // Depth the cube face's projection gave this point: its largest axis is the view depth.
  vec3 a = abs(from_light);
  float z = max(a.x, max(a.y, a.z));
  float n = u_omni_shadow_params.x, f = u_omni_shadow_params.y;
  float ndc = (f + n) / (f - n) - (2.0 * f * n) / ((f - n) * z);
  return texture(u_omni_shadow, vec4(from_light, ndc * 0.5 + 0.5 - u_omni_shadow_params.z));
#else
  return 1.0;
#endif
}
// Range window and falloff of omni light i at the pixel; 0 out of range.
float omni_falloff(int i) {
  float r = length(u_omni_pos[i] - v_world) / u_omni_range[i].x;
  if (r >= 1.0) return 0.0;
  float window = clamp(1.0 - r * r * r * r, 0.0, 1.0);
  return window * window * pow(1.0 - r, u_omni_range[i].y);
}
vec3 light(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 albedo, float rough, float metal) {
  float ndl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float power = exp2(10.0 * (1.0 - rough) + 1.0);
  vec3 f0 = mix(vec3(0.08 * SPECULAR), albedo, metal);
  vec3 spec = f0 * pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.13;
  vec3 result = (albedo * (1.0 - metal) + spec) * ndl * radiance;
  if (RIM > 0.0) {
    float ndv = max(dot(n, v), 1e-4);
    float rim_light = pow(1.0 - ndv, max(0.0, (1.0 - rough) * 16.0));
    result += rim_light * RIM * mix(vec3(1.0), albedo, RIM_TINT) * radiance * step(0.0, dot(n, l));
  }
  return result;
}
#ifndef LIGHT_FUNCTION
#define LIGHT_FUNCTION light
#endif
vec3 lights(vec3 n, vec3 albedo, float rough, float metal) {
  // The software renderer runs both sides of every branch and a loop's body once more than it
  // turns, its lanes masked: the shadowed sun and the other one are written out, the omni
  // lights' loop tests at the end of its body, and the shadowed omni light's shadow is taken
  // once, not in every turn. The second sun and the omni lights are compiled in only where the
  // renderer says one reaches the surface.
  vec3 v = normalize(CAMERA_POSITION - v_world);
  vec3 color = u_ambient * albedo * (1.0 - metal * 0.5);
  if (u_sun_count > 0) {
    // A face turned from the sun takes none of its light, shadowed or not: on a GPU its pixels
    // skip the shadow taps.
    float sh = 1.0;
    if (dot(n, -u_sun_dir[0]) >= 0.0) sh = sun_shadow(n);
    color += LIGHT_FUNCTION(n, v, -u_sun_dir[0], u_sun_color[0] * sh, albedo, rough, metal);
  }
#ifdef SECOND_SUN
  if (u_sun_count > 1) color += LIGHT_FUNCTION(n, v, -u_sun_dir[1], u_sun_color[1], albedo, rough, metal);
#endif
#ifdef OMNI_LIGHTS
  if (u_omni_count > 0) {
    float omni_sh = omni_shadow(v_world - u_omni_pos[max(u_omni_shadow_index, 0)]);
    int i = 0;
    do {
      float att = omni_falloff(i);
      if (i == u_omni_shadow_index) att *= omni_sh;
      if (att > 0.0) {
        vec3 d = u_omni_pos[i] - v_world;
        color += LIGHT_FUNCTION(n, v, d / max(length(d), 1e-4), u_omni_color[i] * att, albedo, rough, metal);
      }
    } while (++i < u_omni_count);
  }
#endif
  return color;
}
void main() {
  FRAGCOORD = gl_FragCoord;
  vec3 n = normalize(v_normal);
  NORMAL = gl_FrontFacing ? n : -n;
  WORLD_POSITION = v_world;
  COLOR = v_color;
  UV = v_uv;
  UV2 = v_uv2;
  INSTANCE_CUSTOM = v_custom;
#ifdef USER_SHADER
#ifdef USER_FRAGMENT
  fragment();
#endif
#else
  vec4 base = u_albedo;
#ifdef VERTEX_COLOR
  vec4 vc = COLOR;
#ifdef VERTEX_COLOR_SRGB
  vc.rgb = srgb_to_linear(vc.rgb);
#endif
  base *= vc;
#endif
#ifdef ALBEDO_TEXTURE
  vec4 tex = albedo_sample();
  base *= vec4(srgb_to_linear(tex.rgb), tex.a);
#endif
  ALBEDO = base.rgb;
  ALPHA = base.a;
  ROUGHNESS = u_roughness;
  METALLIC = u_metallic;
  SPECULAR = u_specular;
#ifdef RIM_ON
  RIM = u_rim;
  RIM_TINT = u_rim_tint;
#endif
#ifdef EMISSION_ON
  EMISSION = u_emission;
#endif
#endif
  ALPHA *= u_node_alpha;
#ifdef ALPHA_SCISSOR
  if (ALPHA < u_alpha_scissor) discard;
  ALPHA = 1.0;
#endif
#ifdef DEPTH_ONLY
  o_color = vec4(1.0);
#else
  float dist = length(v_world - CAMERA_POSITION);
#if defined(FADE_DITHER) || defined(FADE_ALPHA)
  float fade = clamp((dist - u_fade.x) / max(u_fade.y - u_fade.x, 1e-4), 0.0, 1.0);
#ifdef FADE_DITHER
  if (fade < bayer4(gl_FragCoord.xy)) discard;
#else
  ALPHA *= fade;
#endif
#endif
  vec3 color;
#ifdef UNSHADED
  color = ALBEDO + EMISSION;
#else
  color = lights(NORMAL, ALBEDO, ROUGHNESS, METALLIC) + EMISSION;
#endif
  if (u_fog_density > 0.0) {
    float f = 1.0 - exp(-u_fog_density * dist);
    vec3 fog = u_fog_color;
    if (u_fog_aerial > 0.0) {
      // The sky's gradient from its row, where an arcsine and a power per pixel cost the
      // software renderer more: texel i holds the heights of its slice of -1 to 1, the horizon
      // at a texel's edge.
      float y = normalize(v_world - CAMERA_POSITION).y;
      int i = clamp(int((y * 0.5 + 0.5) * float(AERIAL_SKY_SIZE)), 0, AERIAL_SKY_SIZE - 1);
      fog = mix(fog, texelFetch(u_aerial_sky, ivec2(i, 0), 0).rgb, u_fog_aerial);
    }
    color = mix(color, fog, f);
  }
  o_color = vec4(color, ALPHA);
#endif
}
)";

}  // namespace

// Finds the first textual match of the signature and counts braces from the next opening one until
// the count is back at zero. For a body { if (a) { b(); } } the count goes 1, 2, 1, 0 and the cut
// ends at the last brace. Spacing has to match the signature exactly, and braces inside comments
// are counted too. Code without the signature comes back unchanged.
std::string strip_function(const std::string& code, const std::string& signature) {
  size_t start = code.find(signature);
  if (start == std::string::npos) return code;
  size_t open = code.find('{', start);
  if (open == std::string::npos) return code;
  int depth = 0;
  for (size_t i = open; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    // The count drops only on a closing brace, as the && stops earlier for other characters. The
    // text after the function is kept, so helpers and uniforms declared below it survive.
    if (code[i] == '}' && --depth == 0) return code.substr(0, start) + code.substr(i + 1);
  }
  // The braces never balanced: everything from the signature to the end is dropped.
  return code.substr(0, start);
}

// The order of the pieces matters: switches precede the head that tests them, and custom code
// follows the globals and srgb_to_linear(), which it may use, but precedes the main() that calls
// it.
std::string surface_vertex(uint32_t features, const std::string& user_code) {
  // fragment() may use names this stage does not declare, such as ALBEDO, so it is cut before
  // compiling. Whatever else the custom code holds stays in both stages and must compile in each.
  std::string user = strip_function(user_code, "void fragment()");
  std::string out = VERSION + defines(features);
  // Without this define main() leaves out the call, which would otherwise name a function that
  // does not exist. The test is textual, so vertex() must be spelt exactly like this to run.
  if (user.find("void vertex()") != std::string::npos) out += "#define USER_VERTEX\n";
  // Sizes u_bones from the C++ constant, so the uniform array and the code that fills it can share
  // one limit.
  out += "#define MAX_BONES " + std::to_string(MAX_BONES) + "\n";
  return out + SURFACE_VERTEX_HEAD + SRGB_TO_LINEAR + user + "\n" + SURFACE_VERTEX_MAIN;
}

// main() calls fragment() only if the USER_SHADER bit is set as well. With that bit but no
// fragment(), the pixel keeps the head's default material values, and u_albedo, u_roughness and
// u_metallic are not read.
std::string surface_fragment(uint32_t features, const std::string& user_code) {
  std::string user = strip_function(user_code, "void vertex()");
  std::string out = VERSION + defines(features);
  if (user.find("void fragment()") != std::string::npos) out += "#define USER_FRAGMENT\n";
  // Custom code sits between head and body so that a LIGHT_FUNCTION it defines is seen by the
  // body's #ifndef, which otherwise falls back to light().
  return out + AERIAL_SKY_SIZE_DEFINE + SURFACE_FRAGMENT_HEAD + SRGB_TO_LINEAR + user + "\n" + SURFACE_FRAGMENT_BODY;
}

// Draws one oversized triangle from three vertices without any attributes: ids 0, 1 and 2 give
// v_uv (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3), and v_uv runs from 0 to 1
// over the visible part. Depth is that of the far plane, so against a depth buffer cleared to 1 it
// passes GL_LEQUAL but not GL_LESS.
const char* const FULLSCREEN_VERTEX = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The view ray is the difference of the pixel's unprojected far and near points, which cancels the
// camera's position. The sky has no distance, so fog replaces a fixed share of it,
// u_fog_sky_affect, whenever the density is above 0. In the gradient, an elevation of 0.5 with a
// curve of 0.5 gives 1 - 0.5^2, or 75 % of the way from horizon to top.
std::string sky_fragment() {
  return std::string(VERSION) + "in vec2 v_uv;\nout vec4 o_color;\nuniform mat4 u_inv_view_proj;\n"
         "uniform float u_fog_density;\nuniform vec3 u_fog_color;\nuniform float u_fog_sky_affect;\n" +
         SKY_FUNCTION + R"(
void main() {
  vec4 far_point = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec4 near_point = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
  vec3 dir = normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w);
  vec3 c = sky_color(dir);
  if (u_fog_density > 0.0) c = mix(c, u_fog_color, u_fog_sky_affect);
  o_color = vec4(c, 1.0);
}
)";
}

// Needs a target AERIAL_SKY_SIZE pixels wide. Pixel centres lie at i + 0.5, so texel 2048 holds
// height 1/4096, just above the horizon, and 2047 the same just below. The gradient depends on
// dir.y alone, so any heading will do; the square root only makes the direction unit length.
std::string aerial_sky_fragment() {
  return std::string(VERSION) + AERIAL_SKY_SIZE_DEFINE + "out vec4 o_color;\n" + SKY_FUNCTION + R"(
void main() {
  // The middle of texel i's slice of heights.
  float y = gl_FragCoord.x / float(AERIAL_SKY_SIZE) * 2.0 - 1.0;
  o_color = vec4(sky_gradient(vec3(sqrt(max(1.0 - y * y, 0.0)), y, 0.0)), 1.0);
}
)";
}

// Pixels are fetched by window position without scaling, so the layer and the viewport have to
// line up texel for texel. GL writes depth only while the depth test is enabled, so the pass needs
// it on with a function that lets these values through.
std::string still_depth_fragment() {
  return std::string(VERSION) + R"(
uniform sampler2DArray u_still;
uniform int u_layer;
void main() {
  gl_FragDepth = texelFetch(u_still, ivec3(gl_FragCoord.xy, u_layer), 0).r;
}
)";
}

namespace {

// Glow: the bright part of the exposed scene blurred along x, then that blurred along y, 9 taps
// a pass, STEP texels apart.
const char* const GLOW_FRAGMENT = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_source;
uniform float u_threshold;
uniform float u_exposure;
uniform vec2 u_texel;  // one texel of the glow target along the pass's direction
const float STEP = 1.5;
const float w[5] = float[5](0.227, 0.195, 0.122, 0.054, 0.016);
#ifdef BRIGHT_PASS
// The bright part at the centre of the glow texel that many texels along x, the border clamped.
vec3 bright(float texels) {
  float x = clamp(v_uv.x + texels * u_texel.x, 0.5 * u_texel.x, 1.0 - 0.5 * u_texel.x);
  return max(texture(u_source, vec2(x, v_uv.y)).rgb * u_exposure - vec3(u_threshold), vec3(0.0));
}
// One side of the blur, on the glow texels its taps fall on or halfway between: the pass that
// reads the scene itself spares the software renderer a pass and the wait for it.
vec3 side(float s) {
  return (bright(s) + bright(2.0 * s)) * (0.5 * w[1]) + bright(3.0 * s) * w[2] +
         (bright(4.0 * s) + bright(5.0 * s)) * (0.5 * w[3]) + bright(6.0 * s) * w[4];
}
void main() {
  o_color = vec4(bright(0.0) * w[0] + side(1.0) + side(-1.0), 1.0);
}
#else
void main() {
  vec3 c = texture(u_source, v_uv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(u_source, v_uv + u_texel * (STEP * float(i))).rgb * w[i];
    c += texture(u_source, v_uv - u_texel * (STEP * float(i))).rgb * w[i];
  }
  o_color = vec4(c, 1.0);
}
#endif
)";

// Exposure multiplies the scene but not the glow, whose bright pass has already applied it. Curve
// 1 maps u_white to exactly 1: with c and white both 4, 4 * 1.25 / 5 = 1. Curve 4 bypasses
// tonemap() because its result is already display encoded. Brightness, contrast about 0.5 and
// saturation then work in that order on the encoded colour, so moving them before encoded() would
// change their look. The output is sRGB code already; a target that converts on write would encode
// it twice.
const char* const POST_FRAGMENT = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform float u_glow_intensity;
uniform float u_exposure;
uniform float u_white;
uniform vec3 u_adjust;  // brightness, contrast, saturation
vec3 hable(vec3 x) {
  const float A = 0.22, B = 0.3, C = 0.1, D = 0.2, E = 0.01, F = 0.3;
  return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}
vec3 agx_curve(vec3 x) {
  // Log encoding followed by a sigmoid, matched to a white point of about 16.
  x = clamp((log2(max(x, vec3(1e-10))) + 12.47) / 16.5, 0.0, 1.0);
  vec3 x2 = x * x, x4 = x2 * x2;
  return 15.5 * x4 * x2 - 40.14 * x4 * x + 31.96 * x4 - 6.868 * x2 * x + 0.4298 * x2 + 0.1191 * x - 0.00232;
}
vec3 tonemap(vec3 c) {
  float white = max(u_white, 1e-3);
#if TONEMAP == 1
  return c * (1.0 + c / (white * white)) / (1.0 + c);
#elif TONEMAP == 2
  return hable(c * 2.0) / hable(vec3(white));
#elif TONEMAP == 3
  vec3 a = c * (2.51 * c + 0.03) / (c * (2.43 * c + 0.59) + 0.14);
  float w = white * (2.51 * white + 0.03) / (white * (2.43 * white + 0.59) + 0.14);
  return a / w;
#else
  return c;
#endif
}
// The sRGB code of the tonemapped colour, white at most.
vec3 encoded(vec3 c) {
#if TONEMAP == 4
  // The curve's output is display encoded, 2.2 to linear: from its logarithm one exponential
  // gives the code on either side of the sRGB toe, where the software renderer would pay a
  // logarithm and an exponential for each pow() and work out both sides.
  vec3 lg = min(log2(max(agx_curve(c * (16.0 / max(u_white, 1.0)) * 0.5), vec3(0.0))), vec3(0.0));
  bvec3 toe = lessThan(lg, vec3(log2(0.0031308) / 2.2));
  vec3 e = exp2(lg * mix(vec3(2.2 / 2.4), vec3(2.2), vec3(toe)));
  return mix(1.055 * e - 0.055, 12.92 * e, vec3(toe));
#else
  vec3 lin = clamp(tonemap(c), 0.0, 1.0);
  return mix(lin * 12.92, 1.055 * pow(lin, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), lin));
#endif
}
void main() {
  vec3 c = texture(u_scene, v_uv).rgb * u_exposure;
  if (u_glow_intensity > 0.0) c += texture(u_glow, v_uv).rgb * u_glow_intensity;
  c = encoded(c);
  c *= u_adjust.x;
  c = mix(vec3(0.5), c, u_adjust.y);
  c = mix(vec3(dot(c, vec3(0.2126, 0.7152, 0.0722))), c, u_adjust.z);
  o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

// The software renderer evaluates both sides of a branch even on a uniform, so each pass or
// curve is a program of its own rather than a uniform switch.
std::string glow_fragment(bool bright_pass) {
  // The bright pass must run first, as the other variant blurs its output without a threshold.
  // Both use the same kernel: the tap at 1.5 texels is the mean of texels 1 and 2, and the one at
  // 4.5 that of 4 and 5. The weights add up to 0.227 + 2 * 0.387 = 1.001, so the blur keeps the
  // brightness.
  return std::string(VERSION) + (bright_pass ? "#define BRIGHT_PASS\n" : "") + GLOW_FRAGMENT;
}

// The number becomes a preprocessor constant, so only the chosen curve is compiled. A value
// outside 1 to 4 selects no curve, and the colour is just clamped to 0 to 1 and encoded.
std::string post_fragment(int tonemap) {
  return std::string(VERSION) + "#define TONEMAP " + std::to_string(tonemap) + "\n" + POST_FRAGMENT;
}

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), the order of a triangle
// strip. The picture's v is flipped, so a_picture.xy belongs to the top left corner. An ordinary
// label adds its offset in view space and therefore faces the camera. A fixed-size one adds it in
// clip space times clip.w, which the perspective divide removes again, so the distance has no
// effect on its size.
const char* const LABEL_VERTEX = R"(#version 330 core
// One instance per label: its anchor, its quad's centre and half size, where its picture lies
// in the atlas, and whether it keeps a fixed size.
layout(location = 0) in vec3 a_anchor;
layout(location = 1) in vec4 a_quad;
layout(location = 2) in vec4 a_picture;
layout(location = 3) in float a_fixed_size;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID >> 1) * 2 - 1));
  v_uv = mix(a_picture.xy, a_picture.zw, vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5));
  vec2 local = a_quad.xy + corner * a_quad.zw;
  vec4 view_pos = u_view * vec4(a_anchor, 1.0);
  if (a_fixed_size != 0.0) {
    // Keep the size it has one unit in front of the camera.
    vec4 clip = u_proj * view_pos;
    clip.xy += vec2(local.x * u_proj[0][0], local.y * u_proj[1][1]) * clip.w;
    gl_Position = clip;
  } else {
    gl_Position = u_proj * (view_pos + vec4(local, 0.0, 0.0));
  }
}
)";

// Nearly transparent pixels are discarded so that the empty part of the quad writes neither colour
// nor depth. The alpha is not multiplied into the colour, which the blend function has to allow
// for.
const char* const LABEL_FRAGMENT = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_text;
void main() {
  vec4 t = texture(u_text, v_uv);
  if (t.a < 0.01) discard;
  o_color = vec4(mix(t.rgb / 12.92, pow((t.rgb + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), t.rgb)), t.a);
}
)";

}  // namespace eng::glsl
