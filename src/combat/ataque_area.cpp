// Area shapes and the ground warning with its glow, burst and self-removal.
#include "src/combat/ataque_area.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "src/world/mapa_vesk.h"

namespace {
// Just under the cosine of 45 degrees (0.7071), so diagonals belong to the cone. Facing (0, 1),
// tile (1, 1) gives 0.707 and is kept, while (2, 1) gives 0.447 and is dropped.
constexpr double CONE_DOT = 0.7;
}  // namespace

eng::Color AtaqueArea::cor_status(const std::string& status) {
  for (const CorStatus& c : COR_STATUS) {
    if (c.status == status) return c.cor;
  }
  return COR_PADRAO;
}

// Any shape other than "line" or "cone" yields the full square: size 1 gives the 8 neighbours,
// size 0 gives nothing.
std::vector<eng::Vec2i> AtaqueArea::tiles(const std::string& forma, int tam, eng::Vec2i o, eng::Vec2i dir,
                                          MapaVesk* mapa, int gz) {
  // A zero direction would divide by zero in the cone and stack a whole line on o.
  if (dir == eng::Vec2i(0, 0)) dir = {0, 1};
  std::vector<eng::Vec2i> ts;
  if (forma == "line") {
    for (int k = 1; k <= tam; ++k) {
      eng::Vec2i t = o + dir * k;
      // Both tests must hold, so a tile that cannot be walked on but can be seen across does not
      // stop the line.
      if (mapa && !mapa->is_walkable(t.x, t.y, gz) && mapa->blocks_sight(t.x, t.y, gz)) break;
      ts.push_back(t);
    }
    return ts;
  }
  const double dl = std::hypot(double(dir.x), double(dir.y));
  for (int dx = -tam; dx <= tam; ++dx) {
    for (int dy = -tam; dy <= tam; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (forma == "cone") {
        const double dot = (dx * dir.x + dy * dir.y) / (std::hypot(double(dx), double(dy)) * dl);
        if (dot < CONE_DOT) continue;
      }
      eng::Vec2i t{o.x + dx, o.y + dy};
      // Unlike the line, this drops just the wall tile itself; tiles behind it stay in the shape.
      if (mapa && !mapa->is_walkable(t.x, t.y, gz) && mapa->blocks_sight(t.x, t.y, gz)) continue;
      ts.push_back(t);
    }
  }
  return ts;
}

int AtaqueArea::alcance(const eng::Dict& def) { return std::max(1, int(def.get_int("size", 1))); }

AtaqueArea::AtaqueArea() : eng::Node3D("AvisoArea") {
  material = std::make_shared<eng::StandardMaterial3D>();
  material->shading = eng::StandardMaterial3D::Shading::Unshaded;
  material->transparency = eng::StandardMaterial3D::Transparency::Alpha;
  set_process(true);
}

// The squares share one material, so a single alpha write fades them together. The parent owns the
// warning, which frees itself, so the returned pointer must not be kept past that.
AtaqueArea* AtaqueArea::criar(eng::Node* pai, const std::vector<eng::Vec2i>& ts, int gz, double preparo,
                              const std::string& status, eng::Color cor) {
  auto aviso = std::make_unique<AtaqueArea>();
  // The lower bound also keeps the division in alpha_em away from zero.
  aviso->preparo = std::max(PREPARO_MIN, preparo);
  aviso->material->albedo = (cor.a > 0.0f ? cor : cor_status(status)).with_alpha(ALPHA_INICIAL);
  auto quadrado = std::make_shared<eng::PlaneMesh>(eng::Vec2(LADO));
  for (eng::Vec2i t : ts) {
    auto* mi = aviso->make_child<eng::MeshInstance3D>("Quadrado", quadrado);
    mi->material_override = aviso->material;
    mi->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    mi->set_position(MapaVesk::grid_to_world(t.x, t.y, gz) + eng::Vec3(0.0f, ALTURA, 0.0f));
  }
  aviso->quadrados = int(ts.size());
  return pai->add_child(std::move(aviso));
}

void AtaqueArea::estourar() {
  // A negative estouro_t means not burst yet; repeated calls do not restart the fade.
  if (estouro_t < 0.0) estouro_t = 0.0;
}

float AtaqueArea::alpha_em(double decorrido, double preparo) {
  // The base glow climbs from 0.12 to 0.50 at the end of the preparation and then holds, with a
  // ripple of 0.08 either way.
  const double p = std::min(1.0, decorrido / preparo);
  return float(ALPHA_INICIAL + 0.38 * p + 0.08 * std::sin(decorrido * (8.0 + 16.0 * p)));
}

void AtaqueArea::_process(double delta) {
  decorrido += delta;
  if (estouro_t >= 0.0) {
    estouro_t += delta;
    // Linear fade: half way, at 0.15 s, alpha is 0.425.
    material->albedo.a = float(ALPHA_ESTOURO * std::max(0.0, 1.0 - estouro_t / ESTOURO_T));
    if (estouro_t >= ESTOURO_T) queue_free();
    return;
  }
  material->albedo.a = alpha_em(decorrido, preparo);
  if (decorrido > preparo + SOBRA) queue_free();
}
