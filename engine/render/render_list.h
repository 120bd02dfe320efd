#pragma once
// The frame's work, gathered from the scene tree on the CPU: visible surfaces after view
// culling and visibility ranges, sorted into passes, plus lights and environment. Both back
// ends draw from it, so their statistics agree.
#include <functional>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/multimesh.h"
#include "engine/render/render_stats.h"

namespace eng {

struct DrawItem {
  const Mesh* mesh = nullptr;
  size_t surface = 0;
  const Material* material = nullptr;
  Transform3D transform;
  const MultiMesh* multimesh = nullptr;  // null for a single instance
  size_t instances = 1;
  float transparency = 0.0f;
  float view_distance = 0.0f;
  AABB world_aabb;
  // Multi-instance items: the instances this pass keeps, null when it keeps them all.
  std::shared_ptr<const std::vector<uint32_t>> instance_subset;
  // Bone matrices of a skinned single instance, skinned on the GPU.
  const std::vector<glm::mat4>* bones = nullptr;
  const GeometryInstance3D* node = nullptr;  // the node it comes from
  size_t triangles() const { return mesh->surface_arrays(surface).triangle_count() * instances; }
};

struct LabelItem {
  const Label3D* label = nullptr;
  Vec3 position{0.0f};
  float view_distance = 0.0f;
  Label3D::Part part = Label3D::Part::Whole;
  int priority = 0;
};

// The instances of a multi-instance item whose boxes, in the multimesh's own frame, `keep`
// accepts; null when it accepts all of them. `kept` gets their count.
std::shared_ptr<const std::vector<uint32_t>> cull_instances(const MultiMesh& mm,
                                                            const std::function<bool(const AABB&)>& keep,
                                                            size_t* kept);

class RenderList {
 public:
  void collect(Node* root, const Camera3D& camera);

  std::vector<DrawItem> opaque;       // grouped by material, nearest group first, front to back within
  std::vector<DrawItem> transparent;  // by priority, then back to front
  std::vector<DrawItem> shadow_casters;
  std::vector<LabelItem> labels;      // by priority, then back to front
  std::vector<const DirectionalLight3D*> suns;
  std::vector<const OmniLight3D*> omnis;  // those whose range meets the view, nearest first
  const Environment* environment = nullptr;

  // Main-pass counts; shadow counts are added by the back end that draws shadows.
  RenderStats stats() const;
  // The material used when a surface has none.
  static const Material& default_material();

 private:
  void add_geometry(GeometryInstance3D* g, const Camera3D& camera,
                    const Frustum& frustum, const Vec3& eye);
  void add_surfaces(GeometryInstance3D* g, const Mesh& mesh, const MultiMesh* mm,
                    const Transform3D& xf, const AABB& box, bool visible_in_view, float dist,
                    const Frustum& frustum, const std::vector<glm::mat4>* bones = nullptr);
  void sort_omnis(const Vec3& eye);
  int64_t objects_ = 0;
};

}  // namespace eng
