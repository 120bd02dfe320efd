// The crowd's timer on the game's own window and frame drawer: the GL back end's measured GPU
// time and the loop's process time reach it.
#include <gtest/gtest.h>

#include "engine/platform/main_loop.h"
#include "engine/ui/ui_root.h"
#include "src/game/quadro_vesk.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

class MultidaoRender : public RaizTeste {};

TEST_F(MultidaoRender, TimerReadsTheLoopsProcessTimeAndTheGpuTimeOfTheGlBackEnd) {
  ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  eng::Args::set({}, {"--rig_multidao=6"});
  eng::LoopOptions opcoes;
  opcoes.resolution = {640, 360};
  eng::MainLoop loop(opcoes);
  QuadroVesk quadro(false);
  quadro.ui = loop.tree().root()->make_child<eng::UiRoot>();
  auto r = std::make_unique<VeskMain>();
  r->ao_sair = [](int) {};
  r->usar_renderer(&quadro.renderer());
  VeskMain* jogo = loop.tree().root()->add_child(std::move(r));
  loop.set_frame_drawer(std::ref(quadro));
  EXPECT_TRUE(quadro.renderer().time_measurement());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(loop.iteration());
    const MedidorRig::Tempos t = jogo->tempos_quadro();
    EXPECT_GT(t.render_gpu_ms, 0.0) << i;
    EXPECT_EQ(t.render_gpu_ms, quadro.renderer().last_gpu_ms()) << i;
    EXPECT_EQ(t.render_cpu_ms, quadro.renderer().last_frame_ms()) << i;
    EXPECT_GT(t.processo_ms, 0.0) << i;
    EXPECT_EQ(t.processo_ms, loop.timer().process_ms()) << i;
  }
}

}  // namespace
