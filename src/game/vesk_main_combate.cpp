// The root's side of the fights: the creature, blow and target systems it creates and wires,
// and what a kill gives the hero and what a creature's blow or area attack does to it.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/canvas_layer.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/quests/motor_quests.h"
#include "src/world/classes.h"
#include "src/world/distancia_grade.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Color COR_ECO{0.7f, 0.6f, 1.0f};
constexpr eng::Color COR_ATORDOADO{1.0f, 0.9f, 0.3f};
// Distance handed to Classes::eco for a kill on another floor, where the grid distance is not
// computed.
constexpr int DIST_OUTRO_ANDAR = 99;

// Conditions a creature lays on the hero; `golpe` and `area` say which attacks carry them.
struct StatusHeroi {
  const char* nome;
  double segundos;
  int dano_tick;  // -1: twice the creature's level, at least 1
  bool golpe, area;
};
// A row matches on the name and on the kind of attack together. "poison" from an area attack finds
// no row and does nothing, and so does "stun" from a plain blow.
constexpr StatusHeroi STATUS[] = {
    {"poison", 10.0, -1, true, false},
    {"slow", 3.0, 0, true, true},
    {"burn", 6.0, 3, true, true},
    {"stun", 1.6, 0, false, true},
};

}  // namespace

// Has to run before _criar_combate, which dereferences `bots` and passes on the hero figure and
// camera view made here.
void VeskMain::_criar_bots() {
  // When the player node is not a BonecoVesk, `_heroi_fig` stays empty.
  auto* boneco = dynamic_cast<BonecoVesk*>(player_node);
  if (_cam) _vista_combate = std::make_unique<VistaCamera>(_cam);
  if (boneco) _heroi_fig = std::make_shared<BonecoFigura>(boneco, _cam);

  // Bot mode takes its seed from _semente_bot; normal play mixes process id and clock, and a
  // source that is not set counts as 0.
  bots = make_child<BotsVida>(_bot_mode ? _semente_bot()
                                        : uint64_t(pid ? pid() : 0) ^ uint64_t(agora_unix ? agora_unix() : 0));
  bots->setup(*mapa, sfx, _actors_root, [this](const DadosFigura& d) {
    return BonecoFigura::criar(_actors_root, d, _cam);
  });
  // Game time, so that sight and footstep timing follow frames, not the machine's speed.
  bots->agora_ms = [this] { return tree() ? int64_t(tree()->time() * 1000.0) : 0; };
  bots->heroi = _heroi_fig;
  // `bots` gets a plain pointer; the view stays owned by `_vista_combate`, which must outlive its
  // use there.
  bots->camera = _vista_combate.get();
  bots->heroi_grid = [this] { return player_grid; };
  bots->heroi_vivo = [this] { return heroi_vivo(); };
  bots->heroi_defender = [this](int bruto) {
    const EstadoJogador::Absorcao a = heroi_defender(bruto);
    return BotsVida::Defesa{a.dano, a.tipo};
  };
  bots->heroi_aplicar = [this](int dano, Criatura& m) { _heroi_recebe(dano, m); };
  bots->heroi_area = [this](int dano, Criatura& m, const std::string& s) { _heroi_area(dano, m, s); };
  // Quest gates stay shut for everybody until their lever is pulled.
  mapa->porta_travada = [this](eng::Vec3i t) { return quests && quests->porta_travada_por_alavanca(t); };
  bots->monster_died.connect(this, [this](int idx) { _on_monster_died(idx); });
  vizinhos.morte_bicho = [this](int idx) { return _morte_bicho(idx); };
  vizinhos.bichos = bots->bichos_som();
  vizinhos.n_bots = [this] { return int(bots->bot_players.size()); };
  vizinhos.bots_tick = [this](double delta, eng::Vec3i foco) { bots->tick(delta, foco); };
  vizinhos.bots_andar = [this](eng::Vec3i g) {
    // Visibility comes second, so that it works on the creature list as the refresh left it.
    bots->refresh_spawns_near(g);
    bots->update_visibility_for_floor(g.z);
  };
}

void VeskMain::_criar_combate() {
  fx = make_child<CombateFx>();
  CombateFx::Tremor tremer;
  // Without a camera controller the shake callback stays empty.
  if (cam_ctrl) tremer = [this](eng::Vec3 dir, float amp) { cam_ctrl->add_directional_shake(dir, amp); };
  fx->setup(sfx, std::move(tremer), _heroi_fig, _actors_root);
  bots->fx = fx;

  alvo = make_child<AlvoCombate>();
  alvo->setup(*mapa, *bots, _heroi_fig, _vista_combate.get(), _ui, _world_root,
              [this] { return player_grid; },
              [this](int xp, const std::string& nome, eng::Vec3i g) { _on_player_kill(xp, nome, g); });
  // A plain pointer again: the root keeps ownership of the player state.
  alvo->estado = estado.get();
  bots->alvo_idx = [this] { return alvo->alvo_idx; };
  bots->areas_tela = [this] { return _areas_tela(); };
  alvo->sem_caminho.connect(this, [this] { _on_sem_caminho(alvo->idx_sem_caminho); });
  alvo->sem_municao.connect(this, [this] { _on_sem_municao(); });
  bots->fala_chefe.connect(this, [this](const std::string& texto) { _on_fala_chefe(texto); });
  vizinhos.defesa_mult = [this] { return alvo->defesa_mult(); };
  _criar_corpos();
  vizinhos.tem_alvo = [this] { return alvo->tem_alvo(); };
  vizinhos.alvo_limpar = [this] { alvo->limpar(); };
  vizinhos.postura = [this] { return std::string(AlvoCombate::POSTURAS[alvo->postura]); };
  vizinhos.ciclar_postura = [this] { return alvo->ciclar_postura(); };
}

// Copies what is needed about a dead creature into a value of its own, so the receiver need not
// hold a reference into `world_mobs`. `idx` must be an index into that list.
VizinhosRaiz::MorteBicho VeskMain::_morte_bicho(int idx) const {
  const Criatura& c = bots->world_mobs.at(size_t(idx));
  VizinhosRaiz::MorteBicho m;
  m.type_id = c.type_id;
  m.tile = c.grid;
  m.nome = c.name;
  // Shape and colours keep their defaults when the creature's figure is not a BonecoFigura or has
  // no model.
  if (auto* f = dynamic_cast<const BonecoFigura*>(c.node.get()); f && f->boneco()) {
    m.shape = f->boneco()->shape;
    m.cor = f->boneco()->main_color;
    m.acento = f->boneco()->accent_color;
  }
  // The attacker is tested for null first; otherwise a creature with no attacker would count as
  // the hero's kill whenever the hero has no figure, as two empty pointers compare equal.
  m.atacante_heroi = c.last_attacker && c.last_attacker == _heroi_fig;
  m.atacante_bot = c.last_attacker ? bots->indice_do_bot(c.last_attacker.get()) : -1;
  return m;
}

void VeskMain::_on_player_kill(int xp_gain, const std::string& mob_name, eng::Vec3i mob_grid) {
  estado->ganhar_xp(std::llround(xp_gain * Classes::XP_MULT));
  const int dist = mob_grid.z == player_grid.z ? distancia_grade(mob_grid, player_grid) : DIST_OUTRO_ANDAR;
  const Classes::Eco eco = Classes::eco(estado->vocacao, dist, estado->max_hp, estado->max_mana);
  // A zero `eco.hp` skips the mana as well. Both gains stop at the maximum: with 95 of 100 hp and
  // an echo of 10 the hero ends at 100, while the floating text still reads +10.
  if (eco.hp > 0) {
    estado->hp = std::min(estado->max_hp, estado->hp + eco.hp);
    estado->mana = std::min(estado->max_mana, estado->mana + eco.mana);
    estado->mudou.emit();
    if (_heroi_fig) _heroi_fig->texto_flutuante(eng::format("ECO +%d", eco.hp), COR_ECO);
  }
  // Quests hear of the kill whether or not it gave an echo.
  if (quests) quests->registrar_morte(mob_name);
  _refresh_hud_text();
}

// Finds the row for this status and kind of attack, stores it in the player state and shows its
// effect. An unknown or empty name leaves the hero unchanged.
void VeskMain::_status_heroi(const std::string& status, int level_criatura, bool area) {
  const auto it = std::find_if(std::begin(STATUS), std::end(STATUS), [&](const StatusHeroi& s) {
    return status == s.nome && (area ? s.area : s.golpe);
  });
  if (it == std::end(STATUS)) return;
  // A negative table value means damage by level: a level 4 creature gives 8 per tick, a level 0
  // one gives 1. Burn keeps its fixed 3 and slow and stun keep 0.
  const int dano = it->dano_tick < 0 ? std::max(1, level_criatura * 2) : it->dano_tick;
  estado->aplicar_status(it->nome, it->segundos, dano);
  if (status == "poison") {
    if (fx) fx->nuvem_veneno(_heroi_fig.get());
    _toast("Voce foi envenenado!");
  } else if (status == "stun") {
    // A path already under way is dropped, so the hero does not go on along it.
    _walk_path.clear();
    if (_heroi_fig) _heroi_fig->texto_flutuante("ATORDOADO", COR_ATORDOADO);
    _toast("Voce esta atordoado!");
  }
}

// Takes one plain blow, with `dano` as it stands after the defence. A dead hero is skipped, so
// further blows cannot train the skill or call _morrer again.
void VeskMain::_heroi_recebe(int dano, Criatura& mob) {
  if (_morto) return;
  estado->treinar("shielding", 1);
  // A fully stopped blow has already trained shielding by now, but carries no status.
  if (dano <= 0) return;
  const int d = Classes::dano_recebido(estado->vocacao, dano);
  const eng::Dict on_hit = mapa->get_creature_def(mob.type_id).get_dict("on_hit");
  // The random number is drawn only for a creature with an on_hit entry, so the others do not
  // advance the shared generator. A missing chance counts as 0.0.
  if (!on_hit.empty() && bots->rng.randf() < on_hit.get_float("chance", 0.0)) {
    _status_heroi(on_hit.get_string("status"), mob.level, false);
  }
  // receber_dano's result decides the death. The status is already applied by then, and a nameless
  // creature gets a general phrase as the cause.
  if (estado->receber_dano(d)) _morrer(mob.name.empty() ? "uma criatura" : mob.name);
}

// Unlike a plain blow, an area attack applies its status without a chance roll and even when it
// does no damage.
void VeskMain::_heroi_area(int dano, Criatura& mob, const std::string& status) {
  if (_morto) return;
  estado->treinar("shielding", 1);
  _status_heroi(status, mob.level, true);
  const int d = Classes::dano_recebido(estado->vocacao, dano);
  // The order of the test matters: at zero damage receber_dano is not called.
  if (d > 0 && estado->receber_dano(d)) _morrer(mob.name.empty() ? "uma criatura" : mob.name);
}
