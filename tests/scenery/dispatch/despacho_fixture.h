#pragma once
// The dispatch on a map held in memory (tiles placed with the scenery fixture's `por`), and
// readers of the meshes it gives back.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/pecas_cenario.h"
#include "src/world/mapa_vesk.h"
#include "tests/scenery/cena_fixture.h"

namespace despacho_teste {

inline const eng::StandardMaterial3D* padrao(const eng::Mesh& m, size_t s) {
  return dynamic_cast<const eng::StandardMaterial3D*>(m.surface_material(s).get());
}

// An array mesh whose every surface has a material and none a custom shader.
inline bool mesclavel(const eng::Mesh& m) {
  if (!m.is_array_mesh()) return false;
  for (size_t s = 0; s < m.surface_count(); ++s) {
    auto mat = m.surface_material(s);
    if (!mat || mat->kind() != eng::Material::Kind::Standard) return false;
  }
  return m.surface_count() > 0;
}

inline int superficies_brilhantes(const eng::Mesh& m) {
  int n = 0;
  for (size_t s = 0; s < m.surface_count(); ++s) {
    const auto* mat = padrao(m, s);
    if (mat && mat->emission_enabled) ++n;
  }
  return n;
}

class DespachoTeste : public ::testing::Test {
 protected:
  MapaVesk mapa;
  DesenhoVesk desenho{mapa};
  CasasVila casas;
  PecasCenario pecas{desenho, casas};

  eng::AABB caixa(const std::string& chave) { return AcessoTeste::get_scenery_mesh(pecas, chave)->get_aabb(); }

  // A material the chunk merge can fold: the shared material of its flat colour or glow, the
  // contact shadow or the field material.
  bool partilhado(const std::shared_ptr<eng::Material>& mat) {
    if (mat == SombraContato::material() || mat == pecas.campo_material()) return true;
    const auto* p = dynamic_cast<const eng::StandardMaterial3D*>(mat.get());
    if (!p) return false;
    // A tall piece wears the one see-through copy of a shared flat colour.
    const auto& cores = AcessoTeste::flat_cor(desenho);
    if (auto cor = cores.find(mat.get()); cor != cores.end() &&
        p->distance_fade != eng::StandardMaterial3D::DistanceFade::Disabled) {
      const auto base = AcessoTeste::flat_mat(desenho, cor->second);
      return AcessoTeste::mat_cache(desenho)[eng::format("p:%llu", (unsigned long long)base->id())] == mat;
    }
    return p->emission_enabled ? AcessoTeste::glow_mat(desenho, p->emission, p->emission_energy) == mat
                               : AcessoTeste::flat_mat(desenho, p->albedo) == mat;
  }
};

}  // namespace despacho_teste
