#pragma once
// The panel kit every play-screen window is drawn with (panel style, outlined label, plain
// bar), and the hero's own display.
#include <memory>

#include "engine/core/color.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace eng {
class Label;
class Node;
class ProgressBar;
}  // namespace eng

class HudJogador : public eng::Control {
 public:
  static constexpr eng::Color BORDA_PADRAO{0.4f, 0.55f, 0.75f};
  static constexpr eng::Color COR_TEXTO{0.95f, 0.96f, 0.98f};
  static constexpr eng::Color COR_CONTORNO{0.03f, 0.03f, 0.05f};
  static constexpr eng::Color COR_FUNDO_BARRA{0.12f, 0.12f, 0.15f};
  static constexpr float LARGURA_BARRA = 220.0f;

  HudJogador();

  // A fresh style the caller may change.
  static eng::StyleBoxRef estilo_painel(eng::Color borda = BORDA_PADRAO);
  static std::unique_ptr<eng::Label> rotulo(int tam, eng::Color cor = COR_TEXTO);
  static std::unique_ptr<eng::ProgressBar> barra(eng::Color cor, float alto);
  // Takes every child out of the node at once and frees them after the frame, so that a
  // button's press may rebuild the window that holds the button.
  static void esvaziar(eng::Node* no);
};
