// Figures with rigged characters on: which actors get which rig, and how the rig is mounted.
#include <unistd.h>

#include <filesystem>

#include "engine/anim/bone_attachment3d.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/figures/medidor_rig.h"
#include "src/figures/rig_personagem.h"
#include "src/models/modelos_glb.h"
#include "tests/figures/acesso_teste.h"
#include "tests/figures/boneco_fixture.h"

namespace boneco_teste {
namespace {

// Runs the figure tests against the real asset tree with rigged characters on. The switches and
// the rig class's state are static, so each test starts from a reset and TearDown turns the
// characters off again.
class FigurasRig : public Figuras {
 protected:
  void SetUp() override {
    // The base runs first so that the values set below are the ones in force during the test.
    Figuras::SetUp();
    eng::files::set_res_root(VESK_SOURCE_DIR);
    // Comes after the root is set, because the index is kept between calls and must be read anew
    // from this tree.
    RigPersonagem::reset_classe();
    ModelosGlb::ligado = true;
    ModelosGlb::personagens = true;
  }
  void TearDown() override {
    ModelosGlb::personagens = false;
    RigPersonagem::reset_classe();
    Figuras::TearDown();
  }
  // Type and role are written before setup, which needs them to choose the body. The container
  // takes ownership, so the returned pointer is valid only while the figure stays under it.
  BonecoVesk* ator(const std::string& papel, const std::string& forma, bool jogador, bool npc, int tipo,
                   const std::string& voc, const std::string& nome) {
    auto b = std::make_unique<BonecoVesk>();
    b->tipo_id = tipo;
    if (papel == "heroi") b->set_usa_rig_heroi(true);
    else b->rig_papel = papel;
    b->setup(nome, forma, eng::Color(0.7f, 0.2f, 0.2f), eng::Color(0.2f, 0.3f, 0.6f), jogador, npc, voc, 3, 100);
    return atores->add_child(std::move(b));
  }
};

TEST_F(FigurasRig, BodyChoiceByRoleAndShape) {
  struct Caso {
    const char* papel;
    const char* forma;
    bool jogador, npc;
    int tipo;
    const char* voc;
    const char* nome;
    const char* chave;  // "" procedural
    bool glb;
  };
  // Role, shape, name and type decide together. Elena gets a citizen rig as a humanoid but not as
  // a brute, and an unlisted name gets none. Type 302 picks a rig only without a role: the NPC
  // with that type stays procedural.
  const Caso casos[] = {
      {"heroi", "humanoid", true, false, 0, "paladin", "Ana", "heroi_paladin", false},
      {"heroi", "humanoid", true, false, 0, "druid", "Ana", "heroi_druid", false},
      {"bot", "humanoid", true, false, 0, "druid", "Noite Fria", "outfit_mage_f_npc", false},
      {"bot", "humanoid", true, false, 0, "knight", "Lobo", "outfit_knight_m_npc", false},
      {"npc", "humanoid", false, true, 0, "novato", "Elena", "outfit_citizen_f_npc", false},
      {"npc", "brute", false, true, 0, "novato", "Elena", "", false},
      {"npc", "humanoid", false, true, 0, "novato", "Ninguem", "", false},
      {"", "brute", false, false, 302, "novato", "Troll", "302_npc", false},
      {"", "woolly", false, false, 304, "novato", "Ovelha", "304_npc", false},
      {"", "humanoid", false, false, 0, "novato", "Coisa", "", false},
      {"npc", "brute", false, true, 302, "novato", "Vigia", "", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.papel) + " " + c.nome);
    BonecoVesk* b = ator(c.papel, c.forma, c.jogador, c.npc, c.tipo, c.voc, c.nome);
    EXPECT_EQ(b->usa_rig() ? b->rig->id : "", c.chave);
    EXPECT_EQ(b->usa_glb(), c.glb) << "a rigged monster shows no static model";
    // Exactly one skeleton means that no second rig hangs unseen in the tree; a procedural body
    // must have none.
    int esqueletos = 0;
    b->for_each([&](eng::Node* n) { esqueletos += dynamic_cast<eng::Skeleton3D*>(n) != nullptr; });
    EXPECT_EQ(esqueletos, b->usa_rig() ? 1 : 0);
    if (b->usa_rig()) {
      EXPECT_EQ(b->rig->parent(), AcessoTeste::root_rig(*b));
    }
  }
  // The switch is consulted when a figure is built and when a key is resolved, so turning it off
  // affects the paladin created next, which had a rig in the first row.
  ModelosGlb::personagens = false;
  BonecoVesk* p = ator("heroi", "humanoid", true, false, 0, "paladin", "Ana");
  EXPECT_FALSE(p->usa_rig());
  EXPECT_EQ(RigPersonagem::resolver("heroi_paladin", false), "");
}

TEST_F(FigurasRig, MountedRigCarriesTheSocketsEyesAndLabel) {
  BonecoVesk* h = ator("heroi", "humanoid", true, false, 0, "paladin", "Ana");
  ASSERT_TRUE(h->usa_rig());
  EXPECT_TRUE(h->rig->heroi);
  // The figure's sockets hang under the rig's calibrated sockets, on the bones.
  auto* anexo = dynamic_cast<eng::BoneAttachment3D*>(h->sock_mao_d->parent()->parent());
  ASSERT_TRUE(anexo);
  EXPECT_EQ(h->rig->skel->bone_name(anexo->bone), "mixamorig_RightHand");
  EXPECT_EQ(h->sock_mao_d->parent(), h->rig->sockets["mao_d"]);
  // The label follows the height of the mounted rig, 0.42 above it, instead of the fixed height of
  // the procedural shape.
  EXPECT_NEAR(h->nome_label()->position().y, h->rig->altura + 0.42f, 0.02f);
  // On a rig the class kit keeps its hand pieces and takes the class's catalogue pieces.
  EXPECT_EQ(h->sock_corpo->child_count(), 0u);
  int arco = 0;
  // The vertex colour mark tells catalogue pieces from hand-built ones, so counting marked nodes
  // counts the catalogue models in the hand.
  h->sock_mao_d->for_each([&](eng::Node* n) { arco += n->get_meta(BonecoVesk::META_COR_VERTICE).truthy(); });
  EXPECT_EQ(arco, 1) << "the paladin's bow from the catalogue";
  EXPECT_TRUE(h->rig->armado) << "the right hand holds something";
  bool na_lista = false;
  // Compared by address: the list must hold the rig's own mesh, not a copy, or changing the listed
  // mesh would not reach the body on screen.
  for (const auto& m : AcessoTeste::visual_meshes(*h)) na_lista = na_lista || m.get() == h->rig->malha;
  EXPECT_TRUE(na_lista) << "the skinned body flashes with the figure";

  BonecoVesk* troll = ator("", "brute", false, false, 302, "novato", "Troll");
  ASSERT_TRUE(troll->usa_rig());
  ASSERT_EQ(AcessoTeste::olhos(*troll).size(), 2u);
  EXPECT_EQ(AcessoTeste::olhos(*troll)[0]->parent(), troll->sock_cabeca) << "rig eyes sit on the head socket";
  const eng::Dict info = RigPersonagem::indice().get_dict("302_npc");
  // Calls the same scale function with the index's height, so this proves that the rig receives
  // that result, not that the scale itself is a certain number.
  EXPECT_NEAR(troll->rig->escala, ModelosGlb::escala_rig_monstro(302, float(info.get_float("altura")), info), 1e-5f);
  BonecoVesk* cobra = ator("", "serpent", false, false, 307, "novato", "Cobra");
  ASSERT_TRUE(cobra->usa_rig());
  EXPECT_TRUE(cobra->rig->malha->surface_override_material(0)) << "tinted with the catalogue's tint";
}

TEST_F(FigurasRig, ARiggedHeroCyclingClassesHoldsSomethingWithOneSkeleton) {
  BonecoVesk* h = ator("heroi", "humanoid", true, false, 0, "novato", "Ana");
  // Starts with the class the figure already has and comes back to the paladin at the end, so both
  // an unchanged class and a return to an earlier one are covered.
  for (const char* voc : {"novato", "knight", "paladin", "druid", "sorcerer", "paladin"}) {
    h->apply_vocation(voc);
    ASSERT_TRUE(h->usa_rig()) << voc;
    EXPECT_EQ(h->rig->id, RigPersonagem::POR_VOCACAO().at(voc));
    EXPECT_GT(h->sock_mao_d->child_count(), 0u) << voc;
    // Counted right after the class change, without a frame in between, so the old rig must
    // already be out of the tree.
    int esqueletos = 0;
    h->for_each([&](eng::Node* n) { esqueletos += dynamic_cast<eng::Skeleton3D*>(n) != nullptr; });
    EXPECT_EQ(esqueletos, 1) << voc;
  }
  h->vestir_outfit(eng::Color(1, 0, 0), eng::Color(0, 0, 1), "Hunter", "f");
  // A hero's outfit key is built from the lower-case outfit name and the sex. It has no "_npc"
  // ending, unlike the outfit keys of bots and NPCs in BodyChoiceByRoleAndShape.
  EXPECT_EQ(h->rig->id, "outfit_hunter_f");
  h->apply_equipamento(eng::Dict{{"right_hand", eng::Dict{{"name", "Spike Sword"}, {"attack", 24}}}});
  int espada = 0;
  h->sock_mao_d->for_each([&](eng::Node* n) { espada += n->get_meta(BonecoVesk::META_COR_VERTICE).truthy(); });
  // One marked piece and no more: the sword takes the place of the paladin's bow rather than
  // joining it.
  EXPECT_EQ(espada, 1);
  EXPECT_EQ(h->pecas_de_item, 1);
}

TEST_F(FigurasRig, QuadrupedEyesSitAtTheHeadOfTheBody) {
  for (int tipo : {304, 311, 306, 308, 309, 310, 317, 318}) {
    BonecoVesk* q = ator("", "quadruped", false, false, tipo, "novato", "Bicho");
    ASSERT_TRUE(q->usa_rig()) << tipo;
    ASSERT_TRUE(q->rig->quadrupede) << tipo;
    EXPECT_FALSE(q->eh_fauna_pulante()) << tipo;
    ASSERT_FALSE(AcessoTeste::olhos(*q).empty()) << tipo;
    // The eyes hang below a bone, so their own position says little about height. Going through
    // world space into the rig's space makes the value comparable with the rig's height.
    const float olho = q->rig->to_local(AcessoTeste::olhos(*q)[0]->global_position()).y;
    // The band runs from just under half the height to slightly above the top, which leaves room
    // for heads carried low as well as raised ones.
    EXPECT_GT(olho, 0.45f * q->rig->altura) << tipo;
    EXPECT_LT(olho, 1.1f * q->rig->altura) << tipo;
  }
}

TEST_F(FigurasRig, BodyUpdateDrivesTheRigAndItsCombatCalls) {
  BonecoVesk* troll = ator("", "brute", false, false, 302, "novato", "Troll");
  ASSERT_TRUE(troll->usa_rig());
  troll->walking = true;
  troll->vel_fixa = 1.0f;
  for (int i = 0; i < 5; ++i) {
    // The tree's frame and the figure's own update are driven separately, both with the same step.
    tree.process_frame(1.0 / 60.0);
    AcessoTeste::processar(*troll, 1.0 / 60.0);
  }
  EXPECT_EQ(troll->rig->anim_atual, "walk");
  // A fixed speed on the figure must reach the rig as a direct speed.
  EXPECT_TRUE(troll->rig->vel_direta);
  troll->walking = false;
  troll->telegraph(0.7f);
  // The attack has phases: the warning puts the rig in its preparation phase, and the blow that
  // follows is counted once as the end of it.
  EXPECT_EQ(troll->rig->tres, "prep");
  troll->golpe_snap(0.5f);
  EXPECT_EQ(troll->rig->golpes_tres, 1);
  troll->hit_stop(0.2f);
  AcessoTeste::processar(*troll, 1.0 / 60.0);
  EXPECT_EQ(troll->rig->anim->speed_scale, 0.0f);
  // The stop lasts 0.2 s and one step of 1/60 s has already passed. Twenty more make 0.35 s in
  // all, so the animation must be running again.
  for (int i = 0; i < 20; ++i) AcessoTeste::processar(*troll, 1.0 / 60.0);
  EXPECT_GT(troll->rig->anim->speed_scale, 0.0f);
  // The return value must be longer than half a second, and the death clip must already be playing
  // when the call returns.
  EXPECT_GT(troll->morte_monstro(2.0f), 0.5f);
  EXPECT_EQ(troll->rig->anim->current_animation(), "death");
  troll->reviver();
  EXPECT_EQ(troll->rig->anim_atual, "idle");
}

TEST_F(FigurasRig, CrowdBenchmarkMakesItsFiguresLineAndTimer) {
  RigPersonagem::VizinhosMultidao v;
  v.heroi = {100, 100, 7};
  // Blocks the column three tiles to the hero's positive x side, which takes cells out of ring 3
  // but none out of ring 2.
  v.andavel = [](int x, int, int) { return x != 103; };  // one column is blocked
  // Maps tiles straight to world x and z, so the loop below can read the tile offsets back from
  // the positions.
  v.mundo = [](int x, int y, int) { return eng::Vec3(float(x), 0.0f, float(y)); };
  v.atores = atores;
  v.raiz = tree.root();
  int ligado = 0;
  v.ligar_medicao = [&] { ++ligado; };
  v.medir = [] { return MedidorRig::Tempos{}; };
  // Minus one means the option was not given, and then nothing may be created. A request for 0 is
  // a real request: it prints its line and adds the timer.
  EXPECT_EQ(RigPersonagem::multidao_se_pedido({"--outra"}, v), -1);
  EXPECT_EQ(ligado, 0);
  EXPECT_EQ(tree.root()->find_child("MedidorRig", false), nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RigPersonagem::multidao_se_pedido({"--rig_multidao=0"}, v), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "RIG_MULTIDAO n=0 rigados=0 (chave personagens=true)\n");
  EXPECT_NE(tree.root()->find_child("MedidorRig", false), nullptr);
  EXPECT_EQ(ligado, 1) << "the timer switches the render-time measurement on";
  testing::internal::CaptureStdout();
  // When the option is repeated the last value wins: 12 and not 5.
  EXPECT_EQ(RigPersonagem::multidao_se_pedido({"--rig_multidao=5", "--rig_multidao=12"}, v), 12);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "RIG_MULTIDAO n=12 rigados=12 (chave personagens=true)\n");
  int andando = 0, anel2 = 0;
  for (const auto& c : atores->children()) {
    auto* b = dynamic_cast<BonecoVesk*>(c.get());
    // The container may hold nodes that are not figures; these are skipped.
    if (!b) continue;
    const int dx = int(b->position().x) - 100, dy = int(b->position().z) - 100;
    const int anel = std::max(std::abs(dx), std::abs(dy));
    EXPECT_TRUE(anel == 2 || anel == 3) << "the inner rings fill first";
    // Ring 2 has 16 cells and half of them have an even dx + dy, which makes 8. The other 4 of the
    // 12 figures go to ring 3, away from its blocked column.
    anel2 += anel == 2;
    EXPECT_EQ((dx + dy) % 2, 0);
    EXPECT_NE(dx, 3);
    EXPECT_TRUE(b->usa_rig());
    andando += b->walking;
  }
  // Half of the twelve walk and the rest stand, so a measurement covers both animations.
  EXPECT_EQ(andando, 6);
  EXPECT_EQ(anel2, 8) << "the 8 checkerboard cells of ring 2";
}

// A data tree of its own whose index names creature models that exist but cannot be read.
TEST_F(FigurasRig, ACreatureWhoseCharacterCannotBeMadeGetsItsShapesBody) {
  namespace fs = std::filesystem;
  // The process number keeps parallel runs apart, and the removal below clears what an earlier run
  // with the same number may have left.
  const fs::path raiz = fs::temp_directory_path() / ("vesk_rig_quebrado_" + std::to_string(::getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "assets/models/personagens");
  // The file exists, so the key resolves, but its text is no model, so loading fails. That reaches
  // the fallback after resolving, not the plain case of a missing file.
  ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/personagens/quebrado.glb").string(), "glTF nada"));
  struct Caso {
    const char* forma;
    int tipo;
    int pecas;
    float rotulo;
  };
  // Piece counts and label heights equal those of ShapesPlacePivotsPiecesLabelAndShadow: the
  // fallback has to be the full body of the shape, not a generic one.
  const Caso casos[] = {
      {"spider", 310, 10, 0.9f},
      {"quadruped", 304, 9, 1.25f},
      {"serpent", 307, 4, 0.85f},
      {"brute", 302, 24, 2.05648f},
  };
  eng::Dict idx;
  for (const Caso& c : casos)
    idx.set(std::to_string(c.tipo) + "_npc", eng::Dict{{"arquivo", "assets/models/personagens/quebrado.glb"}});
  ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/personagens_rig.json").string(), eng::json::write(idx)));
  // The root changes before the reset, so that the next lookup reads the index written above
  // instead of the one already held.
  eng::files::set_res_root(raiz);
  RigPersonagem::reset_classe();
  // With static models off as well, the only body left for a failed rig is the procedural shape.
  ModelosGlb::ligado = false;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.forma);
    BonecoVesk* b = ator("", c.forma, false, false, c.tipo, "novato", "Bicho");
    EXPECT_EQ(RigPersonagem::resolver(std::to_string(c.tipo), true), std::to_string(c.tipo) + "_npc")
        << "the key resolves to a file that exists";
    EXPECT_FALSE(b->usa_rig());
    EXPECT_EQ(b->pecas_fonte, c.pecas);
    EXPECT_NEAR(AcessoTeste::hp_bar_root(*b)->position().y, c.rotulo, 1e-4f);
    EXPECT_EQ(AcessoTeste::olhos(*b).size(), 2u);
  }
  // A failed load must not count as a loaded character.
  EXPECT_EQ(RigPersonagem::carregados, 0);
  fs::remove_all(raiz);
}

// A hero whose class model cannot be read stands on the procedural biped; a class change that
// rigs it frees that body, and no later dressing may reach the freed pieces.
TEST_F(FigurasRig, ARebuildFromTheProceduralFallbackKeepsNoFreedPieces) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::temp_directory_path() / ("vesk_rig_troca_" + std::to_string(::getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "assets/models/personagens");
  const std::string quebrado = "assets/models/personagens/quebrado.glb";
  // Read while the root is still the source tree; after the switch below the index would come from
  // the new tree.
  const std::string knight = RigPersonagem::indice().get_dict("heroi_knight").get_string("arquivo");
  ASSERT_TRUE(eng::files::write_text((raiz / quebrado).string(), "glTF nada"));
  // Keeps the same relative path, so the knight's index entry can be copied unchanged and still
  // point at a readable model.
  fs::copy_file(fs::path(VESK_SOURCE_DIR) / knight, raiz / knight);
  eng::Dict idx;
  idx.set("heroi_novato", eng::Dict{{"arquivo", quebrado}});
  idx.set("heroi_knight", RigPersonagem::indice().get_dict("heroi_knight"));
  ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/personagens_rig.json").string(), eng::json::write(idx)));
  eng::files::set_res_root(raiz);
  RigPersonagem::reset_classe();

  BonecoVesk* h = ator("heroi", "humanoid", true, false, 0, "novato", "Ana");
  ASSERT_FALSE(h->usa_rig());
  ASSERT_FALSE(AcessoTeste::pecas_camisa(*h).empty()) << "the fallback biped has its shirt";
  const eng::Dict pernas_pes{{"legs", eng::Dict{{"name", "Studded Legs"}, {"icon_color", "#ff00ff"}}},
                             {"feet", eng::Dict{{"name", "Leather Boots"}, {"icon_color", "#00ff00"}}}};
  h->apply_vocation("knight");
  ASSERT_TRUE(h->usa_rig());
  EXPECT_EQ(h->rig->id, "heroi_knight");
  tree.process_frame(1.0 / 60.0);  // the fallback body goes at the end of the frame
  // These lists hold plain pointers to pieces of the fallback body. They must be emptied on the
  // change, or the dressing calls below would write to freed nodes.
  EXPECT_TRUE(AcessoTeste::pecas_camisa(*h).empty());
  EXPECT_TRUE(AcessoTeste::pecas_calca(*h).empty());
  EXPECT_TRUE(AcessoTeste::pecas_bota(*h).empty());
  EXPECT_TRUE(AcessoTeste::olhos_pisca(*h).empty());
  h->vestir_outfit(eng::Color(1, 0, 0), eng::Color(0, 0, 1));
  h->apply_equipamento(pernas_pes);
  // Both worn items count although the rig has no separate trouser or boot pieces to colour.
  EXPECT_EQ(h->pecas_de_item, 2);

  // Back to the class whose model cannot be read: a biped of its own that the dressing colours.
  h->apply_vocation("novato");
  ASSERT_FALSE(h->usa_rig());
  tree.process_frame(1.0 / 60.0);
  h->apply_equipamento(pernas_pes);
  ASSERT_FALSE(AcessoTeste::pecas_calca(*h).empty());
  // The legs' #ff00ff arrives on the new biped, which shows that the lists were filled again with
  // its own pieces.
  for (eng::MeshInstance3D* p : AcessoTeste::pecas_calca(*h)) EXPECT_TRUE(perto(mat(p).albedo, eng::Color(1, 0, 1)));
  fs::remove_all(raiz);
}

}  // namespace
}  // namespace boneco_teste
