/*
 * Keeps a small population of birds, butterflies and leaping fish around the hero, built from
 * primitive meshes and moved by hand. Once setup has supplied the hero, _process tops up both
 * lists, ticks them and then counts down to the next fish. List entries point at child nodes, so
 * an entry is erased in the same step that queues its node for freeing. Fish are in no list: a
 * tween moves each one and its callback frees it. The random draws share one rng, so an added draw
 * shifts the later ones.
 */
#include "src/scenery/vida_ambiente.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/scene/tween.h"
#include "src/models/sombra_contato.h"

namespace {

constexpr float PI = 3.14159265358979f;
const eng::Color AGUA_ESPIRRO{0.8f, 0.9f, 1.0f};

float distancia_plana(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Sets the roll outright and keeps pitch and yaw, so repeated calls do not add up.
void rolar(eng::Node3D* n, float z) {
  eng::Vec3 r = n->rotation();
  r.z = z;
  n->set_rotation(r);
}

// Turns a horizontal direction about the vertical, as rotate_y turns a node.
eng::Vec3 girar(eng::Vec3 d, float a) {
  // With a = PI/2, (0, 0, 1) becomes (1, 0, 0). Any height in d is dropped.
  return {d.x * std::cos(a) + d.z * std::sin(a), 0.0f, -d.x * std::sin(a) + d.z * std::cos(a)};
}

}  // namespace

VidaAmbiente::VidaAmbiente() : eng::Node3D("VidaAmbiente") {}

// Until this has stored a hero and a grid function, _process returns at once. fx and sfx may be
// empty, as their calls test them first, but the map functions are called untested and must be
// filled. The hero is a borrowed pointer.
void VidaAmbiente::setup(MapaFauna p_mapa, EstouroFx p_fx, TocarSom p_sfx, eng::Node3D* p_heroi,
                         std::function<eng::Vec3i()> p_heroi_grid) {
  mapa = std::move(p_mapa);
  fx = std::move(p_fx);
  sfx = std::move(p_sfx);
  heroi = p_heroi;
  heroi_grid = std::move(p_heroi_grid);
  set_name("VidaAmbiente");
  set_process(true);
}

eng::Vec3 VidaAmbiente::direcao_plana(eng::Vec3 v, eng::Vec3 reserva) {
  const float l = std::hypot(v.x, v.z);
  // The threshold keeps a near-zero length out of the division. For example, (3, 5, 4) has flat
  // length 5 and gives (0.6, 0, 0.8).
  return l > 1e-6f ? eng::Vec3(v.x / l, 0.0f, v.z / l) : reserva;
}

void VidaAmbiente::_process(double delta) {
  if (!heroi || !heroi_grid) return;
  const eng::Vec3i g = heroi_grid();
  // On other floors the node is hidden and nothing below runs, so both lists and the fish
  // countdown stay frozen until the hero is back on the surface.
  set_visible(g.z == ANDAR_SUPERFICIE);
  if (g.z != ANDAR_SUPERFICIE) return;
  const float dt = float(delta);
  // Each call adds one bird or returns false, so the loop stops at the full count or at the first
  // failed search, and the next frame tries again.
  while (int(_passaros.size()) < N_PASSAROS && _criar_passaro(g)) {}
  while (int(_borboletas.size()) < N_BORBOLETAS && _criar_borboleta(g)) {}
  const eng::Vec3 p = heroi->global_position();
  _tick_passaros(dt, p);
  _tick_borboletas(dt, p);
  _peixe_cd -= dt;
  if (_peixe_cd <= 0.0f) {
    // The wait is drawn before the attempt, so a search that finds no open water uses up a full
    // wait too.
    _peixe_cd = rng.randf_range_f(2.0f, 4.0f);
    _saltar_peixe(g);
  }
}

std::shared_ptr<eng::StandardMaterial3D> VidaAmbiente::_mat(eng::Color c) {
  // The shift drops the alpha byte, so colours that differ only in alpha share a material. A new
  // key starts as a null pointer, which the test below fills. Changing a returned material changes
  // every mesh of that colour.
  auto& m = _mat_cache[eng::format("%06x", c.to_rgba32() >> 8)];
  if (!m) {
    m = std::make_shared<eng::StandardMaterial3D>();
    m->albedo = c;
    m->roughness = 0.7f;
  }
  return m;
}

eng::Node3D* VidaAmbiente::_esfera(eng::Node3D* pai, float r, eng::Vec3 pos, eng::Color c) {
  auto* n = pai->make_child<eng::MeshInstance3D>("Esfera", std::make_shared<eng::SphereMesh>(r, 8, 5));
  n->material_override = _mat(c);
  n->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  n->set_position(pos);
  return n;
}

eng::Node3D* VidaAmbiente::_caixa(eng::Node3D* pai, eng::Vec3 tam, eng::Vec3 pos, eng::Color c) {
  auto* n = pai->make_child<eng::MeshInstance3D>("Caixa", std::make_shared<eng::BoxMesh>(tam));
  n->material_override = _mat(c);
  n->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  n->set_position(pos);
  return n;
}

// Returns the pivot, not the box, so rolling it swings the wing about its root. A box 0.13 wide
// with fora 0.065 has its inner edge exactly on the pivot.
eng::Node3D* VidaAmbiente::_asa(eng::Node3D* pai, const std::string& nome, eng::Vec3 pos,
                                eng::Vec3 tam, float fora, eng::Color c) {
  auto* pivo = pai->make_child<eng::Node3D>(nome);
  pivo->set_position(pos);
  _caixa(pivo, tam, {fora, 0.0f, 0.0f}, c);
  return pivo;
}

eng::Vec3i VidaAmbiente::_tile_aleatorio(eng::Vec3i g, const std::vector<std::string>& materiais,
                                         int min_d, int tentativas) {
  for (int i = 0; i < tentativas; ++i) {
    const int ox = _sorteio(-RAIO_VIDA, RAIO_VIDA), oy = _sorteio(-RAIO_VIDA, RAIO_VIDA);
    // Rejects only when both offsets are short, which leaves a square hole around g. With min_d 7,
    // (6, -6) is skipped and (7, 0) passes. A skipped draw still uses up an attempt.
    if (std::abs(ox) < min_d && std::abs(oy) < min_d) continue;
    const eng::Vec3i t(g.x + ox, g.y + oy, g.z);
    const std::string m = mapa.ground_material(t.x, t.y, t.z);
    if (std::find(materiais.begin(), materiais.end(), m) != materiais.end() && mapa.is_walkable(t.x, t.y, t.z))
      return t;
  }
  return {g.x, g.y, -99};
}

bool VidaAmbiente::_criar_passaro(eng::Vec3i g) {
  const eng::Vec3i t = _tile_aleatorio(g, {"grass", "dirt", "sand"}, 7);
  if (t.z == -99) return false;
  static const eng::Color CORES[] = {{0.45f, 0.32f, 0.22f}, {0.25f, 0.28f, 0.35f}, {0.85f, 0.82f, 0.75f}};
  auto* no = make_child<eng::Node3D>("Passaro");
  const float ox = rng.randf_range_f(-0.3f, 0.3f), oz = rng.randf_range_f(-0.3f, 0.3f);
  no->set_position(mapa.grid_to_world(t.x, t.y, t.z) + eng::Vec3(ox, 0.0f, oz));
  no->set_rotation({0.0f, rng.randf_range_f(0.0f, 2.0f * PI), 0.0f});
  const eng::Color cor = CORES[_sorteio(0, 2)];
  // The body comes first: pecking moves the bird's first child.
  _esfera(no, 0.07f, {0, 0.09f, 0}, cor)->set_scale({0.9f, 0.85f, 1.35f});
  _esfera(no, 0.045f, {0, 0.15f, 0.07f}, cor.lighten(0.1f));
  auto* bico = no->make_child<eng::MeshInstance3D>("Bico", std::make_shared<eng::CylinderMesh>(0.0f, 0.014f, 0.04f, 8, 1));
  bico->material_override = _mat({0.9f, 0.65f, 0.15f});
  bico->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  bico->set_position({0, 0.15f, 0.12f});
  bico->set_rotation({PI / 2, 0, 0});  // tip along +z
  Passaro p;
  p.no = no;
  p.asa_a = _asa(no, "asa_a", {-0.05f, 0.11f, 0}, {0.13f, 0.01f, 0.08f}, -0.065f, cor.darken(0.2f));
  p.asa_b = _asa(no, "asa_b", {0.05f, 0.11f, 0}, {0.13f, 0.01f, 0.08f}, 0.065f, cor.darken(0.2f));
  // The wings extend to opposite sides of the body, so opposite signs tilt both the same way, here
  // about 69 degrees from flat for the folded pose.
  rolar(p.asa_a, -1.2f);
  rolar(p.asa_b, 1.2f);
  SombraContato::criar(no, 0.09f, 1.2f, 0.6f);
  // A random start time keeps the birds from pecking in unison.
  p.t = rng.randf_range_f(0.0f, 3.0f);
  _passaros.push_back(p);
  return true;
}

void VidaAmbiente::_tick_passaros(float dt, eng::Vec3 heroi_pos) {
  // Going backwards, an erase shifts only entries already visited, so no bird is skipped.
  for (int i = int(_passaros.size()) - 1; i >= 0; --i) {
    Passaro& b = _passaros[size_t(i)];
    b.t += dt;
    bool fora = false;
    if (b.estado == "pousado") {
      auto* corpo = static_cast<eng::Node3D*>(b.no->child(0));
      eng::Vec3 c = corpo->position();
      // Pecks during one second in every three, dipping the body by up to 0.02. At t = 0.25 the
      // sine is almost 1 and y is about 0.07; at t = 1.5 it stays 0.09.
      c.y = int(b.t) % 3 == 0 ? 0.09f - std::max(0.0f, std::sin(6.0f * b.t)) * 0.02f : 0.09f;
      corpo->set_position(c);
      if (distancia_plana(b.no->global_position(), heroi_pos) < RAIO_FUGA) {
        b.estado = "voando";
        // The perched clock becomes the flight clock. Speed, climb and the four-second limit all
        // count from take-off, so it must restart here.
        b.t = 0.0f;
        // A bird right over the hero flees along the way it faces.
        const float yaw = b.no->rotation().y;
        const eng::Vec3 frente(std::sin(yaw), 0.0f, std::cos(yaw));
        b.dir = girar(direcao_plana(b.no->global_position() - heroi_pos, frente), rng.randf_range_f(-0.5f, 0.5f));
        // The model faces +z, hence atan2(x, z): a direction of (1, 0, 0) gives a yaw of PI/2.
        b.no->set_rotation({0.0f, std::atan2(b.dir.x, b.dir.z), 0.0f});
        ++revoadas;
        // Only birds at even list positions make a sound, which thins out the noise when several
        // take off together.
        if (i % 2 == 0 && sfx) sfx("spin", 1.8f, -12.0f);
      }
    } else {
      const float bate = 0.9f * std::sin(38.0f * b.t);
      rolar(b.asa_a, -0.2f + bate);
      rolar(b.asa_b, 0.2f - bate);
      // The bird speeds up as it flies: at t = 1 it moves 4.4 units per second forward and climbs
      // 2.8.
      b.no->set_position(b.no->position() + b.dir * (2.4f + 2.0f * b.t) * dt +
                         eng::Vec3(0.0f, (1.2f + 1.6f * b.t) * dt, 0.0f));
      // Node and direction turn by the same angle, so the bird keeps facing along its curved path.
      // Change both rates together.
      b.no->rotate_y(0.6f * dt);
      b.dir = girar(b.dir, 0.6f * dt);
      fora = b.t > 4.0f;
    }
    // Perched birds are dropped here too once the hero is more than 14 * 1.6 = 22.4 away, which
    // makes room for new ones nearby. The reference b must not be used after the erase.
    if (fora || distancia_plana(b.no->global_position(), heroi_pos) > DIST_REMOCAO) {
      b.no->queue_free();
      _passaros.erase(_passaros.begin() + i);
    }
  }
}

bool VidaAmbiente::_criar_borboleta(eng::Vec3i g) {
  for (int i = 0; i < 30; ++i) {
    const eng::Vec3i t(g.x + _sorteio(-RAIO_VIDA, RAIO_VIDA), g.y + _sorteio(-RAIO_VIDA, RAIO_VIDA), g.z);
    // Only the scenery counts here; the tile need not be walkable, and several butterflies may
    // share a bush.
    if (mapa.scenery_material(t.x, t.y, t.z) != "bush") continue;
    static const eng::Color CORES[] = {{1.0f, 0.85f, 0.2f}, {0.95f, 0.45f, 0.75f}, {0.45f, 0.7f, 1.0f}, {1.0f, 0.55f, 0.2f}};
    const eng::Color cor = CORES[_sorteio(0, 3)];
    Borboleta b;
    b.no = make_child<eng::Node3D>("Borboleta");
    b.asa_a = _asa(b.no, "asa_a", {0, 0, 0}, {0.07f, 0.004f, 0.06f}, -0.035f, cor);
    b.asa_b = _asa(b.no, "asa_b", {0, 0, 0}, {0.07f, 0.004f, 0.06f}, 0.035f, cor);
    _esfera(b.no, 0.012f, {0, 0, 0}, {0.1f, 0.08f, 0.06f});
    b.ancora = mapa.grid_to_world(t.x, t.y, t.z);
    b.fase = rng.randf_range_f(0.0f, 2.0f * PI);
    b.raio = rng.randf_range_f(0.45f, 0.8f);
    b.vel = rng.randf_range_f(1.2f, 2.0f);
    _borboletas.push_back(b);
    return true;
  }
  return false;
}

void VidaAmbiente::_tick_borboletas(float dt, eng::Vec3 heroi_pos) {
  for (int i = int(_borboletas.size()) - 1; i >= 0; --i) {
    Borboleta& b = _borboletas[size_t(i)];
    // One phase drives the path, the facing and the wing beat, so a higher vel speeds up all
    // three.
    b.fase += dt * b.vel;
    const float f = b.fase;
    // The path is an ellipse, narrower along z, with the height swinging between 0.45 and 0.95
    // above the anchor.
    b.no->set_position(b.ancora + eng::Vec3(std::cos(f) * b.raio, 0.7f + 0.25f * std::sin(2.3f * f),
                                            0.8f * std::sin(f) * b.raio));
    // Yaw -f follows the path: at f = 0 the butterfly moves along +z, and at f = PI/2 along -x.
    b.no->set_rotation({0.0f, -f, 0.0f});
    const float bate = 1.1f * std::sin(22.0f * f);
    rolar(b.asa_a, bate);
    rolar(b.asa_b, -bate);
    // Measured from the anchor, so the circling itself cannot trigger a removal.
    if (distancia_plana(b.ancora, heroi_pos) > DIST_REMOCAO) {
      b.no->queue_free();
      _borboletas.erase(_borboletas.begin() + i);
    }
  }
}

// The tile and its eight neighbours must all be water, so one shore tile rules the spot out.
bool VidaAmbiente::_agua_aberta(int x, int y, int z) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (mapa.ground_material(x + dx, y + dy, z) != "water") return false;
  return true;
}

void VidaAmbiente::_saltar_peixe(eng::Vec3i g) {
  for (int i = 0; i < 30; ++i) {
    const eng::Vec3i c(g.x + _sorteio(-RAIO_VIDA, RAIO_VIDA), g.y + _sorteio(-RAIO_VIDA, RAIO_VIDA), g.z);
    if (!_agua_aberta(c.x, c.y, c.z)) continue;
    ++saltos_peixe;
    const eng::Vec3 p0 = mapa.grid_to_world(c.x, c.y, c.z) - eng::Vec3(0.0f, 0.2f, 0.0f);
    const float dx = rng.randf_range_f(-1.0f, 1.0f), dz = rng.randf_range_f(-1.0f, 1.0f);
    // The fallback +z covers a draw where both components are almost zero.
    const eng::Vec3 dir = direcao_plana({dx, 0.0f, dz}, {0.0f, 0.0f, 1.0f});
    auto* peixe = make_child<eng::Node3D>("Peixe");
    peixe->set_position(p0);
    _esfera(peixe, 0.08f, {0, 0, 0}, {0.55f, 0.68f, 0.78f})->set_scale({0.55f, 0.7f, 1.6f});
    _caixa(peixe, {0.01f, 0.09f, 0.07f}, {0, 0, -0.14f}, {0.45f, 0.55f, 0.68f});
    if (fx) fx(p0 + eng::Vec3(0.0f, 0.1f, 0.0f), {0, 1, 0}, AGUA_ESPIRRO, 8, 1.6f, 0.45f, 0.04f);
    auto tw = peixe->create_tween();
    // The getter's constant 0 makes the tween run q from 0 to 1, so the setter receives progress
    // along the leap and not a stored property.
    tw->tween_property<float>(
        peixe, [] { return 0.0f; },
        [peixe, p0, dir](const float& q) {
          // At q = 0.5 the fish is 0.45 forward and 0.7 up; at q = 1 it is 0.9 forward and back at
          // its starting height.
          const eng::Vec3 pos = p0 + dir * 0.9f * q + eng::Vec3(0.0f, 0.7f * std::sin(PI * q), 0.0f);
          // The aim point sits above the fish at the start, level at the top and below it at the
          // end, so the nose follows the arc.
          const eng::Vec3 alvo = pos + dir + eng::Vec3(0.0f, 1.2f * std::cos(PI * q), 0.0f);
          peixe->set_position(pos);
          // The fish's nose is its +z, and look_at turns -z toward the target.
          peixe->look_at(2.0f * pos - alvo);
        },
        1.0f, 0.8);
    // Runs after the leap, so the second splash appears where the fish came down. It must read the
    // position before the node is given up.
    tw->tween_callback(
        [this, peixe] {
          if (fx) fx(peixe->position(), {0, 1, 0}, AGUA_ESPIRRO, 8, 1.4f, 0.4f, 0.04f);
          peixe->queue_free();
        },
        peixe);
    return;
  }
}
