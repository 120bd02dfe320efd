// Blows on creatures: result, weakness, HP, death and the look at the impact.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/world/mapa_vesk.h"

namespace {
constexpr eng::Color COR_FRAQUEZA{1.7f, 1.4f, 0.45f};
constexpr eng::Color COR_XP{1.7f, 1.55f, 0.5f};
}  // namespace

// HP, death and the signal are settled at once, while the bar, the death animation and the XP text
// wait for the impact. Returns whether this blow killed; a bad index or a dead creature gives
// false with nothing changed.
bool BotsVida::damage_mob(int mob_idx, int dmg, std::shared_ptr<FiguraCombate> attacker_node,
                          Matou on_kill_cb, const std::string& projetil, const std::string& resultado,
                          const std::string& tipo) {
  if (mob_idx < 0 || mob_idx >= int(world_mobs.size()) || world_mobs[mob_idx].dead) return false;
  Criatura& m = world_mobs[mob_idx];
  std::string res = resultado;
  // An empty result asks for a draw, but without fx the blow simply lands. Results other than
  // "hit" deal 0 and still record the attacker and emit the signal.
  if (res.empty()) res = fx ? CombateFx::sortear_resultado(rng) : "hit";
  int dano = res == "hit" ? dmg : 0;
  bool fraqueza = false;
  if (dano > 0 && !tipo.empty() && mapa->get_creature_def(m.type_id).get_string("weakness") == tipo) {
    dano = int(std::lround(dano * FRAQUEZA));
    fraqueza = true;
    ++stats_area["fraquezas"];
  }
  m.hp = std::max(0, m.hp - dano);
  m.last_attacker = attacker_node;
  bool morreu = m.hp == 0;
  if (!morreu) {
    _checar_fase_chefe(mob_idx);
  } else {
    _limpar_aviso(m);
    m.dead = true;
    m.morte_pendente = true;
    m.respawn_t = m.spawn.get_float("respawn_time", RESPAWN_PADRAO);
    if (on_kill_cb) on_kill_cb(m.xp, m.name, m.grid);
  }
  golpe_em_mob.emit(mob_idx, dano, attacker_node.get(), res, morreu);
  // Read again by index rather than through m, since a kill callback or signal handler that grew
  // world_mobs would leave that reference dangling. The captured hp keeps the bar on the value of
  // this blow even if others land before the impact.
  std::shared_ptr<FiguraCombate> alvo = world_mobs[mob_idx].node;
  int hp = world_mobs[mob_idx].hp;
  auto impacto = [this, mob_idx, hp, fraqueza, morreu, alvo, attacker_node] {
    _ao_impacto_mob(mob_idx, hp, fraqueza, morreu, alvo, attacker_node);
  };
  if (fx) {
    fx->golpe(attacker_node, alvo, res, dano, projetil, impacto);
  } else {
    if (attacker_node && attacker_node->existe()) attacker_node->trigger_attack();
    if (alvo && alvo->existe()) alvo->trigger_hit();
    impacto();
  }
  return morreu;
}

void BotsVida::_ao_impacto_mob(int idx, int hp, bool fraqueza, bool morreu,
                               std::shared_ptr<FiguraCombate> alvo,
                               std::shared_ptr<FiguraCombate> atacante) {
  if (!alvo || !alvo->existe()) return;
  alvo->set_hp(hp, world_mobs[idx].max_hp);
  if (fraqueza) alvo->texto_flutuante("Fraqueza!", COR_FRAQUEZA);
  if (!morreu || !world_mobs[idx].morte_pendente) return;
  float dur = alvo->morte_monstro();
  _som_bicho(world_mobs[idx], "morte");
  // The figure stays visible until its death animation has run. With no duration or no scene tree
  // to time it, the death is finished at once.
  if (dur > 0.0f && tree()) {
    auto timer = tree()->create_timer(dur);
    timer->timeout.connect(this, [this, idx, alvo] { _morte_vista(idx, alvo); });
  } else {
    _morte_vista(idx, alvo);
  }
  if (atacante && atacante->existe() && atacante->visivel()) {
    atacante->texto_flutuante(eng::format("+%d XP", world_mobs[idx].xp), COR_XP);
  }
}

void BotsVida::_morte_vista(int idx, std::shared_ptr<FiguraCombate> figura) {
  Criatura& m = world_mobs[idx];
  // If the creature is alive again when the timer fires, or an earlier call has finished this
  // death, nothing happens. Clearing morte_pendente below keeps monster_died to one emission per
  // death.
  if (!figura->existe() || !m.dead || !m.morte_pendente) return;
  m.morte_pendente = false;
  figura->set_visivel(false);
  monster_died.emit(idx);
}
