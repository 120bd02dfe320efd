#pragma once
// The OpenGL 3.3 core back end (functions through libepoxy). Needs a current context on the
// calling thread, from the platform's window or GlContextOffscreen. Each frame: a depth-only
// pass per shadow split of the first shadowed sun (of the casters whose shadow can fall on
// what the split's slice of the view draws; the far half of the splits take turns, a kept one
// redrawn early when the view leaves what it covers; a split keeps the depth of its still
// casters while these and the light's view stay the same) and per cube face of the first
// shadowed omni light, the scene into a floating-point target at the render scale (the depth
// of the opaque surfaces that cover many pixels per triangle, then opaque, sky where nothing
// covers, transparent, labels in one draw from one texture of their pictures), glow, then
// tone mapping and colour adjustment straight into the default framebuffer (a capture finishes
// the kept scene again into an 8-bit picture of its own). With time measurement on, a timer
// query brackets the frame (where the context has none, the GPU time is the CPU time of the
// frame, which waits for the GPU).
#include <epoxy/gl.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render/environment.h"
#include "engine/render/gl_cache.h"
#include "engine/render/gl_label_batch.h"
#include "engine/render/gl_program.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_reach.h"

namespace eng {

class StandardMaterial3D;
class ShaderMaterial;

class GlRenderer : public Renderer {
 public:
  GlRenderer();
  ~GlRenderer() override;
  std::string_view name() const override { return "opengl3"; }
  Image capture() override;
  Image capture_window(const Vec2i& size) override;
  // Shader compile or link failures met so far (a failing material is skipped).
  const std::string& shader_errors() const { return shader_errors_; }
  // Programs compiled so far (each costs the software renderer a compile at its first draw).
  size_t program_count() const { return programs_.size(); }
  int64_t video_memory_bytes() const override;

 protected:
  void render(const RenderList& list, const Camera3D& camera, const Vec2i& size) override;

 private:
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    Vec2i size{0, 0};
    int64_t bytes = 0;
  };
  struct ShadowSplit {
    glm::mat4 view_proj{1.0f};
    Transform3D light_view;
    float radius = 0.0f, depth_range = 1.0f, far = 0.0f;
    Vec3 direction{0.0f};
    // The slice of the view whose shadows the map holds and the box around its receivers,
    // both widened by what the view may drift while the map is kept.
    Frustum covered{};
    AABB receivers;
    uint64_t fit = 0;  // which fitting of the light's view this is
    std::optional<ShadowReach> reach;  // none when nothing in the split's slice receives
  };
  struct PassInfo {
    glm::mat4 view{1.0f}, view_proj{1.0f};
    Vec3 eye{0.0f};
    bool depth_only = false;
    bool from_eye = false;  // seen in perspective from `eye`, so faces turn from it
    // The error a level of detail may have, in world units: per metre from `lod_eye` in a
    // perspective pass (no nearer than `lod_near`), or `lod_flat` everywhere in a shadow split.
    Vec3 lod_eye{0.0f};
    float lod_per_metre = 0.0f, lod_near = 0.0f, lod_flat = 0.0f;
    const ShadowReach* reach = nullptr;  // a shadow split's, for leaving out clusters
    glm::mat3 pixel_ray{1.0f};  // a shaded pass's window position to its ray (see pixel_ray())
  };

  void ensure_target(Target& t, const Vec2i& size, GLenum color_format, bool with_depth);
  void free_target(Target& t);
  void ensure_shadow_map(int splits);
  // Vertex and fragment source, made only when the program is not cached yet.
  using Sources = std::function<std::pair<std::string, std::string>()>;
  GlProgram* program(const std::string& key, const Sources& make);
  // `lights`: the light code the surface needs (light_features). `planar`: a standard material's
  // triplanar texture taken from one projection (glsl::PLANAR).
  GlProgram* surface_program(const Material& m, bool depth_only, bool skinned, uint32_t lights = 0,
                             bool planar = false);
  // The second sun when the frame has one, and the omni lights when one of those drawn reaches
  // a box of the group or the group's vertices may leave their boxes: a pixel no omni light
  // reaches takes nothing from them.
  uint32_t light_features(std::span<const DrawItem* const> group) const;
  // Binds the program with the frame's, the item's and its material's uniforms, and the
  // material's state.
  void prepare(GlProgram& p, const DrawItem& item, size_t bones, bool depth_only, bool blended);
  void set_frame_uniforms(GlProgram& p);
  void set_material_uniforms(GlProgram& p, const Material& m, float node_alpha);
  void apply_state(const Material& m, bool depth_only, bool blended);
  // Each returns the triangles it sent.
  size_t draw_item(const DrawItem& item, bool depth_only, bool blended);
  // Items that draw_together() lets share their draws, as the first of them.
  size_t draw_group(std::span<const DrawItem* const> group, bool depth_only, bool blended);
  size_t draw_instanced(std::span<const DrawItem* const> group, bool blended);
  // Instances of a baked set, those of the subset (ascending) or all.
  size_t draw_baked(const GlCache::BakedBuffers& b, const std::vector<uint32_t>* subset);
  // The clusters of a big surface that this pass can show, each at its level of detail, with the
  // light code the item's program holds (light_features).
  size_t draw_clusters(const DrawItem& item, GLuint vao, const std::vector<MeshCluster>& clusters,
                       uint32_t lights);
  // The level of detail of one instance or cluster whose box has this centre and radius in the
  // world and whose mesh units are `scale` metres; `remembered` is the level it was drawn at in
  // the eye's pass, -1 for none, and learns the new one there.
  int lod_level(const std::vector<LodLevel>& levels, const Vec3& center, float radius, float scale,
                int8_t* remembered) const;
  // The levels the eye's pass drew a node's surface at last, by instance or cluster; null in
  // other passes.
  std::vector<int8_t>* lod_memory(const DrawItem& item, size_t count);
  void shadow_pass(const RenderList& list, const Camera3D& camera);
  // The light's view of the slice of the view between two depths, what it covers widened by
  // what the view may drift while the map is kept.
  ShadowSplit fit_split(const RenderList& list, const Camera3D& camera, float near, float far) const;
  // Whether a split drawn on an earlier frame still holds every shadow of the slice.
  bool still_covers(const ShadowSplit& kept, const RenderList& list, const Camera3D& camera, float near,
                    float far) const;
  // A split's map as the depth of its still casters, drawn again only when they or the
  // light's view changed, with the moving casters on top.
  void draw_over_still(const RenderList& list, int split, int count, const ShadowSplit& s);
  // Texels [x0, x1) x [y0, y1) of a shadow map.
  struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    TexelRect united(const TexelRect& o) const;
    bool meets(const TexelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  // Texels of a map as a few rectangles: those of casters scattered across a split cover far
  // fewer texels than the one rectangle around them all, and each texel put back costs the
  // rasteriser's threads a fragment.
  struct TexelRects {
    std::vector<TexelRect> rects;
    // Takes `r` in, united with every rectangle it meets.
    void add(TexelRect r);
    void add(const TexelRects& o) {
      for (const TexelRect& r : o.rects) add(r);
    }
    bool empty() const { return rects.empty(); }
  };
  // The texels a box may cover in the map of the split with this matrix.
  TexelRect footprint(const AABB& box, const glm::mat4& view_proj) const;
  TexelRect whole_map() const { return {0, 0, shadow_size_, shadow_size_}; }
  struct SplitCasters {
    uint64_t still_key = 0;  // tells apart the sets of still casters (which, where, which versions)
    TexelRects moving;       // the texels the split's moving casters may cover; empty when none moves
    uint64_t moving_key = 0;  // tells apart the sets of moving casters, their parameters included
    // How fast the moving casters' vertices may move, in metres a second: infinite unless each
    // only sways (sway_of).
    float moving_speed = 0.0f;
  };
  // The casters a split draws, in one look over the list.
  SplitCasters casters_in(const RenderList& list, const Frustum& volume, const ShadowReach& reach,
                          const glm::mat4& view_proj) const;
  // Puts the split's still depth back into its layer within `area`, drawn so that the
  // rasteriser's threads copy it in order with the rest (a copy would first wait for everything
  // drawn so far).
  void restore_still(int split, const TexelRects& area);
  // Remembers where each caster stood, to tell those that moved lately.
  void note_caster_motion(const RenderList& list);
  bool stays_still(const DrawItem& d) const;
  bool moved_lately(const DrawItem& d) const;
  // Skinned, or its node moved lately: unlike a plant swaying in place, its shadow is drawn
  // in the sun's splits at a coarser level of detail.
  bool moves_about(const DrawItem& d) const;
  // How fast a moving caster's vertices may move, in metres a second: those of a resting node
  // whose material states its sway speed; infinite for the others.
  float sway_of(const DrawItem& d) const;
  void omni_shadow_pass(const RenderList& list, const Camera3D& camera);
  enum class Casters { All, Still, Moving };
  // Casters inside the light's volume; with a reach, only those that can shadow its receivers.
  void draw_casters(const RenderList& list, const Frustum& volume, const ShadowReach* reach, Casters which);
  void sky_pass(const Camera3D& camera);
  void aerial_sky_pass();
  void label_pass(const RenderList& list, const Camera3D& camera);
  void glow_pass();
  // How the scene is finished into the picture: taken from the environment when the frame is
  // drawn, so that a capture later finishes it alike.
  struct PostParams {
    int tonemap = 0;
    bool glow = false;
    float glow_intensity = 0.0f, exposure = 1.0f, white = 1.0f;
    Vec3 adjust{1.0f};
  };
  static PostParams post_params(const Environment* env);
  // Tone maps the scene target (with its glow) into `fbo` at `size`.
  void post_pass(GLuint fbo, const Vec2i& size);
  void fullscreen();
  GLuint sampler_for(int filter, bool repeat);

  GlCache cache_;
  GlLabelBatch labels_;
  std::unordered_map<std::string, std::unique_ptr<GlProgram>> programs_;
  std::string shader_errors_;
  Target scene_, glow_a_, glow_b_;
  // The last frame's picture, made only when captured: finishing the frame straight into the
  // window spares a copy of every pixel, which the software renderer makes only once it has
  // drawn everything else.
  Target output_;
  PostParams post_;
  Vec2i frame_size_{0, 0};  // the last frame's, 0 before any
  // The sky's gradient aerial fog reads, and the sky it was drawn for.
  Target aerial_;
  std::optional<std::tuple<ProceduralSky, Environment::Background, Color>> aerial_sky_;
  GLuint shadow_tex_ = 0;
  // Each split's still casters: a texture of its own, read while the map's layers are drawn.
  GLuint still_tex_ = 0;
  std::vector<GLuint> shadow_fbos_;  // the map's layers, then the still layers
  int shadow_layers_ = 0, shadow_size_ = 0;
  std::vector<ShadowSplit> splits_;
  struct StillDepth {
    uint64_t fit = 0, key = 0;
    // The fit and key whose still depth the split's own layer holds but in `moved`, where moving
    // casters were drawn over it; shown_fit is 0 when the layer holds something else.
    uint64_t shown_fit = 0, shown_key = 0;
    TexelRects moved;
    uint64_t moving_key = 0;  // the moving casters drawn over it last
    double moving_time = 0.0;  // and the TIME they were drawn at
  };
  std::array<StillDepth, 4> still_depth_{};  // of each split, in still_tex_
  uint64_t fits_ = 0;
  struct CasterMotion {
    Transform3D transform;
    uint64_t moved = 0, seen = 0;  // frames; 0 for never
  };
  std::map<std::pair<const GeometryInstance3D*, size_t>, CasterMotion> caster_motion_;  // by node and surface
  struct LodMemory {
    std::vector<int8_t> levels;
    uint64_t seen = 0;  // frame
  };
  std::map<std::pair<const GeometryInstance3D*, size_t>, LodMemory> lod_memory_;  // by node and surface
  const DirectionalLight3D* shadow_sun_ = nullptr;
  GLuint omni_cube_ = 0, omni_fbo_ = 0;
  const OmniLight3D* shadow_omni_ = nullptr;
  int shadow_omni_slot_ = -1;
  GLuint empty_vao_ = 0;
  bool has_timer_query_ = false;
  GLuint time_query_ = 0;
  std::unordered_map<int, GLuint> samplers_;
  uint64_t frame_ = 0, pass_ = 0;
  size_t unflushed_ = 0;  // triangles sent since the last flush
  PassInfo pass_info_;
  const RenderList* list_ = nullptr;
  const Environment* env_ = nullptr;
};

}  // namespace eng
