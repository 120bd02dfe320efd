/*
 * Builds the strip at the top of the screen and keeps its texts current, and reports which parts
 * of the view the interface covers. _construir_barra needs _ui and creates the info label, the
 * shortcut row and the toast label; the methods that use those widgets test the pointer first and
 * do nothing until it has run. Shortcut buttons lead to the root's own methods or to functions
 * that neighbours place in vizinhos. The action methods at the end report their result through
 * _toast, and texto_info gathers hero, floor and neighbour state into one line.
 */
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_root.h"
#include "src/combat/areas_tela.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/hud_classico.h"
#include "src/game/vesk_main.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/minimapa.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

// A neighbour's action, or nothing while that neighbour is not there.
std::function<void()> acao(const std::function<void()>& f) {
  // The reference is captured, not a copy, so a button made before its neighbour is wired starts
  // working once the slot is filled. The argument must therefore outlive the button, as a member
  // of vizinhos does here; a temporary would leave a dangling reference.
  return [&f] {
    if (f) f();
  };
}

}  // namespace

AreasTela VeskMain::_areas_tela() const {
  // Without a camera the interface's base size stands in for the view, so the result still has a
  // usable rectangle.
  const eng::Vec2 vista = _cam ? eng::Vec2(_cam->viewport_size()) : eng::Vec2(eng::UiRoot::base_size());
  AreasTela a{{{0.0f, 0.0f}, vista}, {}};
  // The minimap is the way to the UI root, whose visible size gives the scale. With no minimap, or
  // with the interface hidden, the whole view is returned as free and nothing as occupied.
  const eng::UiRoot* raiz_ui = minimapa ? minimapa->ui() : nullptr;
  if (!raiz_ui || !_ui || !_ui->visible()) return a;
  // Canvas units to the camera's pixels: both span the whole window.
  const eng::Vec2 f = vista / raiz_ui->visible_size();
  auto na_vista = [f](const eng::Rect2& r) { return eng::Rect2(r.position * f, r.size * f); };
  // Everything below the top bar counts as free. With a 1920x1080 view over a 1280x720 canvas, f
  // is 1.5, so a bar ending at 60 gives a free area that starts at y 90 and is 990 high.
  if (const auto fim = fim_barra_topo()) a.livre = eng::Rect2({0.0f, *fim * f.y}, {vista.x, vista.y - *fim * f.y});
  // An area may be empty when its panel has nothing to report; the loop at the end drops those, so
  // callers receive real rectangles in camera pixels.
  std::vector<std::optional<eng::Rect2>> paineis;
  if (hud) paineis.push_back(hud->area_vida());
  if (magias) paineis.push_back(magias->area_barra());
  if (minimapa && minimapa->is_visible_in_tree()) paineis.push_back(minimapa->global_rect());
  if (hud_classico) {
    // The console and the battle list have different types, so both are cast to the common base to
    // share one list. Either pointer may be null.
    for (const eng::Control* c : {static_cast<const eng::Control*>(hud_classico->console),
                                  static_cast<const eng::Control*>(hud_classico->battle)})
      if (c && c->is_visible_in_tree()) paineis.push_back(c->global_rect());
  }
  for (const auto& p : paineis)
    if (p) a.ocupadas.push_back(na_vista(*p));
  return a;
}

// Margin, column, bar and row are nested so that the shortcuts and the toast stack under the bar
// and move with the layout instead of using fixed positions.
void VeskMain::_construir_barra() {
  auto* margem = _ui->make_child<eng::MarginContainer>("BarraTopo");
  margem->set_anchors_preset(eng::LayoutPreset::TopWide);
  margem->set_margins(8, 8, 8, 0);
  // The margin spans the full width, so it and the column ignore the mouse; otherwise their empty
  // parts could take clicks meant for the world.
  margem->mouse_filter = eng::MouseFilter::Ignore;
  auto* coluna = margem->make_child<eng::VBoxContainer>("Coluna");
  coluna->add_theme_constant_override("separation", 6);
  coluna->mouse_filter = eng::MouseFilter::Ignore;

  _hud_bar = coluna->make_child<eng::PanelContainer>("Barra");
  auto estilo = eng::StyleBox::flat(eng::Color(0.07f, 0.09f, 0.13f, 0.85f), 8.0f);
  estilo->border_color = eng::Color(0.4f, 0.55f, 0.75f);
  estilo->set_border_width_all(1.0f);
  estilo->content_margin = {10, 6, 10, 6};
  _hud_bar->add_theme_style_override("panel", estilo);
  auto* linha = _hud_bar->make_child<eng::HBoxContainer>("Linha");
  linha->add_theme_constant_override("separation", 8);
  _lbl_info = linha->make_child<eng::Label>("", "Info");
  _lbl_info->add_theme_font_size_override("font_size", 14);
  _lbl_info->add_theme_color_override("font_color", eng::Color(0.95f, 0.96f, 0.98f));
  // The info text takes the spare width and is clipped, so a long line with overload and
  // ammunition notes does not push the shortcuts button out of the bar.
  _lbl_info->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  _lbl_info->clip_text = true;
  _btn_atalhos = linha->make_child<eng::Button>("Atalhos [H]", "BotaoAtalhos");
  _btn_atalhos->flat = true;
  // Without keyboard focus, a button that was just clicked does not react to keys the player
  // presses for the game.
  _btn_atalhos->focus_mode = eng::FocusMode::None;
  _btn_atalhos->add_theme_font_size_override("font_size", 12);
  _btn_atalhos->add_theme_color_override("font_color", eng::Color(0.7f, 0.78f, 0.9f));
  _btn_atalhos->pressed.connect(this, [this] { _toggle_hud_hide(); });

  _btns_bar = coluna->make_child<eng::FlowContainer>("Atalhos");
  _btns_bar->add_theme_constant_override("h_separation", 6);
  _btns_bar->add_theme_constant_override("v_separation", 6);
  // The row starts closed, which matches the "Atalhos [H]" caption given to the button above.
  _btns_bar->hide();
  _add_hud_btn("Admin [F1]", [this] { _toggle_admin(); });
  _add_hud_btn("Teaser [F2]", acao(vizinhos.toggle_director));
  _add_hud_btn("Auto [F3]", acao(vizinhos.toggle_auto_hunt));
  _add_hud_btn("Set [F4]", acao(vizinhos.cycle_vocation));
  _add_hud_btn("Postura [X]", [this] { _cycle_stance(); });
  _add_hud_btn("Skills [K]", acao(vizinhos.alternar_skills));
  _add_hud_btn("Inventario [I]", acao(vizinhos.alternar_inventario));
  _add_hud_btn("Quests [L]", acao(vizinhos.alternar_diario));
  _add_hud_btn("Visao [V]", [this] { _toggle_view(); });
  // Floor numbers grow downwards, so going up passes -1 and going down passes 1.
  _add_hud_btn("Sobe [Q]", [this] { _change_floor(-1); });
  _add_hud_btn("Desce [E]", [this] { _change_floor(1); });
  _add_hud_btn("Clean Plate [P]", acao(vizinhos.toggle_clean_plate));

  _lbl_toast = coluna->make_child<eng::Label>("", "Toast");
  _lbl_toast->horizontal_alignment = eng::HAlign::Center;
  _lbl_toast->add_theme_font_size_override("font_size", 15);
  _lbl_toast->add_theme_color_override("font_color", eng::Color(1.0f, 0.92f, 0.25f));
  _lbl_toast->set_outline(4, eng::Color(0.05f, 0.05f, 0.08f));
  _lbl_toast->hide();
}

// The caption doubles as the node's name. _btns_bar must already exist, which is why the row is
// created before the first call.
void VeskMain::_add_hud_btn(const std::string& rotulo, std::function<void()> fn) {
  auto* b = _btns_bar->make_child<eng::Button>(rotulo, rotulo);
  b->focus_mode = eng::FocusMode::None;
  b->add_theme_font_size_override("font_size", 13);
  b->pressed.connect(this, std::move(fn));
}

// Opens or closes the shortcut row alone; the info line stays. _hud_hidden is derived from the
// row's new visibility, so the flag and the caption cannot drift apart from what is on screen.
void VeskMain::_toggle_hud_hide() {
  if (!_btns_bar) return;
  _btns_bar->set_visible(!_btns_bar->visible());
  _hud_hidden = !_btns_bar->visible();
  _btn_atalhos->set_text(_hud_hidden ? "Atalhos [H]" : "Fechar [H]");
}

bool VeskMain::atalhos_visiveis() const { return _btns_bar && _btns_bar->visible(); }

// A new message replaces the current one and restarts its time; there is no queue. The text also
// goes to the neighbour's aviso when that is set, but not before the toast label exists.
void VeskMain::_toast(const std::string& texto, double duracao) {
  if (!_lbl_toast) return;
  if (vizinhos.aviso) vizinhos.aviso(texto);
  _lbl_toast->set_text(texto);
  _lbl_toast->show();
  _toast_t = duracao;
}

// An id without a label comes back unchanged, so the caller still has something to show.
std::string VeskMain::rotulo_vocacao(const std::string& voc) {
  for (const auto& [id, rotulo] : BonecoVesk::VOCATION_LABELS)
    if (id == voc) return std::string(rotulo);
  return voc;
}

std::string VeskMain::texto_info() const {
  // The hero counts as one, so four bots give "5 Online".
  const int online = 1 + (vizinhos.n_bots ? vizinhos.n_bots() : 0);
  const char* zona = MapaVesk::subterraneo(player_grid.z) ? "Esgoto/Cave" : "Superficie";
  // While the director is active its own text replaces the hero's figures, and the method ends
  // here.
  if (vizinhos.director_ativo && vizinhos.director_ativo()) {
    const std::string info = vizinhos.director_info ? vizinhos.director_info() : "";
    return eng::format("MODO TEASER [F2] | %s | %d Online", info.c_str(), online);
  }
  const std::string voc = estado ? rotulo_vocacao(estado->vocacao) : "";
  const std::string postura = vizinhos.postura ? vizinhos.postura() : "";
  std::string s = eng::format("Lvl %d | %s | %s | GP:%lld | z=%d (%s) | %d Online%s",
                              player_node ? player_node->level : 1, voc.c_str(), postura.c_str(),
                              (long long)(estado ? estado->ouro() : 0), player_grid.z, zona, online,
                              auto_hunt ? " | AUTO" : "");
  // Weight and ammunition live in estado, so the line ends here without it; level 1 and zero gold
  // filled the gaps above.
  if (!estado) return s;
  if (estado->sobrecarregado())
    s += eng::format(" | SOBRECARGA %d/%d oz", int(estado->peso_total()), estado->capacidade());
  // Shown when ammunition is required. An empty ammo slot reads as 0 whatever municao_n still
  // holds.
  if (!estado->municao_exigida().empty())
    s += eng::format(" | Municao %d", estado->equip.count("ammo") && estado->equip.at("ammo") != 0
                                          ? estado->municao_n
                                          : 0);
  return s;
}

void VeskMain::_refresh_hud_text() {
  if (_lbl_info) _lbl_info->set_text(texto_info());
}

void VeskMain::_toggle_admin() {
  if (!vizinhos.admin_toggle) return;
  // admin_toggle switches the mode and returns the new state. On opening, the hero's tile is
  // selected first, so editing starts from where the hero stands.
  if (vizinhos.admin_toggle()) {
    if (vizinhos.admin_select_tile) vizinhos.admin_select_tile(player_grid);
    _toast("Modo Admin ATIVO: clique no chao e edite o mapa!");
  } else {
    _toast("Modo Admin fechado.");
  }
}

void VeskMain::_cycle_stance() {
  if (!vizinhos.ciclar_postura) return;
  _toast("Postura: " + vizinhos.ciclar_postura());
  // The info line contains the stance, so it is rebuilt at once.
  _refresh_hud_text();
}

void VeskMain::_toggle_view() {
  if (!vizinhos.toggle_view) return;
  // The call both switches the camera and tells which view is now active: true means third person.
  _toast(vizinhos.toggle_view() ? "Camera 3a Pessoa" : "Camera Diagonal Classica");
}
