#include "src/hud/ui_itens.h"

#include <utility>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/style_box.h"

namespace {

constexpr std::pair<int, int> UNIFICA[] = {{201, 2148}, {202, 8704}, {204, 2666}, {243, 2696},
                                           {244, 2689}, {245, 2677}, {246, 2667}};

}  // namespace

int UiItens::unificar(int id) {
  for (const auto& [de, para] : UNIFICA)
    if (de == id) return para;
  return id;
}

std::unique_ptr<eng::Button> UiItens::botao(const eng::Dict& def, int n, const std::string& dica) {
  const std::string nome = def.get_string("name");
  std::string texto = def.get_string("icon_text", "?");
  if (n > 1) texto += eng::format("\n%d", n);
  auto b = std::make_unique<eng::Button>(texto, "Item");
  b->set_custom_minimum_size({LADO_BOTAO, LADO_BOTAO});
  b->focus_mode = eng::FocusMode::None;
  b->set_font_size(11);
  const eng::Color cor = eng::Color::from_hex(def.get_string("icon_color", "#777777"), eng::Color::from_hex("#777777"));
  auto estilo = eng::StyleBox::flat(cor, 4.0f);
  b->add_theme_style_override("normal", estilo);
  b->add_theme_style_override("hover", estilo);
  b->add_theme_style_override("pressed", estilo);
  b->tooltip_text = !dica.empty() ? dica : n > 1 ? eng::format("%d x %s", n, nome.c_str()) : nome;
  return b;
}
