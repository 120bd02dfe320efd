// Place variants: the key a piece gets from its definition and its neighbours on a fixture map.
#include "tests/scenery/dispatch/despacho_fixture.h"

namespace despacho_teste {
namespace {

// Checks the exact key string that variante returns for a piece, given its definition, its
// material and the tiles around it. SetUp fills the ground and scenery tables that turn item ids
// into materials, chao lays tiles on level 7, and a test then asks for the key at a position.
// Several tests lay more tiles between two checks, so the order of their lines matters: a later
// key depends on the tiles laid before it.
enum Item : int64_t {
  MURO = 300,
  TOCHA = 301,
  TOCHA_ACESA = 302,
  ESTANDARTE = 303,
  CONTRAFORTE = 304,
  TRILHO = 305,
  PALICADA = 306,
  TAPECARIA = 307
};
enum Chao : int64_t { GRAMA = 100, MADEIRA = 101 };

class VariantesTeste : public DespachoTeste {
 protected:
  void SetUp() override {
    AcessoTeste::ground_defs(mapa) = {{GRAMA, eng::Dict{{"material", "grass"}}},
                         {MADEIRA, eng::Dict{{"material", "wood"}}}};
    AcessoTeste::scenery_defs(mapa) = {
        {MURO, eng::Dict{{"material", "wall_stone"}}},
        {TOCHA, eng::Dict{{"material", "tocha_parede"}}},
        {TOCHA_ACESA, eng::Dict{{"material", "tocha_parede"}, {"acesa", true}}},
        {ESTANDARTE, eng::Dict{{"material", "estandarte"}}},
        {TAPECARIA, eng::Dict{{"material", "tapecaria"}}},
        {CONTRAFORTE, eng::Dict{{"material", "contraforte"}}},
        {TRILHO, eng::Dict{{"material", "trilho"}}},
        {PALICADA, eng::Dict{{"material", "palicada"}}},
    };
  }

  // The piece asked about need not lie on the map, since its definition and material are passed in
  // and the map supplies the surroundings.
  std::string variante(const eng::Dict& def, const std::string& smat, int x, int y, int z = 7) {
    return AcessoTeste::variante_peca(pecas, 0, def, smat, x, y, z);
  }
  // Called without items it leaves bare ground, which the rail test uses to take a rail away
  // again.
  void chao(int x, int y, std::vector<int64_t> itens = {}, int64_t c = GRAMA) {
    cena_teste::por(mapa, x, y, 7, c, itens);
  }
};

TEST_F(VariantesTeste, DefinitionNumbersWithDefaultsAndClamps) {
  struct Caso {
    eng::Dict def;
    const char* smat;
    const char* chave;
  };
  // A pair puts its first number after the colon and its second into the yaw: {1, 1} gives
  // "cama:1|90", while {0, 0} gives the same key as no pair. A "tom" out of range is clamped, not
  // wrapped: 9 becomes 6 for estatua, 7 becomes 2 and -3 becomes 0 for cristal. Without "tom",
  // tapete falls back to 5.
  const std::vector<Caso> casos = {
      {eng::Dict{}, "cama", "cama:0"},
      {eng::Dict{{"cama", eng::Array{1, 1}}}, "cama", "cama:1|90"},
      {eng::Dict{{"cama", eng::Array{0, 0}}}, "cama", "cama:0"},
      {eng::Dict{{"quad", 2}}, "mo", "mo:2"},
      {eng::Dict{}, "roda_agua", "roda_agua:0"},
      {eng::Dict{}, "tapete", "tapete#5"},
      {eng::Dict{{"tom", 2}}, "tapete", "tapete#2"},
      {eng::Dict{{"tom", 9}}, "estatua", "estatua#6"},
      {eng::Dict{}, "estatua", "estatua#0"},
      {eng::Dict{{"tom", -3}}, "cristal", "cristal#0"},
      {eng::Dict{{"tom", 7}}, "cristal", "cristal#2"},
      {eng::Dict{}, "barrel", "barrel"},
  };
  for (const Caso& c : casos) EXPECT_EQ(variante(c.def, c.smat, 0, 0), c.chave) << c.chave;
}

TEST_F(VariantesTeste, WallMountsHangOrStandFree) {
  // A lone tile: the torch stands, the others are not drawn.
  chao(0, 0);
  EXPECT_EQ(variante(AcessoTeste::scenery_defs(mapa)[TOCHA], "tocha_parede", 0, 0), "torch");
  for (const char* m : {"estandarte", "tapecaria", "contraforte"}) {
    EXPECT_EQ(variante({}, m, 0, 0), "") << m;
  }
  // A wall to the north of a free tile: the piece hangs on it facing south.
  chao(10, 9, {MURO});
  chao(10, 10);
  EXPECT_EQ(variante(AcessoTeste::scenery_defs(mapa)[TOCHA], "tocha_parede", 10, 10),
            "pw:tocha_parede:dentro|0");
  EXPECT_EQ(variante(AcessoTeste::scenery_defs(mapa)[TOCHA_ACESA], "tocha_parede", 10, 10),
            "pw:tocha_parede:dentro_luz|0");
  EXPECT_EQ(variante({}, "estandarte", 10, 10), "pw:estandarte:dentro|0");
  // Only the wall torch is lit.
  EXPECT_EQ(variante(eng::Dict{{"acesa", true}}, "tapecaria", 10, 10), "pw:tapecaria:dentro|0");
  // On the wall tile itself the torch hangs on its free face; a buttress still leans on the
  // neighbouring wall and never takes "fora".
  chao(10, 8, {MURO});
  // With walls to the north, east and west, the south face is the one left free, hence "fora" with
  // yaw 0.
  chao(11, 9, {MURO});
  chao(9, 9, {MURO});
  EXPECT_EQ(variante(AcessoTeste::scenery_defs(mapa)[TOCHA], "tocha_parede", 10, 9), "pw:tocha_parede:fora|0");
  EXPECT_EQ(variante({}, "contraforte", 10, 9), "pw:contraforte:dentro|0");
}

TEST_F(VariantesTeste, WallTorchKeysCarryAQuarterYaw) {
  chao(20, 20, {MURO});
  for (auto [x, y] : {std::pair{20, 19}, {21, 20}, {20, 21}, {19, 20}}) {
    chao(x, y);
    const std::string k = variante(AcessoTeste::scenery_defs(mapa)[TOCHA], "tocha_parede", x, y);
    // Must stop the test on a key like "torch": find would give npos, npos + 1 wraps to 0, and
    // stoi would throw on the letters.
    ASSERT_TRUE(k.starts_with("pw:tocha_parede:")) << k;
    const int giro = std::stoi(k.substr(k.find('|') + 1));
    EXPECT_TRUE(giro == 0 || giro == 90 || giro == 180 || giro == 270) << k;
  }
}

TEST_F(VariantesTeste, RailTurnsOnlyWhenItsNeighboursRunEastWest) {
  chao(5, 5, {TRILHO});
  chao(6, 5, {TRILHO});
  chao(5, 4, {TRILHO});
  // Rails to the east and north together do not turn the piece.
  EXPECT_EQ(variante({}, "trilho", 5, 5), "trilho");
  chao(5, 4);
  chao(4, 5, {TRILHO});
  EXPECT_EQ(variante({}, "trilho", 5, 5), "trilho|90");
  EXPECT_EQ(variante({}, "trilho", 50, 50), "trilho");
}

TEST_F(VariantesTeste, MasksFromWoodenGroundAndPalisades) {
  chao(0, 0);
  chao(0, 1, {}, MADEIRA);
  // The mask adds 1 for north, 4 for south and 8 for west. Wood at (0, 1) lies south of (0, 0) and
  // north of (0, 2).
  EXPECT_EQ(variante({}, "ponte_lateral", 0, 0), "ponte_lateral:4");
  EXPECT_EQ(variante({}, "ponte_lateral", 0, 2), "ponte_lateral:1");
  // Missing tiles count as neither.
  EXPECT_EQ(variante({}, "ponte_lateral", 40, 40), "ponte_lateral:0");
  chao(8, 7, {PALICADA});
  chao(8, 9, {PALICADA});
  chao(9, 8, {}, MADEIRA);
  // North 1 plus south 4 gives 5; the wooden ground to the east adds nothing to a palisade. The
  // western palisade then adds 8, giving 13.
  EXPECT_EQ(variante({}, "palicada", 8, 8), "palicada:5");
  chao(7, 8, {PALICADA});
  EXPECT_EQ(variante({}, "palicada", 8, 8), "palicada:13");
}

TEST_F(VariantesTeste, MaterialTestReadsTheTileItems) {
  chao(3, 3, {TRILHO, PALICADA});
  EXPECT_TRUE(AcessoTeste::tem_material(pecas, 3, 3, 7, "palicada"));
  EXPECT_FALSE(AcessoTeste::tem_material(pecas, 3, 3, 7, "wall_stone"));
  // Same column, but no tile was laid on level 6.
  EXPECT_FALSE(AcessoTeste::tem_material(pecas, 3, 3, 6, "palicada"));
}

}  // namespace
}  // namespace despacho_teste
