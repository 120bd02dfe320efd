// The save-robustness phase on the shipped island: it passes and cleans up after itself, and
// each spoiled state (a file the writer cannot make, saving switched off, a missing neighbour,
// a changed reference save) fails with the message of the check that reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/game/toque.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

namespace fs = std::filesystem;
using bot_teste::BotTesteTest;
using raiz_teste::DT;

class FaseSaveTest : public BotTesteTest {
 protected:
  // The throw-away files of the phase left in the user folder.
  std::vector<std::string> sobras() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(usuario))
      if (e.path().filename().string().starts_with("m13_")) r.push_back(e.path().filename().string());
    return r;
  }
  // A copy of the reference save, changed, read in place of the shipped one.
  void referencia(const std::string& conteudo) {
    const fs::path dados = usuario / "dados";
    fs::create_directories(dados / "data/testes");
    if (!conteudo.empty()) std::ofstream(dados / "data/testes/m13_save_antigo.json") << conteudo;
    eng::files::set_res_root(dados);
  }
  void TearDown() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    BotTesteTest::TearDown();
  }
};

TEST_F(FaseSaveTest, PassesOnTheIslandAndGivesBackWhatItChanged) {
  BotTeste& bot = iniciar_bot(280);
  const std::string save = AcessoTeste::save_path(*raiz);
  const int level = raiz->estado->level;
  passos(DT);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_M13_1 save_seguro ok\nBOT_STEP_M13_2 pausa_fechar_dedos ok\n"
                       "BOT_OK fase 280 (M13.1, M13.2)\n"),
            std::string::npos)
      << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_TRUE(AcessoTeste::saindo(*raiz));
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
  EXPECT_EQ(AcessoTeste::save_path(*raiz), save);
  EXPECT_EQ(raiz->estado->level, level);
  EXPECT_FALSE(AcessoTeste::teste_m13(*raiz));
  ASSERT_NE(AcessoTeste::dlg_sair(*raiz), nullptr);
  EXPECT_FALSE(AcessoTeste::dlg_sair(*raiz)->visible());
  EXPECT_TRUE(raiz->toque->dedos.empty());
  EXPECT_EQ(sobras(), std::vector<std::string>{});
}

TEST_F(FaseSaveTest, InTheChainItGoesOnToTheCavePhase) {
  BotTeste& bot = iniciar_bot(280);
  AcessoTeste::fase_unica(bot) = false;
  passos(DT);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 290);
  EXPECT_FALSE(AcessoTeste::saindo(*raiz));
}

TEST_F(FaseSaveTest, NamesTheCheckThatEachSpoiledStateFails) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  // A folder in the way of a file name makes that write fail.
  const auto pasta = [this](const std::string& nome) {
    return [this, nome](VeskMain&) { fs::create_directories(usuario / nome); };
  };
  const Caso casos[] = {
      {"o .tmp nao pode ser escrito", pasta("m13_t1_a.json.tmp"), "M13.1: salvar 1"},
      {"o .bak nao pode ser escrito", pasta("m13_t1_a.json.bak"), "M13.1: truncado com .bak nao carregou"},
      {"sem a referencia", [this](VeskMain&) { referencia(""); },
       "M13.1: falta res://data/testes/m13_save_antigo.json (referencia do formato antigo)"},
      {"referencia de outro heroi",
       [this](VeskMain&) { referencia(R"({"level": 5, "vocacao": "paladin", "mochila": [{"id": 2148, "n": 1}]})"); },
       "M13.1: save antigo difere do registrado (paladin 6, 1 item)"},
      {"mundo sem minimapa", [](VeskMain& r) { r.vizinhos.minimapa_para_dict = nullptr; }, "M13.1: salvar_mundo"},
      {"gravacao desligada", [](VeskMain& r) { AcessoTeste::sem_gravar(r) = true; }, "M13.2: pausar nao gravou o save"},
      {"fechar sai sozinho", [](VeskMain& r) { r.tree()->set_auto_accept_quit(true); },
       "M13.2: auto_accept_quit devia estar desligado"},
  };
  for (const Caso& c : casos) {
    for (const std::string& nome : sobras()) fs::remove_all(usuario / nome);
    BotTeste& bot = iniciar_bot(280);
    c.estragar(*raiz);
    passos(DT);
    EXPECT_EQ(bot_teste::linhas_falha(erros), "BOT_FALHA fase 280: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    EXPECT_TRUE(AcessoTeste::falhou(bot)) << c.nome;
    EXPECT_FALSE(AcessoTeste::teste_m13(*raiz)) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
    eng::files::set_res_root(VESK_SOURCE_DIR);
  }
}

}  // namespace
