/*
 * Drives the quest engine with spoken words, bank phrases and tile positions, then checks both the
 * reply and what changed in the player state. Replies are compared whole, so a reworded text fails
 * here even when the behaviour is right. In the fixture an item table feeds the state and the
 * engine works on that state, where quest stages, chest marks and finished trades share one
 * dictionary under string keys. Tests that need special rewards change the loaded tables before
 * acting. The last standalone tests build their own state to cover unreadable quest files and the
 * shipped one.
 */
#include "src/quests/motor_quests.h"

#include <gtest/gtest.h>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/quests/acesso_teste.h"

using eng::Array;
using eng::Dict;
using eng::Vec3i;

namespace {

// Two stackable ids carry the name Gold Coin, so the bank test can see which of them is spent
// first.
EstadoJogador::TabelaItens tabela() {
  EstadoJogador::TabelaItens t;
  auto pilha = [&](int id, const char* nome) { t[id] = Dict{{"name", nome}, {"stackable", true}}; };
  pilha(2148, "Gold Coin");
  pilha(201, "Gold Coin");
  pilha(2152, "Platinum Coin");
  pilha(3031, "Gold Coin velha");
  pilha(2667, "Fish");
  t[1987] = Dict{{"name", "Backpack"}, {"container", 8}};
  t[205] = Dict{{"name", "Silver Key"}};
  t[3003] = Dict{{"name", "Rope"}};
  // None of these is marked stackable, so each copy takes a place of its own, which is what
  // filling the backpack relies on.
  for (int id : {2400, 2401, 2402, 2385}) t[id] = Dict{{"name", "Arma " + std::to_string(id)}};
  return t;
}

// Each test gets a fresh state and engine, so tables and stages changed in one test do not reach
// the next.
class MotorQuestsTest : public ::testing::Test {
 protected:
  MotorQuestsTest() : estado(itens), motor(estado, QUESTS_FIXTURE) { estado.nick = "Tarin"; }

  // Returns only the reply text. Tests that also need the action call responder themselves. The
  // speaker's name stays the same for every type, so differences between replies come from the
  // type and the word.
  std::string diz(int tipo, const std::string& palavra, bool loja = false) {
    return motor.responder(tipo, "Ozu", palavra, loja).get_string("texto");
  }
  // Fills the top level so only `livres` places stay free.
  void encher_mochila(int livres) {
    // Whatever was carried is dropped here, so items a test needs must be added after this call.
    // With 20 places, livres = 3 leaves 17 weapons.
    estado.mochila.clear();
    for (int i = 0; i < EstadoJogador::MOCHILA_SLOTS - livres; ++i)
      estado.mochila.push_back(estado.entrada_nova(2400, 1));
  }

  // Declaration order matters: members are constructed from top to bottom, the state needs the
  // finished table and the engine needs the state. Reordering them would hand over objects not yet
  // built.
  EstadoJogador::TabelaItens itens = tabela();
  EstadoJogador estado;
  MotorQuests motor;
};

}  // namespace

// Surrounding spaces and letter case are ignored, but the phrase must match as a whole: "  HI "
// greets, while "hi there" gets the help line. Type 999 shows that a greeting is still answered
// with the general text.
TEST_F(MotorQuestsTest, FixedWordsCompareTheWholeTrimmedPhrase) {
  struct Case {
    int tipo;
    const char* palavra;
    bool loja;
    const char* texto;
    const char* acao;
  } cases[] = {
      {200, "  HI ", false, "Ola, Tarin! Bem-vindo a loja.", ""},
      {204, "oi", false, "Ola, Tarin.", ""},
      {200, "hi there", false, "Hm? Fale 'job', 'trade', 'mission' ou 'bye'.", ""},
      {200, "JOB", false, "Vendo de tudo.", ""},
      {204, "trabalho", false, "Sou Ozu.", ""},
      {200, "trade", true, "Veja minhas ofertas.", "trade"},
      {204, "loja", false, "Nao tenho nada para vender.", ""},
      {204, "curar", false, "Nao sei curar. Procure o templo.", ""},
      {204, "tchau", false, "Ate mais, aventureiro.", "bye"},
      {200, "rumores", false, "Dizem que ha um dragao.", ""},
      {999, "hello", false, "Ola, Tarin.", ""},
  };
  for (const Case& c : cases) {
    Dict r = motor.responder(c.tipo, "Ozu", c.palavra, c.loja);
    EXPECT_EQ(r.get_string("texto"), c.texto) << c.palavra;
    EXPECT_EQ(r.get_string("acao"), c.acao) << c.palavra;
  }
  // An empty nick is replaced by a general form of address, so the greeting never ends in a bare
  // comma.
  estado.nick = "";
  EXPECT_EQ(diz(204, "hi"), "Ola, aventureiro.");
  estado.nick = "{nome}";  // a loaded name is not checked; it must not replace itself forever
  EXPECT_EQ(diz(204, "hi"), "Ola, {nome}.");
}

// Below level 8 greetings, consent and vocation names all get the same refusal, which quotes the
// current level, yet "bye" must still carry its closing action. Level 8 itself is enough.
TEST_F(MotorQuestsTest, OracleNeedsLevelEightAndBystillCloses) {
  estado.level = 7;
  for (const char* w :
       {"hi", "hello", "ola", "oi", "yes", "sim", "knight", "paladin", "druid", "sorcerer"})
    EXPECT_EQ(diz(202, w), "CRIANCA! VOLTE QUANDO TIVER ALCANCADO O NIVEL 8. (Seu nivel: 7)") << w;
  EXPECT_EQ(motor.responder(202, "Oraculo", "bye", false).get_string("acao"), "bye");
  estado.level = 8;
  // The capital letter in the spoken word does not matter. The action carries the lower-case name,
  // while the text shows the capitalised one.
  Dict r = motor.responder(202, "Oraculo", "Druid", false);
  EXPECT_EQ(r.get_string("texto"), "QUE ASSIM SEJA! Voce abracou o destino de Druid!");
  EXPECT_EQ(r.get_string("acao"), "vocacao:druid");
  EXPECT_EQ(diz(202, "sim"),
            "Voce alcancou o nivel 8! Qual vocacao deseja seguir: 'knight', 'paladin', 'druid' ou "
            "'sorcerer'?");
}

// The limit is exclusive: 64 is healed up to max_hp, 65 is turned away. Of three conditions set
// beforehand only the poison goes.
TEST_F(MotorQuestsTest, HealingBelowSixtyFiveRemovesPoisonOnly) {
  estado.hp = 64;
  estado.aplicar_status("poison", 10, 5);
  estado.aplicar_status("burn", 10, 5);
  estado.aplicar_status("energy", 10, 5);
  int avisos = 0;
  // Connected after the conditions are applied, so only the healing is counted. One notice is
  // expected although both the HP and the conditions change.
  estado.mudou.connect([&] { ++avisos; });
  Dict r = motor.responder(201, "Curandeira", "heal", false);
  EXPECT_EQ(r.get_string("acao"), "heal");
  EXPECT_EQ(estado.hp, estado.max_hp);
  EXPECT_FALSE(estado.tem_status("poison"));
  EXPECT_TRUE(estado.tem_status("burn"));
  EXPECT_TRUE(estado.tem_status("energy"));
  EXPECT_EQ(avisos, 1);
  estado.hp = 65;
  EXPECT_EQ(diz(201, "heal"), "Voce nao parece tao ferido. Volte quando precisar.");
}

// Follows one offer through its whole life: asking about the rope leaves it pending, "hi" and
// "job" do not disturb it, and "yes" carries it out.
TEST_F(MotorQuestsTest, PendingTradeOfferSurvivesFixedWordsOnly) {
  estado.adicionar(3003, 1);
  EXPECT_EQ(diz(200, "corda"), "Quer trocar sua corda? (diga 'yes')");
  diz(200, "hi");
  diz(200, "job");
  EXPECT_EQ(diz(200, "yes"), "Feito!");
  EXPECT_EQ(estado.contar(3003), 0);
  EXPECT_EQ(estado.contar(2152), 2);
  // The trade leaves its own mark and also completes the quest tied to it, even though no one had
  // started that quest.
  EXPECT_EQ(estado.quests.get_int("troca:corda"), 1);
  EXPECT_EQ(motor.estagio("jangada"), MotorQuests::CONCLUIDA);

  // The first rope was handed over, so a new one is needed. The offer can be made again despite
  // the earlier trade.
  estado.adicionar(3003, 1);
  // A topic, a bank word at a non-banker and a word that matches nothing all withdraw the offer.
  for (const char* outra : {"rumores", "balance", "xyzzy"}) {
    diz(200, "rope");
    diz(200, outra);
    // With the offer withdrawn, "yes" is just an unknown word and gets the help line. The rope
    // count proves that no trade slipped through.
    EXPECT_EQ(diz(200, "yes"), "Hm? Fale 'job', 'trade', 'mission' ou 'bye'.") << outra;
    EXPECT_EQ(estado.contar(3003), 1) << outra;
  }
  diz(200, "rope");
  EXPECT_EQ(diz(200, "nao"), "Que pena. Se mudar de ideia, me procure.");
  EXPECT_TRUE(motor.troca_pendente.empty());

  diz(200, "rope");
  // The rope vanishes between offer and consent, so the engine has to check for it again at "yes"
  // and not rely on the check made when offering.
  estado.remover(3003, 1);
  EXPECT_EQ(diz(200, "yes"), "Sem corda, sem troca.");
  EXPECT_EQ(diz(200, "corda"), "Sem corda, sem troca.");
}

TEST_F(MotorQuestsTest, TradeWithFullBackpackLosesNothing) {
  // Handing the rope frees one place: the coins fit, the second pair does not.
  motor.trocas[0].to_dict().set("da", Array{Array{2152, 2}, Array{2400, 1}});
  // Twenty weapons fill every place, then the rope replaces the first, which leaves the 19 weapons
  // counted below. Both the rope and the coins must be back where they were after the refusal.
  encher_mochila(0);
  estado.mochila[0] = estado.entrada_nova(3003, 1);
  EXPECT_EQ(motor.trocar("corda"), "Sua mochila esta cheia.");
  EXPECT_EQ(estado.contar(2400), 19);
  EXPECT_EQ(estado.contar(3003), 1);
  EXPECT_EQ(estado.contar(2152), 0);
  EXPECT_EQ(estado.quests.get_int("troca:corda"), 0);
  // An unknown trade id gives an empty reply, which callers can tell apart from a refusal.
  EXPECT_EQ(motor.trocar("nenhuma"), "");
}

TEST_F(MotorQuestsTest, TradeUndoKeepsTheBackpackLayout) {
  // The rope lies in the hero's second bag; the bag the trade gives lands inside the first one
  // and the coins overflow. Taking a bag back by count would take the hero's emptied one.
  motor.trocas[0].to_dict().set("da", Array{Array{1987, 1}, Array{3031, 5000}});
  encher_mochila(0);
  // get_array hands out the bag's own list, so a push through it fills the bag. Each bag has 8
  // places with one taken. Once the rope is gone and the new bag is in, 14 places there plus 8 in
  // the new bag make 22, far short of the 50 stacks that 5000 coins need.
  Dict primeira = estado.entrada_nova(1987, 1), segunda = estado.entrada_nova(1987, 1);
  primeira.get_array("itens").push_back(estado.entrada_nova(2400, 1));
  segunda.get_array("itens").push_back(estado.entrada_nova(3003, 1));
  estado.mochila[0] = primeira;
  estado.mochila[1] = segunda;
  // Comparing the written-out backpack also catches an item that came back into the wrong bag,
  // which counts alone would miss.
  const std::string antes = eng::json::write(estado.mochila);
  EXPECT_EQ(motor.trocar("corda"), "Sua mochila esta cheia.");
  EXPECT_EQ(eng::json::write(estado.mochila), antes);
}

// Gold is held under two ids but paid as one sum. Depositing 15 takes all 10 of id 201 and then 5
// of id 2148, leaving 35.
TEST_F(MotorQuestsTest, BankDepositsWithdrawalsAndChange) {
  estado.adicionar(2148, 40);
  estado.adicionar(201, 10);
  EXPECT_EQ(motor.banco("deposit 15"), "Depositei 15 gold. Seu saldo agora e de 15 gold.");
  EXPECT_EQ(estado.contar(201), 0);  // small coins pay first
  EXPECT_EQ(estado.contar(2148), 35);
  // Zero, no digits and a negative amount are all refused with the same words, and nothing moves.
  for (const char* frase : {"deposit 0", "deposit abc", "deposit -5"})
    EXPECT_EQ(motor.banco(frase), "Voce nao tem ouro para depositar.") << frase;
  EXPECT_EQ(motor.banco("deposit 99"), "Voce so tem 35 gold com voce.");
  // Without an amount the whole 35 goes in, so the balance becomes 15 + 35 = 50. Letter case is
  // ignored here too.
  EXPECT_EQ(motor.banco("DEPOSIT"), "Depositei 35 gold. Seu saldo agora e de 50 gold.");
  // With no gold carried every deposit is refused alike, a named amount too.
  for (const char* frase : {"deposit", "deposit 5", "depositar tudo"})
    EXPECT_EQ(motor.banco(frase), "Voce nao tem ouro para depositar.") << frase;
  EXPECT_EQ(motor.banco("saldo"), "Seu saldo e de 50 gold.");
  EXPECT_EQ(motor.banco("withdraw 0"), "Quanto quer sacar? Seu saldo e de 50 gold.");
  EXPECT_EQ(motor.banco("sacar 51"), "Seu saldo e de so 50 gold.");
  // The fraction is cut off, not rounded: 20.9 pays out 20 and leaves 30.
  EXPECT_EQ(motor.banco("withdraw 20.9"), "Aqui estao 20 gold. Seu saldo agora e de 30 gold.");
  // A phrase that is no bank command returns an empty string.
  EXPECT_EQ(motor.banco("pular"), "");
}

// Three free places at 100 coins each hold 300, so only that much leaves the balance and 500 - 300
// = 200 remains. Debiting the full request would destroy gold.
TEST_F(MotorQuestsTest, WithdrawalKeepsWhatDoesNotFitInTheBalance) {
  encher_mochila(3);  // room for 300 coins
  estado.banco = 500;
  EXPECT_EQ(motor.banco("withdraw 500"), "Sua mochila so coube 300 gold. Saldo: 200 gold.");
  EXPECT_EQ(estado.contar(2148), 300);
  EXPECT_EQ(estado.banco, 200);
}

TEST_F(MotorQuestsTest, DepositAtTheBalanceCeilingKeepsWhatDoesNotFit) {
  estado.adicionar(2148, 40);
  // The balance starts 15 below the ceiling, so of 40 coins only 15 are taken and 25 stay in the
  // backpack. At the ceiling a further deposit is answered with 0 gold and takes nothing.
  estado.banco = int(MotorQuests::QUANTIA_MAX) - 15;
  EXPECT_EQ(motor.banco("deposit 40"), "Depositei 15 gold. Seu saldo agora e de 1000000000 gold.");
  EXPECT_EQ(estado.contar(2148), 25);
  EXPECT_EQ(motor.banco("deposit"), "Depositei 0 gold. Seu saldo agora e de 1000000000 gold.");
  EXPECT_EQ(estado.contar(2148), 25);
}

// Each Platinum Coin costs 100 gold. The huge request is cut to 10000000 coins, whose price is
// exactly the largest amount the bank handles, so multiplying by 100 stays in range. Uncut, the
// product would exceed what 64 signed bits hold.
TEST_F(MotorQuestsTest, CoinChangeLimitsAndHugeNumbers) {
  estado.adicionar(2148, 250);
  EXPECT_EQ(motor.banco("change gold 3"), "Para trocar por 3 Platinum Coin preciso de 300 gold.");
  // Amounts below one count as one, so the two phrases together turn 200 of the 250 gold into 2
  // coins and leave 50.
  for (const char* frase : {"change gold 0", "change gold -3"}) {
    EXPECT_EQ(motor.banco(frase), "Aqui esta: 1 Platinum Coin por 100 gold.") << frase;
  }
  EXPECT_EQ(estado.contar(2152), 2);
  EXPECT_EQ(estado.ouro(), 50);
  // A number that would wrap when multiplied by 100 must not pass the price check.
  EXPECT_EQ(motor.banco("change gold 92233720368547759"),
            "Para trocar por 10000000 Platinum Coin preciso de 1000000000 gold.");
  EXPECT_EQ(motor.banco("change platinum 3"), "Voce nao tem 3 Platinum Coin.");
  // The way back has no loss: 2 coins return 200 gold and restore the 250 the test began with.
  EXPECT_EQ(motor.banco("change platina 2"), "Aqui esta: 200 gold por 2 Platinum Coin.");
  EXPECT_EQ(estado.ouro(), 250);
  EXPECT_EQ(motor.banco("change cobre"),
            "Diga 'change gold' (100 gold -> 1 Platinum Coin) ou 'change platinum' (1 Platinum Coin -> "
            "100 gold).");
  // Letters are skipped, the minus sign is kept, the digits on either side of a letter join and
  // reading ends at the dot, giving -12.
  EXPECT_EQ(MotorQuests::ler_quantia("a-1b2.9"), -12);
}

// The word and speaker name are the same in both calls, so the type alone decides: 203 answers
// with the balance, 204 with the help line.
TEST_F(MotorQuestsTest, BankAnswersOnlyAtBankersAndWithdrawsOffers) {
  EXPECT_EQ(diz(203, "balance"), "Seu saldo e de 0 gold.");
  EXPECT_EQ(diz(204, "balance"), "Hm? Fale 'job', 'trade', 'mission' ou 'bye'.");
}

// A kill before the quest begins is lost, which is why the second request still shows 0/2. The
// first request starts the quest, later ones report progress or pay the reward.
TEST_F(MotorQuestsTest, KillQuestCountsOnlyAfterItStarts) {
  motor.registrar_morte("Rat");
  EXPECT_EQ(diz(204, "mission"), "Mate 2 ratos.");
  EXPECT_EQ(motor.estagio("ratos"), MotorQuests::ANDAMENTO);
  EXPECT_EQ(diz(204, "quest"), "Ainda ha ratos (0/2 Rat)");
  motor.registrar_morte("rat");  // case counts
  // The count runs past its target and the diary shows 3/2, unlike the delivery quest, whose
  // progress stops at the required number.
  for (int i = 0; i < 3; ++i) motor.registrar_morte("Rat");
  EXPECT_EQ(motor.diario(), (std::vector<std::string>{"Praga de ratos - 3/2 Rat"}));
  EXPECT_EQ(diz(204, "missao"), "Obrigado por limpar o porao!");
  EXPECT_EQ(estado.contar(3031), 5);
  EXPECT_EQ(estado.contar(2148), 50);
  // The 100 points also raise the level to 2, so the reward goes through levelling and not just
  // into the xp field.
  EXPECT_EQ(estado.xp, 100);
  EXPECT_EQ(estado.level, 2);
  EXPECT_EQ(diz(204, "tarefa"), "Voce ja me ajudou. Obrigado de novo!");
  EXPECT_EQ(motor.estagio("segunda"), 0);  // only the first quest of an NPC is offered
  EXPECT_EQ(motor.diario(), (std::vector<std::string>{"Praga de ratos - concluida"}));
  EXPECT_EQ(diz(201, "mission"), "Nao tenho tarefas para voce agora.");
}

TEST_F(MotorQuestsTest, DeliveryQuestTakesItemsAndWaitsForRoomForTheReward) {
  // The first request only starts the quest. The next ones check the fish.
  diz(200, "mission");
  estado.adicionar(2667, 2);
  EXPECT_EQ(diz(200, "mission"), "Cade os peixes (2/3 Fish)");
  // Five fish in the last place: delivering three frees no place for the reward.
  encher_mochila(1);
  estado.mochila.push_back(estado.entrada_nova(2667, 5));
  // Taking 3 of the 5 fish leaves 2 in the same place, so the weapon promised as reward has
  // nowhere to go. The fish must be returned and the stage kept, so the hero can try again.
  EXPECT_EQ(diz(200, "mission"), "Sua mochila esta cheia.");
  EXPECT_EQ(estado.contar(2667), 5);
  EXPECT_EQ(motor.estagio("peixes"), MotorQuests::ANDAMENTO);
  // Dropping one weapon makes the room: 18 remain, and the reward brings them back to 19.
  estado.mochila.erase_at(0);
  EXPECT_EQ(diz(200, "mission"), "Que belos peixes!");
  EXPECT_EQ(estado.contar(2667), 2);
  EXPECT_EQ(estado.contar(2400), 19);
  EXPECT_EQ(motor.estagio("peixes"), MotorQuests::CONCLUIDA);
}

TEST_F(MotorQuestsTest, DiaryShowsEveryKindOfProgress) {
  motor.quests.push_back(Dict{{"id", "sem_dica"}, {"nome", "Sem dica"}, {"npc", 206},
                              {"objetivo", Dict{{"tipo", "troca"}, {"troca", "corda"}}}});
  // Stages are written directly under the quest ids, which also brings up a quest that no NPC
  // offers.
  for (const char* q : {"peixes", "segunda", "jangada", "sem_dica"}) estado.quests.set(q, 1);
  estado.adicionar(2667, 7);
  // The lines do not follow the order in which the stages were set. Seven carried fish show as
  // 3/3, and the trade quest without a hint falls back to a general line.
  EXPECT_EQ(motor.diario(), (std::vector<std::string>{"Nunca oferecida - procure o tesouro",
                                                      "Peixes - 3/3 Fish",
                                                      "A jangada - leve a corda a Wenna",
                                                      "Sem dica - faca a troca"}));
}

// Goes through the answers in turn: no chest at the tile, no room, opened, already emptied,
// locked, and unlocked with the key.
TEST_F(MotorQuestsTest, ChestsOpenOnceAndNeedRoomAndKeys) {
  EXPECT_EQ(motor.abrir_bau({9, 9, 7}), "O bau esta vazio.");
  encher_mochila(2);
  EXPECT_EQ(motor.abrir_bau({102, 200, 7}), "Sua mochila esta cheia.");
  // A refusal for lack of room must not mark the chest as opened, or its contents would be lost
  // for good.
  EXPECT_EQ(estado.quests.get_int("bau:tres"), 0);

  estado.mochila.clear();
  EXPECT_EQ(motor.abrir_bau({100, 200, 7}), "Achou tesouro!");
  EXPECT_EQ(estado.contar(3031), 10);
  EXPECT_EQ(estado.xp, 50);
  EXPECT_EQ(motor.abrir_bau({100, 200, 7}), "Voce ja pegou o que havia aqui.");

  // The key is named from the item table, so the refusal tells the player what to look for.
  EXPECT_EQ(motor.abrir_bau({101, 200, 7}), "Esta trancado. Precisa de Silver Key.");
  estado.adicionar(205, 1);
  EXPECT_EQ(motor.abrir_bau({101, 200, 7}), "Voce abriu o bau.");
  EXPECT_EQ(estado.contar(205), 1);  // the key is not used up
  EXPECT_EQ(motor.estagio("jangada"), MotorQuests::ANDAMENTO);  // a trade quest only starts
}

TEST_F(MotorQuestsTest, ContainerChestEntryKeepsItsContents) {
  EXPECT_EQ(motor.abrir_bau({103, 200, 7}), "Voce abriu o bau.");
  ASSERT_EQ(estado.mochila.size(), 1u);
  Dict bolsa = estado.mochila[0].to_dict();
  EXPECT_EQ(bolsa.get_int("id"), 1987);
  // The bag arrives already holding its two entries. Only one place is used at the top, yet the 7
  // coins are counted because counting looks inside bags.
  EXPECT_EQ(bolsa.get_array("itens").size(), 2u);
  EXPECT_EQ(estado.contar(3031), 7);
  // Here opening the chest completes the quest at once, in contrast to the trade quest of the
  // previous test, which a chest only starts.
  EXPECT_EQ(motor.estagio("sem_registro"), MotorQuests::CONCLUIDA);
}

TEST_F(MotorQuestsTest, ChestThatCannotFitWholeIsLeftClosed) {
  // One free place passes the one-place-per-entry check, but 250 coins need three stacks.
  motor.baus[2].to_dict().set("itens", Array{Array{3031, 250}});
  encher_mochila(1);
  EXPECT_EQ(motor.abrir_bau({102, 200, 7}), "Sua mochila esta cheia.");
  EXPECT_EQ(estado.contar(3031), 0);
  EXPECT_EQ(estado.quests.get_int("bau:tres"), 0);
  // Two weapons fewer make three free places, just enough for stacks of 100, 100 and 50. The
  // second attempt works because the first left no mark.
  estado.mochila.erase_at(0);
  estado.mochila.erase_at(0);
  EXPECT_EQ(motor.abrir_bau({102, 200, 7}), "Voce abriu o bau.");
  EXPECT_EQ(estado.contar(3031), 250);
}

TEST_F(MotorQuestsTest, ChestUndoLeavesTheHerosOwnItemsAndLayout) {
  // The chest's bag lands on the top level and the coins that follow spill into it and into the
  // hero's own bag; when they run out of room, the hero keeps exactly what was carried before.
  motor.baus[2].to_dict().set("itens", Array{Array{1987, 1, Array{Array{2400, 1}}}, Array{3031, 5000}});
  encher_mochila(3);
  Dict bolsa = estado.entrada_nova(1987, 1);
  // This stack of 50 can be topped up by the chest's coins, so an undo has to bring it back to 50
  // as well as remove the new stacks.
  bolsa.get_array("itens").push_back(estado.entrada_nova(3031, 50));
  estado.mochila[0] = bolsa;
  const std::string antes = eng::json::write(estado.mochila);
  EXPECT_EQ(motor.abrir_bau({102, 200, 7}), "Sua mochila esta cheia.");
  EXPECT_EQ(eng::json::write(estado.mochila), antes);
  EXPECT_EQ(estado.contar(3031), 50);
  EXPECT_EQ(estado.quests.get_int("bau:tres"), 0);
}

// No world is loaded. Two scenery entries name each other as the open and closed form of one door,
// and the closed one is placed on the tile the lever controls.
TEST_F(MotorQuestsTest, LeversUnlockTheirDoorsOnce) {
  MapaVesk mapa;
  AcessoTeste::scenery_defs(mapa)[5108] = Dict{{"material", "door"}, {"porta", "fechada"}, {"par", 5109}};
  AcessoTeste::scenery_defs(mapa)[5109] = Dict{{"material", "door"}, {"porta", "aberta"}, {"par", 5108}};
  AcessoTeste::ensure_tile_dict(mapa, 12, 10, 11)->set("items", Array{5108});
  // The lock belongs to the exact door tile, so the neighbouring tile is not locked.
  EXPECT_TRUE(motor.porta_travada_por_alavanca({12, 10, 11}));
  EXPECT_FALSE(motor.porta_travada_por_alavanca({13, 10, 11}));
  EXPECT_EQ(motor.puxar_alavanca({11, 10, 11}, mapa), "");
  EXPECT_EQ(motor.puxar_alavanca({10, 10, 11}, mapa), "Voce puxou a alavanca.");
  EXPECT_EQ(mapa.porta_no_tile(12, 10, 11), 5109);
  // The swapped door is also recorded among the map's changed doors. The lock is lifted by the
  // same pull, and a second pull only gets a message.
  EXPECT_EQ(mapa.portas_mudadas.at({12, 10, 11}), 5109);
  EXPECT_FALSE(motor.porta_travada_por_alavanca({12, 10, 11}));
  EXPECT_EQ(motor.puxar_alavanca({10, 10, 11}, mapa), "A alavanca ja foi puxada.");
}

// The plates are pressed in the order 3, 1, 2. A plate pressed twice stays silent, and the last
// one missing pays 300 xp and sets the riddle to stage 2.
TEST_F(MotorQuestsTest, RiddlePlatesInAnyOrderRewardOnce) {
  EXPECT_EQ(motor.pisar_enigma({9, 9, 9}), "");
  EXPECT_EQ(motor.pisar_enigma({3, 3, 9}), "Voce sente um clique antigo sob seus pes...");
  EXPECT_EQ(motor.pisar_enigma({3, 3, 9}), "");
  EXPECT_EQ(motor.pisar_enigma({1, 1, 9}), "Voce sente um clique antigo sob seus pes...");
  EXPECT_EQ(motor.pisar_enigma({2, 2, 9}),
            "Um tremor distante ecoa da Ilha dos Fogos... A Spike Sword desapareceu!");
  EXPECT_EQ(estado.xp, 300);
  EXPECT_EQ(estado.quests.get_int("enigma_spike_sword"), 2);
  // With one plate's mark erased, that plate looks unpressed again. The finished stage alone must
  // keep the reward from being paid twice.
  estado.quests.erase("enigma_piso:0");
  EXPECT_EQ(motor.pisar_enigma({1, 1, 9}), "");
  EXPECT_EQ(estado.xp, 300);
}

// The bar applies to a single tile and lifts at level 2. Portals are matched by floor as well, so
// the same x and y on floor 8 finds nothing.
TEST_F(MotorQuestsTest, BridgeGateAndWorldLookups) {
  EXPECT_TRUE(motor.ponte_barra({60, 71, 7}));
  EXPECT_FALSE(motor.ponte_barra({60, 72, 7}));
  estado.level = 2;
  EXPECT_FALSE(motor.ponte_barra({60, 71, 7}));
  EXPECT_EQ(motor.ponte_guarda, 230);
  EXPECT_EQ(motor.ponte_aviso, "A ponte esta fechada.");
  EXPECT_EQ(motor.portal_em({5, 5, 7}).get("destino").to_vec3i(), Vec3i(50, 50, 8));
  EXPECT_TRUE(motor.portal_em({5, 5, 8}).empty());
  // Tile ids are strings here because they are keys of a JSON object.
  EXPECT_EQ(motor.buracos_pa.get_dict("pilhas").get_string("351"), "383");
}

// Three ways to fail: no file, text cut off midway, and valid JSON whose top is a list and not an
// object. The engine must still be usable after each of them.
TEST(MotorQuestsArquivo, MissingOrDamagedFileLeavesEveryTableEmpty) {
  const std::string danificado = testing::TempDir() + "quests_danificado.json";
  const std::string lista = testing::TempDir() + "quests_lista.json";
  ASSERT_TRUE(eng::files::write_text(danificado, "{\"npcs\": {\"200\": "));
  ASSERT_TRUE(eng::files::write_text(lista, "[1, 2]"));
  for (const std::string& caminho : {std::string("/nao/existe/quests.json"), danificado, lista}) {
    EstadoJogador estado;
    // Capturing starts before construction because the constructor is what reads the file and
    // reports the failure.
    testing::internal::CaptureStderr();
    MotorQuests sem(estado, caminho);
    std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_NE(saida.find("[MotorQuests] falha ao ler " + caminho), std::string::npos) << caminho;
    EXPECT_TRUE(sem.quests.empty());
    EXPECT_TRUE(sem.npcs.empty());
    // Greetings do not depend on the file, and an engine without data bars no bridge.
    EXPECT_EQ(sem.responder(200, "Ozu", "hi", false).get_string("texto"), "Ola, aventureiro.");
    EXPECT_FALSE(sem.ponte_barra({60, 71, 7}));
    EXPECT_EQ(sem.abrir_bau({100, 200, 7}), "O bau esta vazio.");
  }
}

// The first chest of the shipped quest file, on a copy, made to hold many backpacks: the chest
// ends at once, opening when the backpack has room for them all and staying closed, the
// backpack untouched, when it has not.
TEST(MotorQuestsBauEnviado, AChestOfThousandsOfBackpacksEndsAtOnce) {
  // An unreadable file becomes an empty dictionary here, so a problem shows up in the assertions
  // that follow.
  auto ler = [](const std::string& rel) {
    auto texto = eng::files::read_text(std::string(VESK_SOURCE_DIR) + "/" + rel).value_or("");
    return eng::json::parse_value(texto).value_or(eng::Variant()).to_dict();
  };
  EstadoJogador::TabelaItens tabela_enviada;
  for (const auto& [id, def] : ler("assets/data/item_mapping.json").get_dict("items"))
    tabela_enviada[eng::parse_int(id).value_or(0)] = def.to_dict();
  constexpr int MOCHILA = 1988;
  // The free places worked out at the end assume 20 per backpack, so the test stops here if the
  // shipped table says otherwise.
  ASSERT_EQ(tabela_enviada.at(MOCHILA).get_int("container"), 20);
  const std::string copia = testing::TempDir() + "quests_enviado.json";
  struct Caso {
    int n;
    const char* resposta;
    size_t no_topo;
  };
  // Every backpack put in takes one place and brings 20 more, so counting free places one by one
  // would not run out. The large counts must still be refused quickly and in full, while 20
  // exactly fill the top level.
  for (const Caso& c : {Caso{3000, "Sua mochila esta cheia.", 0},
                        Caso{100000, "Sua mochila esta cheia.", 0},
                        Caso{20, "Voce encontrou uma Rapier.", 20}}) {
    SCOPED_TRACE(c.n);
    Dict dados = ler("data/quests.json");
    // This shares its storage with dados, so the changed item list ends up in the copy written
    // below.
    Dict bau = dados.get_array("baus")[0].to_dict();
    bau.set("itens", Array{Array{MOCHILA, c.n}});
    ASSERT_TRUE(eng::files::write_text(copia, eng::json::write(dados, "\t")));
    EstadoJogador estado(tabela_enviada);
    MotorQuests motor(estado, copia);
    EXPECT_EQ(motor.abrir_bau(bau.get("pos").to_vec3i()), c.resposta);
    EXPECT_EQ(estado.mochila.size(), c.no_topo);
    EXPECT_EQ(estado.contar(MOCHILA), int64_t(c.no_topo));
    // For 20 backpacks this is 20 * 20 + 20 - 20 = 400 free places, all inside them. For a refusal
    // it is the 20 empty places of the top level.
    EXPECT_EQ(estado.vagas(), int(c.no_topo) * 20 + 20 - int(c.no_topo));
  }
}

// A chest's bag with its contents never lands where those contents would lie deeper than a
// save holds. The backpack is full but for one place at a chosen level of a chain of bags as
// deep as the rules allow.
TEST_F(MotorQuestsTest, AChestBagIsNeverPlacedTooDeepForTheSave) {
  struct Caso {
    int nivel_livre;
    const char* resposta;
    int64_t moedas;
  };
  // In the first case the bag goes one level above the deepest, so its coins lie exactly on the
  // last allowed level. In the second the bag itself would fit on the last level, but its coins
  // would lie one deeper, so the chest stays closed.
  for (const Caso& c : {Caso{EstadoJogador::NIVEIS_MAX - 1, "Voce abriu o bau.", 5},
                        Caso{EstadoJogador::NIVEIS_MAX, "Sua mochila esta cheia.", 0}}) {
    SCOPED_TRACE(c.nivel_livre);
    // Clears the mark the first case left, otherwise the chest would answer that it is already
    // empty.
    estado.quests.clear();
    estado.mochila.clear();
    // Array copies share storage, so pushing into lista fills the backpack itself, and later the
    // bag it has moved on to.
    Array lista = estado.mochila;
    for (int nivel = 1; nivel <= EstadoJogador::NIVEIS_MAX; ++nivel) {
      const int cap = nivel == 1 ? EstadoJogador::MOCHILA_SLOTS : 8;
      // One entry fewer on the chosen level leaves its gap. The loop stops one short of this
      // number because the last entry is the bag leading deeper: a full inner level gets 7 weapons
      // and a bag, the one with the gap 6 and a bag.
      const int ocupados = cap - (nivel == c.nivel_livre ? 1 : 0);
      while (int(lista.size()) < ocupados - 1) lista.push_back(estado.entrada_nova(2400, 1));
      Dict bolsa = estado.entrada_nova(1987, 1);
      lista.push_back(bolsa);
      lista = bolsa.get_array("itens");
    }
    motor.baus[2].to_dict().set("itens", Array{Array{1987, 1, Array{Array{3031, 5}}}});
    EXPECT_EQ(motor.abrir_bau({102, 200, 7}), c.resposta);
    EXPECT_EQ(estado.contar(3031), c.moedas);
    // Saving must work after both outcomes, since the depth limit exists for the save's sake.
    EXPECT_TRUE(estado.salvar(testing::TempDir() + "bau_fundo.json"));
  }
}
