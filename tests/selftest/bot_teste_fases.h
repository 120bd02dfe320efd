#pragma once
// Phase tests that run the verifier over several phases.
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace bot_teste {

class FasesTest : public BotTesteTest {
 protected:
  // Phase after phase until `fase`, a failure, or a phase that outstays `limite` seconds.
  void ate_fase(BotTeste& bot, int fase, double limite = 24.0) {
    while (AcessoTeste::fase(bot) < fase && !AcessoTeste::falhou(bot)) {
      const int agora = AcessoTeste::fase(bot);
      ate_sair(bot, agora, limite);
      if (AcessoTeste::fase(bot) == agora) return;
    }
  }
};

}  // namespace bot_teste
