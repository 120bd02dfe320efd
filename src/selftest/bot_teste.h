#pragma once
// The self-verification run: a numbered chain of phases that the root steps once a frame.
// Each phase sets up a situation through the root's own members, waits a bounded time,
// checks the outcome and names the next phase. The exit status of the run is the verdict.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/scene/node3d.h"

namespace eng {
class Camera3D;
class Label3D;
class MeshInstance3D;
}  // namespace eng
class BonecoVesk;
class BotsVida;
class EstadoJogador;
class JanelaNpc;
class VeskMain;
struct Criatura;

class BotTeste : public eng::Node3D {
 public:
  static constexpr double LIMITE_FASE_S = 25.0;
  static constexpr int FASE_FIM = 99;
  static constexpr double RITMO_PADRAO_S = 300.0;
  static constexpr eng::Vec3i TILE_TESTE{32098, 32219, 7};

  explicit BotTeste(VeskMain& raiz);

  void passo(double delta);
  void _ok(bool cond, const std::string& msg);
  // Saves the viewport under build/provas/M10_15 and prints its line; nothing without a display.
  void _salvar_prova_m10_15(const std::string& nome);

  // Where the run goes after a phase that ends by the run order: the next phase, or FASE_FIM.
  int _proxima_depois(int fase) const;
  // Leaves the phase by the run order: the next phase, or the end with status 0.
  void _concluir(int fase);
  void _seguir(int proxima);
  void _encerrar();
  // "_celular" on the phone profile, else "".
  std::string _sufixo_perfil() const;

  // Shared by several phases. The visible meshes under a node, depth first; a hidden 3D node
  // hides its whole subtree.
  static void _malhas_desenhadas(const eng::Node* no, std::vector<const eng::MeshInstance3D*>& saida);
  // The merged mesh of a figure's pivot, or null.
  static const eng::MeshInstance3D* _mescla_de(const eng::Node* pivo);
  // Whether any vertex colour of the first surface is within 0.02 of the colour.
  static bool _malha_tem_cor(const eng::MeshInstance3D* no, const eng::Color& cor);
  // Parks the living monsters within `raio` of `de` on a tile beyond the route; `_soltar_monstros`
  // puts them back.
  void _estacionar_monstros(eng::Vec3i de, int raio);
  void _soltar_monstros();
  // Diagnostic texts: the NPC's counter queue, and the hero's target.
  std::string _estado_bots_npc(BotsVida& bv, int npc_idx) const;
  std::string _dg_alvo() const;
  // On-screen height in pixels of a 3D label's text.
  static float _altura_rotulo_px(const eng::Camera3D& cam, const eng::Label3D& rotulo);

  static std::string texto_tile(eng::Vec3i t);
  static std::string texto_plano(eng::Vec2i p);
  // Counters by name in the usual text form of a dictionary: { "a": 1, "b": 2 }.
  static std::string texto_contagens(const std::map<std::string, int>& c);

  VeskMain& m;
  int _fase = 0;
  double _timer = 0.0;
  // The frame time handed to the current step.
  double _delta = 0.0;
  bool _falhou = false;
  bool _fase_unica = false;
  double _ritmo_s = RITMO_PADRAO_S;
  eng::Vec3i _test_tile = TILE_TESTE;
  int _alvo_idx = -1;
  // Monsters parked off a test route, with the tiles they came from.
  std::vector<std::pair<int, eng::Vec3i>> _estacionados;
  // The counter-queue phase's volunteers, indices into the simulated players.
  std::vector<int> _v_bots;
  // Combat phases: the chase's starting distance, the blow counters before the blows, and the
  // blow effects seen while waiting.
  int _dist_ini = 0;
  std::map<std::string, int> _imp_antes;
  int _proj_antes = 0;
  bool _viu_freeze = false, _viu_kb = false, _viu_shake = false;
  // Creature AI phases: the AI counters and the hero's HP before, and the wind-up seen.
  std::unordered_map<std::string, int> _ia_antes;
  int _hp_antes_ia = 0;
  bool _viu_preparo = false;

  // Each family of phases below keeps its scratch state and its phase functions together.

  // ---- Editor, classes, AI, corpses, items, ambient life, audio, brush, minimap (1 to 83) ----

  // ---- NPCs, doors, walking, area attacks, spells, camera, music, touch, auto-hunt (90 to 125) ----
  // A list of texts in the usual text form: ["a", "b"].
  static std::string texto_lista(const std::vector<std::string>& lista);
  // One word said in the open NPC window; the reply's text, or another key of it.
  std::string _dizer(const std::string& palavra, const char* chave = "texto");
  void _fase_90();
  bool _fase_90_lojas(EstadoJogador& e, JanelaNpc& j);
  void _fase_90_promocao(EstadoJogador& e, JanelaNpc& j);
  void _fase_90_quests(EstadoJogador& e, JanelaNpc& j);
  void _fase_90_mundo(EstadoJogador& e);
  // Walking phases: the fixed route, and what the hero figure did since the walk or hold began.
  eng::Vec3i _rota_dest{-1, -1, -99};
  int _m_tiles = 0;
  eng::Vec3 _m_prev{0.0f};
  eng::Vec2 _m_dir{0.0f};
  bool _m_rapido = false;
  int _m_paradas = 0;
  int _m_quinas = 0;
  double _m_metros = 0.0;
  double _m_t = 0.0;
  void _fase_95();
  void _fase_96();
  void _fase_97();
  void _fase_98();
  // Whether a turn between two directions of fast movement is sharp (more than 25 degrees); none
  // before a first direction was seen.
  static bool giro_seco(eng::Vec2 antes, eng::Vec2 agora);
  // The measurement starts again from the figure's position.
  void _zerar_medida();
  // Adds this frame's ground movement of the figure; answers its speed.
  double _medir_passo();
  // Area, spell and ammunition phases: the creature under test and what it was before.
  int _a_mob = -1;
  int _a_tipo_orig = 0;
  std::string _a_nome_orig;
  int _a_avisos = 0, _a_golpes = 0;
  bool _a_viu_aviso = false;
  eng::Vec3i _a_g0{0, 0, -99};
  // A list of plane tiles in the usual text form: [(1, 2), (3, 4)].
  static std::string texto_tiles(const std::vector<eng::Vec2i>& ts);
  // The creature record `_a_mob` names, or null.
  Criatura* _mob_em_teste();
  void _fase_100();
  void _fase_101();
  void _fase_102();
  // Magic-level progress as one growing number.
  static int64_t _progresso_ml(const EstadoJogador& e);
  // The hero's class in its state and on its figure.
  void _vocacao_teste(const std::string& voc);
  // Teleports the hero to the hunting spot and makes the nearest monster an unkillable, calm
  // target at `offset` from the hero; its index, or -1 after failing with `sem_monstro`.
  int _alvo_de_teste(eng::Vec2i offset, const char* sem_monstro);
  void _fase_103();
  void _fase_103_professor();
  void _fase_103_barra();
  void _fase_103_alvo();
  void _fase_104();
  void _fase_104_tiros();
  void _fase_104_carga();
  void _fase_105();
  // Camera, music, touch and director phases (106 to 110) reuse `_m_t`, `_m_paradas` and `_a_mob`.
  void _fase_106();
  void _fase_107();
  void _fase_108();
  void _fase_109();
  void _fase_110();
  void _fase_110_seguir();
  void _fase_110_no_esgoto();
  void _fase_110_de_volta();
  // The fade start distance of the first wall material; -1 without one.
  float _fade_paredes() const;
  // The world environment shows the sky, not a plain colour.
  bool _ceu_ligado() const;
  // Auto-hunt phases: the corpse table and counters when the hunt began, the hero's corpse.
  int _h_corpo_max = 0;
  int _h_corpo = -1;
  int _h_ouro = 0;
  int _h_lootes = 0;
  int _h_curas = 0;
  // The level and magic-level progress when the heal test began.
  int _h_level = 0;
  int64_t _h_ml = 0;
  void _fase_120();
  void _fase_120_ignorar(eng::Vec3i g);
  void _fase_120_silhuetas(eng::Vec3i g);
  // The hero's HP at least 60% while the auto-hunt plays.
  void _manter_vida_minima();
  void _fase_121();
  void _fase_122();
  void _fase_123();
  // The pace run: its clock, the values at its start, the reward times and the loot taken.
  struct InicioRitmo {
    int64_t xp, ouro;
    int lvl, ml, mortes, kills;
  };
  double _r_t = 0.0;
  int _r_min = 0;
  std::optional<InicioRitmo> _r_ini;
  std::vector<double> _r_eventos;
  int _r_drops = 0;
  std::map<std::string, int> _r_itens;
  // The longest time without a reward from 0 to `fim`, given the reward times in any order.
  static double maior_intervalo(std::vector<double> eventos, double fim);
  void _fase_125();
  void _fase_125_comecar();

  // ---- Labels, ground, trees, roofs, slopes, merge, counter queue, quests, bank (130 to 210) ----

  // ---- Classic HUD and its sizes (220) ----

  // ---- Fields, readables and containers (230) ----

  // ---- Static models, trade quests, rigs and map data (240 to 260, 310) ----

  // ---- Audio, save robustness, cave, movement (270 to 300) ----

  // Whether the game draws to a display; proof images and the display ends depend on it.
  std::function<bool()> tem_tela;
  // Writes the current viewport image as PNG to an OS path; set by the program's frame drawer.
  std::function<bool(const std::string&)> capturar;

 private:
  void _ler_opcoes();
  bool _salvar_prova(const std::string& pasta, const std::string& nome);
  void _fase_0();
  bool _fase_0_luz();
  bool _fase_0_sombras();
  bool _fase_0_dados();
  void _fase_3();
  std::optional<std::pair<int, eng::Vec3i>> _monstro_para_caca() const;
  void _fase_30();
  void _fase_31();
  void _fase_32();
  void _fase_33();
  // The figure of a creature record, or null.
  static BonecoVesk* _boneco_de(const Criatura& c);
  bool _tem_alvo_ia();
  void _fase_40();
  void _fase_41();
  void _fase_42();

  // The case of each phase number; one row per phase.
  using Caso = void (BotTeste::*)();
  static const std::unordered_map<int, Caso>& _casos();
};
