// The scenery and ground catalogue that the map-data check walks by id: tree species, pieces
// that must block, village objects, light plants, scenery pieces with a drawing of their own,
// and the looks of floor-changing grounds.
#include <set>

#include "tests/data/dados.h"

namespace {

// Both ends are included, so faixa(1285, 1292) gives eight ids; with de above ate the list is
// empty.
std::vector<int> faixa(int de, int ate) {
  std::vector<int> v;
  for (int i = de; i <= ate; ++i) v.push_back(i);
  return v;
}

// Appends the parts in the order given and keeps duplicates, which matters because the ids are
// counted below.
std::vector<int> juntar(std::initializer_list<std::vector<int>> partes) {
  std::vector<int> v;
  for (const auto& p : partes) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// A kind and the ids that must have it. A true bloqueia demands that the ids cannot be walked on;
// false demands nothing by itself and does not mean walkable.
struct Categoria {
  const char* material;
  bool bloqueia;
  std::vector<int> ids;
};

const std::vector<int> ARVORES = {8313, 2704, 2706, 5394, 5395, 5397,
                                  5398, 5399, 2701, 2708, 2707, 2702};
// Ids that must block whatever their kind. Some appear in PECAS as well, such as 1285 to 1292 and
// 1381 to 1384, where bloqueia is false, so this list is what holds them to blocking.
const std::vector<int> BLOQUEIAM =
    juntar({faixa(1285, 1292),
            {1304, 3508, 3509, 3511, 3512, 3516, 3517, 3519, 3520, 1381, 1382, 1383, 1384,
             1196, 1197, 1198, 1199, 1200, 5012, 5061, 5062, 5063, 5064, 5066, 5067}});

// Village objects; each must no longer be drawn as one of the kinds it borrowed before.
const std::vector<Categoria> VILA = {
    {"poste_rua", true, {1480}},
    {"poco", true, {1368, 1369}},
    {"lapide", true, {1407, 1408, 1409}},
    {"altar", true, {2608, 2609, 2615}},
    {"espreguicadeira", false, {7712, 7713, 7714, 7715}},
    {"banco", false, {1662, 1663, 1664, 1665, 13793, 13794, 13795, 13796}},
    {"cocho", true, {1775}},
    {"forno", true, {1786, 1787, 1788, 1792}},
    {"tinteiro", true, {2600}},
    {"caixao", false, {7524, 1742, 1743, 1744, 1745, 7520, 7521, 7523, 1410, 1411}},
    {"cogumelo_grande", true, {4174, 4175, 4176, 4177}},
    {"cerca_energia", true, {5071, 5072}},
    {"balaustrada_pedra",
     true,
     {1524, 1525, 1526, 1527, 1528, 1530, 1583, 1585, 1587, 1589, 1590, 1591, 5305, 5306, 5307}},
};
// A VILA id whose material is one of these fails, and so does one without a definition, as that
// reads as none.
const std::set<std::string> EMPRESTADOS = {"tree",  "pillar", "board", "table", "workbench",
                                           "stone", "stairs", "fence", "none"};

// Light plants, which stay walkable.
const std::vector<Categoria> PLANTAS = {
    {"trigo", false, {2694, 2739}},
    {"flor", false,
     juntar({{2740, 2741, 2742, 2743, 2753, 2772, 2776, 2778},
             faixa(4152, 4158),
             {6226, 6228, 6229, 6230, 6231, 9679, 10144, 10147, 10589, 10594}})},
    {"planta_brejo", false, {2755, 2756, 2757, 2758, 2769, 2771, 2773, 2774, 2775, 2777, 2779}},
    {"folhagem", false,
     juntar({{2780, 4015, 4018}, faixa(6220, 6225), faixa(6268, 6274), {8011, 8012, 8013, 8014}})},
    {"capim_seco", false,
     juntar({{2770, 6190, 6191, 6431, 6432},
             faixa(8349, 8359),
             {8600, 10737, 10738, 10739, 11759, 11760, 12775, 13807, 13808, 13810, 13811}})},
    {"folhas_chao", false, faixa(12757, 12769)},
    {"cogumelo", false, juntar({{2787, 2789}, faixa(4167, 4173), faixa(4178, 4184), {13809}})},
};

// No entry here demands blocking, so the table checks only the material. Adding or dropping an id
// also changes the total that the test expects.
const std::vector<Categoria> PECAS = {
    {"tocha_parede", false, {2037, 2038, 2039, 2040, 2058, 2059, 2060,  2061, 2066,
                             2067, 2068, 2069, 3943, 3944, 3945, 3946,  3948, 3950,
                             9838, 9839, 9840, 9841, 9842, 9845, 10974, 12209}},
    {"braseiro", false, {1481, 1482, 1483, 1484}},
    {"estatua", false, {1443, 1444, 1447, 1448, 1453, 1454, 1464, 3739, 3742, 7059, 7823,  8418,
                        8419, 8420, 8421, 8422, 8779, 8834, 8835, 8836, 8837, 9949, 11130, 20668}},
    {"cama", false, juntar({faixa(1754, 1761), faixa(7813, 7820)})},
    {"tapete", false,
     juntar({faixa(1794, 1802),
             faixa(5569, 5595),
             faixa(9611, 9619),
             {9621, 9626, 9627, 9628, 9629, 9630, 9833},
             faixa(19676, 19684)})},
    {"chest", false, {1741}},
    {"base_pedra", false, juntar({{6851, 6854, 6856, 6857, 6858}, faixa(6860, 6866)})},
    {"boia", false, {7575}},
    {"linha_boia", false, {7576, 7577, 7578, 7579, 7581}},
    {"mo", false, {1381, 1382, 1383, 1384}},
    {"ponte_lateral", false, juntar({{11865}, faixa(11878, 11885)})},
    {"lixeira", false, {1777}},
    {"suporte_armas", false, {5852, 6111}},
    {"estandarte", false, {10386, 10388, 10396, 12220}},
    {"tapecaria", false, {1812, 1813, 1867, 1868, 1878, 1879, 9835}},
    {"lampiao_bambu", false, {3743, 5404}},
    {"palha", false, juntar({faixa(5485, 5495), {5555, 5556}})},
    {"balde", false, {2005, 2562, 9912, 13813}},
    {"roda_agua", false, {5424, 5425}},
    {"table", false, {7937}},
    {"caixao", false, {1415, 1416}},
    {"torch", false, {2052}},
    {"pedregulho", false, juntar({faixa(1285, 1292), {1303, 1304, 1305, 1335, 1336, 9419, 13867}})},
    {"furo", false, {6178, 6452}},
    {"teia", false, juntar({{1906, 1907, 1908}, faixa(7538, 7543), {7546, 7547, 7548}})},
    {"ovo_aranha", false, {7536, 7537}},
    {"casulo", false, {7554, 7555, 7556, 7557}},
    {"ossos", false,
     juntar({{2229, 2230, 2231, 2843, 2975, 2976, 3132, 3133, 3134, 5016, 5017},
             faixa(6395, 6400),
             {6408, 6410, 6411},
             faixa(6416, 6421),
             {6525, 7567, 7568, 7571, 7572, 7573, 7574, 8009, 8010, 8386, 8387,
              8388, 8391, 8392, 8398, 8404, 8405, 8406, 8407, 8413, 9521, 11832}})},
    {"cristal", false,
     juntar({{2352, 2445}, faixa(8633, 8640), faixa(8824, 8833), {11801, 11803, 12082}})},
    {"trilho", false, juntar({{7121, 7122}, faixa(7124, 7130)})},
    {"parede_lava", false, {1196, 1197, 1198, 1199, 1200, 5012}},
    {"parede_fogo", false, {5061, 5062, 5063, 5064, 5066, 5067, 8174}},
    {"palicada",
     false,
     {3435, 3508, 3509, 3511, 3512, 3516, 3517, 3519, 3520, 3524, 3530, 3531, 3532}},
    {"contraforte", false, {1215, 1216, 1217, 1218, 7143, 7144, 8535, 8537}},
    {"mastro", false, juntar({{1277, 3601, 3602}, faixa(4942, 4953)})},
    {"tenda", false, faixa(7605, 7616)},
};

// Village pieces that must be drawn, and lights and statues that must not be drawn as a
// post torch or a pillar.
const std::vector<int> VILA_DESENHADA =
    juntar({{1415, 1416, 1754, 1755, 1878, 2005, 2052, 2562, 3743, 5404, 5424, 5425, 5485, 5488,
             5490, 5491, 5493, 5494, 5495},
            faixa(5587, 5592),
            {6856, 6857, 6858},
            faixa(6860, 6866),
            {7575, 7576, 7577, 7578, 7579, 7581, 7815, 7816, 7937, 9419},
            faixa(9611, 9619),
            {9621, 9626, 9627, 9628, 9833, 9912, 10386, 12220}});
// Checked here only for what they must not be. The positive check, that they are tocha_parede,
// braseiro or estatua, comes from PECAS, where these ids are listed too.
const std::vector<int> LUZES_E_ESTATUAS = {
    2037, 2038, 2039, 2040, 2058, 2059, 2060, 2061, 2066,  2067,  2068, 2069,  3943, 3944, 3945,
    3946, 3950, 9838, 9839, 9840, 9841, 9842, 9845, 10974, 12209, 1481, 1482,  1483, 1484, 1443,
    1447, 1464, 1453, 1454, 7823, 8418, 8419, 8420, 8421,  11130, 9949, 20668, 3739, 3742};

// Ground ids by the visual they must show. They are looked up in the ground table through
// chao_def, not in the scenery table that the lists above use.
const std::vector<std::pair<const char*, std::vector<int>>> CHAO_QUE_DESCE = {
    {"escada_desce", {459, 3219, 429, 433, 432, 4837, 8282, 8283, 3137, 3138, 3220}},
    {"alcapao", {8276, 8279, 8281, 8284, 3135, 8595, 8596, 409, 13936}},
    {"rampa", {6127, 6128, 8563, 8564}},
};

class CatalogoTest : public DadosTest {
 protected:
  static std::string material(int id) {
    // An id without a definition, a definition without a material and an empty material all read
    // as none, so callers compare plain strings and need no null check.
    std::string m = cenario(id).get_string("material", "none");
    return m.empty() ? "none" : m;
  }
  // Defaults to walkable, so an undefined id fails a check for blocking but passes a check for
  // walkable.
  static bool andavel(int id) { return cenario(id).get_bool("walkable", true); }
};

}  // namespace

TEST_F(CatalogoTest, TreeSpeciesAndHeavyPiecesBlock) {
  for (int id : ARVORES) {
    EXPECT_EQ(material(id), "tree") << id;
    EXPECT_FALSE(andavel(id)) << id;
  }
  for (int id : BLOQUEIAM) {
    // Asks for the definition itself first, so an id missing from the table can be told from one
    // that is defined but walkable; andavel gives true for both.
    EXPECT_TRUE(mapa->cenario_def(id)) << id;
    EXPECT_FALSE(andavel(id)) << id;
  }
}

TEST_F(CatalogoTest, EveryCatalogueIdHasTheKindOfItsCategory) {
  int ids = 0;
  for (const auto* tabela : {&VILA, &PLANTAS, &PECAS})
    for (const Categoria& c : *tabela)
      for (int id : c.ids) {
        // Counts entries and not distinct ids: an id listed in two categories counts twice.
        ++ids;
        EXPECT_EQ(material(id), c.material) << id;
        if (c.bloqueia) {
          EXPECT_FALSE(andavel(id)) << id << " " << c.material;
        }
      }
  // The parts are the entry counts of VILA, PLANTAS and PECAS; VILA, for instance, adds up from 1
  // for poste_rua, 2 for poco and so on to 58. An id lost or added in a table shows here, even
  // when its material is right.
  EXPECT_EQ(ids, 58 + 115 + 378);
  // The first loop leaves walking unchecked for these, as bloqueia is false throughout PLANTAS. An
  // undefined id would pass here, but has failed the material check above.
  for (const Categoria& c : PLANTAS)
    for (int id : c.ids) EXPECT_TRUE(andavel(id)) << id;
  for (const Categoria& c : VILA)
    for (int id : c.ids) EXPECT_FALSE(EMPRESTADOS.count(material(id))) << id;
  for (int id : VILA_DESENHADA) EXPECT_NE(material(id), "none") << id;
  for (int id : LUZES_E_ESTATUAS) {
    EXPECT_NE(material(id), "torch") << id;
    EXPECT_NE(material(id), "pillar") << id;
  }
  // Statue tints: the huntress and the goblin.
  EXPECT_EQ(cenario(3739).get_int("tom", -1), 6);
  // The default of -1 keeps a missing tom from passing as a tint.
  EXPECT_EQ(cenario(1447).get_int("tom", -1), 1);
  // Listed in VILA as caixao without a demand to block; beyond its kind it must also act as a
  // stair with a floor_delta of 1.
  eng::Dict caixao = cenario(7524);
  EXPECT_TRUE(caixao.get_bool("stairs"));
  EXPECT_EQ(caixao.get_int("floor_delta"), 1);
  EXPECT_EQ(material(3479), "arch");
  EXPECT_EQ(material(8250), "furo");
}

TEST_F(CatalogoTest, StairGroundsHaveTheLookOfTheirKind) {
  for (const auto& [visual, ids] : CHAO_QUE_DESCE)
    for (int id : ids) {
      const eng::Dict* def = mapa->chao_def(id);
      // Stops the test at the first undefined ground, since def is dereferenced next; the checks
      // after it let the loop go on to the other ids.
      ASSERT_NE(def, nullptr) << id;
      EXPECT_EQ(def->get_string("visual"), visual) << id;
      EXPECT_TRUE(def->get_bool("stairs")) << id;
      EXPECT_GT(def->get_int("floor_delta"), 0) << id;
    }
}
