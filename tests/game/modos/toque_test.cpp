/*
 * Sends touches through a scene tree to a Toque node and checks the double taps, pinches and
 * twists it recognises. The camera is just the floats dist and yaw, which the node reads and
 * writes through callbacks, while usos and cancelou record what it asks of the game. Time passes
 * by handing seconds to its process step, not by waiting, so tap intervals are exact. Finger and
 * gesture state carries over between touches, so the order of events within a test matters.
 */
#include "src/game/toque.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/control.h"
#include "tests/game/modos/acesso_teste.h"

namespace {

using eng::InputEvent;
using eng::Vec2;

// A reader with a camera of its own, an interface of one button at (1000, 600) 200x100, and
// records of the uses and cancels it asked for.
class ToqueTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* camada = arvore.root()->make_child<eng::CanvasLayer>(1, "Interface");
    botao = camada->make_child<eng::Button>("Menu");
    botao->set_position({1000.0f, 600.0f});
    botao->set_size({200.0f, 100.0f});
    auto* fundo = camada->make_child<eng::Control>("Fundo");
    // Fundo covers the whole 1280x720 area, so a tap on the world counts only if controls that
    // ignore the pointer are skipped.
    fundo->mouse_filter = eng::MouseFilter::Ignore;
    fundo->set_size({1280.0f, 720.0f});
    toque = arvore.root()->make_child<Toque>();
    toque->hud_raiz = camada;
    // The camera callbacks go in the order read distance, read yaw, write distance, write yaw; the
    // use and cancel callbacks follow.
    toque->setup({[this] { return dist; }, [this] { return yaw; }, [this](float d) { dist = d; },
                  [this](float y) { yaw = y; }},
                 [this](Vec2 p) { usos.push_back(p); }, [this] { ++cancelou; });
  }
  void esperar(double s) { AcessoTeste::process(*toque, s); }
  void dedo(int i, bool baixo, Vec2 p) { arvore.dispatch_input(InputEvent::touch(i, baixo, p)); }
  // The relative motion is left at zero, so the gestures here come from absolute positions alone.
  void mover(int i, Vec2 p) { arvore.dispatch_input(InputEvent::touch_drag(i, p, {0, 0})); }
  void tap(Vec2 p) {
    dedo(0, true, p);
    dedo(0, false, p);
  }

  eng::SceneTree arvore;
  Toque* toque = nullptr;
  eng::Button* botao = nullptr;
  float dist = 6.6f, yaw = 0.3f;
  std::vector<Vec2> usos;
  int cancelou = 0;
};

TEST_F(ToqueTeste, DoubleTapNeedsShortTimeAndDistanceOnTheWorld) {
  struct Caso {
    const char* nome;
    double intervalo;
    Vec2 primeiro, segundo;
    bool duplo;
  };
  // The button spans x 1000 to 1200 and y 600 to 700. The fourth row has both taps on it; the
  // fifth has the first tap 10 px to its left and the second on it.
  const Caso casos[] = {
      {"0.2 s e 10 px", 0.2, {300, 300}, {310, 300}, true},
      {"0.4 s", 0.4, {300, 300}, {310, 300}, false},
      {"50 px", 0.2, {300, 300}, {350, 300}, false},
      {"segundo toque num botao", 0.2, {1050, 650}, {1055, 650}, false},
      {"primeiro toque num botao", 0.2, {990, 650}, {1005, 650}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    usos.clear();
    cancelou = 0;
    toque->gestos["duplo"] = 0;
    toque->engolir_clique = false;
    // Keeps the last tap of one row from pairing with the first of the next: after the 0.4 s row
    // they are only 10 px apart.
    esperar(5.0);
    tap(c.primeiro);
    esperar(c.intervalo);
    tap(c.segundo);
    EXPECT_EQ(toque->gestos["duplo"], c.duplo ? 1 : 0);
    EXPECT_EQ(toque->engolir_clique, c.duplo);
    // Fatal on a mismatch, since usos[0] is read below.
    ASSERT_EQ(usos.size(), c.duplo ? 1u : 0u);
    // The walk the first tap ordered is dropped before the use.
    EXPECT_EQ(cancelou, c.duplo ? 1 : 0);
    if (c.duplo) {
      EXPECT_EQ(usos[0], c.segundo);
    }
  }
}

// A double tap uses up both taps. The third comes 0.1 s after the second on the same spot, so it
// would make a second pair if the second tap still counted as a first.
TEST_F(ToqueTeste, ThirdTapAfterADoubleTapStartsAfresh) {
  tap({300, 300});
  esperar(0.1);
  tap({300, 300});
  esperar(0.1);
  tap({300, 300});
  EXPECT_EQ(toque->gestos["duplo"], 1);
  EXPECT_EQ(usos.size(), 1u);
}

TEST_F(ToqueTeste, SpreadingTwoFingersZoomsInAndTwistingTurnsTheOtherWay) {
  dedo(0, true, {400, 360});
  dedo(1, true, {600, 360});
  EXPECT_TRUE(toque->dois_dedos);
  // The cancel comes as soon as the second finger lands, before any movement.
  EXPECT_EQ(cancelou, 1);
  mover(1, {800, 360});
  EXPECT_FLOAT_EQ(dist, 4.2f);  // 6.6 halved is 3.3, held at the nearest allowed
  EXPECT_EQ(toque->gestos["pinca"], 1);
  EXPECT_EQ(toque->gestos["giro"], 0);
  mover(1, {600, 360});
  // Zoom is worked out from the distance at the start of the gesture: back at the 200 px spread it
  // returns to 6.6, whereas halving the spread from the held 4.2 would give 8.4.
  EXPECT_FLOAT_EQ(dist, 6.6f);
  mover(1, {400, 560});  // a quarter turn, same spread
  EXPECT_NEAR(yaw, 0.3f - std::numbers::pi_v<float> / 2.0f, 1e-5f);
  EXPECT_EQ(toque->gestos["giro"], 1);
  // Pinching together: held at the far limit.
  mover(1, {405, 362});
  // The spread drops from 200 px to about 5.4, which would ask for a distance near 245.
  EXPECT_FLOAT_EQ(dist, 18.0f);
}

TEST_F(ToqueTeste, FingersTooCloseAtTheStartOnlyTurn) {
  dedo(0, true, {400, 360});
  dedo(1, true, {405, 360});
  // The spread grows from 5 px to 100, a twentyfold zoom if it counted; the quarter turn still
  // does.
  mover(1, {400, 460});
  EXPECT_FLOAT_EQ(dist, 6.6f);
  EXPECT_EQ(toque->gestos["pinca"], 0);
  EXPECT_EQ(toque->gestos["giro"], 1);
}

TEST_F(ToqueTeste, GestureStateLastsUntilTheLastFingerAndThreeFingersActAsTwo) {
  dedo(0, true, {400, 360});
  dedo(1, true, {600, 360});
  dedo(2, true, {900, 100});
  // Only the first two fingers drive the gesture, so moving the third changes neither count.
  mover(2, {950, 100});
  EXPECT_EQ(toque->gestos["pinca"] + toque->gestos["giro"], 0);
  // The third lifted: the gesture restarts from the two left.
  dedo(2, false, {950, 100});
  mover(1, {800, 360});
  EXPECT_FLOAT_EQ(dist, 4.2f);
  dedo(1, false, {800, 360});
  // The flag outlives the two-finger gesture, so the finger still down is not taken for a fresh
  // single touch.
  EXPECT_TRUE(toque->dois_dedos);
  mover(0, {300, 300});  // one finger: no gesture
  EXPECT_FLOAT_EQ(dist, 4.2f);
  dedo(0, false, {300, 300});
  EXPECT_FALSE(toque->dois_dedos);
  mover(5, {1, 1});  // a finger that is not down
  EXPECT_TRUE(toque->dedos.empty());
}

TEST_F(ToqueTeste, FocusLossAndCancelledTouchReturnToIdle) {
  for (bool por_foco : {true, false}) {
    SCOPED_TRACE(por_foco ? "foco" : "cancelado");
    dedo(0, true, {400, 360});
    dedo(1, true, {600, 360});
    // Set by hand so that the reset has something to clear.
    toque->engolir_clique = true;
    if (por_foco) {
      arvore.notify(eng::Notification::FocusLost);
    } else {
      // Only finger 1 is cancelled, yet finger 0 must be forgotten too.
      arvore.dispatch_input(InputEvent::touch(1, false, {600, 360}, true));
    }
    EXPECT_TRUE(toque->dedos.empty());
    EXPECT_FALSE(toque->dois_dedos);
    EXPECT_FALSE(toque->engolir_clique);
  }
}

TEST_F(ToqueTeste, TouchesAreNeverConsumed) {
  // Both events lie on the button, which must still be able to receive them.
  EXPECT_FALSE(AcessoTeste::input(*toque, InputEvent::touch(0, true, {1050, 650})));
  EXPECT_FALSE(AcessoTeste::input(*toque, InputEvent::touch_drag(0, {1060, 650}, {10, 0})));
}

TEST_F(ToqueTeste, OverTheInterfaceSkipsHiddenAndPassThroughControls) {
  EXPECT_TRUE(toque->sobre_hud({1100, 650}));
  EXPECT_FALSE(toque->sobre_hud({500, 300}));  // only the pass-through background there
  botao->hide();
  EXPECT_FALSE(toque->sobre_hud({1100, 650}));
  // A null interface root is allowed and counts as nothing being in the way.
  toque->hud_raiz = nullptr;
  EXPECT_FALSE(toque->sobre_hud({1100, 650}));
}

}  // namespace
