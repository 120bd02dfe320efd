// The map mesh of a model key: the fitted model with its shadow and plinth, its glow and its
// canopy material.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "src/models/modelos_glb.h"
#include "tests/scenery/dispatch/despacho_fixture.h"

namespace {

// Runs the dispatch with the models switched on, where the plain fixture leaves model keys with a
// shadow, a flame, a procedural torch or nothing.
class MapaModelos : public despacho_teste::DespachoTeste {
 protected:
  // Both settings must come before the first mesh is requested, since the cache keeps whatever a
  // key gave first.
  void SetUp() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    ModelosGlb::ligado = true;
  }
};

TEST_F(MapaModelos, ModelKeysBuildTheirPartsAroundTheFittedModel) {
  auto estatua = AcessoTeste::get_scenery_mesh(pecas, "glb:heroi_knight:0");
  // The surface order is relied on below: shadow at 0, plinth at 1 with its top at 0.25, model at
  // 2.
  ASSERT_EQ(estatua->surface_count(), 3u) << "plinth shadow, plinth, model";
  EXPECT_EQ(estatua->surface_material(0), SombraContato::material());
  EXPECT_NEAR(estatua->surface_arrays(1).aabb().end().y, 0.25f, 1e-4f);
  EXPECT_EQ(estatua->surface_material(2), AcessoTeste::flat_vc_mat(desenho, false));
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "glb:prop_mesa:0")->surface_count(), 2u) << "shadow, model";
  EXPECT_EQ(despacho_teste::superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "glb:prop_fogueira:0:acesa")), 1);
  EXPECT_EQ(despacho_teste::superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "glb:prop_fogueira:0")), 0);
  EXPECT_EQ(despacho_teste::superficies_brilhantes(*AcessoTeste::get_scenery_mesh(pecas, "glb:prop_tocha_parede:0:fora_luz")), 1);
  EXPECT_TRUE(despacho_teste::mesclavel(*AcessoTeste::get_scenery_mesh(pecas, "glb:prop_mesa:0")));
  auto arbusto = AcessoTeste::get_scenery_mesh(pecas, "bush#g:2767");
  // The shadow comes first, as without models, and the fitted bush follows in the canopy material.
  ASSERT_EQ(arbusto->surface_count(), 2u);
  EXPECT_EQ(arbusto->surface_material(1), AcessoTeste::copa_material(desenho, true));
}

}  // namespace
