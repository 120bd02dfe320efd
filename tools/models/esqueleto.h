#pragma once
// Bones by name, resting by translation from their parents (parents first).
#include <map>
#include <string>
#include <vector>

#include "tools/models/escritor_glb.h"

namespace modelos {

class Esqueleto {
 public:
  int add(const std::string& nome, const std::string& pai, const glm::vec3& pos) {
    ossos_.push_back({nome, pai.empty() ? -1 : por_nome_.at(pai), pos});
    por_nome_[nome] = int(ossos_.size()) - 1;
    return int(ossos_.size()) - 1;
  }
  // -1 for a name the skeleton lacks.
  int osso(const std::string& nome) const {
    auto it = por_nome_.find(nome);
    return it == por_nome_.end() ? -1 : it->second;
  }
  glm::vec3 global(int i) const {
    glm::vec3 g(0.0f);
    for (int b = i; b >= 0; b = ossos_[size_t(b)].pai) g += ossos_[size_t(b)].pos;
    return g;
  }
  const std::vector<Osso>& ossos() const { return ossos_; }

 private:
  std::vector<Osso> ossos_;
  std::map<std::string, int> por_nome_;
};

}  // namespace modelos
