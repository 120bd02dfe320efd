// Scenery builders of the first table: street furniture, the brazier, statues, wall-mounted
// pieces and the magic-field meshes, with the small shared functions they use.
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "src/models/sombra_contato.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/pecas_cenario.h"

// Builds the meshes of scenery props out of simple boxes, cylinders and spheres. A typical builder
// gathers parts, each with a mesh, a position, a material and sometimes a rotation, and hands the
// list to _montar, which returns one mesh. Heights count up from the floor at y 0, and the faces
// of figures and the oven mouth look towards positive z. Statues share a plinth and two tones,
// with a number choosing the figure on top. Magic fields take another path: coloured parts are
// fused first, then drawn with one material kept in the drawing object's cache.
std::shared_ptr<eng::StandardMaterial3D> PecasCenario::campo_material() {
  // The bracket lookup creates an empty entry on first use and slot refers to it, so the
  // assignment below fills the cache itself; later calls find it set and skip the setup.
  auto& slot = desenho._mat_cache["campo"];
  if (!slot) {
    auto m = std::make_shared<eng::StandardMaterial3D>();
    // A field carries its tones in the vertices, so lighting is off and the white albedo leaves
    // them as they are. A tinted albedo would shift all the fields at once.
    m->shading = eng::StandardMaterial3D::Shading::Unshaded;
    m->vertex_color_use_as_albedo = true;
    m->vertex_color_is_srgb = true;
    m->albedo = eng::Color(1, 1, 1, 1);
    slot = m;
  }
  // The cast is unchecked: whatever is stored under "campo" must really be a StandardMaterial3D.
  return std::static_pointer_cast<eng::StandardMaterial3D>(slot);
}

// One colour and strength for fire, so the brazier, the lit wall torch and the fire wall match and
// are tuned together.
std::shared_ptr<eng::StandardMaterial3D> PecasCenario::_glow_fogo() {
  return desenho._glow_mat({1.0f, 0.65f, 0.18f}, 2.2f);
}

// Takes degrees. A positive angle about z leans an upright part towards negative x, one about x
// leans it towards positive z, and one about y swings positive z towards positive x. The signs in
// the builders rely on this.
glm::mat3 PecasCenario::_inclina(eng::Vec3 eixo, float graus) {
  return glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(graus), eixo));
}

// A six-sided cylinder with a top radius of zero. The base is left open, so something has to hide
// it: the fields put it at y 0, under a disc whose top is at 0.022.
std::shared_ptr<eng::Mesh> PecasCenario::_cone(float r, float h) const {
  auto c = desenho._cyl(0.0f, r, h, 6);
  c->set_rings(0);
  c->set_cap_bottom(false);
  return c;
}

// Works on a copy of surface 0, so the source mesh stays as it was and further surfaces are not
// carried over. The result has no material of its own. Factors must be nonzero because the normals
// are divided by them.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_escalar(const eng::Mesh& m, eng::Vec3 esc) {
  eng::SurfaceArrays a = m.surface_arrays(0);
  for (eng::Vec3& p : a.positions) p *= esc;
  // Normals scale by the inverse, or a squashed sphere would be lit as if still round. With y
  // halved, a normal of (0.71, 0.71, 0) becomes (0.45, 0.89, 0), leaning more upwards as the
  // flatter surface does.
  for (eng::Vec3& n : a.normals) n = glm::normalize(n / esc);
  auto r = std::make_shared<eng::ArrayMesh>();
  r->add_surface(std::move(a));
  return r;
}

namespace {

const eng::Vec3 EIXO_X{1, 0, 0};
const eng::Vec3 EIXO_Z{0, 0, 1};

}  // namespace

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_poste_rua() {
  auto ferro = _cor(0.16f, 0.17f, 0.19f);
  // The heights interlock: the plate ends at 1.88, the lantern fills 1.88 to 2.12 and the roof
  // starts at 2.12. The column runs on to 2.045 so that its end is hidden inside the lantern.
  return _montar({SombraContato::parte(0.36f),
                  _pt(desenho._cyl(0.13f, 0.17f, 0.22f, 8), {0, 0.11f, 0}, ferro),
                  _pt(desenho._cyl(0.04f, 0.06f, 1.85f, 8), {0, 1.12f, 0}, ferro),
                  _pt(desenho._box(0.26f, 0.04f, 0.26f), {0, 1.86f, 0}, ferro),
                  _pt(desenho._box(0.18f, 0.24f, 0.18f), {0, 2.0f, 0},
                      desenho._glow_mat({1.0f, 0.78f, 0.3f}, 2.0f)),
                  _pt(desenho._cyl(0.0f, 0.17f, 0.14f, 4), {0, 2.19f, 0}, ferro)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_poco() {
  auto madeira = _cor(0.4f, 0.26f, 0.13f);
  // The well wall is a solid cylinder ending at 0.52, not a ring. The dark water disc spans 0.51
  // to 0.53, and only that last 0.01 keeps it visible. Four-sided cylinders with no top radius
  // serve as pyramid roofs.
  return _montar(
      {SombraContato::parte(0.6f),
       _pt(desenho._cyl(0.44f, 0.46f, 0.52f, 14), {0, 0.26f, 0}, _cor(0.6f, 0.58f, 0.54f)),
       _pt(desenho._cyl(0.32f, 0.32f, 0.02f, 14), {0, 0.52f, 0}, _cor(0.1f, 0.18f, 0.26f)),
       _pt(desenho._box(0.08f, 1.45f, 0.08f), {-0.4f, 0.95f, 0}, madeira),
       _pt(desenho._box(0.08f, 1.45f, 0.08f), {0.4f, 0.95f, 0}, madeira),
       _pt(desenho._box(0.86f, 0.06f, 0.06f), {0, 1.5f, 0}, madeira),
       _pt(desenho._cyl(0.07f, 0.06f, 0.12f, 8), {0, 1.3f, 0}, madeira),
       _pt(desenho._cyl(0.0f, 0.62f, 0.3f, 4), {0, 1.68f, 0}, _cor(0.52f, 0.22f, 0.14f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_lapide() {
  auto pedra = _cor(0.52f, 0.52f, 0.54f);
  return _montar({SombraContato::parte(0.4f),
                  _pt(desenho._box(0.62f, 0.08f, 0.34f), {0, 0.04f, 0}, _cor(0.44f, 0.43f, 0.42f)),
                  _pt(desenho._box(0.38f, 0.56f, 0.1f), {0, 0.36f, 0}, pedra),
                  _pt(desenho._cyl(0.19f, 0.19f, 0.1f, 10), {0, 0.64f, 0}, pedra)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_altar() {
  // The three blocks touch exactly, at 0.12 and 0.62, so changing one height means moving those
  // above it.
  return _montar({SombraContato::parte(0.66f, 0.9f),
                  _pt(desenho._box(0.92f, 0.12f, 0.84f), {0, 0.06f, 0}, _cor(0.7f, 0.68f, 0.62f)),
                  _pt(desenho._box(0.76f, 0.5f, 0.62f), {0, 0.37f, 0}, _cor(0.82f, 0.8f, 0.74f)),
                  _pt(desenho._box(0.96f, 0.1f, 0.78f), {0, 0.67f, 0}, _cor(0.9f, 0.88f, 0.8f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_espreguicadeira() {
  auto perna = _cor(0.42f, 0.28f, 0.15f), lona = _cor(0.86f, 0.8f, 0.55f);
  std::vector<ParteMalha> p = {SombraContato::parte(0.5f, 0.9f)};
  for (float x : {-0.22f, 0.22f}) {
    p.push_back(_pt(desenho._box(0.08f, 0.22f, 0.08f), {x, 0.11f, 0.34f}, perna));
    p.push_back(_pt(desenho._box(0.08f, 0.3f, 0.08f), {x, 0.15f, -0.14f}, perna));
  }
  // The recline is made of three level slabs in rising steps. They overlap in z, the first two by
  // 0.02 and the last two by 0.07, so no gap shows from above.
  p.push_back(_pt(desenho._box(0.52f, 0.06f, 0.5f), {0, 0.22f, 0.14f}, lona));
  p.push_back(_pt(desenho._box(0.52f, 0.06f, 0.26f), {0, 0.36f, -0.22f}, lona));
  p.push_back(_pt(desenho._box(0.52f, 0.06f, 0.24f), {0, 0.52f, -0.4f}, lona));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_banco() {
  auto madeira = _cor(0.52f, 0.34f, 0.18f);
  std::vector<ParteMalha> p = {SombraContato::parte(0.5f, 0.9f),
                               _pt(desenho._box(0.92f, 0.07f, 0.34f), {0, 0.42f, 0.08f}, madeira),
                               _pt(desenho._box(0.92f, 0.26f, 0.05f), {0, 0.68f, -0.1f}, madeira)};
  for (float x : {-0.38f, 0.38f}) {
    // Legs stop at 0.42, the middle height of the seat board, which hides their top faces.
    p.push_back(
        _pt(desenho._box(0.07f, 0.42f, 0.3f), {x, 0.21f, 0.08f}, _cor(0.38f, 0.25f, 0.13f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cocho() {
  auto madeira = _cor(0.46f, 0.3f, 0.16f);
  std::vector<ParteMalha> p = {SombraContato::parte(0.56f, 0.9f)};
  for (float x : {-0.32f, 0.32f}) {
    p.push_back(_pt(desenho._box(0.1f, 0.12f, 0.3f), {x, 0.06f, 0}, madeira));
  }
  p.push_back(_pt(desenho._box(0.9f, 0.28f, 0.42f), {0, 0.26f, 0}, madeira));
  // The trough is a solid box with its top at 0.40. This plate reaches 0.415, which is what makes
  // the water show.
  p.push_back(_pt(desenho._box(0.76f, 0.02f, 0.28f), {0, 0.405f, 0}, _cor(0.18f, 0.28f, 0.36f)));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_forno() {
  // The dome is a whole sphere centred on the top of the base at 0.34, so its upper half shows.
  // The glow's front is at z 0.455, just ahead of the dark mouth's 0.45; level faces would
  // flicker.
  return _montar(
      {SombraContato::parte(0.6f, 0.9f),
       _pt(desenho._box(0.9f, 0.34f, 0.8f), {0, 0.17f, 0}, _cor(0.5f, 0.28f, 0.2f)),
       _pt(desenho._sphere(0.42f, 12, 6), {0, 0.34f, 0}, _cor(0.62f, 0.34f, 0.24f)),
       _pt(desenho._box(0.34f, 0.24f, 0.1f), {0, 0.44f, 0.4f}, _cor(0.08f, 0.06f, 0.05f)),
       _pt(desenho._box(0.24f, 0.14f, 0.04f), {0, 0.41f, 0.435f},
           desenho._glow_mat({1.0f, 0.45f, 0.1f}, 2.2f)),
       _pt(desenho._cyl(0.08f, 0.1f, 0.5f, 8), {0, 0.8f, -0.22f}, _cor(0.4f, 0.22f, 0.17f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_tinteiro() {
  return _montar(
      {_pt(desenho._cyl(0.03f, 0.03f, 0.67f, 6), {0, 0.335f, 0}, _cor(0.4f, 0.26f, 0.13f)),
       _pt(desenho._cyl(0.06f, 0.07f, 0.08f, 8), {0, 0.71f, 0}, _cor(0.08f, 0.1f, 0.22f)),
       _pt(desenho._cyl(0.005f, 0.012f, 0.22f, 4), {0.03f, 0.85f, 0}, _cor(0.92f, 0.9f, 0.84f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_caixao() {
  auto ouro = _cor(0.72f, 0.6f, 0.3f);
  // Both gold bars lie at the same height and overlap. That goes unseen because they share one
  // material; two different tones would need slightly different heights.
  return _montar({SombraContato::parte(0.5f, 0.8f),
                  _pt(desenho._box(0.46f, 0.26f, 0.92f), {0, 0.13f, 0}, _cor(0.3f, 0.18f, 0.1f)),
                  _pt(desenho._box(0.52f, 0.06f, 0.98f), {0, 0.29f, 0}, _cor(0.4f, 0.25f, 0.14f)),
                  _pt(desenho._box(0.07f, 0.02f, 0.4f), {0, 0.33f, 0}, ouro),
                  _pt(desenho._box(0.26f, 0.02f, 0.07f), {0, 0.33f, -0.16f}, ouro)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cogumelo_grande() {
  auto pinta = _cor(0.86f, 0.88f, 0.52f);
  // The spots are small spheres centred just inside the cap's surface. The first sits 0.39 from
  // the cap's centre against a radius of 0.4, so about half of it stands out. Resizing the cap
  // means moving them.
  return _montar(
      {SombraContato::parte(0.5f),
       _pt(desenho._cyl(0.11f, 0.17f, 0.46f, 8), {0, 0.23f, 0}, _cor(0.82f, 0.78f, 0.6f)),
       _pt(desenho._sphere(0.4f, 12, 6), {0, 0.5f, 0}, _cor(0.52f, 0.66f, 0.24f)),
       _pt(desenho._sphere(0.07f, 6, 4), {0.14f, 0.86f, 0.06f}, pinta),
       _pt(desenho._sphere(0.06f, 6, 4), {-0.15f, 0.82f, -0.08f}, pinta)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cerca_energia() {
  auto ferro = _cor(0.2f, 0.21f, 0.26f);
  auto brilho = desenho._glow_mat({0.45f, 0.7f, 1.0f}, 2.0f);
  std::vector<ParteMalha> p;
  for (float x : {-0.4f, 0.4f}) {
    p.push_back(_pt(desenho._box(0.12f, 0.95f, 0.12f), {x, 0.475f, 0}, ferro));
  }
  for (float x : {-0.4f, 0.4f}) {
    p.push_back(_pt(desenho._sphere(0.09f, 8, 5), {x, 1.0f, 0}, brilho));
  }
  for (float y : {0.72f, 0.4f}) {
    // Bars end at x 0.35 while the posts' inner faces are at 0.34, so each end sinks 0.01 into
    // iron.
    p.push_back(_pt(desenho._box(0.7f, 0.04f, 0.04f), {0, y, 0}, brilho));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_balaustrada_pedra() {
  auto pedra = _cor(0.7f, 0.68f, 0.63f);
  std::vector<ParteMalha> p = {SombraContato::parte(0.4f, 0.9f),
                               _pt(desenho._box(1.0f, 0.12f, 0.24f), {0, 0.06f, 0}, pedra)};
  // A spacing of 0.25 with half of that left at both edges keeps the rhythm unbroken when pieces
  // stand side by side: 0.375 is followed by 0.625.
  for (float x : {-0.375f, -0.125f, 0.125f, 0.375f}) {
    p.push_back(_pt(desenho._cyl(0.05f, 0.05f, 0.38f, 6), {x, 0.31f, 0}, pedra));
  }
  p.push_back(_pt(desenho._box(1.0f, 0.1f, 0.22f), {0, 0.56f, 0}, _cor(0.76f, 0.74f, 0.68f)));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_braseiro() {
  auto ferro = _cor(0.17f, 0.17f, 0.19f);
  // The two rear legs tilt in opposite directions so that their tops lean inwards and their feet
  // spread. The coals reach 0.65, above the bowl's rim at 0.63, and the flame starts right on top
  // of them.
  return _montar(
      {SombraContato::parte(0.42f),
       _pt(desenho._box(0.06f, 0.42f, 0.06f), {-0.2f, 0.21f, -0.12f}, ferro, _inclina(EIXO_Z, -8)),
       _pt(desenho._box(0.06f, 0.42f, 0.06f), {0.2f, 0.21f, -0.12f}, ferro, _inclina(EIXO_Z, 8)),
       _pt(desenho._box(0.06f, 0.42f, 0.06f), {0, 0.21f, 0.22f}, ferro),
       _pt(desenho._cyl(0.36f, 0.24f, 0.22f, 10), {0, 0.52f, 0}, ferro),
       _pt(desenho._cyl(0.3f, 0.3f, 0.03f, 10), {0, 0.635f, 0}, _glow_fogo()),
       _pt(desenho._cyl(0.0f, 0.14f, 0.26f, 6), {0, 0.78f, 0}, _glow_fogo())});
}

// --- Statues ---

void PecasCenario::_par_inclinado(std::vector<ParteMalha>& p, std::shared_ptr<eng::Mesh> m,
                                  eng::Vec3 pos, float graus, std::shared_ptr<eng::Material> mat) {
  // Adds the mesh twice, mirrored in x, with pos.x given as positive. Upright parts lean outwards,
  // as with the goblin's ears at 80 degrees, while flat wide parts such as wings slope down
  // towards their tips.
  p.push_back(_pt(m, {-pos.x, pos.y, pos.z}, mat, _inclina(EIXO_Z, graus)));
  p.push_back(_pt(m, pos, mat, _inclina(EIXO_Z, -graus)));
}

void PecasCenario::_estatua_goblin(std::vector<ParteMalha>& p, const Tons& t) {
  // Legs start at 0.30, the top of the plinth from _malha_estatua. The other figures are built up
  // from that height too.
  for (float x : {-0.1f, 0.1f}) {
    p.push_back(_pt(desenho._cyl(0.07f, 0.07f, 0.3f, 6), {x, 0.45f, 0}, t.figura));
  }
  p.push_back(
      _pt(_escalar(*desenho._sphere(0.22f, 10, 6), {1, 1.15f, 0.9f}), {0, 0.72f, 0.03f}, t.figura));
  p.push_back(_pt(desenho._sphere(0.15f, 8, 5), {0, 1.0f, 0.1f}, t.figura));
  _par_inclinado(p, desenho._cyl(0.0f, 0.07f, 0.2f, 5), {0.2f, 1.04f, 0.1f}, 80, t.figura);
  p.push_back(
      _pt(desenho._box(0.07f, 0.5f, 0.07f), {0.3f, 0.75f, 0.05f}, t.figura, _inclina(EIXO_Z, -12)));
  // The club repeats the arm's tilt of -12 and sits further along nearly the same line,
  // overlapping the arm's end. Changing one angle alone would break the grip.
  p.push_back(_pt(desenho._cyl(0.1f, 0.05f, 0.32f, 6), {0.38f, 1.1f, 0.05f}, t.base,
                  _inclina(EIXO_Z, -12)));
}

void PecasCenario::_estatua_fera_alada(std::vector<ParteMalha>& p, const Tons& t) {
  p.push_back(
      _pt(_escalar(*desenho._sphere(0.26f, 10, 6), {1, 1.1f, 1.2f}), {0, 0.58f, 0}, t.figura));
  p.push_back(_pt(desenho._sphere(0.14f, 8, 5), {0, 0.92f, 0.2f}, t.figura));
  for (float x : {-0.09f, 0.09f}) {
    p.push_back(_pt(desenho._cyl(0.0f, 0.05f, 0.2f, 5), {x, 1.08f, 0.2f}, t.base));
  }
  _par_inclinado(p, desenho._box(0.62f, 0.05f, 0.5f), {0.42f, 0.9f, -0.2f}, 35, t.base);
  for (float x : {-0.2f, 0.2f}) {
    p.push_back(_pt(desenho._box(0.1f, 0.1f, 0.24f), {x, 0.34f, 0.26f}, t.figura));
  }
  // At -75 about x the tip points backwards and slightly up.
  p.push_back(
      _pt(desenho._cyl(0.0f, 0.07f, 0.5f, 5), {0, 0.4f, -0.42f}, t.base, _inclina(EIXO_X, -75)));
}

void PecasCenario::_estatua_serpente(std::vector<ParteMalha>& p, const Tons& t) {
  p.push_back(_pt(desenho._torus(0.1f, 0.32f, 12, 6), {0, 0.4f, 0}, t.figura));
  for (int k = 0; k < 3; ++k) {
    // k - 1 runs over -1, 0 and 1, giving a left, middle and right neck. The outer ones lean
    // outwards by 22 degrees, which lowers their ends, and baixa drops their heads by 0.05 to
    // follow.
    const float dx = 0.2f * float(k - 1), baixa = 0.05f * float(std::abs(k - 1));
    p.push_back(_pt(desenho._cyl(0.06f, 0.09f, 0.7f, 6), {dx, 0.78f, 0}, t.figura,
                    _inclina(EIXO_Z, -22.0f * float(k - 1))));
    // The factor 1.9 carries the head out to where the leaning neck ends: the neck's end is near x
    // 0.33 and the head, at 0.38 with radius 0.1, covers it. It belongs with the 22 degrees above.
    p.push_back(_pt(desenho._sphere(0.1f, 8, 5), {1.9f * dx, 1.16f - baixa, 0.04f}, t.figura));
    p.push_back(_pt(desenho._box(0.07f, 0.06f, 0.14f), {1.9f * dx, 1.14f - baixa, 0.16f}, t.base));
  }
}

void PecasCenario::_estatua_dragao(std::vector<ParteMalha>& p, const Tons& t) {
  p.push_back(_pt(_escalar(*desenho._sphere(0.3f, 10, 6), {0.95f, 0.9f, 1.45f}), {0, 0.52f, -0.05f},
                  t.figura));
  // Tilted forwards by 30 degrees, the neck ends near y 1.02 and z 0.43, inside the head box added
  // next.
  p.push_back(
      _pt(desenho._cyl(0.08f, 0.13f, 0.5f, 6), {0, 0.8f, 0.3f}, t.figura, _inclina(EIXO_X, 30)));
  p.push_back(_pt(desenho._box(0.2f, 0.16f, 0.3f), {0, 1.08f, 0.5f}, t.figura));
  for (float x : {-0.07f, 0.07f}) {
    p.push_back(_pt(desenho._cyl(0.0f, 0.04f, 0.16f, 5), {x, 1.22f, 0.42f}, t.base));
  }
  _par_inclinado(p, desenho._box(0.7f, 0.04f, 0.5f), {0.42f, 0.88f, -0.05f}, 28, t.base);
  p.push_back(
      _pt(desenho._cyl(0.0f, 0.11f, 0.6f, 5), {0, 0.42f, -0.6f}, t.figura, _inclina(EIXO_X, -80)));
}

void PecasCenario::_estatua_cacadora(std::vector<ParteMalha>& p, const Tons& t) {
  p.push_back(_pt(desenho._cyl(0.1f, 0.27f, 0.8f, 10), {0, 0.7f, 0}, t.figura));
  p.push_back(_pt(desenho._box(0.3f, 0.32f, 0.18f), {0, 1.26f, 0}, t.figura));
  p.push_back(_pt(desenho._sphere(0.12f, 8, 5), {0, 1.55f, 0}, t.figura));
  p.push_back(
      _pt(desenho._cyl(0.04f, 0.02f, 0.36f, 5), {0, 1.46f, -0.17f}, t.base, _inclina(EIXO_X, -20)));
  // The tilt puts the shoulder end behind and the hand end in front, near z 0.26, close to the bow
  // at z 0.3.
  p.push_back(
      _pt(desenho._box(0.07f, 0.5f, 0.08f), {0.22f, 1.12f, 0.1f}, t.figura, _inclina(EIXO_X, -40)));
  p.push_back(_pt(desenho._box(0.035f, 0.95f, 0.035f), {0.28f, 1.1f, 0.3f}, t.base));
  // This limb and the next form the bow with the upright rod as its string. They meet near x 0.45
  // at mid height, and their far ends come back to about x 0.27, by the ends of the rod at 0.28.
  p.push_back(
      _pt(desenho._box(0.035f, 0.5f, 0.035f), {0.36f, 1.32f, 0.3f}, t.base, _inclina(EIXO_Z, 22)));
  p.push_back(
      _pt(desenho._box(0.035f, 0.5f, 0.035f), {0.36f, 0.88f, 0.3f}, t.base, _inclina(EIXO_Z, -22)));
}

void PecasCenario::_estatua_em_pe(std::vector<ParteMalha>& p, const Tons& t, bool coroa) {
  p.push_back(_pt(desenho._cyl(0.2f, 0.27f, 0.86f, 10), {0, 0.73f, 0}, t.figura));
  p.push_back(_pt(desenho._box(0.5f, 0.14f, 0.26f), {0, 1.2f, 0}, t.figura));
  p.push_back(_pt(desenho._sphere(0.14f, 8, 5), {0, 1.42f, 0}, t.figura));
  p.push_back(
      _pt(desenho._box(0.1f, 0.55f, 0.12f), {-0.3f, 0.95f, 0}, t.figura, _inclina(EIXO_Z, -8)));
  p.push_back(
      _pt(desenho._box(0.1f, 0.55f, 0.12f), {0.3f, 0.95f, 0.06f}, t.figura, _inclina(EIXO_Z, 8)));
  p.push_back(_pt(desenho._box(0.06f, 0.8f, 0.03f), {0.34f, 1.1f, 0.16f}, t.base));
  // Everything above is common to both standing figures; the crown is the sole difference in
  // shape.
  if (!coroa) return;
  for (float x : {-0.07f, 0.0f, 0.07f}) {
    // The spikes start at 1.54, sunk into the head, whose top is at 1.56. At x 0.07 the head's
    // surface is only about 1.541 high, so raising the spikes would leave the outer ones floating.
    p.push_back(_pt(desenho._cyl(0.0f, 0.04f, 0.16f, 4), {x, 1.62f, 0}, t.base));
  }
}

// Form 5 alone is dark and crowned. A number without an entry in the table, 5 included, gets the
// standing figure, so an unknown form such as 9 yields a plain light one.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_estatua(int forma) {
  const bool escura = forma == 5;
  const Tons t{escura ? _cor(0.15f, 0.14f, 0.19f) : _cor(0.64f, 0.63f, 0.59f),
               escura ? _cor(0.1f, 0.09f, 0.13f) : _cor(0.52f, 0.51f, 0.48f)};
  std::vector<ParteMalha> p = {SombraContato::parte(0.56f),
                               _pt(desenho._box(0.8f, 0.26f, 0.8f), {0, 0.13f, 0}, t.base),
                               _pt(desenho._box(0.68f, 0.04f, 0.68f), {0, 0.28f, 0}, t.figura)};
  using Figura = void (PecasCenario::*)(std::vector<ParteMalha>&, const Tons&);
  // Built once, on the first call. Entries must share one signature, which is why _estatua_em_pe,
  // with its extra flag, is reached through the fallback instead.
  static const std::unordered_map<int, Figura> FIGURAS = {
      {1, &PecasCenario::_estatua_goblin},   {2, &PecasCenario::_estatua_fera_alada},
      {3, &PecasCenario::_estatua_serpente}, {4, &PecasCenario::_estatua_dragao},
      {6, &PecasCenario::_estatua_cacadora},
  };
  if (auto it = FIGURAS.find(forma); it != FIGURAS.end()) {
    (this->*(it->second))(p, t);
  } else {
    _estatua_em_pe(p, t, escura);
  }
  return desenho._paredear(_montar(p), true);
}

// --- Wall-mounted pieces ---

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_parede_montada(const std::string& tipo,
                                                                    const std::string& modo) {
  // The back plane of the piece. Offsets are added towards positive z in both cases, so the
  // default hangs it inside its own tile, while a mode starting with "fora" puts it at the
  // opposite edge, reaching out beyond it.
  const float zb = modo.starts_with("fora") ? 0.48f : -0.48f;
  auto madeira = _cor(0.36f, 0.23f, 0.12f);
  std::vector<ParteMalha> p;
  if (tipo == "tocha_parede") {
    auto ferro = _cor(0.2f, 0.2f, 0.23f);
    p = {_pt(desenho._box(0.22f, 0.34f, 0.03f), {0, 1.35f, zb + 0.015f}, ferro),
         _pt(desenho._box(0.05f, 0.05f, 0.26f), {0, 1.22f, zb + 0.15f}, ferro),
         _pt(desenho._cyl(0.08f, 0.05f, 0.12f, 8), {0, 1.24f, zb + 0.28f}, ferro),
         _pt(desenho._cyl(0.035f, 0.035f, 0.34f, 6), {0, 1.42f, zb + 0.28f},
             _cor(0.34f, 0.22f, 0.12f))};
    // Prefix and suffix are tested separately, so "fora_luz" is both outside and lit. Without the
    // suffix the torch stays, only without a flame.
    if (modo.ends_with("_luz")) {
      p.push_back(_pt(desenho._sphere(0.1f, 8, 5), {0, 1.66f, zb + 0.28f}, _glow_fogo()));
    }
  } else if (tipo == "estandarte") {
    auto ouro = _cor(0.82f, 0.66f, 0.22f);
    // Emblem and hem end at zb + 0.05, ahead of the cloth's front at zb + 0.04, or the cloth would
    // cover them.
    p = {_pt(desenho._box(0.58f, 0.04f, 0.04f), {0, 1.96f, zb + 0.03f}, madeira),
         _pt(desenho._box(0.44f, 0.95f, 0.02f), {0, 1.46f, zb + 0.03f}, _cor(0.62f, 0.12f, 0.12f)),
         _pt(desenho._box(0.14f, 0.14f, 0.03f), {0, 1.66f, zb + 0.035f}, ouro),
         _pt(desenho._box(0.44f, 0.04f, 0.03f), {0, 1.0f, zb + 0.035f}, ouro)};
  } else if (tipo == "tapecaria") {
    const eng::Vec3 centro{0, 1.36f, zb + 0.02f};
    // The three layers share a centre. Each one is smaller but thicker than the last, with fronts
    // at zb + 0.03, 0.033 and 0.035, so the outer ones remain visible as frames.
    p = {_pt(desenho._box(0.8f, 0.04f, 0.05f), {0, 1.9f, zb + 0.03f}, madeira),
         _pt(desenho._box(0.74f, 0.98f, 0.02f), centro, _cor(0.45f, 0.12f, 0.14f)),
         _pt(desenho._box(0.62f, 0.86f, 0.026f), centro, _cor(0.78f, 0.7f, 0.52f)),
         _pt(desenho._box(0.3f, 0.52f, 0.03f), centro, _cor(0.2f, 0.3f, 0.5f))};
  } else if (tipo == "contraforte") {
    // Each offset is half the block's depth, which keeps all three backs flush at zb while the
    // fronts step back with height.
    p = {_pt(desenho._box(0.72f, 0.6f, 0.52f), {0, 0.3f, zb + 0.26f}, _cor(0.55f, 0.54f, 0.52f)),
         _pt(desenho._box(0.58f, 0.7f, 0.38f), {0, 0.95f, zb + 0.19f}, _cor(0.62f, 0.61f, 0.58f)),
         _pt(desenho._box(0.44f, 0.7f, 0.24f), {0, 1.65f, zb + 0.12f}, _cor(0.55f, 0.54f, 0.52f))};
  } else {
    // Any other type, a misspelt one included, ends up here, and neither zb nor modo affects it.
    _caixa_pequena(p, {0.2f, 0.2f, 0.23f});
  }
  return _montar(p);
}

// --- Magic fields ---

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_campo(const std::string& tipo) {
  // r and h are radius and height, x and z the place on the floor, and tom an index into the tones
  // passed along with the list.
  struct Cone {
    float r, h, x, z;
    int tom;
  };
  // Shared by the field kinds, each giving it its own colour. Placed at 0.012 it spans 0.002 to
  // 0.022, clear of the floor plane.
  auto disco = desenho._cyl(0.42f, 0.42f, 0.02f, 10);
  disco->set_rings(0);
  std::vector<ParteColorida> p;
  auto cones = [&](const std::vector<Cone>& lista, const std::vector<eng::Color>& tons, float k) {
    for (const Cone& c : lista) {
      // k stretches the height alone, and half the stretched height as centre keeps the base at y
      // 0: 0.62 at 1.4 gives 0.868, centred at 0.434. The tone index is not checked, so the list
      // needs enough tones.
      p.push_back({_cone(c.r, c.h * k), tons[size_t(c.tom)], {c.x, c.h * k / 2, c.z}});
    }
  };
  if (tipo == "campo_brasas") {
    p.push_back({disco, {0.22f, 0.07f, 0.03f}, {0, 0.012f, 0}});
    cones({{0.1f, 0.16f, 0.08f, 0.05f, 0},
           {0.08f, 0.12f, -0.12f, -0.04f, 1},
           {0.07f, 0.1f, 0.0f, -0.15f, 2}},
          {{1.0f, 0.4f, 0.08f}, {0.95f, 0.25f, 0.05f}, {1.0f, 0.65f, 0.15f}}, 1.0f);
  } else if (tipo == "campo_veneno") {
    p.push_back({disco, {0.1f, 0.28f, 0.06f}, {0, 0.012f, 0}});
    p.push_back(
        {desenho._sphere(0.3f, 10, 5), {0.22f, 0.55f, 0.12f}, {0, 0.05f, 0}, {1, 0.28f, 1}});
    p.push_back({desenho._sphere(0.1f, 8, 4), {0.45f, 0.95f, 0.25f}, {0.14f, 0.12f, 0.06f}});
    p.push_back({desenho._sphere(0.08f, 8, 4), {0.55f, 1.0f, 0.35f}, {-0.12f, 0.1f, -0.1f}});
    p.push_back({desenho._sphere(0.06f, 6, 4), {0.4f, 0.9f, 0.22f}, {-0.05f, 0.16f, 0.16f}});
    p.push_back({desenho._sphere(0.05f, 6, 4), {0.62f, 1.0f, 0.45f}, {0.05f, 0.24f, -0.04f}});
  } else if (tipo == "campo_energia") {
    p.push_back({disco, {0.1f, 0.12f, 0.38f}, {0, 0.012f, 0}});
    cones({{0.05f, 0.62f, 0.12f, 0.06f, 0},
           {0.04f, 0.5f, -0.13f, 0.1f, 1},
           {0.05f, 0.56f, -0.04f, -0.15f, 2},
           {0.04f, 0.44f, 0.16f, -0.12f, 3}},
          {{0.62f, 0.75f, 1.0f}, {0.85f, 0.92f, 1.0f}, {0.55f, 0.62f, 1.0f}, {0.8f, 0.85f, 1.0f}},
          1.0f);
    p.push_back({desenho._sphere(0.1f, 8, 4), {0.9f, 0.95f, 1.0f}, {0, 0.3f, 0}});
  } else {
    const bool searing = tipo == "campo_searing";
    // Fire is the fallback for unlisted types, at full height. The medium kind differs just in
    // this factor, while the searing one also changes palette.
    const float k = searing ? 1.4f : tipo == "campo_fogo_medio" ? 0.72f : 1.0f;
    const std::vector<eng::Color> tons =
        searing ? std::vector<eng::Color>{{0.95f, 0.12f, 0.05f},
                                          {1.0f, 0.75f, 0.3f},
                                          {1.0f, 0.98f, 0.85f}}
                : std::vector<eng::Color>{
                      {1.0f, 0.42f, 0.06f}, {1.0f, 0.62f, 0.12f}, {1.0f, 0.9f, 0.35f}};
    p.push_back({disco, {0.3f, 0.08f, 0.03f}, {0, 0.012f, 0}});
    cones({{0.2f, 0.62f, 0.0f, 0.0f, 0},
           {0.15f, 0.46f, 0.17f, 0.09f, 1},
           {0.14f, 0.4f, -0.15f, -0.08f, 0},
           {0.12f, 0.34f, -0.05f, 0.17f, 1},
           {0.08f, 0.3f, 0.08f, -0.16f, 2},
           {0.07f, 0.26f, 0.1f, 0.2f, 2}},
          tons, k);
  }
  ParteMalha campo;
  // The fused mesh holds the tones as vertex colours, so it needs campo_material, which reads
  // them; an ordinary flat material would lose them.
  campo.m = desenho._malha_colorida(p);
  campo.mat = campo_material();
  return _montar({campo});
}
