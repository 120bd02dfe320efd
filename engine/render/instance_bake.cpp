#include "engine/render/instance_bake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace eng {

namespace {

// Positions are compared on a grid much finer than any gap a picture could show.
constexpr float GRID = 4096.0f;

using Key = std::array<int64_t, 3>;

Key key_of(const Vec3& p) {
  return {int64_t(std::llround(double(p.x) * GRID)), int64_t(std::llround(double(p.y) * GRID)),
          int64_t(std::llround(double(p.z) * GRID))};
}

// A flat face of the mesh: the triangles of one plane, when they cover the convex polygon of
// their three or four corners exactly (so two faces with the same corners are the same area).
struct Face {
  std::vector<size_t> triangles;
  std::vector<Vec3> corners;
  std::array<Vec3, 3> first{};  // a triangle of it, in its winding: tells which way it faces
  bool comparable = false;
};

// The sorted corners of a face in the multimesh's frame; a three-cornered face ends with a
// corner past any real one.
struct FaceKey {
  std::array<Key, 4> corners;
  bool operator==(const FaceKey&) const = default;
};
constexpr Key NO_CORNER{INT64_MAX, INT64_MAX, INT64_MAX};

struct FaceKeyHash {
  size_t operator()(const FaceKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (const Key& c : k.corners)
      for (int64_t v : c) h = (h ^ uint64_t(v)) * 1099511628211ull;
    return size_t(h);
  }
};

std::vector<uint32_t> triangle_indices(const SurfaceArrays& s) {
  if (!s.indices.empty()) return {s.indices.begin(), s.indices.end()};
  std::vector<uint32_t> seq(s.positions.size() - s.positions.size() % 3);
  for (size_t i = 0; i < seq.size(); ++i) seq[i] = uint32_t(i);
  return seq;
}

Vec3 triangle_normal(const Vec3& a, const Vec3& b, const Vec3& c) { return glm::cross(b - a, c - a); }

// Every edge used once in each direction: the mesh encloses a solid.
bool closed(const SurfaceArrays& s, const std::vector<uint32_t>& idx) {
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t + 2 < idx.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      Key a = key_of(s.positions[idx[t + size_t(e)]]), b = key_of(s.positions[idx[t + size_t((e + 1) % 3)]]);
      if (a != b) ++edges[{a, b}];
    }
  if (edges.empty()) return false;
  for (const auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) return false;
  }
  return true;
}

// Area of the convex polygon around coplanar points (three or four), in their plane.
float hull_area(std::vector<Vec3> p, const Vec3& normal) {
  Vec3 c(0.0f);
  for (const Vec3& q : p) c += q;
  c /= float(p.size());
  const Vec3 u = glm::normalize(p[0] - c), v = glm::cross(glm::normalize(normal), u);
  std::sort(p.begin(), p.end(), [&](const Vec3& a, const Vec3& b) {
    return std::atan2(glm::dot(a - c, v), glm::dot(a - c, u)) < std::atan2(glm::dot(b - c, v), glm::dot(b - c, u));
  });
  float area = 0.0f;
  for (size_t i = 1; i + 1 < p.size(); ++i) area += 0.5f * glm::length(glm::cross(p[i] - p[0], p[i + 1] - p[0]));
  return area;
}

std::vector<Face> faces_of(const SurfaceArrays& s, const std::vector<uint32_t>& idx, std::vector<int>& face_of) {
  std::vector<Face> faces;
  std::map<std::pair<Key, int64_t>, size_t> by_plane;
  face_of.assign(idx.size() / 3, -1);
  for (size_t t = 0; t < idx.size() / 3; ++t) {
    const Vec3 &a = s.positions[idx[3 * t]], &b = s.positions[idx[3 * t + 1]], &c = s.positions[idx[3 * t + 2]];
    const Vec3 n = triangle_normal(a, b, c);
    if (glm::length(n) < 1e-8f) continue;
    const Vec3 u = glm::normalize(n);
    const auto plane = std::make_pair(key_of(u), int64_t(std::llround(double(glm::dot(u, a)) * GRID)));
    auto [it, fresh] = by_plane.try_emplace(plane, faces.size());
    if (fresh) faces.emplace_back();
    face_of[t] = int(it->second);
    if (fresh) faces.back().first = {a, b, c};
    faces[it->second].triangles.push_back(t);
  }
  for (Face& f : faces) {
    std::map<Key, Vec3> corners;
    float area = 0.0f;
    Vec3 normal(0.0f);
    for (size_t t : f.triangles) {
      const Vec3 &a = s.positions[idx[3 * t]], &b = s.positions[idx[3 * t + 1]], &c = s.positions[idx[3 * t + 2]];
      for (const Vec3* p : {&a, &b, &c}) corners.emplace(key_of(*p), *p);
      normal = triangle_normal(a, b, c);
      area += 0.5f * glm::length(normal);
    }
    for (const auto& [k, p] : corners) f.corners.push_back(p);
    if (f.corners.size() < 3 || f.corners.size() > 4) continue;
    const float hull = hull_area(f.corners, normal);
    f.comparable = hull > 0.0f && std::abs(hull - area) <= 1e-4f * hull;
  }
  return faces;
}

// Per instance and face: whether it touches an opposite face of another instance.
std::vector<std::vector<bool>> touching_faces(const MultiMesh& mm, size_t n, const std::vector<Face>& faces) {
  struct Seen {
    size_t instance, face;
    Vec3 normal;
  };
  std::unordered_map<FaceKey, std::vector<Seen>, FaceKeyHash> seen;
  for (size_t i = 0; i < n; ++i) {
    const Transform3D& xf = mm.instance_transform(i);
    for (size_t f = 0; f < faces.size(); ++f) {
      if (!faces[f].comparable) continue;
      FaceKey k{{NO_CORNER, NO_CORNER, NO_CORNER, NO_CORNER}};
      for (size_t c = 0; c < faces[f].corners.size(); ++c) k.corners[c] = key_of(xf.xform(faces[f].corners[c]));
      std::sort(k.corners.begin(), k.corners.end());
      // A mirroring transform turns the winding over but leaves the solid on the same side.
      const std::array<Vec3, 3>& t = faces[f].first;
      const float side = glm::determinant(xf.basis) < 0.0f ? -1.0f : 1.0f;
      const Vec3 normal = side * triangle_normal(xf.xform(t[0]), xf.xform(t[1]), xf.xform(t[2]));
      seen[k].push_back({i, f, normal});
    }
  }
  std::vector<std::vector<bool>> hidden(n, std::vector<bool>(faces.size(), false));
  for (const auto& [k, list] : seen) {
    // Only a clean pair: two instances, facing away from each other.
    if (list.size() != 2 || list[0].instance == list[1].instance) continue;
    if (glm::dot(list[0].normal, list[1].normal) >= 0.0f) continue;
    hidden[list[0].instance][list[0].face] = true;
    hidden[list[1].instance][list[1].face] = true;
  }
  return hidden;
}

}  // namespace

BakedInstances bake_instances(const SurfaceArrays& s, const MultiMesh& mm) {
  BakedInstances out;
  const size_t n = mm.drawn_instance_count();
  const std::vector<uint32_t> idx = triangle_indices(s);
  std::vector<int> face_of;
  const std::vector<Face> faces = faces_of(s, idx, face_of);
  const std::vector<std::vector<bool>> hidden =
      closed(s, idx) ? touching_faces(mm, n, faces) : std::vector<std::vector<bool>>(n, std::vector<bool>(faces.size()));
  SurfaceArrays& a = out.arrays;
  std::vector<int64_t> remap(s.positions.size());
  for (size_t i = 0; i < n; ++i) {
    out.first_index.push_back(uint32_t(a.indices.size()));
    const Transform3D& xf = mm.instance_transform(i);
    const Color color = mm.instance_color(i);
    const Vec4 custom = mm.instance_custom_data(i);
    std::fill(remap.begin(), remap.end(), -1);
    for (size_t t = 0; t < idx.size() / 3; ++t) {
      if (face_of[t] >= 0 && hidden[i][size_t(face_of[t])]) {
        ++out.hidden_triangles;
        continue;
      }
      for (size_t c = 0; c < 3; ++c) {
        const uint32_t v = idx[3 * t + c];
        if (remap[v] < 0) {
          remap[v] = int64_t(a.positions.size());
          a.positions.push_back(xf.xform(s.positions[v]));
          a.normals.push_back(xf.basis * (v < s.normals.size() ? s.normals[v] : Vec3(0, 1, 0)));
          if (!s.colors.empty()) a.colors.push_back(s.colors[v]);
          if (!s.uv.empty()) a.uv.push_back(s.uv[v]);
          if (!s.uv2.empty()) a.uv2.push_back(s.uv2[v]);
          if (!s.custom0.empty()) a.custom0.push_back(s.custom0[v]);
          out.instance_colors.push_back(color);
          out.instance_custom.push_back(custom);
        }
        a.indices.push_back(int32_t(remap[v]));
      }
    }
  }
  out.first_index.push_back(uint32_t(a.indices.size()));
  return out;
}

}  // namespace eng
