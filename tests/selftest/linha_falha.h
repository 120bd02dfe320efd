#pragma once
// The verifier's failure lines among everything a phase wrote to standard error (the game's own
// warnings included), in order.
#include <sstream>
#include <string>

namespace bot_teste {

inline std::string linhas_falha(const std::string& erros) {
  std::istringstream in(erros);
  std::string linha, r;
  while (std::getline(in, linha))
    if (linha.rfind("BOT_FALHA ", 0) == 0) r += linha + "\n";
  return r;
}

}  // namespace bot_teste
