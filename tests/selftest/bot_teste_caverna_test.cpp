// The cave light and camera phase on the shipped island: it passes on either renderer class,
// and each state spoiled at the frame before a check reads it fails with that check's message.
#include <gtest/gtest.h>

#include <functional>

#include <glm/geometric.hpp>

#include "engine/render/environment.h"
#include "engine/render/light3d.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/scenery/cenario_vesk.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

constexpr double LIMITE_S = 24.0;

class FaseCavernaTest : public BotTesteTest {
 public:
  // Frames until the phase stands at frame `q` of sub-step `etapa` (or stops), output caught.
  void ate_quadro(BotTeste& bot, int etapa, int q) {
    ate_sair(bot, 290, LIMITE_S, [&] { return AcessoTeste::c13_etapa(bot) == etapa && AcessoTeste::c13_q(bot) == q; });
  }
  eng::Environment& env() { return *AcessoTeste::env(*raiz)->environment; }
};

TEST_F(FaseCavernaTest, PassesOnTheIslandOnBothRendererClasses) {
  for (bool compat : {false, true}) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(290);
    AcessoTeste::renderizador_compat(*raiz) = compat;
    ate_sair(bot, 290, LIMITE_S);
    EXPECT_EQ(erros, "") << compat;
    EXPECT_NE(saida.find("BOT_STEP_M13_3 caverna_clara amb="), std::string::npos) << saida;
    EXPECT_NE(saida.find("M13_4_RETA dist="), std::string::npos) << saida;
    EXPECT_NE(saida.find("M13_4_ROCHA ponto="), std::string::npos) << saida;
    EXPECT_NE(saida.find("BOT_STEP_M13_4 camera_sem_sanfona"), std::string::npos) << saida;
    EXPECT_NE(saida.find("BOT_OK fase 290 (M13.3/M13.4)\n"), std::string::npos) << saida;
    EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
    EXPECT_LT(AcessoTeste::timer(bot), BotTeste::LIMITE_FASE_S);
    EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
    EXPECT_FALSE(raiz->estado->tocha_acesa);
    EXPECT_TRUE(AcessoTeste::estacionados(bot).empty());
    EXPECT_FLOAT_EQ(raiz->cam_ctrl->distance, 6.6f);
    EXPECT_FLOAT_EQ(raiz->cam_ctrl->yaw, 0.0f);
  }
}

// Hopping animals caught in a long jump as the name test picks its two monsters: their bodies
// go on with the jump, so they are not the ones pinned and watched.
TEST_F(FaseCavernaTest, AnimalsMidJumpAreNotTheMonstersOfTheNameTest) {
  BotTeste& bot = iniciar_bot(290);
  ate_quadro(bot, 9, 24);
  ASSERT_EQ(erros, "");
  int pulando = 0;
  for (const Criatura& c : raiz->bots->world_mobs) {
    BonecoVesk* b = AcessoTeste::boneco_de(c);
    if (c.dead || c.is_npc || c.grid.z != raiz->player_grid.z || !b || !b->eh_fauna_pulante()) continue;
    // Away from the hero and the camera behind it, so that no body flies past them.
    eng::Vec3 longe = b->global_position() - raiz->player_node->global_position();
    longe.y = 0.0f;
    b->pular_para(b->global_position() + glm::normalize(longe) * 40.0f, 1.0f);
    ++pulando;
  }
  ASSERT_GE(pulando, 2);
  ate_sair(bot, 290, LIMITE_S);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_OK fase 290 (M13.3/M13.4)\n"), std::string::npos) << saida;
}

// A simulated player standing between the camera and the seen monster's tile, whose name label
// would cover the monster's, waits in the temple while the names are watched.
TEST_F(FaseCavernaTest, APlayerInFrontOfTheSeenMonsterIsParkedForTheNameTest) {
  BotTeste& bot = iniciar_bot(290);
  ate_quadro(bot, 9, 24);
  ASSERT_EQ(erros, "");
  BotJogador& outro = raiz->bots->bot_players[1];
  const eng::Vec3i na_frente = raiz->player_grid + eng::Vec3i(2, 1, 0);
  ASSERT_TRUE(raiz->mapa->is_walkable(na_frente.x, na_frente.y, na_frente.z));
  outro.grid = na_frente;
  outro.step_cd = 99.0;
  outro.node->set_posicao(MapaVesk::grid_to_world(na_frente.x, na_frente.y, na_frente.z));
  outro.node->set_visivel(true);
  ate_sair(bot, 290, LIMITE_S);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_OK fase 290 (M13.3/M13.4)\n"), std::string::npos) << saida;
  EXPECT_EQ(outro.grid, na_frente);
  EXPECT_TRUE(AcessoTeste::jogadores_estacionados(bot).empty());
}

TEST_F(FaseCavernaTest, NamesTheCheckThatEachSpoiledStateFails) {
  struct Caso {
    std::string nome;
    int etapa, q;  // the frame after which the state is spoiled
    std::function<void(FaseCavernaTest&, VeskMain&)> estragar;
    std::string falha;  // the failure line starts with this; a whole line ends in a line end
  };
  const Caso casos[] = {
      {"luz sem transicao", 2, 0, [](FaseCavernaTest&, VeskMain& r) { AcessoTeste::terminar_transicao_luz(r); },
       "M13.3: troca de andar sem transicao (ambiente 1.05 no 1o quadro, 1.05 depois)\n"},
      {"exposicao da caverna", 2, 19, [](FaseCavernaTest& t, VeskMain&) { t.env().exposure = 1.0f; },
       "M13.3 Dragon Corpse: exposicao da caverna baixa (1.00)\n"},
      {"tocha forte", 2, 19, [](FaseCavernaTest&, VeskMain& r) { AcessoTeste::torch(r)->energy = 1.0f; },
       "M13.3 Dragon Corpse: tocha 1.00/5.0 m (esperado 0.80/5.0)\n"},
      {"sol sem sombra", 4, 19, [](FaseCavernaTest&, VeskMain& r) { AcessoTeste::sun(r)->shadow_enabled = false; },
       "M13.3: sol nao voltou na superficie\n"},
      {"nevoa da virada", 6, 19, [](FaseCavernaTest& t, VeskMain&) { t.env().fog_density = 0.006f; },
       "M13.3 virada no meio da transicao: nevoa da superficie nao voltou (densidade 0.0060, ceu 0.35)\n"},
      {"camera em sanfona", 8, 10, [](FaseCavernaTest&, VeskMain& r) { r.cam_ctrl->distance = 9.0f; },
       "M13.4: camera em sanfona na reta (distancia 6.60.."},
      {"rocha sem pontilhado", 9, 24,
       [](FaseCavernaTest&, VeskMain& r) {
         AcessoTeste::cenario(r)->desenho().material_rocha()->distance_fade =
             eng::StandardMaterial3D::DistanceFade::Disabled;
       },
       "M13.4: rocha entre a camera e o heroi sem pontilhado (0 de 1 pecas"},
      {"sem monstros", 9, 24, [](FaseCavernaTest&, VeskMain& r) { bot_teste::sem_monstros(r); },
       "M13.4: Ursmoor sem dois monstros vivos para o teste do nome\n"},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(290);
    ate_quadro(bot, c.etapa, c.q);
    ASSERT_EQ(erros, "") << c.nome;
    c.estragar(*this, *raiz);
    ate_sair(bot, 290, LIMITE_S);
    const std::string linha = bot_teste::linhas_falha(erros);
    EXPECT_EQ(linha.rfind("BOT_FALHA fase 290: " + c.falha, 0), 0u) << c.nome << ": " << linha;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
  }
}

}  // namespace
