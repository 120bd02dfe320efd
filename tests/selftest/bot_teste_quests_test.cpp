// The quest, NPC, bank and bridge phase on the shipped island: it passes whole in one frame and
// ends a single-phase run, and each spoiled row of the data trips the check that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "src/combat/bots_vida.h"
#include "src/quests/motor_quests.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;

// The quest data's record with this "id" in one of its lists.
eng::Dict registro(const eng::Array& lista, std::string_view id) {
  // Returns the record by value, yet the cases below erase and set keys on the result and expect
  // the phase to notice. They rely on a copied Dict sharing its contents with the one in the list;
  // an independent copy would leave the quest data unspoiled.
  for (size_t i = 0; i < lista.size(); ++i) {
    const eng::Dict* d = lista[i].as_dict();
    if (d && d->get_string("id") == id) return *d;
  }
  // An unknown id marks the test as failed but doesn't stop it. The caller goes on with an empty
  // record, and its edit touches nothing in the data.
  ADD_FAILURE() << "no record " << id;
  return {};
}

// Renames the creature type of that name.
void renomear(VeskMain& r, std::string_view de, const std::string& para) {
  // Every definition with that name is changed, and no match passes silently; a name missing from
  // the data shows up only as the expected check not failing.
  for (auto& [tipo, def] : AcessoTeste::creature_defs(*r.mapa))
    if (def.get_string("name") == de) def.set("name", para);
}

// Gives the type number of the first definition with that name, or -1 when there is none. The "sem
// saudacao" case turns the number into text, because npcs is keyed by strings.
int tipo_de(VeskMain& r, std::string_view nome) {
  for (auto& [tipo, def] : AcessoTeste::creature_defs(*r.mapa))
    if (def.get_string("name") == nome) return int(tipo);
  return -1;
}

using FaseQuestsTest = BotTesteTest;

TEST_F(FaseQuestsTest, QuestsNamesBankAndBridgePassInOneFrameAndEndASinglePhaseRun) {
  BotTeste& bot = iniciar_bot(210);
  passos(raiz_teste::DT);
  EXPECT_EQ(erros, "");
  EXPECT_NE(saida.find("BOT_STEP_M11_2 quests=6 itens=[\"Rapier\", \"Doublet\", \"Combat Knife\", "), std::string::npos)
      << saida;
  EXPECT_NE(saida.find(" diario=6\n"), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M11_3 npcs="), std::string::npos) << saida;
  // Both lines stand in one string, so the phase's closing line has to follow its last step
  // directly, with nothing printed between them.
  EXPECT_NE(saida.find(" banco=130 ponte=barrou_l1_passou_l2 grenvald=(32062, 32172, 7)\n"
                       "BOT_OK fase 210 (M11.2/M11.3)\n"),
            std::string::npos)
      << saida;
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 0);
  // Three tiles beyond y 32172, where the "ponte alta" case expects a level 2 hero to be stopped:
  // ending here means the bridge was crossed.
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32060, 32169, 7));
  // The chests' experience raised the level; the bridge test put it back afterwards.
  EXPECT_GT(raiz->estado->level, 2);
  // 130 in the bank and 120 in hand make 250, the same sum the "banco sem banqueiro" case reports
  // as still in hand when nothing could be deposited.
  EXPECT_EQ(raiz->estado->banco, 130);
  EXPECT_EQ(raiz->estado->ouro(), 120);
  EXPECT_EQ(raiz->quests->estagio("dragon_corpse_quest"), MotorQuests::CONCLUIDA);
}

TEST_F(FaseQuestsTest, InTheChainItGoesOnToTheHud) {
  // With fase_unica off the bot moves on to phase 220 with its timer back at zero, instead of
  // ending at FASE_FIM as in the test above.
  BotTeste& bot = iniciar_bot(210);
  AcessoTeste::fase_unica(bot) = false;
  passos(raiz_teste::DT);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 220);
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
}

TEST_F(FaseQuestsTest, EachSpoiledRowNamesItsCheck) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"faca sem tranca", [](VeskMain& r) { registro(r.quests->baus, "combat_knife_quest").erase("requer"); },
       "Combat Knife abriu sem a Copper Key"},
      {"chave ja pegada", [](VeskMain& r) { r.estado->quests.set("bau:chave_de_cobre", 1); }, "Copper Key nao veio"},
      {"porta ja aberta",
       [](VeskMain& r) {
         // Pulled through the quest engine with the map, ahead of the phase, so that the door no
         // longer starts locked.
         r.quests->puxar_alavanca({31987, 32229, 11}, *r.mapa);
       },
       "Porta do Templo dos Goblins deveria comecar travada"},
      {"bau sem recompensa", [](VeskMain& r) { registro(r.quests->baus, "rapier_quest").set("itens", eng::Array()); },
       "rapier_quest nao deu Rapier: "},
      {"titulo trocado", [](VeskMain& r) { registro(r.quests->quests, "rapier_quest").set("nome", "Espada Quest"); },
       "Diario sem 'Rapier Quest - concluida': "},
      {"npc repetido",
       [](VeskMain& r) {
         // Copies the first spawn with a type below 300; one without a type_id reads as 300 and is
         // passed over. The break is essential: the copy goes to the end of the list being walked
         // and would match too, so the loop would keep adding copies without end.
         for (size_t i = 0; i < r.mapa->spawns_all.size(); ++i) {
           const eng::Dict* s = r.mapa->spawns_all[i].as_dict();
           if (s && s->get_int("type_id", 300) < 300) {
             r.mapa->spawns_all.push_back(s->duplicate());
             break;
           }
         }
       },
       "Nome de NPC repetido ou vazio: '"},
      {"nome generico", [](VeskMain& r) { renomear(r, "Mirel", "Mercador Mirel"); },
       "NPC com nome generico: Mercador Mirel"},
      {"sem saudacao", [](VeskMain& r) { r.quests->npcs.erase(std::to_string(tipo_de(r, "Hask"))); },
       "Hask sem falas em quests.json"},
      {"loja sem npc", [](VeskMain& r) { renomear(r, "Ruel", "Ruelo"); }, "Ruel sem loja"},
      {"banco sem banqueiro", [](VeskMain& r) { renomear(r, "Dosko", "Doskov"); },
       "Deposito errado (banco 0, mao 250)"},
      {"save em lugar nenhum", [](VeskMain& r) { AcessoTeste::save_path(r) = "/proc/nao/existe.json"; },
       "Saldo do banco nao persistiu no save (0)"},
      {"guarda longe",
       [](VeskMain& r) {
         // One tile is enough: the passing run reports him at (32062, 32172, 7), and here he
         // stands at x 32063.
         for (Criatura& c : r.bots->world_mobs)
           if (c.name == "Grenvald") c.grid.x += 1;
       },
       "Grenvald nao esta na cabeceira da ponte"},
      {"ponte aberta", [](VeskMain& r) { r.quests->ponte_tiles.clear(); }, "Level 1 atravessou a ponte"},
      {"ponte alta", [](VeskMain& r) { r.quests->ponte_level = 3; },
       "Level 2 nao atravessou a ponte (parou em (32060, 32172, 7))"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(210);
    c.estragar(*raiz);
    passos(raiz_teste::DT);
    // Has no line end, because several messages go on with values read at run time, such as what
    // "rapier_quest nao deu Rapier: " lists after the colon.
    const std::string linha = "BOT_FALHA fase 210: " + c.falha;
    // Only the first failed check prints; the save's own error lines may come before it.
    const size_t em = erros.find(linha);
    EXPECT_NE(em, std::string::npos) << c.nome << ": " << erros;
    // The search starts one past the first hit. If there was no hit, em is npos and em + 1 wraps
    // to 0, so the whole output is searched and any other failure line is reported too.
    EXPECT_EQ(erros.find("BOT_FALHA", em + 1), std::string::npos) << c.nome << ": " << erros;
    EXPECT_EQ(saida.find("BOT_OK fase 210"), std::string::npos) << c.nome;
    EXPECT_EQ(AcessoTeste::saida_codigo(*raiz), 1) << c.nome;
    EXPECT_TRUE(AcessoTeste::falhou(bot)) << c.nome;
  }
}

}  // namespace
