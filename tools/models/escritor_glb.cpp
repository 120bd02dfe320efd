/*
 * Packs a mesh, its bones and its clips into glTF binary bytes held in memory. gravar() fills one
 * Montagem in order: bone nodes, vertex attributes, material, mesh, skin, then animations. Number
 * arrays pass through vista(), which appends them to the single buffer, and acessor(), which
 * describes their elements; the PNG needs only a view. Parts refer to each other by index, so
 * bones must stay first in the node list: skin joints and animation targets use bone numbers as
 * node numbers.
 */
#include "tools/models/escritor_glb.h"

#include <stb/stb_image_write.h>
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>

namespace modelos {

namespace {

class Montagem {
 public:
  tinygltf::Model m;
  Montagem() {
    m.asset.version = "2.0";
    m.asset.generator = "vesk_modelos";
    m.buffers.resize(1);
  }

  // Appends raw bytes to buffer 0 and returns the new view's index. An alvo of 0 leaves the target
  // unspecified, as for images, key times and matrices.
  template <class T>
  int vista(const std::vector<T>& dados, int alvo) {
    // Padding comes before the offset is read, so each view starts on a multiple of 4, as float
    // data requires; a buffer of 14 bytes grows to 16 first.
    auto& buf = m.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = dados.size() * sizeof(T);
    v.target = alvo;
    const auto* p = reinterpret_cast<const unsigned char*>(dados.data());
    buf.insert(buf.end(), p, p + v.byteLength);
    m.bufferViews.push_back(v);
    return int(m.bufferViews.size()) - 1;
  }

  // The bounds stay empty for most data, but glTF demands them for vertex positions and animation
  // key times, so those callers pass them.
  int acessor(int vista_id, int comp, int tipo, size_t n, std::vector<double> mn = {}, std::vector<double> mx = {}) {
    tinygltf::Accessor a;
    a.bufferView = vista_id;
    a.componentType = comp;
    a.type = tipo;
    a.count = n;
    a.minValues = std::move(mn);
    a.maxValues = std::move(mx);
    m.accessors.push_back(a);
    return int(m.accessors.size()) - 1;
  }

  int floats(const std::vector<float>& f, int tipo, size_t n, int alvo = 0) {
    return acessor(vista(f, alvo), TINYGLTF_COMPONENT_TYPE_FLOAT, tipo, n);
  }
};

std::vector<unsigned char> png(const Textura& t) {
  std::vector<unsigned char> out;
  // The encoder may hand over its output in several pieces, so the callback appends to the vector
  // and never replaces it.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<unsigned char>*>(ctx);
        const auto* p = static_cast<const unsigned char*>(data);
        o->insert(o->end(), p, p + size);
      },
      &out, t.lado, t.lado, 4, t.rgba.data(), t.lado * 4);
  return out;
}

// Global rest translations, bones listed parents first.
std::vector<glm::vec3> globais(const std::vector<Osso>& ossos) {
  std::vector<glm::vec3> g(ossos.size());
  // Adding offsets is enough because bones have no rest rotation or scale, and one pass suffices
  // because the parent's sum is already final.
  for (size_t i = 0; i < ossos.size(); ++i) g[i] = ossos[i].pos + (ossos[i].pai >= 0 ? g[size_t(ossos[i].pai)] : glm::vec3(0.0f));
  return g;
}

}  // namespace

std::vector<unsigned char> EscritorGlb::gravar(const MalhaGerada& malha, const std::string& nome) const {
  Montagem g;
  tinygltf::Scene cena;
  const auto& vs = malha.lista();
  size_t n = vs.size();
  bool com_pele = !ossos.empty();
  bool com_textura = textura.lado > 0;

  // Bones first, so node i is bone i.
  for (size_t i = 0; i < ossos.size(); ++i) {
    tinygltf::Node no;
    no.name = ossos[i].nome;
    no.translation = {ossos[i].pos.x, ossos[i].pos.y, ossos[i].pos.z};
    // Osso stores only its parent while glTF nodes list their children, so the links are turned
    // round here.
    for (size_t c = 0; c < ossos.size(); ++c)
      if (ossos[c].pai == int(i)) no.children.push_back(int(c));
    g.m.nodes.push_back(no);
  }
  for (size_t i = 0; i < ossos.size(); ++i)
    if (ossos[i].pai < 0) cena.nodes.push_back(int(i));

  std::vector<float> pos, nor, cor, uv, pesos;
  std::vector<uint8_t> juntas;
  glm::vec3 mn, mx;
  malha.min_max(mn, mx);
  for (const Vertice& v : vs) {
    pos.insert(pos.end(), {v.pos.x, v.pos.y, v.pos.z});
    nor.insert(nor.end(), {v.normal.x, v.normal.y, v.normal.z});
    cor.insert(cor.end(), {v.cor.r, v.cor.g, v.cor.b, v.cor.a});
    uv.insert(uv.end(), {v.uv.x, v.uv.y});
    // Each vertex follows one bone at full weight; the other three slots are filler that the
    // format's groups of four require. Bone indices must fit in 8 bits.
    juntas.insert(juntas.end(), {uint8_t(v.osso), 0, 0, 0});
    pesos.insert(pesos.end(), {1.0f, 0.0f, 0.0f, 0.0f});
  }
  tinygltf::Primitive p;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  p.attributes["POSITION"] = g.acessor(g.vista(pos, TINYGLTF_TARGET_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                       TINYGLTF_TYPE_VEC3, n, {mn.x, mn.y, mn.z}, {mx.x, mx.y, mx.z});
  p.attributes["NORMAL"] = g.floats(nor, TINYGLTF_TYPE_VEC3, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  // Colours are left out when there is a texture, because glTF multiplies vertex colour into the
  // base colour and would tint it.
  if (com_textura) p.attributes["TEXCOORD_0"] = g.floats(uv, TINYGLTF_TYPE_VEC2, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  else p.attributes["COLOR_0"] = g.floats(cor, TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  if (com_pele) {
    p.attributes["JOINTS_0"] = g.acessor(g.vista(juntas, TINYGLTF_TARGET_ARRAY_BUFFER),
                                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, n);
    p.attributes["WEIGHTS_0"] = g.floats(pesos, TINYGLTF_TYPE_VEC4, n, TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  // Indices are narrowed to 16 bits, so a mesh must keep its vertex count within that range.
  std::vector<uint16_t> idx(malha.indices().begin(), malha.indices().end());
  p.indices = g.acessor(g.vista(idx, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                        TINYGLTF_TYPE_SCALAR, idx.size());
  p.material = 0;

  tinygltf::Material mat;
  mat.name = nome;
  mat.pbrMetallicRoughness.metallicFactor = metal;
  mat.pbrMetallicRoughness.roughnessFactor = aspereza;
  if (com_textura) {
    tinygltf::Image img;
    img.mimeType = "image/png";
    // The PNG bytes go into the same buffer, which keeps the result self-contained.
    img.bufferView = g.vista(png(textura), 0);
    g.m.images.push_back(img);
    tinygltf::Sampler s;
    s.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    s.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    g.m.samplers.push_back(s);
    tinygltf::Texture tex;
    tex.source = 0;
    tex.sampler = 0;
    g.m.textures.push_back(tex);
    mat.pbrMetallicRoughness.baseColorTexture.index = 0;
  }
  g.m.materials.push_back(mat);

  tinygltf::Mesh mesh;
  mesh.name = nome;
  mesh.primitives.push_back(p);
  g.m.meshes.push_back(mesh);
  tinygltf::Node corpo;
  corpo.name = nome;
  corpo.mesh = 0;
  if (com_pele) {
    corpo.skin = 0;
    std::vector<glm::vec3> gl = globais(ossos);
    std::vector<float> inv;
    tinygltf::Skin pele;
    pele.name = nome;
    for (size_t i = 0; i < ossos.size(); ++i) {
      pele.joints.push_back(int(i));
      // The inverse of a pure translation is its negation. The matrix is stored by columns, so the
      // offset comes last: a bone at (0, 1, 0) ends in 0, -1, 0, 1.
      const float m16[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -gl[i].x, -gl[i].y, -gl[i].z, 1};
      inv.insert(inv.end(), m16, m16 + 16);
    }
    pele.inverseBindMatrices = g.floats(inv, TINYGLTF_TYPE_MAT4, ossos.size());
    // Names bone 0 as the skeleton's root, so the root must be the first bone in the list.
    pele.skeleton = 0;
    g.m.skins.push_back(pele);
  }
  // The mesh node goes after the bones; putting it earlier would shift every joint and animation
  // target.
  g.m.nodes.push_back(corpo);
  cena.nodes.push_back(int(g.m.nodes.size()) - 1);
  g.m.scenes.push_back(cena);
  g.m.defaultScene = 0;

  // duracao is not written: a clip's length in the file comes from its last key time.
  for (const Clipe& c : clipes) {
    tinygltf::Animation a;
    a.name = c.nome;
    for (const Trilha& t : c.trilhas) {
      tinygltf::AnimationSampler s;
      // A track needs at least one key, with times in ascending order, since the first and last
      // serve as the bounds.
      float t0 = t.tempos.front(), t1 = t.tempos.back();
      s.input = g.acessor(g.vista(t.tempos, 0), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, t.tempos.size(),
                          {t0}, {t1});
      std::vector<float> vals;
      if (t.posicao)
        for (const glm::vec3& v : t.posicoes) vals.insert(vals.end(), {v.x, v.y, v.z});
      else
        for (const glm::quat& q : t.giros) vals.insert(vals.end(), {q.x, q.y, q.z, q.w});
      // The count comes from the times, so a track must hold exactly one value per key.
      s.output = g.floats(vals, t.posicao ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4, t.tempos.size());
      s.interpolation = "LINEAR";
      a.samplers.push_back(s);
      tinygltf::AnimationChannel ch;
      ch.sampler = int(a.samplers.size()) - 1;
      ch.target_node = t.osso;
      ch.target_path = t.posicao ? "translation" : "rotation";
      a.channels.push_back(ch);
    }
    g.m.animations.push_back(a);
  }
  // The binary chunk must also end on a multiple of 4.
  auto& buf = g.m.buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);

  tinygltf::TinyGLTF w;
  std::ostringstream out;
  w.WriteGltfSceneToStream(&g.m, out, false, true);
  std::string s = out.str();
  return {s.begin(), s.end()};
}

}  // namespace modelos
