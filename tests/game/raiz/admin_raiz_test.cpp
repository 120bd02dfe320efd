// The editor's routes through the root: F1, its keys and the hero's steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "src/combat/bots_vida.h"
#include "src/hud/editor_admin.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// Adds nothing to its base; it gives these tests a suite name of their own.
class AdminRaizTest : public RaizTeste {};

// Builds a key press, not a release. Ctrl is set by hand afterwards.
eng::InputEvent tecla(eng::Key k, bool ctrl = false) {
  eng::InputEvent e = eng::InputEvent::key(k, true);
  e.ctrl = ctrl;
  return e;
}

TEST_F(AdminRaizTest, KeysReachTheEditorOnlyInAdminMode) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.admin, nullptr);
  std::vector<std::string> avisos;
  r.vizinhos.aviso = [&](const std::string& t) { avisos.push_back(t); };
  // With the editor closed B must do nothing, so the brush stays at 1.
  AcessoTeste::unhandled_input(r, tecla(eng::Key::B));
  EXPECT_EQ(r.admin->pincel, 1);
  // The order of the rows matters, since each key acts on the state the previous one left: F1
  // opens the editor, undo, redo and save find nothing changed, and the last F1 closes it.
  const struct {
    eng::InputEvent e;
    std::string aviso;
  } casos[] = {
      {tecla(eng::Key::F1), "Modo Admin ATIVO: clique no chao e edite o mapa!"},
      {tecla(eng::Key::B), "Pincel 3x3"},
      {tecla(eng::Key::Z, true), "Nada para desfazer."},
      {tecla(eng::Key::Y, true), "Nada para refazer."},
      {tecla(eng::Key::S, true), "Salvo! 0 arquivo(s) gravado(s) em data/map/"},
      {tecla(eng::Key::F1), "Modo Admin fechado."},
  };
  for (const auto& c : casos) {
    // Emptied before each key, so the last notice can only come from that key.
    avisos.clear();
    AcessoTeste::unhandled_input(r, c.e);
    ASSERT_FALSE(avisos.empty()) << c.aviso;
    EXPECT_EQ(avisos.back(), c.aviso);
  }
  // The one B that counted took the brush from 1 to 3, and closing the editor keeps it.
  EXPECT_EQ(r.admin->pincel, 3);
}

TEST_F(AdminRaizTest, TheHerosStepsSelectItsTileWhileAdminModeIsOn) {
  VeskMain& r = iniciar({"--admin"});
  ASSERT_TRUE(r.admin->active);
  const struct {
    int dx, dy;
  } passos[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  bool andou = false;
  // Some neighbouring tiles may be blocked, so the four directions are tried until one step
  // succeeds.
  for (const auto& p : passos) {
    if (!AcessoTeste::try_step_player(r, p.dx, p.dy)) continue;
    andou = true;
    EXPECT_EQ(r.admin->selected_tile, r.player_grid);
    break;
  }
  EXPECT_TRUE(andou);
}

// While the editor is open the creatures leave the hero alone.
TEST_F(AdminRaizTest, TheOpenEditorHidesTheHeroFromTheCreatures) {
  VeskMain& r = iniciar();
  // Checks that the callback is set before the next line calls it.
  ASSERT_TRUE(r.bots->heroi_vivo);
  EXPECT_TRUE(r.bots->heroi_vivo());
  AcessoTeste::unhandled_input(r, tecla(eng::Key::F1));
  ASSERT_TRUE(r.admin->active);
  EXPECT_FALSE(r.bots->heroi_vivo());
  AcessoTeste::unhandled_input(r, tecla(eng::Key::F1));
  EXPECT_TRUE(r.bots->heroi_vivo());
}

}  // namespace
