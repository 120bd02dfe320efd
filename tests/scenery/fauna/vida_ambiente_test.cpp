// The fauna on a small map held in function values, driven by a stepped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/render/mesh_instance3d.h"
#include "engine/scene/scene_tree.h"
#include "src/scenery/vida_ambiente.h"
#include "tests/scenery/acesso_teste.h"

namespace {

// Runs VidaAmbiente in a real scene tree, with its map queries answered from containers that the
// tests edit. A test lays ground and bushes, steps frames, and then reads the creatures, the
// counters and the recorded bursts and sounds. The callbacks read the fixture's members when
// called, so a change to the ground, the bushes or g counts from the next query on.
constexpr int HX = 100, HY = 100;

// Keeps the burst arguments that the fish test compares; direction, colour and the last number are
// dropped.
struct Estouro {
  eng::Vec3 pos;
  int n;
  float vel, vida;
};

class Fauna : public ::testing::Test {
 protected:
  void SetUp() override {
    heroi = tree.root()->make_child<eng::Node3D>("Heroi");
    vida = tree.root()->make_child<VidaAmbiente>();
    MapaFauna m;
    // An empty string stands for no ground, both off level 7 and where no tile was laid.
    m.ground_material = [this](int x, int y, int z) {
      if (z != 7) return std::string();
      auto it = chao.find({x, y});
      return it == chao.end() ? std::string() : it->second;
    };
    m.scenery_material = [this](int x, int y, int) { return arbustos.count({x, y}) ? "bush" : ""; };
    // Walkable unless blocked, even where there is no ground, so tests that want to keep birds
    // away must block tiles or change the material.
    m.is_walkable = [this](int x, int y, int) { return !bloqueado.count({x, y}); };
    // The hero's tile is at the world origin.
    m.grid_to_world = [](int x, int y, int z) { return eng::Vec3(x - HX, (7 - z) * 2.4f, y - HY); };
    // The hero is given twice: as a node with a world position and as a tile through g. The two
    // are not linked, so a test can move one and leave the other.
    vida->setup(m, [this](eng::Vec3 p, eng::Vec3, eng::Color, int n, float v, float t, float) {
      estouros.push_back({p, n, v, t});
    }, [this](const std::string& id, float, float) { sons.push_back(id); }, heroi, [this] { return g; });
  }
  // The default radius gives 29 x 29 tiles. It overwrites the ground already there but leaves
  // bushes and blocked tiles alone.
  void encher(const std::string& material, int raio = 14) {
    for (int y = HY - raio; y <= HY + raio; ++y)
      for (int x = HX - raio; x <= HX + raio; ++x) chao[{x, y}] = material;
  }
  // Bushes over a block: one probe in several finds one, as on the island's meadows.
  void mato(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) arbustos.insert({x, y});
  }
  // Steps whole frames, so 0.2 s is 6 frames. The small margin keeps a sum that lands a hair short
  // of the target from adding one more.
  void quadros(float segundos, float dt = 1.0f / 30) {
    for (float t = 0; t < segundos - 1e-6f; t += dt) tree.process_frame(dt);
  }

  eng::SceneTree tree;
  eng::Node3D* heroi = nullptr;
  VidaAmbiente* vida = nullptr;
  std::map<std::pair<int, int>, std::string> chao;
  std::set<std::pair<int, int>> arbustos, bloqueado;
  eng::Vec3i g{HX, HY, 7};
  std::vector<Estouro> estouros;
  std::vector<std::string> sons;
};

}  // namespace

TEST_F(Fauna, BirdsStartAtLeastSevenTilesAwayAndPerch) {
  encher("grass");
  tree.process_frame(1.0 / 30);
  ASSERT_EQ(vida->passaros().size(), 6u);
  for (const auto& p : vida->passaros()) {
    EXPECT_EQ(p.no->name(), "Passaro");
    EXPECT_EQ(p.estado, "pousado");
    const eng::Vec3 w = p.no->position();
    // Seven tiles on one axis is enough; 6.7 leaves 0.3 for a bird standing off its tile's centre.
    EXPECT_TRUE(std::abs(w.x) >= 6.7f || std::abs(w.z) >= 6.7f) << w.x << " " << w.z;
    EXPECT_NE(p.no->find_child("SombraContato", false), nullptr);
    EXPECT_EQ(p.no->child(0)->name(), "Esfera");
  }
  EXPECT_EQ(vida->revoadas, 0);
  // Parts of one colour share one material: at most three body colours, each lightened for
  // the head and darkened for the wings, and the beak.
  EXPECT_LE(AcessoTeste::mat_cache(*vida).size(), 10u);
  // Compares material pointers, so two equal but separate materials would count twice.
  std::set<const eng::Material*> corpos;
  for (const auto& p : vida->passaros())
    corpos.insert(static_cast<eng::MeshInstance3D*>(p.no->child(0))->material_override.get());
  EXPECT_LE(corpos.size(), 3u);
}

TEST_F(Fauna, ANearedBirdTakesOffAndIsGoneAfterFourSecondsOfFlight) {
  encher("dirt");
  tree.process_frame(1.0 / 30);
  VidaAmbiente::Passaro& p = vida->passaros()[0];
  p.no->set_position({1.5f, 0, 0});
  // This handle does not keep the node alive: it turns invalid once the node is freed, which is
  // how the test sees the bird go.
  eng::Ref<eng::Node3D> no(p.no);
  tree.process_frame(1.0 / 30);
  EXPECT_EQ(vida->revoadas, 1);
  EXPECT_EQ(vida->passaros()[0].estado, "voando");
  EXPECT_NEAR(glm::length(vida->passaros()[0].dir), 1.0f, 1e-5f);
  // The hero stands at the origin and the bird at x = 1.5, so away from him is +x; the limit of
  // 0.8 leaves room for some sideways drift.
  EXPECT_GT(vida->passaros()[0].dir.x, 0.8f) << "flees away from the hero";
  EXPECT_EQ(sons, std::vector<std::string>{"spin"}) << "the first bird's take-off is heard";
  quadros(3.9f);
  ASSERT_TRUE(no.valid());
  EXPECT_GT(no->position().y, 10.0f);
  // Brings the flight to about 4.1 s, just past its four seconds.
  quadros(0.2f);
  EXPECT_FALSE(no.valid());
  EXPECT_EQ(vida->passaros().size(), 6u) << "filled back up";
}

TEST_F(Fauna, OddBirdsTakeOffSilentlyAndABirdOverTheHeroStillGetsADirection) {
  encher("sand");
  tree.process_frame(1.0 / 30);
  // Exactly over the hero the flat offset is zero, and normalising it would give NaN.
  // direcao_plana returns its second argument in that case, also when only the height differs.
  vida->passaros()[1].no->set_position({0, 0, 0});
  tree.process_frame(1.0 / 30);
  EXPECT_EQ(vida->revoadas, 1);
  EXPECT_TRUE(sons.empty());
  const eng::Vec3 d = vida->passaros()[1].dir;
  EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.z));
  EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
  EXPECT_EQ(VidaAmbiente::direcao_plana({0, 3, 0}, {0, 0, 1}), eng::Vec3(0, 0, 1));
}

TEST_F(Fauna, CreaturesFarFromTheHeroAreRemoved) {
  encher("grass");
  mato(HX - 10, HY - 10, HX + 10, HY + 10);
  tree.process_frame(1.0 / 30);
  ASSERT_EQ(AcessoTeste::borboletas(*vida).size(), 6u);
  eng::Ref<eng::Node3D> passaro(vida->passaros()[2].no);
  // Neither axis alone passes 22.4, but the straight distance does: the root of 22.3² + 3² is
  // about 22.5.
  passaro->set_position({22.3f, 0, 3.0f});
  tree.process_frame(1.0 / 30);
  EXPECT_FALSE(passaro.valid()) << "beyond 22.4";
  EXPECT_EQ(vida->revoadas, 0);
  // Only the node moves and g keeps its tile, so the removal has to measure from the node.
  heroi->set_position({30, 0, 0});
  tree.process_frame(1.0 / 30);
  EXPECT_TRUE(AcessoTeste::borboletas(*vida).empty());
}

TEST_F(Fauna, NoBirdWithoutOpenGroundAndNoButterflyWithoutBush) {
  encher("grass");
  // Leaves the 13 x 13 tiles around the hero walkable, all of them too near for a bird to start
  // on.
  for (auto& [t, m] : chao)
    if (std::abs(t.first - HX) >= 7 || std::abs(t.second - HY) >= 7) bloqueado.insert(t);
  quadros(0.5f);
  EXPECT_TRUE(vida->passaros().empty());
  EXPECT_TRUE(AcessoTeste::borboletas(*vida).empty());
  bloqueado.clear();
  encher("stone");
  quadros(0.2f);
  EXPECT_TRUE(vida->passaros().empty());
}

TEST_F(Fauna, ButterfliesCircleTheirBush) {
  mato(HX - 14, HY - 14, HX + 14, HY - 2);
  tree.process_frame(1.0 / 30);
  ASSERT_EQ(AcessoTeste::borboletas(*vida).size(), 6u);
  for (int i = 0; i < 90; ++i) {
    tree.process_frame(1.0 / 30);
    for (const auto& b : AcessoTeste::borboletas(*vida)) {
      EXPECT_TRUE(arbustos.count({int(b.ancora.x) + HX, int(b.ancora.z) + HY}));
      const eng::Vec3 d = b.no->position() - b.ancora;
      // The path is an ellipse with half axes raio in x and 0.8 raio in z; 0.64 is 0.8 squared.
      // The height swings 0.25 around 0.7 above the anchor.
      EXPECT_NEAR(d.x * d.x / (b.raio * b.raio) + d.z * d.z / (0.64f * b.raio * b.raio), 1.0f, 1e-3f);
      EXPECT_GE(d.y, 0.45f - 1e-5f);
      EXPECT_LE(d.y, 0.95f + 1e-5f);
    }
  }
}

TEST_F(Fauna, FishLeapOnlyFromOpenWaterWithTwoSplashes) {
  encher("grass");
  // A river one tile wide never gives a fish.
  for (int y = HY - 14; y <= HY + 14; ++y) chao[{HX + 5, y}] = "water";
  // On an all-water map a leap comes within 3 s, as the last test expects, so 12 s gives the river
  // ample chance to fail.
  quadros(12.0f);
  EXPECT_EQ(vida->saltos_peixe, 0);
  EXPECT_TRUE(estouros.empty());
  // A pond: only its inner tiles have water all around.
  for (int y = HY + 2; y <= HY + 10; ++y)
    for (int x = HX - 12; x <= HX - 4; ++x) chao[{x, y}] = "water";
  // Probes may miss the pond, so the wait is open-ended up to 60 s and ends on the frame of the
  // first leap, before the landing burst.
  for (int i = 0; i < 60 * 30 && vida->saltos_peixe == 0; ++i) tree.process_frame(1.0 / 30);
  ASSERT_EQ(vida->saltos_peixe, 1);
  ASSERT_EQ(estouros.size(), 1u);
  // The first burst is raised 0.1 above the leap point, so this takes it off again. The landing
  // burst has no such lift: with it, the distance checked below would be about 0.906 instead of
  // 0.9.
  const eng::Vec3 p0 = estouros[0].pos - eng::Vec3(0, 0.1f, 0);
  EXPECT_NEAR(p0.y, -0.2f, 1e-6f);
  const int tx = int(std::lround(p0.x)) + HX, ty = int(std::lround(p0.z)) + HY;
  EXPECT_TRUE(tx > HX - 12 && tx < HX - 4 && ty > HY + 2 && ty < HY + 10) << tx << " " << ty;
  EXPECT_EQ(estouros[0].n, 8);
  EXPECT_FLOAT_EQ(estouros[0].vel, 1.6f);
  EXPECT_FLOAT_EQ(estouros[0].vida, 0.45f);
  ASSERT_NE(vida->find_child("Peixe", false), nullptr);
  quadros(0.9f);
  EXPECT_EQ(vida->find_child("Peixe", false), nullptr);
  ASSERT_EQ(estouros.size(), 2u);
  EXPECT_FLOAT_EQ(estouros[1].vel, 1.4f);
  EXPECT_FLOAT_EQ(estouros[1].vida, 0.4f);
  // It lands 0.9 along its direction, back at the water line.
  EXPECT_NEAR(glm::distance(estouros[1].pos, p0), 0.9f, 1e-3f);
}

TEST_F(Fauna, NothingHappensOffTheSurfaceAndTheFishCountdownPauses) {
  encher("water");
  mato(HX - 14, HY - 14, HX + 14, HY + 14);
  tree.process_frame(1.0 / 30);
  ASSERT_EQ(AcessoTeste::borboletas(*vida).size(), 6u);
  const eng::Vec3 antes = AcessoTeste::borboletas(*vida)[0].no->position();
  g.z = 8;
  const float cd = AcessoTeste::peixe_cd(*vida);
  // Longer than a leap needs on open water, so a countdown that kept running would show up here.
  quadros(5.0f);
  EXPECT_FALSE(vida->visible());
  EXPECT_EQ(vida->saltos_peixe, 0);
  EXPECT_FLOAT_EQ(AcessoTeste::peixe_cd(*vida), cd);
  EXPECT_EQ(AcessoTeste::borboletas(*vida)[0].no->position(), antes);
  g.z = 7;
  // Whole frames can overshoot by up to 1/30 s, still less than the 0.1 s left. The next 0.2 s
  // then carries the countdown past zero.
  quadros(cd - 0.1f);
  EXPECT_TRUE(vida->visible());
  EXPECT_EQ(vida->saltos_peixe, 0);
  quadros(0.2f);
  EXPECT_EQ(vida->saltos_peixe, 1) << "every probe of an all-water map finds open water";
}

TEST_F(Fauna, WithoutEffectsOrSoundsNothingBreaks) {
  encher("water");
  // Cleared after setup, so a leap has to check for a missing callback before it sends its bursts.
  vida->fx = nullptr;
  vida->sfx = nullptr;
  quadros(3.0f);
  EXPECT_GE(vida->saltos_peixe, 1);
}
