// The ocean horizon: a shader-animated ocean plane and fourteen faceted islands far out.
#include "src/scenery/horizonte.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "src/scenery/rocha_facetada.h"
#include "src/world/mapa_vesk.h"

namespace {

// Shallow near the island, deep far out, with glints where two swells meet. The two colours
// come in linear, decoded once here rather than for every pixel.
const char* const OCEANO_SHADER = R"(
uniform vec3 raso;
uniform vec3 fundo;
uniform vec2 centro;
void fragment() {
  vec3 P = WORLD_POSITION;
  float d = length(P.xz - centro);
  float prof = smoothstep(260.0, 520.0, d);
  float onda = sin(0.35 * P.x + 0.9 * TIME) * sin(0.28 * P.z - 0.7 * TIME);
  float brilho = smoothstep(0.86, 1.0, onda) * (1.0 - 0.6 * prof);
  ALBEDO = mix(raso, fundo, prof) + vec3(0.35, 0.5, 0.6) * brilho * 0.35;
  ROUGHNESS = 0.18;
  SPECULAR = 0.6;
}
)";

}  // namespace

// Meant to run once: each call adds another ocean and another ring of islands as children.
void Horizonte::setup(const MapaVesk& mapa) {
  (void)mapa;
  set_name("Horizonte");
  // Subtracting the map origin turns the grid centre into world coordinates, with grid y becoming
  // world z.
  const eng::Vec3 centro(float(CENTRO_GRID.x - MapaVesk::ORIGIN_X), 0.0f,
                         float(CENTRO_GRID.y - MapaVesk::ORIGIN_Y));
  _fazer_oceano(centro);
  _fazer_ilhas(centro);
}

void Horizonte::_fazer_oceano(eng::Vec3 centro) {
  auto shader = std::make_shared<eng::Shader>(OCEANO_SHADER);
  shader->cull = eng::Shader::Cull::Back;
  auto mat = std::make_shared<eng::ShaderMaterial>(shader);
  const auto linear = [](eng::Color c) {
    const eng::Color l = c.srgb_to_linear();
    return eng::Vec3(l.r, l.g, l.b);
  };
  mat->set_shader_parameter("raso", linear(eng::Color(0.14f, 0.47f, 0.76f)));
  mat->set_shader_parameter("fundo", linear(eng::Color(0.09f, 0.32f, 0.55f)));
  mat->set_shader_parameter("centro", eng::Vec2(centro.x, centro.z));
  // A side of 1600 reaches 800 from the centre, well past the farthest island position at 410.
  auto plano = std::make_shared<eng::PlaneMesh>(eng::Vec2(LADO_OCEANO));
  plano->set_material(mat);
  _oceano = make_child<eng::MeshInstance3D>("Oceano", plano);
  // The plane lies a little below height 0, so it stays under ground drawn at that level.
  _oceano->set_position(centro + eng::Vec3(0.0f, ALTURA_OCEANO, 0.0f));
  _oceano->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
}

void Horizonte::_fazer_ilhas(eng::Vec3 centro) {
  _ilhas = make_child<eng::Node3D>("Backdrop");
  auto verde = std::make_shared<eng::StandardMaterial3D>();
  verde->albedo = eng::Color(0.22f, 0.4f, 0.22f);
  verde->roughness = 0.95f;
  // The fixed seed gives the same ring on every run. The draws are taken in sequence, so adding,
  // removing or reordering one changes everything after it.
  eng::Pcg32 rng(4242);
  for (int i = 0; i < N_ILHAS; ++i) {
    // Islands are 2 pi / 14 = 0.449 radians apart and each moves by at most 0.15, so neighbours
    // keep their order and at least 0.149 between their centres.
    const float angulo =
        glm::two_pi<float>() * float(i) / float(N_ILHAS) + float(rng.randf_range(-0.15, 0.15));
    // Distances run from 270 to 410, where the ocean shader is already blending towards its deep
    // colour.
    const float r = RAIO_BACKDROP + float(rng.randf_range(-60.0, 80.0));
    const float altura = float(rng.randf_range(14.0, 46.0));
    const float largura = float(rng.randf_range(40.0, 90.0));
    const float fundo = largura * float(rng.randf_range(0.6, 1.1));
    auto rocha = RochaFacetada::malha(500 + i, {largura, altura, fundo}, 7);
    // Sinks the foot of the rock 1.5 below height 0, under the water plane, so that no gap shows
    // at the shore.
    const eng::Vec3 pos = centro + eng::Vec3(std::cos(angulo) * r, -1.5f, std::sin(angulo) * r);
    auto* no = _ilhas->make_child<eng::MeshInstance3D>(eng::format("Ilha_%d", i), rocha);
    no->set_position(pos);
    no->set_rotation({0.0f, float(rng.randf_range(0.0, glm::two_pi<double>())), 0.0f});
    no->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    // Only low islands get a green cap. At altura 20 it is 10 high and centred 16.4 above the
    // island's position. This branch draws no random numbers, so the threshold can change without
    // moving other islands.
    if (altura < 32.0f) {
      auto copa = std::make_shared<eng::SphereMesh>(0.42f * largura, 10, 5);
      copa->set_height(0.5f * altura);
      copa->set_material(verde);
      auto* c = _ilhas->make_child<eng::MeshInstance3D>(eng::format("Copa_%d", i), copa);
      c->set_position(pos + eng::Vec3(0.0f, 0.82f * altura, 0.0f));
      c->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    }
    ++ilhas;
  }
}

void Horizonte::atualizar_andar(int z) { set_visible(!MapaVesk::subterraneo(z)); }
