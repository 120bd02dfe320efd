// The adapter reaches the real actor figure: creatures built through it, blows shown on it.
#include "src/audio/sfx.h"
#include "src/combat/boneco_figura.h"
#include "src/figures/boneco_vesk.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

// Fixture that puts the real figure adapter in place of the figures the base fixture supplies.
// Every figure it makes becomes a child of the Actors node, so a test finds the figure of a
// creature by its child index, in the order of creation.
class Boneco : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    atores = arvore.root()->make_child<eng::Node3D>("Actors");
    // The lambda captures this and reads atores when a spawn is built, so the node has to exist
    // before the first spawn.
    bots->criar_figura = [this](const DadosFigura& d) { return BonecoFigura::criar(atores, d, nullptr); };
  }
  eng::Node3D* atores = nullptr;
};

TEST_F(Boneco, ASpawnBuildsARealFigureOnItsTile) {
  mapa.spawns_all = eng::Array{eng::Dict{{"entity_instance_id", 1}, {"type_id", 100}, {"x", O.x}, {"y", O.y}, {"z", 7}},
                               eng::Dict{{"entity_instance_id", 2}, {"type_id", 309}, {"x", O.x + 2}, {"y", O.y}, {"z", 8}}};
  bots->refresh_spawns_near(O);
  ASSERT_EQ(atores->child_count(), 2u);
  auto* npc = dynamic_cast<BonecoVesk*>(atores->child(0));
  auto* rato = dynamic_cast<BonecoVesk*>(atores->child(1));
  // Both casts are checked before use, since a figure of another type would give null and the
  // lines below would dereference it.
  ASSERT_TRUE(npc && rato);
  EXPECT_EQ(npc->rig_papel, "npc");
  EXPECT_TRUE(npc->is_npc_actor);
  EXPECT_EQ(npc->actor_name, "Ozu");
  EXPECT_EQ(rato->tipo_id, 309);
  EXPECT_EQ(rato->max_hp, 40);
  EXPECT_EQ(rato->global_position(), mundo({O.x + 2, O.y, 8}));
  EXPECT_TRUE(npc->visible());
  EXPECT_FALSE(rato->visible());
}

TEST_F(Boneco, ABlowLandsOnTheFigureAndAFreedFigureIsNoLongerThere) {
  int rato = bots->add_runtime_spawn(309, O.x + 1, O.y, 7);
  auto* b = dynamic_cast<BonecoVesk*>(atores->child(0));
  ASSERT_NE(b, nullptr);
  auto heroi = BonecoFigura::criar(atores, DadosFigura{"Heroi", "humanoid", {}, {}, true}, nullptr);
  // The result is forced to "hit" so that nothing is rolled: 40 HP less 15 leaves the 25 checked
  // on the figure itself.
  bots->damage_mob(rato, 15, heroi, {}, "", "hit");
  EXPECT_EQ(b->hp, 25);
  // The reference is to the adapter held by the creature's record, not to the node, so it can
  // still be asked after the node is gone.
  FiguraCombate& f = *mob(rato).node;
  EXPECT_TRUE(f.existe());
  // queue_free only marks the node. The frame that follows carries out the deletion, and from then
  // on b must not be touched.
  b->queue_free();
  arvore.process_frame(0.01);
  EXPECT_FALSE(f.existe());
  // A blow after the figure went still settles the record.
  EXPECT_TRUE(bots->damage_mob(rato, 25, heroi, {}, "", "hit"));
}

// The rigged characters on, from the shipped rig index.
class BonecoRigado : public Boneco {
 protected:
  // The resource root, the rig class state and the personagens switch are static. The base SetUp
  // runs first, then the class state is reset before the switch goes on.
  void SetUp() override {
    Boneco::SetUp();
    eng::files::set_res_root(VESK_SOURCE_DIR);
    RigPersonagem::reset_classe();
    ModelosGlb::personagens = true;
  }
  // The switch and the class state would otherwise leak into later tests, which expect figures
  // without rigs.
  void TearDown() override {
    ModelosGlb::personagens = false;
    RigPersonagem::reset_classe();
    Boneco::TearDown();
  }
};

TEST_F(BonecoRigado, FlyingAndSerpentRigsWalkWithoutFootsteps) {
  bots->sfx = arvore.root()->make_child<Sfx>();
  struct Caso {
    int tipo;
    const char* forma;
    bool rigado, calado;
  };
  // Insect and serpent shapes are rigged yet silent, a rigged brute is heard, and type 0 has no
  // rig but still makes footsteps, so having a rig and being silent are told apart.
  const Caso casos[] = {{301, "insect", true, true},  {307, "serpent", true, true}, {313, "serpent", true, true},
                        {302, "brute", true, false},  {0, "humanoid", false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    auto f = BonecoFigura::criar(atores, DadosFigura{"Bicho", c.forma, {}, {}, false, false, "novato", 1, 10, c.tipo},
                                 nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(static_cast<BonecoFigura&>(*f).boneco()->usa_rig(), c.rigado);
    EXPECT_EQ(f->voa_ou_serpente(), c.calado);
    bots->passos_pedidos = 0;
    // No remembered tile and a time in the past, made afresh for each figure, so that the step of
    // one case cannot hold back that of the next.
    std::optional<eng::Vec3i> g_som;
    double t_som = -9.0;
    AcessoTeste::passo_som(*bots, g_som, t_som, f.get(), O);
    EXPECT_EQ(bots->passos_pedidos, c.calado ? 0 : 1);
  }
}

}  // namespace
}  // namespace combate_teste
