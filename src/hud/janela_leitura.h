#pragma once
// The reading window of signs and books: the object's name over its text, and a button that
// closes it. Built once, shown by a read and hidden by "Fechar" or Esc.
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/ui/panel_container.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

class JanelaLeitura : public eng::PanelContainer {
 public:
  static constexpr float LARGURA = 400.0f;
  static constexpr float TOPO = 70.0f;
  static constexpr float LARGURA_TEXTO = 370.0f;
  static constexpr eng::Color COR_BORDA{0.82f, 0.7f, 0.48f};
  static constexpr eng::Color COR_TITULO{0.96f, 0.88f, 0.68f};

  JanelaLeitura();

  void abrir(const std::string& titulo, const std::string& texto);
  void fechar();
  // The "Fechar" button: what the owner does to close the reading (it hides the window).
  std::function<void()> ao_fechar;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  eng::Label* _titulo = nullptr;
  eng::Label* _texto = nullptr;
  eng::Button* _btn_fechar = nullptr;
};
