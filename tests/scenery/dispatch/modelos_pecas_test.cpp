// The map mesh of a model key: the fitted model with its shadow and plinth, its glow and its
// canopy material.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "src/models/modelos_glb.h"
#include "tests/scenery/dispatch/despacho_fixture.h"

namespace {

class MapaModelos : public despacho_teste::DespachoTeste {
 protected:
  void SetUp() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    ModelosGlb::ligado = true;
  }
};

TEST_F(MapaModelos, ModelKeysBuildTheirPartsAroundTheFittedModel) {
  auto estatua = pecas._get_scenery_mesh("glb:heroi_knight:0");
  ASSERT_EQ(estatua->surface_count(), 3u) << "plinth shadow, plinth, model";
  EXPECT_EQ(estatua->surface_material(0), SombraContato::material());
  EXPECT_NEAR(estatua->surface_arrays(1).aabb().end().y, 0.25f, 1e-4f);
  EXPECT_EQ(estatua->surface_material(2), desenho._flat_vc_mat(false));
  EXPECT_EQ(pecas._get_scenery_mesh("glb:prop_mesa:0")->surface_count(), 2u) << "shadow, model";
  EXPECT_EQ(despacho_teste::superficies_brilhantes(*pecas._get_scenery_mesh("glb:prop_fogueira:0:acesa")), 1);
  EXPECT_EQ(despacho_teste::superficies_brilhantes(*pecas._get_scenery_mesh("glb:prop_fogueira:0")), 0);
  EXPECT_EQ(despacho_teste::superficies_brilhantes(*pecas._get_scenery_mesh("glb:prop_tocha_parede:0:fora_luz")), 1);
  EXPECT_TRUE(despacho_teste::mesclavel(*pecas._get_scenery_mesh("glb:prop_mesa:0")));
  auto arbusto = pecas._get_scenery_mesh("bush#g:2767");
  ASSERT_EQ(arbusto->surface_count(), 2u);
  EXPECT_EQ(arbusto->surface_material(1), desenho._copa_material(true));
}

}  // namespace
