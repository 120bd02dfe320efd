/*
 * Keeps GPU copies of surfaces, baked instance sets, clustered indices, instance data and
 * textures, and fills each one the first time it is asked for. A lookup finds the entry by
 * resource id, compares the stored version with the resource's, uploads again if they differ, and
 * stamps the entry with the frame. Costlier derived copies also pass through DerivedCopy::wanted,
 * which holds them back while their source keeps changing. Clustered copies own only indices and
 * draw from the vertex buffer of the matching surface entry, so both must stay alive together.
 * purge frees what has not been stamped recently, so frame numbers must not run backwards.
 */
#include "engine/render/gl_cache.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {

// Floats per vertex: position 3, normal 3, colour 4, uv 2, uv2 2 and custom 4. pack_vertex and
// vertex_layout both rely on this sum and order, so the three change together.
constexpr GLsizei VERTEX_FLOATS = 18;
// Four joint indices and four weights follow the common floats.
constexpr GLsizei SKINNED_VERTEX_FLOATS = VERTEX_FLOATS + 8;
// A 4x4 model matrix (16), then the instance's colour (4) and custom data (4).
constexpr GLsizei INSTANCE_FLOATS = 24;
// The instance's colour and custom data follow the common floats, in the place where a skinned
// vertex has its bones.
constexpr GLsizei BAKED_VERTEX_FLOATS = VERTEX_FLOATS + 8;
// Frames an entry may go unused before purge frees it.
constexpr uint64_t KEEP_FRAMES = 120;
// A source that changed again within this many frames is drawn as it is until it settles: making
// its copy at every change would cost more than it saves.
constexpr uint64_t CHANGING_FRAMES = 60;
// Surfaces this big are drawn by clusters where the view allows.
constexpr size_t CLUSTERED_TRIANGLES = 1024;

// With a buffer bound, GL reads the pointer argument as a byte offset into it: offset(6) is byte
// 24.
void* offset(size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); }

// The bound buffer's instance data as the per-instance attributes.
void point_instance_attributes() {
  // Locations 8 to 11 take the matrix columns from floats 0 to 15, 12 the colour from float 16 and
  // 13 the custom data from float 20. A divisor of 1 steps them once per instance instead of once
  // per vertex.
  for (GLuint i = 0; i < 6; ++i) {
    GLuint loc = i < 4 ? GlCache::MODEL0 + i : (i == 4 ? GlCache::INSTANCE_COLOR : GlCache::INSTANCE_CUSTOM);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, INSTANCE_FLOATS * sizeof(float), offset(i * 4));
    glVertexAttribDivisor(loc, 1);
  }
}

// The attributes every surface vertex has, in the order of the shader's locations.
void pack_vertex(const SurfaceArrays& a, size_t i, float* v) {
  // Each stream is checked on its own, so a missing or short one falls back to a neutral value:
  // normal up, white, zero coordinates. Only positions must reach index i.
  Vec3 nm = i < a.normals.size() ? a.normals[i] : Vec3(0, 1, 0);
  Color c = i < a.colors.size() ? a.colors[i] : Color(1, 1, 1, 1);
  Vec2 uv = i < a.uv.size() ? a.uv[i] : Vec2(0.0f);
  Vec2 uv2 = i < a.uv2.size() ? a.uv2[i] : Vec2(0.0f);
  Vec4 cu = i < a.custom0.size() ? a.custom0[i] : Vec4(0.0f);
  const float vals[VERTEX_FLOATS] = {a.positions[i].x, a.positions[i].y, a.positions[i].z, nm.x, nm.y, nm.z,
                                     c.r, c.g, c.b, c.a, uv.x, uv.y, uv2.x, uv2.y, cu.x, cu.y, cu.z, cu.w};
  std::copy(vals, vals + VERTEX_FLOATS, v);
}

// Points the common attributes at the bound vertex buffer, for the bound vertex array.
void vertex_layout(GLsizei stride) {
  // The third number is the offset in floats and must follow the order in which pack_vertex
  // writes. The stride may be larger than 18, which leaves the extra floats to the caller.
  const struct { GLuint loc; GLint size; size_t at; } layout[] = {
      {GlCache::POSITION, 3, 0}, {GlCache::NORMAL, 3, 3}, {GlCache::COLOR, 4, 6},
      {GlCache::UV, 2, 10},      {GlCache::UV2, 2, 12},   {GlCache::CUSTOM, 4, 14}};
  for (const auto& l : layout) {
    glEnableVertexAttribArray(l.loc);
    glVertexAttribPointer(l.loc, l.size, GL_FLOAT, GL_FALSE, stride * sizeof(float), offset(l.at));
  }
}

// Makes the objects on first use, uploads the vertices and points the common attributes at
// them; the vertex array stays bound.
template <class B>
void vertex_buffer(B& b, const std::vector<float>& data, GLsizei stride) {
  // A zero vao stands for all three names being unset, so whoever frees them must zero them before
  // the entry is used again. Otherwise the names are kept across uploads, and a clustered vertex
  // array pointing at a surface's vbo stays valid when the vertices are replaced.
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ebo);
  }
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  vertex_layout(stride);
}

// The vertex buffer is left alone because it belongs to the surface entry.
void free_clusters(const GlCache::ClusterBuffers& c) {
  glDeleteVertexArrays(1, &c.vao);
  glDeleteBuffers(1, &c.ebo);
}

// Names that are still zero may be passed, since GL ignores them when deleting.
template <class B>
void free_buffers(const B& b) {
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ebo);
}

constexpr int64_t RGBA8_BYTES = 4;

// Bytes of an RGBA8 image with this many levels of its mipmap chain, in each of its layers.
int64_t image_bytes(int w, int h, size_t levels, size_t layers) {
  int64_t total = 0;
  for (size_t l = 0; l < levels; ++l)
    total += int64_t(Image::level_size(w, l)) * Image::level_size(h, l) * RGBA8_BYTES;
  return total * int64_t(layers);
}

// Levels of the whole chain down to one texel, as the driver makes it.
size_t full_chain(int w, int h) {
  // Halves the longer side until it reaches one: 256 by 64 gives 9 levels, 5 by 5 gives 3 (5, 2,
  // 1).
  size_t n = 1;
  for (int s = std::max(w, h); s > 1; s /= 2) ++n;
  return n;
}

// A plain texture gets its storage here level by level. An array layer is only written into
// storage that texture() has already allocated, so its levels and sizes have to fit that storage.
void upload_image(GLenum target, const Image& img, GLint layer) {
  for (size_t l = 0; l < img.mipmap_count(); ++l) {
    GLsizei w = Image::level_size(img.width(), l), h = Image::level_size(img.height(), l);
    if (target == GL_TEXTURE_2D)
      glTexImage2D(GL_TEXTURE_2D, GLint(l), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.level(l).data());
    else
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, GLint(l), 0, 0, layer, w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      img.level(l).data());
  }
}

// What a copy made for `made` must be made anew for, to serve `reads` too; none when it serves.
std::optional<ReadAttributes> wider(const std::optional<ReadAttributes>& made, const ReadAttributes& reads) {
  // The answer is the union, not just the new reads, so two programs that read different
  // attributes settle on one copy instead of each remaking it for itself in turn.
  if (!made) return reads;
  const ReadAttributes both = made->united(reads);
  if (both == *made) return std::nullopt;
  return both;
}

}  // namespace

// The entries hold bare GL names without destructors of their own, so they are deleted here, which
// needs the GL context to be current.
GlCache::~GlCache() {
  for (auto& [k, b] : surfaces_) free_buffers(b);
  for (auto& [k, b] : baked_) free_buffers(b);
  for (auto& [k, c] : clustered_) free_clusters(c);
  for (auto& [k, b] : instances_) glDeleteBuffers(1, &b.id);
  if (subset_buffer_) glDeleteBuffers(1, &subset_buffer_);
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
}

// Replaces both vertices and indices and resets the levels to the surface alone. Coarser levels
// appended to the old index store are lost with it; surface() notices through the version it
// passes to wanted.
void GlCache::upload(SurfaceBuffers& b, const SurfaceArrays& a) {
  size_t n = a.positions.size();
  // Only skinned surfaces pay for the bone streams.
  bool skinned = a.joints.size() == n && a.weights.size() == n && n > 0;
  GLsizei stride = skinned ? SKINNED_VERTEX_FLOATS : VERTEX_FLOATS;
  std::vector<float> data(n * size_t(stride));
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * size_t(stride)];
    pack_vertex(a, i, v);
    if (skinned) {
      // Joint indices are stored as floats so that one float buffer can hold the whole vertex.
      const float bone[8] = {float(a.joints[i].x), float(a.joints[i].y), float(a.joints[i].z), float(a.joints[i].w),
                             a.weights[i].x, a.weights[i].y, a.weights[i].z, a.weights[i].w};
      std::copy(bone, bone + 8, v + VERTEX_FLOATS);
    }
  }
  vertex_buffer(b, data, stride);
  // The vertex array is reused between versions, so a surface that has lost its bones must have
  // these switched off explicitly.
  for (GLuint loc : {GLuint(JOINTS), GLuint(WEIGHTS)}) {
    if (!skinned) {
      glDisableVertexAttribArray(loc);
      continue;
    }
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride * sizeof(float),
                          offset(size_t(VERTEX_FLOATS) + (loc == JOINTS ? 0 : 4)));
  }
  // The vertex array is still bound and records this binding, so drawing with it later needs no
  // index buffer bound by hand.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  b.indexed = !a.indices.empty();
  if (b.indexed)
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(a.indices.size() * sizeof(int32_t)), a.indices.data(),
                 GL_STATIC_DRAW);
  b.bytes = int64_t(data.size() * sizeof(float) + (b.indexed ? a.indices.size() * sizeof(int32_t) : 0));
  // Indices to draw for an indexed surface, vertices for one without indices.
  b.count = GLsizei(b.indexed ? a.indices.size() : n);
  b.levels.assign(b.indexed ? 1 : 0, LodLevel{0, uint32_t(a.indices.size()), 0.0f});
  glBindVertexArray(0);
}

// The returned reference points into a std::map, so adding other entries does not move it; it ends
// when purge erases the entry.
const GlCache::SurfaceBuffers& GlCache::surface(const Mesh& mesh, size_t index, uint64_t frame,
                                                const ReadAttributes* reads) {
  SurfaceBuffers& b = surfaces_[{mesh.id(), index}];
  if (b.version != mesh.version()) {
    upload(b, mesh.surface_arrays(index));
    b.version = mesh.version();
  }
  if (reads && b.indexed) {
    // Reads add up over all callers. Their bits are part of the source key, so a wider set counts
    // as a change and makes the levels anew, under the same waiting rule as a new mesh version.
    const ReadAttributes want = b.reads ? b.reads->united(*reads) : *reads;
    if (!b.lods.wanted({mesh.version(), want.bits()}, frame))
      b.levels.resize(1);  // the surface's own indices still lead the buffer
    else if (!b.lods.ready)
      upload_levels(b, mesh.surface_arrays(index), want);
  }
  b.used = frame;
  return b;
}

// Levels index the same vertices as the surface, so only the index store changes.
void GlCache::upload_levels(SurfaceBuffers& b, const SurfaceArrays& a, const ReadAttributes& reads) {
  std::vector<int32_t> indices = a.indices;
  b.levels = lod_levels(a, weld_vertices(a, reads), indices, {0, uint32_t(a.indices.size()), 0.0f}, false);
  b.reads = reads;
  b.lods.ready = true;
  // Nothing was appended, and the store already begins with the surface's own indices.
  if (indices.size() == a.indices.size()) return;
  // The element buffer binding belongs to the vertex array, so this surface's array is bound
  // first; otherwise the binding of whichever array was current would be altered.
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(int32_t)), indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  b.bytes += int64_t((indices.size() - a.indices.size()) * sizeof(int32_t));
}

// A first request, or a change after a quiet time, is granted at once. Say the source changes at
// frame 100 and is remade, then changes at 130: only 30 frames have passed, so the answer is
// false. It stays false up to frame 189 and turns true at 190, when 60 frames have passed without
// a change.
bool GlCache::DerivedCopy::wanted(std::pair<uint64_t, uint64_t> now, uint64_t frame) {
  used = frame;
  if (now != source) {
    // Versions {0, 0} mean nothing was noted yet. The first sighting does not count as a change,
    // so the next change is still served at once.
    const bool first = source == std::pair<uint64_t, uint64_t>{0, 0};
    const bool again = !first && changed != 0 && frame - changed < CHANGING_FRAMES;
    if (!first) changed = frame;
    source = now;
    ready = false;
    return !again;
  }
  return ready || frame - changed >= CHANGING_FRAMES;
}

// A null result also frees the old copy, since it no longer matches the source.
const GlCache::BakedBuffers* GlCache::baked(const Mesh& mesh, size_t index, const MultiMesh& mm, uint64_t frame,
                                            const ReadAttributes& reads) {
  BakedBuffers& b = baked_[{mm.id(), mesh.id(), index}];
  if (!b.wanted({mesh.version(), mm.version()}, frame)) {
    if (b.vao) free_buffers(b);
    // Zeroed names make vertex_buffer generate new ones when the set settles, and keep purge and
    // the destructor from deleting the old names again.
    b.vao = b.vbo = b.ebo = 0;
    b.bytes = 0;
    return nullptr;
  }
  // Reads of an outdated copy must be forgotten, or wider() could find them sufficient and the
  // stale geometry would be kept.
  if (!b.ready) b.reads.reset();
  if (const std::optional<ReadAttributes> want = wider(b.reads, reads))
    upload_baked(b, bake_instances(mesh.surface_arrays(index), mm, *want), *want);
  return &b;
}

namespace {

// The baked vertices welded for `reads`, kept apart where their instances' colour or data differ.
std::vector<uint32_t> weld_baked(const BakedInstances& baked, const ReadAttributes& reads) {
  // weld_vertices sees only the surface arrays, while the instance's colour and data lie beside
  // them. Without the check below, simplifying could join vertices of differently coloured
  // instances.
  std::vector<uint32_t> welded = weld_vertices(baked.arrays, reads);
  for (size_t i = 0; i < welded.size(); ++i) {
    const uint32_t w = welded[i];
    if (baked.instance_colors[i] != baked.instance_colors[w] || baked.instance_custom[i] != baked.instance_custom[w])
      welded[i] = uint32_t(i);
  }
  return welded;
}

}  // namespace

void GlCache::upload_baked(BakedBuffers& b, const BakedInstances& baked, const ReadAttributes& reads) {
  const SurfaceArrays& a = baked.arrays;
  std::vector<float> data(a.positions.size() * BAKED_VERTEX_FLOATS);
  for (size_t i = 0; i < a.positions.size(); ++i) {
    float* v = &data[i * BAKED_VERTEX_FLOATS];
    pack_vertex(a, i, v);
    const Color& c = baked.instance_colors[i];
    const Vec4& cu = baked.instance_custom[i];
    const float rest[8] = {c.r, c.g, c.b, c.a, cu.x, cu.y, cu.z, cu.w};
    std::copy(rest, rest + 8, v + VERTEX_FLOATS);
  }
  // Binds the vertex array, which stays bound until the index buffer below is recorded in it.
  vertex_buffer(b, data, BAKED_VERTEX_FLOATS);
  // Colour and data of the instance ride on each vertex; the model stays the identity.
  for (GLuint loc : {GLuint(JOINTS), GLuint(WEIGHTS)}) glDisableVertexAttribArray(loc);
  for (GLuint loc : {GLuint(INSTANCE_COLOR), GLuint(INSTANCE_CUSTOM)}) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, BAKED_VERTEX_FLOATS * sizeof(float),
                          offset(size_t(VERTEX_FLOATS) + (loc == INSTANCE_COLOR ? 0 : 4)));
  }
  // A big set also holds its triangles in clusters with their levels, after the instances' own.
  std::vector<int32_t> indices = a.indices;
  // Taken before the clusters are appended, so it marks the end of the baked mesh's own indices.
  b.merged_end = uint32_t(indices.size());
  b.clusters.clear();
  if (a.triangle_count() >= CLUSTERED_TRIANGLES) {
    ClusteredSurface made = cluster_surface(a);
    add_cluster_lods(a, weld_baked(baked, reads), made);
    const uint32_t start = uint32_t(indices.size());
    indices.insert(indices.end(), made.indices.begin(), made.indices.end());
    for (MeshCluster& k : made.clusters) {
      // Clusters and their levels count from the start of their own list. With 9000 indices ahead
      // of them, a first of 300 becomes 9300.
      k.first += start;
      for (LodLevel& l : k.levels) l.first += start;
    }
    b.clusters = std::move(made.clusters);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(int32_t)), indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  b.bytes = int64_t(data.size() * sizeof(float) + indices.size() * sizeof(int32_t));
  b.first_index = baked.first_index;
  b.reads = reads;
  b.ready = true;
}

const GlCache::ClusterBuffers* GlCache::clusters(const Mesh& mesh, size_t index, uint64_t frame,
                                                 const ReadAttributes& reads) {
  const SurfaceArrays& a = mesh.surface_arrays(index);
  // Skinned vertices are 26 floats apart, and the vertex array made below steps by 18.
  if (a.triangle_count() < CLUSTERED_TRIANGLES || !a.joints.empty()) return nullptr;
  // Called before anything else so that the vertex buffer exists, is current and is marked used
  // this frame. The surface entry is therefore never older than its clusters, and purge cannot
  // free the vertices while the clusters remain.
  const SurfaceBuffers& vertices = surface(mesh, index, frame);
  ClusterBuffers& c = clustered_[{mesh.id(), index}];
  // The constant 1 fills the second half of the key, as there is only one source version here.
  if (!c.wanted({mesh.version(), 1}, frame)) {
    if (c.vao) free_clusters(c);
    c.vao = c.ebo = 0;
    c.bytes = 0;
    return nullptr;
  }
  if (!c.ready) c.reads.reset();
  const std::optional<ReadAttributes> want = wider(c.reads, reads);
  if (!want) return &c;
  ClusteredSurface made = cluster_surface(a);
  add_cluster_lods(a, weld_vertices(a, *want), made);
  if (!c.vao) {
    glGenVertexArrays(1, &c.vao);
    glGenBuffers(1, &c.ebo);
  }
  // The surface's own vertices, drawn in the clustered order.
  glBindVertexArray(c.vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertices.vbo);
  vertex_layout(VERTEX_FLOATS);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(made.indices.size() * sizeof(int32_t)), made.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  c.bytes = int64_t(made.indices.size() * sizeof(int32_t));
  c.clusters = std::move(made.clusters);
  c.reads = want;
  c.ready = true;
  return &c;
}

// Keeps the packed floats on the CPU as well, because bind_instances gathers its picks from them
// without reading back from the GPU.
const GlCache::Buffer& GlCache::packed_instances(const MultiMesh& mm, uint64_t frame) {
  Buffer& b = instances_[mm.id()];
  if (!b.id) glGenBuffers(1, &b.id);
  if (b.version != mm.version()) {
    size_t n = mm.instance_count();
    b.packed.assign(n * INSTANCE_FLOATS, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float* v = &b.packed[i * INSTANCE_FLOATS];
      glm::mat4 m = mm.instance_transform(i).to_mat4();
      // glm indexes by column first, so each column lands in four consecutive floats, as the four
      // model attributes expect.
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) v[c * 4 + r] = m[c][r];
      Color col = mm.instance_color(i);
      Vec4 cu = mm.instance_custom_data(i);
      const float rest[8] = {col.r, col.g, col.b, col.a, cu.x, cu.y, cu.z, cu.w};
      std::copy(rest, rest + 8, v + 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, b.id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.packed.size() * sizeof(float)), b.packed.data(), GL_DYNAMIC_DRAW);
    b.version = mm.version();
  }
  b.used = frame;
  return b;
}

void GlCache::bind_instances(const MultiMesh& mm, uint64_t frame, const std::vector<uint32_t>* subset) {
  if (subset) {
    std::vector<InstancePick> picks;
    picks.reserve(subset->size());
    for (uint32_t i : *subset) picks.push_back({&mm, i});
    bind_instances(picks, frame);
    return;
  }
  // packed_instances binds the buffer only when it uploads, so it is bound here in every case.
  glBindBuffer(GL_ARRAY_BUFFER, packed_instances(mm, frame).id);
  point_instance_attributes();
}

void GlCache::bind_instances(const std::vector<InstancePick>& picks, uint64_t frame) {
  // Gathered into one stream buffer, orphaned on every upload.
  subset_data_.resize(picks.size() * INSTANCE_FLOATS);
  const MultiMesh* set = nullptr;
  const std::vector<float>* packed = nullptr;
  for (size_t k = 0; k < picks.size(); ++k) {
    // The set is looked up only when it differs from the pick before, so picks grouped by set cost
    // one lookup per group. The pointer survives later lookups because an unordered_map does not
    // move its elements when it grows.
    if (picks[k].set != set) {
      set = picks[k].set;
      packed = &packed_instances(*set, frame).packed;
    }
    // Instance 2 of a set is copied from floats 48 to 71.
    std::copy_n(packed->begin() + long(size_t(picks[k].index) * INSTANCE_FLOATS), INSTANCE_FLOATS,
                subset_data_.begin() + long(k * INSTANCE_FLOATS));
  }
  if (!subset_buffer_) glGenBuffers(1, &subset_buffer_);
  // Bound after the loop, since packed_instances may have bound a set's own buffer in between.
  glBindBuffer(GL_ARRAY_BUFFER, subset_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(subset_data_.size() * sizeof(float)), subset_data_.data(), GL_STREAM_DRAW);
  subset_bytes_ = int64_t(subset_data_.size() * sizeof(float));
  point_instance_attributes();
}

// Instance attributes are recorded in the bound vertex array, so this must run while the array
// given to bind_instances is still bound. Left enabled, they would override the constants of
// set_single_instance in later draws.
void GlCache::unbind_instances() {
  for (GLuint loc : {GLuint(MODEL0), GLuint(MODEL0 + 1), GLuint(MODEL0 + 2), GLuint(MODEL0 + 3), GLuint(INSTANCE_COLOR),
                     GLuint(INSTANCE_CUSTOM)}) {
    glDisableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 0);
  }
}

// These constants are read wherever the matching array is disabled. Baked sets take their identity
// model from here, while their colour and custom data come from the vertices.
void GlCache::set_single_instance(const Color& color, const Vec4& custom) {
  glVertexAttrib4f(MODEL0, 1, 0, 0, 0);
  glVertexAttrib4f(MODEL0 + 1, 0, 1, 0, 0);
  glVertexAttrib4f(MODEL0 + 2, 0, 0, 1, 0);
  glVertexAttrib4f(MODEL0 + 3, 0, 0, 0, 1);
  glVertexAttrib4f(INSTANCE_COLOR, color.r, color.g, color.b, color.a);
  glVertexAttrib4f(INSTANCE_CUSTOM, custom.x, custom.y, custom.z, custom.w);
}

// The texture is bound only when it is uploaded, so a caller cannot count on it being bound and
// has to bind the returned name to the returned target.
GLuint GlCache::texture(const Texture& t, uint64_t frame, GLenum* target) {
  Tex& e = textures_[t.id()];
  const auto* arr = dynamic_cast<const Texture2DArray*>(&t);
  e.target = arr ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
  if (e.version != t.version()) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(e.target, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t levels = 0;  // stays 0 when there is nothing to upload
    int w = 0, h = 0;
    size_t layers = 1;
    if (arr && arr->layer_count() > 0) {
      // The first layer decides size and level count for the whole array. Storage for all layers
      // is allocated empty, then filled one layer at a time.
      const Image& first = arr->layer(0);
      levels = first.mipmap_count();
      w = first.width();
      h = first.height();
      layers = arr->layer_count();
      for (size_t l = 0; l < first.mipmap_count(); ++l)
        glTexImage3D(GL_TEXTURE_2D_ARRAY, GLint(l), GL_RGBA8, Image::level_size(first.width(), l),
                     Image::level_size(first.height(), l), GLsizei(arr->layer_count()), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
      for (size_t i = 0; i < arr->layer_count(); ++i) upload_image(GL_TEXTURE_2D_ARRAY, arr->layer(i), GLint(i));
    } else if (const auto* it = dynamic_cast<const ImageTexture*>(&t); it && it->image() && !it->image()->empty()) {
      levels = it->image()->mipmap_count();
      w = it->image()->width();
      h = it->image()->height();
      upload_image(GL_TEXTURE_2D, *it->image(), 0);
    }
    // Images without their own chain get one from the driver, so mipmap filters always work.
    if (levels > 1)
      glTexParameteri(e.target, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    else if (levels == 1)
      glGenerateMipmap(e.target);
    // A single uploaded level is counted as the full chain the driver generated from it; with
    // nothing uploaded the sum is zero.
    e.bytes = image_bytes(w, h, levels == 1 ? full_chain(w, h) : levels, layers);
    // Recorded even when there was no image, so an empty texture is not tried again until its
    // version moves.
    e.version = t.version();
  }
  e.used = frame;
  *target = e.target;
  return e.id;
}

// Clustered copies add only their indices, as their vertices are counted with the surface.
// Instance buffers are measured by the packed floats, which are what was uploaded.
int64_t GlCache::bytes() const {
  int64_t total = subset_bytes_;
  for (const auto& [k, b] : surfaces_) total += b.bytes;
  for (const auto& [k, b] : baked_) total += b.bytes;
  for (const auto& [k, c] : clustered_) total += c.bytes;
  for (const auto& [k, b] : instances_) total += int64_t(b.packed.size() * sizeof(float));
  for (const auto& [k, t] : textures_) total += t.bytes;
  return total;
}

void GlCache::purge(uint64_t frame) {
  // The frame is unsigned, so subtracting any earlier would wrap round to a huge limit and free
  // everything.
  if (frame < KEEP_FRAMES) return;
  uint64_t limit = frame - KEEP_FRAMES;
  std::erase_if(surfaces_, [&](auto& kv) {
    // An entry used exactly at the limit stays: at frame 500 the limit is 380, so one last used at
    // 380 is kept and one at 379 is freed. Its GL objects are deleted before the entry is erased,
    // as their names are lost with it.
    if (kv.second.used >= limit) return false;
    free_buffers(kv.second);
    return true;
  });
  std::erase_if(clustered_, [&](auto& kv) {
    if (kv.second.used >= limit) return false;
    free_clusters(kv.second);
    return true;
  });
  std::erase_if(baked_, [&](auto& kv) {
    if (kv.second.used >= limit) return false;
    free_buffers(kv.second);
    return true;
  });
  std::erase_if(instances_, [&](auto& kv) {
    if (kv.second.used >= limit) return false;
    glDeleteBuffers(1, &kv.second.id);
    return true;
  });
  std::erase_if(textures_, [&](auto& kv) {
    if (kv.second.used >= limit) return false;
    glDeleteTextures(1, &kv.second.id);
    return true;
  });
}

}  // namespace eng
