// Keys and pointer through the engine's input queue: the direction queue, held keys, the
// keyboard yaw, floor keys and hold-to-walk; and the hero's walking speeds.
#include <algorithm>
#include <glm/trigonometric.hpp>

#include "engine/render/camera3d.h"
#include "tests/game/movimento/acesso_teste.h"
#include "tests/game/movimento/movimento_fixture.h"

namespace {

using eng::Key;
using eng::Vec2i;
using movimento_teste::Movimento;

TEST(TecladoYaw, StepFollowsTheSnappedCameraYaw) {
  struct Caso {
    float graus;
    int in_x, in_y;
    Vec2i passo;
  };
  // The input is turned by the snapped yaw: at 90 degrees, up (0,-1) becomes (-1,0), and at 45
  // degrees, up with right (1,-1) becomes (0,-1). Diagonals take a narrower range than the axes:
  // 50 snaps to 45, but 60 goes to 90 and 30 goes to 0, although 45 is nearer to both.
  const Caso casos[] = {
      {0.0f, 0, -1, {0, -1}},   {0.0f, 1, 0, {1, 0}},    {0.0f, 1, -1, {1, -1}},
      {90.0f, 0, -1, {-1, 0}},  {90.0f, 1, 0, {0, -1}},  {45.0f, 0, -1, {-1, -1}},
      {45.0f, 1, 0, {1, -1}},   {45.0f, 1, -1, {0, -1}}, {50.0f, 0, -1, {-1, -1}},
      {60.0f, 0, -1, {-1, 0}},  {180.0f, 0, -1, {0, 1}}, {-44.0f, 0, 1, {-1, 1}},
      {30.0f, 0, -1, {0, -1}},  {0.0f, 0, 0, {0, 0}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(VeskMain::passo_do_teclado(glm::radians(c.graus), c.in_x, c.in_y), c.passo)
        << c.graus << " " << c.in_x << "," << c.in_y;
  EXPECT_NEAR(AcessoTeste::yaw_do_teclado(glm::radians(60.0f)), glm::radians(90.0f), 1e-5f);
  EXPECT_NEAR(AcessoTeste::yaw_do_teclado(glm::radians(53.0f)), glm::radians(45.0f), 1e-5f);
}

TEST_F(Movimento, WHeldWithFourTapsOfDGivesExactlyFourEastwardSteps) {
  colocar({movimento_teste::X0 + 2, movimento_teste::Y0 + 11});
  tecla(Key::W, true);
  std::vector<eng::Vec2i> passos;
  // Taps a little more than one step apart, so that no two fall into the same step.
  for (int i = 0; i < 4; ++i) {
    // W alone carries the hero north between the taps; its steps are gathered too, so that a stray
    // eastward one would be counted.
    auto p = passos_em(24);
    passos.insert(passos.end(), p.begin(), p.end());
    tecla(Key::D, true);
    p = passos_em(2);
    passos.insert(passos.end(), p.begin(), p.end());
    tecla(Key::D, false);
  }
  // Leaves time for the step of the last tap to begin before W is released.
  auto p = passos_em(12);
  passos.insert(passos.end(), p.begin(), p.end());
  tecla(Key::W, false);
  int leste = 0, norte = 0;
  for (const auto& s : passos) {
    leste += s.x == 1 ? 1 : 0;
    // A diagonal (1,-1) counts in both sums, so the taps do not take away from the way north.
    norte += s.y == -1 ? 1 : 0;
    EXPECT_GE(s.x, 0);
  }
  EXPECT_EQ(leste, 4);
  EXPECT_GT(norte, 4);
}

// Both events are queued before a frame runs, so the key is already up when the step is chosen.
// The press has to be remembered, and it must give one step, not a repeat.
TEST_F(Movimento, APressAndReleaseWithinOneFrameStillSteps) {
  const Vec2i antes = xy();
  tecla(Key::W, true);
  tecla(Key::W, false);
  const auto passos = passos_em(30);
  ASSERT_EQ(passos.size(), 1u);
  EXPECT_EQ(xy(), antes + Vec2i(0, -1));
}

TEST_F(Movimento, TwoTapsWhileWalkingMergeIntoOneDiagonal) {
  tecla(Key::S, true);
  tecla(Key::S, false);
  ASSERT_EQ(passos_em(1).size(), 1u);
  // The body must still be farther from its tile's centre than the distance at which the next step
  // may begin. Otherwise W could start a step of its own before D arrives.
  ASSERT_GT(dist_centro(), VeskMain::ANTECIPA);
  tecla(Key::W, true);
  tecla(Key::W, false);
  quadros(1);
  tecla(Key::D, true);
  tecla(Key::D, false);
  const auto passos = passos_em(40);
  // The taps wait together and add up, (0,-1) and (1,0) giving (1,-1). Two separate steps would
  // make the count 2.
  ASSERT_EQ(passos.size(), 1u);
  EXPECT_EQ(passos[0], Vec2i(1, -1));
}

TEST_F(Movimento, ATapOlderThanTheQueueIsForgotten) {
  // The body 2.8 m off its tile glides back for longer than the queue lives.
  raiz->player_node->set_global_position(AcessoTeste::centro_heroi(*raiz) + eng::Vec3(2.8f, 0.0f, 0.0f));
  tecla(Key::D, true);
  tecla(Key::D, false);
  // No step may begin in these 200 frames, neither during the glide nor after it, when the hero
  // stands on his tile and could move again.
  EXPECT_TRUE(passos_em(200).empty());
  EXPECT_LT(dist_centro(), 0.05f);
}

TEST_F(Movimento, FloorKeysStopAtTheOuterFloors) {
  struct Caso {
    int andar;
    Key tecla;
  };
  // Q leads to a smaller z and E to a larger one, so each key is tried on the floor where it has
  // nowhere left to go.
  for (Caso c : {Caso{1, Key::Q}, Caso{13, Key::E}}) {
    // Written straight into the grid position, which leaves the count of floor changes as it was.
    raiz->player_grid.z = c.andar;
    const int trocas = raiz->trocas_andar;
    tecla(c.tecla, true);
    tecla(c.tecla, false);
    quadros(1);
    EXPECT_EQ(raiz->player_grid.z, c.andar);
    EXPECT_EQ(raiz->trocas_andar, trocas);
  }
}

TEST_F(Movimento, SpeedsOfTheHero) {
  EXPECT_FLOAT_EQ(AcessoTeste::vel_heroi(*raiz), 4.2f);
  raiz->estado->aplicar_status("slow", 30.0);
  EXPECT_FLOAT_EQ(AcessoTeste::vel_heroi(*raiz), 2.4f);
  // Without this the route below would be walked at the slowed speed.
  raiz->estado->status.clear();
  // Mean speed on a straight route between 2 m and 8 m travelled.
  colocar({movimento_teste::X0 + 5, movimento_teste::Y0 + 11});
  ASSERT_TRUE(raiz->andar_ate({movimento_teste::X0 + 5, movimento_teste::Y0}));
  const eng::Vec3 inicio = raiz->player_node->global_position();
  // Timing starts at 2 m to leave the start of the walk out. The 6 m that remain take about 1.43 s
  // at 4.2 m/s. A negative time means the mark is not reached yet.
  double t2 = -1.0, t8 = -1.0;
  // The camera follows steadily: its distance holds and it never outruns the hero by half.
  const CameraVesk& rig = *raiz->cam_ctrl;
  eng::Vec3 cam_antes = AcessoTeste::cam(*raiz)->global_position();
  float cam_max = 0.0f, dist_min = AcessoTeste::smooth_dist(rig), dist_max = AcessoTeste::smooth_dist(rig);
  for (int i = 1; i < 4 * movimento_teste::FPS && t8 < 0.0; ++i) {
    quadros(1);
    const eng::Vec3 cam = AcessoTeste::cam(*raiz)->global_position();
    // Distance moved in one frame times the frame rate gives metres per second; the largest value
    // must stay below 1.5 times 4.2, which is 6.3.
    cam_max = std::max(cam_max, glm::distance(cam, cam_antes) * float(movimento_teste::FPS));
    cam_antes = cam;
    dist_min = std::min(dist_min, AcessoTeste::smooth_dist(rig));
    dist_max = std::max(dist_max, AcessoTeste::smooth_dist(rig));
    const float d = glm::distance(raiz->player_node->global_position(), inicio);
    if (t2 < 0.0 && d >= 2.0f) t2 = double(i) / movimento_teste::FPS;
    if (d >= 8.0f) t8 = double(i) / movimento_teste::FPS;
  }
  ASSERT_GT(t8, 0.0);
  EXPECT_NEAR(6.0 / (t8 - t2), 4.2, 0.15);
  EXPECT_LT(dist_max - dist_min, 0.5f);
  EXPECT_LT(cam_max, 1.5f * 4.2f);
}

TEST_F(Movimento, HoldToWalkFollowsThePointerAndStopsOnRelease) {
  // Projects a tile through the camera as it stands at the time of the call, so a result goes
  // stale once the camera moves.
  auto tela = [&](eng::Vec2i g) {
    return AcessoTeste::cam(*raiz)->unproject_position(mapa->grid_to_world(g.x, g.y, 7));
  };
  using eng::InputEvent;
  using eng::MouseButton;
  const eng::Vec3 inicio = raiz->player_node->global_position();
  const Vec2i centro = xy();
  eng::Input::get().push_event(InputEvent::mouse_button(MouseButton::Left, true, tela(centro + Vec2i(0, -4))));
  float andado = 0.0f;
  eng::Vec3 antes = inicio;
  const Vec2i roda[] = {{0, -4}, {4, -3}, {4, 2}, {-3, 2}, {-4, -3}};
  // Each of the five targets is held for 18 frames, so 90 frames make one full round.
  for (int i = 0; i < 90; ++i) {
    const Vec2i alvo = centro + roda[(i / 18) % 5];
    // Worked out anew in each frame, because the camera follows the hero and the same tile moves
    // across the screen.
    const eng::Vec2 p = tela(alvo);
    eng::Input::get().push_event(InputEvent::mouse_motion(p, {}, 1));
    quadros(1);
    // Sums the way walked frame by frame. The targets circle the start, so the straight distance
    // from it could stay small however far the hero went.
    andado += glm::distance(raiz->player_node->global_position(), antes);
    antes = raiz->player_node->global_position();
  }
  EXPECT_GT(andado, 4.0f);
  eng::Input::get().push_event(InputEvent::mouse_button(MouseButton::Left, false, {}));
  // Time for the body to glide to the centre of its tile after the release, which the check on the
  // distance needs.
  segundos(0.6);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  EXPECT_LT(dist_centro(), 0.05f);
  EXPECT_FALSE(AcessoTeste::seg_ativo(*raiz));
  // A click released before 0.2 s walks all the way.
  const Vec2i destino = xy() + Vec2i(0, 3);
  eng::Input::get().push_event(InputEvent::mouse_button(MouseButton::Left, true, tela(destino)));
  quadros(3);
  eng::Input::get().push_event(InputEvent::mouse_button(MouseButton::Left, false, tela(destino)));
  segundos(1.5);
  EXPECT_EQ(xy(), destino);
}

}  // namespace
