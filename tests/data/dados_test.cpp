// Invariants of the shipped data: files parse, every id named anywhere is defined, spawns
// stand where creatures can stand, and the places the game and its self-check rely on exist.
#include <algorithm>
#include <set>

#include "engine/core/color.h"
#include "engine/core/xml.h"
#include "tests/data/dados_campos.h"
#include "tests/data/dados.h"

namespace {

int inteiro(const eng::Variant& v) { return int(v.to_int()); }

bool definido(const eng::Dict& tabela, int id) { return tabela.has(std::to_string(id)); }

// Shop and loot ids that the inventory maps to other ids.
int unificar(int id) {
  // Ids outside the list pass through unchanged. Id 201, say, becomes 2148, so a shop selling 201
  // passes when 2148 is in the item table.
  switch (id) {
    case 201: return 2148;
    case 202: return 8704;
    case 204: return 2666;
    case 243: return 2696;
    case 244: return 2689;
    case 245: return 2677;
    case 246: return 2667;
    default: return id;
  }
}

}  // namespace

// Field id -> its definition, read from items.xml the way the interactive world reads it.
std::map<int, CampoLido> campos() {
  std::map<int, CampoLido> out;
  eng::xml::Reader r;
  // An unreadable file gives an empty map, which the count of fields in the test then reports.
  if (!r.open_file(std::string(VESK_SOURCE_DIR) + "/data/items.xml")) return out;
  eng::xml::Event e;
  // These hold what has been read of the current item. Nothing is stored until its end tag,
  // because the attributes can come in any order and type is only one of them.
  int id = 0, ticks = 0, dano = 0, count = 0;
  bool magico = false;
  CampoLido c;
  // Events arrive flat, so an attribute nested inside field, such as damage, passes through the
  // same branch as an outer one.
  while (r.next(e)) {
    bool inicio = e.kind == eng::xml::Event::Kind::Start;
    if (e.name == "item" && inicio) {
      id = std::stoi(e.attr("id", "0"));
      magico = false;
      // Without this reset an item lacking ticks or damage would inherit them from the item
      // before.
      ticks = dano = count = 0;
      c = {};
    } else if (e.name == "attribute" && inicio) {
      std::string k = e.attr("key"), v = e.attr("value");
      if (k == "type") magico = v == "magicfield";
      else if (k == "field") c.tipo = v;
      else if (k == "initdamage") c.inicial = std::stoi(v);
      else if (k == "damage") dano = std::stoi(v);
      else if (k == "ticks") ticks = std::stoi(v);
      else if (k == "count") count = std::stoi(v);
      else if (k == "start") c.start = std::stoi(v);
    } else if (e.name == "item" && !inicio && magico &&
               (c.tipo == "fire" || c.tipo == "poison" || c.tipo == "energy")) {
      // Ticks of 2000 give an intervalo of 2.0. Without ticks there is no repeated damage, so dano
      // is forced to 0 and only inicial can make fere true.
      c.intervalo = ticks / 1000.0;
      c.dano = ticks > 0 ? dano : 0;
      c.count = std::max(1, count);
      c.fere = c.inicial > 0 || (ticks > 0 && c.dano > 0);
      out[id] = c;
    }
  }
  return out;
}

TEST_F(DadosTest, EveryFileParsesWithItsTopLevelShape) {
  // An empty index would leave the tile table empty too, and a loop over tiles could then pass
  // with nothing checked.
  ASSERT_FALSE(AcessoTeste::chunk_index(*mapa).empty());
  for (const char* rel : {"assets/data/item_mapping.json", "data/map/manifest.json", "data/quests.json",
                          "data/magias.json", "data/leitura.json", "data/testes/m13_save_antigo.json"})
    EXPECT_TRUE(ler(rel).is_dict()) << rel;
  EXPECT_TRUE(ler("data/map/spawns.json").is_array());
  // Goes by the manifest and reads each chunk file straight from disk, independent of what the map
  // has loaded.
  for (const eng::Variant& c : ler("data/map/manifest.json").to_dict().get_array("chunks")) {
    eng::Variant rec = ler("data/map/" + c.to_dict().get_string("file"));
    ASSERT_TRUE(rec.is_dict()) << c.to_dict().get_string("file");
    EXPECT_TRUE(rec.to_dict().get("tiles").is_array());
  }
  for (const char* k : {"ground", "scenery", "walls", "items", "creatures", "shops"})
    EXPECT_FALSE(mapping().get_dict(k).empty()) << k;

  EXPECT_EQ(campos().size(), 6u) << "campos magicos lidos de items.xml";

  // The old-format save: level 6 paladin with one backpack entry and no version key.
  eng::Dict velho = ler("data/testes/m13_save_antigo.json").to_dict();
  EXPECT_EQ(velho.get_int("level"), 6);
  EXPECT_EQ(velho.get_string("vocacao"), "paladin");
  EXPECT_EQ(velho.get_array("mochila").size(), 1u);
  EXPECT_FALSE(velho.has("versao"));
}

TEST_F(DadosTest, EveryIdNamedAnywhereIsDefined) {
  // mapping() parses the file anew on each call; the reference keeps this one result alive for the
  // whole test.
  const eng::Dict& m = mapping();
  eng::Dict ground = m.get_dict("ground"), items = m.get_dict("items"), criaturas = m.get_dict("creatures");
  // Collects the missing ids before judging, so one run reports how many there are; as a set it
  // lists a repeated id once.
  std::set<std::string> faltam;
  // An id lying on a tile may come from any of three tables, so it counts as missing only when all
  // three lack it.
  auto conhecido = [&](int id) { return definido(m.get_dict("scenery"), id) || definido(m.get_dict("walls"), id) ||
                                      definido(items, id); };
  for (const auto& [p, t] : tiles()) {
    if (t.get("ground_id").is_number() && !definido(ground, inteiro(t.get("ground_id"))))
      faltam.insert("chao " + std::to_string(inteiro(t.get("ground_id"))));
    for (const eng::Variant& i : t.get_array("items"))
      if (!conhecido(inteiro(i))) faltam.insert("item " + std::to_string(inteiro(i)));
  }
  for (const eng::Variant& s : ler("data/map/spawns.json").to_array())
    if (!definido(criaturas, int(s.to_dict().get_int("type_id")))) faltam.insert("criatura");
  // Tests the id after unificar but reports the one in the data, which is the one to search for.
  auto item = [&](int id, const std::string& onde) {
    if (!definido(items, unificar(id))) faltam.insert(onde + " " + std::to_string(id));
  };
  for (const auto& [tipo, loja] : m.get_dict("shops")) {
    if (!definido(criaturas, std::stoi(tipo))) faltam.insert("loja sem npc " + tipo);
    for (const char* lado : {"sells", "buys"})
      for (const eng::Variant& e : loja.to_dict().get_array(lado)) item(int(e.to_dict().get_int("item_id")), "loja");
  }
  eng::Dict magias = ler("data/magias.json").to_dict();
  for (const auto& [tipo, c] : criaturas) {
    for (const eng::Variant& l : c.to_dict().get_array("loot")) item(int(l.to_dict().get_int("item_id")), "loot");
  }
  for (const auto& [id, d] : items) {
    std::string runa = d.to_dict().get_string("runa");
    if (!runa.empty() && !magias.get_dict("runas").has(runa)) faltam.insert("runa " + runa);
    if (d.to_dict().has("ammo")) item(int(d.to_dict().get_int("ammo")), "municao");
  }
  // Class kits, their potions and extras, the starting kit and the items given at creation.
  for (int id : {2385, 2511, 2484, 2482, 2468, 2643, 2456, 2467, 2461, 2649, 2544, 2651, 2642, 2650, 8704, 203,
                 252, 250, 2412, 2530, 2464, 2480, 2648, 2460, 2382, 2512, 2666, 2120, 2050, 2554, 2580, 2148,
                 242, 239, 240, 241, 247, 2671, 2689, 2667, 2696, 220, 217, 2677, 2328, 2152, 201})
    item(id, "kit");
  for (const char* s : {"cura_leve", "golpe_giratorio", "flecha_eterea", "lentidao", "lanca_chamas", "onda_choque",
                        "espinhos", "cura_forte", "raio_energia"})
    if (!magias.get_dict("magias").has(s)) faltam.insert(std::string("magia ") + s);
  eng::Dict q = ler("data/quests.json").to_dict();
  // Each entry is an array with the item id first. A third element, when present, is a list of
  // such entries held inside it, as in [id, n, [[id, n]]]; only that one further level is
  // followed.
  auto pares = [&](const eng::Array& lista, const std::string& onde) {
    for (const eng::Variant& e : lista) {
      eng::Array a = e.to_array();
      item(inteiro(a.get(0)), onde);
      if (a.size() > 2)
        for (const eng::Variant& dentro : a.get(2).to_array()) item(inteiro(dentro.to_array().get(0)), onde);
    }
  };
  for (const eng::Variant& v : q.get_array("quests")) {
    eng::Dict r = v.to_dict();
    eng::Dict o = r.get_dict("objetivo");
    if (o.get_string("tipo") == "entregar") item(int(o.get_int("item")), "entrega");
    pares(r.get_dict("recompensa").get_array("itens"), "recompensa");
  }
  for (const eng::Variant& v : q.get_array("trocas")) {
    item(int(v.to_dict().get_int("item")), "troca");
    pares(v.to_dict().get_array("da"), "troca");
  }
  for (const eng::Variant& v : q.get_array("baus")) {
    pares(v.to_dict().get_array("itens"), "bau");
    if (v.to_dict().has("requer")) item(int(v.to_dict().get_int("requer")), "chave");
  }
  // A lever without porta_aberta is checked with 5109, the default.
  for (const eng::Variant& v : q.get_array("alavancas"))
    if (!conhecido(int(v.to_dict().get_int("porta_aberta", 5109)))) faltam.insert("porta de alavanca");
  for (const auto& [tipo, f] : q.get_dict("npcs"))
    if (!definido(criaturas, std::stoi(tipo))) faltam.insert("falas sem npc " + tipo);
  // The text after << is evaluated only when the check fails, so begin() is never dereferenced on
  // an empty set.
  EXPECT_TRUE(faltam.empty()) << *faltam.begin() << " (" << faltam.size() << " ids sem definicao)";
}

// A slot draws the item from these two keys and falls back to a grey "?" square without them.
TEST_F(DadosTest, EveryItemHasAnIconColourAndAShortReadableText) {
  // A colour no valid hex text can give; getting it back means from_hex fell back to its default.
  const eng::Color nenhuma(-1, -1, -1, -1);
  std::set<std::string> ruins;
  const eng::Dict items = mapping().get_dict("items");
  ASSERT_FALSE(items.empty());
  for (const auto& [id, v] : items) {
    const eng::Dict d = v.to_dict();
    const eng::Variant cor = d.get("icon_color");
    if (!cor.is_string() || eng::Color::from_hex(cor.to_string(), nenhuma) == nenhuma) ruins.insert(id + " cor");
    const std::string texto = d.get_string("icon_text");
    // Accepts codes 33 to 126, so a space fails, and so does an accented letter, whose UTF-8 bytes
    // lie above 127. all_of holds for an empty text, which is why that is tested apart.
    const bool legivel = std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return c > ' ' && c < 127; });
    if (texto.empty() || texto.size() > 3 || !legivel) ruins.insert(id + " texto '" + texto + "'");
  }
  EXPECT_TRUE(ruins.empty()) << *ruins.begin() << " (" << ruins.size() << " itens sem icone)";
}

TEST_F(DadosTest, SpawnsStandOnWalkableTilesAndEveryNpcTypeOnce) {
  eng::Dict criaturas = mapping().get_dict("creatures");
  eng::Dict falas = ler("data/quests.json").to_dict().get_dict("npcs");
  std::map<int, int> vezes;
  std::set<std::string> nomes;
  std::set<int64_t> ids;
  const std::vector<std::string> GENERICOS = {"Guarda", "Instrutor", "Morador", "Mercador", "Herbalista",
                                              "Banqueiro", "Pescador", "Vigia", "Ferreiro", "Capitao",
                                              "Vidente", "Mestre", "Aventureir"};
  for (const eng::Variant& v : ler("data/map/spawns.json").to_array()) {
    eng::Dict s = v.to_dict();
    int x = int(s.get_int("x")), y = int(s.get_int("y")), z = int(s.get_int("z", 7)), tipo = int(s.get_int("type_id"));
    EXPECT_TRUE(mapa->is_walkable(x, y, z)) << tipo << "@" << x << "," << y << "," << z;
    EXPECT_TRUE(ids.insert(s.get_int("entity_instance_id")).second) << "id repetido";
    // From 300 up only the place and the instance id are checked, so those types may spawn many
    // times, while those below count as NPCs.
    if (tipo >= 300) continue;
    ++vezes[tipo];
    std::string nome = criaturas.get_dict(std::to_string(tipo)).get_string("name");
    EXPECT_TRUE(nomes.insert(nome).second) << "nome repetido: " << nome;
    // rfind with position 0 can match only at the start, so a name beginning with a generic word
    // fails. The cut Aventureir catches both Aventureiro and Aventureira.
    for (const std::string& g : GENERICOS) EXPECT_NE(nome.rfind(g, 0), 0u) << nome;
    EXPECT_FALSE(falas.get_dict(std::to_string(tipo)).get_string("saudacao").empty()) << nome;
  }
  // This loop sees only types that spawned. The one over criaturas finds those that never did,
  // since vezes[...] yields 0 for an absent key; together they demand exactly one spawn per NPC
  // type.
  for (const auto& [tipo, n] : vezes) EXPECT_EQ(n, 1) << "tipo " << tipo;
  EXPECT_GE(nomes.size(), 37u);
  for (const auto& [k, c] : criaturas)
    if (std::stoi(k) < 300) {
      EXPECT_EQ(vezes[std::stoi(k)], 1) << "NPC " << k << " sem spawn";
    }
}

TEST_F(DadosTest, StairsLadderAndHolesLandOnWalkableTiles) {
  int escadas = 0;
  for (const auto& [p, t] : tiles()) {
    int d = mapa->get_stair_delta(p.x, p.y, p.z);
    if (d == 0) continue;
    ++escadas;
    // Looks for the landing within 10 of the same x and y on floor z + d, so a delta of 1 at z 7
    // searches floor 8. The tile returned is then tested itself, so a search that ends on a
    // blocked one fails.
    Tile3 chegada = perto_andavel({p.x, p.y, p.z + d}, 10);
    EXPECT_TRUE(mapa->is_walkable(chegada.x, chegada.y, chegada.z))
        << mapa->get_stair_kind(p.x, p.y, p.z) << " em " << p.x << "," << p.y << "," << p.z;
    // A step-on stair must not drop the hero onto another step-on stair straight back.
    if (!mapa->is_stair_use_only(p.x, p.y, p.z) && AcessoTeste::troca_andar_ao_pisar(*mapa, chegada.x, chegada.y, chegada.z))
      ADD_FAILURE() << "escada em " << p.x << "," << p.y << "," << p.z << " cai em outra escada";
  }
  // Keeps the test from passing because no stair was recognised.
  EXPECT_GT(escadas, 40);
}

TEST_F(DadosTest, FloorChangingStoneGroundsHaveTheirOwnLook) {
  for (const auto& [id, g] : mapping().get_dict("ground")) {
    eng::Dict d = g.to_dict();
    // Either mark of a floor change is enough: the stairs flag or a floor_delta above 0.
    bool troca = d.get_bool("stairs") || d.get_int("floor_delta") > 0;
    if (troca && d.get_string("material") == "stone") {
      EXPECT_FALSE(d.get_string("visual").empty()) << id;
    }
  }
}
