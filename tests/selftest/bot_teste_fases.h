#pragma once
// Phase tests that run the verifier over several phases and read its failure lines among
// everything written to standard error (the game's own warnings included).
#include <sstream>
#include <string>

#include "tests/selftest/bot_teste_fixture.h"

namespace bot_teste {

// The "BOT_FALHA " lines of `erros`, in order.
inline std::string linhas_falha(const std::string& erros) {
  std::istringstream in(erros);
  std::string linha, r;
  while (std::getline(in, linha))
    if (linha.rfind("BOT_FALHA ", 0) == 0) r += linha + "\n";
  return r;
}

class FasesTest : public BotTesteTest {
 protected:
  // Phase after phase until `fase`, a failure, or a phase that outstays `limite` seconds.
  void ate_fase(BotTeste& bot, int fase, double limite = 24.0) {
    while (bot._fase < fase && !bot._falhou) {
      const int agora = bot._fase;
      ate_sair(bot, agora, limite);
      if (bot._fase == agora) return;
    }
  }
};

}  // namespace bot_teste
