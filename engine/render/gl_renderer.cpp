#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/gl_shader_source.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"

namespace eng {

namespace {

constexpr int MAX_OMNI = 8;
constexpr int MAX_SUNS = 2;
// Room behind each shadow split for casters outside the view (tall trees, hills).
constexpr float CASTER_MARGIN = 60.0f;
// How far outside a split's slice of the view casters are still drawn: shadow-map texels for
// the filter's reach and the normal offset, plus metres for vertices that shaders move.
constexpr float SHADOW_REACH_TEXELS = 4.0f, SHADOW_REACH_SLACK = 0.25f;
// How far, as a share of its radius, the view may move or turn while a split is kept.
constexpr float KEPT_SPLIT_DRIFT = 0.02f;
// Triangles sent between two flushes: enough that a flush's own cost stays small.
constexpr size_t FLUSH_TRIANGLES = 32768;
constexpr GLint SHADOW_UNIT = 1, ALBEDO_UNIT = 0, GLOW_UNIT = 1, OMNI_SHADOW_UNIT = 2, AERIAL_SKY_UNIT = 3,
                FIRST_USER_UNIT = 4;
constexpr int OMNI_SHADOW_SIZE = 512;
// The sun's splits store sixteen-bit depths.
constexpr float SHADOW_DEPTH_STEPS = 65535.0f;
// Bytes per texel of the formats the back end allocates (a 24-bit depth takes four).
constexpr int64_t RGBA8_BYTES = 4, HALF_RGBA_BYTES = 8, DEPTH24_BYTES = 4, DEPTH16_BYTES = 2;
constexpr float OMNI_SHADOW_NEAR = 0.05f;
// How many texels of a shadow map a level of detail may move a caster's points: within the
// filter's blur, and at two the far trees' shadows already change visibly.
constexpr float SHADOW_LOD_TEXELS = 1.0f;
// How many a caster that moves about may move them: its shadow changes at every frame anyway,
// and the figures walking about are most of the triangles the splits are drawn with each frame.
constexpr float MOVING_SHADOW_LOD_TEXELS = 2.0f;

Vec3 linear(const Color& c) {
  Color l = c.srgb_to_linear();
  return {l.r, l.g, l.b};
}

Vec4 linear4(const Color& c) {
  Color l = c.srgb_to_linear();
  return {l.r, l.g, l.b, c.a};
}

uint32_t standard_features(const StandardMaterial3D& m, bool depth_only) {
  using namespace glsl;
  const bool scissor = m.transparency == StandardMaterial3D::Transparency::AlphaScissor;
  // Depth alone depends on the albedo only where its alpha drops pixels: every other surface
  // shares one depth program, which saves compiling the software renderer's variants of it.
  if (depth_only && !scissor) return DEPTH_ONLY;
  uint32_t f = depth_only ? uint32_t(DEPTH_ONLY) : 0u;
  if (m.shading == StandardMaterial3D::Shading::Unshaded && !depth_only) f |= UNSHADED;
  if (m.albedo_texture) f |= ALBEDO_TEXTURE;
  if (m.albedo_texture && m.uv1_triplanar) f |= TRIPLANAR;
  if (scissor) f |= ALPHA_SCISSOR;
  if (depth_only) return f;
  if (m.vertex_color_use_as_albedo) f |= VERTEX_COLOR;
  if (m.vertex_color_use_as_albedo && m.vertex_color_is_srgb) f |= VERTEX_COLOR_SRGB;
  if (m.distance_fade == StandardMaterial3D::DistanceFade::PixelDither) f |= FADE_DITHER;
  if (m.distance_fade == StandardMaterial3D::DistanceFade::PixelAlpha) f |= FADE_ALPHA;
  if (m.rim_enabled) f |= RIM;
  if (m.emission_enabled) f |= EMISSION;
  if (m.receive_shadows) f |= RECEIVE_SHADOWS;
  if (m.billboard) f |= BILLBOARD;
  if (m.fixed_size) f |= FIXED_SIZE;
  return f;
}

float largest_scale(const glm::mat3& basis) {
  return std::max({glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])});
}

void* index_offset(uint32_t first) { return reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)); }

// Ranges of one index buffer drawn in one call, with the identity as the instance.
struct IndexRuns {
  std::vector<GLsizei> counts;
  std::vector<const void*> starts;
  void add(uint32_t first, uint32_t count) {
    if (count == 0) return;
    counts.push_back(GLsizei(count));
    starts.push_back(index_offset(first));
  }
  size_t draw(GLuint vao) const {
    if (counts.empty()) return 0;
    glBindVertexArray(vao);
    GlCache::set_single_instance(Color(1, 1, 1, 1), Vec4(0.0f));
    glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, starts.data(), GLsizei(counts.size()));
    glBindVertexArray(0);
    size_t indices = 0;
    for (GLsizei n : counts) indices += size_t(n);
    return indices / 3;
  }
};

int cull_mode(const Material& m) {  // 0 back, 1 front, 2 none
  if (m.kind() == Material::Kind::Standard) return int(static_cast<const StandardMaterial3D&>(m).cull);
  return int(static_cast<const ShaderMaterial&>(m).shader()->cull);
}

void set_cull(int mode) {  // 0 back, 1 front, 2 none
  if (mode == 2) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(mode == 0 ? GL_BACK : GL_FRONT);
}

// Takes a pixel's window position (x, y, 1) to the world offset from the eye of its ray's point
// at a view depth of 1, for a perspective projection over a viewport of `size` from the origin.
glm::mat3 pixel_ray(const glm::mat4& view, const glm::mat4& view_proj, const Vec2i& size) {
  const glm::mat4 to_world = glm::inverse(view);
  const glm::mat4 proj = view_proj * to_world;
  const glm::mat3 to_view(Vec3(2.0f / (float(size.x) * proj[0][0]), 0.0f, 0.0f),
                          Vec3(0.0f, 2.0f / (float(size.y) * proj[1][1]), 0.0f),
                          Vec3((proj[2][0] - 1.0f) / proj[0][0], (proj[2][1] - 1.0f) / proj[1][1], -1.0f));
  return glm::mat3(to_world) * to_view;
}

// Split far distances between near and far, half logarithmic, half even.
std::vector<float> split_distances(int splits, float near, float far) {
  std::vector<float> out;
  for (int i = 1; i <= splits; ++i) {
    float t = float(i) / float(splits);
    float log_d = near * std::pow(far / near, t);
    float lin_d = near + (far - near) * t;
    out.push_back(0.5f * log_d + 0.5f * lin_d);
  }
  return out;
}

// The far half of the splits take turns, one of them redrawn each frame; every nearer split is
// redrawn each frame. A far split's casters (trees swaying 20 m off and more) then move a frame
// late, which nobody can see, and it costs the drawing thread a fraction of the triangles.
bool split_due(int split, int count, uint64_t frame) {
  const int near_splits = count / 2, far_splits = count - near_splits;
  return split < near_splits || int(frame % uint64_t(far_splits)) == split - near_splits;
}

// Corners of the camera's view volume between two view depths: near ones first.
std::array<Vec3, 8> slice_corners(const Camera3D& camera, float near, float far) {
  const Transform3D cam = camera.global_transform();
  const float ty = std::tan(glm::radians(camera.fov) * 0.5f), tx = ty * camera.aspect();
  std::array<Vec3, 8> out;
  for (int c = 0; c < 8; ++c) {
    float d = c < 4 ? near : far;
    out[size_t(c)] = cam.xform(Vec3((c & 1 ? 1.0f : -1.0f) * tx * d, (c & 2 ? 1.0f : -1.0f) * ty * d, -d));
  }
  return out;
}

// How long a caster whose node moved counts with the moving ones: one that moves every frame
// (a bobbing animal) or now and then must not make a far split draw its still casters again
// at each move.
constexpr uint64_t MOVED_LATELY_FRAMES = 60;

void mix_into(uint64_t& key, uint64_t v) { key = (key ^ v) * 1099511628211ull; }

// Which caster, at which versions of what it is drawn with, where.
void mix_caster(uint64_t& key, const DrawItem& c) {
  for (const Resource* r : {static_cast<const Resource*>(c.mesh), static_cast<const Resource*>(c.material),
                            static_cast<const Resource*>(c.multimesh)})
    if (r) {
      mix_into(key, r->id());
      mix_into(key, r->version());
    }
  mix_into(key, c.surface);
  const glm::mat4 m = c.transform.to_mat4();
  const float* f = glm::value_ptr(m);
  for (int k = 0; k < 16; ++k) mix_into(key, std::bit_cast<uint32_t>(f[k]));
  mix_into(key, std::bit_cast<uint32_t>(c.transparency));
}

void mix_parameters(uint64_t& key, const ShaderMaterial& m) {
  auto floats = [&key](const float* f, int n) {
    for (int k = 0; k < n; ++k) mix_into(key, std::bit_cast<uint32_t>(f[k]));
  };
  for (const auto& [name, value] : m.parameters()) {
    mix_into(key, std::hash<std::string>{}(name));
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) floats(&v, 1);
          else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) mix_into(key, uint64_t(v));
          else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>)
            floats(&v.x, int(v.length()));
          else if constexpr (std::is_same_v<T, Color>) floats(&v.r, 4);
          else if constexpr (std::is_same_v<T, glm::mat4>) floats(glm::value_ptr(v), 16);
          else if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>) {
            if (v) {
              mix_into(key, v->id());
              mix_into(key, v->version());
            }
          }
        },
        value);
  }
}

// Whether every vertex drawn stays within SHADOW_REACH_SLACK of the item's box: vertex code is
// taken to move vertices no farther, as the shadow culling takes it; a skin or turning to the
// camera may take them anywhere.
bool keeps_near_box(const DrawItem& d) {
  if (d.bones) return false;
  if (d.material->kind() != Material::Kind::Standard) return true;
  const auto& s = static_cast<const StandardMaterial3D&>(*d.material);
  return !s.billboard && !s.fixed_size;
}

// Surfaces whose vertices land where the node, mesh and instance transforms put them: no
// vertex code, no skin, not turned to the camera.
bool fixed_vertices(const DrawItem& d) {
  if (!keeps_near_box(d)) return false;
  if (d.material->kind() == Material::Kind::Standard) return true;
  const Shader* sh = static_cast<const ShaderMaterial&>(*d.material).shader().get();
  return sh && !sh->has_vertex();
}

// Instanced sets that one draw per level of detail may take together: of one surface, material,
// node transform and transparency, and drawn instanced rather than baked, as vertex code moves
// them. Each vertex goes through the very same sums as when drawn alone.
bool draw_together(const DrawItem& a, const DrawItem& b) {
  return a.multimesh && b.multimesh && !fixed_vertices(a) && a.mesh == b.mesh && a.surface == b.surface &&
         a.material == b.material && a.transparency == b.transparency && a.transform.basis == b.transform.basis &&
         a.transform.origin == b.transform.origin && !a.mesh->surface_arrays(a.surface).indices.empty();
}

// The items in groups that draw together, each group where its first item was.
std::vector<std::vector<const DrawItem*>> draw_groups(const std::vector<const DrawItem*>& items) {
  std::vector<std::vector<const DrawItem*>> groups;
  for (const DrawItem* d : items) {
    auto with = std::find_if(groups.begin(), groups.end(), [d](const auto& g) { return draw_together(*g.front(), *d); });
    if (with != groups.end())
      with->push_back(d);
    else
      groups.push_back({d});
  }
  return groups;
}

// Materials whose depth changes only when the node, mesh or material does: fixed vertices and
// no pixels dropped by code that may depend on time.
bool still_by_material(const DrawItem& d) {
  if (!fixed_vertices(d)) return false;
  if (d.material->kind() == Material::Kind::Standard) return true;
  return !static_cast<const ShaderMaterial&>(*d.material).shader()->may_discard();
}

bool box_holds(const AABB& outer, const AABB& inner) {
  return glm::all(glm::lessThanEqual(outer.position, inner.position)) &&
         glm::all(glm::lessThanEqual(inner.end(), outer.end()));
}

// The camera's view volume between two view depths.
Frustum view_slice(const Camera3D& camera, float near, float far) {
  Frustum f = camera.get_frustum();
  Transform3D cam = camera.global_transform();
  Vec3 forward = -glm::normalize(cam.basis[2]);
  float at = glm::dot(forward, cam.origin);
  f[0] = {-forward, -(at + near)};
  f[1] = {forward, at + far};
  return f;
}

// A box around the frame's drawn surfaces that meet the volume; none when nothing does.
std::optional<AABB> receivers_in(const RenderList& list, const Frustum& volume) {
  std::optional<AABB> out;
  for (const auto* items : {&list.opaque, &list.transparent})
    for (const DrawItem& d : *items)
      if (box_in_frustum(d.world_aabb, volume)) out = out ? out->merge(d.world_aabb) : d.world_aabb;
  return out;
}

std::function<std::pair<std::string, std::string>()> fixed_sources(const char* vertex, const char* fragment) {
  return [vertex, fragment] { return std::make_pair(std::string(vertex), std::string(fragment)); };
}

// A full-screen pass's sources; the fragment shader is made only when its program is not
// cached yet, not at every frame.
std::function<std::pair<std::string, std::string>()> fullscreen_sources(std::function<std::string()> fragment) {
  return [fragment = std::move(fragment)] { return std::make_pair(std::string(glsl::FULLSCREEN_VERTEX), fragment()); };
}

}  // namespace

GlRenderer::GlRenderer()
    : has_timer_query_(epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query")) {
  glGenVertexArrays(1, &empty_vao_);
}

GlRenderer::~GlRenderer() {
  for (Target* t : {&scene_, &glow_a_, &glow_b_, &output_, &aerial_}) free_target(*t);
  for (GLuint t : {shadow_tex_, still_tex_})
    if (t) glDeleteTextures(1, &t);
  if (!shadow_fbos_.empty()) glDeleteFramebuffers(GLsizei(shadow_fbos_.size()), shadow_fbos_.data());
  if (omni_cube_) glDeleteTextures(1, &omni_cube_);
  if (omni_fbo_) glDeleteFramebuffers(1, &omni_fbo_);
  for (auto& [k, s] : samplers_) glDeleteSamplers(1, &s);
  glDeleteVertexArrays(1, &empty_vao_);
  if (time_query_) glDeleteQueries(1, &time_query_);
}

void GlRenderer::free_target(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = Target();
}

void GlRenderer::ensure_target(Target& t, const Vec2i& size, GLenum color_format, bool with_depth) {
  if (t.fbo && t.size == size) return;
  free_target(t);
  t.size = size;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  bool is_float = color_format == GL_RGBA16F;
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(color_format), size.x, size.y, 0, GL_RGBA,
               is_float ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  const int64_t texels = int64_t(size.x) * size.y;
  t.bytes = texels * (is_float ? HALF_RGBA_BYTES : RGBA8_BYTES) + (with_depth ? texels * DEPTH24_BYTES : 0);
  if (with_depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
}

int64_t GlRenderer::video_memory_bytes() const {
  int64_t total = cache_.bytes() + labels_.bytes();
  for (const Target* t : {&scene_, &glow_a_, &glow_b_, &output_, &aerial_}) total += t->bytes;
  // Two depth arrays of the splits (the map and its still depth), and the omni light's cube.
  if (shadow_tex_) total += 2 * int64_t(shadow_size_) * shadow_size_ * shadow_layers_ * DEPTH16_BYTES;
  if (omni_cube_) total += 6 * int64_t(OMNI_SHADOW_SIZE) * OMNI_SHADOW_SIZE * DEPTH24_BYTES;
  return total;
}

void GlRenderer::ensure_shadow_map(int splits) {
  if (shadow_tex_ && shadow_layers_ == splits && shadow_size_ == shadow_map_size) return;
  for (GLuint t : {shadow_tex_, still_tex_})
    if (t) glDeleteTextures(1, &t);
  if (!shadow_fbos_.empty()) glDeleteFramebuffers(GLsizei(shadow_fbos_.size()), shadow_fbos_.data());
  shadow_layers_ = splits;
  shadow_size_ = shadow_map_size;
  splits_.clear();  // a new map holds no split yet, nor any still depth
  auto depth_array = [this, splits](GLuint& tex) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D_ARRAY, tex);
    // Sixteen bits step a split's depth by a few millimetres, well under the receivers' bias,
    // and halve the splits' memory.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT16, shadow_size_, shadow_size_, splits, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  };
  depth_array(still_tex_);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  depth_array(shadow_tex_);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  const int layers = 2 * splits;
  shadow_fbos_.assign(size_t(layers), 0);
  glGenFramebuffers(layers, shadow_fbos_.data());
  for (int i = 0; i < layers; ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbos_[size_t(i)]);
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, i < splits ? shadow_tex_ : still_tex_, 0,
                              i % splits);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
}

GlProgram* GlRenderer::program(const std::string& key, const Sources& make) {
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    auto [vs, fs] = make();
    auto p = std::make_unique<GlProgram>(vs, fs);
    if (!p->ok()) {
      shader_errors_ += key + ": " + p->error() + "\n";
      print_error("shader failed (" + key + "): " + p->error());
    }
    it = programs_.emplace(key, std::move(p)).first;
  }
  return it->second->ok() ? it->second.get() : nullptr;
}

GlProgram* GlRenderer::surface_program(const Material& m, bool depth_only, bool skinned, uint32_t lights,
                                       bool planar) {
  const uint32_t skin = skinned ? uint32_t(glsl::SKINNED) : 0u;
  if (m.kind() == Material::Kind::Standard) {
    uint32_t f = standard_features(static_cast<const StandardMaterial3D&>(m), depth_only) | skin;
    if (planar) f |= glsl::PLANAR;
    if (!(f & glsl::UNSHADED)) f |= lights;
    if (shadow_omni_ && (f & glsl::RECEIVE_SHADOWS) && (f & glsl::OMNI_LIGHTS)) f |= glsl::OMNI_SHADOW;
    if (!shadow_sun_) f &= ~uint32_t(glsl::RECEIVE_SHADOWS);
    return program(format("std:%u", f), [f] {
      return std::make_pair(glsl::surface_vertex(f, {}), glsl::surface_fragment(f, {}));
    });
  }
  const auto& sm = static_cast<const ShaderMaterial&>(m);
  if (!sm.shader()) return nullptr;
  const Shader& sh = *sm.shader();
  // Code that neither moves vertices nor drops pixels leaves the plain depth.
  if (depth_only && !sh.has_vertex() && !sh.may_discard())
    return surface_program(RenderList::default_material(), true, skinned);
  uint32_t f = glsl::USER_SHADER | skin | (depth_only ? uint32_t(glsl::DEPTH_ONLY) : 0u);
  if (sh.unshaded) f |= glsl::UNSHADED;
  if (!sh.unshaded || sh.lights_itself()) f |= lights;
  if (shadow_sun_ && !depth_only) f |= glsl::RECEIVE_SHADOWS;
  if (shadow_omni_ && (f & glsl::OMNI_LIGHTS)) f |= glsl::OMNI_SHADOW;
  return program(format("sh:%llu:%llu:%u", (unsigned long long)sh.id(),
                        (unsigned long long)sh.version(), f),
                 [&sh, f] {
                   return std::make_pair(glsl::surface_vertex(f, sh.code()), glsl::surface_fragment(f, sh.code()));
                 });
}

uint32_t GlRenderer::light_features(std::span<const DrawItem* const> group) const {
  uint32_t f = list_->suns.size() > 1 ? uint32_t(glsl::SECOND_SUN) : 0u;
  const size_t omnis = std::min(list_->omnis.size(), size_t(MAX_OMNI));
  if (omnis == 0) return f;
  for (const DrawItem* d : group) {
    if (!keeps_near_box(*d)) return f | glsl::OMNI_LIGHTS;
    const AABB& box = d->world_aabb;
    for (size_t i = 0; i < omnis; ++i) {
      const OmniLight3D& o = *list_->omnis[i];
      const Vec3 at = o.global_position();
      const Vec3 nearest = glm::clamp(at, box.position, box.end());
      if (glm::distance(at, nearest) < std::max(o.range, 1e-3f) + SHADOW_REACH_SLACK) return f | glsl::OMNI_LIGHTS;
    }
  }
  return f;
}

GLuint GlRenderer::sampler_for(int filter, bool repeat) {
  int key = filter * 2 + (repeat ? 1 : 0);
  auto it = samplers_.find(key);
  if (it != samplers_.end()) return it->second;
  GLuint s = 0;
  glGenSamplers(1, &s);
  static const GLint min_filters[4] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min_filters[filter]);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter == 0 || filter == 2 ? GL_NEAREST : GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  samplers_.emplace(key, s);
  return s;
}

void GlRenderer::set_frame_uniforms(GlProgram& p) {
  if (p.frame_stamp == pass_) return;
  p.frame_stamp = pass_;
  p.set("u_view", pass_info_.view);
  p.set("u_view_proj", pass_info_.view_proj);
  p.set("TIME", float(time()));
  p.set("CAMERA_POSITION", pass_info_.eye);
  if (pass_info_.depth_only) return;
  p.set("u_pixel_ray", pass_info_.pixel_ray);
  const Environment* env = env_;
  p.set("u_ambient", env ? linear(env->ambient_color) * env->ambient_energy : Vec3(0.0f));
  // The shadowed sun goes first: slot 0 is the one the shader shadows.
  std::vector<const DirectionalLight3D*> ordered;
  if (shadow_sun_) ordered.push_back(shadow_sun_);
  for (const DirectionalLight3D* s : list_->suns)
    if (s != shadow_sun_) ordered.push_back(s);
  int suns = int(std::min<size_t>(ordered.size(), MAX_SUNS));
  for (int k = 0; k < suns; ++k) {
    std::string i = "[" + std::to_string(k) + "]";
    p.set("u_sun_dir" + i, ordered[size_t(k)]->direction());
    p.set("u_sun_color" + i, linear(ordered[size_t(k)]->color) * ordered[size_t(k)]->energy);
  }
  p.set("u_sun_count", suns);
  int omnis = 0;
  for (const OmniLight3D* o : list_->omnis) {
    if (omnis == MAX_OMNI) break;
    std::string i = "[" + std::to_string(omnis) + "]";
    p.set("u_omni_pos" + i, o->global_position());
    p.set("u_omni_color" + i, linear(o->color) * o->energy);
    p.set("u_omni_range" + i, Vec2(std::max(o->range, 1e-3f), o->attenuation));
    ++omnis;
  }
  p.set("u_omni_count", omnis);
  p.set("u_omni_shadow_index", shadow_omni_ ? shadow_omni_slot_ : -1);
  if (shadow_omni_) {
    p.set("u_omni_shadow", OMNI_SHADOW_UNIT);
    p.set("u_omni_shadow_params", Vec3(OMNI_SHADOW_NEAR, std::max(shadow_omni_->range, 0.1f),
                                       0.002f * shadow_omni_->shadow_bias));
  }
  if (shadow_sun_) {
    p.set("u_shadow_map", SHADOW_UNIT);
    Vec4 far(1e9f), offset(0.0f), bias(0.0f);
    for (size_t i = 0; i < splits_.size(); ++i) {
      const ShadowSplit& s = splits_[i];
      glm::mat4 to_tex = glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
      p.set("u_shadow_matrix[" + std::to_string(i) + "]", to_tex * s.view_proj);
      far[int(i)] = s.far;
      float texel = 2.0f * s.radius / float(shadow_size_);
      offset[int(i)] = texel * shadow_sun_->shadow_normal_bias;
      bias[int(i)] = shadow_sun_->shadow_bias * 0.5f / s.depth_range;
    }
    p.set("u_split_far", far);
    p.set("u_split_normal_offset", offset);
    p.set("u_split_bias", bias);
    p.set("u_split_count", int(splits_.size()));
    p.set("u_shadow_texel", 0.5f * std::max(0.0f, shadow_sun_->shadow_blur) / float(shadow_size_));
  }
  bool fog = env && env->fog_enabled;
  p.set("u_fog_density", fog ? env->fog_density : 0.0f);
  if (fog) {
    p.set("u_fog_color", linear(env->fog_color) * env->fog_light_energy);
    p.set("u_fog_aerial", env->fog_aerial_perspective);
  }
  p.set("u_aerial_sky", AERIAL_SKY_UNIT);
}

void GlRenderer::set_material_uniforms(GlProgram& p, const Material& m, float node_alpha) {
  p.set("u_node_alpha", node_alpha);
  if (m.kind() == Material::Kind::Standard) {
    const auto& s = static_cast<const StandardMaterial3D&>(m);
    p.set("u_albedo", linear4(s.albedo));
    p.set("u_roughness", s.roughness);
    p.set("u_metallic", s.metallic);
    p.set("u_specular", s.specular);
    p.set("u_rim", s.rim);
    p.set("u_rim_tint", s.rim_tint);
    p.set("u_emission", linear(s.emission) * s.emission_energy);
    p.set("u_alpha_scissor", s.alpha_scissor_threshold);
    p.set("u_fade", Vec2(s.distance_fade_min, s.distance_fade_max));
    if (s.albedo_texture) {
      GLenum target = GL_TEXTURE_2D;
      // Select the unit first: an upload binds on the active unit.
      glActiveTexture(GL_TEXTURE0 + ALBEDO_UNIT);
      GLuint tex = cache_.texture(*s.albedo_texture, frame_, &target);
      glBindTexture(target, tex);
      glBindSampler(ALBEDO_UNIT, sampler_for(int(s.texture_filter), s.texture_repeat));
      p.set("u_albedo_tex", ALBEDO_UNIT);
      p.set("u_uv_scale", s.uv1_scale);
      p.set("u_uv_offset", s.uv1_offset);
      p.set("u_triplanar_sharpness", s.uv1_triplanar_sharpness);
    }
    return;
  }
  const auto& sm = static_cast<const ShaderMaterial&>(m);
  if (p.material_id != sm.id()) {
    for (GLint loc : p.material_locations) p.reset(loc);
    p.material_id = sm.id();
  }
  p.material_locations.clear();
  GLint unit = FIRST_USER_UNIT;
  for (const auto& [name, value] : sm.parameters()) {
    GLint loc = p.location(name);
    if (loc < 0) continue;
    p.material_locations.push_back(loc);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) glUniform1f(loc, v);
          else if constexpr (std::is_same_v<T, int>) glUniform1i(loc, v);
          else if constexpr (std::is_same_v<T, bool>) glUniform1i(loc, v ? 1 : 0);
          else if constexpr (std::is_same_v<T, Vec2>) glUniform2f(loc, v.x, v.y);
          else if constexpr (std::is_same_v<T, Vec3>) glUniform3f(loc, v.x, v.y, v.z);
          else if constexpr (std::is_same_v<T, Vec4>) glUniform4f(loc, v.x, v.y, v.z, v.w);
          else if constexpr (std::is_same_v<T, Color>) {
            Vec4 l = linear4(v);
            glUniform4f(loc, l.x, l.y, l.z, l.w);
          } else if constexpr (std::is_same_v<T, glm::mat4>) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(v));
          else if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>) {
            if (!v) return;
            GLenum target = GL_TEXTURE_2D;
            glActiveTexture(GL_TEXTURE0 + GLenum(unit));
            GLuint tex = cache_.texture(*v, frame_, &target);
            glBindTexture(target, tex);
            glBindSampler(GLuint(unit), sampler_for(3, true));
            glUniform1i(loc, unit++);
          }
        },
        value);
  }
}

void GlRenderer::apply_state(const Material& m, bool depth_only, bool blended) {
  bool depth_test = true, depth_write = true;
  GLenum blend_dst = GL_ONE_MINUS_SRC_ALPHA;
  if (m.kind() == Material::Kind::Standard) {
    const auto& s = static_cast<const StandardMaterial3D&>(m);
    depth_test = !s.no_depth_test;
    depth_write = s.depth_draw == StandardMaterial3D::DepthDraw::Always ||
                  (s.depth_draw == StandardMaterial3D::DepthDraw::OpaqueOnly && !blended);
  } else {
    const Shader* sh = static_cast<const ShaderMaterial&>(m).shader().get();
    depth_test = sh->depth_test;
    depth_write = sh->depth_write && !(blended && sh->blend != Shader::Blend::Opaque);
    if (sh->blend == Shader::Blend::Add) blend_dst = GL_ONE;
  }
  if (depth_only) {
    depth_test = depth_write = true;
    blended = false;
  }
  set_cull(cull_mode(m));
  if (depth_test) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
  glDepthMask(depth_write ? GL_TRUE : GL_FALSE);
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, blend_dst);
  } else {
    glDisable(GL_BLEND);
  }
}

size_t GlRenderer::draw_item(const DrawItem& item, bool depth_only, bool blended) {
  const DrawItem* one[] = {&item};
  return draw_group(one, depth_only, blended);
}

size_t GlRenderer::draw_group(std::span<const DrawItem* const> group, bool depth_only, bool blended) {
  const DrawItem& item = *group.front();
  // A palette beyond what the program holds is drawn unskinned rather than read out of range.
  size_t bones = item.bones && item.bones->size() <= size_t(glsl::MAX_BONES) ? item.bones->size() : 0;
  const uint32_t lights = depth_only ? 0u : light_features(group);
  GlProgram* p = surface_program(*item.material, depth_only, bones > 0, lights);
  if (!p) return 0;
  prepare(*p, item, bones, depth_only, blended);
  const bool fixed = fixed_vertices(item);
  const ReadAttributes reads = reads_of(*item.material);
  const GlCache::BakedBuffers* baked =
      item.multimesh && fixed ? cache_.baked(*item.mesh, item.surface, *item.multimesh, frame_, reads) : nullptr;
  const GlCache::ClusterBuffers* clustered =
      !item.multimesh && !blended && fixed ? cache_.clusters(*item.mesh, item.surface, frame_, reads) : nullptr;
  // Blended triangles keep their order, which clusters would change.
  const bool baked_clusters = baked && !blended && !baked->clusters.empty();
  const size_t drawn = baked_clusters ? draw_clusters(item, baked->vao, baked->clusters, lights)
                       : baked        ? draw_baked(*baked, item.instance_subset.get())
                       : clustered    ? draw_clusters(item, clustered->vao, clustered->clusters, lights)
                                      : draw_instanced(group, blended);
  // The software renderer shades what it was given only once the commands are flushed, so
  // handing work over as it comes lets its threads fill pixels while the rest is sent.
  unflushed_ += drawn;
  if (unflushed_ >= FLUSH_TRIANGLES) {
    glFlush();
    unflushed_ = 0;
  }
  return drawn;
}

void GlRenderer::prepare(GlProgram& p, const DrawItem& item, size_t bones, bool depth_only, bool blended) {
  p.use();
  set_frame_uniforms(p);
  p.set("u_model", item.transform.to_mat4());
  if (bones > 0) {
    p.set("u_bone_count", int(bones));
    p.set("u_bones", item.bones->data(), bones);
  }
  set_material_uniforms(p, *item.material, 1.0f - std::clamp(item.transparency, 0.0f, 1.0f));
  apply_state(*item.material, depth_only, blended);
}

int GlRenderer::lod_level(const std::vector<LodLevel>& levels, const Vec3& center, float radius, float scale,
                          int8_t* remembered) const {
  if (levels.size() < 2 || lod_pixel_error <= 0.0f) return 0;
  const PassInfo& p = pass_info_;
  float world = p.lod_flat;
  if (world <= 0.0f) world = p.lod_per_metre * std::max(glm::length(center - p.lod_eye) - radius, p.lod_near);
  const int level = pick_lod(levels, world / std::max(scale, 1e-6f), remembered ? *remembered : -1);
  if (remembered) *remembered = int8_t(level);
  return level;
}

std::vector<int8_t>* GlRenderer::lod_memory(const DrawItem& item, size_t count) {
  if (!pass_info_.from_eye) return nullptr;
  LodMemory& m = lod_memory_[{item.node, item.surface}];
  if (m.levels.size() != count) m.levels.assign(count, -1);
  m.seen = frame_;
  return &m.levels;
}

size_t GlRenderer::draw_instanced(std::span<const DrawItem* const> group, bool blended) {
  const DrawItem& item = *group.front();
  const ReadAttributes reads = reads_of(*item.material);
  const GlCache::SurfaceBuffers& b = cache_.surface(*item.mesh, item.surface, frame_, &reads);
  glBindVertexArray(b.vao);
  size_t drawn = 0;
  const float node_scale = largest_scale(item.transform.basis);
  if (!b.indexed) {
    if (item.multimesh)
      cache_.bind_instances(*item.multimesh, frame_, item.instance_subset.get());
    else
      GlCache::set_single_instance(Color(1, 1, 1, 1), Vec4(0.0f));
    glDrawArraysInstanced(GL_TRIANGLES, 0, b.count, GLsizei(item.instances));
    drawn = item.triangles();
  } else if (!item.multimesh) {
    GlCache::set_single_instance(Color(1, 1, 1, 1), Vec4(0.0f));
    std::vector<int8_t>* memory = lod_memory(item, 1);
    const LodLevel& l = b.levels[size_t(lod_level(b.levels, item.world_aabb.center(),
                                                  0.5f * glm::length(item.world_aabb.size), node_scale,
                                                  memory ? memory->data() : nullptr))];
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(l.count), GL_UNSIGNED_INT, index_offset(l.first), 1);
    drawn = l.count / 3;
  } else {
    // Each instance at its own level: one draw per level, of the instances of every set of the
    // group drawn at it. Seen from the eye, opaque instances go nearest first, so that the depth
    // test drops what they hide before it is shaded.
    const bool nearest_first = pass_info_.from_eye && !blended;
    struct Placed {
      float distance;
      uint32_t set, index;
      bool operator<(const Placed& o) const {
        return std::tie(distance, set, index) < std::tie(o.distance, o.set, o.index);
      }
    };
    std::vector<std::vector<Placed>> at_level(b.levels.size());
    for (uint32_t k = 0; k < uint32_t(group.size()); ++k) {
      const DrawItem& d = *group[k];
      const MultiMesh& mm = *d.multimesh;
      const std::vector<AABB>& boxes = mm.instance_aabbs();
      std::vector<int8_t>* memory = b.levels.size() > 1 ? lod_memory(d, boxes.size()) : nullptr;
      const float set_scale = largest_scale(d.transform.basis);
      auto place = [&](uint32_t i) {
        const Vec3 center = d.transform.xform(boxes[i].center());
        const int l = lod_level(b.levels, center, 0.5f * glm::length(boxes[i].size) * set_scale,
                                set_scale * largest_scale(mm.instance_transform(i).basis),
                                memory ? &(*memory)[i] : nullptr);
        at_level[size_t(l)].push_back({nearest_first ? glm::distance(center, pass_info_.eye) : 0.0f, k, i});
      };
      if (d.instance_subset)
        for (uint32_t i : *d.instance_subset) place(i);
      else
        for (uint32_t i = 0; i < uint32_t(std::min(boxes.size(), d.instances)); ++i) place(i);
    }
    std::vector<GlCache::InstancePick> picks;
    for (size_t l = 0; l < at_level.size(); ++l) {
      if (at_level[l].empty()) continue;
      if (nearest_first) std::sort(at_level[l].begin(), at_level[l].end());
      // A lone set all at the first level in its own order: the item's own instances, gathered
      // already or not at all.
      if (group.size() == 1 && at_level[l].size() == item.instances && !nearest_first) {
        cache_.bind_instances(*item.multimesh, frame_, item.instance_subset.get());
      } else {
        picks.clear();
        for (const Placed& p : at_level[l]) picks.push_back({group[p.set]->multimesh, p.index});
        cache_.bind_instances(picks, frame_);
      }
      glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.levels[l].count), GL_UNSIGNED_INT,
                              index_offset(b.levels[l].first), GLsizei(at_level[l].size()));
      drawn += b.levels[l].count / 3 * at_level[l].size();
    }
    GlCache::unbind_instances();
  }
  if (!b.indexed && item.multimesh) GlCache::unbind_instances();
  glBindVertexArray(0);
  return drawn;
}

size_t GlRenderer::draw_clusters(const DrawItem& item, GLuint vao, const std::vector<MeshCluster>& clusters,
                                 uint32_t lights) {
  // Culled clusters shorter than this are drawn anyway: a run more costs about as much.
  constexpr uint32_t SMALL_GAP = 96;
  const Frustum local = frustum_in_frame(frustum_planes(pass_info_.view_proj), item.transform);
  // Facing is told apart only where the driver culls back faces and the transform keeps the
  // winding.
  const bool by_facing = pass_info_.from_eye && cull_mode(*item.material) == 0 &&
                         glm::determinant(item.transform.basis) > 0.0f;
  const Vec3 eye = item.transform.affine_inverse().xform(pass_info_.eye);
  const float scale = largest_scale(item.transform.basis);
  std::vector<int8_t>* memory = lod_memory(item, clusters.size());
  // A triplanar texture on clusters square to an axis takes that axis's projection alone.
  GlProgram* planar = nullptr;
  if (!pass_info_.depth_only && item.material->kind() == Material::Kind::Standard &&
      (standard_features(static_cast<const StandardMaterial3D&>(*item.material), false) & glsl::TRIPLANAR))
    planar = surface_program(*item.material, false, false, lights, true);
  // Runs of the clusters of no axis, then of each axis; a cluster drawn at a coarser level is
  // a run of its own.
  std::array<IndexRuns, 4> runs;
  int group = -1;
  uint32_t run_first = 0, run_end = 0, culled_since = 0;
  bool open = false;
  auto close = [&] {
    runs[size_t(group + 1)].add(run_first, run_end - run_first);
    open = false;
  };
  for (size_t i = 0; i < clusters.size(); ++i) {
    const MeshCluster& k = clusters[i];
    bool shown = box_in_frustum(k.box, local) && !(by_facing && faces_away(k, eye));
    if (shown && pass_info_.reach) shown = pass_info_.reach->reaches(k.box.transformed(item.transform));
    if (!shown) {
      culled_since += k.count;
      continue;
    }
    const int of = planar ? k.square_to : -1;
    const int level = lod_level(k.levels, item.transform.xform(k.box.center()), 0.5f * glm::length(k.box.size) * scale,
                                scale, memory ? &(*memory)[i] : nullptr);
    if (level > 0) {
      if (open) close();
      runs[size_t(of + 1)].add(k.levels[size_t(level)].first, k.levels[size_t(level)].count);
      culled_since = 0;
      continue;
    }
    if (open && (culled_since >= SMALL_GAP || of != group)) close();
    group = of;
    if (!open) run_first = k.first;
    open = true;
    run_end = k.first + k.count;
    culled_since = 0;
  }
  if (open) close();
  size_t drawn = runs[0].draw(vao);
  bool prepared = false;
  for (int axis = 0; axis < 3; ++axis) {
    if (runs[size_t(axis + 1)].counts.empty()) continue;
    if (!prepared) prepare(*planar, item, 0, false, false);
    prepared = true;
    planar->set("u_planar_axis", axis);
    drawn += runs[size_t(axis + 1)].draw(vao);
  }
  return drawn;
}

size_t GlRenderer::draw_baked(const GlCache::BakedBuffers& b, const std::vector<uint32_t>* subset) {
  if (b.first_index.size() < 2) return 0;  // no instance drawn
  IndexRuns runs;
  auto add = [&](size_t first, size_t last) {  // instances first..last, together in the buffer
    runs.add(b.first_index[first], b.first_index[last + 1] - b.first_index[first]);
  };
  if (!subset) {
    add(0, b.first_index.size() - 2);
  } else {
    for (size_t k = 0; k < subset->size();) {
      size_t end = k;
      while (end + 1 < subset->size() && (*subset)[end + 1] == (*subset)[end] + 1) ++end;
      add((*subset)[k], (*subset)[end]);
      k = end + 1;
    }
  }
  // Merged rectangles belong to several instances: with any of them drawn, they are.
  if (!subset || !subset->empty()) runs.add(b.first_index.back(), b.merged_end - b.first_index.back());
  return runs.draw(b.vao);
}

void GlRenderer::shadow_pass(const RenderList& list, const Camera3D& camera) {
  shadow_sun_ = nullptr;
  for (const DirectionalLight3D* s : list.suns)
    if (s->shadow_enabled) {
      shadow_sun_ = s;
      break;
    }
  if (!shadow_sun_) {
    splits_.clear();
    return;
  }
  int count = shadow_sun_->shadow_splits >= 4 ? 4 : shadow_sun_->shadow_splits >= 2 ? 2 : 1;
  ensure_shadow_map(count);
  note_caster_motion(list);
  float near = camera.near, far = std::min(camera.far, shadow_sun_->shadow_max_distance);
  std::vector<float> dists = split_distances(count, near, far);
  splits_.resize(size_t(count));
  std::vector<bool> redraw(size_t(count), true);
  float prev = near;
  for (int i = 0; i < count; ++i) {
    const float split_far = dists[size_t(i)];
    ShadowSplit& s = splits_[size_t(i)];
    // A split keeps its light matrix while the view stays inside what it covers, so that the
    // depth of its still casters can be kept too. Its size depends only on the slice's shape and
    // its centre stays on whole texels, so a kept map samples the scene as a fresh one would.
    const bool holds = still_covers(s, list, camera, prev, split_far);
    redraw[size_t(i)] = split_due(i, count, frame_) || !holds;
    if (!holds) {
      s = fit_split(list, camera, prev, split_far);
      s.fit = ++fits_;
    }
    s.far = split_far;
    prev = split_far;
  }
  glViewport(0, 0, shadow_size_, shadow_size_);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  for (int i = 0; i < count; ++i) {
    if (!redraw[size_t(i)]) continue;
    const ShadowSplit& s = splits_[size_t(i)];
    ++pass_;
    const float texel = 2.0f * s.radius / float(shadow_size_);
    pass_info_ = {s.light_view.to_mat4(), s.view_proj, camera.global_transform().origin, true};
    pass_info_.lod_flat = SHADOW_LOD_TEXELS * texel;
    pass_info_.reach = s.reach ? &*s.reach : nullptr;
    glDepthMask(GL_TRUE);
    if (s.reach) {
      draw_over_still(list, i, count, s);
      continue;
    }
    // Nothing in the split's slice receives: an empty map.
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbos_[size_t(i)]);
    glClear(GL_DEPTH_BUFFER_BIT);
    still_depth_[size_t(i)].shown_fit = 0;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

GlRenderer::TexelRect GlRenderer::TexelRect::united(const TexelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void GlRenderer::TexelRects::add(TexelRect r) {
  if (r.empty()) return;
  // What r grows to take may meet rectangles it did not meet before.
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < rects.size(); ++i)
      if (rects[i].meets(r)) {
        r = r.united(rects[i]);
        rects[i] = rects.back();
        rects.pop_back();
        grew = true;
        break;
      }
  }
  rects.push_back(r);
}

GlRenderer::TexelRect GlRenderer::footprint(const AABB& box, const glm::mat4& view_proj) const {
  const int size = shadow_size_;
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < 8; ++i) {
    const Vec2 t = (Vec2(view_proj * Vec4(box.corner(i), 1.0f)) * 0.5f + 0.5f) * float(size);
    lo = glm::min(lo, t);
    hi = glm::max(hi, t);
  }
  // A texel more on each side for rounding.
  auto at = [size](float v) { return int(std::clamp(v, 0.0f, float(size))); };
  return {at(std::floor(lo.x) - 1.0f), at(std::floor(lo.y) - 1.0f), at(std::ceil(hi.x) + 1.0f),
          at(std::ceil(hi.y) + 1.0f)};
}

void GlRenderer::draw_over_still(const RenderList& list, int split, int count, const ShadowSplit& s) {
  const Frustum volume = frustum_planes(s.view_proj);
  const GLuint still_fbo = shadow_fbos_[size_t(count + split)];
  StillDepth& still = still_depth_[size_t(split)];
  const SplitCasters casters = casters_in(list, volume, *s.reach, s.view_proj);
  const uint64_t key = casters.still_key;
  if (still.fit != s.fit || still.key != key) {
    glBindFramebuffer(GL_FRAMEBUFFER, still_fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_casters(list, volume, &*s.reach, Casters::Still);
    still = {s.fit, key};
  }
  // Where the split's own layer holds these still casters, only the texels the moving ones
  // covered last time and cover now need the still depth back; none while the same moving
  // casters only sway and cannot have moved by a texel since they were drawn.
  const bool holds = still.shown_fit == s.fit && still.shown_key == key;
  const double since = std::abs(time() - still.moving_time);
  const float texel = 2.0f * s.radius / float(shadow_size_);
  if (holds && casters.moving_key == still.moving_key && std::isfinite(casters.moving_speed) &&
      float(since) * casters.moving_speed < texel)
    return;
  TexelRects redo;
  redo.add(holds ? still.moved : TexelRects{{whole_map()}});
  redo.add(casters.moving);
  still.moving_key = casters.moving_key;
  still.moving_time = time();
  if (redo.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbos_[size_t(split)]);
  restore_still(split, redo);
  draw_casters(list, volume, &*s.reach, Casters::Moving);
  still.shown_fit = s.fit;
  still.shown_key = key;
  still.moved = casters.moving;
}

void GlRenderer::restore_still(int split, const TexelRects& area) {
  GlProgram* p = program("shadow:still", fullscreen_sources(glsl::still_depth_fragment));
  if (!p) return;
  p->use();
  p->set("u_still", SHADOW_UNIT);
  p->set("u_layer", split);
  // The map itself is bound here only for the main pass, after the shadow splits.
  glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
  glBindSampler(SHADOW_UNIT, 0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, still_tex_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  set_cull(2);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  for (const TexelRect& r : area.rects) {
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    fullscreen();
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

GlRenderer::SplitCasters GlRenderer::casters_in(const RenderList& list, const Frustum& volume,
                                                const ShadowReach& reach, const glm::mat4& view_proj) const {
  SplitCasters out{1469598103934665603ull, {}};
  uint64_t& key = out.still_key;
  // The level of detail each still caster is drawn at follows from its mesh, its transforms and
  // the split's texels, all in the key or the fit, and from the error allowed.
  mix_into(key, std::bit_cast<uint32_t>(lod_pixel_error));
  out.moving_key = key;
  for (const DrawItem& c : list.shadow_casters) {
    if (!box_in_frustum(c.world_aabb, volume) || !reach.reaches(c.world_aabb)) continue;
    if (!stays_still(c)) {
      const AABB near_box(c.world_aabb.position - Vec3(SHADOW_REACH_SLACK),
                          c.world_aabb.size + Vec3(2.0f * SHADOW_REACH_SLACK));
      out.moving.add(keeps_near_box(c) ? footprint(near_box, view_proj) : whole_map());
      out.moving_speed = std::max(out.moving_speed, sway_of(c));
      // What the vertex or discard code reads may change without a new version.
      mix_caster(out.moving_key, c);
      if (c.material->kind() == Material::Kind::Shader)
        mix_parameters(out.moving_key, static_cast<const ShaderMaterial&>(*c.material));
      continue;
    }
    mix_caster(key, c);
  }
  return out;
}

GlRenderer::ShadowSplit GlRenderer::fit_split(const RenderList& list, const Camera3D& camera, float near,
                                              float far) const {
  ShadowSplit s;
  s.far = far;
  s.direction = shadow_sun_->direction();
  const Vec3 dir = s.direction;
  // Bounding sphere of the split's slice of the view volume: stable under camera turns.
  const std::array<Vec3, 8> corners = slice_corners(camera, near, far);
  Vec3 center(0.0f);
  for (const Vec3& c : corners) center += c / 8.0f;
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  radius = std::ceil(radius * 16.0f) / 16.0f;
  s.radius = radius;
  s.depth_range = 2.0f * radius + CASTER_MARGIN;
  // Snap the centre to whole texels in light space so shadows do not shimmer, and to whole
  // steps of the stored depth so a kept map and a fresh one round every depth alike.
  Transform3D light = Transform3D::looking_at(Vec3(0.0f), dir);
  Transform3D light_inv = light.affine_inverse();
  float texel = 2.0f * radius / float(shadow_size_);
  const float depth_step = s.depth_range / SHADOW_DEPTH_STEPS;
  Vec3 lc = light_inv.xform(center);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  lc.z = std::floor(lc.z / depth_step) * depth_step;
  center = light.xform(lc);
  Vec3 eye = center - dir * (radius + CASTER_MARGIN);
  s.light_view = Transform3D::looking_at(eye, center).affine_inverse();
  glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, s.depth_range);
  s.view_proj = proj * s.light_view.to_mat4();
  // A caster matters only when its shadow can fall on something drawn in the split's slice
  // of the view.
  s.covered = view_slice(camera, near, far);
  const float widen = KEPT_SPLIT_DRIFT * radius;
  for (Plane& p : s.covered) p.d += widen;
  if (std::optional<AABB> r = receivers_in(list, s.covered)) {
    s.receivers = AABB(r->position - Vec3(widen), r->size + Vec3(2.0f * widen));
    s.reach.emplace(s.covered, s.receivers, dir, SHADOW_REACH_TEXELS * texel + SHADOW_REACH_SLACK);
  }
  return s;
}

bool GlRenderer::still_covers(const ShadowSplit& kept, const RenderList& list, const Camera3D& camera, float near,
                              float far) const {
  if (kept.radius <= 0.0f || kept.direction != shadow_sun_->direction()) return false;
  // Every point of the slice inside the kept slice and inside the map, short of its edge by
  // the filter's reach.
  const float edge = 1.0f - 2.0f * SHADOW_REACH_TEXELS / float(shadow_size_);
  for (const Vec3& c : slice_corners(camera, near, far)) {
    for (const Plane& p : kept.covered)
      if (p.distance_to(c) > 0.0f) return false;
    const Vec4 m = kept.view_proj * Vec4(c, 1.0f);
    if (std::abs(m.x) > edge || std::abs(m.y) > edge || std::abs(m.z) > 1.0f) return false;
  }
  // Every receiver now in the slice inside the box the kept casters were chosen for.
  const std::optional<AABB> now = receivers_in(list, view_slice(camera, near, far));
  if (!now) return true;
  return kept.reach && box_holds(kept.receivers, *now);
}

void GlRenderer::note_caster_motion(const RenderList& list) {
  for (const DrawItem& c : list.shadow_casters) {
    CasterMotion& m = caster_motion_[{c.node, c.surface}];
    if (m.seen && (m.transform.basis != c.transform.basis || m.transform.origin != c.transform.origin))
      m.moved = frame_;
    m.transform = c.transform;
    m.seen = frame_;
  }
  std::erase_if(caster_motion_, [this](const auto& entry) { return entry.second.seen != frame_; });
}

bool GlRenderer::moved_lately(const DrawItem& d) const {
  const auto it = caster_motion_.find({d.node, d.surface});
  return it != caster_motion_.end() && it->second.moved != 0 && frame_ - it->second.moved <= MOVED_LATELY_FRAMES;
}

bool GlRenderer::stays_still(const DrawItem& d) const { return still_by_material(d) && !moved_lately(d); }

bool GlRenderer::moves_about(const DrawItem& d) const { return d.bones || moved_lately(d); }

float GlRenderer::sway_of(const DrawItem& d) const {
  constexpr float ANY = std::numeric_limits<float>::infinity();
  if (!keeps_near_box(d) || d.material->kind() != Material::Kind::Shader || moved_lately(d)) return ANY;
  const float speed = static_cast<const ShaderMaterial&>(*d.material).sway_speed;
  if (speed <= 0.0f) return ANY;
  float scale = largest_scale(d.transform.basis);
  if (d.multimesh) {
    float instances = 0.0f;
    for (size_t i = 0; i < d.multimesh->instance_count(); ++i)
      instances = std::max(instances, largest_scale(d.multimesh->instance_transform(i).basis));
    scale *= instances;
  }
  return speed * scale;
}

void GlRenderer::draw_casters(const RenderList& list, const Frustum& volume, const ShadowReach* reach,
                              Casters which) {
  for (const DrawItem& caster : list.shadow_casters) {
    if (which != Casters::All && stays_still(caster) != (which == Casters::Still)) continue;
    if (!box_in_frustum(caster.world_aabb, volume) || (reach && !reach->reaches(caster.world_aabb))) continue;
    DrawItem item = caster;
    if (item.multimesh) {
      const Frustum local = frustum_in_frame(volume, item.transform);
      auto keep = [&](const AABB& b) {
        return box_in_frustum(b, local) && (!reach || reach->reaches(b.transformed(item.transform)));
      };
      item.instance_subset = cull_instances(*item.multimesh, keep, &item.instances);
      if (item.instances == 0) continue;
    }
    const float flat = pass_info_.lod_flat;
    if (moves_about(caster)) pass_info_.lod_flat = flat / SHADOW_LOD_TEXELS * MOVING_SHADOW_LOD_TEXELS;
    ++stats_.shadow_draw_calls;
    stats_.shadow_primitives += int64_t(draw_item(item, true, false));
    pass_info_.lod_flat = flat;
  }
}

void GlRenderer::omni_shadow_pass(const RenderList& list, const Camera3D& camera) {
  shadow_omni_ = nullptr;
  shadow_omni_slot_ = -1;
  for (size_t i = 0; i < list.omnis.size() && i < size_t(MAX_OMNI); ++i)
    if (list.omnis[i]->shadow_enabled) {
      shadow_omni_ = list.omnis[i];
      shadow_omni_slot_ = int(i);
      break;
    }
  if (!shadow_omni_) return;
  if (!omni_cube_) {
    glGenTextures(1, &omni_cube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, omni_cube_);
    for (GLenum f = 0; f < 6; ++f)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_DEPTH_COMPONENT24, OMNI_SHADOW_SIZE,
                   OMNI_SHADOW_SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum w : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
      glTexParameteri(GL_TEXTURE_CUBE_MAP, w, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &omni_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, omni_fbo_);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  // Cube faces in GL's order, each looking along its axis with GL's up vector.
  static const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const Vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
  Vec3 pos = shadow_omni_->global_position();
  glm::mat4 proj = glm::perspective(glm::half_pi<float>(), 1.0f, OMNI_SHADOW_NEAR, std::max(shadow_omni_->range, 0.1f));
  glBindFramebuffer(GL_FRAMEBUFFER, omni_fbo_);
  glViewport(0, 0, OMNI_SHADOW_SIZE, OMNI_SHADOW_SIZE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  for (int f = 0; f < 6; ++f) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(f), omni_cube_, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glm::mat4 view = glm::lookAt(pos, pos + dirs[f], ups[f]);
    ++pass_;
    pass_info_ = {view, proj * view, camera.global_transform().origin, true};
    pass_info_.lod_eye = pos;
    pass_info_.lod_per_metre = SHADOW_LOD_TEXELS * 2.0f / float(OMNI_SHADOW_SIZE);
    pass_info_.lod_near = OMNI_SHADOW_NEAR;
    draw_casters(list, frustum_planes(proj * view), nullptr, Casters::All);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::fullscreen() {
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

namespace {

// The sky function's uniforms but the sun's.
void set_sky_uniforms(GlProgram& p, const Environment& env) {
  const ProceduralSky& sky = env.sky;
  p.set("u_background_sky", env.background == Environment::Background::Sky ? 1 : 0);
  p.set("u_background_color", linear(env.background_color));
  p.set("u_sky_top", linear(sky.sky_top));
  p.set("u_sky_horizon", linear(sky.sky_horizon));
  p.set("u_ground_bottom", linear(sky.ground_bottom));
  p.set("u_ground_horizon", linear(sky.ground_horizon));
  p.set("u_sky_params", Vec4(sky.sky_curve, sky.ground_curve, glm::radians(sky.sun_angle_max), sky.sun_curve));
  p.set("u_sky_energy", sky.energy);
}

}  // namespace

void GlRenderer::sky_pass(const Camera3D& camera) {
  const Environment* env = env_;
  if (!env || env->background != Environment::Background::Sky) return;
  GlProgram* p = program("sky", fullscreen_sources(glsl::sky_fragment));
  if (!p) return;
  p->use();
  p->set("u_inv_view_proj", glm::inverse(camera.projection() * camera.view()));
  set_sky_uniforms(*p, *env);
  const DirectionalLight3D* sun = list_->suns.empty() ? nullptr : list_->suns[0];
  p->set("u_sky_sun_on", sun ? 1 : 0);
  if (sun) {
    p->set("u_sky_sun_dir", -sun->direction());
    p->set("u_sky_sun_color", linear(sun->color) * sun->energy);
  }
  bool fog = env->fog_enabled;
  p->set("u_fog_density", fog ? env->fog_density : 0.0f);
  p->set("u_fog_color", linear(env->fog_color) * env->fog_light_energy);
  p->set("u_fog_sky_affect", env->fog_sky_affect);
  // Drawn after the opaque pass at the far plane, so only uncovered pixels pay for it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  fullscreen();
}

// Drawn again only when the sky changes, then bound for the frame's surfaces.
void GlRenderer::aerial_sky_pass() {
  const Environment* env = env_;
  if (!env || !env->fog_enabled || env->fog_aerial_perspective <= 0.0f) return;
  const auto sky = std::make_tuple(env->sky, env->background, env->background_color);
  if (aerial_sky_ != sky) {
    GlProgram* p = program("aerial_sky", fullscreen_sources(glsl::aerial_sky_fragment));
    if (!p) return;
    ensure_target(aerial_, Vec2i(glsl::AERIAL_SKY_SIZE, 1), GL_RGBA16F, false);
    glBindFramebuffer(GL_FRAMEBUFFER, aerial_.fbo);
    glViewport(0, 0, glsl::AERIAL_SKY_SIZE, 1);
    p->use();
    set_sky_uniforms(*p, *env);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    fullscreen();
    aerial_sky_ = sky;
  }
  glActiveTexture(GL_TEXTURE0 + AERIAL_SKY_UNIT);
  glBindSampler(AERIAL_SKY_UNIT, 0);
  glBindTexture(GL_TEXTURE_2D, aerial_.color);
}

void GlRenderer::label_pass(const RenderList& list, const Camera3D& camera) {
  if (list.labels.empty()) return;
  GlProgram* p = program("label", fixed_sources(glsl::LABEL_VERTEX, glsl::LABEL_FRAGMENT));
  if (!p) return;
  p->use();
  p->set("u_view", camera.view());
  p->set("u_proj", camera.projection());
  p->set("u_text", ALBEDO_UNIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE0 + ALBEDO_UNIT);
  glBindSampler(ALBEDO_UNIT, sampler_for(1, false));
  labels_.draw(list.labels, frame_);
}

void GlRenderer::glow_pass() {
  Vec2i small = glm::max(scene_.size / 4, Vec2i(1));
  ensure_target(glow_a_, small, GL_RGBA16F, false);
  ensure_target(glow_b_, small, GL_RGBA16F, false);
  GlProgram* bright = program("glow:bright", fullscreen_sources([] { return glsl::glow_fragment(true); }));
  GlProgram* blur = program("glow:blur", fullscreen_sources([] { return glsl::glow_fragment(false); }));
  if (!bright || !blur) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, small.x, small.y);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  // The bright part blurred along x into B, along y back into A.
  const struct { Target* src; Target* dst; GlProgram* p; Vec2 texel; } steps[] = {
      {&scene_, &glow_b_, bright, Vec2(1.0f / float(small.x), 0.0f)},
      {&glow_b_, &glow_a_, blur, Vec2(0.0f, 1.0f / float(small.y))}};
  for (const auto& st : steps) {
    glBindFramebuffer(GL_FRAMEBUFFER, st.dst->fbo);
    st.p->use();
    st.p->set("u_source", 0);
    st.p->set("u_texel", st.texel);
    if (st.p == bright) {
      st.p->set("u_threshold", env_->glow_hdr_threshold);
      st.p->set("u_exposure", env_->exposure);
    }
    glBindTexture(GL_TEXTURE_2D, st.src->color);
    fullscreen();
  }
}

GlRenderer::PostParams GlRenderer::post_params(const Environment* env) {
  PostParams p;
  if (!env) return p;
  p.tonemap = int(env->tonemap);
  p.glow = env->glow_enabled;
  p.glow_intensity = p.glow ? env->glow_intensity * env->glow_strength : 0.0f;
  p.exposure = env->exposure;
  p.white = env->white;
  if (env->adjustment_enabled)
    p.adjust = Vec3(env->adjustment_brightness, env->adjustment_contrast, env->adjustment_saturation);
  return p;
}

void GlRenderer::post_pass(GLuint fbo, const Vec2i& size) {
  const int tonemap = post_.tonemap;
  GlProgram* p =
      program("post:" + std::to_string(tonemap), fullscreen_sources([tonemap] { return glsl::post_fragment(tonemap); }));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, size.x, size.y);
  if (!p) return;
  p->use();
  p->set("u_scene", 0);
  p->set("u_glow", GLOW_UNIT);
  p->set("u_glow_intensity", post_.glow_intensity);
  p->set("u_exposure", post_.exposure);
  p->set("u_white", post_.white);
  p->set("u_adjust", post_.adjust);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glActiveTexture(GL_TEXTURE0 + GLOW_UNIT);
  glBindSampler(GLOW_UNIT, 0);
  glBindTexture(GL_TEXTURE_2D, post_.glow ? glow_a_.color : scene_.color);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  fullscreen();
}

void GlRenderer::render(const RenderList& list, const Camera3D& camera, const Vec2i& size) {
  const uint64_t start = ticks_usec();
  const bool query = time_measurement() && has_timer_query_;
  if (query) {
    if (!time_query_) glGenQueries(1, &time_query_);
    glBeginQuery(GL_TIME_ELAPSED, time_query_);
  }
  ++frame_;
  list_ = &list;
  env_ = list.environment;
  stats_ = list.stats();
  Vec2i scaled = glm::max(Vec2i(glm::round(Vec2(size) * render_scale())), Vec2i(1));
  ensure_target(scene_, scaled, GL_RGBA16F, true);

  shadow_pass(list, camera);
  omni_shadow_pass(list, camera);
  aerial_sky_pass();
  if (shadow_omni_) {
    glActiveTexture(GL_TEXTURE0 + OMNI_SHADOW_UNIT);
    glBindSampler(OMNI_SHADOW_UNIT, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, omni_cube_);
  }
  if (shadow_sun_) {
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindSampler(SHADOW_UNIT, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadow_tex_);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, scaled.x, scaled.y);
  Vec3 bg = env_ ? linear(env_->background_color) : Vec3(0.0f);
  glClearColor(bg.x, bg.y, bg.z, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glDepthFunc(GL_LEQUAL);
  ++pass_;
  const Vec3 eye = camera.global_transform().origin;
  const float pixels_per_metre = 0.5f * float(scaled.y) / std::tan(glm::radians(camera.fov) * 0.5f);
  pass_info_ = {camera.view(), camera.projection() * camera.view(), eye, false, true,
                eye, lod_pixel_error / pixels_per_metre, camera.near};
  pass_info_.pixel_ray = pixel_ray(pass_info_.view, pass_info_.view_proj, scene_.size);
  stats_.submitted_primitives = int64_t(list.labels.size()) * 2;
  std::vector<const DrawItem*> opaque;
  for (const DrawItem& item : list.opaque) opaque.push_back(&item);
  for (const auto& group : draw_groups(opaque)) stats_.submitted_primitives += int64_t(draw_group(group, false, false));
  sky_pass(camera);
  for (const DrawItem& item : list.transparent) stats_.submitted_primitives += int64_t(draw_item(item, false, true));
  label_pass(list, camera);
  std::erase_if(lod_memory_, [this](const auto& entry) { return entry.second.seen != frame_; });

  post_ = post_params(env_);
  if (post_.glow) glow_pass();
  post_pass(0, size);
  frame_size_ = size;
  if (query) glEndQuery(GL_TIME_ELAPSED);
  glFinish();
  if (query) {
    GLuint64 ns = 0;
    glGetQueryObjectui64v(time_query_, GL_QUERY_RESULT, &ns);
    gpu_ms_ = double(ns) / 1e6;
  } else if (time_measurement()) {
    gpu_ms_ = double(ticks_usec() - start) / 1000.0;
  }
  cache_.purge(frame_);
}

namespace {

Image read_framebuffer(GLuint fbo, Vec2i s) {
  std::vector<uint8_t> px(size_t(s.x) * size_t(s.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  Image img(s.x, s.y, std::move(px));
  img.flip_y();  // GL rows run bottom-up
  return img;
}

}  // namespace

Image GlRenderer::capture() {
  if (frame_size_.x <= 0) return {};
  ensure_target(output_, frame_size_, GL_RGBA8, false);
  post_pass(output_.fbo, frame_size_);
  Image picture = read_framebuffer(output_.fbo, output_.size);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return picture;
}

Image GlRenderer::capture_window(const Vec2i& size) {
  if (frame_size_.x <= 0 || size.x <= 0 || size.y <= 0) return {};
  return read_framebuffer(0, size);
}

}  // namespace eng
