#pragma once
// Values gathered under text keys, the keys kept in the order they first appeared, so that the
// nodes made from them come out in the same order on every run.
#include <string>
#include <unordered_map>
#include <vector>

template <class V>
struct BaldeOrdenado {
  std::vector<std::string> ordem;
  std::unordered_map<std::string, std::vector<V>> valores;

  void add(const std::string& chave, const V& v) {
    auto& lista = valores[chave];
    if (lista.empty()) ordem.push_back(chave);
    lista.push_back(v);
  }
  const std::vector<V>& operator[](const std::string& chave) const { return valores.at(chave); }
};
