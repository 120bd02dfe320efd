#pragma once
// The hero's one target, its stance and its basic attack: picking under the pointer, the red
// ring under the target, the target panel and the attack step the root asks for.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "src/combat/bots_vida.h"

namespace eng {
class ColorRect;
class Label;
class Node3D;
}  // namespace eng
class EstadoJogador;
class MapaVesk;

class AlvoCombate : public eng::Node {
 public:
  static constexpr std::array<std::string_view, 3> POSTURAS = {"Ataque", "Equilibrada", "Defesa"};
  static constexpr std::array<double, 3> DANO_MULT = {1.3, 1.0, 0.7};
  static constexpr std::array<double, 3> DEFESA_MULT = {1.2, 1.0, 0.6};
  static constexpr double INTERVALO_GOLPE = 0.85;
  static constexpr float GOLPE_CORPO_M = 0.2f;
  static constexpr float ESCOLHA_PX = 48.0f;
  static constexpr int DESISTE_DIST = 24;
  static constexpr int DESISTE_SEM_CAMINHO = 6;
  static constexpr double AVISO_MUN_T = 3.0;

  AlvoCombate();

  void setup(MapaVesk& p_mapa, BotsVida& p_bots, std::shared_ptr<FiguraCombate> p_heroi, VistaCombate* p_camera,
             eng::Node* p_ui, eng::Node* p_mundo, std::function<eng::Vec3i()> p_heroi_grid,
             BotsVida::Matou p_matou);

  bool tem_alvo() const;
  void marcar(int idx);
  void limpar();
  std::string ciclar_postura();
  double dano_mult() const { return DANO_MULT[postura]; }
  double defesa_mult() const { return DEFESA_MULT[postura]; }
  std::string tipo_ataque() const;
  int alcance() const;
  int escolher_na_tela(eng::Vec2 ponto) const;
  // The target panel stays centred; its top edge goes to `topo` (below whatever the screen
  // shows at the top).
  void colocar_painel(float topo);
  // The panel's bottom edge on the screen.
  float fim_painel() const;
  eng::Vec2i passo(double delta);

  int alvo_idx = -1;
  int postura = 1;
  EstadoJogador* estado = nullptr;
  int idx_sem_caminho = -1;

  MapaVesk* mapa = nullptr;
  BotsVida* bots = nullptr;
  std::shared_ptr<FiguraCombate> heroi;
  VistaCombate* camera = nullptr;
  std::function<eng::Vec3i()> heroi_grid;
  BotsVida::Matou matou;

  eng::Signal<> sem_caminho;
  eng::Signal<> sem_municao;

 protected:
  void _process(double delta) override;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  void _atacar(int dist);
  int _rolar_dano();
  void _construir_anel(eng::Node* mundo);
  void _construir_painel(eng::Node* ui);
  void _mostrar(bool v);
  void _atualizar_painel();
  std::string _classe() const;

  double _atk_cd = 0.0;
  double _aviso_mun_cd = 0.0;
  int _sem_caminho = 0;
  double _pulso_t = 0.0;

  eng::Node3D* _anel = nullptr;
  eng::ColorRect* _painel = nullptr;
  eng::Label* _nome = nullptr;
  eng::ColorRect* _barra = nullptr;
};
