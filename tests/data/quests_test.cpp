// The quest file agrees with the map and with itself.
#include <cstdio>
#include <set>

#include "tests/data/dados.h"

namespace {

// Cross-checks the quest file, following ids between chests, quests and trades, and coordinates
// onto the map, the spawn list and the readable texts. Lookups go through this search, which
// returns the first entry with the id, or an empty Dict when there is none, so a missing entry
// shows up as failed expectations in the caller. The later tests check lever doors, walkable
// destinations, traders and the objects that carry text.
eng::Dict achar(const eng::Array& lista, const std::string& id) {
  for (const eng::Variant& v : lista)
    if (v.to_dict().get_string("id") == id) return v.to_dict();
  return {};
}

// Counts the spawns of one type on one floor inside a square of the given radius; radius 0 demands
// the exact tile. An entry without a z counts as floor 7. The file is read and parsed again on
// each call.
int spawn_em(const std::string& rel, int tipo, int x, int y, int z, int raio) {
  int n = 0;
  auto txt = eng::files::read_text(std::string(VESK_SOURCE_DIR) + "/" + rel);
  for (const eng::Variant& v : eng::json::parse_value(*txt)->to_array()) {
    eng::Dict s = v.to_dict();
    if (s.get_int("type_id") == tipo && s.get_int("z", 7) == z && std::abs(s.get_int("x") - x) <= raio &&
        std::abs(s.get_int("y") - y) <= raio)
      ++n;
  }
  return n;
}

}  // namespace

TEST_F(DadosTest, ChestQuestsAndTradeQuestsAreLinked) {
  eng::Dict q = ler("data/quests.json").to_dict();
  eng::Array quests = q.get_array("quests"), baus = q.get_array("baus"), trocas = q.get_array("trocas");
  struct Bau {
    const char* id;
    int item;
  };
  // One id names both the chest and its quest, so each row checks the link in both directions: the
  // chest's quest field and the bau in the quest's objective.
  for (Bau b : {Bau{"rapier_quest", 2384}, {"doublet_quest", 2485}, {"combat_knife_quest", 2404},
                {"ursmoor_quest", 2464}, {"goblin_temple_quest", 2642}, {"dragon_corpse_quest", 2530}}) {
    SCOPED_TRACE(b.id);
    eng::Dict bau = achar(baus, b.id), quest = achar(quests, b.id);
    EXPECT_EQ(bau.get_string("quest"), b.id);
    EXPECT_GT(bau.get_int("xp"), 0);
    EXPECT_EQ(bau.get_array("itens").get(0).to_array().get_int(0), b.item);
    EXPECT_EQ(quest.get_dict("objetivo").get_string("bau"), b.id);
    EXPECT_NE(quest.get_string("nome").find("Quest"), std::string::npos);
  }
  EXPECT_EQ(achar(baus, "combat_knife_quest").get_int("requer"), 2089);
  EXPECT_NE(achar(baus, "chave_de_cobre").get_string("texto").find("Copper Key"), std::string::npos);
  EXPECT_EQ(achar(baus, "bau_trancado").get_int("requer"), 205);
  struct Troca {
    const char *quest, *troca;
    int npc, item, premio;
  };
  // Each row is a chain: the chest yields an item, an npc takes it and gives the reward. For
  // pick_quest the chest yields 2559, which npc 203 trades for 2553.
  for (Troca t : {Troca{"present_quest", "present", 201, 1990, 2480}, {"pick_quest", "pick", 203, 2559, 2553},
                  {"short_sword_quest", "book", 211, 1955, 2406}, {"studded_shield_quest", "banana", 207, 2676, 2526},
                  {"studded_legs_quest", "honey_flower", 236, 2103, 2468}}) {
    SCOPED_TRACE(t.quest);
    eng::Dict troca = achar(trocas, t.troca), quest = achar(quests, t.quest), bau = achar(baus, t.quest);
    EXPECT_EQ(troca.get_int("npc"), t.npc);
    EXPECT_EQ(troca.get_int("item"), t.item);
    EXPECT_EQ(troca.get_array("da").get(0).to_array().get_int(0), t.premio);
    EXPECT_EQ(troca.get_string("quest"), t.quest);
    EXPECT_EQ(quest.get_dict("objetivo").get_string("troca"), t.troca);
    EXPECT_EQ(bau.get_string("quest"), t.quest);
    eng::Array primeiro = bau.get_array("itens").get(0).to_array();
    int dado = int(primeiro.get_int(0));
    // An entry with a third element carries a list of contents, and then the first item inside is
    // the one to compare, not the outer item. Shorter entries are compared by their own id.
    if (primeiro.size() > 2) dado = int(primeiro.get(2).to_array().get(0).to_array().get_int(0));
    EXPECT_EQ(dado, t.item);
  }
  EXPECT_NE(achar(quests, "present_quest").get_dict("objetivo").get_string("dica").find("Belmund"),
            std::string::npos);
  eng::Dict patas = achar(quests, "patas_do_borin");
  EXPECT_EQ(patas.get_int("npc"), 200);
  EXPECT_EQ(patas.get_dict("objetivo").get_int("item"), 218);
  eng::Dict ratos = achar(quests, "ratos_do_celeiro");
  EXPECT_EQ(ratos.get_dict("objetivo").get_string("criatura"), "Rat");
  EXPECT_EQ(ratos.get_dict("objetivo").get_int("qtd"), 6);
}

TEST_F(DadosTest, LeversBridgeRiddleAndNpcsPointAtTheMap) {
  eng::Dict q = ler("data/quests.json").to_dict();
  for (const eng::Variant& v : q.get_array("alavancas")) {
    eng::Dict a = v.to_dict();
    eng::Array porta = a.get_array("porta");
    // Each lever must point at a tile whose scenery is a door now, so moving a door on the map
    // means updating porta as well.
    EXPECT_EQ(mapa->scenery_material(int(porta.get_int(0)), int(porta.get_int(1)), int(porta.get_int(2))), "door");
  }
  EXPECT_NE(achar(q.get_array("alavancas"), "templo_goblin").get_string("texto").find("Goblins"), std::string::npos);
  EXPECT_NE(achar(q.get_array("alavancas"), "orrenhall").get_string("texto").find("destrancada"), std::string::npos);
  eng::Dict ponte = q.get_dict("ponte_norte");
  // The default equals the expected value, so the field may be left out or be 2, but nothing else.
  EXPECT_EQ(ponte.get_int("level_min", 2), 2);
  bool tem = false;
  // One matching entry is enough; the other bridge tiles are not compared.
  for (const eng::Variant& t : ponte.get_array("tiles"))
    tem |= t.to_array().get_int(0) == 32060 && t.to_array().get_int(1) == 32171;
  EXPECT_TRUE(tem);
  // The riddle's floor tiles, like the portal destinations below, must be walkable, or the player
  // could not stand on them.
  for (const eng::Variant& p : q.get_dict("enigma_spike_sword").get_array("pisos")) {
    eng::Array a = p.to_array();
    EXPECT_TRUE(mapa->is_walkable(int(a.get_int(0)), int(a.get_int(1)), int(a.get_int(2))));
  }
  for (const eng::Variant& v : q.get_array("portais")) {
    eng::Array d = v.to_dict().get_array("destino");
    EXPECT_TRUE(mapa->is_walkable(int(d.get_int(0)), int(d.get_int(1)), int(d.get_int(2))));
  }
  EXPECT_TRUE(q.get_dict("npcs").get_dict("214").get_bool("banco"));
  EXPECT_TRUE(q.get_dict("npcs").get_dict("202").get_bool("cura"));
  EXPECT_TRUE(q.get_dict("npcs").get_dict("213").get_bool("oraculo"));
  EXPECT_EQ(spawn_em("data/map/spawns.json", 212, 32062, 32172, 7, 0), 1);
  // Exactly one such spawn may lie within 2 tiles, x 32103 to 32107 and y 32198 to 32202. A second
  // one nearby fails as surely as none.
  EXPECT_EQ(spawn_em("data/map/spawns.json", 200, 32105, 32200, 7, 2), 1);
  EXPECT_EQ(spawn_em("data/map/spawns.json", 350, 32113, 32052, 12, 0), 1);
  // Shops of the named traders, and the pick only by trade.
  eng::Dict lojas = mapping().get_dict("shops");
  for (const char* t : {"200", "203", "206", "210", "215", "216", "217", "236"}) EXPECT_TRUE(lojas.has(t)) << t;
  // Item 2553 is the reward of the pick trade with this same npc, so selling it here would bypass
  // the quest.
  for (const eng::Variant& v : lojas.get_dict("203").get_array("sells")) EXPECT_NE(v.to_dict().get_int("item_id"), 2553);
  eng::Dict leitura = ler("data/leitura.json").to_dict();
  EXPECT_NE(leitura.get_dict("textos").get_string("32108,32207,7").find("Loja do Ozu"), std::string::npos);
  EXPECT_NE(leitura.get_dict("textos").get_string("32070,32224,7").find("Cronicas de Brannholm"), std::string::npos);
}

TEST_F(DadosTest, EveryReadableTextLiesOnAReadableObject) {
  eng::Dict leitura = ler("data/leitura.json").to_dict();
  // Joins two sources of item ids: padrao has them as text keys, hence the conversion, and
  // de_longe as numbers.
  std::set<int64_t> legiveis;
  for (const auto& [id, texto] : leitura.get_dict("padrao")) legiveis.insert(std::stoll(id));
  for (const eng::Variant& v : leitura.get_array("de_longe")) legiveis.insert(v.to_int());
  for (const auto& [chave, texto] : leitura.get_dict("textos")) {
    int x = 0, y = 0, z = 0;
    // Keys have the form "x,y,z". Fewer than three numbers read would leave zeros in the
    // coordinates and test the wrong tile.
    ASSERT_EQ(std::sscanf(chave.c_str(), "%d,%d,%d", &x, &y, &z), 3) << chave;
    bool achou = false;
    for (const eng::Variant& v : mapa->get_tile(x, y, z).value_or(eng::Dict{}).get_array("items"))
      achou |= legiveis.count(v.to_int()) > 0;
    EXPECT_TRUE(achou) << chave;
  }
}
