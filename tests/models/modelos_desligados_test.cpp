// With the models switched off nothing loads a model.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "src/models/modelos_glb.h"

TEST(ModelosDesligados, SemGlbLoadsNothingAndKeysNothing) {
  eng::files::set_res_root(VESK_SOURCE_DIR);
  // Capturing has to start before configurar, which prints the line checked below.
  testing::internal::CaptureStdout();
  ModelosGlb::configurar({"--sem_glb"}, false);
  const std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_NE(saida.find("MODELOS glb=off (origem: arg)"), std::string::npos) << saida;
  EXPECT_EQ(ModelosGlb::chave_mapa(1740, "enf:bau:0", 0, 0), "");
  // Goes through the whole table, so a model added later is covered as well.
  for (const auto& [iid, modelo] : ModelosGlb::ITEM_MODELO()) {
    EXPECT_EQ(ModelosGlb::chave_mapa(iid, "x", 0, uint64_t(iid)), "") << iid;
    EXPECT_FALSE(ModelosGlb::ativo(modelo)) << modelo;
  }
  EXPECT_EQ(ModelosGlb::chave_mapa(1, "bush", 0, 7), "");
  for (const auto& [tipo, m] : ModelosGlb::MONSTRO()) EXPECT_FALSE(ModelosGlb::tem_monstro(tipo)) << tipo;
  EXPECT_EQ(ModelosGlb::malha_arma("spike sword", 0.9f), nullptr);
  EXPECT_FALSE(ModelosGlb::peca_item("katana").has_value());
  EXPECT_EQ(ModelosGlb::malha_mapa("prop_mesa"), nullptr);
  // Checked last, so it also proves that none of the lookups above loaded a model on demand.
  EXPECT_EQ(ModelosGlb::carregados(), 0);
  // The switch is static and outlives this test, so it is turned on again for tests later in the
  // same process. The EXPECT checks above do not stop the test, so a failure still gets here.
  ModelosGlb::ligado = true;
}
