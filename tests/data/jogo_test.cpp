// The quest data played through the game's own rules: chests, trades, levers, the riddle, the
// bridge and the old-format save, on the shipped map and tables.
#include <filesystem>

#include "src/quests/motor_quests.h"
#include "src/world/estado_jogador.h"
#include "tests/data/dados.h"

namespace {

class JogoTest : public DadosTest {
 protected:
  // gtest builds a new fixture for each test, so items and quest stages don't pass from one test
  // to the next.
  JogoTest() : estado(mapa->tabela_itens()), motor(estado) {}
  std::string dizer(int tipo, const char* nome, const char* palavra) {
    return motor.responder(tipo, nome, palavra, false).get_string("texto");
  }
  // Declared before motor because members are built in declaration order and motor takes estado in
  // its constructor. The tests read the effects of motor's calls from this object.
  EstadoJogador estado;
  MotorQuests motor;
};

}  // namespace

TEST_F(JogoTest, ChestQuestsGiveTheirItemOnceAndComplete) {
  struct Caso {
    const char* quest;
    eng::Vec3i bau;
    int item;
  };
  // The copper key first: the combat knife chest needs it.
  EXPECT_NE(motor.abrir_bau({32137, 32170, 4}).find("trancado"), std::string::npos);
  // The refusal above has to come before this call, which hands out the copper key 2089. The loop
  // later opens the same chest at 32137, 32170, 4 with the key in the bag.
  EXPECT_NE(motor.abrir_bau({32102, 32133, 6}).find("Copper Key"), std::string::npos);
  EXPECT_EQ(estado.contar(2089), 1);
  for (Caso c : {Caso{"rapier_quest", {32073, 32103, 5}, 2384}, {"doublet_quest", {32059, 32181, 6}, 2485},
                 {"combat_knife_quest", {32137, 32170, 4}, 2404}, {"ursmoor_quest", {32167, 32201, 8}, 2464},
                 {"goblin_temple_quest", {31977, 32209, 12}, 2642}, {"dragon_corpse_quest", {32179, 32224, 9}, 2530}}) {
    SCOPED_TRACE(c.quest);
    // Read afresh for each case: experience adds up over the loop, and a total from before an
    // earlier quest would let a chest without reward pass.
    int64_t xp = estado.xp;
    motor.abrir_bau(c.bau);
    EXPECT_EQ(estado.contar(c.item), 1);
    EXPECT_GT(estado.xp, xp);
    EXPECT_EQ(motor.estagio(c.quest), MotorQuests::CONCLUIDA);
    EXPECT_NE(motor.abrir_bau(c.bau).find("ja pegou"), std::string::npos);
  }
  auto diario = motor.diario();
  for (const char* titulo : {"Rapier Quest", "Doublet Quest", "Combat Knife Quest", "Ursmoor Quest",
                             "Goblin Temple Quest", "Dragon Corpse Quest"})
    EXPECT_NE(std::find(diario.begin(), diario.end(), std::string(titulo) + " - concluida"), diario.end()) << titulo;
}

TEST_F(JogoTest, DungeonChestsGiveTheirNamedWeaponsAndTheLockedChestItsSabre) {
  struct Caso {
    eng::Vec3i bau;
    int item;
    const char* nome;
  };
  // The Silver Key is put in directly, so the locked chest doesn't depend on the delivery quest,
  // which pays the same item 205 for three of item 218.
  estado.adicionar(205, 1);
  for (Caso c : {Caso{{32175, 32145, 11}, 2412, "Katana"}, {{32174, 32149, 11}, 2473, "Viking Helmet"},
                 {{32112, 32048, 12}, 2395, "Dunmor Sword"}, {{32109, 32187, 8}, 2385, "Sabre"}}) {
    SCOPED_TRACE(c.nome);
    // The check is on the gain of one, so a hero who already holds the item still passes.
    int antes = estado.contar(c.item);
    EXPECT_NE(motor.abrir_bau(c.bau).find(c.nome), std::string::npos);
    EXPECT_EQ(estado.contar(c.item), antes + 1);
    EXPECT_NE(motor.abrir_bau(c.bau).find("ja pegou"), std::string::npos);
  }
}

TEST_F(JogoTest, TradeQuestsRunFromChestToReward) {
  struct Caso {
    const char* quest;
    eng::Vec3i bau;
    int item, npc;
    const char *nome, *palavra;
    int premio;
  };
  for (Caso c : {Caso{"present_quest", {32170, 32199, 8}, 1990, 201, "Belmund", "present", 2480},
                 {"pick_quest", {32176, 32132, 9}, 2559, 203, "Dorrin Vey", "pick", 2553},
                 {"short_sword_quest", {32171, 32197, 7}, 1955, 211, "Wenna", "book", 2406},
                 {"studded_shield_quest", {32172, 32169, 7}, 2676, 207, "Ferrin", "banana", 2526},
                 {"studded_legs_quest", {32005, 32139, 3}, 2103, 236, "Ana'Sorre", "honey flower", 2468}}) {
    SCOPED_TRACE(c.quest);
    // Asked before the chest is opened, when the hero has nothing to trade. Example: Belmund hears
    // "present" without item 1990, the chest gives it, the same word then brings the offer, and
    // "yes" swaps 1990 for 2480.
    EXPECT_EQ(dizer(c.npc, c.nome, c.palavra).find("yes"), std::string::npos);
    motor.abrir_bau(c.bau);
    EXPECT_EQ(estado.contar(c.item), 1);
    EXPECT_EQ(motor.estagio(c.quest), MotorQuests::ANDAMENTO);
    EXPECT_NE(dizer(c.npc, c.nome, c.palavra).find("yes"), std::string::npos);
    dizer(c.npc, c.nome, "yes");
    EXPECT_EQ(estado.contar(c.premio), 1);
    EXPECT_EQ(estado.contar(c.item), 0);
    EXPECT_EQ(motor.estagio(c.quest), MotorQuests::CONCLUIDA);
  }
}

TEST_F(JogoTest, LeversRiddleBridgeAndTheDeliveryQuest) {
  EXPECT_TRUE(motor.ponte_barra({32060, 32171, 7}));
  // The same square is asked before and after this gain: a new hero is barred, and 100 experience
  // is enough to pass.
  estado.ganhar_xp(100);
  EXPECT_FALSE(motor.ponte_barra({32060, 32171, 7}));

  EXPECT_TRUE(motor.porta_travada_por_alavanca({31986, 32230, 11}));
  EXPECT_NE(motor.puxar_alavanca({31987, 32229, 11}, *mapa).find("Goblins"), std::string::npos);
  EXPECT_TRUE(mapa->is_walkable(31986, 32230, 11));
  EXPECT_NE(motor.puxar_alavanca({32182, 32145, 11}, *mapa).find("destrancada"), std::string::npos);
  EXPECT_TRUE(mapa->is_walkable(32177, 32148, 11));

  EXPECT_NE(motor.pisar_enigma({32165, 32148, 9}), "");
  EXPECT_NE(motor.pisar_enigma({32070, 32068, 9}).find("Spike Sword"), std::string::npos);

  EXPECT_FALSE(dizer(200, "Ozu", "mission").empty());
  // The same word is said without the paws first and again with three of them. Unlike the trade
  // quests this one needs no "yes": the second call already pays and completes.
  estado.adicionar(218, 3);
  dizer(200, "Ozu", "mission");
  EXPECT_EQ(estado.contar(205), 1);
  EXPECT_EQ(motor.estagio("patas_do_borin"), MotorQuests::CONCLUIDA);
}

TEST_F(JogoTest, OldFormatSaveLoadsAsAPaladinOfLevelSix) {
  namespace fs = std::filesystem;
  // The load runs on a copy, so whatever it does to the file leaves the shipped save alone. The
  // process id in the name keeps test processes running side by side apart.
  fs::path tmp = fs::temp_directory_path() / ("vesk_save_antigo_" + std::to_string(::getpid()) + ".json");
  fs::copy_file(fs::path(VESK_SOURCE_DIR) / "data/testes/m13_save_antigo.json", tmp, fs::copy_options::overwrite_existing);
  ASSERT_TRUE(estado.carregar(tmp.string()));
  EXPECT_EQ(estado.level, 6);
  EXPECT_EQ(estado.vocacao, "paladin");
  EXPECT_EQ(estado.mochila.size(), 1u);
  fs::remove(tmp);
}
