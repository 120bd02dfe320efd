#pragma once
// GPU copies of meshes, instance sets and textures, keyed by resource id and rebuilt when
// the resource's version moves on. Entries unused for a while are freed.
#include <epoxy/gl.h>

#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/instance_bake.h"
#include "engine/render/mesh_clusters.h"
#include "engine/render/mesh.h"
#include "engine/render/multimesh.h"
#include "engine/render/texture.h"

namespace eng {

class GlCache {
 public:
  // Vertex attribute locations shared with the shader sources.
  enum Attr : GLuint { POSITION = 0, NORMAL = 1, COLOR = 2, UV = 3, UV2 = 4, CUSTOM = 5, JOINTS = 6, WEIGHTS = 7,
                       MODEL0 = 8, INSTANCE_COLOR = 12, INSTANCE_CUSTOM = 13 };
  struct SurfaceBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool indexed = false;
    uint64_t version = 0, used = 0;
  };

  struct BakedBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<uint32_t> first_index;  // of each instance's triangles, then the end
    uint64_t mesh_version = 0, set_version = 0, changed = 0, used = 0;
    bool ready = false;
  };

  struct ClusterBuffers {
    GLuint vao = 0, ebo = 0;  // the surface's vertex buffer with the clustered indices
    std::vector<MeshCluster> clusters;
    uint64_t version = 0, used = 0;
  };

  ~GlCache();
  const SurfaceBuffers& surface(const Mesh& mesh, size_t index, uint64_t frame);
  // The drawn instances of mm as one indexed mesh (instance_bake.h); null while the set keeps
  // changing, when it is drawn instanced.
  const BakedBuffers* baked(const Mesh& mesh, size_t index, const MultiMesh& mm, uint64_t frame);
  // A big unskinned surface's triangles in clusters (mesh_clusters.h); null for the others.
  const ClusterBuffers* clusters(const Mesh& mesh, size_t index, uint64_t frame);
  // Binds the instance data of mm to the bound vertex array (undo with unbind_instances);
  // with a subset, only those instances, in that order.
  void bind_instances(const MultiMesh& mm, uint64_t frame, const std::vector<uint32_t>* subset);
  static void unbind_instances();
  // Sets the per-instance attributes to one instance with this model and colour.
  static void set_single_instance(const Color& color, const Vec4& custom);
  GLuint texture(const Texture& t, uint64_t frame, GLenum* target);
  void purge(uint64_t frame);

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
  };
  void upload(SurfaceBuffers& b, const SurfaceArrays& a);
  void upload_baked(BakedBuffers& b, const BakedInstances& baked);
  std::map<std::pair<uint64_t, size_t>, SurfaceBuffers> surfaces_;  // (mesh id, surface)
  std::map<std::tuple<uint64_t, uint64_t, size_t>, BakedBuffers> baked_;  // (multimesh, mesh, surface)
  std::map<std::pair<uint64_t, size_t>, ClusterBuffers> clustered_;     // (mesh id, surface)
  std::unordered_map<uint64_t, Buffer> instances_;
  std::unordered_map<uint64_t, Tex> textures_;
  GLuint subset_buffer_ = 0;
  std::vector<float> subset_data_;
};

}  // namespace eng
