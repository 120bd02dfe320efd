#include "engine/render/instance_bake.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <set>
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

// A face that tiles: a rectangle whose every vertex carries the same normal and the same
// values of what the program reads, so any rectangle of them side by side looks the same.
struct Tile {
  Vec3 origin, e1, e2;  // corners: origin, origin + e1, origin + e1 + e2, origin + e2
  uint32_t vertex = 0;  // any of its vertices, whose attributes the whole face has
};

template <class T>
bool same_over(const std::vector<T>& values, const std::vector<uint32_t>& vertices) {
  if (values.empty()) return true;
  for (uint32_t v : vertices)
    if (values[v] != values[vertices[0]]) return false;
  return true;
}

std::optional<Tile> tile_of(const SurfaceArrays& s, const std::vector<uint32_t>& idx, const Face& f,
                            const ReadAttributes& reads) {
  if (!f.comparable || f.corners.size() != 4) return std::nullopt;
  std::vector<uint32_t> vertices;
  for (size_t t : f.triangles)
    for (size_t c = 0; c < 3; ++c) vertices.push_back(idx[3 * t + c]);
  if (!same_over(s.normals, vertices) || !same_over(s.tangents, vertices) ||
      (reads.color && !same_over(s.colors, vertices)) || (reads.uv && !same_over(s.uv, vertices)) ||
      (reads.uv2 && !same_over(s.uv2, vertices)) || (reads.custom && !same_over(s.custom0, vertices)))
    return std::nullopt;
  // The corner farthest from the first is across the diagonal; the other two span the sides.
  const Vec3 o = f.corners[0];
  size_t across = 1;
  for (size_t c = 2; c < 4; ++c)
    if (glm::length(f.corners[c] - o) > glm::length(f.corners[across] - o)) across = c;
  std::vector<Vec3> sides;
  for (size_t c = 1; c < 4; ++c)
    if (c != across) sides.push_back(f.corners[c] - o);
  const Vec3 e1 = sides[0], e2 = sides[1];
  if (std::abs(glm::dot(e1, e2)) > 1e-5f * glm::length(e1) * glm::length(e2)) return std::nullopt;
  if (key_of(o + e1 + e2) != key_of(f.corners[across])) return std::nullopt;
  return Tile{o, e1, e2, vertices[0]};
}

// Where one instance's tile lies: its plane and its place on the lattice the tile's sides span.
struct TileSpot {
  std::array<int64_t, 21> group{};  // face, basis, colour, data, plane, offset within a cell
  std::pair<int64_t, int64_t> cell;
};

int64_t bits(float v) { return std::bit_cast<int32_t>(v); }

std::optional<TileSpot> spot_of(const Tile& t, size_t face, const Transform3D& xf, const Color& color,
                                const Vec4& custom) {
  const Vec3 e1 = xf.basis * t.e1, e2 = xf.basis * t.e2, p = xf.xform(t.origin);
  if (std::abs(glm::dot(e1, e2)) > 1e-5f * glm::length(e1) * glm::length(e2)) return std::nullopt;
  const Vec3 n = glm::normalize(glm::cross(e1, e2));
  TileSpot s;
  // The cell holding the tile's origin, and where in that cell it lies (the same for a whole
  // lattice, whatever rounding put a point on one side of a cell's edge or the other).
  std::array<int64_t, 2> cell{}, within{};
  const double along[2] = {double(glm::dot(p, e1)) / double(glm::dot(e1, e1)),
                           double(glm::dot(p, e2)) / double(glm::dot(e2, e2))};
  for (int k = 0; k < 2; ++k) {
    cell[k] = int64_t(std::floor(along[k]));
    within[k] = std::llround((along[k] - double(cell[k])) * GRID);
    if (within[k] == int64_t(GRID)) ++cell[k], within[k] = 0;
  }
  s.cell = {cell[0], cell[1]};
  const glm::mat3& m = xf.basis;
  s.group = {int64_t(face),  bits(m[0][0]), bits(m[0][1]), bits(m[0][2]), bits(m[1][0]), bits(m[1][1]),
             bits(m[1][2]), bits(m[2][0]), bits(m[2][1]), bits(m[2][2]), bits(color.r),  bits(color.g),
             bits(color.b), bits(color.a),  bits(custom.x), bits(custom.y), bits(custom.z), bits(custom.w),
             int64_t(std::llround(double(glm::dot(n, p)) * GRID)), within[0], within[1]};
  return s;
}

// The instance whose tile lies on each cell of one lattice.
using Cells = std::map<std::pair<int64_t, int64_t>, size_t>;

// One rectangle of tiles: from cell `from` to cell `to`, both included.
struct TileRect {
  std::pair<int64_t, int64_t> from, to;
};

// Rectangles of at least two cells covering the cells given, each cell at most once.
std::vector<TileRect> rectangles(const Cells& cells) {
  std::vector<TileRect> out;
  // Ordered by the second side, then the first: each rectangle grows from its lowest cell.
  std::set<std::pair<int64_t, int64_t>> by_row;
  for (const auto& [cell, instance] : cells) by_row.insert({cell.second, cell.first});
  while (!by_row.empty()) {
    const auto [b0, a0] = *by_row.begin();
    int64_t a1 = a0, b1 = b0;
    while (by_row.count({b0, a1 + 1})) ++a1;
    for (bool full = true; full;) {
      for (int64_t a = a0; a <= a1 && full; ++a) full = by_row.count({b1 + 1, a}) > 0;
      if (full) ++b1;
    }
    for (int64_t b = b0; b <= b1; ++b)
      for (int64_t a = a0; a <= a1; ++a) by_row.erase({b, a});
    if (a1 > a0 || b1 > b0) out.push_back({{a0, b0}, {a1, b1}});
  }
  return out;
}

// Per instance and face: whether it is drawn within a merged rectangle; the rectangles, each
// with the instances at its four corners.
struct Merge {
  std::vector<std::vector<bool>> merged;
  struct Rect {
    size_t face;
    std::array<size_t, 4> corner_instance;  // at origin, + e1, + e1 + e2, + e2
  };
  std::vector<Rect> rects;
};

Merge merge_tiles(const MultiMesh& mm, size_t n, const std::vector<std::optional<Tile>>& tiles,
                  const std::vector<std::vector<bool>>& hidden) {
  Merge out{std::vector<std::vector<bool>>(n, std::vector<bool>(tiles.size(), false)), {}};
  std::map<std::array<int64_t, 21>, Cells> groups;
  for (size_t i = 0; i < n; ++i)
    for (size_t f = 0; f < tiles.size(); ++f) {
      if (!tiles[f] || hidden[i][f]) continue;
      const auto spot = spot_of(*tiles[f], f, mm.instance_transform(i), mm.instance_color(i), mm.instance_custom_data(i));
      if (spot) groups[spot->group].emplace(spot->cell, i);  // a second instance on one cell stays apart
    }
  for (const auto& [group, cells] : groups) {
    if (cells.size() < 2) continue;
    for (const TileRect& r : rectangles(cells)) {
      for (int64_t b = r.from.second; b <= r.to.second; ++b)
        for (int64_t a = r.from.first; a <= r.to.first; ++a) out.merged[cells.at({a, b})][size_t(group[0])] = true;
      out.rects.push_back({size_t(group[0]),
                           {cells.at(r.from), cells.at({r.to.first, r.from.second}), cells.at(r.to),
                            cells.at({r.from.first, r.to.second})}});
    }
  }
  return out;
}

}  // namespace

BakedInstances bake_instances(const SurfaceArrays& s, const MultiMesh& mm, const ReadAttributes& reads) {
  BakedInstances out;
  const size_t n = mm.drawn_instance_count();
  const std::vector<uint32_t> idx = triangle_indices(s);
  std::vector<int> face_of;
  const std::vector<Face> faces = faces_of(s, idx, face_of);
  const std::vector<std::vector<bool>> hidden =
      closed(s, idx) ? touching_faces(mm, n, faces) : std::vector<std::vector<bool>>(n, std::vector<bool>(faces.size()));
  std::vector<std::optional<Tile>> tiles;
  for (const Face& f : faces) tiles.push_back(tile_of(s, idx, f, reads));
  const Merge merge = merge_tiles(mm, n, tiles, hidden);
  SurfaceArrays& a = out.arrays;
  // One vertex of the bake: source vertex v placed by instance i.
  auto emit = [&](size_t i, uint32_t v, const Vec3& local) {
    const Transform3D& xf = mm.instance_transform(i);
    a.positions.push_back(xf.xform(local));
    a.normals.push_back(xf.basis * (v < s.normals.size() ? s.normals[v] : Vec3(0, 1, 0)));
    if (!s.colors.empty()) a.colors.push_back(s.colors[v]);
    if (!s.uv.empty()) a.uv.push_back(s.uv[v]);
    if (!s.uv2.empty()) a.uv2.push_back(s.uv2[v]);
    if (!s.custom0.empty()) a.custom0.push_back(s.custom0[v]);
    out.instance_colors.push_back(mm.instance_color(i));
    out.instance_custom.push_back(mm.instance_custom_data(i));
  };
  std::vector<int64_t> remap(s.positions.size());
  for (size_t i = 0; i < n; ++i) {
    out.first_index.push_back(uint32_t(a.indices.size()));
    std::fill(remap.begin(), remap.end(), -1);
    for (size_t t = 0; t < idx.size() / 3; ++t) {
      const int f = face_of[t];
      if (f >= 0 && hidden[i][size_t(f)]) {
        ++out.hidden_triangles;
        continue;
      }
      if (f >= 0 && merge.merged[i][size_t(f)]) continue;
      for (size_t c = 0; c < 3; ++c) {
        const uint32_t v = idx[3 * t + c];
        if (remap[v] < 0) {
          remap[v] = int64_t(a.positions.size());
          emit(i, v, s.positions[v]);
        }
        a.indices.push_back(int32_t(remap[v]));
      }
    }
  }
  out.first_index.push_back(uint32_t(a.indices.size()));
  for (const Merge::Rect& r : merge.rects) {
    const Tile& t = *tiles[r.face];
    const Face& f = faces[r.face];
    const int32_t base = int32_t(a.positions.size());
    const Vec3 corners[4] = {t.origin, t.origin + t.e1, t.origin + t.e1 + t.e2, t.origin + t.e2};
    for (size_t c = 0; c < 4; ++c) emit(r.corner_instance[c], t.vertex, corners[c]);
    // The rectangle keeps the winding of the face it stands for.
    const Transform3D& xf = mm.instance_transform(r.corner_instance[0]);
    const Vec3 facing = triangle_normal(xf.xform(f.first[0]), xf.xform(f.first[1]), xf.xform(f.first[2]));
    const Vec3* p = &a.positions[size_t(base)];
    const bool same = glm::dot(triangle_normal(p[0], p[1], p[2]), facing) > 0.0f;
    for (int32_t k : same ? std::array<int32_t, 6>{0, 1, 2, 0, 2, 3} : std::array<int32_t, 6>{0, 2, 1, 0, 3, 2})
      a.indices.push_back(base + k);
  }
  return out;
}

}  // namespace eng
