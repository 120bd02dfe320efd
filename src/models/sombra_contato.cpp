/*
 * Draws a soft dark patch under a figure or object as a flat plane with a radial gradient. One
 * material and one plane per size are built on first use and shared from then on. The patch can be
 * had as a scene node of its own through criar, or through parte as a record to be merged into a
 * compound mesh.
 */
#include "src/models/sombra_contato.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

std::shared_ptr<eng::StandardMaterial3D> SombraContato::_material;
std::map<std::string, std::shared_ptr<eng::PlaneMesh>> SombraContato::_planos;

namespace {

// Black with falling alpha: 0.62 at the centre, 0.42 at 0.45, clear at the inscribed circle.
eng::Image gradiente() {
  constexpr int LADO = 64;
  eng::Image img(LADO, LADO);
  for (int y = 0; y < LADO; ++y) {
    for (int x = 0; x < LADO; ++x) {
      float u = (float(x) + 0.5f) / LADO - 0.5f, v = (float(y) + 0.5f) / LADO - 0.5f;
      float t = std::min(1.0f, std::sqrt(u * u + v * v) / 0.5f);
      // Both branches meet at 0.42 when t = 0.45. At t = 0.725 the outer one gives 0.21, and from
      // t = 1 outwards, corners included, it gives 0, so the square plane shows no edge.
      float a = t < 0.45f ? 0.62f + (0.42f - 0.62f) * (t / 0.45f)
                          : 0.42f * (1.0f - (t - 0.45f) / 0.55f);
      img.set_pixel(x, y, eng::Color(0, 0, 0, a));
    }
  }
  img.generate_mipmaps();
  return img;
}

}  // namespace

std::shared_ptr<eng::StandardMaterial3D> SombraContato::material() {
  if (_material) return _material;
  auto m = std::make_shared<eng::StandardMaterial3D>();
  m->shading = eng::StandardMaterial3D::Shading::Unshaded;
  m->transparency = eng::StandardMaterial3D::Transparency::Alpha;
  m->depth_draw = eng::StandardMaterial3D::DepthDraw::Never;
  m->albedo_texture = eng::ImageTexture::create(gradiente());
  m->albedo = eng::Color(0.05f, 0.06f, 0.12f, 1.0f);
  m->cast_shadows = false;
  m->render_priority = -1;
  _material = m;
  return m;
}

std::shared_ptr<eng::PlaneMesh> SombraContato::mesh(float r, float alongar) {
  std::string chave = eng::format("%.3f:%.2f", r, alongar);
  // The reference is to the map's own slot, so filling it stores the plane. A radius of 0.4 with
  // alongar 1.5 makes a plane of 0.8 by 1.2.
  auto& plano = _planos[chave];
  if (!plano) {
    plano = std::make_shared<eng::PlaneMesh>(eng::Vec2(2.0f * r, 2.0f * r * alongar));
    plano->set_material(material());
  }
  return plano;
}

eng::MeshInstance3D* SombraContato::criar(eng::Node* pai, float r, float alongar, float forca) {
  auto* no = pai->make_child<eng::MeshInstance3D>("SombraContato", mesh(r, alongar));
  no->set_position({0.0f, ALTURA, 0.0f});
  no->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  // Strength is set on the node, because the material is shared by all shadows: forca 0.7 gives
  // transparency 0.3, and values outside 0 to 1 are clamped.
  no->transparency = std::clamp(1.0f - forca, 0.0f, 1.0f);
  no->visibility_range_end = 40.0f;
  return no;
}

ParteMalha SombraContato::parte(float r, float alongar) {
  ParteMalha p;
  p.m = mesh(r, alongar);
  p.y = ALTURA;
  p.mat = material();
  return p;
}
