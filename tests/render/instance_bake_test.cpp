#include "engine/render/instance_bake.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/primitive_mesh.h"

using namespace eng;

namespace {

Transform3D at(const Vec3& p, const Vec3& scale = Vec3(1.0f)) { return {glm::mat3(glm::scale(glm::mat4(1.0f), scale)), p}; }

// A set of instances of one mesh, as a ground chunk holds its slabs.
struct Set {
  std::shared_ptr<Mesh> mesh;
  MultiMesh mm;
  Set(std::shared_ptr<Mesh> m, const std::vector<Transform3D>& where) : mesh(std::move(m)) {
    mm.set_mesh(mesh);
    mm.set_instance_count(where.size());
    for (size_t i = 0; i < where.size(); ++i) mm.set_instance_transform(i, where[i]);
  }
  BakedInstances bake() const { return bake_instances(mesh->surface_arrays(0), mm); }
};

std::shared_ptr<Mesh> slab() { return std::make_shared<BoxMesh>(Vec3(1.0f, 0.22f, 1.0f)); }

// Two back-to-back cards: each is open, so nothing hides the other's face.
std::shared_ptr<Mesh> card() {
  auto m = std::make_shared<ArrayMesh>();
  SurfaceArrays a;
  a.positions = {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
  a.indices = {0, 1, 2, 0, 2, 3};
  m->add_surface(a);
  return m;
}

// A square pyramid below its base, the base on y = 0 with the multimesh's origin as one corner.
const Vec3 B0{0, 0, 0}, B1{-1, 0, 0}, B2{-1, 0, -1}, B3{0, 0, -1}, APEX{-0.5f, -1, -0.5f};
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
    size_t hidden;
  };
  const float h = 0.22f;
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
    const size_t per = set.mesh->surface_arrays(0).triangle_count();
    EXPECT_EQ(b.hidden_triangles, c.hidden) << c.name;
    EXPECT_EQ(b.arrays.indices.size() / 3, per * c.where.size() - c.hidden) << c.name;
  }
}

TEST(BakeInstances, EachInstanceKeepsItsPlaceColourAndData) {
  Set set(slab(), {at({0, 0, 0}), at({5, 2, 0}, {2, 1, 1}), at({0, 0, 9})});
  set.mm.set_use_colors(true);
  set.mm.set_use_custom_data(true);
  set.mm.set_instance_color(1, Color(1, 0, 0, 1));
  set.mm.set_instance_custom_data(1, Vec4(1, 2, 3, 4));
  set.mm.set_visible_instance_count(2);  // the third is not drawn
  const BakedInstances b = set.bake();
  ASSERT_EQ(b.first_index.size(), 3u);
  EXPECT_EQ(b.first_index[0], 0u);
  EXPECT_EQ(b.first_index[1], 36u);
  EXPECT_EQ(b.first_index[2], 72u);
  const SurfaceArrays& src = set.mesh->surface_arrays(0);
  for (size_t k = 36; k < 72; ++k) {
    const size_t v = size_t(b.arrays.indices[k]);
    EXPECT_EQ(b.instance_colors[v], Color(1, 0, 0, 1));
    EXPECT_EQ(b.instance_custom[v], Vec4(1, 2, 3, 4));
    const Vec3 local = src.positions[size_t(src.indices[k - 36])];
    EXPECT_EQ(b.arrays.positions[v], Vec3(5, 2, 0) + local * Vec3(2, 1, 1));
  }
  EXPECT_EQ(b.instance_colors[size_t(b.arrays.indices[0])], Color(1, 1, 1, 1));

  set.mm.set_visible_instance_count(0);
  const BakedInstances none = set.bake();
  EXPECT_EQ(none.first_index, std::vector<uint32_t>{0});
  EXPECT_TRUE(none.arrays.positions.empty());
}

}  // namespace
