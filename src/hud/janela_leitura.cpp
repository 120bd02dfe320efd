/*
 * Builds the whole reading panel once in the constructor; after that, abrir only replaces the two
 * texts and shows it, and closing only hides it.
 */
#include "src/hud/janela_leitura.h"

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"

JanelaLeitura::JanelaLeitura() : eng::PanelContainer("JanelaLeitura") {
  add_theme_style_override("panel", HudJogador::estilo_painel(COR_BORDA));
  set_anchors_preset(eng::LayoutPreset::CenterTop);
  // The sides lie 200 either way of the centre anchor. Top and Bottom are the same offset, so the
  // height comes from the content.
  set_offset(eng::Side::Left, -LARGURA / 2);
  set_offset(eng::Side::Right, LARGURA / 2);
  set_offset(eng::Side::Top, TOPO);
  set_offset(eng::Side::Bottom, TOPO);
  grow_horizontal = eng::GrowDirection::Both;
  auto* coluna = make_child<eng::VBoxContainer>("Coluna");
  coluna->mouse_filter = eng::MouseFilter::Ignore;
  _titulo = coluna->add_child(HudJogador::rotulo(15, COR_TITULO));
  _titulo->set_name("Titulo");
  _texto = coluna->add_child(HudJogador::rotulo(14));
  _texto->set_name("Texto");
  _texto->autowrap = true;
  _texto->set_custom_minimum_size({LARGURA_TEXTO, 0});
  _btn_fechar = coluna->make_child<eng::Button>("Fechar", "Fechar");
  _btn_fechar->focus_mode = eng::FocusMode::None;
  _btn_fechar->set_font_size(EscalaUi::fonte(13));
  _btn_fechar->size_flags_horizontal = eng::SizeFlags::ShrinkCenter;
  // With ao_fechar set, the button does not hide the window itself, so the callback has to end in
  // fechar(). fechar() never calls ao_fechar, so that cannot loop.
  _btn_fechar->pressed.connect(this, [this] {
    if (ao_fechar) {
      ao_fechar();
    } else {
      fechar();
    }
  });
  hide();
}

void JanelaLeitura::abrir(const std::string& titulo, const std::string& texto) {
  _titulo->set_text(titulo);
  _texto->set_text(texto);
  show();
}

void JanelaLeitura::fechar() { hide(); }
