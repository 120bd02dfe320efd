#pragma once
// Item widgets shared by every window that shows items, and the mapping of shop and loot ids
// onto the ids the backpack uses.
#include <memory>
#include <string>

#include "engine/core/variant.h"

namespace eng {
class Button;
}

class UiItens {
 public:
  UiItens() = delete;

  static constexpr float LADO_BOTAO = 46.0f;

  // A square button filled with the definition's icon colour, its icon text and, above 1, the
  // count on a second line.
  static std::unique_ptr<eng::Button> botao(const eng::Dict& def, int n, const std::string& dica = "");
  static int unificar(int id);
};
