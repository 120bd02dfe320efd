#pragma once
// Coarser versions of a surface's triangles, made once when it is uploaded, so that a draw far
// from the eye sends fewer of them: the software renderer's drawing thread pays for every
// triangle it is given, however few pixels it covers. Vertices that agree on every attribute
// the surface's program reads are welded first (merged meshes repeat each corner per face), so
// that a flat run of faces can be simplified at all; the levels keep referring to the
// surface's own vertices, and the first level is the surface as it stands.
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace eng {

// The vertex attributes, beside position and normal, that tell two vertices apart for a program.
struct ReadAttributes {
  bool color = true, uv = true, uv2 = true, custom = true;
  bool operator==(const ReadAttributes&) const = default;
  ReadAttributes united(const ReadAttributes& o) const {
    return {color || o.color, uv || o.uv, uv2 || o.uv2, custom || o.custom};
  }
  unsigned bits() const { return unsigned(color) | unsigned(uv) << 1 | unsigned(uv2) << 2 | unsigned(custom) << 3; }
};

class Material;
// What a material's program reads beside position and normal: vertices that agree on these
// look the same when drawn with it.
ReadAttributes reads_of(const Material& m);

struct LodLevel {
  uint32_t first = 0, count = 0;  // indices, in the buffer the levels were made into
  float error = 0.0f;             // farthest any point of the surface may move, in the mesh's units
};

// For each vertex, the first vertex at the same place with the same attributes for `reads`.
std::vector<uint32_t> weld_vertices(const SurfaceArrays& s, const ReadAttributes& reads);

// The levels of the triangles indices[given.first, given.first + given.count) (into s, as
// triples): the first is `given` itself, each next one, appended to `indices`, has markedly fewer
// triangles and a larger error. `welded` comes from weld_vertices; with `lock_border`, edges
// that no other triangle of the set shares stay where they are, so that sets simplified apart
// still meet without cracks.
std::vector<LodLevel> lod_levels(const SurfaceArrays& s, const std::vector<uint32_t>& welded,
                                 std::vector<int32_t>& indices, LodLevel given, bool lock_border);

// How far, as a share of the allowed error, a coarser level's error must stay below the allowed
// error before a drawn level gives way to it: a view that moves back and forth by a little then
// keeps its level instead of swapping it at each frame.
constexpr float LOD_COARSEN_MARGIN = 0.75f;

// The level to draw when points may move by `allowed` (mesh units): the coarsest within it;
// when `current` (the level drawn last time, -1 for none) is still within it, it is kept unless a
// coarser level is within LOD_COARSEN_MARGIN of it.
int pick_lod(const std::vector<LodLevel>& levels, float allowed, int current = -1);

}  // namespace eng
