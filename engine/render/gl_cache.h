#pragma once
// GPU copies of meshes, instance sets and textures, keyed by resource id and rebuilt when
// the resource's version moves on. Entries unused for a while are freed.
#include <epoxy/gl.h>

#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/instance_bake.h"
#include "engine/render/mesh_clusters.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/mesh.h"
#include "engine/render/multimesh.h"
#include "engine/render/texture.h"

namespace eng {

class GlCache {
 public:
  // Vertex attribute locations shared with the shader sources.
  enum Attr : GLuint { POSITION = 0, NORMAL = 1, COLOR = 2, UV = 3, UV2 = 4, CUSTOM = 5, JOINTS = 6, WEIGHTS = 7,
                       MODEL0 = 8, INSTANCE_COLOR = 12, INSTANCE_CUSTOM = 13 };
  // A copy made from a source (baked instances, clustered indices), made anew when the source's
  // versions move on, except while the source keeps changing: changed again within a few frames
  // of the change before, it is drawn as it is until it has stayed the same as long, so that no
  // copy is made at every frame.
  struct DerivedCopy {
    std::pair<uint64_t, uint64_t> source{0, 0};  // the versions it was made from
    uint64_t changed = 0, used = 0;               // frames; changed is 0 before any change
    bool ready = false;
    int64_t bytes = 0;  // of the copy's stores
    // Notes the source's versions this frame; false while the copy should not be used. When it
    // is wanted but not ready, the caller makes it.
    bool wanted(std::pair<uint64_t, uint64_t> now, uint64_t frame);
  };
  struct SurfaceBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool indexed = false;
    // Levels of detail of an indexed surface (mesh_lod.h), [0] the surface itself, all in ebo;
    // that one alone for a surface too small to simplify, before the levels are made and while
    // the surface keeps changing.
    std::vector<LodLevel> levels;
    DerivedCopy lods;                     // the coarser levels, as a copy made from the surface
    std::optional<ReadAttributes> reads;  // what the levels were welded for
    uint64_t version = 0, used = 0;
    int64_t bytes = 0;  // of the vertex and index stores, levels included
  };
  struct BakedBuffers : DerivedCopy {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<uint32_t> first_index;  // of each instance's triangles, then the end
    uint32_t merged_end = 0;             // of the rectangles merged across instances, after those
    // A big set is drawn by clusters with their levels of detail instead of by instances, from
    // indices after the instances' own.
    std::vector<MeshCluster> clusters;
    std::optional<ReadAttributes> reads;  // what it was made for
  };
  struct ClusterBuffers : DerivedCopy {
    GLuint vao = 0, ebo = 0;  // the surface's vertex buffer with the clustered indices
    std::vector<MeshCluster> clusters;  // with their levels of detail
    std::optional<ReadAttributes> reads;  // what it was made for
  };

  ~GlCache();
  // With `reads` (what the program drawing it reads, which tells the vertices its levels may
  // weld), its levels of detail are made too.
  const SurfaceBuffers& surface(const Mesh& mesh, size_t index, uint64_t frame,
                                const ReadAttributes* reads = nullptr);
  // The drawn instances of mm as one indexed mesh (instance_bake.h); null while the set keeps
  // changing, when it is drawn instanced.
  const BakedBuffers* baked(const Mesh& mesh, size_t index, const MultiMesh& mm, uint64_t frame,
                            const ReadAttributes& reads);
  // A big unskinned surface's triangles in clusters (mesh_clusters.h); null for the others and
  // while the surface keeps changing.
  const ClusterBuffers* clusters(const Mesh& mesh, size_t index, uint64_t frame, const ReadAttributes& reads);
  // Binds the instance data of mm to the bound vertex array (undo with unbind_instances);
  // with a subset, only those instances, in that order.
  void bind_instances(const MultiMesh& mm, uint64_t frame, const std::vector<uint32_t>* subset);
  // One instance of a set.
  struct InstancePick {
    const MultiMesh* set = nullptr;
    uint32_t index = 0;
  };
  // Binds instances picked from one or more sets, in that order.
  void bind_instances(const std::vector<InstancePick>& picks, uint64_t frame);
  static void unbind_instances();
  // Sets the per-instance attributes to one instance with this model and colour.
  static void set_single_instance(const Color& color, const Vec4& custom);
  GLuint texture(const Texture& t, uint64_t frame, GLenum* target);
  void purge(uint64_t frame);
  // Bytes of every buffer store and texture image the cache holds now, mipmaps included.
  int64_t bytes() const;

 private:
  struct Buffer {
    GLuint id = 0;
    uint64_t version = 0, used = 0;
    std::vector<float> packed;  // what was uploaded, for gathering subsets
  };
  struct Tex {
    GLuint id = 0;
    GLenum target = GL_TEXTURE_2D;
    uint64_t version = 0, used = 0;
    int64_t bytes = 0;
  };
  void upload(SurfaceBuffers& b, const SurfaceArrays& a);
  void upload_levels(SurfaceBuffers& b, const SurfaceArrays& a, const ReadAttributes& reads);
  void upload_baked(BakedBuffers& b, const BakedInstances& baked, const ReadAttributes& reads);
  // The set's instance data as uploaded, brought up to date.
  const Buffer& packed_instances(const MultiMesh& mm, uint64_t frame);
  std::map<std::pair<uint64_t, size_t>, SurfaceBuffers> surfaces_;  // (mesh id, surface)
  std::map<std::tuple<uint64_t, uint64_t, size_t>, BakedBuffers> baked_;  // (multimesh, mesh, surface)
  std::map<std::pair<uint64_t, size_t>, ClusterBuffers> clustered_;     // (mesh id, surface)
  std::unordered_map<uint64_t, Buffer> instances_;
  std::unordered_map<uint64_t, Tex> textures_;
  GLuint subset_buffer_ = 0;
  int64_t subset_bytes_ = 0;
  std::vector<float> subset_data_;
};

}  // namespace eng
