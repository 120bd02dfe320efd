// What a kill gives the hero and what creature blows and area attacks do to it, through the
// function values the root hands the creature system.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/bots_vida.h"
#include "src/combat/magias.h"
#include "src/quests/motor_quests.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace raiz_teste {
namespace {

class CombateRaiz : public RaizTeste {
 protected:
  // Starts a new root on each call, so tests that loop over cases get a fresh hero each time. The
  // vocation goes in as a start argument and is also set in the state, and conditions are cleared
  // so that none is present when a test begins.
  VeskMain& heroi(const std::string& voc) {
    VeskMain& r = iniciar({"--entrar=Tester," + voc});
    r.estado->vocacao = voc;
    r.estado->status.clear();
    return r;
  }
  // A creature record of the given level and definition, standing next to the hero.
  Criatura criatura(VeskMain& r, int level, eng::Dict def = {}) {
    // The definition is stored under one fixed id, so a second call replaces the definition of a
    // creature made earlier in the same test. The record itself is returned by value and is not
    // put into world_mobs, so running frames does not drive it.
    AcessoTeste::creature_defs(*r.mapa)[990] = def;
    Criatura m;
    m.type_id = 990;
    m.level = level;
    m.name = "Teste";
    m.grid = r.player_grid + eng::Vec3i(1, 0, 0);
    return m;
  }
};

TEST_F(CombateRaiz, AKillGivesTwiceItsExperience) {
  VeskMain& r = heroi("knight");
  // The difference is compared, not the total, so experience the hero already has does not matter:
  // 35 for the kill must add 70.
  const int64_t antes = r.estado->xp;
  AcessoTeste::on_player_kill(r, 35, "Rat", r.player_grid);
  EXPECT_EQ(r.estado->xp - antes, 70);
}

TEST_F(CombateRaiz, ADruidsKillWithinFiveTilesEchoesHealthAndMana) {
  struct Caso {
    eng::Vec3i onde;
    int hp, mana;
  };
  VeskMain& r = heroi("druid");
  const eng::Vec3i h = r.player_grid;
  // The tile at (5, -3) must count as within five although its straight distance is about 5.8 and
  // its steps add up to 8, so reach goes by the larger axis. Six tiles away gives nothing, nor
  // does the tile straight below or above the hero.
  const Caso casos[] = {{h + eng::Vec3i(5, -3, 0), 12, 14}, {h + eng::Vec3i(6, 0, 0), 0, 0}, {h + eng::Vec3i(0, 0, 1), 0, 0}};
  for (const Caso& c : casos) {
    // All four values are set again for each kill, because the gains of the last one stay in the
    // state. Starting at 100 of 150 health and 50 of 110 mana leaves room for the 12 and 14, so no
    // cap hides a wrong amount.
    r.estado->max_hp = 150;
    r.estado->max_mana = 110;
    r.estado->hp = 100;
    r.estado->mana = 50;
    AcessoTeste::on_player_kill(r, 1, "Rat", c.onde);
    EXPECT_EQ(r.estado->hp, 100 + c.hp);
    EXPECT_EQ(r.estado->mana, 50 + c.mana);
  }
  // The same kill on the hero's own tile, as near as it can be, heals nothing for another
  // vocation.
  r.estado->vocacao = "knight";
  r.estado->hp = 100;
  AcessoTeste::on_player_kill(r, 1, "Rat", h);
  EXPECT_EQ(r.estado->hp, 100);
}

TEST_F(CombateRaiz, ABlowCostsItsDefendedDamageTimesThreeQuartersAndKnightStacks) {
  struct Caso {
    const char* voc;
    int firmeza, perde, firmeza_depois;
  };
  for (const Caso& c : {Caso{"paladin", 0, 8, 0}, Caso{"knight", 2, 7, 3}}) {
    SCOPED_TRACE(c.voc);
    VeskMain& r = heroi(c.voc);
    // This counter belongs to Classes, not to the hero's state, so a new root alone is no
    // guarantee of its value. It is set after heroi() for that reason. A blow of 10 costs the
    // knight 7 and takes the counter from 2 to 3, while the paladin loses 8 and stays at 0.
    Classes::firmeza = c.firmeza;
    // Starting from full health makes the loss simply the maximum minus what is left.
    r.estado->hp = r.estado->max_hp;
    Criatura m = criatura(r, 1);
    AcessoTeste::heroi_recebe(r, 10, m);
    EXPECT_EQ(r.estado->max_hp - r.estado->hp, c.perde);
    EXPECT_EQ(Classes::firmeza, c.firmeza_depois);
  }
}

// Damage 0 still has to reach heroi_recebe, since that call is what adds the one shielding try.
TEST_F(CombateRaiz, ABlockedBlowTrainsShieldingAndCostsNothing) {
  VeskMain& r = heroi("knight");
  Criatura m = criatura(r, 1);
  const int64_t treino = r.estado->skills["shielding"].tries;
  const int hp = r.estado->hp;
  AcessoTeste::heroi_recebe(r, 0, m);
  EXPECT_EQ(r.estado->hp, hp);
  EXPECT_EQ(r.estado->skills["shielding"].tries, treino + 1);
}

TEST_F(CombateRaiz, AnOnHitPoisonOfALevelThreeCreaturePoisonsForTenSeconds) {
  VeskMain& r = heroi("knight");
  // A chance of 1.0 makes the poison certain and the 0.0 used further down rules the burn out, so
  // neither half of the test depends on luck.
  Criatura m = criatura(r, 3, eng::Dict{{"on_hit", eng::Dict{{"chance", 1.0}, {"status", "poison"}}}});
  AcessoTeste::heroi_recebe(r, 4, m);
  ASSERT_TRUE(r.estado->tem_status("poison"));
  // The assertion above guarantees that the search finds an entry. The reference points into the
  // condition list, so it is read here, before the next blow can change that list.
  const auto& c = std::find_if(r.estado->status.begin(), r.estado->status.end(),
                               [](const auto& s) { return s.first == "poison"; })->second;
  EXPECT_DOUBLE_EQ(c.t, 10.0);
  EXPECT_EQ(c.dano, 6);
  EXPECT_DOUBLE_EQ(c.intervalo, 2.0);
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Voce foi envenenado!");
  Criatura nunca = criatura(r, 3, eng::Dict{{"on_hit", eng::Dict{{"chance", 0.0}, {"status", "burn"}}}});
  AcessoTeste::heroi_recebe(r, 4, nunca);
  EXPECT_FALSE(r.estado->tem_status("burn"));
}

// The island's own creatures strike the hero as the game runs, and their blows leave what their
// definitions promise: the spider's venom, the ghost's chill, the young dragon's fire (its fiery
// area blow held back, so only the bite can burn).
TEST_F(CombateRaiz, ShippedCreaturesLeaveTheirConditionOnTheHeroAsTheyFight) {
  const struct {
    int tipo;
    const char* status;
  } casos[] = {{306, "poison"}, {326, "slow"}, {325, "burn"}};
  for (const auto& c : casos) {
    VeskMain& r = heroi("knight");
    // Enough health that no blow can kill the hero while the test waits for the condition.
    r.estado->max_hp = r.estado->hp = 1'000'000;
    // Takes all the existing creatures out and pushes their return far into the future, so a
    // condition on the hero can only come from the one spawned below.
    for (Criatura& m : r.bots->world_mobs) {
      m.dead = true;
      m.respawn_t = 1e9;
    }
    // Out in the hunting field: no creature strikes inside the protected zone.
    r.teleport_player({32140, 32160, 7});
    // Read back after the teleport, which may settle on a nearby tile instead of the one asked
    // for.
    const eng::Vec3i h = r.player_grid;
    ASSERT_FALSE(r.mapa->is_protected_zone(h.x, h.y, h.z));
    // Being equal to h means "none found yet". The loop keeps the first walkable neighbour, and
    // the assertion after it stops the test if all four are blocked.
    eng::Vec3i vizinho = h;
    for (eng::Vec3i d : {eng::Vec3i(1, 0, 0), eng::Vec3i(-1, 0, 0), eng::Vec3i(0, 1, 0), eng::Vec3i(0, -1, 0)})
      if (vizinho == h && r.mapa->is_walkable(h.x + d.x, h.y + d.y, h.z)) vizinho = h + d;
    ASSERT_NE(vizinho, h);
    // Spawned after the others were put out, so it stays alive. Later code reaches it through the
    // index, not a held reference, because world_mobs may grow while frames run.
    const int idx = r.bots->add_runtime_spawn(c.tipo, vizinho.x, vizinho.y, vizinho.z);
    ASSERT_GE(idx, 0) << c.tipo;
    bool pegou = false;
    // Gives up after 2700 frames if the condition has not appeared; the check below then names the
    // creature type.
    for (int q = 0; q < 90 * 30 && !pegou; ++q) {
      // Set again before every frame so the area attack does not come due in between.
      r.bots->world_mobs[size_t(idx)].area_cd = 1e9;
      r.estado->hp = r.estado->max_hp;
      rodar(raiz_teste::DT);
      // Looked at after each frame, so a condition that soon wears off is not missed.
      pegou = r.estado->tem_status(c.status);
    }
    EXPECT_TRUE(pegou) << c.tipo << " never left " << c.status;
  }
}

TEST_F(CombateRaiz, AnAreaStunStopsTheWalkAndAnUnknownStatusDoesNothing) {
  VeskMain& r = heroi("knight");
  Criatura m = criatura(r, 2);
  AcessoTeste::walk_path(r) = {{1, 1}, {2, 2}};
  // Damage is 0 here: the stun and the end of the walk must not depend on the blow hurting.
  AcessoTeste::heroi_area(r, 0, m, "stun");
  EXPECT_TRUE(AcessoTeste::walk_path(r).empty());
  EXPECT_TRUE(r.estado->tem_status("stun"));
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Voce esta atordoado!");
  AcessoTeste::heroi_area(r, 0, m, "poison");  // poison comes only with a single blow
  EXPECT_FALSE(r.estado->tem_status("poison"));
  const int hp = r.estado->hp;
  AcessoTeste::heroi_area(r, 20, m, "");
  // Area damage takes the same three quarters as a single blow, 20 x 0.75 = 15, and an empty
  // status name adds no condition.
  EXPECT_EQ(hp - r.estado->hp, 15);
}

TEST_F(CombateRaiz, ANumberKeyCastsItsShortcutSlotUnlessTheHeroIsStunned) {
  VeskMain& r = heroi("sorcerer");
  r.estado->max_mana = r.estado->mana = 400;
  r.estado->max_hp = 400;
  r.estado->hp = 40;
  const auto lista = r.magias->atalhos();
  const auto cura = std::find_if(lista.begin(), lista.end(), [](const Atalho& a) { return a.id == "cura_leve"; });
  ASSERT_NE(cura, lista.end());
  // The key is worked out from where the spell stands in the shortcut list: place 0 is key 1,
  // place 2 is key 3. A change in the order of the spells therefore does not break the test.
  const auto tecla = eng::Key(int(eng::Key::Num1) + int(cura - lista.begin()));
  r.estado->aplicar_status("stun", 1.6);
  AcessoTeste::unhandled_input(r, eng::InputEvent::key(tecla, true));
  EXPECT_EQ(r.estado->hp, 40);
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Voce esta atordoado!");
  // Clears the stun instead of waiting out its 1.6 seconds, so only the stun differs between the
  // two presses.
  r.estado->status.clear();
  AcessoTeste::unhandled_input(r, eng::InputEvent::key(tecla, true));
  EXPECT_GT(r.estado->hp, 40);
  // The cast costs 20 of the 400 mana. The same figure after the next press shows that nothing
  // more was paid.
  EXPECT_EQ(r.estado->mana, 380);
  // Within the recharge the slot answers why, on the banner.
  AcessoTeste::unhandled_input(r, eng::InputEvent::key(tecla, true));
  EXPECT_EQ(r.estado->mana, 380);
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text().rfind("Aguarde", 0), 0u) << AcessoTeste::lbl_toast(r)->text();
}

TEST_F(CombateRaiz, ABlowLandingAfterDeathChangesNothing) {
  VeskMain& r = heroi("knight");
  Criatura m = criatura(r, 1);
  r.estado->hp = 5;
  AcessoTeste::heroi_recebe(r, 50, m);
  EXPECT_TRUE(AcessoTeste::morto(r));
  // Taken after the deadly blow, because that blow may still count as training. From here on the
  // number must not move.
  const int64_t treino = r.estado->skills["shielding"].tries;
  AcessoTeste::heroi_recebe(r, 50, m);
  AcessoTeste::heroi_area(r, 50, m, "stun");
  EXPECT_EQ(r.estado->skills["shielding"].tries, treino);
  EXPECT_FALSE(r.estado->tem_status("stun"));
  // The creatures ask this function whether the hero lives, so it has to turn false along with the
  // root's own flag.
  EXPECT_FALSE(r.bots->heroi_vivo());
}

TEST_F(CombateRaiz, TheCreaturesAreWiredToTheHeroAndTheQuestGates) {
  VeskMain& r = heroi("knight");
  EXPECT_FALSE(r.bots->world_mobs.empty());
  EXPECT_EQ(r.bots->heroi_grid(), r.player_grid);
  EXPECT_TRUE(r.bots->heroi_vivo());
  EXPECT_EQ(r.bots->fx, r.fx);
  // Calling an empty std::function throws, so the test first makes sure that the root has filled
  // it in.
  ASSERT_TRUE(r.vizinhos.tem_alvo);
  EXPECT_FALSE(r.vizinhos.tem_alvo());
  EXPECT_EQ(r.vizinhos.ciclar_postura(), "Defesa");
  BotsVida::Defesa d = r.bots->heroi_defender(0);
  EXPECT_EQ(d.dano, 0);
  r.alvo->sem_municao.emit();
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Sem municao no espaco Ammo (flecha/pedra).");
  r.alvo->sem_caminho.emit();
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Nao ha caminho ate o alvo.");
  // An empty line must not reach the banner, which is why the text of the previous notice is
  // expected again.
  r.bots->fala_chefe.emit("");
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Nao ha caminho ate o alvo.");
  r.bots->fala_chefe.emit("Voces vao cair!");
  EXPECT_EQ(AcessoTeste::lbl_toast(r)->text(), "Voces vao cair!");
  ASSERT_TRUE(r.mapa->porta_travada);
  for (const eng::Variant& v : r.quests->alavancas) {
    // A lever without a door entry falls back to floor -99.
    eng::Vec3i porta = v.to_dict().get("porta").to_vec3i({0, 0, -99});
    // The map's hook must give the quest engine's own answer. At the start of a game that answer
    // is "locked" for every lever's door.
    EXPECT_EQ(r.mapa->porta_travada(porta), r.quests->porta_travada_por_alavanca(porta));
    EXPECT_TRUE(r.mapa->porta_travada(porta));
  }
}

}  // namespace
}  // namespace raiz_teste
