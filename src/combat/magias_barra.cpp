// The shortcut bar: nine buttons at the bottom centre, redrawn only when what they show changed.
#include <cmath>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "src/combat/magias.h"
#include "src/world/estado_jogador.h"

namespace {

// A starting size: _alargar raises the width when a text needs it and leaves the height alone.
constexpr eng::Vec2 BOTAO_MIN{72.0f, 54.0f};
constexpr int FALA_MAX = 40;
const eng::Color TINTA_ESPERA{0.6f, 0.6f, 0.7f};

// Tenths of a second, rounded up so that a running wait does not show as 0 here. The small
// subtraction absorbs floating-point noise: 0.30000000000000004 s stays 3 instead of becoming 4.
int decimos(double s) { return int(std::ceil(s * 10.0 - 1e-9)); }

}  // namespace

std::string Magias::texto_atalhos(const std::vector<Atalho>& lista) {
  eng::Array t;
  for (const Atalho& a : lista) {
    if (a.tipo == Atalho::Tipo::magia) {
      t.push_back(eng::Dict{{"tipo", "magia"}, {"id", a.id}});
    } else {
      t.push_back(eng::Dict{{"tipo", a.tipo == Atalho::Tipo::item ? "item" : "runa"}, {"item", a.item}});
    }
  }
  return eng::json::write(t);
}

// Whatever a button shows must be represented here, or the bar keeps stale text. Waits count in
// tenths: going from 0.95 s to 0.91 s stays at 10 and redraws nothing, while 0.89 s gives 9 and
// does.
std::string Magias::assinatura() const {
  const std::vector<Atalho> lista = atalhos();
  std::string s = eng::format("%d|%d|%s|%d", c.estado->mana, int(c.estado->mochila.size()),
                              texto_atalhos(lista).c_str(), decimos(_gcd));
  // Finished cooldowns stay in the map as 0, and its sorted keys keep the text stable between
  // frames.
  for (const auto& [id, t] : _cd) s += eng::format("|%d", decimos(t));
  // The held counts too, so "x%d" follows a potion drunk from a stack.
  for (const Atalho& a : lista)
    if (a.tipo != Atalho::Tipo::magia) s += eng::format("|%lld", static_cast<long long>(c.estado->contar(a.item)));
  // And the type size, so slots raised to the phone's minimum type are measured again.
  if (!_botoes.empty()) s += eng::format("|f%d", _botoes.front()->font_size());
  return s;
}

void Magias::_construir_barra() {
  _barra = c.ui->make_child<eng::HBoxContainer>("BarraAtalhos");
  _barra->set_anchors_preset(eng::LayoutPreset::CenterBottom);
  _barra->grow_horizontal = eng::GrowDirection::Both;
  _barra->grow_vertical = eng::GrowDirection::Begin;
  _barra->set_offset(eng::Side::Bottom, -10.0f);
  _barra->set_offset(eng::Side::Top, -10.0f);
  _barra->add_theme_constant_override("separation", 4);
  for (int i = 0; i < SLOTS; ++i) {
    auto* b = _barra->make_child<eng::Button>(eng::format("%d", i + 1), eng::format("Atalho%d", i + 1));
    b->set_custom_minimum_size(BOTAO_MIN);
    b->set_font_size(11);
    b->clip_text = true;
    b->focus_mode = eng::FocusMode::None;
    // Only the slot number is captured; what it stands for is looked up at the press, so the
    // buttons need no reconnecting when the list changes.
    b->pressed.connect(this, [this, i] {
      const std::string r = usar_atalho(i);
      if (!r.empty() && falar) falar(r.substr(0, FALA_MAX), 1.6f);
    });
    _botoes.push_back(b);
  }
  // Needs all the buttons in place, since the redraw indexes _botoes up to SLOTS.
  _redesenhar_barra();
}

void Magias::_redesenhar_barra() {
  ++redesenhos;
  const std::vector<Atalho> lista = atalhos();
  for (int i = 0; i < SLOTS; ++i) {
    eng::Button* b = _botoes[size_t(i)];
    if (i >= int(lista.size())) {
      b->set_text(eng::format("%d", i + 1));
      b->disabled = true;
      b->modulate = eng::Color(1, 1, 1, 0.45f);
      b->tooltip_text.clear();
      continue;
    }
    const Atalho& a = lista[size_t(i)];
    std::string rotulo, segunda;
    double espera = 0.0;
    bool desligado = false;
    if (a.tipo == Atalho::Tipo::magia) {
      const eng::Dict m = defs.get_dict(a.id);
      rotulo = m.get_string("curto", m.get_string("nome"));
      b->tooltip_text = m.get_string("nome");
      const int custo = int(m.get_int("mana", 0));
      segunda = eng::format("%d mana", custo);
      espera = recarga(a.id);
      // Only missing mana disables a spell's button. One that is recharging is tinted but can be
      // pressed, and lancar then answers with the time left.
      desligado = c.estado->mana < custo;
    } else {
      const eng::Dict def = c.estado->def_item(a.item);
      b->tooltip_text = c.estado->nome_item(a.item);
      segunda = eng::format("x%lld", static_cast<long long>(c.estado->contar(a.item)));
      if (a.tipo == Atalho::Tipo::item) {
        rotulo = def.get_int("heal", 0) > 0 ? "Vida" : "Mana";
      } else {
        rotulo = runas.get_dict(def.get_string("runa")).get_string("curto", c.estado->nome_item(a.item));
        espera = _gcd;
      }
    }
    // The countdown takes the place of the cost or count while a wait runs.
    b->set_text(eng::format("[%d]\n%s\n%s", i + 1, rotulo.c_str(),
                            espera > 0.0 ? eng::format("%.1fs", espera).c_str() : segunda.c_str()));
    _alargar(*b, {rotulo, segunda});
    b->disabled = desligado;
    b->modulate = espera > 0.0 ? TINTA_ESPERA : eng::Color(1, 1, 1, 1);
  }
}

// Wide enough for the name and the cost or count (a countdown is never wider), so no text is
// cut and the bar does not change width while a slot counts down; never narrower than before.
void Magias::_alargar(eng::Button& b, std::initializer_list<std::string> linhas) {
  // Works on the width inside the style's margins: a 72 pixel button with 8 of margins starts at
  // 64, and a 70 pixel text raises it to 78.
  float largura = b.custom_minimum_size().x - b.get_theme_style("normal").minimum_size().x;
  for (const std::string& l : linhas) largura = std::max(largura, std::ceil(b.get_theme_font().string_size(l, b.font_size()).x));
  b.set_custom_minimum_size({largura + b.get_theme_style("normal").minimum_size().x, b.custom_minimum_size().y});
}

// Cooldowns run down first, with or without a bar, so the signature compares this frame's values.
// They stop at 0.
void Magias::_process(double delta) {
  _gcd = std::max(0.0, _gcd - delta);
  for (auto& [id, t] : _cd) t = std::max(0.0, t - delta);
  if (!_barra) return;
  std::string s = assinatura();
  if (s == _assinatura) return;
  _assinatura = std::move(s);
  _redesenhar_barra();
}

// Empty also when a parent node is hidden, so layouts reserve no room for a bar nobody sees.
std::optional<eng::Rect2> Magias::area_barra() const {
  if (!_barra || !_barra->is_visible_in_tree()) return std::nullopt;
  return _barra->global_rect();
}

std::optional<float> Magias::topo_barra() const {
  const auto area = area_barra();
  return area ? std::optional<float>(area->position.y) : std::nullopt;
}

// Hiding does not stop the updates in _process, so the bar is current when it returns.
void Magias::esconder_barra(bool esconder) {
  if (_barra) _barra->set_visible(!esconder);
}
