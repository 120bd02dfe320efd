// Phase 90: NPC talk by keywords, trades, healing, the promotion, two quests, the lever door,
// quest chests, the apprentice, the floor riddle, the locked chest, the diary and the quest save.
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/hud/janela_npc.h"
#include "src/quests/motor_quests.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/ids_itens.h"
#include "src/world/mapa_vesk.h"

namespace {

constexpr int POCAO = 8704, SABRE = 2385, PATA_LOBO = 218, CORDA = 2120;
constexpr int CHAVE = 205, RECOMPENSA_RATOS = 2482;
constexpr int KATANA = 2412, VIKING = 2473, DUNMOR = 2395;
constexpr eng::Vec3i PORTA_ORRENHALL{32177, 32148, 11}, ALAVANCA_ORRENHALL{32182, 32145, 11};
constexpr eng::Vec3i BAU_KATANA{32175, 32145, 11}, BAU_VIKING{32174, 32149, 11}, BAU_DUNMOR{32112, 32048, 12};
constexpr eng::Vec3i ENIGMA_1{32165, 32148, 9}, ENIGMA_2{32070, 32068, 9};
constexpr eng::Vec3i BAU_TRANCADO{32109, 32187, 8};

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A row of the open shop grid: its button and the price it shows.
struct LinhaLoja {
  // The defaults, no button and a price of -1, mean that no row was found.
  eng::Button* botao = nullptr;
  int preco = -1;
};

// The row whose name is `nome` and whose button text starts with `acao` ("Comprar", "Vender").
// Each row is four cells: the item slot, the name, the price and the button.
LinhaLoja linha_loja(const eng::Node* grade, const std::string& nome, const std::string& acao) {
  constexpr size_t CELULAS = 4;
  if (!grade) return {};
  const auto& filhos = grade->children();
  // The bound leaves out an incomplete last row: with 9 children the loop reads rows at 0 and 4,
  // then stops because 8 + 4 is past the end.
  for (size_t i = 0; i + CELULAS <= filhos.size(); i += CELULAS) {
    const auto* n = dynamic_cast<const eng::Label*>(filhos[i + 1].get());
    const auto* p = dynamic_cast<const eng::Label*>(filhos[i + 2].get());
    auto* b = dynamic_cast<eng::Button*>(filhos[i + 3].get());
    // rfind with position 0 can match only at the start, which makes it a prefix test. strtol
    // stops at the first character that is not a digit, so the unit after the price is ignored.
    if (n && p && b && n->text() == nome && b->text().rfind(acao, 0) == 0)
      return {b, int(std::strtol(p->text().c_str(), nullptr, 10))};  // "15 GP"
  }
  return {};
}

}  // namespace

// Buys or sells one item by clicking its shop row, and refuses if the row shows another price.
// Success means that the item count changed in either direction, so one method serves both
// actions; callers check the gold themselves.
bool BotTeste::_negociar(int item, const std::string& acao, int preco) {
  const LinhaLoja l = linha_loja(m.janela_npc->_grade, m.estado->nome_item(item), acao);
  if (!l.botao || l.preco != preco) return false;
  const int64_t n = m.estado->contar(item);
  return _clicar(*l.botao) && m.estado->contar(item) != n;
}

// Says one word to the open NPC and returns a single text field of the answer. Many callers drop
// the result and want only the effect, such as "trade" opening the shop grid that _negociar reads.
std::string BotTeste::_dizer(const std::string& palavra, const char* chave) {
  return m.janela_npc->dizer(palavra).get_string(chave);
}

void BotTeste::_fase_90() {
  const bool tem = m.estado && m.janela_npc && m.quests && m.mapa && m.bots;
  _ok(tem, "Janela do NPC nao abriu");
  if (!tem) return;
  EstadoJogador& e = *m.estado;
  JanelaNpc& j = *m.janela_npc;
  // Later checks compare exact item counts, for example one potion after one purchase, so the
  // backpack must start empty.
  e.mochila.clear();
  // Enough for the whole shop round: 100 - 15 + 12 leaves 97, then 25 and 50 are spent, leaving 22
  // before the last sale.
  e.adicionar(ids_itens::OURO, 100);
  // Only the shop part can end the phase early. The others run on after a failed check, and
  // _falhou is read once before the success line.
  if (!_fase_90_lojas(e, j)) return;
  _fase_90_promocao(e, j);
  _fase_90_quests(e, j);
  _fase_90_mundo(e);
  _ok(m.quests->diario().size() >= 2, "Diario sem as quests feitas");
  m.salvar();
  // Loading into a fresh state proves that the values came from the file and not from memory.
  // Chest flags share the quest dictionary under a "bau:" prefix.
  EstadoJogador lido;
  lido.carregar(m._save_path);
  const bool salvas = lido.quests.get_int("patas_do_borin") == MotorQuests::CONCLUIDA &&
                      lido.quests.get_int("bau:bau_trancado") == 1;
  _ok(salvas, "Quests nao foram salvas");
  if (_falhou) return;
  eng::print_line("BOT_STEP_18 npc_trade_quests_ok diario=" + texto_lista(m.quests->diario()));
  _seguir(95);
}

bool BotTeste::_fase_90_lojas(EstadoJogador& e, JanelaNpc& j) {
  j.abrir(200, "Ozu", nullptr);
  _ok(j.aberta(), "Janela do NPC nao abriu");
  if (!j.aberta()) return false;
  _ok(_dizer("job").size() > 5, "NPC nao respondeu 'job'");
  _dizer("trade");
  _ok(j._trade && j._trade->visible(), "Trade nao abriu");
  const int64_t ouro0 = e.ouro();
  _ok(_negociar(POCAO, "Comprar", 15), "Nao comprou a pocao");
  _ok(e.ouro() == ouro0 - 15 && e.contar(POCAO) == 1,
      eng::format("Compra nao debitou/entregou (ouro %d)", int(e.ouro())));
  // The sabre is added only to be sold again. _fase_90_mundo later expects exactly one, the one
  // from the locked chest.
  e.adicionar(SABRE, 1);
  _ok(_negociar(SABRE, "Vender", 12) && e.ouro() == ouro0 - 15 + 12, "Venda nao pagou");
  j.fechar();

  j.abrir(202, "Ostrevin", nullptr);
  // 30 is below the limit of 65 named in the message, and the healing must reach max_hp, not just
  // raise the value.
  e.hp = 30;
  _dizer("heal");
  _ok(e.hp == e.max_hp, "Ostrevin nao curou com HP < 65");
  j.fechar();

  struct Troca {
    int tipo;
    const char* nome;
    bool compra;
    int item, preco;
    const char* falha;
  };
  const Troca trocas[] = {{210, "Ysmera", true, POCAO, 25, "Ysmera nao vendeu pocao"},
                          {203, "Dorrin Vey", true, CORDA, 50, "Dorrin Vey nao vendeu Rope"},
                          {206, "Jek", false, PATA_LOBO, 70, "Jek nao comprou Wolf Paw"}};
  for (const Troca& t : trocas) {
    j.abrir(t.tipo, t.nome, nullptr);
    _dizer("trade");
    // When the NPC is the buyer, the player must own the item first or there would be nothing to
    // sell.
    if (!t.compra) e.adicionar(t.item, 1);
    _ok(_negociar(t.item, t.compra ? "Comprar" : "Vender", t.preco), t.falha);
    if (t.compra) _fase_90_sem_ouro(e, j, t.item);
    j.fechar();
  }
  return true;
}

// Checks that a purchase without money is refused, with the shop still open. Both coin items are
// taken away and later given back in the same amounts, so the next trades can still be paid.
void BotTeste::_fase_90_sem_ouro(EstadoJogador& e, JanelaNpc& j, int item) {
  const int64_t ouro = e.contar(ids_itens::OURO), loja = e.contar(ids_itens::OURO_LOJA), n = e.contar(item);
  e.remover(ids_itens::OURO, int(ouro));
  e.remover(ids_itens::OURO_LOJA, int(loja));
  e.mudou.emit();
  // The row is looked up after the change signal, because the button's disabled state with no gold
  // is what is being tested.
  const LinhaLoja l = linha_loja(j._grade, e.nome_item(item), "Comprar");
  if (l.botao) _clicar(*l.botao);
  // The refusal must hold twice: the button is disabled, and a direct call to comprar, which
  // bypasses the button, fails too. The count must also be unchanged after both attempts.
  const bool recusou = l.botao && l.botao->disabled && !j.comprar(item, l.preco) && e.contar(item) == n;
  _ok(recusou, eng::format("%s vendeu sem ouro (%d)", j.npc_nome.c_str(), int(e.contar(item) - n)));
  e.adicionar(ids_itens::OURO, int(ouro));
  e.adicionar(ids_itens::OURO_LOJA, int(loja));
  e.mudou.emit();
}

// Tries the promotion at level 5, where it must be refused, and at level 8, where it must work.
// The old level and vocation are put back so that later phases see the same hero.
void BotTeste::_fase_90_promocao(EstadoJogador& e, JanelaNpc& j) {
  const int level0 = e.level;
  const std::string voc0 = e.vocacao;
  e.level = 5;
  j.abrir(213, "The Oracle", nullptr);
  _ok(contem(_dizer("hi"), "NIVEL 8"), "Oracle aceitou nivel < 8");
  e.level = 8;
  _ok(_dizer("paladin", "acao") == "vocacao:paladin" && e.vocacao == "paladin", "Oracle nao promoveu no nivel 8");
  j.fechar();
  e.level = level0;
  m._definir_vocacao(voc0);
}

void BotTeste::_fase_90_quests(EstadoJogador& e, JanelaNpc& j) {
  MotorQuests& q = *m.quests;
  j.abrir(200, "Ozu", nullptr);
  _dizer("mission");
  _ok(q.estagio("patas_do_borin") == MotorQuests::ANDAMENTO, "Quest de entrega nao comecou");
  // The paws arrive after the quest has started, so the first "mission" can only open it and the
  // second delivers them. The count must then be 0, which also relies on the earlier paw having
  // been sold.
  e.adicionar(PATA_LOBO, 3);
  const int64_t xp0 = e.xp;
  _dizer("mission");
  _ok(q.estagio("patas_do_borin") == MotorQuests::CONCLUIDA, "Quest de entrega nao concluiu");
  _ok(e.contar(CHAVE) == 1 && e.contar(PATA_LOBO) == 0 && e.xp > xp0, "Recompensa/entrega errada");
  j.fechar();

  j.abrir(207, "Ferrin", nullptr);
  _dizer("mission");
  // The kills are reported straight to the quest engine by creature name, so no fight is needed.
  for (int i = 0; i < 6; ++i) q.registrar_morte("Rat");
  _dizer("mission");
  _ok(q.estagio("ratos_do_celeiro") == MotorQuests::CONCLUIDA && e.contar(RECOMPENSA_RATOS) == 1,
      "Quest de matar ratos nao concluiu");
  j.fechar();
}

// Must run after _fase_90_quests, whose reward is the key for the locked chest. The door is tested
// before and after the lever, so a door that was never locked fails as well.
void BotTeste::_fase_90_mundo(EstadoJogador& e) {
  MotorQuests& q = *m.quests;
  _ok(q.porta_travada_por_alavanca(PORTA_ORRENHALL), "Porta da Orrenhall deveria comecar travada");
  _ok(contem(q.puxar_alavanca(ALAVANCA_ORRENHALL, *m.mapa), "destrancada"), "Alavanca da Orrenhall falhou");
  _ok(!q.porta_travada_por_alavanca(PORTA_ORRENHALL), "Porta da Orrenhall nao destrancou");

  const int64_t katana0 = e.contar(KATANA), viking0 = e.contar(VIKING), dunmor0 = e.contar(DUNMOR);
  const std::string katana = q.abrir_bau(BAU_KATANA);
  _ok(contem(katana, "Katana") && e.contar(KATANA) == katana0 + 1,
      eng::format("Orrenhall nao entregou Katana: %s (%d->%d)", katana.c_str(), int(katana0), int(e.contar(KATANA))));
  const std::string viking = q.abrir_bau(BAU_VIKING);
  _ok(contem(viking, "Viking Helmet") && e.contar(VIKING) == viking0 + 1,
      "Orrenhall nao entregou Viking Helmet: " + viking);
  const std::string dunmor = q.abrir_bau(BAU_DUNMOR);
  _ok(contem(dunmor, "Dunmor Sword") && e.contar(DUNMOR) == dunmor0 + 1, "Ashvault nao entregou Dunmor Sword: " + dunmor);

  const int vorr = m.bots->spawn_apprentice_vorr();
  // The index is tested before it is used, since a negative one would become a huge size_t.
  _ok(vorr >= 0 && m.bots->world_mobs[size_t(vorr)].name == "Apprentice Vorr", "Apprentice Vorr nao apareceu");

  // The first tile's answer is not checked; only the second step must name the prize.
  q.pisar_enigma(ENIGMA_1);
  _ok(contem(q.pisar_enigma(ENIGMA_2), "Spike Sword"), "Enigma da Spike Sword nao concluiu");

  _ok(contem(q.abrir_bau(BAU_TRANCADO), "Sabre"), "Bau trancado nao abriu com a chave");
  _ok(e.contar(SABRE) == 1, "Sabre nao veio do bau");
  // The second opening must be refused with a message, which shows that the chest remembers it was
  // emptied.
  _ok(contem(q.abrir_bau(BAU_TRANCADO), "ja pegou"), "Bau unico abriu duas vezes");
}
