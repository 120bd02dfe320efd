/*
 * Builds the two kinds of slot button, both from one base of common size and behaviour. An item
 * button takes its colours, text and tooltip from the definition, with a fallback for each field
 * it lacks. An empty slot instead fits its caption, first by breaking lines and then by growing
 * wider. The returned buttons have no click or drop handlers; the caller adds them.
 */
#include "src/hud/ui_itens.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/style_box.h"
#include "src/hud/escala_ui.h"

namespace {


std::shared_ptr<eng::StyleBox> caixa(eng::Color fundo, eng::Color borda, float largura) {
  auto s = eng::StyleBox::flat(fundo, 5.0f, 2.0f, 2.0f);
  s->border_color = borda;
  s->set_border_width_all(largura);
  return s;
}

// A lone "#" or an empty text fails on its length, so cor_html may read the first character once
// this has passed.
bool eh_hex(std::string_view t) {
  if (!t.empty() && t.front() == '#') t.remove_prefix(1);
  if (t.size() != 3 && t.size() != 4 && t.size() != 6 && t.size() != 8) return false;
  return std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// HTML colour text: rgb, rgba, rrggbb or rrggbbaa, with or without "#".
std::optional<eng::Color> cor_html(std::string t) {
  if (!eh_hex(t)) return std::nullopt;
  if (t.front() == '#') t.erase(0, 1);
  // Short forms double each digit: "#f80" becomes "ff8800", and "f80c" becomes "ff8800cc".
  if (t.size() <= 4) {
    std::string longo;
    for (char c : t) longo += std::string(2, c);
    t = longo;
  }
  return eng::Color::from_hex(t);
}

std::unique_ptr<eng::Button> slot(const std::string& texto) {
  auto b = std::make_unique<eng::Button>(texto);
  const float t = UiItens::tam();
  b->set_custom_minimum_size({t, t});
  b->focus_mode = eng::FocusMode::None;
  // Keeps long item text from spilling over the square.
  b->clip_text = true;
  return b;
}

}  // namespace

float UiItens::tam() { return std::max(TAM, float(EscalaUi::min_toque())); }

eng::Color UiItens::cor_do_item(const eng::Dict& def) {
  return cor_html(def.get_string("icon_color", "#777777")).value_or(COR_PADRAO);
}

std::string UiItens::texto_do_item(const eng::Dict& def, int qtd) {
  const std::string t = def.get_string("icon_text", "?");
  // The count goes on a second line, and only from two upwards.
  return qtd > 1 ? t + "\n" + std::to_string(qtd) : t;
}

std::string UiItens::dica_do_item(const eng::Dict& def, int qtd, const std::string& dica) {
  // A given tooltip replaces the whole text, count included.
  if (!dica.empty()) return dica;
  const std::string nome = def.get_string("name", "Item");
  return qtd <= 1 ? nome : eng::format("%d x %s", qtd, nome.c_str());
}

std::unique_ptr<eng::Button> UiItens::botao(const eng::Dict& def, int qtd, const std::string& dica) {
  auto b = slot(texto_do_item(def, qtd));
  const eng::Color cor = cor_do_item(def);
  b->add_theme_style_override("normal", caixa(cor.darken(0.15f), cor.lighten(0.35f), 2.0f));
  // One box serves both hover and pressed, so a later change to it shows in both states; copy it
  // before altering one.
  auto realce = caixa(cor.darken(0.15f).lighten(0.1f), eng::Color(1.0f, 0.95f, 0.6f), 2.0f);
  b->add_theme_style_override("hover", realce);
  b->add_theme_style_override("pressed", realce);
  b->set_font_size(EscalaUi::fonte(11));
  for (const char* nome : {"font_color", "font_hover_color", "font_pressed_color"})
    b->add_theme_color_override(nome, eng::Color(1, 1, 1));
  b->add_theme_constant_override("outline_size", 3.0f);
  b->add_theme_color_override("font_outline_color", eng::Color(0, 0, 0));
  b->tooltip_text = dica_do_item(def, qtd, dica);
  return b;
}

namespace {

// Words on as many lines as the width needs, so that a caption is broken at its spaces, not cut.
std::string quebrar_rotulo(const eng::Button& b, const std::string& texto, float largura) {
  std::string r, linha;
  for (const std::string& palavra : eng::split(texto, ' ')) {
    const std::string junto = linha.empty() ? palavra : linha + " " + palavra;
    // The line is closed only if it already has a word, so a word that is too wide still gets a
    // line of its own and no blank line comes before it. "left hand" becomes "left" over "hand"
    // when the two together exceed largura.
    if (!linha.empty() && b.get_theme_font().string_size(junto, b.font_size()).x > largura) {
      r += linha + "\n";
      linha = palavra;
    } else {
      linha = junto;
    }
  }
  return r + linha;
}

}  // namespace

std::unique_ptr<eng::Button> UiItens::vazio(const std::string& rotulo) {
  auto b = slot(rotulo);
  auto s = caixa(eng::Color(0.12f, 0.13f, 0.16f, 0.9f), eng::Color(0.3f, 0.33f, 0.4f), 1.0f);
  for (const char* estado : {"normal", "hover", "pressed"}) b->add_theme_style_override(estado, s);
  // The size has to be set before the caption is measured, since both the breaking and the
  // widening use the button's font.
  b->set_font_size(EscalaUi::fonte(9));
  const float dentro = tam() - s->minimum_size().x;
  b->set_text(quebrar_rotulo(*b, rotulo, dentro));
  // A single word longer than the slot (the phone's larger type) widens it instead.
  float maior = dentro;
  // Widths are rounded up so that no fraction of a pixel is lost: a line of 50.2 asks for 51, and
  // the box's own margins are added again below.
  for (const std::string& linha : eng::split(b->text(), '\n'))
    maior = std::max(maior, std::ceil(b->get_theme_font().string_size(linha, b->font_size()).x));
  b->set_custom_minimum_size({maior + s->minimum_size().x, tam()});
  for (const char* nome : {"font_color", "font_hover_color", "font_pressed_color"})
    b->add_theme_color_override(nome, eng::Color(0.55f, 0.58f, 0.65f));
  return b;
}
