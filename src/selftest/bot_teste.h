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
#include "engine/core/variant.h"
#include "engine/scene/node3d.h"

namespace eng {
class Camera3D;
class Label3D;
class MeshInstance3D;
}  // namespace eng
class BonecoVesk;
class BotsVida;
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
  // The editor's test tile as it was before phase 1.
  eng::Dict _snap_original;
  // Phases 43 to 47: the level after the experience, the corpses before the kill, the corpse.
  int _level_antes = 0;
  int _corpos_antes = 0;
  int _corpo_id = -1;
  // Phases 60 and 61: fauna and hero counters before the wait, and what was seen during it.
  int _fugas_antes = 0, _pulos_antes = 0, _piscadas_antes = 0, _pesos_antes = 0, _revoadas_antes = 0;
  bool _viu_olhar = false;
  std::map<std::string, bool> _viu_fases;
  // Phases 80 and 81: explored minimap tiles before the long route, and its destination.
  int _explor_antes = 0;
  eng::Vec3i _rota_dest{0, 0, -99};
  // Phases 82 and 83: the health potions carried before the auto-potion.
  int _pocoes_antes = 0;

  bool _admin_ativo() const;
  void _fase_1();
  // Writes the test tile back as it was and saves the map files again.
  void _restaurar_tile_teste();
  void _fase_2();
  // The hero state, map and creatures exist; else the check fails.
  bool _tem_heroi();
  void _fase_43();
  void _fase_43_morte();
  void _fase_43_renascer();
  void _fase_44();
  void _fase_45();
  void _fase_46();
  void _fase_47();
  void _fase_50();
  void _fase_50_pecas();
  void _fase_51();
  void _fase_60();
  void _fase_61();
  void _fase_61_quadro();
  void _fase_70();
  void _fase_70_mixer();
  void _fase_71();
  void _fase_72();
  void _fase_80();
  void _fase_80_pincel(const std::vector<eng::Dict>& antes);
  void _fase_81();
  void _fase_82();
  void _fase_82_diretor();
  void _fase_82_offline();
  void _fase_83();

  // ---- NPCs, doors, walking, area attacks, spells, camera, music, touch, auto-hunt (90 to 125) ----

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
  void _acalmar_luta();
  void _fase_40();
  void _fase_41();
  void _fase_42();

  // The case of each phase number; one row per phase.
  using Caso = void (BotTeste::*)();
  static const std::unordered_map<int, Caso>& _casos();
};
