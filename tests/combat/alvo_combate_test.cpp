// The hero's target: picking, marking, stances and the attack step.
#include "engine/scene/node3d.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "src/combat/alvo_combate.h"
#include "src/world/classes.h"
#include "src/world/estado_jogador.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"
#include "tests/world/estado/itens_teste.h"

namespace combate_teste {
namespace {

// Each test gets a fresh tree with the hero on tile O and one target node wired to the fixture.
// What the target reports lands in three members: kill values in mortes, and the two signals as
// plain counts in sem_caminho and sem_municao, which start at zero because a new fixture object is
// built for every test.
class Alvo : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    com_heroi(O);
    heroi_vivo = false;  // the creatures stand still
    mundo_no = arvore.root()->make_child<eng::Node3D>("Mundo");
    ui = arvore.root()->make_child<eng::Node>("Ui");
    alvo = arvore.root()->make_child<AlvoCombate>();
    // The hero's tile is passed as a callback, so the target can ask for the present value of
    // heroi_tile at each call. From a kill the fixture keeps just the first argument, the value,
    // and drops the text and the tile.
    alvo->setup(mapa, *bots, heroi_fig, &vista, ui, mundo_no, [this] { return heroi_tile; },
                [this](int xp, const std::string&, eng::Vec3i) { mortes.push_back(xp); });
    alvo->sem_caminho.connect([this] { ++sem_caminho; });
    alvo->sem_municao.connect([this] { ++sem_municao; });
    // The class passives are static and outlive the fixture. Without this reset, stacks left by
    // one test would carry into the next, and the counts below would depend on test order.
    Classes::firmeza = 0;
    Classes::brasas.clear();
  }
  void classe(const std::string& c) { heroi_fig->dados.classe = c; }
  // Returns the creature's index, which is what marcar() takes and escolher_na_tela() gives back.
  int rato_em(eng::Vec3i t) {
    int i = criatura(309, t);
    mob(i).parado_teste = true;
    return i;
  }

  VistaFalsa vista;
  eng::Node3D* mundo_no = nullptr;
  eng::Node* ui = nullptr;
  AlvoCombate* alvo = nullptr;
  std::vector<int> mortes;
  int sem_caminho = 0, sem_municao = 0;
};

TEST_F(Alvo, PickingTakesTheNearestWithinFortyEightPixelsAndTheLowerIndexOnTies) {
  // One pixel per centimetre: a creature's projected point is its world x and z times 100.
  int a = rato_em({O.x + 1, O.y, 7});
  int b = rato_em({O.x - 1, O.y, 7});
  eng::Vec2 meio = vista.projetar(mundo(O));
  EXPECT_EQ(alvo->escolher_na_tela(meio), -1);  // 100 px from both
  eng::Vec2 pa = vista.projetar(mundo({O.x + 1, O.y, 7}));
  // The limit is exclusive: 47 px still picks the creature, 48 px does not.
  EXPECT_EQ(alvo->escolher_na_tela(pa + eng::Vec2(47.0f, 0.0f)), a);
  EXPECT_EQ(alvo->escolher_na_tela(pa + eng::Vec2(48.0f, 0.0f)), -1);
  // Halfway between two creatures 0.9 m apart: equal distances, the lower index.
  mob(b).node->set_posicao(mundo({O.x + 1, O.y, 7}) + eng::Vec3(0.9f, 0.0f, 0.0f));
  // The second creature's node now stands 90 px from the first, so the point at 45 px is equally
  // far from both. Taking the candidates away one at a time then shows that a hidden figure and an
  // NPC are passed over, and that -1 comes back once neither is left.
  EXPECT_EQ(alvo->escolher_na_tela(pa + eng::Vec2(45.0f, 0.0f)), a);
  fig(a).vis = false;
  EXPECT_EQ(alvo->escolher_na_tela(pa + eng::Vec2(45.0f, 0.0f)), b);
  mob(b).is_npc = true;
  EXPECT_EQ(alvo->escolher_na_tela(pa + eng::Vec2(45.0f, 0.0f)), -1);
}

TEST_F(Alvo, MarkingIgnoresNpcsAndTheDeadAndAnIndexOutsideClears) {
  int a = rato_em({O.x + 1, O.y, 7});
  int b = rato_em({O.x + 2, O.y, 7});
  alvo->marcar(a);
  EXPECT_EQ(alvo->alvo_idx, a);
  EXPECT_TRUE(AcessoTeste::painel(*alvo)->visible());
  EXPECT_EQ(AcessoTeste::nome(*alvo)->text(), "Alvo: Rat");
  mob(b).is_npc = true;
  // A refused mark is not a cleared one: the NPC here and the dead creature below leave the
  // earlier target in place, while 99, an index outside the list, removes it and hides the panel.
  alvo->marcar(b);
  EXPECT_EQ(alvo->alvo_idx, a);
  mob(b).is_npc = false;
  mob(b).dead = true;
  alvo->marcar(b);
  EXPECT_EQ(alvo->alvo_idx, a);
  alvo->marcar(99);
  EXPECT_EQ(alvo->alvo_idx, -1);
  EXPECT_FALSE(AcessoTeste::painel(*alvo)->visible());
  alvo->marcar(a);
  alvo->marcar(-1);
  EXPECT_FALSE(alvo->tem_alvo());
}

// Each call moves one stance on and returns the new name, so the third call is back at the start.
// The multipliers are read between calls because they belong to the stance just entered.
TEST_F(Alvo, StancesCycleFromBalanced) {
  EXPECT_EQ(alvo->ciclar_postura(), "Defesa");
  EXPECT_DOUBLE_EQ(alvo->defesa_mult(), 0.6);
  EXPECT_EQ(alvo->ciclar_postura(), "Ataque");
  EXPECT_DOUBLE_EQ(alvo->dano_mult(), 1.3);
  EXPECT_EQ(alvo->ciclar_postura(), "Equilibrada");
}

TEST_F(Alvo, ReachAndKindComeFromTheHerosClass) {
  struct Caso {
    const char* classe;
    int alcance;
    const char* tipo;
  };
  const Caso casos[] = {{"knight", 1, "melee"}, {"novato", 1, "melee"}, {"paladin", 4, "ranged"},
                        {"druid", 4, "magic"}, {"sorcerer", 4, "magic"}};
  for (const Caso& c : casos) {
    classe(c.classe);
    EXPECT_EQ(alvo->alcance(), c.alcance) << c.classe;
    EXPECT_EQ(alvo->tipo_ataque(), c.tipo) << c.classe;
  }
}

TEST_F(Alvo, TheAttackStepByDistanceClassAndBody) {
  struct Caso {
    const char* nome;
    const char* classe;
    eng::Vec2i rato;
    std::string atras;  // the tile behind the hero, seen from the target
    float deslize;      // the hero's body off its tile centre, metres
    eng::Vec2i passo;
    int golpes;
  };
  const Caso casos[] = {
      {"melee adjacent", "knight", {1, 0}, ".", 0.0f, {0, 0}, 1},
      {"melee at 2 walks", "knight", {2, 0}, ".", 0.0f, {1, 0}, 0},
      {"distance adjacent steps back", "paladin", {1, 1}, ".", 0.0f, {-1, -1}, 1},
      {"distance adjacent against water stays", "paladin", {1, 1}, "~", 0.0f, {0, 0}, 1},
      {"distance at 4", "druid", {4, 2}, ".", 0.0f, {0, 0}, 1},
      {"body still gliding", "knight", {1, 0}, ".", 0.25f, {0, 0}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Takes away the rat of the previous case, so each case has one creature on the map.
    bots->world_mobs.clear();
    // Paints the tile diagonally behind the hero, at (-1, -1). It matters to the two distance
    // cases with the rat at (1, 1): open ground lets the hero step back, water makes him stay, and
    // he strikes in both.
    pintar({O.x - 1, O.y - 1, 7}, {c.atras});
    classe(c.classe);
    heroi_fig->pos = mundo(O) + eng::Vec3(c.deslize, 0.0f, 0.0f);
    int rato = rato_em({O.x + c.rato.x, O.y + c.rato.y, 7});
    int antes = 0;
    bots->golpe_em_mob.connect([&](int, int, FiguraCombate*, const std::string&, bool) { ++antes; });
    alvo->marcar(rato);
    // Puts the blow clock at zero so a blow is due on this very step; a case with no blow then has
    // its cause in distance or in the gliding body.
    AcessoTeste::atk_cd(*alvo) = 0.0;
    EXPECT_EQ(alvo->passo(0.03), c.passo);
    EXPECT_EQ(antes, c.golpes);
    // A blow restarts the clock at the full 0.85 s. A step without one leaves it at 0, so the blow
    // stays due.
    EXPECT_NEAR(AcessoTeste::atk_cd(*alvo), c.golpes ? 0.85 : 0.0, 1e-9);
    // The handler holds a reference to antes, which ends with this turn of the loop, so it must be
    // disconnected before the next case strikes.
    bots->golpe_em_mob.disconnect_all();
    pintar({O.x - 1, O.y - 1, 7}, {"."});
  }
}

TEST_F(Alvo, AnUnreachableTargetIsDroppedOnTheSixthCall) {
  // A ring of water around a single dry tile, on which the rat stands three tiles from the hero,
  // beyond melee reach.
  pintar({O.x + 2, O.y - 1, 7}, {"~~~", "~.~", "~~~"});
  int rato = rato_em({O.x + 3, O.y, 7});
  classe("knight");
  alvo->marcar(rato);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(alvo->passo(0.03), eng::Vec2i(0, 0));
  EXPECT_EQ(AcessoTeste::sem_caminho(*alvo), 5);
  EXPECT_EQ(alvo->alvo_idx, rato);
  alvo->passo(0.03);
  EXPECT_EQ(alvo->alvo_idx, -1);
  // The index is kept apart after the mark is gone, so it is still known which target was given
  // up. The signal comes once, on the call that drops it, and not on the five refusals before.
  EXPECT_EQ(alvo->idx_sem_caminho, rato);
  EXPECT_EQ(sem_caminho, 1);
}

TEST_F(Alvo, TargetsOnAnotherFloorOrFarAwayAreDroppedSilently) {
  // Two separate reasons to drop: one tile away but on floor 8, and on the hero's floor but 25
  // tiles off. Both happen on the first step, with no count of refusals.
  for (eng::Vec3i t : {eng::Vec3i{O.x + 1, O.y, 8}, eng::Vec3i{O.x + 25, O.y, 7}}) {
    pintar(t, {"."});
    int rato = rato_em(t);
    alvo->marcar(rato);
    EXPECT_EQ(alvo->passo(0.03), eng::Vec2i(0, 0));
    EXPECT_EQ(alvo->alvo_idx, -1);
  }
  EXPECT_EQ(sem_caminho, 0);
}

TEST_F(Alvo, MissingAmmunitionCostsAnIntervalAndWarnsEveryThreeSeconds) {
  EstadoJogador estado(teste::itens());
  estado.equip["right_hand"] = teste::ARCO;
  alvo->estado = &estado;
  classe("paladin");
  int rato = rato_em({O.x + 3, O.y, 7});
  alvo->marcar(rato);
  int golpes = 0;
  bots->golpe_em_mob.connect([&](int, int, FiguraCombate*, const std::string&, bool) { ++golpes; });
  // 120 turns of 1/30 s make 4 s: one warning at the start and one after 3 s, hence two. The step
  // and the tree's frame get the same delta so that both advance together.
  for (int q = 0; q < 30 * 4; ++q) {
    alvo->passo(1.0 / 30.0);
    arvore.process_frame(1.0 / 30.0);
  }
  EXPECT_EQ(golpes, 0);
  EXPECT_EQ(sem_municao, 2);
  estado.equip["ammo"] = teste::FLECHA;
  estado.municao_n = 2;
  for (int q = 0; q < 30 * 4; ++q) {
    alvo->passo(1.0 / 30.0);
    arvore.process_frame(1.0 / 30.0);
  }
  // Two arrows give two blows, and the rest of the 4 s adds none.
  EXPECT_EQ(golpes, 2);
  EXPECT_EQ(estado.municao_n, 0);
}

TEST_F(Alvo, AMissSpendsNoClassPassive) {
  auto fx = arvore.root()->make_child<CombateFx>();
  bots->fx = fx;
  std::vector<std::string> resultados;
  bots->golpe_em_mob.connect([&](int, int, FiguraCombate*, const std::string& r, bool) { resultados.push_back(r); });
  int rato = rato_em({O.x + 1, O.y, 7});
  // Enough life to outlast all the blows of both halves, since a kill would drop the target.
  mob(rato).max_hp = mob(rato).hp = 100000;

  classe("knight");
  alvo->marcar(rato);
  int vistos = 0;
  for (int i = 0; i < 200 && vistos < 2; ++i) {
    // Refilled before each blow, so each result is judged alone: a hit spends the 3 down to 0, any
    // other result leaves them. The loop ends at two blows that did not hit, or after 200 tries.
    Classes::firmeza = 3;
    AcessoTeste::atk_cd(*alvo) = 0.0;
    alvo->passo(0.03);
    const bool acertou = resultados.back() == "hit";
    EXPECT_EQ(Classes::firmeza, acertou ? 0 : 3) << resultados.back();
    vistos += !acertou;
  }
  EXPECT_EQ(vistos, 2);

  classe("sorcerer");
  resultados.clear();
  heroi_fig->textos.clear();
  for (int i = 0; i < 60; ++i) {
    AcessoTeste::atk_cd(*alvo) = 0.0;
    alvo->passo(0.03);
  }
  int acertos = int(std::count(resultados.begin(), resultados.end(), "hit"));
  // Makes sure that at least one blow failed to hit; otherwise the counts below could not tell
  // hits from blows. With 50 hits out of 60, for example, there must be 16 explosions and 2 embers
  // left over.
  ASSERT_LT(acertos, 60);
  EXPECT_EQ(int(std::count(heroi_fig->textos.begin(), heroi_fig->textos.end(), "EXPLOSAO!")), acertos / 3);
  EXPECT_EQ(Classes::brasas[rato], acertos % 3);
}

TEST_F(Alvo, AKillHandsTheKillValueOnAndTheCorpseDropsTheTarget) {
  int rato = rato_em({O.x + 1, O.y, 7});
  mob(rato).hp = 1;
  classe("knight");
  alvo->marcar(rato);
  alvo->passo(0.03);
  EXPECT_EQ(mortes, std::vector<int>{10});
  EXPECT_EQ(alvo->alvo_idx, -1);  // no death clip: monster_died came at once
}

TEST_F(Alvo, TheRingFollowsThePulsingTargetAndThePanelTheShownHp) {
  int rato = rato_em({O.x + 2, O.y, 7});
  alvo->marcar(rato);
  // Only the figure's value is lowered, not the creature's own, as the panel follows what the
  // figure shows: 10 of 40 gives 60 of the bar's 240 px.
  fig(rato).hp = 10;
  arvore.process_frame(0.1);
  EXPECT_TRUE(AcessoTeste::anel(*alvo)->visible());
  EXPECT_NEAR(AcessoTeste::anel(*alvo)->position().x, mundo({O.x + 2, O.y, 7}).x, 1e-5);
  EXPECT_NEAR(AcessoTeste::anel(*alvo)->position().y, 0.03f, 1e-5);
  // One frame of 0.1 s puts the pulse at a phase of 0.7, so the scale is about 1.045.
  EXPECT_NEAR(AcessoTeste::anel(*alvo)->scale().x, 1.0f + 0.07f * std::sin(0.7f), 1e-5);
  EXPECT_NEAR(AcessoTeste::barra(*alvo)->size().x, 240.0f * 10.0f / 40.0f, 1e-3);
  fig(rato).vis = false;
  arvore.process_frame(0.1);
  EXPECT_FALSE(AcessoTeste::anel(*alvo)->visible());
  mob(rato).dead = true;
  // A frame alone clears a dead target; no attack step is needed.
  arvore.process_frame(0.1);
  EXPECT_EQ(alvo->alvo_idx, -1);
}

}  // namespace
}  // namespace combate_teste
