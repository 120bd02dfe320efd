#include <gtest/gtest.h>

#include <cmath>

#include "src/scenery/rocha_facetada.h"
#include "tests/scenery/acesso_teste.h"

namespace {

constexpr float Y0 = 0.0f;
constexpr float TETO = 3.7f;
const eng::Vec2i ORG{32097, 32219};

// A fixture mountain: a disc of radius 9 around (32070, 32150), with a thin arm of three
// tiles to the east and a lone pair of tiles to the south.
bool montanha(int x, int y) {
  int dx = x - 32070, dy = y - 32150;
  if (dx * dx + dy * dy <= 81) return true;
  if (y == 32150 && x >= 32080 && x <= 32082) return true;
  return y == 32130 && (x == 32070 || x == 32071);
}

// The mountain tiles inside one 32 x 32 chunk.
ConjuntoTiles do_chunk(int cx, int cy) {
  ConjuntoTiles t;
  for (int y = cy * 32; y < cy * 32 + 32; ++y)
    for (int x = cx * 32; x < cx * 32 + 32; ++x)
      if (montanha(x, y)) t.add({x, y});
  return t;
}

ResultadoEncosta no_chunk(int cx, int cy, float teto = TETO) {
  return RochaFacetada::encosta(do_chunk(cx, cy), montanha, ORG, Y0, teto,
                                {{cx * 32, cy * 32}, {32, 32}});
}

TEST(EncostaTeste, HashAndNoiseFollowTheirWorkedValues) {
  EXPECT_NEAR(AcessoTeste::h01(32076, 32151, 1), 0.86768, 5e-6);
  for (int s : {1, 2, 41}) {
    double v = AcessoTeste::h01(-7, 123456789, s);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
  }
  // On lattice points the noise is the hash itself.
  EXPECT_DOUBLE_EQ(AcessoTeste::ruido(12, 18, 6, 41), AcessoTeste::h01(2, 3, 41));
}

TEST(EncostaTeste, SlopeIsDeterministicAndOneSurfaceOfTheRockMaterial) {
  // The disc around x 32070 spans chunks 1002 and 1001 in x (1002 * 32 = 32064).
  ResultadoEncosta a = no_chunk(1002, 1004);
  ResultadoEncosta b = no_chunk(1002, 1004);
  ASSERT_EQ(a.mesh->surface_count(), 1u);
  EXPECT_EQ(a.mesh->surface_material(0), RochaFacetada::material());
  EXPECT_EQ(a.mesh->surface_arrays(0).positions, b.mesh->surface_arrays(0).positions);
  EXPECT_EQ(a.mesh->surface_arrays(0).colors, b.mesh->surface_arrays(0).colors);
  EXPECT_TRUE(a.mesh->surface_arrays(0).indices.empty());
  EXPECT_GT(a.topo.cantos, 100);
  EXPECT_LT(a.topo.desnivel_max, 0.7f);
  EXPECT_LT(a.topo.saliencia_max, 0.3f);
  EXPECT_EQ(a.topo.picos, 0);
  // The inside climbs above the edge.
  float maior = 0.0f;
  for (const auto& [t, h] : a.alturas) maior = std::max(maior, h);
  EXPECT_GT(maior, RochaFacetada::ENC_BORDA + 0.8f);
  EXPECT_EQ(a.alturas.size(), do_chunk(1002, 1004).size());
}

TEST(EncostaTeste, NeighbouringChunksMeetOnTheirCommonEdge) {
  ResultadoEncosta oeste = no_chunk(1001, 1004);
  ResultadoEncosta leste = no_chunk(1002, 1004);
  int comuns = 0;
  for (const auto& [ij, p] : leste.borda) {
    if (ij.x != 1002 * 32) continue;
    auto it = oeste.borda.find(ij);
    if (it == oeste.borda.end()) continue;  // no western tile touches this corner
    EXPECT_LT(glm::distance(it->second, p), 0.001f);
    ++comuns;
  }
  EXPECT_GE(comuns, 4);
}

TEST(EncostaTeste, NoCornerReachesTheCeiling) {
  const TesteMontanha nada = [](int, int) { return false; };
  RochaFacetada::Encosta e(nada, ORG, Y0, TETO);
  EXPECT_NEAR(e.teto_suave(4.12f), 3.635f, 0.001f);
  EXPECT_FLOAT_EQ(e.teto_suave(3.2f), 3.2f);
  EXPECT_LT(e.teto_suave(6.0f), TETO);
  for (float teto : {TETO, 2.5f, 2.0f}) {
    ResultadoEncosta r = no_chunk(1002, 1004, teto);
    for (const eng::Vec3& p : r.mesh->surface_arrays(0).positions) {
      EXPECT_LT(p.y, Y0 + teto + 0.2f + 0.01f);
    }
    for (const auto& [ij, p] : r.borda) EXPECT_LT(p.y, Y0 + teto);
  }
}

TEST(EncostaTeste, CliffFacesOnlyWhereTheNeighbourIsNotMountain) {
  // An isolated 4 x 4 square: 16 tiles, 16 open sides. Tops are 4 triangles a tile, faces 11
  // a side, and a scree rock of 100 triangles stands at the sides whose hash allows it.
  auto quadrado = [](int x, int y) { return x >= 10 && x < 14 && y >= 20 && y < 24; };
  ConjuntoTiles todos, metade;
  for (int y = 20; y < 24; ++y)
    for (int x = 10; x < 14; ++x) {
      todos.add({x, y});
      if (x < 12) metade.add({x, y});
    }
  auto contar = [&](const ConjuntoTiles& tiles) {
    size_t lados = 0, pedras = 0;
    const eng::Vec2i o[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const eng::Vec2i& t : tiles)
      for (const eng::Vec2i& d : o) {
        if (quadrado(t.x + d.x, t.y + d.y)) continue;
        ++lados;
        if (AcessoTeste::h01(2 * t.x + d.x, 2 * t.y + d.y, 12) < 0.3) ++pedras;
      }
    return std::pair{lados, pedras};
  };
  for (const ConjuntoTiles* tiles : {&todos, &metade}) {
    auto [lados, pedras] = contar(*tiles);
    ResultadoEncosta r = RochaFacetada::encosta(*tiles, quadrado, {0, 0}, 2.4f, 3.7f,
                                                {{0, 0}, {32, 32}});
    EXPECT_EQ(r.mesh->surface_arrays(0).triangle_count(),
              tiles->size() * 4 + lados * 11 + pedras * 100);
    // Every triangle carries one unit normal; the tops face up.
    const auto& s = r.mesh->surface_arrays(0);
    size_t para_cima = 0;
    for (size_t k = 0; k < s.normals.size(); k += 3) {
      EXPECT_NEAR(glm::length(s.normals[k]), 1.0f, 1e-4);
      EXPECT_EQ(s.normals[k], s.normals[k + 2]);
      if (s.normals[k].y > 0.5f) ++para_cima;
    }
    EXPECT_GE(para_cima, tiles->size() * 4);
  }
  EXPECT_EQ(contar(metade).first, 8u);  // west, north and south sides only
}

TEST(EncostaTeste, EdgeCornersSinkAndMoveByTheirMountainCount) {
  // Corner (11, 21) of a lone tile (10, 20) has one mountain tile; with (11, 20) also
  // mountain it has two. Same noise, 0.18 apart.
  const TesteMontanha um = [](int x, int y) { return x == 10 && y == 20; };
  const TesteMontanha dois = [](int x, int y) { return (x == 10 || x == 11) && y == 20; };
  RochaFacetada::Encosta e1(um, {0, 0}, 0.0f, 3.7f), e2(dois, {0, 0}, 0.0f, 3.7f);
  EXPECT_NEAR(e2.bruta(11, 21) - e1.bruta(11, 21), 0.18f, 1e-5);
  EXPECT_EQ(e1.bruta(13, 25), 0.0f);
  // One mountain tile: 0.3 toward its centre (up-left of the corner), half the jitter.
  const eng::Vec3 topo = e1.canto(11, 21)[0];
  eng::Vec2 jitter(float(AcessoTeste::h01(11, 21, 2)) - 0.5f,
                   float(AcessoTeste::h01(11, 21, 3)) - 0.5f);
  eng::Vec2 esperado = eng::Vec2(10.5f, 20.5f) - glm::normalize(eng::Vec2(1, 1)) * 0.3f +
                       jitter * 0.13f;
  EXPECT_NEAR(topo.x, esperado.x, 1e-4);
  EXPECT_NEAR(topo.z, esperado.y, 1e-4);
  // Three mountain tiles: 0.1 toward the open tile with the full jitter.
  const TesteMontanha tres = [](int x, int y) { return x >= 10 && x <= 11 && y >= 20 && y <= 21 && !(x == 11 && y == 21); };
  RochaFacetada::Encosta e3(tres, {0, 0}, 0.0f, 3.7f);
  const eng::Vec3 t3 = e3.canto(11, 21)[0];
  eng::Vec2 esperado3 = eng::Vec2(10.5f, 20.5f) + glm::normalize(eng::Vec2(1, 1)) * 0.1f + jitter * 0.26f;
  EXPECT_NEAR(t3.x, esperado3.x, 1e-4);
  EXPECT_NEAR(t3.z, esperado3.y, 1e-4);
  // The column leans outward as it goes down, and the foot sits just below the floor.
  const auto& perfil = e1.canto(11, 21);
  EXPECT_FLOAT_EQ(perfil[3].y, -0.06f);
  EXPECT_GT(perfil[0].y, perfil[1].y);
  EXPECT_GT(perfil[1].y, perfil[2].y);
  EXPECT_GT(perfil[3].x, perfil[0].x);
}

TEST(EncostaTeste, DepthCountsRingsToTheNearestOpenTile) {
  const TesteMontanha grande = [](int x, int y) { return std::abs(x) <= 10 && std::abs(y) <= 10; };
  RochaFacetada::Encosta e(grande, {0, 0}, 0.0f, 3.7f);
  EXPECT_EQ(e.d(20, 0), 0);
  EXPECT_EQ(e.d(10, 0), 1);
  EXPECT_EQ(e.d(8, 8), 3);
  EXPECT_EQ(e.d(0, 0), RochaFacetada::ENC_DMAX);
}

TEST(EncostaTeste, LargeGroupsAndGroupCount) {
  auto em_linha = [](int x, int y) { return y == 0 && x >= 0 && x < 3; };
  ConjuntoTiles linha{{0, 0}, {1, 0}, {2, 0}};
  EXPECT_TRUE(RochaFacetada::separar_grupos(linha, em_linha).empty());

  ConjuntoTiles quadro{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  auto q = [](int x, int y) { return x >= 0 && x < 2 && y >= 0 && y < 2; };
  EXPECT_EQ(RochaFacetada::separar_grupos(quadro, q).size(), 4u);

  // The fourth tile lies outside the set, across the chunk's edge.
  auto com_quarto = [](int x, int y) { return y == 0 && x >= 0 && x < 4; };
  EXPECT_EQ(RochaFacetada::separar_grupos(linha, com_quarto).size(), 3u);

  // Diagonal contact does not join groups.
  auto diagonal = [](int x, int y) {
    return (y == 0 && x >= 0 && x < 3) || (x == 3 && y == 1);
  };
  ConjuntoTiles diag{{0, 0}, {1, 0}, {2, 0}, {3, 1}};
  EXPECT_TRUE(RochaFacetada::separar_grupos(diag, diagonal).empty());
  EXPECT_EQ(RochaFacetada::contar_grupos(diag), 2);
  EXPECT_EQ(RochaFacetada::contar_grupos(quadro), 1);
  EXPECT_EQ(RochaFacetada::contar_grupos({}), 0);

  // Of the fixture chunk the short arm joins the disc, the lone pair stays out.
  ConjuntoTiles chunk = do_chunk(1002, 1004);
  ConjuntoTiles grupos = RochaFacetada::separar_grupos(chunk, montanha);
  EXPECT_TRUE(grupos.has({32082, 32150}));
  EXPECT_FALSE(grupos.has({32070, 32130}));
  EXPECT_EQ(grupos.size(), chunk.size() - 2);
}

TEST(EncostaTeste, EmptyInputGivesAnEmptyResult) {
  ResultadoEncosta r = RochaFacetada::encosta({}, montanha, ORG, Y0, TETO, {{0, 0}, {32, 32}});
  ASSERT_TRUE(r.mesh);
  EXPECT_EQ(r.mesh->surface_count(), 0u);
  EXPECT_TRUE(r.borda.empty());
  EXPECT_TRUE(r.alturas.empty());
  EXPECT_EQ(r.topo.cantos, 0);
}

}  // namespace
