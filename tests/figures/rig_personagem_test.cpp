// Rigged characters: keys, build, sockets, grips, fist, sets and speeds.
#include <filesystem>

#include "engine/anim/bone_attachment3d.h"
#include "engine/core/json.h"
#include "tests/figures/rig_fixture.h"
#include "tools/models/catalogo_modelos.h"

namespace rig_teste {
namespace {

namespace fs = std::filesystem;

// Checks rigged characters built from the shipped models, or from small data trees written to a
// temporary folder, against the index and grip files they are read from. Tests pick a key, create
// the character through the fixture, change its state and then read bones, sockets, clips or
// materials; animated poses get some frames from quadros before they are measured. Loaded data is
// shared at class level, so a test that swaps the resource root resets the class before creating
// anything.
TEST_F(Rigs, KeysFollowTheModelTables) {
  struct Caso {
    std::string obtido, esperado;
  };
  // A known outfit name wins over the vocation, and for bots the name decides between the f and m
  // models. An unknown vocation gives no key for a hero but a citizen for a bot. Creature 302
  // resolves to its _npc key whatever the flag, while an empty or missing key gives an empty
  // result.
  const Caso casos[] = {
      {RigPersonagem::id_heroi("paladin"), "heroi_paladin"},
      {RigPersonagem::id_heroi("knight", "Hunter", "f"), "outfit_hunter_f"},
      {RigPersonagem::id_heroi("knight", "Hunter", "m"), "outfit_hunter_m"},
      {RigPersonagem::id_heroi("pirata"), ""},
      {RigPersonagem::id_bot("druid", "Noite Fria"), "outfit_mage_f"},
      {RigPersonagem::id_bot("druid", "Lobo"), "outfit_mage_m"},
      {RigPersonagem::id_bot("pirata", "Lobo"), "outfit_citizen_m"},
      {RigPersonagem::id_npc("Elena"), "outfit_citizen_f"},
      {RigPersonagem::id_npc("Ninguem"), ""},
      {RigPersonagem::resolver("heroi_paladin", false), "heroi_paladin"},
      {RigPersonagem::resolver("outfit_mage_f", true), "outfit_mage_f_npc"},
      {RigPersonagem::resolver("outfit_mage_f", false), "outfit_mage_f"},
      {RigPersonagem::resolver("302", true), "302_npc"},
      {RigPersonagem::resolver("302", false), "302_npc"},
      {RigPersonagem::resolver("", false), ""},
      {RigPersonagem::resolver("heroi_inexistente", false), ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado);
  for (const auto& [voc, modelo] : RigPersonagem::POR_VOCACAO()) EXPECT_EQ(RigPersonagem::id_para(voc), modelo);
  // With the switch off even an existing key resolves to nothing. Resolving does not load scenes
  // either, so the count is still 0.
  ModelosGlb::personagens = false;
  EXPECT_EQ(RigPersonagem::resolver("heroi_paladin", false), "");
  EXPECT_EQ(RigPersonagem::carregados, 0);
}

TEST_F(Rigs, PaladinHoldsItsHandSocketOnTheHandBone) {
  RigPersonagem* r = criar("heroi_paladin", true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name(), "RigPersonagem");
  EXPECT_EQ(r->modelo->name(), "Modelo");
  EXPECT_EQ(r->skel->bone_count(), 65);
  EXPECT_EQ(r->anim->get_animation("walk")->loop_mode, eng::Animation::LoopMode::Linear);
  EXPECT_EQ(r->anim->get_animation("attack")->loop_mode, eng::Animation::LoopMode::None);
  EXPECT_FALSE(r->leve);
  EXPECT_EQ(r->modelo_id, "heroi_paladin");
  EXPECT_EQ(r->anim_atual, "idle");
  ASSERT_EQ(r->sockets.size(), 5u);
  // Each socket must hang from an attachment bound to the bone the table names, since this is what
  // carries held pieces along with the pose.
  for (const auto& [socket, osso] : RigPersonagem::OSSO()) {
    auto* anexo = dynamic_cast<eng::BoneAttachment3D*>(r->sockets[socket]->parent());
    ASSERT_TRUE(anexo) << socket;
    EXPECT_EQ(anexo->name(), "Osso_" + socket);
    EXPECT_EQ(r->skel->bone_name(anexo->bone), osso);
  }
  EXPECT_TRUE(r->skel->find_child("Golpe"));
  quadros(r, 30);
  const float mao = glm::distance(r->sockets["mao_d"]->global_position(), osso_mundo(r, "mixamorig_RightHand"));
  EXPECT_LT(mao, 0.15f);
  EXPECT_GT(mao, 0.01f) << "the grip sits in the palm, not on the wrist";
  // The figure puts its label 0.42 above the rig's height.
  const float rotulo = r->altura + 0.42f - osso_mundo(r, "mixamorig_HeadTop_End").y;
  EXPECT_GT(rotulo, 0.15f);
  EXPECT_LT(rotulo, 0.8f);
  const float pe = r->pe_y_atual(*r);
  EXPECT_GT(pe, -0.04f);
  EXPECT_LT(pe, 0.05f);
  EXPECT_EQ(RigPersonagem::carregados, 1);
  criar("heroi_paladin", true);
  EXPECT_EQ(RigPersonagem::carregados, 1) << "one scene per key";
}

TEST_F(Rigs, SpeedsComeFromTheIndexAndTheBodyForm) {
  const eng::Dict idx = RigPersonagem::indice();
  RigPersonagem* h = criar("heroi_paladin", true);
  EXPECT_NEAR(h->vel_walk, float(idx.get_dict("heroi_paladin").get_float("vel_walk")) * RigPersonagem::ESCALA, 1e-5f);
  EXPECT_GT(h->vel_run, 1.3f * h->vel_walk);
  RigPersonagem* cobra = criar("307_npc", false);
  ASSERT_TRUE(cobra->serpente);
  const eng::Dict e = idx.get_dict("307_npc");
  // A serpent's speed comes from its length along z: half a body per walk cycle. A scaled length
  // of 2 and a clip of 1 s would give 2 * 0.5 / 1 = 1 unit per second, and 2 when running.
  const float comp = float(e.get("aabb_max").to_vec3().z - e.get("aabb_min").to_vec3().z) * RigPersonagem::ESCALA;
  EXPECT_NEAR(cobra->vel_walk, comp * 0.5f / float(e.get_float("duracao_walk")), 1e-4f);
  EXPECT_NEAR(cobra->vel_run, 2.0f * cobra->vel_walk, 1e-5f);
  RigPersonagem* morcego = criar("301_npc", false);
  EXPECT_TRUE(morcego->voa);
  EXPECT_NEAR(morcego->altura, float(idx.get_dict("301_npc").get("aabb_max").to_vec3().y) * RigPersonagem::ESCALA, 1e-5f);
  for (const char* k : {"301_npc", "305_npc", "313_npc", "315_npc", "319_npc"}) {
    RigPersonagem* m = criar(k, false);
    EXPECT_GT(m->vel_walk, 0.05f) << k;
    EXPECT_LT(m->vel_walk, 4.0f) << k;
    EXPECT_TRUE(m->tem_tres()) << k;
  }
}

TEST_F(Rigs, QuadrupedEyesAndFeetSitOnTheBody) {
  for (const char* k : {"304_npc", "306_npc", "308_npc", "309_npc", "310_npc", "311_npc", "317_npc", "318_npc"}) {
    RigPersonagem* q = criar(k, false);
    ASSERT_TRUE(q->quadrupede) << k;
    EXPECT_FALSE(q->serpente) << k;
    EXPECT_TRUE(q->tem("farejar")) << k;
    EXPECT_LT(std::abs(q->pe_y_atual(*q)), 0.08f) << k;
    // The eyes of the model, carried into the rig's frame.
    const eng::Vec3 cab = eng::Vec3(RigPersonagem::indice().get_dict(k).get("cabeca_centro").to_vec3());
    // The head centre in the index is in model space; the transform of modelo brings it to the
    // rig's frame, where altura is measured.
    const float olho = q->modelo->transform().xform(cab).y;
    EXPECT_GT(olho, 0.45f * q->altura) << k;
    EXPECT_LT(olho, 1.1f * q->altura) << k;
  }
}

TEST_F(Rigs, GripsPlacePiecesOnTheGripPoint) {
  RigPersonagem* r = criar("heroi_paladin", true);
  auto pega = r->pega("mao_d");
  // The result is optional: an unknown socket, or a model that has no grip entry, gives an empty
  // value that callers must test.
  ASSERT_TRUE(pega);
  // Under the socket, the grip lands on the file's point in the hand bone's space.
  const eng::Transform3D no_osso = r->sockets["mao_d"]->transform() * *pega;
  // The expected point is read from the grip file itself, so retuning a grip there does not break
  // the test. The socket mao_d takes its data from the entry mao_direita.
  const eng::Dict e = eng::json::parse_value(*eng::files::read_text("res://assets/models/equip/empunhadura.json"))
                          ->to_dict().get_dict("modelos").get_dict("heroi_paladin").get_dict("mao_direita");
  EXPECT_LT(glm::distance(no_osso.origin, e.get("ponto").to_vec3()), 1e-4f);
  EXPECT_LT(glm::distance(no_osso.basis[1], eng::Vec3(0, 0, 1)), 1e-4f) << "the blade points forward";
  EXPECT_FALSE(r->pega("joelho"));
  EXPECT_FALSE(criar("304_npc")->pega("mao_d")) << "no grip entry for a sheep";
}

TEST_F(Rigs, FistVariantIsBuiltOncePerKeyAndClosesTheRightHand) {
  RigPersonagem* a = criar("heroi_paladin", true);
  RigPersonagem* b = criar("heroi_paladin", true);
  a->set_armado(true);
  ASSERT_TRUE(a->armado);
  auto lib = a->anim->get_animation_library("armado");
  ASSERT_TRUE(lib);
  // The armed library holds closed-hand versions of the ordinary clips under the same names, and
  // leaves out the clip that supplies the finger pose.
  EXPECT_FALSE(lib->has_animation("mao_direita_fechada"));
  EXPECT_TRUE(lib->has_animation("walk"));
  b->set_armado(true);
  EXPECT_EQ(b->anim->get_animation_library("armado"), lib) << "one library per key";
  EXPECT_EQ(a->anim->current_animation(), "armado/idle");
  quadros(a, 20);  // past the 0.18 s blend
  const int dedo = a->skel->find_bone("mixamorig_RightHandIndex2");
  const auto fechada = a->anim->get_animation("mao_direita_fechada");
  int fechados = 0;
  // The colon before the bone name makes the suffix match a whole bone. Counting the matches keeps
  // the test from passing when no track is found.
  for (const auto& tr : fechada->tracks)
    if (tr.path.ends_with(":mixamorig_RightHandIndex2")) {
      const glm::quat q = eng::Animation::sample_rotation(tr, fechada->length * 0.5f);
      ++fechados;
      // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999
      // allows about 1.6 degrees.
      EXPECT_GT(std::abs(glm::dot(q, a->skel->bone_pose(dedo).rotation)), 0.9999f);
    }
  EXPECT_EQ(fechados, 1);
  a->set_armado(false);
  EXPECT_EQ(a->anim->current_animation(), "idle");
  RigPersonagem* cobra = criar("307_npc");
  cobra->set_armado(true);
  EXPECT_FALSE(cobra->armado) << "a serpent has no fingers to close";
}

// Without the closed-hand clip the fist is made from the hand's bones, closing toward the palm.
TEST_F(Rigs, FistFromTheHandBonesWhenTheModelHasNoClosedHandClip) {
  RigPersonagem* r = criar("heroi_knight", true);
  // The default library is replaced by a copy without the closed-hand clip. This has to come
  // before set_armado, which looks for that clip when it builds the fist.
  auto lib = std::make_shared<eng::AnimationLibrary>();
  for (const std::string& n : r->anim->get_animation_library("")->animation_names())
    if (n != "mao_direita_fechada") lib->add_animation(n, r->anim->get_animation(n));
  r->anim->add_animation_library("", lib);
  const int mao = r->skel->find_bone("mixamorig_RightHand"), ponta = r->skel->find_bone("mixamorig_RightHandIndex4");
  // The fingertip is measured in the space of the hand bone before and after, so arm movement from
  // the idle clip does not count as curling.
  const eng::Vec3 antes = r->skel->bone_global_rest(mao).affine_inverse().xform(r->skel->bone_global_rest(ponta).origin);
  r->set_armado(true);
  ASSERT_TRUE(r->armado);
  quadros(r, 30);
  const auto g = RigPersonagem::globais(*r->skel);
  const eng::Vec3 depois = g[size_t(mao)].affine_inverse().xform(g[size_t(ponta)].origin);
  // The right palm faces the body (+x): the fingertip curls that way and up toward the wrist.
  EXPECT_GT(depois.x - antes.x, 0.01f);
  EXPECT_GT(depois.y - antes.y, 0.03f);
}

// A small data tree of its own: the paladin and a leather set written here.
TEST_F(Rigs, LeatherSetBindsToTheCharacterSkeletonByName) {
  // The process id keeps parallel runs out of each other's folder, and the removal below clears
  // what an earlier run may have left.
  fs::path raiz = fs::temp_directory_path() / ("vesk_rig_set_" + std::to_string(::getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "assets/models/personagens");
  fs::create_directories(raiz / "assets/models/equip");
  fs::copy(fs::path(VESK_SOURCE_DIR) / "assets/models/personagens/heroi_paladin.glb", raiz / "assets/models/personagens");
  // Both keys share one file and differ in the quadruped flag, so the refusal for ovelha at the
  // end comes from the index and not from the model.
  eng::Dict idx{{"heroi_paladin", eng::Dict{{"arquivo", "assets/models/personagens/heroi_paladin.glb"}}},
                {"ovelha", eng::Dict{{"arquivo", "assets/models/personagens/heroi_paladin.glb"}, {"quadrupede", true}}}};
  ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/personagens_rig.json").string(), eng::json::write(idx)));
  modelos::Humanoide h(modelos::CatalogoModelos::HUMANOIDES().at("heroi_paladin"));
  modelos::MalhaGerada colete;
  const int peito = h.osso("mixamorig_Spine2");
  colete.caixa({0, 1.3f, 0}, {0.2f, 0.15f, 0.14f}, {0.5f, 0.3f, 0.1f}, peito);
  modelos::EscritorGlb w;
  w.ossos = h.ossos();
  auto bytes = w.gravar(colete, "colete");
  ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/equip/set_couro_corpo.glb").string(),
                                     std::string(bytes.begin(), bytes.end())));
  // The new root alone is not enough: the class may still hold data read from the old one, so the
  // reset follows it and precedes criar.
  eng::files::set_res_root(raiz);
  RigPersonagem::reset_classe();

  RigPersonagem* r = criar("heroi_paladin", true);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->vestir("pernas", true)) << "no set file for the legs";
  ASSERT_TRUE(r->vestir("corpo", true));
  EXPECT_TRUE(r->vestido("corpo"));
  auto* set = dynamic_cast<eng::SkinnedMeshInstance3D*>(r->skel->find_child("Set_corpo", false));
  ASSERT_TRUE(set);
  EXPECT_EQ(r->malhas().size(), 2u);
  // The piece follows the character's chest bone.
  r->skel->set_bone_pose_rotation(r->skel->find_bone("mixamorig_Spine"), glm::angleAxis(0.8f, eng::Vec3(1, 0, 0)));
  // The box is bound to Spine2, which hangs above Spine, so bending the lower bone by 0.8 rad must
  // carry the box's first vertex away from its rest position.
  const eng::Vec3 antes = colete.lista()[0].pos;
  const eng::Vec3 depois = set->skinned_surface(0).positions[0];
  EXPECT_GT(glm::distance(antes, depois), 0.05f);
  // The return value tells whether the piece is worn afterwards, so a successful removal gives
  // false. The node leaves the skeleton at once.
  EXPECT_FALSE(r->vestir("corpo", false));
  EXPECT_FALSE(r->vestido("corpo"));
  EXPECT_EQ(r->skel->find_child("Set_corpo", false), nullptr);
  RigPersonagem* q = criar("ovelha");
  EXPECT_FALSE(q->vestir("corpo", true)) << "quadrupeds wear no sets";
  fs::remove_all(raiz);
}

// Grip entries read from a grip file of a data tree written here.
TEST_F(Rigs, GripAxesDefaultToIdentityAndADegenerateBasisGivesNoGrip) {
  fs::path raiz = fs::temp_directory_path() / ("vesk_rig_pega_" + std::to_string(::getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "assets/models/personagens");
  fs::copy(fs::path(VESK_SOURCE_DIR) / "assets/models/personagens/heroi_paladin.glb", raiz / "assets/models/personagens");
  eng::Dict idx{{"heroi_paladin", eng::Dict{{"arquivo", "assets/models/personagens/heroi_paladin.glb"}}}};
  ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/personagens_rig.json").string(), eng::json::write(idx)));
  struct Caso {
    const char* nome;
    eng::Dict entrada;
    bool pega;
  };
  // Axes not given come from the identity, and a grip needs three independent axes. In the second
  // row X (1, 0, 0), Y (0, 1, 1), Z (0, 0, 1) has determinant 1 and is accepted. The last three
  // rows have determinant 0: parallel axes, a zero axis, and Z = X + Y.
  const Caso casos[] = {
      {"no axes at all", eng::Dict{{"ponto", eng::Array{0.0, -0.05, 0.0}}}, true},
      {"only a tilted Y given", eng::Dict{{"Y", eng::Array{0, 1, 1}}}, true},
      {"X and Y parallel", eng::Dict{{"X", eng::Array{1, 0, 0}}, {"Y", eng::Array{2, 0, 0}}}, false},
      {"X of zero length", eng::Dict{{"X", eng::Array{0, 0, 0}}}, false},
      {"Z in the plane of X and Y", eng::Dict{{"X", eng::Array{1, 0, 0}}, {"Y", eng::Array{0, 1, 0}}, {"Z", eng::Array{1, 1, 0}}}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    eng::Dict arquivo{{"modelos", eng::Dict{{"heroi_paladin", eng::Dict{{"mao_direita", c.entrada}}}}}};
    ASSERT_TRUE(eng::files::write_text((raiz / "assets/models/equip/empunhadura.json").string(), eng::json::write(arquivo)));
    eng::files::set_res_root(raiz);
    // The grip file changes in each round, so the class is reset to read it again.
    RigPersonagem::reset_classe();
    RigPersonagem* r = criar("heroi_paladin", true);
    ASSERT_TRUE(r);
    auto p = r->pega("mao_d");
    ASSERT_EQ(p.has_value(), c.pega);
    if (!p) continue;
    for (int k = 0; k < 3; ++k)
      for (int e = 0; e < 3; ++e) EXPECT_TRUE(std::isfinite(p->basis[k][e]));
    const eng::Transform3D no_osso = r->sockets["mao_d"]->transform() * *p;
    EXPECT_LT(glm::distance(no_osso.basis[0], eng::Vec3(1, 0, 0)), 1e-4f) << "identity X";
    // A row without ponto expects the grip at the bone's origin.
    EXPECT_LT(glm::distance(no_osso.origin, c.entrada.get("ponto").to_vec3(eng::Vec3(0.0f))), 1e-4f);
  }
  fs::remove_all(raiz);
}

TEST_F(Rigs, TintCopiesMaterialsOncePerColour) {
  RigPersonagem* a = criar("302_npc");
  RigPersonagem* b = criar("302_npc");
  a->tingir(eng::Color(0.62f, 0.92f, 0.42f, 1.0f));
  b->tingir(eng::Color(0.62f, 0.92f, 0.42f, 1.0f));
  ASSERT_TRUE(a->malha->surface_override_material(0));
  // The same pointer means both characters share one tinted copy. It must differ from the mesh's
  // own material, which would otherwise carry the tint to untinted characters using that mesh.
  EXPECT_EQ(a->malha->surface_override_material(0), b->malha->surface_override_material(0));
  EXPECT_NE(a->malha->surface_override_material(0), a->malha->mesh()->surface_material(0));
}

}  // namespace
}  // namespace rig_teste
