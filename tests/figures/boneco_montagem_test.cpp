// The build of a figure: node tree, body choice, shapes, class kits and worn items.
#include <glm/gtc/epsilon.hpp>

#include "engine/render/primitive_mesh.h"
#include "src/models/modelos_glb.h"
#include "tests/figures/acesso_teste.h"
#include "tests/figures/boneco_fixture.h"

using namespace boneco_teste;

namespace {

// Compares each axis on its own with an absolute tolerance, not the distance between the points.
// The comparison is strictly less than, so a tolerance of 0 would reject even equal vectors.
bool perto3(eng::Vec3 a, eng::Vec3 b, float tol = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, tol));
}

// Keeps the children's order, which is what the tree test checks. Once the limit is reached the
// remaining children are skipped, so a small limit turns a comparison into a check of the first
// entries only.
std::vector<std::string> nomes_filhos(eng::Node* n, size_t ate = 99) {
  std::vector<std::string> v;
  for (const auto& c : n->children())
    if (v.size() < ate) v.push_back(c->name());
  return v;
}

}  // namespace

TEST_F(Figuras, NodeTreeFollowsTheBuildOrder) {
  BonecoVesk* b = criatura("humanoid");
  EXPECT_EQ(nomes_filhos(b), (std::vector<std::string>{"Rig", "AnelTelegraph", "SombraContato",
                                                        "BarraHp", "Nome", "Fala"}));
  EXPECT_EQ(nomes_filhos(AcessoTeste::root_rig(*b)),
            (std::vector<std::string>{"PivoCorpo", "PivoPernaE", "PivoPernaD"}));
  // Limited to five names, so pieces that the shape adds after these may change without failing
  // here, while inserting one before them does fail.
  EXPECT_EQ(nomes_filhos(AcessoTeste::body_pivot(*b), 5),
            (std::vector<std::string>{"PivoCabeca", "PivoBracoE", "PivoBracoD", "corpo", "costas"}));
  EXPECT_EQ(b->sock_mao_d->parent(), AcessoTeste::arm_r(*b));
  EXPECT_EQ(b->sock_mao_e->parent(), AcessoTeste::arm_l(*b));
  EXPECT_EQ(b->sock_cabeca->parent(), AcessoTeste::head_pivot(*b));
  // The mark separates what the build made from children added by others.
  // RebuildKeepsOutsideChildrenAndTheHpShown relies on it, since an unmarked child has to survive
  // a rebuild.
  for (const auto& c : b->children()) EXPECT_TRUE(c->has_meta(BonecoVesk::META_VISUAL)) << c->name();
  EXPECT_TRUE(AcessoTeste::montado(*b));
  EXPECT_EQ(b->hp, 100);
  EXPECT_EQ(b->max_hp, 100);
}

TEST_F(Figuras, BodyChoiceByRole) {
  struct Caso {
    const char* forma;
    bool jogador, npc;
    int tipo;
    bool olhos, kit;
    // Total of body and kit pieces. A bare biped has 21, hair makes it 24, and the player row adds
    // 4 kit pieces, the same total as the novato row of ClassKitsDressEachSocket (1 + 1 + 0 + 1 +
    // 1).
    size_t pecas;
  };
  // Without the catalogue no creature shows a static model; players wear their kit.
  const Caso casos[] = {
      {"humanoid", false, false, 301, true, false, 21},
      {"humanoid", true, false, 0, false, true, 24 + 4},
      {"humanoid", false, true, 0, false, false, 24},
      {"skeleton", false, true, 0, false, false, 24},
      {"biped", false, false, 320, true, false, 2},
      {"", false, false, 320, true, false, 2},
      {"rodent", false, false, 305, true, false, 7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.forma) + (c.jogador ? " jogador" : c.npc ? " npc" : " criatura"));
    BonecoVesk* b = criar(c.forma, c.jogador, c.npc, c.tipo);
    EXPECT_FALSE(b->usa_glb());
    EXPECT_FALSE(b->usa_rig());
    EXPECT_EQ(b->find_child("Glb"), nullptr);
    EXPECT_EQ(AcessoTeste::olhos(*b).size(), c.olhos ? 2u : 0u);
    // The telegraph ring shares the column of the eyes because both belong to creatures only:
    // players and NPCs have neither.
    EXPECT_EQ(AcessoTeste::anel_tel(*b) != nullptr, c.olhos);
    // The body socket stands for the whole kit here, since each class kit in
    // ClassKitsDressEachSocket puts one torso piece on it.
    EXPECT_EQ(b->sock_corpo->child_count() > 0, c.kit);
    EXPECT_EQ(size_t(b->pecas_fonte), c.pecas);
    EXPECT_NE(b->find_child("SombraContato", false), nullptr);
  }
}

TEST_F(Figuras, MonsterRigIsLookedForOnlyWithoutARoleAndFromType300) {
  BonecoVesk* m = criatura("spider");
  EXPECT_TRUE(m->eh_monstro_rig());
  // Type 310 alone would qualify, so it is the NPC flag that rules the monster rig out.
  BonecoVesk* npc = criar("humanoid", false, true, 310);
  EXPECT_FALSE(npc->eh_monstro_rig());
  // This figure never goes through setup: the switch only writes the role, so it works on a bare
  // object, and turning it off leaves the role empty again.
  BonecoVesk b;
  b.set_usa_rig_heroi(true);
  EXPECT_EQ(b.rig_papel, "heroi");
  b.set_usa_rig_heroi(false);
  EXPECT_EQ(b.rig_papel, "");
}

TEST_F(Figuras, ShapesPlacePivotsPiecesLabelAndShadow) {
  // The label height is checked through the root of the HP bar. The last three numbers describe
  // the shadow: its radius, its stretch along the plane's second axis and its strength.
  struct Caso {
    const char* forma;
    eng::Vec3 corpo, perna_e;
    int pecas;
    float rotulo, raio, alongar, forca;
  };
  // The other upright shapes are the humanoid's pivots scaled by height and width. For the brute,
  // 0.56 * 1.04 = 0.5824 and 0.105 * 1.24 = 0.1302; the horned one uses 1.12 and 1.32, the
  // skeleton 0.96 and 0.72.
  const Caso casos[] = {
      {"humanoid", {0, 0.56f, 0}, {-0.105f, 0.56f, 0}, 21, 2.0f, 0.42f, 1.0f, 1.0f},
      {"brute", {0, 0.5824f, 0}, {-0.1302f, 0.5824f, 0}, 24, 2.05648f, 0.52f, 1.0f, 1.0f},
      {"horned", {0, 0.6272f, 0}, {-0.1386f, 0.6272f, 0}, 25, 2.14464f, 0.58f, 1.0f, 1.0f},
      {"skeleton", {0, 0.5376f, 0}, {-0.0756f, 0.5376f, 0}, 21, 1.94112f, 0.36f, 1.0f, 1.0f},
      {"rodent", {0, 0.18f, 0}, {0, 0, 0}, 7, 0.85f, 0.24f, 1.7f, 1.0f},
      {"spider", {0, 0.22f, 0}, {0, 0, 0}, 10, 0.9f, 0.46f, 1.0f, 1.0f},
      {"insect", {0, 0.45f, 0}, {0, 0, 0}, 4, 1.1f, 0.26f, 1.0f, 0.55f},
      {"quadruped", {0, 0.308f, 0}, {-0.14f, 0.252f, 0.22f}, 9, 1.25f, 0.34f, 2.1f, 1.0f},
      {"woolly", {0, 0.308f, 0}, {-0.14f, 0.252f, 0.22f}, 9, 1.25f, 0.34f, 2.1f, 1.0f},
      {"antlered", {0, 0.308f, 0}, {-0.14f, 0.252f, 0.22f}, 11, 1.25f, 0.34f, 2.1f, 1.0f},
      {"serpent", {0, 0.18f, 0}, {0, 0, 0}, 4, 0.85f, 0.24f, 3.0f, 1.0f},
      {"worm", {0, 0.18f, 0}, {0, 0, 0}, 4, 0.85f, 0.24f, 3.0f, 1.0f},
      {"gelatina", {0, 0.26f, 0}, {0, 0, 0}, 2, 1.0f, 0.38f, 1.0f, 1.0f},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.forma);
    BonecoVesk* b = criatura(c.forma);
    // The breathing scale does not move pivots, so positions are as built.
    EXPECT_TRUE(perto3(AcessoTeste::body_pivot(*b)->position(), c.corpo));
    // Shapes that list zeros here leave the leg pivot at the origin. The pivot still exists for
    // them, so code that reaches for it finds a node.
    EXPECT_TRUE(perto3(AcessoTeste::leg_l(*b)->position(), c.perna_e));
    EXPECT_EQ(b->pecas_fonte, c.pecas);
    EXPECT_NEAR(AcessoTeste::hp_bar_root(*b)->position().y, c.rotulo, 1e-4f);
    // The cast is unchecked, so it holds only while the shadow is built from a plane mesh. For the
    // rodent, radius 0.24 and stretch 1.7 give a plane of 0.48 by 0.816.
    auto plano = std::static_pointer_cast<eng::PlaneMesh>(AcessoTeste::sombra(*b)->mesh());
    EXPECT_NEAR(plano->size().x, 2.0f * c.raio, 1e-5f);
    EXPECT_NEAR(plano->size().y, 2.0f * c.raio * c.alongar, 1e-5f);
    // Strength and transparency are complements: the insect's 0.55 becomes a transparency of 0.45,
    // and full strength becomes 0.
    EXPECT_NEAR(AcessoTeste::sombra(*b)->transparency, 1.0f - c.forca, 1e-6f);
    EXPECT_FLOAT_EQ(AcessoTeste::sombra_forca(*b), c.forca);
  }
}

TEST_F(Figuras, CreatureEyesSitByShape) {
  struct Caso {
    const char* forma;
    // Eye positions are relative to their parent, so the same numbers mean another place on the
    // head pivot than on the body pivot. The parent is therefore checked along with the position.
    bool na_cabeca;
    eng::Vec3 p;
    float r;
  };
  // Biped eyes scale with the head. The brute's head takes only a fifth of its extra width: 0.8 +
  // 0.2 * 1.24 = 1.048, so its factor is about 0.325 instead of 0.31, and the eye's x goes from
  // 0.0651 to about 0.0682.
  const float s = 0.31f, sb = 0.31f * (0.8f + 0.2f * 1.24f);
  const Caso casos[] = {
      {"humanoid", true, {0.21f * s, 0.59f * s, 0.53f * s}, 0.035f},
      {"brute", true, {0.21f * sb, 0.59f * sb, 0.53f * sb}, 0.035f},
      {"rodent", true, {0.05f, 0.06f, 0.385f}, 0.026f},
      {"spider", false, {0.06f, 0.1f, 0.26f}, 0.03f},
      {"insect", false, {0.06f, 0.08f, 0.2f}, 0.03f},
      {"antlered", true, {0.075f, 0.3f, 0.57f}, 0.035f},
      {"worm", false, {0.07f, 0.1f, 0.38f}, 0.035f},
      {"", false, {0.11f, 0.14f, 0.27f}, 0.045f},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.forma);
    BonecoVesk* b = criatura(c.forma);
    ASSERT_EQ(AcessoTeste::olhos(*b).size(), 2u);
    EXPECT_EQ(AcessoTeste::olhos(*b)[0]->parent(),
              c.na_cabeca ? AcessoTeste::head_pivot(*b) : AcessoTeste::body_pivot(*b));
    // The table gives the eye on the positive x side, which is stored second. The first is its
    // mirror image, with only x negated.
    EXPECT_TRUE(perto3(AcessoTeste::olhos(*b)[0]->position(), {-c.p.x, c.p.y, c.p.z}));
    EXPECT_TRUE(perto3(AcessoTeste::olhos(*b)[1]->position(), c.p));
    EXPECT_NEAR(std::static_pointer_cast<eng::SphereMesh>(AcessoTeste::olhos(*b)[1]->mesh())->radius(), c.r, 1e-6f);
    // Eyes and ring exist as soon as the figure is built but start hidden, so finding the node
    // says nothing about whether it shows.
    EXPECT_FALSE(AcessoTeste::olhos(*b)[0]->visible());
    EXPECT_FALSE(AcessoTeste::anel_tel(*b)->visible());
    EXPECT_TRUE(AcessoTeste::olhos(*b)[0]->has_meta(BonecoVesk::META_NAO_MESCLAR));
  }
}

TEST_F(Figuras, BipedColoursDependOnRole) {
  BonecoVesk* criatura_h = criatura("humanoid");
  BonecoVesk* npc = criar("humanoid", false, true);
  BonecoVesk* esqueleto = criar("skeleton", false, true);
  // Must equal the main colour that the fixture hands to setup, since both shirts and the
  // creature's head are compared with it.
  const eng::Color principal(0.7f, 0.2f, 0.2f);
  // First shirt piece is the chest; the head sphere is the first piece of the head pivot.
  auto cabeca = [](BonecoVesk* b) { return pecas_sob(AcessoTeste::head_pivot(*b)).front(); };
  EXPECT_TRUE(perto(mat(AcessoTeste::pecas_camisa(*criatura_h)[0]).albedo, principal));
  // A creature's head takes the main colour like its shirt. An NPC gets a skin tone instead, and a
  // skeleton a bone tone even when it is an NPC.
  EXPECT_TRUE(perto(mat(cabeca(criatura_h)).albedo, principal));
  EXPECT_TRUE(perto(mat(cabeca(npc)).albedo, {0.88f, 0.71f, 0.56f}));
  EXPECT_TRUE(perto(mat(AcessoTeste::pecas_camisa(*npc)[0]).albedo, principal));
  EXPECT_TRUE(perto(mat(cabeca(esqueleto)).albedo, {0.9f, 0.88f, 0.8f}));
  // Hair: three more pieces on the head of people only.
  EXPECT_EQ(pecas_sob(AcessoTeste::head_pivot(*npc)).size() - pecas_sob(AcessoTeste::head_pivot(*criatura_h)).size(),
            3u);
}

TEST_F(Figuras, BruteCarriesItsClubWithoutAKit) {
  BonecoVesk* b = criatura("brute");
  // An assertion, not an expectation, because the next line takes the first child and needs it to
  // exist.
  ASSERT_EQ(b->sock_mao_d->child_count(), 1u);
  auto* clava = static_cast<eng::MeshInstance3D*>(b->sock_mao_d->child(0));
  EXPECT_TRUE(perto(mat(clava).albedo, {0.45f, 0.29f, 0.14f}));
  // The empty body socket shows that the club comes with the shape and not from a class kit, which
  // would have added a torso piece.
  EXPECT_EQ(b->sock_corpo->child_count(), 0u);
}

TEST_F(Figuras, HairColourIsFixedPerName) {
  const eng::Color escuro(0.26f, 0.16f, 0.09f), loiro(0.75f, 0.58f, 0.24f);
  // Both counters must end above zero. Otherwise the eight names could all fall on one colour and
  // the other branch would go untested.
  int escuros = 0, loiros = 0;
  for (const char* nome : {"Ana", "Bruno", "Caio", "Duda", "Enzo", "Flora", "Gil", "Hugo"}) {
    // Two figures are built from one name because the colour has to depend on the name alone: a
    // random choice could match once but not reliably for both.
    BonecoVesk* a = criar("humanoid", false, true, 0, "novato", nome);
    BonecoVesk* b = criar("humanoid", false, true, 0, "novato", nome);
    const eng::Color ca = BonecoVesk::cor_cabelo(nome);
    // The parity of the name's hash decides: even gives the dark tone, odd the blond one. Changing
    // the hash function would change the hair of existing characters.
    EXPECT_EQ(ca, eng::string_hash(nome) % 2 == 0 ? escuro : loiro) << nome;
    // After the head, the nose and the ears comes the hair dome (the eyes are merged apart).
    EXPECT_TRUE(perto(mat(pecas_sob(AcessoTeste::head_pivot(*a))[4]).albedo, ca)) << nome;
    EXPECT_TRUE(perto(mat(pecas_sob(AcessoTeste::head_pivot(*b))[4]).albedo, ca)) << nome;
    (ca == escuro ? escuros : loiros)++;
  }
  EXPECT_GT(escuros, 0);
  EXPECT_GT(loiros, 0);
}

TEST_F(Figuras, ClassKitsDressEachSocket) {
  struct Caso {
    const char* voc;
    // The order of these counts must match the socket array built in the loop below, as the two
    // are compared index by index.
    std::array<size_t, 5> por_socket;  // mao_d, mao_e, cabeca, corpo, costas
    eng::Color torso;
  };
  // The bardo row repeats the novato row exactly, in counts and in torso colour, so that class is
  // dressed with the novato's kit.
  const Caso casos[] = {
      {"knight", {2, 2, 2, 1, 0}, {0.68f, 0.72f, 0.78f}},
      {"paladin", {3, 0, 1, 1, 2}, {0.22f, 0.48f, 0.24f}},
      {"druid", {2, 1, 2, 1, 0}, {0.16f, 0.56f, 0.52f}},
      {"sorcerer", {2, 1, 2, 1, 0}, {0.52f, 0.15f, 0.32f}},
      {"novato", {1, 1, 0, 1, 1}, {0.55f, 0.39f, 0.24f}},
      {"bardo", {1, 1, 0, 1, 1}, {0.55f, 0.39f, 0.24f}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.voc);
    BonecoVesk* b = criar("humanoid", true, false, 0, c.voc);
    const std::array<eng::Node3D*, 5> socks = {b->sock_mao_d, b->sock_mao_e, b->sock_cabeca,
                                               b->sock_corpo, b->sock_costas};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(pecas_sob(socks[i]).size(), c.por_socket[i]) << i;
    EXPECT_TRUE(perto(mat(pecas_sob(b->sock_corpo)[0]).albedo, c.torso));
  }
  // A new class replaces the old kit.
  BonecoVesk* b = criar("humanoid", true, false, 0, "knight");
  // Index 1 is the blade, because the knight's right hand holds the guard first. This is the kit's
  // sword, whose 0.66 does not come from an item's attack.
  auto lamina = std::static_pointer_cast<eng::CapsuleMesh>(pecas_sob(b->sock_mao_d)[1]->mesh());
  EXPECT_FLOAT_EQ(lamina->height(), 0.66f);
  EXPECT_FLOAT_EQ(lamina->radius(), 0.026f);
  // The old kit has to be gone when the call returns, as no frame runs in between. Pieces added on
  // top of it would give 2 + 3 = 5 in the right hand and leave the shield's 2 in the left.
  b->apply_vocation("paladin");
  EXPECT_EQ(b->vocation, "paladin");
  EXPECT_EQ(pecas_sob(b->sock_mao_d).size(), 3u);
  EXPECT_EQ(pecas_sob(b->sock_mao_e).size(), 0u);
}

TEST_F(Figuras, GlowingKitPiecesAndMetalWords) {
  BonecoVesk* druida = criar("humanoid", true, false, 0, "druid");
  // Only the second piece of the druid's right hand glows; the first stays dull, so emission is
  // set per piece and not for the whole kit.
  EXPECT_TRUE(mat(pecas_sob(druida->sock_mao_d)[1]).emission_enabled);
  EXPECT_FALSE(mat(pecas_sob(druida->sock_mao_d)[0]).emission_enabled);
  // Matching ignores case and looks at words inside the name. "Studded" does not count as metal,
  // so in "Studded Helmet" it is the helmet that decides, and an empty name is not metal.
  const std::pair<const char*, bool> nomes[] = {
      {"Iron Helmet", true}, {"ESPADA curta", true}, {"Studded Helmet", true},
      {"Studded Armor", false}, {"Leather Legs", false}, {"Battle Hatchet", true}, {"", false}};
  for (const auto& [nome, metal] : nomes) EXPECT_EQ(BonecoVesk::eh_metal(nome), metal) << nome;
}

TEST_F(Figuras, RightHandKeywordsTakeTheFirstRuleThatMatches) {
  struct Caso {
    const char* nome;
    size_t pecas;
    eng::Color primeira;
  };
  const eng::Color madeira(0.45f, 0.29f, 0.14f);
  const eng::Color guarda(0.85f, 0.68f, 0.24f);
  // Names with two keywords fix the order of the rules. "Mace Bow" builds the 3 pieces of a bow
  // and not the 6 of a mace, so bow is tested first. "Katana" ends as a blade, whose first piece
  // is the guard and not a wooden shaft.
  const Caso casos[] = {
      {"Bow", 3, madeira},        {"Mace Bow", 3, madeira},   {"Spear Club", 2, madeira},
      {"Funda", 2, madeira},      {"Club Axe", 2, madeira},   {"Mace", 6, madeira},
      {"Hatchet", 2, madeira},    {"Scythe", 2, madeira},     {"Katana", 2, guarda},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    BonecoVesk* b = criar("humanoid", true);
    b->apply_equipamento(eng::Dict{{"right_hand", eng::Dict{{"name", c.nome}, {"icon_color", "#aa3300"}}}});
    auto pecas = pecas_sob(b->sock_mao_d);
    ASSERT_EQ(pecas.size(), c.pecas);
    EXPECT_TRUE(perto(mat(pecas[0]).albedo, c.primeira));
    // Counts items shown, not meshes: a mace of six pieces still adds one.
    EXPECT_EQ(b->pecas_de_item, 1);
  }
}

TEST_F(Figuras, BladeLengthAndShieldRadiusAreClamped) {
  // Attack 0 and attack 24 land on the shortest and longest blade, while 10 falls between them.
  const std::pair<int, float> laminas[] = {{0, 0.32f}, {10, 0.55f}, {24, 0.85f}};
  for (const auto& [ataque, L] : laminas) {
    BonecoVesk* b = criar("humanoid", true);
    b->apply_equipamento(eng::Dict{{"right_hand", eng::Dict{{"name", "Blade"}, {"attack", ataque}}}});
    auto* lamina = pecas_sob(b->sock_mao_d)[1];
    EXPECT_NEAR(std::static_pointer_cast<eng::CapsuleMesh>(lamina->mesh())->height(), L, 1e-5f) << ataque;
    // The centre moves out with the length so that the grip stays near the hand. At L = 0.55 it
    // sits at y = 0.15 and z = 0.3775, about half a length away from the point (0.04, 0.13).
    EXPECT_NEAR(lamina->position().y, 0.04f + 0.2f * L, 1e-5f);
    EXPECT_NEAR(lamina->position().z, 0.13f + 0.45f * L, 1e-5f);
  }
  const std::pair<int, float> escudos[] = {{0, 0.16f}, {10, 0.21f}, {40, 0.27f}};
  // The name picks the form and the defence the size. At defence 10, R is 0.21: the wooden shield
  // gets a boss of radius 0.0672, the plate one a single box 0.357 wide and 0.42 high.
  for (const auto& [defesa, R] : escudos) {
    BonecoVesk* b = criar("humanoid", true);
    b->apply_equipamento(eng::Dict{{"left_hand", eng::Dict{{"name", "Wooden Shield"}, {"defense", defesa}}}});
    auto pecas = pecas_sob(b->sock_mao_e);
    ASSERT_EQ(pecas.size(), 2u);
    EXPECT_NEAR(std::static_pointer_cast<eng::CylinderMesh>(pecas[0]->mesh())->top_radius(), R, 1e-5f);
    EXPECT_NEAR(std::static_pointer_cast<eng::SphereMesh>(pecas[1]->mesh())->radius(), 0.32f * R, 1e-5f);
    BonecoVesk* t = criar("humanoid", true);
    t->apply_equipamento(eng::Dict{{"left_hand", eng::Dict{{"name", "Plate Shield"}, {"defense", defesa}}}});
    auto torre = pecas_sob(t->sock_mao_e);
    ASSERT_EQ(torre.size(), 1u);
    const eng::Vec3 tam = std::static_pointer_cast<eng::BoxMesh>(torre[0]->mesh())->size();
    EXPECT_NEAR(tam.x, 1.7f * R, 1e-5f);
    EXPECT_NEAR(tam.y, 2.0f * R, 1e-5f);
  }
}

TEST_F(Figuras, WornItemsShowOnTheirSocketsAndColourLegsAndFeet) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "knight");
  // Seven entries but five shown items: the ring has no visible place, and the empty dictionary
  // counts as nothing worn in the left hand.
  eng::Dict equip{
      {"head", eng::Dict{{"name", "Viking Helmet"}, {"icon_color", "#808080"}}},
      {"armor", eng::Dict{{"name", "Chain Armor"}, {"icon_color", "zz"}}},
      {"backpack", eng::Dict{{"name", "Bag"}}},
      {"legs", eng::Dict{{"name", "Plate Legs"}, {"icon_color", "#00ff00"}}},
      {"feet", eng::Dict{{"name", "Sandals"}, {"icon_color", "nope"}}},
      {"ring", eng::Dict{{"name", "Ring"}}},
      {"left_hand", eng::Dict{}},
  };
  b->apply_equipamento(equip);
  EXPECT_EQ(b->pecas_de_item, 5);
  // The helmet replaces the knight's two head pieces; added to them it would make five.
  EXPECT_EQ(pecas_sob(b->sock_cabeca).size(), 3u);  // helmet and two horns
  auto armadura = pecas_sob(b->sock_corpo);
  ASSERT_EQ(armadura.size(), 1u);
  EXPECT_TRUE(perto(mat(armadura[0]).albedo, {0.5f, 0.5f, 0.5f})) << "unparsable colour";
  EXPECT_FLOAT_EQ(mat(armadura[0]).metallic, 0.6f);
  // A missing colour and an unreadable one have different fallbacks: the bag without a colour gets
  // #888888, about 0.533 per channel, while the armour's unreadable "zz" gives 0.5.
  EXPECT_TRUE(perto(mat(pecas_sob(b->sock_costas)[0]).albedo, eng::Color::from_hex("#888888")));
  // An empty slot leaves the kit's shield.
  EXPECT_EQ(pecas_sob(b->sock_mao_e).size(), 2u);
  for (auto* p : AcessoTeste::pecas_calca(*b)) {
    EXPECT_TRUE(perto(mat(p).albedo, {0, 1, 0}));
    EXPECT_FLOAT_EQ(mat(p).metallic, 0.55f);
    EXPECT_FLOAT_EQ(mat(p).roughness, 0.38f);
  }
  // The sandals' colour cannot be read, so the boots keep their usual brown instead of turning
  // grey as the armour does.
  for (auto* p : AcessoTeste::pecas_bota(*b)) EXPECT_TRUE(perto(mat(p).albedo, {0.24f, 0.15f, 0.09f}));
  // An empty set must undo the previous one. Legs are recoloured in place rather than rebuilt, so
  // their colour and roughness have to be put back explicitly.
  b->apply_equipamento(eng::Dict{});
  EXPECT_EQ(b->pecas_de_item, 0);
  for (auto* p : AcessoTeste::pecas_calca(*b)) {
    EXPECT_TRUE(perto(mat(p).albedo, b->accent_color));
    EXPECT_FLOAT_EQ(mat(p).roughness, 0.72f);
  }
}

TEST_F(Figuras, OutfitRecoloursShirtAndPantsButNotBoots) {
  BonecoVesk* b = criar("humanoid", true);
  b->set_usa_rig_heroi(true);
  // The first colour goes to the shirt and the second to the trousers. The boots keep their own
  // brown, which only worn footwear may change.
  b->vestir_outfit({0.1f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.9f}, "Hunter", "f");
  EXPECT_EQ(b->outfit_rig, "Hunter");
  EXPECT_EQ(b->sexo, "f");
  for (auto* p : AcessoTeste::pecas_camisa(*b)) EXPECT_TRUE(perto(mat(p).albedo, {0.1f, 0.9f, 0.1f}));
  for (auto* p : AcessoTeste::pecas_calca(*b)) EXPECT_TRUE(perto(mat(p).albedo, {0.9f, 0.1f, 0.9f}));
  for (auto* p : AcessoTeste::pecas_bota(*b)) EXPECT_TRUE(perto(mat(p).albedo, {0.24f, 0.15f, 0.09f}));
  b->vestir_outfit({0.1f, 0.9f, 0.1f}, {0.9f, 0.1f, 0.9f}, "", "");
  EXPECT_EQ(b->sexo, "f") << "an empty sex keeps the current one";
}

TEST_F(Figuras, RebuildKeepsOutsideChildrenAndTheHpShown) {
  BonecoVesk* b = criar("humanoid", true);
  auto* tocha = b->make_child<eng::Node3D>("Tocha");
  b->set_hp(30);
  // Kept only to compare addresses. It must not be dereferenced after the rebuild, which discards
  // the node it points to.
  eng::Node* rig_velho = AcessoTeste::root_rig(*b);
  AcessoTeste::reconstruir(*b);
  EXPECT_EQ(b->find_child("Tocha", false), tocha);
  EXPECT_FALSE(tocha->has_meta(BonecoVesk::META_VISUAL));
  EXPECT_NE(AcessoTeste::root_rig(*b), rig_velho);
  // The old rig has to leave the child list within the call itself; a removal that waited for the
  // end of the frame would still show two here.
  int rigs = 0;
  for (const auto& c : b->children()) rigs += c->name() == "Rig";
  EXPECT_EQ(rigs, 1);
  EXPECT_EQ(b->hp, 30);
  // The bar is built anew, so it must be given the current 30 points again; otherwise it would
  // show the colour of full health.
  EXPECT_TRUE(perto(b->cor_barra_hp(), BonecoVesk::HP_CORES[2]));
  // A list that was not emptied before the rebuild would hold two entries, one of them from the
  // discarded body.
  EXPECT_EQ(AcessoTeste::olhos_pisca(*b).size(), 1u);
}

TEST_F(Figuras, AnotherClassRebuildsTheWholeFigureAndTheSameClassNothing) {
  BonecoVesk* b = criar("humanoid", true, false, 0, "knight");
  b->set_hp(30);
  eng::Node* rig_velho = AcessoTeste::root_rig(*b);
  // The same class must return early. The unchanged root proves that nothing was rebuilt, so
  // pointers into the figure stay valid.
  b->refazer_com_vocacao("knight");
  EXPECT_EQ(AcessoTeste::root_rig(*b), rig_velho);
  b->refazer_com_vocacao("paladin");
  EXPECT_EQ(b->vocation, "paladin");
  EXPECT_NE(AcessoTeste::root_rig(*b), rig_velho);
  EXPECT_EQ(pecas_sob(b->sock_mao_d).size(), 3u) << "the new class's kit";
  EXPECT_EQ(b->hp, 30);
}

TEST(ModelosGlbFiguras, ModelsOffAnswerNothingAndEyeAnchorComesFromTheMesh) {
  // The switch is shared by the whole process and is turned on again below, because the eye anchor
  // and later tests run with models on.
  ModelosGlb::ligado = false;
  EXPECT_FALSE(ModelosGlb::tem_monstro(301));
  EXPECT_FALSE(ModelosGlb::peca_item("katana").has_value());
  EXPECT_EQ(ModelosGlb::malha_arma("spike sword", 0.9f), nullptr);
  ModelosGlb::ligado = true;
  // A tall mesh: the top 20 % near the middle gives the anchor.
  eng::ArrayMesh m;
  eng::SurfaceArrays a;
  // The mesh is 2.0 high, so its top 20 % starts at 1.6. That keeps the vertex at 1.9 and drops
  // the one at 1.5.
  a.positions = {{0, 0, 0}, {-0.5f, 2.0f, 0.4f}, {0.05f, 1.9f, 0.3f}, {0.05f, 1.5f, 0.5f}, {0.4f, 1.95f, 0.9f}};
  m.add_surface(a);
  const eng::Vec3 e = ModelosGlb::olhos_monstro(m);
  // Only (0.05, 1.9, 0.3) is both high enough and near the middle: (0.05, 1.5) is too low,
  // the others too far to the side.
  EXPECT_FLOAT_EQ(e.x, 0.0f);
  // Height and depth come from the chosen vertex, but x does not: the anchor is centred at 0
  // although the vertex lies at 0.05.
  EXPECT_FLOAT_EQ(e.y, 1.9f);
  EXPECT_FLOAT_EQ(e.z, 0.3f);
  // A long mesh uses its front 15 %; with nothing there the box gives the anchor.
  eng::ArrayMesh longo;
  eng::SurfaceArrays b;
  // Depth runs from -1 to 1, so the front 15 % starts at z = 0.7. The one vertex there is 0.5 off
  // to the side, which leaves the box: 0.85 of its height, 0.425, and its front face at z = 1.
  b.positions = {{0, 0, -1}, {0.5f, 0.5f, 1.0f}, {-0.5f, 0.2f, 0.0f}};
  longo.add_surface(b);
  const eng::Vec3 f = ModelosGlb::olhos_monstro(longo);
  EXPECT_FLOAT_EQ(f.y, 0.85f * 0.5f);
  EXPECT_FLOAT_EQ(f.z, 1.0f);
}

TEST_F(Figuras, ShortCapsulesKeepTheirMinimumHeight) {
  BonecoVesk* b = criatura("blob");
  // A capsule's height includes both round ends, so it cannot be less than twice the radius. With
  // radius 0.1 the floor is 0.2 plus a margin of 0.002; a height of exactly 0.2 is still raised,
  // and 0.3 passes unchanged.
  const std::pair<float, float> casos[] = {{0.05f, 0.202f}, {0.2f, 0.202f}, {0.3f, 0.3f}};
  for (const auto& [h, esperado] : casos) {
    auto* c = AcessoTeste::add_capsule(*b, AcessoTeste::body_pivot(*b), 0.1f, h, {0, 0, 0}, {1, 1, 1});
    EXPECT_NEAR(std::static_pointer_cast<eng::CapsuleMesh>(c->mesh())->height(), esperado, 1e-6f) << h;
    EXPECT_FLOAT_EQ(mat(c).roughness, 0.55f);
    EXPECT_TRUE(mat(c).rim_enabled);
    EXPECT_FLOAT_EQ(mat(c).rim, 0.28f);
  }
}
