#pragma once
// The root started in a window of the engine's own loop (1280x720 unless told), drawn by the
// game's frame drawer (set it as the loop's drawer, or wrap it).
#include <memory>

#include "engine/platform/main_loop.h"
#include "engine/ui/ui_root.h"
#include "src/game/quadro_vesk.h"
#include "src/game/vesk_main.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace raiz_teste {

struct JogoNaTela {
  static eng::LoopOptions opcoes(eng::Vec2i tela) {
    eng::LoopOptions o;
    o.resolution = tela;
    // Frames of game time, whatever the machine's load, as in the verifier's runs.
    o.fixed_fps = 30;
    return o;
  }
  explicit JogoNaTela(eng::Vec2i tela = {1280, 720}) : loop(opcoes(tela)), quadro(false) {
    quadro.ui = loop.tree().root()->make_child<eng::UiRoot>();
    auto r = std::make_unique<VeskMain>();
    r->ao_sair = [](int) {};
    // The simulated players' rolls are seeded from these: the same crowd every run.
    r->agora_unix = [] { return AGORA; };
    r->pid = [] { return PID; };
    jogo = loop.tree().root()->add_child(std::move(r));
    quadro.escala = [j = jogo] { return j->escala_render; };
  }
  eng::MainLoop loop;
  QuadroVesk quadro;
  VeskMain* jogo = nullptr;
};

}  // namespace raiz_teste
