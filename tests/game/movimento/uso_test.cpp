// Use resolution: the order of things under one click, reach on the hero's floor only,
// pending chests and levers, and the key rule of doors.
#include <algorithm>
#include <climits>

#include "engine/core/args.h"
#include "engine/render/camera3d.h"
#include "engine/ui/label.h"
#include "tests/game/movimento/acesso_teste.h"
#include "tests/game/movimento/movimento_fixture.h"

namespace {

using eng::Vec2i;
using eng::Vec3i;
using movimento_teste::Movimento;
using movimento_teste::X0;
using movimento_teste::Y0;

const Vec2i MEIO{X0 + 5, Y0 + 5};

class Uso : public Movimento {
 protected:
  std::string banner() const { return AcessoTeste::lbl_toast(*raiz) ? AcessoTeste::lbl_toast(*raiz)->text() : ""; }
  // A quest chest or lever on the tile whose answer names it.
  static void por(eng::Array& lista, Vec3i t, const std::string& texto) {
    // The text serves as the id too, so each name makes its own entry: the chest "a" has the id
    // and the answer "aberto a". The banner then tells which thing was used.
    eng::Dict r;
    r.set("id", texto);
    r.set("pos", eng::Array{t.x, t.y, t.z});
    r.set("texto", texto);
    lista.push_back(r);
  }
  void bau(Vec3i t, const std::string& id) { por(raiz->quests->baus, t, "aberto " + id); }
  void alavanca(Vec3i t, const std::string& id) { por(raiz->quests->alavancas, t, "puxada " + id); }
  eng::Vec2 tela(Vec2i g) const {
    return AcessoTeste::cam(*raiz)->unproject_position(mapa->grid_to_world(g.x, g.y, 7));
  }
};

TEST_F(Uso, ReachCountsOnTheHerosFloorOnly) {
  struct Caso {
    Vec3i de, ate;
    int esperado;
  };
  // Reach is the larger of the two axis distances: from (10,10) to (12,9) it is 2, and a diagonal
  // neighbour counts 1. Another floor gives INT_MAX, which no limit on reach can admit.
  const Caso casos[] = {
      {{10, 10, 7}, {11, 11, 7}, 1},
      {{10, 10, 7}, {12, 9, 7}, 2},
      {{10, 10, 7}, {10, 10, 7}, 0},
      {{10, 10, 8}, {10, 11, 7}, INT_MAX},
  };
  for (const Caso& c : casos) EXPECT_EQ(VeskMain::alcance(c.de, c.ate), c.esperado);
}

TEST_F(Uso, PendingChestOpensInReachAndNotFromAnotherFloor) {
  const Vec3i alvo_bau{MEIO.x, MEIO.y - 1, 7};
  bau(alvo_bau, "a");
  // The hero at the same x, y one floor down does not open it.
  for (int x = MEIO.x - 1; x <= MEIO.x + 1; ++x)
    for (int y = MEIO.y - 2; y <= MEIO.y + 1; ++y) mapa->set_tile_ground_admin(x, y, 8, chao);
  raiz->teleport_player({MEIO.x, MEIO.y - 1, 8});
  // Set after the teleport, because a change of floor drops what is pending and the frames below
  // would then test nothing.
  AcessoTeste::pending_bau(*raiz) = alvo_bau;
  quadros(5);
  EXPECT_NE(banner(), "aberto a");
  // The floor change itself drops it.
  AcessoTeste::pending_bau(*raiz) = alvo_bau;
  // Goes back up from floor 8 to 7.
  AcessoTeste::change_floor(*raiz, -1);
  EXPECT_EQ(AcessoTeste::pending_bau(*raiz).z, -99);
  // Remembered from afar, it opens on the walk that passes within one tile.
  colocar({MEIO.x, MEIO.y + 4});
  AcessoTeste::pending_bau(*raiz) = alvo_bau;
  // The route ends diagonally beside the chest, one tile off on each axis, which is a reach of 1;
  // the walk starts five tiles away from it.
  ASSERT_TRUE(raiz->andar_ate({MEIO.x + 1, MEIO.y}));
  segundos(2.0);
  EXPECT_EQ(banner(), "aberto a");
  EXPECT_EQ(AcessoTeste::pending_bau(*raiz).z, -99);
}

TEST_F(Uso, RightClickUsesTheFirstThingInPriorityOrder) {
  struct Caso {
    const char* nome;
    bool porta, bau_ali, alavanca_ali;
    std::string banner;
  };
  // An empty banner stands for the door, which opens without a text. Any text in that row would
  // mean that the chest had been used instead.
  const Caso casos[] = {
      {"door before chest", true, true, false, ""},
      {"chest before lever", false, true, true, "aberto c"},
      {"lever alone", false, false, true, "puxada c"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    const std::string id = "c";
    // The things of the row before are removed from the same tile, or they would compete for this
    // row's click.
    raiz->quests->baus = eng::Array();
    raiz->quests->alavancas = eng::Array();
    // A diagonal neighbour of the hero, so the thing is within reach and is used during the call,
    // with no walk.
    const Vec2i alvo{MEIO.x + 1, MEIO.y - 1};
    mapa->clear_tile_items_admin(alvo.x, alvo.y, 7);
    if (c.porta) mapa->add_tile_item_admin(alvo.x, alvo.y, 7, 1209);
    if (c.bau_ali) bau({alvo.x, alvo.y, 7}, id + std::to_string(n));
    if (c.alavanca_ali) alavanca({alvo.x, alvo.y, 7}, id + std::to_string(n));
    colocar(MEIO);
    AcessoTeste::toast(*raiz, "");
    AcessoTeste::handle_right_click(*raiz, tela(alvo));
    // The row number is part of the answer: the chest row expects "aberto c1" and the lever row
    // "puxada c2", so a text from another row cannot pass.
    const std::string esperado = c.banner.empty() ? "" : c.banner + std::to_string(n);
    EXPECT_EQ(banner(), esperado) << c.nome;
    if (c.porta) {
      EXPECT_FALSE(mapa->porta_fechada(alvo.x, alvo.y, 7)) << c.nome;
    }
    ++n;
  }
}

// A right click on one of the island's quest chests opens it, even with a stone pile beside it.
TEST_F(Uso, RightClickOnAShippedChestBesideAPileOpensTheChest) {
  eng::Dict bau;
  // The z of -99 stays if no chest lies on floor 7, and the assertion after the loop then stops
  // the test.
  Vec3i alvo{0, 0, -99};
  for (const eng::Variant& b : raiz->quests->baus) {
    const eng::Array pos = b.to_dict().get_array("pos");
    if (pos[2].to_int() != 7) continue;
    bau = b.to_dict();
    alvo = {int(pos[0].to_int()), int(pos[1].to_int()), 7};
    break;
  }
  ASSERT_EQ(alvo.z, 7) << "no chest on the surface";
  // The keys of this table are tile ids written as text; the first one serves as the pile.
  const int64_t pilha = std::stoll(raiz->quests->buracos_pa.get_dict("pilhas").keys().front());
  const Vec3i heroi = mapa->find_nearest_walkable({alvo.x, alvo.y + 1, alvo.z}, 2);
  // The search may settle on a tile up to two away, so this makes sure the hero stands right
  // beside the chest.
  ASSERT_EQ(VeskMain::alcance(heroi, alvo), 1);
  // The pile on the chest's other side, so the click is between both.
  ASSERT_TRUE(mapa->set_tile_ground_admin(2 * alvo.x - heroi.x, 2 * alvo.y - heroi.y, alvo.z, pilha));
  raiz->teleport_player(heroi);
  // The click below is projected through the camera, so the rig and two frames come first, to
  // bring the view to the hero's new place.
  raiz->cam_ctrl->cortar();
  quadros(2);
  AcessoTeste::toast(*raiz, "");
  AcessoTeste::handle_right_click(*raiz, AcessoTeste::cam(*raiz)->unproject_position(
                                             mapa->grid_to_world(alvo.x, alvo.y, alvo.z)));
  // The expected text is read from the chest's own data, so the test holds whichever chest comes
  // first in the list.
  EXPECT_EQ(banner(), bau.get_string("texto"));
}

TEST_F(Uso, LeverClickedFromAfarIsPulledOnceOnArrival) {
  alavanca({MEIO.x, MEIO.y - 4, 7}, "longe");
  colocar({MEIO.x, MEIO.y + 1});
  // A quick right click: the camera rig lets its release through to the use action.
  const eng::Vec2 p = tela({MEIO.x, MEIO.y - 4});
  eng::Input::get().push_event(eng::InputEvent::mouse_button(eng::MouseButton::Right, true, p));
  eng::Input::get().push_event(eng::InputEvent::mouse_button(eng::MouseButton::Right, false, p));
  quadros(1);
  // The lever is five tiles away, so the click only remembers it and orders the walk; the pull
  // comes on arrival.
  EXPECT_EQ(AcessoTeste::pending_alavanca(*raiz), Vec3i(MEIO.x, MEIO.y - 4, 7));
  EXPECT_FALSE(AcessoTeste::walk_path(*raiz).empty());
  segundos(2.0);
  EXPECT_EQ(banner(), "puxada longe");
  EXPECT_EQ(AcessoTeste::pending_alavanca(*raiz).z, -99);
  EXPECT_LE(VeskMain::alcance(raiz->player_grid, {MEIO.x, MEIO.y - 4, 7}), 1);
}

TEST_F(Uso, StairPickingTakesTheTileUnderThePointerOrTheNearestStair) {
  mapa->set_tile_ground_admin(MEIO.x, MEIO.y - 2, 7, 3137);
  colocar(MEIO);
  const eng::Vec3 c = mapa->grid_to_world(MEIO.x, MEIO.y - 2, 7);
  auto em = [&](eng::Vec3 p) {
    return AcessoTeste::find_clicked_stair_tile(*raiz, AcessoTeste::cam(*raiz)->unproject_position(p));
  };
  // The z of the result is the stair's floor delta, not a floor: 1 means one down. All zeros
  // therefore mean that no stair was found.
  EXPECT_EQ(em(c), Vec3i(MEIO.x, MEIO.y - 2, 1));
  EXPECT_EQ(em(c + eng::Vec3(0.7f, 0.0f, 0.0f)), Vec3i(MEIO.x, MEIO.y - 2, 1)) << "next tile, near";
  // With the check above, this sets the limit for a near miss somewhere between 0.7 and 1.2 from
  // the stair's centre.
  EXPECT_EQ(em(c + eng::Vec3(1.2f, 0.0f, 0.0f)), Vec3i(0, 0, 0)) << "next tile, too far";
}

TEST_F(Uso, KeyRuleReadsTheBackpackIncludingContainers) {
  EstadoJogador& e = *raiz->estado;
  e.mochila = eng::Array();
  EXPECT_FALSE(raiz->tem_chave());
  int chave = 0;
  // The id is looked up by name, so the test does not depend on the item's number.
  for (const auto& [id, def] : mapa->tabela_itens())
    if (def.get_string("name") == "Silver Key") chave = int(id);
  ASSERT_NE(chave, 0);
  eng::Dict bolsa;
  bolsa.set("id", 1987);
  bolsa.set("n", 1);
  eng::Dict dentro;
  dentro.set("id", chave);
  dentro.set("n", 1);
  // The key lies only inside the bag, so the rule must look into a container's "itens" and not
  // just at the top of the backpack.
  bolsa.set("itens", eng::Array{dentro});
  e.mochila = eng::Array{bolsa};
  EXPECT_TRUE(raiz->tem_chave());
  e.mochila = eng::Array();
  // The backpack is empty again and the key is in an equipment slot, which the rule does not
  // count.
  e.equip["weapon"] = chave;
  EXPECT_FALSE(raiz->tem_chave());
}

TEST(ChavesDados, OnlyKeysCarryKeyInTheirName) {
  // No fixture prepares this test, so the resource root has to be set before the world is loaded.
  eng::files::set_res_root(VESK_SOURCE_DIR);
  MapaVesk m;
  m.load_world();
  std::vector<std::string> com_key;
  for (const auto& [id, def] : m.tabela_itens()) {
    // Looks for the letters anywhere in the name and in any case, so an item called "Monkey" would
    // be listed too and fail the comparison.
    if (eng::to_lower(def.get_string("name")).find("key") != std::string::npos) com_key.push_back(def.get_string("name"));
  }
  // Sorted so that the comparison does not depend on the order of the item table.
  std::sort(com_key.begin(), com_key.end());
  EXPECT_EQ(com_key, (std::vector<std::string>{"Copper Key", "Silver Key"}));
}

}  // namespace
