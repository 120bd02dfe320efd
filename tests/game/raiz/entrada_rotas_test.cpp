// Keys and clicks through the engine's input queue reach the editor, the spell shortcuts, the
// interactive world and the quests; each route answers on the banner or in its system's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/render/camera3d.h"
#include "src/combat/magias.h"
#include "src/game/camera_vesk.h"
#include "src/game/hud_classico.h"
#include "src/hud/editor_admin.h"
#include "src/hud/janela_leitura.h"
#include "src/quests/motor_quests.h"
#include "src/quests/mundo_interativo.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using eng::InputEvent;
using eng::Key;
using eng::MouseButton;
using eng::Vec3i;
using raiz_teste::DT;
using raiz_teste::RaizTeste;

class EntradaRotas : public RaizTeste {
 protected:
  VeskMain& comecar(std::vector<std::string> args = {}) {
    // The input queue is one object shared by the whole process, so keys left down by an earlier
    // test would walk this hero. TearDown resets it again for the test that follows.
    eng::Input::get().reset();
    VeskMain& r = iniciar(std::move(args));
    // Replaced after the start, so avisos holds nothing the start-up announced. The frame run next
    // may still add a notice of its own.
    r.vizinhos.aviso = [this](const std::string& t) { avisos.push_back(t); };
    rodar(DT);
    return r;
  }
  void TearDown() override {
    eng::Input::get().reset();
    RaizTeste::TearDown();
  }
  // Queues the event and delivers it at once, so its effect can be checked without running a
  // frame.
  void enviar(const InputEvent& e) {
    eng::Input::get().push_event(e);
    eng::Input::get().flush(*arvore);
  }
  // Sends the press and then the release, so no key stays held for later frames. The Ctrl flag
  // travels on both events, but the Ctrl key itself is not pressed; a test that needs it held
  // sends that separately.
  void tecla(Key k, bool ctrl = false) {
    InputEvent e = InputEvent::key(k, true);
    e.ctrl = ctrl;
    enviar(e);
    e.pressed = false;
    enviar(e);
  }
  void clique(MouseButton b, eng::Vec2 p, bool alt = false) {
    InputEvent e = InputEvent::mouse_button(b, true, p);
    e.alt = alt;
    enviar(e);
    e.pressed = false;
    enviar(e);
  }
  // Uses the camera as it stands now. After moving the hero or the camera, run a frame first, or
  // the point belongs to the old view.
  eng::Vec2 tela(Vec3i t) const {
    return AcessoTeste::cam(*raiz)->unproject_position(MapaVesk::grid_to_world(t.x, t.y, t.z));
  }
  std::string ultimo() const { return avisos.empty() ? "" : avisos.back(); }

  std::vector<std::string> avisos;
};

TEST_F(EntradaRotas, EditorKeysAndClicksWorkOnlyWithTheEditorOpenAndNeverMoveTheHero) {
  VeskMain& r = comecar();
  ASSERT_NE(r.admin, nullptr);
  const Vec3i inicio = r.player_grid;
  // Held as a real key besides the flag on the event. S is also a walking key, so the hero staying
  // in place shows that the combination is not taken for a step.
  enviar(InputEvent::key(Key::Ctrl, true));
  tecla(Key::S, true);
  tecla(Key::B);
  rodar(0.5);
  EXPECT_TRUE(avisos.empty()) << ultimo();
  // The brush still at 1 shows that B did nothing while the editor was closed; once it is open,
  // the same key gives 3x3.
  EXPECT_EQ(r.admin->pincel, 1);
  EXPECT_EQ(r.player_grid, inicio);

  tecla(Key::F1);
  ASSERT_TRUE(r.admin->active);
  const struct {
    Key k;
    bool ctrl;
    std::string aviso;
  } casos[] = {
      {Key::S, true, "Salvo! 0 arquivo(s) gravado(s) em data/map/"},
      {Key::Z, true, "Nada para desfazer."},
      {Key::Y, true, "Nada para refazer."},
      {Key::B, false, "Pincel 3x3"},
  };
  for (const auto& c : casos) {
    // Emptied before each key, so an old message cannot pass for the answer to this one.
    avisos.clear();
    tecla(c.k, c.ctrl);
    EXPECT_EQ(ultimo(), c.aviso);
  }
  // Let go before the clicks, or they would arrive with Ctrl still held.
  enviar(InputEvent::key(Key::Ctrl, false));
  rodar(0.5);
  EXPECT_EQ(r.player_grid, inicio);

  // Alt samples the tile's ground, a plain click selects it; neither walks.
  const Vec3i amostra = inicio + Vec3i(2, 1, 0), escolha = inicio + Vec3i(-2, 1, 0);
  clique(MouseButton::Left, tela(amostra), true);
  // Only the start of the message is compared, because the ground number after it depends on the
  // map.
  EXPECT_EQ(ultimo().rfind("Conta-gotas: piso #", 0), 0u) << ultimo();
  EXPECT_EQ(r.admin->selected_tile, amostra);
  clique(MouseButton::Left, tela(escolha));
  EXPECT_EQ(r.admin->selected_tile, escolha);
  rodar(0.5);
  EXPECT_TRUE(AcessoTeste::walk_path(r).empty());
  EXPECT_EQ(r.player_grid, inicio);
}

TEST_F(EntradaRotas, ANumberKeyCastsItsSlotOnlyWithTheEditorClosed) {
  VeskMain& r = comecar({"--entrar=Tester,sorcerer"});
  ASSERT_NE(r.magias, nullptr);
  const auto lista = r.magias->atalhos();
  const auto cura = std::find_if(lista.begin(), lista.end(), [](const Atalho& a) { return a.id == "cura_leve"; });
  ASSERT_NE(cura, lista.end());
  // Place 0 in the shortcut list is key 1, so the key follows the spell if the list is reordered.
  const Key k = Key(int(Key::Num1) + int(cura - lista.begin()));
  r.estado->hp = r.estado->max_hp / 2;
  const int hp = r.estado->hp, mana = r.estado->mana;
  // The same key is pressed twice with the hero in the same state. The editor is the one thing
  // that changes between the presses, so it alone explains why the first does nothing.
  r.admin->toggle();
  tecla(k);
  EXPECT_EQ(r.estado->hp, hp);
  EXPECT_EQ(r.estado->mana, mana);
  r.admin->toggle();
  tecla(k);
  EXPECT_GT(r.estado->hp, hp);
  EXPECT_LT(r.estado->mana, mana);
}

TEST_F(EntradaRotas, ARightClickOnASignInReachReadsIt) {
  VeskMain& r = comecar();
  ASSERT_NE(r.mundo, nullptr);
  auto* janela = dynamic_cast<JanelaLeitura*>(r.hud_classico->find_child("JanelaLeitura", false));
  ASSERT_NE(janela, nullptr);
  const Vec3i placa{32108, 32207, 7};
  // The tile is fixed in the shipped map. If the sign is gone, the test stops here instead of
  // failing later on the click.
  ASSERT_NE(r.mundo->legivel_em(placa), 0);
  r.teleport_player(r.mapa->find_nearest_walkable(placa + Vec3i(0, 1, 0), 2));
  // The camera has to be at its new place before tela() projects the sign, or the click would land
  // on another tile.
  r.cam_ctrl->cortar();
  rodar(DT);
  ASSERT_FALSE(janela->visible());
  clique(MouseButton::Right, tela(placa));
  EXPECT_TRUE(janela->visible());
}

TEST_F(EntradaRotas, ARightClickOnAStonePileBesideTheHeroDigsItOpen) {
  VeskMain& r = comecar();
  ASSERT_FALSE(r.mundo->pilhas.empty());
  // Copies the pair out of the table: the ground number of a pile and the number of the hole it
  // turns into.
  const auto [pilha, buraco] = *r.mundo->pilhas.begin();
  const Vec3i t = r.player_grid + Vec3i(1, 0, 0);
  // Walkable ground under the pile, so the hole has somewhere to lead.
  const int64_t piso = r.mapa->ground_id(r.player_grid.x, r.player_grid.y, r.player_grid.z);
  // Both ground changes go into one batch. Floor numbers grow downwards, so t.z + 1 is the tile
  // the hole will open on to.
  r.mapa->comecar_lote();
  r.mapa->set_tile_ground_admin(t.x, t.y, t.z, int(pilha));
  r.mapa->set_tile_ground_admin(t.x, t.y, t.z + 1, int(piso));
  r.mapa->terminar_lote();
  ASSERT_TRUE(r.mapa->is_walkable(t.x, t.y, t.z + 1));
  r.estado->adicionar(2554, 1);
  clique(MouseButton::Right, tela(t));
  EXPECT_EQ(r.mapa->ground_id(t.x, t.y, t.z), buraco) << ultimo();
}

// A keyboard step onto the tile sets off its arrival effect once the body gets there.
TEST_F(EntradaRotas, AKeyStepOntoAFieldOrARiddleTileSetsItOff) {
  VeskMain& r = comecar();
  ASSERT_FALSE(r.quests->enigma_pisos.empty());
  // An empty aviso means that the message is not checked, not that none may appear. The first tile
  // costs 20 health; the second costs none and must speak.
  const struct {
    Vec3i tile;
    std::string aviso;
    int dano;
  } casos[] = {
      {{32183, 32209, 9}, "", 20},
      {r.quests->enigma_pisos.front(), "Voce sente um clique antigo sob seus pes...", 0},
  };
  // The two arrays go together by index: the key at k moves along the axis at k, so W is (0, -1)
  // and D is (1, 0).
  const Key teclas[] = {Key::W, Key::A, Key::S, Key::D};
  const eng::Vec2i eixos[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
  for (const auto& c : casos) {
    // The neighbour the chosen key steps from, at the camera's yaw.
    int k = 0;
    eng::Vec2i passo{0, 0};
    for (; k < 4; ++k) {
      // The camera's yaw turns a key's direction into a step on the map. The start tile is the
      // target minus that step, and the first of the four with walkable ground there is used; k
      // reaching 4 means that none was.
      passo = VeskMain::passo_do_teclado(r.cam_ctrl->yaw, eixos[k].x, eixos[k].y);
      if (r.mapa->is_walkable(c.tile.x - passo.x, c.tile.y - passo.y, c.tile.z)) break;
    }
    ASSERT_LT(k, 4) << "no walkable neighbour";
    r.teleport_player({c.tile.x - passo.x, c.tile.y - passo.y, c.tile.z});
    // Conditions and health are reset so that the loss measured below comes from this tile alone.
    r.estado->status.clear();
    r.estado->hp = r.estado->max_hp;
    avisos.clear();
    rodar(0.2);
    tecla(teclas[k]);
    // Time for the body to cover the step, because the effect waits for its arrival and not for
    // the key.
    rodar(0.6);
    EXPECT_EQ(r.player_grid, c.tile);
    // Exactly 20, so the field must not strike a second time while the hero stands on it.
    EXPECT_EQ(r.estado->max_hp - r.estado->hp, c.dano);
    if (!c.aviso.empty()) {
      EXPECT_EQ(ultimo(), c.aviso);
    }
  }
}

}  // namespace
