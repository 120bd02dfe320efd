// Phase 210, in one frame: the key chest and the lever, six chest quests and the journal, every
// NPC with its own name and greeting, four shops, the bank both ways, what the save keeps, and
// the bridge that stops a level-1 hero.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/quests/motor_quests.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

// One chest of the test. id is the key the quest engine knows the quest by, item is what the chest
// must hand over, and titulo is the text the journal line must start with.
struct BauQuest {
  std::string_view id;
  eng::Vec3i bau;
  int item;
  std::string_view titulo;
};
// The Combat Knife chest stands on the tile that BAU_TRANCADO names, so this table can only be run
// after the Copper Key is in the bag. _m11_save also looks up the Rapier and Dragon Corpse ids by
// hand, so renaming either here means changing it there.
constexpr std::array<BauQuest, 6> BAUS = {{
    {"rapier_quest", {32073, 32103, 5}, 2384, "Rapier Quest"},
    {"doublet_quest", {32059, 32181, 6}, 2485, "Doublet Quest"},
    {"combat_knife_quest", {32137, 32170, 4}, 2404, "Combat Knife Quest"},
    {"ursmoor_quest", {32167, 32201, 8}, 2464, "Ursmoor Quest"},
    {"goblin_temple_quest", {31977, 32209, 12}, 2642, "Goblin Temple Quest"},
    {"dragon_corpse_quest", {32179, 32224, 9}, 2530, "Dragon Corpse Quest"},
}};
constexpr eng::Vec3i BAU_TRANCADO{32137, 32170, 4};
constexpr eng::Vec3i BAU_CHAVE{32102, 32133, 6};
constexpr int COPPER_KEY = 2089;
constexpr eng::Vec3i ALAVANCA_GOBLINS{31987, 32229, 11};
constexpr eng::Vec3i PORTA_GOBLINS{31986, 32230, 11};

// These are matched as prefixes, which is why the last one is cut short: "Aventureir" catches both
// "Aventureiro" and "Aventureira".
constexpr std::array<std::string_view, 13> NOMES_GENERICOS = {
    "Guarda", "Instrutor", "Morador", "Mercador", "Herbalista", "Banqueiro", "Pescador",
    "Vigia",  "Ferreiro",  "Capitao", "Vidente", "Mestre",     "Aventureir"};
// Type ids below this count as NPCs. It is also the default for a spawn without a type_id, so such
// a spawn is skipped like a monster.
constexpr int TIPO_NPC_MAX = 300;
constexpr int NPCS_MIN = 37;
constexpr std::array<std::string_view, 4> LOJAS = {"Mirel", "Ana'Sorre", "Hask", "Ruel"};
constexpr std::string_view BANQUEIRO = "Dosko";

// This is the balance left by _m11_banco: 200 deposited less 70 withdrawn. Change those amounts
// and this must follow.
constexpr int SALDO_FINAL = 130;

constexpr eng::Vec3i PONTE_A{32060, 32170, 7}, PONTE_B{32061, 32171, 7};
// The hero starts here at y 172 and walks towards smaller y. Three steps give 171, 170 and 169,
// and the last is ALEM_DA_PONTE.
constexpr eng::Vec3i CABECEIRA{32060, 32172, 7};
constexpr eng::Vec3i GUARDA_PONTE{32062, 32172, 7};
constexpr eng::Vec3i ALEM_DA_PONTE{32060, 32169, 7};
constexpr std::string_view GUARDA = "Grenvald";

bool contem(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

}  // namespace

void BotTeste::_fase_m11_23() {
  // Every one of these exists once the root has started; without them the clock runs out.
  if (!m.estado || !m.quests || !m.mapa || !m.bots || !m.janela_npc) return;
  // An empty bag lets the next step ask for exactly one Copper Key.
  m.estado->mochila.clear();
  // This must come before _m11_baus, since one of the six chests stays shut without the key
  // fetched here.
  _m11_bau_e_alavanca();
  const std::string itens = _m11_baus();
  _m11_diario();
  if (_falhou) return;
  eng::print_line(eng::format("BOT_STEP_M11_2 quests=%d itens=%s diario=%d", int(BAUS.size()), itens.c_str(),
                              int(m.quests->diario().size())));
  // The name to type map built here is what the shop and bank steps use to open the right NPC.
  const std::map<std::string, int> npcs = _m11_npcs();
  _m11_lojas(npcs);
  _m11_banco(npcs);
  // The save is checked after the bank because it expects the balance the bank step leaves behind.
  const int saldo = _m11_save();
  const std::optional<eng::Vec3i> guarda = _m11_ponte();
  if (_falhou || !guarda) return;
  eng::print_line(eng::format("BOT_STEP_M11_3 npcs=%d banco=%d ponte=barrou_l1_passou_l2 grenvald=%s",
                              int(npcs.size()), saldo, texto_tile(*guarda).c_str()));
  eng::print_line("BOT_OK fase 210 (M11.2/M11.3)");
  _concluir(210);
}

// The order is the test itself: the locked chest is tried while the key is still missing, then the
// key is fetched. The goblin door is likewise read before and after the lever. Replies are judged
// by a word they must contain, so rewording a message in the quest engine can fail this step.
void BotTeste::_m11_bau_e_alavanca() {
  MotorQuests& q = *m.quests;
  _ok(contem(q.abrir_bau(BAU_TRANCADO), "trancado"), "Combat Knife abriu sem a Copper Key");
  _ok(contem(q.abrir_bau(BAU_CHAVE), "Copper Key") && m.estado->contar(COPPER_KEY) == 1, "Copper Key nao veio");
  _ok(q.porta_travada_por_alavanca(PORTA_GOBLINS), "Porta do Templo dos Goblins deveria comecar travada");
  _ok(contem(q.puxar_alavanca(ALAVANCA_GOBLINS, *m.mapa), "Goblins"), "Alavanca do Templo dos Goblins falhou");
  // Both the quest engine and the map must agree that the door is open; a lever that only changed
  // the quest state would fail on is_walkable.
  _ok(!q.porta_travada_por_alavanca(PORTA_GOBLINS) &&
          m.mapa->is_walkable(PORTA_GOBLINS.x, PORTA_GOBLINS.y, PORTA_GOBLINS.z),
      "Porta dos Goblins nao abriu");
}

// Opens each chest twice. Counts are compared with the one taken just before, so an item already
// carried does no harm: from 0 the first opening must give 1 and raise the XP, and the second must
// leave 1. Returns the item names for the step line.
std::string BotTeste::_m11_baus() {
  MotorQuests& q = *m.quests;
  EstadoJogador& e = *m.estado;
  std::vector<std::string> nomes;
  for (const BauQuest& b : BAUS) {
    const std::string id(b.id);
    const int64_t antes = e.contar(b.item);
    const int64_t xp_antes = e.xp;
    const std::string nome = e.nome_item(b.item);
    const std::string resposta = q.abrir_bau(b.bau);
    _ok(e.contar(b.item) == antes + 1 && e.xp > xp_antes,
        eng::format("%s nao deu %s: %s", id.c_str(), nome.c_str(), resposta.c_str()));
    _ok(q.estagio(id) == MotorQuests::CONCLUIDA, id + " nao ficou concluida");
    const std::string de_novo = q.abrir_bau(b.bau);
    _ok(contem(de_novo, "ja pegou") && e.contar(b.item) == antes + 1,
        eng::format("%s deu o item duas vezes: %s", id.c_str(), de_novo.c_str()));
    nomes.push_back(nome);
  }
  return texto_lista(nomes);
}

void BotTeste::_m11_diario() {
  const std::vector<std::string> diario = m.quests->diario();
  std::string todo;
  for (const std::string& l : diario) todo += (todo.empty() ? "" : "\n") + l;
  for (const BauQuest& b : BAUS) {
    const std::string linha = std::string(b.titulo) + " - concluida";
    const bool tem = std::find(diario.begin(), diario.end(), linha) != diario.end();
    _ok(tem, eng::format("Diario sem '%s': %s", linha.c_str(), todo.c_str()));
  }
}

// Walks every spawn on the map, keeps the NPCs and returns their names mapped to type ids. The
// name comes from the creature definition and the greeting from the quest engine, so both sources
// must know the type.
std::map<std::string, int> BotTeste::_m11_npcs() {
  std::map<std::string, int> npcs;
  for (size_t i = 0; i < m.mapa->spawns_all.size(); ++i) {
    const eng::Dict* s = m.mapa->spawns_all[i].as_dict();
    if (!s) continue;
    const int tipo = int(s->get_int("type_id", TIPO_NPC_MAX));
    if (tipo >= TIPO_NPC_MAX) continue;
    const std::string nome = m.mapa->get_creature_def(tipo).get_string("name");
    // Two spawns of one type share a name, so they fail here as well as two types with the same
    // name.
    _ok(!nome.empty() && !npcs.contains(nome), eng::format("Nome de NPC repetido ou vazio: '%s' (tipo %d)", nome.c_str(), tipo));
    for (std::string_view g : NOMES_GENERICOS)
      _ok(!nome.starts_with(g), "NPC com nome generico: " + nome);
    _ok(!m.quests->falas(tipo).get_string("saudacao").empty(), nome + " sem falas em quests.json");
    npcs[nome] = tipo;
  }
  _ok(int(npcs.size()) >= NPCS_MIN, eng::format("So %d NPCs nomeados", int(npcs.size())));
  return npcs;
}

namespace {

// A name that is not in the map gives -1 as its type.
int tipo_de(const std::map<std::string, int>& npcs, std::string_view nome) {
  const auto it = npcs.find(std::string(nome));
  return it == npcs.end() ? -1 : it->second;
}

}  // namespace

void BotTeste::_m11_lojas(const std::map<std::string, int>& npcs) {
  JanelaNpc& j = *m.janela_npc;
  for (std::string_view nome : LOJAS) {
    j.abrir(tipo_de(npcs, nome), std::string(nome), nullptr);
    _ok(j.dizer("trade").get_string("acao") == "trade", std::string(nome) + " sem loja");
    j.fechar();
  }
}

// Plays one account through the banker's window, each line building on the last. From 250 gold,
// depositing 200 leaves 200 in the bank and 50 in hand; withdrawing 70 makes it 130 and 120.
// Changing gold then turns 120 into 1 platinum and 20 gold, and changing back restores 120.
void BotTeste::_m11_banco(const std::map<std::string, int>& npcs) {
  EstadoJogador& e = *m.estado;
  JanelaNpc& j = *m.janela_npc;
  // Bag and balance are reset so that the sums below can be checked as absolute amounts.
  e.mochila.clear();
  e.banco = 0;
  e.adicionar(ids_itens::OURO, 250);
  j.abrir(tipo_de(npcs, BANQUEIRO), std::string(BANQUEIRO), nullptr);
  // These read the state afresh at each call, so every check sees the result of the line just
  // said.
  const auto mao = [&e] { return int(e.ouro()); };
  const auto pp = [&e] { return int(e.contar(ids_itens::PLATINA)); };
  j.dizer("deposit 200");
  _ok(e.banco == 200 && mao() == 50, eng::format("Deposito errado (banco %d, mao %d)", e.banco, mao()));
  j.dizer("withdraw 70");
  _ok(e.banco == 130 && mao() == 120, eng::format("Saque errado (banco %d, mao %d)", e.banco, mao()));
  _ok(contem(j.dizer("balance").get_string("texto"), "130"), "Balance nao mostrou 130");
  // The refusal must name the 130 available and leave the balance alone.
  const std::string acima = j.dizer("withdraw 999").get_string("texto");
  _ok(contem(acima, "130") && e.banco == 130, "Saque acima do saldo passou");
  j.dizer("deposit 999");
  _ok(e.banco == 130 && mao() == 120,
      eng::format("Deposito acima do ouro na mao passou (banco %d, mao %d)", e.banco, mao()));
  j.dizer("change gold");
  _ok(pp() == 1 && mao() == 20, eng::format("Troca 100 gold -> Platinum errada (pp %d, gold %d)", pp(), mao()));
  // Only 20 gold is left in hand now, so a second change has to be refused.
  const std::string sem = j.dizer("change gold").get_string("texto");
  _ok(contem(sem, "preciso") && pp() == 1, "Trocou sem 100 gold");
  j.dizer("change platinum");
  _ok(pp() == 0 && mao() == 120, eng::format("Troca Platinum -> 100 gold errada (pp %d, gold %d)", pp(), mao()));
  j.fechar();
}

// Loads the file into a second EstadoJogador, so the checks read what was written to disk and not
// the live state. The finished quest and the opened chest are stored under separate keys, the
// latter with the prefix "bau:".
int BotTeste::_m11_save() {
  m.salvar();
  EstadoJogador lido(m.mapa->_item_defs);
  lido.carregar(m._save_path);
  _ok(lido.banco == SALDO_FINAL, eng::format("Saldo do banco nao persistiu no save (%d)", lido.banco));
  _ok(lido.quests.get_int("dragon_corpse_quest") == MotorQuests::CONCLUIDA &&
          lido.quests.get_int("bau:rapier_quest") == 1,
      "Quests M11.2 nao foram salvas");
  return lido.banco;
}

std::optional<eng::Vec3i> BotTeste::_m11_ponte() {
  MapaVesk& mapa = *m.mapa;
  _ok(mapa.is_walkable(PONTE_A.x, PONTE_A.y, PONTE_A.z) && mapa.is_walkable(PONTE_B.x, PONTE_B.y, PONTE_B.z),
      "Ponte norte nao existe no mapa");
  m.teleport_player(CABECEIRA);
  m.bots->refresh_spawns_near(CABECEIRA);
  const Criatura* guarda = nullptr;
  for (const Criatura& c : m.bots->world_mobs)
    if (c.name == GUARDA) guarda = &c;
  _ok(guarda && guarda->grid == GUARDA_PONTE, "Grenvald nao esta na cabeceira da ponte");
  // The real level is put back after the last step, so no early return may be added between here
  // and there.
  const int level = m.estado->level;
  m.estado->level = 1;
  _ok(m.player_grid == CABECEIRA, "Teleporte para a ponte caiu em " + texto_tile(m.player_grid));
  // The counter must rise by exactly one, which shows that the bridge rule stopped the hero and
  // not some other obstacle.
  const int barrado = m.barrado_ponte;
  const bool passou = m._try_step_player(0, -1);
  _ok(!passou && m.player_grid == CABECEIRA && m.barrado_ponte == barrado + 1, "Level 1 atravessou a ponte");
  m.estado->level = 2;
  for (int i = 0; i < 3; ++i) m._try_step_player(0, -1);
  _ok(m.player_grid == ALEM_DA_PONTE, "Level 2 nao atravessou a ponte (parou em " + texto_tile(m.player_grid) + ")");
  m.estado->level = level;
  // Without a guard the caller gets nothing and ends before the closing line.
  if (!guarda) return std::nullopt;
  return guarda->grid;
}
