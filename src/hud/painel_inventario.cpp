/*
 * Turns the hero state into three grids and a label, emptying and refilling the grids on each
 * redraw of the open window. Clicks and drops call the state or the usar callback, and the state's
 * mudou signal leads back to _redesenhar; opening and closing containers changes only _abertos and
 * redraws directly. _abertos is the chain of open containers, outermost first: its last entry
 * fills the second window, and the chain is checked against the backpack before anything is drawn.
 * Cells remember lists and entries rather than positions, which are looked up again when a drop
 * lands. setup has to run first, since it creates the widgets the rest uses.
 */
#include "src/hud/painel_inventario.h"

#include "engine/ui/ui_root.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/ui_itens.h"
#include "src/world/estado_jogador.h"

namespace {

const eng::Color OURO{1.0f, 0.88f, 0.55f};

// The presence of the "itens" key decides, so an empty bag is still a container.
bool eh_container(const eng::Dict& e) { return e.has("itens"); }
int id_de(const eng::Dict& e) { return int(e.get_int("id")); }

// Matches by is_same rather than by id, so two entries with the same id are not taken for each
// other. Gives -1 when the entry is no longer in the list.
int indice_em(const eng::Array& lista, const eng::Dict& e) {
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].is_dict() && lista[i].to_dict().is_same(e)) return int(i);
  return -1;
}

// Warms a colour to mark the open bag: grey (0.4, 0.4, 0.4) becomes (0.5, 0.48, 0.34). Alpha is
// kept and nothing is clamped here.
eng::Color tingir(eng::Color c) { return {c.r * 1.25f, c.g * 1.2f, c.b * 0.85f, c.a}; }

}  // namespace

PainelInventario::PainelInventario() : eng::PanelContainer("PainelInventario") {}

// The state is kept by pointer, so it has to outlive its use by this panel. The container window
// is built before the signal is connected and before the first redraw, because _redesenhar uses
// _janela_sub unchecked.
void PainelInventario::setup(EstadoJogador& e, std::function<void(int)> u) {
  estado = &e;
  usar = std::move(u);
  add_theme_style_override("panel", HudJogador::estilo_janela(eng::Color(0.75f, 0.62f, 0.38f)));
  set_anchors_preset(eng::LayoutPreset::TopRight);
  set_offset(eng::Side::Left, esquerda_propria());
  set_offset(eng::Side::Right, direita_propria());
  set_offset(eng::Side::Top, topo_proprio());
  auto* col = make_child<eng::VBoxContainer>("Coluna");
  auto* titulo = col->add_child(HudJogador::rotulo(14, OURO));
  titulo->set_text("Inventario [I]");
  // Both names point at the one column unless EscalaUi is active; then doll and stats go left and
  // the backpack right, side by side.
  eng::Control* esquerda = col;
  eng::Control* direita = col;
  if (EscalaUi::ativo()) {
    auto* lados = col->make_child<eng::HBoxContainer>("Lados");
    esquerda = lados->make_child<eng::VBoxContainer>("Esquerda");
    direita = lados->make_child<eng::VBoxContainer>("Direita");
  }
  _doll = esquerda->make_child<eng::GridContainer>(3, "Doll");
  _lbl = esquerda->add_child(HudJogador::rotulo(12));
  _lbl->set_name("Stats");
  if (EscalaUi::ativo()) {
    _lbl->autowrap = true;
    _lbl->set_custom_minimum_size({250, 0});
  }
  auto* mochila = direita->add_child(HudJogador::rotulo(13, OURO));
  mochila->set_text("Mochila");
  _bolsa = direita->make_child<eng::GridContainer>(5, "Bolsa");
  _montar_janela_sub();
  hide();
  estado->mudou.connect(this, [this] { _redesenhar(); });
  _redesenhar();
}

// The window becomes a sibling of the inventory, so it can lie beside it instead of inside its
// layout. Without a parent it falls back to being a child of the panel.
void PainelInventario::_montar_janela_sub() {
  eng::Node* pai = parent() ? parent() : this;
  _janela_sub = pai->make_child<eng::PanelContainer>("JanelaContainer");
  _janela_sub->add_theme_style_override("panel", HudJogador::estilo_janela(eng::Color(0.62f, 0.48f, 0.28f)));
  _janela_sub->mouse_filter = eng::MouseFilter::Stop;
  auto* col = _janela_sub->make_child<eng::VBoxContainer>("Coluna");
  auto* topo = col->make_child<eng::HBoxContainer>("Topo");
  _lbl_sub = topo->add_child(HudJogador::rotulo(12, OURO));
  _lbl_sub->set_name("Caminho");
  _lbl_sub->size_flags_horizontal = eng::SizeFlags::ExpandFill;
  _btn_voltar = topo->make_child<eng::Button>("Fechar", "Voltar");
  _btn_voltar->focus_mode = eng::FocusMode::None;
  _btn_voltar->tooltip_text = "Volta para o container de fora (solte um item aqui para tirar da bag)";
  _btn_voltar->pressed.connect(this, [this] { voltar(); });
  // This button outlives many openings, so its target is given as functions: the list one level
  // out is worked out at the moment of the drop.
  _alvo_de_soltura(_btn_voltar, [this] { return _lista_do_voltar(); },
                   [this] { return capacidade_da_lista(_lista_do_voltar()); });
  auto* x = topo->make_child<eng::Button>("X", "Fechar");
  x->focus_mode = eng::FocusMode::None;
  x->pressed.connect(this, [this] { fechar_containers(); });
  _grade_sub = col->make_child<eng::GridContainer>(4, "Grade");
  _janela_sub->hide();
}

float PainelInventario::topo_proprio() { return EscalaUi::ativo() ? 108.0f : 92.0f; }
// Offsets are measured from the parent's right edge, hence negative: -512 to -232 makes a window
// 280 wide, -1010 to -280 one 730 wide.
float PainelInventario::esquerda_propria() { return EscalaUi::ativo() ? -1010.0f : -512.0f; }
float PainelInventario::direita_propria() { return EscalaUi::ativo() ? -280.0f : -232.0f; }

void PainelInventario::recuar_ate(float x) {
  const eng::Control* pai = parent_control();
  if (!pai) return;
  // Turns x into an offset from the parent's right edge and keeps only a move to the left. With a
  // parent at 0, 1280 wide, and the right offset -232, the edge is at 1048: x = 1000 gives a recuo
  // of -48, while x = 1100 would give 52 and is cut to 0.
  const float recuo = std::min(0.0f, x - pai->global_position().x - pai->size().x - direita_propria());
  // The left edge stays, so the container window keeps its room beside it.
  set_offset(eng::Side::Right, direita_propria() + recuo);
}

// The container window is raised second so that it ends up in front of the inventory.
void PainelInventario::erguer() {
  move_to_front();
  if (_janela_sub) _janela_sub->move_to_front();
}

void PainelInventario::descer_para(float y) {
  const float topo = std::max(topo_proprio(), y);
  // Repeated calls with the same y stop here and cause no new placement.
  if (topo == offset(eng::Side::Top)) return;
  set_offset(eng::Side::Top, topo);
  _posicionar_sub();
}

// The redraw comes after the visibility change because _redesenhar skips the contents of a hidden
// window. _abertos survives hiding, so reopening shows the same container if it is still in place.
bool PainelInventario::alternar() {
  set_visible(!visible());
  _redesenhar();
  return visible();
}

bool PainelInventario::abrir_container(const eng::Dict& e) {
  if (!eh_container(e)) return false;
  // An entry lying in the innermost open container extends the chain; another one starts a new
  // chain. With A open, clicking B inside it gives A > B; clicking A in the backpack then goes
  // back to A alone.
  if (!_abertos.empty() && indice_em(_abertos.back().get_array("itens"), e) >= 0) _abertos.push_back(e);
  else _abertos = {e};
  _redesenhar();
  return true;
}

// With one container open this empties the chain, and the redraw hides the window.
void PainelInventario::voltar() {
  if (!_abertos.empty()) _abertos.pop_back();
  _redesenhar();
}

void PainelInventario::fechar_containers() {
  _abertos.clear();
  _redesenhar();
}

eng::Dict PainelInventario::aberto() const { return _abertos.empty() ? eng::Dict() : _abertos.back(); }

std::string PainelInventario::caminho_aberto() const {
  std::string r = "Mochila";
  for (const eng::Dict& e : _abertos) r += " > " + estado->nome_item(id_de(e));
  return r;
}

bool PainelInventario::janela_container_visivel() const { return _janela_sub && _janela_sub->is_visible_in_tree(); }

// With A > B open this is A's list; with one container open, or none, it is the backpack.
eng::Array PainelInventario::_lista_do_voltar() const {
  if (_abertos.size() < 2) return estado->mochila;
  return _abertos[_abertos.size() - 2].get_array("itens");
}

// A list does not know its owner, so the entries of the state are searched for the container
// holding this very list. A list without such an owner counts as the backpack.
int PainelInventario::capacidade_da_lista(const eng::Array& lista) const {
  for (const eng::Dict& e : estado->todas_entradas())
    if (eh_container(e) && e.get_array("itens").is_same(lista)) return estado->capacidade_container(id_de(e));
  return CAP_MOCHILA;
}

// Carries the entry itself instead of its index, which could be out of date by the time of the
// drop; soltar finds the index again.
eng::Variant PainelInventario::dados_de_arrasto(const eng::Array& lista, const eng::Dict& entrada) {
  return eng::Variant(eng::Dict{{"lista_item", eng::Variant(lista)}, {"entrada", eng::Variant(entrada)}});
}

bool PainelInventario::soltar(const eng::Variant& dados, eng::Array destino, int cap) {
  if (!dados.is_dict() || !dados.to_dict().has("lista_item")) return false;
  const eng::Dict d = dados.to_dict();
  eng::Array origem = d.get_array("lista_item");
  const int idx = indice_em(origem, d.get_dict("entrada"));
  if (idx < 0) return false;  // the state changed during the drag
  return estado->mover(origem, idx, destino, cap);
}

// The hover test looks only at the shape of the data; whether the item fits is left to the state's
// mover at the drop. destino and cap are called at that moment, not when the cell is built.
void PainelInventario::_alvo_de_soltura(eng::Control* c, std::function<eng::Array()> destino, std::function<int()> cap) {
  c->can_drop_data = [](eng::Vec2, const eng::Variant& v) { return v.is_dict() && v.to_dict().has("lista_item"); };
  c->drop_data = [this, destino, cap](eng::Vec2, const eng::Variant& v) { soltar(v, destino(), cap()); };
}

// Walks from the backpack inwards, checking that each open container still lies in the list of the
// one before it. If A > B > C is open and B is moved out of A, the chain is cut to A, since C can
// no longer be reached through it.
void PainelInventario::_conferir_abertos() {
  eng::Array lista = estado->mochila;
  for (size_t i = 0; i < _abertos.size(); ++i) {
    if (indice_em(lista, _abertos[i]) < 0) {
      _abertos.resize(i);
      return;
    }
    lista = _abertos[i].get_array("itens");
  }
}

void PainelInventario::_redesenhar() {
  if (!estado) return;
  // This must precede the drawing, or the second window could show a container that has been moved
  // away. It runs for a hidden inventory too, so the chain stays right until it is reopened.
  _conferir_abertos();
  _janela_sub->set_visible(visible() && !_abertos.empty());
  if (!visible()) return;
  _desenhar_doll();
  _lbl->set_text(eng::format("Atk %d  Def %d  Arm %d\nCap %d / %d oz   Ouro %lld", estado->ataque(), estado->defesa(),
                             estado->armadura(), int(estado->peso_total()), estado->capacidade(),
                             (long long)estado->ouro()));
  _desenhar_bolsa();
  if (!_abertos.empty()) _desenhar_sub();
}

void PainelInventario::_desenhar_doll() {
  HudJogador::esvaziar(_doll);
  for (std::string_view slot : GRADE) {
    // Empty names in GRADE are spacers that keep the later slots in their columns.
    if (slot.empty()) {
      auto* vazio = _doll->make_child<eng::Control>("Espaco");
      vazio->set_custom_minimum_size({UiItens::tam(), UiItens::tam()});
      vazio->mouse_filter = eng::MouseFilter::Ignore;
      continue;
    }
    // A name added to GRADE must be in SLOTS too: its position there picks the caption.
    const auto pos = std::find(EstadoJogador::SLOTS.begin(), EstadoJogador::SLOTS.end(), slot);
    const std::string rotulo(EstadoJogador::SLOT_LABELS[size_t(pos - EstadoJogador::SLOTS.begin())]);
    auto it = estado->equip.find(std::string(slot));
    // A slot missing from equip and a slot holding id 0 are both shown as empty.
    const int id = it == estado->equip.end() ? 0 : it->second;
    if (id == 0) {
      _doll->add_child(UiItens::vazio(rotulo));
      continue;
    }
    const int n = slot == "ammo" ? estado->municao_n : 1;
    auto* b = _doll->add_child(
        UiItens::botao(estado->def_item(id), n, eng::format("%s (%s)", estado->nome_item(id).c_str(), rotulo.c_str())));
    const std::string s(slot);
    b->pressed.connect(b, [this, s] { estado->desequipar(s); });
  }
}

eng::Button* PainelInventario::_botao_entrada(eng::GridContainer* grade, const eng::Array& lista, const eng::Dict& e) {
  const int id = id_de(e);
  const int n = int(e.get_int("n", 1));
  // Left empty for a plain item, so that UiItens::botao writes the usual tooltip; a container
  // shows its fill instead, such as (3/8).
  std::string dica;
  if (eh_container(e))
    dica = eng::format("%s (%d/%d) - clique para abrir", estado->nome_item(id).c_str(), int(e.get_array("itens").size()),
                       estado->capacidade_container(id));
  auto* b = grade->add_child(UiItens::botao(estado->def_item(id), n, dica));
  // The right button is added to those already accepted, so that _clicar can tell the two clicks
  // apart.
  b->button_mask |= 1u << (int(eng::MouseButton::Right) - 1);
  b->pressed.connect(b, [this, b, e] { _clicar(e, b->last_button() == eng::MouseButton::Right); });
  b->get_drag_data = [this, b, lista, e, id, n](eng::Vec2) {
    auto previa = UiItens::botao(estado->def_item(id), n);
    previa->modulate = eng::Color(1, 1, 1, 0.75f);
    b->set_drag_preview(std::move(previa));
    return dados_de_arrasto(lista, e);
  };
  // Dropping on a container puts the item inside it; dropping on another item puts it in the list
  // that item is shown in.
  if (eh_container(e))
    _alvo_de_soltura(b, [e] { return e.get_array("itens"); }, [this, id] { return estado->capacidade_container(id); });
  else
    _alvo_de_soltura(b, [lista] { return lista; }, [this, lista] { return capacidade_da_lista(lista); });
  return b;
}

// A container opens with either button. A left click equips what has an "equip_slot"; a right
// click, or an item without one, goes to usar if it is set.
void PainelInventario::_clicar(const eng::Dict& e, bool direito) {
  const int id = id_de(e);
  if (eh_container(e)) {
    abrir_container(e);
  } else if (!direito && !estado->def_item(id).get_string("equip_slot").empty()) {
    estado->equipar(id);
  } else if (usar) {
    usar(id);
  }
}

void PainelInventario::_desenhar_bolsa() {
  HudJogador::esvaziar(_bolsa);
  const eng::Array mochila = estado->mochila;
  for (int i = 0; i < CAP_MOCHILA; ++i) {
    if (i < int(mochila.size())) {
      const eng::Dict e = mochila[size_t(i)].to_dict();
      eng::Button* b = _botao_entrada(_bolsa, mochila, e);
      // Only the outermost open container lies directly in the backpack, so it alone can be marked
      // here.
      if (!_abertos.empty() && _abertos.front().is_same(e))
        for (const char* estilo : {"normal", "hover", "pressed"}) {
          // Works on a copy because UiItens::botao gives "hover" and "pressed" the same box;
          // tinting it in place would tint it twice.
          auto s = b->get_theme_style(estilo).duplicate();
          s->bg_color = tingir(s->bg_color);
          s->border_color = tingir(s->border_color);
          b->add_theme_style_override(estilo, s);
        }
      continue;
    }
    auto* vazio = _bolsa->add_child(UiItens::vazio(""));
    _alvo_de_soltura(vazio, [this] { return estado->mochila; }, [] { return CAP_MOCHILA; });
  }
}

// Needs a non-empty chain, which _redesenhar checks first. The weight in the title counts the
// container itself as well as its contents.
void PainelInventario::_desenhar_sub() {
  const eng::Dict c = _abertos.back();
  const eng::Array itens = c.get_array("itens");
  const int cap = estado->capacidade_container(id_de(c));
  const double peso = estado->peso_de(id_de(c)) + estado->peso_lista(itens);
  _lbl_sub->set_text(eng::format("%s  %d/%d  %.1f oz", caminho_aberto().c_str(), int(itens.size()), cap, peso));
  _btn_voltar->set_text(_abertos.size() >= 2 ? "Voltar" : "Fechar");
  HudJogador::esvaziar(_grade_sub);
  for (int i = 0; i < cap; ++i) {
    if (i < int(itens.size())) {
      _botao_entrada(_grade_sub, itens, itens[size_t(i)].to_dict());
      continue;
    }
    auto* vazio = _grade_sub->add_child(UiItens::vazio(""));
    _alvo_de_soltura(vazio, [c] { return c.get_array("itens"); }, [this, c] { return estado->capacidade_container(id_de(c)); });
  }
  // The placement measures the window, so it is put off until after the cells have been replaced.
  if (tree()) tree()->call_deferred([this] { _posicionar_sub(); });
}

// Placed by the same anchors as the inventory, not by its last drawn rectangle, so that the
// window is right in the very frame the inventory opens.
void PainelInventario::_posicionar_sub() {
  if (!_janela_sub->visible()) return;
  _janela_sub->reset_size();
  const eng::Control* pai = _janela_sub->parent_control();
  const eng::UiRoot* u = ui();
  const float largura = pai ? pai->size().x : u ? u->visible_size().x : eng::UiRoot::base_size().x;
  const float w = _janela_sub->size().x;
  const float direita = offset(eng::Side::Left) - 8.0f;
  // The sum is the window's left edge inside the parent. With an inventory offset of -512, direita
  // is -520: a window 300 wide in a parent of 1280 starts at 460 and fits; in a parent of 800 it
  // would start at -20, so it is pinned 4 px from the left edge instead.
  const bool cabe = largura + direita - w >= 4.0f;
  _janela_sub->set_anchors_preset(cabe ? eng::LayoutPreset::TopRight : eng::LayoutPreset::TopLeft);
  _janela_sub->set_offset(eng::Side::Left, cabe ? direita - w : 4.0f);
  _janela_sub->set_offset(eng::Side::Right, cabe ? direita : 4.0f + w);
  _janela_sub->set_offset(eng::Side::Top, offset(eng::Side::Top));
  _janela_sub->set_offset(eng::Side::Bottom, offset(eng::Side::Top));
}
