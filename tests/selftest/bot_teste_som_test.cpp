// The audio phase on the shipped island: it passes, and each spoiled state (a listener not in
// use, no simulated players, creatures without a sound service, a recorded group missing, one
// calm field track only) fails with the message of the check that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_server.h"
#include "engine/core/files.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/musica.h"
#include "src/audio/sfx.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

namespace fs = std::filesystem;
using bot_teste::BotTesteTest;

// The phase's waits add up to about 11 s.
constexpr double LIMITE_S = 15.0;

class FaseSomTest : public BotTesteTest {
 protected:
  // A data tree of links to the shipped one in which the named files are missing.
  void dados_sem(const std::set<std::string>& faltam) {
    const fs::path raiz = usuario / "dados";
    espelhar(VESK_SOURCE_DIR, raiz, faltam);
    eng::files::set_res_root(raiz);
  }
  // As the program's main loop does, the mixer runs each frame, so that voices end.
  void ate_sair_com_som(BotTeste& bot) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    for (double t = 0.0; t < LIMITE_S && AcessoTeste::fase(bot) == 270 && !AcessoTeste::falhou(bot);
         t += raiz_teste::DT) {
      arvore->process_frame(raiz_teste::DT);
      eng::AudioServer::get().process(raiz_teste::DT);
    }
    saida = ::testing::internal::GetCapturedStdout();
    erros = ::testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    eng::files::set_res_root(VESK_SOURCE_DIR);
    Sfx::eleven = false;
    BotTesteTest::TearDown();
  }

 private:
  // Links each entry; a folder that holds a missing file is made and mirrored inside.
  static void espelhar(const fs::path& de, const fs::path& para, const std::set<std::string>& faltam) {
    fs::create_directories(para);
    for (const auto& e : fs::directory_iterator(de)) {
      const fs::path rel = fs::relative(e.path(), VESK_SOURCE_DIR);
      if (faltam.contains(rel.string())) continue;
      const bool dentro = std::any_of(faltam.begin(), faltam.end(),
                                      [&rel](const std::string& f) { return f.starts_with(rel.string() + "/"); });
      if (dentro)
        espelhar(e.path(), para / e.path().filename(), faltam);
      else
        fs::create_symlink(e.path(), para / e.path().filename());
    }
  }
};

TEST_F(FaseSomTest, PassesOnTheIslandAndSwitchesTheRecordedSetsOffAgain) {
  BotTeste& bot = iniciar_bot(270);
  ate_sair_com_som(bot);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_M12 audio_ok ouvido="), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M12_5_7 eleven_ok bichos="), std::string::npos) << saida;
  EXPECT_NE(saida.find("faixa_caverna=caverna_"), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_OK fase 270 (M12)\n"), std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
  EXPECT_LT(AcessoTeste::timer(bot), BotTeste::LIMITE_FASE_S);
  EXPECT_FALSE(Sfx::eleven);
  EXPECT_FALSE(raiz->musica->eleven);
  EXPECT_FALSE(raiz->musica->tem_alvo());
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
  // The mine probe stands on the mine's floor.
  EXPECT_TRUE(raiz->mapa->is_walkable(AmbienteSonoro::MINA.x, AmbienteSonoro::MINA.y, AmbienteSonoro::MINA.z));
}

TEST_F(FaseSomTest, NamesTheCheckThatEachSpoiledStateFails) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"ouvido fora de uso", [](VeskMain& r) { r.ouvido->clear_current(); },
       "M12.1: sem AudioListener3D atual"},
      {"sem bots", [](VeskMain& r) { r.bots->bot_players.clear(); },
       "M12.2: sem bots para testar o passo dos outros"},
      {"bots sem som", [](VeskMain& r) { r.bots->sfx = nullptr; },
       "M12.2: bot andando perto nao pediu passo"},
      {"sem a dor do rato",
       [this](VeskMain&) {
         dados_sem({"assets/sons/eleven/bicho_309_dor_1.ogg", "assets/sons/eleven/bicho_309_dor_2.ogg"});
       },
       "M12.5: dor do Rat nao tocou"},
      {"uma faixa de campo so",
       [this](VeskMain&) {
         dados_sem({"assets/sons/musica_eleven/campo_2_calma.ogg", "assets/sons/musica_eleven/floresta_1_calma.ogg"});
       },
       "M12.7: repetiu a faixa 29 vezes seguidas"},
  };
  for (const Caso& c : casos) {
    std::error_code ec;
    fs::remove_all(usuario / "dados", ec);
    BotTeste& bot = iniciar_bot(270);
    c.estragar(*raiz);
    ate_sair_com_som(bot);
    EXPECT_EQ(bot_teste::linhas_falha(erros), "BOT_FALHA fase 270: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
    eng::files::set_res_root(VESK_SOURCE_DIR);
    Sfx::eleven = false;
  }
}

}  // namespace
