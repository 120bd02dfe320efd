// The camera rig on a small fake map: what it consumes, cuts, bounds, the under-roof view, the
// distance's pull-in and slow opening, the sight-line rules and the shakes.
#include "src/game/camera_vesk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "engine/scene/scene_tree.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/camera/acesso_teste.h"

namespace {

using eng::InputEvent;
using eng::MouseButton;
using eng::Vec3;

constexpr double DT = 1.0 / 60.0;

// Each test gets a fresh tree with one camera and one rig under its root. The fake scenery lives
// in rocha and cena, keyed by (x, y), and the calls the rig makes on the fake map end up in fade
// and chamadas.
class CameraTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input singleton outlives a test, so a button left down by one test would otherwise still
    // be down in the next.
    eng::Input::get().reset();
    camera = arvore.root()->make_child<eng::Camera3D>("Camera");
    rig = arvore.root()->make_child<CameraVesk>();
  }
  // A map of floor 7 with the given scenery and rock heights by tile.
  void com_mapa() {
    // The lambdas capture the fixture and look things up when called, so a test may change teto,
    // rocha or cena after setup and the next update sees it. A tile that is not listed has rock
    // height 0 and an empty material, and the floor argument is ignored.
    MapaCamera m;
    m.active_floor = [] { return 7; };
    m.sob_teto = [this] { return teto; };
    m.altura_rocha = [this](int x, int y, int) {
      auto it = rocha.find({x, y});
      return it == rocha.end() ? 0.0f : it->second;
    };
    m.scenery_material = [this](int x, int y, int) {
      auto it = cena.find({x, y});
      return it == cena.end() ? std::string() : it->second;
    };
    // Only the wall fade keeps its value; the other two just add to the shared count, so a frame
    // that calls all three once leaves chamadas at 3.
    m.fade_paredes = [this](float d) { fade = d; ++chamadas; };
    m.fade_copas = [this](Vec3, Vec3) { ++chamadas; };
    m.fade_telhados = [this](Vec3, Vec3) { ++chamadas; };
    rig->setup(camera, m);
  }
  void rodar(double s, Vec3 alvo = Vec3(0.0f)) {
    // Runs whole frames until s is covered. The 1e-9 keeps rounding in the summed t from adding a
    // frame: 0.4 s gives 24 frames, while 0.41 s gives 25, which is about 0.417 s.
    for (double t = 0.0; t < s - 1e-9; t += DT) rig->update_cam(DT, alvo, 0.0f, 0);
  }
  // World point of the middle of a grid tile of floor 7.
  static Vec3 centro(int x, int y) { return MapaVesk::grid_to_world(x, y, 7); }

  eng::SceneTree arvore;
  eng::Camera3D* camera = nullptr;
  CameraVesk* rig = nullptr;
  bool teto = false;
  std::map<std::pair<int, int>, float> rocha;
  std::map<std::pair<int, int>, std::string> cena;
  float fade = -1.0f;
  int chamadas = 0;
};

// Each row first sends the events in antes, whose results are ignored, and then checks only what
// handle_input returns for ev.
TEST_F(CameraTeste, InputIsConsumedByTheTable) {
  rig->setup(camera);
  struct Caso {
    const char* nome;
    std::vector<InputEvent> antes;
    InputEvent ev;
    bool consumido;
  };
  const eng::Vec2 p(100.0f, 100.0f);
  // The right button decides by distance from the press. A release at (4, 3) is 5 pixels away and
  // still counts as a click, so it is passed on, while 7 pixels away is a drag. In the drag row
  // the release comes back to the press point, so only the earlier 20 pixel motion can make it
  // consumed.
  const Caso casos[] = {
      {"right press", {}, InputEvent::mouse_button(MouseButton::Right, true, p), true},
      {"quick right release", {InputEvent::mouse_button(MouseButton::Right, true, p)},
       InputEvent::mouse_button(MouseButton::Right, false, p + eng::Vec2(4.0f, 3.0f)), false},
      {"release after a drag",
       {InputEvent::mouse_button(MouseButton::Right, true, p),
        InputEvent::mouse_motion(p + eng::Vec2(20.0f, 0.0f), {20.0f, 0.0f})},
       InputEvent::mouse_button(MouseButton::Right, false, p), true},
      {"release far from the press", {InputEvent::mouse_button(MouseButton::Right, true, p)},
       InputEvent::mouse_button(MouseButton::Right, false, p + eng::Vec2(7.0f, 0.0f)), true},
      {"wheel up", {}, InputEvent::mouse_button(MouseButton::WheelUp, true, p), true},
      {"wheel down", {}, InputEvent::mouse_button(MouseButton::WheelDown, true, p), true},
      {"wheel release", {}, InputEvent::mouse_button(MouseButton::WheelUp, false, p), false},
      {"left press", {}, InputEvent::mouse_button(MouseButton::Left, true, p), false},
      {"motion without a drag", {}, InputEvent::mouse_motion(p, {5.0f, 0.0f}), false},
      {"motion in a drag", {InputEvent::mouse_button(MouseButton::Right, true, p)},
       InputEvent::mouse_motion(p + eng::Vec2(1.0f, 0.0f), {1.0f, 0.0f}), true},
      {"key", {}, InputEvent::key(eng::Key::W, true), false},
  };
  for (const Caso& c : casos) {
    // The same rig serves all rows, and a row that ends with the button down would turn the next
    // row's motion into a drag.
    AcessoTeste::dragging(*rig) = AcessoTeste::drag_moved(*rig) = false;
    for (const auto& e : c.antes) rig->handle_input(e);
    EXPECT_EQ(rig->handle_input(c.ev), c.consumido) << c.nome;
  }
}

TEST_F(CameraTeste, DragTurnsFromTheFirstPixelWithinPitchBounds) {
  rig->setup(camera);
  const eng::Vec2 p(300.0f, 300.0f);
  rig->handle_input(InputEvent::mouse_button(MouseButton::Right, true, p));
  // The relative motion is left at zero on purpose: the turn has to come from the change in
  // pointer position.
  rig->handle_input(InputEvent::mouse_motion(p + eng::Vec2(2.0f, 4.0f), {}));
  // Two pixels right give 2 * 0.008 = 0.016 of yaw and four pixels down give 4 * 0.006 = 0.024 of
  // pitch. The pointer is then about 4.5 pixels from the press, so the view has turned although
  // the gesture still counts as a click.
  EXPECT_NEAR(rig->yaw, -0.016f, 1e-6f);
  EXPECT_NEAR(rig->pitch, -0.54f - 0.024f, 1e-6f);
  EXPECT_FALSE(AcessoTeste::drag_moved(*rig));
  // 996 more pixels would take the pitch to about -6.5, far past the limit, so the result must be
  // the bound itself. The next motion does the same the other way.
  rig->handle_input(InputEvent::mouse_motion(p + eng::Vec2(2.0f, 1000.0f), {}));
  EXPECT_FLOAT_EQ(rig->pitch, CameraVesk::PITCH_MIN);
  rig->handle_input(InputEvent::mouse_motion(p + eng::Vec2(2.0f, -1000.0f), {}));
  EXPECT_FLOAT_EQ(rig->pitch, CameraVesk::PITCH_MAX);
  EXPECT_TRUE(AcessoTeste::drag_moved(*rig));
}

TEST_F(CameraTeste, ZoomStaysWithinItsBoundsAndViewsResetTheirValues) {
  rig->setup(camera);
  const auto roda = [&](MouseButton b, int n) {
    for (int i = 0; i < n; ++i) rig->handle_input(InputEvent::mouse_button(b, true, {}));
  };
  // Thirty notches are more than the range needs, so both ends are checked for stopping exactly at
  // the bound.
  roda(MouseButton::WheelDown, 30);
  EXPECT_FLOAT_EQ(rig->distance, 18.0f);
  roda(MouseButton::WheelUp, 30);
  EXPECT_FLOAT_EQ(rig->distance, 4.2f);
  // An odd pitch is set first to show that changing the view replaces the player's values instead
  // of keeping them.
  rig->pitch = -1.1f;
  // The return value tells the views apart: false comes with the far, steep one (13.5, -0.92) and
  // true with the near one (6.6, -0.54). Both set the yaw to a quarter of pi.
  EXPECT_FALSE(rig->toggle_view());
  EXPECT_FLOAT_EQ(rig->pitch, -0.92f);
  EXPECT_FLOAT_EQ(rig->distance, 13.5f);
  EXPECT_NEAR(rig->yaw, 0.7853982f, 1e-6f);
  EXPECT_TRUE(rig->toggle_view());
  EXPECT_FLOAT_EQ(rig->pitch, -0.54f);
  EXPECT_FLOAT_EQ(rig->distance, 6.6f);
  EXPECT_NEAR(rig->yaw, 0.7853982f, 1e-6f);
}

TEST_F(CameraTeste, FirstFrameAndCutJumpToTheGoalOtherwiseItGlides) {
  rig->setup(camera);
  EXPECT_FLOAT_EQ(camera->fov, 55.0f);
  const Vec3 a(10.0f, 0.0f, 20.0f);
  rig->update_cam(DT, a, 0.0f, 0);
  const Vec3 olhar = a + Vec3(0.0f, 1.35f, 0.0f);
  // Unit vector from the look point back to the camera at yaw 0 and pitch -0.54. Times 6.6 it is
  // about 3.39 up and 5.66 back, so for target a the camera stands near (10, 4.74, 25.66).
  const Vec3 atras(0.0f, std::sin(0.54f), std::cos(0.54f));
  EXPECT_LT(glm::distance(camera->global_position(), olhar + atras * 6.6f), 1e-4f);
  const Vec3 b = a + Vec3(30.0f, 0.0f, 0.0f);
  rig->update_cam(DT, b, 0.0f, 0);
  // The target jumped 30 units; after one frame the look point must still be more than 20 away,
  // which shows it is easing.
  EXPECT_GT(glm::distance(AcessoTeste::current_look(*rig), b + Vec3(0.0f, 1.35f, 0.0f)), 20.0f);
  // The cut only takes effect in the next update, so the order is cortar first, then update_cam.
  rig->cortar();
  rig->update_cam(DT, b, 0.0f, 0);
  EXPECT_LT(glm::distance(camera->global_position(), b + Vec3(0.0f, 1.35f, 0.0f) + atras * 6.6f),
            1e-4f);
}

TEST_F(CameraTeste, UnderARoofTheViewLowersAndWallsFadeThenRecovers) {
  com_mapa();
  const Vec3 alvo = centro(32100, 32230);
  rig->update_cam(DT, alvo, 0.0f, 0);
  EXPECT_FLOAT_EQ(fade, 0.0f);
  EXPECT_EQ(chamadas, 3);
  teto = true;
  // 25 frames are enough for the blend to reach exactly 1, not just come near it.
  rodar(0.41, alvo);
  EXPECT_FLOAT_EQ(rig->dentro, 1.0f);
  // The blend is done, but the smoothed distance still trails its goal, so it gets 24 more frames
  // before it is compared.
  rodar(0.4, alvo);
  EXPECT_FLOAT_EQ(AcessoTeste::dist_ef(*rig), 4.6f);
  EXPECT_FLOAT_EQ(AcessoTeste::pitch_ef(*rig), -0.98f);
  EXPECT_GT(fade, 0.0f);
  // The distance approaches 4.6 by easing and may remain a little above it, hence the small
  // margin.
  EXPECT_LE(AcessoTeste::smooth_dist(*rig), 4.6f + 0.01f);
  teto = false;
  rodar(0.41, alvo);
  EXPECT_FLOAT_EQ(rig->dentro, 0.0f);
  EXPECT_FLOAT_EQ(fade, 0.0f);
  // The director never takes the under-roof view.
  teto = true;
  // The roof is still on, so only the director flag can keep the blend at 0 over these 12 frames.
  rig->director_mode = true;
  rodar(0.2, alvo);
  EXPECT_FLOAT_EQ(rig->dentro, 0.0f);
}

// The steps share state inside the rig, the slow-opening flag and the wait, so their order matters
// and each one starts from what the last one left.
TEST_F(CameraTeste, DistancePullsInFastWaitsAndOpensSlowly) {
  rig->setup(camera);
  // Pulled in by an obstacle: fast.
  float d = AcessoTeste::passo_dist(*rig, 6.6f, 3.0f, true, 0.1);
  // The rate is 14 per second, so 0.1 s covers 1 - e^-1.4, about 0.753 of the gap: 6.6 goes to
  // about 3.89.
  EXPECT_NEAR(d, 6.6f + (3.0f - 6.6f) * (1.0f - std::exp(-1.4f)), 1e-4f);
  EXPECT_TRUE(AcessoTeste::abre_lento(*rig));
  // Free again: it holds 0.4 s, then opens at the slow rate.
  int parado = 0;
  for (int i = 0; i < 3; ++i) {
    const float antes = d;
    d = AcessoTeste::passo_dist(*rig, d, 6.6f, false, 0.1);
    // Exact equality is meant here: during the wait the distance must come back untouched, not
    // moved by a tiny step.
    parado += d == antes ? 1 : 0;
  }
  EXPECT_EQ(parado, 3);
  const float antes = d;
  d = AcessoTeste::passo_dist(*rig, d, 6.6f, false, 0.1);
  // The fourth free call completes the 0.4 s and moves at rate 3: about 0.259 of the remaining
  // 2.71, from 3.89 to about 4.59.
  EXPECT_NEAR(d, antes + (6.6f - antes) * (1.0f - std::exp(-0.3f)), 1e-4f);
  // Once within 0.02 it snaps and the next zoom follows fast.
  EXPECT_FLOAT_EQ(AcessoTeste::passo_dist(*rig, 6.59f, 6.6f, false, 0.1), 6.6f);
  // Reaching the goal must clear the flag, or the player's next zoom out would crawl at the slow
  // rate.
  EXPECT_FALSE(AcessoTeste::abre_lento(*rig));
  EXPECT_NEAR(AcessoTeste::passo_dist(*rig, 6.6f, 8.0f, false, 0.1), 6.6f + 1.4f * (1.0f - std::exp(-1.4f)), 1e-4f);
  // A long frame counts as 0.1 s.
  EXPECT_FLOAT_EQ(AcessoTeste::passo_dist(*rig, 6.6f, 3.0f, false, 5.0),
                  AcessoTeste::passo_dist(*rig, 6.6f, 3.0f, false, 0.1));
}

TEST_F(CameraTeste, RockBehindTheHeroPullsTheCameraInAndIsSeeThrough) {
  com_mapa();
  // A massif south of the hero (the camera's side at yaw 0), 6 m high.
  for (int x = 32095; x <= 32105; ++x)
    for (int y = 32233; y <= 32240; ++y) rocha[{x, y}] = 6.0f;
  const Vec3 alvo = centro(32100, 32230);
  rig->update_cam(DT, alvo, 0.0f, 0);
  // The first update jumps to its goal, so one frame is enough to see the shortened distance.
  EXPECT_LT(AcessoTeste::smooth_dist(*rig), 6.0f);
  EXPECT_GE(AcessoTeste::smooth_dist(*rig), CameraVesk::DIST_MIN);
  // The same hero with the massif gone keeps the full distance.
  rocha.clear();
  // Without the cut the camera would ease back out, and one frame would not bring it to 6.6.
  rig->cortar();
  rig->update_cam(DT, alvo, 0.0f, 0);
  EXPECT_FLOAT_EQ(AcessoTeste::smooth_dist(*rig), 6.6f);
}

TEST_F(CameraTeste, SightLineFindsWallsAndPillarsButNotNearTheTarget) {
  com_mapa();
  const Vec3 alvo = centro(32100, 32230) + Vec3(0.0f, 0.9f, 0.0f);
  // The camera is 6 back and 2 up, so the sight line passes three tiles from the target at half
  // its rise, 1.9 above the floor.
  const Vec3 cam = alvo + Vec3(0.0f, 2.0f, 6.0f);
  struct Caso {
    const char* nome;
    // Tiles from the target towards the camera. Rows 0 and 1 show that a pillar on the target's
    // tile or right beside it does not count as hiding it.
    int dy;
    std::string material;
    bool esconde;
  };
  const Caso casos[] = {
      {"wall midway", 3, "wall_pedra", true},
      {"pillar midway", 3, "pillar", true},
      {"pillar beside the target", 1, "pillar", false},
      {"pillar on the target tile", 0, "pillar", false},
      {"plant midway", 3, "flor", false},
  };
  for (const Caso& c : casos) {
    cena.clear();
    cena[{32100, 32230 + c.dy}] = c.material;
    EXPECT_EQ(AcessoTeste::parede_no_meio(*rig, cam, alvo), c.esconde) << c.nome;
  }
  cena.clear();
  // Rock is tested by height instead of material: 4.0 stands well above the line's 1.9 at that
  // tile.
  rocha[{32100, 32233}] = 4.0f;
  EXPECT_TRUE(AcessoTeste::parede_no_meio(*rig, cam, alvo)) << "rock";
}

TEST_F(CameraTeste, DirectionalShakeFollowsItsCurveAndWeakerOnesAreDropped) {
  rig->setup(camera);
  rig->add_directional_shake({0.0f, -1.0f, 0.0f}, 0.12f);
  EXPECT_EQ(rig->shake_offset(), Vec3(0.0f)) << "straight down has no horizontal part";
  rig->add_directional_shake({2.0f, 5.0f, 0.0f}, 0.2f);
  // The vertical part is dropped before normalising, so (2, 5, 0) becomes (1, 0, 0).
  EXPECT_EQ(AcessoTeste::dshake_dir(*rig), Vec3(1.0f, 0.0f, 0.0f));
  struct Ponto {
    float restante, esperado;
  };
  // p = 0.1 and 0.5 are swing crests: 0.2 * 0.9^2 and 0.2 * 0.5^2; p = 0.2 crosses zero.
  for (Ponto pt : {Ponto{0.135f, 0.162f}, Ponto{0.12f, 0.0f}, Ponto{0.075f, 0.05f}, Ponto{0.0f, 0.0f}}) {
    // The remaining time is set directly so that no frame runs. A shake lasts 0.15 s, so 0.135
    // left means p = 1 - 0.135 / 0.15 = 0.1, and 0.075 left means p = 0.5.
    AcessoTeste::dshake_t(*rig) = pt.restante;
    EXPECT_NEAR(rig->shake_offset().x, pt.esperado, 1e-5f) << pt.restante;
  }
  AcessoTeste::dshake_t(*rig) = 0.15f;
  rig->add_directional_shake({0.0f, 0.0f, 1.0f}, 0.1f);
  EXPECT_EQ(AcessoTeste::dshake_dir(*rig), Vec3(1.0f, 0.0f, 0.0f)) << "weaker request dropped";
  AcessoTeste::dshake_t(*rig) = 0.03f;  // the running one has faded to 0.04
  rig->add_directional_shake({0.0f, 0.0f, 1.0f}, 0.1f);
  EXPECT_EQ(AcessoTeste::dshake_dir(*rig), Vec3(0.0f, 0.0f, 1.0f));
  // Ten frames, about 0.167 s, outlast the 0.15 s shake.
  rodar(0.16);
  EXPECT_EQ(rig->shake_offset(), Vec3(0.0f));
}

TEST_F(CameraTeste, DirectorCyclesHoldsAFocusAndNeedsPlayers) {
  rig->setup(camera);
  rig->toggle_director();
  // The last argument is the number of players. With none, over six seconds must neither change
  // the index nor turn the camera.
  for (int i = 0; i < 400; ++i) rig->update_cam(DT, Vec3(0.0f), 0.0f, 0);
  EXPECT_EQ(rig->director_index, 0);
  EXPECT_FLOAT_EQ(rig->yaw, 0.0f);
  rig->focar(2, "luta");
  // Slightly more than five seconds, after which the reason is cleared while the index stays on
  // the focused player. The six extra frames keep rounding from deciding the result.
  for (int i = 0; i < 5 * 60 + 6; ++i) rig->update_cam(DT, Vec3(0.0f), 0.0f, 3);
  EXPECT_EQ(rig->foco_motivo, "");
  EXPECT_EQ(rig->director_index, 2);
  // Another six seconds bring one step of the cycle: from 2 to 3, which with three players wraps
  // to 0.
  for (int i = 0; i < 6 * 60 + 2; ++i) rig->update_cam(DT, Vec3(0.0f), 0.0f, 3);
  EXPECT_EQ(rig->director_index, 0) << "wraps";
}

}  // namespace
