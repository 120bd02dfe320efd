// The map data phase on the shipped island: it waits four frames, runs every group in the fifth
// and goes to the final phase or ends; each spoiled value stops it with that check's line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// Result lines in the order the phase prints them. Those that stop at an equals sign leave the
// count after it open, while the others fix their whole text.
const char* const LINHAS[] = {
    "BOT_STEP_M13_9 arvores_novas=12 bloqueiam=33 spawns_andaveis=ok\n",
    "BOT_STEP_M13_10 categorias=13 ids=58 chao_ids=24 tiles_escada=",
    "BOT_STEP_M13_11 tiles_planta_com_obstaculo=",
    "BOT_STEP_M13_12 tiles_olhados=",
    "BOT_STEP_M13_13 letras=a,b,c,e,f,g,h categorias=36 ids=378 tri_max=",
    "BOT_OK fase 310 (M13.9, M13.10, M13.11, M13.12, M13.13)\n",
};

// Changes the definition of an id, not one tile, so the new value counts wherever that id lies on
// the map.
void definir(MapaVesk& mapa, int64_t id, const char* chave, eng::Variant v) { AcessoTeste::scenery_defs(mapa)[id][chave] = v; }

// Adds an item on top of an existing tile's record.
void por_item(MapaVesk& mapa, eng::Vec3i t, int64_t id) {
  // The list is written back into the record after the change, so the helper does not depend on
  // get_array handing out the stored list itself.
  auto tile = mapa.get_tile(t.x, t.y, t.z);
  // A fatal assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(tile.has_value());
  eng::Array itens = tile->get_array("items");
  itens.push_back(id);
  tile->set("items", itens);
}

// Takes every wall piece off a tile and its four neighbours.
void sem_paredes(MapaVesk& mapa, eng::Vec3i t) {
  // The tile itself and its four straight neighbours, diagonals left out. A neighbour without a
  // record is skipped.
  for (eng::Vec2i d : {eng::Vec2i{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
    auto tile = mapa.get_tile(t.x + d.x, t.y + d.y, t.z);
    if (!tile) continue;
    // Collects what stays. The material is compared by its beginning, so anything whose name
    // starts with "wall" is dropped, not just an exact "wall".
    eng::Array ficam;
    for (const eng::Variant& item : tile->get_array("items"))
      if (!AcessoTeste::scenery_defs(mapa)[item.to_int()].get_string("material").starts_with("wall")) ficam.push_back(item);
    tile->set("items", ficam);
  }
}

TEST_F(BotTesteTest, MapPhaseWaitsFourFramesThenPassesEveryGroupAndEndsAlone) {
  BotTeste& bot = iniciar_bot(310);
  // Four frames only raise the counter, and the single frame after them does all the work, so the
  // two calls pin down the exact frame of the checks.
  passos(4 * DT);
  EXPECT_EQ(saida.find("BOT_STEP_M13"), std::string::npos);
  EXPECT_EQ(AcessoTeste::m9_q(bot), 4);
  passos(DT);
  ASSERT_EQ(erros, "");
  size_t pos = 0;
  for (const char* linha : LINHAS) {
    // Each search starts where the previous line was found, which makes the order count and not
    // just the presence. After a miss the position stays, so the remaining lines are still
    // checked.
    const size_t achou = saida.find(linha, pos);
    EXPECT_NE(achou, std::string::npos) << linha << "\n" << saida;
    if (achou != std::string::npos) pos = achou;
  }
  EXPECT_NE(saida.find("lajes=0\n"), std::string::npos);
  EXPECT_NE(saida.find(" invisiveis=0 "), std::string::npos);
  EXPECT_NE(saida.find("itens_soltos_perto_do_templo=0\n"), std::string::npos);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
  EXPECT_EQ(raiz->player_grid, (eng::Vec3i{32097, 32219, 7}));
}

TEST_F(BotTesteTest, MapPhaseInTheChainGoesToTheFinalPhase) {
  BotTeste& bot = iniciar_bot(310);
  AcessoTeste::fase_unica(bot) = false;
  // Moves the hero off the temple first, so that finding him at 32097, 32219 afterwards shows the
  // phase put him there.
  raiz->teleport_player({32100, 32225, 7});
  ate_sair(bot, 310, 1.0);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 3);
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
  EXPECT_FALSE(AcessoTeste::saindo(*raiz));
  EXPECT_EQ(raiz->player_grid, (eng::Vec3i{32097, 32219, 7}));
}

TEST_F(BotTesteTest, MapPhaseNamesTheCheckThatEachSpoiledValueFails) {
  struct Caso {
    std::string nome;
    std::function<void(MapaVesk&)> estragar;
    std::string falha;
    const char* ultima_linha;  // the last result line still printed, or null
  };
  // Rows follow the order of the groups. The spawn row gives no z and is reported on floor 7, the
  // default. The coin row lies 11 tiles from the temple on both axes: that is about 15.6 in a
  // straight line, yet it must count within 14, so the distance is taken per axis.
  const Caso casos[] = {
      {"especie nova como arbusto", [](MapaVesk& m) { definir(m, 2704, "material", "bush"); },
       "Id 2704 nao e arvore bloqueante", nullptr},
      {"pedra sem definicao", [](MapaVesk& m) { AcessoTeste::scenery_defs(m).erase(1304); }, "Id 1304 deveria bloquear", nullptr},
      {"spawn sem andar numa arvore",
       [](MapaVesk& m) { m.spawns_all.push_back(eng::Dict{{"type_id", 999}, {"x", 32113}, {"y", 32214}}); },
       "Spawns em tile bloqueado (1): 999@32113,32214,7", nullptr},
      {"poste como pilar", [](MapaVesk& m) { definir(m, 1480, "material", "pillar"); },
       "Id 1480 deveria ser 'poste_rua' e esta como 'pillar'", "BOT_STEP_M13_9"},
      {"banco como mesa", [](MapaVesk& m) { definir(m, 1662, "material", "table"); },
       "Id 1662 deveria ser 'banco' e esta como 'table'", "BOT_STEP_M13_9"},
      {"poco andavel", [](MapaVesk& m) { definir(m, 1368, "walkable", true); }, "Id 1368 (poco) deixou de bloquear",
       "BOT_STEP_M13_9"},
      {"escada sem desenho", [](MapaVesk& m) { AcessoTeste::ground_defs(m)[459]["visual"] = eng::Variant(""); },
       "Chao 459 deveria ter o desenho 'escada_desce'", "BOT_STEP_M13_9"},
      {"planta bloqueando", [](MapaVesk& m) { definir(m, 2740, "walkable", false); },
       "Planta 2740 virou bloqueio (planta e enfeite andavel)", "BOT_STEP_M13_10"},
      {"planta com material errado", [](MapaVesk& m) { definir(m, 8349, "material", "flor"); },
       "Planta 8349 deveria ser 'capim_seco' e esta como 'flor'", "BOT_STEP_M13_10"},
      {"item solto no templo", [](MapaVesk& m) { por_item(m, {32097, 32219, 7}, 1987); },
       "Tile do templo ainda tem o item solto 1987 no chao", "BOT_STEP_M13_11"},
      {"moeda perto do templo", [](MapaVesk& m) { por_item(m, {32108, 32230, 7}, 2148); },
       "Ainda ha 1 itens soltos num raio de 14 tiles do templo", "BOT_STEP_M13_11"},
      {"braseiro como tocha", [](MapaVesk& m) { definir(m, 1481, "material", "torch"); },
       "(b) Id 1481 deveria ser 'braseiro' e esta como 'torch'", "BOT_STEP_M13_12"},
      {"estatua com outro tom", [](MapaVesk& m) { definir(m, 3739, "tom", 1); },
       "Tom da estatua nao bate (cacadora=6, goblin=1)", "BOT_STEP_M13_12"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(310);
    // Spoiling right after the start is early enough, because the checks read the map only in the
    // fifth frame.
    c.estragar(*raiz->mapa);
    // ate_sair adds to both texts, so what an earlier row left has to go first.
    saida.clear();
    erros.clear();
    ate_sair(bot, 310, 1.0);
    // The whole error output is compared, so a warning from the game or a second failure would
    // break the row too.
    EXPECT_EQ(erros, "BOT_FALHA fase 310: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_OK fase 310"), std::string::npos) << c.nome;
    if (c.ultima_linha) {
      // Groups print as they pass, so this line shows how far the phase got: the bench row fails
      // in the second group, after BOT_STEP_M13_9 is out. Rows with null must fail before the
      // first group prints.
      EXPECT_NE(saida.find(c.ultima_linha), std::string::npos) << c.nome;
    } else {
      EXPECT_EQ(saida.find("BOT_STEP_M13"), std::string::npos) << c.nome;
    }
    // A failed check leaves the verifier in its phase and sets exit code 1, where a pass gives 0.
    EXPECT_EQ(AcessoTeste::fase(bot), 310) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
  }
}

TEST_F(BotTesteTest, MapPhaseSeesAWallTorchThatLostItsWall) {
  BotTeste& bot = iniciar_bot(310);
  // Only the walls go and the torch stays, which leaves it with nothing to hang on.
  sem_paredes(*raiz->mapa, {32100, 32195, 7});
  ate_sair(bot, 310, 1.0);
  // The text between these two parts says which light it is and is left open; only the kind of
  // failure and the material are fixed.
  EXPECT_NE(erros.find("BOT_FALHA fase 310: Luminaria "), std::string::npos) << erros;
  EXPECT_NE(erros.find(" sem montagem na parede: 'torch'\n"), std::string::npos) << erros;
  EXPECT_EQ(saida.find("BOT_STEP_M13_13"), std::string::npos);
}

}  // namespace
