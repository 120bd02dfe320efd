// The static models phase with the models on: the catalogue budgets, the map pieces inside the
// merged chunk meshes, the monster bodies, the switch and the weapon in the hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/multimesh.h"
#include "engine/render/multimesh_instance3d.h"
#include "src/combat/bots_vida.h"
#include "src/models/modelos_glb.h"
#include "src/scenery/cenario_vesk.h"
#include "src/selftest/bot_teste.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// The check frame of sub-step 1 comes 2.0 s after it starts; a row spoils the world just before it,
// once the chunks around the temple are built and counted.
constexpr double ANTES_DA_CHECAGEM = 1.9;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ModelosTest : public BotTesteTest {};

// The raw mesh of a catalogue model, whose first surface a row may change and put back.
class SuperficieTrocada {
 public:
  // The cast gives null when there is no such model or it is another kind of mesh. The constructor
  // then changes nothing, and ok() tells the caller.
  SuperficieTrocada(const std::string& id, const std::function<void(eng::SurfaceArrays&)>& mudar)
      : malha_(std::dynamic_pointer_cast<eng::ArrayMesh>(ModelosGlb::malha_bruta(id))) {
    if (!malha_) return;
    // The untouched arrays are kept aside and the change is made on a second set, so the
    // destructor has the original to put back.
    original_ = malha_->surface_arrays(0);
    eng::SurfaceArrays a = original_;
    mudar(a);
    malha_->surface_set_arrays(0, a);
  }
  // Loaded models are shared by the whole process, so a change left in place would reach later
  // rows and tests. The destructor also runs when a fatal assertion leaves the test early.
  ~SuperficieTrocada() {
    if (malha_) malha_->surface_set_arrays(0, original_);
  }
  bool ok() const { return malha_ != nullptr; }

 private:
  std::shared_ptr<eng::ArrayMesh> malha_;
  eng::SurfaceArrays original_;
};

TEST_F(ModelosTest, ModelsOnPassTheCatalogueThenTheMapMonstersSwitchAndWeapon) {
  // With the models off, the same phase takes another path with other result lines, so the rest
  // would make no sense.
  ASSERT_TRUE(ModelosGlb::ligado);
  BotTeste& bot = iniciar_bot(240);
  // One frame is enough for the catalogue sub-step, which leaves its summary in g_info and moves
  // on to sub-step 1.
  passos(DT);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::g_etapa(bot), 1);
  EXPECT_EQ(raiz->player_grid, BotTeste::TEMPLO);
  EXPECT_EQ(AcessoTeste::g_info(bot).rfind("modelos=", 0), 0u) << AcessoTeste::g_info(bot);
  ate_sair(bot, 240, 3.0);
  ASSERT_EQ(erros, "");
  // The summary made in the first sub-step opens the final result line, so it must survive the
  // wait unchanged.
  EXPECT_NE(saida.find("BOT_STEP_M11_1 " + AcessoTeste::g_info(bot) + " | pecas do mapa em uso=["), std::string::npos)
      << saida;
  EXPECT_NE(saida.find(" | MultiMesh .glb=0 (arbusto "), std::string::npos) << saida;
  EXPECT_NE(saida.find(" | arma=ok | chave procedural=ok\nBOT_OK fase 240 (M11.1)\n"), std::string::npos) << saida;
  // The phase tries the procedural switch on its way, and must leave the models on again for
  // whatever runs next in this process.
  EXPECT_TRUE(ModelosGlb::ligado);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
}

TEST_F(ModelosTest, InTheChainTheTradeQuestPhaseFollows) {
  BotTeste& bot = iniciar_bot(240);
  AcessoTeste::fase_unica(bot) = false;
  ate_sair(bot, 240, 3.0);
  ASSERT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 250);
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
}

TEST_F(ModelosTest, ACatalogueModelOutOfItsBudgetStopsTheFirstSubStep) {
  struct Caso {
    std::string nome, id;
    std::function<void(eng::SurfaceArrays&)> mudar;
    std::string falha;
  };
  // The failure text is a format: the second row's %d takes the triangle count read from the mesh,
  // while the first row has no placeholder and spells out 499. Three indices make a triangle, so
  // 499 * 3 = 1497 indices.
  const Caso casos[] = {
      {"troll com 499 triangulos", "302", [](eng::SurfaceArrays& a) { a.indices.resize(499 * 3); },
       "Monstro 302 fora do orcamento: 499 tri"},
      {"peca sem cor por vertice", "1385", [](eng::SurfaceArrays& a) { a.colors.clear(); },
       "Peca 1385: %d tri / cor por vertice"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(240);
    // Has to live until the phase has run; it goes at the end of each turn, which gives the next
    // row an intact model.
    SuperficieTrocada troca(c.id, c.mudar);
    ASSERT_TRUE(troca.ok()) << c.nome;
    // Counted after the change, so it is the number that the phase itself will see.
    const int tri = int(ModelosGlb::malha_bruta(c.id)->surface_arrays(0).indices.size() / 3);
    saida.clear();
    erros.clear();
    ate_sair(bot, 240, 1.0);
    EXPECT_EQ(erros, "BOT_FALHA fase 240: " + eng::format(c.falha.c_str(), tri) + "\n") << c.nome;
    EXPECT_EQ(AcessoTeste::g_etapa(bot), 0) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_M11_1"), std::string::npos) << c.nome;
  }
}

TEST_F(ModelosTest, MapMonsterAndWeaponChecksNameTheirSpoiledValue) {
  struct Caso {
    std::string nome;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"monstro com modelo marcado npc",
       [](VeskMain& r) {
         // Marks just the first rat that has a node as an NPC while it keeps its model body, so
         // the type and the body no longer agree.
         for (Criatura& c : r.bots->world_mobs)
           if (!c.is_npc && c.node && c.type_id == 309) {
             c.is_npc = true;
             return;
           }
       },
       "Monstro Rat (309) usa_glb=true"},
      {"peca de modelo instanciada",
       [](VeskMain& r) {
         // Takes the first cached mesh whose key contains "glb:" and hangs it on the map node as
         // an instance of its own, outside the merged meshes; one is enough to be counted.
         for (const auto& [chave, malha] : AcessoTeste::mesh_cache(AcessoTeste::cenario(r)->desenho()))
           if (chave.find("glb:") != std::string::npos) {
             auto mm = std::make_shared<eng::MultiMesh>();
             mm->set_mesh(malha);
             AcessoTeste::cenario(r)->no_mapa()->add_child(std::make_unique<eng::MultiMeshInstance3D>("Intrusa", mm));
             return;
           }
       },
       "Peca .glb fora da malha mesclada: 1 MultiMesh"},
      {"espada com outro nome", [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2383]["name"] = eng::Variant("Spiked Sword"); },
       "Spike Sword nao esta no item_mapping"},
      {"so duas pecas desenhadas em volta",
       [](VeskMain&) {
         // Replaces the whole usage table with two entries. The failure line lists their names,
         // not how often each was used.
         ModelosGlb::usados = {{"2767", 4}, {"prop_mesa", 1}};
       },
       "Poucas pecas .glb no mapa em volta: [\"2767\", \"prop_mesa\"]"},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_bot(240);
    passos(DT);
    ASSERT_EQ(AcessoTeste::g_etapa(bot), 1) << c.nome;
    // The first frame has finished the catalogue and 1.9 of the 2.0 seconds now pass, so the value
    // is spoiled after the world is built but just before it is checked.
    passos(ANTES_DA_CHECAGEM);
    ASSERT_EQ(erros, "") << c.nome;
    c.estragar(*raiz);
    ate_sair(bot, 240, 3.0);
    EXPECT_EQ(erros, "BOT_FALHA fase 240: " + c.falha + "\n") << c.nome;
    EXPECT_EQ(saida.find("BOT_OK"), std::string::npos) << c.nome;
    // The switch is global, so a failure must not leave it off for the next row.
    EXPECT_TRUE(ModelosGlb::ligado) << c.nome;
  }
}

}  // namespace
