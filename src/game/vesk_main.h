#pragma once
// The game's one root node. When it enters the tree it reads the flags file and the options,
// creates every system in a fixed order, hands each its collaborators and places the hero;
// from then on it runs the frame step, the hero's conditions, saving, death, respawn and exit,
// the toasts and the top bar. Its systems are public; its own state is private, and the classic
// HUD reaches the hero through the hero actions it implements.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/scene/node3d.h"
#include "src/figures/medidor_rig.h"
#include "src/game/acoes_heroi.h"
#include "src/game/camera_vesk.h"
#include "src/game/opcoes_vesk.h"
#include "src/game/verificador.h"
#include "src/game/vizinhos_heroi.h"
#include "src/game/vizinhos_raiz.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace eng {
class AudioListener3D;
class Image;
class Button;
class Camera3D;
class CanvasLayer;
class ColorRect;
class ConfirmationDialog;
class Control;
class DirectionalLight3D;
class FlowContainer;
class Label;
class MeshInstance3D;
class OmniLight3D;
class PanelContainer;
class Renderer;
class WorldEnvironment;
class Environment;
class Tween;
}  // namespace eng
class AmbienteSonoro;
struct AreasTela;
class BonecoVesk;
class CenarioVesk;
class Horizonte;
class MotorQuests;
class Musica;
class Sfx;
// Systems of later work; null until their start-up step creates them.
class AlvoCombate;
class BotsVida;
class CameraVesk;
class CombateFx;
class CorposLoot;
class EditorAdmin;
class HudClassico;
class HudJogador;
class JanelaNpc;
class Magias;
class Minimapa;
class MundoInterativo;
class PainelInventario;
class Toque;
class TelaEntrada;
class VidaAmbiente;
class FiguraCombate;
class VistaCombate;
struct Criatura;

class VeskMain : public eng::Node, public AcoesHeroi {
 public:
  // Pixel budget of the 3D image on a mobile device.
  static constexpr int PIXELS_3D_CELULAR = 1'900'000;
  static constexpr double AUTOSAVE_S = 60.0;
  static constexpr float OUVIDO_DIST = 1.5f;
  static constexpr double REGEN_S = 3.0;
  static constexpr double TOAST_S = 3.2;
  static constexpr double SAIDA_MS = 150.0;
  static constexpr const char* SAVE_PADRAO = "save_vesk.json";
  static constexpr const char* SAVE_TESTE = "bot_teste.json";
  static constexpr const char* PASTA_TESTE = "testes_bot";
  // Seed of every game generator in a self-verification run.
  static constexpr uint64_t SEMENTE_BOT = 0x5645534B;
  static constexpr int64_t TESTE_VELHO_S = 3600;
  // The starting kit, in the order it is given; the first three are equipped.
  static constexpr std::pair<int, int> KIT_INICIAL[] = {{2382, 1}, {2651, 1}, {2512, 1}, {8704, 2},
                                                        {2666, 4}, {ids_itens::OURO, 25}, {2120, 1}, {2050, 1},
                                                        {2554, 1}, {2580, 1}};
  static constexpr int KIT_EQUIPADOS = 3;
  static constexpr eng::Color COR_TOCHA{1.0f, 0.74f, 0.36f};

  VeskMain();
  ~VeskMain() override;

  // --- Systems (the drawing side and the map are plain objects the root owns) ---
  Sfx* sfx = nullptr;
  std::unique_ptr<MapaVesk> mapa;
  Horizonte* horizonte = nullptr;
  BonecoVesk* player_node = nullptr;
  std::unique_ptr<EstadoJogador> estado;
  CameraVesk* cam_ctrl = nullptr;
  eng::AudioListener3D* ouvido = nullptr;
  BotsVida* bots = nullptr;
  EditorAdmin* admin = nullptr;
  CombateFx* fx = nullptr;
  AlvoCombate* alvo = nullptr;
  CorposLoot* corpos = nullptr;
  AmbienteSonoro* ambiente_som = nullptr;
  VidaAmbiente* vida = nullptr;
  HudJogador* hud = nullptr;
  Minimapa* minimapa = nullptr;
  std::unique_ptr<MotorQuests> quests;
  JanelaNpc* janela_npc = nullptr;
  Magias* magias = nullptr;
  Musica* musica = nullptr;
  Toque* toque = nullptr;
  PainelInventario* inv = nullptr;
  HudClassico* hud_classico = nullptr;
  MundoInterativo* mundo = nullptr;
  // How `--bot` makes its verifier; set by the program before the root enters the tree. Without
  // one the root runs the verifier's mode with no verifier.
  FabricaVerificador fabrica_verificador = nullptr;
  VizinhosRaiz vizinhos;
  // The frame drawer's renderer, given by the program before the root enters the tree: its
  // measured times, the captures and the frame statistics. None in tests that draw nothing.
  void usar_renderer(eng::Renderer* r) { _renderer = r; }
  // How the verifier saves its proof images, once start-up has made it; nothing without one.
  void capturar_provas(std::function<bool(const std::string&)> capturar);

  // --- State read or written by other parts ---
  eng::Vec3i player_grid = MapaVesk::TEMPLO;
  int aquecidos = 0;
  bool auto_hunt = false;
  static constexpr double AUTO_IGNORAR_MOB_S = 20.0;
  float escala_render = 1.0f;
  std::string escala_origem = "padrao";
  // Microseconds of the frame step and of the creature tick, summed since start.
  int64_t perf_us[2] = {0, 0};
  // Clock and process id, replaceable so that saves and the sweep can be tested.
  std::function<int64_t()> agora_unix;
  std::function<int64_t()> pid;
  // Called by _sair once the exit wait is over, with the status; quits the tree by default.
  std::function<void(int)> ao_sair;

  // --- Start-up (vesk_main.cpp) ---
  static int indice_vocacao(std::string_view voc);
  // Render scale for the screen and the options: (scale, origin text).
  static std::pair<float, std::string> calcular_escala(bool mobile, eng::Vec2i tela,
                                                       std::optional<float> opcao);
  // The last frame's process time and the renderer's measured draw and GPU times.
  MedidorRig::Tempos tempos_quadro() const;
  void teleport_player(eng::Vec3i g);
  eng::Vec3i heroi_grid() const override { return player_grid; }
  // Answers to the creature system: the hero can be attacked, the defence roll.
  bool heroi_vivo() const;
  EstadoJogador::Absorcao heroi_defender(int dano);

  // --- Saving and loading (vesk_main_save.cpp) ---
  // The hero save path for the options: false with the reason when the name is refused.
  static std::optional<std::string> caminho_save(const std::optional<std::string>& nome, bool bot,
                                                 int64_t pid, std::string& erro);
  // The photo path of `--foto=` made absolute in the data tree, its folder made and written to
  // once; nothing with the reason when that fails.
  static std::optional<std::string> caminho_foto(const std::string& foto, std::string& erro);
  static constexpr const char* SAVE_FALHOU =
      "Falha ao salvar: o progresso nao esta sendo guardado. Veja o espaco livre e a pasta do usuario.";
  bool salvar();
  bool salvar_mundo();
  bool carregar_mundo();
  // Deletes the stale test files and map copies of other runs in `pasta`; answers the names deleted.
  static std::vector<std::string> varrer_saves_de_teste(const std::string& pasta, int64_t pid,
                                                        int64_t agora);
  std::vector<std::string> sobras_de_teste_desta_rodada() const;

  // --- Frame loop, death and exit (vesk_main_quadro.cpp) ---
  static eng::Color cor_dano(const std::string& condicao);
  static std::string causa_condicao(const std::string& condicao);
  bool heroi_morto() const override { return _morto; }

  // --- Toasts, top bar and info line (vesk_main_hud.cpp) ---
  std::string texto_info() const;
  bool atalhos_visiveis() const;
  // The class label of the info line: the class's name, the raw id for one without a name.
  static std::string rotulo_vocacao(const std::string& voc);

  // --- Entry screen and character creation (vesk_main_entrada.cpp) ---
  // `--entrar=` read by the entry screen's rules: the nick and class to create, or the line
  // that refuses the option (then `recusa` is not empty and nothing is created).
  struct EntradaPedida {
    std::string nick, voc, recusa;
  };
  static EntradaPedida entrar_valido(const std::string& arg);

  // --- Phone scale, safe area and touch (vesk_main_celular.cpp) ---
  // Window size; replaceable for tests.
  std::function<eng::Vec2i()> tam_janela;
  // The wait before the next margin refresh once `n` refreshes are done.
  static double espera_area_segura(int n);

  // --- Photo mode and shader warm-up (vesk_main_foto.cpp) ---
  // What the photo script does at one frame.
  struct AcoesFoto {
    bool loot = false, magia_preparar = false, magia_lancar = false, area = false, andar = false;
    int seq = -1;  // number of the sequence image to save, -1 none
    bool foto = false;
  };
  static AcoesFoto acoes_foto(int quadro, const OpcoesVesk& o);
  // Asks the frame drawer for the next frame, interface included; set by the program.
  std::function<void(std::function<void(const eng::Image&)>)> pedir_captura;
  // The capture as a PNG at `caminho`; the reason when it cannot be written.
  static std::string gravar_png(const eng::Image& img, const std::string& caminho);

  // --- Performance measurement (vesk_main_desempenho.cpp) ---
  static constexpr double PERF_INICIO_S = 3.0;
  static constexpr double PERF_FIM_S = 6.0;
  static constexpr double PERF_CEL_S = 10.0;
  static bool somar_quadro(bool movel, bool medir, double perf_t);

  // --- Director mode and clean plate (vesk_main_diretor.cpp) ---
  static std::string rotulo_evento(const std::string& motivo);

  // --- Corpses, spells and the auto-hunt (vesk_main_auto.cpp) ---
  static constexpr std::array<int, 3> RAIOS_IDLE = {8, 15, 25};
  // Potions the auto-hunt drinks, the first one held.
  static constexpr std::array<int, 6> POCOES_AUTO = {8704, 2671, 2666, 2689, 2667, 2696};
  std::map<std::string, int> auto_stats{{"lootes", 0}, {"curas", 0}, {"ataques", 0}, {"treinos", 0}};

  // --- Item use, class kits and class change, digging and fishing (vesk_main_itens.cpp) ---
  struct PecaKit {
    std::string_view slot;
    int item;
  };
  struct KitVocacao {
    std::string_view voc;
    std::vector<PecaKit> pecas;
  };
  static const std::vector<KitVocacao> KITS_VOCACAO;
  static constexpr double PESCA_S = 1.2;
  // Redraws of the figure for a class or equipment change.
  int visuais_equip = 0;
  void usar_item(int id);

  // --- Lighting (vesk_main_luz.cpp) ---
  struct LuzTocha {
    float energia, alcance;
  };
  static constexpr LuzTocha TOCHA_APAGADA{0.8f, 5.0f};
  static constexpr LuzTocha TOCHA_ACESA{1.2f, 7.0f};
  static constexpr float LUZ_FOCO_ENERGIA = 1.2f, LUZ_FOCO_ALCANCE = 7.0f;
  static constexpr float LUZ_FOCO_ALTURA = 1.4f, LUZ_FOCO_FRENTE = 0.6f;
  static constexpr eng::Color CAVERNA_AMB_COR{0.62f, 0.58f, 0.54f};
  static constexpr eng::Color CAVERNA_FUNDO{0.16f, 0.14f, 0.12f};
  static constexpr eng::Color CAVERNA_NEVOA{0.24f, 0.21f, 0.18f};
  static constexpr float CAVERNA_NEVOA_DENSIDADE = 0.018f;
  static constexpr double TRANSICAO_LUZ_S = 0.4;
  static constexpr float SOL_PITCH = -38.0f, SOL_YAW = 32.0f;

  // The sky, the sun's shadows and the surface look, shared with the render tests.
  static void montar_ceu(eng::Environment& env);
  static void sombras_do_sol(eng::DirectionalLight3D& sol);
  static void visual_superficie(eng::Environment& env, eng::DirectionalLight3D& sol, bool compat);
  eng::OmniLight3D* luz_foco_ativa() const;

  VizinhosHeroi vizinhos_heroi;

  // --- Hero movement and floor changes (vesk_main_movimento.cpp) ---
  static constexpr float ANTECIPA = 0.4f;
  static constexpr float PE_RAIO = 0.3f;
  static constexpr float TROCA_RAIO = 0.15f;
  static constexpr double TROCA_VEU_S = 0.12;
  static constexpr float OLHAR_FRENTE = 0.85f;
  static constexpr float ACEL_S = 0.15f;
  static constexpr float VEL_NORMAL = 4.2f, VEL_LENTO = 2.4f, FATOR_PESO = 0.6f;
  int trocas_andar = 0;
  int barrado_ponte = 0;

  bool rota_longa(eng::Vec3i destino);
  // The grid step for the key axes (in_x -1 left, +1 right; in_y -1 up, +1 down) at a yaw.
  static eng::Vec2i passo_do_teclado(float yaw, int in_x, int in_y);

  // --- Keys, pointer and hold-to-walk (vesk_main_entrada.cpp) ---
  static constexpr double TECLA_FILA_S = 0.4;
  static constexpr double MARCA_S = 0.6;
  static constexpr double SEGURAR_S = 0.2;
  static constexpr double SEGURAR_REPATH_S = 0.15;

  void segurar_para(eng::Vec2i g2);

  // --- Use resolution and the step logic (vesk_main_uso.cpp) ---
  static constexpr int ALCANCE_NPC = 2;
  static int alcance(eng::Vec3i de, eng::Vec3i ate);
  bool andar_ate(eng::Vec2i g2, bool marcar = true);
  bool use_tile_at(eng::Vec2i t2);
  std::string usar_porta(eng::Vec3i t);
  bool tem_chave() const;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  // --- The hero actions of the classic HUD (vesk_main_acoes.cpp) ---
  bool perfil_celular() const override { return _perfil_celular; }
  bool figura_do_heroi(const void* atacante) const override;
  int npc_na_tela(eng::Vec2 tela) const override { return _npc_na_tela(tela); }
  int corpo_na_tela(eng::Vec2 tela) const override;
  std::optional<eng::Vec2i> chao_na_tela(eng::Vec2 tela) const override { return _grid_sob_tela(tela); }
  bool usavel_na_tela(eng::Vec2 tela) override;
  std::optional<eng::Vec2> ponto_na_tela(eng::Vec3 ponto) const override;
  void usar_na_tela(eng::Vec2 tela) override { _handle_right_click(tela); }
  void falar_com_npc(int idx) override { _falar_com_npc(idx); }
  void atacar(int idx) override;
  void parar_caca_auto() override { auto_hunt = false; }
  void andar_por(std::vector<eng::Vec2i> rota) override { _walk_path = std::move(rota); }
  void toast(const std::string& texto, double segundos) override { _toast(texto, segundos); }
  void vestir_de_novo() override;
  std::string caminho_outfit() const override { return _caminho_outfit(); }
  void gravar_outfit(const std::string& texto) override;
  std::optional<float> fim_barra_topo() const override;
  std::optional<float> fim_topo() const override;

  // --- Systems the root keeps to itself ---
  std::unique_ptr<CenarioVesk> _cenario;  // the map's drawing side; after the map, so it goes first
  std::unique_ptr<AmbienteSonoro> _ambiente_solto;  // made but not attached ("sem_ambiente")
  eng::Dict _lojas;
  std::unique_ptr<Musica> _musica_solta;  // made but not attached ("sem_musica")
  Verificador* _robo = nullptr;

  // --- Scene nodes ---
  eng::Node3D* _world_root = nullptr;
  eng::Node3D* _actors_root = nullptr;
  eng::Node3D* _no_mapa = nullptr;
  eng::WorldEnvironment* _env = nullptr;
  eng::DirectionalLight3D* _sun = nullptr;
  eng::DirectionalLight3D* _luz_caverna = nullptr;
  eng::Camera3D* _cam = nullptr;
  eng::OmniLight3D* _torch = nullptr;
  eng::OmniLight3D* _luz_foco = nullptr;
  eng::MeshInstance3D* _marcador = nullptr;
  eng::CanvasLayer* _veu_layer = nullptr;
  eng::ColorRect* _veu = nullptr;
  eng::CanvasLayer* _ui = nullptr;
  eng::PanelContainer* _hud_bar = nullptr;
  eng::Label* _lbl_info = nullptr;
  eng::Button* _btn_atalhos = nullptr;
  eng::FlowContainer* _btns_bar = nullptr;
  eng::Label* _lbl_toast = nullptr;
  eng::Control* _area_segura = nullptr;
  eng::ConfirmationDialog* _dlg_sair = nullptr;

  // --- The hero's walk, pending uses and the run's own state ---
  std::vector<eng::Vec2i> _walk_path;
  int _pending_npc = -1;
  eng::Vec3i _pending_porta{0, 0, -99};
  eng::Vec3i _pending_bau{0, 0, -99};
  eng::Vec3i _pending_alavanca{0, 0, -99};
  int _pending_corpo = -1;
  eng::Vec3i _pending_use_tile{-1, -1, -1};
  eng::Vec3i _rota_final{-1, -1, -99};
  bool _portal_pendente = false;
  int _troca_pendente = 0;
  std::vector<eng::Vec3i> _pisou_pendente;
  eng::Vec3 _vel_vis{0.0f};
  std::string _save_path;
  bool _save_falhando = false;
  std::string _toast_inicial;
  std::vector<std::string> _diag;
  bool _bot_mode = false;
  bool _perfil_celular = false;
  std::string _entrar_arg;
  bool _start_admin = false;
  bool _start_director = false;
  bool _start_auto = false;
  bool _sem_hud = false;
  std::optional<std::string> _exportar_sons;
  OpcoesVesk _opcoes;
  // The fixed seed of a self-verification run, or the one "VESK_SEMENTE" gives.
  uint64_t _semente_bot() const { return _opcoes.semente ? uint64_t(*_opcoes.semente) : SEMENTE_BOT; }
  std::string _foto_path;
  int _voc_idx = 0;
  std::string _equip_assinatura;
  bool _morto = false;
  bool _morte_animada = false;
  bool _saindo = false;
  bool _teste_teclado = false;
  bool _teste_m13 = false;
  double _regen_t = 0.0;
  double _autosave_t = 0.0;
  bool _sobrecarga_antes = false;
  double _toast_t = 0.0;
  double _stair_cd = 0.0;
  double _pocao_cd = 0.0;
  double _auto_magia_cd = 0.0;
  std::map<int, double> _auto_mob_ignorar;
  bool _hud_hidden = true;
  eng::Renderer* _renderer = nullptr;
  // The hero's figure and the camera as the creature rules see them.
  std::shared_ptr<FiguraCombate> _heroi_fig;
  std::unique_ptr<VistaCombate> _vista_combate;

  // --- Start-up (vesk_main.cpp) ---
  void _enter_tree() override;
  void _iniciar();
  void _encerrar_inicio(int codigo);
  bool _tem_flag(std::string_view flag) const;
  void _aplicar_sombra(const OpcoesVesk::Sombra& s);
  MapaSom _mapa_som();
  bool _heroi_salvo() const;
  void _comecar_personagem(const std::string& nick, const std::string& voc);
  void _ler_flags();
  // The command line (engine part, then user part), and the flags file's option lines.
  std::vector<std::string> _args_linha() const;
  std::vector<std::string> _args_arquivo() const;
  void _world_step();
  void _apply_surface_lighting();
  void _hero_step();
  void _systems_step();
  // The birds, butterflies and fish around the hero, under the world root.
  void _criar_vida();
  void _interface_step();
  // The play screen's windows (vesk_main_janelas.cpp).
  void _criar_janelas();
  // The rigged-crowd benchmark when the user arguments ask for it (vesk_main_multidao.cpp).
  void _multidao_se_pedido();
  // `--admin` opens the editor, then `--director` the director camera.
  void _abrir_modos();
  void _fim_do_inicio();
  // Under `--bot`: the verifier, a child of the root, made by `fabrica_verificador`.
  void _criar_robo();
  void _conectar_estado();
  // The figure shows the hero state's class, level and HP.
  void _mostrar_estado_na_figura();
  // A creature died: its corpse, the hero's kill mark and the rare-drop director event.
  void _on_monster_died(int idx);
  // The dead creature at `idx` as its corpse needs it.
  VizinhosRaiz::MorteBicho _morte_bicho(int idx) const;
  // Notices of the target, creature and corpse systems.
  void _on_sem_caminho(int idx);
  void _on_sem_municao();
  void _on_fala_chefe(const std::string& texto);
  void _on_pegou(int item, int n);
  // The class taken at an NPC: kept in the hero state with its kit, and saved.
  void _vocacao_escolhida(const std::string& voc);
  void _on_level_up(int lvl);

  // --- Saving and loading (vesk_main_save.cpp) ---
  std::string _caminho_mundo() const;
  std::string _caminho_outfit() const;
  // A test run's saves are deleted when its exit begins; none may be written after that.
  bool _gravacao_retida() const { return _bot_mode && _saindo && !_teste_m13; }
  // Whether the hero's, the world's and the outfit's files can be written at the save path.
  bool _save_gravavel() const;
  // Tells the player when saves start failing, once until one works again.
  void _avisar_save(bool gravou);
  static std::string _sem_extensao(const std::string& caminho);
  void _criar_estado();
  void _creditar_offline();
  void _dar_kit();
  void _voltar_posicao_salva();
  void _limpar_save_de_teste();
  // The run's own copy of the map folder, which the self-verification run reads and saves.
  std::string _pasta_mapa_de_teste() const;
  void _copiar_mapa_de_teste();
  void _apagar_mapa_de_teste();
  void _varrer_saves_de_teste_velhos();
  std::string _pasta_saves() const;

  // --- Frame loop, death and exit (vesk_main_quadro.cpp) ---
  void _process(double delta) override;
  void _process_main(double delta);
  void _tick_estado(double delta);
  // Damage of conditions due this frame; true when it killed the hero.
  bool _dano_condicoes(double delta);
  void _tick_auto(double delta);
  void _regenerar();
  void _morrer(const std::string& causa);
  void _renascer();
  void _posicionar_ouvido(eng::Vec3 alvo);
  void _notification(eng::Notification what) override;
  // The text says the game was saved only when `salvo`.
  void _perguntar_sair(bool salvo);
  void _sair(int codigo = 0);
  void _soltar_sons();
  void _exit_tree() override;
  double _saida_inicio_ms = -1.0;
  int _saida_codigo = 0;

  // --- Combat: creatures, blows and the hero's target (vesk_main_combate.cpp) ---
  // The creatures, then (after the interface layer) the blow effects and the hero's target.
  void _criar_bots();
  void _criar_combate();
  void _on_player_kill(int xp_gain, const std::string& mob_name, eng::Vec3i mob_grid);
  void _heroi_recebe(int dano, Criatura& mob);
  void _heroi_area(int dano, Criatura& mob, const std::string& status);
  // A condition on the hero from a creature's blow (area false) or area attack (area true).
  void _status_heroi(const std::string& status, int level_criatura, bool area);

  // --- Toasts, top bar and info line (vesk_main_hud.cpp) ---
  void _construir_barra();
  // The screen below the top bar and the fixed panels on it, in the camera's pixels.
  AreasTela _areas_tela() const;
  void _toast(const std::string& texto, double duracao = TOAST_S);
  void _refresh_hud_text();
  void _add_hud_btn(const std::string& rotulo, std::function<void()> acao);
  void _toggle_hud_hide();
  void _toggle_view();
  void _cycle_stance();
  void _toggle_admin();

  // --- Entry screen and character creation (vesk_main_entrada.cpp) ---
  TelaEntrada* _tela_entrada = nullptr;
  void _mostrar_tela_entrada();
  void _renomear_heroi(const std::string& nick);

  // --- Phone scale, safe area and touch (vesk_main_celular.cpp) ---
  double _area_segura_t = 0.3;
  int _area_segura_n = 0;
  std::array<double, 4> _area_segura_ult{-1, -1, -1, -1};
  eng::Vec2i _janela_ult{0, 0};
  void _configurar_escala();
  void _criar_toque();
  void _montar_area_segura();
  void _aplicar_area_segura();
  void _tick_area_segura(double delta);

  // --- Photo mode and shader warm-up (vesk_main_foto.cpp) ---
  // Photo and measurement runs stage a scene; they never write the hero or world save.
  bool _sem_gravar = false;
  int _foto_frames = 0;
  eng::Node3D* _aquecer = nullptr;
  int _aquecer_quadros = 0;
  void _aplicar_args_foto();
  void _passo_foto();
  // `--loot`: the corpse nearest the hero opens; `--foto_magia=`: the hero can cast it and the
  // nearest monster stands next to the hero as the target.
  void _foto_abrir_corpo();
  void _foto_preparar_magia();
  // `--foto_area=`: the monster nearest the hero becomes that creature and attacks the hero at once.
  void _foto_preparar_area();
  // `--npc=`: the first creature of that type opens its dialogue and hears the `--npc_falas=` words.
  void _foto_falar_com_npc(int tipo);
  // Captures asked for and not yet written; the first failure, empty while none.
  int _capturas_pendentes = 0;
  std::string _foto_erro;
  bool _foto_pedida = false;
  // Writes the next drawn frame to `caminho` as a PNG.
  void _pedir_png(const std::string& caminho);
  void _aquecer_shaders();
  void _passo_aquecer();

  // --- Performance measurement (vesk_main_desempenho.cpp) ---
  bool _medir_desempenho = false;
  double _perf_t = 0.0;
  double _perf_cel_t = 0.0;
  std::array<double, 3> _perf_ms{0, 0, 0};
  int _perf_n = 0;
  std::array<double, 3> _prof{0, 0, 0};
  int64_t _prof_bon = 0;
  int64_t _perf_base_us[2] = {0, 0};
  void _passo_desempenho(double delta);
  void _somar_quadro();
  void _zerar_somas();
  void _relatorio_celular();
  void _fim_medicao();
  // The ten largest mesh totals under the map, largest first: (name, triangles).
  std::vector<std::pair<std::string, int64_t>> _relatorio_triangulos() const;

  // --- Director mode and clean plate (vesk_main_diretor.cpp) ---
  bool _clean_plate = false;
  void _ligar_diretor();
  void _toggle_director();
  void _evento_diretor(int idx, const std::string& motivo);
  // The followed simulated player, -1 when the director follows nobody.
  int _seguido() const;
  eng::Vec3i _foco_grid() const;
  void _sincronizar_andar_diretor();
  void _toggle_clean_plate();

  // --- Corpses, spells and the auto-hunt (vesk_main_auto.cpp) ---
  int _auto_corpo = -1;
  std::set<int> _auto_ignorar;
  void _criar_corpos();
  void _criar_magias();
  void _toggle_auto_hunt();
  void _ciclar_raio_idle();
  int _alvo_na_zona();
  bool _auto_loot();
  void _auto_magia();
  // The auto-hunt's part of the hero's step, when the hero did not move.
  void _passo_auto();
  // The automatic potion of the condition tick.
  void _auto_pocao();

  // --- Item use, class kits and class change, digging and fishing (vesk_main_itens.cpp) ---
  double _pesca_t = -1.0;
  eng::Vec3i _pesca_agua{0, 0, -99};
  int _pesca_mortes = 0;
  void _conectar_itens();
  void _definir_vocacao(const std::string& voc);
  void _cycle_vocation();
  void _vestir_kit(const std::string& voc);
  void _atualizar_visual_equip();
  void _baixar_kit_dado();
  void _cavar(const std::string& ferramenta);
  void _pescar();
  void _tick_pesca(double delta);
  // Whether the backpack has a place for each id and carries n of the first (the heaviest).
  bool _cabe_achado(std::initializer_list<int> ids, int n);
  void _usar_consumivel(int id);

  // ======================================================================================
  // Hero movement, input, use of things, lighting (vesk_main_movimento.cpp,
  // vesk_main_entrada.cpp, vesk_main_uso.cpp, vesk_main_luz.cpp)
  // ======================================================================================

  // --- Camera rig (vesk_main_movimento.cpp) ---
  MapaCamera _mapa_camera();
  void _criar_camera();

  // --- Lighting (vesk_main_luz.cpp) ---
  // The simpler renderer of phones and the web gets a slightly different look.
  bool _renderizador_compat = false;
  float _amb_caverna = 1.05f;
  float _exp_caverna = 1.1f;
  std::shared_ptr<eng::Tween> _tw_luz;
  int _luz_lado = -1;

  void _apply_floor_lighting(int z);
  void _apply_cave_lighting(int z);
  void _transicao_luz(float exposicao, float energia, eng::Color cor);
  void _atualizar_luz_foco(bool diretor);
  // Runs a light transition to its end at once (start-up).
  void _terminar_transicao_luz();

  // --- Hero movement and floor changes (vesk_main_movimento.cpp) ---
  bool _giro_lento = false;
  float _pe_dist_min = INFINITY;
  eng::Vec3i _troca_tile{0, 0, -99};
  bool _troca_no_veu = false;
  std::shared_ptr<eng::Tween> _tw_troca;
  bool _abriu_porta_agora = false;

  void _process_player_movement(double delta);
  bool _pode_dar_passo() const;
  bool _try_step_player(int dx, int dy);
  void _mover_visual(double delta);
  static eng::Vec3 _ponto_na_rota(const std::vector<eng::Vec3>& pontos, float dist);
  float _vel_heroi() const;
  void _tick_pe();
  void _pisar(eng::Vec3i t);
  void _pular_portal(const eng::Dict& portal);
  void _fazer_troca_pendente();
  void _cancelar_troca();
  void _limpar_pe();
  void _heroi_parado_no_lugar();
  // False when the floor did not change (clamped to the same floor, or no landing).
  bool _change_floor(int dz);
  void _seguir_andar();
  bool _proxima_perna();
  void _barrado_na_ponte();
  static float _yaw_do_teclado(float yaw);
  void _tick_olhar_heroi();
  void _heroi_pisou(bool correndo);
  eng::Vec3 _centro_heroi() const;
  void _passo_heroi(double delta);
  // Fills the hero's neighbours from the creature and target systems once they exist.
  void _ligar_heroi();
  bool _admin_ativo() const;
  eng::Vec3 _pos_corpo() const;

  // --- Keys, pointer and hold-to-walk (vesk_main_entrada.cpp) ---
  eng::Vec2i _tecla_fila{0, 0};
  double _tecla_fila_t = 0.0;
  bool _seg_ativo = false;
  double _seg_t = 0.0;
  double _seg_repath = 0.0;
  double _marca_t = 0.0;

  bool _unhandled_input(const eng::InputEvent& e) override;
  // True for a left-button event the touch layer claims as part of a gesture (dropped).
  bool _clique_do_gesto(const eng::InputEvent& e);
  void _tecla(const eng::InputEvent& e);
  bool _teclado_livre() const;
  void _enfileirar_tecla(const eng::InputEvent& e);
  // The held direction keys merged with the queue (which it empties), as (x, y) axes.
  eng::Vec2i _eixos_teclado();
  void _tick_segurar(double delta);
  void _soltar_segurar();
  // The tile under the pointer on a horizontal plane at height `h` (active floor's plane by
  // default), with the hit point.
  std::optional<std::pair<eng::Vec2i, eng::Vec3>> _tile_no_plano(eng::Vec2 tela, float h) const;
  std::optional<eng::Vec2i> _grid_sob_tela(eng::Vec2 tela) const;
  float _altura_plano() const;
  void _mostrar_marcador(eng::Vec2i g2);
  eng::Vec3i _find_clicked_stair_tile(eng::Vec2 tela);

  // --- Use resolution and the step logic (vesk_main_uso.cpp) ---
  void _limpar_pendentes();
  void _handle_right_click(eng::Vec2 tela);
  void _handle_ground_click(eng::Vec2 tela, bool alt = false);
  void _caminho_ate_perto(eng::Vec3i t, int raio, bool abre_portas);
  void _manual_attack_nearest();
  bool _tile_ocupado(eng::Vec3i t) const;
  int _npc_na_tela(eng::Vec2 tela) const;
  eng::Vec3i _porta_clicada(eng::Vec2 tela);
  eng::Vec3i _bau_clicado(eng::Vec2 tela);
  eng::Vec3i _alavanca_clicada(eng::Vec2 tela);
  eng::Vec3i _quest_clicada(eng::Vec2 tela, bool bau);
  void _abrir_npc(int idx);
  // Talks when the NPC is in reach, else walks to the tile south of it and talks on arrival.
  void _falar_com_npc(int idx);
  void _abrir_bau(eng::Vec3i t);
  void _puxar_alavanca(eng::Vec3i t);
  void _logica_passo(double delta);
  bool _passo_pendentes();
  std::optional<eng::Vec3i> _npc_grid(int idx) const;

  // --- Fields, readables and digging (vesk_main_mundo.cpp) ---
  // Made last of the play screen: it takes the quests' digging table and the bots' step hook.
  void _criar_mundo();
  // The reading window in the classic HUD, opened and closed by the world's reads.
  void _criar_leitura();
  std::unique_ptr<MundoInterativo> _mundo_dono;

  // --- Map editor routes (vesk_main_admin.cpp) ---
  void _criar_admin();
  // In admin mode: Ctrl+S, Ctrl+Z, Ctrl+Y and B; true when the key was the editor's.
  bool _tecla_admin(const eng::InputEvent& e);
  // A left click on the ground in admin mode: the eyedropper with Alt, else a selection.
  void _clique_admin(eng::Vec3i tile, bool alt);
  std::unique_ptr<EditorAdmin> _admin_dono;
};
