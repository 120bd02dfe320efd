#pragma once
// The triangles of a big surface regrouped into clusters that face about one way and lie close
// together, so that a draw can leave out the clusters it cannot show: those wholly outside the
// view, and those whose every triangle turns its back to the eye (the software renderer would
// shade their vertices only to cull them). Triangles square to an axis are kept apart from the
// rest, so that a triplanar texture can be drawn for them with one projection.
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_lod.h"

namespace eng {

struct MeshCluster {
  AABB box;                 // of its vertices, in the mesh's frame
  Vec3 axis{0, 1, 0};       // mean facing of its triangles
  float spread = 0.0f;      // largest distance of a triangle's unit normal from the axis
  float lowest = 0.0f;      // least dot(axis, p) over its vertices
  uint32_t first = 0, count = 0;  // its indices in the clustered order
  // 0, 1 or 2 when every vertex normal of its triangles lies along that axis (within
  // SQUARE_NORMAL), so that a triplanar texture shows only that axis's projection; -1 otherwise.
  int square_to = -1;
  // Its levels of detail once add_cluster_lods has made them: [0] is first/count, the coarser
  // ones lie after every cluster's own triangles.
  std::vector<LodLevel> levels;
};

// How far from an axis a unit normal may stray and still count as lying along it.
constexpr float SQUARE_NORMAL = 1e-4f;

struct ClusteredSurface {
  std::vector<int32_t> indices;  // the surface's triangles, cluster after cluster
  std::vector<MeshCluster> clusters;
};

ClusteredSurface cluster_surface(const SurfaceArrays& surface);

// Appends each cluster's coarser levels (mesh_lod.h) to c.indices, every cluster simplified
// apart with its border kept, so that neighbours drawn at other levels still meet.
// `welded` comes from weld_vertices.
void add_cluster_lods(const SurfaceArrays& surface, const std::vector<uint32_t>& welded, ClusteredSurface& c);

// Whether every triangle of the cluster shows its back to an eye at `eye` (in the mesh's frame),
// its front being the counter-clockwise side.
bool faces_away(const MeshCluster& c, const Vec3& eye);

}  // namespace eng
