// Phases 103 to 105: spells, the teacher, the shortcut bar and runes; ammunition, capacity and
// overload; the world save with doors, the explored minimap and corpses.
#include <algorithm>
#include <cmath>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/scene/input_event.h"
#include "engine/ui/label.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/selftest/bot_teste.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr int RUNA = 251, ARCO = 2456, PEDRAS = 217, FLECHAS = 2544, PESADO = 2465, KIT = 2412;
constexpr int TIPO_RATO = 309, TIPO_FRACO_MAGIA = 302;
constexpr int VIDA_ALVO = 5000;
constexpr int RAIO_MONSTRO = 60;
constexpr eng::Vec3i PONTO_CACA{32141, 32149, 7};
// The three tiles lie in a row on one floor: door at y 32266, hero at 32265, corpse at 32264. The
// corpse is therefore on the far side of the hero and not in the doorway.
constexpr eng::Vec3i PORTA_SAVE{32058, 32266, 7}, DIANTE_PORTA{32058, 32265, 7}, CORPO_SAVE{32058, 32264, 7};
constexpr int PECAS_PESADAS_MAX = 1000;
constexpr double PESO_FLECHA = 0.7;

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// With a start position of 0, rfind can match at the beginning only, which makes this a prefix
// test.
bool comeca(const std::string& texto, const std::string& parte) { return texto.rfind(parte, 0) == 0; }


}  // namespace

// Folds level and spent mana into one number that can be compared: level 2 with 500 spent gives
// 200500. A level gained still counts as progress even if the spent mana drops back, as long as
// that stays below 100000.
int64_t BotTeste::_progresso_ml(const EstadoJogador& e) { return e.ml_gasto + int64_t(e.magic_level) * 100000; }

// The vocation is set in the state and on the figure separately, so both have to be changed
// together.
void BotTeste::_vocacao_teste(const std::string& voc) {
  m.estado->vocacao = voc;
  if (m.player_node) m.player_node->apply_vocation(voc);
}

// Takes the hero to the hunting spot, brings the nearest creature beside him and marks it as the
// target. It returns the creature's index, or -1 after recording a failure; callers must stop on
// -1 because nothing was marked.
int BotTeste::_alvo_de_teste(eng::Vec2i offset, const char* sem_monstro) {
  m.teleport_player(PONTO_CACA);
  const eng::Vec3i g = m.player_grid;
  const int idx = m.bots->find_nearest_mob(g, RAIO_MONSTRO);
  _ok(idx >= 0, sem_monstro);
  if (idx < 0) return -1;
  Criatura& c = m.bots->world_mobs[size_t(idx)];
  c.dead = false;
  // Plenty of HP lets the callers read a hit as a drop in HP over several blows.
  c.hp = c.max_hp = VIDA_ALVO;
  c.estado = "calmo";
  c.grid = m.mapa->find_nearest_walkable({g.x + offset.x, g.y + offset.y, g.z}, 1);
  // The grid position and the drawn figure are separate, so the figure is moved to match the tile
  // that was found.
  if (c.node && c.node->existe()) c.node->set_posicao(MapaVesk::grid_to_world(c.grid.x, c.grid.y, c.grid.z));
  m.alvo->marcar(idx);
  return idx;
}

// Gives the hero a fixed vocation, level, mana and purse, then tests learning, the shortcut bar
// and casting in that order. The bar step relies on the spells learned here, and the casting step
// on the cooldown state the bar step leaves.
void BotTeste::_fase_103() {
  const bool tem = m.estado && m.magias && m.janela_npc && m.bots && m.alvo && m.mapa;
  _ok(tem, "Magias iniciais erradas: []");
  if (!tem) return;
  EstadoJogador& e = *m.estado;
  Magias& mg = *m.magias;
  _vocacao_teste("sorcerer");
  e.level = 10;
  e.max_mana = e.mana = 400;
  e.mochila.clear();
  e.adicionar(ids_itens::OURO, 100);
  e.adicionar(ids_itens::OURO_LOJA, 900);
  _ok(mg.sabe("cura_leve") && !mg.sabe("raio_energia"), "Magias iniciais erradas: " + texto_lista(e.magias));
  _fase_103_professor();
  const int64_t ouro0 = e.ouro();
  // An empty string from aprender means success; otherwise it carries the reason for refusal,
  // which the next checks match by a fragment. The price must be exactly 120.
  _ok(mg.aprender("raio_energia").empty() && mg.sabe("raio_energia") && e.ouro() == ouro0 - 120,
      "Nao aprendeu/pagou o Raio de Energia");
  _ok(contem(mg.aprender("raio_energia"), "ja sabe"), "Aprendeu duas vezes");
  _ok(contem(mg.aprender("espinhos"), "vocacao"), "Sorcerer aprendeu magia de druid");
  // These three, with cura_leve and raio_energia, make the five spells that the bar check expects
  // as a minimum.
  for (const char* id : {"onda_choque", "lentidao", "lanca_chamas"})
    _ok(mg.aprender(id).empty(), eng::format("Nao aprendeu %s", id));
  _fase_103_barra();
  if (_falhou) return;
  _fase_103_alvo();
}

void BotTeste::_fase_103_professor() {
  JanelaNpc& j = *m.janela_npc;
  // The window is opened for one character at a time: the first must list the spells, the second
  // must decline to teach.
  j.abrir(202, "Ostrevin", nullptr);
  const eng::Dict r = j.dizer("spells");
  _ok(r.get_string("acao") == "spells" && contem(r.get_string("texto"), "Raio de Energia"),
      "Cedric nao listou as magias: " + eng::json::write(eng::Variant(r)));
  j.fechar();
  j.abrir(200, "Ozu", nullptr);
  _ok(contem(_dizer("spells"), "Nao ensino"), "Borin nao deveria ensinar");
  j.fechar();
}

void BotTeste::_fase_103_barra() {
  EstadoJogador& e = *m.estado;
  Magias& mg = *m.magias;
  // The class's own list first, then the rest of the spell book, as far as the hero knows them.
  std::vector<std::string> esperado;
  // An own copy, because the spell book's order is appended to it. Spells found in both lists are
  // dropped later by keeping the first occurrence.
  std::vector<std::string> ordem = Classes::dados(e.vocacao).magias;
  ordem.insert(ordem.end(), mg.ordem.begin(), mg.ordem.end());
  for (const std::string& id : ordem)
    if (mg.sabe(id) && std::find(esperado.begin(), esperado.end(), id) == esperado.end()) esperado.push_back(id);
  const std::vector<Atalho> lista = mg.atalhos();
  std::vector<std::string> ids;
  for (const Atalho& a : lista)
    if (a.tipo == Atalho::Tipo::magia) ids.push_back(a.id);
  _ok(lista.size() >= 5 && ids == esperado, "Barra de atalhos errada: " + Magias::texto_atalhos(lista));
  const auto cura = std::find(ids.begin(), ids.end(), "cura_leve");
  if (cura == ids.end()) return;
  // The position among the spells gives the key: index 0 is Num1, index 2 is Num3. The early
  // return above keeps a missing spell from producing a meaningless key.
  const eng::Key tecla = eng::Key(int(eng::Key::Num1) + int(cura - ids.begin()));
  // Must come before the successful cast: afterwards the spell is recharging, and the refusal
  // would be about waiting instead of mana.
  _fase_103_sem_mana(tecla);
  e.hp = 40;
  const int mana0 = e.mana;
  m._unhandled_input(eng::InputEvent::key(tecla, true));
  _ok(e.hp > 40 && e.mana == mana0 - 20, eng::format("Tecla 1 nao lancou Cura Leve (hp %d mana %d)", e.hp, e.mana));
  // raio_energia has not been cast yet, so its refusal can come from the shared cooldown alone,
  // while cura_leve has just been used.
  _ok(comeca(mg.lancar("cura_leve"), "Aguarde"), "Sem recarga depois de lancar");
  _ok(comeca(mg.lancar("raio_energia"), "Aguarde"), "Sem recarga global");
  m.alvo->limpar();
  // Clears the shared cooldown, which would otherwise hide the complaint about the missing target.
  // It also leaves raio_energia ready for the first cast of the target step.
  mg._gcd = 0.0;
  _ok(contem(mg.lancar("raio_energia"), "alvo"), "Raio sem alvo deveria pedir alvo");
}

void BotTeste::_fase_103_sem_mana(eng::Key tecla) {
  EstadoJogador& e = *m.estado;
  const int mana0 = e.mana, lancadas0 = m.magias->lancadas;
  e.hp = 40;
  // One point short of the cost; for the 20 mana that the caller expects to be spent, that is 19.
  e.mana = int(m.magias->defs.get_dict("cura_leve").get_int("mana", 0)) - 1;
  const int pouca = e.mana;
  // Emptied first so that an older message cannot pass for this refusal. Without the label the
  // text stays empty and the check fails.
  if (m._lbl_toast) m._lbl_toast->set_text("");
  m._unhandled_input(eng::InputEvent::key(tecla, true));
  const std::string aviso = m._lbl_toast ? m._lbl_toast->text() : "";
  _ok(aviso == "Mana insuficiente." && e.hp == 40 && e.mana == pouca && m.magias->lancadas == lancadas0,
      eng::format("Cura Leve lancou sem mana (hp %d mana %d aviso '%s')", e.hp, e.mana, aviso.c_str()));
  // The mana goes back for the real cast that follows; HP stays at 40, the value the caller sets
  // as well.
  e.mana = mana0;
}

void BotTeste::_fase_103_alvo() {
  EstadoJogador& e = *m.estado;
  Magias& mg = *m.magias;
  _a_mob = _alvo_de_teste({1, 0}, "Sem monstro para as magias");
  if (_a_mob < 0) return;
  Criatura& c = *_mob_em_teste();
  _a_tipo_orig = c.type_id;
  _a_nome_orig = c.name;
  // The creature poses as a known type for the checks; its own type and name are kept and put back
  // at the end of the phase.
  c.type_id = TIPO_RATO;
  c.name = "Rat";
  // Reads HP right before and after a single action, so the loss belongs to that action and not to
  // earlier hits.
  const auto hp_caiu = [&c](auto acao) {
    const int hp = c.hp;
    const std::string r = acao();
    return std::pair{r, c.hp < hp};
  };

  const int64_t ml0 = _progresso_ml(e);
  const auto [raio, raio_bateu] = hp_caiu([&] { return mg.lancar("raio_energia"); });
  _ok(raio.empty(), "Raio de Energia falhou: " + raio);
  _ok(raio_bateu, "Raio nao tirou vida");
  _ok(_progresso_ml(e) > ml0, "Mana gasta nao treinou o magic level");
  // A spell not yet cast needs just the shared cooldown cleared by hand, since no time passes
  // between these casts.
  mg._gcd = 0.0;
  const auto [onda, onda_bateu] = hp_caiu([&] { return mg.lancar("onda_choque"); });
  _ok(onda.empty() && onda_bateu, "Onda de Choque nao pegou o bicho do lado");
  mg._gcd = 0.0;
  _ok(mg.lancar("lentidao").empty() && c.lento_t > 0.0, "Lentidao nao deixou o bicho lento");

  // The same two runes serve both cases: refused at magic level 0, accepted at 3. One rune left at
  // the end thus also shows that the refusal used none up.
  e.magic_level = 0;
  e.adicionar(RUNA, 2);
  mg._gcd = 0.0;
  _ok(contem(mg.usar_runa(RUNA), "magic level"), "Runa sem ML deveria recusar");
  e.magic_level = 3;
  const auto [runa, runa_bateu] = hp_caiu([&] {
    m.usar_item(RUNA);
    return std::string();
  });
  _ok(runa_bateu && e.contar(RUNA) == 1, "Runa Relampago nao bateu/nao gastou");
  const auto lista = mg.atalhos();
  _ok(std::any_of(lista.begin(), lista.end(), [](const Atalho& a) { return a.item == RUNA; }),
      "Runa nao apareceu na barra");

  c.type_id = TIPO_FRACO_MAGIA;
  c.hp = VIDA_ALVO;
  mg._gcd = 0.0;
  // raio_energia was already cast above, so its own cooldown has to go as well as the shared one;
  // otherwise the cast would be refused and the weakness counter would not move.
  mg._cd.erase("raio_energia");
  const int fraquezas = m.bots->stats_area["fraquezas"];
  mg.lancar("raio_energia");
  _ok(m.bots->stats_area["fraquezas"] == fraquezas + 1, "Magia nao usou a fraqueza a magic");

  m.salvar();
  // A fresh state loaded from the file shows what was really written, which the hero in memory
  // could not.
  EstadoJogador lido;
  lido.carregar(m._save_path);
  const auto sabe = [&lido](const char* id) { return std::find(lido.magias.begin(), lido.magias.end(), id) != lido.magias.end(); };
  _ok(sabe("raio_energia") && sabe("onda_choque"), "Magias nao foram salvas: " + texto_lista(lido.magias));

  c.type_id = _a_tipo_orig;
  c.name = _a_nome_orig;
  c.lento_t = 0.0;
  m.alvo->limpar();
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_22 magias_runas_ok lancadas=%d ml=%d magias=%s", mg.lancadas, e.magic_level,
                              texto_lista(e.magias).c_str()));
  _seguir(104);
}

// Tests the ammunition rules without a fight, then shots at a target, then weight. Later parts
// build on what earlier ones leave, so a failure stops the phase between them.
void BotTeste::_fase_104() {
  const bool tem = m.estado && m.bots && m.alvo && m.mapa && m.corpos && m.fx;
  _ok(tem, "Arco deveria pedir flecha");
  if (!tem) return;
  EstadoJogador& e = *m.estado;
  _vocacao_teste("paladin");
  e.level = 1;
  e.mochila.clear();
  // Empty slots and an empty backpack make the later counts and weights depend on the items added
  // here.
  for (std::string_view s : EstadoJogador::SLOTS) e.equip[std::string(s)] = 0;
  e.municao_n = 0;
  e.adicionar(ARCO, 1);
  e.equipar(ARCO);
  _ok(e.municao_exigida() == "flecha", "Arco deveria pedir flecha");
  _ok(!e.gastar_municao(), "Atirou sem flecha");
  e.adicionar(PEDRAS, 5);
  e.equipar(PEDRAS);
  _ok(!e.gastar_municao(), "Arco atirou pedra");
  e.adicionar(FLECHAS, 12);
  e.equipar(FLECHAS);
  // Equipping moves the whole stack of 12 out of the backpack into the ammo slot. The five stones
  // must be in the backpack, whether they were never equipped or were pushed out by the arrows.
  _ok(e.equip["ammo"] == FLECHAS && e.municao_n == 12 && e.contar(FLECHAS) == 0 && e.contar(PEDRAS) == 5,
      eng::format("Equipar flechas errado (n %d, pedras %d)", e.municao_n, int(e.contar(PEDRAS))));
  const double peso0 = e.peso_total();
  _ok(e.gastar_municao() && e.municao_n == 11, "Nao gastou 1 flecha");
  // Going from 12 arrows to 11 must take off 0.7; the tolerance absorbs floating point rounding.
  _ok(std::abs(peso0 - e.peso_total() - PESO_FLECHA) <= 0.01,
      eng::format("Peso nao caiu com a flecha (%.2f -> %.2f)", peso0, e.peso_total()));
  if (_falhou) return;
  _fase_104_tiros();
  if (_falhou) return;
  _fase_104_carga();
}

// Expects the 11 arrows left by the caller, so the first shot must leave 10. If no creature is
// found, the recorded failure makes the caller stop.
void BotTeste::_fase_104_tiros() {
  EstadoJogador& e = *m.estado;
  const int idx = _alvo_de_teste({2, 0}, "Sem monstro para as flechas");
  if (idx < 0) return;
  const Criatura& c = m.bots->world_mobs[size_t(idx)];
  const auto atirar = [this] {
    // With the attack cooldown at zero, one short step is enough to fire.
    m.alvo->_atk_cd = 0.0;
    m.alvo->passo(0.1);
  };
  atirar();
  _ok(e.municao_n == 10, eng::format("Tiro do alvo nao gastou flecha (%d)", e.municao_n));
  // Skips ahead to the last arrow, whose use must clear the ammo slot along with the count.
  e.municao_n = 1;
  atirar();
  _ok(e.municao_n == 0 && e.equip["ammo"] == 0, "Ultima flecha nao esvaziou o espaco");
  const int hp = c.hp;
  const int projeteis = m.fx->projeteis_lancados;
  atirar();
  // A miss also leaves the HP whole, so no arrow may have flown either.
  _ok(c.hp == hp && m.fx->projeteis_lancados == projeteis, "Atirou sem flecha no combate");
  m.alvo->limpar();
}

void BotTeste::_fase_104_carga() {
  EstadoJogador& e = *m.estado;
  _ok(!e.sobrecarregado(), eng::format("Ja comecou sobrecarregado (%.1f/%d)", e.peso_total(), e.capacidade()));
  const float vel0 = m._vel_heroi();
  // The limit ends the loop even if the backpack stops taking items before the hero is overloaded.
  for (int i = 0; i < PECAS_PESADAS_MAX && !e.sobrecarregado(); ++i) e.adicionar(PESADO, 1);
  _ok(m._vel_heroi() < 0.7f * vel0, "Sobrecarregado nao ficou lento");
  CorposLoot& cl = *m.corpos;
  const int id = cl.criar(TIPO_RATO, m.player_grid, "Rat", "rodent", {0.5f, 0.5f, 0.5f});
  // The loot is replaced with exactly 10 gold, so index 0 and the amount are known.
  if (Corpo* corpo = cl.corpo(id)) corpo->itens = {{ids_itens::OURO, 10}};
  // The refused attempt must leave the corpse untouched, because the same 10 coins are taken once
  // the weight is gone. The gold count of 0 relies on the backpack having been emptied at the
  // start of the phase.
  _ok(cl.pegar(id, 0) == 0 && e.contar(ids_itens::OURO) == 0, "Pegou loot sobrecarregado");
  e.remover(PESADO, int(e.contar(PESADO)));
  _ok(!e.sobrecarregado() && cl.pegar(id, 0) == 10, "Nao pegou o loot depois de aliviar");
  e.adicionar(FLECHAS, 30);
  e.equipar(FLECHAS);
  m.salvar();
  EstadoJogador lido;
  lido.carregar(m._save_path);
  // Count and slot are both compared; the shots emptied the slot, so the 30 can come just from
  // this stack.
  _ok(lido.municao_n == 30 && lido.equip["ammo"] == FLECHAS, eng::format("Municao nao foi salva (%d)", lido.municao_n));
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_23 municao_capacidade_ok flechas=%d peso=%.1f/%d oz", e.municao_n,
                              e.peso_total(), e.capacidade()));
  _seguir(105);
}

// Saves a world with an open door, explored tiles and a corpse, undoes all three, and loads it
// back. Without the undoing, a load that did nothing would pass.
void BotTeste::_fase_105() {
  const bool tem = m.mapa && m.minimapa && m.corpos && m.estado;
  _ok(tem, "Porta do teste de save nao abriu");
  if (!tem) return;
  MapaVesk& mapa = *m.mapa;
  Minimapa& mm = *m.minimapa;
  CorposLoot& cl = *m.corpos;
  const eng::Vec3i d = PORTA_SAVE;
  m.teleport_player(DIANTE_PORTA);
  // Using a door switches it, so an open one is closed first; the next use must then report that
  // it opened.
  if (!mapa.porta_fechada(d.x, d.y, d.z)) m.usar_porta(d);
  _ok(m.usar_porta(d) == "abriu", "Porta do teste de save nao abriu");
  mm._revelar(m.player_grid);
  const int explorados = mm.tiles_explorados(7);
  _ok(explorados > 30, eng::format("Minimapa sem explorado para salvar (%d)", explorados));
  const int id = cl.criar(TIPO_RATO, CORPO_SAVE, "Rat", "rodent", {0.5f, 0.4f, 0.3f});
  if (Corpo* corpo = cl.corpo(id)) corpo->itens = {{ids_itens::OURO, 9}};
  const size_t n_corpos = cl.para_lista().size();
  _ok(m.salvar_mundo(), "salvar_mundo falhou");
  m.usar_porta(d);
  _ok(mapa.porta_fechada(d.x, d.y, d.z), "Porta nao fechou antes de carregar");
  mm._explorado.clear();
  std::vector<int> ids;
  // The keys are gathered first because removing corpses while walking the same container could
  // invalidate the iterator.
  for (const auto& [k, corpo] : cl._corpos) ids.push_back(k);
  for (int k : ids) cl._remover(k);
  _ok(m.carregar_mundo(), "carregar_mundo falhou");
  _ok(!mapa.porta_fechada(d.x, d.y, d.z) && mapa.is_walkable(d.x, d.y, d.z), "Porta aberta nao voltou do save");
  _ok(mm.tiles_explorados(7) == explorados,
      eng::format("Minimapa nao voltou (%d de %d)", mm.tiles_explorados(7), explorados));
  // Looks the corpse up by tile and its 9 coins, without relying on its id surviving the load.
  // Comparing the total as well catches lost or doubled corpses.
  const bool voltou = std::any_of(cl._corpos.begin(), cl._corpos.end(), [](const auto& kv) {
    return kv.second.grid == CORPO_SAVE && !kv.second.itens.empty() && kv.second.itens[0].n == 9;
  });
  _ok(voltou && cl.para_lista().size() == n_corpos, "Corpo com loot nao voltou do save");
  // The door came back open, so this use closes it again.
  m.usar_porta(d);

  EstadoJogador& e = *m.estado;
  e.kit_dado = {{KIT, 1}};
  m.salvar();
  EstadoJogador lido;
  lido.carregar(m._save_path);
  // Compared before the hero is sent to the temple, while his tile is still the one that was
  // saved.
  _ok(lido.pos == m.player_grid, "Posicao do heroi nao foi salva (" + texto_tile(lido.pos) + ")");
  _ok(lido.kit_dado.contains(KIT) && lido.kit_dado.at(KIT) == 1, "Pecas do F4 nao foram salvas");
  e.kit_dado.clear();
  m.teleport_player(TEMPLO);
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_24 mundo_salvo_ok explorados=%d portas_mudadas=%d corpos=%d", explorados,
                              int(mapa.portas_mudadas.size()), int(n_corpos)));
  _seguir(106);
}
