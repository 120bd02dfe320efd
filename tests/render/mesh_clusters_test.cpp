#include "engine/render/mesh_clusters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/render/primitive_mesh.h"
#include "engine/render/surface_tool.h"

using namespace eng;

namespace {

// A village's worth of pieces in one surface: boxes and balls spread over 60 m, some turned.
SurfaceArrays merged_pieces() {
  SurfaceTool st;
  st.begin();
  const BoxMesh box(Vec3(1.0f, 2.0f, 0.5f));
  const SphereMesh ball(0.6f, 12, 6);
  for (int i = 0; i < 40; ++i) {
    const Vec3 at(float(i % 8) * 7.5f, 0.0f, float(i / 8) * 12.0f);
    const Transform3D xf(Transform3D::basis_from_euler({0.0f, 0.37f * float(i), 0.0f}), at);
    st.append_from(i % 3 ? static_cast<const Mesh&>(box) : static_cast<const Mesh&>(ball), 0, xf);
  }
  return st.commit_to_arrays();
}

using Triangle = std::array<int32_t, 3>;

std::vector<Triangle> triangles(const std::vector<int32_t>& idx) {
  std::vector<Triangle> out;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) out.push_back({idx[t], idx[t + 1], idx[t + 2]});
  std::sort(out.begin(), out.end());
  return out;
}

bool front_facing(const SurfaceArrays& s, const Triangle& t, const Vec3& eye) {
  const Vec3 &a = s.positions[size_t(t[0])], &b = s.positions[size_t(t[1])], &c = s.positions[size_t(t[2])];
  return glm::dot(glm::cross(b - a, c - a), eye - a) > 0.0f;
}

TEST(MeshClusters, EveryTriangleKeepsItsWindingInExactlyOneCluster) {
  const SurfaceArrays s = merged_pieces();
  const ClusteredSurface c = cluster_surface(s);
  EXPECT_EQ(triangles(c.indices), triangles(s.indices));
  uint32_t next = 0;
  for (const MeshCluster& k : c.clusters) {
    EXPECT_EQ(k.first, next);
    EXPECT_GT(k.count, 0u);
    next += k.count;
  }
  EXPECT_EQ(next, c.indices.size());
  EXPECT_GT(c.clusters.size(), 10u);
}

// A cluster said to face away never holds a triangle the eye sees from its front, and from
// any eye a good share of the triangles behind their planes goes with such clusters.
TEST(MeshClusters, OnlyClustersWhollyTurnedAwayAreSaidToFaceAway) {
  const SurfaceArrays s = merged_pieces();
  const ClusteredSurface c = cluster_surface(s);
  const Vec3 eyes[] = {{-20, 6, -20}, {30, 8, 24}, {80, 2, 60}, {26, 40, 24}, {26, -10, 24}, {3, 1, 1}};
  for (const Vec3& eye : eyes) {
    size_t back = 0, left_out = 0;
    for (const MeshCluster& k : c.clusters) {
      const bool away = faces_away(k, eye);
      for (uint32_t i = k.first; i < k.first + k.count; i += 3) {
        const Triangle t{c.indices[i], c.indices[i + 1], c.indices[i + 2]};
        const bool front = front_facing(s, t, eye);
        back += !front;
        left_out += away;
        EXPECT_FALSE(away && front) << "eye " << eye.x << "," << eye.y << "," << eye.z;
      }
    }
    EXPECT_GT(left_out, back / 4) << "eye " << eye.x << "," << eye.y << "," << eye.z;
  }
}

}  // namespace

// A cluster is square to an axis exactly when every vertex normal of its triangles lies along it:
// the faces of a box unturned or turned a quarter are, those of a box turned a little and of a
// ball are not.
TEST(MeshClusters, ClustersSquareToAnAxisHoldOnlyTrianglesWhoseNormalsLieAlongIt) {
  SurfaceTool st;
  st.begin();
  const BoxMesh box(Vec3(1.0f, 2.0f, 0.5f));
  const SphereMesh ball(0.6f, 12, 6);
  const float yaws[] = {0.0f, glm::half_pi<float>(), 0.37f};
  for (int i = 0; i < 3; ++i)
    st.append_from(box, 0, Transform3D(Transform3D::basis_from_euler({0.0f, yaws[i], 0.0f}), Vec3(3.0f * float(i), 0, 0)));
  st.append_from(ball, 0, Transform3D(glm::mat3(1.0f), Vec3(-3.0f, 0, 0)));
  const SurfaceArrays s = st.commit_to_arrays();
  const ClusteredSurface c = cluster_surface(s);
  std::array<size_t, 4> triangles_of{};  // no axis, then x, y and z
  for (const MeshCluster& k : c.clusters) {
    triangles_of[size_t(k.square_to + 1)] += k.count / 3;
    if (k.square_to < 0) continue;
    for (uint32_t i = k.first; i < k.first + k.count; ++i)
      EXPECT_NEAR(std::abs(glm::normalize(s.normals[size_t(c.indices[i])])[k.square_to]), 1.0f, 1e-4f);
  }
  EXPECT_EQ(triangles_of[0], 8 + ball.triangle_count()) << "the turned box's sides and the ball";
  EXPECT_EQ(triangles_of[1], 8u) << "the x sides of both square boxes";
  EXPECT_EQ(triangles_of[2], 12u) << "every top and bottom";
  EXPECT_EQ(triangles_of[3], 8u) << "the z sides of both square boxes";
}
