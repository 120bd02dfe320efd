// Condition icons: a dark square, a thin outline and a glyph per condition, dim when off.
#include <cmath>
#include <numbers>

#include "engine/ui/draw_list.h"
#include "src/hud/hud_jogador.h"

namespace {

using eng::Vec2;

// Offsets are fractions of the box side, measured from its centre with y pointing down, so a glyph
// scales with its icon. In a 20-pixel box centred on (10, 10), the offset {0, -0.36} lands on (10,
// 2.8).
std::vector<Vec2> pontos(Vec2 c, float s, std::initializer_list<Vec2> offs) {
  std::vector<Vec2> r;
  for (Vec2 o : offs) r.push_back(c + o * s);
  return r;
}

// Ten vertices 36 degrees apart, starting straight up, alternate between the outer and the inner
// radius and give five points. For s = 20 the radii are 7.6 and 3.2.
std::vector<Vec2> estrela(Vec2 c, float s) {
  std::vector<Vec2> r;
  for (int i = 0; i < 10; ++i) {
    const float ang = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / 5;
    const float raio = (i % 2 == 0 ? 0.38f : 0.16f) * s;
    r.push_back(c + Vec2(std::cos(ang), std::sin(ang)) * raio);
  }
  return r;
}

}  // namespace

// The base is initialised before the member, so the node name is built from t before t is moved
// into tipo.
HudJogador::IconeCondicao::IconeCondicao(std::string t) : eng::Control("Icone_" + t), tipo(std::move(t)) {
  set_custom_minimum_size({20, 20});
  // Passes the pointer on but still shows its tooltip.
  mouse_filter = eng::MouseFilter::Pass;
}

void HudJogador::IconeCondicao::set_ativo(bool on) {
  if (on == _ativo) return;
  _ativo = on;
  ++redesenhos;
}

void HudJogador::IconeCondicao::_draw(eng::DrawList& list) {
  // The shorter side sets the square, centred in whatever space the layout gives: a 30 by 20
  // control draws a 20-pixel box from x = 5 to x = 25.
  const float s = std::min(size().x, size().y);
  const Vec2 c = size() * 0.5f;
  const float a = _ativo ? 1.0f : 0.22f;
  const eng::Rect2 caixa(c - Vec2(s / 2), Vec2(s));
  list.add_rect(caixa, eng::Color(0.02f, 0.02f, 0.04f, _ativo ? 0.9f : 0.45f));
  list.add_rect_outline(caixa, eng::Color(0.9f, 0.9f, 0.9f, 0.85f * a), 1.0f);
  // Every glyph takes its alpha from here, so the off state dims the colour without changing the
  // shape. A tipo that matches no branch below leaves just the box and outline.
  auto cor = [a](float r, float g, float b) { return eng::Color(r, g, b, a); };
  if (tipo == "poison") {
    list.add_polygon(pontos(c, s, {{0, -0.36f}, {0.24f, 0.06f}, {0, 0.32f}, {-0.24f, 0.06f}}), cor(0.25f, 0.9f, 0.2f));
  } else if (tipo == "burn") {
    list.add_polygon(pontos(c, s, {{0, -0.38f}, {0.26f, 0.3f}, {-0.26f, 0.3f}}), cor(1.0f, 0.45f, 0.08f));
    list.add_polygon(pontos(c, s, {{0, -0.08f}, {0.12f, 0.28f}, {-0.12f, 0.28f}}), cor(1.0f, 0.9f, 0.3f));
  } else if (tipo == "energy") {
    list.add_polygon(pontos(c, s, {{0.08f, -0.4f}, {-0.2f, 0.04f}, {-0.01f, 0.04f}, {-0.1f, 0.4f}, {0.22f, -0.08f},
                                   {0.02f, -0.08f}}),
                     cor(0.55f, 0.65f, 1.0f));
  } else if (tipo == "slow") {
    list.add_arc(c + Vec2(0, 0.02f) * s, 0.26f * s, cor(0.4f, 0.65f, 1.0f), 2.0f);
    list.add_arc(c + Vec2(0, 0.02f) * s, 0.11f * s, cor(0.4f, 0.65f, 1.0f), 2.0f);
  } else if (tipo == "stun") {
    list.add_polygon(estrela(c, s), cor(1.0f, 0.88f, 0.2f));
  } else if (tipo == "battle") {
    list.add_line(c + Vec2(-0.3f, -0.3f) * s, c + Vec2(0.3f, 0.3f) * s, cor(0.95f, 0.25f, 0.2f), 2.5f);
    list.add_line(c + Vec2(0.3f, -0.3f) * s, c + Vec2(-0.3f, 0.3f) * s, cor(0.95f, 0.25f, 0.2f), 2.5f);
  } else if (tipo == "pz") {
    list.add_polygon(pontos(c, s, {{-0.28f, -0.32f}, {0.28f, -0.32f}, {0.24f, 0.08f}, {0, 0.36f}, {-0.24f, 0.08f}}),
                     cor(0.3f, 0.85f, 0.95f));
  }
}
