// The static models phase with the models off: after its wait nothing may have loaded a model.
// A binary of its own, since a model once loaded stays loaded for the process.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh.h"
#include "src/models/modelos_glb.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

class ModelosDesligadosTest : public BotTesteTest {
 protected:
  BotTeste& iniciar_sem_glb() {
    VeskMain& r = iniciar({"--bot", "--bot_fase=240", "--sem_glb"});
    EXPECT_FALSE(ModelosGlb::ligado);
    return robo(r);
  }
};

TEST_F(ModelosDesligadosTest, WaitsTwoSecondsThenFindsNoModelAnywhere) {
  BotTeste& bot = iniciar_sem_glb();
  passos(1.9);
  EXPECT_EQ(saida.find("BOT_STEP_M11_1"), std::string::npos);
  ate_sair(bot, 240, 0.5);
  ASSERT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_M11_1 procedural (origem arg): 0 .glb carregados, 0 monstros e 0 pecas com .glb\n"
                       "BOT_OK fase 240 (M11.1)\n"),
            std::string::npos)
      << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
}

// The last row loads a model, which stays loaded: keep it last.
TEST_F(ModelosDesligadosTest, AModelPieceOrALoadedModelFailsTheCheck) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"peca de modelo no cache",
       [](VeskMain& r) {
         AcessoTeste::mesh_cache(AcessoTeste::cenario(r)->desenho())["glb:1740:0"] = std::make_shared<eng::ArrayMesh>();
       },
       "Procedural com peca .glb: monstros=0 pecas=1"},
      {"modelo carregado", [](VeskMain&) { ModelosGlb::malha_bruta("1385"); }, "Procedural carregou .glb: 1"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_sem_glb();
    c.estragar(*raiz);
    saida.clear();
    erros.clear();
    ate_sair(bot, 240, 2.5);
    EXPECT_EQ(erros, "BOT_FALHA fase 240: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
  }
}

}  // namespace
