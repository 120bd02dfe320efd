/*
 * Fills the dictionaries behind the JSON definition tables and answers blocking and material
 * queries from the same data. The constructor fills grounds, scenery, walls and items, stores them
 * with the creatures under one root, then writes the shops straight into that root. Entries are
 * keyed by the id as decimal text, so a later set with the same id replaces the earlier one. A
 * piece that blocks carries walkable false and a passable one has no such key, which is why the
 * queries default to true.
 */
#include "tools/island/tabelas.h"

#include <string>
#include <vector>

#include "tools/island/ids.h"
#include "tools/island/povo.h"
#include "tools/island/textos.h"

namespace ilha {

namespace {

// JSON object keys are text. Writers and queries both go through here; a key built another way,
// say with leading zeros, would miss its entry.
std::string chave(int id) { return std::to_string(id); }

// Runs written "a to b" in the tables below.
std::vector<int> faixa(std::vector<int> ids, std::initializer_list<std::pair<int, int>> faixas = {}) {
  // Both ends are included, and a pair whose first number is the larger adds nothing. The runs go
  // after the ids given one by one, and that order matters because _cenario turns positions into
  // variants: for tapete, 9621 and 9833 take positions 0 and 1, so 1794 lands on 2.
  for (auto [a, b] : faixas)
    for (int i = a; i <= b; ++i) ids.push_back(i);
  return ids;
}

// One drawing kind with its ids. The flag anda reaches the table only when false, as walkable
// false. The order of ids is data too, for the kinds that get a tom, cama or quad value from the
// position.
struct Categoria {
  const char* material;
  const char* nome;
  bool anda;
  std::vector<int> ids;
};

// Scenery kinds the drawing knows, each with every id the island may use for it.
const std::vector<Categoria>& categorias() {
  // Built on the first call and kept, so the returned reference stays valid. In tapete, cristal,
  // cama, mo and roda_agua a new id belongs at the end: put in the middle, it shifts the variants
  // of those after it.
  static const std::vector<Categoria> c = {
      {"poste_rua", "Poste", false, {1480}},
      {"poco", "Poco", false, {1368, 1369}},
      {"lapide", "Lapide", false, {1407, 1408, 1409}},
      {"altar", "Altar", false, {2608, 2609, 2615}},
      {"espreguicadeira", "Espreguicadeira", true, {7712, 7713, 7714, 7715}},
      {"banco", "Banco", true, {1662, 1663, 1664, 1665, 13793, 13794, 13795, 13796}},
      {"cocho", "Cocho", false, {1775}},
      {"forno", "Forno", false, {1786, 1787, 1788, 1792}},
      {"tinteiro", "Tinteiro", false, {2600}},
      {"caixao", "Caixao", true, {1742, 1743, 1744, 1745, 7520, 7521, 7523, 1410, 1411, 1415, 1416}},
      {"cogumelo_grande", "Cogumelo Gigante", false, {4174, 4175, 4176, 4177}},
      {"cerca_energia", "Cerca de Energia", false, {5071, 5072}},
      {"balaustrada_pedra", "Balaustrada", false,
       {1524, 1525, 1526, 1527, 1528, 1530, 1583, 1585, 1587, 1589, 1590, 1591, 5305, 5306, 5307}},
      {"tocha_parede", "Tocha de Parede", true,
       {2037, ids_mapa::TOCHA, 2039, 2040, 2058, 2059, 2060, 2061, 2066, 2067, 2068, 2069, 3943, 3944, 3945,
        3946, 3948, 3950, 9838, 9839, 9840, 9841, 9842, 9845, 10974, 12209}},
      {"braseiro", "Braseiro", false, {1481, 1482, 1483, 1484}},
      {"cama", "Cama", false, faixa({}, {{1754, 1761}, {7813, 7820}})},
      {"tapete", "Tapete", true,
       faixa({9621, 9833}, {{1794, 1802}, {5569, 5595}, {9611, 9619}, {9626, 9630}, {19676, 19684}})},
      {"chest", "Caixote", false, {1739, 1741}},
      {"base_pedra", "Base de Pedra", true,
       {6851, 6854, 6856, 6857, 6858, 6860, 6861, 6862, 6863, 6864, 6865, 6866}},
      {"boia", "Boia", true, {7575}},
      {"linha_boia", "Linha de Boias", true, {7576, 7577, 7578, 7579, 7581}},
      {"mo", "Mo de Pedra", false, {1381, 1382, 1383, 1384}},
      {"ponte_lateral", "Corrimao", true, faixa({11865}, {{11878, 11885}})},
      {"lixeira", "Lixeira", false, {1777}},
      {"suporte_armas", "Suporte de Armas", false, {5852, 6111}},
      {"estandarte", "Estandarte", true, {10386, 10388, 10396, 12220}},
      {"tapecaria", "Tapecaria", true, {1812, 1813, 1867, 1868, 1878, 1879, 9835}},
      {"lampiao_bambu", "Lampiao", false, {3743, 5404}},
      {"palha", "Palha", true, faixa({5555, 5556}, {{5485, 5495}})},
      {"balde", "Balde", true, {2005, 2562, 9912, 13813}},
      {"roda_agua", "Roda d'Agua", false, {5424, 5425}},
      {"table", "Mesa", false, {7937, 1614, ids_mapa::MESA}},
      {"torch", "Tocha", false, {2052}},
      {"pedregulho", "Pedregulho", false,
       {1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1303, 1304, 1305, 1335, 1336, 9419, 13867}},
      {"furo", "Furo", true, {6178, 6452, 8250}},
      {"teia", "Teia", true, {1906, 1907, 1908, 7538, 7539, 7540, 7541, 7542, 7543, 7546, 7547, 7548}},
      {"ovo_aranha", "Ovos de Aranha", true, {7536, 7537}},
      {"casulo", "Casulo", true, {7554, 7555, 7556, 7557}},
      {"ossos", "Ossos", true,
       {2229, 2230, 2231, 2843, 2975, 2976, 3132, 3133, 3134, 5016, 5017, 6395, 6396, 6397, 6398, 6399,
        6400, 6408, 6410, 6411, 6416, 6417, 6418, 6419, 6420, 6421, 6525, 7567, 7568, 7571, 7572, 7573,
        7574, 8009, 8010, 8386, 8387, 8388, 8391, 8392, 8398, 8404, 8405, 8406, 8407, 8413, 9521, 11832}},
      {"cristal", "Cristal", false, faixa({2352, 2445, 11801, 11803, 12082}, {{8633, 8640}, {8824, 8833}})},
      {"trilho", "Trilho", true, {7121, 7122, 7124, 7125, 7126, 7127, 7128, 7129, 7130}},
      {"parede_lava", "Parede de Lava", false, {1196, 1197, 1198, 1199, 1200, 5012}},
      {"parede_fogo", "Parede de Fogo", false, {5061, 5062, 5063, 5064, 5066, 5067, 8174}},
      {"palicada", "Palicada", false,
       {3435, 3508, 3509, 3511, 3512, 3516, 3517, 3519, 3520, 3524, 3530, 3531, 3532}},
      {"contraforte", "Contraforte", true, {1215, 1216, 1217, 1218, 7143, 7144, 8535, 8537}},
      {"mastro", "Mastro", false, faixa({1277, 3601, 3602}, {{4942, 4953}})},
      {"tenda", "Tenda", false, faixa({}, {{7605, 7616}})},
      // Light plants: walkable, drawn small.
      {"trigo", "Trigo", true, {2694, 2739}},
      {"flor", "Flores", true,
       {2740, 2741, 2742, 2743, 2753, 2772, 2776, 2778, 4152, 4153, 4154, 4155, 4156, 4157, 4158, 6226,
        6228, 6229, 6230, 6231, 9679, 10144, 10147, 10589, 10594}},
      {"planta_brejo", "Planta do Brejo", true,
       {2755, 2756, 2757, 2758, 2769, 2771, 2773, 2774, 2775, 2777, 2779}},
      {"folhagem", "Folhagem", true,
       {2780, 4015, 4018, 6220, 6221, 6222, 6223, 6224, 6225, 6268, 6269, 6270, 6271, 6272, 6273, 6274,
        8011, 8012, 8013, 8014}},
      {"capim_seco", "Capim Seco", true,
       {2770, 6190, 6191, 6431, 6432, 8349, 8350, 8351, 8352, 8353, 8354, 8355, 8356, 8357, 8358, 8359,
        8600, 10737, 10738, 10739, 11759, 11760, 12775, 13807, 13808, 13810, 13811}},
      {"folhas_chao", "Folhas", true, faixa({}, {{12757, 12769}})},
      {"cogumelo", "Cogumelos", true,
       {2787, 2789, 4167, 4168, 4169, 4170, 4171, 4172, 4173, 4178, 4179, 4180, 4181, 4182, 4183, 4184,
        13809}},
      // Plain pieces.
      {"tree", "Arvore", false,
       {id::ARVORE, 8313, 2704, 2706, 5394, 5395, 5397, 5398, 5399, 2701, 2708, 2707, 2702}},
      {"bush", "Arbusto", false, {id::ARBUSTO}},
      {"rock", "Rocha", false, {id::ROCHEDO}},
      {"pillar", "Coluna", false, {id::COLUNA, ids_mapa::PILAR, id::PILAR_PEDRA}},
      {"fence", "Cerca", false, {id::CERCA, ids_mapa::CERCA}},
      {"barrel", "Barril", false, {id::BARRIL, ids_mapa::BARRIL}},
      {"board", "Placa", false, {id::PLACA, id::PLACA_POSTE}},
      {"workbench", "Bancada", false, {id::BANCADA}},
      {"plant", "Vaso de Planta", false, {id::VASO}},
      {"tufo", "Tufo de Grama", true, {id::TUFO}},
      {"livro", "Livro", true, {id::LIVRO}},
      {"cascalho", "Cascalho", true, {id::CASCALHO}},
      {"arch", "Arco", true, {id::ARCO}},
      {"alavanca", "Alavanca", false, {id::ALAVANCA}},
  };
  return c;
}

}  // namespace

// The four tables are complete before they go into the root, so the result does not depend on
// whether set copies a dictionary or shares it. A new section needs the same order, filling first
// and storing second.
Tabelas::Tabelas() {
  _chaos();
  _cenario();
  _paredes();
  _itens();
  _raiz.set("ground", _ground);
  _raiz.set("scenery", _scenery);
  _raiz.set("walls", _walls);
  _raiz.set("items", _items);
  _raiz.set("creatures", criaturas());
  _lojas();
}

// Water, lava and rock are the grounds that block. Those that change the floor carry stairs and a
// floor_delta counted in z, where a larger z is deeper: +1 from floor 7 means floor 8.
void Tabelas::_chaos() {
  auto g = [&](int id, eng::Dict d) { _ground.set(chave(id), d); };
  g(id::GRAMA, {{"material", "grass"}, {"name", "grama"}});
  g(id::GRAMA_EDITOR, {{"material", "grass"}, {"name", "grama"}});
  g(id::GRAMA_NOVA, {{"material", "grass"}, {"name", "grama"}});
  g(id::TERRA, {{"material", "dirt"}, {"name", "terra"}});
  g(id::AREIA, {{"material", "sand"}, {"name", "areia"}});
  g(id::PEDRA, {{"material", "stone"}, {"name", "calcamento"}});
  g(id::CAVERNA, {{"material", "cave"}, {"name", "chao de caverna"}});
  g(id::MADEIRA, {{"material", "wood"}, {"name", "assoalho"}});
  g(id::MARMORE, {{"material", "marble"}, {"name", "marmore"}});
  // Grounds the map editor paints.
  g(ids_mapa::TERRA, {{"material", "dirt"}, {"name", "terra"}});
  g(ids_mapa::PEDRA, {{"material", "stone"}, {"name", "calcamento"}});
  g(ids_mapa::AREIA, {{"material", "sand"}, {"name", "areia"}});
  g(ids_mapa::MADEIRA, {{"material", "wood"}, {"name", "assoalho"}});
  g(ids_mapa::CAVERNA, {{"material", "cave"}, {"name", "chao de caverna"}});
  g(id::AGUA, {{"material", "water"}, {"walkable", false}, {"name", "agua"}});
  g(id::LAVA, {{"material", "lava"}, {"walkable", false}, {"name", "lava"}});
  g(id::ROCHA, {{"material", "rock"}, {"walkable", false}, {"name", "rocha"}});
  g(id::MONTE, {{"material", "stone"}, {"visual", "pilha_pedra"}, {"name", "monte de pedras"}});
  g(id::BURACO, {{"material", "hole"}, {"stairs", true}, {"floor_delta", 1}, {"name", "buraco"}});
  // A rope spot has no stairs or floor_delta, so the table does not mark it as a floor change;
  // stair_kind is what tells it apart from ordinary cave ground.
  for (int r : {384, 418, 8278})
    g(r, {{"material", "cave"}, {"stair_kind", "rope_spot"}, {"visual", "rope_spot"},
          {"name", "buraco de corda"}});
  for (int e : {459, 3219, 429, 433, 432, 4837, 8282, 8283, 3137, 3138, 3220})
    g(e, {{"material", "stone"}, {"stairs", true}, {"floor_delta", 1}, {"visual", "escada_desce"},
          {"name", "escada"}});
  // use_only is what separates a trapdoor from the stairs above, which have the same floor_delta
  // of 1 and lack that key.
  for (int a : {8276, 8279, 8281, 8284, 3135, 8595, 8596, 409, 13936})
    g(a, {{"material", "stone"}, {"stairs", true}, {"floor_delta", 1}, {"use_only", true},
          {"visual", "alcapao"}, {"name", "alcapao"}});
  for (int r : {6127, 6128, 8563, 8564})
    g(r, {{"material", "stone"}, {"stairs", true}, {"floor_delta", 1}, {"visual", "rampa"},
          {"name", "rampa"}});
}

// Goes from the general list to the pieces that need an entry of their own. Since a repeated id is
// replaced, the later blocks win over the category list, and the fields, written last, win over
// both.
void Tabelas::_cenario() {
  for (const Categoria& c : categorias()) {
    int k = 0;
    for (int i : c.ids) {
      eng::Dict d{{"material", c.material}, {"name", c.nome}};
      if (!c.anda) d.set("walkable", false);
      std::string m = c.material;
      // Carpets cycle through six tones by position in the list: 1797 is at position 5 and gets
      // tom 5, and 1798 at position 6 starts again at tom 0.
      if (m == "estatua" || m == "tapete") d.set("tom", k % (m == "tapete" ? 6 : 7));
      if (m == "cristal") d.set("tom", k % 3);
      // The first number alternates with each id, the second with each group of four. Id 1754 is
      // position 0 and gives 0, 0; 1759 is position 5 and gives 1, 1. The second run starts with
      // 7813 at position 8 and gives 0, 0 again, because the first run has exactly eight ids.
      if (m == "cama") d.set("cama", eng::Array{k % 2, (k / 4) % 2});
      if (m == "mo") d.set("quad", k % 4);
      if (m == "roda_agua") d.set("quad", k % 2);
      _scenery.set(chave(i), d);
      ++k;
    }
  }
  // Statues: seven forms, the huntress and the goblin as the drawing expects them.
  std::vector<int> estatuas = {1443, 1444, 1447, 1448, 1453, 1454, 1464, 3739, 3742, 7059, 7823, 8418,
                               8419, 8420, 8421, 8422, 8779, 8834, 8835, 8836, 8837, 9949, 11130, 20668};
  // The form follows the position, with two exceptions fixed by id: 3739 sits at position 7 and
  // would get 0 but is set to 6, and 1447 sits at position 2 but is set to 1. Inserting an id
  // shifts the form of the others after it, not of these two.
  for (size_t k = 0; k < estatuas.size(); ++k) {
    int tom = int(k % 7);
    if (estatuas[k] == 3739) tom = 6;
    if (estatuas[k] == 1447) tom = 1;
    _scenery.set(chave(estatuas[k]),
                 eng::Dict{{"material", "estatua"}, {"name", "Estatua"}, {"walkable", false}, {"tom", tom}});
  }
  // Furniture that turns its back to a wall: wardrobes, chests of drawers, bookshelves, chests.
  for (int i : {1710, 1711, 1716, 1717})
    _scenery.set(chave(i), eng::Dict{{"material", "chest"}, {"name", "Guarda-roupa"}, {"walkable", false}});
  // Inclusive run of six ids. They share the chest material with the wardrobes and the chest, so
  // in this table the name is what tells them apart.
  for (int i = 1718; i <= 1723; ++i)
    _scenery.set(chave(i), eng::Dict{{"material", "chest"}, {"name", "Estante"}, {"walkable", false}});
  _scenery.set(chave(id::BAU), eng::Dict{{"material", "chest"}, {"name", "Bau"}, {"walkable", false}});
  // Stairs, ladders and covers.
  _scenery.set(chave(id::GRADE), eng::Dict{{"material", "grate"}, {"name", "Grade de Esgoto"}});
  _scenery.set(chave(id::ESCADA_MAO), eng::Dict{{"material", "ladder"}, {"name", "Escada de Mao"}});
  // Going up lowers z, hence -1: from floor 7 to floor 6. The group after this one uses +1 and
  // leads down.
  for (int i : {id::ESCADARIA_SOBE, id::ESCADA_SOBE, ids_mapa::DEGRAU})
    _scenery.set(chave(i), eng::Dict{{"material", "stairs"}, {"stairs", true}, {"floor_delta", -1},
                                     {"name", "Escadaria"}});
  for (int i : {8580, 3678, 5543, 8599})
    _scenery.set(chave(i), eng::Dict{{"material", "stairs"}, {"stairs", true}, {"floor_delta", 1},
                                     {"name", "Escada que Desce"}});
  // Keeps the caixao material of the category list and adds the stairs keys, so it looks like a
  // coffin and works as a way down.
  _scenery.set(chave(id::CAIXAO_ESCADA), eng::Dict{{"material", "caixao"}, {"stairs", true},
                                                   {"floor_delta", 1}, {"name", "Caixao Aberto"}});
  _scenery.set(chave(id::TAMPA_BURACO), eng::Dict{{"material", "base_pedra"}, {"fecha_buraco", true},
                                                  {"name", "Tampa de Pedra"}});
  // Magic fields are scenery too: the drawing needs their kind.
  // The name is what the look text of a field tile shows.
  for (const Campo& c : campos())
    _scenery.set(chave(c.id), eng::Dict{{"material", c.material}, {"name", c.nome}});
}

// Both item queries look in this table before the scenery, so an id found here hides a scenery
// entry with the same id.
void Tabelas::_paredes() {
  _walls.set(chave(id::PAREDE_PEDRA), eng::Dict{{"material", "wall_stone"}, {"walkable", false},
                                                {"name", "Parede de Pedra"}});
  _walls.set(chave(id::PAREDE_TIJOLO), eng::Dict{{"material", "wall_brick"}, {"walkable", false},
                                                 {"name", "Parede de Tijolo"}});
  _walls.set(chave(id::PAREDE_MADEIRA), eng::Dict{{"material", "wall_wood"}, {"walkable", false},
                                                  {"name", "Parede de Madeira"}});
  // The map editor's wall pieces.
  _walls.set(chave(ids_mapa::PAREDE_PEDRA),
             eng::Dict{{"material", "wall_stone"}, {"walkable", false}, {"name", "Parede de Pedra"}});
  _walls.set(chave(ids_mapa::PAREDE_MADEIRA),
             eng::Dict{{"material", "wall_wood"}, {"walkable", false}, {"name", "Parede de Madeira"}});
  // Makes one door state. par names the id of the partner state, which needs an entry of its own.
  // A closed door gets walkable false, an open one omits it, and trancada appears only on a locked
  // door.
  auto porta = [&](int i, const char* estado, int par, bool trancada, const char* nome) {
    eng::Dict d{{"material", "door"}, {"porta", estado}, {"par", par}, {"name", nome}};
    // estado is a char pointer, so it becomes a string to compare the text; comparing it directly
    // with a literal would compare addresses.
    if (std::string(estado) == "fechada") d.set("walkable", false);
    if (trancada) d.set("trancada", true);
    _walls.set(chave(i), d);
  };
  porta(id::PORTA, "fechada", id::PORTA_ABERTA, false, "Porta");
  porta(id::PORTA_ABERTA, "aberta", id::PORTA, false, "Porta");
  porta(id::PORTA_DESTRANCADA, "fechada", id::PORTA_TRANCADA_ABERTA, false, "Porta de Prata");
  // The locked door pairs with the open one, but the open one pairs with the unlocked closed door.
  // Following par from here goes to open, then to unlocked, and from then on between those two
  // without returning to locked.
  porta(id::PORTA_TRANCADA, "fechada", id::PORTA_TRANCADA_ABERTA, true, "Porta de Prata");
  porta(id::PORTA_TRANCADA_ABERTA, "aberta", id::PORTA_DESTRANCADA, false, "Porta de Prata");
  porta(id::PORTAO, "fechada", id::PORTAO_ABERTO, false, "Portao de Ferro");
  porta(id::PORTAO_ABERTO, "aberta", id::PORTAO, false, "Portao de Ferro");
}

// Each item is made by it or igual, so it has at least a name, a weight, an icon colour and an
// icon text. The builders pilha, arma, municao and peca add the keys of one kind and return the
// dictionary, ready to be passed as extra.
void Tabelas::_itens() {
  // The slot shows the item by its colour and a short text; worn pieces take the same colour.
  auto it = [&](int i, const char* nome, double peso, const char* cor, const char* texto, eng::Dict extra = {}) {
    // Starts from the extra keys and then writes the four common ones, so a name or weight passed
    // in extra would be overwritten.
    eng::Dict d = extra;
    d.set("name", nome);
    d.set("weight", peso);
    d.set("icon_color", cor);
    d.set("icon_text", texto);
    _items.set(chave(i), d);
  };
  // A second id of the same item shares its whole definition.
  auto igual = [&](int i, int de) { _items.set(chave(i), _items.get_dict(chave(de))); };
  auto pilha = [](eng::Dict d = {}) {
    d.set("stackable", true);
    d.set("max_stack", 100);
    return d;
  };
  // Money.
  it(2148, "Gold Coin", 0.1, "#e0b030", "$", pilha());
  // Reads an entry already stored, so an igual must come after the line that defines its source
  // id.
  igual(201, 2148);
  it(2152, "Platinum Coin", 0.1, "#d8dce4", "Pt", pilha());
  // Weapons.
  auto arma = [](int atk, int def, eng::Dict d = {}) {
    d.set("attack", atk);
    d.set("defense", def);
    d.set("equip_slot", "right_hand");
    return d;
  };
  it(2382, "Club", 25, "#8b5a2b", "Clb", arma(7, 7));
  it(2412, "Katana", 31, "#c8ccd4", "Kat", arma(16, 12, {{"metal", true}}));
  it(2395, "Dunmor Sword", 42, "#9aa4b4", "DSw", arma(18, 13, {{"metal", true}}));
  it(2383, "Spike Sword", 50, "#8090b0", "Spk", arma(24, 21, {{"metal", true}}));
  it(2385, "Sabre", 25, "#b8bcc4", "Sab", arma(12, 10, {{"metal", true}}));
  it(2384, "Rapier", 15, "#d0d4dc", "Rap", arma(10, 8, {{"metal", true}}));
  it(2406, "Short Sword", 35, "#a0a4ac", "SSw", arma(11, 11, {{"metal", true}}));
  it(2404, "Combat Knife", 8, "#9098a0", "Knf", arma(8, 6, {{"metal", true}}));
  it(2388, "Hatchet", 20, "#8a9098", "Hat", arma(15, 8, {{"metal", true}}));
  it(2559, "Small Axe", 18, "#7a8088", "Axe", arma(9, 5, {{"metal", true}}));
  // The spear is its own ammunition: ammo holds 2389, its own id. It is built by arma without
  // pilha, so it takes the right hand and has no stackable key.
  it(2389, "Spear", 20, "#a07040", "Spr", arma(25, 0, {{"range", 4}, {"ammo", 2389}, {"municao", "lanca"}}));
  it(2398, "Mace", 38, "#6a7078", "Mac", arma(16, 11, {{"metal", true}}));
  // Here ammo names another item, the arrow 2544, which carries an attack of 18 while the bow has
  // 1. A change of the arrow's id must reach this line too.
  it(2456, "Bow", 31, "#a0703a", "Bow", arma(1, 0, {{"range", 6}, {"ammo", 2544}}));
  // Ammunition stacks, has its own slot and carries an attack. municao holds the family as text,
  // while ammo on a weapon holds an item id.
  auto municao = [&](const char* familia, int atk) {
    eng::Dict d = pilha();
    d.set("municao", familia);
    d.set("equip_slot", "ammo");
    d.set("attack", atk);
    return d;
  };
  it(2544, "Arrow", 0.7, "#c8a060", "Arw", municao("flecha", 18));
  it(217, "Small Stones", 3.6, "#8c8c84", "Stn", municao("pedra", 8));
  // Armour, by slot.
  auto peca = [](const char* slot, int def, eng::Dict d = {}) {
    d.set("equip_slot", slot);
    d.set("defense", def);
    return d;
  };
  it(2530, "Copper Shield", 63, "#b87333", "CS", peca("left_hand", 19));
  it(2511, "Brass Shield", 60, "#c9a544", "BS", peca("left_hand", 16));
  it(2526, "Studded Shield", 59, "#6e5236", "SS", peca("left_hand", 15));
  it(2512, "Wooden Shield", 40, "#9a6a3a", "WS", peca("left_hand", 14));
  it(2464, "Chain Armor", 100, "#9ca0a8", "CA", peca("armor", 6));
  it(2484, "Studded Armor", 97, "#6e5236", "SA", peca("armor", 5));
  it(2467, "Leather Armor", 60, "#8b5a2b", "LA", peca("armor", 4));
  it(2465, "Brass Armor", 140, "#c9a544", "BA", peca("armor", 8));
  it(2485, "Doublet", 25, "#7a2e2e", "Dbl", peca("armor", 2));
  it(2651, "Coat", 18, "#4a5a7a", "Cot", peca("armor", 1));
  it(2650, "Jacket", 24, "#5a6a3a", "Jkt", peca("armor", 1));
  it(235, "Hunter Cloak", 30, "#3f6a35", "HC", peca("armor", 4, {{"vocacoes", eng::Array{"paladin"}}}));
  it(2473, "Viking Helmet", 39, "#9098a0", "VH", peca("head", 4));
  it(2482, "Studded Helmet", 25, "#7a6650", "SH", peca("head", 2));
  it(2480, "Legion Helmet", 31, "#a8acb4", "LgH", peca("head", 3));
  it(2460, "Brass Helmet", 27, "#c9a544", "BH", peca("head", 3));
  it(2461, "Leather Helmet", 22, "#8b5a2b", "LH", peca("head", 1));
  it(2468, "Studded Legs", 26, "#6e5236", "SL", peca("legs", 2));
  it(2648, "Chain Legs", 35, "#9ca0a8", "CL", peca("legs", 3));
  it(2649, "Leather Legs", 18, "#8b5a2b", "LL", peca("legs", 1));
  it(2643, "Leather Boots", 9, "#6b4226", "LB", peca("feet", 1));
  it(2642, "Sandals", 6, "#b08850", "Snd", peca("feet", 1));
  // Potions, food and runes.
  // "consumo" tells a drink from a meal: the hero's words and the sound of using it.
  it(8704, "Health Potion", 1.8, "#d02828", "HP", pilha({{"heal", 60}, {"consumo", "pocao"}}));
  igual(202, 8704);
  it(203, "Mana Potion", 1.8, "#2850d0", "MP", pilha({{"mana", 60}, {"consumo", "pocao"}}));
  it(2666, "Meat", 13, "#a8403a", "Mt", pilha({{"heal", 15}, {"consumo", "comida"}}));
  igual(204, 2666);
  it(2671, "Ham", 20, "#d07a78", "Ham", pilha({{"heal", 20}, {"consumo", "comida"}}));
  it(2689, "Bread", 5, "#c8904a", "Brd", pilha({{"heal", 10}, {"consumo", "comida"}}));
  igual(244, 2689);
  it(2667, "Fish", 5.2, "#7a98b0", "Fsh", pilha({{"heal", 12}, {"consumo", "comida"}}));
  igual(246, 2667);
  it(2696, "Cheese", 4, "#e8c840", "Chs", pilha({{"heal", 8}, {"consumo", "comida"}}));
  igual(243, 2696);
  it(2677, "Blueberry", 0.2, "#4a4aa8", "Bby", pilha({{"heal", 3}, {"consumo", "comida"}}));
  igual(245, 2677);
  // Has neither heal nor mana, just consumo besides the stack and common keys, so the table gives
  // no amount for its effect.
  it(8474, "Antidote", 2, "#48a848", "Ant", pilha({{"consumo", "pocao"}}));
  igual(247, 8474);
  // runa is a key into the runas dictionary built by magias(), which holds damage, range and
  // element. Renaming cura_runa, relampago or bola_fogo has to be done in both places.
  it(250, "Runa de Cura", 1.2, "#40b060", "RC", pilha({{"runa", "cura_runa"}}));
  it(251, "Runa Relampago", 1.2, "#8060d8", "RR", pilha({{"runa", "relampago"}}));
  it(252, "Runa de Fogo", 1.2, "#e06020", "RF", pilha({{"runa", "bola_fogo"}}));
  // Tools, keys, containers.
  it(2120, "Rope", 18, "#b89860", "Rop");
  igual(239, 2120);
  it(2050, "Torch", 5, "#e08a30", "Tch");
  igual(242, 2050);
  it(2554, "Shovel", 35, "#7a8088", "Shv");
  igual(240, 2554);
  it(2553, "Pick", 45, "#70767e", "Pck");
  it(2580, "Fishing Rod", 8, "#9a6a3a", "Rod");
  igual(241, 2580);
  // Ids 205 and 2089 are the keys that chests in textos.cpp ask for through requer: 205 for
  // bau_trancado, 2089 for combat_knife_quest.
  it(205, "Silver Key", 1, "#c8ccd4", "SK");
  it(2089, "Copper Key", 1, "#b87333", "CK");
  // The quest patas_do_borin asks for three of this id; shops 200 and 206 also buy it, for 40 and
  // 70.
  it(218, "Wolf Paw", 1, "#8a8078", "Paw", pilha());
  it(220, "Iron Ore", 5, "#6a6a70", "Ore", pilha());
  it(2328, "Gold Nugget", 1, "#e0b030", "Nug", pilha());
  it(1988, "Backpack", 18, "#8a5a2a", "BP", {{"container", 20}, {"equip_slot", "backpack"}});
  it(1987, "Bag", 8, "#a07850", "Bag", {{"container", 8}, {"equip_slot", "backpack"}});
  // Trade quest items.
  it(1990, "Present", 5, "#c03050", "Prs");
  it(2013, "Cup", 2.5, "#d8d0c0", "Cup");
  it(2014, "Jug", 7.5, "#b07040", "Jug");
  it(2035, "Plate", 1.5, "#e8e8e0", "Plt");
  it(2103, "Honey Flower", 0.8, "#f0c040", "Flw");
  it(2676, "Banana", 2, "#f0d840", "Ban", pilha());
  it(1955, "Black Book", 13, "#2a2a30", "Bk");
  it(2111, "Snowball", 0.8, "#e8f0f8", "Snw", pilha());
  it(2563, "Pan", 12, "#3a3a40", "Pan");
  it(1294, "Small Stone", 3.6, "#8c8c84", "Stn", pilha());
}

// Where an item is both sold and bought, the buying price is lower, so going back and forth brings
// no profit: the Sabre costs 90 at 215 and brings 12 at 200, the Fish costs 4 and brings 2 at 217.
// New prices should keep to this.
void Tabelas::_lojas() {
  auto linha = [](int i, int p) { return eng::Dict{{"item_id", i}, {"price", p}}; };
  // The lists are seen from the shopkeeper: vende becomes sells, what the hero can buy, and compra
  // becomes buys. An empty list is still written, so each shop has both keys.
  auto loja = [&](int tipo, std::vector<std::pair<int, int>> vende, std::vector<std::pair<int, int>> compra) {
    eng::Array v, c;
    for (auto [i, p] : vende) v.push_back(linha(i, p));
    for (auto [i, p] : compra) c.push_back(linha(i, p));
    // Takes the section out, adds one shop and stores it again, which works whether get_dict gives
    // a copy or the stored dictionary. A second call with the same tipo would replace the first
    // shop.
    eng::Dict lojas = _raiz.get_dict("shops");
    lojas.set(chave(tipo), eng::Dict{{"sells", v}, {"buys", c}});
    _raiz.set("shops", lojas);
  };
  // Must come before the first loja, which reads this section back.
  _raiz.set("shops", eng::Dict{});
  loja(200, {{8704, 15}, {203, 20}, {8474, 30}}, {{2385, 12}, {218, 40}});
  loja(203, {{2120, 50}, {2554, 40}, {2580, 60}, {2050, 10}, {1987, 15}, {1988, 30}}, {{220, 8}});
  loja(206, {}, {{218, 70}});
  loja(210, {{8704, 25}, {203, 25}, {251, 60}, {250, 50}}, {});
  loja(215, {{2382, 20}, {2385, 90}, {2388, 60}, {2456, 140}, {2544, 2}, {217, 1}}, {{2398, 30}, {2389, 10}});
  loja(216, {{2512, 30}, {2467, 60}, {2461, 20}, {2649, 35}, {2643, 20}}, {{2464, 120}, {2473, 60}, {2465, 80}});
  loja(217, {{2666, 5}, {2689, 3}, {2667, 4}, {2696, 6}, {2580, 60}}, {{2667, 2}});
  loja(218, {{2671, 8}, {2689, 3}}, {});
  loja(236, {{2677, 2}, {2676, 6}, {2689, 3}}, {{2103, 15}});
}

// Looks only in the grounds, so it needs a ground id. Grass has no walkable key and gives false;
// water gives true.
bool Tabelas::chao_bloqueia(int ground) const {
  eng::Dict d = _ground.get_dict(chave(ground));
  return !d.get_bool("walkable", true);
}

// Walls are asked first and scenery next; grounds and items are not consulted. An open door gives
// false, a closed one true.
bool Tabelas::item_bloqueia(int i) const {
  eng::Dict d = _walls.has(chave(i)) ? _walls.get_dict(chave(i)) : _scenery.get_dict(chave(i));
  return !d.get_bool("walkable", true);
}

// Uses the same order as item_bloqueia, so both answers describe the same entry when an id is in
// both tables.
std::string Tabelas::material(int i) const {
  eng::Dict d = _walls.has(chave(i)) ? _walls.get_dict(chave(i)) : _scenery.get_dict(chave(i));
  return d.get_string("material");
}

}  // namespace ilha
