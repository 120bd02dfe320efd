#pragma once
// Vertex-coloured models without bones: the map pieces and the pieces a figure holds. Each
// stands on y = 0 (held pieces: the grip at the origin, the long axis up along +y).
#include <string>
#include <vector>

#include "tools/models/malha_gerada.h"

namespace modelos {

class PecasEstaticas {
 public:
  static const std::vector<std::string>& MAPA();
  static const std::vector<std::string>& ITENS();
  // The mesh of a map piece or held piece id; empty for an unknown id.
  static MalhaGerada peca(const std::string& id);

 private:
  static MalhaGerada mapa(const std::string& id);
  static MalhaGerada item(const std::string& id);
};

}  // namespace modelos
