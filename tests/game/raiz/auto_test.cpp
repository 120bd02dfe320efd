// The auto-hunt: the zone radius, the monster it picks, its potions and spells, its looting.
#include "src/combat/alvo_combate.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_itens_fixture.h"

namespace raiz_teste {
namespace {

constexpr int RATO = 309;

// Starts each test with the hunt on and its zone centred on P. Tests that need the switch off, or
// that check the toggle, clear auto_hunt first.
class Auto : public RaizItens {
 protected:
  void SetUp() override {
    RaizItens::SetUp();
    // A skip in the base's SetUp leaves only that function, so without this return the lines below
    // would still run on a game that may not be there.
    if (IsSkipped()) return;
    r->auto_hunt = true;
    r->estado->idle_zona = P;
  }
  // Returns the monster's index in world_mobs, the same number that alvo_na_zona and alvo_idx use.
  int monstro(eng::Vec3i t) { return parado(RATO, t); }
  // Puts down a corpse that counts as the hero's own kill, since the hunt passes over those that
  // do not. Returns its id.
  int corpo_meu(eng::Vec3i t, std::vector<ItemLoot> itens) {
    const int id = r->corpos->criar(0, t, "Rat", "rodent", eng::Color(0.5f, 0.5f, 0.5f));
    r->corpos->corpo(id)->itens = std::move(itens);
    r->corpos->marcar_do_heroi(id);
    return id;
  }
};

TEST_F(Auto, RadiusCyclesThroughItsList) {
  r->estado->idle_raio = 15;
  std::vector<int> vistos;
  for (int i = 0; i < 3; ++i) {
    AcessoTeste::ciclar_raio_idle(*r);
    vistos.push_back(r->estado->idle_raio);
  }
  EXPECT_EQ(vistos, (std::vector<int>{25, 8, 15}));
  // 12 is not in the list, and the cycle then lands on 8 instead of the next larger value, 15.
  r->estado->idle_raio = 12;
  AcessoTeste::ciclar_raio_idle(*r);
  EXPECT_EQ(r->estado->idle_raio, 8);
  EXPECT_EQ(ultimo(), "Zona do Auto-Hunt: 8 tiles em volta do ponto de inicio");
}

TEST_F(Auto, ToggleSetsTheZoneAndClearsItsTables) {
  // SetUp switched the hunt on, so without this the first toggle would switch it off. The two
  // entries below are leftovers that switching on has to remove.
  r->auto_hunt = false;
  AcessoTeste::auto_ignorar(*r) = {3};
  AcessoTeste::auto_mob_ignorar(*r)[2] = 5.0;
  AcessoTeste::toggle_auto_hunt(*r);
  EXPECT_TRUE(r->auto_hunt);
  EXPECT_TRUE(r->estado->idle_ativo);
  EXPECT_EQ(r->estado->idle_zona, r->player_grid);
  EXPECT_TRUE(AcessoTeste::auto_ignorar(*r).empty() && AcessoTeste::auto_mob_ignorar(*r).empty());
  EXPECT_EQ(ultimo(), "Auto-Hunt ATIVO (zona de 15 tiles; Shift+F3 muda)");
  AcessoTeste::toggle_auto_hunt(*r);
  EXPECT_EQ(ultimo(), "Auto-Hunt desligado");
  EXPECT_FALSE(r->estado->idle_ativo);
}

// The hero stands 8 tiles west of the zone's centre, so distance to the hero and distance to the
// centre pull apart. Monster fora is 2 tiles from the hero but 10 from the centre, beyond the
// radius of 8; a is 4 from both and wins.
TEST_F(Auto, PicksTheNearestMonsterInTheZone) {
  r->estado->idle_raio = 8;
  const int fora = monstro(P + eng::Vec3i(-10, 0, 0));  // outside the zone, nearest to the hero
  r->player_grid = P + eng::Vec3i(-8, 0, 0);
  const int a = monstro(P + eng::Vec3i(-4, 0, 0));
  const int b = monstro(P + eng::Vec3i(-12, 4, 0));  // same distance as a, but outside the zone
  // One tile from the hero but on another floor, so it must never be chosen, not even when the
  // zone limit falls away below.
  const int outro_andar = monstro(P + eng::Vec3i(-8, 1, 1));
  (void)fora, (void)b, (void)outro_andar;
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), a);
  const int c = monstro(P + eng::Vec3i(-4, 1, 0));  // same distance, higher index
  (void)c;
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), a);
  // A dead monster stays in the list, so indices do not shift, and the choice falls to the next
  // candidate.
  r->bots->world_mobs[size_t(a)].dead = true;
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), c);
  // With the zone on another floor there is no zone limit, but 22 tiles at most.
  r->estado->idle_zona.z = 9;
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), fora);
  for (int i : {fora, c}) r->bots->world_mobs[size_t(i)].dead = true;
  // The last living monster on this floor now stands 23 tiles away, one past the limit, so there
  // is no target.
  r->bots->world_mobs[size_t(b)].grid = r->player_grid + eng::Vec3i(23, 0, 0);
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), -1);
}

TEST_F(Auto, UnreachableMonsterIgnoredForTwentySecondsUnlessNextToTheHero) {
  const int m = monstro(P + eng::Vec3i(3, 0, 0));
  // The handler reads the index from this field, so it has to be set before the signal goes out.
  r->alvo->idx_sem_caminho = m;
  r->alvo->sem_caminho.emit();
  EXPECT_EQ(ultimo(), "Nao ha caminho ate o alvo.");
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), -1);
  // 19.9 seconds leave 0.1 of the 20, so the monster is still ignored; the 0.2 that follow use up
  // the rest.
  AcessoTeste::tick_auto(*r, 19.9);
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), -1);
  AcessoTeste::tick_auto(*r, 0.2);
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), m);
  r->alvo->sem_caminho.emit();
  // Ignored again by the second signal, the monster now stands diagonally beside the hero. It is
  // chosen at once and its entry is dropped.
  r->bots->world_mobs[size_t(m)].grid = P + eng::Vec3i(1, 1, 0);
  EXPECT_EQ(AcessoTeste::alvo_na_zona(*r), m);
  EXPECT_TRUE(AcessoTeste::auto_mob_ignorar(*r).empty());
}

// With 150 maximum hit points the threshold is 60: at 59 the hero drinks, at 60 he does not. The
// other rows show that the switch being off or a running cooldown also prevents it.
TEST_F(Auto, PotionBelowTheWholePartOfFortyPercent) {
  struct Caso {
    int hp;
    bool ligado;
    double cd;
    bool bebe;
  };
  const Caso casos[] = {{59, true, 0.0, true}, {60, true, 0.0, false}, {59, false, 0.0, false}, {59, true, 1.0, false}};
  for (const Caso& k : casos) {
    r->estado->mochila.clear();
    // Both items are in the bag, and the hunt must use up 8704 while it leaves 2666 alone.
    r->estado->adicionar(2666, 3);
    r->estado->adicionar(8704, 3);
    r->estado->max_hp = 150;
    r->estado->hp = k.hp;
    r->auto_hunt = k.ligado;
    AcessoTeste::pocao_cd(*r) = k.cd;
    // Keeps healing spells out of the tick, so only the potion can act.
    AcessoTeste::auto_magia_cd(*r) = 99.0;
    AcessoTeste::tick_auto(*r, 0.1);
    EXPECT_EQ(r->estado->contar(8704), k.bebe ? 2 : 3) << k.hp;
    EXPECT_EQ(r->estado->contar(2666), 3) << k.hp;
    // After a drink the wait is 2 seconds. Otherwise it just runs down by the tick: 1.0 becomes
    // 0.9, and 0.0 does not go below zero.
    EXPECT_DOUBLE_EQ(AcessoTeste::pocao_cd(*r), k.bebe ? 2.0 : std::max(0.0, k.cd - 0.1)) << k.hp;
  }
  // Holding none sets no cooldown.
  r->estado->mochila.clear();
  r->auto_hunt = true;
  AcessoTeste::pocao_cd(*r) = 0.0;
  AcessoTeste::tick_auto(*r, 0.1);
  EXPECT_DOUBLE_EQ(AcessoTeste::pocao_cd(*r), 0.0);
}

TEST_F(Auto, SpellDecisions) {
  EstadoJogador& e = *r->estado;
  e.vocacao = "sorcerer";
  e.level = 30;
  e.magias = {"cura_leve"};
  // Collects the sorcerer's target spells from the loaded book instead of naming them, so the test
  // does not depend on particular ids.
  for (const std::string& id : r->magias->ordem)
    if (r->magias->serve_para(id, "sorcerer") && r->magias->defs.get_dict(id).get_string("tipo") == "alvo")
      e.magias.push_back(id);
  ASSERT_GT(e.magias.size(), 1u) << "the shipped book has a target spell for the sorcerer";
  const int m = monstro(P + eng::Vec3i(2, 0, 0));
  struct Caso {
    const char* nome;
    int hp, mana;
    bool alvo, so_cura;
    const char* contador;
  };
  const Caso casos[] = {
      {"low hp heals", 40, 50, false, false, "curas"},
      {"mana not full waits", 150, 50, true, false, nullptr},
      {"full mana attacks the target in reach", 150, -1, true, false, "ataques"},
      {"full mana, attack ready, no target: nothing", 150, -1, false, false, nullptr},
      {"full mana, no attack spell: training heal", 150, -1, false, true, "treinos"},
  };
  for (const Caso& k : casos) {
    e.max_hp = 200;
    e.max_mana = 200;
    e.hp = k.hp;
    // A mana of -1 in the table stands for a full bar, here 200.
    e.mana = k.mana < 0 ? e.max_mana : k.mana;
    // Replaces the spell list for good, so a row that uses it has to come last.
    if (k.so_cura) e.magias = {"cura_leve"};
    // Both waits are reset, or the spell cast in one row would block the next.
    AcessoTeste::gcd(*r->magias) = 0.0;
    AcessoTeste::cd(*r->magias).clear();
    if (k.alvo) {
      r->alvo->marcar(m);
    } else {
      r->alvo->limpar();
    }
    // A copy taken before the decision, against which every counter is compared: the expected one
    // rises by 1 and the others stay, so a wrong extra action shows up too.
    const auto antes = r->auto_stats;
    AcessoTeste::auto_magia(*r);
    for (const auto& [nome, n] : r->auto_stats)
      EXPECT_EQ(n, antes.at(nome) + (k.contador && nome == k.contador ? 1 : 0)) << k.nome << " " << nome;
  }
}

// A corpse on the next tile is emptied in the same call. One 4 tiles off also gives true, but the
// call just chooses it and sets the path.
TEST_F(Auto, LootsItsOwnKillsNextToItAndWalksToFartherOnes) {
  const int perto = corpo_meu(P + eng::Vec3i(1, 0, 0), {{2148, 5}});
  EXPECT_TRUE(AcessoTeste::auto_loot(*r));
  EXPECT_EQ(r->estado->contar(2148), 5);
  EXPECT_EQ(r->corpos->corpo(perto)->itens.size(), 0u);
  EXPECT_EQ(r->auto_stats["lootes"], 1);
  const int longe = corpo_meu(P + eng::Vec3i(4, 0, 0), {{2148, 2}});
  EXPECT_TRUE(AcessoTeste::auto_loot(*r));
  EXPECT_EQ(AcessoTeste::auto_corpo(*r), longe);
  EXPECT_FALSE(AcessoTeste::walk_path(*r).empty());
  // Not one of the hero's kills: never offered.
  r->corpos->corpo(longe)->heroi = false;
  // Forgets the earlier choice and its path, so the answer depends on the corpse's owner mark
  // alone.
  AcessoTeste::auto_corpo(*r) = -1;
  AcessoTeste::walk_path(*r).clear();
  EXPECT_FALSE(AcessoTeste::auto_loot(*r));
}

TEST_F(Auto, OverloadedHeroNeverStartsLooting) {
  corpo_meu(P + eng::Vec3i(1, 0, 0), {{2148, 5}});
  // 60 pieces at 18 oz each make the 1080 oz that overload the hero.
  r->estado->mochila.push_back(r->estado->entrada_nova(2120, 60));  // 1080 oz of rope
  ASSERT_TRUE(r->estado->sobrecarregado());
  EXPECT_FALSE(AcessoTeste::auto_loot(*r));
  EXPECT_EQ(AcessoTeste::auto_corpo(*r), -1);
  EXPECT_EQ(r->estado->contar(2148), 0);
}

TEST_F(Auto, UnreachableCorpseIgnoredUntilTheSwitchComesBack) {
  // A corpse walled in by water.
  pintar(P + eng::Vec3i(2, -1, 0), {"~~~", "~.~", "~~~"});
  // The centre of the painted 3 x 3 block, the one dry tile inside the ring of water.
  const int preso = corpo_meu(P + eng::Vec3i(3, 0, 0), {{2148, 5}});
  EXPECT_FALSE(AcessoTeste::auto_loot(*r));
  EXPECT_EQ(AcessoTeste::auto_ignorar(*r).count(preso), 1u);
  EXPECT_FALSE(AcessoTeste::auto_loot(*r));
  // The hunt is already on, so the first toggle switches it off and the second on again; the
  // latter empties the ignore set.
  AcessoTeste::toggle_auto_hunt(*r);
  AcessoTeste::toggle_auto_hunt(*r);
  EXPECT_TRUE(AcessoTeste::auto_ignorar(*r).empty());
}

// The monster stands on tile 1 of the 4 towards the corpse. Looting gives way without forgetting
// the corpse, the step marks the monster, and once it is dead the walk begins.
TEST_F(Auto, MonsterOnTheWayToTheCorpseIsFoughtFirst) {
  const int corpo = corpo_meu(P + eng::Vec3i(4, 0, 0), {{2148, 5}});
  const int m = monstro(P + eng::Vec3i(1, 0, 0));
  EXPECT_FALSE(AcessoTeste::auto_loot(*r));
  EXPECT_EQ(AcessoTeste::auto_corpo(*r), corpo);
  EXPECT_TRUE(AcessoTeste::walk_path(*r).empty());
  AcessoTeste::passo_auto(*r);
  EXPECT_EQ(r->alvo->alvo_idx, m);
  // With the way free the chosen corpse is walked to.
  r->alvo->limpar();
  r->bots->world_mobs[size_t(m)].dead = true;
  EXPECT_TRUE(AcessoTeste::auto_loot(*r));
  EXPECT_EQ(AcessoTeste::auto_corpo(*r), corpo);
  ASSERT_FALSE(AcessoTeste::walk_path(*r).empty());
  // The path ends on the corpse's own tile, not on the one before it.
  EXPECT_EQ(AcessoTeste::walk_path(*r).back(), eng::Vec2i(P.x + 4, P.y));
}

TEST_F(Auto, StepMarksAMonsterOrWalksBackToTheCentre) {
  // 5 tiles from the centre and with no monster about, the step has nothing to do but walk back to
  // P.
  r->teleport_player(P + eng::Vec3i(5, 0, 0));
  AcessoTeste::passo_auto(*r);
  ASSERT_FALSE(AcessoTeste::walk_path(*r).empty());
  EXPECT_EQ(AcessoTeste::walk_path(*r).back(), eng::Vec2i(P.x, P.y));
  AcessoTeste::walk_path(*r).clear();
  // 3 tiles from the centre and 2 from the hero, so it is inside the zone and takes precedence
  // over the walk back.
  const int m = monstro(P + eng::Vec3i(3, 0, 0));
  AcessoTeste::passo_auto(*r);
  EXPECT_EQ(r->alvo->alvo_idx, m);
  EXPECT_TRUE(AcessoTeste::walk_path(*r).empty());
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

using CorposRaiz = RaizItens;

// Saves from one game and loads into a second one. Three corpses are made but two come back,
// because the empty one is left out.
TEST_F(CorposRaiz, CorpsesWithItemsComeBackWithTheWorldSaveOnTheirFloor) {
  const int cheio = r->corpos->criar(0, P + eng::Vec3i(1, 0, 0), "Lobo", "quadruped", eng::Color(0.5f, 0.25f, 0.125f));
  r->corpos->corpo(cheio)->itens = {{2148, 9}};
  r->corpos->corpo(cheio)->t = 42.0;
  r->corpos->marcar_do_heroi(cheio);
  r->corpos->criar(0, P, "Rato", "rodent", eng::Color(0.5f, 0.5f, 0.5f));  // empty: not saved
  const int fundo = r->corpos->criar(0, P + eng::Vec3i(0, 0, 1), "Aranha", "spider", eng::Color(0.2f, 0.2f, 0.2f));
  r->corpos->corpo(fundo)->itens = {{8704, 1}};
  ASSERT_TRUE(r->salvar_mundo());

  VeskMain& outra = iniciar();
  // Counted before the load, so corpses the new game already holds do not upset the sum.
  const int antes = outra.corpos->quantidade();
  ASSERT_TRUE(outra.carregar_mundo());
  ASSERT_EQ(outra.corpos->quantidade(), antes + 2);
  const Corpo* lobo = nullptr;
  const Corpo* aranha = nullptr;
  // Searched by name, because the test does not count on the ids surviving the save.
  for (const auto& [id, c] : AcessoTeste::corpos(*outra.corpos)) {
    if (c.nome == "Lobo") lobo = &c;
    if (c.nome == "Aranha") aranha = &c;
  }
  ASSERT_NE(lobo, nullptr);
  ASSERT_NE(aranha, nullptr);
  EXPECT_EQ(lobo->itens, (std::vector<ItemLoot>{{2148, 9}}));
  EXPECT_DOUBLE_EQ(lobo->t, 42.0);
  EXPECT_TRUE(lobo->heroi);
  EXPECT_EQ(lobo->shape, "quadruped");
  EXPECT_EQ(lobo->no->visible(), lobo->grid.z == outra.player_grid.z);
  EXPECT_EQ(aranha->no->visible(), aranha->grid.z == outra.player_grid.z);
  // The two corpses lie one floor apart and the hero is on the floor of one of them, so exactly
  // one may be visible.
  EXPECT_NE(lobo->no->visible(), aranha->no->visible());
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

// The key reaches the auto-hunt through the scene's input routing, and the step logic of the
// frame loop picks its target.
TEST_F(Auto, KeysAndTheStepLogicDriveTheAutoHunt) {
  r->auto_hunt = false;
  r->estado->idle_raio = 15;
  eng::InputEvent shift_f3 = eng::InputEvent::key(eng::Key::F3, true);
  shift_f3.shift = true;
  // Shift+F3 changes the radius from 15 to 25 and must leave the switch alone; plain F3 further
  // down is what turns the hunt on.
  arvore->dispatch_input(shift_f3);
  arvore->dispatch_input(eng::InputEvent::key(eng::Key::F3, false));
  EXPECT_EQ(r->estado->idle_raio, 25);
  EXPECT_FALSE(r->auto_hunt);
  arvore->dispatch_input(eng::InputEvent::key(eng::Key::F3, true));
  arvore->dispatch_input(eng::InputEvent::key(eng::Key::F3, false));
  ASSERT_TRUE(r->auto_hunt);
  const int m = monstro(r->player_grid + eng::Vec3i(3, 0, 0));
  // No decision is called by hand here: the running frames have to reach the step logic and mark
  // the monster 3 tiles away.
  rodar(0.5);
  EXPECT_EQ(r->alvo->alvo_idx, m);
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

// A right click on a corpse beside the hero opens its loot window, and Esc closes it.
TEST_F(CorposRaiz, RightClickOpensTheCorpseAndEscClosesIt) {
  const eng::Vec3i t = r->player_grid + eng::Vec3i(1, 0, 0);
  const int id = r->corpos->criar(0, t, "Lobo", "quadruped", eng::Color(0.5f, 0.25f, 0.125f));
  r->corpos->corpo(id)->itens = {{2148, 9}};
  r->corpos->marcar_do_heroi(id);
  rodar(raiz_teste::DT);
  ASSERT_TRUE(AcessoTeste::vista_combate(*r));
  // The click goes to the spot where the corpse's node appears on screen, so it passes through the
  // same picking as a real one.
  AcessoTeste::handle_right_click(
      *r, AcessoTeste::vista_combate(*r)->projetar(r->corpos->corpo(id)->no->global_position()));
  EXPECT_EQ(r->corpos->aberto_id, id);
  arvore->dispatch_input(eng::InputEvent::key(eng::Key::Escape, true));
  // -1 means that no corpse is open.
  EXPECT_EQ(r->corpos->aberto_id, -1);
}

}  // namespace
}  // namespace raiz_teste

namespace raiz_teste {
namespace {

using AutoInicio = RaizTeste;

// `--auto` switches the auto-hunt on through its toggle, centred on the hero; the switch itself
// is never restored at the next start.
TEST_F(AutoInicio, TheStartOptionSwitchesItOnAroundTheHeroForThatRunOnly) {
  VeskMain& r = iniciar({"--entrar=Tester,knight", "--auto"});
  EXPECT_TRUE(r.auto_hunt);
  EXPECT_TRUE(r.estado->idle_ativo);
  EXPECT_EQ(r.estado->idle_zona, r.player_grid);
  // The second start gets no options. The nick Tester proves that it read this save, so the hunt
  // being off is not just the state of a new character.
  ASSERT_TRUE(r.salvar());
  VeskMain& s = iniciar();
  EXPECT_EQ(s.estado->nick, "Tester");
  EXPECT_FALSE(s.auto_hunt);
}

}  // namespace
}  // namespace raiz_teste
