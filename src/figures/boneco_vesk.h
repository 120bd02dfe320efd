#pragma once
// The figure of every actor: hero, simulated players, NPCs and creatures. Gameplay keeps the
// actor's record and tells the figure what to show; the figure keeps only what it draws.
// A procedural body is built from primitives on six pivots, dressed on five sockets and
// merged into one mesh per pivot; a creature may show a static catalogue model instead.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/render/plane.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_material.h"
#include "engine/render/standard_material.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "engine/ui/rect2.h"

class RigPersonagem;

class BonecoVesk : public eng::Node3D {
 public:
  // ---- record, build and body choice ----
  static constexpr std::array<std::string_view, 5> VOCATIONS = {"novato", "knight", "paladin",
                                                                "druid", "sorcerer"};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> VOCATION_LABELS = {
      {{"novato", "Novato"}, {"knight", "Guardiao"}, {"paladin", "Rastreador"},
       {"druid", "Vidente"}, {"sorcerer", "Piromante"}}};
  static constexpr const char* META_VISUAL = "visual_boneco";
  static constexpr const char* META_MESCLA = "mescla_boneco";
  static constexpr const char* META_NAO_MESCLAR = "nao_mesclar";
  static constexpr const char* META_COR_VERTICE = "cor_vertice";
  static constexpr eng::Color COR_OLHO_PREPARO{1.0f, 0.85f, 0.2f};
  static constexpr eng::Color COR_OLHO_FURIA{1.0f, 0.1f, 0.05f};
  static constexpr float OLHOS_DIST_MAX = 20.0f;
  static constexpr float OLHOS_DIST_MAX_CELULAR = 14.0f;

  // ---- labels ----
  static constexpr float ROTULO_PIXEL = 0.00078f;
  static constexpr float ROTULO_DIST_MAX = 15.0f;
  static constexpr float NOME_OFFSET_Y = 26.0f;
  static constexpr float FALA_OFFSET_Y = 50.0f;
  static constexpr float BARRA_W = 0.064f;
  static constexpr float BARRA_H = 0.0085f;
  static constexpr float FLUTUANTE_PIXEL = 0.00095f;
  static constexpr int FLUTUANTE_FONTE = 34;
  static constexpr int FLUTUANTE_CONTORNO = 14;
  static constexpr float FLUTUANTE_FOLGA_PX = 3.0f;
  static constexpr std::array<float, 3> HP_FAIXAS = {0.75f, 0.5f, 0.25f};
  static constexpr std::array<eng::Color, 4> HP_CORES = {
      eng::Color(0.16f, 0.86f, 0.22f), eng::Color(0.97f, 0.86f, 0.14f),
      eng::Color(1.0f, 0.52f, 0.06f), eng::Color(0.93f, 0.13f, 0.11f)};

  // ---- body update ----
  static constexpr int ESPACO_FORA = 4;
  static constexpr int ESPACO_LONGE = 2;
  static constexpr float DIST_ESPACO = 16.0f;
  static constexpr float PULO_COMPRIME = 0.15f;
  static constexpr float PULO_VOO = 0.25f;
  static constexpr float PULO_POUSO = 0.15f;

  // ---- combat ----
  static constexpr float KB_IDA = 0.12f;
  static constexpr float KB_VOLTA = 0.3f;

  // ---- dressing ----
  // Item names a rigged figure takes from the model catalogue for its class kit; a class not
  // listed takes those of "novato".
  static const std::map<std::string_view, std::vector<std::string_view>>& VOCACAO_PECAS();
  static constexpr std::array<std::string_view, 20> PALAVRAS_METAL = {
      "chain", "plate", "brass", "copper", "steel", "iron", "sword", "katana", "sabre", "rapier",
      "knife", "mace", "hatchet", "axe", "legion", "viking", "studded helmet", "spike", "scythe",
      "espada"};
  static bool eh_metal(std::string_view name);

  BonecoVesk();
  ~BonecoVesk() override;

  // Fields other code sets or reads.
  std::string actor_name = "Aventureiro";
  std::string vocation = "novato";
  std::string shape = "humanoid";
  eng::Color main_color{0.24f, 0.56f, 0.88f};
  eng::Color accent_color{0.35f, 0.25f, 0.16f};
  bool is_player_actor = false;
  bool is_npc_actor = false;
  int hp = 150;
  int max_hp = 150;
  int level = 1;
  int tipo_id = 0;
  std::string rig_papel;
  std::string outfit_rig;
  std::string sexo = "m";
  bool giro_livre = false;
  bool walking = false;
  float vel_fixa = -1.0f;
  RigPersonagem* rig = nullptr;
  static inline bool perfil_celular = false;

  bool usa_rig_heroi() const { return _usa_rig_heroi; }
  void set_usa_rig_heroi(bool on);

  eng::Signal<bool> pisou_pe;

  void setup(const std::string& p_name, const std::string& p_shape, eng::Color p_col,
             eng::Color p_acc, bool p_is_player, bool p_is_npc = false,
             const std::string& p_voc = "novato", int p_level = 1, int p_max_hp = 100);
  bool usa_rig() const { return rig != nullptr; }
  bool usa_glb() const { return _glb_mi != nullptr; }
  bool eh_monstro_rig() const;
  // Takes another class and builds the whole figure again for it, keeping outside children
  // and the HP shown; nothing when the figure already has that class.
  void refazer_com_vocacao(const std::string& voc);

  // Build products.
  eng::Node3D* sock_mao_d = nullptr;
  eng::Node3D* sock_mao_e = nullptr;
  eng::Node3D* sock_cabeca = nullptr;
  eng::Node3D* sock_corpo = nullptr;
  eng::Node3D* sock_costas = nullptr;
  int pecas_fonte = 0;
  std::vector<eng::MeshInstance3D*> partes_mescladas;
  int pecas_de_item = 0;

  // ---- shapes ----
  enum class Primitiva { Box, Cyl, Sphere, Capsule };
  // Radius, stretch and strength of the contact shadow of a shape.
  struct Sombra {
    float raio, alongar, forca;
  };
  static Sombra sombra_da_forma(std::string_view forma);
  // Bulk and tallness of the biped shapes; 1, 1 for any other.
  struct Proporcao {
    float b, t;
  };
  static Proporcao proporcao_biped(std::string_view forma);
  static bool eh_biped(std::string_view forma);
  static eng::Color cor_cabelo(std::string_view nome);

  // ---- dressing ----
  void apply_vocation(const std::string& p_voc);
  // slot name -> item definition ("name", "icon_color", "attack", "defense").
  void apply_equipamento(const eng::Dict& equip);
  void vestir_outfit(eng::Color camisa, eng::Color calca, const std::string& modelo = "",
                     const std::string& p_sexo = "");

  // ---- merging ----
  static std::shared_ptr<eng::ShaderMaterial> material_mescla();
  static std::shared_ptr<eng::StandardMaterial3D> material_flash();

  // ---- labels ----
  static inline float escala_tela = 1.0f;
  static inline std::function<void(BonecoVesk*, const std::string&)> ao_falar;
  int rot_pula = 0;
  void set_hp(int new_hp, int new_max = -1);
  void set_level(int n);
  static int faixa_hp(float ratio);
  static eng::Color cor_hp(float ratio);
  eng::Color cor_barra_hp() const;
  void say(const std::string& text, float dur = 2.8f);
  bool falando() const;
  static void ajustar_tela(float vh);
  static float px_por_pixel_fonte(const eng::Camera3D* cam, float pixel_size);
  eng::Rect2 retangulo_nome(const eng::Camera3D* cam) const;
  eng::Rect2 retangulo_fala(const eng::Camera3D* cam) const;
  // Draws the speech this many screen pixels away from the place `retangulo_fala` gives.
  void colocar_fala(const eng::Camera3D* cam, eng::Vec2 desvio);
  void mostrar_rotulos(bool nome, bool fala);
  eng::Label3D* nome_label() const { return _name_lbl; }
  bool nome_visivel() const { return _nome_alfa > 0.5f; }
  eng::Label3D* spawn_floating_text(const std::string& txt, eng::Color col);
  static eng::Rect2 retangulo_flutuante(const eng::Camera3D* cam, const eng::Label3D* lbl);

  // ---- body update ----
  bool sempre_processar = false;
  int piscadas = 0, trocas_de_peso = 0, pulos = 0;
  static inline int64_t prof_us = 0;
  static inline int64_t prof_n = 0;

  void face_dir(float dx, float dz);
  void olhar_para(std::optional<eng::Vec3> p);
  float olhar_yaw_atual() const { return _olhar_yaw; }
  void pular_para(eng::Vec3 destino, float rapido = 1.0f);
  bool em_pulo() const { return _pulo_t >= 0.0f; }
  bool eh_fauna_pulante() const;
  // Stops the body where it stands: not walking, and no speed carried from its last move.
  void parar_no_lugar();
  // The yaw the body faces; none before it is built.
  std::optional<float> yaw_corpo() const;

  // ---- combat ----
  bool furia = false;
  void trigger_attack() { _atk_t = 0.0f; }
  bool atacando() const { return _atk_t >= 0.0f; }
  void trigger_hit();
  void trigger_cast();
  bool animar_morte();
  float morte_monstro(float dur_max = 2.0f);
  void reviver();
  void hit_stop(float t, bool corpo = false);
  bool is_frozen() const { return _freeze_t > 0.0f; }
  bool corpo_congelado() const { return _freeze_corpo_t > 0.0f && _freeze_t > 0.0f; }
  void flash_white();
  void knockback(eng::Vec3 dir, float dist);
  eng::Vec3 knockback_offset() const;
  void alerta() { _spot_t = 0.0f; }
  void telegraph(float dur);
  bool em_preparo() const { return _tel_t >= 0.0f; }
  void golpe_snap(float rec = 0.62f);
  void rugir();
  void sair_da_furia();
  void pose_neutra();

  // Every random draw of the figures; tests put a seeded generator in.
  static inline eng::Pcg32* rng = nullptr;
  static eng::Pcg32& sorteio();
  // Back to the start-up state of the class-level fields.
  static void reset_classe();

 protected:
  void _process(double delta) override;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  // Builds the figure again, keeping outside children and the HP shown.
  void _reconstruir();
  // Detaches a node now and frees it at the end of the frame (at once outside a tree), so
  // that no later walk of the tree finds a node on its way out.
  static void _soltar(eng::Node* n);

  // Build products.
  eng::Node3D* _root_rig = nullptr;
  eng::Node3D* _body_pivot = nullptr;
  eng::Node3D* _head_pivot = nullptr;
  eng::Node3D* _arm_l = nullptr;
  eng::Node3D* _arm_r = nullptr;
  eng::Node3D* _leg_l = nullptr;
  eng::Node3D* _leg_r = nullptr;
  eng::MeshInstance3D* _glb_mi = nullptr;
  std::vector<eng::MeshInstance3D*> _pecas_camisa, _pecas_calca, _pecas_bota;
  std::vector<eng::MeshInstance3D*> _olhos_pisca;
  std::vector<eng::MeshInstance3D*> _olhos_fonte;
  eng::MeshInstance3D* _olhos_mescla = nullptr;
  std::vector<eng::MeshInstance3D*> _olhos;
  std::shared_ptr<eng::StandardMaterial3D> _olho_mat;
  eng::MeshInstance3D* _anel_tel = nullptr;
  eng::MeshInstance3D* _sombra = nullptr;
  float _sombra_forca = 1.0f;
  // The flash list: meshes freed by rebuilds and socket clears stay as dead handles.
  std::vector<eng::Ref<eng::MeshInstance3D>> _visual_meshes;
  std::vector<std::shared_ptr<eng::Material>> _orig_mats;
  eng::Label3D* _name_lbl = nullptr;
  eng::Label3D* _say_lbl = nullptr;
  eng::Node3D* _hp_bar_root = nullptr;
  eng::MeshInstance3D* _hp_bar_fill = nullptr;
  eng::MeshInstance3D* _bg_bar = nullptr;
  bool _montado = false;

  // Shapes: the primitive builders add a piece with a material of its own.
  static std::shared_ptr<eng::StandardMaterial3D> _make_mat(eng::Color c, bool glow = false,
                                                            float metallic = 0.0f,
                                                            float roughness = 0.55f);
  eng::MeshInstance3D* _add_box(eng::Node3D* parent, eng::Vec3 size, eng::Vec3 pos, eng::Color c,
                                eng::Vec3 rot = eng::Vec3(0.0f), bool glow = false,
                                float metallic = 0.0f, float roughness = 0.62f);
  eng::MeshInstance3D* _add_cyl(eng::Node3D* parent, float top_r, float bottom_r, float h,
                                eng::Vec3 pos, eng::Color c, eng::Vec3 rot = eng::Vec3(0.0f),
                                bool glow = false, float metallic = 0.0f, float roughness = 0.55f);
  eng::MeshInstance3D* _add_sphere(eng::Node3D* parent, float r, eng::Vec3 pos, eng::Color c,
                                   bool glow = false, float metallic = 0.0f,
                                   float roughness = 0.52f);
  eng::MeshInstance3D* _add_capsule(eng::Node3D* parent, float r, float h, eng::Vec3 pos,
                                    eng::Color c, eng::Vec3 rot = eng::Vec3(0.0f),
                                    bool glow = false, float metallic = 0.0f,
                                    float roughness = 0.55f);
  // One of the builders above by kind: box size (a, b, c); cylinder top a, bottom b, height
  // c; sphere radius a; capsule radius a, height c. A roughness below 0 keeps the builder's
  // default.
  eng::MeshInstance3D* _add_primitiva(eng::Node3D* parent, Primitiva p, eng::Vec3 abc, eng::Vec3 pos,
                                      eng::Color c, eng::Vec3 rot, bool glow, float metallic,
                                      float roughness);
  eng::MeshInstance3D* _add_glb_peca(eng::Node3D* parent, std::shared_ptr<eng::Mesh> mesh,
                                     eng::Vec3 pos, eng::Vec3 rot, float metallic,
                                     float roughness);
  float _build_biped();
  float _build_rodent();
  float _build_spider();
  float _build_insect();
  float _build_quadruped();
  float _build_worm();
  float _build_blob();

  void _mesclar_tudo();

  // Labels.
  static inline std::vector<eng::Ref<eng::Label3D>> _flutuantes;
  float _say_timer = 0.0f;
  float _escala_aplicada = 1.0f;
  float _nome_alfa = 1.0f, _fala_alfa = 1.0f;
  float _nome_a = 1.0f, _fala_a = 1.0f;

  // Body update.
  float _acum_proc = 0.0f;
  int _fase_proc = -1;
  bool _forcado = false;
  float _life_t = 0.0f, _walk_t = 0.0f;
  float _target_yaw = 0.0f;
  std::optional<eng::Vec3> _pos_ant;
  float _vel_corpo = 0.0f;
  float _atk_t = -1.0f;
  float _pisca_cd = 4.0f, _pisca_t = -1.0f;
  float _peso_cd = 6.0f, _peso_lado = 0.0f, _peso_atual = 0.0f;
  float _parado_t = 0.0f;
  eng::Vec3 _interesse{0.0f};
  bool _tem_interesse = false;
  float _olhar_alvo_yaw = 0.0f, _olhar_yaw = 0.0f, _olhar_atraso = 0.0f;
  float _pulo_t = -1.0f;
  eng::Vec3 _pulo_de{0.0f}, _pulo_para{0.0f};
  float _pulo_k = 1.0f;
  static inline int64_t _q_cam = -1;
  static inline eng::Vec3 _cam_pos{0.0f};
  static inline std::optional<eng::Frustum> _planos;
  // The current camera last found; the tree is searched again only when it stops being current.
  static inline eng::Ref<eng::Camera3D> _cam_atual;
  bool _passo_espacado(int64_t q, float delta);
  // Takes the current camera's position and planes once per frame q, for all figures.
  void _cache_camera(int64_t q);
  void _process_corpo(float delta);

  // Combat.
  float _hit_flash_t = 0.0f;
  float _freeze_t = 0.0f, _freeze_corpo_t = 0.0f;
  int _flash_frames = 0;
  eng::Vec3 _kb_dir{0.0f};
  float _kb_dist = 0.0f, _kb_t = -1.0f;
  float _spot_t = -1.0f, _tel_t = -1.0f, _tel_dur = 0.6f, _rugido_t = -1.0f;
  void _olhos_visiveis(bool on, eng::Color cor);

  bool _usa_rig_heroi = false;
  bool _dentro_do_build = false;
  std::vector<eng::Node*> _filhos_de_fora;

  void _build_visual();
  void _criar_pivos();
  float _montar_corpo();
  float _montar_glb();
  float _montar_rig(const std::string& chave);
  // A catalogue piece on the rig's socket at its grip; false without a piece or grip.
  bool _montar_peca_rig(const eng::Dict& item);
  void _tick_rig(float delta);
  void _build_monster_eyes();
  void _build_contact_shadow();
  std::string _chave_rig() const;
  eng::Node3D* _pivo(eng::Node3D* pai, const std::string& nome);
  eng::MeshInstance3D* _peca(eng::Node3D* parent, std::shared_ptr<eng::Mesh> mesh,
                             eng::Vec3 pos, eng::Vec3 rot,
                             std::shared_ptr<eng::StandardMaterial3D> mat);

  void _limpar_socket(eng::Node3D* socket);
  void _kit_vocacao(std::string_view voc);
  void _montar_item(const std::string& slot, const eng::Dict& item, eng::Node3D* socket);
  void _montar_mao_direita(const eng::Dict& item, eng::Node3D* s);
  void _recolorir(const std::vector<eng::MeshInstance3D*>& pecas, const eng::Dict* item,
                  eng::Color def);

  std::vector<eng::Node3D*> _pivos() const;
  void _mesclar_olhos();
  void _mesclar_parte(eng::Node3D* no, const std::vector<eng::Node3D*>& pivos);

  void _build_overhead_ui(float label_h);
  eng::Label3D* _rotulo(const std::string& nome, int fonte, eng::Color cor, float offset_y);
  void _tick_rotulos(float delta);
  void _aplicar_nome_alfa(float a);
  void _aplicar_fala_alfa(float f);
  eng::Vec2 _offset_livre(const eng::Camera3D* cam, eng::Label3D* lbl);
  eng::Camera3D* _camera() const;

  void _tick_giro(float delta);
  void _tick_respiracao();
  void _tick_membros(float delta);
  void _tick_golpe(float delta);
  void _tick_vida(float delta);
  void _tick_olhar(float delta);
  void _tick_pulo(float delta);
  void _tick_sombra();
  void _tick_achatar(float delta);
  void _tick_flash();
  void _tick_knockback(float delta);
  void _tick_estados_monstro(float delta);
  void _set_pitch(eng::Node3D* n, float x);
};
