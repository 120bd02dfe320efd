#include "src/hud/hud_jogador.h"

#include "engine/ui/label.h"
#include "engine/ui/style_box.h"

std::shared_ptr<eng::StyleBox> HudJogador::estilo_painel(eng::Color borda) {
  auto s = eng::StyleBox::flat(eng::Color(0.07f, 0.09f, 0.13f, 0.88f), 8.0f);
  s->border_color = borda;
  s->set_border_width_all(1.0f);
  s->content_margin = {10, 6, 10, 8};
  return s;
}

std::unique_ptr<eng::Label> HudJogador::rotulo(int tamanho, eng::Color cor) {
  auto l = std::make_unique<eng::Label>();
  l->set_font_size(tamanho);
  l->set_font_color(cor);
  l->set_outline(3, eng::Color(0.03f, 0.03f, 0.05f));
  l->mouse_filter = eng::MouseFilter::Ignore;
  return l;
}
