/*
 * Generates the vertices and triangles of box, cylinder, sphere, capsule, torus, plane and prism
 * meshes. Round shapes describe a profile from top to bottom, which lathe() sweeps around y, with
 * cap() closing open ends; torus and plane fill a vertex grid joined by grid_indices(); box and
 * prism are built from flat quads and triangles. All wind their triangles counter-clockwise seen
 * from outside. surface_arrays() calls generate() only when the mesh's version has changed.
 */
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {

constexpr float TAU = 6.28318530718f;

// One row of a surface of revolution: radius and height, the outward normal in the
// (radial, y) plane and the texture v.
struct ProfilePoint {
  float r, y, nr, ny, v;
};

// Sweeps the profile around y with segs segments; a seam column repeats the first. Quads next
// to a zero-radius row collapse to one triangle.
void lathe(SurfaceArrays& a, const std::vector<ProfilePoint>& profile, int segs) {
  // Indices count from here, so a sweep can be added to a surface that already has vertices.
  int32_t base = int32_t(a.positions.size());
  for (const ProfilePoint& p : profile) {
    // One column more than segs: the last has the first one's position but u = 1, so the texture
    // does not run backwards across the seam.
    for (int s = 0; s <= segs; ++s) {
      float ang = TAU * float(s) / float(segs);
      float sx = std::sin(ang), cz = std::cos(ang);
      a.positions.push_back({p.r * sx, p.y, p.r * cz});
      a.normals.push_back(glm::normalize(Vec3(p.nr * sx, p.ny, p.nr * cz)));
      a.uv.push_back({float(s) / float(segs), p.v});
    }
  }
  int32_t cols = segs + 1;
  for (size_t row = 0; row + 1 < profile.size(); ++row) {
    // At a pole, i0 and i1 coincide and their triangle would have no area. The test is <= because
    // the sine of a float half turn comes out slightly below zero, not exactly 0.
    bool top_point = profile[row].r <= 0.0f;
    bool bottom_point = profile[row + 1].r <= 0.0f;
    for (int s = 0; s < segs; ++s) {
      int32_t i0 = base + int32_t(row) * cols + s, i1 = i0 + 1;
      int32_t j0 = i0 + cols, j1 = j0 + 1;
      // Rows run top to bottom; counter-clockwise seen from outside.
      if (!top_point) a.indices.insert(a.indices.end(), {i0, j0, i1});
      if (!bottom_point) a.indices.insert(a.indices.end(), {i1, j0, j1});
    }
  }
}

// Two triangles per cell of a grid of (rows + 1) x (cols + 1) vertices laid out row by row.
void grid_indices(SurfaceArrays& a, int rows, int cols) {
  // Indices start at 0, so the grid's vertices must be the first in the surface.
  int32_t stride = cols + 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int32_t i0 = r * stride + c, i1 = i0 + 1, j0 = i0 + stride, j1 = j0 + 1;
      a.indices.insert(a.indices.end(), {i0, j0, i1, i1, j0, j1});
    }
}

// A flat disc as a fan around its centre. It has its own rim vertices because its normal differs
// from the side's. A zero radius, as at a cone's tip, adds nothing.
void cap(SurfaceArrays& a, float r, float y, bool up, int segs) {
  if (r <= 0.0f) return;
  int32_t center = int32_t(a.positions.size());
  Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  a.positions.push_back({0.0f, y, 0.0f});
  a.normals.push_back(n);
  a.uv.push_back({0.5f, 0.5f});
  for (int s = 0; s <= segs; ++s) {
    float ang = TAU * float(s) / float(segs);
    a.positions.push_back({r * std::sin(ang), y, r * std::cos(ang)});
    a.normals.push_back(n);
    a.uv.push_back({0.5f + 0.5f * std::sin(ang), 0.5f + 0.5f * std::cos(ang)});
  }
  for (int s = 0; s < segs; ++s) {
    int32_t i0 = center + 1 + s, i1 = i0 + 1;
    if (up)
      a.indices.insert(a.indices.end(), {center, i0, i1});
    else
      a.indices.insert(a.indices.end(), {center, i1, i0});
  }
}

// Quad of four corners counter-clockwise seen from the front.
void quad(SurfaceArrays& a, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  int32_t b = int32_t(a.positions.size());
  // One normal for the whole face, taken from the first three corners, so faces do not share
  // vertices: a box has 24, not 8.
  Vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
  for (const Vec3& p : {p0, p1, p2, p3}) {
    a.positions.push_back(p);
    a.normals.push_back(n);
  }
  a.uv.insert(a.uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  a.indices.insert(a.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void triangle(SurfaceArrays& a, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  int32_t b = int32_t(a.positions.size());
  Vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
  for (const Vec3& p : {p0, p1, p2}) {
    a.positions.push_back(p);
    a.normals.push_back(n);
  }
  a.uv.insert(a.uv.end(), {{0, 1}, {1, 1}, {0.5f, 0}});
  a.indices.insert(a.indices.end(), {b, b + 1, b + 2});
}

// Rows from the pole at angle 0 (top) to the given end angle, on a sphere of radius r whose
// centre sits at height cy.
void sphere_rows(std::vector<ProfilePoint>& out, float r, float cy, float y_scale, int steps,
                 float from, float to, float v0, float v1, bool skip_first) {
  for (int i = skip_first ? 1 : 0; i <= steps; ++i) {
    float t = float(i) / float(steps);
    float ang = from + (to - from) * t;
    float sr = std::sin(ang), cy_ = std::cos(ang);
    // Stretching y by y_scale divides the normal's y by it, which keeps the normal perpendicular
    // to the ellipsoid; lathe() brings it back to unit length. The floor avoids dividing by zero
    // for a flat sphere.
    out.push_back({r * sr, cy + r * cy_ * y_scale, sr, cy_ / std::max(y_scale, 1e-6f),
                   v0 + (v1 - v0) * t});
  }
}

}  // namespace

const SurfaceArrays& PrimitiveMesh::surface_arrays(size_t surface) const {
  if (surface != 0) throw std::out_of_range("primitive meshes have one surface");
  // Whatever generate() reads must move version() when it changes, or the old arrays are returned.
  // The returned reference stays the same, but its contents are replaced at the next regeneration.
  if (cache_version_ != version()) {
    cache_ = generate();
    cache_version_ = version();
  }
  return cache_;
}

SurfaceArrays BoxMesh::generate() const {
  SurfaceArrays a;
  Vec3 h = size_ * 0.5f;
  Vec3 c[8];
  // The bits of i choose the sides: 1 for +x, 2 for +y, 4 for +z, so c[5] is (+x, -y, +z).
  for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
  quad(a, c[4], c[5], c[7], c[6]);  // +z
  quad(a, c[1], c[0], c[2], c[3]);  // -z
  quad(a, c[5], c[1], c[3], c[7]);  // +x
  quad(a, c[0], c[4], c[6], c[2]);  // -x
  quad(a, c[6], c[7], c[3], c[2]);  // +y
  quad(a, c[0], c[1], c[5], c[4]);  // -y
  return a;
}

SurfaceArrays CylinderMesh::generate() const {
  SurfaceArrays a;
  int segs = std::max(3, radial_segments_);
  int rings = std::max(0, rings_);
  float half = height_ * 0.5f;
  // Outward normal of a sloped side: (height, bottom - top radius) in the (radial, y) plane.
  float nr = height_, ny = bottom_radius_ - top_radius_;
  float len = std::sqrt(nr * nr + ny * ny);
  if (len > 0.0f) { nr /= len; ny /= len; }
  std::vector<ProfilePoint> profile;
  // Rings are extra rows between the two ends, so 0 rings still gives the 2 rows a side needs.
  for (int i = 0; i <= rings + 1; ++i) {
    float t = float(i) / float(rings + 1);
    profile.push_back({top_radius_ + (bottom_radius_ - top_radius_) * t, half - height_ * t, nr, ny, t});
  }
  lathe(a, profile, segs);
  if (cap_top_) cap(a, top_radius_, half, true, segs);
  if (cap_bottom_) cap(a, bottom_radius_, -half, false, segs);
  return a;
}

SurfaceArrays SphereMesh::generate() const {
  SurfaceArrays a;
  int segs = std::max(3, radial_segments_);
  // A full sphere needs a row between its poles; a single step would leave two zero-radius rows
  // and no triangles.
  int rings = std::max(2, rings_);
  // Radius 1 and height 3 give 1.5, so the poles lie at y = 1.5 and -1.5.
  float y_scale = radius_ > 0.0f ? height_ * 0.5f / radius_ : 1.0f;
  std::vector<ProfilePoint> profile;
  float end = hemisphere_ ? TAU * 0.25f : TAU * 0.5f;
  sphere_rows(profile, radius_, 0.0f, y_scale, rings, 0.0f, end, 0.0f, 1.0f, false);
  lathe(a, profile, segs);
  // The rows of a hemisphere stop at the equator, at y = 0, and this disc closes it from below.
  if (hemisphere_) cap(a, radius_, 0.0f, false, segs);
  return a;
}

SurfaceArrays CapsuleMesh::generate() const {
  SurfaceArrays a;
  int segs = std::max(3, radial_segments_);
  int rings = std::max(1, rings_);
  // Half the length of the straight side. A height below twice the radius gives 0, so the shape
  // becomes a sphere rather than letting the halves overlap.
  float mid = std::max(0.0f, height_ * 0.5f - radius_);
  std::vector<ProfilePoint> profile;
  sphere_rows(profile, radius_, mid, 1.0f, rings, 0.0f, TAU * 0.25f, 0.0f, 0.4f, false);
  // Both halves include their equator row, and the strip lathe() makes between those two rows is
  // the straight side, with v from 0.4 to 0.6.
  sphere_rows(profile, radius_, -mid, 1.0f, rings, TAU * 0.25f, TAU * 0.5f, 0.6f, 1.0f, false);
  lathe(a, profile, segs);
  return a;
}

SurfaceArrays TorusMesh::generate() const {
  SurfaceArrays a;
  int rings = std::max(3, rings_), segs = std::max(3, ring_segments_);
  // Inner 0.5 and outer 1 give a tube radius of 0.25 around a circle of radius 0.75.
  float tube = (outer_ - inner_) * 0.5f, mid = (outer_ + inner_) * 0.5f;
  // Both loops include their end, repeating the first ring and column with texture coordinate 1.
  for (int i = 0; i <= rings; ++i) {
    float u = TAU * float(i) / float(rings);
    Vec3 dir(std::sin(u), 0.0f, std::cos(u));
    for (int j = 0; j <= segs; ++j) {
      float v = TAU * float(j) / float(segs);
      Vec3 n = dir * std::cos(v) + Vec3(0.0f, std::sin(v), 0.0f);
      a.positions.push_back(dir * mid + n * tube);
      a.normals.push_back(n);
      a.uv.push_back({float(i) / float(rings), float(j) / float(segs)});
    }
  }
  grid_indices(a, rings, segs);
  return a;
}

SurfaceArrays PlaneMesh::generate() const {
  SurfaceArrays a;
  // Subdivisions are extra cuts: 0 gives one cell across, 3 give four cells and five vertices.
  int nx = std::max(0, subdivide_w_) + 1, nz = std::max(0, subdivide_d_) + 1;
  bool up = facing_ == Facing::Up;
  Vec3 n = up ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      float u = float(i) / float(nx), v = float(j) / float(nz);
      float x = (u - 0.5f) * size_.x, s = (v - 0.5f) * size_.y;
      // Up: v runs toward +z; front: v runs down from +y.
      a.positions.push_back(center_offset_ + (up ? Vec3(x, 0.0f, s) : Vec3(x, -s, 0.0f)));
      a.normals.push_back(n);
      a.uv.push_back({u, v});
    }
  grid_indices(a, nz, nx);
  return a;
}

SurfaceArrays PrismMesh::generate() const {
  SurfaceArrays a;
  Vec3 h = size_ * 0.5f;
  // Places the top edge along x: 0 puts it above the left side, 0.5 in the middle, 1 above the
  // right side.
  float apex = -h.x + size_.x * left_to_right_;
  Vec3 fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z), ft(apex, h.y, h.z);
  Vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), bt(apex, h.y, -h.z);
  triangle(a, fl, fr, ft);
  triangle(a, br, bl, bt);
  quad(a, fr, br, bt, ft);
  quad(a, bl, fl, ft, bt);
  quad(a, bl, br, fr, fl);
  return a;
}

}  // namespace eng
