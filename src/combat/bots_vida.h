#pragma once
// Every actor but the hero: the creatures and NPCs of the spawn list and the simulated
// players. Driven only by the root's tick; blows on creatures, the monster AI, occupancy,
// sight, footsteps and the overhead label layout.
#include <array>
#include <functional>
#include <map>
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
#include "src/combat/areas_tela.h"
#include "src/combat/registros_combate.h"
#include "engine/core/color.h"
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
  std::function<eng::Vec3i()> heroi_grid;
  std::function<bool()> heroi_vivo;
  std::function<Defesa(int)> heroi_defender;
  std::function<void(int, Criatura&)> heroi_aplicar;
  std::function<void(int, Criatura&, const std::string&)> heroi_area;
  std::function<void(BotJogador&)> ao_pisar;
  // The hero's target, for label priority; -1 none.
  std::function<int()> alvo_idx;
  // What the interface leaves of the screen to speech; the whole screen when unset.
  std::function<AreasTela()> areas_tela;
  // The tick clock in milliseconds; the real one unless a test sets it.
  std::function<int64_t()> agora_ms;

  // The one generator of every roll of the fights.
  eng::Pcg32 rng;

  std::vector<Criatura> world_mobs;
  std::vector<BotJogador> bot_players;
  std::unordered_map<std::string, int> stats_area{
      {"avisos", 0}, {"golpes", 0}, {"acertos_heroi", 0}, {"fraquezas", 0}, {"fases_chefe", 0}};
  std::unordered_map<std::string, int> stats_ia{{"alerta", 0}, {"preparo", 0}, {"golpe", 0}, {"furia", 0}};
  int fugas = 0;
  int mobs_rodados = 0;
  std::array<double, 3> prof_us{0.0, 0.0, 0.0};
  int portas_abertas_por_bots = 0;
  int passos_pedidos = 0;
  int rotulos_ocultos = 0;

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

  // Occupancy, sight, footsteps, labels.
  int bots_empilhados() const;
  bool monstro_em(eng::Vec3i t) const;
  int indice_do_bot(const FiguraCombate* figura) const;
  bool visao_livre(eng::Vec3i de, eng::Vec3i ate);

  // ---- Simulated players.
  struct Ancora {
    int x, y, z;
  };
  static constexpr int N_BOTS = 28;
  static constexpr std::array<std::string_view, N_BOTS> BOT_NICKS = {
      "Lobo Cinzento",  "Dona Brasa",     "Ze do Brejo",     "Flecha Torta",     "Mago de Cinzas",
      "Kaio Arqueiro",  "Tia da Cura",    "Escudo Velho",    "Lara Vigilia",     "Cacador BR",
      "Ossada Feliz",   "Pira Mineira",   "Vidente Lua",     "Rastro Leste",     "Bigorna Rosa",
      "Cata Rato",      "Rei do Porrete", "Fregues do Darlan", "Novato Valente", "Guarda Dourado",
      "Batedor Norte",  "Mestre Lobos",   "Sino de Selvara", "Noite Fria",       "Beto Tocha",
      "Ruina Viva",     "Padeiro Bravo",  "Faisca 74"};
  static constexpr std::array<Ancora, 8> ANCORAS = {{{32097, 32221, 7},
                                                     {32097, 32209, 7},
                                                     {32097, 32247, 7},
                                                     {32150, 32236, 7},
                                                     {32158, 32190, 7},
                                                     {32040, 32180, 7},
                                                     {32097, 32142, 7},
                                                     {32097, 32160, 7}}};
  static constexpr std::array<eng::Color, 6> CAMISAS = {{{0.75f, 0.22f, 0.22f},
                                                        {0.22f, 0.5f, 0.82f},
                                                        {0.24f, 0.62f, 0.3f},
                                                        {0.78f, 0.6f, 0.2f},
                                                        {0.55f, 0.28f, 0.68f},
                                                        {0.2f, 0.65f, 0.68f}}};
  static constexpr eng::Color ACENTO_BOT{0.28f, 0.22f, 0.16f};
  static constexpr eng::Vec3i PRIMEIRO_INICIO{32097, 32209, 7};
  static constexpr std::array<std::string_view, 12> FALAS_PRACA = {
      "VENDO MACA 30 GP",         "COMPRO CORDA URGENTE!",      "ALGUEM PRAS CATACUMBAS?",
      "QUEM VAI NO REI SEM COROA?", "VENDENDO ESCUDO DE COBRE", "ALGUEM TEM COMIDA?",
      "OS SINOS TOCARAM ONTEM, JURO", "TO QUASE LVL 6 PRA DESCER!", "CADE OS RATOS DO CELEIRO?",
      "COMPRO PATA DE LOBO 10 GP", "O BAU DA MINA EXISTE MESMO?", "BORA FAZENDA UPAR?"};
  static constexpr std::array<std::string_view, 6> FALAS_COMBATE = {
      "CURA!", "ESSE RATO E MEU!", "TOMA ESSA!", "AII BESOURO CHATO!", "BOA, DROPOU OURO!", "MEU!"};
  static constexpr double BOT_VEL = 3.33;
  static constexpr int BOT_CACA_RAIO = 11;
  // As the hero's target: a hunted monster that gives no way for this many approach decisions
  // in a row is given up, and passed over when the next is picked for this long.
  static constexpr int CACA_RECUSAS_MAX = 6;
  static constexpr double CACA_IGNORAR_S = 20.0;
  // Ground that refuses this many wander steps in a row (a landing far above the home, whose
  // only way off is its stair) makes the next stair trip due at once.
  static constexpr int VAGAR_RECUSAS_MAX = 6;
  // The columns of a nick's row that follow from its index.
  static std::string_view voc_do_bot(int i);
  static int level_do_bot(int i) { return 1 + i % 7; }
  static int max_hp_do_level(int level) { return 120 + 20 * level; }
  static int ancora_do_bot(int i) { return i % 8; }
  static int camisa_do_bot(int i) { return i % 6; }
  static int alcance_do_bot(const std::string& voc);

  int trocas_de_andar = 0;
  int visitas_npc = 0;
  std::map<int, int> trocas_npc;

  // A simulated player brought to 0 HP by any harm: its death and return.
  void bot_caiu(BotJogador& bp) { _bot_morreu(bp); }

  // ---- Their routine: stair trips, NPC visits and the counter queue.
  static constexpr int NPC_BALCAO = 2, NPC_FILA = 2, NPC_ZONA = 2, NPC_FALA_D = 2;
  static constexpr int ESPERA_MIN = 3, ESPERA_MAX = 5;
  static constexpr double ROTINA_T = 0.45;
  static constexpr int ESCADA_RAIO = 12, NPC_RAIO = 12;
  static constexpr int BALCAO_BUSCA_MAX = 1200, BALCAO_BUSCA_EIXO = 24;
  static constexpr int ROTA_PASSOS = 160;
  static constexpr double FILA_MAX_T = 30.0, BALCAO_MAX_T = 16.0;

  bool usar_escada_bot(BotJogador& bp, eng::Vec2i t);
  bool mandar_visitar(BotJogador& bp, int npc);
  int bots_perto_npc(int npc, int raio = NPC_ZONA) const;

 private:
  friend class BotTeste;
  friend struct AcessoTeste;

  std::set<int64_t> _active_spawn_ids;
  double _stream_timer = 0.0;
  int64_t _quadro = 0;
  eng::Vec3i _foco{0, 0, 0};
  bool _rotulos_pendente = false;

  // Occupancy cache, valid only during the simulated-player pass.
  std::unordered_map<eng::Vec3i, std::vector<FiguraCombate*>, TileHash> _ocup_mobs;
  std::vector<int> _npcs_vivos;
  bool _ocup_valido = false;
  bool _ocup_pronto = false;

  // The nearest creature, passing over those that pular names.
  int _mob_mais_perto(eng::Vec3i from_grid, int max_dist, const std::function<bool(int)>& pular) const;

  // Monster AI.
  int _alcance_mob(const Criatura& m) const;
  void _move_actor_step(BotJogador& bp, eng::Vec2i destino);

  // Occupancy, sight, footsteps, labels.
  bool _tile_ocupado(eng::Vec3i t, const FiguraCombate* exceto);
  bool _pode_parar(int x, int y, int z, const FiguraCombate* quem);
  bool _pode_ir(BotJogador& bp, int x, int y, int z);
  eng::Vec3i _tile_livre_perto(eng::Vec3i t, const FiguraCombate* quem);
  bool _mob_a_vista(Criatura& m, int64_t agora);
  // Footstep memory lives in the actor's own record (g_som, t_som).
  void _passo_som(std::optional<eng::Vec3i>& g_som, double& t_som, FiguraCombate* figura,
                  eng::Vec3i tile);
  void _arrumar_rotulos();
  static std::optional<eng::Rect2> _lugar_da_fala(FiguraCombate& f, const eng::Rect2& nome,
                                                  const std::optional<AreasTela>& areas);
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

  // ---- Area attacks and boss phases.
  // The area attack in use; empty when the monster has none.
  eng::Dict _area_do_mob(const Criatura& m) const;
  bool _area_pronta(const Criatura& m, int d) const;
  void _preparar_area(int idx, double k);
  void _golpe_area(int idx, double k);
  void _limpar_aviso(Criatura& m);
  void _checar_fase_chefe(int idx);
  // An area roll on a monster of level lv: [1, 6 + 4 lv] times the multiplier.
  int _dano_area(int level, double mult);

  // ---- Simulated players.
  void _spawn_bot_players();
  void _tick_bot_players(double delta);
  void _tick_bot_players_corpo(double delta);
  void _tick_bot_decidir(BotJogador& bp, double delta);
  void _mover_bot(BotJogador& bp, double delta);
  void _bot_morreu(BotJogador& bp);
  void _bot_conversa(BotJogador& bp, double delta);
  void _bot_caca(BotJogador& bp);
  void _bot_aproximar(BotJogador& bp, eng::Vec3i alvo);
  int _bot_alvo_novo(const BotJogador& bp) const;
  void _bot_vagar(BotJogador& bp);
  bool _bot_perto_do_centro(const BotJogador& bp, double delta) const;
  void _bot_ganhar_xp(int bi, int xp);

  // ---- Their routine.
  bool _tick_bot_rotina(BotJogador& bp);
  void _soltar_npc(BotJogador& bp);
  int _zona_de_npc(eng::Vec3i t);
  bool _entra_roda_alheia(BotJogador& bp, int x, int y, int z);
  eng::Vec3i _escada_perto(eng::Vec3i tile, int raio);
  int _npc_perto(eng::Vec3i tile, int raio) const;
  int _npc_com_vaga(eng::Vec3i tile, int raio) const;
  int _visitantes(int npc, int papel = 0) const;
  int _ocupacao_balcao(int npc, const FiguraCombate* figura) const;
  int _bots_na_zona(int npc, const FiguraCombate* figura, int raio = NPC_ZONA) const;
  eng::Vec3i _vaga_no_balcao(eng::Vec3i npc_tile, BotJogador& bp);
  eng::Vec3i _ponto_de_espera(int npc, BotJogador& bp);
  void _andar_rota(BotJogador& bp, eng::Vec2i destino);
  bool _rotina_visita(BotJogador& bp);
  bool _rotina_fila(BotJogador& bp, Criatura& npc);
  bool _rotina_balcao(BotJogador& bp, int npc_idx);

  void _ao_impacto_mob(int idx, int hp, bool fraqueza, bool morreu,
                       std::shared_ptr<FiguraCombate> alvo, std::shared_ptr<FiguraCombate> atacante);
  void _morte_vista(int idx, std::shared_ptr<FiguraCombate> figura);
  int64_t _agora_ms() const;
  double _agora_s() const;
};
