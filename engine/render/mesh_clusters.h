#pragma once
// The triangles of a big surface regrouped into clusters that face about one way and lie close
// together, so that a draw can leave out the clusters it cannot show: those wholly outside the
// view, and those whose every triangle turns its back to the eye (the software renderer would
// shade their vertices only to cull them). Triangles square to an axis are kept apart from the
// rest, so that a triplanar texture can be drawn for them with one projection.
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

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
};

// How far from an axis a unit normal may stray and still count as lying along it.
constexpr float SQUARE_NORMAL = 1e-4f;

struct ClusteredSurface {
  std::vector<int32_t> indices;  // the surface's triangles, cluster after cluster
  std::vector<MeshCluster> clusters;
};

ClusteredSurface cluster_surface(const SurfaceArrays& surface);

// Whether every triangle of the cluster shows its back to an eye at `eye` (in the mesh's frame),
// its front being the counter-clockwise side.
bool faces_away(const MeshCluster& c, const Vec3& eye);

}  // namespace eng
