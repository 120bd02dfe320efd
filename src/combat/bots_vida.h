#pragma once
// Every actor but the hero: the creatures and NPCs of the spawn list and the simulated
// players. Driven only by the root's tick; blows on creatures, the monster AI, occupancy,
// sight, footsteps and the overhead label layout.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "src/audio/vizinhos_som.h"
#include "src/combat/registros_combate.h"
#include "src/world/chunk_key.h"

class CombateFx;
class MapaVesk;
class Sfx;

class BotsVida : public eng::Node {
 public:
  struct Defesa {
    int dano = 0;
    std::string resultado;  // "hit" or "block"
  };
  using CriarFigura = std::function<std::shared_ptr<FiguraCombate>(const DadosFigura&)>;
  using Matou = std::function<void(int xp, const std::string& nome, eng::Vec3i tile)>;

  // Filled by the area attacks, the boss phases and the simulated players' routines.
  struct Ganchos {
    std::function<void(double delta)> passe_bots;
    std::function<void(BotJogador&)> bot_morreu;
    // The creature's area attack when it has one, ready and within reach of d tiles.
    std::function<bool(Criatura&, int d)> area_pronta;
    std::function<void(int idx, double k)> iniciar_area;
    std::function<void(int idx, double k)> golpe_area;
    std::function<void(Criatura&)> remover_aviso;
    std::function<void(int idx)> checar_chefe;
  };

  static constexpr int VISAO = 5;
  static constexpr int LEASH = 9;
  static constexpr double PREPARO_MIN = 0.4, PREPARO_MAX = 0.8;
  static constexpr double GOLPE_T = 0.12;
  static constexpr double RECUPERA_T = 0.5;
  static constexpr double RUGIDO_T = 0.8;
  static constexpr double FURIA_HP = 0.3;
  static constexpr double FURIA_VEL = 0.8;
  static constexpr double MOB_VEL = 3.0;
  static constexpr double ANTECIPA_PASSO = 0.1;
  static constexpr double FUGA_RAIO = 4.5;
  static constexpr std::array<std::string_view, 5> PASSIVOS = {"Ovelha", "Cervo", "Coelho", "Raposa",
                                                               "Fauna da Ilha"};
  static constexpr int MOB_PERTO = 16;
  static constexpr int MOB_MEIO = 30;
  static constexpr int RAIO_ATIVACAO = 70;
  static constexpr double REFRESH_T = 2.5;
  static constexpr double RESPAWN_PADRAO = 35.0;
  static constexpr double FRAQUEZA = 1.5;
  static constexpr int VISAO_MS = 250;
  static constexpr double PASSO_SOM_T = 0.45;
  static constexpr float ROTULO_DIST_MAX = 15.0f;

  explicit BotsVida(uint64_t semente = 0);

  MapaVesk* mapa = nullptr;
  Sfx* sfx = nullptr;
  eng::Node* actors_root = nullptr;
  CombateFx* fx = nullptr;
  std::shared_ptr<FiguraCombate> heroi;
  VistaCombate* camera = nullptr;
  CriarFigura criar_figura;
  Ganchos ganchos;
  std::function<eng::Vec3i()> heroi_grid;
  std::function<bool()> heroi_vivo;
  std::function<Defesa(int)> heroi_defender;
  std::function<void(int, Criatura&)> heroi_aplicar;
  std::function<void(int, Criatura&, const std::string&)> heroi_area;
  std::function<void(BotJogador&)> ao_pisar;
  // The hero's target, for label priority; -1 none.
  std::function<int()> alvo_idx;
  // The tick clock in milliseconds; the real one unless a test sets it.
  std::function<int64_t()> agora_ms;

  // The one generator of every roll of the fights.
  eng::Pcg32 rng;

  std::vector<Criatura> world_mobs;
  std::vector<BotJogador> bot_players;
  std::set<int64_t> _active_spawn_ids;
  double _stream_timer = 0.0;
  int64_t _quadro = 0;
  eng::Vec3i _foco{0, 0, 0};
  std::unordered_map<std::string, int> stats_area{
      {"avisos", 0}, {"golpes", 0}, {"acertos_heroi", 0}, {"fraquezas", 0}, {"fases_chefe", 0}};
  std::unordered_map<std::string, int> stats_ia{{"alerta", 0}, {"preparo", 0}, {"golpe", 0}, {"furia", 0}};
  int fugas = 0;
  int mobs_rodados = 0;
  std::array<double, 3> prof_us{0.0, 0.0, 0.0};
  int portas_abertas_por_bots = 0;
  int passos_pedidos = 0;
  int rotulos_ocultos = 0;
  bool _rotulos_pendente = false;

  // Occupancy cache, valid only during the simulated-player pass.
  std::unordered_map<eng::Vec3i, std::vector<FiguraCombate*>, TileHash> _ocup_mobs;
  std::vector<int> _npcs_vivos;
  bool _ocup_valido = false;
  bool _ocup_pronto = false;

  eng::Signal<int> monster_died;
  eng::Signal<int, int, FiguraCombate*, const std::string&, bool> golpe_em_mob;
  eng::Signal<int, const std::string&> evento_diretor;
  eng::Signal<const std::string&> fala_chefe;

  // Roster and tick.
  void setup(MapaVesk& p_mapa, Sfx* p_sfx, eng::Node* p_actors_root, CriarFigura p_criar = {});
  void refresh_spawns_near(eng::Vec3i center);
  int add_runtime_spawn(int type_id, int gx, int gy, int gz);
  int spawn_apprentice_vorr(eng::Vec3i gpos = {32113, 32052, 12});
  void update_visibility_for_floor(int active_z);
  eng::Vec3 get_director_target_pos(int idx);
  std::string get_director_target_info(int idx);
  int find_nearest_mob(eng::Vec3i from_grid, int max_dist = 16) const;
  void tick(double delta, eng::Vec3i focus_grid);
  BichosSom bichos_som();

  // Blows on creatures.
  bool damage_mob(int mob_idx, int dmg, std::shared_ptr<FiguraCombate> attacker_node,
                  Matou on_kill_cb = {}, const std::string& projetil = "",
                  const std::string& resultado = "", const std::string& tipo = "");

  // Monster AI.
  int _alcance_mob(const Criatura& m) const;
  void _move_actor_step(BotJogador& bp, eng::Vec2i destino);

  // Occupancy, sight, footsteps, labels.
  bool _tile_ocupado(eng::Vec3i t, const FiguraCombate* exceto);
  bool _pode_parar(int x, int y, int z, const FiguraCombate* quem);
  bool _pode_ir(BotJogador& bp, int x, int y, int z);
  eng::Vec3i _tile_livre_perto(eng::Vec3i t, const FiguraCombate* quem);
  int bots_empilhados() const;
  bool monstro_em(eng::Vec3i t) const;
  int indice_do_bot(const FiguraCombate* figura) const;
  bool visao_livre(eng::Vec3i de, eng::Vec3i ate);
  bool _mob_a_vista(Criatura& m, int64_t agora);
  // Footstep memory lives in the actor's own record (g_som, t_som).
  void _passo_som(std::optional<eng::Vec3i>& g_som, double& t_som, FiguraCombate* figura,
                  eng::Vec3i tile);
  void _arrumar_rotulos();
  void _montar_ocupacao();

  // Tick parts.
  void _passe_criaturas(double delta);
  void _tick_um_mob(int i, double delta);
  void _respawn(int idx);
  void _mover_corpo(Criatura& m, double delta);
  int _criar_criatura(const eng::Dict& spawn, eng::Vec3i tile, const eng::Dict& def, bool npc,
                      double move_cd);

  // AI parts.
  void _tick_um_mob_ia(int idx, double delta);
  bool _tick_mob_ia(int idx, double delta);
  bool _fugir(Criatura& m, double delta);
  void _vagar(Criatura& m, double delta);
  bool _passo_caca(Criatura& m, eng::Vec3i destino, double f, double delta);
  void _golpear(int idx);
  AlvoIa _buscar_alvo(eng::Vec3i g, int r);
  bool _alvo_valido(const AlvoIa& a) const;
  eng::Vec3i _tile_do_alvo(const AlvoIa& a) const;
  std::shared_ptr<FiguraCombate> _figura_do_alvo(const AlvoIa& a) const;
  void _encarar(Criatura& m, eng::Vec3i destino);
  eng::Vec3i _arbusto_longe_de(const Criatura& m, eng::Vec3i ameaca);
  bool _corpo_longe(const Criatura& m, double limite) const;
  void _som_bicho(const Criatura& m, const std::string& evento);
  void _som_perto(const Criatura& m, const std::string& id, float pitch, float db);
  bool _heroi_perto(const Criatura& m, float metros) const;

 private:
  void _ao_impacto_mob(int idx, int hp, bool fraqueza, bool morreu,
                       std::shared_ptr<FiguraCombate> alvo, std::shared_ptr<FiguraCombate> atacante);
  void _morte_vista(int idx, std::shared_ptr<FiguraCombate> figura);
  int64_t _agora_ms() const;
  double _agora_s() const;
};
