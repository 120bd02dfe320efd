// The builders' shapes where other pieces or tiles depend on them: multi-tile kinds meeting at
// tile edges, neighbour masks, tones, heights and the field meshes.
#include <cmath>
#include <set>

#include "tests/scenery/dispatch/despacho_fixture.h"

namespace despacho_teste {
namespace {

using PecasTeste = DespachoTeste;

// The top is position plus size, so it is measured from the floor at y 0. For a piece hung on a
// wall it includes the gap beneath, which size.y would leave out.
float altura_topo(const eng::AABB& b) { return b.end().y; }

// A key and the height of its highest point.
struct Topo {
  // Points at a string literal, which lives for the whole run, so the struct owns nothing.
  const char* chave;
  float topo;
};

TEST_F(PecasTeste, BedHalvesMeetAtTheSharedEdge) {
  // Each box is in its own tile's coordinates, with the centre at 0 and the edges at -0.5 and 0.5.
  // Half 0 must reach toward its south edge and half 1 toward its north edge, or a gap would show
  // between them; the outer limits of 0.6 stop either half from running far into a neighbour.
  const eng::AABB cabeca = caixa("cama:0"), pe = caixa("cama:1");
  EXPECT_GT(cabeca.end().z, 0.3f);
  EXPECT_GT(cabeca.position.z, -0.6f);
  EXPECT_LT(pe.position.z, -0.3f);
  EXPECT_LT(pe.end().z, 0.6f);
  // The headboard is at the north end of half 0 and rises higher than the footboard.
  EXPECT_NEAR(altura_topo(cabeca), 0.81f, 1e-3f);
  EXPECT_NEAR(altura_topo(pe), 0.56f, 1e-3f);
  // A half number past 1 draws the foot half.
  EXPECT_EQ(caixa("cama:7"), pe);
}

TEST_F(PecasTeste, RugTonesAndMedallion) {
  EXPECT_LT(caixa("tapete#0").size.y, 0.06f);
  auto nove = AcessoTeste::get_scenery_mesh(pecas, "tapete#9"), cinco = AcessoTeste::get_scenery_mesh(pecas, "tapete#5");
  // Tone 9 lies past the last one and takes the material of tone 5.
  EXPECT_EQ(nove->surface_material(0), cinco->surface_material(0));
  for (int t = 0; t < 6; ++t) {
    // Tone 4 has the medallion as a third surface; the others have two.
    EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "tapete#" + std::to_string(t))->surface_count(),
              t == 4 ? 3u : 2u);
  }
}

TEST_F(PecasTeste, MillstoneQuartersFormOneStone) {
  // Quarter q on the block's tile (col, row): 0 north-west, 1 north-east, 2 south-west, 3
  // south-east.
  eng::AABB todo;
  for (int q = 0; q < 4; ++q) {
    eng::AABB b = caixa("mo:" + std::to_string(q));
    EXPECT_LE(b.size.x, 1.02f);
    EXPECT_LE(b.size.z, 1.02f);
    // Moves the quarter to its place in the block: q % 2 is the column and q / 2 the row, so
    // quarter 1 shifts by (1, 0), quarter 2 by (0, 1) and quarter 3 by (1, 1).
    b.position += eng::Vec3(float(q % 2), 0, float(q / 2));
    // Quarter 0 replaces the default box instead of merging with it, so the default adds nothing
    // to the result.
    todo = q == 0 ? b : todo.merge(b);
  }
  // The stone is centred on the corner the four tiles share, at 0.5, and reaches 0.97 to either
  // side: from -0.47 to 1.47.
  EXPECT_NEAR(todo.size.x, 1.94f, 1e-3f);
  EXPECT_NEAR(todo.size.z, 1.94f, 1e-3f);
  EXPECT_NEAR(todo.center().x, 0.5f, 1e-3f);
}

TEST_F(PecasTeste, PieSliceIsIndexedWithNormalsOnly) {
  // A quarter turn, in radians, cut into six segments.
  auto s = AcessoTeste::setor_disco(0, 0, 1.0f, 0.3f, 0.0f, 1.5707964f, 6);
  const eng::SurfaceArrays& a = s->surface_arrays(0);
  EXPECT_TRUE(a.uv.empty());
  EXPECT_TRUE(a.colors.empty());
  EXPECT_EQ(a.normals.size(), a.positions.size());
  // Top fan, wall quads, both windings.
  EXPECT_EQ(a.triangle_count(), size_t(2 * (6 + 2 * 6)));
}

TEST_F(PecasTeste, WaterWheelHalvesShareTheAxle) {
  auto oeste = AcessoTeste::get_scenery_mesh(pecas, "roda_agua:0"),
       leste = AcessoTeste::get_scenery_mesh(pecas, "roda_agua:1");
  // Five boards, five spokes and the axle.
  EXPECT_EQ(oeste->surface_count(), 11u);
  EXPECT_EQ(leste->surface_count(), 11u);
  const eng::AABB o = oeste->get_aabb(), l = leste->get_aabb();
  EXPECT_LE(o.position.x, -0.3f);
  // The west half ends 0.1 past its east edge and the east half starts 0.1 before its west edge,
  // so the two overlap by 0.2 around the shared border and the axle shows no gap.
  EXPECT_NEAR(o.end().x, 0.6f, 0.01f);
  EXPECT_NEAR(l.position.x, -0.6f, 0.01f);
  EXPECT_NEAR(altura_topo(o), 1.85f, 0.02f);
  EXPECT_EQ(caixa("roda_agua:5"), l);
}

TEST_F(PecasTeste, BridgeRailsFollowTheMask) {
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "ponte_lateral:0")->surface_count(), 2u);
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "ponte_lateral:4")->surface_count(), 4u);
  // Each set bit adds a rail of four surfaces, so mask 5 (bits 1 and 4) has eight. Mask 0 still
  // draws two surfaces rather than an empty mesh.
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "ponte_lateral:5")->surface_count(), 8u);
  const eng::AABB sul = caixa("ponte_lateral:4");
  EXPECT_NEAR(sul.center().z, 0.45f, 1e-3f);
  EXPECT_NEAR(sul.size.x, 1.0f, 1e-3f);
  // Bits above the low four are ignored: 20 is 16 + 4 and gives the south rail of mask 4.
  EXPECT_EQ(caixa("ponte_lateral:20"), sul);
}

TEST_F(PecasTeste, PalisadePostsFollowTheMask) {
  // Shadow plus a log and a point per post.
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "palicada:0")->surface_count(), 1u + 2 * 3);
  // The counts fit a centre post with two more for each set bit: 1 + 2 * 2 = 5 for mask 5 and 1 +
  // 2 * 4 = 9 for mask 15. Mask 0 is the exception, with three posts in a row.
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "palicada:5")->surface_count(), 1u + 2 * 5);
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "palicada:15")->surface_count(), 1u + 2 * 9);
  EXPECT_LE(AcessoTeste::get_scenery_mesh(pecas, "palicada:15")->triangle_count(), 900u);
  // Mask 0 lines up along x, mask 5 from north to south.
  EXPECT_NEAR(caixa("palicada:0").center().x, 0.0f, 1e-3f);
  // Surface 0 is the shadow and each post takes two, so surface 3 belongs to the second post.
  // Adding a surface ahead of the posts would shift this index.
  EXPECT_NEAR(AcessoTeste::get_scenery_mesh(pecas, "palicada:0")->surface_arrays(3).aabb().center().x, -0.25f,
              1e-3f);
  const auto linha = AcessoTeste::get_scenery_mesh(pecas, "palicada:5");
  for (size_t s = 1; s < linha->surface_count(); ++s) {
    EXPECT_NEAR(linha->surface_arrays(s).aabb().center().x, 0.0f, 1e-3f);
  }
  EXPECT_NEAR(altura_topo(caixa("palicada:5")), 1.59f + 0.17f, 0.01f);
}

TEST_F(PecasTeste, CrystalTonesGlow) {
  auto escuro = AcessoTeste::get_scenery_mesh(pecas, "cristal#2");
  const auto* mat = padrao(*escuro, 2);
  // padrao gives null for a material that is not a standard one, so this must hold before the
  // fields are read.
  ASSERT_NE(mat, nullptr);
  EXPECT_TRUE(mat->emission_enabled);
  EXPECT_NEAR(mat->emission_energy, 0.9f, 1e-5f);
  EXPECT_NEAR(mat->emission.b, 0.5f, 1e-5f);
  EXPECT_EQ(superficies_brilhantes(*escuro), 8);
  // A tone past 2 has the same box as tone 2.
  EXPECT_EQ(caixa("cristal#9"), caixa("cristal#2"));
}

TEST_F(PecasTeste, BoulderShadowKeepsTheMeshWithinItsWidth) {
  const eng::AABB b = caixa("pedregulho");
  // The box includes the contact shadow, so this bound limits the shadow's width as well as the
  // rock's.
  EXPECT_LE(b.size.x, 1.3f);
  EXPECT_GE(b.size.x, 1.08f - 1e-3f);
}

TEST_F(PecasTeste, TrackRunsNorthSouthAndFlatPiecesStayLow) {
  const eng::AABB t = caixa("trilho");
  EXPECT_GT(t.size.z, t.size.x);
  EXPECT_NEAR(caixa("base_pedra").size.y, 0.19f, 1e-3f);
  EXPECT_LT(caixa("palha").size.y, 0.12f);
  // The cobweb sits in the north-west corner of its tile.
  const eng::AABB teia = caixa("teia");
  // The tile's edge is at -0.5, so the web has to come within 0.05 of both the west and the north
  // side.
  EXPECT_LT(teia.position.x, -0.45f);
  EXPECT_LT(teia.position.z, -0.45f);
  EXPECT_LT(teia.size.y, 0.05f);
  // The tent's sheets meet under the ridge and reach the floor.
  const eng::AABB tenda = caixa("tenda");
  EXPECT_NEAR(tenda.end().y, 0.62f, 0.01f);
  EXPECT_LT(tenda.position.y, 0.02f);
  EXPECT_NEAR(tenda.size.z, 0.94f, 0.05f);
}

TEST_F(PecasTeste, StatueFormsDifferAndTheDarkFormWearsACrown) {
  std::set<int> assinaturas;
  for (int f = 0; f < 7; ++f) {
    auto m = AcessoTeste::get_scenery_mesh(pecas, "estatua#" + std::to_string(f));
    // Rounds the height to steps of 0.05, so that tiny changes of shape do not alter the
    // signature: 1.56 / 0.05 is 31.2, which rounds to 31 and gives 1.55.
    const float alto = std::round(m->get_aabb().end().y / 0.05f) * 0.05f;
    // Height in hundredths plus the triangle count, 155 + triangles for the example above. Forms 1
    // and 4 stand about 1.28 and 1.30 high and can round to the same step, so the triangles have
    // to tell them apart. lround is needed because 100 * 1.55f may fall just short of 155.
    assinaturas.insert(int(std::lround(100.0f * alto)) + int(m->triangle_count()));
  }
  EXPECT_EQ(assinaturas.size(), 7u);
  EXPECT_NEAR(altura_topo(caixa("estatua#0")), 1.56f, 0.01f);
  EXPECT_NEAR(altura_topo(caixa("estatua#5")), 1.70f, 0.01f);
  // The crown of form 5 accounts for three surfaces more than form 0 has.
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "estatua#5")->surface_count(),
            AcessoTeste::get_scenery_mesh(pecas, "estatua#0")->surface_count() + 3);
  EXPECT_NEAR(altura_topo(caixa("estatua#6")), 1.67f, 0.01f);
}

TEST_F(PecasTeste, FirstTableHeightsAndShadows) {
  EXPECT_GT(altura_topo(caixa("poste_rua")), 2.0f);
  EXPECT_NEAR(caixa("balaustrada_pedra").size.x, 1.0f, 1e-3f);
  auto sombra = SombraContato::material();
  for (const char* k : {"cerca_energia", "tinteiro"}) {
    auto m = AcessoTeste::get_scenery_mesh(pecas, k);
    for (size_t s = 0; s < m->surface_count(); ++s) EXPECT_NE(m->surface_material(s), sombra) << k;
  }
  for (const char* k : {"poste_rua", "poco", "lapide", "banco", "braseiro"}) {
    // Where a piece has a contact shadow, it is expected as surface 0; other tests count their
    // surfaces from there.
    EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, k)->surface_material(0), sombra) << k;
  }
}

// The heights the pieces are drawn to, from the floor to their highest point.
TEST_F(PecasTeste, PiecesStandToTheirHeights) {
  for (const Topo& c : std::vector<Topo>{{"poste_rua", 2.26f},
                                         {"poco", 1.83f},
                                         {"lapide", 0.69f},
                                         {"altar", 0.72f},
                                         {"espreguicadeira", 0.55f},
                                         {"banco", 0.81f},
                                         {"cocho", 0.42f},
                                         {"forno", 1.05f},
                                         {"tinteiro", 0.96f},
                                         {"caixao", 0.34f},
                                         {"cogumelo_grande", 0.93f},
                                         {"cerca_energia", 1.09f},
                                         {"balaustrada_pedra", 0.61f},
                                         {"braseiro", 0.91f},
                                         {"estatua#1", 1.28f},
                                         {"estatua#2", 1.18f},
                                         {"estatua#3", 1.26f},
                                         {"estatua#4", 1.30f},
                                         {"pw:tocha_parede:dentro", 1.59f},
                                         {"pw:tocha_parede:fora_luz", 1.76f},
                                         {"pw:contraforte:dentro", 2.0f},
                                         {"tapete#3", 0.02f},
                                         {"cristal#1", 1.0f},
                                         {"pedregulho", 0.68f},
                                         {"lampiao_bambu", 1.87f},
                                         {"parede_lava", 1.23f},
                                         {"parede_fogo", 1.0f},
                                         {"mastro", 2.68f}}) {
    // The tolerance is a little over one hundredth because the table gives most heights rounded to
    // two decimals.
    EXPECT_NEAR(altura_topo(caixa(c.chave)), c.topo, 0.011f) << c.chave;
  }
  EXPECT_NEAR(caixa("pw:tocha_parede:fora").position.y, 1.18f, 1e-3f);
  EXPECT_NEAR(caixa("poco").size.x, 1.24f, 1e-3f);
  EXPECT_NEAR(caixa("casulo").size.z, 1.02f, 0.02f);
}

TEST_F(PecasTeste, BrazierRearLegsLeanInward) {
  auto m = AcessoTeste::get_scenery_mesh(pecas, "braseiro");
  // Surface 0 is the shadow, so the two rear legs must be the first pieces the builder adds.
  const eng::AABB esquerda = m->surface_arrays(1).aabb(), direita = m->surface_arrays(2).aabb();
  // The upper half of each rear leg is nearer the centre line than the leg's middle.
  auto x_no_alto = [](const eng::SurfaceArrays& a) {
    // Averages x over the vertices above the leg's mid-height. A leaning leg has that average
    // shifted from the centre of its box, while an upright one has both at the same x.
    const float meio = a.aabb().center().y;
    float soma = 0;
    int n = 0;
    for (const eng::Vec3& p : a.positions) {
      if (p.y > meio) soma += p.x, ++n;
    }
    return soma / float(n);
  };
  // Inward is +x for the left leg and -x for the right one, hence the opposite comparisons.
  EXPECT_GT(x_no_alto(m->surface_arrays(1)), esquerda.center().x);
  EXPECT_LT(x_no_alto(m->surface_arrays(2)), direita.center().x);
}

TEST_F(PecasTeste, FieldsAreOneSurfaceInTheSharedFieldMaterial) {
  // The medium fire stands at 0.72 of the full one (0.62 * 0.72 = 0.446) and the searing field at
  // 1.4 times it (0.62 * 1.4 = 0.868).
  for (const Topo& c : std::vector<Topo>{{"campo_fogo", 0.62f},
                                         {"campo_fogo_medio", 0.446f},
                                         {"campo_searing", 0.868f},
                                         {"campo_energia", 0.62f}}) {
    auto m = AcessoTeste::get_scenery_mesh(pecas, c.chave);
    ASSERT_EQ(m->surface_count(), 1u) << c.chave;
    EXPECT_EQ(m->surface_material(0), pecas.campo_material()) << c.chave;
    EXPECT_NEAR(altura_topo(m->get_aabb()), c.topo, 1e-3f) << c.chave;
  }
  EXPECT_LT(altura_topo(caixa("campo_brasas")), 0.17f);
  EXPECT_EQ(AcessoTeste::get_scenery_mesh(pecas, "campo_veneno")->surface_material(0), pecas.campo_material());
  EXPECT_EQ(pecas.campo_material()->shading, eng::StandardMaterial3D::Shading::Unshaded);
}

TEST_F(PecasTeste, TiltAboutZTurnsTheTopTowardMinusX) {
  // The angle is in degrees and the turn is right-handed: 30 about +z takes (0, 1, 0) to (-0.5,
  // 0.866, 0), and 30 about +x takes it to (0, 0.866, 0.5). Reversing the sign would make every
  // leaning part tilt the other way.
  const eng::Vec3 topo = AcessoTeste::inclina({0, 0, 1}, 30) * eng::Vec3(0, 1, 0);
  EXPECT_LT(topo.x, -0.49f);
  const eng::Vec3 frente = AcessoTeste::inclina({1, 0, 0}, 30) * eng::Vec3(0, 1, 0);
  EXPECT_GT(frente.z, 0.49f);
}

}  // namespace
}  // namespace despacho_teste
