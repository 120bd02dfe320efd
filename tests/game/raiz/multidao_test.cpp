// The root's rigged-crowd benchmark: asked only by the user arguments, its figures on walkable
// tiles around the hero, and its timer fed with the renderer's measured times.
#include <gtest/gtest.h>

#include <regex>

#include "engine/render/null_renderer.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/medidor_rig.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

class MultidaoTest : public RaizTeste {
 protected:
  eng::NullRenderer renderer;

  VeskMain& iniciar_com(std::vector<std::string> usuario) {
    return iniciar(std::move(usuario), {}, raiz_teste::AGORA, [this](VeskMain& r) { r.usar_renderer(&renderer); });
  }
  std::vector<BonecoVesk*> bots_da_multidao() const {
    std::vector<BonecoVesk*> r;
    for (const auto& c : AcessoTeste::actors_root(*raiz)->children())
      if (auto* b = dynamic_cast<BonecoVesk*>(c.get()); b && b->actor_name.rfind("Bot_", 0) == 0) r.push_back(b);
    return r;
  }
};

TEST_F(MultidaoTest, OnlyTheUserArgumentAsksForTheCrowd) {
  struct Caso {
    const char* nome;
    std::vector<std::string> usuario;
    std::string diag;
    int figuras;  // -1: no benchmark at all
  };
  const Caso casos[] = {
      {"sem opcao", {}, "", -1},
      {"so no arquivo de flags", {}, "--rig_multidao=5\n", -1},
      {"zero", {"--rig_multidao=0"}, "", 0},
      {"a ultima vale", {"--rig_multidao=9", "--rig_multidao=7"}, "", 7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::filesystem::remove(caminho("diag.txt"));
    if (!c.diag.empty()) escrever("diag.txt", c.diag);
    renderer.set_time_measurement(false);
    testing::internal::CaptureStdout();
    iniciar_com(c.usuario);
    const std::string saida = testing::internal::GetCapturedStdout();
    const bool pedido = c.figuras >= 0;
    EXPECT_EQ(raiz->find_child("MedidorRig", false) != nullptr, pedido);
    EXPECT_EQ(renderer.time_measurement(), pedido);
    const auto bots = bots_da_multidao();
    EXPECT_EQ(int(bots.size()), std::max(c.figuras, 0));
    std::smatch m;
    const bool linha = std::regex_search(saida, m, std::regex("RIG_MULTIDAO n=(\\d+) rigados=(\\d+) \\(chave personagens=(true|false)\\)\n"));
    ASSERT_EQ(linha, pedido) << saida;
    if (!pedido) continue;
    EXPECT_EQ(std::stoi(m[1]), c.figuras);
    int rigados = 0;
    for (BonecoVesk* b : bots) {
      rigados += b->usa_rig() ? 1 : 0;
      const eng::Vec2i t = MapaVesk::world_to_grid(b->position(), raiz->player_grid.z);
      const int dx = t.x - raiz->player_grid.x, dy = t.y - raiz->player_grid.y;
      const int anel = std::max(std::abs(dx), std::abs(dy));
      EXPECT_GE(anel, 2) << b->actor_name;
      EXPECT_LE(anel, 11) << b->actor_name;
      EXPECT_EQ((dx + dy) % 2, 0) << b->actor_name;
      EXPECT_TRUE(raiz->mapa->is_walkable(t.x, t.y, raiz->player_grid.z)) << b->actor_name;
    }
    EXPECT_EQ(std::stoi(m[2]), rigados);
  }
}

TEST_F(MultidaoTest, TimerAveragesTheRenderersDrawTimeAndPrintsOnce) {
  iniciar_com({"--rig_multidao=4"});
  testing::internal::CaptureStdout();
  double soma_cpu = 0.0;
  int somados = 0;
  double t = 0.0;
  for (int i = 0; i < 200; ++i, t += raiz_teste::DT) {
    arvore->process_frame(raiz_teste::DT);
    renderer.draw(arvore->root(), {1280, 720});
    // The timer reads the last drawn frame on the next frame's step.
    if (t + raiz_teste::DT >= 2.0 && t + raiz_teste::DT <= 5.8) {
      soma_cpu += renderer.last_frame_ms();
      ++somados;
    }
    EXPECT_EQ(raiz->tempos_quadro().render_cpu_ms, renderer.last_frame_ms());
  }
  const std::string saida = testing::internal::GetCapturedStdout();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(saida, m, std::regex("RIG_TEMPO quadros=(\\d+) processo_ms=0.00 render_cpu_ms=([0-9.]+) "
                                                     "render_gpu_ms=0.00 quadro_ms=33.33 conta=\\{[^}]*\\}\n")))
      << saida;
  EXPECT_EQ(saida.find("RIG_TEMPO"), saida.rfind("RIG_TEMPO"));
  EXPECT_EQ(std::stoi(m[1]), somados);
  EXPECT_NEAR(somados, int(3.8 * 30), 1);
  EXPECT_GT(soma_cpu, 0.0);
  EXPECT_NEAR(std::stod(m[2]), soma_cpu / somados, 0.0051);
}

}  // namespace
