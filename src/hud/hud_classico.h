#pragma once
// The classic play-screen controller: owns the message console and the battle list, places the
// console and the skills panel every frame, feeds the battle and protection-zone icons, and
// writes the combat, notice, level and NPC talk lines into the console.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/ui/control.h"

namespace eng {
class Label;
class PanelContainer;
}  // namespace eng

class BattleList;
class BonecoVesk;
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

  struct Outfit {
    std::string_view nome;
    eng::Color camisa, calca;
  };
  static constexpr std::array<Outfit, 4> OUTFITS = {{
      {"Citizen", {0.22f, 0.56f, 0.92f}, {0.32f, 0.24f, 0.16f}},
      {"Hunter", {0.3f, 0.52f, 0.2f}, {0.45f, 0.31f, 0.15f}},
      {"Mage", {0.46f, 0.2f, 0.62f}, {0.16f, 0.18f, 0.42f}},
      {"Knight", {0.62f, 0.66f, 0.72f}, {0.58f, 0.12f, 0.12f}},
  }};
  static constexpr std::array<eng::Color, 10> PALETA = {{{0.92f, 0.92f, 0.9f},
                                                         {0.15f, 0.15f, 0.17f},
                                                         {0.85f, 0.18f, 0.16f},
                                                         {0.95f, 0.55f, 0.12f},
                                                         {0.95f, 0.85f, 0.2f},
                                                         {0.3f, 0.62f, 0.22f},
                                                         {0.18f, 0.62f, 0.62f},
                                                         {0.22f, 0.56f, 0.92f},
                                                         {0.46f, 0.2f, 0.62f},
                                                         {0.45f, 0.31f, 0.15f}}};

  HudClassico();

  void setup(VeskMain& m);
  bool em_combate() const;
  // A toast's echo in the "Server Log".
  void aviso(const std::string& msg);
  // Damage from the world (fields, falls): applied, written once; whether HP reached 0.
  bool dano_do_mundo(int dano, const std::string& texto);

  // Outfit changes; every one but the reading of the file and a call with gravar false writes it.
  void vestir(const std::string& nome, eng::Color camisa, eng::Color calca, bool gravar = true);
  void escolher_outfit(const std::string& nome);
  void usar_modelo_da_vocacao(bool gravar = true);
  void escolher_sexo(const std::string& sx);
  static const Outfit* outfit_por_nome(std::string_view nome);
  // The outfit file's object: sorted keys, compact.
  std::string texto_outfit() const;
  void _ler_outfit();
  // The figures' speech hook: what is said near the hero goes into the console.
  void _ouviu_fala(BonecoVesk* figura, const std::string& texto);
  static constexpr float OUVIR_M = 14.0f;

  std::string outfit = "Citizen";
  eng::Color cor_camisa = OUTFITS[0].camisa;
  eng::Color cor_calca = OUTFITS[0].calca;
  bool outfit_no_modelo = false;
  std::string sexo = "m";
  eng::PanelContainer* _janela_outfit = nullptr;
  eng::Label* _lbl_outfit = nullptr;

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
  void _montar_outfit();
  void _titulo_outfit();
};
