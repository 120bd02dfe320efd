#include <memory>
#include <stdexcept>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_server.h"
#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/main_loop.h"
#include "engine/ui/ui_root.h"
#include "src/game/opcoes_vesk.h"
#include "src/game/quadro_vesk.h"
#include "src/game/verificador.h"
#include "src/game/vesk_main.h"

int main(int argc, char** argv) {
  eng::Args::set(argc, argv);
  const auto& args = eng::Args::engine();
  if (const std::string erro = OpcoesVesk::aplicar_pastas(args); !erro.empty()) {
    eng::print_error(erro);
    return 2;
  }
  const eng::LoopOptions opcoes = eng::LoopOptions::from_args(args);
  std::unique_ptr<eng::MainLoop> loop;
  try {
    loop = std::make_unique<eng::MainLoop>(opcoes);
  } catch (const std::runtime_error& e) {
    eng::print_error(std::string("vesk: ") + e.what());
    return 1;
  }
  eng::AudioOutput saida;
  // Without a device the game plays silently; the mixer is pumped all the same.
  if (!opcoes.headless && !saida.open(eng::AudioServer::get()))
    eng::print_error("vesk: sem dispositivo de audio, o jogo segue sem som");

  QuadroVesk quadro(opcoes.headless);
  auto* root = loop->tree().root();
  quadro.ui = root->make_child<eng::UiRoot>();
  // Start-up runs as the root enters the tree and may already switch the renderer's time
  // measurement on, so the root knows the renderer before it is added.
  auto raiz = std::make_unique<VeskMain>();
  raiz->usar_renderer(&quadro.renderer());
  raiz->fabrica_verificador = criar_verificador;
  auto* jogo = root->add_child(std::move(raiz));
  quadro.escala = [jogo] { return jogo->escala_render; };
  jogo->pedir_captura = [&quadro](std::function<void(const eng::Image&)> fn) { quadro.pedir_captura(std::move(fn)); };
  // The verifier's proof images show the window as the phase leaves it, interface included,
  // so its menus and windows are in the picture.
  jogo->capturar_provas([&quadro](const std::string& p) { return quadro.gravar_agora(p); });
  loop->set_frame_drawer(std::ref(quadro));
  const int status = loop->run();
  saida.close();
  return status;
}
