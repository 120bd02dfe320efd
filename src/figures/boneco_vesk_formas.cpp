// Procedural bodies: the primitive builders and one builder per shape.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "src/figures/boneco_vesk.h"

namespace {

// Primitives are never changed once made, so pieces of the same size share one.
template <typename M, typename... A>
std::shared_ptr<eng::Mesh> primitiva(const std::string& chave, A... args) {
  // Each combination of mesh type and argument types has its own cache, which keeps its meshes
  // until the program ends. A shared mesh must not be edited for one piece, so the builders below
  // scale the node instead.
  static std::map<std::string, std::shared_ptr<eng::Mesh>> cache;
  auto& m = cache[chave];
  if (!m) m = std::make_shared<M>(args...);
  return m;
}

}  // namespace

eng::Color BonecoVesk::cor_cabelo(std::string_view nome) {
  // The colour depends on the name alone, so the same name gets the same hair each time: an even
  // hash gives the brown, an odd one the blond.
  return eng::string_hash(nome) % 2 == 0 ? eng::Color(0.26f, 0.16f, 0.09f)
                                         : eng::Color(0.75f, 0.58f, 0.24f);
}

bool BonecoVesk::eh_biped(std::string_view forma) {
  return forma == "humanoid" || forma == "brute" || forma == "horned" || forma == "skeleton";
}

BonecoVesk::Proporcao BonecoVesk::proporcao_biped(std::string_view forma) {
  // The keys are views onto string literals, which live as long as the program, so the static
  // table cannot be left with dangling keys.
  static const std::map<std::string_view, Proporcao> t = {
      {"brute", {1.24f, 1.04f}}, {"horned", {1.32f, 1.12f}}, {"skeleton", {0.72f, 0.96f}}};
  auto it = t.find(forma);
  return it == t.end() ? Proporcao{1.0f, 1.0f} : it->second;
}

BonecoVesk::Sombra BonecoVesk::sombra_da_forma(std::string_view forma) {
  static const std::map<std::string_view, Sombra> t = {
      {"humanoid", {0.42f, 1.0f, 1.0f}},  {"brute", {0.52f, 1.0f, 1.0f}},
      {"horned", {0.58f, 1.0f, 1.0f}},    {"skeleton", {0.36f, 1.0f, 1.0f}},
      {"rodent", {0.24f, 1.7f, 1.0f}},    {"spider", {0.46f, 1.0f, 1.0f}},
      {"insect", {0.26f, 1.0f, 0.55f}},   {"quadruped", {0.34f, 2.1f, 1.0f}},
      {"woolly", {0.34f, 2.1f, 1.0f}},    {"antlered", {0.34f, 2.1f, 1.0f}},
      {"serpent", {0.24f, 3.0f, 1.0f}},   {"worm", {0.24f, 3.0f, 1.0f}}};
  auto it = t.find(forma);
  // A shape that is not in the table gets a round shadow of radius 0.38 rather than an error.
  return it == t.end() ? Sombra{0.38f, 1.0f, 1.0f} : it->second;
}

std::shared_ptr<eng::StandardMaterial3D> BonecoVesk::_make_mat(eng::Color c, bool glow,
                                                               float metallic, float roughness) {
  // Each call makes a new material, so pieces that share a mesh can still be coloured or changed
  // one by one.
  auto m = std::make_shared<eng::StandardMaterial3D>();
  m->albedo = c;
  m->metallic = metallic;
  m->roughness = roughness;
  m->specular = 0.5f;
  m->rim_enabled = true;
  m->rim = 0.28f;
  m->rim_tint = 0.45f;
  if (glow) {
    m->emission_enabled = true;
    m->emission = c;
    m->emission_energy = 2.0f;
  }
  return m;
}

eng::MeshInstance3D* BonecoVesk::_peca(eng::Node3D* parent, std::shared_ptr<eng::Mesh> mesh,
                                       eng::Vec3 pos, eng::Vec3 rot,
                                       std::shared_ptr<eng::StandardMaterial3D> mat) {
  auto* n = parent->make_child<eng::MeshInstance3D>("Peca", std::move(mesh));
  n->set_position(pos);
  n->set_rotation(rot);
  n->material_override = mat;
  // Both lists must grow together, because _tick_flash() puts materials back by index. A piece
  // added to one list alone would shift all the pieces after it.
  _visual_meshes.emplace_back(n);
  _orig_mats.push_back(mat);
  return n;
}

eng::MeshInstance3D* BonecoVesk::_add_box(eng::Node3D* parent, eng::Vec3 size, eng::Vec3 pos,
                                          eng::Color c, eng::Vec3 rot, bool glow, float metallic,
                                          float roughness) {
  // The key is built from the sizes, with a letter for the kind of primitive. %g keeps six
  // significant digits, so sizes that differ beyond that share one mesh.
  auto m = primitiva<eng::BoxMesh>(eng::format("b%g:%g:%g", size.x, size.y, size.z), size);
  return _peca(parent, m, pos, rot, _make_mat(c, glow, metallic, roughness));
}

eng::MeshInstance3D* BonecoVesk::_add_cyl(eng::Node3D* parent, float top_r, float bottom_r,
                                          float h, eng::Vec3 pos, eng::Color c, eng::Vec3 rot,
                                          bool glow, float metallic, float roughness) {
  // The last two mesh arguments are the same for all cylinders made here, so the key leaves them
  // out. If they ever varied, they would have to go into the key.
  auto m = primitiva<eng::CylinderMesh>(eng::format("c%g:%g:%g", top_r, bottom_r, h), top_r,
                                        bottom_r, h, 14, 1);
  return _peca(parent, m, pos, rot, _make_mat(c, glow, metallic, roughness));
}

eng::MeshInstance3D* BonecoVesk::_add_sphere(eng::Node3D* parent, float r, eng::Vec3 pos,
                                             eng::Color c, bool glow, float metallic,
                                             float roughness) {
  auto m = primitiva<eng::SphereMesh>(eng::format("s%g", r), r, 14, 7);
  return _peca(parent, m, pos, eng::Vec3(0.0f), _make_mat(c, glow, metallic, roughness));
}

eng::MeshInstance3D* BonecoVesk::_add_capsule(eng::Node3D* parent, float r, float h,
                                              eng::Vec3 pos, eng::Color c, eng::Vec3 rot,
                                              bool glow, float metallic, float roughness) {
  // The height is kept just above the diameter, so r = 0.1 with h = 0.1 becomes 0.202. The key
  // uses the corrected height, so requests that end up equal share a mesh.
  const float altura = std::max(h, 2.02f * r);
  auto m = primitiva<eng::CapsuleMesh>(eng::format("k%g:%g", r, altura), r, altura, 14, 6);
  return _peca(parent, m, pos, rot, _make_mat(c, glow, metallic, roughness));
}

eng::MeshInstance3D* BonecoVesk::_add_primitiva(eng::Node3D* parent, Primitiva p, eng::Vec3 abc,
                                                eng::Vec3 pos, eng::Color c, eng::Vec3 rot, bool glow,
                                                float metallic, float roughness) {
  // A negative roughness asks for the default of the chosen primitive; zero is a real value and is
  // passed on.
  auto g = [&](float def) { return roughness < 0.0f ? def : roughness; };
  switch (p) {
    case Primitiva::Box: return _add_box(parent, abc, pos, c, rot, glow, metallic, g(0.62f));
    case Primitiva::Cyl: return _add_cyl(parent, abc.x, abc.y, abc.z, pos, c, rot, glow, metallic, g(0.55f));
    // A sphere reads the first size alone and ignores the rotation. The capsule below takes its
    // radius from x and its height from z, and y is unused.
    case Primitiva::Sphere: return _add_sphere(parent, abc.x, pos, c, glow, metallic, g(0.52f));
    case Primitiva::Capsule: return _add_capsule(parent, abc.x, abc.z, pos, c, rot, glow, metallic, g(0.55f));
  }
  return nullptr;
}

eng::MeshInstance3D* BonecoVesk::_add_glb_peca(eng::Node3D* parent, std::shared_ptr<eng::Mesh> mesh,
                                               eng::Vec3 pos, eng::Vec3 rot, float metallic,
                                               float roughness) {
  // White leaves the colours stored in the mesh vertices unchanged, since the albedo is multiplied
  // with them.
  auto mat = _make_mat(eng::Color(1, 1, 1), false, metallic, roughness);
  mat->vertex_color_use_as_albedo = true;
  mat->vertex_color_is_srgb = true;
  auto* n = _peca(parent, std::move(mesh), pos, rot, mat);
  n->set_meta(META_COR_VERTICE, true);
  return n;
}

float BonecoVesk::_build_rodent() {
  _body_pivot->set_position({0, 0.18f, 0});
  // Capsules stand upright along Y, so a turn of 1.57, about a quarter circle, lays the body along
  // Z, the direction the creature faces. The scale is applied to the node because the mesh is
  // shared.
  _add_capsule(_body_pivot, 0.13f, 0.46f, {0, 0, 0}, main_color, {1.57f, 0, 0})->set_scale({1, 1, 0.85f});
  _add_sphere(_head_pivot, 0.12f, {0, 0.04f, 0.26f}, main_color)->set_scale({0.95f, 0.88f, 1.25f});
  for (float k : {-1.0f, 1.0f})
    _add_sphere(_head_pivot, 0.06f, {0.08f * k, 0.13f, 0.22f}, accent_color)->set_scale({1, 1, 0.4f});
  // _tick_vida() rescales each eye in this list when blinking, so entries from an earlier body
  // must go before the new eyes are added.
  _olhos_pisca.clear();
  for (float k : {-1.0f, 1.0f})
    _olhos_pisca.push_back(_add_sphere(_head_pivot, 0.022f, {0.05f * k, 0.06f, 0.37f}, {0.08f, 0.04f, 0.04f}));
  _add_capsule(_body_pivot, 0.025f, 0.34f, {0, 0.02f, -0.34f}, accent_color, {1.45f, 0, 0});
  return 0.85f;
}

float BonecoVesk::_build_spider() {
  _body_pivot->set_position({0, 0.22f, 0});
  _add_sphere(_body_pivot, 0.22f, {0, 0.05f, -0.14f}, main_color);
  _add_sphere(_body_pivot, 0.14f, {0, 0.02f, 0.14f}, accent_color);
  // Four legs per side sit at z = -0.15, -0.04, 0.07 and 0.18. The sign k mirrors both the
  // position and the tilt, so the two sides match.
  for (float k : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i)
      _add_capsule(_body_pivot, 0.03f, 0.32f, {0.24f * k, -0.04f, -0.15f + 0.11f * float(i)},
                   main_color.darken(0.25f), {0, 0, -1.12f * k});
  return 0.9f;
}

float BonecoVesk::_build_insect() {
  _body_pivot->set_position({0, 0.45f, 0});
  _add_capsule(_body_pivot, 0.12f, 0.44f, {0, 0, 0}, main_color, {1.57f, 0, 0});
  _add_sphere(_body_pivot, 0.13f, {0, 0.02f, -0.1f}, accent_color);
  for (float k : {-1.0f, 1.0f})
    _add_capsule(_body_pivot, 0.06f, 0.28f, {0.19f * k, 0.14f, 0}, {0.85f, 0.94f, 1.0f}, {0, 0, 1.25f * k})
        ->set_scale({1, 1, 0.35f});
  return 1.1f;
}

float BonecoVesk::_build_quadruped() {
  // The heights of the body and the front legs are fractions of H, so changing it moves them
  // together. The head pieces and the height of the hind legs are fixed numbers and would need
  // adjusting by hand.
  constexpr float H = 0.56f;
  _body_pivot->set_position({0, 0.55f * H, 0});
  _add_capsule(_body_pivot, 0.2f, 0.72f, {0, 0.08f, 0}, main_color, {1.57f, 0, 0})->set_scale({0.95f, 1, 0.9f});
  _add_sphere(_head_pivot, 0.16f, {0, 0.24f, 0.44f}, main_color);
  _add_capsule(_head_pivot, 0.075f, 0.2f, {0, 0.18f, 0.58f}, accent_color, {1.57f, 0, 0});
  for (float k : {-1.0f, 1.0f})
    _add_sphere(_head_pivot, 0.055f, {0.11f * k, 0.37f, 0.4f}, main_color.darken(0.1f));
  if (shape == "antlered")
    for (float k : {-1.0f, 1.0f})
      _add_capsule(_head_pivot, 0.024f, 0.28f, {0.12f * k, 0.46f, 0.42f}, {0.55f, 0.38f, 0.22f}, {0, 0, 0.25f * k});
  _leg_l->set_position({-0.14f, 0.45f * H, 0.22f});
  _leg_r->set_position({0.14f, 0.45f * H, 0.22f});
  // Each front leg hangs below its pivot, so the pitch set by the walk cycle swings it from the
  // top like a hip.
  for (eng::Node3D* perna : {_leg_l, _leg_r})
    _add_capsule(perna, 0.058f, 0.52f * H, {0, -0.25f * H, 0}, accent_color);
  // The hind legs hang from the body pivot and not from a leg pivot, so the walk cycle does not
  // swing them; they follow the tilt and scale of the body.
  for (float k : {-1.0f, 1.0f})
    _add_capsule(_body_pivot, 0.058f, 0.52f * H, {0.14f * k, -0.22f, -0.24f}, accent_color);
  return 1.25f;
}

float BonecoVesk::_build_worm() {
  _body_pivot->set_position({0, 0.18f, 0});
  // The radii run 0.19, 0.17, 0.15 and 0.13 from front to back, with centres 0.2 apart. Neighbours
  // overlap, so the body looks unbroken, and the two colours alternate.
  for (int i = 0; i < 4; ++i)
    _add_sphere(_body_pivot, 0.19f - 0.02f * float(i), {0, 0, 0.24f - 0.2f * float(i)},
                i % 2 == 0 ? main_color : accent_color);
  return 0.85f;
}

float BonecoVesk::_build_blob() {
  // The pivot is 0.06 lower than the radius of the large sphere, so the underside dips below the
  // origin and the body seems to rest its weight on the ground.
  _body_pivot->set_position({0, 0.26f, 0});
  _add_sphere(_body_pivot, 0.32f, {0, 0, 0}, main_color);
  // The small sphere is centred about 0.22 from the middle and reaches 0.40, so it bulges about
  // 0.08 out of the large one instead of being hidden inside.
  _add_sphere(_body_pivot, 0.18f, {0.12f, 0.12f, 0.14f}, accent_color);
  return 1.0f;
}
