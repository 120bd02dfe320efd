/*
 * Walks the scene tree and flattens it into lists that a back end can draw. collect() empties the
 * list, then passes each visible geometry node to add_geometry(), which tests range and view and
 * sends meshes on to add_surfaces(), where a surface may become a main-pass item, a shadow caster
 * or both. Sorting comes last because grouping by material needs the distances of all opaque
 * items. Items hold raw pointers into the scene, so nodes, meshes and materials must outlive the
 * list.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/multimesh_instance3d.h"
#include "engine/render/particles3d.h"
#include "engine/render/standard_material.h"

namespace eng {

namespace {

// For a mesh instance active_material() alone decides; the override is consulted here only for
// other nodes. Null tells the caller to use the default material.
const Material* surface_material(const GeometryInstance3D* g, const Mesh& mesh, size_t s) {
  if (auto* mi = dynamic_cast<const MeshInstance3D*>(g)) {
    auto m = mi->active_material(s);
    return m ? m.get() : nullptr;
  }
  if (g->material_override) return g->material_override.get();
  auto m = mesh.surface_material(s);
  return m ? m.get() : nullptr;
}

}  // namespace

// One shared object, so surfaces without a material compare equal by pointer and sort as one
// group.
const Material& RenderList::default_material() {
  static StandardMaterial3D def;
  return def;
}

// Indices come out ascending: if only boxes 1 and 3 of 5 pass, the result is {1, 3} and `kept` is
// 2. If none of the 5 pass, the result is an empty list, not null, so null must not be read as
// nothing kept.
std::shared_ptr<const std::vector<uint32_t>> cull_instances(const MultiMesh& mm,
                                                            const std::function<bool(const AABB&)>& keep,
                                                            size_t* kept) {
  const std::vector<AABB>& boxes = mm.instance_aabbs();
  auto subset = std::make_shared<std::vector<uint32_t>>();
  for (size_t i = 0; i < boxes.size(); ++i)
    if (keep(boxes[i])) subset->push_back(uint32_t(i));
  *kept = subset->size();
  if (subset->size() == boxes.size()) return nullptr;
  return subset;
}

void RenderList::add_surfaces(GeometryInstance3D* g, const Mesh& mesh, const MultiMesh* mm,
                              const Transform3D& xf, const AABB& box, bool visible_in_view,
                              float dist, const Frustum& frustum,
                              const std::vector<glm::mat4>* bones) {
  size_t instances = mm ? mm->drawn_instance_count() : 1;
  if (instances == 0) return;
  // Each pass draws only the instances it can see.
  std::shared_ptr<const std::vector<uint32_t>> subset;
  if (mm && visible_in_view) {
    // Moving the frustum into the node's frame once saves transforming every instance box to world
    // space.
    const Frustum local = frustum_in_frame(frustum, xf);
    subset = cull_instances(*mm, [&](const AABB& b) { return box_in_frustum(b, local); }, &instances);
    // No early return here: instances outside the view may still cast shadows into it.
    if (instances == 0) visible_in_view = false;
  }
  bool shadows = g->cast_shadow != GeometryInstance3D::ShadowCasting::Off;
  bool only_shadows = g->cast_shadow == GeometryInstance3D::ShadowCasting::ShadowsOnly;
  bool drawn = false;
  for (size_t s = 0; s < mesh.surface_count(); ++s) {
    if (mesh.surface_arrays(s).positions.empty()) continue;
    const Material* mat = surface_material(g, mesh, s);
    if (!mat) mat = &default_material();
    DrawItem item{&mesh, s, mat, xf, mm, instances, g->transparency, dist, box, subset, bones, g};
    // Tested before the view check below, so off-screen surfaces and shadows-only nodes still
    // become casters.
    if (shadows && mat->casts_shadows() && g->transparency < 1.0f) {
      DrawItem caster = item;
      // The subset was culled for the camera, so the caster goes back to the full instance count.
      caster.instances = mm ? mm->drawn_instance_count() : 1;
      caster.instance_subset = nullptr;
      shadow_casters.push_back(caster);
    }
    if (!visible_in_view || only_shadows || g->transparency >= 1.0f) continue;
    (mat->is_transparent() || g->transparency > 0.0f ? transparent : opaque).push_back(item);
    drawn = true;
  }
  // Counts the node once however many surfaces it drew; a node that only casts shadows is not
  // counted.
  if (drawn) ++objects_;
}

void RenderList::add_geometry(GeometryInstance3D* g, const Camera3D&,
                              const Frustum& frustum, const Vec3& eye) {
  Transform3D xf = g->global_transform();
  AABB box = g->get_aabb().transformed(xf);
  float dist = glm::length(box.center() - eye);
  // Leaving the visibility range drops the shadow too, unlike leaving the view.
  if (!g->in_visibility_range(dist)) return;
  bool in_view = box_in_frustum(box, frustum);
  if (auto* label = dynamic_cast<Label3D*>(g)) {
    // A fixed-size label's world size grows with distance, so its box says little; the
    // clipper drops it behind the camera.
    if ((in_view || label->fixed_size) && label->text_texture()) {
      const float d = glm::length(xf.origin - eye);
      // A split label yields two items but counts as one object. The outline goes in first, so at
      // equal priority the stable sort keeps it beneath the text.
      if (label->split_outline())
        labels.push_back({label, xf.origin, d, Label3D::Part::Outline, *label->outline_render_priority});
      labels.push_back({label, xf.origin, d, label->split_outline() ? Label3D::Part::Text : Label3D::Part::Whole,
                        label->render_priority});
      ++objects_;
    }
    return;
  }
  if (auto* mi = dynamic_cast<MeshInstance3D*>(g)) {
    if (mi->mesh()) add_surfaces(g, *mi->mesh(), nullptr, xf, box, in_view, dist, frustum, mi->skin_palette());
  } else if (auto* mmi = dynamic_cast<MultiMeshInstance3D*>(g)) {
    const MultiMesh* mm = mmi->multimesh().get();
    if (mm && mm->mesh()) add_surfaces(g, *mm->mesh(), mm, xf, box, in_view, dist, frustum);
  } else if (auto* p = dynamic_cast<Particles3D*>(g)) {
    const MultiMesh* mm = p->multimesh().get();
    if (mm->mesh()) add_surfaces(g, *mm->mesh(), mm, xf, box, in_view, dist, frustum);
  }
}

void RenderList::sort_omnis(const Vec3& eye) {
  // The back ends light with the first few only.
  std::vector<std::pair<float, const OmniLight3D*>> by_distance;
  for (const OmniLight3D* o : omnis) by_distance.emplace_back(glm::distance(o->global_position(), eye), o);
  // Lights at equal distance keep their tree order.
  std::stable_sort(by_distance.begin(), by_distance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < omnis.size(); ++i) omnis[i] = by_distance[i].second;
}

void RenderList::collect(Node* root, const Camera3D& camera) {
  *this = RenderList();
  Frustum frustum = camera.get_frustum();
  Vec3 eye = camera.global_transform().origin;
  // Depth-first walk that skips hidden branches.
  std::vector<Node*> stack{root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Skipping before the children are pushed hides the whole branch.
    if (!n->visible()) continue;
    if (auto* g = dynamic_cast<GeometryInstance3D*>(n)) {
      add_geometry(g, camera, frustum, eye);
    } else if (auto* sun = dynamic_cast<DirectionalLight3D*>(n)) {
      suns.push_back(sun);
    } else if (auto* omni = dynamic_cast<OmniLight3D*>(n)) {
      if (sphere_in_frustum(omni->global_position(), omni->range, frustum)) omnis.push_back(omni);
    } else if (auto* we = dynamic_cast<WorldEnvironment*>(n)) {
      // The first visible node in tree order that has an environment wins.
      if (!environment) environment = we->environment.get();
    }
    // Pushed in reverse so that the first child is popped first, which gives the tree order that
    // the stable sorts and the environment choice rely on.
    for (size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
  }
  sort_omnis(eye);
  // Materials stay together, the group with the nearest surface first, so that the software
  // rasteriser's depth test drops hidden pixels (ocean under the island, ground under the
  // walls) before they are shaded.
  std::unordered_map<const Material*, float> nearest;
  for (const DrawItem& d : opaque) {
    auto [it, fresh] = nearest.try_emplace(d.material, d.view_distance);
    if (!fresh) it->second = std::min(it->second, d.view_distance);
  }
  std::stable_sort(opaque.begin(), opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.material != b.material) {
      float na = nearest.at(a.material), nb = nearest.at(b.material);
      // Material A at distances 5 and 40 and B at 10 give A5, A40, B10. When two groups are
      // equally near, the pointer breaks the tie; without it their items would interleave.
      return na != nb ? na < nb : a.material < b.material;
    }
    return a.view_distance < b.view_distance;
  });
  // Lower priorities are drawn first, then farther surfaces, so that nearer ones blend over them.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->render_priority != b.material->render_priority)
      return a.material->render_priority < b.material->render_priority;
    return a.view_distance > b.view_distance;
  });
  std::stable_sort(labels.begin(), labels.end(), [](const LabelItem& a, const LabelItem& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.view_distance > b.view_distance;
  });
}

RenderStats RenderList::stats() const {
  RenderStats s;
  s.objects = objects_;
  for (const auto* list : {&opaque, &transparent})
    for (const DrawItem& d : *list) {
      ++s.draw_calls;
      s.primitives += int64_t(d.triangles());
    }
  s.draw_calls += int64_t(labels.size());
  // Each label item counts as two triangles, so a split label adds two draw calls and four
  // primitives.
  s.primitives += int64_t(labels.size()) * 2;
  s.submitted_primitives = s.primitives;
  return s;
}

}  // namespace eng
