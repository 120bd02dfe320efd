// Phases 120 to 123: the auto-hunt's ignore rule and the corpse silhouettes, then the idle
// auto-hunt kills, loots, heals and spends full mana by itself; phase 125 is the pace run.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node3d.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/game/vesk_main.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr eng::Vec3i PONTO_CACA{32141, 32149, 7};
constexpr int RAIO_FRACOS = 24, RAIO_IGNORAR = 4;
constexpr double IGNORAR_S = 20.0;
constexpr std::array<const char*, 8> FORMAS{"antlered", "quadruped", "rodent", "spider",
                                             "insect",   "serpent",   "humanoid", "horned"};
// Minimum number of pieces for four of the eight shapes; the other four are checked for a
// silhouette but not for a piece count.
constexpr std::array<std::pair<const char*, int>, 4> PECAS_MIN{
    {{"antlered", 14}, {"spider", 16}, {"rodent", 9}, {"humanoid", 6}}};
constexpr eng::Color COR_TESTE{0.6f, 0.4f, 0.25f};
constexpr float MURCHA_MAX = 0.9f;
constexpr int OURO_CORPO = 7;
// Fractions of the maximum HP. VIDA_MIN is the floor held while the hero hunts and loots, and
// VIDA_CURA is the lower level set on purpose to make the hunt heal.
constexpr double VIDA_MIN = 0.6, VIDA_CURA = 0.45;
constexpr double ESPERA_MORTE_S = 22.0, ESPERA_LOOT_S = 20.0, ESPERA_CURA_S = 6.0;
// The auto-spell runs every frame its cooldown allows; a second is many of its turns.
constexpr double ESPERA_MAGIA_S = 1.0;

// Gives null for a null parent, a missing child or a child that is not a Node3D, so calls can be
// nested without a test between them.
eng::Node3D* filho_3d(eng::Node* no, const char* nome) {
  return no ? dynamic_cast<eng::Node3D*>(no->find_child(nome, false)) : nullptr;
}

int contagem(const std::map<std::string, int>& c, const std::string& k) {
  const auto it = c.find(k);
  return it == c.end() ? 0 : it->second;
}


}  // namespace

// Prepares the hunt that phases 121 to 123 watch. Nearby monsters are left with 1 HP so that a
// kill comes quickly, and the baselines for corpses and loot are recorded before the hunt is
// switched on, so that later phases can tell its results from older ones.
void BotTeste::_fase_120() {
  const bool tem = m.bots && m.estado && m.corpos && m.mapa;
  _ok(tem, "Sem bicho perto do ponto de caca");
  if (!tem) return;
  // F3 is a toggle. Switching a running hunt off here makes the later press turn it on, and keeps
  // it idle during the setup.
  if (m.auto_hunt) _tecla_jogador(eng::Key::F3);
  m.teleport_player(PONTO_CACA);
  // Simulated players hunting there would take the weakened monsters before the hero's hunt.
  _estacionar_jogadores();
  // Read after the teleport, so the distances below are measured from the tile the hero really
  // stands on.
  const eng::Vec3i g = m.player_grid;
  EstadoJogador& e = *m.estado;
  e.hp = e.max_hp;
  e.mana = e.max_mana;
  e.status.clear();
  int fracos = 0;
  for (Criatura& c : m.bots->world_mobs) {
    if (c.dead || c.is_npc || c.grid.z != g.z || distancia_grade(c.grid, g) > RAIO_FRACOS) continue;
    // The figure and the creature each hold their own HP, so both are set to 1; the figure may be
    // absent.
    if (c.node && c.node->existe()) c.node->set_hp(1, c.max_hp);
    c.hp = 1;
    ++fracos;
  }
  _ok(fracos > 0, "Sem bicho perto do ponto de caca");
  // Highest corpse id so far, or 0 with no corpses. Phase 121 looks only at ids above it, so an
  // older corpse cannot pass for a fresh kill.
  _h_corpo_max = m.corpos->_corpos.empty() ? 0 : m.corpos->_corpos.rbegin()->first;
  _h_lootes = contagem(m.auto_stats, "lootes");
  _tecla_jogador(eng::Key::F3);
  _ok(m.auto_hunt, "Auto-Hunt nao ligou");
  _fase_120_ignorar(g);
  _fase_120_silhuetas(g);
  _h_corpo = -1;
  _seguir(121);
}

// Tests the ignore list by writing player_grid directly, without a teleport, and restores it at
// the end. With a monster at x=32143, the hero is put at x=32148, where the ignored monster must
// not be chosen, and then at x=32144, where standing next to it must take it off the list.
void BotTeste::_fase_120_ignorar(eng::Vec3i g) {
  int z = -1;
  eng::Vec3i t{};
  // Stops at the first living monster on this floor within 4 tiles. Its index in world_mobs is
  // also its key in the ignore map.
  for (size_t i = 0; i < m.bots->world_mobs.size() && z < 0; ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    if (c.dead || c.is_npc || c.grid.z != g.z || distancia_grade(c.grid, g) > RAIO_IGNORAR) continue;
    z = int(i);
    t = c.grid;
  }
  // With no monster this close there is nothing to test, so the method leaves without a failure
  // and without its log line.
  if (z < 0) return;
  m._auto_mob_ignorar[z] = IGNORAR_S;
  m.player_grid = {t.x + 5, t.y, t.z};
  _ok(m._alvo_na_zona() != z, "Auto-Hunt marcou bicho ignorado ao longe");
  m.player_grid = {t.x + 1, t.y, t.z};
  // The target is chosen first because that call is what must drop the entry from the ignore list.
  // The chosen target may be another monster, so only -1 counts as a failure.
  const int alvo = m._alvo_na_zona();
  _ok(alvo != -1 && !m._auto_mob_ignorar.contains(z),
      eng::format("Auto-Hunt continuou ignorando bicho encostado no heroi (alvo %d)", alvo));
  m.player_grid = g;
  // Clears the entry in case the call above left it, so the real hunt does not start with a
  // monster ignored for 20 s.
  m._auto_mob_ignorar.erase(z);
  if (!_falhou) eng::print_line("BOT_STEP_M13_FINAL auto_hunt_ignora_longe=ok volta_ao_encostar=ok");
}

// Makes one corpse per shape, checks that its silhouette carries that shape, counts the pieces,
// ages it past the fresh stage, checks that it has shrunk, and removes it before the next.
void BotTeste::_fase_120_silhuetas(eng::Vec3i g) {
  CorposLoot& cl = *m.corpos;
  std::map<std::string, int> pecas;
  for (const char* forma : FORMAS) {
    const int id = cl.criar(0, g, "Teste", forma, COR_TESTE);
    Corpo* corpo = cl.corpo(id);
    eng::Node3D* sil = filho_3d(corpo ? corpo->no : nullptr, "Silhueta");
    _ok(sil && sil->get_meta("shape").to_string() == forma, eng::format("Corpo %s sem silhueta", forma));
    if (eng::Node3D* lado = filho_3d(sil, "Lado")) pecas[forma] = int(lado->children().size());
    if (!corpo) continue;
    // Puts the age one second past the fresh limit; a step of zero seconds then updates the corpse
    // without adding time.
    corpo->t = CorposLoot::T_FRESCO + 1.0;
    cl._process(0.0);
    // Looked up again instead of reusing sil, so the check reads whatever node holds that name
    // after the update.
    const eng::Node3D* podre = filho_3d(corpo->no, "Silhueta");
    _ok(podre && podre->scale().y < MURCHA_MAX, eng::format("Corpo %s apodrecendo sem silhueta murcha", forma));
    // Removed at once so that the test corpses are gone before phase 121 searches for the hunt's
    // first kill.
    cl._remover(id);
  }
  // A shape that had no "Lado" node is missing from the map, counts as 0 and so fails its minimum.
  const bool bastam = std::all_of(PECAS_MIN.begin(), PECAS_MIN.end(),
                                  [&pecas](const auto& p) { return contagem(pecas, p.first) >= p.second; });
  _ok(bastam, "Silhuetas com poucas pecas: " + texto_contagens(pecas));
  if (!_falhou)
    eng::print_line("BOT_STEP_M10_9 corpo_com_forma_ok pecas=" + texto_contagens(pecas) + " mapa_ok=true");
}

// Raises HP to 60% of the maximum and leaves a higher value alone: with a maximum of 151 the floor
// is 90. Phases 121 and 122 call it on each run so the hero lasts through the fight; phase 123
// does not, because it needs HP at 45%.
void BotTeste::_manter_vida_minima() {
  EstadoJogador& e = *m.estado;
  e.hp = std::max(e.hp, int(e.max_hp * VIDA_MIN));
}

// Polls until the hunt produces a corpse of the hero's own, and fails after 22 s without one.
void BotTeste::_fase_121() {
  if (!m.estado || !m.corpos || !m.alvo) return;
  _manter_vida_minima();
  CorposLoot& cl = *m.corpos;
  // upper_bound skips every id up to the recorded one, and the heroi flag passes over corpses that
  // are not the hero's kill.
  const auto novo = std::find_if(cl._corpos.upper_bound(_h_corpo_max), cl._corpos.end(),
                                 [](const auto& kv) { return kv.second.heroi; });
  if (novo == cl._corpos.end()) {
    _ok(_timer < ESPERA_MORTE_S, "Auto-Hunt nao matou nada em 22 s");
    return;
  }
  _h_corpo = novo->first;
  Corpo& corpo = novo->second;
  // Replaces the random contents with exactly 7 gold, so phase 122 knows how much the hero must
  // gain.
  corpo.itens = {{ids_itens::OURO, OURO_CORPO}};
  m.alvo->limpar();
  const eng::Node3D* lado = filho_3d(filho_3d(corpo.no, "Silhueta"), "Lado");
  _ok(lado && lado->children().size() >= 3,
      eng::format("Corpo do bicho morto sem a malha nova (shape %s)", corpo.shape.c_str()));
  // Gold before the looting. Phase 122 expects at least this plus 7, for example 107 when this is
  // 100.
  _h_ouro = int(m.estado->ouro());
  if (!_falhou)
    eng::print_line(eng::format("BOT_STEP_M10_2a matou %s shape=%s em %.1fs", corpo.nome.c_str(), corpo.shape.c_str(),
                                _timer));
  _seguir(122);
}

// The loot counts as taken when the corpse is gone or empty and the gold has risen by at least 7.
// Both are required, since a corpse could vanish without paying out; more than 7 is accepted
// because the hunt may collect other gold meanwhile.
void BotTeste::_fase_122() {
  if (!m.estado || !m.corpos) return;
  _manter_vida_minima();
  EstadoJogador& e = *m.estado;
  const Corpo* corpo = m.corpos->corpo(_h_corpo);
  const int ouro = int(e.ouro());
  if ((!corpo || corpo->itens.empty()) && ouro >= _h_ouro + OURO_CORPO) {
    const int lootes = contagem(m.auto_stats, "lootes");
    // The hunt's own counter must have passed the value stored in phase 120, which shows that the
    // gold came through the hunt.
    _ok(lootes > _h_lootes, "Loot entrou sem passar pelo Auto-Hunt");
    if (!_falhou)
      eng::print_line(eng::format("BOT_STEP_M10_2b loot_ok ouro %d -> %d em %.1fs lootes=%d", _h_ouro, ouro, _timer, lootes));
    // The baselines for phase 123 are taken before HP is lowered, so a heal that follows at once
    // is still counted.
    _h_curas = contagem(m.auto_stats, "curas");
    _h_level = e.level;
    _h_ml = _progresso_ml(e);
    e.mana = e.max_mana;
    e.hp = int(e.max_hp * VIDA_CURA);
    _seguir(123);
    return;
  }
  // Until the 20 s are over the phase just tries again; the text below is built once the wait has
  // failed.
  if (_timer < ESPERA_LOOT_S) return;
  std::string itens = "sumiu", dg;
  if (corpo) {
    itens = "[";
    // The string starts as "[", so a size above 1 means an item is already written and a comma is
    // needed.
    for (const ItemLoot& it : corpo->itens) itens += eng::format("%s{ \"id\": %d, \"n\": %d }", itens.size() > 1 ? ", " : "", it.id, it.n);
    itens += "]";
    std::string ign;
    for (int i : m._auto_ignorar) ign += (ign.empty() ? "" : ", ") + std::to_string(i);
    dg = eng::format(" corpo_em=%s heroi_em=%s walk=%d auto_corpo=%d ignorar=[%s] alvo=%s hp=%d/%d zona=%s peso=%.0f/%d "
                     "pend_corpo=%d",
                     texto_tile(corpo->grid).c_str(), texto_tile(m.player_grid).c_str(), int(m._walk_path.size()),
                     m._auto_corpo, ign.c_str(), _dg_alvo().c_str(), e.hp, e.max_hp, texto_tile(e.idle_zona).c_str(),
                     e.peso_total(), e.capacidade(), m._pending_corpo);
  }
  _ok(false, eng::format("Auto-Hunt nao pegou o loot (ouro %d, corpo %s)%s", ouro, itens.c_str(), dg.c_str()));
}

// Runs in two stages told apart by _h_usos0. While it is negative the phase waits for a heal; then
// it stores the number of spells used so far and waits for the hunt to spend a full mana bar.
void BotTeste::_fase_123() {
  if (!m.estado || !m.magias) return;
  EstadoJogador& e = *m.estado;
  const std::string stats = texto_contagens(m.auto_stats);
  if (contagem(m.auto_stats, "curas") <= _h_curas) {
    // A kill of the hunt that levels the hero up refills the HP the heal waits for.
    if (e.level > _h_level) {
      // Storing the new level means that only a later level-up, one in the same frame as the heal,
      // can excuse full mana in the check below.
      _h_level = e.level;
      e.hp = int(e.max_hp * VIDA_CURA);
    }
    _ok(_timer < ESPERA_CURA_S, eng::format("Auto-Hunt nao curou com HP baixo (hp %d/%d mana %d stats %s)", e.hp,
                                            e.max_hp, e.mana, stats.c_str()));
    return;
  }
  if (_h_usos0 < 0) {
    // A level-up in the frame of the heal refills the mana too; the spent mana then still shows in
    // the magic-level progress.
    const bool subiu = e.level > _h_level;
    _ok(_progresso_ml(e) > _h_ml && (e.mana < e.max_mana || subiu), "Cura nao gastou mana");
    // Full mana and no cooldowns: the hunt's own frame must spend it.
    _h_ml = _progresso_ml(e);
    _h_usos0 = contagem(m.auto_stats, "treinos") + contagem(m.auto_stats, "ataques");
    e.mana = e.max_mana;
    e.hp = e.max_hp;
    m.magias->_gcd = 0.0;
    m.magias->_cd.clear();
    m._auto_magia_cd = 0.0;
    // The second stage has its own limit of 1 s, so the time spent waiting for the heal must not
    // count.
    _timer = 0.0;
    return;
  }
  // Training and attack spells are added together, because either is a valid way to spend the
  // mana.
  const int usos = contagem(m.auto_stats, "treinos") + contagem(m.auto_stats, "ataques");
  if (!(usos > _h_usos0 && _progresso_ml(e) > _h_ml)) {
    _ok(_timer < ESPERA_MAGIA_S, "Mana cheia nao foi usada (stats " + texto_contagens(m.auto_stats) + ")");
    return;
  }
  // Back to the negative mark, so another run of this phase would start with the heal stage.
  _h_usos0 = -1;
  _tecla_jogador(eng::Key::F3);
  _ok(!m.auto_hunt, "Auto-Hunt nao desligou");
  if (_falhou) return;
  _soltar_jogadores();
  eng::print_line(eng::format("BOT_STEP_M10_2 auto_hunt_completo_ok stats=%s ouro=%d ml=%d ml_gasto=%d",
                              texto_contagens(m.auto_stats).c_str(), int(e.ouro()), e.magic_level, int(e.ml_gasto)));
  _seguir(130);
}

// Longest stretch without an event between 0 and fim, counting the time before the first and after
// the last. Events at 10, 40 and 45 with fim 100 give 10, 30, 5 and 55, so the result is 55. With
// no events it is the whole of fim. The vector comes by value, so sorting leaves the caller's list
// as it was.
double BotTeste::maior_intervalo(std::vector<double> eventos, double fim) {
  std::sort(eventos.begin(), eventos.end());
  if (eventos.empty()) return fim;
  double maior = std::max(eventos.front(), fim - eventos.back());
  for (size_t i = 1; i < eventos.size(); ++i) maior = std::max(maior, eventos[i] - eventos[i - 1]);
  return maior;
}

// Keeps its own clock in _r_t and sets the shared timer to zero on each run, so that timer does
// not build up during a long measurement. The first run with the state ready takes the starting
// snapshot.
void BotTeste::_fase_125() {
  _timer = 0.0;
  if (!m.estado || !m.corpos) return;
  EstadoJogador& e = *m.estado;
  if (!_r_ini) _fase_125_comecar();
  _r_t += _delta;
  // Whole minutes, rounded down: 125 s gives 2. The comparison with _r_min prints each minute
  // once.
  const int minuto = int(_r_t / 60.0);
  if (minuto > _r_min) {
    _r_min = minuto;
    eng::print_line(eng::format("RITMO min=%d xp=%d ouro=%d lvl=%d ml=%d kills=%d drops=%d stats=%s", minuto,
                                int(e.xp - _r_ini->xp), int(e.ouro() - _r_ini->ouro), e.level, e.magic_level,
                                m.corpos->mortes_heroi - _r_ini->kills, _r_drops, texto_contagens(m.auto_stats).c_str()));
  }
  if (_r_t < _ritmo_s) return;
  const double maior = maior_intervalo(_r_eventos, _r_t);
  // The tiny lower bound avoids a division by zero when the run has no length.
  const double mins = std::max(_r_t / 60.0, 1e-9);
  eng::print_line(eng::format(
      "RITMO_FIM %.0fs xp/min=%.1f ouro/min=%.1f drops/min=%.1f kills/min=%.1f maior_intervalo_sem_retorno=%.0fs "
      "lvl %d->%d ml %d->%d gp_final=%d mortes=%d itens=%s",
      _r_t, double(e.xp - _r_ini->xp) / mins, double(e.ouro() - _r_ini->ouro) / mins, _r_drops / mins,
      (m.corpos->mortes_heroi - _r_ini->kills) / mins, maior, _r_ini->lvl, e.level, _r_ini->ml, e.magic_level,
      int(e.ouro()), e.mortes - _r_ini->mortes, texto_contagens(_r_itens).c_str()));
  _encerrar();
}

// Takes the snapshot that the report subtracts, then starts listening. Pickups and level-ups both
// count as events for the longest interval, but only pickups count as drops.
void BotTeste::_fase_125_comecar() {
  EstadoJogador& e = *m.estado;
  m.teleport_player(PONTO_CACA);
  if (!m.auto_hunt) _tecla_jogador(eng::Key::F3);
  _r_ini = InicioRitmo{e.xp, e.ouro(), e.level, e.magic_level, e.mortes, m.corpos->mortes_heroi};
  m.corpos->pegou.connect(this, [this](int item, int qtd) {
    _r_eventos.push_back(_r_t);
    ++_r_drops;
    // Sums the amounts by item name, while _r_drops counts pickups: taking 7 coins at once adds 7
    // here and 1 there.
    _r_itens[m.estado->nome_item(item)] += qtd;
  });
  e.subiu_level.connect(this, [this](int) { _r_eventos.push_back(_r_t); });
}
