#include "engine/render/mesh_lod.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"

namespace eng {

namespace {

bool names_word(const std::string& code, std::string_view word) {
  auto part_of_name = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !part_of_name(code[at - 1])) && (end >= code.size() || !part_of_name(code[end]))) return true;
  }
  return false;
}


// Positions are welded on a grid much finer than any gap a picture could show; attributes on a
// grid finer than a picture could tell apart.
constexpr double POSITION_GRID = 4096.0, ATTRIBUTE_GRID = 1024.0;
// Sets smaller than this are drawn as they are.
constexpr size_t MIN_TRIANGLES = 16;
// Coarser levels made at most.
constexpr int MAX_LEVELS = 8;
// A level is kept only when it has at most this share of the triangles of the one before.
constexpr float LEVEL_GAIN = 0.85f;
// Each level asks for this share of the triangles of the one before.
constexpr float LEVEL_STEP = 0.6f;
// The first try removes only what changes nothing to see (faces of one plane), as a share of the
// set's size.
constexpr float LOSSLESS = 1e-4f;

struct VertexKey {
  std::array<int64_t, 18> v{};
  bool operator==(const VertexKey&) const = default;
};

struct VertexKeyHash {
  size_t operator()(const VertexKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int64_t x : k.v) h = (h ^ uint64_t(x)) * 1099511628211ull;
    return size_t(h);
  }
};

int64_t on_grid(float x, double grid) { return int64_t(std::llround(double(x) * grid)); }

VertexKey key_of(const SurfaceArrays& s, size_t i, const ReadAttributes& reads) {
  VertexKey k;
  size_t n = 0;
  auto put = [&](const float* x, size_t count, double grid) {
    for (size_t c = 0; c < count; ++c) k.v[n++] = on_grid(x[c], grid);
  };
  put(&s.positions[i].x, 3, POSITION_GRID);
  if (i < s.normals.size()) put(&s.normals[i].x, 3, ATTRIBUTE_GRID);
  if (reads.color && i < s.colors.size()) put(&s.colors[i].r, 4, ATTRIBUTE_GRID);
  if (reads.uv && i < s.uv.size()) put(&s.uv[i].x, 2, POSITION_GRID);
  if (reads.uv2 && i < s.uv2.size()) put(&s.uv2[i].x, 2, POSITION_GRID);
  if (reads.custom && i < s.custom0.size()) put(&s.custom0[i].x, 4, ATTRIBUTE_GRID);
  return k;
}

// The set's corners as a compact vertex list for the simplifier: one entry per welded vertex,
// and triangles made degenerate by the weld left out.
struct CompactSet {
  std::vector<float> positions;
  std::vector<uint32_t> source;  // the surface vertex of each entry
  std::vector<uint32_t> indices;
};

CompactSet compact(const SurfaceArrays& s, const std::vector<uint32_t>& welded, const std::vector<int32_t>& tris) {
  CompactSet c;
  std::unordered_map<uint32_t, uint32_t> local;
  auto entry = [&](int32_t v) {
    const uint32_t w = welded[size_t(v)];
    auto [it, fresh] = local.try_emplace(w, uint32_t(c.source.size()));
    if (fresh) {
      c.source.push_back(w);
      const Vec3& p = s.positions[w];
      c.positions.insert(c.positions.end(), {p.x, p.y, p.z});
    }
    return it->second;
  };
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const uint32_t a = entry(tris[t]), b = entry(tris[t + 1]), d = entry(tris[t + 2]);
    if (a == b || b == d || a == d) continue;
    c.indices.insert(c.indices.end(), {a, b, d});
  }
  return c;
}

}  // namespace

std::vector<uint32_t> weld_vertices(const SurfaceArrays& s, const ReadAttributes& reads) {
  std::vector<uint32_t> out(s.positions.size());
  std::unordered_map<VertexKey, uint32_t, VertexKeyHash> first;
  first.reserve(s.positions.size());
  for (size_t i = 0; i < s.positions.size(); ++i)
    out[i] = first.try_emplace(key_of(s, i, reads), uint32_t(i)).first->second;
  return out;
}

std::vector<LodLevel> lod_levels(const SurfaceArrays& s, const std::vector<uint32_t>& welded,
                                 std::vector<int32_t>& indices, LodLevel given, bool lock_border) {
  std::vector<LodLevel> levels{given};
  if (given.count < 3 * MIN_TRIANGLES) return levels;
  const std::vector<int32_t> triangles(indices.begin() + long(given.first),
                                       indices.begin() + long(given.first + given.count));
  const CompactSet set = compact(s, welded, triangles);
  const size_t vertices = set.source.size();
  const float scale = vertices ? meshopt_simplifyScale(set.positions.data(), vertices, 3 * sizeof(float)) : 0.0f;
  if (set.indices.empty() || scale <= 0.0f) return levels;
  std::vector<uint32_t> made(set.indices.size());
  const unsigned options = lock_border ? unsigned(meshopt_SimplifyLockBorder) : 0u;
  size_t before = given.count;
  for (int k = 0; k < MAX_LEVELS && before / 3 > MIN_TRIANGLES; ++k) {
    // Each level is made from the whole set, so that its error is measured from the surface
    // itself; the first asks for no visible change at all.
    const size_t target = k == 0 ? 0 : size_t(float(before / 3) * LEVEL_STEP) * 3;
    float error = 0.0f;
    const size_t n = meshopt_simplify(made.data(), set.indices.data(), set.indices.size(), set.positions.data(),
                                      vertices, 3 * sizeof(float), target, k == 0 ? LOSSLESS : 1.0f, options, &error);
    if (n == 0) break;
    if (float(n) > LEVEL_GAIN * float(before)) {
      if (k == 0) continue;
      break;
    }
    const float absolute = std::max(error * scale, levels.back().error);
    levels.push_back({uint32_t(indices.size()), uint32_t(n), absolute});
    for (size_t i = 0; i < n; ++i) indices.push_back(int32_t(set.source[made[i]]));
    before = n;
  }
  return levels;
}

int pick_lod(const std::vector<LodLevel>& levels, float allowed, int current) {
  const int n = int(levels.size());
  int fit = 0;
  for (int i = 0; i < n; ++i)
    if (levels[size_t(i)].error <= allowed) fit = i;
  if (current < 0 || current >= n || levels[size_t(current)].error > allowed) return fit;
  int coarser = current;
  for (int i = current + 1; i < n; ++i)
    if (levels[size_t(i)].error <= allowed * LOD_COARSEN_MARGIN) coarser = i;
  return coarser;
}

ReadAttributes reads_of(const Material& m) {
  if (m.kind() == Material::Kind::Standard) {
    const auto& s = static_cast<const StandardMaterial3D&>(m);
    return {s.vertex_color_use_as_albedo, s.albedo_texture && !s.uv1_triplanar, false, false};
  }
  const Shader* sh = static_cast<const ShaderMaterial&>(m).shader().get();
  if (!sh) return {};
  const std::string& c = sh->code();
  return {names_word(c, "COLOR"), names_word(c, "UV"), names_word(c, "UV2"), names_word(c, "CUSTOM0")};
}

}  // namespace eng
