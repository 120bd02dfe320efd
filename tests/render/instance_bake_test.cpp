/*
 * Checks how bake_instances turns the instances of a MultiMesh into one set of triangle arrays:
 * which touching faces it drops, what each instance's vertices carry, and how coplanar faces are
 * joined. The tests build a Set from a mesh and a list of transforms, bake it and compare triangle
 * counts, index ranges and per-vertex values with figures worked out by hand. Called without read
 * flags, the bake drops hidden faces but joins nothing, so the last test uses that result as the
 * reference for the joined one and compares the two by area and by sample points.
 */
#include "engine/render/instance_bake.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/primitive_mesh.h"

using namespace eng;

namespace {

// The scale goes into the basis and p stays separate, so the offset is not scaled. A negative
// component mirrors the mesh and reverses its winding: at({1, 0, 0}, {-1, 1, 1}) takes a vertex at
// x = 0.5 to 0.5 again, now facing the other way.
Transform3D at(const Vec3& p, const Vec3& scale = Vec3(1.0f)) { return {glm::mat3(glm::scale(glm::mat4(1.0f), scale)), p}; }

// A set of instances of one mesh, as a ground chunk holds its slabs.
struct Set {
  std::shared_ptr<Mesh> mesh;
  MultiMesh mm;
  // The parameter is empty once moved from, so the body has to use the member. The instance count
  // is set before the transforms so that each index written exists.
  Set(std::shared_ptr<Mesh> m, const std::vector<Transform3D>& where) : mesh(std::move(m)) {
    mm.set_mesh(mesh);
    mm.set_instance_count(where.size());
    for (size_t i = 0; i < where.size(); ++i) mm.set_instance_transform(i, where[i]);
  }
  BakedInstances bake() const { return bake_instances(mesh->surface_arrays(0), mm); }
};

// The height has to equal h in the first test, or the stacked slabs there would no longer touch.
std::shared_ptr<Mesh> slab() { return std::make_shared<BoxMesh>(Vec3(1.0f, 0.22f, 1.0f)); }

// Two back-to-back cards: each is open, so nothing hides the other's face.
std::shared_ptr<Mesh> card() {
  // The card lies in the plane x = 0.5 and its winding faces +X, so mirroring it in x and moving
  // it by 1 puts the second card in the same plane, facing -X.
  auto m = std::make_shared<ArrayMesh>();
  SurfaceArrays a;
  a.positions = {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
  a.indices = {0, 1, 2, 0, 2, 3};
  m->add_surface(a);
  return m;
}

// A square pyramid below its base, the base on y = 0 with the multimesh's origin as one corner.
const Vec3 B0{0, 0, 0}, B1{-1, 0, 0}, B2{-1, 0, -1}, B3{0, 0, -1}, APEX{-0.5f, -1, -0.5f};
// The base is wound to face up. Scaling y by -1 leaves it in place on y = 0 but turns it down, so
// the two bases meet exactly.
std::shared_ptr<Mesh> pyramid() {
  auto m = std::make_shared<ArrayMesh>();
  SurfaceArrays a;
  a.positions = {B0, B1, B2, B3, APEX};
  a.indices = {0, 3, 2, 0, 2, 1, 3, 0, 4, 2, 3, 4, 1, 2, 4, 0, 1, 4};
  m->add_surface(a);
  return m;
}

// The pyramid bent by an affine map so that its side B0 B1 APEX lies on half of the base of an
// unmoved one, from above: three of the base's corners, but not the same face.
Transform3D side_on_half_the_base() {
  // The columns are three independent edges from B0, which makes the matrix invertible; the basis
  // then carries them to the edges from t0, so B0, B1, APEX and B2 land on t0, t1, t2 and t3. The
  // landed side B2 B1 B3 cuts the base along B1-B3, while the base's own triangles split along
  // B0-B2. With t3 at y = 0.7 the body stands above the base.
  const glm::mat3 from(B1 - B0, APEX - B0, B2 - B0);
  const Vec3 t0 = B2, t1 = B1, t2 = B3, t3{-0.6f, 0.7f, -0.6f};
  const glm::mat3 basis = glm::mat3(t1 - t0, t2 - t0, t3 - t0) * glm::inverse(from);
  return {basis, t0 - basis * B0};
}

TEST(BakeInstances, TouchingFacesOfClosedMeshesAreLeftOutAndNothingElse) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> mesh;
    std::vector<Transform3D> where;
    // Triangles expected to go, counted on both sides of each contact: two slabs lose one face
    // each, two triangles per face, so 4. A square of four has four contacts and loses 16.
    size_t hidden;
  };
  const float h = 0.22f;
  // A face goes when another closed mesh has the same face turned the opposite way. A partial
  // overlap does not count: the taller slab's side spans y from -0.22 to 0.22 against -0.11 to
  // 0.11. Slabs in the same place have matching faces, but these point the same way, so they stay.
  const Case cases[] = {
      {"two slabs side by side", slab, {at({0, 0, 0}), at({1, 0, 0})}, 4},
      {"a row of three", slab, {at({0, 0, 0}), at({1, 0, 0}), at({2, 0, 0})}, 8},
      {"a square of four", slab, {at({0, 0, 0}), at({1, 0, 0}), at({0, 0, 1}), at({1, 0, 1})}, 16},
      {"slabs one on the other", slab, {at({0, 0, 0}), at({0, h, 0})}, 4},
      {"a gap between them", slab, {at({0, 0, 0}), at({1.01f, 0, 0})}, 0},
      {"one slab higher", slab, {at({0, 0, 0}), at({1, 0.1f, 0})}, 0},
      {"one slab taller", slab, {at({0, 0, 0}), at({1, 0, 0}, {1, 2, 1})}, 0},
      {"mirrored neighbour", slab, {at({0, 0, 0}), at({1, 0, 0}, {-1, 1, 1})}, 4},
      {"the same place twice", slab, {at({0, 0, 0}), at({0, 0, 0})}, 0},
      {"open cards back to back", card, {at({0, 0, 0}), at({1, 0, 0}, {-1, 1, 1})}, 0},
      {"pyramids base to base", pyramid, {at({0, 0, 0}), at({0, 0, 0}, {1, -1, 1})}, 4},
      {"a side on half a base", pyramid, {at({0, 0, 0}), side_on_half_the_base()}, 0},
  };
  for (const Case& c : cases) {
    const Set set(c.mesh(), c.where);
    const BakedInstances b = set.bake();
    // Read from the mesh because the cases differ: 12 triangles for a slab, 2 for a card and 6 for
    // a pyramid.
    const size_t per = set.mesh->surface_arrays(0).triangle_count();
    EXPECT_EQ(b.hidden_triangles, c.hidden) << c.name;
    EXPECT_EQ(b.arrays.indices.size() / 3, per * c.where.size() - c.hidden) << c.name;
  }
}

TEST(BakeInstances, EachInstanceKeepsItsPlaceColourAndData) {
  // The instances are kept apart so that no face is hidden and each drawn slab keeps its full 36
  // indices.
  Set set(slab(), {at({0, 0, 0}), at({5, 2, 0}, {2, 1, 1}), at({0, 0, 9})});
  set.mm.set_use_colors(true);
  set.mm.set_use_custom_data(true);
  set.mm.set_instance_color(1, Color(1, 0, 0, 1));
  set.mm.set_instance_custom_data(1, Vec4(1, 2, 3, 4));
  set.mm.set_visible_instance_count(2);  // the third is not drawn
  const BakedInstances b = set.bake();
  // One entry more than the drawn instances: entry i starts instance i and the last one ends the
  // list, giving 0, 36, 72.
  ASSERT_EQ(b.first_index.size(), 3u);
  EXPECT_EQ(b.first_index[0], 0u);
  EXPECT_EQ(b.first_index[1], 36u);
  EXPECT_EQ(b.first_index[2], 72u);
  const SurfaceArrays& src = set.mesh->surface_arrays(0);
  // Instance 1 owns indices 36 to 71, in the same order as the source mesh, so k - 36 finds the
  // source corner. Its position is scaled first and then moved.
  for (size_t k = 36; k < 72; ++k) {
    const size_t v = size_t(b.arrays.indices[k]);
    EXPECT_EQ(b.instance_colors[v], Color(1, 0, 0, 1));
    EXPECT_EQ(b.instance_custom[v], Vec4(1, 2, 3, 4));
    const Vec3 local = src.positions[size_t(src.indices[k - 36])];
    EXPECT_EQ(b.arrays.positions[v], Vec3(5, 2, 0) + local * Vec3(2, 1, 1));
  }
  // Instance 0 was never given a colour, so it must come out white and not pick up its neighbour's
  // red.
  EXPECT_EQ(b.instance_colors[size_t(b.arrays.indices[0])], Color(1, 1, 1, 1));

  // With nothing drawn, the closing entry of first_index remains, so back() is still valid on an
  // empty bake.
  set.mm.set_visible_instance_count(0);
  const BakedInstances none = set.bake();
  EXPECT_EQ(none.first_index, std::vector<uint32_t>{0});
  EXPECT_TRUE(none.arrays.positions.empty());
}

}  // namespace

namespace {

// Total area of the bake's triangles facing one way.
double area_facing(const SurfaceArrays& a, const Vec3& dir) {
  double total = 0.0;
  // Writing t + 2 < size avoids the unsigned wrap that size - 2 would give on an empty list.
  for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
    const Vec3 &p = a.positions[size_t(a.indices[t])], &q = a.positions[size_t(a.indices[t + 1])],
               &r = a.positions[size_t(a.indices[t + 2])];
    const Vec3 n = glm::cross(q - p, r - p);
    // The cross product is twice the triangle's area long, hence the half. The 0.999 limit accepts
    // normals within about 2.5 degrees of dir.
    if (glm::dot(glm::normalize(n), dir) > 0.999f) total += 0.5 * double(glm::length(n));
  }
  return total;
}

// Whether a point lies on a triangle of the bake that faces one way.
bool on_a_triangle(const SurfaceArrays& a, const Vec3& point, const Vec3& facing) {
  for (size_t t = 0; t + 2 < a.indices.size(); t += 3) {
    const Vec3 &p = a.positions[size_t(a.indices[t])], &q = a.positions[size_t(a.indices[t + 1])],
               &r = a.positions[size_t(a.indices[t + 2])];
    const Vec3 n = glm::cross(q - p, r - p);
    // n is not normalized here, so the plane tolerance is a distance times twice the triangle's
    // area.
    if (glm::dot(glm::normalize(n), facing) < 0.999f || std::abs(glm::dot(n, point - p)) > 1e-4f) continue;
    // Each value tells on which side of one edge the point lies, seen along n. Zero is accepted,
    // so points on an edge or on a rectangle's diagonal count as covered.
    const float w0 = glm::dot(glm::cross(q - p, point - p), n), w1 = glm::dot(glm::cross(r - q, point - q), n),
                w2 = glm::dot(glm::cross(p - r, point - r), n);
    if (w0 >= 0 && w1 >= 0 && w2 >= 0) return true;
  }
  return false;
}

// With these flags off, coplanar faces may be joined. With ReadAttributes{} the same row of three
// stays at 36 - 8 = 28 triangles.
constexpr ReadAttributes READS_NOTHING{false, false, false, false};

}  // namespace

TEST(BakeInstances, FlatFacesInOnePlaneJoinIntoRectanglesThatCoverTheSameGround) {
  struct Case {
    const char* name;
    std::vector<Transform3D> where;
    ReadAttributes reads;
    // A joined row of three is one box, 12 triangles. The L needs two rectangles each for top and
    // bottom and six for its outline: 10 rectangles, 20 triangles. In the two-colour row the white
    // pair and the red slab each keep five faces, again 20.
    size_t triangles;  // after the merge
    std::vector<Color> colours = {};
  };
  const Case cases[] = {
      {"a row of three", {at({0, 0, 0}), at({1, 0, 0}), at({2, 0, 0})}, READS_NOTHING, 12},
      {"a square of four", {at({0, 0, 0}), at({1, 0, 0}), at({0, 0, 1}), at({1, 0, 1})}, READS_NOTHING, 12},
      {"an L of three", {at({0, 0, 0}), at({1, 0, 0}), at({0, 0, 1})}, READS_NOTHING, 20},
      {"off the grid by a little", {at({0, 0, 0}), at({1.01f, 0, 0})}, READS_NOTHING, 24},
      {"one slab higher", {at({0, 0, 0}), at({1, 0.1f, 0})}, READS_NOTHING, 24},
      {"one slab taller", {at({0, 0, 0}), at({1, 0, 0}, {1, 2, 1})}, READS_NOTHING, 24},
      {"the same place twice", {at({0, 0, 0}), at({0, 0, 0})}, READS_NOTHING, 24},
      {"faces whose texture runs across them", {at({0, 0, 0}), at({1, 0, 0}), at({2, 0, 0})}, ReadAttributes{}, 28},
      {"a row of two colours",
       {at({0, 0, 0}), at({1, 0, 0}), at({2, 0, 0})},
       READS_NOTHING,
       20,
       {Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 0, 0, 1)}},
  };
  for (const Case& c : cases) {
    Set set(slab(), c.where);
    // Colours are switched on before any is set, and stay off for cases that list none, where
    // white is expected.
    set.mm.set_use_colors(!c.colours.empty());
    for (size_t i = 0; i < c.colours.size(); ++i) set.mm.set_instance_color(i, c.colours[i]);
    const BakedInstances merged = bake_instances(set.mesh->surface_arrays(0), set.mm, c.reads);
    const BakedInstances whole = set.bake();
    EXPECT_EQ(merged.arrays.indices.size() / 3, c.triangles) << c.name;
    // Joining must not be counted as hiding: triangles saved by a merge leave this figure
    // unchanged.
    EXPECT_EQ(merged.hidden_triangles, whole.hidden_triangles) << c.name;
    // The merged rectangles cover what the faces they stand for did, facing the same way.
    for (const Vec3& dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
      EXPECT_NEAR(area_facing(merged.arrays, dir), area_facing(whole.arrays, dir), 1e-4) << c.name;
    const SurfaceArrays& w = whole.arrays;
    // Equal area alone would accept rectangles in the wrong place, so each original face is also
    // probed at a point.
    for (size_t t = 0; t + 5 < w.indices.size(); t += 6) {  // a box's faces are two triangles each
      const Vec3 &p = w.positions[size_t(w.indices[t])], &q = w.positions[size_t(w.indices[t + 1])],
                 &r = w.positions[size_t(w.indices[t + 2])];
      // The midpoint of p and r is the middle of the face when that edge is its diagonal; the
      // midpoint of p and q is tried as well, and one hit is enough.
      const Vec3 centre = 0.5f * (p + r), facing = glm::normalize(glm::cross(q - p, r - p));
      EXPECT_TRUE(on_a_triangle(merged.arrays, centre, facing) || on_a_triangle(merged.arrays, 0.5f * (p + q), facing))
          << c.name;
    }
    // Every vertex of a rectangle carries the colour of the instances it stands for.
    for (size_t k = merged.first_index.back(); k < merged.arrays.indices.size(); ++k)
      EXPECT_EQ(merged.instance_colors[size_t(merged.arrays.indices[k])],
                c.colours.empty() ? Color(1, 1, 1, 1) : c.colours[0])
          << c.name;
  }
}
