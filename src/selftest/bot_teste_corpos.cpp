// Phases 43 to 47: poison, experience, training, death, respawn and the hero save; then a kill
// leaves a corpse that is looted, turns to bones and goes away.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/game/vesk_main.h"
#include "src/hud/hud_jogador.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr double ESPERA_VENENO_S = 2.6;
constexpr int XP_LEVEL_2 = 100;
constexpr int TREINO_CLUB = 5000;
constexpr int VIDA_TESTE_MORTE = 150;
constexpr int XP_GANHO = 500;
constexpr int DANO_LETAL = 99999;
constexpr int RAIO_TEMPLO = 8;
constexpr int DANO_MATAR = 999999;
constexpr double ESPERA_CORPO_S = 0.6;
constexpr double ESPERA_IDADE_S = 0.2;
constexpr int OURO_LOOT = 7;
// A heavy piece of loot, more of which lies on the corpse than the hero can carry.
constexpr int PESADO = 2465;
// Loot rolls per creature kind, and how far a drop rate may stray from its chance (over four
// standard deviations at this count).
constexpr int ROLAGENS_LOOT = 2000;
constexpr double DESVIO_LOOT = 0.05;

// The loot table of a creature kind: (backpack id, chance, min, max) per entry.
struct EntradaLoot {
  int id;
  double chance;
  int min, max;
};

std::vector<EntradaLoot> tabela_loot(const MapaVesk& mapa, int tipo) {
  std::vector<EntradaLoot> r;
  for (const eng::Variant& v : mapa.get_creature_def(tipo).get_array("loot")) {
    const eng::Dict d = v.to_dict();
    r.push_back({ids_itens::unificar(int(d.get_int("item_id", 0))), d.get_float("chance", 0.0), int(d.get_int("min", 1)),
                 int(d.get_int("max", 1))});
  }
  return r;
}

}  // namespace

bool BotTeste::_tem_heroi() {
  const bool tem = m.estado && m.mapa && m.bots;
  _ok(tem, "Mapa ou Bots nao inicializados");
  return tem;
}

void BotTeste::_fase_43() {
  if (!_tem_heroi() || _timer < ESPERA_VENENO_S) return;
  EstadoJogador& e = *m.estado;
  _ok(e.hp < _hp_antes_ia, "Veneno nao tirou vida");
  _ok(e.tem_status("poison"), "Status de veneno sumiu cedo");
  const int64_t xp2 = EstadoJogador::xp_para_level(2);
  _ok(xp2 == XP_LEVEL_2, eng::format("Curva de XP errada (lvl 2 = %d)", int(xp2)));
  const int club = e.skill("club");
  e.treinar("club", TREINO_CLUB);
  _ok(e.skill("club") > club, "Skill club nao subiu com treino");
  e.max_hp = e.hp = VIDA_TESTE_MORTE;
  e.ganhar_xp(XP_GANHO);
  _level_antes = e.level;
  _ok(e.level >= 3, eng::format("500 XP deveria dar level 3+ (deu %d)", e.level));
  _fase_43_morte();
  _fase_43_renascer();
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_7 veneno_morte_renascer_save_ok level=%d club=%d mortes=%d save=%s", e.level,
                              e.skill("club"), e.mortes, m._save_path.c_str()));
  _seguir(44);
}

void BotTeste::_fase_43_morte() {
  Criatura teste;
  teste.name = "Teste";
  teste.type_id = 309;
  teste.level = 1;
  m._heroi_recebe(DANO_LETAL, teste);
  _ok(m.heroi_morto(), "Heroi nao morreu com dano letal");
  _ok(m.hud && m.hud->morte_visivel(), "Tela 'You are dead' nao apareceu");
  const eng::PanelContainer* painel = m.hud ? m.hud->_painel_vida : nullptr;
  const eng::UiRoot* ui = painel ? painel->ui() : nullptr;
  const float alto = ui ? ui->visible_size().y : eng::UiRoot::base_size().y;
  const eng::Rect2 r = painel ? painel->global_rect() : eng::Rect2{};
  _ok(painel && r.position.y >= 0.0f && r.position.y + r.size.y <= alto + 1.0f,
      eng::format("Painel de vida fora da tela: %s", texto_rect(r).c_str()));
  _ok(!m.estado->tem_status("poison"), "Status deveria limpar ao morrer");
}

void BotTeste::_fase_43_renascer() {
  EstadoJogador& e = *m.estado;
  // The death screen's button, clicked as the player clicks it.
  if (eng::Button* ok = m.hud ? _achar_botao(m.hud->_morte, "Ok") : nullptr) _clicar(*ok);
  _ok(!m.heroi_morto(), "Heroi nao renasceu");
  _ok(e.hp == e.max_hp, "Renasceu sem vida cheia");
  const eng::Vec3i templo = m.mapa->spawn_temple;
  _ok(m.player_grid.z == templo.z && distancia_grade(m.player_grid, templo) <= RAIO_TEMPLO,
      eng::format("Nao renasceu no templo (%s)", texto_tile(m.player_grid).c_str()));
  const bool existe = eng::files::exists(m._save_path);
  _ok(existe, eng::format("Save nao foi gravado em %s", m._save_path.c_str()));
  EstadoJogador lido(m.mapa->_item_defs);
  _ok(existe && lido.carregar(m._save_path), "Save nao carregou");
  _ok(lido.level == e.level && lido.skill("club") == e.skill("club") && lido.mortes == e.mortes,
      "Save carregado diferente do estado");
}

void BotTeste::_fase_44() {
  if (!_tem_heroi()) return;
  _corpos_antes = m.corpos ? m.corpos->quantidade() : 0;
  int achado = -1;
  for (size_t i = 0; i < m.bots->world_mobs.size() && achado < 0; ++i) {
    const Criatura& c = m.bots->world_mobs[i];
    if (!c.dead && !c.is_npc && c.node && c.node->existe() && c.node->visivel()) achado = int(i);
  }
  _ok(achado >= 0, "Sem monstro visivel para o teste de corpo");
  if (achado < 0) return;
  _morto_idx = achado;
  _corpo_tipo = m.bots->world_mobs[size_t(achado)].type_id;
  _morto_tile = m.bots->world_mobs[size_t(achado)].grid;
  m.bots->damage_mob(achado, DANO_MATAR, m._heroi_fig, {}, "", "hit");
  _seguir(45);
}

// A rigged body lays its corpse only once its death clip is over, so the wait starts there.
float BotTeste::_clipe_morte() const {
  if (_morto_idx < 0 || _morto_idx >= int(m.bots->world_mobs.size())) return 0.0f;
  const BonecoVesk* b = _boneco_de(m.bots->world_mobs[size_t(_morto_idx)]);
  return b && b->rig ? b->rig->dur_morte : 0.0f;
}

// Simulated players hunt on meanwhile, so the newest corpse may be one of their kills.
int BotTeste::_corpo_do_morto() const {
  if (!m.corpos) return -1;
  const auto& corpos = m.corpos->_corpos;
  for (auto it = corpos.rbegin(); it != corpos.rend(); ++it)
    if (it->second.heroi && it->second.grid == _morto_tile) return it->first;
  return -1;
}

void BotTeste::_fase_45() {
  if (!_tem_heroi() || _timer < ESPERA_CORPO_S + _clipe_morte()) return;
  _corpo_id = _corpo_do_morto();
  const bool deixou = m.corpos && m.corpos->quantidade() > _corpos_antes && _corpo_id >= 0;
  _ok(deixou, "Monstro morto nao deixou corpo");
  if (!deixou) return;
  CorposLoot& cl = *m.corpos;
  _fase_45_sorteio(cl);
  _fase_45_pesado(cl);
  cl._corpos.at(_corpo_id).itens = {{ids_itens::OURO, OURO_LOOT}, {2666, 2}};
  const int64_t ouro = m.estado->ouro();
  cl.abrir(_corpo_id);
  _ok(cl._janela && cl._janela->visible(), "Janela de loot nao abriu");
  _pegar_tudo_na_janela(cl);
  _ok(m.estado->ouro() - ouro == OURO_LOOT, "Ouro do loot nao entrou na mochila");
  Corpo* c = cl.corpo(_corpo_id);
  _ok(!c || c->itens.empty(), "Corpo nao esvaziou depois de pegar tudo");
  if (c) c->t = CorposLoot::T_PODRE + 1.0;
  _seguir(46);
}

void BotTeste::_fase_45_sorteio(CorposLoot& cl) {
  // What the kill left comes from the kind's table.
  const std::vector<EntradaLoot> tabela = tabela_loot(*m.mapa, _corpo_tipo);
  std::string fora;
  for (const ItemLoot& it : cl._corpos.at(_corpo_id).itens) {
    const bool na_tabela = std::any_of(tabela.begin(), tabela.end(), [&it](const EntradaLoot& e) {
      return e.id == it.id && it.n >= e.min && it.n <= e.max;
    });
    if (!na_tabela) fora += eng::format(" %dx%d", it.id, it.n);
  }
  _ok(fora.empty(), eng::format("Loot do corpo fora da tabela do tipo %d:%s", _corpo_tipo, fora.c_str()));
  // The kill's roll, many times for every kind in the world, drops each entry at its chance. The
  // fights' generator is put back after, so the rest of the run draws what it would have drawn.
  std::set<int> tipos;
  for (const Criatura& c : m.bots->world_mobs) tipos.insert(c.type_id);
  const eng::Pcg32 rng = *cl.rng;
  const bool raro = cl.ultimo_raro;
  for (int tipo : tipos) {
    const std::vector<EntradaLoot> t = tabela_loot(*m.mapa, tipo);
    if (t.empty()) continue;
    std::map<int, int> caiu;
    for (int i = 0; i < ROLAGENS_LOOT; ++i)
      for (const ItemLoot& it : cl.sortear_loot(tipo)) ++caiu[it.id];
    for (const EntradaLoot& e : t) {
      const double taxa = double(caiu[e.id]) / ROLAGENS_LOOT;
      _ok(std::abs(taxa - e.chance) <= DESVIO_LOOT,
          eng::format("Sorteio do loot fora da chance (tipo %d item %d: %.2f, chance %.2f)", tipo, e.id, taxa, e.chance));
      if (_falhou) break;
    }
    if (_falhou) break;
  }
  *cl.rng = rng;
  cl.ultimo_raro = raro;
}

void BotTeste::_pegar_tudo_na_janela(CorposLoot& cl) {
  if (eng::Button* tudo = _achar_botao(cl._janela, "Pegar tudo")) _clicar(*tudo);
}

void BotTeste::_fase_45_pesado(CorposLoot& cl) {
  EstadoJogador& e = *m.estado;
  Corpo& c = cl._corpos.at(_corpo_id);
  // Weight alone must hold the take back: the backpack's slots, which the earlier fights may have
  // filled, are emptied for the case and given back after.
  const eng::Array mochila = e.mochila.duplicate(true);
  e.mochila.clear();
  const int n = int((e.capacidade() - e.peso_total()) / e.peso_de(PESADO)) + 2;
  c.itens = {{PESADO, n}};
  const int64_t antes = e.contar(PESADO);
  // Some pieces fit and some do not: exactly those that fit come over.
  const int cabe = e.cabe_peso(PESADO, n);
  cl.abrir(_corpo_id);
  _pegar_tudo_na_janela(cl);
  const int pegos = int(e.contar(PESADO) - antes);
  const bool limitou = cabe > 0 && cabe < n && pegos == cabe && e.peso_total() <= e.capacidade() &&
                       c.itens.size() == 1 && c.itens[0].n == n - pegos;
  _ok(limitou, eng::format("Loot nao respeitou a capacidade (pegou %d de %d que cabiam, peso %.0f de %d)", pegos, cabe,
                           e.peso_total(), e.capacidade()));
  e.mochila.clear();
  for (const eng::Variant& v : mochila) e.mochila.push_back(v);
  e.mudou.emit();
}

void BotTeste::_fase_46() {
  if (!_tem_heroi() || _timer < ESPERA_IDADE_S) return;
  Corpo* c = m.corpos ? m.corpos->corpo(_corpo_id) : nullptr;
  _ok(c && c->estagio == 2, "Corpo nao virou ossos");
  if (!c) return;
  c->t = CorposLoot::T_OSSOS + 1.0;
  _seguir(47);
}

void BotTeste::_fase_47() {
  if (!_tem_heroi() || _timer < ESPERA_IDADE_S) return;
  _ok(m.corpos && !m.corpos->corpo(_corpo_id), "Corpo nao sumiu no fim");
  if (_falhou) return;
  eng::print_line("BOT_STEP_8 corpo_loot_ok fresco->ossos->some, pegar_tudo na mochila");
  _seguir(50);
}
