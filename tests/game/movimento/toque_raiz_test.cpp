// Touches through the engine's input queue, whose mouse emulation turns finger 0 into left
// clicks: the root drops the clicks that belong to a gesture.
#include "engine/render/camera3d.h"
#include "src/game/toque.h"
#include "tests/game/movimento/acesso_teste.h"
#include "tests/game/movimento/movimento_fixture.h"

namespace {

using eng::InputEvent;
using eng::Vec2i;
using movimento_teste::Movimento;

class ToqueRaiz : public Movimento {
 protected:
  eng::Vec2 tela(Vec2i g) const {
    return AcessoTeste::cam(*raiz)->unproject_position(mapa->grid_to_world(g.x, g.y, 7));
  }
  static void dedo(int i, bool baixo, eng::Vec2 p) { eng::Input::get().push_event(InputEvent::touch(i, baixo, p)); }
};

TEST_F(ToqueRaiz, ADoubleTapUsesWithoutWalkingAndItsSecondPressIsDropped) {
  ASSERT_NE(raiz->toque, nullptr);
  const Vec2i inicio = xy();
  const eng::Vec2 p = tela(inicio + Vec2i(0, -3));
  dedo(0, true, p);
  quadros(2);
  ASSERT_FALSE(AcessoTeste::walk_path(*raiz).empty()) << "a single tap walks like a click";
  dedo(0, false, p);
  quadros(4);
  dedo(0, true, p);
  quadros(1);
  EXPECT_EQ(raiz->toque->gestos["duplo"], 1);
  EXPECT_FALSE(raiz->toque->engolir_clique);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  EXPECT_FALSE(AcessoTeste::seg_ativo(*raiz));
  const Vec2i parado = xy();
  dedo(0, false, p);
  segundos(1.0);
  EXPECT_EQ(xy(), parado);
  // Only the one press is dropped: the next single tap walks again.
  segundos(0.5);
  dedo(0, true, p);
  quadros(1);
  EXPECT_FALSE(AcessoTeste::walk_path(*raiz).empty());
}

TEST_F(ToqueRaiz, NoTapPassesAndNoHoldRetargetsWhileTwoFingersAreDown) {
  const Vec2i inicio = xy();
  const eng::Vec2 a = tela(inicio + Vec2i(-3, -3)), b = tela(inicio + Vec2i(3, -3));
  dedo(0, true, a);
  quadros(1);
  ASSERT_TRUE(AcessoTeste::seg_ativo(*raiz));
  dedo(1, true, b);
  quadros(1);
  ASSERT_TRUE(raiz->toque->dois_dedos);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  const Vec2i parado = xy();
  // Finger 0 still holds the emulated left button; a hold aimed by the verifier's entry does
  // not re-aim at it.
  raiz->segurar_para(parado + Vec2i(0, 2));
  AcessoTeste::walk_path(*raiz).clear();
  segundos(0.6);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  AcessoTeste::soltar_segurar(*raiz);
  // Lifting and putting finger 0 down again while finger 1 stays is no click.
  dedo(0, false, a);
  quadros(2);
  dedo(0, true, a);
  quadros(2);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  dedo(0, false, a);
  dedo(1, false, b);
  quadros(1);
  EXPECT_FALSE(raiz->toque->dois_dedos);
  segundos(0.5);
  EXPECT_EQ(xy(), parado);
  dedo(0, true, a);
  quadros(1);
  EXPECT_FALSE(AcessoTeste::walk_path(*raiz).empty());
}

}  // namespace
