#pragma once
// The phone interface scale. The interface is laid out for a 1280x720 canvas stretched to the
// window; on the phone profile every button must still be 48 dp on its shorter side and every
// text 12 sp, and the interface must keep out of the notches. Class-level values only: it is
// configured once at start-up and read by every panel. Without the phone profile every answer
// is neutral.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/platform/display.h"

namespace eng {
class Node;
}

class EscalaHud {
 public:
  EscalaHud() = delete;

  static constexpr double DP_TOQUE = 48.0;
  static constexpr double SP_MIN = 12.0;
  static constexpr double PPI_XIAOMI = 446.0;
  static constexpr double LARGURA_XIAOMI = 2712.0;
  static constexpr eng::Vec2i BASE{1280, 720};

  // What the device says of itself; replaceable so that a phone can be stood in for.
  struct Aparelho {
    bool movel = false;
    float dpi = 0.0f;
    eng::Vec2i tela{0, 0};
    eng::ScreenRect area_segura;
  };
  static std::function<Aparelho()> aparelho;

  static inline bool ativo = false;
  static inline double escala_dp = 1.0;
  static inline bool simulado = false;
  // Left, top, right, bottom in canvas units.
  static inline std::array<double, 4> margens{0, 0, 0, 0};
  // Window pixels; an empty size means none.
  static inline eng::ScreenRect area_segura_teste;

  // Reads `--safe_area=` from `args_usuario`, then `atualizar`.
  static void configurar(eng::Vec2i janela, bool celular, const std::vector<std::string>& args_usuario);
  static void atualizar(eng::Vec2i janela);
  static eng::Vec2i tam_janela(eng::Vec2i janela);
  static double escala_canvas(eng::Vec2i janela);
  static double calcular_escala_dp(eng::Vec2i janela, bool simular);
  static double min_toque();
  static int min_fonte();
  static int fonte(int tamanho);
  static void aplicar(eng::Node* no);
  static void aplicar_em_todos(eng::Node* no);
  // "x,y,w,h" as a rectangle; nothing for another count of parts.
  static std::optional<eng::ScreenRect> ler_area(const std::string& texto);

 private:
  static std::array<double, 4> _ler_margens(eng::Vec2i janela);
  // Divides and rounds up, forgiving the rounding of a scale a hair below its exact value.
  static int _teto(double minimo);
};
