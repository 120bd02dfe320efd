/*
 * Drives an ambience node in a real scene tree against a hand-built tile map, and checks how it
 * classifies places, picks torch, sea and forge emitters, fades beds and times creature sounds.
 * The fixture hands the node lambdas that read its own fields, so a test changes the hero, the map
 * or the creature and then pumps frames until the node looks again. Time here is simulated at 30
 * frames a second, so waits such as 1.1 s are frame counts, not real delays. With the recorded set
 * the node plays beds and creature voices; without it there are no beds, and growls take the place
 * of voices underground.
 */
#include "src/audio/ambiente_sonoro.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"
#include "tests/game/audio/dados_som.h"

namespace {

const eng::Vec3i TEMPLO{32097, 32219, 7};
const eng::Vec3i LONGE{32300, 32400, 7};  // open country, far from the village
constexpr double DT = 1.0 / 30.0;

// A few tiles of ground and scenery; every other tile is empty.
class MapaFalso {
 public:
  struct Tile {
    std::string chao, cena;
  };
  // Ground and scenery share one entry per tile, so setting one layer leaves the other as an empty
  // string. Lookups use find, so asking about a tile does not create it.
  std::map<std::tuple<int, int, int>, Tile> tiles;

  void chao(int x, int y, int z, const std::string& m) { tiles[{x, y, z}].chao = m; }
  void cena(int x, int y, int z, const std::string& m) { tiles[{x, y, z}].cena = m; }
  std::string ground(int x, int y, int z) const {
    auto it = tiles.find({x, y, z});
    return it == tiles.end() ? "" : it->second.chao;
  }
  std::string scenery(int x, int y, int z) const {
    auto it = tiles.find({x, y, z});
    return it == tiles.end() ? "" : it->second.cena;
  }
  // True when at least one of the four side neighbours has known ground other than water.
  // Diagonals do not count, and neither do unset tiles, so water surrounded by nothing is not a
  // shore. The tile itself is not checked.
  bool costa(int x, int y, int z) const {
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const std::string g = ground(x + dx, y + dy, z);
      if (!g.empty() && g != "water") return true;
    }
    return false;
  }
  // The closures keep a pointer to this map, so tiles added after setup show up in later queries.
  MapaSom som() const {
    MapaSom m;
    m.spawn_temple = [] { return TEMPLO; };
    m.ground_material = [this](int x, int y, int z) { return ground(x, y, z); };
    m.scenery_material = [this](int x, int y, int z) { return scenery(x, y, z); };
    m.costa = [this](int x, int y, int z) { return costa(x, y, z); };
    // The temple tile is the world origin, one tile is one unit, and floors count downwards from 7
    // at 2.4 units each: tile (32100, 32219, 6) becomes (3, 2.4, 0). Tests below read emitter
    // positions as tile offsets because of this.
    m.grid_to_world = [](int x, int y, int z) {
      return eng::Vec3(float(x - 32097), float(7 - z) * 2.4f, float(y - 32219));
    };
    return m;
  }
};

class AmbienteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both flags are static and outlive a test, so each test starts from the synthesised, audible
    // state.
    Sfx::eleven = false;
    Sfx::mudo = false;
  }
  void TearDown() override { Sfx::eleven = false; }

  // Without `com_bichos` the creature values stay empty, as before the creatures exist.
  AmbienteSonoro& criar(bool com_bichos = true) {
    sfx = tree.root()->make_child<Sfx>();
    auto* ouvido = tree.root()->make_child<eng::Node3D>("Ouvido");
    sfx->ouvido = ouvido;
    amb = tree.root()->make_child<AmbienteSonoro>();
    BichosSom b;
    // Answers index 0 when the one fake creature is on the asked floor and within max tiles,
    // counted as the larger of the x and y distances, and -1 otherwise. Each requested range is
    // recorded, which lets a test tell a voice lookup (9) from a growl lookup (10).
    b.find_nearest_mob = [this](eng::Vec3i g, int max) {
      pedidos.push_back(max);
      return (bicho_existe && g.z == bicho_grid.z &&
              std::max(std::abs(g.x - bicho_grid.x), std::abs(g.y - bicho_grid.y)) <= max)
                 ? 0
                 : -1;
    };
    b.bicho = [this](int) { return BichosSom::Bicho{bicho_visivel, eng::Vec3(2, 0, 0), 304}; };
    amb->setup(mapa.som(), *sfx, com_bichos ? b : BichosSom{}, [this] { return heroi; });
    return *amb;
  }
  // The leading :: is needed because this member hides the shared function of the same name.
  void rodar(double s) { ::rodar(tree, s, DT); }
  std::vector<AcessoTeste::Emissor*> soando(const std::string& tipo) {
    std::vector<AcessoTeste::Emissor*> v;
    // Results keep the emitter order, so element 0 is the first playing emitter of that type. They
    // point into the node's own container.
    for (auto& e : AcessoTeste::emissores(*amb))
      if (e.tipo->tipo == tipo && e.tocador->is_playing()) v.push_back(&e);
    return v;
  }
  // Tiles around `c` (offsets -4..4) filled with a ground or scenery, n of them.
  void encher(const eng::Vec3i& c, int n, const std::string& chao, const std::string& cena = "") {
    // Fills rows of nine from the top left corner: i = 13 lands on (c.x, c.y - 3). n must stay at
    // or below 81 to remain inside the square, and an empty material leaves that layer as it was.
    for (int i = 0; i < n; ++i) {
      const int x = c.x - 4 + i % 9, y = c.y - 4 + i / 9;
      if (!chao.empty()) mapa.chao(x, y, c.z, chao);
      if (!cena.empty()) mapa.cena(x, y, c.z, cena);
    }
  }

  // Declared before the scene so that the data root and audio layout are set before any node
  // exists, and the folder is removed after the scene is gone.
  ArvoreDados dados{"ambiente"};
  eng::SceneTree tree;
  MapaFalso mapa;
  Sfx* sfx = nullptr;
  AmbienteSonoro* amb = nullptr;
  eng::Vec3i heroi = TEMPLO;
  bool bicho_existe = false;
  bool bicho_visivel = true;
  eng::Vec3i bicho_grid = TEMPLO;
  std::vector<int> pedidos;
};

TEST_F(AmbienteTest, PlacesByRule) {
  AmbienteSonoro& a = criar();
  // The map is empty here, so coordinates alone decide. Some rows sit on either side of a rule: on
  // floor 9 at y 32245, x 32020 is mine and x 32051 is cave, while x 32020 one floor up, on 8, is
  // cave again.
  const struct {
    eng::Vec3i g;
    const char* lugar;
  } casos[] = {
      {{32098, 32218, 7}, "templo"},   {{32112, 32220, 7}, "taverna"},  {{32083, 32210, 7}, "forja"},
      {{32097, 32195, 7}, "torre"},    {{32112, 32218, 6}, "vila"},     {{32135, 32111, 8}, "caverna"},
      {{32100, 32200, 8}, "esgoto"},   {{32100, 32200, 9}, "caverna"},  {{32020, 32245, 9}, "mina"},
      {{32050, 32275, 10}, "mina"},    {{32051, 32245, 9}, "caverna"},  {{32020, 32245, 8}, "caverna"},
      {{32097, 32219, 5}, "montanha"}, {{32300, 32400, 3}, "montanha"}, {{32130, 32219, 7}, "vila"},
      {{32300, 32400, 6}, "campo"},    {{32300, 32400, 7}, "campo"},
  };
  for (const auto& c : casos) EXPECT_EQ(a.lugar_de(c.g), c.lugar) << c.g.x << "," << c.g.y << "," << c.g.z;
}

TEST_F(AmbienteTest, OpenCountryPlacesCountTheNineByNine) {
  AmbienteSonoro& a = criar();
  // Pins the thresholds and their order. Six water tiles with four of sand make a beach, with
  // three a river; thirty water tiles are a beach without sand. Five water tiles are too few, so
  // the trees decide, and eight trees make a forest where seven do not. In the last row water wins
  // over thirty trees.
  const struct {
    int agua, areia, arvores;
    const char* lugar;
  } casos[] = {
      {6, 4, 0, "praia"}, {6, 3, 0, "rio"},       {30, 0, 0, "praia"}, {5, 9, 20, "floresta"},
      {0, 0, 8, "floresta"}, {0, 0, 7, "campo"}, {29, 3, 30, "rio"},
  };
  int k = 0;
  for (const auto& c : casos) {
    // Each case gets its own patch 20 tiles along, so the squares, which reach four tiles each
    // way, cannot overlap.
    const eng::Vec3i g{LONGE.x + 20 * k++, LONGE.y, 7};
    encher(g, c.agua, "water");
    // Sand and trees fill the tiles after the water, trees over sand first.
    for (int i = 0; i < c.areia; ++i) mapa.chao(g.x - 4 + (c.agua + i) % 9, g.y - 4 + (c.agua + i) / 9, 7, "sand");
    for (int i = 0; i < c.arvores; ++i) mapa.cena(g.x - 4 + (c.agua + i) % 9, g.y - 4 + (c.agua + i) / 9, 7, "tree");
    EXPECT_EQ(a.lugar_de(g), c.lugar) << c.agua << " " << c.areia << " " << c.arvores;
  }
  // Tiles beyond the 9 x 9 square do not count.
  const eng::Vec3i g{LONGE.x, LONGE.y + 40, 7};
  // Eight trees would be enough for a forest, but column +5 is one past the edge of the square.
  for (int i = 0; i < 8; ++i) mapa.cena(g.x + 5, g.y - 4 + i, 7, "tree");
  EXPECT_EQ(a.lugar_de(g), "campo");
}

TEST_F(AmbienteTest, TorchesNearestSpacedFirstAndAtMostFour) {
  for (int dx : {1, 2, 4, 6, 8, 10}) mapa.cena(TEMPLO.x + dx, TEMPLO.y, 7, "torch");
  mapa.cena(TEMPLO.x - 3, TEMPLO.y, 7, "tocha_parede");
  mapa.cena(TEMPLO.x, TEMPLO.y + 17, 7, "braseiro");  // outside the scan square
  AmbienteSonoro& a = criar();
  // The nine emitters are made up front in a fixed order: four torches, three seas and two forges.
  ASSERT_EQ(AcessoTeste::emissores(a).size(), 9u);
  EXPECT_EQ(AcessoTeste::emissores(a)[0].tocador->name(), "tocha_0");
  EXPECT_EQ(AcessoTeste::emissores(a)[4].tocador->name(), "mar_0");
  EXPECT_EQ(AcessoTeste::emissores(a)[8].tocador->name(), "forja_1");
  EXPECT_EQ(AcessoTeste::emissores(a)[8].tocador->parent(), &a);
  EXPECT_EQ(AcessoTeste::emissores(a)[0].tocador->bus(), "Ambiente");
  EXPECT_FLOAT_EQ(AcessoTeste::emissores(a)[0].tocador->volume_db(), -12.0f);
  EXPECT_EQ(AcessoTeste::emissores(a)[0].tocador->stream(), sfx->loops.at("tocha"));
  rodar(1.5);
  // Nearest first: +1, then -3 (+2 is one step from +1), +4, +6; +8 and +10 stay silent.
  EXPECT_EQ(a.ativos["tocha"], 4);
  auto s = soando("tocha");
  ASSERT_EQ(s.size(), 4u);
  std::vector<float> xs;
  for (auto* e : s) xs.push_back(e->tocador->global_position().x);
  EXPECT_EQ(xs, (std::vector<float>{1, -3, 4, 6}));
  EXPECT_FLOAT_EQ(s[0]->tocador->global_position().y, 1.2f);
  auto* t = s[0]->tocador;
  EXPECT_GE(t->playback_position(), 0.0);
  // The bound leaves room for a start point up to 2 s into the loop, plus the 1.5 s pumped.
  EXPECT_LE(t->playback_position(), 2.0 + 1.5);
  EXPECT_EQ(t->unit_size(), 1.2f);
  EXPECT_EQ(t->max_distance(), 8.0f);
  // Walking away stops them at the next scan.
  heroi = LONGE;
  rodar(1.0);
  EXPECT_TRUE(soando("tocha").empty());
  EXPECT_EQ(a.ativos["tocha"], 0);
}

TEST_F(AmbienteTest, SeaOnEvenOffsetsOfShoreOnTheSurface) {
  // A shore line: water at y, sand just south of it.
  for (int dx = -16; dx <= 16; ++dx) {
    mapa.chao(LONGE.x + dx, LONGE.y + 2, 7, "water");
    mapa.chao(LONGE.x + dx, LONGE.y + 3, 7, "sand");
    // The same shore is repeated on floor 8, so the silence at the end comes from the floor and
    // not from missing tiles.
    mapa.chao(LONGE.x + dx, LONGE.y + 2, 8, "water");
    mapa.chao(LONGE.x + dx, LONGE.y + 3, 8, "sand");
    // A shore three rows north: an odd offset, never a candidate.
    mapa.chao(LONGE.x + dx, LONGE.y - 3, 7, "water");
    mapa.chao(LONGE.x + dx, LONGE.y - 4, 7, "sand");
  }
  // Open water without a shore and a shore tile at an odd offset.
  mapa.chao(LONGE.x, LONGE.y - 6, 7, "water");
  heroi = LONGE;
  AmbienteSonoro& a = criar();
  rodar(1.5);
  EXPECT_EQ(a.ativos["mar"], 3);
  std::vector<float> xs;
  for (auto* e : soando("mar")) {
    // Taking away the hero's own world x turns the position back into a tile offset.
    xs.push_back(e->tocador->global_position().x - float(LONGE.x - 32097));
    EXPECT_FLOAT_EQ(e->tocador->global_position().z, float(LONGE.y + 2 - 32219));
  }
  // Even offsets only, six apart: 0, then -6 / +6 in either order.
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_EQ(xs[0], 0.0f);
  EXPECT_EQ(std::abs(xs[1]), 6.0f);
  EXPECT_EQ(xs[2], -xs[1]);
  heroi = {LONGE.x, LONGE.y, 8};
  rodar(1.0);
  EXPECT_EQ(a.ativos["mar"], 0);
}

TEST_F(AmbienteTest, SpacingMergesNeighbours) {
  mapa.cena(LONGE.x + 3, LONGE.y, 7, "workbench");
  mapa.cena(LONGE.x + 4, LONGE.y, 7, "workbench");
  mapa.cena(LONGE.x + 5, LONGE.y, 7, "workbench");
  for (int dx : {2, 6}) {  // two sea candidates four tiles apart
    mapa.chao(LONGE.x + dx, LONGE.y - 2, 7, "water");
    mapa.chao(LONGE.x + dx, LONGE.y - 3, 7, "grass");
  }
  heroi = LONGE;
  AmbienteSonoro& a = criar();
  // Three frames are enough, since the first scan does not wait for a full interval.
  rodar(0.1);
  EXPECT_EQ(a.ativos["forja"], 2);  // +3 and +5; +4 sits one step from +3
  // Four tiles is less than the sea spacing of six, so the second candidate is dropped.
  EXPECT_EQ(a.ativos["mar"], 1);
  auto f = soando("forja");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_FLOAT_EQ(f[1]->tocador->global_position().x - f[0]->tocador->global_position().x, 2.0f);
}

TEST_F(AmbienteTest, BedsFollowThePlaceWithTheRecordedSet) {
  for (const char* l : {"templo", "vila"}) dados.ogg(std::string("assets/sons/eleven/amb_") + l + ".ogg", 2.0);
  AmbienteSonoro& a = criar();
  rodar(1.0);
  // Without the recorded set the place is not even tracked, so the name stays empty.
  EXPECT_EQ(a.lugar, "");
  EXPECT_FALSE(AcessoTeste::cama_a(a));
  ASSERT_EQ(sfx->carregar_eleven(), 2);
  rodar(DT);
  EXPECT_EQ(a.lugar, "templo");
  ASSERT_TRUE(AcessoTeste::cama_ativa(a));
  eng::AudioStreamPlayer* templo = AcessoTeste::cama_ativa(a);
  EXPECT_EQ(templo->bus(), "Ambiente");
  EXPECT_TRUE(std::static_pointer_cast<eng::AudioStreamOggVorbis>(templo->stream())->loop);
  rodar(1.0);
  // The bed fades in from -60 dB at 20 dB per second; after one second and one frame it is near
  // -39.3 dB.
  EXPECT_NEAR(templo->volume_db(), -60.0f + 20.0f * float(1.0 + DT), 0.5f);
  rodar(2.0);
  EXPECT_FLOAT_EQ(templo->volume_db(), AmbienteSonoro::AMB_DB);
  // A place without a bed keeps the old one.
  heroi = LONGE;
  rodar(1.1);
  EXPECT_EQ(a.lugar, "templo");
  EXPECT_EQ(AcessoTeste::cama_ativa(a), templo);
  heroi = {32130, 32219, 7};
  rodar(1.1);
  EXPECT_EQ(a.lugar, "vila");
  // The first bed and the move to the village count; the stay in open country does not.
  EXPECT_EQ(a.trocas_lugar, 2);
  EXPECT_NE(AcessoTeste::cama_ativa(a), templo);
  // The old bed is still fading out at this point, and stops once the fade is over.
  EXPECT_TRUE(templo->is_playing());
  rodar(3.0);
  EXPECT_FALSE(templo->is_playing());
  EXPECT_FLOAT_EQ(AcessoTeste::cama_ativa(a)->volume_db(), AmbienteSonoro::AMB_DB);
}

TEST_F(AmbienteTest, IdleCreaturesSpeakWithTheRecordedSet) {
  dados.ogg("assets/sons/eleven/bicho_304_parado_1.ogg");
  AmbienteSonoro& a = criar();
  sfx->carregar_eleven();
  bicho_existe = true;
  rodar(3.9);
  EXPECT_EQ(a.vozes_bicho, 0);
  rodar(0.2);
  EXPECT_EQ(a.vozes_bicho, 1);
  EXPECT_EQ(pedidos.back(), 9);
  EXPECT_GE(AcessoTeste::voz_t(a), 3.9);
  EXPECT_EQ(sfx->tocados["bicho_304_parado"], 1);
  // A hidden figure says nothing, and no growls play with the recorded set.
  bicho_visivel = false;
  // Hero and creature move down together, so the lookup still finds it and its hidden figure is
  // what keeps it quiet.
  heroi.z = 8;
  bicho_grid.z = 8;
  rodar(10.0);
  EXPECT_EQ(a.vozes_bicho, 1);
  EXPECT_EQ(a.rosnados, 0);
}

TEST_F(AmbienteTest, CreaturesGrowlUndergroundWithoutTheRecordedSet) {
  AmbienteSonoro& a = criar();
  bicho_existe = true;
  bicho_visivel = false;
  rodar(5.0);
  // Had the timer run on the surface, it would be spent by now and the growl would come at once
  // below, instead of after about 3 s. The creature is hidden throughout, which does not stop a
  // growl.
  EXPECT_EQ(a.rosnados, 0);  // surface: the timer does not run
  heroi.z = 8;
  bicho_grid.z = 8;
  rodar(2.9);
  EXPECT_EQ(a.rosnados, 0);
  rodar(0.2);
  EXPECT_EQ(a.rosnados, 1);
  EXPECT_EQ(pedidos.back(), 10);
  EXPECT_EQ(sfx->tocados["rosnado"], 1);
  bicho_existe = false;
  rodar(8.0);
  EXPECT_EQ(a.rosnados, 1);
  EXPECT_EQ(a.vozes_bicho, 0);
}

// Before the creature system fills its values, the ambience hears no creature at all: no voice,
// no growl, on the surface and underground, with either sound set.
TEST_F(AmbienteTest, EmptyCreatureValuesMeanNoCreature) {
  dados.ogg("assets/sons/eleven/bicho_304_parado_1.ogg");
  AmbienteSonoro& a = criar(false);
  // The synthesised pass has to come first, because loading the recorded set switches the static
  // flag on for the rest of the test.
  for (bool gravado : {false, true}) {
    if (gravado) sfx->carregar_eleven();
    heroi.z = 7;
    rodar(12.0);
    heroi.z = 8;
    rodar(12.0);
    EXPECT_EQ(a.vozes_bicho, 0);
    EXPECT_EQ(a.rosnados, 0);
  }
}

}  // namespace
