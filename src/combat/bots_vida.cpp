// Roster, spawning, visibility, director queries and the thinned creature tick.
#include "src/combat/bots_vida.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "src/world/mapa_vesk.h"

namespace {

// padrao stands in for a missing key, falha is the fallback handed to the hex parser. Callers pass
// the same colour in both forms: #8A6FB0 is about (0.54, 0.43, 0.69).
eng::Color cor_de(const eng::Dict& def, const char* chave, const char* padrao, eng::Color falha) {
  return eng::Color::from_hex(def.get_string(chave, padrao), falha);
}

}  // namespace

BotsVida::BotsVida(uint64_t semente) : eng::Node("BotsVida"), rng(semente) {}

// The map and the figure maker must be stored before the two spawn calls, which use them. The map
// is kept by pointer and has to outlive this node.
void BotsVida::setup(MapaVesk& p_mapa, Sfx* p_sfx, eng::Node* p_actors_root, CriarFigura p_criar) {
  mapa = &p_mapa;
  sfx = p_sfx;
  actors_root = p_actors_root;
  criar_figura = std::move(p_criar);
  _spawn_bot_players();
  refresh_spawns_near(mapa->spawn_temple);
}

// Returns the index of the new record. The push_back may move the vector's storage, so references
// to creatures do not survive this call, while indices do. With no figure maker the creature
// exists in the rules without a body.
int BotsVida::_criar_criatura(const eng::Dict& spawn, eng::Vec3i tile, const eng::Dict& def, bool npc,
                              double move_cd) {
  Criatura m;
  m.spawn = spawn;
  m.grid = m.home = tile;
  m.type_id = int(spawn.get_int("type_id", 309));
  m.name = def.get_string("name", "Criatura");
  m.xp = int(def.get_int("experience", 15));
  m.level = int(def.get_int("level", 1));
  m.is_npc = npc;
  m.max_hp = m.hp = int(def.get_int("max_health", 50));
  m.move_cd = move_cd;
  if (criar_figura) {
    DadosFigura d;
    d.nome = m.name;
    d.shape = def.get_string("shape", "blob");
    d.cor = cor_de(def, "color", "#8A6FB0", {0.54f, 0.43f, 0.69f});
    d.acento = cor_de(def, "accent", "#4A3A66", {0.3f, 0.23f, 0.4f});
    d.npc = npc;
    d.level = m.level;
    d.max_hp = m.max_hp;
    d.tipo_id = m.type_id;
    if (npc) d.rig_papel = "npc";
    m.node = criar_figura(d);
  }
  if (m.node) {
    m.node->set_posicao(MapaVesk::grid_to_world(tile.x, tile.y, tile.z));
    m.node->set_visivel(tile.z == mapa->active_floor);
  }
  world_mobs.push_back(std::move(m));
  return int(world_mobs.size()) - 1;
}

// Can be called again and again: an id already in the active set is skipped, so a creature is not
// created twice, nor again after its death.
void BotsVida::refresh_spawns_near(eng::Vec3i center) {
  if (!mapa) return;
  for (const eng::Variant& v : mapa->spawns_all) {
    eng::Dict s = v.to_dict();
    int64_t id = s.get_int("entity_instance_id", 0);
    if (_active_spawn_ids.count(id)) continue;
    int z = int(s.get_int("z", 7));
    // Floors 7 and 8 are admitted wherever the centre is, other floors only when the centre is on
    // them. A centre on floor 12 admits 7, 8 and 12.
    if (z != 7 && z != 8 && z != center.z) continue;
    int x = int(s.get_int("x", 0)), y = int(s.get_int("y", 0));
    if (std::abs(x - center.x) > RAIO_ATIVACAO || std::abs(y - center.y) > RAIO_ATIVACAO) continue;
    _active_spawn_ids.insert(id);
    int tipo = int(s.get_int("type_id", 309));
    // A type below 300 counts as an NPC even without the flag.
    bool npc = s.get_bool("is_active_npc", false) || tipo < 300;
    eng::Dict def = mapa->get_creature_def(tipo);
    eng::Vec3i tile{x, y, z};
    // NPCs keep their listed tile exactly; creatures are shifted to walkable ground nearby.
    if (!npc) tile = mapa->find_nearest_walkable(tile, 4);
    // The random first delay keeps creatures spawned together from stepping in unison.
    _criar_criatura(s, tile, def, npc, rng.randf_range(0.3, 1.4));
  }
}

int BotsVida::add_runtime_spawn(int type_id, int gx, int gy, int gz) {
  eng::Dict s = mapa->add_spawn_admin(type_id, gx, gy, gz);
  // Marks the id as active so that a later refresh does not create the same spawn again.
  _active_spawn_ids.insert(s.get_int("entity_instance_id", 0));
  return _criar_criatura(s, {gx, gy, gz}, mapa->get_creature_def(type_id), false, 0.6);
}

// Hands back the living creature of this type if there is one, so repeated calls do not pile them
// up; a dead one does not count.
int BotsVida::spawn_apprentice_vorr(eng::Vec3i gpos) {
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    if (!world_mobs[i].dead && world_mobs[i].type_id == 350) return int(i);
  }
  eng::Vec3i tile = mapa->find_nearest_walkable(gpos, 3);
  eng::Dict def = mapa->get_creature_def(350);
  const std::pair<const char*, eng::Variant> padroes[] = {
      {"max_health", 95},      {"level", 8},       {"color", "#5C407A"},  {"accent", "#D8B040"},
      {"name", "Arquimago Partido"}, {"shape", "biped"}, {"experience", 150}};
  eng::Dict completo;
  // Works on a copy, and defaults fill only the keys that are missing: a definition with level 12
  // keeps it, one without a level gets 8.
  for (const auto& [k, v] : def) completo.set(k, v);
  for (const auto& [k, v] : padroes) {
    if (!completo.has(k)) completo.set(k, v);
  }
  eng::Dict spawn{{"entity_instance_id", 99350}, {"type_id", 350}, {"x", tile.x}, {"y", tile.y}, {"z", tile.z}};
  return _criar_criatura(spawn, tile, completo, false, 0.4);
}

void BotsVida::update_visibility_for_floor(int active_z) {
  for (BotJogador& b : bot_players) {
    if (b.node) b.node->set_visivel(b.grid.z == active_z);
  }
  for (Criatura& m : world_mobs) {
    // Dead creatures stay hidden even on the active floor.
    if (m.node) m.node->set_visivel(!m.dead && m.grid.z == active_z);
  }
}

eng::Vec3 BotsVida::get_director_target_pos(int idx) {
  if (bot_players.empty()) return eng::Vec3(0.0f);
  int n = int(bot_players.size());
  // The double modulo wraps negative indices too: with 28 players, -1 gives 27, the last one.
  BotJogador& b = bot_players[((idx % n) + n) % n];
  // This query has side effects: it moves the active floor to the target's, which changes who is
  // visible, and then streams the map around it.
  if (b.grid.z != mapa->active_floor) {
    mapa->set_active_floor(std::clamp(b.grid.z, 1, 13));
    update_visibility_for_floor(mapa->active_floor);
  }
  mapa->update_streaming(b.grid);
  return b.node ? b.node->posicao() : MapaVesk::grid_to_world(b.grid.x, b.grid.y, b.grid.z);
}

std::string BotsVida::get_director_target_info(int idx) {
  if (bot_players.empty()) return "";
  int n = int(bot_players.size());
  const BotJogador& b = bot_players[((idx % n) + n) % n];
  std::string classe = b.voc;
  // The cast is needed because toupper is undefined for negative char values.
  if (!classe.empty()) classe[0] = char(std::toupper(static_cast<unsigned char>(classe[0])));
  return eng::format("%s (Lvl %d %s) em z=%d", b.node ? b.node->nome().c_str() : "", b.level,
                     classe.c_str(), b.grid.z);
}

int BotsVida::find_nearest_mob(eng::Vec3i from_grid, int max_dist) const {
  return _mob_mais_perto(from_grid, max_dist, {});
}

int BotsVida::_mob_mais_perto(eng::Vec3i from_grid, int max_dist, const std::function<bool(int)>& pular) const {
  // Starting one above the limit makes max_dist inclusive: with 16, a creature 16 tiles away still
  // qualifies. On a tie the lower index wins.
  int melhor = -1, melhor_d = max_dist + 1;
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    const Criatura& m = world_mobs[i];
    if (m.dead || m.is_npc || m.grid.z != from_grid.z || (pular && pular(int(i)))) continue;
    int d = distancia_grade(m.grid, from_grid);
    if (d < melhor_d) {
      melhor_d = d;
      melhor = int(i);
    }
  }
  return melhor;
}

// The callbacks capture this node and must not be used after it is gone. An index out of range
// yields a default record.
BichosSom BotsVida::bichos_som() {
  BichosSom b;
  b.find_nearest_mob = [this](eng::Vec3i g, int d) { return find_nearest_mob(g, d); };
  b.bicho = [this](int i) {
    BichosSom::Bicho r;
    if (i < 0 || i >= int(world_mobs.size())) return r;
    const Criatura& m = world_mobs[i];
    r.type_id = m.type_id;
    if (m.node) {
      r.visivel = m.node->visivel_na_arvore();
      r.posicao = m.node->posicao();
    }
    return r;
  };
  return b;
}

// New spawns come first, so they can act in this same tick; the simulated players then move before
// the creatures.
void BotsVida::tick(double delta, eng::Vec3i focus_grid) {
  _foco = focus_grid;
  _stream_timer += delta;
  if (_stream_timer >= REFRESH_T) {
    _stream_timer = 0.0;
    refresh_spawns_near(focus_grid);
  }
  const uint64_t t_bots = eng::ticks_usec();
  _tick_bot_players(delta);
  const uint64_t t_mobs = eng::ticks_usec();
  // The times add up over ticks and are not reset here.
  prof_us[0] += double(t_mobs - t_bots);
  _passe_criaturas(delta);
  prof_us[1] += double(eng::ticks_usec() - t_mobs);
  // The flag stops a second tick from queueing the layout again while one is waiting. Deferring
  // lets it see the positions after this tick's moves.
  if (!_rotulos_pendente && tree()) {
    _rotulos_pendente = true;
    tree()->call_deferred([this] { _arrumar_rotulos(); });
  }
}

void BotsVida::_passe_criaturas(double delta) {
  ++_quadro;
  mobs_rodados = 0;
  for (size_t i = 0; i < world_mobs.size(); ++i) {
    Criatura& m = world_mobs[i];
    // Handled before the floor test, so the dead count down and return on inactive floors as well.
    if (m.dead) {
      m.respawn_t -= delta;
      if (m.respawn_t <= 0.0) _respawn(int(i));
      continue;
    }
    // Living creatures on other floors stand still, and this time is not saved up for them.
    if (m.grid.z != mapa->active_floor) continue;
    int taxa;
    // A hidden body gets the slowest rate even when its creature is hunting.
    if (m.node && !m.node->visivel()) {
      taxa = 4;
    } else if (distancia_grade(m.grid, _foco) <= MOB_PERTO || m.estado != "calmo" || m.fuga > 0) {
      taxa = 1;
    } else {
      taxa = distancia_grade(m.grid, _foco) <= MOB_MEIO ? 2 : 4;
    }
    if (taxa > 1) {
      m.acc += delta;
      // Adding the index spreads the work: at rate 4, frame 8 runs creatures 0, 4, 8 and frame 9
      // runs 3, 7, 11. The skipped time is kept in acc, so timers and movement do not slow down.
      if ((_quadro + int64_t(i)) % taxa != 0) continue;
      double soma = m.acc;
      m.acc = 0.0;
      _tick_um_mob(int(i), soma);
    } else {
      // Includes time left over from a thinned spell, so a creature that has just come near loses
      // none.
      double soma = delta + m.acc;
      m.acc = 0.0;
      _tick_um_mob(int(i), soma);
    }
  }
}

void BotsVida::_respawn(int idx) {
  Criatura& m = world_mobs[idx];
  // A respawn quicker than the death clip still leaves the corpse that the kill earned.
  if (m.morte_pendente) {
    // Cleared before the signal, so a handler already sees this death as reported.
    m.morte_pendente = false;
    monster_died.emit(idx);
  }
  // The home tile may be taken meanwhile; stacking two actors there would be a fault.
  m.grid = _tile_livre_perto(m.home, m.node.get());
  m.hp = m.max_hp;
  m.dead = false;
  // The fight's state is wiped along with the health; otherwise a boss would come back enraged or
  // in a late phase.
  m.estado = "calmo";
  m.alvo = {};
  m.furia = false;
  m.fase_boss = 0;
  m.atk_bonus = 0;
  m.area_fase.reset();
  m.area_cd = 0.0;
  if (!m.node) return;
  m.node->set_hp(m.max_hp, m.max_hp);
  m.node->sair_da_furia();
  m.node->reviver();
  m.node->pose_neutra();
  // Places the body at once; left to _mover_corpo, it would walk over from where it died.
  m.node->set_posicao(MapaVesk::grid_to_world(m.grid.x, m.grid.y, m.grid.z));
  m.node->set_visivel(m.grid.z == mapa->active_floor);
}

void BotsVida::_tick_um_mob(int i, double delta) {
  ++mobs_rodados;
  _tick_um_mob_ia(i, delta);
  // Taken after the AI step, so the reference holds even if that step makes world_mobs grow.
  Criatura& m = world_mobs[i];
  if (m.node) _mover_corpo(m, delta);
}

// The rules change m.grid in one jump and the body catches up here at vel_corpo.
void BotsVida::_mover_corpo(Criatura& m, double delta) {
  FiguraCombate& f = *m.node;
  eng::Vec3 alvo = MapaVesk::grid_to_world(m.grid.x, m.grid.y, m.grid.z);
  eng::Vec3 p = f.posicao();
  float dist = glm::length(alvo - p);
  if (f.eh_fauna_pulante()) {
    f.set_andando(false, 0.0f);
    // A new hop waits for the landing, and gaps of 0.04 or less are ignored.
    if (!f.em_pulo() && dist > 0.04f) f.pular_para(alvo, 1.0f);
    return;
  }
  float vel = float(m.vel_corpo);
  if (dist > 0.001f) {
    f.set_andando(true, vel);
    float passo = vel * float(delta);
    // Stops on the tile instead of overshooting: at speed 3 and 0.05 s the step is 0.15, so a gap
    // of 0.1 snaps to the target. The test on dist above also protects this division.
    f.set_posicao(passo >= dist ? alvo : p + (alvo - p) / dist * passo);
    if (!m.is_npc) _passo_som(m.g_som, m.t_som, &f, m.grid);
  } else {
    f.set_posicao(alvo);
    f.set_andando(false, 0.0f);
  }
}

int64_t BotsVida::_agora_ms() const { return agora_ms ? agora_ms() : int64_t(eng::ticks_msec()); }

// Derived from the same clock, so a clock set by a test drives both units.
double BotsVida::_agora_s() const { return double(_agora_ms()) / 1000.0; }
