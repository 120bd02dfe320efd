#pragma once
// The hero's bars and panels, and the panel kit every window of the game shares: the dark
// rounded panel look and the outlined text label.
#include <memory>

#include "engine/core/color.h"

namespace eng {
class Label;
class StyleBox;
}  // namespace eng

class HudJogador {
 public:
  static constexpr eng::Color BORDA_PADRAO{0.4f, 0.55f, 0.75f};
  static constexpr eng::Color TEXTO_PADRAO{0.95f, 0.96f, 0.98f};

  static std::shared_ptr<eng::StyleBox> estilo_painel(eng::Color borda = BORDA_PADRAO);
  // Ignores the pointer.
  static std::unique_ptr<eng::Label> rotulo(int tamanho, eng::Color cor = TEXTO_PADRAO);
};
