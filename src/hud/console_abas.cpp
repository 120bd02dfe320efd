/*
 * Stores each message once with a bit mask of its tabs and renders the chosen tab as markup text.
 * escrever adds to the store and, where it can, appends to the visible text; mostrar_aba rebuilds
 * that text from the store. Unread counts grow in escrever, are cleared per tab in mostrar_aba,
 * and feed the titles. The store works without widgets, so lines written before setup appear once
 * a tab is shown.
 */
#include "src/hud/console_abas.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"

namespace {

std::string hora_local() {
  // localtime_r fills the caller's own struct, so no buffer is shared with other users of the time
  // functions.
  const std::time_t agora = std::time(nullptr);
  std::tm t{};
  localtime_r(&agora, &t);
  return eng::format("%02d:%02d", t.tm_hour, t.tm_min);
}

eng::StyleBoxRef estilo_aba(eng::Color fundo, float margem_v) { return eng::StyleBox::flat(fundo, 5.0f, 10.0f, margem_v); }

}  // namespace

ConsoleAbas::ConsoleAbas() : eng::PanelContainer("ConsoleAbas"), relogio(hora_local) {}

void ConsoleAbas::setup(bool celular) {
  auto estilo = HudJogador::estilo_painel();
  estilo->bg_color = eng::Color(0.05f, 0.06f, 0.09f, 0.78f);
  estilo->content_margin = {6, 3, 6, 4};
  add_theme_style_override("panel", estilo);

  auto* coluna = make_child<eng::VBoxContainer>("Coluna");
  auto* topo = coluna->make_child<eng::HBoxContainer>("Topo");
  _btn = topo->make_child<eng::Button>("Console v", "Recolher");
  _btn->flat = true;
  _btn->set_font_size(EscalaUi::fonte(12));
  _btn->focus_mode = eng::FocusMode::None;
  _btn->pressed.connect(this, [this] { recolher(!recolhido); });
  _abas = topo->make_child<eng::TabBar>("Abas");
  _abas->set_font_size(EscalaUi::fonte(12));
  _abas->focus_mode = eng::FocusMode::None;
  _abas->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  for (std::string_view nome : ABAS) _abas->add_tab(std::string(nome));
  _abas->tab_changed.connect(this, [this](int i) { mostrar_aba(i); });
  if (EscalaUi::ativo()) _estilo_abas_celular();

  _texto = coluna->make_child<eng::RichTextLabel>("Texto");
  _texto->set_custom_minimum_size({320, 118});
  _texto->set_font_size(EscalaUi::fonte(12));
  _texto->add_theme_constant_override("outline_size", 2.0f);
  _texto->add_theme_color_override("font_outline_color", eng::Color(0, 0, 0));
  _texto->scroll_following = true;
  _texto->size_flags_vertical = eng::SizeFlags::ExpandFill;
  // Comes last: when the log starts open this also renders the lines already stored, which needs
  // the text widget.
  recolher(celular);
}

void ConsoleAbas::_estilo_abas_celular() {
  // Measured with this font's line height, so that the tab really reaches the minimum.
  const float linha = _abas->get_theme_font().height(EscalaUi::fonte(12));
  // Half the missing height goes above and half below, rounded up. For a minimum of 44 and a line
  // of 17, 27 / 2 becomes 14 and the tab is 45 high. A line that is tall enough already gets no
  // padding.
  const float v = std::max(0.0f, std::ceil((float(EscalaUi::min_toque()) - linha) / 2.0f));
  _abas->add_theme_style_override("tab_selected", estilo_aba(eng::Color(0.3f, 0.38f, 0.52f, 0.9f), v));
  _abas->add_theme_style_override("tab_unselected", estilo_aba(eng::Color(0.12f, 0.15f, 0.22f, 0.8f), v));
  _abas->add_theme_style_override("tab_hovered", estilo_aba(eng::Color(0.12f, 0.15f, 0.22f, 0.8f), v));
}

void ConsoleAbas::recolher(bool on) {
  recolhido = on;
  if (_texto) _texto->set_visible(!on);
  if (_abas) _abas->set_visible(!on);
  // Rebuilding on opening drops lines that left the store while collapsed, and marks the current
  // tab as read.
  if (!on) mostrar_aba(aba_atual);
  _atualizar_titulos();
}

// `abas` combines the A_ constants, whose bits follow the order of ABAS: A_NPC is 4, bit 2, the
// third tab. With the default bit added the mask is 5, so the line counts for tabs 0 and 2.
void ConsoleAbas::escrever(const std::string& texto, eng::Color cor, int abas) {
  Linha l{texto, cor, abas | A_DEFAULT, relogio ? relogio() : ""};
  _linhas.push_back(l);
  bool reconstruido = false;
  if (_linhas.size() > MAX_LINHAS) {
    _linhas.erase(_linhas.begin());
    // The widget still holds the erased line, so an open log is rendered again. That already
    // includes the new line, and `reconstruido` keeps it from being appended twice. While
    // collapsed the rebuild waits for recolher.
    if (!recolhido && _texto) {
      mostrar_aba(aba_atual);
      reconstruido = true;
    }
  }
  // A line is unread unless the log is open on a tab that contains it.
  for (size_t i = 0; i < ABAS.size(); ++i)
    if ((l.m & (1 << i)) && (recolhido || int(i) != aba_atual)) ++_novas[i];
  if (_texto && !reconstruido && (l.m & (1 << aba_atual))) _texto->append_text(markup(l) + "\n");
  _atualizar_titulos();
}

void ConsoleAbas::mostrar_aba(int i) {
  aba_atual = std::clamp(i, 0, int(ABAS.size()) - 1);
  // The comparison leaves the tab bar alone when the call came from its own change signal, so the
  // two don't keep calling each other.
  if (_abas && _abas->current_tab() != aba_atual) _abas->set_current_tab(aba_atual);
  _novas[size_t(aba_atual)] = 0;
  if (_texto) {
    std::string tudo;
    for (const Linha& l : _linhas)
      if (l.m & (1 << aba_atual)) tudo += markup(l) + "\n";
    _texto->set_text(tudo);
  }
  _atualizar_titulos();
}

void ConsoleAbas::_atualizar_titulos() {
  if (_abas)
    for (size_t i = 0; i < ABAS.size(); ++i)
      _abas->set_tab_title(i, std::string(ABAS[i]) + (_novas[i] > 0 && int(i) != aba_atual ? " *" : ""));
  if (!_btn) return;
  if (!recolhido) _btn->set_text("Console v");
  else if (_novas[0] > 0) _btn->set_text(eng::format("Console [+%d] >", _novas[0]));
  else _btn->set_text("Console >");
}

// Returns the raw texts without time or markup, oldest first; an unknown tab name gives an empty
// list.
std::vector<std::string> ConsoleAbas::linhas_da_aba(std::string_view nome) const {
  auto it = std::find(ABAS.begin(), ABAS.end(), nome);
  if (it == ABAS.end()) return {};
  const int bit = 1 << int(it - ABAS.begin());
  std::vector<std::string> r;
  for (const Linha& l : _linhas)
    if (l.m & bit) r.push_back(l.t);
  return r;
}

// Each line ends in a newline, which leaves an empty last paragraph that is not counted.
int ConsoleAbas::linhas_visiveis() const { return _texto ? int(_texto->get_paragraph_count()) - 1 : 0; }

// "[b]" becomes "[lb]b]". A lone "]" opens nothing and stays. The single pass never looks at the
// brackets it inserts.
std::string ConsoleAbas::escapar(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto) {
    if (c == '[') r += "[lb]";
    else r += c;
  }
  return r;
}

// Clamping keeps each channel at two digits. For (1, 0.45, 0.4) the channels are 255, 115 and 102,
// giving "ff7366".
std::string ConsoleAbas::hex(eng::Color c) {
  auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return eng::format("%02x%02x%02x", b(c.r), b(c.g), b(c.b));
}

// Only the message is escaped; the time goes in as `relogio` supplied it.
std::string ConsoleAbas::markup(const Linha& l) {
  return eng::format("[color=#8a93a3]%s[/color] [color=#%s]%s[/color]", l.h.c_str(), hex(l.c).c_str(),
                     escapar(l.t).c_str());
}
