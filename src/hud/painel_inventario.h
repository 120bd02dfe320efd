#pragma once
// What the hero wears and carries: the equipment doll, a stats line, the 20 backpack cells and
// a second window for the open container, which can hold containers opened inside it. Clicks
// equip, take off, use and open; items are dragged between lists. Every change goes through the
// hero state, whose change notification redraws the window.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/ui/panel_container.h"

namespace eng {
class Button;
class GridContainer;
class Label;
}  // namespace eng
class EstadoJogador;

class PainelInventario : public eng::PanelContainer {
 public:
  static constexpr std::array<std::string_view, 12> GRADE = {"amulet", "head", "backpack", "left_hand", "armor", "right_hand",
                                                             "ring",   "legs", "ammo",     "",          "feet",  ""};
  static constexpr int CAP_MOCHILA = 20;

  PainelInventario();

  // Call once the panel is in the tree: the container window goes beside it.
  void setup(EstadoJogador& estado, std::function<void(int)> usar);
  bool alternar();
  // The window's top edge at `y`, but never above its own place; the container window follows.
  void descer_para(float y);
  // The window's right edge at `x` or left of it, but never right of its own place; it narrows.
  void recuar_ate(float x);
  // The window and its container window drawn after everything else in their parent.
  void erguer();
  bool abrir_container(const eng::Dict& e);
  void voltar();
  void fechar_containers();
  eng::Dict aberto() const;
  std::string caminho_aberto() const;
  bool janela_container_visivel() const;
  // The drop of drag data into a list of that capacity; false when nothing moved.
  bool soltar(const eng::Variant& dados, eng::Array destino, int cap);
  // The capacity of the list: its owning container's, or the backpack's.
  int capacidade_da_lista(const eng::Array& lista) const;
  static eng::Variant dados_de_arrasto(const eng::Array& lista, const eng::Dict& entrada);

  EstadoJogador* estado = nullptr;
  std::function<void(int)> usar;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  eng::GridContainer* _doll = nullptr;
  eng::GridContainer* _bolsa = nullptr;
  eng::Label* _lbl = nullptr;
  eng::PanelContainer* _janela_sub = nullptr;
  eng::Label* _lbl_sub = nullptr;
  eng::GridContainer* _grade_sub = nullptr;
  eng::Button* _btn_voltar = nullptr;
  std::vector<eng::Dict> _abertos;

  void _redesenhar();
  void _montar_janela_sub();
  void _conferir_abertos();
  void _desenhar_doll();
  void _desenhar_bolsa();
  void _desenhar_sub();
  void _posicionar_sub();
  // Where the inventory's top edge lies with nothing above it.
  static float topo_proprio();
  static float esquerda_propria();
  static float direita_propria();
  eng::Button* _botao_entrada(eng::GridContainer* grade, const eng::Array& lista, const eng::Dict& e);
  void _alvo_de_soltura(eng::Control* c, std::function<eng::Array()> destino, std::function<int()> cap);
  void _clicar(const eng::Dict& e, bool direito);
  eng::Array _lista_do_voltar() const;
};
