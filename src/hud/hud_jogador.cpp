/*
 * Makes the shared look of the play-screen windows through static factories, each call handing out
 * a fresh style, label or bar for the caller to name and place, and empties containers whose
 * children may still be running a callback.
 */
#include "src/hud/hud_jogador.h"

#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "src/hud/escala_ui.h"

HudJogador::HudJogador() : eng::Control("HudJogador") {
  set_anchors_preset(eng::LayoutPreset::FullRect);
  mouse_filter = eng::MouseFilter::Ignore;
}

eng::StyleBoxRef HudJogador::estilo_painel(eng::Color borda) {
  auto s = eng::StyleBox::flat(eng::Color(0.07f, 0.09f, 0.13f, 0.88f), 8.0f);
  s->border_color = borda;
  s->set_border_width_all(1.0f);
  s->content_margin = {10, 6, 10, 8};
  return s;
}

eng::StyleBoxRef HudJogador::estilo_janela(eng::Color borda) {
  auto s = estilo_painel(borda);
  // estilo_painel returns a new style on each call, so making this one opaque leaves the
  // translucent panels as they are.
  s->bg_color.a = 1.0f;
  return s;
}

std::unique_ptr<eng::Label> HudJogador::rotulo(int tam, eng::Color cor) {
  auto l = std::make_unique<eng::Label>();
  l->set_font_size(EscalaUi::fonte(tam));
  l->set_font_color(cor);
  l->set_outline(3, COR_CONTORNO);
  l->mouse_filter = eng::MouseFilter::Ignore;
  return l;
}

std::unique_ptr<eng::ProgressBar> HudJogador::barra(eng::Color cor, float alto) {
  auto b = std::make_unique<eng::ProgressBar>();
  b->set_custom_minimum_size({LARGURA_BARRA, alto});
  b->add_theme_style_override("fill", eng::StyleBox::flat(cor, 3.0f));
  b->add_theme_style_override("background", eng::StyleBox::flat(COR_FUNDO_BARRA, 3.0f));
  b->mouse_filter = eng::MouseFilter::Ignore;
  return b;
}

void HudJogador::esvaziar(eng::Node* no) {
  while (no->child_count() > 0) {
    std::shared_ptr<eng::Node> filho = no->remove_child(no->child(no->child_count() - 1));
    // The empty callback's capture keeps the child alive until the deferred call has run; outside
    // a tree this loop's own reference is dropped at the end of the turn.
    if (eng::SceneTree* t = no->tree()) t->call_deferred([filho] {});
  }
}
