// The look that blows lend the rest of the game: particle bursts, the poison puff and the
// projectile models, with their materials and meshes made once.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/log.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/particles3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "engine/scene/scene_tree.h"
#include "src/combat/combate_fx.h"

namespace {

// Returns nine evenly spaced samples, so t takes both 0 and 1 exactly and the curve reaches its
// two end values.
std::vector<float> curva_encolhe() {
  // Smooth from 1 at birth to 0.1 at the end, flat at both ends.
  std::vector<float> c;
  for (int i = 0; i <= 8; ++i) {
    float t = float(i) / 8.0f;
    float s = t * t * (3.0f - 2.0f * t);
    // At the middle sample t = 0.5 gives s = 0.5, so the scale is 0.55.
    c.push_back(1.0f - 0.9f * s);
  }
  return c;
}

struct Bola {
  const char* tipo;
  eng::Color cor;
};
constexpr Bola BOLAS[] = {{"magia_fogo", {1.0f, 0.45f, 0.1f}},
                          {"magia_energia", {0.62f, 0.55f, 1.0f}},
                          {"magia_sagrada", {1.0f, 0.92f, 0.6f}},
                          {"magia_gelo", {0.5f, 0.85f, 1.0f}}};
constexpr eng::Color BOLA_PADRAO{0.25f, 0.95f, 0.45f};
constexpr eng::Color MADEIRA{0.55f, 0.36f, 0.18f};
constexpr eng::Color ACO{0.78f, 0.8f, 0.86f};
constexpr eng::Color PENA{0.92f, 0.92f, 0.88f};

}  // namespace

// Materials are shared through the cache: changing one after it is returned changes every piece
// and burst that uses it. The key keeps one decimal of metal, so 0.6 and 0.64 give the same
// material, the one made first.
std::shared_ptr<eng::Material> CombateFx::_mat(eng::Color cor, bool brilho, float metal) {
  const std::string chave =
      eng::format("%08x_%d_%.1f", cor.to_rgba32(), int(brilho), double(metal));
  // On a miss this inserts an empty pointer, and the reference lets the assignment at the end fill
  // that same slot.
  auto& m = _mat_cache[chave];
  if (m) return m;
  auto s = std::make_shared<eng::StandardMaterial3D>();
  s->albedo = cor;
  s->metallic = metal;
  s->roughness = 0.5f;
  if (brilho) {
    s->shading = eng::StandardMaterial3D::Shading::Unshaded;
    s->emission_enabled = true;
    s->emission = cor;
    s->emission_energy = 2.0f;
  }
  m = s;
  return m;
}

// The radius is keyed to three decimals, so 0.07 becomes "0.070" and radii that round alike share
// one mesh.
std::shared_ptr<eng::Mesh> CombateFx::_esfera(float raio) {
  auto& m = _mesh_cache[eng::format("%.3f", double(raio))];
  if (!m) m = std::make_shared<eng::SphereMesh>(raio, 8, 4);
  return m;
}

// Does nothing until there is an effects root. The emitter belongs to that root and is freed by a
// timer a little after its particles' lifetime.
void CombateFx::_burst(eng::Vec3 pos, eng::Vec3 dir, eng::Color cor, int qtd, float vel, float vida, float tam,
                       bool brilho) {
  if (!_fx_root) return;
  auto p = std::make_unique<eng::Particles3D>("FxBurst");
  p->amount = qtd;
  p->lifetime = vida;
  p->explosiveness = 0.95f;
  p->one_shot = true;
  p->mesh = _esfera(tam);
  p->material_override = _mat(cor, brilho, 0.0f);
  p->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
  // Every burst leans upwards: a dir of (1, 0, 0) becomes about (0.86, 0.51, 0) once normalized.
  eng::Vec3 d = dir + eng::Vec3(0.0f, 0.6f, 0.0f);
  // A dir of (0, -0.6, 0) cancels the lift exactly, and normalizing a zero vector would divide by
  // zero, so that case goes straight up.
  p->direction = glm::length(d) > 0.0f ? glm::normalize(d) : eng::Vec3(0.0f, 1.0f, 0.0f);
  p->spread = 38.0f;
  p->initial_velocity_min = 0.55f * vel;
  p->initial_velocity_max = vel;
  p->gravity = {0.0f, brilho ? -2.0f : -7.5f, 0.0f};
  p->scale_min = 0.6f;
  p->scale_max = 1.2f;
  p->scale_curve = curva_encolhe();
  // The material was fetched above, so a new colour is already counted here. With 2 projectiles
  // launched and 5 cached materials the seed is 15843.
  p->seed = uint64_t(projeteis_lancados) * 7919u + _mat_cache.size();
  p->set_position(pos);
  eng::Particles3D* raw = _fx_root->add_child(std::move(p));
  raw->restart();
  // The root may free the emitter before the timer fires, so the callback holds a Ref and checks
  // it instead of keeping the raw pointer.
  eng::Ref<eng::Node> ref(raw);
  if (tree()) {
    tree()->create_timer(vida + 0.2)->timeout.connect(this, [ref] {
      if (eng::Node* n = ref.get()) n->queue_free();
    });
  }
}

void CombateFx::nuvem_veneno(const FiguraCombate* alvo) {
  if (!alvo || !alvo->existe() || !alvo->visivel()) return;
  _burst(alvo->posicao() + eng::Vec3(0.0f, 0.9f, 0.0f), {0.0f, 1.0f, 0.0f}, {0.35f, 0.85f, 0.15f}, 10, 0.9f,
         0.7f, 0.07f, true);
}

std::unique_ptr<eng::Node3D> CombateFx::modelo_projetil(const std::string& tipo) { return _criar_projetil(tipo); }

// The model has no parent yet and belongs to the caller. Any kind other than "arrow" and "spear",
// even an unknown one, becomes a glowing ball with its own light.
std::unique_ptr<eng::Node3D> CombateFx::_criar_projetil(const std::string& tipo) {
  auto raiz = std::make_unique<eng::Node3D>("Projetil_" + tipo);
  auto peca = [&](std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> mat, eng::Vec3 pos,
                  eng::Vec3 rot) {
    auto mi = raiz->make_child<eng::MeshInstance3D>("Peca", std::move(mesh));
    mi->material_override = std::move(mat);
    mi->cast_shadow = eng::GeometryInstance3D::ShadowCasting::Off;
    mi->set_position(pos);
    mi->set_rotation(rot);
  };
  const float deitado = glm::half_pi<float>();  // cylinders stand on y; the front is -z
  if (tipo == "arrow" || tipo == "spear") {
    const bool flecha = tipo == "arrow";
    const float comp = flecha ? 0.62f : 0.95f, raio = flecha ? 0.012f : 0.02f;
    const float ponta_r = flecha ? 0.035f : 0.05f;
    peca(std::make_shared<eng::CylinderMesh>(raio, raio, comp, 6), _mat(MADEIRA, false, 0.0f), {0, 0, 0},
         {deitado, 0, 0});
    // The cone turns the opposite way to the shaft so that its zero-radius end faces -z. For an
    // arrow it spans z from -0.30 to -0.42, overlapping the shaft's end at -0.31 so no gap shows.
    peca(std::make_shared<eng::CylinderMesh>(0.0f, ponta_r, 0.12f, 6), _mat(ACO, false, 0.6f),
         {0, 0, -(comp / 2.0f + 0.05f)}, {-deitado, 0, 0});
    if (flecha) {
      peca(std::make_shared<eng::BoxMesh>(eng::Vec3(0.09f, 0.01f, 0.12f)), _mat(PENA, false, 0.0f),
           {0, 0, 0.45f * comp}, {0, 0, 0});
    }
    return raiz;
  }
  // Stays the default when no entry of BOLAS matches the kind.
  eng::Color cor = BOLA_PADRAO;
  for (const Bola& b : BOLAS) {
    if (tipo == b.tipo) cor = b.cor;
  }
  peca(_esfera(0.13f), _mat(cor, true, 0.0f), {0, 0, 0}, {0, 0, 0});
  auto luz = raiz->make_child<eng::OmniLight3D>("Luz");
  luz->color = cor;
  luz->energy = 1.2f;
  luz->range = 2.5f;
  return raiz;
}
