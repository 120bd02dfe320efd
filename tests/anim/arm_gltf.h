/*
 * Builds a glTF model in memory, turns it into GLB bytes and can rewrite the JSON inside those
 * bytes. model() appends its arrays to buffer 0 through add_view and add_accessor, which return
 * the indices that the mesh, skin and clips then store. A test changes the model before write(),
 * or changes the bytes afterwards with edit_json(). Buffer 0 has to exist before the first
 * add_view.
 */
#pragma once
// A small skinned arm written as a glTF binary: bones Root > UpperArm > ForeArm > Hand one unit
// apart along +x, a strip of vertices bound to them, clips "raise" (forearm to 90 degrees
// about z over 1 s) and "rest" (0.5 s), and a 2x2 texture. Tests damage the model before
// writing it to check that the importer refuses it.
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <functional>
#include <string>

#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/image.h"

namespace arm {

// The joint numbers index the skin's joint list, not the node list: joint 0 is node 1, because
// Root is not in the skin. Unused slots hold joint 0 with weight 0.
struct Vertex {
  glm::vec3 pos;
  glm::u8vec4 joints;
  glm::vec4 weights;
};

// Rest positions and binds: joint 0 UpperArm, 1 ForeArm, 2 Hand.
inline const std::vector<Vertex>& vertices() {
  // Vertex 1 is split between two bones, so it blends: with the forearm turned 90 degrees about
  // (1, 0), ForeArm alone would put it at (1, 0.5), and the half share of UpperArm brings it to
  // (1.25, 0.25).
  static const std::vector<Vertex> v = {
      {{0.5f, 0.0f, 0.0f}, {0, 0, 0, 0}, {1, 0, 0, 0}},
      {{1.5f, 0.0f, 0.0f}, {0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}},
      {{2.0f, 0.0f, 0.0f}, {2, 0, 0, 0}, {1, 0, 0, 0}},
      {{2.0f, 0.1f, 0.0f}, {2, 0, 0, 0}, {1, 0, 0, 0}},
      {{1.5f, 0.1f, 0.0f}, {1, 0, 0, 0}, {1, 0, 0, 0}},
      {{0.5f, 0.1f, 0.0f}, {0, 0, 0, 0}, {1, 0, 0, 0}},
  };
  return v;
}
inline const std::vector<uint16_t>& indices() {
  static const std::vector<uint16_t> i = {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4};
  return i;
}

template <class T>
int add_view(tinygltf::Model& m, const std::vector<T>& data, int target) {
  // Pads before the offset is taken, so a view starts on a multiple of 4 as float data needs, even
  // after a PNG of odd length: 75 bytes grow to 76.
  auto& buf = m.buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = buf.size();
  v.byteLength = data.size() * sizeof(T);
  v.target = target;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  buf.insert(buf.end(), p, p + v.byteLength);
  m.bufferViews.push_back(v);
  return int(m.bufferViews.size()) - 1;
}

// Count is in elements, not components: six VEC3 positions are count 6 over 18 floats. The
// accessor's own byteOffset stays 0, so the view's offset is where its data begins.
inline int add_accessor(tinygltf::Model& m, int view, int comp, int type, size_t count, bool normalized = false) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = comp;
  a.type = type;
  a.count = count;
  a.normalized = normalized;
  m.accessors.push_back(a);
  return int(m.accessors.size()) - 1;
}

inline int add_floats(tinygltf::Model& m, const std::vector<float>& f, int type, size_t count) {
  return add_accessor(m, add_view(m, f, 0), TINYGLTF_COMPONENT_TYPE_FLOAT, type, count);
}

// Times and rots must have the same length, since linear interpolation pairs one output with one
// key.
inline void add_clip(tinygltf::Model& m, const char* name, int node, const std::vector<float>& times,
                     const std::vector<glm::quat>& rots) {
  std::vector<float> vals;
  // The glm constructor takes w first but glTF stores x, y, z, w, so the parts are written by
  // name: 90 degrees about z goes out as 0, 0, 0.707, 0.707.
  for (const glm::quat& q : rots) vals.insert(vals.end(), {q.x, q.y, q.z, q.w});
  tinygltf::Animation a;
  a.name = name;
  tinygltf::AnimationSampler s;
  s.input = add_floats(m, times, TINYGLTF_TYPE_SCALAR, times.size());
  s.output = add_floats(m, vals, TINYGLTF_TYPE_VEC4, rots.size());
  s.interpolation = "LINEAR";
  a.samplers.push_back(s);
  tinygltf::AnimationChannel c;
  // Sampler numbers are local to their animation, so the single sampler is 0 in any clip.
  c.sampler = 0;
  c.target_node = node;
  c.target_path = "rotation";
  a.channels.push_back(c);
  m.animations.push_back(a);
}

// PNG bytes of a 2x2 texture: red, green / blue, white.
inline std::vector<unsigned char> texture_png() {
  eng::Image img(2, 2);
  img.set_pixel(0, 0, eng::Color(1, 0, 0, 1));
  img.set_pixel(1, 0, eng::Color(0, 1, 0, 1));
  img.set_pixel(0, 1, eng::Color(0, 0, 1, 1));
  img.set_pixel(1, 1, eng::Color(1, 1, 1, 1));
  // One file per process: test processes run side by side.
  auto path = std::filesystem::temp_directory_path() / ("vesk_arm_texture_" + std::to_string(getpid()) + ".png");
  img.save_png(path.string());
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  return bytes;
}

// The default argument is evaluated on each call that omits it, so such a call writes and reads
// the temporary PNG again.
inline tinygltf::Model model(const std::vector<unsigned char>& png = texture_png()) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.buffers.resize(1);
  const char* names[] = {"Root", "UpperArm", "ForeArm", "Hand"};
  // Nodes 0 to 3 form the chain, and only ForeArm and Hand are moved by 1, which rests UpperArm,
  // ForeArm and Hand at x = 0, 1 and 2. Body then becomes node 4, the second scene root.
  for (int i = 0; i < 4; ++i) {
    tinygltf::Node n;
    n.name = names[i];
    if (i >= 2) n.translation = {1.0, 0.0, 0.0};
    if (i < 3) n.children = {i + 1};
    m.nodes.push_back(n);
  }
  tinygltf::Node body;
  body.name = "Body";
  body.mesh = 0;
  body.skin = 0;
  m.nodes.push_back(body);
  tinygltf::Scene sc;
  sc.nodes = {0, 4};
  m.scenes.push_back(sc);
  m.defaultScene = 0;

  std::vector<float> pos, uv;
  std::vector<uint8_t> joints;
  std::vector<float> weights;
  for (const Vertex& v : vertices()) {
    pos.insert(pos.end(), {v.pos.x, v.pos.y, v.pos.z});
    uv.insert(uv.end(), {v.pos.x / 2.0f, v.pos.y * 10.0f});
    joints.insert(joints.end(), {v.joints.x, v.joints.y, v.joints.z, v.joints.w});
    weights.insert(weights.end(), {v.weights.x, v.weights.y, v.weights.z, v.weights.w});
  }
  size_t n = vertices().size();
  tinygltf::Primitive p;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  p.attributes["POSITION"] = add_floats(m, pos, TINYGLTF_TYPE_VEC3, n);
  // glTF requires bounds on POSITION. They are written by hand from vertices(), and back() is the
  // position accessor only until the next one is added.
  m.accessors.back().minValues = {0.5, 0.0, 0.0};
  m.accessors.back().maxValues = {2.0, 0.1, 0.0};
  p.attributes["TEXCOORD_0"] = add_floats(m, uv, TINYGLTF_TYPE_VEC2, n);
  p.attributes["JOINTS_0"] = add_accessor(m, add_view(m, joints, 0), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                          TINYGLTF_TYPE_VEC4, n);
  p.attributes["WEIGHTS_0"] = add_floats(m, weights, TINYGLTF_TYPE_VEC4, n);
  p.indices = add_accessor(m, add_view(m, indices(), 0), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                           TINYGLTF_TYPE_SCALAR, indices().size());
  p.material = 0;
  tinygltf::Mesh mesh;
  mesh.name = "Body";
  mesh.primitives.push_back(p);
  m.meshes.push_back(mesh);

  tinygltf::Image img;
  img.mimeType = "image/png";
  img.bufferView = add_view(m, png, 0);
  m.images.push_back(img);
  tinygltf::Texture tex;
  tex.source = 0;
  m.textures.push_back(tex);
  tinygltf::Material mat;
  mat.pbrMetallicRoughness.baseColorTexture.index = 0;
  mat.pbrMetallicRoughness.metallicFactor = 0.0;
  mat.pbrMetallicRoughness.roughnessFactor = 0.7;
  mat.doubleSided = true;
  m.materials.push_back(mat);

  // Inverse binds of bones resting at x = 0, 1, 2.
  std::vector<float> ibm;
  for (float x : {0.0f, 1.0f, 2.0f}) {
    glm::mat4 inv = glm::translate(glm::mat4(1.0f), glm::vec3(-x, 0, 0));
    // Both glm and glTF store matrices by column, so the 16 floats are copied as they lie; -x
    // lands in element 12.
    const float* f = &inv[0][0];
    ibm.insert(ibm.end(), f, f + 16);
  }
  tinygltf::Skin skin;
  // This order has to match both the joint numbers in vertices() and the order of the inverse
  // binds above.
  skin.joints = {1, 2, 3};
  skin.inverseBindMatrices = add_floats(m, ibm, TINYGLTF_TYPE_MAT4, 3);
  m.skins.push_back(skin);

  glm::quat up = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  add_clip(m, "raise", 2, {0.0f, 1.0f}, {glm::quat(1, 0, 0, 0), up});
  // Two equal keys give the clip a length of 0.5 s without any motion.
  add_clip(m, "rest", 2, {0.0f, 0.5f}, {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)});
  m.buffers[0].data.resize((m.buffers[0].data.size() + 3) / 4 * 4, 0);
  return m;
}

inline std::vector<unsigned char> write(const tinygltf::Model& m) {
  tinygltf::TinyGLTF w;
  std::ostringstream out;
  w.WriteGltfSceneToStream(&m, out, false, true);
  std::string s = out.str();
  return {s.begin(), s.end()};
}

// The same binary with its JSON chunk edited (the binary chunk kept as it is).
inline std::vector<unsigned char> edit_json(const std::vector<unsigned char>& glb,
                                            const std::function<void(nlohmann::json&)>& edit) {
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, glb.data() + at, 4);
    return v;
  };
  // A GLB opens with a 12-byte header, then the JSON chunk's length at 12, its type at 16 and its
  // text at 20.
  uint32_t json_len = u32(12);
  nlohmann::json j = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + json_len);
  edit(j);
  std::string text = j.dump();
  while (text.size() % 4) text += ' ';
  // Takes the rest of the file, including the binary chunk's own length and type, so it can be
  // appended unchanged.
  std::vector<unsigned char> bin(glb.begin() + 20 + json_len, glb.end());
  std::vector<unsigned char> out(glb.begin(), glb.begin() + 12);
  auto put = [&](uint32_t v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), p, p + 4);
  };
  // The length counts the padding spaces, which keep the next chunk on a multiple of 4.
  put(uint32_t(text.size()));
  put(0x4E4F534Au);
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), bin.begin(), bin.end());
  // The header's total at offset 8 covers the whole file, so it is set after the last insert.
  uint32_t total = uint32_t(out.size());
  std::memcpy(out.data() + 8, &total, 4);
  return out;
}

}  // namespace arm
