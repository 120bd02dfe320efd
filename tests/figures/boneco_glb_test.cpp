// Figures with the shipped static models: monster bodies switch with the models, their eyes
// follow the model, and the Spike Sword is a model in the right hand.
#include <algorithm>

#include "engine/core/files.h"
#include "src/models/modelos_glb.h"
#include "tests/figures/acesso_teste.h"
#include "tests/figures/boneco_fixture.h"

namespace boneco_teste {
namespace {

class FigurasGlb : public Figuras {
 protected:
  void SetUp() override {
    Figuras::SetUp();
    eng::files::set_res_root(VESK_SOURCE_DIR);
    ModelosGlb::ligado = true;
  }
  BonecoVesk* troll() { return criar("brute", false, false, 302, "novato", "Troll"); }
};

TEST_F(FigurasGlb, MonsterBodySwitchesWithTheModels) {
  ModelosGlb::ligado = false;
  BonecoVesk* proc = troll();
  EXPECT_FALSE(proc->usa_glb());
  EXPECT_EQ(proc->find_child("Glb"), nullptr);
  EXPECT_EQ(ModelosGlb::chave_mapa(1740, "enf:bau:0", 0, 0), "");
  ModelosGlb::ligado = true;
  BonecoVesk* glb = troll();
  ASSERT_TRUE(glb->usa_glb());
  EXPECT_EQ(AcessoTeste::glb_mi(*glb)->name(), "Glb");
  EXPECT_EQ(AcessoTeste::glb_mi(*glb)->mesh(), ModelosGlb::malha_monstro(302));
  // An NPC of a listed type keeps its procedural body.
  EXPECT_FALSE(criar("brute", false, true, 302, "novato", "Vigia")->usa_glb());
}

// A monster's body stays over its own tile, so two neighbours, or a creature and the hero next
// to it, never stand inside each other; the long ones (wolf, boar, bear) shrink to fit.
TEST_F(FigurasGlb, EveryMonsterBodyFitsItsTile) {
  int modelos = 0;
  for (int tipo = 300; tipo < 400; ++tipo) {
    if (!ModelosGlb::tem_monstro(tipo)) continue;
    ++modelos;
    BonecoVesk* b = criar("quadruped", false, false, tipo, "novato", "Bicho");
    ASSERT_TRUE(b->usa_glb()) << tipo;
    const eng::AABB corpo = AcessoTeste::glb_mi(*b)->mesh()->get_aabb();
    EXPECT_LE(std::max(corpo.size.x, corpo.size.z), 1.0f + 1e-4f) << tipo;
    EXPECT_NEAR(corpo.center().x, 0.0f, 1e-3f) << tipo;
    EXPECT_NEAR(corpo.center().z, 0.0f, 1e-3f) << tipo;
  }
  EXPECT_GE(modelos, 20);
}

TEST_F(FigurasGlb, MonsterEyesGoWhereTheModelSays) {
  for (int tipo : {302, 304, 311}) {
    BonecoVesk* b = criar("quadruped", false, false, tipo, "novato", "Bicho");
    ASSERT_TRUE(b->usa_glb()) << tipo;
    ASSERT_FALSE(AcessoTeste::olhos(*b).empty()) << tipo;
    const eng::Vec3 e =
        ModelosGlb::olhos_monstro(*AcessoTeste::glb_mi(*b)->mesh()) + AcessoTeste::glb_mi(*b)->position();
    for (eng::MeshInstance3D* o : AcessoTeste::olhos(*b)) {
      EXPECT_NEAR(o->position().y, e.y, 1e-4f) << tipo;
      EXPECT_NEAR(o->position().z, e.z, 1e-4f) << tipo;
    }
  }
}

TEST_F(FigurasGlb, SpikeSwordIsAVertexColouredModelInTheRightHand) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "knight", "Teste");
  b->apply_equipamento(eng::Dict{{"right_hand", eng::Dict{{"name", "Spike Sword"}, {"attack", 24}}}});
  ASSERT_TRUE(b->sock_mao_d);
  int marcadas = 0;
  for (const auto& c : b->sock_mao_d->children()) marcadas += c->get_meta(BonecoVesk::META_COR_VERTICE).truthy();
  EXPECT_EQ(marcadas, 1);
  ModelosGlb::ligado = false;
  BonecoVesk* p = criar("humanoid", true, false, 0, "knight", "Teste");
  p->apply_equipamento(eng::Dict{{"right_hand", eng::Dict{{"name", "Spike Sword"}, {"attack", 24}}}});
  for (const auto& c : p->sock_mao_d->children()) EXPECT_FALSE(c->get_meta(BonecoVesk::META_COR_VERTICE).truthy());
}

}  // namespace
}  // namespace boneco_teste
