#pragma once
// The classic play-screen controller: owns the message console and the battle list, places the
// console and the skills panel every frame, feeds the battle and protection-zone icons, and
// writes the combat, notice, level and NPC talk lines into the console. It is also the first
// filter of the input no control took: the context menu, the look, the follow and Esc.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/ui/control.h"

namespace eng {
class Label;
class PanelContainer;
class PopupMenu;
struct InputEvent;
}  // namespace eng

class AcoesHeroi;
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
  static constexpr float LARGURA_OUTFIT = 340.0f;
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

  static constexpr double SEGURAR_S = 0.45;
  static constexpr float PARADO_PX = 6.0f;
  static constexpr double SEGUIR_S = 0.35;
  static constexpr int SEGUIR_MAX = 20;
  static constexpr float PLAYER_PX = 40.0f;
  static constexpr double LOOK_S = 4.0;

  // The context-menu actions; also the menu's item ids.
  enum Acao { USE = 0, LOOK = 1, ATTACK = 2, FOLLOW = 3, TRADE = 4, READ = 5 };
  static constexpr std::array<const char*, 6> NOMES_ACAO = {"Use", "Look", "Attack", "Follow", "Trade", "Read"};
  static constexpr std::array<const char*, 6> DICAS_ACAO = {"usar / conversar / abrir", "ver", "atacar",
                                                            "seguir", "comprar e vender", "ler"};

  // What lies under the pointer: "mob", "npc", "player", "corpo" or "tile"; an empty kind means
  // nothing. idx indexes the creatures (mob, npc) or the simulated players (player), or is the
  // corpse id; tile is set for tiles only.
  struct Alvo {
    std::string tipo;
    int idx = -1;
    eng::Vec3i tile{0, 0, -99};
    bool vazio() const { return tipo.empty(); }
  };
  struct Seguido {
    std::string tipo;
    int idx = -1;
  };

  HudClassico();

  void setup(VeskMain& m);
  bool em_combate() const;
  // A toast's echo in the "Server Log".
  void aviso(const std::string& msg);
  // Damage from the world (fields, falls): applied, written once; whether HP reached 0.
  bool dano_do_mundo(int dano, const std::string& texto);

  // Outfit changes; every one but the reading of the file and a call with gravar false writes it.
  void vestir(const std::string& nome, eng::Color camisa, eng::Color calca, bool gravar = true);
  void escolher_outfit(const std::string& nome, bool gravar = true);
  void usar_modelo_da_vocacao(bool gravar = true);
  void escolher_sexo(const std::string& sx);
  static const Outfit* outfit_por_nome(std::string_view nome);
  // The outfit file's object: sorted keys, compact.
  std::string texto_outfit() const;
  static constexpr float OUVIR_M = 14.0f;

  std::string outfit = "Citizen";
  eng::Color cor_camisa = OUTFITS[0].camisa;
  eng::Color cor_calca = OUTFITS[0].calca;
  bool outfit_no_modelo = false;
  std::string sexo = "m";

  // The root's systems; the hero itself is reached through its actions.
  VeskMain* m = nullptr;
  ConsoleAbas* console = nullptr;
  BattleList* battle = nullptr;

  // --- Input filter and context menu (hud_classico_menu.cpp) ---
  // True when the event is consumed and the root does nothing more with it.
  bool entrada(const eng::InputEvent& ev);
  Alvo alvo_na_tela(eng::Vec2 pos);
  std::vector<int> acoes_para(const Alvo& alvo, eng::Vec2 pos);
  bool abrir_menu(eng::Vec2 pos);
  void executar(int acao, const Alvo& alvo, eng::Vec2 pos);
  void conversar(int ni);
  void seguir(const std::string& tipo, int idx);
  void parar_seguir(bool avisar = true);
  // The name a menu or a follow line gives the target; "" for tiles and nothing.
  std::string titulo(const Alvo& alvo);

  eng::PopupMenu* menu = nullptr;
  std::vector<int> menu_acoes;
  std::optional<Seguido> seguindo;

  // --- Look texts (hud_classico_look.cpp) ---
  std::string look_em(eng::Vec2 pos);
  std::string look(const Alvo& alvo);
  std::string descrever(const Alvo& alvo);
  std::string descrever_tile(eng::Vec3i t);
  std::string texto_item(int iid);
  std::string ultimo_look;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  AcoesHeroi* _heroi = nullptr;
  eng::PanelContainer* _janela_outfit = nullptr;
  eng::Label* _lbl_outfit = nullptr;
  double _combate_t = 99.0;
  double _cond_t = 0.0;
  int _hp_ref = -1;
  bool _causa_ativa = false;
  Alvo _menu_alvo;
  eng::Vec2 _menu_pos{0.0f};
  double _dir_t = -1.0;
  eng::Vec2 _dir_pos{0.0f};
  bool _engolir_soltar = false;
  double _seguir_t = 0.0;
  int _trade_pendente = -1;
  // Not transparent only while a look text is being toasted.
  eng::Color _cor_toast{0.0f, 0.0f, 0.0f, 0.0f};

  void _process(double delta) override;
  void _ler_outfit();
  // The figures' speech hook: what is said near the hero goes into the console.
  void _ouviu_fala(BonecoVesk* figura, const std::string& texto);
  static std::string maiuscula(std::string s);
  static bool valido(int idx, size_t n) { return idx >= 0 && size_t(idx) < n; }
  bool _bloqueado() const;
  void _montar_menu();
  void _tick_segurar(double delta);
  void _tick_seguir(double delta);
  void _tick_trade();
  std::optional<eng::Vec3i> _tile_seguido() const;
  void _escolheu_na_lista(const std::string& tipo, int idx);
  int _player_na_tela(eng::Vec2 pos) const;
  void _ligar_feed();
  void _embrulhar_golpes();
  void _golpe_no_heroi(int hp_antes, int dano, const Criatura& mob, bool com_status);
  void _golpe_em_mob(int idx, int dano, const void* atacante, const std::string& resultado, bool morreu);
  void _hp_mudou();
  void _posicionar_console();
  void _posicionar_skills();
  void _posicionar_diario();
  void _posicionar_loot();
  void _erguer_janelas();
  // The inventory, its container window, the NPC and outfit windows: open last frame.
  static constexpr size_t JANELAS_ERGUIDAS = 4;
  std::array<bool, JANELAS_ERGUIDAS> _abertas{};
  void _posicionar_alvo();
  // The top of the free screen: 6 px below the top bar.
  float _chao() const;
  void _alimentar_icones(double delta);
  void _montar_outfit();
  void _titulo_outfit();
};
