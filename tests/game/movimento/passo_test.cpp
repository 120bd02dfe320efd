// One tile step and what it refuses, doors on a path, the walk-on stair and stair use, on the
// fixture's arena.
#include "engine/ui/button.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "tests/game/movimento/acesso_teste.h"
#include "tests/game/movimento/movimento_fixture.h"

namespace {

using eng::Vec2i;
using eng::Vec3i;
using movimento_teste::Movimento;
using movimento_teste::X0;
using movimento_teste::Y0;

constexpr int64_t PORTA = 1209;          // closed, opens without a key
constexpr int64_t ESCADA_DESCE = 3137;   // walk-on stair, one floor down
// Offsets in the tests below are counted from this tile. Negative y is north, and a larger z is a
// lower floor.
const Vec2i MEIO{X0 + 5, Y0 + 5};

class Passo : public Movimento {
 protected:
  // Gives an empty string both when the label does not exist yet and when its text is blank, so a
  // test can clear it with an empty toast and compare without a null check.
  std::string banner() const { return AcessoTeste::lbl_toast(*raiz) ? AcessoTeste::lbl_toast(*raiz)->text() : ""; }
};

TEST_F(Passo, StepRulesForCornersSlidingMonstersAndTheBridge) {
  struct Caso {
    const char* nome;
    std::vector<Vec2i> bloqueados;
    std::optional<Vec2i> monstro, ponte;
    Vec2i passo;
    std::optional<Vec2i> chega;  // none: refused
  };
  // Positions are offsets from MEIO. A diagonal needs only one of its two side tiles free, and
  // with both blocked it is refused although its target is open. When the target itself is blocked
  // the step falls back to x, then to y: (1,-1) lands on (1,0), or on (0,-1) if (1,0) is blocked
  // too.
  const Caso casos[] = {
      {"straight", {}, {}, {}, {1, 0}, Vec2i{1, 0}},
      {"diagonal", {}, {}, {}, {1, -1}, Vec2i{1, -1}},
      {"diagonal with one side blocked", {{1, 0}}, {}, {}, {1, -1}, Vec2i{1, -1}},
      {"diagonal with both sides blocked", {{1, 0}, {0, -1}}, {}, {}, {1, -1}, {}},
      {"diagonal into a block slides along x", {{1, -1}}, {}, {}, {1, -1}, Vec2i{1, 0}},
      {"then along y", {{1, -1}, {1, 0}}, {}, {}, {1, -1}, Vec2i{0, -1}},
      {"straight into a block", {{1, 0}}, {}, {}, {1, 0}, {}},
      {"monster on the tile", {}, Vec2i{1, 0}, {}, {1, 0}, {}},
      {"monster where the slide lands", {{1, -1}}, Vec2i{1, 0}, {}, {1, -1}, {}},
      {"bridge below the hero's level", {}, {}, Vec2i{0, -1}, {0, -1}, {}},
  };
  for (const Caso& c : casos) {
    // The case before may have moved the hero, so each one starts again from the same tile.
    colocar(MEIO);
    for (Vec2i b : c.bloqueados) bloquear(MEIO.x + b.x, MEIO.y + b.y);
    // Replaced in every case. Without a monster the optional is empty and the answer is false for
    // every tile, so no monster carries over from an earlier row.
    raiz->vizinhos_heroi.monstro_em = [&](Vec3i t) {
      return c.monstro && t == Vec3i(MEIO.x + c.monstro->x, MEIO.y + c.monstro->y, 7);
    };
    raiz->quests->ponte_tiles.clear();
    if (c.ponte) raiz->quests->ponte_tiles.push_back({MEIO.x + c.ponte->x, MEIO.y + c.ponte->y, 7});
    // The counter runs on across the cases, so only its growth is compared: one for the bridge
    // row, none for the others.
    const int barrado = raiz->barrado_ponte;
    const bool moveu = AcessoTeste::try_step_player(*raiz, c.passo.x, c.passo.y);
    EXPECT_EQ(moveu, bool(c.chega)) << c.nome;
    // A refused step has no landing offset, and the zero in its place demands that the hero still
    // stands on MEIO.
    EXPECT_EQ(xy(), MEIO + c.chega.value_or(Vec2i(0))) << c.nome;
    EXPECT_EQ(raiz->barrado_ponte, barrado + (c.ponte ? 1 : 0)) << c.nome;
    // Gives the blocked tiles their floor back. Left blocked, (1,-1) from one row would change the
    // result of the next.
    for (Vec2i b : c.bloqueados) mapa->set_tile_ground_admin(MEIO.x + b.x, MEIO.y + b.y, 7, chao);
  }
}

// Three refusals in a row: the first shows the notice, the second falls inside the waiting time
// and stays silent, the third comes after the wait has been zeroed.
TEST_F(Passo, BridgeNoticeComesAtMostOnceInEightTenths) {
  raiz->quests->ponte_tiles = {{MEIO.x, MEIO.y - 1, 7}};
  colocar(MEIO);
  // A route over the bridge, planted by hand, so that the refusal has something to drop; otherwise
  // the empty path below would prove nothing.
  AcessoTeste::walk_path(*raiz) = {{MEIO.x, MEIO.y - 1}, {MEIO.x, MEIO.y - 2}};
  EXPECT_FALSE(AcessoTeste::try_step_player(*raiz, 0, -1));
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  EXPECT_EQ(banner(), "A ponte esta fechada.");
  // Another text takes the banner's place. If the second refusal wrote its notice again, this text
  // would be gone.
  AcessoTeste::toast(*raiz, "outra");
  EXPECT_FALSE(AcessoTeste::try_step_player(*raiz, 0, -1));
  EXPECT_EQ(banner(), "outra");
  // Ends the wait at once instead of running frames, which also shows that this is the timer
  // holding the notice back.
  AcessoTeste::stair_cd(*raiz) = 0.0;
  EXPECT_FALSE(AcessoTeste::try_step_player(*raiz, 0, -1));
  EXPECT_EQ(banner(), "A ponte esta fechada.");
  // The silent refusal is counted as well; the wait limits the notice, not the count.
  EXPECT_EQ(raiz->barrado_ponte, 3);
}

// A wall across the arena with one door in it, the hero south of it.
class Porta : public Passo {
 protected:
  void SetUp() override {
    Passo::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the map.
    if (IsSkipped()) return;
    for (int x = X0; x < X0 + movimento_teste::LADO; ++x) bloquear(x, Y0 + 5);
    // The loop above blocked the door's tile too. It gets its floor back before the door is laid
    // on it, so that the door alone closes the gap.
    mapa->set_tile_ground_admin(MEIO.x, Y0 + 5, 7, chao);
    mapa->add_tile_item_admin(MEIO.x, Y0 + 5, 7, PORTA);
    ASSERT_TRUE(mapa->porta_fechada(MEIO.x, Y0 + 5, 7));
    colocar({MEIO.x, Y0 + 8});
  }
};

// The wall fills the arena's row Y0 + 5, so the straight way from Y0 + 8 to Y0 + 2 leads through
// the closed door.
TEST_F(Porta, ADoorOnThePathIsOpenedThenEntered) {
  ASSERT_TRUE(raiz->andar_ate({MEIO.x, Y0 + 2}));
  segundos(3.0);
  EXPECT_FALSE(mapa->porta_fechada(MEIO.x, Y0 + 5, 7));
  EXPECT_EQ(xy(), Vec2i(MEIO.x, Y0 + 2));
}

TEST_F(Porta, ALeverHeldDoorRefusesClicksAndSteps) {
  eng::Dict alavanca;
  alavanca.set("id", "teste");
  alavanca.set("pos", eng::Array{X0 + 1, Y0 + 8, 7});
  // This position ties the lever to the door. The door is of the kind that opens without a key, so
  // the refusals below come from the lever alone.
  alavanca.set("porta", eng::Array{MEIO.x, Y0 + 5, 7});
  raiz->quests->alavancas.push_back(alavanca);
  const Vec3i porta{MEIO.x, Y0 + 5, 7};
  EXPECT_EQ(raiz->usar_porta(porta), "trancada");
  EXPECT_EQ(banner(), "Esta porta esta trancada por um mecanismo secreto.");
  // Clears the notice left by the click, so that the next check can pass only if the step raises
  // it again.
  AcessoTeste::toast(*raiz, "");
  colocar({MEIO.x, Y0 + 6});
  EXPECT_FALSE(AcessoTeste::try_step_player(*raiz, 0, -1));
  EXPECT_EQ(banner(), "Esta porta esta trancada por um mecanismo secreto.");
  EXPECT_TRUE(mapa->porta_fechada(porta.x, porta.y, 7));
  // Pulled, the lever lets the door open.
  raiz->quests->puxar_alavanca({X0 + 1, Y0 + 8, 7}, *mapa);
  EXPECT_FALSE(mapa->porta_fechada(porta.x, porta.y, 7));
}

// A walk-on stair in the arena with a landing patch on the floor below.
class Escada : public Passo {
 protected:
  void SetUp() override {
    Passo::SetUp();
    if (IsSkipped()) return;
    mapa->set_tile_ground_admin(MEIO.x, MEIO.y, 7, ESCADA_DESCE);
    // A delta of 1 means one floor down, from 7 to 8.
    ASSERT_EQ(mapa->get_stair_delta(MEIO.x, MEIO.y, 7), 1);
    ASSERT_FALSE(mapa->is_stair_use_only(MEIO.x, MEIO.y, 7));
  }
  // Lays a 3 by 3 landing on floor 8, centred below the stair. It is left out of SetUp because the
  // test of a failed use needs that floor without a landing.
  void pouso() {
    for (int x = MEIO.x - 1; x <= MEIO.x + 1; ++x)
      for (int y = MEIO.y - 1; y <= MEIO.y + 1; ++y) mapa->set_tile_ground_admin(x, y, 8, chao);
  }
};

TEST_F(Escada, WalkingOntoItChangesFloorsOnceNearItsCentre) {
  pouso();
  colocar({MEIO.x, MEIO.y + 4});
  ASSERT_TRUE(raiz->andar_ate({MEIO.x, MEIO.y}));
  // Holds the distance from the tile's centre in the first frame that reports the change; -1 means
  // it was not seen, which the later assertion catches.
  float no_veu = -1.0f;
  for (int i = 0; i < 3 * movimento_teste::FPS; ++i) {
    quadros(1);
    if (AcessoTeste::troca_no_veu(*raiz) && no_veu < 0.0f) no_veu = dist_centro();
  }
  // Running on for the full three seconds shows that arriving does not set off a second change.
  EXPECT_EQ(raiz->trocas_andar, 1);
  EXPECT_EQ(raiz->player_grid.z, 8);
  EXPECT_EQ(mapa->active_floor, 8);
  ASSERT_GE(no_veu, 0.0f);
  EXPECT_LE(no_veu, VeskMain::TROCA_RAIO);
  EXPECT_EQ(AcessoTeste::luz_lado(*raiz), 1);
}

TEST_F(Escada, AFailedStairUseLeavesTheHeroWithNoBanner) {
  // The failure depends on there being nowhere to land. If any of the 21 by 21 tiles below is
  // walkable, the test is skipped, since the use might then succeed.
  for (int x = MEIO.x - 10; x <= MEIO.x + 10; ++x)
    for (int y = MEIO.y - 10; y <= MEIO.y + 10; ++y)
      if (mapa->is_walkable(x, y, 8)) GTEST_SKIP() << "cave below the arena";
  colocar({MEIO.x, MEIO.y + 1});
  AcessoTeste::toast(*raiz, "");
  EXPECT_FALSE(raiz->use_tile_at(MEIO));
  EXPECT_EQ(xy(), Vec2i(MEIO.x, MEIO.y + 1));
  EXPECT_EQ(raiz->player_grid.z, 7);
  EXPECT_EQ(banner(), "Sem piso navegavel no andar z=8");
  // Only the landing is added before the same use is tried again, so its absence was what made the
  // first one fail.
  pouso();
  EXPECT_TRUE(raiz->use_tile_at(MEIO));
  EXPECT_EQ(raiz->player_grid.z, 8);
  EXPECT_EQ(banner(), "Voce desceu a escada!");
}

TEST_F(Escada, TheFloorButtonsChangeFloorsAsTheirKeysDo) {
  pouso();
  colocar({MEIO.x, MEIO.y + 1});
  // Presses a button of the bar by its exact label. With no match it does nothing, and the floor
  // check after the call then fails.
  const auto apertar = [this](const std::string& rotulo) {
    for (const auto& b : AcessoTeste::btns_bar(*raiz)->children())
      if (auto* botao = dynamic_cast<eng::Button*>(b.get()); botao && botao->text() == rotulo) botao->pressed.emit();
  };
  const int trocas = raiz->trocas_andar;
  apertar("Desce [E]");
  EXPECT_EQ(raiz->player_grid.z, 8);
  apertar("Sobe [Q]");
  EXPECT_EQ(raiz->player_grid.z, 7);
  EXPECT_EQ(raiz->trocas_andar, trocas + 2);
}

TEST_F(Escada, APortalJumpDropsPendingThingsAndLandsOnWalkableGround) {
  pouso();
  eng::Dict portal;
  portal.set("pos", eng::Array{MEIO.x + 2, MEIO.y, 7});
  // Its destination is a blocked tile next to the landing patch.
  portal.set("destino", eng::Array{MEIO.x + 2, MEIO.y, 8});
  raiz->quests->portais.push_back(portal);
  colocar({MEIO.x + 2, MEIO.y + 2});
  // Both are planted on floor 7 before the jump so that dropping them can be seen. A z of -99
  // marks them as empty.
  AcessoTeste::pending_bau(*raiz) = {MEIO.x + 2, MEIO.y - 1, 7};
  AcessoTeste::rota_final(*raiz) = {X0 + 1, Y0 + 1, 7};
  ASSERT_TRUE(raiz->andar_ate({MEIO.x + 2, MEIO.y}));
  segundos(1.5);
  EXPECT_EQ(raiz->player_grid.z, 8);
  // The destination at MEIO.x + 2 lies just outside the patch, which ends at MEIO.x + 1, so the
  // test asks for walkable ground and not for that exact tile.
  EXPECT_TRUE(mapa->is_walkable(raiz->player_grid.x, raiz->player_grid.y, 8));
  EXPECT_EQ(AcessoTeste::pending_bau(*raiz).z, -99);
  EXPECT_EQ(AcessoTeste::rota_final(*raiz).z, -99);
  EXPECT_EQ(banner(), "Voce atravessou o portal.");
  EXPECT_EQ(AcessoTeste::luz_lado(*raiz), 1);
}

}  // namespace
