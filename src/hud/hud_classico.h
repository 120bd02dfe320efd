#pragma once
// The classic play-screen controller: owns the message console and the battle list, places the
// console and the skills panel every frame, feeds the battle and protection-zone icons, and
// writes the combat, notice, level and NPC talk lines into the console.
#include <string>

#include "engine/ui/control.h"

class BattleList;
class ConsoleAbas;
class VeskMain;
struct Criatura;

class HudClassico : public eng::Control {
 public:
  static constexpr double COMBATE_S = 6.0;
  static constexpr double ICONES_S = 0.25;
  static constexpr float LARGURA_RECOLHIDO = 170.0f;
  static constexpr float LARGURA_ABERTO = 336.0f;
  static constexpr float LARGURA_ABERTO_CELULAR = 520.0f;
  static constexpr const char* BOAS_VINDAS =
      "Bem-vindo a Ilha das Ruinas. Ctrl + clique direito (ou segurar) abre o menu; Shift + clique = Look.";

  HudClassico();

  void setup(VeskMain& m);
  bool em_combate() const;
  // A toast's echo in the "Server Log".
  void aviso(const std::string& msg);
  // Damage from the world (fields, falls): applied, written once; whether HP reached 0.
  bool dano_do_mundo(int dano, const std::string& texto);

  VeskMain* m = nullptr;
  ConsoleAbas* console = nullptr;
  BattleList* battle = nullptr;
  double _combate_t = 99.0;
  double _cond_t = 0.0;
  int _hp_ref = -1;
  bool _causa_ativa = false;

  void _process(double delta) override;

 private:
  void _ligar_feed();
  void _embrulhar_golpes();
  void _golpe_no_heroi(int hp_antes, int dano, const Criatura& mob, bool com_status);
  void _golpe_em_mob(int idx, int dano, const void* atacante, const std::string& resultado, bool morreu);
  void _hp_mudou();
  void _posicionar_console();
  void _posicionar_skills();
  void _alimentar_icones(double delta);
};
