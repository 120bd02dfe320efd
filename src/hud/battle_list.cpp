/*
 * Builds the rows once and then only refills them, so a refresh creates and frees no widgets. A
 * timer in _process calls atualizar, which gathers the actors near the hero into `entradas`,
 * rewrites the header and copies the nearest entries into the row widgets. Row k stands for
 * entradas[k], and a click uses that same position to emit the actor's kind and index. setup must
 * run before the other methods that touch widgets, since it creates the header, the list and the
 * rows.
 */
#include "src/hud/battle_list.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/world/distancia_grade.h"

namespace {


}  // namespace

BattleList::BattleList() : eng::PanelContainer("BattleList") {}

// The row sizes are settled first because _montar_linha reads them while it builds. The rows come
// before recolher and atualizar, which use the widgets.
void BattleList::setup(BotsVida* b, std::function<eng::Vec3i()> grid, std::function<int()> alvo, bool celular) {
  bots = b;
  get_grid = std::move(grid);
  get_alvo = std::move(alvo);
  if (EscalaUi::ativo()) {
    _rh = std::max(26.0f, float(EscalaUi::min_toque()));
    _rw = 260.0f;
    // The extra 2 is the gap between rows. With rows 44 px high, 540 / 46 gives 11 rows; very tall
    // rows still leave 3, and the count can't pass the MAX_LINHAS rows that exist.
    _max_vis = std::clamp(int(540.0f / (_rh + 2.0f)), 3, MAX_LINHAS);
  }
  // Kept apart from _max_vis so that caber_em can shrink the list and later let it grow back to
  // this limit.
  _max_perfil = _max_vis;
  auto estilo = HudJogador::estilo_painel();
  estilo->bg_color = eng::Color(0.05f, 0.06f, 0.09f, 0.78f);
  estilo->content_margin = {6, 3, 6, 5};
  add_theme_style_override("panel", estilo);
  auto* col = make_child<eng::VBoxContainer>("Coluna");
  _btn = col->make_child<eng::Button>("Battle (0) v", "Cabecalho");
  _btn->flat = true;
  _btn->alignment = eng::HAlign::Left;
  _btn->set_font_size(EscalaUi::fonte(12));
  _btn->focus_mode = eng::FocusMode::None;
  if (EscalaUi::ativo()) _btn->set_custom_minimum_size({0, float(EscalaUi::min_toque())});
  _btn->pressed.connect(this, [this] { recolher(!recolhido); });
  _lista = col->make_child<eng::VBoxContainer>("Lista");
  _lista->add_theme_constant_override("separation", 2);
  for (int k = 0; k < MAX_LINHAS; ++k) _montar_linha(k);
  set_process(true);
  recolher(celular);
  atualizar();
}

// Takes the panel's margins and the header off the height and divides the rest by row plus gap:
// 100 px left with 26 px rows gives 100 / 28, so 3 rows. One row stays even when nothing is left.
// An unchanged count returns early and costs no refresh.
void BattleList::caber_em(float altura) {
  const eng::StyleBox& painel = get_theme_style("panel");
  const float livre = altura - painel.minimum_size().y - _btn->get_combined_minimum_size().y;
  const int n = std::clamp(int(livre / (_rh + 2.0f)), 1, _max_perfil);
  if (n == _max_vis) return;
  _max_vis = n;
  atualizar();
}

void BattleList::_montar_linha(int k) {
  Linha l;
  l.raiz = _lista->make_child<eng::Button>("", "Linha" + std::to_string(k));
  l.raiz->flat = true;
  l.raiz->focus_mode = eng::FocusMode::None;
  l.raiz->set_custom_minimum_size({_rw, _rh});
  l.raiz->add_theme_style_override("normal", eng::StyleBox::flat(eng::Color(0, 0, 0, 0)));
  for (const char* s : {"hover", "pressed"}) l.raiz->add_theme_style_override(s, eng::StyleBox::flat(eng::Color(1, 1, 1, 0.08f)));
  // The handler captures the row number, not an actor, so a click resolves against the entries of
  // the latest refresh.
  l.raiz->pressed.connect(this, [this, k] { clicar(k); });
  const int fonte = EscalaUi::fonte(12);
  l.nome = l.raiz->add_child(HudJogador::rotulo(12));
  l.nome->set_name("nome");
  l.nome->clip_text = true;
  l.nome->set_position({4, EscalaUi::ativo() ? 2.0f : 0.0f});
  l.nome->set_size({_rw - 8, EscalaUi::ativo() ? float(fonte + 5) : 15.0f});
  // The bar is 58 px narrower than the row, 118 px of 176. _mostrar_linha repeats this figure to
  // scale it, so both must change together. The backing is 2 px wider and taller, which leaves a 1
  // px black edge.
  const float largura = _rw - 58.0f;
  const float y_barra = EscalaUi::ativo() ? _rh - 9.0f : 17.0f;
  l.fundo = l.raiz->make_child<eng::ColorRect>(eng::Color(0, 0, 0, 1), "fundo");
  l.fundo->set_position({4, y_barra});
  l.fundo->set_size({largura + 2, 6});
  l.barra = l.fundo->make_child<eng::ColorRect>(eng::Color(0, 1, 0, 1), "barra");
  l.barra->set_position({1, 1});
  l.barra->set_size({largura, 4});
  l.marca = l.raiz->make_child<eng::Panel>("marca");
  auto moldura = eng::StyleBox::make();
  moldura->draw_center = false;
  moldura->border_color = eng::Color(1.0f, 0.15f, 0.12f);
  moldura->set_border_width_all(1.5f);
  l.marca->add_theme_style_override("panel", moldura);
  l.marca->set_anchors_preset(eng::LayoutPreset::FullRect);
  // The parts lie on top of the button; unless they ignore the mouse they would take the hover and
  // the clicks meant for it.
  for (eng::Control* c : {static_cast<eng::Control*>(l.nome), static_cast<eng::Control*>(l.fundo),
                          static_cast<eng::Control*>(l.barra), static_cast<eng::Control*>(l.marca)})
    c->mouse_filter = eng::MouseFilter::Ignore;
  l.raiz->hide();
  _linhas.push_back(l);
}

void BattleList::_process(double delta) {
  _t -= delta;
  if (_t > 0.0) return;
  // Set back to the full interval rather than added to, so one long frame causes one refresh and
  // not several.
  _t = INTERVALO;
  atualizar();
}

// Entries carry their index in world_mobs or bot_players, so an index means something only
// together with `tipo`, and only while those lists keep their order. The caller must have checked
// `bots`.
std::vector<BattleList::Entrada> BattleList::_reunir() const {
  std::vector<Entrada> r;
  // Without a position source the floor is -99, which stands for no place, so actors on ordinary
  // floors are left out.
  const eng::Vec3i g = get_grid ? get_grid() : eng::Vec3i(0, 0, -99);
  for (size_t i = 0; i < bots->world_mobs.size(); ++i) {
    const Criatura& c = bots->world_mobs[i];
    if (c.dead || c.grid.z != g.z || distancia_grade(c.grid, g) > ALCANCE) continue;
    // The HP shown by the figure is preferred over the record's; the record serves creatures that
    // have no living figure.
    const int hp = c.node && c.node->existe() ? c.node->hp_mostrado() : c.hp;
    r.push_back({c.is_npc ? "npc" : "mob", int(i), c.name, hp, c.max_hp, distancia_grade(c.grid, g), c.grid.z});
  }
  for (size_t i = 0; i < bots->bot_players.size(); ++i) {
    const BotJogador& b = bots->bot_players[i];
    if (b.grid.z != g.z || distancia_grade(b.grid, g) > ALCANCE) continue;
    // Simulated players take name and HP from their figure alone, so one without a figure can't be
    // listed.
    if (!b.node || !b.node->existe() || b.node->hp_mostrado() <= 0) continue;
    r.push_back({"player", int(i), b.node->nome(), b.node->hp_mostrado(), b.node->max_hp(), distancia_grade(b.grid, g), b.grid.z});
  }
  // Stable, so that actors at equal distance keep their rows from one refresh to the next.
  std::stable_sort(r.begin(), r.end(), [](const Entrada& a, const Entrada& b) { return a.dist < b.dist; });
  return r;
}

void BattleList::atualizar() {
  if (!bots) return;
  // Gathered even while collapsed, because the header still shows the count.
  entradas = _reunir();
  _cabecalho();
  if (recolhido) return;
  const int alvo = get_alvo ? get_alvo() : -1;
  for (int k = 0; k < MAX_LINHAS; ++k) {
    Linha& l = _linhas[size_t(k)];
    // `entradas` may be longer than the visible rows; the surplus is counted in the header but
    // gets no row.
    const bool mostra = k < int(entradas.size()) && k < _max_vis;
    l.raiz->set_visible(mostra);
    if (mostra) _mostrar_linha(l, entradas[size_t(k)], alvo);
  }
}

void BattleList::_mostrar_linha(Linha& l, const Entrada& e, int alvo) {
  l.nome->set_text(e.nome);
  const eng::Color cor = e.tipo == "npc"      ? eng::Color(0.6f, 1.0f, 0.6f)
                         : e.tipo == "player" ? eng::Color(0.7f, 0.85f, 1.0f)
                                              : eng::Color(0.95f, 0.96f, 0.98f);
  l.nome->set_font_color(cor);
  // The divisor is at least 1, so a maximum of 0 can't divide by zero. With 30 of 120 HP, r is
  // 0.25 and the 118 px bar becomes 29.5 px; at 0 HP a 1 px sliver remains.
  const float r = std::clamp(float(e.hp) / float(std::max(1, e.max_hp)), 0.0f, 1.0f);
  l.barra->set_size({std::max(1.0f, (_rw - 58.0f) * r), 4});
  l.barra->color = BonecoVesk::cor_hp(r);
  // The kind is checked as well because a simulated player may have the same index as the marked
  // creature.
  l.marca->set_visible(e.tipo == "mob" && e.idx == alvo);
}

void BattleList::_cabecalho() {
  _btn->set_text(eng::format("Battle (%d) %s", int(entradas.size()), recolhido ? ">" : "v"));
}

// Opening does not refill the rows; they show the last contents until the next timed refresh.
void BattleList::recolher(bool on) {
  recolhido = on;
  _lista->set_visible(!on);
  _cabecalho();
}

void BattleList::clicar(int linha) {
  if (linha < 0 || linha >= int(entradas.size())) return;
  // A copy, since a listener may cause a refresh that replaces `entradas` while the signal is
  // still using the text.
  const Entrada e = entradas[size_t(linha)];
  escolheu.emit(e.tipo, e.idx);
}
