// Village cover, buildings, roofs with their hiding and see-through, wall keys, wall mounts
// and furniture on a small fixture village.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/mesh_instance3d.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "src/models/sombra_contato.h"
#include "src/scenery/casas_vila.h"
#include "src/scenery/desenho_vesk.h"
#include "src/scenery/montagem_mapa.h"
#include "src/scenery/pecas_cenario.h"
#include "vila_fixture.h"

namespace {

using namespace vila_teste;

// House A (stone, a door on its east side), house B (3 x 3 walls), C (2 x 2: too small for
// a roof), D (2 x 3), a 3 x 3 block of wall, a 1 x 5 wall (no roof either), a 2 x 3 house
// across the border with chunk 1004, lone tiles for the cover rules.
const Desenhos VILA = {
    {7,
     {"...........................",
      "..SSSSSS....WWW....WW....fS.",
      "..SffffS....WfW....WW.......",
      "..SffffD....WWW.............",
      "..SffffS...........WWW..SSS.",
      "..SSSSSS...........WWW..SSS.",
      "........................SSS.",
      ".............WWWWW............WWW",
      "..............................WWW",
      "~rfffS.lngS................"}},
    {6,
     {"",
      "..ffffff....fff....ff.......",
      "..ffffff....fff....ff.......",
      "..ffffff....fff.............",
      "..ffffff...........fff......",
      "..ffffff...........fff......",
      "",
      "             fffff            fff",
      "                              fff",
      "ffff   fff          SSS"}},
    {5, {"", "                        f"}},
    {8, {"", "", "", "", "", "..SSSSSS"}},
};

class CasasTeste : public ::testing::Test {
 protected:
  CasasTeste() : ilha(VILA), desenho(mapa) {
    raiz = tree.root()->make_child<eng::Node3D>("Mapa");
    chunk = raiz->make_child<eng::Node3D>("Chunk_7_1003_1006");
  }
  void SetUp() override {
    eng::files::set_res_root(ilha.raiz.string());
    mapa.load_world();
  }
  static eng::Vec2i g(int i, int j) { return {X0 + i, Y0 + j}; }
  eng::MeshInstance3D* telhado(const std::string& nome) {
    return dynamic_cast<eng::MeshInstance3D*>(chunk->find_child(nome, false));
  }

  Ilha ilha;
  MapaVesk mapa;
  DesenhoVesk desenho;
  CasasVila casas;
  eng::SceneTree tree;
  eng::Node3D* raiz = nullptr;
  eng::Node3D* chunk = nullptr;
};

TEST_F(CasasTeste, CoverNeedsFloorGroundAStoreyMaterialAboveAndAWallNearby) {
  struct Caso {
    int i, j;
    bool coberto;
    const char* porque;
  } casos[] = {
      {4, 3, true, "inside house A"},
      {2, 1, true, "a wall tile of the house"},
      {0, 9, false, "water ground"},
      {1, 9, false, "rock ground"},
      {2, 9, false, "nearest wall three tiles away"},
      {3, 9, true, "wall two tiles away"},
      {24, 1, false, "grass on floor 6 above, even with wood on floor 5"},
      {9, 3, false, "no tile on any floor above"},
      {7, 9, false, "lava ground"},
      {8, 9, false, "no ground material"},
      {9, 9, true, "a rug's ground override"},
  };
  for (const Caso& c : casos) {
    const eng::Vec2i p = g(c.i, c.j);
    EXPECT_EQ(casas.coberto(mapa, p.x, p.y), c.coberto) << c.porque;
  }
}

TEST_F(CasasTeste, RoofsForBuildingsOfSixTilesOrMoreWithTheirRects) {
  EXPECT_EQ(casas.telhados_chunk(mapa, chunk, {1003, 1006, 6}), 0);
  EXPECT_EQ(casas.telhados_chunk(mapa, chunk, {1003, 1006, 7}), 4);
  // Ids follow the order buildings are met: A, B, C (2 x 2, no roof), D (2 x 3), the 1 x 5
  // wall (no roof), the house across the chunk border.
  ASSERT_NE(telhado("Telhado_0"), nullptr);
  ASSERT_NE(telhado("Telhado_1"), nullptr);
  EXPECT_EQ(telhado("Telhado_2"), nullptr);
  ASSERT_NE(telhado("Telhado_3"), nullptr);
  EXPECT_EQ(telhado("Telhado_4"), nullptr);
  ASSERT_NE(telhado("Telhado_5"), nullptr);
  EXPECT_EQ(AcessoTeste::predio_rect(casas)[4].size, eng::Vec2i(5, 1));
  EXPECT_EQ(casas.predio(mapa, g(20, 2).x, g(20, 2).y), 2);
  EXPECT_TRUE(casas.coberto(mapa, g(20, 2).x, g(20, 2).y));
  EXPECT_EQ(casas.predio(mapa, g(9, 3).x, g(9, 3).y), -1);
  const eng::Array rect = telhado("Telhado_0")->get_meta("rect").to_array();
  EXPECT_EQ(rect.get_int(0), X0 + 2);
  EXPECT_EQ(rect.get_int(1), Y0 + 1);
  EXPECT_EQ(rect.get_int(2), 6);
  EXPECT_EQ(rect.get_int(3), 5);
  EXPECT_EQ(telhado("Telhado_3")->get_meta("predio").to_int(), 3);
  ASSERT_EQ(casas.telhados.size(), 4u);

  // One surface with the roof material, its base just above the storey's floor level and
  // its top rising by the edge distance.
  const auto& mesh = *telhado("Telhado_0")->mesh();
  ASSERT_EQ(mesh.surface_count(), 1u);
  EXPECT_EQ(mesh.surface_material(0), AcessoTeste::mat_roof(casas));
  const eng::AABB caixa = mesh.get_aabb();
  EXPECT_NEAR(caixa.position.y, 2.43f - 0.12f - 0.16f, 1e-3);
  // The centre of an inner tile stands half a step below its edge distance of 3.
  EXPECT_NEAR(caixa.end().y, 2.43f + 2.5f * 0.55f, 1e-3);
  for (const eng::Vec3& n : mesh.surface_arrays(0).normals) EXPECT_GE(n.y, -1e-6f);

  // Stone walls outvote A's wooden floor: slate; B's wooden walls give terracotta.
  auto azulado = [&](const char* nome) {
    float r = 0.0f, b = 0.0f;
    for (const eng::Color& c : telhado(nome)->mesh()->surface_arrays(0).colors) {
      r += c.r;
      b += c.b;
    }
    return b > r;
  };
  EXPECT_TRUE(azulado("Telhado_0"));
  EXPECT_FALSE(azulado("Telhado_1"));
}

TEST_F(CasasTeste, AHouseAcrossAChunkBorderHasOneRoofPerChunkWithoutASeam) {
  casas.telhados_chunk(mapa, chunk, {1003, 1006, 7});
  auto* vizinho = raiz->make_child<eng::Node3D>("Chunk_7_1004_1006");
  ASSERT_EQ(casas.telhados_chunk(mapa, vizinho, {1004, 1006, 7}), 1);
  auto* leste = dynamic_cast<eng::MeshInstance3D*>(vizinho->find_child("Telhado_5", false));
  ASSERT_NE(leste, nullptr);
  EXPECT_EQ(leste->get_meta("predio").to_int(), 5);
  EXPECT_EQ(leste->get_meta("rect").to_array(), telhado("Telhado_5")->get_meta("rect").to_array());
  EXPECT_EQ(AcessoTeste::predio_rect(casas)[5].size, eng::Vec2i(3, 2));

  // Both pieces read edge distances across the border, so their vertices on it agree.
  const float borda = MapaVesk::grid_to_world(X0 + 32, Y0, 7).x - 0.5f;
  auto na_borda = [&](eng::MeshInstance3D* roof) {
    std::set<std::pair<float, float>> pontos;
    for (const eng::Vec3& v : roof->mesh()->surface_arrays(0).positions) {
      if (std::abs(v.x - borda) > 1e-4f) continue;
      pontos.insert({std::round(v.y * 1e4f), std::round(v.z * 1e4f)});
    }
    return pontos;
  };
  const auto oeste_pts = na_borda(telhado("Telhado_5"));
  EXPECT_GE(oeste_pts.size(), 3u);
  EXPECT_EQ(oeste_pts, na_borda(leste));
}

// Both faces of a roof are drawn and a face seen from its back is lit from below, so every
// roof triangle is wound the way its normal faces; the triangles of one slope that meet at a
// tile's centre take one shade there; and the ridge over house A's two inner tiles stays level
// across their border instead of dipping to the corners.
TEST_F(CasasTeste, RoofSlopesFaceTheirNormalsWithOneShadeAndLevelRidges) {
  casas.telhados_chunk(mapa, chunk, {1003, 1006, 7});
  const eng::Vec3 origem = MapaVesk::grid_to_world(0, 0, 7);
  auto no_centro = [&](eng::Vec3 p) {
    return std::abs(std::remainder(p.x - origem.x, 1.0f)) < 1e-4f &&
           std::abs(std::remainder(p.z - origem.z, 1.0f)) < 1e-4f;
  };
  struct Amostra {
    eng::Vec3 p, n;
    eng::Color c;
  };
  for (const char* nome : {"Telhado_0", "Telhado_1", "Telhado_3", "Telhado_5"}) {
    const eng::SurfaceArrays& a = telhado(nome)->mesh()->surface_arrays(0);
    std::vector<Amostra> centros;
    int ao_contrario = 0, dois_tons = 0;
    for (size_t i = 0; i + 2 < a.indices.size(); i += 3) {
      const int32_t* v = &a.indices[i];
      const eng::Vec3 n = a.normals[v[0]];
      const eng::Vec3 p1 = a.positions[v[0]], p2 = a.positions[v[1]], p3 = a.positions[v[2]];
      if (glm::dot(glm::cross(p2 - p1, p3 - p1), n) <= 0.0f) ++ao_contrario;
      if (n.y < 0.5f) continue;  // a fascia board
      for (int k = 0; k < 3; ++k) {
        const eng::Vec3 p = a.positions[v[k]];
        if (!no_centro(p)) continue;
        const eng::Color c = a.colors[v[k]];
        for (const Amostra& o : centros)
          if (glm::distance(o.p, p) < 1e-4f && glm::dot(o.n, n) > 0.9999f && std::abs(o.c.r - c.r) > 0.01f)
            ++dois_tons;
        centros.push_back({p, n, c});
      }
    }
    EXPECT_GT(centros.size(), 0u) << nome;
    EXPECT_EQ(ao_contrario, 0) << nome;
    EXPECT_EQ(dois_tons, 0) << nome;
  }
  ASSERT_EQ(AcessoTeste::dist_borda(casas, mapa, X0 + 4, Y0 + 3), CasasVila::D_MAX);
  ASSERT_EQ(AcessoTeste::dist_borda(casas, mapa, X0 + 5, Y0 + 3), CasasVila::D_MAX);
  const eng::Vec3 entre = MapaVesk::grid_to_world(X0 + 4, Y0 + 3, 7) + eng::Vec3(0.5f, 0.0f, 0.0f);
  float topo = -1.0f;
  for (const eng::Vec3& p : telhado("Telhado_0")->mesh()->surface_arrays(0).positions)
    if (std::abs(p.x - entre.x) < 1e-4f && std::abs(p.z - entre.z) < 1e-4f) topo = std::max(topo, p.y);
  EXPECT_NEAR(topo, 2.43f + 2.5f * 0.55f, 1e-3);
}

TEST_F(CasasTeste, RoofHidingAroundTheFocusAndOffTheSurface) {
  casas.telhados_chunk(mapa, chunk, {1003, 1006, 7});
  auto foco = [&](int i, int j) { casas.atualizar(mapa, {X0 + i, Y0 + j, 7}); };
  foco(4, 3);
  EXPECT_FALSE(telhado("Telhado_0")->visible());
  EXPECT_TRUE(telhado("Telhado_1")->visible());
  EXPECT_GE(casas.telhados_visiveis(), 1);
  foco(4, -1);  // two tiles north of house A's rect
  EXPECT_FALSE(telhado("Telhado_0")->visible());
  foco(4, -2);
  EXPECT_TRUE(telhado("Telhado_0")->visible());
  EXPECT_EQ(casas.telhados_visiveis(), 4);
  for (int andar : {6, 8}) {
    mapa.active_floor = andar;
    foco(4, -2);
    EXPECT_EQ(casas.telhados_visiveis(), 0) << andar;
  }
  // A roof whose chunk is queued for freeing leaves the list at the next update.
  mapa.active_floor = 7;
  chunk->queue_free();
  foco(4, -2);
  EXPECT_EQ(casas.telhados.size(), 0u);
}

TEST_F(CasasTeste, RoofsBetweenCameraAndFocusDither) {
  casas.telhados_chunk(mapa, chunk, {1003, 1006, 7});
  casas.atualizar(mapa, {X0 + 4, Y0 - 2, 7});
  const eng::Vec3 alvo = MapaVesk::grid_to_world(X0 + 4, Y0 - 2, 7) + eng::Vec3(0, 0.9f, 0);
  const eng::Vec3 sul = MapaVesk::grid_to_world(X0 + 4, Y0 + 7, 7) + eng::Vec3(0, 5.0f, 0);
  casas.ajustar_fade(sul, alvo);
  EXPECT_TRUE(casas.pontilhado(telhado("Telhado_0")));
  EXPECT_FALSE(casas.pontilhado(telhado("Telhado_1")));
  EXPECT_FALSE(casas.pontilhado(telhado("Telhado_3")));
  EXPECT_NEAR(glm::length(AcessoTeste::fade_cam(casas) - sul), 0.0f, 0.02f);
  EXPECT_NEAR(glm::length(AcessoTeste::fade_alvo(casas) - alvo), 0.0f, 0.02f);

  // The same arguments again do nothing: a material taken off by hand stays off.
  telhado("Telhado_0")->material_override = nullptr;
  casas.ajustar_fade(sul + eng::Vec3(0.01f, 0, 0), alvo);
  EXPECT_FALSE(casas.pontilhado(telhado("Telhado_0")));
  // A new roof makes the next update work again.
  casas.telhados_chunk(mapa, raiz->make_child<eng::Node3D>("Outro"), {1003, 1006, 7});
  casas.ajustar_fade(sul, alvo);
  EXPECT_TRUE(casas.pontilhado(telhado("Telhado_0")));

  const eng::Vec3 norte = MapaVesk::grid_to_world(X0 + 4, Y0 - 6, 7) + eng::Vec3(0, 5.0f, 0);
  casas.ajustar_fade(norte, alvo);
  for (const auto& r : casas.telhados) EXPECT_FALSE(casas.pontilhado(r.get())) << r->name();
}

TEST_F(CasasTeste, FocusUnderARoofHidesItsHouseAndSetsTheMapsRoofFlag) {
  mapa.casas = &casas;
  casas.telhados_chunk(mapa, chunk, {1003, 1006, 7});
  mapa.update_streaming({X0 + 4, Y0 + 3, 7}, true);
  EXPECT_TRUE(mapa.sob_teto);
  EXPECT_FALSE(telhado("Telhado_0")->visible());
  EXPECT_EQ(casas.telhados_visiveis(), 3);
  mapa.update_streaming({X0 + 4, Y0 - 3, 7}, true);
  EXPECT_FALSE(mapa.sob_teto);
  EXPECT_TRUE(telhado("Telhado_0")->visible());
}

TEST_F(CasasTeste, AnEditedChunkIsJudgedAgain) {
  mapa.casas = &casas;
  const eng::Vec2i p = g(4, 3);
  ASSERT_TRUE(casas.coberto(mapa, p.x, p.y));
  const int antes = casas.predio(mapa, p.x, p.y);
  // The editor takes the storey above away: the map tells the houses at every edit, so the
  // chunk's rebuild does not keep the old cover.
  mapa.comecar_lote();
  for (int j = 1; j <= 5; ++j) {
    for (int i = 2; i <= 7; ++i) mapa.set_tile_ground_admin(X0 + i, Y0 + j, 6, 1);
  }
  mapa.terminar_lote();
  EXPECT_FALSE(casas.coberto(mapa, p.x, p.y));
  EXPECT_EQ(casas.predio(mapa, p.x, p.y), -1);
  EXPECT_EQ(casas.telhados_chunk(mapa, chunk, {1003, 1006, 7}), 3);
  EXPECT_EQ(telhado(eng::format("Telhado_%d", antes)), nullptr);
  // A new wall and storey join the 1 x 5 wall and house D into one house with a new id.
  const size_t predios = AcessoTeste::predio_rect(casas).size();
  ASSERT_TRUE(mapa.add_tile_item_admin(X0 + 18, Y0 + 7, 7, 11));
  ASSERT_TRUE(mapa.set_tile_ground_admin(X0 + 18, Y0 + 7, 6, 2));
  for (int j = 6; j <= 7; ++j) ASSERT_TRUE(mapa.set_tile_ground_admin(X0 + 19, Y0 + j, 6, 2));
  const int unida = casas.predio(mapa, X0 + 13, Y0 + 7);
  EXPECT_GE(unida, int(predios));
  EXPECT_EQ(casas.predio(mapa, X0 + 20, Y0 + 4), unida);
  EXPECT_EQ(AcessoTeste::predio_rect(casas)[size_t(unida)].pos, g(13, 4));
  EXPECT_EQ(AcessoTeste::predio_rect(casas)[size_t(unida)].size, eng::Vec2i(9, 4));
}

// Two houses that touch at one corner: each one's eave there leans out towards the other.
TEST(CasasVilaBeiral, AnEaveCornerMovesAwayFromEveryTileOutsideItsHouse) {
  Ilha ilha({{7, {"SSS...", "SSS...", "...SSS", "...SSS"}},
             {6, {"fff", "fff", "   fff", "   fff"}}});
  MapaVesk mapa;
  mapa.load_world();
  CasasVila casas;
  eng::SceneTree tree;
  auto* chunk = tree.root()->make_child<eng::Node3D>("Chunk_7_1003_1006");
  ASSERT_EQ(casas.telhados_chunk(mapa, chunk, {1003, 1006, 7}), 2);
  const eng::Vec3 canto = MapaVesk::grid_to_world(X0 + 2, Y0 + 1, 7) + eng::Vec3(0.5f, 0, 0.5f);
  const eng::Vec3 diagonal = glm::normalize(eng::Vec3(1, 0, 1)) * CasasVila::BEIRAL;
  const float beiral = float(MapaVesk::FLOOR_HEIGHT) + 0.03f - 0.12f;
  auto tem_vertice = [&](const char* nome, eng::Vec3 p) {
    auto* roof = dynamic_cast<eng::MeshInstance3D*>(chunk->find_child(nome, false));
    const auto& pos = roof->mesh()->surface_arrays(0).positions;
    return std::any_of(pos.begin(), pos.end(),
                       [&](const eng::Vec3& v) { return glm::length(v - p) < 1e-4f; });
  };
  EXPECT_TRUE(tem_vertice("Telhado_0", eng::Vec3(canto.x, beiral, canto.z) + diagonal));
  EXPECT_TRUE(tem_vertice("Telhado_1", eng::Vec3(canto.x, beiral, canto.z) - diagonal));
}

// A house just outside the band that an edit re-judges still joins the tiles that the edit
// covers next to it.
TEST(CasasVilaEdicao, AHouseTouchingTheEditedBandIsFloodedAgain) {
  // Columns 31 to 36 of chunk 1003's last two columns and chunk 1004: a floor with a storey
  // above, walls only at column 36, so columns 34 to 36 are covered and 31 to 33 are not.
  Ilha ilha({{7, {"fffffW", "fffffW"}}, {6, {"ffffff", "ffffff"}}}, {}, {X0 + 31, Y0});
  MapaVesk mapa;
  mapa.load_world();
  CasasVila casas;
  mapa.casas = &casas;
  const int leste = casas.predio(mapa, X0 + 36, Y0);
  ASSERT_GE(leste, 0);
  ASSERT_EQ(AcessoTeste::predio_rect(casas)[size_t(leste)].size, eng::Vec2i(3, 2));
  ASSERT_FALSE(casas.coberto(mapa, X0 + 33, Y0));
  // Walls at column 31 cover columns 31 to 33: one house from 31 to 36.
  for (int j = 0; j < 2; ++j) ASSERT_TRUE(mapa.add_tile_item_admin(X0 + 31, Y0 + j, 7, 11));
  const int casa = casas.predio(mapa, X0 + 31, Y0);
  EXPECT_EQ(casas.predio(mapa, X0 + 36, Y0 + 1), casa);
  EXPECT_EQ(AcessoTeste::predio_rect(casas)[size_t(casa)].size, eng::Vec2i(6, 2));
}

// The village streamed by the chunk assembly, the houses attached to the map.
class CasasMontadas : public CasasTeste {
 protected:
  CasasMontadas() : pecas(desenho, casas), montagem(desenho, pecas, casas, raiz) {}
  void SetUp() override {
    CasasTeste::SetUp();
    desenho.no_mapa = raiz;
    mapa.desenho = &montagem;
    mapa.casas = &casas;
  }
  void TearDown() override { mapa.desenho = nullptr; }
  eng::Node* no_chunk() { return dynamic_cast<eng::Node*>(AcessoTeste::chunk_nodes(mapa).at(CK)); }
  // The roofs of chunk CK that are not on their way out.
  std::vector<eng::MeshInstance3D*> telhados_do_chunk() {
    std::vector<eng::MeshInstance3D*> lista;
    for (const auto& f : no_chunk()->children()) {
      auto* roof = dynamic_cast<eng::MeshInstance3D*>(f.get());
      if (roof && f->name().starts_with("Telhado_") && !f->is_queued_for_deletion()) {
        lista.push_back(roof);
      }
    }
    return lista;
  }

  static constexpr ChunkKey CK{1003, 1006, 7};
  PecasCenario pecas;
  MontagemMapa montagem;
};

TEST_F(CasasMontadas, StreamingAChunkBackKeepsItsHouses) {
  auto nomes = [&] {
    std::set<std::string> n;
    for (auto* roof : telhados_do_chunk()) n.insert(roof->name());
    return n;
  };
  mapa.update_streaming({X0 + 4, Y0 - 3, 7}, true);
  const auto antes = nomes();
  const size_t predios = AcessoTeste::predio_rect(casas).size();
  ASSERT_EQ(antes.size(), 4u);
  mapa.update_streaming({X0 + 4 + 10 * MapaVesk::CHUNK_SIZE, Y0 - 3, 7}, true);
  ASSERT_EQ(AcessoTeste::chunk_nodes(mapa).count(CK), 0u);
  mapa.update_streaming({X0 + 4, Y0 - 3, 7}, true);
  EXPECT_EQ(nomes(), antes);
  EXPECT_EQ(AcessoTeste::predio_rect(casas).size(), predios);
}

TEST_F(CasasMontadas, AnEditOfTheStoreyAboveRemakesTheRoofsBelow) {
  mapa.update_streaming({X0 + 4, Y0 - 3, 7}, true);
  ASSERT_EQ(telhados_do_chunk().size(), 4u);
  eng::Node* no = no_chunk();
  // Grass over house A's storey: the floor-7 chunk is not rebuilt, but its roofs are.
  mapa.comecar_lote();
  for (int j = 1; j <= 5; ++j) {
    for (int i = 2; i <= 7; ++i) mapa.set_tile_ground_admin(X0 + i, Y0 + j, 6, 1);
  }
  mapa.terminar_lote();
  mapa.update_streaming({X0 + 4, Y0 - 3, 7});
  EXPECT_EQ(no_chunk(), no);
  const auto depois = telhados_do_chunk();
  EXPECT_EQ(depois.size(), 3u);
  for (auto* roof : depois) {
    EXPECT_NE(roof->get_meta("rect").to_array().get_int(0), X0 + 2) << roof->name();
  }
  // The old roofs left the list.
  EXPECT_EQ(std::count_if(casas.telhados.begin(), casas.telhados.end(),
                          [&](const auto& r) { return r->parent() == no; }),
            3);
}

TEST_F(CasasTeste, WallKeysTellRunsCornersAndWindows) {
  struct Caso {
    int i, j, z;
    const char* chave;
  } casos[] = {
      {2, 1, 7, "wall_stone:c:0"},     // walls east and south
      {4, 5, 7, "wall_stone:r:0"},     // run along x, hash not divisible by 3
      {3, 5, 7, "wall_stone:r:1"},     // run along x between two walls, hash divisible by 3
      {2, 2, 7, "wall_stone:r:1|90"},  // run north-south with a window
      {7, 4, 7, "wall_stone:r:0|90"},  // beside the door: no window
      {10, 9, 7, "wall_stone:c:0"},    // free-standing
      {3, 5, 8, "wall_stone:r:0"},     // underground never has a window
      {21, 9, 6, "wall_stone:r:1"},    // a storey above the surface has windows too
      {2, 5, 7, "wall_stone:c:0"},     // a corner never has one, hash divisible by 3 or not
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(casas.variante_parede(desenho, "wall_stone", X0 + c.i, Y0 + c.j, c.z), c.chave)
        << c.i << "," << c.j << "," << c.z;
  }
}

TEST_F(CasasTeste, AVillageBuildsSeveralWallKeysAllSeeThrough) {
  std::set<std::string> chaves;
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 33; ++i) {
      const std::string smat = mapa.scenery_material(X0 + i, Y0 + j, 7);
      if (!smat.starts_with("wall_")) continue;
      chaves.insert(casas.variante_parede(desenho, smat, X0 + i, Y0 + j, 7));
    }
  }
  EXPECT_GE(chaves.size(), 3u);
  EXPECT_TRUE(std::any_of(chaves.begin(), chaves.end(), [](const std::string& k) {
    return k.substr(0, k.find('|')).ends_with(":1");
  }));
  for (const std::string& k : chaves) {
    auto m = casas.malha_parede(desenho, k.substr(0, k.find('|')));
    ASSERT_GT(m->surface_count(), 0u) << k;
    for (size_t si = 0; si < m->surface_count(); ++si) {
      EXPECT_NE(std::find(desenho.materiais_parede.begin(), desenho.materiais_parede.end(),
                          m->surface_material(si)),
                desenho.materiais_parede.end())
          << k << " surface " << si;
    }
  }
}

TEST_F(CasasTeste, WallMeshesFadeAndFollowTheirStyle) {
  std::vector<std::string> chaves = {"wall_stone:r:1", "wall_wood:r:1", "wall_brick:c:0",
                                     "wall_wood:c:0", "wall_cerca:r:0"};
  for (const std::string& k : chaves) {
    auto m = casas.malha_parede(desenho, k);
    ASSERT_EQ(m->surface_count(), 2u) << k;
    for (size_t si = 0; si < 2; ++si) {
      auto mat = m->surface_material(si);
      EXPECT_TRUE(std::any_of(desenho.materiais_parede.begin(), desenho.materiais_parede.end(),
                              [&](const auto& p) { return p == mat; }))
          << k << " surface " << si;
    }
  }
  // Any other "wall_" word is built in the stone style: same body material and tones.
  auto cerca = casas.malha_parede(desenho, "wall_cerca:r:0");
  auto pedra = casas.malha_parede(desenho, "wall_stone:r:0");
  EXPECT_EQ(cerca->surface_material(0), pedra->surface_material(0));
  EXPECT_EQ(cerca->surface_arrays(0).colors, pedra->surface_arrays(0).colors);
  // A run is a metre long and 0.72 deep; the wall stands 2.36 high.
  const eng::AABB corpo = pedra->surface_arrays(0).aabb();
  EXPECT_NEAR(corpo.size.x, 1.0f, 1e-4);
  EXPECT_NEAR(corpo.size.z, 0.72f, 1e-4);
  EXPECT_NEAR(corpo.size.y, 2.36f, 1e-4);
  // A window adds its parts; the wooden one also a flower box on its south face.
  EXPECT_GT(casas.malha_parede(desenho, "wall_stone:r:1")->surface_arrays(1).positions.size(),
            pedra->surface_arrays(1).positions.size());
  EXPECT_NEAR(casas.malha_parede(desenho, "wall_wood:r:1")->surface_arrays(1).aabb().end().z,
              0.72f / 2 + 0.1f + 0.07f, 1e-4);
}

TEST_F(CasasTeste, WallMountsHangOnTheFaceOrAgainstTheWall) {
  struct Caso {
    int i, j;
    bool encostar;
    int giro;
    const char* modo;
  } casos[] = {
      {2, 3, false, 90, "fora"},    // wall north, open floor east
      {24, 6, false, 0, "fora"},    // walls north and east, open south
      {25, 5, false, 0, "fora"},    // walls on all four sides
      {4, 2, false, 0, "dentro"},   // floor tile with a wall to its north
      {23, 5, false, 270, "dentro"}, // the only wall to its east
      {10, 7, false, 0, "livre"},   // nothing to hang on
      {10, 9, true, 0, "livre"},    // a buttress on a lone wall
  };
  for (const Caso& c : casos) {
    const MontagemParede m = casas.montagem_parede(desenho, X0 + c.i, Y0 + c.j, 7, c.encostar);
    EXPECT_EQ(m.giro, c.giro) << c.i << "," << c.j;
    EXPECT_EQ(m.modo, c.modo) << c.i << "," << c.j;
  }
}

TEST_F(CasasTeste, FurnitureTurnsItsBackToTheWall) {
  struct Caso {
    int64_t iid;
    const char* smat;
    int i, j;
    std::string chave;
  } casos[] = {
      {1718, "chest", 6, 4, "enf:estante:2|90"},  // walls east and south: back east
      {1716, "chest", 4, 4, "enf:armario:6"},     // wall south
      {1710, "chest", 10, 7, "enf:armario:0"},    // no wall: north
      {1710, "chest", 3, 3, "enf:armario:0|90"},  // wall west
      {1718, "chest", 4, 2, "enf:estante:0"},     // wall north
      {1500, "barrel", 4, 2, ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(casas.variante_enfeite(desenho, c.iid, c.smat, X0 + c.i, Y0 + c.j, 7), c.chave)
        << c.iid;
  }
  EXPECT_TRUE(casas.variante_enfeite(desenho, 1741, "chest", X0 + 4, Y0 + 2, 7).starts_with("enf:caixote:"));
  EXPECT_TRUE(casas.variante_enfeite(desenho, 1500, "chest", X0 + 4, Y0 + 2, 7).starts_with("enf:bau:"));

  for (const char* k : {"enf:armario:0", "enf:armario:6", "enf:estante:2", "enf:caixote:1",
                        "enf:caixote:2", "enf:bau:1"}) {
    auto m = casas.malha_enfeite(desenho, k);
    ASSERT_EQ(m->surface_count(), 2u) << k;
    EXPECT_EQ(m->surface_material(0), AcessoTeste::mats(casas).at("vc")) << k;
    EXPECT_EQ(m->surface_material(1), SombraContato::material()) << k;
    EXPECT_NEAR(m->surface_arrays(1).aabb().size.x, 1.0f, 1e-4) << k;
    EXPECT_NEAR(m->surface_arrays(1).aabb().size.z, 0.8f, 1e-4) << k;
  }
}

}  // namespace
