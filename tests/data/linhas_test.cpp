// Rows of the definition tables, the spell book and the field file that the game's rules and its
// self-check rely on by id.
#include <cmath>
#include <map>

#include "src/world/estado_jogador.h"
#include "tests/data/acesso_teste.h"
#include "tests/data/dados.h"
#include "tests/data/dados_campos.h"

namespace {

class LinhasTest : public DadosTest {
 protected:
  // NPCs and monsters share one table: 202 and 309 both go through this lookup. The spawn test
  // below takes types under 300 as NPCs.
  static eng::Dict criatura(int tipo) { return mapa->get_creature_def(tipo); }
};

}  // namespace

TEST_F(LinhasTest, FieldsCarryTheirNumbersAndTheNameTheLookShows) {
  auto f = campos();
  // Stops the test when a row is missing. Without it f[1492] would insert a blank row, and the
  // checks below would judge that instead of the data. Of 1494 only the presence is tested.
  ASSERT_TRUE(f.count(1492) && f.count(1495) && f.count(1496) && f.count(1494) && f.count(1506));
  EXPECT_EQ(f[1492].tipo, "fire");
  EXPECT_EQ(f[1492].inicial, 20);
  EXPECT_EQ(f[1492].dano, 10);
  EXPECT_EQ(f[1492].count, 7);
  EXPECT_NEAR(f[1492].intervalo, 10.0, 0.01);
  EXPECT_EQ(f[1496].tipo, "poison");
  EXPECT_EQ(f[1496].start, 5);
  EXPECT_EQ(f[1496].dano, 100);
  EXPECT_TRUE(f[1496].fere);
  EXPECT_GT(f[1496].intervalo, 0.0);
  EXPECT_LE(f[1496].intervalo, 5.0);
  EXPECT_EQ(f[1495].tipo, "energy");
  EXPECT_EQ(f[1495].inicial, 30);
  EXPECT_EQ(f[1495].dano, 25);
  EXPECT_EQ(f[1506].inicial, 0);
  // A field tile's look text names the field by its map name.
  for (auto [id, nome] : {std::pair{1492, "Fire Field"}, {1495, "Energy Field"}, {1496, "Poison Field"}})
    EXPECT_EQ(mapa->nome_item_mapa(id), nome) << id;
}

TEST_F(LinhasTest, ItemRowsOfKitsAmmunitionContainersAndTrades) {
  EstadoJogador e(mapa->tabela_itens());
  auto def = [&](int id) { return e.def_item(id); };
  EXPECT_EQ(def(2382).get_string("name"), "Club");
  EXPECT_EQ(def(2382).get_int("attack"), 7);
  EXPECT_EQ(def(2382).get_int("defense"), 7);
  EXPECT_GT(e.peso_de(2382), 0.0);
  EXPECT_EQ(def(2412).get_int("attack"), 16);
  EXPECT_TRUE(def(2412).get_bool("metal"));
  // Sum of sword and shield: defense may shift between the two, 10 and 9 for example, as long as
  // both together reach 19.
  EXPECT_GE(def(2412).get_int("defense") + def(2530).get_int("defense"), 19);
  EXPECT_GE(def(2464).get_int("defense"), 6);
  EXPECT_EQ(def(2464).get_string("equip_slot"), "armor");
  EXPECT_EQ(e.max_pilha(2148), 100);
  EXPECT_GT(e.peso_de(2148), 0.0);
  EXPECT_GE(def(8704).get_int("heal"), 50);
  EXPECT_GT(e.max_pilha(8704), 1);
  // Ammunition families: the bow's sample arrow is a "flecha" of 0.7 oz; stones are another family.
  EXPECT_EQ(def(def(2456).get_int("ammo")).get_string("municao"), "flecha");
  EXPECT_EQ(def(2544).get_string("municao"), "flecha");
  EXPECT_NEAR(e.peso_de(2544), 0.7, 1e-9);
  // Both checks are needed: a stone without any municao would also differ from "flecha", so the
  // next line demands that it has a family.
  EXPECT_NE(def(217).get_string("municao"), "flecha");
  EXPECT_FALSE(def(217).get_string("municao").empty());
  EXPECT_GT(e.peso_de(2465), 100.0);
  EXPECT_EQ(e.capacidade_container(1988), 20);
  EXPECT_EQ(e.capacidade_container(1987), 8);
  EXPECT_EQ(e.max_pilha(2111), 100);
  EXPECT_EQ(e.max_pilha(2676), 100);
  EXPECT_EQ(e.max_pilha(1990), 1);
  // Rows by id and exact name. The chest and trade tests use many of these ids, such as 2412
  // Katana, 2385 Sabre and 1990 Present, so renumbering an item touches those tests too.
  const std::pair<int, const char*> NOMES[] = {
      {1990, "Present"},   {2013, "Cup"},         {2014, "Jug"},        {2035, "Plate"},
      {2559, "Small Axe"}, {2103, "Honey Flower"}, {2676, "Banana"},     {1955, "Black Book"},
      {2111, "Snowball"},  {2563, "Pan"},          {1294, "Small Stone"}, {2120, "Rope"},
      {205, "Silver Key"}, {2089, "Copper Key"},   {218, "Wolf Paw"},     {2395, "Dunmor Sword"},
      {2473, "Viking Helmet"}, {2385, "Sabre"},    {2152, "Platinum Coin"}, {2554, "Shovel"},
      {2553, "Pick"},      {2383, "Spike Sword"},  {2412, "Katana"},      {2530, "Copper Shield"},
      {2464, "Chain Armor"}};
  for (auto [id, nome] : NOMES) {
    EXPECT_EQ(def(id).get_string("name"), nome) << id;
    EXPECT_TRUE(def(id).has("weight") && def(id).get_float("weight") > 0) << id;
  }
  // The lightning rune: a record that needs magic level 1 to 3 and hits the target.
  eng::Dict runas = ler("data/magias.json").to_dict().get_dict("runas");
  // The item's "runa" text is the key of its record in magias.json. A key that matches nothing
  // gives an empty record, which fails at the minimum of 1 for ml.
  eng::Dict runa = runas.get_dict(def(251).get_string("runa"));
  EXPECT_EQ(def(251).get_string("name"), "Runa Relampago");
  EXPECT_GE(runa.get_int("ml"), 1);
  EXPECT_LE(runa.get_int("ml"), 3);
  EXPECT_EQ(runa.get_string("tipo"), "alvo");
  EXPECT_GT(runa.get_array("dano").get_int(1), 0);
}

// Whether using an item is a drink, a meal or a rune comes from its definition; every item the
// hero can use for health or mana is one of them, and the copies under other ids agree.
TEST_F(LinhasTest, EveryPotionRuneAndFoodIsClassedByItsDefinition) {
  // The expected class by item id. A new potion, meal or rune needs a row here, or the first loop
  // stops on it.
  const std::map<int, std::string> CLASSES = {
      {8704, "pocao"},  {202, "pocao"},   {203, "pocao"},   {8474, "pocao"},  {247, "pocao"},
      {2666, "comida"}, {204, "comida"},  {2671, "comida"}, {2689, "comida"}, {244, "comida"},
      {2667, "comida"}, {246, "comida"},  {2696, "comida"}, {243, "comida"},  {2677, "comida"},
      {245, "comida"},  {250, "runa"},    {251, "runa"},    {252, "runa"}};
  eng::Dict runas = ler("data/magias.json").to_dict().get_dict("runas");
  auto classe = [&](const eng::Dict& d) -> std::string {
    // A rune whose key has no record gets a text that equals no class in the table, so a broken
    // link shows up by name in the failure.
    if (!d.get_string("runa").empty()) return runas.has(d.get_string("runa")) ? "runa" : "runa sem registro";
    return d.get_string("consumo");
  };
  for (const auto& [id, def] : AcessoTeste::item_defs(*mapa)) {
    // One sign of use is enough. An item with heal 50 but neither consumo nor runa gets past this
    // filter, is classed as an empty text and fails below.
    const bool usavel = def.get_int("heal", 0) > 0 || def.get_int("mana", 0) > 0 || def.has("runa") || def.has("consumo");
    if (!usavel) continue;
    // Has to be an ASSERT because at() on the next line throws for an id outside the table.
    ASSERT_TRUE(CLASSES.count(int(id))) << id << " " << def.get_string("name") << " is used but not in the table";
    EXPECT_EQ(classe(def), CLASSES.at(int(id))) << id << " " << def.get_string("name");
  }
  // The reverse direction: the loop above passes over items that no longer look usable and can't
  // notice an id gone from the definitions. This one finds both.
  for (const auto& [id, esperada] : CLASSES) {
    ASSERT_TRUE(AcessoTeste::item_defs(*mapa).count(id)) << id;
    EXPECT_EQ(classe(AcessoTeste::item_defs(*mapa).at(id)), esperada) << id;
  }
}

TEST_F(LinhasTest, CreatureRowsOfWeaknessesAreaBlowsBossAndTeachers) {
  EXPECT_EQ(criatura(309).get_string("name"), "Rat");
  EXPECT_EQ(criatura(309).get_string("weakness"), "melee");
  EXPECT_EQ(criatura(309).get_string("shape"), "rodent");
  EXPECT_EQ(criatura(302).get_string("name"), "Troll");
  EXPECT_EQ(criatura(302).get_string("weakness"), "magic");
  EXPECT_EQ(criatura(350).get_string("name"), "Apprentice Vorr");
  // The stunning blow of 308 reaches a hero on a neighbouring tile.
  eng::Dict area = criatura(308).get_dict("area_attack");
  EXPECT_EQ(area.get_string("status"), "stun");
  // The defaults let a row leave out size and shape: it then counts as a circle of size 1 and
  // passes both checks.
  EXPECT_GE(area.get_int("size", 1), 1);
  EXPECT_NE(area.get_string("shape", "circle"), "line");
  eng::Array fases = criatura(316).get_dict("boss").get_array("phases");
  // Must stop here on another count, as entries 0 and 1 are read next.
  ASSERT_EQ(fases.size(), 2u);
  eng::Dict f1 = fases.get(0).to_dict(), f2 = fases.get(1).to_dict();
  // The bounds keep the phases apart and in falling order: 0.5 then 0.2 passes, 0.5 twice fails,
  // since the second has to lie below 0.48.
  EXPECT_GE(f1.get_float("at"), 0.48);
  EXPECT_EQ(f1.get_int("attack_bonus"), 6);
  EXPECT_EQ(f1.get_dict("area_attack").get_string("shape"), "cone");
  EXPECT_GE(f2.get_float("at"), 0.15);
  EXPECT_LT(f2.get_float("at"), 0.48);
  EXPECT_EQ(f2.get_int("attack_bonus"), 12);
  EXPECT_EQ(f2.get_dict("area_attack").get_string("status"), "stun");
  EXPECT_TRUE(criatura(202).get_bool("teaches_spells"));
  EXPECT_TRUE(criatura(210).get_bool("teaches_spells"));
  EXPECT_FALSE(criatura(200).get_bool("teaches_spells"));
  EXPECT_FALSE(AcessoTeste::creature_defs(*mapa).count(0)) << "type 0 makes corpses without loot";
}

// A blow of a venomous creature may poison, the dragon's may burn, the ghost's may slow; no other
// creature's blow leaves anything, and each chance is a real chance.
TEST_F(LinhasTest, VenomousFieryAndGhostlyCreaturesLeaveAConditionWithTheirBlows) {
  const std::map<int, std::pair<std::string, std::string>> AO_GOLPE = {
      {306, {"Aranha", "poison"}},  {307, {"Cobra", "poison"}},        {313, {"Serpente do Brejo", "poison"}},
      {315, {"Escorpiao", "poison"}}, {325, {"Dragao Jovem", "burn"}}, {326, {"Fantasma", "slow"}}};
  for (const auto& [tipo, def] : AcessoTeste::creature_defs(*mapa)) {
    const eng::Dict on_hit = def.get_dict("on_hit");
    const auto it = AO_GOLPE.find(int(tipo));
    if (it == AO_GOLPE.end()) {
      // Creatures outside the table must have no on_hit at all, so giving one a poison blow means
      // adding it to AO_GOLPE.
      EXPECT_TRUE(on_hit.empty()) << tipo << " " << def.get_string("name");
      continue;
    }
    EXPECT_EQ(def.get_string("name"), it->second.first) << tipo;
    EXPECT_EQ(on_hit.get_string("status"), it->second.second) << tipo;
    EXPECT_GT(on_hit.get_float("chance"), 0.0) << tipo;
    EXPECT_LE(on_hit.get_float("chance"), 1.0) << tipo;
  }
  // The loop above walks the definitions, so it would not notice a type of the table that has
  // vanished from them.
  for (const auto& [tipo, par] : AO_GOLPE) EXPECT_FALSE(criatura(tipo).get_dict("on_hit").empty()) << tipo;
}

TEST_F(LinhasTest, TheSorcererCanLearnTheLessonsOfTheSpellCheck) {
  eng::Dict book = ler("data/magias.json").to_dict().get_dict("magias");
  auto serve = [&](const std::string& id, const std::string& voc) {
    eng::Array v = book.get_dict(id).get_array("vocacoes");
    // A spell without a vocation list is open to all vocations, so only a filled list can shut one
    // out, as espinhos does with the sorcerer.
    if (v.empty()) return true;
    for (const eng::Variant& x : v)
      if (x.to_string() == voc) return true;
    return false;
  };
  eng::Dict cura = book.get_dict("cura_leve");
  EXPECT_EQ(cura.get_string("tipo"), "cura");
  EXPECT_EQ(cura.get_int("mana"), 20);
  EXPECT_TRUE(serve("cura_leve", "sorcerer") && serve("cura_leve", "paladin"));
  eng::Dict raio = book.get_dict("raio_energia");
  EXPECT_EQ(raio.get_string("nome"), "Raio de Energia");
  EXPECT_EQ(raio.get_string("tipo"), "alvo");
  EXPECT_EQ(raio.get_int("preco"), 120);
  EXPECT_EQ(book.get_dict("onda_choque").get_string("tipo"), "area");
  EXPECT_EQ(book.get_dict("lentidao").get_string("tipo"), "lento");
  EXPECT_FALSE(serve("espinhos", "sorcerer"));
  EXPECT_TRUE(serve("espinhos", "druid"));
  // A level 10 sorcerer with 1000 gold and 400 mana learns and casts each of these.
  int preco = 0;
  for (const char* id : {"raio_energia", "onda_choque", "lentidao", "lanca_chamas"}) {
    SCOPED_TRACE(id);
    eng::Dict s = book.get_dict(id);
    EXPECT_TRUE(serve(id, "sorcerer"));
    EXPECT_LE(s.get_int("level", 1), 10);
    // The mana limit holds for each spell by itself, whereas the prices are summed: with
    // raio_energia at 120, the other three may cost 880 together.
    EXPECT_LE(s.get_int("mana"), 400);
    preco += int(s.get_int("preco"));
  }
  EXPECT_LE(preco, 1000);
}

TEST_F(LinhasTest, NamedNpcsKeepTheirShopsBankAndBridge) {
  std::map<std::string, int> tipo;
  std::map<std::string, eng::Vec3i> onde;
  for (const eng::Variant& v : mapa->spawns_all) {
    eng::Dict s = v.to_dict();
    int t = int(s.get_int("type_id"));
    if (t >= 300) continue;
    std::string nome = criatura(t).get_string("name");
    // If a name has several spawns, the last one in the list sets both type and place.
    tipo[nome] = t;
    onde[nome] = {int(s.get_int("x")), int(s.get_int("y")), int(s.get_int("z", 7))};
  }
  const std::pair<const char*, int> POR_TIPO[] = {{"Ozu", 200},        {"Belmund", 201}, {"Ostrevin", 202},
                                                  {"Dorrin Vey", 203}, {"Jek", 206},     {"Ferrin", 207},
                                                  {"Ysmera", 210},     {"Wenna", 211},   {"The Oracle", 213},
                                                  {"Ana'Sorre", 236}};
  // A name with no spawn reads as type 0 here, since operator[] adds it, and 0 matches no expected
  // type.
  for (auto [nome, t] : POR_TIPO) EXPECT_EQ(tipo[nome], t) << nome;
  eng::Dict lojas = mapping().get_dict("shops");
  for (const char* nome : {"Mirel", "Ana'Sorre", "Hask", "Ruel"})
    EXPECT_TRUE(tipo.count(nome) && lojas.has(std::to_string(tipo[nome]))) << nome;
  eng::Dict falas = ler("data/quests.json").to_dict().get_dict("npcs");
  ASSERT_TRUE(tipo.count("Dosko"));
  // The npcs table is keyed by type number written as text, so the name leads to the type and the
  // type to the record.
  EXPECT_TRUE(falas.get_dict(std::to_string(tipo["Dosko"])).get_bool("banco"));
  ASSERT_TRUE(tipo.count("Grenvald"));
  // He stands 2 away in x and 1 in y from the bridge square 32060, 32171, 7 that the quest test
  // asks about.
  EXPECT_EQ(onde["Grenvald"], eng::Vec3i(32062, 32172, 7));
  // The bridge record names its guard by type number, so renumbering him means changing that
  // record too.
  EXPECT_EQ(ler("data/quests.json").to_dict().get_dict("ponte_norte").get_int("guarda"), tipo["Grenvald"]);
}
