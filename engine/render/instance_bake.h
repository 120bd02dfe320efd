#pragma once
// A small mesh that a multimesh repeats, made into one mesh: each drawn instance's vertices
// moved into the multimesh's frame, with its colour and custom data carried per vertex. The
// software renderer pays a fixed cost per instance, as much as the triangles of a ground slab,
// so a baked set draws in one go. Where two instances of a closed mesh touch face to face (the
// sides between two equal ground slabs), both faces are left out: they lie inside the solid
// the two make, so no view and no light can reach them. Equal flat faces that the instances lay
// edge to edge in one plane (the tops of a field of ground slabs) are drawn as one rectangle,
// where the program reads nothing that differs between them.
#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/multimesh.h"

namespace eng {

struct BakedInstances {
  SurfaceArrays arrays;                // indexed; positions and normals in the multimesh's frame
  std::vector<Color> instance_colors;  // per vertex
  std::vector<Vec4> instance_custom;   // per vertex
  // Where each drawn instance's triangles start in arrays.indices, then the end of the last.
  // The indices after that are the merged rectangles, drawn whenever any instance is.
  std::vector<uint32_t> first_index;
  size_t hidden_triangles = 0;  // left out as touching faces
};

// `reads`: the attributes the drawing program reads; faces merge only where those agree.
BakedInstances bake_instances(const SurfaceArrays& surface, const MultiMesh& mm, const ReadAttributes& reads = {});

}  // namespace eng
