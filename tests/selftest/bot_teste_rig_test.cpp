// The rigged figures phase with the rigged-characters switch off (the verifier's default): after
// a second nothing is rigged, the paladin holds its procedural weapon, and each spoiled value
// fails its check. A binary of its own: a rigged model once loaded stays counted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/skeleton3d.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// Bots whose node is not a BonecoFigura, or whose figure does not exist, are skipped; the result
// is null when no bot has one.
BonecoVesk* primeiro_bot(VeskMain& r) {
  for (const BotJogador& bp : r.bots->bot_players)
    if (const auto* f = dynamic_cast<const BonecoFigura*>(bp.node.get()); f && f->existe()) return f->boneco();
  return nullptr;
}

TEST_F(BotTesteTest, RigPhaseWithTheSwitchOffFindsEveryFigureProcedural) {
  BotTeste& bot = iniciar_bot(260);
  ASSERT_FALSE(ModelosGlb::personagens);
  // Counted before any frame runs, because the phase adds three creatures of its own that are
  // still there at the end, the last of them of type 350.
  const size_t mobs = raiz->bots->world_mobs.size();
  // The phase judges after a second. At 0.9 s it must still be silent, and its list of figures can
  // be read while it waits; the 0.5 s that follow take it to 1.4 s, past the verdict.
  passos(0.9);
  EXPECT_EQ(saida.find("BOT_STEP_M11_7"), std::string::npos);
  const int figuras = int(AcessoTeste::rg_bonecos(bot).size());
  ate_sair(bot, 260, 0.5);
  ASSERT_EQ(erros, "");
  // The figure count read during the wait has to be the one printed, and the phase's closing line
  // must come straight after it.
  EXPECT_NE(saida.find(eng::format("BOT_STEP_M11_7 procedural (origem bot): 0 rigados carregados, heroi paladin e %d "
                                   "NPCs/bots procedurais\nBOT_OK fase 260 (M11.7)\n",
                                   figuras)),
            std::string::npos)
      << saida;
  EXPECT_EQ(raiz->estado->vocacao, "paladin");
  EXPECT_EQ(raiz->bots->world_mobs.size(), mobs + 3);
  EXPECT_EQ(raiz->bots->world_mobs.back().type_id, 350);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
}

TEST_F(BotTesteTest, RigPhaseWithTheSwitchOffNamesEachSpoiledValue) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"um rigado contado", [](VeskMain&) { RigPersonagem::carregados = 1; }, "Chave desligada carregou rigado (1)"},
      {"esqueleto no heroi",
       [](VeskMain& r) { r.player_node->add_child(std::make_unique<eng::Skeleton3D>()); },
       "Chave desligada, mas o heroi tem no de esqueleto"},
      {"esqueleto num bot", [](VeskMain& r) { primeiro_bot(r)->add_child(std::make_unique<eng::Skeleton3D>()); },
       "Chave desligada: 1 NPCs/bots rigados"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(260);
    c.estragar(*raiz);
    // Drops whatever was printed while the bot was being set up, so that the exact comparison
    // below sees only this run's frames.
    saida.clear();
    erros.clear();
    ate_sair(bot, 260, 1.5);
    // The counter is static and outlives the root. Left at 1 by the first case, it would make the
    // next ones fail with "Chave desligada carregou rigado (1)" instead of their own message.
    RigPersonagem::carregados = 0;
    EXPECT_EQ(erros, "BOT_FALHA fase 260: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
  }
}

}  // namespace
