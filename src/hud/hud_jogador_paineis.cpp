// The hero's own display: life panel, skills panel, quest diary and death screen.
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/world/estado_jogador.h"

namespace {

constexpr float MARGEM = 8.0f;

// Names the node before it joins the parent, then gives up ownership to the tree. The returned
// pointer only observes, which is why the fields kept from it are plain pointers.
template <typename T>
T* filho(eng::Node* pai, std::unique_ptr<T> c, const char* nome) {
  c->set_name(nome);
  return pai->add_child(std::move(c));
}

}  // namespace

eng::PanelContainer* HudJogador::_painel(const std::string& nome, eng::Color borda) {
  auto* p = make_child<eng::PanelContainer>(nome);
  p->add_theme_style_override("panel", estilo_painel(borda));
  p->mouse_filter = eng::MouseFilter::Ignore;
  return p;
}

// The order matters: estado is stored and the panels are built before the first atualizar, which
// writes into their labels and bars. That explicit call fills in the starting values, since the
// signal only reports later changes. Call it once, with a state that outlives this display,
// because only its address is kept.
void HudJogador::setup(EstadoJogador& e, eng::Node* camada_morte) {
  estado = &e;
  _montar_vida();
  _montar_skills();
  _montar_morte(camada_morte ? *camada_morte : *this);
  _montar_diario();
  estado->mudou.connect(this, [this] { atualizar(); });
  atualizar();
}

void HudJogador::_montar_vida() {
  _painel_vida = _painel("PainelVida");
  _painel_vida->set_anchors_preset(eng::LayoutPreset::BottomLeft);
  _painel_vida->set_offset(eng::Side::Left, MARGEM);
  // Left and right share one offset, as do top and bottom, so the anchored rectangle has no size
  // of its own and the content decides it. Growing towards the beginning makes added rows push the
  // panel up from the bottom edge instead of off the screen.
  _painel_vida->set_offset(eng::Side::Right, MARGEM);
  _painel_vida->set_offset(eng::Side::Top, -MARGEM);
  _painel_vida->set_offset(eng::Side::Bottom, -MARGEM);
  _painel_vida->grow_vertical = eng::GrowDirection::Begin;
  auto* col = _painel_vida->make_child<eng::VBoxContainer>("Coluna");
  col->mouse_filter = eng::MouseFilter::Ignore;
  _lbl_lvl = filho(col, rotulo(13, eng::Color(1.0f, 0.92f, 0.45f)), "Level");
  _barra_xp = filho(col, barra(eng::Color(0.95f, 0.8f, 0.25f), 5), "BarraXp");
  _lbl_hp = filho(col, rotulo(12), "Vida");
  _barra_hp = filho(col, barra(eng::Color(0.85f, 0.18f, 0.16f), 12), "BarraVida");
  _lbl_mana = filho(col, rotulo(12), "Mana");
  _barra_mana = filho(col, barra(eng::Color(0.22f, 0.45f, 0.95f), 10), "BarraMana");
  _lbl_status = filho(col, rotulo(12, eng::Color(0.55f, 1.0f, 0.45f)), "Status");
  auto* linha = col->make_child<eng::HBoxContainer>("Icones");
  linha->mouse_filter = eng::MouseFilter::Ignore;
  for (auto [tipo, dica] : NOMES_CONDICAO) {
    auto* i = linha->make_child<IconeCondicao>(std::string(tipo));
    i->tooltip_text = std::string(dica);
    // The map key is the same text as the icon's tipo; _atualizar_icones uses it to choose where
    // the state comes from, and condicao_ativa looks icons up by it.
    _icones.emplace(std::string(tipo), i);
  }
  // An empty control that takes the spare width, pushing the outfit button to the right end of the
  // row.
  auto* folga = linha->make_child<eng::Control>("Folga");
  folga->mouse_filter = eng::MouseFilter::Ignore;
  folga->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  _btn_outfit = linha->make_child<eng::Button>("Outfit", "Outfit");
  _btn_outfit->set_font_size(EscalaUi::fonte(11));
  // With the phone scale off min_toque is 0 and the height stays 20; a minimum of 48 would raise
  // it to 48.
  _btn_outfit->set_custom_minimum_size({0, float(std::max(20, EscalaUi::min_toque()))});
  _btn_outfit->focus_mode = eng::FocusMode::None;
  _btn_outfit->pressed.connect(this, [this] { pediu_outfit.emit(); });
}

void HudJogador::_montar_skills() {
  _painel_skills = _painel("PainelSkills");
  // Only a starting place; mover_skills can change it later. The text stays empty while the panel
  // is hidden, and alternar_skills fills it on opening.
  _painel_skills->set_position({MARGEM, 210});
  _lbl_skills = filho(_painel_skills, rotulo(13), "Texto");
  _painel_skills->hide();
}

void HudJogador::_montar_diario() {
  _painel_diario = _painel("PainelDiario", eng::Color(0.45f, 0.85f, 0.45f));
  // Anchored to the middle of the left edge, 40 pixels below it, until mover_diario switches the
  // anchors to the top left corner.
  _painel_diario->set_anchors_preset(eng::LayoutPreset::CenterLeft);
  _painel_diario->set_offset(eng::Side::Left, MARGEM);
  _painel_diario->set_offset(eng::Side::Right, MARGEM);
  _painel_diario->set_offset(eng::Side::Top, 40);
  _painel_diario->set_offset(eng::Side::Bottom, 40);
  _lbl_diario = filho(_painel_diario, rotulo(13), "Texto");
  _painel_diario->hide();
}

// The veil may hang under a node outside this display, yet _morte still points at it, so that node
// must live as long as the death methods are used.
void HudJogador::_montar_morte(eng::Node& pai) {
  auto* veu = pai.make_child<eng::ColorRect>(eng::Color(0.05f, 0.0f, 0.0f, 0.72f), "TelaMorte");
  veu->set_anchors_preset(eng::LayoutPreset::FullRect);
  // The veil takes the pointer, so a click beside the panel does not reach the windows below. The
  // containers inside ignore it, leaving the Ok button as the one control that reacts.
  veu->mouse_filter = eng::MouseFilter::Stop;
  _morte = veu;
  auto* centro = veu->make_child<eng::CenterContainer>("Centro");
  centro->set_anchors_preset(eng::LayoutPreset::FullRect);
  centro->mouse_filter = eng::MouseFilter::Ignore;
  // On a panel of its own, so the veiled windows behind do not show through its lines.
  auto* painel = centro->make_child<eng::PanelContainer>("Painel");
  painel->add_theme_style_override("panel", estilo_janela(eng::Color(0.6f, 0.2f, 0.16f)));
  painel->mouse_filter = eng::MouseFilter::Ignore;
  auto* col = painel->make_child<eng::VBoxContainer>("Coluna");
  col->set_custom_minimum_size({320, 0});
  col->mouse_filter = eng::MouseFilter::Ignore;
  auto linha = [&](const char* texto, int tam, eng::Color cor) {
    auto* l = col->add_child(rotulo(tam, cor));
    l->set_text(texto);
    l->horizontal_alignment = eng::HAlign::Center;
  };
  linha("You are dead.", 34, eng::Color(0.95f, 0.25f, 0.2f));
  linha("Voce perdeu um pouco de experiencia.", 14, eng::Color(0.9f, 0.85f, 0.8f));
  linha("Voltara ao templo com a vida cheia.", 14, eng::Color(0.9f, 0.85f, 0.8f));
  auto* ok = col->make_child<eng::Button>("Ok", "Ok");
  ok->set_custom_minimum_size({120, 34});
  ok->size_flags_horizontal = eng::SizeFlags::ShrinkCenter;
  ok->focus_mode = eng::FocusMode::None;
  // The button only announces the confirmation. The veil stays up until esconder_morte is called.
  ok->pressed.connect(this, [this] { confirmou_morte.emit(); });
  veu->hide();
}

void HudJogador::atualizar() {
  // Does nothing until setup has stored the state and built the life panel.
  if (!_barra_hp || !estado) return;
  const EstadoJogador& e = *estado;
  // The bar gets the fraction as a percentage while the label cuts off its decimals: 0.375 gives
  // 37.5 on the bar and 37% in the text.
  const double progresso = e.progresso_level() * 100.0;
  _lbl_lvl->set_text(eng::format("Level %d   (%d%%)   ML %d", e.level, int(progresso), e.magic_level));
  _barra_xp->set_value(progresso);
  _lbl_hp->set_text(eng::format("Vida %d / %d", e.hp, e.max_hp));
  // The maximum goes in before the value, so after a rise from 150 to 165 a full life of 165 is
  // set against the new limit. Mana follows the same order.
  _barra_hp->max_value = e.max_hp;
  _barra_hp->set_value(e.hp);
  _lbl_mana->set_text(eng::format("Mana %d / %d", e.mana, e.max_mana));
  _barra_mana->max_value = e.max_mana;
  _barra_mana->set_value(e.mana);
  std::string status;
  // Joins the active conditions in table order, with a separator only between names: poison and
  // slow give "Envenenado | Lento". With none active the line is hidden.
  for (auto [c, nome] : NOMES_STATUS)
    if (e.tem_status(c)) status += (status.empty() ? "" : " | ") + std::string(nome);
  _lbl_status->set_text(status);
  _lbl_status->set_visible(!status.empty());
  _atualizar_icones();
  if (_painel_skills->visible()) _lbl_skills->set_text(texto_skills());
}

// Reads the state directly, so setup must have run first.
std::string HudJogador::texto_skills() const {
  const EstadoJogador& e = *estado;
  std::string t = eng::format("SKILLS [K]\nLevel  %d\nExperience  %lld\nMagic Level  %d\n\n", e.level,
                              (long long)e.xp, e.magic_level);
  // Names are matched to skills by index, so NOMES_SKILL must keep the order of
  // EstadoJogador::SKILLS and have an entry for each of its elements.
  for (size_t i = 0; i < EstadoJogador::SKILLS.size(); ++i) {
    const std::string_view sk = EstadoJogador::SKILLS[i];
    const int lvl = e.skill(sk);
    auto it = e.skills.find(std::string(sk));
    const int64_t tries = it == e.skills.end() ? 0 : it->second.tries;
    // A skill with no entry counts as zero tries, and the floor of 1 keeps the division below from
    // dividing by zero. The percentage is cut to a whole number: 45 tries of 200 show 22%.
    const int64_t precisa = std::max<int64_t>(1, EstadoJogador::tries_para(lvl, sk));
    t += eng::format("%s  %d  (%d%%)\n", std::string(NOMES_SKILL[i]).c_str(), lvl, int(100 * tries / precisa));
  }
  t += eng::format("\nAtaque %d | Defesa %d | Armadura %d\nCap %d / %d oz", e.ataque(), e.defesa(), e.armadura(),
                   int(e.peso_total()), e.capacidade());
  return t;
}

void HudJogador::definir_extra(bool battle, bool pz) {
  auto valor = [this](const char* k) {
    auto it = _extra.find(k);
    return it != _extra.end() && it->second;
  };
  // A flag never stored reads as false, so a first call with both false returns here without
  // touching the map or the icons.
  if (valor("battle") == battle && valor("pz") == pz) return;
  _extra["battle"] = battle;
  _extra["pz"] = pz;
  _atualizar_icones();
}

void HudJogador::mostrar_condicoes(bool battle, bool pz) {
  definir_extra(battle, pz);
  // definir_extra skips the refresh when the two flags are unchanged, but the hero's own
  // conditions may have changed meanwhile, so the icons are refreshed regardless. A repeated
  // refresh costs little, as set_ativo ignores an equal value.
  _atualizar_icones();
}

std::optional<eng::Rect2> HudJogador::area_vida() const {
  if (!_painel_vida) return std::nullopt;
  return _painel_vida->global_rect();
}

std::optional<float> HudJogador::altura_skills() const {
  if (!_painel_skills || !_painel_skills->visible()) return std::nullopt;
  // This is the height the content asks for, whereas area_skills reports the rectangle the panel
  // has on screen.
  return _painel_skills->get_combined_minimum_size().y;
}

void HudJogador::mover_skills(eng::Vec2 pos) {
  if (_painel_skills) _painel_skills->set_position(pos);
}

std::optional<eng::Rect2> HudJogador::area_skills() const {
  if (!_painel_skills || !_painel_skills->visible()) return std::nullopt;
  return _painel_skills->global_rect();
}

std::optional<eng::Vec2> HudJogador::tamanho_diario() const {
  if (!_painel_diario || !_painel_diario->visible()) return std::nullopt;
  return _painel_diario->get_combined_minimum_size();
}

void HudJogador::mover_diario(eng::Vec2 pos) {
  if (!_painel_diario) return;
  // The anchors move to the corner first, so that pos is counted from the top left and not from
  // the middle of the left edge.
  _painel_diario->set_anchors_preset(eng::LayoutPreset::TopLeft);
  _painel_diario->set_position(pos);
  _painel_diario->reset_size();
}

void HudJogador::_atualizar_icones() {
  if (!estado) return;
  for (auto& [tipo, icone] : _icones) {
    // These two flags come from the caller through definir_extra; the other conditions are asked
    // of the player state.
    if (tipo == "battle" || tipo == "pz") {
      auto it = _extra.find(tipo);
      icone->set_ativo(it != _extra.end() && it->second);
    } else {
      icone->set_ativo(estado->tem_status(tipo));
    }
  }
}

// Answers from what the icon shows, so a change in the state appears here only after the next
// refresh. An unknown name, or a call before setup, gives false.
bool HudJogador::condicao_ativa(std::string_view c) const {
  auto it = _icones.find(c);
  return it != _icones.end() && it->second->ativo();
}

bool HudJogador::alternar_skills() {
  // Visibility flips before the refresh because atualizar writes the skills text only while the
  // panel is visible; the other way round, the panel would open with old or empty text.
  _painel_skills->set_visible(!_painel_skills->visible());
  atualizar();
  return _painel_skills->visible();
}

// The lines are read only during this call, so an open diary keeps its text until it is toggled
// again. The text is rebuilt on closing too, and the result tells whether the diary is now shown.
bool HudJogador::alternar_diario(const std::vector<std::string>& linhas) {
  std::string t = "DIARIO DE QUESTS [L]\n";
  if (linhas.empty()) t += "(nenhuma quest - fale 'mission' com os NPCs)";
  for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\n" : "") + linhas[i];
  _lbl_diario->set_text(t);
  _painel_diario->set_visible(!_painel_diario->visible());
  return _painel_diario->visible();
}

// Showing and hiding need the veil that setup builds, while morte_visivel may be asked earlier and
// answers false.
void HudJogador::mostrar_morte() { _morte->show(); }
void HudJogador::esconder_morte() { _morte->hide(); }
bool HudJogador::morte_visivel() const { return _morte && _morte->visible(); }
