/*
 * Checks the battle list against actors placed by hand around one fixed tile. Each test fills the
 * bots with creatures and players, calls montar() to hand them to the list through a pointer and
 * callbacks, then compares the entries with the rows drawn from them. Since the list reads the
 * bots and the target through those links, a test can change either later and see the effect after
 * a refresh, by atualizar() or by letting frame time pass.
 */
#include "src/hud/battle_list.h"

#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "tests/combat/figura_falsa.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

using eng::Vec3i;

namespace {

// The tile the list measures from in all these tests; actors are placed as offsets from it, so a
// distance can be read off the offset.
constexpr Vec3i H{100, 100, 7};

struct BattleListTest : hud_test::HudFixture {
  BotsVida bots;
  int alvo = -1;
  BattleList* lista = camada->make_child<BattleList>();

  // The returned reference points into world_mobs, so finish with it before adding another
  // creature, since growth of the container may move its elements. The defaults give a living
  // monster at full health.
  Criatura& criatura(const std::string& nome, Vec3i g, bool npc = false, int hp = 50, int max_hp = 50) {
    Criatura c;
    c.name = nome;
    c.grid = g;
    c.is_npc = npc;
    c.hp = hp;
    c.max_hp = max_hp;
    bots.world_mobs.push_back(c);
    return bots.world_mobs.back();
  }
  // The bot and the caller share one figure, so a test can still change it after the bot has been
  // copied into bot_players. Health lives on the figure here, not on the bot; 0 makes a fallen
  // player.
  std::shared_ptr<combate_teste::FiguraFalsa> jogador(const std::string& nome, Vec3i g, int hp = 100) {
    DadosFigura d;
    d.nome = nome;
    d.jogador = true;
    d.max_hp = 100;
    auto f = std::make_shared<combate_teste::FiguraFalsa>(d);
    f->hp = hp;
    BotJogador b;
    b.grid = g;
    b.node = f;
    bots.bot_players.push_back(b);
    return f;
  }
  // Call it after placing the actors: the tests read the entries right after it, without a
  // refresh. The target is captured through this, so a later change of alvo is seen at the next
  // atualizar().
  void montar(bool celular = false) {
    lista->setup(&bots, [] { return H; }, [this] { return alvo; }, celular);
  }
  std::vector<std::string> nomes() const {
    std::vector<std::string> r;
    for (const auto& e : lista->entradas) r.push_back(e.nome);
    return r;
  }
};

}  // namespace

// Distance is the larger of the two axis offsets: "Nove" at (-9, +9) counts as 9 and stays, where
// a sum would give 18. "Longe" at 10 is out, "Baixo" is on another floor, and "Morto" and "Caido"
// are dead.
TEST_F(BattleListTest, ListsLivingActorsOnTheFloorWithinNineTilesNearestFirst) {
  criatura("Longe", {H.x + 10, H.y, 7});
  criatura("Nove", {H.x - 9, H.y + 9, 7});
  criatura("Baixo", {H.x + 1, H.y, 8});
  criatura("Morto", {H.x + 1, H.y, 7}).dead = true;
  criatura("Npc", {H.x, H.y + 2, 7}, true);
  jogador("Ana", {H.x + 1, H.y + 1, 7});
  jogador("Caido", {H.x, H.y + 1, 7}, 0);
  auto sem_figura = jogador("Fantasma", {H.x, H.y + 1, 7});
  // Health stays at 100 here, so this player can be left out only because its figure is no longer
  // alive.
  sem_figura->vivo = false;
  montar();
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Ana", "Npc", "Nove"}));
  EXPECT_EQ(lista->entradas[0].tipo, "player");
  EXPECT_EQ(lista->entradas[1].tipo, "npc");
  EXPECT_EQ(lista->entradas[2].tipo, "mob");
  EXPECT_EQ(lista->entradas[2].dist, 9);
  EXPECT_EQ(AcessoTeste::btn(*lista)->text(), "Battle (3) v");
  // A creature killed since drops out at the next refresh.
  bots.world_mobs[1].dead = true;
  // Index 1 is "Nove", the second creature added. No atualizar() is called: 0.3 s of frame time
  // must be enough for the list to refresh itself.
  tree.process_frame(0.3);
  EXPECT_EQ(nomes(), (std::vector<std::string>{"Ana", "Npc"}));
}

TEST_F(BattleListTest, FifteenInRangeShowTwelveRowsAndCountAll) {
  // A block of five by three tiles starting on the centre tile itself; the farthest is 4 away, so
  // all fifteen are in range.
  for (int i = 0; i < 15; ++i) criatura("M" + std::to_string(i), {H.x + i % 5, H.y + i / 5, 7});
  montar();
  EXPECT_EQ(AcessoTeste::btn(*lista)->text(), "Battle (15) v");
  int visiveis = 0;
  for (const auto& l : AcessoTeste::linhas(*lista)) visiveis += l.raiz->visible();
  EXPECT_EQ(visiveis, 12);
  std::vector<std::pair<std::string, int>> escolhas;
  lista->escolheu.connect([&](const std::string& t, int i) { escolhas.emplace_back(t, i); });
  // clicar() takes a position among the entries, not among the visible rows. With fifteen entries
  // 14 is the last valid one, so 15 and -1 must emit nothing, and the signal carries the actor's
  // own idx.
  lista->clicar(14);  // beyond the shown rows, still reachable
  lista->clicar(15);
  lista->clicar(-1);
  ASSERT_EQ(escolhas.size(), 1u);
  EXPECT_EQ(escolhas[0].second, lista->entradas[14].idx);
  lista->recolher(true);
  EXPECT_EQ(AcessoTeste::btn(*lista)->text(), "Battle (15) >");
  EXPECT_FALSE(AcessoTeste::lista(*lista)->visible());
}

TEST_F(BattleListTest, EqualDistancesKeepTheGatheredOrderOverRefreshes) {
  // Nineteen on the ring at distance 3: enough that an unstable sort reorders them.
  std::vector<eng::Vec2i> anel;
  // Seven columns times two rows give 14, and the left side without its corners adds 5, so 19 in
  // all. The right side is left free for "Bia" at (3, 0), who ties with them.
  for (int d = -3; d <= 3; ++d) anel.insert(anel.end(), {{d, -3}, {d, 3}});
  for (int d = -2; d <= 2; ++d) anel.push_back({-3, d});
  for (size_t i = 0; i < anel.size(); ++i)
    criatura("Rato" + std::to_string(i), {H.x + anel[i].x, H.y + anel[i].y, 7});
  jogador("Bia", {H.x + 3, H.y, 7});
  criatura("Perto", {H.x + 1, H.y, 7});
  montar();
  const std::vector<std::string> primeira = nomes();
  EXPECT_EQ(primeira.front(), "Perto");
  EXPECT_EQ(primeira.back(), "Bia");
  for (int i = 0; i < 20; ++i) {
    lista->atualizar();
    ASSERT_EQ(nomes(), primeira) << i;
  }
  // Of 21 names the first and last are checked above; positions 1 to 19 must be Rato0 to Rato18,
  // the order of insertion. "Bia" comes last because creatures are gathered before players.
  for (size_t k = 1; k + 1 < primeira.size(); ++k) EXPECT_EQ(primeira[k], "Rato" + std::to_string(k - 1));
}

TEST_F(BattleListTest, RowsShowFigureHpBandsAndTheTargetFrame) {
  auto& lagada = criatura("Lagado", {H.x + 1, H.y, 7}, false, 40, 40);
  auto fig = std::make_shared<combate_teste::FiguraFalsa>();
  // The figure's health wins over the creature's own: 10 of 40 gives 0.25, so the bar is 118 *
  // 0.25 = 29.5 wide.
  fig->hp = 10;
  lagada.node = fig;
  criatura("Zero", {H.x + 2, H.y, 7}, false, 5, 0);
  criatura("Npc", {H.x + 3, H.y, 7}, true);
  // The target is an index into world_mobs. The three stand at distances 1, 2 and 3, so here row
  // and index agree.
  alvo = 0;
  montar();
  ASSERT_EQ(lista->entradas.size(), 3u);
  EXPECT_EQ(lista->entradas[0].hp, 10);
  const auto& l0 = AcessoTeste::linhas(*lista)[0];
  EXPECT_FLOAT_EQ(l0.barra->size().x, (176 - 58) * 0.25f);
  EXPECT_EQ(l0.barra->color, BonecoVesk::cor_hp(0.25f));
  EXPECT_TRUE(l0.marca->visible());
  const auto& l1 = AcessoTeste::linhas(*lista)[1];
  EXPECT_FLOAT_EQ(l1.barra->size().x, 176 - 58.0f);  // max_hp 0 counts as 1: full bar
  EXPECT_EQ(l1.barra->color, BonecoVesk::cor_hp(1.0f));
  EXPECT_FALSE(l1.marca->visible());
  alvo = 2;  // an NPC is never framed
  lista->atualizar();
  EXPECT_FALSE(AcessoTeste::linhas(*lista)[2].marca->visible());
  EXPECT_FALSE(AcessoTeste::linhas(*lista)[0].marca->visible());
  EXPECT_EQ(AcessoTeste::linhas(*lista)[2].nome->get_theme_color("font_color"), eng::Color(0.6f, 1.0f, 0.6f));
}

TEST_F(BattleListTest, ClickingARowChoosesItsActor) {
  criatura("Rato", {H.x + 1, H.y, 7});
  montar();
  // Without this pass the row has no final rectangle, and the click below would be aimed at the
  // wrong place.
  ui->layout();
  std::vector<std::pair<std::string, int>> escolhas;
  lista->escolheu.connect([&](const std::string& t, int i) { escolhas.emplace_back(t, i); });
  const eng::Rect2 r = AcessoTeste::linhas(*lista)[0].raiz->global_rect();
  EXPECT_EQ(r.size, eng::Vec2(176, 26));
  const eng::Vec2 meio = r.position + 0.5f * r.size;
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, meio));
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, false, meio));
  EXPECT_EQ(escolhas, (std::vector<std::pair<std::string, int>>{{"mob", 0}}));
}

TEST_F(BattleListTest, OnThePhoneRowsAreTouchSizedAndFewer) {
  celular(true);
  // Set before montar(), since the row limit is already worked out when setup returns. 540 / 50 is
  // 10.8, cut down to 10.
  EscalaUi::toque_minimo = [] { return 48; };
  for (int i = 0; i < 15; ++i) criatura("M", {H.x + 1, H.y, 7});
  montar(true);
  EXPECT_TRUE(lista->recolhido);
  EXPECT_EQ(AcessoTeste::max_vis(*lista), 10);  // int(540 / 50)
  // The phone list starts folded, so it has to be opened before its rows can be counted and
  // measured.
  lista->recolher(false);
  lista->atualizar();
  ui->layout();
  int visiveis = 0;
  for (const auto& l : AcessoTeste::linhas(*lista)) {
    if (!l.raiz->visible()) continue;
    ++visiveis;
    EXPECT_EQ(l.raiz->size(), eng::Vec2(260, 48));
  }
  EXPECT_EQ(visiveis, 10);
  EXPECT_GE(AcessoTeste::btn(*lista)->size().y, 48.0f);
}
