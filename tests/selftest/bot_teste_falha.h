#pragma once
// The verifier's failure line among the other lines a run writes to standard error.
#include <string>

namespace bot_teste {

// The first line that begins "BOT_FALHA", with its line end; "" when there is none.
inline std::string linha_de_falha(const std::string& erros) {
  const size_t i = erros.rfind("BOT_FALHA", 0) == 0 ? 0 : erros.find("\nBOT_FALHA");
  if (i == std::string::npos) return "";
  const size_t ini = i == 0 ? 0 : i + 1;
  const size_t fim = erros.find('\n', ini);
  return erros.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini + 1);
}

}  // namespace bot_teste
