// The trade quest phase headless on the shipped island: five trades, cancel, diary and save,
// then the stone pile, the fall through the hole and its closing; each spoiled value stops it
// with that check's line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/hud/janela_npc.h"
#include "src/quests/motor_quests.h"
#include "src/quests/mundo_interativo.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// The phase trades items away and drops the hero through a hole, so both the backpack and the grid
// position are noted first and compared at the end. The backpack copy is deep, because the phase
// can change the live array in place and the expected value must not change with it.
TEST_F(BotTesteTest, TradeQuestPhasePassesAndPutsBackTheBackpackAndTheHero) {
  BotTeste& bot = iniciar_bot(250);
  const eng::Array mochila = raiz->estado->mochila.duplicate(true);
  const eng::Vec3i inicio = raiz->player_grid;
  ate_sair(bot, 250, 3.0);
  ASSERT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_M11_6a trocas=[\"Present->Legion Helmet\", \"Small Axe->Pick\", \"Black Book->Short "
                       "Sword\", \"Banana->Studded Shield\", \"Honey Flower->Studded Legs\"] diario=5\n"),
            std::string::npos)
      << saida;
  // The searched text runs across the line break, so the BOT_OK line has to follow the step line
  // directly.
  EXPECT_NE(saida.find("BOT_STEP_M11_6 dragon_corpse sem_pa=fechado com_pa=buraco_469 caiu=(32166, 32216, 9) "
                       "fechou=ok\nBOT_OK fase 250 (M11.6)\n"),
            std::string::npos)
      << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(raiz->estado->mochila, mochila);
  EXPECT_EQ(raiz->player_grid, inicio);
  EXPECT_EQ(raiz->quests->estagio("present_quest"), MotorQuests::CONCLUIDA);
}

TEST_F(BotTesteTest, TradeQuestPhaseInTheChainGoesToTheAudioPhase) {
  BotTeste& bot = iniciar_bot(250);
  // With this flag cleared, a passing phase hands over to phase 270 and zeroes the timer; in the
  // test above the same success ends in FASE_FIM.
  AcessoTeste::fase_unica(bot) = false;
  ate_sair(bot, 250, 3.0);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 270);
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
}

TEST_F(BotTesteTest, TradeQuestPhaseNamesTheCheckThatEachSpoiledValueFails) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    // It is matched as a prefix because some messages go on with values found at run time, such as
    // the reply after "(resp '".
    std::string falha;  // the start of the failure text
  };
  const Caso casos[] = {
      {"copo sem peso", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2013]["weight"] = eng::Variant(0); },
       "Item 2013 sem nome/peso no estado: "},
      {"loja vende a picareta",
       [](VeskMain& r) {
         r.janela_npc->lojas.get_dict("203").get_array("sells").push_back(eng::Dict{{"item_id", 2553}, {"price", 5}});
       },
       "Dorrin Vey ainda vende Pick"},
      {"premio trocado",
       [](VeskMain& r) {
         // Replaces the whole `da` list of the first trade, so the exchange itself still runs but
         // hands over item 2481 instead of the helmet.
         r.quests->trocas[0].to_dict().set("da", eng::Array{eng::Array{2481, 1}});
       },
       "present_quest: troca no Belmund nao deu Legion Helmet (resp '"},
      {"monte ja aberto", [](VeskMain& r) { r.mapa->definir_chao(AcessoTeste::Q_PILHA, 469); },
       "Entrada da Dragon Corpse devia ser monte de pedra fechado (gid 469)"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(250);
    c.estragar(*raiz);
    // Text gathered while the phase was being set up is dropped here. The checks below need the
    // failure at position 0 and exactly one line in `erros`.
    saida.clear();
    erros.clear();
    ate_sair(bot, 250, 3.0);
    // rfind with start 0 can match only at the beginning, so this is a starts-with test.
    EXPECT_EQ(erros.rfind("BOT_FALHA fase 250: " + c.falha, 0), 0u) << c.nome << ": " << erros;
    EXPECT_EQ(std::count(erros.begin(), erros.end(), '\n'), 1) << c.nome;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::q_etapa(bot), 0) << c.nome;
  }
}

TEST_F(BotTesteTest, TradeQuestPhaseSeesAHoleThatDoesNotClose) {
  BotTeste& bot = iniciar_bot(250);
  // Steps frame by frame, at most 90 times, to stop exactly when stage 2 begins, since the timer
  // of the opened pile can only be changed once its entry exists. A failure also ends the loop,
  // and the assertion then prints it.
  for (int i = 0; i < 90 && AcessoTeste::q_etapa(bot) != 2 && !AcessoTeste::falhou(bot); ++i) passos(DT);
  ASSERT_EQ(AcessoTeste::q_etapa(bot), 2) << erros;
  // A timer this long keeps the pile open past the moment when the phase expects it closed.
  raiz->mundo->abertos[AcessoTeste::Q_PILHA].t = 100.0;
  ate_sair(bot, 250, 1.0);
  EXPECT_EQ(erros, "BOT_FALHA fase 250: Buraco nao fechou sozinho\n");
  // The trailing space matters: the trades have already printed "BOT_STEP_M11_6a", which a search
  // without it would find.
  EXPECT_EQ(saida.find("BOT_STEP_M11_6 "), std::string::npos);
}

TEST_F(BotTesteTest, TradeQuestPhaseWithADisplayTakesFourPicturesInsteadOfTheFall) {
  BotTeste& bot = iniciar_bot(250);
  std::vector<std::string> capturas;
  bot_teste::com_tela(bot, capturas);
  ate_sair(bot, 250, 10.0);
  ASSERT_EQ(erros, "");
  const char* const nomes[] = {"dragon_corpse_buraco.png", "dragon_corpse_monte.png", "present_bau.png",
                               "jangada_wenna.png"};
  ASSERT_EQ(capturas.size(), 4u);
  // Each search starts at the previous match, so the four lines must come in this order. Once one
  // is missing, `pos` is npos and the later searches fail too.
  size_t pos = 0;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(capturas[i].ends_with(std::string("build/provas/quests_extra/") + nomes[i])) << capturas[i];
    pos = saida.find(std::string("PROVA_M11_6=") + nomes[i] + "\n", pos);
    EXPECT_NE(pos, std::string::npos) << nomes[i];
  }
  EXPECT_EQ(saida.find("BOT_STEP_M11_6 "), std::string::npos);
  EXPECT_EQ(saida.find("BOT_OK"), std::string::npos);
  // 468 is the closed pile and 469 the opened hole, so the pictures must leave the entrance closed
  // again.
  EXPECT_EQ(raiz->mapa->ground_id(AcessoTeste::Q_PILHA.x, AcessoTeste::Q_PILHA.y, AcessoTeste::Q_PILHA.z), 468);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
}

}  // namespace
