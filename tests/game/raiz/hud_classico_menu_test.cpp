// The classic HUD as the first filter of the started root's input: the context menu and its
// hold timer, the look, the follow, the walk to an NPC, the Trade entry and the battle list's
// choices, on a quiet spot of the shipped island.
#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/ui_root.h"
#include "src/audio/sfx.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/corpos_loot.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/game/escala_hud.h"
#include "src/game/hud_classico.h"
#include "src/game/tela_entrada.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/editor_admin.h"
#include "src/hud/escala_ui.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/painel_inventario.h"
#include "src/hud/ui_itens.h"
#include "src/quests/mundo_interativo.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_itens_fixture.h"

namespace raiz_teste {
namespace {

using Acao = HudClassico::Acao;
using eng::InputEvent;
using eng::MouseButton;

// Creature types of the shipped data: two monsters, then an NPC that has a shop and one that has
// none.
constexpr int RATO = 309, TROLL = 302, OZU = 200, BELMUND = 201;

class MenuTest : public RaizItens {
 protected:
  void SetUp() override {
    RaizItens::SetUp();
    // A skip inside the base SetUp returns only from that function, so this one has to leave as
    // well before it touches a root that may not have been started.
    if (IsSkipped()) return;
    h = r->hud_classico;
    // The toasts still reach the console, as in the game.
    r->vizinhos.aviso = [this](const std::string& t) {
      toasts.push_back(t);
      h->aviso(t);
    };
    eng::Input::get().reset();
    // Gives the interface a fixed window of 1280 by 720, so the screen points written into the
    // tests mean the same on any machine.
    ui = arvore->root()->make_child<eng::UiRoot>();
    ui->set_window_size({1280, 720});
    if (AcessoTeste::tela_entrada(*r))
      AcessoTeste::tela_entrada(*r)->queue_free();  // the play screen is what is tested
    // queue_free does not delete at once. The pointer is cleared here so that nothing reaches the
    // node after it is gone, and the frame below gives the deletion its chance to happen.
    AcessoTeste::tela_entrada(*r) = nullptr;
    rodar(DT);
  }
  void TearDown() override {
    // Releases keys and buttons while the root still exists, then lets the base class take it
    // down.
    eng::Input::get().reset();
    RaizItens::TearDown();
  }
  // A creature of this type standing still at the tile, its figure shown there; an NPC of the
  // island is brought there alive.
  int criatura(int tipo, eng::Vec3i t) {
    // Looks for an NPC of this type among the existing records and moves that one, so the island
    // does not get a second Ozu. Monsters do not match the search and are spawned anew on each
    // call. The result is an index into world_mobs.
    int i = -1;
    for (size_t k = 0; k < r->bots->world_mobs.size() && i < 0; ++k)
      if (r->bots->world_mobs[k].is_npc && r->bots->world_mobs[k].type_id == tipo) i = int(k);
    if (i < 0) i = r->bots->add_runtime_spawn(tipo, t.x, t.y, t.z);
    // Taken after the spawn, which may move the vector's contents. For the same reason callers
    // should keep the index and not a reference across calls.
    Criatura& c = r->bots->world_mobs[size_t(i)];
    c.dead = false;
    c.parado_teste = true;
    c.grid = t;
    // The record and the figure are moved separately: reach is measured on the tile, while the
    // pointer hits the figure. Moving just one would let a click and the distance rule disagree.
    if (c.node) {
      c.node->set_posicao(MapaVesk::grid_to_world(t.x, t.y, t.z));
      c.node->set_visivel(true);
    }
    return i;
  }
  // Lifts the point above its base before projecting it, so the pointer lands on the body or the
  // door and not on the ground at its foot. Valid for the camera's present position only.
  eng::Vec2 na_tela(eng::Vec3 p, float altura) const {
    return AcessoTeste::vista_combate(*r)->projetar(p + eng::Vec3(0.0f, altura, 0.0f));
  }
  eng::Vec2 tela_criatura(int i) const { return na_tela(r->bots->world_mobs[size_t(i)].node->posicao(), 0.6f); }
  void enviar(const InputEvent& e) {
    eng::Input::get().push_event(e);
    eng::Input::get().flush(*arvore);
  }
  static InputEvent botao(MouseButton b, bool down, eng::Vec2 p, bool ctrl = false, bool shift = false) {
    InputEvent e = InputEvent::mouse_button(b, down, p);
    e.ctrl = ctrl;
    e.shift = shift;
    return e;
  }
  // The local r hides the fixture's root of the same name inside this function.
  std::vector<std::string> itens_do_menu() const {
    std::vector<std::string> r;
    for (size_t i = 0; i < h->menu->item_count(); ++i) r.push_back(h->menu->item_text(i));
    return r;
  }
  // Counts lines that match in full, so a test can tell a message written twice from one written
  // once.
  size_t no_servidor(const std::string& linha) const {
    const auto l = h->console->linhas_da_aba("Server Log");
    return size_t(std::count(l.begin(), l.end(), linha));
  }

  // Borrowed from the root, which the base fixture starts; not to be deleted here.
  HudClassico* h = nullptr;
  eng::UiRoot* ui = nullptr;
};

TEST_F(MenuTest, ActionsFollowTheKindOfTarget) {
  const int mob = criatura(RATO, P + eng::Vec3i(2, 0, 0));
  const int loja = criatura(OZU, P + eng::Vec3i(-2, 0, 0));
  const int sem_loja = criatura(BELMUND, P + eng::Vec3i(0, 2, 0));
  const int corpo = r->corpos->criar(0, P + eng::Vec3i(1, 1, 0), "Lobo", "quadruped", eng::Color(0.5f, 0.3f, 0.1f));
  ASSERT_FALSE(r->bots->bot_players.empty());
  struct Caso {
    const char* nome;
    HudClassico::Alvo alvo;
    std::vector<int> acoes;
  };
  const Caso casos[] = {
      {"monster", {"mob", mob}, {Acao::ATTACK, Acao::FOLLOW, Acao::LOOK}},
      {"NPC with a shop", {"npc", loja}, {Acao::USE, Acao::TRADE, Acao::LOOK, Acao::FOLLOW}},
      {"NPC without a shop", {"npc", sem_loja}, {Acao::USE, Acao::LOOK, Acao::FOLLOW}},
      {"simulated player", {"player", 0}, {Acao::FOLLOW, Acao::LOOK}},
      {"corpse", {"corpo", corpo}, {Acao::USE, Acao::LOOK}},
      {"bare ground", {"tile", -1, P + eng::Vec3i(3, 3, 0)}, {Acao::LOOK}},
      {"nothing", {}, {}},
  };
  // The pointer is placed far off the screen on purpose: a door under the pointer can add an
  // action of its own, as the next test shows, and here the kind of target alone must decide.
  for (const Caso& c : casos) EXPECT_EQ(h->acoes_para(c.alvo, {-500.0f, -500.0f}), c.acoes) << c.nome;
}

TEST_F(MenuTest, ASignOffersReadEvenOverADoorAndADoorAloneOffersUse) {
  ASSERT_NE(r->mundo, nullptr);
  // Searches the ids from 1 to 39999 for the first readable one instead of naming it, so the test
  // survives a change in the data.
  int64_t placa = 0;
  for (int64_t id = 1; id < 40000 && !placa; ++id)
    if (r->mundo->le_de_longe(id)) placa = id;
  ASSERT_NE(placa, 0) << "no readable sign in the data";
  const eng::Vec3i porta = P + eng::Vec3i(1, -1, 0);
  ASSERT_TRUE(r->mapa->add_tile_item_admin(porta.x, porta.y, porta.z, 1210));
  rodar(DT);
  const eng::Vec2 sobre_porta = na_tela(MapaVesk::grid_to_world(porta.x, porta.y, porta.z), 0.3f);
  // Floor -99 means "no door here". Checking it first makes sure the point really hits the door,
  // otherwise the missing Use action would be blamed on the menu.
  ASSERT_NE(AcessoTeste::porta_clicada(*r, sobre_porta).z, -99);
  EXPECT_EQ(h->acoes_para({"tile", -1, porta}, sobre_porta), (std::vector<int>{Acao::USE, Acao::LOOK}));
  ASSERT_TRUE(r->mapa->add_tile_item_admin(porta.x, porta.y, porta.z, placa));
  // Same tile and same point as before, with the sign added on top. Read takes the place of Use,
  // so the two are not offered together.
  EXPECT_EQ(h->acoes_para({"tile", -1, porta}, sobre_porta), (std::vector<int>{Acao::READ, Acao::LOOK}));
}

TEST_F(MenuTest, CtrlWithTheRightButtonOpensTheMonstersMenuAtOnce) {
  const int mob = criatura(RATO, P + eng::Vec3i(2, 0, 0));
  const eng::Vec2 p = tela_criatura(mob);
  // Makes sure the pointer is over the monster and not the ground beside it, which would give a
  // menu with Look alone.
  ASSERT_EQ(h->alvo_na_tela(p).tipo, "mob");
  enviar(botao(MouseButton::Right, true, p, true));
  ASSERT_TRUE(h->menu->visible());
  // Entry 0 is a heading that carries the creature's name, so the actions start at entry 1.
  ASSERT_TRUE(h->menu->is_item_separator(0));
  EXPECT_EQ(h->menu->item_text(0), r->bots->world_mobs[size_t(mob)].name);
  EXPECT_EQ(itens_do_menu(), (std::vector<std::string>{r->bots->world_mobs[size_t(mob)].name, "Attack   (atacar)",
                                                       "Follow   (seguir)", "Look   (ver)"}));
  // The menu opens 10 pixels right of and below the pointer, so the pointer is not on an entry
  // when it appears.
  EXPECT_EQ(h->menu->global_rect().position, p + eng::Vec2(10.0f, 10.0f));
  // Only the action's number is passed, so the HUD must have remembered the target from when the
  // menu opened.
  h->menu->id_pressed.emit(Acao::ATTACK);
  EXPECT_EQ(r->alvo->alvo_idx, mob);
}

// The right button over a nearby NPC: held still it opens the menu and the release uses
// nothing; released early it is the root's quick click, which opens the talk window.
TEST_F(MenuTest, TheHoldTimerOpensTheMenuOnlyWhenHeldStill) {
  struct Caso {
    const char* nome;
    float mover_px;
    double segurar_s;
    bool menu, janela;
  };
  // The rows close in on both limits. Movement of 5 pixels still counts as still and 7 does not;
  // 0.5 seconds is long enough to open the menu and 0.3 is not. After a 7 pixel move neither the
  // menu nor the talk window may open.
  const Caso casos[] = {
      {"held still", 0.0f, 0.5, true, false},
      {"moved 7 px", 7.0f, 0.5, false, false},
      {"moved 5 px", 5.0f, 0.5, true, false},
      {"released after 0.3 s", 0.0f, 0.3, false, true},
  };
  const int npc = criatura(OZU, P + eng::Vec3i(1, 0, 0));
  for (const Caso& c : casos) {
    // Closes what the previous case opened, so a window still on screen cannot pass for this
    // case's result.
    r->janela_npc->fechar();
    h->menu->hide();
    rodar(0.7);
    const eng::Vec2 p = tela_criatura(npc);
    ASSERT_EQ(h->alvo_na_tela(p).tipo, "npc") << c.nome;
    enviar(botao(MouseButton::Right, true, p));
    // The movement is sent before time passes, so it has to cancel a hold that has already begun.
    // Cases with no movement send no event at all.
    if (c.mover_px > 0.0f) enviar(InputEvent::mouse_motion(p + eng::Vec2(c.mover_px, 0.0f), {c.mover_px, 0.0f}, 2));
    rodar(c.segurar_s);
    EXPECT_EQ(h->menu->visible(), c.menu) << c.nome;
    // The release happens where the pointer ended up, not where it was pressed.
    enviar(botao(MouseButton::Right, false, p + eng::Vec2(c.mover_px, 0.0f)));
    rodar(DT);
    EXPECT_EQ(r->janela_npc->aberta(), c.janela) << c.nome;
    // Once the menu has opened, the release that follows must be swallowed. The flag has to be
    // down again after it, or the next ordinary release would be lost too.
    EXPECT_FALSE(AcessoTeste::engolir_soltar(*h)) << c.nome;
  }
}

TEST_F(MenuTest, BlockedModesOpenNoMenuAndLookAtNothingButEscStillWorks) {
  const int mob = criatura(RATO, P + eng::Vec3i(2, 0, 0));
  struct Caso {
    const char* nome;
    // Switches the blocked mode on or off, so one loop can run the same checks on three modes kept
    // in different objects.
    std::function<void(bool)> modo;
  };
  const Caso casos[] = {
      {"admin", [this](bool on) { r->admin->active = on; }},
      {"director", [this](bool on) { r->cam_ctrl->director_mode = on; }},
      {"dead", [this](bool on) { AcessoTeste::morto(*r) = on; }},
  };
  for (const Caso& c : casos) {
    const eng::Vec2 p = tela_criatura(mob);
    // Follows and opens the outfit window before the mode goes on, so that Esc has something to
    // end in each case.
    h->seguir("mob", mob);
    AcessoTeste::janela_outfit(*h)->show();
    c.modo(true);
    // The return value says whether the HUD consumed the event. False hands it on to the root, and
    // here the HUD must also have done nothing with it.
    EXPECT_FALSE(h->entrada(botao(MouseButton::Right, true, p, true))) << c.nome;
    EXPECT_FALSE(h->entrada(botao(MouseButton::Left, true, p, false, true))) << c.nome;
    EXPECT_FALSE(h->menu->visible()) << c.nome;
    EXPECT_EQ(h->ultimo_look, "") << c.nome;
    // False although Esc does act here: it ends the follow and hides the window, and still passes
    // on to whoever listens next.
    EXPECT_FALSE(h->entrada(InputEvent::key(eng::Key::Escape, true))) << c.nome << ": Esc is never consumed";
    EXPECT_FALSE(h->seguindo) << c.nome;
    EXPECT_FALSE(AcessoTeste::janela_outfit(*h)->visible()) << c.nome;
    // Back off, so the next case is blocked by its own mode and not by this one.
    c.modo(false);
  }
}

TEST_F(MenuTest, AMenuNearTheCornerStaysFourPixelsInside) {
  const eng::Vec2 tela = h->size();
  ASSERT_GT(tela.x, 100.0f);
  // Five pixels from the corner, the usual offset of 10 would already start the menu off the
  // screen. It must be pushed back on both axes until its far edges are 4 pixels inside.
  const eng::Vec2 p = tela - eng::Vec2(5.0f, 5.0f);
  ASSERT_TRUE(h->abrir_menu(p)) << "ground under the corner";
  const eng::Rect2 m = h->menu->global_rect();
  EXPECT_FLOAT_EQ(m.position.x + m.size.x, tela.x - 4.0f);
  EXPECT_FLOAT_EQ(m.position.y + m.size.y, tela.y - 4.0f);
  EXPECT_EQ(itens_do_menu(), (std::vector<std::string>{"Look   (ver)"}));
}

TEST_F(MenuTest, NothingUnderThePointerOpensNoMenuAndAShiftClickOnItIsStillConsumed) {
  AcessoTeste::cam(*r)->set_global_position({0.0f, 500.0f, 0.0f});
  // One unit of z keeps the view just off the vertical. Looking straight up would be parallel to
  // the up axis and leave the camera's roll undefined.
  AcessoTeste::cam(*r)->look_at({0.0f, 1000.0f, 1.0f});  // the sky only
  const eng::Vec2 p{640.0f, 100.0f};
  ASSERT_TRUE(h->alvo_na_tela(p).vazio());
  EXPECT_FALSE(h->abrir_menu(p));
  EXPECT_FALSE(h->menu->visible());
  const size_t antes = AcessoTeste::linhas(*h->console).size();
  // Consumed although there is nothing to describe, so a Shift click on empty sky does not reach
  // the root as an ordinary click. The line count shows that it wrote nothing either.
  EXPECT_TRUE(h->entrada(botao(MouseButton::Left, true, p, false, true)));
  EXPECT_EQ(AcessoTeste::linhas(*h->console).size(), antes);
}

TEST_F(MenuTest, AShiftClickLooksOnceWithoutWalkingOrTargeting) {
  const int mob = criatura(TROLL, P + eng::Vec3i(2, 0, 0));
  Criatura& c = r->bots->world_mobs[size_t(mob)];
  // Health is fixed so the sentence can be written out here, while the maximum is read from the
  // record and may change with the data.
  c.hp = 100;
  const eng::Vec2 p = tela_criatura(mob);
  enviar(botao(MouseButton::Left, true, p, false, true));
  enviar(botao(MouseButton::Left, false, p));
  const std::string texto = eng::format("Voce ve Troll (vida 100/%d). Fraco contra ataque magic.", c.max_hp);
  EXPECT_EQ(h->ultimo_look, texto);
  // The look writes its own line and also sends a toast, and the fixture passes toasts on to the
  // console as the game does. One line in all means that the echo of this toast was held back.
  EXPECT_EQ(no_servidor(texto), 1u) << "written once although toasted";
  EXPECT_EQ(toasts.back(), texto);
  EXPECT_EQ(AcessoTeste::linhas(*h->console).back().c, ConsoleAbas::COR_LOOK);
  EXPECT_FALSE(r->alvo->tem_alvo());
  EXPECT_TRUE(AcessoTeste::walk_path(*r).empty());
  // A later toast from elsewhere must be echoed again, so the holding back may not outlast the
  // look.
  AcessoTeste::toast(*r, "Voce pegou 2 gold coins.");
  EXPECT_EQ(no_servidor("Voce pegou 2 gold coins."), 1u) << "other toasts are echoed again";
}

TEST_F(MenuTest, TalkingOpensAtTwoTilesAndWalksSouthOfAFartherNpc) {
  // Two tiles on both axes still counts as two, as distance goes by the larger axis, so the window
  // opens without a walk.
  const int perto = criatura(BELMUND, P + eng::Vec3i(2, 2, 0));
  h->conversar(perto);
  EXPECT_TRUE(r->janela_npc->aberta());
  EXPECT_EQ(r->janela_npc->npc_nome, r->bots->world_mobs[size_t(perto)].name);
  r->janela_npc->fechar();
  const int longe = criatura(OZU, P + eng::Vec3i(3, -1, 0));
  // A target is set beforehand to show that walking off to talk drops it.
  r->alvo->marcar(criatura(RATO, P + eng::Vec3i(-3, 0, 0)));
  h->conversar(longe);
  EXPECT_FALSE(r->janela_npc->aberta());
  EXPECT_EQ(AcessoTeste::pending_npc(*r), longe);
  EXPECT_FALSE(r->alvo->tem_alvo());
  ASSERT_FALSE(AcessoTeste::walk_path(*r).empty());
  // The NPC stands at (P.x + 3, P.y - 1). South is one more in y, so the walk has to end at (P.x +
  // 3, P.y).
  EXPECT_EQ(AcessoTeste::walk_path(*r).back(), eng::Vec2i(P.x + 3, P.y));
  // Time for the walk. The window must then open from pending_npc, without another call.
  rodar(3.0);
  EXPECT_TRUE(r->janela_npc->aberta()) << "opened on arrival";
}

// Talking from the menu measures reach as a click on the NPC does: another floor is never in
// reach, however close the tile above or below.
TEST_F(MenuTest, TalkingToAnNpcOnAnotherFloorDoesNotOpenItsWindow) {
  for (const int dz : {-1, 1}) {
    SCOPED_TRACE(dz);
    // One tile to the side and one floor up or down, so the distance on the plane alone would put
    // it within reach.
    const int npc = criatura(BELMUND, P + eng::Vec3i(1, 0, dz));
    h->conversar(npc);
    EXPECT_FALSE(r->janela_npc->aberta());
    EXPECT_EQ(AcessoTeste::pending_npc(*r), npc);
    // A second of running gives the pending talk every chance to open the window wrongly.
    rodar(1.0);
    EXPECT_FALSE(r->janela_npc->aberta());
    // Clears the pending talk before the other floor is tried, as the same NPC is moved there for
    // the next round.
    AcessoTeste::limpar_pendentes(*r);
  }
}

TEST_F(MenuTest, TradeOpensTheWindowAndSaysTradeToThatNpcOnly) {
  const int ozu = criatura(OZU, P + eng::Vec3i(1, 0, 0));
  h->executar(Acao::TRADE, {"npc", ozu}, {});
  // The word is said on a later frame than the one that opens the window, so a frame must run
  // before the pending mark returns to -1.
  rodar(DT);
  EXPECT_EQ(AcessoTeste::trade_pendente(*h), -1);
  const auto npcs = h->console->linhas_da_aba("NPCs");
  EXPECT_EQ(std::count(npcs.begin(), npcs.end(), "Voce: trade"), 1);
  // Opened for another NPC: dropped without a word.
  r->janela_npc->fechar();
  const int belmund = criatura(BELMUND, P + eng::Vec3i(-1, 0, 0));
  // Sets up a trade still waiting for Ozu while Belmund's window is the one that opens. The mark
  // has to go back to -1 and the count of spoken lines must stay at 1.
  AcessoTeste::trade_pendente(*h) = ozu;
  h->conversar(belmund);
  rodar(DT);
  EXPECT_EQ(AcessoTeste::trade_pendente(*h), -1);
  const auto depois = h->console->linhas_da_aba("NPCs");
  EXPECT_EQ(std::count(depois.begin(), depois.end(), "Voce: trade"), 1);
  // Actions for the wrong kind of target do nothing.
  h->executar(Acao::TRADE, {"mob", ozu}, {});
  // The index is a valid one. It is the kind that does not fit the action, so the kind must be
  // checked before the index is used.
  h->executar(Acao::ATTACK, {"npc", ozu}, {});
  EXPECT_EQ(AcessoTeste::trade_pendente(*h), -1);
  EXPECT_FALSE(r->alvo->tem_alvo());
}

TEST_F(MenuTest, FollowingWalksBesideTheActorAndEndsWhenItGoesTooFar) {
  ASSERT_FALSE(r->bots->bot_players.empty());
  BotJogador& b = r->bots->bot_players[0];
  const std::string nome = b.node->nome();
  // Puts the simulated player on a tile and keeps it there: no path left to walk, and a wait
  // before its next step far longer than the test.
  auto por = [&](eng::Vec3i t) {
    b.grid = t;
    b.path.clear();
    b.step_cd = 1e9;
  };
  por(P + eng::Vec3i(4, 0, 0));
  h->seguir("player", 0);
  EXPECT_EQ(no_servidor("Voce esta seguindo " + nome + "."), 1u);
  // Runs the HUD's step by hand with no time passing, so nobody moves and only the decision to
  // walk is looked at.
  AcessoTeste::process(*h, 0.0);
  ASSERT_FALSE(AcessoTeste::walk_path(*r).empty());
  // The walk must end beside the actor, at distance 1, and not on its own tile.
  EXPECT_EQ(VeskMain::alcance({AcessoTeste::walk_path(*r).back().x, AcessoTeste::walk_path(*r).back().y, P.z}, b.grid),
            1);
  AcessoTeste::walk_path(*r).clear();
  por(P + eng::Vec3i(1, 1, 0));
  // The follow looks at the distance again when this timer runs out. Setting it to 0 makes the
  // next step decide at once.
  AcessoTeste::seguir_t(*h) = 0.0;
  AcessoTeste::process(*h, 0.0);
  EXPECT_TRUE(AcessoTeste::walk_path(*r).empty()) << "beside it the hero stands";
  struct Caso {
    const char* nome;
    eng::Vec3i tile;
  };
  // One case is too far on the same floor. The other is a single tile away on the plane, but a
  // floor down, which must end the follow just the same.
  const Caso casos[] = {{"21 tiles away", P + eng::Vec3i(21, 0, 0)}, {"another floor", P + eng::Vec3i(1, 0, 1)}};
  for (const Caso& c : casos) {
    h->seguir("player", 0);
    por(c.tile);
    AcessoTeste::seguir_t(*h) = 0.0;
    AcessoTeste::process(*h, 0.0);
    EXPECT_FALSE(h->seguindo) << c.nome;
  }
  // One line for each of the two endings above; a repeat on later steps would raise the count.
  EXPECT_EQ(no_servidor("Voce parou de seguir " + nome + "."), 2u);
  // Ground cannot be followed and -1 is no creature, so neither call may start anything.
  h->seguir("tile", 0);
  h->seguir("mob", -1);
  EXPECT_FALSE(h->seguindo);
}

TEST_F(MenuTest, ALeftClickOnTheWorldStopsTheFollowWithoutALine) {
  const int mob = criatura(RATO, P + eng::Vec3i(3, 0, 0));
  h->seguir("mob", mob);
  const size_t antes = AcessoTeste::linhas(*h->console).size();
  // Not consumed, so the same click still reaches the root and can walk or pick a target. Unlike
  // losing the actor, stopping this way leaves no line in the console.
  EXPECT_FALSE(h->entrada(botao(MouseButton::Left, true, {640.0f, 400.0f})));
  EXPECT_FALSE(h->seguindo);
  EXPECT_EQ(AcessoTeste::linhas(*h->console).size(), antes);
}

TEST_F(MenuTest, KILAndTheOutfitButtonToggleTheirWindows) {
  struct Caso {
    eng::Key tecla;
    std::function<bool()> visivel;
  };
  const Caso casos[] = {
      {eng::Key::K, [this] { return AcessoTeste::painel_skills(*r->hud)->visible(); }},
      {eng::Key::I, [this] { return r->inv->visible(); }},
      {eng::Key::L, [this] { return AcessoTeste::painel_diario(*r->hud)->visible(); }},
  };
  for (const Caso& c : casos) {
    // The starting state is read, not assumed: the first press must change it, whichever it is,
    // and the second must bring it back.
    const bool antes = c.visivel();
    enviar(InputEvent::key(c.tecla, true));
    enviar(InputEvent::key(c.tecla, false));
    EXPECT_NE(c.visivel(), antes) << char(c.tecla);
    enviar(InputEvent::key(c.tecla, true));
    enviar(InputEvent::key(c.tecla, false));
    EXPECT_EQ(c.visivel(), antes) << char(c.tecla);
  }
  // The button lives in the player's HUD, which only sends this signal; showing the window is the
  // classic HUD's part.
  r->hud->pediu_outfit.emit();
  EXPECT_TRUE(AcessoTeste::janela_outfit(*h)->visible());
  enviar(InputEvent::key(eng::Key::Escape, true));
  EXPECT_FALSE(AcessoTeste::janela_outfit(*h)->visible()) << "Esc hides the outfit window";
}

TEST_F(MenuTest, BattleListChoicesTargetTalkOrLookUnlessBlocked) {
  const int mob = criatura(RATO, P + eng::Vec3i(3, 0, 0));
  const int npc = criatura(BELMUND, P + eng::Vec3i(0, 1, 0));
  // The battle list stays on screen in death, but a choice from it must not set a target.
  AcessoTeste::morto(*r) = true;
  h->battle->escolheu.emit("mob", mob);
  EXPECT_FALSE(r->alvo->tem_alvo());
  AcessoTeste::morto(*r) = false;
  r->auto_hunt = true;
  // A walk already under way and the automatic hunt are both set up first, because choosing a
  // monster by hand has to end them.
  AcessoTeste::walk_path(*r) = {{P.x + 1, P.y}};
  h->battle->escolheu.emit("mob", mob);
  EXPECT_EQ(r->alvo->alvo_idx, mob);
  EXPECT_FALSE(r->auto_hunt);
  EXPECT_TRUE(AcessoTeste::walk_path(*r).empty());
  h->battle->escolheu.emit("npc", npc);
  EXPECT_TRUE(r->janela_npc->aberta());
  // Simulated players cannot be targeted from the list, so the choice gives a look. The text is
  // compared up to the level, which varies.
  h->battle->escolheu.emit("player", 0);
  EXPECT_EQ(h->ultimo_look.rfind("Voce ve " + r->bots->bot_players[0].node->nome() + " (Level ", 0), 0u);
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

using LookTest = MenuTest;

TEST_F(LookTest, TilesReadTheirTopItemOrTheirGroundWithTheStairAndDoorNotes) {
  MapaVesk& m = *r->mapa;
  constexpr int ESCADA = 1386, PORTA = 1210, CLUB = 2382, SEM_NOME = 987654;
  const double peso = r->estado->peso_de(CLUB);
  // If the weight were 0, the sentence with the weight below would prove little.
  ASSERT_GT(peso, 0.0);
  struct Caso {
    const char* nome;
    std::vector<int> itens;
    std::string texto;
  };
  // The notes depend on what lies anywhere on the tile, not on the item that is named. With a club
  // over a door the club is described and the door note still follows; with a ladder and a door
  // both notes appear, the ladder's first.
  const std::string escada = " Escada: clique direito para usar.", porta = " Porta: clique direito abre/fecha.";
  const Caso casos[] = {
      {"ground only", {}, "Voce ve grama."},
      {"an unnamed item is passed over", {SEM_NOME}, "Voce ve grama."},
      {"a ladder", {ESCADA}, "Voce ve Escada de Mao." + escada},
      {"a door over a ladder", {ESCADA, PORTA}, "Voce ve Porta." + escada + porta},
      {"a weapon over a door", {PORTA, CLUB}, eng::format("Voce ve Club (Atk:7, Def:7). Pesa %.2f oz.", peso) + porta},
  };
  const eng::Vec3i t = P + eng::Vec3i(2, 2, 0);
  for (const Caso& c : casos) {
    // Lays the ground anew, so items placed by the previous case do not carry over to this one.
    chao(t, '.');
    for (int id : c.itens) ASSERT_TRUE(m.add_tile_item_admin(t.x, t.y, t.z, id));
    EXPECT_EQ(h->descrever_tile(t), c.texto) << c.nome;
  }
  // A place where the map has no tile gets a sentence of its own and not an empty string.
  EXPECT_EQ(h->descrever_tile({10, 10, 7}), "Voce nao ve nada ali.");
}

TEST_F(LookTest, ItemsShowAttackDefenceOrArmourWeightAndDescription) {
  const double peso_elmo = r->estado->peso_de(2460);
  struct Caso {
    int id;
    std::string texto;
  };
  const Caso casos[] = {
      {2382, eng::format("Voce ve Club (Atk:7, Def:7). Pesa %.2f oz.", r->estado->peso_de(2382))},
      {2460, eng::format("Voce ve Brass Helmet (Arm:3). Pesa %.2f oz.", peso_elmo)},
      {987654, eng::format("Voce ve item 987654. Pesa %.2f oz.", r->estado->peso_de(987654))},
  };
  for (const Caso& c : casos) EXPECT_EQ(h->texto_item(c.id), c.texto) << c.id;
  // Adds an item to the map's table for the purpose. The weight stands between its name and its
  // description, so the two ends of the sentence are checked separately.
  AcessoTeste::item_defs(*r->mapa)[987655] = eng::Dict{{"name", "Pergaminho"}, {"description", "Fala de tesouros."}};
  EXPECT_EQ(h->texto_item(987655).rfind("Voce ve Pergaminho.", 0), 0u);
  EXPECT_NE(h->texto_item(987655).find(". Fala de tesouros."), std::string::npos);
}

TEST_F(LookTest, ActorsAndCorpsesAreDescribedFromTheirRecords) {
  const int rato = criatura(RATO, P + eng::Vec3i(2, 0, 0));
  const int ozu = criatura(OZU, P + eng::Vec3i(-2, 0, 0));
  const int belmund = criatura(BELMUND, P + eng::Vec3i(0, 2, 0));
  const int vazio = r->corpos->criar(0, P + eng::Vec3i(1, 1, 0), "Lobo", "quadruped", eng::Color(0.5f, 0.3f, 0.1f));
  // A new corpse may come with loot of its own, so the contents are set by hand in both. The
  // second corpse has no name and must show "?".
  r->corpos->corpo(vazio)->itens.clear();
  const int cheio = r->corpos->criar(0, P + eng::Vec3i(1, 2, 0), "", "quadruped", eng::Color(0.5f, 0.3f, 0.1f));
  // Two entries holding four pieces in all. The text has to say 2, so it counts stacks and not
  // pieces.
  r->corpos->corpo(cheio)->itens = {{2148, 3}, {2382, 1}};
  BotJogador& b = r->bots->bot_players[0];
  b.level = 12;
  b.voc = "paladin";
  // Taken after the last creature is added, because growing world_mobs could leave the reference
  // dangling.
  const Criatura& cr = r->bots->world_mobs[size_t(rato)];
  struct Caso {
    HudClassico::Alvo alvo;
    std::string texto;
  };
  const Caso casos[] = {
      {{"mob", rato}, eng::format("Voce ve Rat (vida %d/%d). Fraco contra ataque melee.", cr.hp, cr.max_hp)},
      {{"npc", ozu}, "Voce ve Ozu. NPC: clique direito para conversar e comprar."},
      {{"npc", belmund}, "Voce ve Belmund. NPC: clique direito para conversar."},
      {{"player", 0}, "Voce ve " + b.node->nome() + " (Level 12). E um Paladin."},
      {{"corpo", vazio}, "Voce ve o corpo de Lobo (vazio)."},
      {{"corpo", cheio}, "Voce ve o corpo de ? (2 itens)."},
      {{"corpo", 99999}, ""},
      {{}, ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(h->descrever(c.alvo), c.texto) << c.alvo.tipo << " " << c.alvo.idx;
  const size_t antes = AcessoTeste::linhas(*h->console).size();
  // An empty description must also stop the look from writing, so the console keeps its line
  // count.
  EXPECT_EQ(h->look({}), "");
  EXPECT_EQ(AcessoTeste::linhas(*h->console).size(), antes) << "a look at nothing writes nothing";
}

// The talk window closes on Esc and when the hero's figure is more than 5 m from the NPC's.
TEST_F(LookTest, TheTalkWindowClosesOnEscAndFiveMetresAway) {
  const int ozu = criatura(OZU, P + eng::Vec3i(1, 0, 0));
  h->conversar(ozu);
  ASSERT_TRUE(r->janela_npc->aberta());
  enviar(InputEvent::key(eng::Key::Escape, true));
  EXPECT_FALSE(r->janela_npc->aberta());
  struct Caso {
    float metros;
    bool aberta;
  };
  // One value on either side of the 5 m limit. The window is opened anew in each round, while the
  // figures are still close.
  for (const Caso c : {Caso{4.5f, true}, Caso{5.5f, false}}) {
    h->conversar(ozu);
    ASSERT_TRUE(r->janela_npc->aberta());
    Criatura& n = r->bots->world_mobs[size_t(ozu)];
    // Moves the figure and leaves the record's tile alone, so the distance that closes the window
    // must be the one between the two figures.
    n.node->set_posicao(r->player_node->global_position() + eng::Vec3(c.metros, 0.0f, 0.0f));
    rodar(DT);
    EXPECT_EQ(r->janela_npc->aberta(), c.aberta) << c.metros;
    // Puts the figure back over its tile, so the next round starts from a matching pair.
    n.node->set_posicao(MapaVesk::grid_to_world(n.grid.x, n.grid.y, n.grid.z));
    r->janela_npc->fechar();
  }
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

using VozTest = RaizTeste;

// The shopkeeper's voice: on a greeting (female for the listed types) and on "trade" only where
// the NPC has a shop; no other word plays it.
TEST_F(VozTest, GreetingsAndTradeAtAShopPlayTheShopkeepersVoice) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.sfx, nullptr);
  JanelaNpc& j = *r.janela_npc;
  struct Caso {
    int tipo;
    const char* nome;
    const char* palavra;  // after the greeting of abrir; "" none
    const char* voz;
    int vozes;  // voices counted for the greeting and the word
  };
  // The counts include the greeting spoken on opening. "oi" is itself a greeting and plays the
  // voice again, making 2; "job" adds none. "trade" gives 2 at Ozu's shop but stays at 1 with
  // Belmund, who has nothing to sell.
  const Caso casos[] = {
      {200, "Ozu", "", "voz_vendedor_m", 1},   {204, "Lisbet", "", "voz_vendedor_f", 1},
      {200, "Ozu", "trade", "voz_vendedor_m", 2}, {201, "Belmund", "trade", "voz_vendedor_m", 1},
      {200, "Ozu", "job", "voz_vendedor_m", 1},  {200, "Ozu", "oi", "voz_vendedor_m", 2},
  };
  for (const Caso& c : casos) {
    // Both counters keep running from case to case, so the values from before are subtracted. The
    // second is kept by sound name and shows that the right voice was played, not just some voice.
    const int antes = j.vozes_tocadas, tocados = r.sfx->tocados[c.voz];
    j.abrir(c.tipo, c.nome, nullptr);
    // An empty word has the end mark as its first character, so nothing is said after the
    // greeting.
    if (*c.palavra) j.dizer(c.palavra);
    EXPECT_EQ(j.vozes_tocadas - antes, c.vozes) << c.nome << " " << c.palavra;
    EXPECT_EQ(r.sfx->tocados[c.voz] - tocados, c.vozes) << c.nome << " " << c.palavra;
    j.fechar();
    rodar(1.0);  // the voice ends before the next case
  }
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

using EscalaTest = RaizTeste;

// The HUD reads the phone scale's current minimums: after the window grows and the scale is
// read again, item cells follow the new touch minimum instead of a copy taken at start-up.
TEST_F(EscalaTest, TheHudFollowsThePhoneScaleWhenTheWindowChanges) {
  eng::Vec2i janela{1280, 720};
  // The root asks for its window size through this function, which reads the local variable on
  // each call. Assigning to janela later is therefore all it takes to resize the window.
  iniciar({"--perfil_celular"}, {}, AGORA, [&janela](VeskMain& r) { r.tam_janela = [&janela] { return janela; }; });
  ASSERT_TRUE(EscalaHud::ativo);
  const int antes = EscalaUi::min_toque();
  EXPECT_EQ(antes, int(EscalaHud::min_toque()));
  // At this size the touch minimum alone sets the cell, so a cell that kept its own value would
  // already differ.
  EXPECT_EQ(UiItens::tam(), float(antes));
  janela = {2712, 1220};
  // Changing the variable does nothing by itself. This call makes the root read the size again and
  // work out the scale anew.
  AcessoTeste::aplicar_area_segura(*raiz);
  // If the minimum came out the same in both windows, a copy taken at start-up would pass the
  // checks below, so the test stops here.
  ASSERT_NE(int(EscalaHud::min_toque()), antes) << "the scale changed with the window";
  EXPECT_EQ(EscalaUi::min_toque(), int(EscalaHud::min_toque()));
  // A cell does not shrink below its normal size TAM; the touch minimum can only make it larger.
  EXPECT_EQ(UiItens::tam(), std::max(UiItens::TAM, float(EscalaHud::min_toque())));
  EXPECT_EQ(EscalaUi::min_fonte(), EscalaHud::min_fonte());
  // With the phone scale off, the HUD must notice at once and leave sizes as given: a font of 9
  // stays 9. The flag is shared and not part of the root, so it is also left off for whatever runs
  // next.
  EscalaHud::ativo = false;
  EXPECT_FALSE(EscalaUi::ativo());
  EXPECT_EQ(EscalaUi::fonte(9), 9);
}

}  // namespace
}  // namespace raiz_teste
