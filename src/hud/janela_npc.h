#pragma once
// The window in which the player talks to an NPC: its name, a coloured log of both sides, one
// button per keyword, a text field for any other word, and a grid with the NPC's shop or the
// spells it teaches. Words go to the quest rules, except "spells", answered with the spell
// system. Purchases and sales are all or nothing.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/variant.h"
#include "engine/scene/object.h"
#include "engine/ui/panel_container.h"

namespace eng {
class Button;
class GridContainer;
class Label;
class LineEdit;
class RichTextLabel;
class VBoxContainer;
}  // namespace eng
class BonecoVesk;
class EstadoJogador;
class MotorQuests;
class Sfx;

class JanelaNpc : public eng::PanelContainer {
 public:
  static constexpr std::array<std::string_view, 7> PALAVRAS = {"hi", "job", "trade", "spells", "heal", "mission", "bye"};
  static constexpr std::array<int, 9> NPC_FEMININO = {204, 208, 209, 211, 219, 225, 226, 227, 235};
  static constexpr float LARGURA = 600.0f;
  static constexpr float ACIMA_DO_FUNDO = 68.0f;
  static constexpr double ESPERA_TCHAU = 0.6;
  static constexpr size_t BALAO_MAX = 42;
  static constexpr double BALAO_S = 3.0;
  static constexpr eng::Color COR_TITULO{0.6f, 1.0f, 0.6f};
  static constexpr eng::Color COR_BORDA{0.45f, 0.85f, 0.45f};
  static constexpr eng::Color COR_OURO{1.0f, 0.84f, 0.3f};
  static constexpr const char* HEX_HEROI = "ffe680";
  static constexpr const char* HEX_NPC = "9dff9d";
  static constexpr const char* HEX_ERRO = "ff9d9d";
  static constexpr const char* MOCHILA_CHEIA = "Sua mochila esta cheia.";

  // What the window asks of the spell system; empty values mean there is none.
  struct Ensino {
    std::function<bool(int)> npc_ensina;
    std::function<std::vector<std::string>()> ensinaveis;
    // The spell's record: "nome", "level", "mana", "preco".
    std::function<eng::Dict(const std::string&)> def;
    std::function<std::string(const std::string&)> aprender;
  };

  JanelaNpc();

  void setup(EstadoJogador& estado, MotorQuests& quests, const eng::Dict& lojas);
  bool aberta() const;
  // The window's bottom edge at `y` on a screen `altura` high, but never lower than its own place.
  void apoiar_em(float y, float altura);
  bool digitando() const;
  void abrir(int tipo, const std::string& nome, BonecoVesk* figura);
  void fechar();
  bool tem_loja() const;
  eng::Dict dizer(const std::string& palavra);
  bool comprar(int item, int preco);
  bool vender(int item, int preco);

  // The NPC's shop, its ids mapped to backpack ids: (item, price) per row.
  std::vector<std::pair<int, int>> itens_loja(std::string_view lado) const;

  EstadoJogador* estado = nullptr;
  MotorQuests* quests = nullptr;
  eng::Dict lojas;
  Ensino magias;
  Sfx* sfx = nullptr;
  int npc_type = -1;
  std::string npc_nome;
  eng::Ref<BonecoVesk> npc_no;
  int vozes_tocadas = 0;

  eng::Signal<> fechou;
  eng::Signal<const std::string&> vocacao_escolhida;
  eng::Signal<const std::string&, const std::string&, bool> falou;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  bool _modo_magias = false;
  eng::Label* _titulo = nullptr;
  eng::RichTextLabel* _log = nullptr;
  eng::LineEdit* _campo = nullptr;
  eng::VBoxContainer* _trade = nullptr;
  eng::Label* _lbl_ouro = nullptr;
  eng::GridContainer* _grade = nullptr;
  std::vector<eng::Button*> _botoes;

  void _process(double delta) override;
  void _montar_topo();
  void _montar_palavras();
  void _montar_trade();
  void _registrar(const std::string& markup);
  void _erro(const std::string& texto);
  void _resposta_npc(const std::string& texto);
  void _tocar_voz(const std::string& palavra, const eng::Dict& resposta);
  eng::Dict _responder_magias();
  void _mostrar_trade(bool magias);
  void _reconstruir();
  void _grade_loja();
  void _grade_magias();
  void _linha(std::unique_ptr<eng::Control> slot, const std::string& nome, float largura, int preco,
              const std::string& rotulo, bool ativo, std::function<void()> acao);

  // Seconds until the close that "bye" asked for; below 0 when none is pending.
  double _fechar_em = -1.0;
};
