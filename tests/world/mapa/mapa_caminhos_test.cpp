// Both searches, their tie-breaks and limits, doors, fields, stairs, and route smoothing.
#include "src/world/heap_aberto.h"
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

using Rota = MapaVesk::Rota;
constexpr eng::Vec2i O{32000, 32000};  // an area outside every indexed chunk
constexpr int Z = 7;

eng::Vec2i p(int x, int y) { return {O.x + x, O.y + y}; }

Rota rota(std::initializer_list<eng::Vec2i> rel) {
  Rota out;
  for (eng::Vec2i r : rel) out.push_back(O + r);
  return out;
}

// Every step one tile from the one before, ending at the target.
void passos_unitarios(eng::Vec2i from, const Rota& r, eng::Vec2i to) {
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), to);
  eng::Vec2i antes = from;
  for (eng::Vec2i q : r) {
    EXPECT_EQ(std::max(std::abs(q.x - antes.x), std::abs(q.y - antes.y)), 1);
    antes = q;
  }
}

bool passa_por(const Rota& r, eng::Vec2i tile) {
  return std::find(r.begin(), r.end(), tile) != r.end();
}

class MapaCaminhos : public MapaTeste {
 protected:
  void SetUp() override {
    MapaTeste::SetUp();
    mapa.load_world();
    mapa.campos_def = campos_padrao();
  }
  void desenhar(const std::vector<std::string>& linhas) { pintar(mapa, O, Z, linhas); }
};

TEST_F(MapaCaminhos, RefusalsAndTheDistanceCap) {
  desenhar({std::string(50, '.'), "#"});
  EXPECT_TRUE(mapa.find_path(p(0, 0), p(0, 0), Z).empty());
  EXPECT_TRUE(mapa.find_path_longo(p(0, 0), p(0, 0), Z).empty());
  EXPECT_TRUE(mapa.find_path(p(0, 0), p(0, 1), Z).empty());       // a wall
  EXPECT_TRUE(mapa.find_path_longo(p(0, 0), p(1, 1), Z).empty());  // no tile
  EXPECT_EQ(mapa.find_path(p(0, 0), p(48, 0), Z).size(), 48u);
  EXPECT_TRUE(mapa.find_path(p(0, 0), p(49, 0), Z, 1000).empty());  // Manhattan 49
  Rota longa = mapa.find_path_longo(p(0, 0), p(49, 0), Z);
  EXPECT_EQ(longa.size(), 49u);
  passos_unitarios(p(0, 0), longa, p(49, 0));
  EXPECT_TRUE(mapa.find_path_longo(p(0, 0), p(49, 0), Z, 10).empty());  // work cap
  EXPECT_TRUE(mapa.find_path(p(0, 0), p(48, 0), Z, 5).empty());         // 20 iterations
}

TEST_F(MapaCaminhos, TieBreaksFollowListOrderAndNeighbourOrder) {
  desenhar({"...", "...", "..."});
  // two routes of cost 24: the earlier open entry (east) wins
  EXPECT_EQ(mapa.find_path(p(0, 0), p(2, 1), Z), rota({{1, 0}, {2, 1}}));
  EXPECT_EQ(mapa.find_path_longo(p(0, 0), p(2, 1), Z), rota({{1, 0}, {2, 1}}));
  // around a wall both ways cost the same: south comes before north
  mapa.add_tile_item_admin(p(1, 1).x, p(1, 1).y, Z, 203);
  EXPECT_EQ(mapa.find_path(p(0, 1), p(2, 1), Z), rota({{0, 2}, {1, 2}, {2, 2}, {2, 1}}));
  Rota longa = mapa.find_path_longo(p(0, 1), p(2, 1), Z);
  EXPECT_EQ(longa.size(), 4u);  // no corner is cut past the wall
  passos_unitarios(p(0, 1), longa, p(2, 1));
}

TEST_F(MapaCaminhos, HarmfulFieldsCostEightyUnlessTheyAreTheTarget) {
  desenhar({"...", ".F.", "...", "#####", ".F...", "#####"});
  Rota desvio = mapa.find_path(p(0, 1), p(2, 1), Z);
  EXPECT_EQ(desvio.size(), 2u);
  EXPECT_FALSE(passa_por(desvio, p(1, 1)));
  EXPECT_FALSE(passa_por(mapa.find_path_longo(p(0, 1), p(2, 1), Z), p(1, 1)));
  // a single corridor has to cross
  EXPECT_TRUE(passa_por(mapa.find_path(p(0, 4), p(4, 4), Z), p(1, 4)));
  // a field on the target costs nothing
  EXPECT_EQ(mapa.find_path(p(0, 0), p(1, 1), Z), rota({{1, 1}}));
  auto campos = mapa.campos_def;
  mapa.campos_def.clear();
  EXPECT_EQ(mapa.find_path(p(0, 1), p(2, 1), Z), rota({{1, 1}, {2, 1}}));
  mapa.campos_def = campos;
  mapa.clear_tile_items_admin(p(1, 1).x, p(1, 1).y, Z);  // fields are read live
  EXPECT_EQ(mapa.find_path(p(0, 1), p(2, 1), Z), rota({{1, 1}, {2, 1}}));
}

TEST_F(MapaCaminhos, StairsEndARouteButAreNeverCrossed) {
  desenhar({"..S..", "#####", "..G..", "#####", ".E..."});
  EXPECT_TRUE(mapa.find_path(p(0, 0), p(4, 0), Z).empty());
  EXPECT_TRUE(mapa.find_path_longo(p(0, 0), p(4, 0), Z).empty());
  EXPECT_EQ(mapa.find_path(p(0, 0), p(2, 0), Z), rota({{1, 0}, {2, 0}}));
  EXPECT_EQ(mapa.find_path(p(0, 2), p(4, 2), Z).size(), 4u);  // use-only stairs are ground
  EXPECT_EQ(mapa.find_path(p(0, 4), p(4, 4), Z).size(), 4u);  // a field that does not harm
}

TEST_F(MapaCaminhos, DoorsLocksAndCorners) {
  desenhar({"..D..", "#####", "..L..", "#####", "D.", ".."});
  EXPECT_TRUE(mapa.find_path(p(0, 0), p(4, 0), Z).empty());
  EXPECT_EQ(mapa.find_path(p(0, 0), p(4, 0), Z, 160, true).size(), 4u);
  EXPECT_EQ(mapa.find_path_longo(p(0, 0), p(4, 0), Z).size(), 4u);
  EXPECT_TRUE(mapa.find_path_longo(p(0, 0), p(4, 0), Z, 40000, false).empty());
  EXPECT_TRUE(mapa.find_path(p(0, 2), p(4, 2), Z, 160, true).empty());
  EXPECT_TRUE(mapa.find_path_longo(p(0, 2), p(4, 2), Z).empty());
  // a closed door is an openable target, but never a corner to cut past
  EXPECT_EQ(mapa.find_path(p(1, 4), p(0, 4), Z, 160, true), rota({{0, 4}}));
  EXPECT_EQ(mapa.find_path(p(0, 5), p(1, 4), Z, 160, true), rota({{1, 5}, {1, 4}}));
}

TEST_F(MapaCaminhos, LongRouteThroughADoorAndAroundAField) {
  std::vector<std::string> linhas(11, std::string(60, '.'));
  for (int y = 0; y < 11; ++y) linhas[y][30] = y == 5 ? 'D' : '#';
  for (int y = 3; y <= 7; ++y) linhas[y][45] = 'F';
  desenhar(linhas);
  Rota r = mapa.find_path_longo(p(0, 5), p(59, 5), Z);
  passos_unitarios(p(0, 5), r, p(59, 5));
  EXPECT_TRUE(passa_por(r, p(30, 5)));
  for (int y = 3; y <= 7; ++y) EXPECT_FALSE(passa_por(r, p(45, y)));
  EXPECT_LT(r.size(), 66u);
  EXPECT_TRUE(mapa.find_path(p(0, 5), p(59, 5), Z, 160, true).empty());  // too far for it
  EXPECT_TRUE(mapa.find_path_longo(p(0, 5), p(59, 5), Z, 40000, false).empty());

  // smoothing keeps the door and the detour, and straightens the open stretches
  Rota lisa = mapa.suavizar_rota(p(0, 5), r, Z);
  passos_unitarios(p(0, 5), lisa, p(59, 5));
  EXPECT_TRUE(passa_por(lisa, p(30, 5)));
  for (int y = 3; y <= 7; ++y) EXPECT_FALSE(passa_por(lisa, p(45, y)));
}

std::vector<int64_t> esvaziar(HeapAberto& heap) {
  std::vector<int64_t> ordem;
  while (!heap.empty()) ordem.push_back(heap.pop());
  return ordem;
}

TEST(MapaHeapAberto, EqualKeysKeepTheirPlaces) {
  HeapAberto heap;
  using Pares = std::initializer_list<std::pair<int, int>>;
  for (auto [f, pos] : Pares{{5, 1}, {5, 2}, {5, 3}, {3, 4}, {5, 5}}) heap.push(f, pos);
  // an equal parent stays above; a sinking pair stops at children that are only equal
  EXPECT_EQ(esvaziar(heap), (std::vector<int64_t>{4, 5, 2, 3, 1}));
  for (auto [f, pos] : Pares{{1, 1}, {4, 2}, {4, 3}, {9, 4}}) heap.push(f, pos);
  // between two equal smaller children the left one rises
  EXPECT_EQ(esvaziar(heap), (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST(MapaRasterizar, HalvesRoundAwayFromZero) {
  using V = eng::Vec2i;
  EXPECT_EQ(AcessoTeste::rasterizar({0, 0}, {4, 2}), (Rota{V{1, 1}, V{2, 1}, V{3, 2}, V{4, 2}}));
  EXPECT_EQ(AcessoTeste::rasterizar({0, 0}, {-4, -2}),
            (Rota{V{-1, -1}, V{-2, -1}, V{-3, -2}, V{-4, -2}}));
  EXPECT_EQ(AcessoTeste::rasterizar({5, 5}, {5, 8}), (Rota{V{5, 6}, V{5, 7}, V{5, 8}}));
  EXPECT_TRUE(AcessoTeste::rasterizar({3, 3}, {3, 3}).empty());
}

TEST_F(MapaCaminhos, FreeLines) {
  desenhar({".....", ".D...", "..F..", "...S.", "....#"});
  EXPECT_TRUE(mapa.linha_livre(p(0, 0), p(4, 0), Z));
  EXPECT_FALSE(mapa.linha_livre(p(0, 1), p(4, 1), Z));  // closed door
  EXPECT_FALSE(mapa.linha_livre(p(0, 2), p(2, 2), Z));  // field at the end
  EXPECT_FALSE(mapa.linha_livre(p(0, 3), p(4, 3), Z));  // stair on the way
  EXPECT_TRUE(mapa.linha_livre(p(0, 3), p(3, 3), Z));   // stair as the end
  EXPECT_FALSE(mapa.linha_livre(p(3, 4), p(4, 3), Z));  // corner past the wall
  EXPECT_FALSE(mapa.linha_livre(p(0, 0), p(1, 1), Z));  // onto the door diagonally
}

TEST_F(MapaCaminhos, SmoothingStraightensOnlyFreeSegments) {
  desenhar({std::string(30, '.'), std::string(30, '.'), std::string(30, '.'), "...", ".F.", "..."});
  EXPECT_TRUE(mapa.suavizar_rota(p(0, 0), {}, Z).empty());
  EXPECT_EQ(mapa.suavizar_rota(p(0, 0), rota({{1, 1}}), Z), rota({{1, 1}}));
  Rota corredor;
  for (int x = 1; x < 30; ++x) corredor.push_back(p(x, 0));
  EXPECT_EQ(mapa.suavizar_rota(p(0, 0), corredor, Z), corredor);
  // a staircase-shaped route becomes the straight line
  Rota zigue = rota({{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 2}});
  EXPECT_EQ(mapa.suavizar_rota(p(0, 0), zigue, Z), AcessoTeste::rasterizar(p(0, 0), p(6, 2)));
  // the detour around a field survives
  Rota desvio = rota({{1, 3}, {2, 4}});
  EXPECT_EQ(mapa.suavizar_rota(p(0, 4), desvio, Z), desvio);
  // alcance bounds each straightened segment
  Rota curva = rota({{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}});
  Rota curta = mapa.suavizar_rota(p(0, 0), curva, Z, 2);
  passos_unitarios(p(0, 0), curta, p(8, 2));
  EXPECT_EQ(curta[1], p(2, 2));  // the first segment ends two points on
}

}  // namespace
}  // namespace mapa_teste
