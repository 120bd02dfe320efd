/*
 * Checks the geometry that meshes hand out: generated shapes, surfaces assembled vertex by vertex,
 * their bounding boxes and the storage they keep. Most checks go through SurfaceArrays, where
 * three indices in a row make a triangle and the positions, normals and other attributes share one
 * numbering. Expected counts and extents are worked out by hand from the shape's parameters, so a
 * change in how a shape is divided shows up here as a different number. In the surface tool the
 * order of calls matters: attributes are set before the vertex that takes them, and normals are
 * generated before equal vertices are merged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/surface_tool.h"

using namespace eng;

namespace {

// One row of the counts table; make is called when the row is checked, and the counts are what the
// finished mesh must hold.
struct PrimitiveCase {
  const char* name;
  std::function<std::shared_ptr<PrimitiveMesh>()> make;
  size_t vertices, indices;
};

// Leaving out one cap of the 10-segment cylinder takes away 12 vertices and 30 indices: 57 - 12 =
// 45 and 180 - 30 = 150.
std::shared_ptr<PrimitiveMesh> cylinder_without_bottom_cap() {
  auto c = std::make_shared<CylinderMesh>(0.5f, 0.5f, 1.0f, 10, 1);
  c->set_cap_bottom(false);
  return c;
}

// With 0 rings the side is a single band: 7 x 2 = 14 vertices, the seam column being doubled, and
// 6 x 2 triangles, which is 36 indices.
std::shared_ptr<PrimitiveMesh> open_tube() {
  auto c = std::make_shared<CylinderMesh>(0.3f, 0.3f, 2.0f, 6, 0);
  c->set_cap_top(false);
  c->set_cap_bottom(false);
  return c;
}

// The subdivisions count cuts, not tiles: 2 and 3 cuts give 3 x 4 tiles, hence 4 x 5 = 20 vertices
// and 3 x 4 x 6 = 72 indices.
std::shared_ptr<PrimitiveMesh> subdivided_plane() {
  auto p = std::make_shared<PlaneMesh>(Vec2(2.0f, 3.0f));
  p->set_subdivide_width(2);
  p->set_subdivide_depth(3);
  return p;
}

}  // namespace

TEST(Primitives, CountsFollowSegmentsAndRings) {
  const PrimitiveCase cases[] = {
      {"box", [] { return std::make_shared<BoxMesh>(Vec3(1, 2, 3)); }, 24, 36},
      // side 11 x 3, two caps of 12; side 120 indices, caps 2 x 30
      {"cylinder", [] { return std::make_shared<CylinderMesh>(0.5f, 0.5f, 1.0f, 10, 1); }, 57, 180},
      // the row at the tip makes one triangle per segment; no cap where the radius is 0
      {"cone", [] { return std::make_shared<CylinderMesh>(0.0f, 0.5f, 1.0f, 10, 1); }, 45, 120},
      {"cylinder without bottom cap", cylinder_without_bottom_cap, 45, 150},
      {"open tube", open_tube, 14, 36},
      // 11 x 7 vertices, 10 x (12 - 2) triangles
      {"sphere", [] { return std::make_shared<SphereMesh>(0.5f, 10, 6); }, 77, 300},
      {"coarse sphere", [] { return std::make_shared<SphereMesh>(1.0f, 5, 3); }, 24, 60},
      // 9 x 10 vertices; 8 + 7 x 16 + 8 triangles
      {"capsule", [] { return std::make_shared<CapsuleMesh>(0.5f, 2.0f, 8, 4); }, 90, 384},
      {"torus", [] { return std::make_shared<TorusMesh>(0.5f, 1.0f, 14, 8); }, 135, 672},
      {"plane", subdivided_plane, 20, 72},
      {"prism", [] { return std::make_shared<PrismMesh>(); }, 18, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = c.make();
    const SurfaceArrays& a = m->surface_arrays(0);
    EXPECT_EQ(a.positions.size(), c.vertices);
    EXPECT_EQ(a.normals.size(), c.vertices);
    EXPECT_EQ(a.uv.size(), c.vertices);
    EXPECT_EQ(a.indices.size(), c.indices);
    // An index out of range ends the test here, before the loop below uses the indices to read
    // positions and normals.
    for (int32_t i : a.indices) ASSERT_LT(size_t(i), a.positions.size());
    // Front faces wind counter-clockwise: each face normal agrees with its vertex normals.
    for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
      Vec3 p0 = a.positions[size_t(a.indices[t])], p1 = a.positions[size_t(a.indices[t + 1])],
           p2 = a.positions[size_t(a.indices[t + 2])];
      Vec3 face = glm::cross(p1 - p0, p2 - p0);
      Vec3 vn = a.normals[size_t(a.indices[t])] + a.normals[size_t(a.indices[t + 1])] +
                a.normals[size_t(a.indices[t + 2])];
      // The strict comparison also refuses triangles without area, whose cross product is zero,
      // such as a pole row would give if it made two triangles per segment.
      ASSERT_GT(glm::dot(face, vn), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(Primitives, ParametersRegenerateAndSizeTheBox) {
  SphereMesh s(0.5f, 10, 6);
  EXPECT_EQ(s.surface_arrays(0).positions.size(), 77u);
  // The arrays have already been read once, so both setters must make the mesh build them anew: 11
  // x 7 = 77 vertices become 6 x 4 = 24.
  s.set_radial_segments(5);
  s.set_rings(3);
  EXPECT_EQ(s.surface_arrays(0).positions.size(), 24u);
  EXPECT_FLOAT_EQ(s.get_aabb().size.y, 1.0f);

  BoxMesh b(Vec3(2, 4, 6));
  // An AABB is given as its lowest corner and its size, so a centred box of 2 x 4 x 6 starts at
  // (-1, -2, -3).
  EXPECT_EQ(b.get_aabb(), AABB(Vec3(-1, -2, -3), Vec3(2, 4, 6)));
  b.set_size(Vec3(1));
  EXPECT_EQ(b.get_aabb(), AABB(Vec3(-0.5f), Vec3(1)));
  EXPECT_FALSE(b.is_array_mesh());

  TorusMesh t(0.5f, 1.0f);
  AABB tb = t.get_aabb();
  // The radii are the inner and outer edge of the ring, so the tube is 1.0 - 0.5 thick and the
  // whole ring 2 x 1.0 wide.
  EXPECT_NEAR(tb.size.y, 0.5f, 1e-5f);  // tube diameter
  EXPECT_NEAR(tb.size.z, 2.0f, 1e-5f);  // lies flat
}

TEST(SurfaceTool, GeneratesFlatNormalsPerTriangle) {
  // A tetrahedron sharing its four corners through indices.
  Vec3 c[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  SurfaceTool st;
  st.begin();
  st.set_color(Color(1, 0, 0));
  for (const Vec3& p : c) st.add_vertex(p);
  for (int i : {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}) st.add_index(i);
  // Normals come before index(): each of the four corners belongs to three faces and needs a
  // normal for each, so the merge must already see them as different vertices.
  st.generate_normals();
  st.index();
  SurfaceArrays a = st.commit_to_arrays();
  // Corners no longer merge across faces with different normals.
  ASSERT_EQ(a.positions.size(), 12u);
  ASSERT_EQ(a.indices.size(), 12u);
  ASSERT_EQ(a.colors.size(), 12u);
  // The mean of the four corners lies inside the solid, so a normal pointing away from it points
  // outward.
  Vec3 centre(0.25f);
  for (size_t t = 0; t < 12; t += 3) {
    Vec3 n = a.normals[size_t(a.indices[t])];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    for (size_t k = 1; k < 3; ++k) EXPECT_EQ(a.normals[size_t(a.indices[t + k])], n);
    EXPECT_GT(glm::dot(n, a.positions[size_t(a.indices[t])] - centre), 0.0f) << "faces outward";
  }
  // The first face is 0, 1, 2, and (1, 0, 0) x (0, 0, 1) is (0, -1, 0): the bottom faces down.
  EXPECT_EQ(a.normals[size_t(a.indices[0])], Vec3(0, -1, 0));
}

TEST(SurfaceTool, IndexMergesEqualVerticesAndAppendTransforms) {
  SurfaceTool st;
  st.begin();
  st.set_normal({0, 1, 0});
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1)})
    st.add_vertex(p);
  st.index();
  SurfaceArrays quad = st.commit_to_arrays();
  EXPECT_EQ(quad.positions.size(), 4u);
  // Merged vertices are numbered in the order they are first met: the fourth and fifth repeat
  // numbers 2 and 1, and the last corner becomes 3.
  EXPECT_EQ(quad.indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));

  BoxMesh box(Vec3(1));
  SurfaceTool merged;
  merged.begin();
  Transform3D turn(Transform3D::basis_from_euler({0, glm::half_pi<float>(), 0}), Vec3(10, 0, 0));
  merged.append_from(box, 0, turn);
  merged.append_from(box, 0, Transform3D());
  auto mesh = merged.commit();
  ASSERT_EQ(mesh->surface_count(), 1u);
  // Appending shifts the second box's indices but welds nothing between the boxes, so the counts
  // are twice 24 and twice 36.
  EXPECT_EQ(mesh->surface_arrays(0).positions.size(), 48u);
  EXPECT_EQ(mesh->surface_arrays(0).indices.size(), 72u);
  AABB b = mesh->get_aabb();
  // The plain box reaches from -0.5 and the turned one to 10 + 0.5, so the bounds span both.
  EXPECT_NEAR(b.position.x, -0.5f, 1e-5f);
  EXPECT_NEAR(b.end().x, 10.5f, 1e-5f);
  // The +z face of the turned box now faces +x.
  EXPECT_NEAR(mesh->surface_arrays(0).normals[0].x, 1.0f, 1e-5f);
  EXPECT_TRUE(mesh->is_array_mesh());
}

TEST(SurfaceTool, IndexMergesVerticesThatDifferOnlyInTheSignOfZero) {
  // Two triangles of a quad; the shared corners come back with -0 where the first had 0.
  SurfaceTool st;
  st.begin();
  st.set_normal({0, 1, 0});
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)}) st.add_vertex(p);
  // The normal carries the signed zeros as well, since vertices merge only when their attributes
  // agree; a comparison of raw bytes would keep all six apart.
  st.set_normal({-0.0f, 1, -0.0f});
  for (const Vec3& p : {Vec3(1, -0.0f, 0), Vec3(-0.0f, -0.0f, 1), Vec3(1, 0, 1)}) st.add_vertex(p);
  st.index();
  SurfaceArrays a = st.commit_to_arrays();
  EXPECT_EQ(a.positions.size(), 4u);
  EXPECT_EQ(a.indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
}

TEST(BoundingBox, OfTransformedMeshInstances) {
  Node3D parent;
  parent.set_position({5, 0, 0});
  parent.set_rotation({0, glm::half_pi<float>(), 0});
  // The child's offset and scale are in the parent's space, so the scale acts on the box before
  // the parent's quarter turn swaps x and z.
  auto* mi = parent.make_child<MeshInstance3D>("Box", std::make_shared<BoxMesh>(Vec3(4, 1, 2)));
  mi->set_position({0, 2, 0});
  mi->set_scale({1, 3, 1});
  AABB g = mi->global_aabb();
  // Turned a quarter about y: the 4-long x side now runs along z, scaled 3 in y, lifted 2.
  EXPECT_NEAR(g.position.x, 4.0f, 1e-4f);
  EXPECT_NEAR(g.size.x, 2.0f, 1e-4f);
  EXPECT_NEAR(g.position.y, 0.5f, 1e-4f);
  EXPECT_NEAR(g.size.y, 3.0f, 1e-4f);
  EXPECT_NEAR(g.position.z, -2.0f, 1e-4f);
  EXPECT_NEAR(g.size.z, 4.0f, 1e-4f);
}

TEST(BoundingBox, SegmentIntersection) {
  AABB box(Vec3(0), Vec3(2, 2, 2));
  // The field at is the first point of the segment that lies in the box, which is the start itself
  // when it begins inside; it is read only for hits.
  struct Case {
    const char* name;
    Vec3 a, b;
    bool hit;
    Vec3 at;
  } cases[] = {
      {"through the middle", {-1, 1, 1}, {3, 1, 1}, true, {0, 1, 1}},
      {"diagonal enters at a corner region", {-1, -1, -1}, {1, 1, 1}, true, {0, 0, 0}},
      {"starts inside", {1, 1, 1}, {5, 5, 5}, true, {1, 1, 1}},
      {"stops short", {-3, 1, 1}, {-0.5f, 1, 1}, false, {}},
      {"passes beside", {-1, 3, 1}, {3, 3, 1}, false, {}},
      {"parallel inside the slab", {1, -1, 1}, {1, 3, 1}, true, {1, 0, 1}},
      {"parallel outside the slab", {2.5f, -1, 1}, {2.5f, 3, 1}, false, {}},
      {"ends on the face", {1, 1, 5}, {1, 1, 2}, true, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = box.intersects_segment(c.a, c.b);
    // This stops the test on a mismatch, because the lines below read the optional's value.
    ASSERT_EQ(hit.has_value(), c.hit);
    if (c.hit) {
      EXPECT_NEAR(hit->x, c.at.x, 1e-5f);
      EXPECT_NEAR(hit->y, c.at.y, 1e-5f);
      EXPECT_NEAR(hit->z, c.at.z, 1e-5f);
    }
  }
}

TEST(ArrayMesh, KeepsItsArraysAtTheirSize) {
  // Grown a vertex at a time, as the merges grow them, the arrays carry spare room.
  auto grown = [] {
    SurfaceArrays a;
    // 33 is one past a power of two, so a vector that doubles its storage ends up with room for
    // 64.
    for (int i = 0; i < 33; ++i) {
      a.positions.push_back(Vec3(float(i), 0, 0));
      a.colors.push_back(Color(1, 1, 1, 1));
      a.indices.push_back(i);
    }
    return a;
  };
  SurfaceArrays given = grown();
  // Without spare room to begin with, the capacity checks below would pass whatever the mesh did.
  ASSERT_GT(given.positions.capacity(), given.positions.size());
  ArrayMesh m;
  m.add_surface(std::move(given));
  m.add_surface(SurfaceArrays());
  // Arrays can enter a mesh by adding a surface or by replacing one, and both ways must trim them;
  // the empty surface added above is there to be replaced.
  m.surface_set_arrays(1, grown());
  for (size_t s = 0; s < m.surface_count(); ++s) {
    SCOPED_TRACE(s);
    const SurfaceArrays& kept = m.surface_arrays(s);
    EXPECT_EQ(kept.positions, grown().positions);
    EXPECT_EQ(kept.positions.capacity(), kept.positions.size());
    EXPECT_EQ(kept.colors.capacity(), kept.colors.size());
    EXPECT_EQ(kept.indices.capacity(), kept.indices.size());
  }
}
