#pragma once
// The panel kit every play-screen window is drawn with (panel style, outlined label, plain
// bar), and the hero's own display.
#include <array>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/control.h"
#include "engine/ui/rect2.h"
#include "engine/ui/style_box.h"

namespace eng {
class Button;
class Label;
class Node;
class PanelContainer;
class ProgressBar;
}  // namespace eng
class EstadoJogador;

class HudJogador : public eng::Control {
 public:
  static constexpr eng::Color BORDA_PADRAO{0.4f, 0.55f, 0.75f};
  static constexpr eng::Color COR_TEXTO{0.95f, 0.96f, 0.98f};
  static constexpr eng::Color COR_CONTORNO{0.03f, 0.03f, 0.05f};
  static constexpr eng::Color COR_FUNDO_BARRA{0.12f, 0.12f, 0.15f};
  static constexpr float LARGURA_BARRA = 220.0f;

  static constexpr std::array<std::string_view, 7> CONDICOES = {"poison", "burn", "energy", "slow",
                                                                 "stun",   "battle", "pz"};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> NOMES_CONDICAO = {{
      {"poison", "Poison (envenenado)"},
      {"burn", "Burn (queimando)"},
      {"energy", "Energy (eletrizado)"},
      {"slow", "Slow (lento)"},
      {"stun", "Stun (atordoado)"},
      {"battle", "Battle (em combate)"},
      {"pz", "Protection Zone (zona segura)"},
  }};
  // The status line's names of the hero's own conditions, in their order.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> NOMES_STATUS = {{
      {"poison", "Envenenado"}, {"burn", "Queimando"}, {"energy", "Eletrizado"}, {"slow", "Lento"}, {"stun", "Atordoado"}}};
  static constexpr std::array<std::string_view, 6> NOMES_SKILL = {
      "Fist Fighting", "Club Fighting", "Sword Fighting", "Axe Fighting", "Distance Fighting", "Shielding"};

  // A condition icon that draws itself: a square, an outline and the condition's glyph.
  class IconeCondicao : public eng::Control {
   public:
    explicit IconeCondicao(std::string tipo);
    std::string tipo;
    bool ativo() const { return _ativo; }
    // A different value is stored and redrawn; the same value does nothing.
    void set_ativo(bool on);
    int redesenhos = 0;

   private:
    friend class BotTeste;
    friend struct AcessoTeste;

    void _draw(eng::DrawList& list) override;
    bool _ativo = false;
  };

  HudJogador();

  // The death screen goes under `camada_morte` when given (a layer drawn over every other
  // window, so the veil covers them all), else under this display.
  void setup(EstadoJogador& estado, eng::Node* camada_morte = nullptr);
  void atualizar();
  void definir_extra(bool battle, bool pz);
  // The classic HUD's icon feed: the two flags of `definir_extra`, then every icon by its rule.
  void mostrar_condicoes(bool battle, bool pz);
  bool condicao_ativa(std::string_view c) const;
  bool alternar_skills();
  bool alternar_diario(const std::vector<std::string>& linhas);
  void mostrar_morte();
  void esconder_morte();
  bool morte_visivel() const;
  std::string texto_skills() const;
  // Where the life panel lies on the screen; none before setup.
  std::optional<eng::Rect2> area_vida() const;
  // The skills panel's content height while it is shown, none while hidden; and its move.
  std::optional<float> altura_skills() const;
  // Where the skills panel lies while it is shown.
  std::optional<eng::Rect2> area_skills() const;
  void mover_skills(eng::Vec2 pos);
  // The quest diary's size while it is shown; none when hidden.
  std::optional<eng::Vec2> tamanho_diario() const;
  void mover_diario(eng::Vec2 pos);

  EstadoJogador* estado = nullptr;

  eng::Signal<> confirmou_morte;
  eng::Signal<> pediu_outfit;

  // A fresh style the caller may change.
  static eng::StyleBoxRef estilo_painel(eng::Color borda = BORDA_PADRAO);
  // A window the player opens: opaque, so the panels it may cover do not show through it.
  static eng::StyleBoxRef estilo_janela(eng::Color borda);
  static std::unique_ptr<eng::Label> rotulo(int tam, eng::Color cor = COR_TEXTO);
  static std::unique_ptr<eng::ProgressBar> barra(eng::Color cor, float alto);
  // Takes every child out of the node at once and frees them after the frame, so that a
  // button's press may rebuild the window that holds the button.
  static void esvaziar(eng::Node* no);

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  std::map<std::string, IconeCondicao*, std::less<>> _icones;
  std::map<std::string, bool, std::less<>> _extra;
  eng::ProgressBar* _barra_xp = nullptr;
  eng::ProgressBar* _barra_hp = nullptr;
  eng::ProgressBar* _barra_mana = nullptr;
  eng::Label* _lbl_lvl = nullptr;
  eng::Label* _lbl_hp = nullptr;
  eng::Label* _lbl_mana = nullptr;
  eng::Label* _lbl_status = nullptr;
  eng::PanelContainer* _painel_vida = nullptr;
  eng::PanelContainer* _painel_skills = nullptr;
  eng::Label* _lbl_skills = nullptr;
  eng::PanelContainer* _painel_diario = nullptr;
  eng::Label* _lbl_diario = nullptr;
  eng::Control* _morte = nullptr;
  eng::Button* _btn_outfit = nullptr;

  void _atualizar_icones();
  void _montar_vida();
  void _montar_skills();
  void _montar_diario();
  void _montar_morte(eng::Node& pai);
  eng::PanelContainer* _painel(const std::string& nome, eng::Color borda = BORDA_PADRAO);
};
