#pragma once
// Item slots shared by every window that shows items: a square item button drawn from an item
// definition and an empty slot. The table of ids that shops and loot tables use for items the
// backpack keeps under another id is the world's (src/world/ids_itens.h).
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/variant.h"
#include "src/world/ids_itens.h"

namespace eng {
class Button;
}

class UiItens {
 public:
  UiItens() = delete;

  // Desktop slot side in px.
  static constexpr float TAM = 46.0f;
  static constexpr const auto& UNIFICA = ids_itens::UNIFICA;
  static constexpr eng::Color COR_PADRAO{0.5f, 0.5f, 0.5f};

  // Slot side: 46 px, or the phone's touch minimum when larger.
  static float tam();
  static constexpr int unificar(int id) { return ids_itens::unificar(id); }
  // The definition's "icon_color" ("#777777" when absent, grey when it is no colour).
  static eng::Color cor_do_item(const eng::Dict& def);
  static std::string texto_do_item(const eng::Dict& def, int qtd);
  static std::string dica_do_item(const eng::Dict& def, int qtd, const std::string& dica);
  static std::unique_ptr<eng::Button> botao(const eng::Dict& def, int qtd, const std::string& dica = "");
  static std::unique_ptr<eng::Button> vazio(const std::string& rotulo);
};
