// The helpers several phases share: the scene read-back, parking monsters off a route, the label
// height on screen and the diagnostic texts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance3d.h"
#include "src/combat/alvo_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;

// One surface with one triangle, all three vertices in `cor`, so a colour search over the mesh has
// a single possible answer.
std::shared_ptr<eng::ArrayMesh> malha(eng::Color cor) {
  eng::SurfaceArrays a;
  a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  a.colors = {cor, cor, cor};
  auto m = std::make_shared<eng::ArrayMesh>();
  m->add_surface(std::move(a));
  return m;
}

// Of the five mesh instances only `a` and `b` may come back. "sem_malha" has nothing to draw, `c`
// sits under a hidden parent although it is not hidden itself, and `d` hangs below a plain Node,
// which breaks the chain of spatial parents.
TEST(BotTesteComum, DrawnMeshesSkipHiddenAndNonSpatialSubtrees) {
  eng::Node3D raiz;
  auto* a = raiz.make_child<eng::MeshInstance3D>("a", malha({1, 0, 0, 1}));
  raiz.make_child<eng::MeshInstance3D>("sem_malha");
  auto* grupo = raiz.make_child<eng::Node3D>("grupo");
  auto* b = grupo->make_child<eng::MeshInstance3D>("b", malha({1, 0, 0, 1}));
  auto* oculto = raiz.make_child<eng::Node3D>("oculto");
  oculto->hide();
  oculto->make_child<eng::MeshInstance3D>("c", malha({1, 0, 0, 1}));
  raiz.make_child<eng::Node>("plano")->make_child<eng::MeshInstance3D>("d", malha({1, 0, 0, 1}));
  std::vector<const eng::MeshInstance3D*> vistas;
  AcessoTeste::malhas_desenhadas(&raiz, vistas);
  // The vectors compare pointers in order, so this also fixes the order of the walk: `a` before
  // the nested `b`.
  EXPECT_EQ(vistas, (std::vector<const eng::MeshInstance3D*>{a, b}));
}

// A child called "Mescla" is not enough for mescla_de: without the META_MESCLA mark the answer is
// null, and so it is for a null pivot.
TEST(BotTesteComum, MergeMeshAndVertexColourWithinTolerance) {
  eng::Node3D pivo;
  pivo.make_child<eng::MeshInstance3D>("Mescla", malha({0.5f, 0.5f, 0.5f, 1}));  // no mark
  EXPECT_EQ(AcessoTeste::mescla_de(&pivo), nullptr);
  auto* mescla = pivo.make_child<eng::MeshInstance3D>("Mescla", malha({0.5f, 0.5f, 0.5f, 1}));
  mescla->set_meta(BonecoVesk::META_MESCLA, true);
  EXPECT_EQ(AcessoTeste::mescla_de(&pivo), mescla);
  EXPECT_EQ(AcessoTeste::mescla_de(nullptr), nullptr);

  const eng::MeshInstance3D vazio("vazio");
  struct Caso {
    const eng::MeshInstance3D* no;
    eng::Color cor;
    bool tem;
  };
  // The tolerance applies to each channel apart and in both directions. With 0.5 stored, 0.519 and
  // 0.481 still match (0.019 off), while 0.53 in red alone or 0.47 in blue alone is enough to
  // refuse. A node with no mesh and a null node answer false.
  const Caso casos[] = {
      {mescla, {0.5f, 0.5f, 0.5f, 1}, true},   {mescla, {0.519f, 0.481f, 0.5f, 1}, true},
      {mescla, {0.53f, 0.5f, 0.5f, 1}, false}, {mescla, {0.5f, 0.5f, 0.47f, 1}, false},
      {&vazio, {0.5f, 0.5f, 0.5f, 1}, false},  {nullptr, {0.5f, 0.5f, 0.5f, 1}, false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(AcessoTeste::malha_tem_cor(c.no, c.cor), c.tem) << c.cor.r << " " << c.cor.g << " " << c.cor.b;
}

TEST(BotTesteComum, LabelHeightIsItsFontHeightOnScreenAndFixedSizeIgnoresDistance) {
  eng::Node3D raiz;
  auto* cam = raiz.make_child<eng::Camera3D>();
  cam->fov = 60.0f;
  auto* rotulo = raiz.make_child<eng::Label3D>("Nome", "Teste");
  // Sets the label up afresh on each call, so the calls below do not depend on their order. The
  // camera stays at the origin and looks down -Z, hence the negated distance.
  const auto altura = [&](float z, bool fixo) {
    rotulo->fixed_size = fixo;
    rotulo->set_position({0.0f, 0.0f, -z});
    return AcessoTeste::altura_rotulo_px(*cam, *rotulo);
  };
  // The text's height in world units: the font's height in pixels times the world size of one
  // pixel.
  const float texto = eng::Font::default_font()->height(rotulo->font_size) * rotulo->pixel_size;
  // At distance 10 a 60 degree vertical field of view shows 2 * 10 * tan(30°), about 11.55 units.
  // Those fill 720 pixels, so one unit is about 62.4 pixels high.
  const float esperado = texto / (2.0f * 10.0f * std::tan(glm::radians(30.0f))) * 720.0f;
  EXPECT_NEAR(altura(10.0f, false), esperado, 0.5f);
  EXPECT_NEAR(altura(20.0f, false), esperado / 2.0f, 0.5f);
  // With a fixed size, going from 5 to 20 units away must leave the height unchanged, where a
  // normal label would shrink to a quarter.
  EXPECT_NEAR(altura(20.0f, true), altura(5.0f, true), 0.01f);
}

TEST_F(BotTesteTest, ParkedMonstersLeaveTheRouteAndComeBackToTheirTiles) {
  BotTeste& bot = iniciar_bot(7);
  auto& mobs = raiz->bots->world_mobs;
  int i = -1;
  // Takes the first living creature that is not an NPC; the `i < 0` in the loop condition stops
  // the search there.
  for (size_t k = 0; k < mobs.size() && i < 0; ++k)
    if (!mobs[k].dead && !mobs[k].is_npc) i = int(k);
  ASSERT_GE(i, 0);
  const eng::Vec3i antes = mobs[size_t(i)].grid;
  AcessoTeste::estacionar_monstros(bot, antes, 0);
  AcessoTeste::estacionar_monstros(bot, antes, 0);  // nothing left there: the first entry stays
  // Two calls but one entry: the second must neither add the monster again nor drop the record of
  // its original tile, which the release needs.
  ASSERT_EQ(AcessoTeste::estacionados(bot).size(), 1u);
  // A reference into world_mobs, read again after the release; it holds only while the vector does
  // not grow or shrink.
  const Criatura& c = mobs[size_t(i)];
  // The parking place is the walkable tile nearest to the point six tiles further along y, so the
  // test asks the map the same question instead of naming a tile.
  EXPECT_EQ(c.grid, raiz->mapa->find_nearest_walkable({antes.x, antes.y + 6, antes.z}, 6));
  EXPECT_NE(c.grid, antes);
  EXPECT_DOUBLE_EQ(c.move_cd, 20.0);
  EXPECT_DOUBLE_EQ(c.atk_cd, 20.0);
  // Releasing undoes all of it: the tile goes back, both cooldowns drop from 20 to 0 and the list
  // is emptied.
  AcessoTeste::soltar_monstros(bot);
  EXPECT_EQ(c.grid, antes);
  EXPECT_DOUBLE_EQ(c.move_cd, 0.0);
  EXPECT_DOUBLE_EQ(c.atk_cd, 0.0);
  EXPECT_TRUE(AcessoTeste::estacionados(bot).empty());
  // A creature may have no figure. When it has one, the figure must stand on the old tile too, not
  // just the grid record; height is not compared.
  if (c.node) {
    const eng::Vec3 p = c.node->posicao(), t = MapaVesk::grid_to_world(antes.x, antes.y, antes.z);
    EXPECT_NEAR(p.x, t.x, 1e-3f);
    EXPECT_NEAR(p.z, t.z, 1e-3f);
  }
}

TEST_F(BotTesteTest, DiagnosticTextsNameTheTargetAndTheQueue) {
  BotTeste& bot = iniciar_bot(7);
  EXPECT_EQ(AcessoTeste::dg_alvo(bot), "nenhum");
  auto& mobs = raiz->bots->world_mobs;
  int monstro = -1, npc = -1;
  for (size_t k = 0; k < mobs.size(); ++k) {
    // The monster must be alive to be marked as the target; the NPC is taken without looking at
    // `dead`.
    if (monstro < 0 && !mobs[k].dead && !mobs[k].is_npc) monstro = int(k);
    if (npc < 0 && mobs[k].is_npc) npc = int(k);
  }
  ASSERT_GE(monstro, 0);
  ASSERT_GE(npc, 0);
  raiz->alvo->marcar(monstro);
  // `rfind(text, 0) == 0` is a starts-with test: index, name and tile are fixed, and what follows
  // them is left open.
  EXPECT_EQ(AcessoTeste::dg_alvo(bot).rfind(eng::format("#%d ", monstro) + mobs[size_t(monstro)].node->nome() + " em " +
                                                BotTeste::texto_tile(mobs[size_t(monstro)].grid),
                                            0),
            0u)
      << AcessoTeste::dg_alvo(bot);

  BotsVida& bv = *raiz->bots;
  // Puts every simulated player on the origin tile, so none stands around the NPC and the text has
  // to open with its nobody-here wording.
  for (BotJogador& b : bv.bot_players) b.grid = {0, 0, 0};
  EXPECT_EQ(AcessoTeste::estado_bots_npc(bot, bv, npc).rfind("(nenhum bot ligado ao NPC nem na roda) voluntarios: ", 0),
            0u);
  // One player stands in the NPC's ring, unbound: it is listed, and its tile is taken.
  const eng::Vec3i n = mobs[size_t(npc)].grid;
  eng::Vec3i roda = SEM_TILE;
  // Tries the four straight neighbours of the NPC and keeps the first walkable one; SEM_TILE marks
  // that none has been found yet.
  for (eng::Vec3i t : {eng::Vec3i{n.x + 1, n.y, n.z}, {n.x - 1, n.y, n.z}, {n.x, n.y + 1, n.z}, {n.x, n.y - 1, n.z}})
    if (roda == SEM_TILE && raiz->mapa->is_walkable(t.x, t.y, t.z)) roda = t;
  ASSERT_NE(roda, SEM_TILE);
  BotJogador& b = bv.bot_players.front();
  b.grid = roda;
  // The figure is moved along with the grid record, so both agree on where the player stands.
  b.node->set_posicao(MapaVesk::grid_to_world(roda.x, roda.y, roda.z));
  // The tile was written directly into the record, so the occupancy is marked as out of date
  // before the text is built; the "=OCUPADO" check below depends on the new position.
  AcessoTeste::ocup_valido(bv) = false;
  const std::string texto = AcessoTeste::estado_bots_npc(bot, bv, npc);
  EXPECT_EQ(texto.rfind("[" + b.node->nome() + " npc=-1 papel=0 fala=0 em " + BotTeste::texto_tile(roda) + " roda=true", 0), 0u)
      << texto;
  EXPECT_NE(texto.find(" anel_andavel: "), std::string::npos) << texto;
  EXPECT_NE(texto.find(BotTeste::texto_tile(roda) + "=OCUPADO"), std::string::npos) << texto;
}

}  // namespace
