/*
 * Builds the name field, the class cards and the enter button in code, once, when the node enters
 * the tree. Typing a name or picking a card runs _validar, which shows the first open problem and
 * enables the button only when there is none. The button and the field's submit both end in
 * _confirmar, which checks again, emits the choice and queues the screen for deletion. The same
 * static checks serve the warning, the button and the final emit, so these cannot disagree.
 */
#include "src/game/tela_entrada.h"

#include <algorithm>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "src/game/escala_hud.h"
#include "src/world/classes.h"

namespace {

eng::Label* rotulo(eng::Node* pai, const std::string& texto, int tamanho, eng::Color cor = {1, 1, 1, 1},
                   bool centro = false) {
  auto* l = pai->make_child<eng::Label>(texto);
  l->set_font_size(EscalaHud::fonte(tamanho));
  l->set_font_color(cor);
  if (centro) l->horizontal_alignment = eng::HAlign::Center;
  return l;
}

std::string maiusculas(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TelaEntrada::TelaEntrada() : eng::Control("TelaEntrada") {}

// Lengths are counted in bytes after trimming: "  Lobo Cinzento " becomes "Lobo Cinzento", 13
// bytes, and passes. An accented letter in UTF-8 consists of bytes outside these ranges, so it is
// refused.
std::optional<std::string> TelaEntrada::nick_aceito(const std::string& nick) {
  const std::string r = eng::trim(nick);
  if (r.size() < NICK_MIN || r.size() > NICK_MAX) return std::nullopt;
  for (char c : r) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '_' || c == '-';
    if (!ok) return std::nullopt;
  }
  return r;
}

std::string TelaEntrada::aviso_nick() {
  return eng::format("Escolha um nome com %d a %d letras ou numeros.", int(NICK_MIN), int(NICK_MAX));
}

// The name is checked first, so the request for a class shows only once the name is good. An empty
// result is what _validar and _confirmar take as permission to go on.
std::string TelaEntrada::aviso_para(const std::string& nick, const std::string& voc) {
  if (!nick_aceito(nick)) return aviso_nick();
  if (voc.empty()) return "Toque numa classe para escolher.";
  return "";
}

void TelaEntrada::_enter_tree() {
  // A node can enter a tree more than once; a second build would duplicate all the controls.
  if (_construida) return;
  _construida = true;
  _construir();
}

void TelaEntrada::_construir() {
  set_anchors_preset(eng::LayoutPreset::FullRect);
  // With Stop on the full rectangle, Toque::sobre_hud counts any point on this screen as interface
  // when the screen lies under the root it searches.
  mouse_filter = eng::MouseFilter::Stop;
  auto* fundo = make_child<eng::ColorRect>(eng::Color(0.05f, 0.04f, 0.06f, 0.93f), "Fundo");
  fundo->set_anchors_preset(eng::LayoutPreset::FullRect);
  auto* rolagem = make_child<eng::ScrollContainer>("Rolagem");
  rolagem->set_anchors_preset(eng::LayoutPreset::FullRect);
  auto* ui = tree() ? dynamic_cast<eng::UiRoot*>(tree()->first_node_in_group(eng::UiRoot::GROUP)) : nullptr;
  // Read once during the build, so a later resize changes neither the column's minimum width nor
  // the number of card columns.
  const float largura = ui ? ui->visible_size().x : eng::UiRoot::base_size().x;

  auto* coluna = rolagem->make_child<eng::VBoxContainer>("Coluna");
  coluna->set_separation(14.0f);
  // Leaves 32 units free on narrow screens: a width of 700 gives 668, while 1280 gives the cap of
  // 980.
  coluna->set_custom_minimum_size({std::min(980.0f, largura - 32.0f), 0.0f});
  coluna->size_flags_horizontal = eng::SizeFlags::ShrinkCenter;

  rotulo(coluna, "RUINAS DE SELVARA", 34, {0.95f, 0.78f, 0.42f}, true);
  rotulo(coluna, "Uma ilha, uma cidade que caiu em silencio e um rei sem coroa embaixo dela.", 15,
         {0.8f, 0.76f, 0.7f}, true)
      ->autowrap = true;

  auto* linha = coluna->make_child<eng::HBoxContainer>("LinhaNome");
  linha->set_separation(10.0f);
  linha->size_flags_horizontal = eng::SizeFlags::ShrinkCenter;
  rotulo(linha, "Seu nome:", 17)->vertical_alignment = eng::VAlign::Center;
  _nick = linha->make_child<eng::LineEdit>("Nick");
  _nick->placeholder_text = "ex.: Lobo Cinzento";
  _nick->max_length = NICK_MAX;
  _nick->set_custom_minimum_size({280.0f, std::max(44.0f, float(EscalaHud::min_toque()))});
  _nick->set_font_size(EscalaHud::fonte(18));
  _nick->focus_mode = eng::FocusMode::All;
  _nick->text_changed.connect(this, [this](const std::string&) { _validar(); });
  _nick->text_submitted.connect(this, [this](const std::string&) { _confirmar(); });

  rotulo(coluna, "Escolha sua classe", 20, {1, 1, 1, 1}, true);
  auto* grade = coluna->make_child<eng::GridContainer>(largura >= 1000.0f ? 4 : 2, "Classes");
  grade->add_theme_constant_override("h_separation", 10.0f);
  grade->add_theme_constant_override("v_separation", 10.0f);
  for (auto voc : Classes::ORDEM) _cards[std::string(voc)] = grade->add_child(_card(std::string(voc)));
  // Has to follow the loop, because it styles the cards through the map filled there.
  _estilizar_cards();

  _aviso = rotulo(coluna, "", 14, {1.0f, 0.7f, 0.55f}, true);
  _btn = coluna->make_child<eng::Button>("ENTRAR NA ILHA", "Entrar");
  _btn->set_custom_minimum_size({300.0f, std::max(56.0f, float(EscalaHud::min_toque()))});
  _btn->size_flags_horizontal = eng::SizeFlags::ShrinkCenter;
  _btn->set_font_size(EscalaHud::fonte(20));
  _btn->pressed.connect(this, [this] { _confirmar(); });
  // Comes last because it writes to the warning label and the button. With the name still empty,
  // it starts the screen with the name warning and a disabled button.
  _validar();
}

std::unique_ptr<eng::PanelContainer> TelaEntrada::_card(const std::string& voc) {
  const Classes::Registro& r = Classes::dados(voc);
  auto card = std::make_unique<eng::PanelContainer>("Card_" + voc);
  card->set_custom_minimum_size({220.0f, 0.0f});
  card->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  card->mouse_filter = eng::MouseFilter::Stop;
  auto* col = card->make_child<eng::VBoxContainer>();
  col->set_separation(6.0f);
  // Each row is a text with its font size and colour, from top to bottom of the card.
  const std::pair<std::string, std::pair<int, eng::Color>> linhas[] = {
      {maiusculas(r.nome), {22, r.cor}},
      {r.papel, {13, {0.75f, 0.72f, 0.68f}}},
      {"\"" + r.lema + "\"", {15, {0.95f, 0.92f, 0.86f}}},
      {eng::format("%s: %s", r.passiva.c_str(), r.passiva_txt.c_str()), {13, {0.95f, 0.85f, 0.55f}}},
      {eng::format("Vida %d   Mana %d", r.hp, r.mana), {13, {0.75f, 0.85f, 0.95f}}},
      {r.facil, {13, {0.7f, 0.9f, 0.7f}}},
  };
  for (const auto& [texto, estilo] : linhas) {
    auto* l = rotulo(col, texto, estilo.first, estilo.second);
    l->autowrap = true;
    // The labels cover much of the card; ignoring the mouse lets a press on the text count as a
    // press on the card.
    l->mouse_filter = eng::MouseFilter::Ignore;
  }
  // The class is captured by value, since the reference parameter is gone by the time a press
  // arrives.
  card->gui_input.connect(this, [this, voc](const eng::InputEvent& e) {
    const bool toque = e.type == eng::InputEvent::Type::Touch && e.pressed;
    const bool clique =
        e.type == eng::InputEvent::Type::MouseButton && e.pressed && e.button == eng::MouseButton::Left;
    // If one tap arrives both as a touch and as a mouse click, the second call picks the same
    // class again and changes nothing.
    if (toque || clique) _selecionar(voc);
  });
  return card;
}

// Restyles all cards, not just the new choice, so that the one chosen before loses its highlight.
// The chosen card gets a background at 22% of its class colour (a red of 0.5 becomes 0.11), a
// border twice as wide and full opacity on it.
void TelaEntrada::_estilizar_cards() {
  for (const auto& [voc, card] : _cards) {
    const eng::Color cor = Classes::dados(voc).cor;
    const bool sel = voc == _escolhida;
    auto s = eng::StyleBox::make();
    s->set_corner_radius_all(10.0f);
    s->set_content_margin_all(14.0f);
    s->bg_color = sel ? eng::Color(cor.r * 0.22f, cor.g * 0.22f, cor.b * 0.22f, 0.95f)
                      : eng::Color(0.1f, 0.09f, 0.1f, 0.95f);
    s->set_border_width_all(sel ? 4.0f : 2.0f);
    s->border_color = eng::Color(cor.r, cor.g, cor.b, sel ? 1.0f : 0.35f);
    card->add_theme_style_override("panel", s);
  }
}

void TelaEntrada::_selecionar(const std::string& voc) {
  _escolhida = voc;
  _estilizar_cards();
  _validar();
}

void TelaEntrada::_validar() {
  const std::string aviso = aviso_para(_nick ? _nick->text() : "", _escolhida);
  if (_aviso) _aviso->set_text(aviso);
  if (_btn) _btn->disabled = !aviso.empty();
}

// Submitting from the name field does not pass through the button, so its disabled state is no
// protection here and the check is repeated.
void TelaEntrada::_confirmar() {
  if (_feito || !_nick || !aviso_para(_nick->text(), _escolhida).empty()) return;
  // Set before the emit, so a second submit before the screen is gone, or one caused by a
  // listener, cannot send the choice twice.
  _feito = true;
  // The dereference relies on the check above: an empty warning means that nick_aceito returned a
  // value for this text.
  escolheu.emit(*nick_aceito(_nick->text()), _escolhida);
  // This runs inside a signal of a child control, so the deletion is queued instead of done on the
  // spot.
  queue_free();
}
