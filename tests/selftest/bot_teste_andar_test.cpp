// The walking phases on the shipped island: a clicked route walked without stops or sharp turns
// and hold-to-walk that stops on a tile centre, and what each check says when the walk is spoiled.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "src/combat/bots_vida.h"
#include "src/game/vesk_main.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;

TEST(GiroSeco, ATurnOfTheLimitIsSmoothAndAnyMoreIsSharp) {
  const auto dir = [](double graus) {
    const double r = graus * M_PI / 180.0;
    return eng::Vec2(float(std::cos(r)), float(std::sin(r)));
  };
  struct Caso {
    eng::Vec2 antes;
    double graus;
    bool seco;
  };
  const Caso casos[] = {{dir(0), 0.0, false},        {dir(0), 25.0, false},       {dir(0), 25.5, true},
                        {dir(90), 90.0 - 25.0, false}, {dir(10), 10.0 - 30.0, true}, {dir(0), 180.0, true},
                        {{0.0f, 0.0f}, 90.0, false}};
  for (const Caso& c : casos) EXPECT_EQ(AcessoTeste::giro_seco(c.antes, dir(c.graus)), c.seco) << c.graus;
}

TEST_F(BotTesteTest, ClickedRouteAndHoldToWalkPassOnTheIsland) {
  BotTeste& bot = iniciar_bot(96);
  ate_sair(bot, 96, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 97) << erros;
  EXPECT_GE(AcessoTeste::m_tiles(bot), 1);
  EXPECT_LE(AcessoTeste::m_tiles(bot), 13);
  EXPECT_FALSE(AcessoTeste::estacionados(bot).empty());
  ate_sair(bot, 97, 9.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 98) << erros;
  // Parked anew round the route's end for the hold walk.
  EXPECT_FALSE(AcessoTeste::estacionados(bot).empty());
  EXPECT_NE(saida.find(eng::format("BOT_MEDIDA_M9_1 tiles=%d tempo=", AcessoTeste::m_tiles(bot))), std::string::npos)
      << saida;
  EXPECT_NE(saida.find("paradas=0 quinas_secas=0 chegou=true (antes, 19/11: 2.50s 12.41m 0 paradas 2 quinas)\n"),
            std::string::npos)
      << saida;
  ate_sair(bot, 98, 3.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 100);
  EXPECT_NE(saida.find("BOT_STEP_20 movimento_fluido_ok segurar "), std::string::npos) << saida;
  EXPECT_GT(AcessoTeste::m_metros(bot), 4.0);
  EXPECT_FALSE(AcessoTeste::seg_ativo(*raiz));
  EXPECT_TRUE(AcessoTeste::estacionados(bot).empty());
}

// A monster standing two tiles east of the route's end, where the hold walk sets off, is parked for
// the hold walk too and stands there again afterwards.
TEST_F(BotTesteTest, AMonsterAtTheRoutesEndDoesNotStopTheHoldWalk) {
  BotTeste& bot = iniciar_bot(96);
  ate_sair(bot, 96, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 97) << erros;
  int idx = -1;
  for (size_t i = 0; i < raiz->bots->world_mobs.size() && idx < 0; ++i) {
    const Criatura& c = raiz->bots->world_mobs[i];
    bool parado = false;
    for (const auto& e : AcessoTeste::estacionados(bot)) parado = parado || e.first == int(i);
    if (!c.dead && !c.is_npc && c.grid.z == 7 && !parado) idx = int(i);
  }
  ASSERT_GE(idx, 0);
  const eng::Vec3i fim = AcessoTeste::rota_dest(bot);
  const eng::Vec3i lado{fim.x + 2, fim.y, fim.z};
  ASSERT_TRUE(raiz->mapa->is_walkable(lado.x, lado.y, lado.z));
  Criatura& c = raiz->bots->world_mobs[size_t(idx)];
  c.grid = c.home = lado;
  c.move_cd = c.atk_cd = 99.0;
  c.node->set_posicao(MapaVesk::grid_to_world(lado.x, lado.y, lado.z));
  ate_sair(bot, 97, 9.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 98) << erros;
  ate_sair(bot, 98, 3.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 100);
  EXPECT_EQ(c.grid, lado);
  EXPECT_TRUE(AcessoTeste::estacionados(bot).empty());
}

TEST_F(BotTesteTest, EachWalkCheckNamesWhatWentWrong) {
  struct Caso {
    std::string nome;
    int fase;  // the phase whose walk is spoiled as it begins
    std::function<void(VeskMain&, BotTeste&)> estragar;
    std::string falha;  // the start of the failure line
  };
  const Caso casos[] = {
      {"destino trocado", 97,
       [](VeskMain& r, BotTeste& b) { AcessoTeste::rota_dest(b) = r.player_grid + eng::Vec3i(40, 0, 0); },
       "BOT_FALHA fase 97: Percurso fixo nao chegou ao destino ("},
      {"parada contada", 97, [](VeskMain&, BotTeste& b) { AcessoTeste::m_paradas(b) = 2; },
       "BOT_FALHA fase 97: Heroi parou no meio da rota (2)\n"},
      {"quina contada", 97, [](VeskMain&, BotTeste& b) { AcessoTeste::m_quinas(b) = 1; },
       "BOT_FALHA fase 97: Giro seco na rota (1 quinas)\n"},
      {"sem marcador", 97, [](VeskMain& r, BotTeste&) { AcessoTeste::marcador(r) = nullptr; },
       "BOT_FALHA fase 97: Sem marcador de clique\n"},
      {"heroi atordoado", 98, [](VeskMain& r, BotTeste&) { r.estado->aplicar_status("stun", 30.0); },
       "BOT_FALHA fase 98: Segurando o botao nao andou ("},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(96);
    for (int f = 96; f < c.fase; ++f) ate_sair(bot, f, 9.0);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz, bot);
    ate_sair(bot, c.fase, 9.0);
    EXPECT_EQ(erros.substr(0, c.falha.size()), c.falha) << c.nome << ": " << erros;
    EXPECT_EQ(erros.find('\n'), erros.size() - 1) << c.nome;
    EXPECT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_20"), std::string::npos) << c.nome;
    // The measurement line comes before the checks, so a failed walk still prints it.
    if (c.fase == 97) {
      EXPECT_NE(saida.find("BOT_MEDIDA_M9_1 tiles="), std::string::npos) << c.nome;
    }
  }
}

}  // namespace
