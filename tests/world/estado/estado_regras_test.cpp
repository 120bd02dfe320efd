/*
 * Pins the numeric rules of EstadoJogador: levels, skills, mana, combat rolls, weight, ammunition,
 * timed conditions and offline credit. Tests set its public fields directly, call one rule, then
 * compare the result, the fields and often the signals sent. Item rules read the table given to
 * the constructor, which some tests extend or alter first. Rolls come from the object's own rng,
 * seeded where a whole range or frequency is measured.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "itens_teste.h"

using namespace teste;

namespace {

// Records every notification in order.
struct Registro {
  std::vector<std::string> eventos;
  // The listeners capture this, so a Registro must stay at one address and outlive the last signal
  // sent. Listeners run in order of connection, so a test's own listener connected later sees each
  // event after it is recorded.
  explicit Registro(EstadoJogador& e) {
    e.mudou.connect([this] { eventos.push_back("mudou"); });
    e.subiu_level.connect([this](int n) { eventos.push_back("level " + std::to_string(n)); });
    e.subiu_skill.connect([this](const std::string& s, int n) {
      eventos.push_back(s + " " + std::to_string(n));
    });
  }
};

}  // namespace

TEST(EstadoRegras, LevelCurveMatchesTheTable) {
  // The index is the level and the value is the total experience needed to reach it, not the step
  // from the level before. Levels 0 and 1 both need nothing.
  const int64_t esperado[] = {0, 0, 100, 200, 400, 800, 1500, 2600, 4200, 6400, 9300, 13000, 17600};
  for (int lv = 0; lv <= 12; ++lv) EXPECT_EQ(EstadoJogador::xp_para_level(lv), esperado[lv]) << lv;
}

TEST(EstadoRegras, GainingExperienceRaisesSeveralLevelsThenNotifiesOnce) {
  EstadoJogador e;
  Registro r(e);
  int hp_no_aviso = -1;
  // Stores hp only if it is already full when the level is announced, and -1 otherwise. The last
  // announcement is for level 4, where the maximum is 150 + 3 x 5 = 165.
  e.subiu_level.connect([&](int) { hp_no_aviso = e.hp == e.max_hp ? e.hp : -1; });
  e.hp = 10;
  // 500 passes the thresholds 100, 200 and 400 but not 800, hence three levels. Each is announced
  // on its own, and the general notification follows once.
  EXPECT_EQ(e.ganhar_xp(500), 3);
  EXPECT_EQ(e.level, 4);
  EXPECT_EQ(r.eventos, (std::vector<std::string>{"level 2", "level 3", "level 4", "mudou"}));
  EXPECT_EQ(hp_no_aviso, 165);  // refilled before each notification
  // A negative gain is ignored, so experience cannot be taken away through this call.
  EXPECT_EQ(e.ganhar_xp(-50), 0);
  EXPECT_EQ(e.xp, 500);
}

TEST(EstadoRegras, LevelGainsDependOnTheClass) {
  struct Caso {
    const char* voc;
    int hp, mana;
  } casos[] = {{"novato", 5, 5},  {"knight", 15, 5}, {"paladin", 10, 15},
               {"druid", 5, 30},  {"sorcerer", 5, 30}, {"outra", 15, 30}};
  for (const Caso& c : casos) {
    EstadoJogador e;
    e.vocacao = c.voc;
    e.hp = 3;
    e.mana = 0;
    // 100 is exactly the threshold of level 2, so reaching it is enough. The low hp and mana set
    // above show that a level refills both to the new maximum.
    EXPECT_EQ(e.ganhar_xp(100), 1) << c.voc;
    EXPECT_EQ(e.max_hp, 150 + c.hp) << c.voc;
    EXPECT_EQ(e.max_mana, 35 + c.mana) << c.voc;
    EXPECT_EQ(e.hp, e.max_hp) << c.voc;
    EXPECT_EQ(e.mana, e.max_mana) << c.voc;
  }
}

TEST(EstadoRegras, LevelProgressAndTheLevelCeiling) {
  EstadoJogador e;
  e.level = 2;
  e.xp = 150;
  // Level 2 runs from 100 to 200, so 150 is halfway.
  EXPECT_DOUBLE_EQ(e.progresso_level(), 0.5);
  e.xp = 50;
  // 50 lies below the floor of level 2; the result is held at 0 and does not turn negative.
  EXPECT_DOUBLE_EQ(e.progresso_level(), 0.0);
  // A gain that would wrap the counter stops at the ceiling instead of overflowing or looping.
  EstadoJogador g;
  g.ganhar_xp(std::numeric_limits<int64_t>::max());
  // Experience starts at 0, so the first gain fills the counter exactly and only this second one
  // would wrap.
  g.ganhar_xp(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(g.level, EstadoJogador::LEVEL_MAX);
  EXPECT_EQ(g.xp, std::numeric_limits<int64_t>::max());
  EXPECT_DOUBLE_EQ(g.progresso_level(), 1.0);
}

TEST(EstadoRegras, TriesPerSkillLevel) {
  struct Caso {
    int lvl;
    int64_t outra, shielding;
  } casos[] = {{10, 50, 100}, {11, 55, 110}, {12, 60, 121}, {15, 80, 161}, {20, 129, 259}};
  for (const Caso& c : casos) {
    // The cost is the base, 50 or 100 for shielding, times 1.1 for each level above 10, with the
    // fraction dropped: at 15, 80.5 becomes 80 and 161.05 becomes 161.
    EXPECT_EQ(EstadoJogador::tries_para(c.lvl, "sword"), c.outra) << c.lvl;
    EXPECT_EQ(EstadoJogador::tries_para(c.lvl, "shielding"), c.shielding) << c.lvl;
  }
  // The same curve runs below 10: 50 / 1.21 = 41.3, cut to 41.
  EXPECT_EQ(EstadoJogador::tries_para(8, "club"), 41);
  // Very low levels never cost nothing, so training cannot spin forever.
  EXPECT_GE(EstadoJogador::tries_para(-500, "club"), 1);
}

TEST(EstadoRegras, TrainingRaisesSkillsAndKeepsTheLeftover) {
  EstadoJogador e;
  Registro r(e);
  // Each level takes its own cost out of the 5000, starting with 50, 55 and 60. After 25 levels 96
  // tries are left, too few for the next, and they are kept. That makes 25 skill events and one
  // general notification.
  e.treinar("club", 5000);
  EXPECT_EQ(e.skill("club"), 35);
  EXPECT_EQ(e.skills["club"].tries, 96);
  ASSERT_EQ(r.eventos.size(), 26u);
  EXPECT_EQ(r.eventos.front(), "club 11");
  EXPECT_EQ(r.eventos[24], "club 35");
  EXPECT_EQ(r.eventos.back(), "mudou");

  r.eventos.clear();
  // One try short of the 50 needed at level 10. The call below without a count adds a single try,
  // which raises the level and leaves nothing over.
  e.treinar("sword", 49);
  EXPECT_EQ(e.skill("sword"), 10);
  e.treinar("sword");
  EXPECT_EQ(e.skill("sword"), 11);
  EXPECT_EQ(e.skills["sword"].tries, 0);

  r.eventos.clear();
  // Magic is not trained by tries, and an unknown skill is ignored; neither sends a notification.
  // Reading an unknown skill gives 10.
  e.treinar("magic", 1000);
  e.treinar("nada");
  EXPECT_TRUE(r.eventos.empty());
  EXPECT_EQ(e.skill("nada"), 10);
}

TEST(EstadoRegras, ManaSpendingAdvancesTheMagicLevel) {
  struct Caso {
    const char* voc;
    int64_t custo[4];
  } casos[] = {{"druid", {200, 220, 242, 266}}, {"sorcerer", {200, 220, 242, 266}},
               {"knight", {200, 280, 391, 548}}, {"novato", {200, 280, 391, 548}}};
  for (const Caso& c : casos) {
    EstadoJogador e;
    e.vocacao = c.voc;
    for (int ml = 0; ml < 4; ++ml) EXPECT_EQ(e.mana_para_ml(ml), c.custo[ml]) << c.voc << ml;
  }

  EstadoJogador e;
  e.vocacao = "druid";
  Registro r(e);
  // One point more than the 35 available: the spell is refused whole, with no mana taken and no
  // progress.
  EXPECT_FALSE(e.gastar_mana(36));
  EXPECT_EQ(e.mana, 35);
  EXPECT_TRUE(r.eventos.empty());
  e.mana = e.max_mana = 1000;
  // 450 pays 200 for magic level 1 and 220 for level 2; the remaining 30 counts towards level 3.
  EXPECT_TRUE(e.gastar_mana(450));
  EXPECT_EQ(e.mana, 550);
  EXPECT_EQ(e.magic_level, 2);
  EXPECT_EQ(e.ml_gasto, 30);
  EXPECT_EQ(r.eventos, (std::vector<std::string>{"magic 1", "magic 2", "mudou"}));
}

TEST(EstadoRegras, WeaponSkillAttackDefenceAndArmour) {
  EstadoJogador::TabelaItens t = itens();
  // These three entries have only a name, so the skill has to come from the words in it. The third
  // contains both "Club" and "Axe" and counts as a club, so the order of the word checks matters.
  t[1] = eng::Dict{{"name", "War Hammer"}};
  t[2] = eng::Dict{{"name", "Battle Hatchet"}};
  t[3] = eng::Dict{{"name", "Club Axe"}};
  EstadoJogador e(t);
  struct Caso {
    int arma;
    const char* skill;
  } casos[] = {{0, "fist"},    {ARCO, "distance"}, {MACA, "club"}, {1, "club"},
               {MACHADO, "axe"}, {2, "axe"},        {3, "club"},    {SABRE, "sword"}};
  for (const Caso& c : casos) {
    e.equip["right_hand"] = c.arma;
    EXPECT_EQ(e.skill_da_arma(), c.skill) << c.arma;
  }
  e.equip["right_hand"] = 0;
  EXPECT_EQ(e.ataque(), 4);
  EXPECT_EQ(e.defesa(), 0);
  e.equip["right_hand"] = MACA;
  e.equip["left_hand"] = ESCUDO;
  EXPECT_EQ(e.ataque(), 16);
  // 27 is 16 from the shield, the figure left when the axe is held below, and 11 from the mace.
  EXPECT_EQ(e.defesa(), 27);
  e.equip["right_hand"] = MACHADO;  // a negative right hand adds nothing
  EXPECT_EQ(e.defesa(), 16);
  e.equip["head"] = ELMO;
  e.equip["armor"] = ARMADURA;
  e.equip["ring"] = ANEL;
  // Armour adds up over the worn pieces; the ring counts too.
  EXPECT_EQ(e.armadura(), 9);
}

TEST(EstadoRegras, DamageRollStaysInsideItsRange) {
  EstadoJogador e(itens());
  // A fixed seed makes the sequence repeatable, so the set of results cannot vary between runs.
  e.rng.seed(7);
  std::set<int> vistos;
  for (int i = 0; i < 2000; ++i) vistos.insert(e.rolar_dano());
  // Bare hands at level 1: maximum (4 x 14 / 28 + 0.2 + 2) = 4.2, minimum 0.35 of it.
  EXPECT_EQ(vistos, (std::set<int>{1, 2, 3, 4}));
  // However small the factor, a roll is never below 1.
  for (int i = 0; i < 100; ++i) EXPECT_GE(e.rolar_dano(0.01), 1);

  e.equip["right_hand"] = MACA;
  e.skills["club"].lvl = 24;
  e.level = 10;
  int menor = 1000, maior = 0;
  for (int i = 0; i < 2000; ++i) {
    int d = e.rolar_dano(1.3);
    menor = std::min(menor, d);
    maior = std::max(maior, d);
  }
  // (16 x 28 / 28 + 2 + 2) x 1.3 = 26.
  EXPECT_EQ(maior, 26);
  // The minimum is 0.35 of the maximum: 0.35 x 26 = 9.1, so the smallest roll seen should be 9 or
  // 10.
  EXPECT_GE(menor, 9);
  EXPECT_LE(menor, 10);
}

TEST(EstadoRegras, AbsorbingBlows) {
  EstadoJogador e(itens());
  e.rng.seed(11);
  // With no armour and no shield nothing is random: the full 10 gets through each time.
  for (int i = 0; i < 500; ++i) {
    auto a = e.absorver(10);
    ASSERT_EQ(a.dano, 10);
    ASSERT_EQ(a.tipo, "hit");
  }
  // A blow of zero is reported as a block, not as a hit of 0.
  auto zero = e.absorver(0);
  EXPECT_EQ(zero.dano, 0);
  EXPECT_EQ(zero.tipo, "block");
  EXPECT_EQ(e.absorver(10, 0.6).dano, 6);

  // Armour 6 takes off 3..6.
  e.equip["armor"] = ARMADURA;
  std::set<int> finais;
  // Taking 3 to 6 off 10 leaves 4 to 7; a thousand rolls are enough to see all four.
  for (int i = 0; i < 1000; ++i) finais.insert(e.absorver(10).dano);
  EXPECT_EQ(finais, (std::set<int>{4, 5, 6, 7}));

  // However large the shield, at most 55 % of blows are blocked.
  EstadoJogador::TabelaItens t = itens();
  t[ESCUDO].set("defense", 100000);
  EstadoJogador s(t);
  s.rng.seed(3);
  s.equip["left_hand"] = ESCUDO;
  int bloqueios = 0;
  for (int i = 0; i < 4000; ++i) bloqueios += s.absorver(20).tipo == "block";
  // 55 % of 4000 is 2200; the bounds leave 150 on either side for chance.
  EXPECT_GT(bloqueios, 2050);
  EXPECT_LT(bloqueios, 2350);
}

TEST(EstadoRegras, HitPointsStayInsideTheirBounds) {
  EstadoJogador e;
  Registro r(e);
  // The result says whether the blow emptied the hit points: 150 - 100 leaves 50, so false. The
  // next blow stops at 0 and gives true. Each of the three calls notifies once.
  EXPECT_FALSE(e.receber_dano(100));
  EXPECT_EQ(e.hp, 50);
  EXPECT_TRUE(e.receber_dano(1000));
  EXPECT_EQ(e.hp, 0);
  e.curar(1000);
  EXPECT_EQ(e.hp, e.max_hp);
  EXPECT_EQ(r.eventos.size(), 3u);
}

TEST(EstadoRegras, CapacityAndWeight) {
  struct Caso {
    const char* voc;
    int cap;
  } casos[] = {{"novato", 590}, {"knight", 650}, {"paladin", 630}, {"druid", 590}};
  // Level 1 carries 550. The four levels gained by level 5 add 10 each for novato and druid, 25
  // for knight and 20 for paladin: 550 + 4 x 25 = 650.
  for (const Caso& c : casos) {
    EstadoJogador e;
    e.vocacao = c.voc;
    e.level = 5;
    EXPECT_EQ(e.capacidade(), c.cap) << c.voc;
  }

  EstadoJogador::TabelaItens t = itens();
  // Entries with only a slot get their weight from the slot, for instance 45 for legs. An id
  // missing from the table weighs 15 and is named after its number.
  t[10] = eng::Dict{{"equip_slot", "left_hand"}};
  t[11] = eng::Dict{{"equip_slot", "legs"}};
  t[12] = eng::Dict{{"equip_slot", "feet"}};
  t[13] = eng::Dict{{"equip_slot", "amulet"}};
  EstadoJogador e(t);
  struct Peso {
    int id;
    double oz;
  } pesos[] = {{PENA, 0},   {OURO, 1},  {MOCHILA, 18}, {ARMADURA, 80}, {10, 55}, {11, 45},
               {MACA, 35},  {ELMO, 30}, {12, 10},      {13, 15},       {ANEL, 15}, {424242, 15}};
  for (const Peso& p : pesos) EXPECT_DOUBLE_EQ(e.peso_de(p.id), p.oz) << p.id;
  EXPECT_EQ(e.nome_item(424242), "Item 424242");
  EXPECT_EQ(e.nome_item(MACA), "Mace");

  e.equip["armor"] = ARMADURA;
  e.equip["ammo"] = FLECHA;
  e.municao_n = 30;
  e.adicionar(POCAO, 10);
  // Worn ammunition weighs by its count: 80 for the armour, 30 arrows at 1 and 10 potions at 2
  // make 130.
  EXPECT_DOUBLE_EQ(e.peso_total(), 80 + 30 + 20);
  // (550 - 130) / 35 = 12
  EXPECT_EQ(e.cabe_peso(MACA, 50), 12);
  // The answer is capped by the amount asked for, even though 12 would fit.
  EXPECT_EQ(e.cabe_peso(MACA, 3), 3);
  // A weightless item fits in whatever number is asked, with no division by its weight. This holds
  // even when overloaded, as the last check shows.
  EXPECT_EQ(e.cabe_peso(PENA, 7), 7);
  EXPECT_FALSE(e.sobrecarregado());
  // 80 + 450 + 20 is 550, the whole capacity; one arrow more tips it over.
  e.municao_n = 450;  // exactly at capacity is not overloaded
  EXPECT_FALSE(e.sobrecarregado());
  e.municao_n = 451;
  EXPECT_TRUE(e.sobrecarregado());
  EXPECT_EQ(e.cabe_peso(MACA, 5), 0);
  EXPECT_EQ(e.cabe_peso(PENA, 5), 5);
}

TEST(EstadoRegras, AmmunitionIsSpentByFamily) {
  EstadoJogador e(itens());
  EXPECT_EQ(e.municao_exigida(), "");
  EXPECT_TRUE(e.gastar_municao());  // bare hands need nothing
  e.equip["right_hand"] = MACA;
  EXPECT_TRUE(e.gastar_municao());

  e.equip["right_hand"] = ARCO;
  EXPECT_EQ(e.municao_exigida(), "flecha");
  EXPECT_FALSE(e.gastar_municao());
  // Stones are ammunition of another family, so the bow refuses them and the stack stays at 5.
  e.equip["ammo"] = PEDRA;
  e.municao_n = 5;
  EXPECT_FALSE(e.gastar_municao());
  EXPECT_EQ(e.municao_n, 5);

  e.equip["ammo"] = FLECHA;
  e.municao_n = 2;
  int avisos = 0;
  e.mudou.connect([&] { ++avisos; });
  EXPECT_TRUE(e.gastar_municao());
  EXPECT_EQ(e.equip["ammo"], FLECHA);
  // Spending the last arrow also empties the slot, so no worn item with a count of 0 is left
  // behind.
  EXPECT_TRUE(e.gastar_municao());
  EXPECT_EQ(e.equip["ammo"], 0);
  EXPECT_EQ(e.municao_n, 0);
  EXPECT_FALSE(e.gastar_municao());
  // One notification for each arrow spent; the refused shot sends none.
  EXPECT_EQ(avisos, 2);
}

TEST(EstadoRegras, ConditionTicksHonourIntervalsAndEnd) {
  EstadoJogador e;
  // 7 ticks of 10 s in 70.5 s: the eighth would fall after the end.
  e.aplicar_status("burn", 70.5, 3, 10.0);
  int ticks = 0;
  auto pagar = [&](double dt) {
    for (auto& [nome, dano] : e.tick_status(dt)) {
      EXPECT_EQ(nome, "burn");
      EXPECT_EQ(dano, 3);
      ++ticks;
    }
  };
  // The extra 0.05 s keeps the steps clear of the exact tick times. Ticks fall at 10.05, 20.05 and
  // so on to 70.05; the next step, at 80.05, is past the end.
  pagar(10.05);
  for (int i = 0; i < 8; ++i) pagar(10.0);
  EXPECT_EQ(ticks, 7);
  EXPECT_FALSE(e.tem_status("burn"));

  // However long the step, one tick per call.
  e.aplicar_status("poison", 100.0, 4, 2.0);
  auto pagos = e.tick_status(30.0);
  ASSERT_EQ(pagos.size(), 1u);
  EXPECT_EQ(pagos[0].second, 4);

  // A condition without damage never ticks, but expires and says so.
  e.status.clear();
  e.aplicar_status("slow", 3.0);
  int avisos = 0;
  e.mudou.connect([&] { ++avisos; });
  EXPECT_TRUE(e.tick_status(2.0).empty());
  EXPECT_TRUE(e.tem_status("slow"));
  // The two steps add up to exactly 3 s, and the condition ends at that moment, not on a later
  // call.
  e.tick_status(1.0);
  EXPECT_FALSE(e.tem_status("slow"));
  EXPECT_EQ(avisos, 1);
}

TEST(EstadoRegras, PoisonBudgetPaysExactlyItsTotal) {
  EstadoJogador e;
  // The last argument is the total damage to pay out. The duration is far longer than needed, so
  // it is the spent total that ends the poison.
  e.aplicar_status("poison", 9999, 5, 2.0, 100);
  std::vector<int> danos;
  // The limit of 200 calls keeps the test from hanging if the poison should fail to end.
  for (int i = 0; i < 200 && e.tem_status("poison"); ++i)
    for (auto& [nome, dano] : e.tick_status(2.0)) danos.push_back(dano);
  int soma = 0;
  for (int d : danos) soma += d;
  EXPECT_EQ(soma, 100);
  EXPECT_FALSE(e.tem_status("poison"));
  // 5 while ceil(total / 10) reaches 5 (from 100 down to 45), then less.
  ASSERT_GT(danos.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(danos[i], 5) << i;
  // After twelve ticks of 5, 40 is left, and ceil(40 / 10) = 4.
  EXPECT_EQ(danos[12], 4);
  EXPECT_EQ(danos.back(), 1);
}

TEST(EstadoRegras, ConditionsTickInTheOrderFirstStoredAndReplaceInPlace) {
  EstadoJogador e;
  e.aplicar_status("poison", 10, 2, 1.0);
  e.aplicar_status("burn", 10, 3, 1.0);
  e.aplicar_status("poison", 10, 7, 1.0);  // fresh timers, same place
  auto pagos = e.tick_status(1.0);
  EXPECT_EQ(pagos, (std::vector<std::pair<std::string, int>>{{"poison", 7}, {"burn", 3}}));
  // A listener that clears every condition while one expires does no harm.
  e.aplicar_status("stun", 0.5);
  // Expiry notifies from within tick_status, so this listener empties the very collection that the
  // call is working through.
  e.mudou.connect([&] { e.status.clear(); });
  e.tick_status(1.0);
  EXPECT_TRUE(e.status.empty());
}

TEST(EstadoRegras, OfflineCredit) {
  struct Caso {
    bool ativo;
    int64_t saida, agora, min;
  } casos[] = {{true, 1000, 1600, 10},    {true, 1000, 100999, 480}, {true, 1000, 1059, 0},
               {false, 1000, 1600, 0},    {true, 1000, 900, 0},      {true, 0, 1600, 0}};
  for (const Caso& c : casos) {
    EstadoJogador e;
    e.level = 6;
    e.idle_ativo = c.ativo;
    e.saida_unix = c.saida;
    // Only whole minutes count: 600 s give 10 and 59 s give 0. 99999 s would be 1666 and stop at
    // 480. Being inactive, a clock behind the exit time or an exit time of 0 gives nothing. Each
    // minute pays 1 gold and, at level 6, 16 experience.
    auto o = e.progresso_offline(c.agora);
    EXPECT_EQ(o.min, c.min) << c.agora;
    EXPECT_EQ(o.xp, c.min * 16) << c.agora;
    EXPECT_EQ(o.ouro, c.min) << c.agora;
  }
}

TEST(EstadoRegras, NotificationsAreSafeToReenter) {
  EstadoJogador e;
  int externos = 0, internos = 0, tardios = 0;
  // Declared before connecting because the listener captures it by reference, and it holds the
  // real id by the time the signal is first sent.
  eng::Signal<>::Id proprio = 0;
  proprio = e.mudou.connect([&] {
    ++externos;
    // Disconnecting comes before curar, whose nested signal would otherwise call this listener
    // again.
    e.mudou.disconnect(proprio);
    e.mudou.connect([&] { ++tardios; });
    e.curar(1);  // emits again from inside the listener
  });
  e.mudou.connect([&] { ++internos; });
  e.receber_dano(10);
  EXPECT_EQ(externos, 1);
  EXPECT_EQ(internos, 2);  // the nested emission and the outer one
  EXPECT_EQ(tardios, 1);   // added during the outer emission: only the nested one saw it
  // 150 - 10 + 1: the healing done inside the listener applies to the already reduced value.
  EXPECT_EQ(e.hp, 141);
}
