// Merging: every pivot's pieces become one mesh drawn with the shared figure shader, which
// reads colour, metallic, roughness and glow from the vertices.
#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/render/shader.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"

namespace {

// Vertex colours are stored as sRGB and decoded here. Lighting is Burley diffuse with
// Schlick-GGX specular and the rim of the standard material; the shader lights itself, so
// it runs as unshaded and has the engine's lights() sum the suns and omni lights through its
// own light function.
const char* const MESCLA_SHADER = R"(
#define LIGHT_FUNCTION luz_mescla
const float PI_MESCLA = 3.14159265;
const float SPECULAR_MESCLA = 0.5;
const float RIM_MESCLA = 0.28;
const float RIM_TINT_MESCLA = 0.45;

void vertex() {
  COLOR.rgb = srgb_to_linear(COLOR.rgb);
}

vec3 luz_mescla(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 albedo, float rough, float metal) {
  float ndl = max(dot(n, l), 0.0);
  float ndv = max(dot(n, v), 1e-4);
  vec3 h = normalize(l + v);
  float ndh = max(dot(n, h), 0.0);
  float ldh = max(dot(l, h), 0.0);
  float fd90 = 0.5 + 2.0 * rough * ldh * ldh;
  float burley = (1.0 + (fd90 - 1.0) * pow(1.0 - ndl, 5.0)) * (1.0 + (fd90 - 1.0) * pow(1.0 - ndv, 5.0));
  float a = max(rough * rough, 0.002);
  float a2 = a * a;
  float dd = ndh * ndh * (a2 - 1.0) + 1.0;
  float d = a2 / (PI_MESCLA * dd * dd);
  float k = a * 0.5;
  float g = (ndl / (ndl * (1.0 - k) + k)) * (ndv / (ndv * (1.0 - k) + k));
  vec3 f0 = mix(vec3(0.08 * SPECULAR_MESCLA), albedo, metal);
  vec3 f = f0 + (1.0 - f0) * pow(1.0 - ldh, 5.0);
  // Lights carry no 1/pi in this renderer, so the specular lobe takes pi back.
  vec3 spec = PI_MESCLA * d * g * f / max(4.0 * ndl * ndv, 1e-4);
  vec3 result = (albedo * (1.0 - metal) * burley + spec) * ndl * radiance;
  float rim_light = pow(1.0 - ndv, max(0.0, (1.0 - rough) * 16.0));
  result += rim_light * RIM_MESCLA * mix(vec3(1.0), albedo, RIM_TINT_MESCLA) * radiance * step(0.0, dot(n, l));
  return result;
}

void fragment() {
  vec3 albedo = COLOR.rgb;
  float metal = UV2.x;
  float rough = UV2.y;
  ALBEDO = lights(NORMAL, albedo, rough, metal);
  EMISSION = albedo * UV.x * 2.0;
}
)";

// Holds for one merge pass only: `no` is borrowed from the scene tree, and `xf` takes the piece's
// vertices into the space of the node that will carry the merged mesh.
struct Coletada {
  eng::MeshInstance3D* no;
  eng::Transform3D xf;
};

// Null when the override is absent or of another type. coletar tests for that and leaves such a
// piece out, because montar_malha reads colour, metallic and roughness through the pointer.
std::shared_ptr<eng::StandardMaterial3D> material_da_peca(const eng::MeshInstance3D* n) {
  return std::dynamic_pointer_cast<eng::StandardMaterial3D>(n->material_override);
}

// Depth first from `no`, with the transform from `no` accumulated along the way.
void coletar(eng::Node* no, const eng::Transform3D& xf, const std::vector<eng::Node3D*>& pivos,
             std::vector<Coletada>& out) {
  for (const auto& filho : no->children()) {
    auto* n3 = dynamic_cast<eng::Node3D*>(filho.get());
    // The test comes before the recursion, so skipping a node skips its whole subtree. Another
    // pivot gets its own merge and must move by itself, and an earlier merge result would
    // otherwise be merged into its successor.
    if (!n3 || n3->is_queued_for_deletion() ||
        std::find(pivos.begin(), pivos.end(), n3) != pivos.end() ||
        n3->has_meta(BonecoVesk::META_MESCLA) || n3->has_meta(BonecoVesk::META_NAO_MESCLAR))
      continue;
    const eng::Transform3D acumulada = xf * n3->transform();
    auto* mi = dynamic_cast<eng::MeshInstance3D*>(n3);
    // Visibility is deliberately no condition: the sources are hidden after a merge and have to be
    // found again by the next one. A node without a usable mesh still has its children visited
    // below.
    if (mi && mi->mesh() && material_da_peca(mi)) out.push_back({mi, acumulada});
    coletar(n3, acumulada, pivos, out);
  }
}

// Positions and indices tell most merges apart; equal arrays decide.
size_t hash_de(const eng::SurfaceArrays& a) {
  auto bytes = [](const auto& v) {
    return std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
  };
  // Colours and material values stay out of the hash. Two figures that differ only in shirt colour
  // therefore get the same value, and the full comparison in malha_compartilhada keeps them apart.
  return std::hash<std::string_view>{}(bytes(a.positions)) * 31 + std::hash<std::string_view>{}(bytes(a.indices));
}

// Figures of one shape and kit merge into the same arrays: they share one mesh, held once
// with its copy on the GPU while any of them shows it.
std::shared_ptr<eng::ArrayMesh> malha_compartilhada(eng::SurfaceArrays a) {
  // Weak entries let a mesh go with its last user. It is a multimap because different arrays can
  // have the same hash.
  static std::unordered_multimap<size_t, std::weak_ptr<eng::ArrayMesh>> vivas;
  const size_t h = hash_de(a);
  const auto [ini, fim] = vivas.equal_range(h);
  // lock() holds the mesh during the comparison. The mesh returned may be on display in other
  // figures, so a caller must replace its mesh rather than edit this one.
  for (auto it = ini; it != fim; ++it)
    if (auto m = it->second.lock(); m && m->surface_arrays(0) == a) return m;
  // The sweep runs only when nothing matched, and after the loop, since erasing could invalidate
  // the iterators that the loop walks.
  std::erase_if(vivas, [](const auto& e) { return e.second.expired(); });
  auto m = std::make_shared<eng::ArrayMesh>();
  m->add_surface(std::move(a));
  vivas.emplace(h, m);
  return m;
}

// One material draws the whole result, so what differed between the pieces' materials is copied
// into each vertex: the glow switch goes to uv.x, metallic and roughness to uv2.
std::shared_ptr<eng::ArrayMesh> montar_malha(const std::vector<Coletada>& pecas) {
  eng::SurfaceArrays out;
  for (const Coletada& p : pecas) {
    auto mat = material_da_peca(p.no);
    const bool cor_vertice = p.no->get_meta(BonecoVesk::META_COR_VERTICE).truthy();
    const eng::Vec2 uv(mat->emission_enabled ? 1.0f : 0.0f, 0.0f);
    const eng::Vec2 uv2(mat->metallic, mat->roughness);
    // The inverse transpose keeps normals perpendicular under uneven scale. With x doubled, a
    // surface direction (1, -1, 0) becomes (2, -1, 0), and the normal (1, 1, 0) becomes (0.5, 1,
    // 0): their dot product is still 0.
    const glm::mat3 normal_xf = glm::transpose(glm::inverse(p.xf.basis));
    for (size_t s = 0; s < p.no->mesh()->surface_count(); ++s) {
      const eng::SurfaceArrays& a = p.no->mesh()->surface_arrays(s);
      // Taken before this surface's vertices are appended, because its indices count from its own
      // first vertex. After 24 merged vertices, index 3 becomes 27.
      const int32_t base = int32_t(out.positions.size());
      for (size_t i = 0; i < a.positions.size(); ++i) {
        out.positions.push_back(p.xf.xform(a.positions[i]));
        const eng::Vec3 nrm = i < a.normals.size() ? normal_xf * a.normals[i] : eng::Vec3(0, 1, 0);
        // Normalising a zero vector would give NaN, so a degenerate normal points up, as does a
        // missing one.
        out.normals.push_back(glm::length(nrm) > 0.0f ? glm::normalize(nrm) : eng::Vec3(0, 1, 0));
        out.colors.push_back(cor_vertice && i < a.colors.size() ? a.colors[i] : mat->albedo);
        out.uv.push_back(uv);
        out.uv2.push_back(uv2);
      }
      // The merged surface is indexed throughout, so a surface without indices gets consecutive
      // ones: three vertices after the first 24 become 24, 25, 26.
      if (a.indices.empty()) {
        for (size_t i = 0; i < a.positions.size(); ++i) out.indices.push_back(base + int32_t(i));
      } else {
        for (int32_t i : a.indices) out.indices.push_back(base + i);
      }
    }
  }
  return malha_compartilhada(std::move(out));
}

}  // namespace

// Built on the first call and then shared by all figures, so a change to this instance shows on
// each of them. What is particular to a figure belongs in its vertices.
std::shared_ptr<eng::ShaderMaterial> BonecoVesk::material_mescla() {
  static const std::shared_ptr<eng::ShaderMaterial> m = [] {
    auto sh = std::make_shared<eng::Shader>(MESCLA_SHADER);
    sh->unshaded = true;
    sh->blend = eng::Shader::Blend::Opaque;
    sh->cull = eng::Shader::Cull::Back;
    sh->depth_write = true;
    return std::make_shared<eng::ShaderMaterial>(sh);
  }();
  return m;
}

// A single instance is handed to every caller, so it has to be treated as read-only.
std::shared_ptr<eng::StandardMaterial3D> BonecoVesk::material_flash() {
  static const std::shared_ptr<eng::StandardMaterial3D> m = [] {
    auto f = std::make_shared<eng::StandardMaterial3D>();
    f->shading = eng::StandardMaterial3D::Shading::Unshaded;
    f->albedo = eng::Color(1, 1, 1);
    return f;
  }();
  return m;
}

// The list serves both as the parts to merge and as the stop list for coletar, which keeps a pivot
// nested under another from being merged twice. Pivots that were not built are left out.
std::vector<eng::Node3D*> BonecoVesk::_pivos() const {
  std::vector<eng::Node3D*> v;
  for (eng::Node3D* p : {_body_pivot, _head_pivot, _arm_l, _arm_r, _leg_l, _leg_r})
    if (p) v.push_back(p);
  return v;
}

// Needs at least one eye, since it reads the first and divides by the count. The eyes must be
// siblings: their local transforms are all taken as relative to the first one's parent.
void BonecoVesk::_mesclar_olhos() {
  auto* pai = _olhos_pisca.front()->parent_3d();
  eng::Vec3 c(0.0f);
  for (auto* o : _olhos_pisca) c += o->position();
  c /= float(_olhos_pisca.size());
  std::vector<Coletada> pecas;
  // Vertices are stored around the eyes' mean position and the node is placed there. Eyes at x =
  // -0.1 and 0.1 stay where they were, while a scale on the node acts about the point between
  // them.
  const eng::Transform3D recuo(glm::mat3(1.0f), -c);
  for (auto* o : _olhos_pisca) pecas.push_back({o, recuo * o->transform()});
  auto* m = pai->make_child<eng::MeshInstance3D>("OlhosMescla", montar_malha(pecas));
  m->set_position(c);
  m->material_override = material_mescla();
  m->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  m->visibility_range_end = perfil_celular ? OLHOS_DIST_MAX_CELULAR : OLHOS_DIST_MAX;
  m->set_meta(META_MESCLA, true);
  for (auto* o : _olhos_pisca) {
    // Without the mark the pivot's merge would collect the eyes too, and without hiding they would
    // be drawn twice.
    o->set_meta(META_NAO_MESCLAR, true);
    o->hide();
  }
  // The sources must be saved before the next line overwrites the list. A filled _olhos_fonte is
  // also what stops _mesclar_tudo from merging the eyes again.
  _olhos_fonte = _olhos_pisca;
  _olhos_pisca = {m};
  _olhos_mescla = m;
}

void BonecoVesk::_mesclar_parte(eng::Node3D* no, const std::vector<eng::Node3D*>& pivos) {
  eng::MeshInstance3D* existente = nullptr;
  // The merged eyes carry the same mark and can sit under the same node, so the name keeps them
  // from being taken for this part's mesh and overwritten.
  for (const auto& c : no->children())
    if (c->has_meta(META_MESCLA) && c->name() != "OlhosMescla")
      existente = dynamic_cast<eng::MeshInstance3D*>(c.get());
  std::vector<Coletada> pecas;
  coletar(no, eng::Transform3D(), pivos, pecas);
  // When the last piece has gone, the old mesh must go too, or it would keep showing what was
  // taken off.
  if (pecas.empty()) {
    if (existente) _soltar(existente);
    return;
  }
  if (!existente) {
    existente = no->make_child<eng::MeshInstance3D>("Mescla");
    existente->set_meta(META_MESCLA, true);
  }
  existente->set_mesh(montar_malha(pecas));
  existente->material_override = material_mescla();
  // The hidden pieces remain the source data: recolour or replace them, merge again, and the
  // visible mesh follows.
  for (const Coletada& p : pecas) p.no->hide();
  pecas_fonte += int(pecas.size());
  partes_mescladas.push_back(existente);
  // _visual_meshes and _orig_mats are parallel lists, so each mesh added needs its material entry
  // at the same index.
  _visual_meshes.emplace_back(existente);
  _orig_mats.push_back(material_mescla());
}

// Rebuilds the lists from nothing, so it can be repeated after each change of clothes or colour.
void BonecoVesk::_mesclar_tudo() {
  _visual_meshes.clear();
  _orig_mats.clear();
  partes_mescladas.clear();
  pecas_fonte = 0;
  // Must precede the pivots, because it sets the marks that keep the eyes out of their merges.
  if (_olhos_fonte.empty() && !_olhos_pisca.empty()) _mesclar_olhos();
  if (_olhos_mescla) {
    pecas_fonte += int(_olhos_fonte.size());
    _visual_meshes.emplace_back(_olhos_mescla);
    _orig_mats.push_back(material_mescla());
  }
  const std::vector<eng::Node3D*> pivos = _pivos();
  for (eng::Node3D* p : pivos) _mesclar_parte(p, pivos);
  if (_glb_mi) {
    _visual_meshes.emplace_back(_glb_mi);
    _orig_mats.push_back(nullptr);
  }
  if (rig) {
    // The sockets hang under the model's bones, not under the pivots.
    for (eng::Node3D* s : {sock_mao_d, sock_mao_e, sock_cabeca, sock_corpo, sock_costas}) _mesclar_parte(s, {});
    for (eng::MeshInstance3D* m : rig->malhas()) {
      _visual_meshes.emplace_back(m);
      _orig_mats.push_back(nullptr);
    }
    // Any child in the right-hand socket counts as a weapon, so this reads the state after
    // dressing.
    rig->set_armado(sock_mao_d->child_count() > 0);
  }
}
