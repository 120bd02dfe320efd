// Area attacks of monsters: the wind-up with its ground warning, the blow on every tile of the
// shape, and the phases that bosses pass as their HP falls.
#include <algorithm>
#include <cmath>

#include "src/combat/ataque_area.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/world/mapa_vesk.h"

namespace {
constexpr double AREA_PREPARO_T = 0.9;
constexpr double AREA_CD_PADRAO = 6.0;
constexpr double AREA_MULT_PADRAO = 1.5;
constexpr float TREMOR_M = 10.0f;
constexpr float TREMOR_FORCA = 0.12f;
constexpr float FALA_CHEFE_T = 3.5f;


// Compares x and y alone, because the tiles of a shape carry no floor; both callers test z before
// they ask.
bool na_area(const std::vector<eng::Vec2i>& ts, eng::Vec3i t) {
  return std::find(ts.begin(), ts.end(), eng::Vec2i(t.x, t.y)) != ts.end();
}
}  // namespace

// The attack of a boss phase replaces the one in the creature's definition as a whole, with no
// merging of keys. An empty result means no area attack.
eng::Dict BotsVida::_area_do_mob(const Criatura& m) const {
  if (m.area_fase) return *m.area_fase;
  return mapa->get_creature_def(m.type_id).get_dict("area_attack");
}

bool BotsVida::_area_pronta(const Criatura& m, int d) const {
  const eng::Dict a = _area_do_mob(m);
  return !a.empty() && d <= AtaqueArea::alcance(a);
}

void BotsVida::_preparar_area(int idx, double k) {
  Criatura& m = world_mobs[idx];
  const eng::Dict a = _area_do_mob(m);
  const eng::Vec3i ag = _tile_do_alvo(m.alvo);
  _encarar(m, ag);
  const eng::Vec2i dir{sinal(ag.x - m.grid.x), sinal(ag.y - m.grid.y)};
  // The tiles are fixed here, from where the monster stands and the way it turns now, so a target
  // that walks off them during the wind-up escapes the blow.
  m.area_tiles = AtaqueArea::tiles(a.get_string("shape", "circle"), int(a.get_int("size", 1)),
                                   {m.grid.x, m.grid.y}, dir, mapa, m.grid.z);
  // The blow reads this copy, so a boss phase that swaps the attack during the wind-up cannot
  // change the damage or status that goes with the tiles already marked.
  m.area_def = a;
  m.estado = "area_preparo";
  m.estado_t = AREA_PREPARO_T * k;
  if (m.node) m.node->telegraph(float(m.estado_t));
  if (actors_root) {
    m.area_aviso = AtaqueArea::criar(actors_root, m.area_tiles, m.grid.z, m.estado_t, a.get_string("status"));
  }
  ++stats_area["avisos"];
  _som_perto(m, "rosnado", 0.8f, 0.0f);
}

// Rolls from 1 to 6 + 4 * level, then scales and rounds. At level 1 the ceiling is 10, and a roll
// of 3 with multiplier 1.5 gives 4.5, which becomes 5.
int BotsVida::_dano_area(int level, double mult) {
  return int(std::lround(double(rng.randi_range(1, 6 + 4 * level)) * mult));
}

void BotsVida::_golpe_area(int idx, double k) {
  Criatura& m = world_mobs[idx];
  const eng::Dict a = m.area_def.value_or(eng::Dict());
  m.area_cd = a.get_float("cooldown", AREA_CD_PADRAO) * k;
  ++stats_area["golpes"];
  if (m.area_aviso) m.area_aviso->estourar();
  m.area_aviso = {};
  const double mult = a.get_float("multiplier", AREA_MULT_PADRAO);
  const std::string status = a.get_string("status");
  const int level = std::max(1, m.level);
  _som_perto(m, "crunch_osso", 0.7f, 0.0f);
  if (fx && fx->tremer && heroi && m.node && glm::length(heroi->posicao() - m.node->posicao()) <= TREMOR_M) {
    fx->tremer({0.0f, -1.0f, 0.0f}, TREMOR_FORCA);
  }
  if (heroi_grid && heroi_vivo && heroi_vivo()) {
    const eng::Vec3i h = heroi_grid();
    if (h.z == m.grid.z && na_area(m.area_tiles, h)) {
      const int bruto = _dano_area(level, mult) + m.atk_bonus;
      const int dano = heroi_defender ? heroi_defender(bruto).dano : bruto;
      ++stats_area["acertos_heroi"];
      // Keeps the index and the settled values rather than the local reference m, so that fx can
      // run it after this method has returned.
      auto aplicar = [this, idx, dano, status] {
        if (heroi_area) heroi_area(dano, world_mobs[idx], status);
      };
      if (fx) {
        fx->golpe(m.node, heroi, dano > 0 ? "hit" : "block", dano, "", aplicar);
      } else {
        aplicar();
      }
    }
  }
  for (BotJogador& b : bot_players) {
    // A player at 0 HP is passed over, so one whose fall still waits for the impact of an ordinary
    // blow does not die twice.
    if (b.grid.z != m.grid.z || b.hp <= 0 || !na_area(m.area_tiles, b.grid)) continue;
    b.hp = std::max(0, b.hp - _dano_area(level, mult));
    if (b.node) b.node->set_hp(b.hp, b.max_hp);
    if (b.hp == 0) _bot_morreu(b);
  }
}

void BotsVida::_limpar_aviso(Criatura& m) {
  if (m.area_aviso) m.area_aviso->queue_free();
  m.area_aviso = {};
}

void BotsVida::_checar_fase_chefe(int idx) {
  Criatura& m = world_mobs[idx];
  const eng::Dict boss = mapa->get_creature_def(m.type_id).get_dict("boss");
  if (boss.empty()) return;
  const eng::Array fases = boss.get_array("phases");
  // Phases must be listed from the highest threshold down, since the loop stops at the first one
  // not reached. One heavy blow can pass several: with 100 maximum HP and thresholds 0.6 and 0.3,
  // a fall from 70 to 25 runs both, and the bonus of the second stays.
  for (int i = m.fase_boss; i < int(fases.size()); ++i) {
    const eng::Dict f = fases[i].to_dict();
    if (double(m.hp) > double(m.max_hp) * f.get_float("at", 0.0)) break;
    m.fase_boss = i + 1;
    m.atk_bonus = int(f.get_int("attack_bonus", 0));
    if (f.has("area_attack")) {
      m.area_fase = f.get_dict("area_attack");
      m.area_cd = 0.0;
    }
    ++stats_area["fases_chefe"];
    const std::string texto = f.get_string("text");
    if (!texto.empty() && m.node) m.node->falar(texto, FALA_CHEFE_T);
    fala_chefe.emit(texto);
  }
}
