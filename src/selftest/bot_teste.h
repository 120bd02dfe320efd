#pragma once
// The self-verification run: a numbered chain of phases that the root steps once a frame.
// Each phase sets up a situation through the root's own members, waits a bounded time,
// checks the outcome and names the next phase. The exit status of the run is the verdict.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/render/aabb.h"
#include "engine/scene/node3d.h"

namespace eng {
class Camera3D;
class Label3D;
class Mesh;
class MeshInstance3D;
}  // namespace eng
class BonecoVesk;
class BotsVida;
class EstadoJogador;
class RigPersonagem;
class MapaVesk;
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

  // ---- NPCs, doors, walking, area attacks, spells, camera, music, touch, auto-hunt (90 to 125) ----

  // ---- Labels, ground, trees, roofs, slopes, merge, counter queue, quests, bank (130 to 210) ----

  // ---- Classic HUD and its sizes (220) ----

  // ---- Fields, readables and containers (230) ----

  // ---- Static models, trade quests, rigs and map data (240 to 260, 310) ----

  static constexpr eng::Vec3i TEMPLO{32097, 32219, 7};

  // Static models: the sub-step with models on (0 catalogue, 1 map, monsters, switch, weapon)
  // and the catalogue figures for the result line.
  int _g_etapa = 0;
  std::string _g_info;
  void _fase_m11_1();
  void _fim_240();
  void _m11_1_desligado();
  void _m11_1_catalogo();
  // The checks of one catalogue model; the map, monster, switch and weapon checks.
  void _m11_1_modelo(const std::string& id, int& mapa, int& monstros);
  void _m11_1_ligado();
  int _m11_1_pecas_instanciadas(int& arbustos);
  void _m11_1_monstros(int& com_glb, int& tipos);
  void _m11_1_troca();
  void _m11_1_arma();
  // "true" or "false".
  static const char* texto_bool(bool v);
  // The usual text form of a list of texts: ["a", "b"].
  static std::string texto_textos(const std::vector<std::string>& itens);

  // Trade quests and the dig hole: the sub-step (0 checks, 1 fall, 2 closing, 10 to 13 photo
  // tour), the dig figures, the photo sub-step set up, and the backpack and tile at the start.
  static constexpr eng::Vec3i Q_PILHA{32166, 32216, 8};
  static constexpr eng::Vec3i Q_LADO{32165, 32216, 8};
  int _q_etapa = 0;
  std::string _q_info;
  int _q_feito = -1;
  eng::Array _q_mochila;
  eng::Vec3i _q_pos = TEMPLO;
  void _fase_m11_6();
  void _fim_250();
  void _m11_6_verificar();
  bool _m11_6_itens();
  bool _m11_6_trocas(std::vector<std::string>& notas);
  bool _m11_6_cancelar_e_salvar();
  bool _m11_6_pilha();
  void _m11_6_queda();
  void _m11_6_fechou();
  void _m11_6_foto();

  // Rigged figures: the step (0-6 hero and crowd, 90-95 monsters, 96-101 quadrupeds), its
  // clock, the walk and swing measurements, and the creatures placed by type.
  static const std::vector<int> RG_MONSTROS, RG_QUADRUPEDES;
  int _rg_etapa = 0;
  double _rg_t = 0.0;
  // Scene time at the previous call, for the frame time.
  double _rg_relogio = -1.0;
  int64_t _rg_q = 0;
  bool _rg_viu_walk = false;
  float _rg_escala_max = 0.0f;
  double _rg_desliza = 0.0, _rg_desliza_sin = 0.0, _rg_vel = 0.0;
  int _rg_desliza_n = 0;
  eng::Vec3 _rg_pe_ant{INFINITY}, _rg_pos_ant{INFINITY};
  int _rg_pe_lado = -1;
  eng::Vec3 _rg_mao0{0.0f};
  float _rg_mao_max = 0.0f;
  std::string _rg_info;
  std::map<int, int> _rgm, _rgq;
  int _rgm_golpes0 = 0, _rgm_corpos0 = 0;
  bool _rgm_bateu = false;
  std::map<std::string, bool> _rgm_fotos;
  std::map<int, bool> _rgq_farejou;
  void _fase_m11_7();
  void _rg_desligado();
  void _rg_seguir(int etapa);
  void _rg_passo_heroi(BonecoVesk& heroi, double dt);
  void _rg_equipar(BonecoVesk& heroi);
  void _rg_parado(BonecoVesk& heroi);
  void _rg_andar(BonecoVesk& heroi, double dt);
  void _rg_golpe(BonecoVesk& heroi);
  void _rg_vocacoes(BonecoVesk& heroi);
  void _rg_multidao();
  void _rg_espacamento(BonecoVesk& heroi);
  void _rg_monstros(EstadoJogador& est);
  void _rg_fileira();
  void _rg_modelos_monstros();
  void _rg_troll();
  void _rg_mortes_monstros();
  void _rg_quadrupedes();
  void _rg_modelos_quadrupedes();
  void _rg_quadrupedes_golpe();
  void _rg_quadrupedes_morte();
  std::vector<BonecoVesk*> _rg_bonecos();
  // The figure of a creature placed by type, or null; the record's index.
  BonecoVesk* _rg_figura(const std::map<int, int>& por_tipo, int tipo) const;
  // Spawns `tipo` on the walkable tile within `raio` nearest `perto`; the record's index.
  int _rg_criar(int tipo, eng::Vec3i perto, int raio);
  void _rg_foto(const std::string& nome);
  void _rgm_foto(const std::string& nome);
  void _rgq_foto(const std::string& nome);
  // World position of a bone of a rigged figure, or nullopt.
  static std::optional<eng::Vec3> _rg_osso(const BonecoVesk& b, const std::string& osso);
  static int _rg_esqueletos(const eng::Node* no);
  // The clip a rigged body plays: its locomotion clip, or the one-shot the player runs.
  static std::string _rg_clipe(const RigPersonagem* r);

  // Map data: scenery ids by the category they must be drawn as.
  struct CategoriaMapa {
    std::string_view nome;
    std::vector<int64_t> ids;
    bool bloqueia = false;
  };
  struct ChaoMapa {
    std::string_view visual;
    std::vector<int64_t> ids;
  };
  // A scenery piece category of a group letter, and the key whose mesh is inspected ("" none).
  struct PecaMapa {
    std::string_view grupo, nome;
    std::vector<int64_t> ids;
    std::string_view chave;
  };
  // A scenery or ground definition read with the defaults the map checks assume.
  struct DefMapa {
    bool existe = false;
    std::string material = "none";
    bool walkable = true, stairs = false;
    int64_t floor_delta = 0;
    std::string visual;
    int64_t tom = -1;
  };
  static const std::vector<int64_t> M9_ARVORES_NOVAS, M9_BLOQUEIAM, M12_SOLTOS, M13_C_VILA, M13_H_IDS;
  static const std::vector<CategoriaMapa> M10_CATEGORIAS, M11_CATEGORIAS;
  static const std::vector<std::string_view> M10_TROCADAS, M13_H_TROCADAS;
  static const std::vector<ChaoMapa> M10_CHAO;
  static const std::vector<PecaMapa> M13_CATS;
  // Calls of the map phase; it runs on the fifth.
  int _m9_q = 0;

  void _fase_m13_mapa();
  bool _fase_m13_mapa_arvores(MapaVesk& mapa);
  bool _fase_m13_mapa_spawns(MapaVesk& mapa);
  bool _fase_m13_mapa_objetos_vila(MapaVesk& mapa);
  bool _fase_m13_mapa_plantas(MapaVesk& mapa);
  bool _fase_m13_mapa_itens_soltos(MapaVesk& mapa);
  bool _fase_m13_mapa_pecas(MapaVesk& mapa);
  // The village object checks of one category; the floor-changing grounds and their tiles.
  void _m10_categoria(MapaVesk& mapa, const CategoriaMapa& cat);
  void _m10_chao(MapaVesk& mapa, int& tiles_escada, int& lajes);
  // The plant scans over every chunk file; the plant nodes of the built chunks.
  void _m11_varrer(MapaVesk& mapa);
  int _m11_nos_plantas(MapaVesk& mapa);
  // Piece group steps: wall torches on their tiles and over the map, then the named pieces.
  int _m13_luminarias_nos_tiles(MapaVesk& mapa);
  void _m13_luminarias_no_mapa(MapaVesk& mapa);
  void _m13_pecas_nomeadas(MapaVesk& mapa);
  void _m13_moveis_e_pedras(MapaVesk& mapa);
  // The mesh of a scenery key after checking it has a surface; its triangles; whether it glows.
  std::shared_ptr<eng::Mesh> _m13_malha(const std::string& chave);
  static int _m13_tri(const eng::Mesh& mesh);
  static bool _m13_brilho(const std::shared_ptr<eng::Mesh>& mesh);
  // The mesh that an unknown scenery key falls back to, and whether a mesh is that box.
  bool _caixa_generica(const std::shared_ptr<eng::Mesh>& mesh);
  static DefMapa _def_mapa(const std::unordered_map<int64_t, eng::Dict>& defs, int64_t id);
  // Every tile of every chunk file of the index with its floor, chunks in key order.
  static void _tiles_dos_chunks(MapaVesk& mapa, const std::function<void(const eng::Dict&, int)>& fn);
  static std::string texto_vec3(eng::Vec3 v);
  // The first `max` texts joined by ", ".
  static std::string texto_lista(const std::vector<std::string>& itens, size_t max);
  static std::string texto_caixa(const eng::AABB& c);
  // Counts the plant scans gather for the result line.
  struct ContagemPlantas {
    int com_obstaculo = 0, mascarados = 0, camera = 0;
    int desenhadas = 0, invisiveis = 0, superficie = 0, perto = 0;
  } _m11;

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
