#pragma once
// The run-time records of the creatures and the simulated players. Their index in the owning
// list is their identity; other systems and the verifier read and write the fields between
// frames.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/scene/object.h"
#include "src/combat/figura_combate.h"
#include "src/world/distancia_grade.h"

class AtaqueArea;

inline constexpr eng::Vec3i SEM_TILE{-1, -1, -99};

inline int sinal(int v) { return (v > 0) - (v < 0); }

// Whom a creature fights.
struct AlvoIa {
  enum class Tipo { nenhum, heroi, bot };
  Tipo tipo = Tipo::nenhum;
  int i = -1;
  bool vazio() const { return tipo == Tipo::nenhum; }
  bool operator==(const AlvoIa&) const = default;
};

struct Criatura {
  eng::Dict spawn;  // the map's own spawn entry, shared
  std::shared_ptr<FiguraCombate> node;
  eng::Vec3i grid{0, 0, 7}, home{0, 0, 7};
  int type_id = 309;
  std::string name;
  int xp = 0, level = 1;
  bool is_npc = false;
  int hp = 1, max_hp = 1;
  bool dead = false;
  // Killed and its monster_died not sent yet.
  bool morte_pendente = false;
  double respawn_t = 0.0, atk_cd = 0.0, move_cd = 0.0;

  std::shared_ptr<FiguraCombate> last_attacker;
  std::string estado = "calmo";
  double estado_t = 0.0;
  AlvoIa alvo;
  double scan_cd = 0.0, area_cd = 0.0, lento_t = 0.0;
  bool furia = false;
  int fase_boss = 0, atk_bonus = 0;
  std::optional<eng::Dict> area_fase, area_def;
  std::vector<eng::Vec2i> area_tiles;
  eng::Ref<AtaqueArea> area_aviso;
  double acc = 0.0;
  double vel_corpo = 3.0;
  std::optional<std::string> passivo_de;
  bool passivo = false;
  int fuga = 0;
  eng::Vec3i fuga_de = SEM_TILE;
  eng::Vec3i abrigo = SEM_TILE;
  bool parado_teste = false;
  std::optional<eng::Vec3i> g_som;
  double t_som = -9.0;
  int64_t visao_t = 0;
  std::pair<int64_t, int64_t> visao_chave{-1, -1};
  bool visao_ok = false;
};

struct BotJogador {
  eng::Vec3i grid{0, 0, 7};
  std::shared_ptr<FiguraCombate> node;
  eng::Vec2i home{0, 0};
  int target_mob_idx = -1;
  // The route to a counter or waiting tile, or round a wall to the hunted monster.
  std::vector<eng::Vec2i> path;
  double step_cd = 0.0, atk_cd = 0.0, chat_cd = 0.0;
  int xp = 0, level = 1;
  std::string voc = "knight";
  int hp = 1, max_hp = 1;
  eng::Vec3i viagem{0, 0, -99};
  double viagem_cd = 0.0;
  int npc = -1;
  int npc_fala = 0;
  int npc_papel = 0;
  eng::Vec3i npc_espera{0, 0, -99};
  double npc_t = 0.0, npc_cd = 0.0;
  double critico_cd = 0.0;
  eng::Vec2i wdest{-99999, -99999};
  eng::Vec3i npc_vaga{0, 0, -99};
  eng::Vec2i rota_dest{-1, -1};
  std::optional<eng::Vec3i> g_som;
  double t_som = -9.0;
  // The hunted monster whose approach follows a route, its straight step having been refused.
  int caca_rota = -1;
  // The ends of the last search for such a route that found none.
  std::pair<eng::Vec3i, eng::Vec3i> caca_sem_rota{{0, 0, -99}, {0, 0, -99}};
  // Approach decisions in a row that got no nearer to the target or found no route to it.
  int caca_recusas = 0;
  // Monsters given up for want of a way to them (creature index, seconds left to ignore them).
  std::vector<std::pair<int, double>> caca_ignorar;
  // Wander steps in a row that were refused.
  int vagar_recusas = 0;
};
