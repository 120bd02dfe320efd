#pragma once
// The root started headless in self-verification mode on the shipped island, with the
// verifier's output caught for the checks of a phase test.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/ui/ui_root.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "tests/game/raiz/raiz_fixture.h"
#include "tests/selftest/acesso_teste.h"

namespace bot_teste {

// Kills every monster for good, so that a phase finds none.
inline void sem_monstros(VeskMain& r) {
  for (Criatura& c : r.bots->world_mobs)
    if (!c.is_npc) {
      c.dead = true;
      c.respawn_t = 1e9;
    }
}

// The verifier's failure lines among everything a phase wrote to standard error (the game's own
// warnings included), in order.
inline std::string linhas_falha(const std::string& erros) {
  std::istringstream in(erros);
  std::string linha, r;
  while (std::getline(in, linha))
    if (linha.rfind("BOT_FALHA ", 0) == 0) r += linha + "\n";
  return r;
}

// A display whose pictures are only noted, in order.
inline void com_tela(BotTeste& bot, std::vector<std::string>& capturas) {
  bot.tem_tela = [] { return true; };
  bot.capturar = [&capturas](const std::string& p) {
    capturas.push_back(p);
    return true;
  };
}

class BotTesteTest : public raiz_teste::RaizTeste {
 protected:
  // Every root these tests start makes its verifier as the program does.
  BotTesteTest() { verificador = criar_verificador; }
  // The verifier of a root started under `--bot`.
  static BotTeste& robo(VeskMain& r) { return static_cast<BotTeste&>(*AcessoTeste::robo(r)); }
  // A root in self-verification mode, started at `fase` with `extra` arguments, under an
  // interface root as in the program, so that the phases that click a window find it laid out.
  BotTeste& iniciar_bot(int fase, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--bot", "--bot_fase=" + std::to_string(fase)};
    args.insert(args.end(), extra.begin(), extra.end());
    VeskMain& r = iniciar(args, {}, raiz_teste::AGORA,
                          [this](VeskMain&) { arvore->root()->make_child<eng::UiRoot>()->set_window_size({1280, 720}); });
    EXPECT_NE(AcessoTeste::robo(r), nullptr);
    return robo(r);
  }
  // The root's step for `segundos` of frames, with standard output and error caught.
  void passos(double segundos) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    rodar(segundos);
    saida = ::testing::internal::GetCapturedStdout();
    erros = ::testing::internal::GetCapturedStderr();
  }
  // Frames until the verifier leaves `fase`, fails, `parar` holds or `limite` seconds pass; with
  // `entrada` the input queue is delivered before each frame, as the program's loop does. Output
  // is added.
  void ate_sair(BotTeste& bot, int fase, double limite, const std::function<bool()>& parar = {},
                bool entrada = false) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (double t = 0.0;
         t < limite && AcessoTeste::fase(bot) == fase && !AcessoTeste::falhou(bot) && !(parar && parar());
         t += raiz_teste::DT) {
      if (entrada) eng::Input::get().flush(*arvore);
      arvore->process_frame(raiz_teste::DT);
    }
    saida += ::testing::internal::GetCapturedStdout();
    erros += ::testing::internal::GetCapturedStderr();
  }
  std::string saida, erros;
};

}  // namespace bot_teste
