// Scenery builders of the second table: village life, mines, shores and monster lairs. Three
// kinds span several tiles; each tile draws its own share so the parts meet at the edges.
#include <algorithm>
#include <cmath>

#include "src/models/sombra_contato.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/pecas_cenario.h"

namespace {

// Builds scenery meshes from lists of simple parts placed around the centre of a tile, with the
// floor at y 0. Props wider than a tile take an index saying which share to draw, and place their
// true centre on a tile edge or corner so that neighbouring shares line up. Railings and palisades
// take a four-bit mask and grow towards the sides it names. Two helpers make what plain parts
// cannot: a disc sector with its own normals, and a thin strip laid between two floor points. The
// builders keep no state between calls.
const eng::Vec3 EIXO_X{1, 0, 0};
const eng::Vec3 EIXO_Y{0, 1, 0};
const eng::Vec3 EIXO_Z{0, 0, 1};

// Neighbour directions of a mask, bit 0 north to bit 3 west, as (x, z) in the tile frame.
constexpr std::array<eng::Vec2, 4> LADOS = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The boulder's contact shadow: wide enough to ground the stones, narrow enough that the whole
// mesh stays within 1.3 across in x.
constexpr float SOMBRA_PEDREGULHO = 0.6f;

}  // namespace

// Makes a slice of a disc standing on y 0: a fan on top at h and the curved outer wall. It has no
// underside and no flat cut faces, so the cuts must meet a neighbouring slice. Angles are in
// radians from positive x towards positive z, and segs must be at least 1.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_setor_disco(float cx, float cz, float r, float h,
                                                           float a0, float a1, int segs) {
  eng::SurfaceArrays a;
  auto vertice = [&](eng::Vec3 p, eng::Vec3 n) {
    a.positions.push_back(p);
    a.normals.push_back(n);
    return int32_t(a.positions.size() - 1);
  };
  auto tri = [&](int32_t i, int32_t j, int32_t k) {
    // Each triangle goes in with both windings, so it shows from either side and callers need not
    // care about orientation.
    a.indices.insert(a.indices.end(), {i, j, k, i, k, j});
  };
  const eng::Vec3 cima(0, 1, 0);
  const int32_t centro = vertice({cx, h, cz}, cima);
  // Rim points are stored twice at height h, once with an upward normal and once facing outwards.
  // Shared vertices would blend the light across the edge and make it look rounded.
  std::vector<int32_t> topo, alto, baixo;
  // One more point than segments, since both ends are needed: 6 segments give 7 points per row, 22
  // vertices with the centre.
  for (int k = 0; k <= segs; ++k) {
    const float ang = a0 + (a1 - a0) * float(k) / float(segs);
    const float c = std::cos(ang), s = std::sin(ang);
    topo.push_back(vertice({cx + r * c, h, cz + r * s}, cima));
    alto.push_back(vertice({cx + r * c, h, cz + r * s}, {c, 0, s}));
    baixo.push_back(vertice({cx + r * c, 0, cz + r * s}, {c, 0, s}));
  }
  for (int k = 0; k < segs; ++k) {
    tri(centro, topo[size_t(k)], topo[size_t(k + 1)]);
    tri(alto[size_t(k)], baixo[size_t(k)], baixo[size_t(k + 1)]);
    tri(alto[size_t(k)], baixo[size_t(k + 1)], alto[size_t(k + 1)]);
  }
  auto m = std::make_shared<eng::ArrayMesh>();
  m->add_surface(std::move(a));
  return m;
}

ParteMalha PecasCenario::_fio(eng::Vec2 a, eng::Vec2 b, float y, float larg,
                              std::shared_ptr<eng::Material> mat) const {
  // Both points are floor positions, so the second component of the Vec2 is z.
  const eng::Vec2 d = b - a, meio = (a + b) * 0.5f;
  // The box is long in z, so the angle is measured from z towards x, hence atan2 with x first.
  // From (0, 0) to (1, 0) this gives 90 degrees, which turns the box along x.
  return _pt(desenho._box(larg, 0.012f, glm::length(d)), {meio.x, y, meio.y}, std::move(mat),
             _inclina(EIXO_Y, glm::degrees(std::atan2(d.x, d.y))));
}

// Half 0 is the head, with its board at negative z; any other value is the foot, with its board at
// positive z. The foot tile must therefore lie on the positive z side of the head, in the piece's
// own frame.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cama(int metade) {
  auto madeira = _cor(0.42f, 0.28f, 0.15f), manta = _cor(0.55f, 0.16f, 0.16f);
  std::vector<ParteMalha> p = {SombraContato::parte(0.55f, 0.8f)};
  for (float x : {-0.42f, 0.42f}) {
    for (float z : {-0.44f, 0.44f}) {
      p.push_back(_pt(desenho._box(0.08f, 0.2f, 0.08f), {x, 0.1f, z}, madeira));
    }
  }
  p.push_back(_pt(desenho._box(0.92f, 0.12f, 1.0f), {0, 0.26f, 0}, madeira));
  // Frame and mattress fill the whole tile length, so the two halves join without a gap.
  p.push_back(_pt(desenho._box(0.84f, 0.14f, 1.0f), {0, 0.39f, 0}, _cor(0.82f, 0.8f, 0.74f)));
  if (metade == 0) {
    p.push_back(_pt(desenho._box(0.96f, 0.62f, 0.07f), {0, 0.5f, -0.47f}, madeira));
    p.push_back(_pt(desenho._box(0.5f, 0.1f, 0.28f), {0, 0.51f, -0.28f}, _cor(0.92f, 0.9f, 0.84f)));
    // This blanket ends at z 0.5 and the foot's begins at -0.5, at the same height and width, so
    // it runs on across the seam.
    p.push_back(_pt(desenho._box(0.86f, 0.05f, 0.5f), {0, 0.48f, 0.25f}, manta));
  } else {
    p.push_back(_pt(desenho._box(0.96f, 0.36f, 0.07f), {0, 0.38f, 0.47f}, madeira));
    p.push_back(_pt(desenho._box(0.86f, 0.05f, 0.9f), {0, 0.48f, -0.05f}, manta));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_tapete(int tom) {
  static constexpr std::array<std::array<eng::Color, 2>, 6> CORES = {{
      {{{0.55f, 0.1f, 0.1f}, {0.72f, 0.16f, 0.14f}}},
      {{{0.12f, 0.18f, 0.45f}, {0.2f, 0.3f, 0.62f}}},
      {{{0.32f, 0.2f, 0.1f}, {0.46f, 0.3f, 0.16f}}},
      {{{0.4f, 0.3f, 0.2f}, {0.55f, 0.44f, 0.3f}}},
      {{{0.4f, 0.12f, 0.3f}, {0.62f, 0.22f, 0.42f}}},
      {{{0.3f, 0.38f, 0.3f}, {0.42f, 0.52f, 0.4f}}},
  }};
  // Out-of-range tones take the nearest valid one: 9 becomes 5 and -1 becomes 0.
  tom = std::clamp(tom, 0, 5);
  // The layers all rest on the floor and differ in thickness, with tops at 0.012, 0.016 and, for
  // tone 4, 0.02. Equal tops would make the colours flicker.
  std::vector<ParteMalha> p = {_pt(desenho._box(0.98f, 0.012f, 0.98f), {0, 0.006f, 0},
                                   desenho._flat_mat(CORES[size_t(tom)][0])),
                               _pt(desenho._box(0.78f, 0.016f, 0.78f), {0, 0.008f, 0},
                                   desenho._flat_mat(CORES[size_t(tom)][1]))};
  if (tom == 4) {
    p.push_back(_pt(desenho._box(0.3f, 0.02f, 0.3f), {0, 0.01f, 0}, _cor(0.82f, 0.68f, 0.26f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_mo(int q) {
  // Stone centre (x, z) on the block's shared corner and the first angle of each quarter.
  static constexpr std::array<std::array<float, 3>, 4> QUARTOS = {
      {{0.5f, 0.5f, 180.0f}, {-0.5f, 0.5f, 270.0f}, {0.5f, -0.5f, 90.0f}, {-0.5f, -0.5f, 0.0f}}};
  // The stone's centre lies on a corner of the tile and the quarter turn starting at inicio points
  // back into it. For q 0 the centre is (0.5, 0.5) and the angles run from 180 to 270, towards
  // negative x and z.
  const auto& [cx, cz, inicio] = QUARTOS[size_t(std::clamp(q, 0, 3))];
  const float a0 = glm::radians(inicio), a1 = glm::radians(inicio + 90.0f);
  const eng::Vec3 o(0.0f);
  // Smaller sectors are taller, 0.3, 0.325 and 0.36, so they show as steps. The radius of 0.97
  // from a corner at 0.5 reaches -0.47, just inside the tile's far edge.
  return _montar(
      {_pt(_setor_disco(cx, cz, 0.97f, 0.3f, a0, a1, 6), o, _cor(0.62f, 0.6f, 0.56f)),
       _pt(_setor_disco(cx, cz, 0.3f, 0.36f, a0, a1, 4), o, _cor(0.46f, 0.45f, 0.43f)),
       _pt(_setor_disco(cx, cz, 0.64f, 0.325f, a0, a1, 6), o, _cor(0.56f, 0.54f, 0.5f))});
}

// The wheel stands upright across two tiles that share the edge its axle is on, so its centre is
// at x 0.5 for q 0 and -0.5 for the other.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_roda_agua(int q) {
  const float cx = q == 0 ? 0.5f : -0.5f, cy = 1.0f;
  auto tabua = _cor(0.42f, 0.28f, 0.15f), raio = _cor(0.3f, 0.19f, 0.1f);
  std::vector<ParteMalha> p;
  for (int k = 0; k < 10; ++k) {
    const float graus = 36.0f * float(k), a = glm::radians(graus);
    const eng::Vec3 borda(cx + 0.82f * std::cos(a), cy + 0.82f * std::sin(a), 0);
    // Keeps the paddles whose centre falls in this tile. For q 0 those are k 3 to 7, and for the
    // other half 0, 1, 2, 8 and 9, so each paddle is drawn once. Changing the number of paddles
    // calls for a new look at this limit.
    if (std::abs(borda.x) <= 0.56f) {
      p.push_back(
          _pt(desenho._box(0.26f, 0.05f, 0.62f), borda, tabua, _inclina(EIXO_Z, graus + 90.0f)));
    }
  }
  for (int k = 0; k < 10; ++k) {
    const float graus = 36.0f * float(k), a = glm::radians(graus);
    // A spoke is 0.82 long and centred 0.4 from the axle, so it runs from the axle out to 0.81,
    // where the paddles sit. The test below splits the spokes just like the paddles.
    const eng::Vec3 meio(cx + 0.4f * std::cos(a), cy + 0.4f * std::sin(a), 0);
    if (std::abs(meio.x) <= 0.5f) {
      p.push_back(_pt(desenho._box(0.82f, 0.06f, 0.06f), meio, raio, _inclina(EIXO_Z, graus)));
    }
  }
  // A quarter turn about x lays the axle along z. Both tiles draw it, in the same place.
  p.push_back(_pt(desenho._cyl(0.1f, 0.1f, 0.5f, 8), {cx, cy, 0}, raio, _inclina(EIXO_X, 90)));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_ponte_lateral(int mask) {
  auto trilho = _cor(0.46f, 0.3f, 0.16f), poste = _cor(0.34f, 0.22f, 0.12f);
  std::vector<ParteMalha> p;
  for (int b = 0; b < 4; ++b) {
    if (!(mask & (1 << b))) continue;
    const eng::Vec2 lado = LADOS[size_t(b)];
    // Swapping the components gives the direction along the edge. For bit 0, north, lado is (0,
    // -1) and ao_longo is (1, 0): the rail sits at z -0.45 and runs along x.
    const eng::Vec2 ao_longo(std::abs(lado.y), std::abs(lado.x));
    const eng::Vec2 c = lado * 0.45f;
    p.push_back(
        _pt(desenho._box(ao_longo.x > 0 ? 1.0f : 0.06f, 0.06f, ao_longo.y > 0 ? 1.0f : 0.06f),
            {c.x, 0.66f, c.y}, trilho));
    // The outer posts are pulled in to 0.46 so that they stay within the tile, with the rail
    // running on to its edges.
    for (float t : {-0.46f, 0.0f, 0.46f}) {
      const eng::Vec2 q = c + ao_longo * t;
      p.push_back(_pt(desenho._box(0.08f, 0.72f, 0.08f), {q.x, 0.36f, q.y}, poste));
    }
  }
  // Only the low four bits count. With none set there is no rail, just two lone posts.
  if ((mask & 15) == 0) {
    for (float x : {-0.46f, 0.46f}) {
      p.push_back(_pt(desenho._box(0.1f, 0.62f, 0.1f), {x, 0.31f, 0}, poste));
    }
  }
  return _montar(p);
}

// One log always stands in the centre, with two more towards each joined side. A full mask of 15
// gives 9 logs. The last one is at 0.42, leaving 0.16 to the neighbour's matching log, less than a
// log's width of 0.2, so the wall closes.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_palicada(int mask) {
  std::vector<eng::Vec2> postes = {{0, 0}};
  for (int b = 0; b < 4; ++b) {
    if (!(mask & (1 << b))) continue;
    postes.push_back(LADOS[size_t(b)] * 0.2f);
    postes.push_back(LADOS[size_t(b)] * 0.42f);
  }
  // Without neighbours a single log would look lost, so two companions at x -0.25 and 0.25 make a
  // short stretch.
  if ((mask & 15) == 0) postes.insert(postes.end(), {{-0.25f, 0}, {0.25f, 0}});
  auto tora = _cor(0.46f, 0.31f, 0.17f), ponta = _cor(0.36f, 0.24f, 0.13f);
  std::vector<ParteMalha> p = {SombraContato::parte(0.5f, 0.8f)};
  for (size_t k = 0; k < postes.size(); ++k) {
    // Heights cycle through 1.35, 1.47 and 1.59 by place in the list, which gives an uneven top
    // without random numbers.
    const float h = 1.35f + 0.12f * float(k % 3);
    // Without height rings and without the caps that sit on the floor or inside the point,
    // a palisade joined on all four sides stays far below the piece's triangle limit.
    auto log = desenho._cyl(0.1f, 0.1f, h, 6);
    log->set_rings(0);
    log->set_cap_bottom(false);
    log->set_cap_top(false);
    auto topo = desenho._cyl(0.0f, 0.1f, 0.18f, 6);
    topo->set_rings(0);
    topo->set_cap_bottom(false);
    p.push_back(_pt(log, {postes[k].x, h / 2, postes[k].y}, tora));
    // The point starts at h - 0.01, slightly below the log's open top, and so closes it.
    p.push_back(_pt(topo, {postes[k].x, h + 0.08f, postes[k].y}, ponta));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_cristal(int tom) {
  // Position on the floor, radius, and total length l, which is split into a shaft of 0.65 and a
  // tip of 0.35.
  struct Cristal {
    float x, z, r, l;
  };
  static constexpr std::array<Cristal, 4> CRISTAIS = {{{0, 0, 0.14f, 0.9f},
                                                       {-0.2f, 0.08f, 0.1f, 0.55f},
                                                       {0.2f, -0.06f, 0.1f, 0.65f},
                                                       {0.05f, 0.22f, 0.08f, 0.4f}}};
  tom = std::clamp(tom, 0, 2);
  auto brilho = tom == 0   ? desenho._glow_mat({0.35f, 0.68f, 1.0f}, 1.6f)
                : tom == 1 ? desenho._glow_mat({1.0f, 0.55f, 0.85f}, 1.6f)
                           : desenho._glow_mat({0.3f, 0.16f, 0.5f}, 0.9f);
  std::vector<ParteMalha> p = {
      SombraContato::parte(0.4f),
      _pt(desenho._cyl(0.2f, 0.26f, 0.1f, 6), {0, 0.05f, 0}, _cor(0.26f, 0.24f, 0.24f))};
  for (const Cristal& c : CRISTAIS) {
    // The lean in degrees is sixty times the offset from the centre, so the middle crystal stands
    // upright and one at z 0.22 leans 13.2. The turn about x is applied first.
    const glm::mat3 giro = _inclina(EIXO_Z, 60.0f * c.x) * _inclina(EIXO_X, 60.0f * c.z);
    // Shaft and tip use the same turn and overlap slightly. For l 0.9 the shaft ends at 0.69 and
    // the tip runs from 0.685 to 1.0. The three factors 0.33, 0.65 and 0.825 have to change
    // together.
    p.push_back(
        _pt(desenho._cyl(c.r, c.r, 0.65f * c.l, 6), {c.x, 0.1f + 0.33f * c.l, c.z}, brilho, giro));
    p.push_back(_pt(desenho._cyl(0.0f, c.r, 0.35f * c.l, 6), {c.x, 0.1f + 0.825f * c.l, c.z},
                    brilho, giro));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_pedregulho() {
  auto menor = _cor(0.4f, 0.39f, 0.36f);
  // All three stones reach a little below the floor, the largest down to about -0.08, so they look
  // settled rather than balanced on a point.
  return _montar(
      {SombraContato::parte(SOMBRA_PEDREGULHO),
       _pt(_escalar(*desenho._sphere(0.46f, 10, 6), {1, 0.82f, 0.92f}), {0, 0.3f, 0},
           _cor(0.48f, 0.47f, 0.44f)),
       _pt(_escalar(*desenho._sphere(0.28f, 8, 5), {1, 0.8f, 1}), {0.3f, 0.2f, 0.22f}, menor),
       _pt(desenho._sphere(0.2f, 8, 5), {-0.3f, 0.14f, -0.28f}, menor)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_base_pedra() {
  return _montar(
      {_pt(desenho._box(0.98f, 0.16f, 0.98f), {0, 0.08f, 0}, _cor(0.56f, 0.55f, 0.52f)),
       _pt(desenho._box(0.84f, 0.03f, 0.84f), {0, 0.175f, 0}, _cor(0.68f, 0.67f, 0.63f))});
}

// Here y 0 is the water line: the single buoy is centred on it and the float line hangs just
// below.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_boia(bool linha) {
  auto vermelho = _cor(0.8f, 0.15f, 0.12f), branco = _cor(0.9f, 0.9f, 0.88f);
  if (!linha) {
    // The white band is wider than the ball by 0.005, enough to show all round.
    return _montar(
        {_pt(desenho._sphere(0.17f, 10, 6), {0, 0, 0}, vermelho),
         _pt(desenho._cyl(0.175f, 0.175f, 0.07f, 10), {0, 0, 0}, branco),
         _pt(desenho._box(0.025f, 0.28f, 0.025f), {0, 0.24f, 0}, _cor(0.35f, 0.35f, 0.38f))});
  }
  // The rope spans the full tile along z, so lines in a row connect. Floats are 0.33 apart, and
  // 0.34 across a seam.
  return _montar({_pt(desenho._box(0.025f, 0.025f, 1.0f), {0, -0.08f, 0}, _cor(0.25f, 0.2f, 0.15f)),
                  _pt(desenho._sphere(0.1f, 8, 5), {0, -0.04f, -0.33f}, vermelho),
                  _pt(desenho._sphere(0.1f, 8, 5), {0, -0.04f, 0}, branco),
                  _pt(desenho._sphere(0.1f, 8, 5), {0, -0.04f, 0.33f}, vermelho)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_lixeira() {
  auto corpo = _cor(0.42f, 0.44f, 0.47f), tampa = _cor(0.24f, 0.25f, 0.28f);
  // The body widens upwards, so the band's radius of 0.215 only has to exceed about 0.20 at its
  // height. Moved higher up, it would sink into the body.
  return _montar({SombraContato::parte(0.36f),
                  _pt(desenho._cyl(0.22f, 0.17f, 0.55f, 10), {0, 0.275f, 0}, corpo),
                  _pt(desenho._cyl(0.215f, 0.215f, 0.035f, 10), {0, 0.34f, 0}, tampa),
                  _pt(desenho._cyl(0.24f, 0.24f, 0.06f, 10), {0, 0.58f, 0}, tampa),
                  _pt(desenho._sphere(0.045f, 6, 4), {0, 0.63f, 0}, corpo)});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_suporte_armas() {
  auto madeira = _cor(0.4f, 0.26f, 0.13f), aco = _cor(0.66f, 0.68f, 0.72f),
       guarda = _cor(0.3f, 0.18f, 0.1f);
  // Turns a cylinder's axis towards z, so that the shield and its boss present their round faces
  // to the front.
  const glm::mat3 de_frente = _inclina(EIXO_X, 90);
  std::vector<ParteMalha> p = {SombraContato::parte(0.5f, 0.9f)};
  for (float x : {-0.42f, 0.42f}) {
    p.push_back(_pt(desenho._box(0.07f, 1.35f, 0.07f), {x, 0.675f, 0}, madeira));
  }
  for (float y : {0.55f, 1.05f}) {
    p.push_back(_pt(desenho._box(0.9f, 0.06f, 0.08f), {0, y, 0}, madeira));
  }
  p.push_back(_pt(desenho._box(0.05f, 0.78f, 0.02f), {-0.22f, 0.85f, 0.07f}, aco));
  p.push_back(_pt(desenho._box(0.05f, 0.78f, 0.02f), {0, 0.85f, 0.07f}, aco, _inclina(EIXO_Z, 6)));
  for (float x : {-0.22f, 0.0f}) {
    // The guards stay level under both blades. The tilted blade's low end drifts about 0.04
    // sideways, which the guard's half width of 0.08 still covers.
    p.push_back(_pt(desenho._box(0.16f, 0.04f, 0.03f), {x, 0.48f, 0.07f}, guarda));
  }
  p.push_back(_pt(desenho._cyl(0.2f, 0.2f, 0.04f, 10), {0.22f, 0.82f, 0.08f},
                  _cor(0.52f, 0.34f, 0.18f), de_frente));
  p.push_back(_pt(desenho._cyl(0.05f, 0.05f, 0.05f, 8), {0.22f, 0.82f, 0.11f}, aco, de_frente));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_lampiao_bambu() {
  // The pole ends at 1.55, inside the lantern that starts at 1.53, and the roof begins exactly at
  // the lantern's top, 1.75.
  return _montar(
      {_pt(desenho._cyl(0.04f, 0.05f, 1.55f, 6), {0, 0.775f, 0}, _cor(0.62f, 0.64f, 0.3f)),
       _pt(desenho._cyl(0.06f, 0.06f, 0.03f, 6), {0, 0.55f, 0}, _cor(0.46f, 0.48f, 0.22f)),
       _pt(desenho._box(0.17f, 0.22f, 0.17f), {0, 1.64f, 0},
           desenho._glow_mat({1.0f, 0.78f, 0.3f}, 2.0f)),
       _pt(desenho._cyl(0.0f, 0.15f, 0.12f, 4), {0, 1.81f, 0}, _cor(0.36f, 0.26f, 0.14f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_palha() {
  auto fios = _cor(0.86f, 0.74f, 0.38f);
  // The strand angles are written in radians and converted because _inclina wants degrees: 0.5 is
  // about 28.6 and 2.1 about 120.3. The 0.005 between their heights keeps crossing strands from
  // sharing a top face.
  return _montar({_pt(desenho._box(0.82f, 0.05f, 0.82f), {0, 0.025f, 0}, _cor(0.78f, 0.66f, 0.3f)),
                  _pt(desenho._box(0.55f, 0.04f, 0.12f), {-0.05f, 0.07f, 0.1f}, fios,
                      _inclina(EIXO_Y, glm::degrees(0.5f))),
                  _pt(desenho._box(0.5f, 0.04f, 0.12f), {0.08f, 0.075f, -0.15f}, fios,
                      _inclina(EIXO_Y, glm::degrees(2.1f)))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_balde() {
  return _montar(
      {SombraContato::parte(0.3f),
       _pt(desenho._cyl(0.17f, 0.13f, 0.28f, 8), {0, 0.14f, 0}, _cor(0.5f, 0.34f, 0.18f)),
       _pt(desenho._cyl(0.175f, 0.175f, 0.03f, 8), {0, 0.2f, 0}, _cor(0.3f, 0.3f, 0.33f)),
       _pt(desenho._cyl(0.145f, 0.145f, 0.01f, 8), {0, 0.275f, 0}, _cor(0.12f, 0.22f, 0.3f))});
}

// A quarter web lying flat near the floor, fanned out from one tile corner; the caller must turn
// the piece to suit other corners.
std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_teia() {
  const eng::Vec2 ancora(-0.46f, -0.46f);
  auto seda = _cor(0.86f, 0.86f, 0.9f);
  // Steps of 22.5 degrees make k 0 to 4 cover a right angle, from positive x to positive z, which
  // is the part inside the tile.
  auto ponto = [&](float raio, int k) {
    const float a = glm::radians(22.5f * float(k));
    return ancora + eng::Vec2(std::cos(a), std::sin(a)) * raio;
  };
  std::vector<ParteMalha> p;
  for (int k = 0; k < 5; ++k) p.push_back(_fio(ancora, ponto(0.9f, k), 0.02f, 0.018f, seda));
  for (float raio : {0.3f, 0.6f}) {
    // Each cross thread joins two adjacent spokes with a straight strip, so five spokes need only
    // four per ring, and k + 1 stays within range.
    for (int k = 0; k < 4; ++k) {
      p.push_back(_fio(ponto(raio, k), ponto(raio, k + 1), 0.02f, 0.014f, seda));
    }
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_ovos() {
  auto claro = _cor(0.8f, 0.82f, 0.7f);
  // Each egg dips slightly below the floor, which gives it a flat contact instead of a single
  // touching point.
  return _montar(
      {_pt(_escalar(*desenho._sphere(0.11f, 8, 5), {1, 1.2f, 1}), {-0.1f, 0.1f, 0}, claro),
       _pt(_escalar(*desenho._sphere(0.1f, 8, 5), {1, 1.2f, 1}), {0.12f, 0.09f, 0.06f}, claro),
       _pt(desenho._sphere(0.09f, 8, 5), {0, 0.08f, -0.15f}, _cor(0.7f, 0.74f, 0.6f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_casulo() {
  const glm::mat3 deitado = _inclina(EIXO_X, 90);
  auto seda = _cor(0.86f, 0.86f, 0.82f), faixa = _cor(0.64f, 0.66f, 0.62f);
  std::vector<ParteMalha> p = {
      _pt(desenho._cyl(0.16f, 0.16f, 0.7f, 8), {0, 0.18f, 0}, seda, deitado)};
  // Spheres of the cylinder's own radius, centred on its ends, round it off. They lengthen the
  // body from 0.7 to 1.02.
  for (float z : {-0.35f, 0.35f}) {
    p.push_back(_pt(desenho._sphere(0.16f, 8, 5), {0, 0.18f, z}, seda));
  }
  for (float z : {-0.15f, 0.12f}) {
    // Bands are only 0.005 wider than the body; with equal radii they would vanish into it.
    p.push_back(_pt(desenho._cyl(0.165f, 0.165f, 0.035f, 8), {0, 0.18f, z}, faixa, deitado));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_ossos() {
  struct Osso {
    float giro, x, z;
  };
  static constexpr std::array<Osso, 3> OSSOS = {
      {{70, -0.1f, 0}, {-20, 0.12f, 0.1f}, {110, 0, -0.18f}}};
  auto osso = _cor(0.88f, 0.85f, 0.74f);
  std::vector<ParteMalha> p;
  for (const Osso& o : OSSOS) {
    // The turn about the vertical, in degrees. Below, the cylinder is first laid along z and then
    // turned by it; the reverse order would not lay the bone in the wanted direction.
    const glm::mat3 giro = _inclina(EIXO_Y, o.giro);
    // ponta is half the bone's length, turned the same way, so adding and subtracting it finds
    // both ends for the knobs. At 70 degrees it is about (0.19, 0, 0.07).
    const eng::Vec3 centro(o.x, 0.03f, o.z), ponta = giro * eng::Vec3(0, 0, 0.2f);
    p.push_back(
        _pt(desenho._cyl(0.025f, 0.025f, 0.4f, 5), centro, osso, giro * _inclina(EIXO_X, 90)));
    p.push_back(_pt(desenho._sphere(0.04f, 5, 3), centro - ponta, osso));
    p.push_back(_pt(desenho._sphere(0.04f, 5, 3), centro + ponta, osso));
  }
  p.push_back(_pt(desenho._sphere(0.085f, 7, 4), {0.18f, 0.08f, 0.16f}, osso));
  p.push_back(_pt(desenho._box(0.09f, 0.04f, 0.07f), {0.18f, 0.03f, 0.22f}, osso));
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_trilho() {
  std::vector<ParteMalha> p;
  // Rails run along z over the full tile, so straight pieces connect end to end.
  for (float x : {-0.22f, 0.22f}) {
    p.push_back(_pt(desenho._box(0.04f, 0.05f, 1.0f), {x, 0.05f, 0}, _cor(0.5f, 0.5f, 0.54f)));
  }
  // Sleepers are 0.2 apart and the outer ones 0.1 from the edge, so the spacing carries on across
  // tiles. The rails start at 0.025 and bite into their tops at 0.03.
  for (float z : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f}) {
    p.push_back(_pt(desenho._box(0.66f, 0.03f, 0.1f), {0, 0.015f, z}, _cor(0.34f, 0.22f, 0.12f)));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_parede_lava() {
  auto brasa = desenho._glow_mat({1.0f, 0.35f, 0.06f}, 1.6f);
  std::vector<ParteMalha> p = {
      _pt(desenho._box(0.98f, 1.2f, 0.98f), {0, 0.6f, 0}, _cor(0.2f, 0.12f, 0.09f)),
      _pt(desenho._box(0.84f, 0.03f, 0.84f), {0, 1.215f, 0}, brasa)};
  // The glowing cracks are thin strips set 0.001 into the rock, whose face is at 0.49. This pair
  // lies on the positive z face and the next on the positive x face; the other two sides stay
  // dark.
  for (float t : {-0.2f, 0.2f}) {
    p.push_back(_pt(desenho._box(0.07f, 0.8f, 0.012f), {t, 0.55f, 0.495f}, brasa));
  }
  for (float t : {-0.2f, 0.2f}) {
    p.push_back(_pt(desenho._box(0.012f, 0.8f, 0.07f), {0.495f, 0.55f, t}, brasa));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_parede_fogo() {
  static constexpr std::array<eng::Vec3, 5> CHAMAS = {{{0, 0, 0.8f},
                                                       {-0.28f, 0.2f, 0.55f},
                                                       {0.28f, -0.2f, 0.6f},
                                                       {-0.2f, -0.28f, 0.45f},
                                                       {0.24f, 0.26f, 0.5f}}};
  std::vector<ParteMalha> p = {
      SombraContato::parte(0.5f),
      _pt(desenho._box(0.9f, 0.22f, 0.9f), {0, 0.11f, 0}, _cor(0.14f, 0.09f, 0.08f))};
  for (const eng::Vec3& c : CHAMAS) {
    // In this table the third component is the flame's height and the second its z position.
    // Flames start at 0.2, inside the block that ends at 0.22, so the tallest reaches 1.0.
    p.push_back(_pt(desenho._cyl(0.0f, 0.17f, c.z, 6), {c.x, 0.2f + c.z / 2, c.y}, _glow_fogo()));
  }
  return _montar(p);
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_mastro() {
  auto madeira = _cor(0.4f, 0.27f, 0.14f);
  // Foot, mast and tip stack without gaps, at 0.12 and 2.52, so a new mast length means moving its
  // centre and the tip.
  return _montar({SombraContato::parte(0.4f),
                  _pt(desenho._box(0.5f, 0.12f, 0.5f), {0, 0.06f, 0}, _cor(0.32f, 0.21f, 0.11f)),
                  _pt(desenho._cyl(0.07f, 0.1f, 2.4f, 8), {0, 1.32f, 0}, madeira),
                  _pt(desenho._box(0.92f, 0.06f, 0.06f), {0, 2.15f, 0}, madeira),
                  _pt(desenho._box(0.8f, 0.2f, 0.1f), {0, 2.0f, 0}, _cor(0.86f, 0.83f, 0.72f)),
                  _pt(desenho._cyl(0.0f, 0.1f, 0.16f, 6), {0, 2.6f, 0}, _cor(0.3f, 0.2f, 0.1f))});
}

std::shared_ptr<eng::ArrayMesh> PecasCenario::_malha_tenda() {
  // 0.9 radians, about 51.6 degrees. It fits the slab size: half of 0.74 spans 0.23 in z and 0.29
  // in height, so slabs centred at z 0.23 and y 0.31 meet at the ridge, at 0.6.
  const float inclinacao = glm::degrees(0.9f);
  // Opposite signs raise the inner edge of each slab. The beam at 0.6 covers the joint where they
  // meet, and the outer edges end about 0.02 above the floor.
  return _montar({_pt(desenho._box(0.98f, 0.03f, 0.74f), {0, 0.31f, -0.23f},
                      _cor(0.8f, 0.72f, 0.52f), _inclina(EIXO_X, -inclinacao)),
                  _pt(desenho._box(0.98f, 0.03f, 0.74f), {0, 0.31f, 0.23f}, _cor(0.7f, 0.6f, 0.42f),
                      _inclina(EIXO_X, inclinacao)),
                  _pt(desenho._box(1.0f, 0.04f, 0.04f), {0, 0.6f, 0}, _cor(0.36f, 0.24f, 0.13f))});
}
