/*
 * Writes and reads piece keys, cutting the region off first, then the yaw, and leaving the rest as
 * the body.
 */
#include "src/models/chave_peca.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/args.h"

std::string ChavePeca::texto() const {
  std::string s = corpo;
  if (giro) s += "|" + std::to_string(*giro);
  if (!regiao.empty()) s += "@" + regiao;
  return s;
}

ChavePeca ChavePeca::ler(std::string_view chave) {
  ChavePeca k;
  const size_t arroba = chave.find('@');
  if (arroba != std::string_view::npos) k.regiao = std::string(chave.substr(arroba + 1));
  // Only the text before "@" is searched for "|", so a bar inside the region stays there.
  const std::string_view peca = chave.substr(0, arroba);
  const size_t barra = peca.find('|');
  k.corpo = std::string(peca.substr(0, barra));
  if (barra != std::string_view::npos) {
    // The yaw is cut to a whole number, and unreadable text counts as 0: "90.5" gives 90.
    k.giro = int(eng::parse_float(peca.substr(barra + 1)).value_or(0.0));
  }
  return k;
}

bool ChavePeca::so_corpo(std::string_view chave) {
  return chave.find_first_of("|@") == std::string_view::npos;
}

std::string ChavePeca::com_variante(std::string_view nome, int n) {
  return std::string(nome) + "#" + std::to_string(n);
}

std::string ChavePeca::nome(std::string_view corpo) {
  return std::string(corpo.substr(0, corpo.find_first_of("#:")));
}

int ChavePeca::variante(std::string_view corpo) {
  size_t i = corpo.find('#');
  // ":" counts only without a "#". In "wall_wood:r:1" the text after the first colon starts with a
  // letter, so the result is 0.
  if (i == std::string_view::npos) i = corpo.find(':');
  if (i == std::string_view::npos) return 0;
  const std::string_view s = corpo.substr(i + 1);
  size_t j = 0;
  bool negativo = false;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) negativo = s[j++] == '-';
  int64_t v = 0;
  for (; j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])); ++j) {
    // The cap keeps a long row of digits from overflowing.
    v = std::min<int64_t>(v * 10 + (s[j] - '0'), 1'000'000'000);
  }
  return int(negativo ? -v : v);
}
