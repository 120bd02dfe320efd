// Which chunks get nodes on which floors, the keep-alive ring, the director and the roof test.
#include "tests/world/mapa/mapa_fixture.h"

namespace mapa_teste {
namespace {

// A grid of small chunks on several floors around the temple chunk (1003, 1006).
class MapaStreaming : public MapaTeste {
 protected:
  void SetUp() override {
    MapaTeste::SetUp();
    eng::Array chunks;
    for (int z : {3, 5, 6, 7, 9}) {
      for (int cx = 995; cx <= 1011; ++cx) {
        for (int cy = 1000; cy <= 1012; ++cy) {
          chunks.push_back(eng::Dict{{"cx", cx}, {"cy", cy}, {"z", z}, {"file", "chunks/leve.json"}});
        }
      }
    }
    eng::Dict temple{{"x", 32100}, {"y", 32210}, {"z", 7}};
    eng::Dict manifest{{"map_metadata", eng::Dict{{"towns", eng::Array{eng::Dict{{"temple", temple}}}}}},
                       {"chunks", chunks}};
    escrever("data/map/manifest.json", eng::json::write(manifest));
    escrever("data/map/chunks/leve.json", R"({"tiles":[]})");
    mapa.casas = &casas;
  }

  // The built chunks of one floor, as (cx, cy) ranges.
  std::vector<ChunkKey> nos_do_andar(int z) const {
    std::vector<ChunkKey> out;
    for (const auto& [k, no] : AcessoTeste::chunk_nodes(mapa)) {
      if (k.z == z) out.push_back(k);
    }
    return out;
  }
  bool visivel(int z) const {
    auto nos = nos_do_andar(z);
    bool todos = !nos.empty();
    for (const ChunkKey& k : nos) todos = todos && AcessoTeste::chunk_nodes(mapa).at(k)->is_visible();
    return todos;
  }

  CasasFalsas casas;
};

eng::Vec3i tile_do_chunk(int cx, int cy, int z) { return {cx * 32 + 5, cy * 32 + 5, z}; }

TEST_F(MapaStreaming, FloorsFiveSevenAndNine) {
  mapa.load_world();
  EXPECT_EQ(AcessoTeste::chunk_nodes(mapa).size(), 25u);
  EXPECT_EQ(nos_do_andar(7).size(), 25u);
  EXPECT_TRUE(visivel(7));
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1001, 1004, 7}) && AcessoTeste::chunk_nodes(mapa).count({1005, 1008, 7}));

  mapa.set_active_floor(5);
  mapa.update_streaming({32100, 32210, 5}, true);
  EXPECT_EQ(nos_do_andar(5).size(), 25u);
  EXPECT_EQ(nos_do_andar(6).size(), 25u);
  EXPECT_EQ(nos_do_andar(7).size(), 25u);
  EXPECT_TRUE(nos_do_andar(3).empty());  // floors above the active one never stream
  EXPECT_TRUE(visivel(5) && visivel(6) && visivel(7));

  std::vector<NoChunk*> do_sete;
  for (const ChunkKey& k : nos_do_andar(7)) do_sete.push_back(AcessoTeste::chunk_nodes(mapa).at(k));
  mapa.set_active_floor(9);
  EXPECT_FALSE(visivel(7));  // visibility follows the floor at once, before streaming
  mapa.update_streaming({32100, 32210, 9}, true);
  EXPECT_EQ(AcessoTeste::chunk_nodes(mapa).size(), 25u);
  EXPECT_EQ(nos_do_andar(9).size(), 25u);
  EXPECT_TRUE(visivel(9));
  for (NoChunk* no : do_sete) EXPECT_TRUE(static_cast<NoFalso*>(no)->liberado);
}

TEST_F(MapaStreaming, RingKeepsNodesAlongBorders) {
  mapa.load_world();
  size_t construidos = desenho.nos.size();
  mapa.update_streaming(tile_do_chunk(1004, 1006, 7));
  EXPECT_EQ(desenho.nos.size(), construidos + 5);  // the new column two chunks east
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1006, 1006, 7}));
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1001, 1006, 7}));  // three away: kept
  EXPECT_EQ(AcessoTeste::chunk_nodes(mapa).size(), 30u);

  mapa.update_streaming(tile_do_chunk(1005, 1006, 7));
  EXPECT_FALSE(AcessoTeste::chunk_nodes(mapa).count({1001, 1006, 7}));  // four away: freed
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1002, 1006, 7}));
  size_t antes = desenho.nos.size();
  for (int i = 0; i < 3; ++i) {
    mapa.update_streaming(tile_do_chunk(1004, 1006, 7));
    mapa.update_streaming(tile_do_chunk(1005, 1006, 7));
  }
  EXPECT_EQ(desenho.nos.size(), antes);
}

TEST_F(MapaStreaming, SameChunkOnlyRunsTheRoofTest) {
  mapa.load_world();
  int roof = casas.chamadas;
  AcessoTeste::chunk_nodes(mapa).erase({1002, 1006, 7});  // a gap the next real pass would fill
  mapa.update_streaming({32101, 32211, 7});
  EXPECT_EQ(casas.chamadas, roof + 1);
  EXPECT_FALSE(AcessoTeste::chunk_nodes(mapa).count({1002, 1006, 7}));
  mapa.set_active_floor(7);  // the current floor: the last key stays
  mapa.update_streaming({32101, 32211, 7});
  EXPECT_FALSE(AcessoTeste::chunk_nodes(mapa).count({1002, 1006, 7}));
  mapa.set_active_floor(0);
  EXPECT_EQ(mapa.active_floor, 1);
  mapa.set_active_floor(20);
  EXPECT_EQ(mapa.active_floor, 13);
  mapa.set_active_floor(7);
  mapa.update_streaming({32101, 32211, 7});
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1002, 1006, 7}));
}

TEST_F(MapaStreaming, DirectorFlagBlocksOnlyTheHerosStreaming) {
  mapa.load_world();
  eng::Vec3i longe = tile_do_chunk(1009, 1010, 7);
  mapa.mostrar_andar({32100, 32210, 7}, true);
  EXPECT_TRUE(mapa.foco_diretor);
  mapa.update_streaming(longe, true);
  EXPECT_FALSE(AcessoTeste::chunk_nodes(mapa).count({1009, 1010, 7}));
  mapa.seguir_foco(longe);
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1009, 1010, 7}));
  EXPECT_FALSE(AcessoTeste::chunk_nodes(mapa).count({1003, 1006, 7}));
  mapa.seguir_foco(tile_do_chunk(1009, 1010, 9));  // the followed actor went down
  EXPECT_EQ(mapa.active_floor, 9);
  EXPECT_EQ(nos_do_andar(9).size(), 25u);
  EXPECT_TRUE(nos_do_andar(7).empty());
  mapa.mostrar_andar({32100, 32210, 7}, false);
  EXPECT_FALSE(mapa.foco_diretor);
  EXPECT_EQ(mapa.active_floor, 7);
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1003, 1006, 7}));
  mapa.update_streaming(longe);
  EXPECT_TRUE(AcessoTeste::chunk_nodes(mapa).count({1009, 1010, 7}));
}

TEST_F(MapaStreaming, UnderARoof) {
  mapa.load_world();
  casas.telhado = {32101, 32211};
  mapa.update_streaming({32100, 32210, 7});
  EXPECT_TRUE(mapa.sob_teto);
  mapa.update_streaming({32099, 32210, 7});
  EXPECT_FALSE(mapa.sob_teto);
  // on an upper storey any tile on a floor above within two tiles is a roof
  mapa.set_tile_ground_admin(32102, 32212, 3, 100);
  mapa.set_active_floor(6);
  mapa.update_streaming({32100, 32210, 6}, true);
  EXPECT_TRUE(mapa.sob_teto);
  mapa.update_streaming({32099, 32209, 6});
  EXPECT_FALSE(mapa.sob_teto);
  mapa.set_active_floor(8);
  mapa.update_streaming({32102, 32212, 8}, true);
  EXPECT_FALSE(mapa.sob_teto);
  // without the house component floor 7 is never under a roof
  mapa.casas = nullptr;
  mapa.set_active_floor(7);
  mapa.update_streaming({32100, 32210, 7}, true);
  EXPECT_FALSE(mapa.sob_teto);
}

TEST_F(MapaStreaming, RoofTestHidesNodesAboveTheActiveFloor) {
  mapa.load_world();
  AcessoTeste::construir_no(mapa, {1003, 1006, 6});
  AcessoTeste::chunk_nodes(mapa).at({1003, 1006, 6})->set_visible(true);
  mapa.update_streaming({32100, 32210, 7});  // same chunk: the roof test alone
  EXPECT_FALSE(AcessoTeste::chunk_nodes(mapa).at({1003, 1006, 6})->is_visible());
}

}  // namespace
}  // namespace mapa_teste
