#pragma once
// The self-verification run: a numbered chain of phases that the root steps once a frame.
// Each phase sets up a situation through the root's own members, waits a bounded time,
// checks the outcome and names the next phase. The exit status of the run is the verdict.
#include <algorithm>
#include <cmath>
#include <array>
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
#include "engine/scene/input_event.h"
#include "engine/scene/node3d.h"
#include "engine/ui/rect2.h"
#include "src/game/verificador.h"
#include "src/world/mapa_vesk.h"

namespace eng {
class Button;
class Camera3D;
class Control;
class Environment;
class Mesh;
class Label3D;
class MeshInstance3D;
}  // namespace eng
class BonecoVesk;
class CorposLoot;
class HudClassico;
struct BotJogador;
class BotsVida;
class EstadoJogador;
class FiguraCombate;
class JanelaNpc;
class RigPersonagem;
class VeskMain;
struct Criatura;

// A frame count on game time for the long phases: one frame is 1/30 s of play, so that their
// waits and one-off steps mean the same at any frame rate. `em(n)` holds on the one step that
// reaches frame n, even when a slow frame skips past it.
struct QuadrosJogo {
  static constexpr double POR_S = 30.0;
  int q = 0;
  int antes = 0;
  double t = 0.0;
  void passo(double delta) {
    antes = q;
    t += delta;
    q = std::max(q, int(std::ceil(t * POR_S - 1e-4)));
  }
  void zerar() { *this = {}; }
  bool em(int n) const { return antes < n && q >= n; }
};

class BotTeste : public Verificador {
 public:
  static constexpr double LIMITE_FASE_S = 25.0;
  static constexpr int FASE_FIM = 99;
  static constexpr double RITMO_PADRAO_S = 300.0;
  // The temple tile where the hero starts and where phases put it back.
  static constexpr eng::Vec3i TEMPLO = MapaVesk::TEMPLO;
  static constexpr eng::Vec3i TILE_TESTE{32098, 32219, 7};

  explicit BotTeste(VeskMain& raiz);

  void passo(double delta) override;
  // Whether the game draws to a display; proof images and the display ends depend on it.
  std::function<bool()> tem_tela;

  static std::string texto_tile(eng::Vec3i t);
  static std::string texto_plano(eng::Vec2i p);
  static std::string texto_rect(const eng::Rect2& r);
  // Texts in the usual text form of a list: ["a", "b"].
  static std::string texto_lista(const std::vector<std::string>& itens);
  // Counters by name in the usual text form of a dictionary: { "a": 1, "b": 2 }.
  static std::string texto_contagens(const std::map<std::string, int>& c);
  // "true" or "false".
  static const char* texto_bool(bool v);

 private:
  friend struct AcessoTeste;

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
  // The body of a figure, or of a creature record's figure; null when there is none.
  static BonecoVesk* _boneco_de(const FiguraCombate* f);
  static BonecoVesk* _boneco_de(const Criatura& c);
  // Turns a figure's body to the yaw at once (facing +z at 0), so that a step starts the same
  // whichever way earlier phases left it facing.
  static void _virar_ja(BonecoVesk& b, float yaw);
  // The merged mesh of a figure's pivot, or null.
  static const eng::MeshInstance3D* _mescla_de(const eng::Node* pivo);
  // Whether any vertex colour of the first surface is within 0.02 of the colour.
  static bool _malha_tem_cor(const eng::MeshInstance3D* no, const eng::Color& cor);
  // Parks the living monsters within `raio` of `de`, but those in `exceto`, on a tile beyond the
  // route; `_soltar_monstros` puts them back, and the simulated players parked with them.
  void _estacionar_monstros(eng::Vec3i de, int raio, const std::vector<int>& exceto = {});
  void _soltar_monstros();
  // Every simulated player but `exceto` waits, still, in the temple until `_soltar_jogadores`.
  void _estacionar_jogadores(int exceto = -1);
  void _soltar_jogadores();
  // Keeps a creature the phase watches off the simulated players' hunts for the phase's time
  // limit: those that chase it let go, and none takes it as a new target.
  void _fora_da_caca(int idx);
  // Diagnostic texts: the NPC's counter queue, and the hero's target.
  std::string _estado_bots_npc(BotsVida& bv, int npc_idx) const;
  std::string _dg_alvo() const;
  // Clicks a control with the left mouse button at its centre through the interface's input, as
  // the player does, after a layout pass; false when another control covers that point.
  static bool _clicar(eng::Control& alvo);
  // On-screen height in pixels of a 3D label's text.
  static float _altura_rotulo_px(const eng::Camera3D& cam, const eng::Label3D& rotulo);

  VeskMain& m;
  int _fase = 0;
  double _timer = 0.0;
  // The frame time of the current step, for phases that measure speeds or run their own clocks.
  double _delta = 0.0;
  // Whether this frame lies in [de, ate) of the phase's timer, or is the first past `de` when a
  // long frame jumped the whole window: a step timed to a window runs at any frame rate.
  bool _na_janela(double de, double ate) const { return _timer >= de && (_timer < ate || _timer - _delta < de); }
  bool _falhou = false;
  bool _fase_unica = false;
  double _ritmo_s = RITMO_PADRAO_S;
  eng::Vec3i _test_tile = TILE_TESTE;
  int _alvo_idx = -1;
  // Destination of the route a walking phase sends the hero on (the long route, the fixed one).
  eng::Vec3i _rota_dest{-1, -1, -99};
  // Whether the walk order of the fixed route showed the click marker on its last tile.
  bool _marca_vista = false;
  bool _marcador_no_fim_da_rota() const;
  // Monsters parked off a test route, with the tiles they came from.
  std::vector<std::pair<int, eng::Vec3i>> _estacionados;
  // The same for the simulated players.
  std::vector<std::pair<int, eng::Vec3i>> _jogadores_estacionados;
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
  // The test monster's own blows (wind-up turned to recovery), those that got through the hero's
  // defence, the damage of the first of those that took no HP (0: none), and the hero's hit
  // callback as the game set it, wrapped while the phase watches.
  int _ia_golpes_alvo = 0;
  std::string _ia_estado_ant;
  int _ia_acertos = 0;
  int _ia_acerto_sem_vida = 0;
  std::function<void(int, Criatura&)> _ia_aplicar_jogo;

  // Each family of phases below keeps its scratch state and its phase functions together.

  // ---- Editor, classes, AI, corpses, items, ambient life, audio, brush, minimap (1 to 83) ----
  // The editor's test tile as it was before phase 1.
  eng::Dict _snap_original;
  // Phases 43 to 47: the level after the experience, the corpses before the kill, the creature
  // killed, the corpse.
  int _level_antes = 0;
  int _corpos_antes = 0;
  int _morto_idx = -1;
  int _corpo_id = -1;
  // Creature kind of the phase 44 kill, and the tile where it died.
  int _corpo_tipo = 0;
  eng::Vec3i _morto_tile{0, 0, -99};
  // Phases 60 and 61: fauna and hero counters before the wait, and what was seen during it.
  int _fugas_antes = 0, _pulos_antes = 0, _piscadas_antes = 0, _pesos_antes = 0, _revoadas_antes = 0;
  bool _viu_olhar = false;
  std::map<std::string, bool> _viu_fases;
  // Phases 80 and 81: explored minimap tiles before the long route.
  int _explor_antes = 0;
  // Phases 82 and 83: the health potions carried before the auto-potion.
  int _pocoes_antes = 0;

  bool _admin_ativo() const;
  void _fase_1();
  // Writes the test tile back as it was and saves the map files again.
  void _restaurar_tile_teste();
  // A key pressed and let go as the player does, through the root's input.
  void _tecla_jogador(eng::Key tecla);
  void _fase_2();
  // The hero state, map and creatures exist; else the check fails.
  bool _tem_heroi();
  void _fase_43();
  void _fase_43_morte();
  void _fase_43_renascer();
  void _fase_44();
  void _fase_45();
  // The death clip the killed creature's figure plays before its corpse is laid; 0 without one.
  float _clipe_morte() const;
  // The newest corpse the hero's blow left where the phase 44 kill died, -1 when none.
  int _corpo_do_morto() const;
  // The kill's loot came from the kind's table, and the roll drops each entry at its chance.
  void _fase_45_sorteio(CorposLoot& cl);
  // Taking loot heavier than the free capacity takes only what fits and leaves the rest.
  void _fase_45_pesado(CorposLoot& cl);
  // The open loot window's "Pegar tudo", clicked as the player clicks it.
  void _pegar_tudo_na_janela(CorposLoot& cl);
  void _fase_46();
  void _fase_47();
  void _fase_50();
  void _fase_50_pecas();
  void _fase_51();
  void _fase_51_sem_pocao();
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
  void _fase_81_desenho();
  void _fase_82();
  void _fase_82_diretor();
  void _fase_82_offline();
  void _fase_83();

  // ---- NPCs, doors, walking, area attacks, spells, camera, music, touch, auto-hunt (90 to 125) ----
  // One word said in the open NPC window; the reply's text, or another key of it.
  std::string _dizer(const std::string& palavra, const char* chave = "texto");
  // Presses the open shop's button for `item` ("Comprar" or "Vender") as the player does, after
  // checking the row shows `preco`; whether the item count changed (the caller checks the gold).
  bool _negociar(int item, const std::string& acao, int preco);
  void _fase_90();
  bool _fase_90_lojas(EstadoJogador& e, JanelaNpc& j);
  // With an empty purse the shop's button is disabled and buying is refused.
  void _fase_90_sem_ouro(EstadoJogador& e, JanelaNpc& j, int item);
  void _fase_90_promocao(EstadoJogador& e, JanelaNpc& j);
  void _fase_90_quests(EstadoJogador& e, JanelaNpc& j);
  void _fase_90_mundo(EstadoJogador& e);
  // Walking phases: what the hero figure did since the walk or hold began.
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
  // The spell's key with less mana than it costs is refused with the game's notice.
  void _fase_103_sem_mana(eng::Key tecla);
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
  // The spells the hunt had cast when its mana was filled; -1 before that.
  int _h_usos0 = -1;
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
  // Labels (130): sub-step, then the hero name's heights in pixels from 3 m and from 14 m.
  int _n_etapa = 0;
  float _n_px_perto = 0.0f;
  float _n_px_longe = 0.0f;
  // The engine camera's transform while a phase moves it, put back in the same frame.
  eng::Transform3D _cam_antes;
  void _fase_130();
  void _fase_130_atalhos();
  void _fase_130_medir();
  void _fase_130_sobrepor();
  // The engine camera `metros` from `alvo` along the line from `alvo` to where it is now,
  // looking at `alvo`.
  void _camera_olhando(eng::Vec3 alvo, float metros);
  // The camera rig at its defaults (yaw 0, pitch -0.54, distance 6.6), south of the hero.
  void _camera_ao_sul();
  // The hero figure's position raised 0.9 m: the aim of the see-through checks (140, 190).
  eng::Vec3 _mira_heroi() const;

  // Ground and trees (140): sub-step and the tree under test ((0, 0, 0) for none).
  int _c_etapa = 0;
  eng::Vec3i _c_arvore{0, 0, 0};
  void _fase_140();
  void _fase_140_achar_arvore();
  void _fase_140_medir();
  // The ground checks of 140; the line's chunk, mask-value and layer counts.
  std::string _fase_140_chao();

  // Roofs, walls and massifs (150; its sub-step is `_n_etapa`): the cabin's roof pieces, the
  // wall meshes, those with a window, and the bookshelf meshes.
  int _t_telhados = 0;
  int _t_paredes = 0;
  int _t_janelas = 0;
  int _t_estantes = 0;
  void _fase_150();
  void _fase_150_dentro();
  void _fase_150_paredes();
  void _fase_150_fora();
  // The roof pieces of a building in the tree, and how many of them are visible.
  std::pair<int, int> _telhados_do_predio(int predio) const;

  // Slopes and draw budget (160).
  int _e_etapa = 0;
  void _fase_160();
  void _fase_160_encosta();
  void _fase_160_templo();
  // Slope corners shared by neighbouring chunks and the largest distance between their two
  // positions (160, 190).
  std::pair<int, float> _medida_emenda() const;
  // The rock tile blocks sight, and the camera exactly when it blocks sight (150, 160).
  bool _rocha_bloqueia_igual() const;

  // Director torch and floating numbers (170): sub-step, proof-image passes done (never back
  // to 0), and the light's range and the stack height for the line. The simulated player under
  // test is `_a_mob`, shared with the area phases.
  int _l_etapa = 0;
  int _l_antes = 0;
  float _l_alcance = 0.0f;
  int _l_pilha_px = 0;
  void _fase_170();
  void _fase_170_no_esgoto();
  void _fase_170_tocha();
  void _fase_170_numeros(BonecoVesk& b);
  void _fase_170_desligado();

  // Figure mesh merge (180): sub-step and the result text built over its two checking steps.
  int _b_etapa = 0;
  std::string _b_texto;
  void _fase_180();
  void _fase_180_mescla();
  void _fase_180_soquetes(const BonecoVesk& b);
  // The visible meshes of a figure's rig.
  static std::vector<const eng::MeshInstance3D*> _desenhadas(const BonecoVesk& b);
  void _fase_180_equipar();
  // Every figure the merge check reads: the hero, the simulated players and the creatures.
  std::vector<BonecoVesk*> _bonecos() const;

  // Slope tops and roof stipple (190): sub-step, result text, the stand tile north of the
  // cabin ((0, 0, 0) for none) and the cabin's building.
  int _m17_etapa = 0;
  std::string _m17_txt;
  eng::Vec3i _m17_pos{0, 0, 0};
  int _m17_pr = -1;
  void _fase_190();
  void _fase_190_topo();
  void _fase_190_deterministica();
  void _fase_190_ao_norte();
  void _fase_190_pontilhado();
  void _fase_190_outro_lado();

  // The counter queue (200): sub-step, chosen NPC, acceptances, trades before the watch, and
  // the largest zone and queue and smallest waiting separation seen.
  int _v_etapa = 0;
  int _v_npc = -1;
  int _v_aceitos = 0;
  int _v_trocas0 = 0;
  int _v_max_roda = 0;
  int _v_max_fila = 0;
  int _v_min_sep = 99;
  // The volunteers accepted as waiting, and whether one of them went on to trade (the queue turned).
  std::vector<int> _v_fila;
  bool _v_fila_trocou = false;
  void _fase_200();
  void _fase_200_preparar();
  void _fase_200_vigiar();
  int _fase_200_escolher_npc() const;
  std::vector<eng::Vec3i> _fase_200_tiles_livres(eng::Vec3i npc) const;
  void _fase_200_espalhar(eng::Vec3i npc, std::vector<eng::Vec3i> livres);
  int _fase_200_trocas() const;
  // Chest quests, named NPCs, the bank and the bridge (210), in one frame.
  void _fase_m11_23();
  void _m11_bau_e_alavanca();
  // The reward items' names, as a list text.
  std::string _m11_baus();
  void _m11_diario();
  // Name to NPC type, of every NPC spawn.
  std::map<std::string, int> _m11_npcs();
  void _m11_lojas(const std::map<std::string, int>& npcs);
  void _m11_banco(const std::map<std::string, int>& npcs);
  // The reloaded bank balance.
  int _m11_save();
  // The bridge guard's tile, none without the guard.
  std::optional<eng::Vec3i> _m11_ponte();


  // ---- Classic HUD and its sizes (220) ----
  // Sub-step of phase 220 (0 to 3 the classic HUD, 4 to 11 its sizes, touch and safe area), the
  // monster under test, the point of the current double tap and the double-tap count before it.
  int _h5_etapa = 0;
  int _h5_mob = -1;
  eng::Vec2 _h14_alvo{0.0f};
  int _h14_duplos0 = 0;
  void _fase_m11_5();
  void _h5_ir(int etapa);
  void _h5_verificar();
  // The nearest monster of the hero's floor brought within the list's reach; its distance, 99
  // for none.
  int _h5_achar_monstro();
  std::string _h5_barra();
  std::string _h5_battle();
  std::string _h5_console();
  void _h5_abas();
  std::string _h5_looks();
  std::string _h5_menu();
  void _h5_menu_na_tela();
  void _h5_icones_e_outfit();
  // The monster's figure at `metros` in front of the hero along the flattened view, and back.
  eng::Vec3 _h5_frente(float metros) const;
  bool _h5_abrir_menu_no_monstro();
  void _h5_foto_menu();
  void _h5_foto_outfit();
  // Screen point of a figure position raised by the aiming lift.
  eng::Vec2 _h5_na_tela(eng::Vec3 p) const;
  void _fase_m13_hud(HudClassico& hc, MapaVesk& mapa, BonecoVesk& heroi);
  static eng::Button* _achar_botao(eng::Node* raiz, const std::string& texto);
  void _h14_toque(eng::Vec2 pos, bool pressionado);
  void _h14_tocar_duas(eng::Vec2 pos);
  void _h14_fim();
  void _h14_abrir_tudo(HudClassico& hc);
  void _h14_layout(HudClassico& hc, bool aberto);
  void _h14_medidas(HudClassico& hc);
  void _h14_tamanhos();
  void _h14_toque_no_hud();
  void _h14_julgar_hud(MapaVesk& mapa);
  void _h14_julgar_chao();
  void _h14_area_segura();

  // ---- Fields, readables and containers (230) ----

  // 0 the checks, all in one frame; 1 to 8 the photo tour of a display, one picture each.
  int _w_etapa = 0;
  eng::Array _w_bkp;
  bool _w_tem_bkp = false;
  std::string _w_info, _w_info2;
  int _w_feito = -1;
  // Figures of the result lines.
  int _w_sup = 0, _w_tri = 0, _w_desvios = 0, _w_fogo = 0, _w_energia = 0, _w_textos = 0;
  double _w_peso = 0.0;
  std::string _w_caminho;
  void _fase_m11_4();
  // Parts of the phase in their order; each answers whether the phase goes on.
  bool _m11_4_campos();
  bool _m11_4_desenho();
  bool _m11_4_rota();
  bool _m11_4_heroi();
  bool _m11_4_veneno();
  bool _m11_4_energia();
  bool _m11_4_bot();
  bool _m11_4_leitura();
  bool _m11_4_placa();
  bool _m11_4_livro();
  bool _m11_4_containers();
  bool _m11_4_bag_cheia(eng::Array bag);
  bool _m11_4_janela();
  bool _m11_4_save();
  // No conditions, full HP; the icon feed run now and whether the condition's icon is lit.
  void _m11_4_curar();
  bool _m11_4_icone(const char* condicao);
  static std::string _m11_4_ticks(const std::vector<std::pair<std::string, int>>& ticks);
  // The hero steps onto f from a free neighbour and the footfall lands: "ok", "perdeu", "de".
  eng::Dict _pisar_campo(eng::Vec3i f);
  // Puts the backpack copy back, heals and returns the hero to the temple.
  void _w_restaurar();
  void _m11_4_foto();

  // ---- Static models, trade quests, rigs and map data (240 to 260, 310) ----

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
  // Step 6 watches each crowd figure frame by frame: its advance count at the previous frame,
  // whether it was spaced then, and its advances and frames while spaced on both sides.
  struct RgEspaco {
    int avancos_ant = 0;
    bool espacado_ant = false;
    int avancos = 0, quadros = 0;
  };
  std::map<const BonecoVesk*, RgEspaco> _rg_espacos;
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
  void _rg_amostrar_espacos();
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
  static std::string juntar_primeiros(const std::vector<std::string>& itens, size_t max);
  static std::string texto_caixa(const eng::AABB& c);
  // Counts the plant scans gather for the result line.
  struct ContagemPlantas {
    int com_obstaculo = 0, mascarados = 0, camera = 0;
    int desenhadas = 0, invisiveis = 0, superficie = 0, perto = 0;
  } _m11;

  // ---- Audio, save robustness, cave, movement (270 to 300) ----

  // Phase 270: sub-step, its own clock, and the listener distances at zoom 3 and 18.
  int _a_etapa = 0;
  double _a_t = 0.0;
  std::vector<float> _a_dists;
  // Footstep requests of simulated players before the phase's own requests.
  int _a_passos_antes = 0;
  void _fase_m12();
  void _a_ir(int etapa);
  float _a_dist_ouvido() const;
  void _m12_ouvido();
  void _m12_zoom_perto();
  void _m12_zoom_longe();
  void _m12_rosnar();
  void _m12_limites();
  void _m12_gravados();
  void _m12_caverna();
  void _m12_luta_sobe();
  void _m12_sem_alvo();
  void _m12_luta_desce();

  // Parks the monsters near `de` and holds back, for RENASCER_ADIADO_S, the respawn of those
  // that died there, so that a measured stretch stays empty of monsters.
  static constexpr double RENASCER_ADIADO_S = 60.0;
  void _estacionar_sem_renascer(eng::Vec3i de, int raio);
  // Third-person camera rig at this yaw and distance with the usual pitch, cut to its place.
  void _camera_teste(float yaw, float distancia);
  // Phase 290: sub-step and its frame count, and what the light and camera sub-steps measure.
  int _c13_etapa = 0;
  QuadrosJogo _c13_q;
  float _c13_amb1 = -1.0f;
  std::vector<float> _c13_dists;
  eng::Vec3 _c13_cam_ant{INFINITY}, _c13_heroi_ant{INFINITY};
  float _c13_vcam = 0.0f, _c13_vheroi = 0.0f;
  eng::Vec3i _c13_rocha{0, 0, -99};
  int _c13_sem_visao = 0;
  eng::Vec3i _c13_tile_oculto{0, 0, -99}, _c13_tile_visto{0, 0, -99};
  int _c13_mob_oculto = -1, _c13_mob_visto = -1;
  std::vector<std::string> _c13_errados;
  void _fase_m13_caverna();
  void _fase_m13_camera();
  void _c13_ir(int etapa);
  eng::Environment& _c13_env() const;
  void _c13_conferir_caverna(const std::string& onde);
  void _c13_conferir_superficie(const std::string& onde);
  // Vertex colours whose green exceeds red by more than 0.01, over every coloured surface.
  static int _c13_verdes(const eng::Mesh& malha);
  void _c13_descida();
  void _c13_ursmoor();
  void _c13_volta();
  void _c13_virada();
  void _c13_preparar_reta();
  void _c13_medir_reta();
  // The first point between camera and hero that lies below the rock of its tile.
  std::optional<std::pair<eng::Vec3i, eng::Vec3>> _c13_ponto_rocha();
  void _c13_rocha_pontilhada(eng::Vec3i rocha, eng::Vec3 ponto);
  void _c13_rocha_e_tiles();
  void _c13_achar_tiles();
  void _c13_prender(int idx, eng::Vec3i t);
  int _c13_nomes();
  void _c13_nomes_sem_visao();

  // Phase 300: the places it uses, the sub-step and its frame count, and the measurements of
  // its stair, fire, straight, gait and key sub-steps.
  static constexpr eng::Vec3i M5_ESCADA{32110, 32207, 7};
  static constexpr eng::Vec3i M5_FOGO{32183, 32209, 9};
  static constexpr int M5_ETAPA_FIM = 13;
  static constexpr std::array<const char*, 3> M5_NOMES = {"reta", "diagonal", "muda_no_meio"};
  static constexpr std::array<eng::Vec3i, 2> M5_PILARES_Z6{{{32112, 32206, 6}, {32112, 32208, 6}}};
  static constexpr eng::Vec3i M5_PILAR_Z7{32108, 32211, 7};
  static constexpr eng::Vec3i M6_INI{32117, 32155, 7};
  static constexpr eng::Vec2i M6_FIM{32127, 32155};
  int _m5_etapa = 0;
  QuadrosJogo _m5_q;
  int _m5_caso = 0;
  eng::Vec3i _m5_inicio{0, 0, -99}, _m5_desvio{0, 0, -99};
  eng::Vec3 _m5_pos_ant{INFINITY};
  int _m5_z_ant = 0, _m5_trocas = 0, _m5_q_troca = -1;
  float _m5_dist_troca = -1.0f, _m5_salto_xz = 0.0f, _m5_desl_max = 0.0f;
  bool _m5_andando_depois = false, _m5_mudou_em_cima = false;
  int _m5_hp0 = 0, _m5_perdeu = 0;
  float _m5_dist_dano = -1.0f;
  std::vector<std::string> _m5_resumo;
  float _m5_pilar_folga = -99.0f;
  double _m6_t = 0.0, _m6_dist = 0.0, _m6_t2 = -1.0, _m6_t8 = -1.0, _m6_ini_t = -1.0;
  eng::Vec3 _m6_pos_ant{INFINITY};
  int _m6_parado_walk = 0, _m6_fim_q = -1;
  float _m6_patina = 0.0f, _m6_angulo = -1.0f;
  // Gait samples of one walker.
  std::vector<float> _m7_v;
  std::vector<eng::Vec3i> _m7_g;
  float _m7_giro = 0.0f, _m7_rot_ant = INFINITY;
  int _m7_walk_parado = 0;
  eng::Vec3 _m7_pos_ant{INFINITY};
  // Game frames standing still at the leg's end, and the game frame the leg began.
  int _m7_sub = 0, _m7_parado_q = 0, _m7_perna_q = 0;
  eng::Vec3i _m7_ini{0, 0, 0}, _m7_dest{0, 0, 0};
  std::vector<std::string> _m7_res;
  // What the gait and blow sub-steps change and put back.
  struct SalvoM7 {
    double npc_cd = 0.0, viagem_cd = 0.0;
    int idx = -1;
    eng::Vec3i grid{0, 0, 0}, home{0, 0, 0};
    int hp = 0;
  };
  SalvoM7 _m7_salvo;
  struct CervoM7 {
    int idx = -1;
    eng::Vec3i grid{0, 0, 0}, home{0, 0, 0};
  };
  CervoM7 _m7_deer;
  struct ResumoPassada {
    int quadros = 0;
    double parado_pct = 100.0, variacao = 1.0, vel_media = 0.0;
  };
  eng::Vec3i _m8_ini{0, 0, 0}, _m8_ant{0, 0, 0};
  int _m8_passos_d = 0, _m8_passos = 0, _m8_q_passo = 0, _m8_q_toque = 0, _m8_toques = 0;
  bool _m8_tocando = false;
  float _m8_angulo = -1.0f, _m8_desliza = -1.0f, _m8_giro = 0.0f, _m8_recebido = 0.0f;
  std::vector<std::string> _m8_res;
  void _fase_m13_movimento();
  void _m5_ir(int etapa);
  // The hero without conditions at full HP, and its panels told.
  void _m5_curar();
  // Distance in the world's x and z, and a tile's centre.
  static float _plano(eng::Vec3 a, eng::Vec3 b);
  static eng::Vec3 _centro(eng::Vec3i t);
  static float _angulo_curto(float de, float para);
  static float _graus(float rad);
  static BonecoVesk* _boneco_da_figura(const FiguraCombate* f);
  static std::vector<eng::Vec3i> _m5_rota_diagonal(MapaVesk& mapa, eng::Vec3i de);
  static eng::Vec3i _vizinho_livre(MapaVesk& mapa, eng::Vec3i f);
  bool _m5_inicio_do_caso(MapaVesk& mapa);
  // Camera distance to the nearer balcony column less the start of the wall dithering.
  float _m5_folga_pilares();
  void _m5_dano_agora(BonecoVesk& heroi);
  void _m5_preparar_escada(MapaVesk& mapa, BonecoVesk& heroi);
  void _m5_acompanhar_escada(MapaVesk& mapa, BonecoVesk& heroi);
  void _m5_preparar_campo(MapaVesk& mapa, BonecoVesk& heroi);
  void _m5_acompanhar_campo(MapaVesk& mapa, BonecoVesk& heroi);
  void _m5_pilar_perto(MapaVesk& mapa, BonecoVesk& heroi);
  void _m6_reta(MapaVesk& mapa, BonecoVesk& heroi);
  void _m6_largar(BonecoVesk& heroi);
  void _m6_medir(BonecoVesk& heroi);
  void _m5_fim();
  void _m7_zerar();
  void _m7_amostra(const BonecoVesk& ator, eng::Vec3i grid, double dt);
  ResumoPassada _m7_resumo(bool so_primeira_corrida = false) const;
  void _m7_conferir(const std::string& nome, const ResumoPassada& r, bool com_variacao = true);
  static bool _m7_rota_livre(MapaVesk& mapa, eng::Vec3i s, eng::Vec3i d);
  // The first living melee monster of floor 7 that walks, or -1.
  int _m7_corpo_a_corpo() const;
  static void _m7_por(Criatura& c, eng::Vec3i t);
  void _m7_restaurar_monstro(MapaVesk& mapa);
  bool _m7_achar_trecho(MapaVesk& mapa);
  void _m7_perna(BotJogador& bp, int perna);
  void _m7_rosto_heroi(MapaVesk& mapa, BonecoVesk& heroi);
  void _m7_bot(MapaVesk& mapa, BonecoVesk& heroi);
  void _m7_monstro(MapaVesk& mapa, BonecoVesk& heroi);
  void _m7_deer_fuga(MapaVesk& mapa, BonecoVesk& heroi);
  void _m7_fim(MapaVesk& mapa);
  static void _m8_tecla(eng::Key tecla, bool apertada);
  // The first tile around the straight start that `serve` accepts.
  std::optional<eng::Vec3i> _m8_procurar(const std::function<bool(eng::Vec3i)>& serve) const;
  void _m8_comecar(eng::Vec3i s, float yaw);
  void _m8_teclas(MapaVesk& mapa, BonecoVesk& heroi);
  void _m8_diagonal(MapaVesk& mapa, BonecoVesk& heroi);
  void _m8_golpe(MapaVesk& mapa, BonecoVesk& heroi);
  void _m8_golpe_no_centro(BonecoVesk& heroi, Criatura& mob, const std::function<void()>& no_lado);
  void _m8_giro_lento(BonecoVesk& heroi);

  // Phase 280: the safe save and its fallbacks, then the saves of pause, close and back.
  void _fase_m13_save();
  void _fase_m13_pausa();
  // Throw-away files of phase 280 in the user folder.
  void _m13_escrever(const std::string& caminho, const std::string& conteudo);
  static void _m13_limpar(const std::string& prefixo);
  static std::vector<std::string> _m13_corrompidos(const std::string& base);
  // A spare hero state with the running game's item table.
  std::unique_ptr<EstadoJogador> _m13_estado() const;
  void _m13_truncado();
  void _m13_vazio();
  void _m13_registros_ruins();
  void _m13_antigo();
  void _m13_mundo();
  void _m13_notificacoes();
  void _m13_dedos();
  void _m13_vazio_com_bak();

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
  bool _tem_alvo_ia();
  void _vigiar_golpes_alvo();
  void _soltar_golpes_alvo();
  void _acalmar_luta();
  void _fase_40();
  void _fase_41();
  void _fase_42();

  // The case of each phase number; one row per phase.
  using Caso = void (BotTeste::*)();
  static const std::unordered_map<int, Caso>& _casos();
};
