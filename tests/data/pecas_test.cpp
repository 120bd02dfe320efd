// The pieces that the drawing makes of the named village tiles: bridge rails, the bed head,
// crate and wardrobes, wall torches, and the roofed cabin with open ground north of it.
#include <set>

#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/pecas_cenario.h"
#include "tests/data/dados.h"

namespace {

// Asks the drawing code which variant key it would choose for items on named tiles and compares
// the keys with the expected ones. The fixture builds desenho on the shared map, then casas, then
// pecas from both, so the order of these members must stay. Piece keys come from pecas through
// AcessoTeste and ornament keys from casas, which the cabin test also asks about buildings and
// roofs.
class PecasTest : public DadosTest {
 protected:
  DesenhoVesk desenho{*mapa};
  CasasVila casas;
  PecasCenario pecas{desenho, casas};

  std::string chave(int64_t id, const char* material, int x, int y, int z) {
    return AcessoTeste::variante_peca(pecas, id, cenario(id), material, x, y, z);
  }
  std::string enfeite(int64_t id, int x, int y, int z) {
    return casas.variante_enfeite(desenho, id, "chest", x, y, z);
  }
};

bool comeca(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

}  // namespace

TEST_F(PecasTest, BridgeRailsBedCrateAndWardrobesTakeTheirVariants) {
  // The two ends of the bridge must give exact variants, while the middle piece below may take any
  // number after the colon.
  EXPECT_EQ(chave(11880, "ponte_lateral", 32062, 32191, 7), "ponte_lateral:4");
  EXPECT_EQ(chave(11885, "ponte_lateral", 32062, 32194, 7), "ponte_lateral:1");
  EXPECT_TRUE(comeca(chave(11865, "ponte_lateral", 32060, 32192, 7), "ponte_lateral:"));
  std::string cama = chave(1754, "cama", 32063, 32224, 7);
  // Either the drawn piece or the model form of variant 0 is accepted.
  EXPECT_TRUE(comeca(cama, "cama:0") || comeca(cama, "glb:prop_cama:0:m0")) << cama;
  EXPECT_TRUE(comeca(enfeite(1741, 32097, 32200, 7), "enf:caixote"));
  for (int id : {1710, 1711, 1716, 1717})
    EXPECT_TRUE(comeca(enfeite(id, 32083, 32201, 6), "enf:armario")) << id;
}

TEST_F(PecasTest, TheNamedWallTorchesHangOnAWall) {
  for (Tile3 p : {Tile3{32100, 32195, 7}, Tile3{32099, 32199, 7}, Tile3{32096, 32199, 7}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    // Zero stands for no torch found, which the ASSERT below turns into a stop before a key is
    // requested.
    int64_t tocha = 0;
    for (const eng::Variant& v : mapa->get_tile(p.x, p.y, p.z).value_or(eng::Dict{}).get_array("items"))
      if (cenario(v.to_int()).get_string("material") == "tocha_parede") tocha = v.to_int();
    ASSERT_NE(tocha, 0);
    std::string k = chave(tocha, "tocha_parede", p.x, p.y, p.z);
    EXPECT_TRUE(comeca(k, "pw:tocha_parede:") || comeca(k, "glb:prop_tocha_parede:")) << k;
    size_t barra = k.find('|');
    ASSERT_NE(barra, std::string::npos) << k;
    // The rotation follows the bar, so a key ending in "|90" gives 90. The ASSERT on barra matters
    // because npos + 1 wraps to 0 and would parse the start of the key.
    int giro = std::stoi(k.substr(barra + 1));
    EXPECT_TRUE(giro == 0 || giro == 90 || giro == 180 || giro == 270) << k;
  }
}

TEST_F(PecasTest, TheCabinIsARoofedBuildingWithOpenGroundNorthOfIt) {
  int id = casas.predio(*mapa, 32058, 32264);
  // The id becomes an index into the building rects further down, so a negative one must stop
  // here.
  ASSERT_GE(id, 0);
  EXPECT_TRUE(casas.coberto(*mapa, 32058, 32264));
  EXPECT_FALSE(casas.coberto(*mapa, 32062, 32272));
  // Other roofed houses stand within sight of it.
  std::set<int> outras;
  for (int y = 32264 - 20; y <= 32264 + 20; ++y)
    for (int x = 32058 - 20; x <= 32058 + 20; ++x)
      if (casas.coberto(*mapa, x, y) && casas.predio(*mapa, x, y) != id) outras.insert(casas.predio(*mapa, x, y));
  EXPECT_GE(outras.size(), 2u);
  // A stand tile 3 or 4 north of the middle of the cabin's rect.
  const RetPredio& r = AcessoTeste::predio_rect(casas).at(size_t(id));
  bool livre = false;
  for (int dy : {3, 4})
    for (int dx : {0, -1, 1, -2, 2}) livre |= mapa->is_walkable(r.pos.x + r.size.x / 2 + dx, r.pos.y - dy, 7);
  EXPECT_TRUE(livre) << r.pos.x << "," << r.pos.y << " " << r.size.x << "x" << r.size.y;
}
