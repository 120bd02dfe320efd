#pragma once
// A rigged glTF character that a figure can wear instead of a procedural body: built from the
// rig index (scale, placement, speeds, five calibrated equipment sockets, far mesh, fist
// variant, grips, leather sets, tint) and animated by its figure's updates (locomotion clips,
// one-shots, the three-phase creature strike, hit-stop freezes, distance stepping, the hero's
// foot contact and the strike modifier). Nothing animates it between its own updates.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/anim/gltf_scene.h"
#include "engine/anim/skeleton3d.h"
#include "engine/anim/skinned_mesh_instance3d.h"
#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/render/mesh_instance3d.h"
#include "src/figures/golpe_rig.h"
#include "src/figures/medidor_rig.h"

class RigPersonagem : public eng::Node3D {
 public:
  static const std::map<std::string, std::string>& POR_VOCACAO();
  static const std::map<std::string, std::string>& POR_OUTFIT();
  static const std::map<std::string, std::string>& BOT_POR_VOCACAO();
  static const std::vector<std::string>& BOT_FEMININO();
  static const std::map<std::string, std::string>& POR_NPC();
  // Socket to bone, in socket order.
  static const std::vector<std::pair<std::string, std::string>>& OSSO();
  static const std::vector<std::string>& LACOS();
  static constexpr float ESCALA = 0.905f, CABECA_PROCEDURAL = 0.18f;
  static constexpr float VEL_CORRIDA = 2.6f, DIST_PERTO = 8.0f, DIST_MEIO = 20.0f, DIST_LONGE = 26.0f,
                         DIST_LONGE_CELULAR = 19.0f, DIST_SOMBRA = 14.0f, GOLPE_DUR = 0.5f, ATRASO_DANO = 0.06f,
                         PE_SOBE = 0.06f, PE_DESCE = 0.025f;
  static constexpr bool PODE_CORRER = false;
  static constexpr const char* INDICE = "res://assets/models/personagens_rig.json";

  // Switches set once by the root before figures are built.
  static inline bool perfil_celular = false, sem_longe = false, diag_cull_back = false, diag_sem_sombra = false;
  static inline int carregados = 0;
  // Every random draw of the rigs: the game's seeded generator unless a test puts one in, so
  // that no two characters share their stepping phase, first distance check or sniff delay.
  static inline eng::Pcg32* rng = nullptr;
  static eng::Pcg32& sorteio();
  // Characters now animating, off screen and far.
  static std::map<std::string, int>& conta();
  // Drops every class-level cache and counter (tests and a new data tree).
  static void reset_classe();

  static const eng::Dict& indice();
  static std::string resolver(const std::string& mid, bool p_leve);
  static std::string id_heroi(const std::string& voc, const std::string& outfit = "", const std::string& sexo = "m");
  static std::string id_bot(const std::string& voc, const std::string& nick);
  static std::string id_npc(const std::string& nome);
  static std::string id_para(const std::string& voc) { return resolver(id_heroi(voc), false); }
  static std::unique_ptr<RigPersonagem> criar(const std::string& chave, bool p_heroi = false, float p_escala = -1.0f);
  // Global pose of every bone from the local poses; the clip's pose at t (bones reset first).
  static std::vector<eng::Transform3D> globais(const eng::Skeleton3D& sk);
  static void aplicar_pose(eng::Skeleton3D& sk, const eng::Animation& an, float t);

  // What the crowd benchmark takes from the root: walkable tiles on the hero's floor, the hero's
  // tile, the world position of a tile, the actors' node, the root (for the timer), the switch
  // of the render-time measurement and the frame's measured times.
  struct VizinhosMultidao {
    std::function<bool(int, int, int)> andavel;
    eng::Vec3i heroi{0};
    std::function<eng::Vec3(int, int, int)> mundo;
    eng::Node3D* atores = nullptr;
    eng::Node* raiz = nullptr;
    std::function<void()> ligar_medicao;
    std::function<MedidorRig::Tempos()> medir;
  };
  // With "--rig_multidao=N": up to N (at most 260) walking and standing simulated-player figures
  // on a checkerboard of the rings 2 to 11 around the hero, the RIG_MULTIDAO line and a
  // MedidorRig under the root; the figures made, or -1 without the option.
  static int multidao_se_pedido(const std::vector<std::string>& args, const VizinhosMultidao& v);

  RigPersonagem() : eng::Node3D("RigPersonagem") {}

  // Built fields.
  std::string id, modelo_id;
  bool leve = false, heroi = false, quadrupede = false, serpente = false, voa = false, armado = false;
  eng::Node3D* modelo = nullptr;
  eng::Skeleton3D* skel = nullptr;
  eng::AnimationPlayer* anim = nullptr;
  eng::SkinnedMeshInstance3D* malha = nullptr;
  eng::MeshInstance3D* longe_mi = nullptr;
  float escala = ESCALA, altura = 0.0f, cabeca_r = 0.0f, vel_walk = 1.2f, vel_run = 3.5f;
  std::map<std::string, eng::Node3D*> sockets;
  std::string alerta;
  std::vector<std::string> bloqueados;
  GolpeRig* golpe = nullptr;

  std::optional<eng::Transform3D> pega(const std::string& nome) const;
  bool vestir(const std::string& zona, bool on);
  bool vestido(const std::string& zona) const { return _sets.count(zona) > 0; }
  void set_armado(bool on);
  void tingir(const eng::Color& cor);
  std::vector<eng::MeshInstance3D*> malhas() const;

  // Playback.
  std::string anim_atual, tres;
  std::vector<std::string> tres_log;
  int golpes_tres = 0, impacto_erro_ms = 0, avancos = 0, pisadas = 0, intervalo = 1;
  float dur_morte = 0.0f;
  bool vel_direta = false, esta_longe = false, fora_da_tela = false;
  std::function<void(bool correndo)> pisou;

  bool tem(const std::string& nome) const;
  bool tem_tres() const;
  void tocar(const std::string& nome, float blend = -1.0f);
  void atualizar(double delta, bool andando, float vel, float olhar_yaw);
  void golpe_t(float t);
  bool preparar_golpe(float dur);
  bool recuperar(float dur);
  void cancelar_golpe();
  void levar_golpe();
  bool conjurar();
  bool morrer(float dur_max = -1.0f);
  void reviver();
  void congelar(bool on);
  bool passo_pelo_pe() const;
  float pe_y_atual(const eng::Node3D& ref) const;
  // The mode the stepping counts this character in: "animando", "fora", "longe" or "".
  const std::string& modo() const { return _modo; }

 protected:
  void _exit_tree() override;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  static std::shared_ptr<eng::GltfScene> cena(const std::string& caminho_ou_chave, const std::string& arquivo);
  static const eng::Dict& json_equip(const std::string& nome);
  void _montar(const eng::GltfScene& cena, const eng::Dict& info);
  int _osso_de(const std::string& socket, const eng::Dict& info) const;
  void _montar_sockets(const eng::Dict& info);
  std::map<std::string, eng::Transform3D> _calibrar(const eng::Dict& info);
  void _montar_longe(const eng::Dict& info);
  std::shared_ptr<eng::AnimationLibrary> _biblioteca_punho();
  std::map<std::string, glm::quat> _punho_por_codigo(const eng::Animation* idle);
  bool _uma_vez(const std::string& nome, float dur);
  void _fase_clipe(const std::string& nome, float dur, float tempo);
  void _impacto();
  void _recuperacao(float dur);
  void _passo(double delta);
  void _avaliar();
  void _contar(const std::string& modo);
  void _pes();
  float _duracao(const std::string& nome) const;
  // Seconds standing still before the next sniff.
  static float _proximo_farejar();

  // Fist libraries by rig key; null when the model has no fist.
  static inline std::map<std::string, std::shared_ptr<eng::AnimationLibrary>> _punhos;
  float _vel_s = 0.0f, _parado_grace = 0.0f, _parado_t = 0.0f, _farejar_em = 8.0f;
  std::string _pref, _um;
  float _um_t = 0.0f, _tres_t = 0.0f, _hit_d = 0.2f, _hit_dec = 0.0f, _rec_dur = 0.5f, _t_golpe_ant = -1.0f;
  float _troca_t = 0.0f, _vel_antes = 1.0f, _cheque = 0.0f;
  double _acum = 0.0;
  int _fase = 0;
  bool _correndo = false, _congelado = false, _sombra_on = true;
  std::string _modo;
  std::map<std::string, eng::Transform3D> _calib_local;
  std::map<std::string, eng::SkinnedMeshInstance3D*> _sets;
  // Foot contact: bones, rest heights, feet in the air, unit factor; off when a bone is missing.
  bool _pes_prontos = false, _pes_ok = false;
  int _pe[2] = {-1, -1};
  float _pe_repouso[2] = {0, 0}, _fator_pe = 1.0f;
  bool _no_ar[2] = {false, false};
};
