/*
 * Turns the bytes of a binary glTF file into a GltfScene, then builds node trees from it on
 * request. load_file reads the bytes and hands them to load_glb, which parses them with tinygltf
 * and lets GltfSceneBuilder check and convert the parsed model. Builder errors travel as LoadError
 * up to load_glb, so a caller gets a whole scene or null with a message. The parsed model is
 * dropped after loading; instantiate works from the scene's own copies, shares meshes, skins and
 * clips between instances, and counts on the hierarchy checks made while loading.
 */
#include "engine/anim/gltf_scene.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/anim/animation_player.h"
#include "engine/anim/skinned_mesh_instance3d.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

// Thrown from any depth of the builder and caught in load_glb, which passes its text on as the
// error message and drops the half-filled scene.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads one accessor as floats or integers after checking that every element lies inside
// its buffer view and the view inside its buffer.
class AccessorReader {
 public:
  // Follows accessor, buffer view and buffer in turn, checking each index before it is used. Once
  // construction succeeds, get and get_uint can read without bounds checks, as long as i is below
  // count() and c below components().
  AccessorReader(const tinygltf::Model& m, int index) {
    if (index < 0 || size_t(index) >= m.accessors.size()) throw LoadError("accessor out of range");
    acc_ = &m.accessors[size_t(index)];
    if (acc_->sparse.isSparse) throw LoadError("sparse accessors are not read");
    if (acc_->bufferView < 0 || size_t(acc_->bufferView) >= m.bufferViews.size())
      throw LoadError("buffer view out of range");
    const tinygltf::BufferView& v = m.bufferViews[size_t(acc_->bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) throw LoadError("buffer out of range");
    const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
    comps_ = tinygltf::GetNumComponentsInType(uint32_t(acc_->type));
    csize_ = tinygltf::GetComponentSizeInBytes(uint32_t(acc_->componentType));
    // tinygltf answers a negative number for a type it does not know, so this has to come before
    // the product is cast to size_t.
    if (comps_ <= 0 || csize_ <= 0) throw LoadError("bad accessor type");
    const size_t elem = size_t(comps_ * csize_);
    // A byteStride of 0 means the elements are packed without gaps.
    stride_ = v.byteStride ? v.byteStride : elem;
    if (stride_ < elem) throw LoadError("stride smaller than element");
    // Worked out by subtraction only: offsets and counts come from the file and may be
    // chosen so that a sum or product wraps.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
      throw LoadError("buffer view past its buffer");
    if (acc_->byteOffset > v.byteLength) throw LoadError("accessor reads past its buffer");
    const size_t room = v.byteLength - acc_->byteOffset;
    // The last element needs no full stride after it. With 12-byte elements, a stride of 16 and a
    // count of 3, 44 bytes are needed: room 44 gives (44 - 12) / 16 = 2 and passes, room 43 gives
    // 1 and fails. Testing count > 0 and elem > room first keeps both subtractions from wrapping.
    if (acc_->count > 0 && (elem > room || acc_->count - 1 > (room - elem) / stride_))
      throw LoadError("accessor reads past its buffer");
    base_ = data.data() + v.byteOffset + acc_->byteOffset;
  }
  size_t count() const { return acc_->count; }
  int components() const { return comps_; }

  // Component c of element i; normalised integers map to 0..1 (or -1..1).
  float get(size_t i, int c) const {
    // The address may not be aligned for its type, which is why the wider components below are
    // copied out with memcpy instead of read through a cast pointer.
    const unsigned char* p = base_ + i * stride_ + size_t(c * csize_);
    switch (acc_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return acc_->normalized ? float(*p) / 255.0f : float(*p);
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        float f = float(int8_t(*p));
        // The signed range has one more negative value than positive: -128 / 127 falls just below
        // -1, so it is clamped.
        return acc_->normalized ? std::max(f / 127.0f, -1.0f) : f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t u; std::memcpy(&u, p, 2);
        return acc_->normalized ? float(u) / 65535.0f : float(u);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t s; std::memcpy(&s, p, 2);
        return acc_->normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); return float(u); }
      default: throw LoadError("unsupported component type");
    }
  }
  // For joint and vertex indices: the value comes back exact, where a float would lose precision
  // above 2^24. Float and signed components are refused, and the normalized flag plays no part.
  uint32_t get_uint(size_t i, int c) const {
    const unsigned char* p = base_ + i * stride_ + size_t(c * csize_);
    switch (acc_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t u; std::memcpy(&u, p, 2); return u; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t u; std::memcpy(&u, p, 4); return u; }
      default: throw LoadError("integer accessor expected");
    }
  }
  // Checks the shape the caller is about to read. SIZE_MAX as n accepts any count, for accessors
  // that set the count themselves, such as positions and key times.
  void require(int comps, size_t n) const {
    if (comps_ != comps) throw LoadError("accessor has the wrong type");
    if (n != SIZE_MAX && count() != n) throw LoadError("accessor has the wrong count");
  }

 private:
  // Both pointers borrow from the tinygltf model, so a reader must not outlive it.
  const tinygltf::Accessor* acc_ = nullptr;
  const unsigned char* base_ = nullptr;
  int comps_ = 0, csize_ = 0;
  size_t stride_ = 0;
};

// Gives -1 for a missing attribute. AccessorReader refuses -1, so a required attribute can be
// passed straight on, while optional ones are tested first.
int attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// A full matrix wins over separate translation, rotation and scale; parts that are absent keep the
// defaults of BonePose.
BonePose node_pose(const tinygltf::Node& n) {
  BonePose p;
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    // glTF stores matrices by column and glm indexes the column first, so element 13 lands in
    // m[3][1], the y of the translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = float(n.matrix[size_t(i)]);
    return BonePose::from_transform(Transform3D(glm::mat3(m), Vec3(m[3])));
  }
  if (n.translation.size() == 3) p.position = Vec3(n.translation[0], n.translation[1], n.translation[2]);
  // glTF orders a quaternion x, y, z, w, but the glm constructor takes w first, hence index 3 in
  // front.
  if (n.rotation.size() == 4)
    p.rotation = glm::normalize(glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]),
                                          float(n.rotation[2])));
  if (n.scale.size() == 3) p.scale = Vec3(n.scale[0], n.scale[1], n.scale[2]);
  return p;
}

// Stands in for tinygltf's file reading, so an outside file that the model names ends in an error
// instead of a disk read.
bool refuse_file(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err = "outside resource refused: " + path;
  return false;
}

}  // namespace

// Stands outside the unnamed namespace because GltfScene befriends eng::GltfSceneBuilder by name;
// inside it, this would be a different class without access to the private members.
class GltfSceneBuilder {
 public:
  GltfSceneBuilder(const tinygltf::Model& m, GltfScene& s) : m_(m), s_(s) {}

  // The order matters. Nodes come first because the other steps look them up; bones must be
  // numbered before animations, whose track paths depend on them; materials precede the meshes
  // that share them; and the joint check needs both meshes and skins.
  void build() {
    read_nodes();
    read_skeleton();
    std::vector<std::shared_ptr<Material>> materials;
    for (const tinygltf::Material& mat : m_.materials) materials.push_back(read_material(mat));
    for (const tinygltf::Mesh& mesh : m_.meshes) s_.meshes_.push_back(read_mesh(mesh, materials));
    for (const tinygltf::Skin& skin : m_.skins) s_.skins_.push_back(read_skin(skin));
    check_skinned_meshes();
    for (const tinygltf::Animation& a : m_.animations) read_animation(a);
  }

 private:
  // Copies the nodes, links parents and children, proves the hierarchy sound and picks the roots.
  void read_nodes() {
    size_t n = m_.nodes.size();
    s_.nodes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& src = m_.nodes[i];
      GltfScene::NodeInfo& d = s_.nodes_[i];
      d.name = src.name.empty() ? "Node_" + std::to_string(i) : src.name;
      d.local = node_pose(src);
      // Just the upper bound is tested: a negative mesh or skin means the node has none, and later
      // code tests for that with >= 0 or < 0.
      if (src.mesh >= int(m_.meshes.size()) || src.skin >= int(m_.skins.size())) throw LoadError("node reference out of range");
      d.mesh = src.mesh;
      d.skin = src.skin;
      for (int c : src.children) {
        // A child whose parent is already set is refused, so a node has one parent at most and
        // cannot be listed twice. Longer loops are left to check_depths.
        if (c < 0 || size_t(c) >= n || s_.nodes_[size_t(c)].parent >= 0 || size_t(c) == i)
          throw LoadError("bad node hierarchy");
        s_.nodes_[size_t(c)].parent = int(i);
        d.children.push_back(c);
      }
      std::sort(d.children.begin(), d.children.end());
    }
    // Must run before anything climbs a parent chain: global_of, track_path and instantiate loop
    // until they meet a negative parent and would not end on a cycle.
    check_depths();
    // Each root once, even when the scene lists it twice.
    std::vector<bool> taken(n, false);
    // Entries that are out of range or have a parent are skipped without an error.
    auto take = [&](int r) {
      if (r < 0 || size_t(r) >= n || s_.nodes_[size_t(r)].parent >= 0 || taken[size_t(r)]) return;
      taken[size_t(r)] = true;
      s_.roots_.push_back(r);
    };
    // Without a default scene the first one is used. If that index names no scene, every node
    // without a parent becomes a root.
    int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    if (size_t(scene) < m_.scenes.size()) {
      for (int r : m_.scenes[size_t(scene)].nodes) take(r);
    } else {
      for (size_t i = 0; i < n; ++i) take(int(i));
    }
  }

  // Every parent chain must end at a root within MAX_DEPTH steps. Each node is followed up
  // once, so a long chain costs its length and a chain that comes back on itself is caught.
  void check_depths() const {
    // Depths are 0 or more, so negative values are free as marks: UNKNOWN for a node not reached
    // yet, ON_PATH for one on the chain being climbed now.
    constexpr int UNKNOWN = -1, ON_PATH = -2;
    std::vector<int> depth(s_.nodes_.size(), UNKNOWN);
    std::vector<size_t> path;
    for (size_t i = 0; i < depth.size(); ++i) {
      path.clear();
      int k = int(i);
      while (k >= 0 && depth[size_t(k)] == UNKNOWN) {
        depth[size_t(k)] = ON_PATH;
        path.push_back(size_t(k));
        k = s_.nodes_[size_t(k)].parent;
      }
      // Finished chains have had their marks replaced by depths, so meeting ON_PATH means this
      // climb has come back to its own path.
      if (k >= 0 && depth[size_t(k)] == ON_PATH) throw LoadError("node hierarchy has a cycle");
      // Starts from the depth of the node above the path, or -1 past a root, so that the first ++d
      // gives a root depth 0. The path is walked backwards, from the top down.
      int d = k < 0 ? -1 : depth[size_t(k)];
      for (auto it = path.rbegin(); it != path.rend(); ++it) {
        // Depth 512 still passes and 513 fails, so a chain may hold 513 nodes counting its root.
        if (++d > GltfScene::MAX_DEPTH) throw LoadError("node hierarchy too deep");
        depth[*it] = d;
      }
    }
  }

  // Every joint of every skin becomes a bone, parents first (depth-first node order).
  void read_skeleton() {
    // One flag per node merges the skins: a joint used by two skins still becomes a single bone.
    std::vector<bool> joint(s_.nodes_.size(), false);
    for (const tinygltf::Skin& sk : m_.skins)
      for (int j : sk.joints) {
        if (j < 0 || size_t(j) >= joint.size()) throw LoadError("joint out of range");
        joint[size_t(j)] = true;
      }
    // Depth first with a stack of its own: a deep chain must not exhaust the call stack.
    std::vector<std::pair<int, int>> stack;  // node, bone of its nearest joint above
    // Pushed in reverse, so that the first root is popped first; the children below are pushed the
    // same way.
    for (auto r = s_.roots_.rbegin(); r != s_.roots_.rend(); ++r) stack.emplace_back(*r, -1);
    while (!stack.empty()) {
      auto [node, parent_bone] = stack.back();
      stack.pop_back();
      GltfScene::NodeInfo& info = s_.nodes_[size_t(node)];
      int bone = parent_bone;
      if (joint[size_t(node)]) {
        // A parent is popped before its children are pushed, so a bone's parent index is always
        // lower than its own.
        bone = int(s_.bones_.size());
        info.bone = bone;
        s_.bones_.emplace_back(info.name, parent_bone);
        // The skeleton sits directly under the scene root, so a topmost joint must take in the
        // plain nodes above it: a joint at y = 2 under a node at y = 1 rests at y = 3. Joints
        // below another joint keep their local pose.
        s_.bone_rests_.push_back(parent_bone < 0 ? BonePose::from_transform(global_of(node)) : info.local);
      }
      // This takes the children in the file's order, not the sorted copy in NodeInfo, so bone
      // numbers follow the file.
      const std::vector<int>& children = m_.nodes[size_t(node)].children;
      for (auto c = children.rbegin(); c != children.rend(); ++c) stack.emplace_back(*c, bone);
    }
    // The walk reaches just what hangs from the chosen roots. A joint elsewhere got no bone, and a
    // skin naming it could not be bound.
    for (size_t i = 0; i < joint.size(); ++i)
      if (joint[i] && s_.nodes_[i].bone < 0) throw LoadError("joint outside the scene");
  }

  // Multiplies each ancestor in from the left, up to the root. The climb ends because check_depths
  // has passed.
  Transform3D global_of(int node) const {
    Transform3D t = s_.nodes_[size_t(node)].local.to_transform();
    for (int p = s_.nodes_[size_t(node)].parent; p >= 0; p = s_.nodes_[size_t(p)].parent)
      t = s_.nodes_[size_t(p)].local.to_transform() * t;
    return t;
  }

  // A negative index means the material has no such texture and gives null; a bad index or image
  // fails the whole load.
  std::shared_ptr<Texture> read_texture(int index) {
    if (index < 0) return nullptr;
    if (size_t(index) >= m_.textures.size()) throw LoadError("texture out of range");
    int src = m_.textures[size_t(index)].source;
    if (src < 0 || size_t(src) >= m_.images.size()) throw LoadError("image out of range");
    const tinygltf::Image& im = m_.images[size_t(src)];
    // The exact size match lets the copy below index the pixels without further checks.
    if (im.bits != 8 || im.component < 1 || im.component > 4 || im.width <= 0 || im.height <= 0 ||
        im.image.size() != size_t(im.width) * size_t(im.height) * size_t(im.component))
      throw LoadError("unreadable image");
    // Filled with 255 so that an image with just red, green and blue comes out opaque.
    std::vector<uint8_t> rgba(size_t(im.width) * size_t(im.height) * 4, 255);
    for (size_t p = 0; p < size_t(im.width) * size_t(im.height); ++p)
      for (int c = 0; c < 4; ++c) {
        if (c < im.component) rgba[p * 4 + size_t(c)] = im.image[p * size_t(im.component) + size_t(c)];
        else if (c < 3) rgba[p * 4 + size_t(c)] = im.image[p * size_t(im.component)];
      }
    Image img(im.width, im.height, std::move(rgba));
    img.generate_mipmaps();
    return ImageTexture::create(std::move(img));
  }

  std::shared_ptr<Material> read_material(const tinygltf::Material& src) {
    auto mat = std::make_shared<StandardMaterial3D>();
    const auto& pbr = src.pbrMetallicRoughness;
    // glTF gives its colour factors in linear space, while the material colours are set in sRGB;
    // the emission below is converted for the same reason.
    if (pbr.baseColorFactor.size() == 4)
      mat->albedo = Color(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]), float(pbr.baseColorFactor[2]),
                          float(pbr.baseColorFactor[3])).linear_to_srgb();
    mat->albedo_texture = read_texture(pbr.baseColorTexture.index);
    mat->metallic = float(pbr.metallicFactor);
    mat->roughness = float(pbr.roughnessFactor);
    if (src.emissiveFactor.size() == 3 && (src.emissiveFactor[0] > 0 || src.emissiveFactor[1] > 0 || src.emissiveFactor[2] > 0)) {
      mat->emission_enabled = true;
      mat->emission = Color(float(src.emissiveFactor[0]), float(src.emissiveFactor[1]), float(src.emissiveFactor[2]), 1.0f).linear_to_srgb();
    }
    mat->cull = src.doubleSided ? StandardMaterial3D::Cull::Disabled : StandardMaterial3D::Cull::Back;
    // Any other alpha mode leaves the material's transparency at its default.
    if (src.alphaMode == "BLEND") mat->transparency = StandardMaterial3D::Transparency::Alpha;
    if (src.alphaMode == "MASK") {
      mat->transparency = StandardMaterial3D::Transparency::AlphaScissor;
      mat->alpha_scissor_threshold = float(src.alphaCutoff);
    }
    return mat;
  }

  // The position count n sets the size of the surface: the other vertex attributes must match it,
  // and indices must stay below it.
  SurfaceArrays read_primitive(const tinygltf::Primitive& p) {
    // A mode of -1 is taken as triangles too, the glTF default when the file gives none.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) throw LoadError("only triangles are read");
    SurfaceArrays a;
    AccessorReader pos(m_, attribute(p, "POSITION"));
    pos.require(3, SIZE_MAX);
    size_t n = pos.count();
    for (size_t i = 0; i < n; ++i) a.positions.emplace_back(pos.get(i, 0), pos.get(i, 1), pos.get(i, 2));
    if (int at = attribute(p, "NORMAL"); at >= 0) {
      AccessorReader r(m_, at);
      r.require(3, n);
      for (size_t i = 0; i < n; ++i) a.normals.emplace_back(r.get(i, 0), r.get(i, 1), r.get(i, 2));
    }
    if (int at = attribute(p, "COLOR_0"); at >= 0) {
      AccessorReader r(m_, at);
      // Colours may have three or four components. Any other number fails here; the next line then
      // checks the count for both forms. Three-component colours get alpha 1.
      if (r.components() != 3) r.require(4, n);
      r.require(r.components(), n);
      for (size_t i = 0; i < n; ++i)
        a.colors.emplace_back(r.get(i, 0), r.get(i, 1), r.get(i, 2), r.components() == 4 ? r.get(i, 3) : 1.0f);
    }
    if (int at = attribute(p, "TEXCOORD_0"); at >= 0) {
      AccessorReader r(m_, at);
      r.require(2, n);
      for (size_t i = 0; i < n; ++i) a.uv.emplace_back(r.get(i, 0), r.get(i, 1));
    }
    read_bones(p, n, a);
    if (p.indices >= 0) {
      AccessorReader r(m_, p.indices);
      r.require(1, SIZE_MAX);
      // Three indices make a triangle. Without indices the vertices themselves are taken in
      // threes, so their count must divide by 3 instead.
      if (r.count() % 3 != 0) throw LoadError("index count is not a multiple of 3");
      for (size_t i = 0; i < r.count(); ++i) {
        uint32_t v = r.get_uint(i, 0);
        if (v >= n) throw LoadError("vertex index out of range");
        a.indices.push_back(int32_t(v));
      }
    } else if (n % 3 != 0) {
      throw LoadError("vertex count is not a multiple of 3");
    }
    return a;
  }

  // Reads four joints and four weights per vertex, or nothing when both are absent. The joint
  // numbers index the joint list of a skin, which a mesh does not know, so their range is checked
  // later by check_skinned_meshes.
  void read_bones(const tinygltf::Primitive& p, size_t n, SurfaceArrays& a) {
    int jat = attribute(p, "JOINTS_0"), wat = attribute(p, "WEIGHTS_0");
    if ((jat >= 0) != (wat >= 0)) throw LoadError("joints and weights come together");
    if (jat < 0) return;
    AccessorReader j(m_, jat), w(m_, wat);
    j.require(4, n);
    w.require(4, n);
    for (size_t i = 0; i < n; ++i) {
      a.joints.emplace_back(int(j.get_uint(i, 0)), int(j.get_uint(i, 1)), int(j.get_uint(i, 2)), int(j.get_uint(i, 3)));
      a.weights.emplace_back(w.get(i, 0), w.get(i, 1), w.get(i, 2), w.get(i, 3));
    }
  }

  std::shared_ptr<ArrayMesh> read_mesh(const tinygltf::Mesh& mesh, const std::vector<std::shared_ptr<Material>>& mats) {
    auto out = std::make_shared<ArrayMesh>();
    for (const tinygltf::Primitive& p : mesh.primitives) {
      // A negative material index means none and leaves the surface with a null material, unless
      // vertex colours call for one below.
      if (p.material >= int(mats.size())) throw LoadError("material out of range");
      SurfaceArrays a = read_primitive(p);
      std::shared_ptr<Material> mat = p.material >= 0 ? mats[size_t(p.material)] : nullptr;
      // Vertex colours multiply the albedo, as glTF asks.
      if (!a.colors.empty()) {
        auto std_mat = std::dynamic_pointer_cast<StandardMaterial3D>(mat);
        // The flag goes on a copy because other primitives may share the material and have no
        // colours. Casting a null material gives null as well, so a primitive without one gets a
        // fresh material here.
        auto copy = std_mat ? std_mat->duplicate() : std::make_shared<StandardMaterial3D>();
        copy->vertex_color_use_as_albedo = true;
        mat = copy;
      }
      out->add_surface(std::move(a), mat);
    }
    return out;
  }

  // Binds keep the order of the skin's joints, because a vertex's joint number is a position in
  // this list, and name the joint's node rather than its bone number. The joint indices were
  // range-checked in read_skeleton. Without inverse bind matrices each bind stays identity.
  std::shared_ptr<Skin> read_skin(const tinygltf::Skin& sk) {
    auto skin = std::make_shared<Skin>();
    for (int j : sk.joints) skin->binds.push_back({s_.nodes_[size_t(j)].name, glm::mat4(1.0f)});
    if (sk.inverseBindMatrices >= 0) {
      AccessorReader r(m_, sk.inverseBindMatrices);
      r.require(16, sk.joints.size());
      for (size_t k = 0; k < sk.joints.size(); ++k)
        for (int e = 0; e < 16; ++e) skin->binds[k].inverse_bind[e / 4][e % 4] = r.get(k, e);
    }
    return skin;
  }

  // A skinned mesh may only name joints its skin has.
  void check_skinned_meshes() {
    for (const GltfScene::NodeInfo& n : s_.nodes_) {
      if (n.mesh < 0) continue;
      const ArrayMesh& mesh = *s_.meshes_[size_t(n.mesh)];
      // A node without a skin allows 0 joints, so a mesh that carries joints is refused there.
      size_t joints = n.skin >= 0 ? s_.skins_[size_t(n.skin)]->binds.size() : 0;
      for (size_t s = 0; s < mesh.surface_count(); ++s)
        for (const glm::ivec4& j : mesh.surface_arrays(s).joints)
          for (int k = 0; k < 4; ++k)
            if (j[k] < 0 || size_t(j[k]) >= joints) throw LoadError("joint index out of range");
    }
  }

  // Makes one clip, with a track for each channel except morph target weights, which are skipped
  // before their sampler is looked at.
  void read_animation(const tinygltf::Animation& src) {
    auto anim = std::make_shared<Animation>();
    for (const tinygltf::AnimationChannel& ch : src.channels) {
      if (ch.target_path == "weights") continue;
      if (ch.sampler < 0 || size_t(ch.sampler) >= src.samplers.size()) throw LoadError("sampler out of range");
      if (ch.target_node < 0 || size_t(ch.target_node) >= s_.nodes_.size()) throw LoadError("channel target out of range");
      const tinygltf::AnimationSampler& sm = src.samplers[size_t(ch.sampler)];
      Animation::Track tr;
      tr.type = ch.target_path == "rotation" ? Animation::TrackType::Rotation
                : ch.target_path == "scale"  ? Animation::TrackType::Scale
                                             : Animation::TrackType::Position;
      tr.interpolation = sm.interpolation == "STEP" ? Animation::Interpolation::Step : Animation::Interpolation::Linear;
      tr.path = track_path(ch.target_node);
      AccessorReader in(m_, sm.input), out(m_, sm.output);
      in.require(1, SIZE_MAX);
      int comps = tr.type == Animation::TrackType::Rotation ? 4 : 3;
      // Cubic splines carry tangents around each value; the value alone is kept.
      size_t per_key = sm.interpolation == "CUBICSPLINE" ? 3 : 1;
      // A cubic spline stores in-tangent, value and out-tangent per key. Two keys thus need 6
      // outputs, and key 1 takes element 1 * 3 + 1 = 4. These tracks are then played as linear.
      out.require(comps, in.count() * per_key);
      for (size_t k = 0; k < in.count(); ++k) {
        tr.times.push_back(in.get(k, 0));
        size_t e = k * per_key + (per_key == 3 ? 1 : 0);
        tr.values.emplace_back(out.get(e, 0), out.get(e, 1), out.get(e, 2), comps == 4 ? out.get(e, 3) : 0.0f);
        // The clip lasts until the latest key time found in any of its tracks.
        anim->length = std::max(anim->length, tr.times.back());
      }
      anim->tracks.push_back(std::move(tr));
    }
    // An unnamed clip is numbered by the names already in the library: after two named clips it
    // becomes "clip_2".
    s_.animations_->add_animation(src.name.empty() ? "clip_" + std::to_string(s_.animations_->animation_names().size()) : src.name,
                                  anim);
  }

  // Paths start below the scene root, since the AnimationPlayer plays on the nodes under its
  // parent. A joint is addressed as a bone, so "Skeleton3D" here must match the name instantiate
  // gives the skeleton; a plain node B under A gives "A/B".
  std::string track_path(int node) const {
    const GltfScene::NodeInfo& n = s_.nodes_[size_t(node)];
    if (n.bone >= 0) return "Skeleton3D:" + n.name;
    std::string path = n.name;
    for (int p = n.parent; p >= 0; p = s_.nodes_[size_t(p)].parent) path = s_.nodes_[size_t(p)].name + "/" + path;
    return path;
  }

  const tinygltf::Model& m_;
  GltfScene& s_;
};

std::shared_ptr<GltfScene> GltfScene::load_glb(const std::vector<unsigned char>& bytes, std::string* error) {
  tinygltf::TinyGLTF loader;
  // Replaces tinygltf's file access: no file is reported to exist, and reads and writes fail, so
  // parsing works from the given bytes alone.
  loader.SetFsCallbacks({[](const std::string&, void*) { return false; },
                         [](const std::string& p, void*) { return p; }, refuse_file,
                         [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; },
                         nullptr});
  tinygltf::Model model;
  std::string err, warn;
  if (bytes.empty() || !loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()))) {
    if (error) *error = err.empty() ? "not a glTF binary" : err;
    return nullptr;
  }
  // The buffer inside the binary file has no URI and passes, as do data URIs. rfind with position
  // 0 compares just the start of the string.
  for (const tinygltf::Buffer& b : model.buffers)
    if (!b.uri.empty() && b.uri.rfind("data:", 0) != 0) {
      if (error) *error = "outside buffer refused";
      return nullptr;
    }
  auto scene = std::shared_ptr<GltfScene>(new GltfScene());
  try {
    GltfSceneBuilder(model, *scene).build();
  } catch (const LoadError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return scene;
}

// Wraps load_glb with reading and reporting. A refusal is printed even when the caller passes no
// error pointer, and success empties *error, which load_glb leaves untouched.
std::shared_ptr<GltfScene> GltfScene::load_file(const std::string& path, std::string* error) {
  auto os_path = files::resolve(path);
  std::ifstream in(os_path ? *os_path : files::stdfs::path(), std::ios::binary);
  std::string why = "cannot open the file";
  std::shared_ptr<GltfScene> scene;
  if (os_path && in) {
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scene = load_glb(bytes, &why);
  }
  if (!scene) print_error(format("[gltf] %s refused: %s", path.c_str(), why.c_str()));
  if (error) *error = scene ? "" : why;
  return scene;
}

// Every call makes new nodes owned by the returned root. Joints become bones rather than nodes, so
// the tree is rebuilt around them.
std::unique_ptr<Node3D> GltfScene::instantiate() const {
  auto root = std::make_unique<Node3D>("Scene");
  Skeleton3D* skel = nullptr;
  if (!bones_.empty()) {
    skel = root->make_child<Skeleton3D>("Skeleton3D");
    // The order of bones_ must be kept, since the parent numbers are positions in that same list.
    for (size_t b = 0; b < bones_.size(); ++b) skel->add_bone(bones_[b].first, bones_[b].second, bone_rests_[b]);
  }
  // Plain nodes keep their hierarchy; a node under a joint hangs from the root where it rests.
  // Depth first with a stack of its own, children in index order.
  struct Step {
    int node;
    Node3D* parent;
    bool under_joint;
  };
  std::vector<Step> stack;
  for (auto r = roots_.rbegin(); r != roots_.rend(); ++r) stack.push_back({*r, root.get(), false});
  while (!stack.empty()) {
    // Copied, not referenced, because pop_back destroys the element.
    const Step at = stack.back();
    stack.pop_back();
    const NodeInfo& n = nodes_[size_t(at.node)];
    bool joint = n.bone >= 0;
    Node3D* self = at.parent;
    if (!joint) {
      std::unique_ptr<Node3D> node;
      if (n.mesh >= 0 && n.skin >= 0 && skel) {
        // The node's own transform is left out: in glTF a skinned mesh is placed by its joints
        // alone.
        skel->add_child(std::make_unique<SkinnedMeshInstance3D>(n.name, meshes_[size_t(n.mesh)], skins_[size_t(n.skin)]));
      } else {
        if (n.mesh >= 0) node = std::make_unique<MeshInstance3D>(n.name, meshes_[size_t(n.mesh)]);
        else node = std::make_unique<Node3D>(n.name);
        Transform3D t = n.local.to_transform();
        if (at.under_joint) {
          // A node hung from the root must carry its ancestors' transforms itself: at y = 1 under
          // a joint at y = 2 under a root node at y = 3, it is set at y = 6. This is the rest
          // pose.
          for (int p = n.parent; p >= 0; p = nodes_[size_t(p)].parent) t = nodes_[size_t(p)].local.to_transform() * t;
        }
        node->set_transform(t);
        self = (at.under_joint ? root.get() : at.parent)->add_child(std::move(node));
      }
    }
    for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
      stack.push_back({*c, joint ? root.get() : self, at.under_joint || joint});
  }
  if (!animations_->animation_names().empty()) {
    auto* player = root->make_child<AnimationPlayer>("AnimationPlayer");
    // The library is shared, not copied, so instances play the same clips; under "" they are
    // reached by their plain names.
    player->add_animation_library("", animations_);
  }
  return root;
}

}  // namespace eng
