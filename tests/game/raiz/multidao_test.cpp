// The root's rigged-crowd benchmark: asked only by the user arguments, its figures on walkable
// tiles around the hero, and its timer fed with the renderer's measured times.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/render/null_renderer.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/medidor_rig.h"
#include "src/figures/rig_personagem.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// Starts the root with chosen user arguments and a NullRenderer, then inspects the figures that
// the benchmark placed and the times it measured. iniciar_com does the start, and bots_da_multidao
// afterwards picks the figures out of the actors' node by their name prefix. All starts within one
// test share the same renderer, so its measuring switch carries over from one to the next. Where
// timing or stepping matters, frames are advanced by hand, which lets a test compare each reading
// with the draw or step that caused it.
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
  // Zero still counts as a request: the node, the time measurement and the printed line appear,
  // only without figures. The same option in the flags file asks for nothing, and a repeated
  // option takes its last value.
  const Caso casos[] = {
      {"sem opcao", {}, "", -1},
      {"so no arquivo de flags", {}, "--rig_multidao=5\n", -1},
      {"zero", {"--rig_multidao=0"}, "", 0},
      {"a ultima vale", {"--rig_multidao=9", "--rig_multidao=7"}, "", 7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The flags file of the previous case would otherwise be read again by this start.
    std::filesystem::remove(caminho("diag.txt"));
    if (!c.diag.empty()) escrever("diag.txt", c.diag);
    // Switched off by hand because the renderer is shared, so a measurement found on after the
    // start was turned on by this case.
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
    // The matches in m point into saida, so saida has to stay a named string for as long as m is
    // read.
    const bool linha = std::regex_search(saida, m, std::regex("RIG_MULTIDAO n=(\\d+) rigados=(\\d+) \\(chave personagens=(true|false)\\)\n"));
    ASSERT_EQ(linha, pedido) << saida;
    if (!pedido) continue;
    EXPECT_EQ(std::stoi(m[1]), c.figuras);
    int rigados = 0;
    for (BonecoVesk* b : bots) {
      rigados += b->usa_rig() ? 1 : 0;
      const eng::Vec2i t = MapaVesk::world_to_grid(b->position(), raiz->player_grid.z);
      const int dx = t.x - raiz->player_grid.x, dy = t.y - raiz->player_grid.y;
      // The ring is the larger of the two offsets: a figure at (3, -1) is on ring 3. Its offsets
      // add up to 2, which is even, and this checkerboard rule keeps figures off tiles that share
      // a side.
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
  // 200 frames at a thirtieth of a second last about 6.7 s, beyond the 5.8 s where the sum closes,
  // so the report falls inside the captured output. The step comes before the draw, so each step
  // sees the time of the previous draw.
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
  // The tree is stepped without a main loop and the renderer does no GPU work, so both of those
  // times are zero. The frame time is the fixed step, 1000 / 30 = 33.33 ms.
  ASSERT_TRUE(std::regex_search(saida, m, std::regex("RIG_TEMPO quadros=(\\d+) processo_ms=0.00 render_cpu_ms=([0-9.]+) "
                                                     "render_gpu_ms=0.00 quadro_ms=33.33 conta=\\{[^}]*\\}\n")))
      << saida;
  // The first and the last occurrence are at the same place only if the report was printed once.
  EXPECT_EQ(saida.find("RIG_TEMPO"), saida.rfind("RIG_TEMPO"));
  EXPECT_EQ(std::stoi(m[1]), somados);
  // The window from 2.0 to 5.8 s holds 3.8 * 30 = 114 frames, and rounding in the summed time may
  // move one across an edge.
  EXPECT_NEAR(somados, int(3.8 * 30), 1);
  EXPECT_GT(soma_cpu, 0.0);
  // The report has two decimals, so it may differ from the true mean by up to 0.005.
  EXPECT_NEAR(std::stod(m[2]), soma_cpu / somados, 0.0051);
}

// The crowd's rigs draw their stepping phase and sniff delay from the game's generator: the
// ones spaced to every second frame at about 12 m share out the frames instead of all advancing
// on the same ones, and a run with the verifier's seed draws the same again.
TEST_F(MultidaoTest, RiggedCrowdAtTwelveMetresSpreadsItsAdvancesOverFrames) {
  struct Sorteio {
    std::vector<int> fases;
    std::vector<float> farejar;
  };
  // Copies the drawn values out, because the next start replaces the root whose figures they came
  // from.
  const auto sorteado = [&](std::vector<std::string> args) {
    iniciar_com(std::move(args));
    Sorteio s;
    for (BonecoVesk* b : bots_da_multidao()) {
      if (!b->rig) continue;
      s.fases.push_back(AcessoTeste::fase(*b->rig));
      s.farejar.push_back(AcessoTeste::farejar_em(*b->rig));
    }
    return s;
  };
  const Sorteio bot1 = sorteado({"--bot", "--personagens_glb", "--rig_multidao=60"});
  const Sorteio bot2 = sorteado({"--bot", "--personagens_glb", "--rig_multidao=60"});
  // This start comes last on purpose: the second half of the test measures the figures it leaves
  // in the tree.
  const Sorteio jogo = sorteado({"--personagens_glb", "--rig_multidao=60"});
  ASSERT_EQ(bot1.fases.size(), 60u);
  EXPECT_EQ(bot1.fases, bot2.fases) << "the verifier's seed draws the same phases";
  EXPECT_EQ(bot1.farejar, bot2.farejar);
  EXPECT_NE(bot1.farejar, jogo.farejar) << "outside the verifier the draws go on";
  // A set drops duplicates, so equal sizes mean that no two rigs drew the same delay.
  EXPECT_EQ(std::set<float>(jogo.farejar.begin(), jogo.farejar.end()).size(), jogo.farejar.size());

  // A second of frames for the distance checks, then the advances of the spaced rigs per frame.
  rodar(1.0);
  std::vector<RigPersonagem*> meio;
  const eng::Camera3D* cam = AcessoTeste::cam(*raiz);
  for (BonecoVesk* b : bots_da_multidao()) {
    const float d = glm::distance(b->global_position(), cam->global_position());
    // Keeps the on-screen rigs with an interval of 2 between 10 and 14 m; a rig with another
    // interval would upset the exact count at the end.
    if (b->rig && b->rig->intervalo == 2 && !b->rig->fora_da_tela && d > 10.0f && d < 14.0f) meio.push_back(b->rig);
  }
  ASSERT_GE(meio.size(), 6u);
  std::set<int> fases;
  for (RigPersonagem* r : meio) fases.insert(AcessoTeste::fase(*r));
  EXPECT_GE(fases.size(), 2u);
  int pares = 0, impares = 0;
  for (int q = 0; q < 30; ++q) {
    std::vector<int> antes;
    for (RigPersonagem* r : meio) antes.push_back(r->avancos);
    arvore->process_frame(raiz_teste::DT);
    int agora = 0;
    for (size_t i = 0; i < meio.size(); ++i) agora += meio[i]->avancos - antes[i];
    (arvore->frame_count() % 2 == 0 ? pares : impares) += agora;
    // If all rigs shared one phase, every second frame would advance the whole group and reach
    // this limit.
    EXPECT_LT(agora, int(meio.size())) << "not every spaced rig advances on the same frame";
  }
  std::printf("multidao a 12 m: %zu rigs a cada 2 quadros, fases %zu, avancos em quadros pares %d e impares %d\n",
              meio.size(), fases.size(), pares, impares);
  EXPECT_GT(pares, 0);
  EXPECT_GT(impares, 0);
  // In 30 frames a rig with an interval of 2 advances 15 times, so six rigs give 90 however their
  // phases are split.
  EXPECT_EQ(pares + impares, int(meio.size()) * 15) << "each advances every second frame";
}

}  // namespace
