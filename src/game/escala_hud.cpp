/*
 * Converts physical touch and text minimums into canvas units and raises controls to meet them.
 * All state is static: configurar sets the profile flags and an optional test area, then atualizar
 * derives escala_dp and margens from the window size. The minimums divide by that stored scale, so
 * atualizar has to run again after a resize, and before aplicar walks the controls.
 */
#include "src/game/escala_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/platform/system.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/tab_bar.h"

std::function<EscalaHud::Aparelho()> EscalaHud::aparelho = [] {
  return Aparelho{eng::system::is_mobile(), eng::system::screen_dpi(), eng::system::screen_size(),
                  eng::system::safe_area()};
};

void EscalaHud::configurar(eng::Vec2i janela, bool celular, const std::vector<std::string>& args_usuario) {
  ativo = celular;
  // Must be set before atualizar, which picks the density and the margin source from it.
  simulado = celular && !aparelho().movel;
  if (auto v = eng::Args::value(args_usuario, "--safe_area="))
    if (auto r = ler_area(*v)) area_segura_teste = *r;
  atualizar(janela);
}

std::optional<eng::ScreenRect> EscalaHud::ler_area(const std::string& texto) {
  const auto partes = eng::split(texto, ',');
  if (partes.size() != 4) return std::nullopt;
  int v[4];
  for (size_t i = 0; i < 4; ++i) {
    try {
      // Trailing text after the digits is ignored, while a part with no leading number or one too
      // large for int throws and rejects the whole rectangle.
      v[i] = std::stoi(eng::trim(partes[i]));
    } catch (...) {
      return std::nullopt;
    }
  }
  return eng::ScreenRect{{v[0], v[1]}, {v[2], v[3]}};
}

void EscalaHud::atualizar(eng::Vec2i janela) {
  escala_dp = ativo ? calcular_escala_dp(janela, simulado) : 1.0;
  margens = _ler_margens(janela);
}

eng::Vec2i EscalaHud::tam_janela(eng::Vec2i janela) {
  // One side below its limit replaces both, which keeps the scales derived from here above zero.
  if (janela.x < 320 || janela.y < 180) return {1356, 610};
  return janela;
}

double EscalaHud::escala_canvas(eng::Vec2i janela) {
  const eng::Vec2i t = tam_janela(janela);
  return std::min(double(t.x) / BASE.x, double(t.y) / BASE.y);
}

double EscalaHud::calcular_escala_dp(eng::Vec2i janela, bool simular) {
  double dens = simular ? PPI_XIAOMI * tam_janela(janela).x / LARGURA_XIAOMI : double(aparelho().dpi);
  if (dens < 40.0) dens = PPI_XIAOMI;
  // Window pixels per canvas unit over pixels per dp gives dp per canvas unit. A simulated
  // 1356x610 window has density 446 * 1356 / 2712 = 223, so 0.847 / 1.394 = 0.608, and 48 dp needs
  // 79 units.
  return escala_canvas(janela) / (dens / 160.0);
}

int EscalaHud::_teto(double minimo) {
  const double v = minimo / escala_dp;
  return int(std::ceil(v - 1e-9 * std::max(1.0, v)));
}

double EscalaHud::min_toque() { return ativo ? double(_teto(DP_TOQUE)) : 0.0; }

int EscalaHud::min_fonte() { return ativo ? _teto(SP_MIN) : 0; }

int EscalaHud::fonte(int tamanho) { return std::max(tamanho, min_fonte()); }

std::array<double, 4> EscalaHud::_ler_margens(eng::Vec2i janela) {
  if (!ativo) return {0, 0, 0, 0};
  const bool teste = area_segura_teste.size.x > 0 && area_segura_teste.size.y > 0;
  eng::ScreenRect area;
  eng::Vec2i tela;
  if (teste) {
    area = area_segura_teste;
    tela = tam_janela(janela);
  } else if (!simulado) {
    const Aparelho a = aparelho();
    area = a.area_segura;
    tela = a.tela;
  }
  // A simulated phone without a test area arrives here with an empty rectangle and gets no
  // margins.
  if (area.size.x <= 0 || area.size.y <= 0) return {0, 0, 0, 0};
  const double esc = std::max(0.01, escala_canvas(janela));
  auto m = [esc](double px) { return std::max(0.0, px / esc); };
  return {m(area.position.x), m(area.position.y), m(tela.x - (area.position.x + area.size.x)),
          m(tela.y - (area.position.y + area.size.y))};
}

namespace {

void subir_fonte(eng::Control& c, std::string_view item, int f) {
  // Sizes only go up, so repeated calls are harmless, but a later, smaller minimum does not shrink
  // a font already raised.
  if (c.get_theme_font_size(item) < f) c.add_theme_font_size_override(item, f);
}

}  // namespace

void EscalaHud::aplicar(eng::Node* no) {
  auto* c = dynamic_cast<eng::Control*>(no);
  if (!ativo || !c) return;
  const int f = min_fonte();
  if (dynamic_cast<eng::RichTextLabel*>(c)) {
    for (auto item : {"normal_font_size", "bold_font_size", "italics_font_size", "bold_italics_font_size",
                      "mono_font_size"})
      subir_fonte(*c, item, f);
  } else if (dynamic_cast<eng::Label*>(c) || dynamic_cast<eng::Button*>(c) ||
             dynamic_cast<eng::LineEdit*>(c) || dynamic_cast<eng::TabBar*>(c)) {
    subir_fonte(*c, "font_size", f);
  }
  if (dynamic_cast<eng::Button*>(c) || dynamic_cast<eng::TabBar*>(c)) {
    const float t = float(min_toque());
    const eng::Vec2 m = c->custom_minimum_size();
    if (m.x < t || m.y < t) c->set_custom_minimum_size({std::max(m.x, t), std::max(m.y, t)});
  }
}

void EscalaHud::aplicar_em_todos(eng::Node* no) {
  if (!no) return;
  aplicar(no);
  // Children are visited even when the node itself is not a Control.
  for (const auto& filho : no->children()) aplicar_em_todos(filho.get());
}
