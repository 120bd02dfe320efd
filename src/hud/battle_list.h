#pragma once
// The list of living creatures, NPCs and simulated players on the hero's floor within 9 tiles,
// nearest first, 12 rows at most, each with its name, an HP bar and, on the hero's target, a red
// frame. Clicking a row chooses that actor. It refreshes four times a second and collapses to
// its header.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/ui/panel_container.h"

namespace eng {
class Button;
class ColorRect;
class Label;
class Panel;
class VBoxContainer;
}  // namespace eng
class BotsVida;

class BattleList : public eng::PanelContainer {
 public:
  static constexpr int ALCANCE = 9;
  static constexpr int MAX_LINHAS = 12;
  static constexpr double INTERVALO = 0.25;

  struct Entrada {
    std::string tipo;  // "mob", "npc" or "player"
    int idx = -1;
    std::string nome;
    int hp = 0, max_hp = 0;
    int dist = 0;
    int z = 7;
  };
  struct Linha {
    eng::Button* raiz = nullptr;
    eng::Label* nome = nullptr;
    eng::ColorRect* fundo = nullptr;
    eng::ColorRect* barra = nullptr;
    eng::Panel* marca = nullptr;
  };

  BattleList();

  void setup(BotsVida* bots, std::function<eng::Vec3i()> get_grid, std::function<int()> get_alvo, bool celular);
  void atualizar();
  void recolher(bool on);
  void clicar(int linha);
  // Shows no more rows than fit in `altura` px from its top edge (the space above the window
  // below it); never more than the rows of its profile.
  void caber_em(float altura);

  BotsVida* bots = nullptr;
  std::function<eng::Vec3i()> get_grid;
  std::function<int()> get_alvo;
  bool recolhido = false;
  std::vector<Entrada> entradas;

  eng::Signal<const std::string&, int> escolheu;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  double _t = 0.0;
  eng::Button* _btn = nullptr;
  eng::VBoxContainer* _lista = nullptr;
  std::vector<Linha> _linhas;
  float _rw = 176.0f;
  float _rh = 26.0f;
  int _max_vis = MAX_LINHAS;
  int _max_perfil = MAX_LINHAS;

  void _process(double delta) override;
  void _montar_linha(int k);
  void _mostrar_linha(Linha& l, const Entrada& e, int alvo);
  void _cabecalho();
  std::vector<Entrada> _reunir() const;
};
