#pragma once
// The play screen's message log: three tabs ("Default", "Server Log", "NPCs"), the last 220
// lines with the time and a colour per kind, unread marks on tabs, and a collapse button.
// Every line also belongs to "Default".
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/panel_container.h"

namespace eng {
class Button;
class RichTextLabel;
class TabBar;
}  // namespace eng

class ConsoleAbas : public eng::PanelContainer {
 public:
  static constexpr std::array<std::string_view, 3> ABAS = {"Default", "Server Log", "NPCs"};
  static constexpr int A_DEFAULT = 1, A_SERVER = 2, A_NPC = 4;
  static constexpr size_t MAX_LINHAS = 220;
  static constexpr eng::Color COR_DANO_CAUSADO{1.0f, 1.0f, 1.0f};
  static constexpr eng::Color COR_DANO_RECEBIDO{1.0f, 0.45f, 0.4f};
  static constexpr eng::Color COR_LOOT{0.55f, 1.0f, 0.55f};
  static constexpr eng::Color COR_AVISO{1.0f, 1.0f, 1.0f};
  static constexpr eng::Color COR_FALA{1.0f, 0.92f, 0.25f};
  static constexpr eng::Color COR_NPC{0.55f, 0.85f, 1.0f};
  static constexpr eng::Color COR_LOOK{0.45f, 1.0f, 0.45f};

  struct Linha {
    std::string t;
    eng::Color c;
    int m = A_DEFAULT;
    std::string h;
  };

  ConsoleAbas();

  void setup(bool celular);
  void escrever(const std::string& texto, eng::Color cor, int abas = A_SERVER);
  void recolher(bool on);
  void mostrar_aba(int i);
  std::vector<std::string> linhas_da_aba(std::string_view nome) const;
  int linhas_visiveis() const;

  // Text with every "[" made a literal bracket, so no text can open markup.
  static std::string escapar(std::string_view texto);
  // "rrggbb" in lower case, no alpha.
  static std::string hex(eng::Color c);
  static std::string markup(const Linha& l);

  int aba_atual = 0;
  bool recolhido = false;
  // The local wall-clock time as "%02d:%02d"; replaceable so lines can be tested.
  std::function<std::string()> relogio;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  std::vector<Linha> _linhas;
  std::array<int, 3> _novas{0, 0, 0};
  eng::TabBar* _abas = nullptr;
  eng::RichTextLabel* _texto = nullptr;
  eng::Button* _btn = nullptr;

  void _estilo_abas_celular();
  void _atualizar_titulos();
};
