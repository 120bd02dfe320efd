#include "engine/render/mesh_clusters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace eng {

namespace {

// Big enough that a chunk's merged mesh makes a few dozen clusters, each worth a cull test.
constexpr float CELL = 16.0f;

struct Tri {
  std::array<int32_t, 3> v;
  Vec3 normal{0.0f};  // unit; zero for a degenerate triangle
  std::array<int64_t, 5> key{};  // axis its vertex normals lie along, facing bin, then cell
};

// The axis every given vertex normal lies along, or -1.
int square_axis(const SurfaceArrays& s, const std::array<int32_t, 3>& v) {
  int axis = -1;
  for (int32_t i : v) {
    const Vec3 n = size_t(i) < s.normals.size() ? s.normals[size_t(i)] : Vec3(0, 1, 0);
    const float len = glm::length(n);
    if (len <= 0.0f) return -1;
    const Vec3 a = glm::abs(n / len);
    const int k = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
    if (a[(k + 1) % 3] > SQUARE_NORMAL || a[(k + 2) % 3] > SQUARE_NORMAL || (axis >= 0 && axis != k)) return -1;
    axis = k;
  }
  return axis;
}

// 6 cube faces times 8 x 8 steps across each: triangles of one bin face within about 15 degrees,
// which keeps the margin of the facing test small.
int64_t facing_bin(const Vec3& n) {
  if (n == Vec3(0.0f)) return -1;  // never culled by facing
  const Vec3 a = glm::abs(n);
  const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  const float major = n[axis];
  const float u = n[(axis + 1) % 3] / a[axis], v = n[(axis + 2) % 3] / a[axis];
  auto step = [](float c) { return std::clamp(int((c + 1.0f) * 4.0f), 0, 7); };
  return int64_t((axis * 2 + (major < 0.0f ? 1 : 0)) * 64 + step(u) * 8 + step(v));
}

MeshCluster make_cluster(const SurfaceArrays& s, const std::vector<Tri>& tris, size_t from, size_t to) {
  MeshCluster c;
  Vec3 sum(0.0f);
  bool degenerate = false;
  for (size_t t = from; t < to; ++t) {
    sum += tris[t].normal;
    degenerate = degenerate || tris[t].normal == Vec3(0.0f);
  }
  c.axis = glm::length(sum) > 1e-6f ? glm::normalize(sum) : Vec3(0, 1, 0);
  c.spread = degenerate ? 2.0f : 0.0f;
  bool first = true;
  for (size_t t = from; t < to; ++t) {
    if (!degenerate) c.spread = std::max(c.spread, glm::length(tris[t].normal - c.axis));
    for (int32_t v : tris[t].v) {
      const Vec3& p = s.positions[size_t(v)];
      c.box = first ? AABB(p, Vec3(0.0f)) : c.box.expand(p);
      c.lowest = first ? glm::dot(c.axis, p) : std::min(c.lowest, glm::dot(c.axis, p));
      first = false;
    }
  }
  return c;
}

}  // namespace

ClusteredSurface cluster_surface(const SurfaceArrays& s) {
  const size_t n = s.triangle_count();
  std::vector<Tri> tris(n);
  for (size_t t = 0; t < n; ++t) {
    Tri& tri = tris[t];
    for (size_t k = 0; k < 3; ++k) tri.v[k] = s.indices.empty() ? int32_t(3 * t + k) : s.indices[3 * t + k];
    const Vec3 &a = s.positions[size_t(tri.v[0])], &b = s.positions[size_t(tri.v[1])], &c = s.positions[size_t(tri.v[2])];
    const Vec3 cross = glm::cross(b - a, c - a);
    const float len = glm::length(cross);
    tri.normal = len > 1e-12f ? cross / len : Vec3(0.0f);
    const Vec3 cell = glm::floor((a + b + c) / (3.0f * CELL));
    tri.key = {square_axis(s, tri.v), facing_bin(tri.normal), int64_t(cell.x), int64_t(cell.y), int64_t(cell.z)};
  }
  // Clusters of one facing lie together, so that those turned away are left out in one piece.
  std::stable_sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) { return x.key < y.key; });
  ClusteredSurface out;
  out.indices.reserve(3 * n);
  for (size_t from = 0; from < n;) {
    size_t to = from;
    while (to < n && tris[to].key == tris[from].key) ++to;
    MeshCluster c = make_cluster(s, tris, from, to);
    c.square_to = int(tris[from].key[0]);
    c.first = uint32_t(out.indices.size());
    c.count = uint32_t(3 * (to - from));
    for (size_t t = from; t < to; ++t) out.indices.insert(out.indices.end(), tris[t].v.begin(), tris[t].v.end());
    out.clusters.push_back(c);
    from = to;
  }
  return out;
}

void add_cluster_lods(const SurfaceArrays& s, const std::vector<uint32_t>& welded, ClusteredSurface& c) {
  for (MeshCluster& k : c.clusters) k.levels = lod_levels(s, welded, c.indices, {k.first, k.count, 0.0f}, true);
}

bool faces_away(const MeshCluster& c, const Vec3& eye) {
  // For a triangle of unit normal n and corner p: dot(n, eye - p) is at most
  // dot(axis, eye) - lowest + spread * |eye - p|; below zero, the eye is behind every one.
  float farthest = 0.0f;
  for (int i = 0; i < 8; ++i) farthest = std::max(farthest, glm::length(eye - c.box.corner(i)));
  return glm::dot(c.axis, eye) - c.lowest + c.spread * farthest < 0.0f;
}

}  // namespace eng
