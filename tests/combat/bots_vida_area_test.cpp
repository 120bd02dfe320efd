// Area attacks of monsters through the wind-up and the blow, and boss phases.
#include <algorithm>

#include "src/combat/ataque_area.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

constexpr int CHEFE = 400;
constexpr int AREA = 401;

// Fixture for area attacks and boss phases. The hero's side is replaced by recorders: area blows
// land in area_recebida and boss lines in falas, so a test reads what was sent without a real hero
// taking damage.
class Area : public CombateTeste {
 protected:
  void SetUp() override {
    CombateTeste::SetUp();
    com_heroi({O.x + 1, O.y, 7});
    bots->actors_root = arvore.root();
    bots->heroi_area = [this](int dano, Criatura& m, const std::string& status) {
      area_recebida.push_back({dano, m.name, status});
    };
    bots->fala_chefe.connect([this](const std::string& t) { falas.push_back(t); });
    // With size 1 the circle covers the tiles next to the creature, and the cooldown of 4 is what
    // area_cd is compared with after a blow.
    AcessoTeste::creature_defs(mapa)[AREA] = eng::Dict{
        {"name", "Golem"}, {"shape", "humanoid"}, {"level", 2}, {"max_health", 200}, {"experience", 0},
        {"area_attack", eng::Dict{{"shape", "circle"}, {"size", 1}, {"status", "slow"}, {"cooldown", 4}}}};
  }
  // Replaces the definition of the boss type with one that has the given phases; each test calls
  // it before creating the creature. Max HP is 100, so a phase at 0.6 is met at 60 HP.
  void chefe(const eng::Array& fases) {
    AcessoTeste::creature_defs(mapa)[CHEFE] = eng::Dict{{"name", "Rei"}, {"level", 3}, {"max_health", 100},
                                           {"boss", eng::Dict{{"phases", fases}}}};
  }
  struct Recebida {
    int dano;
    std::string nome, status;
  };
  std::vector<Recebida> area_recebida;
  std::vector<std::string> falas;
};

// Builds one phase from its HP fraction, then copies the extra entries over it. Without extras the
// phase has neither bonus, text nor area attack.
eng::Dict fase(double at, const eng::Dict& resto = {}) {
  eng::Dict f{{"at", at}};
  for (const auto& [k, v] : resto) f.set(k, v);
  return f;
}

TEST_F(Area, BossPhasesPassByTheHpAfterANonLethalBlow) {
  const eng::Dict cone{{"shape", "cone"}, {"size", 2}};
  const eng::Dict linha{{"shape", "line"}, {"size", 4}};
  struct Caso {
    const char* nome;
    eng::Array fases;
    int hp, dano;
    int fase_boss, bonus;
    std::vector<std::string> falas;
    std::string forma;  // of the phase's area attack, "" none
  };
  // The threshold is inclusive and one blow can pass several phases: 70 less 45 leaves 25, under
  // both 60 and 30, while 70 less 10 leaves exactly 60 and passes the first. The bonus is replaced
  // by each phase, falling to 0 when the new one has none, but an area attack stays until another
  // replaces it. A phase without text still sends an empty line through the signal.
  const Caso casos[] = {
      {"70 to 25 passes both", eng::Array{fase(0.6, {{"attack_bonus", 3}, {"text", "Treme!"}}),
                                          fase(0.3, {{"attack_bonus", 5}, {"text", "Fim!"}, {"area_attack", cone}})},
       70, 45, 2, 5, {"Treme!", "Fim!"}, "cone"},
      {"70 to 60 at the boundary", eng::Array{fase(0.6, {{"attack_bonus", 3}}), fase(0.3)}, 70, 10, 1, 3, {""}, ""},
      {"70 to 61 stays", eng::Array{fase(0.6, {{"attack_bonus", 3}})}, 70, 9, 0, 0, {}, ""},
      {"no bonus resets it", eng::Array{fase(0.6, {{"attack_bonus", 3}}), fase(0.3)}, 70, 45, 2, 0, {"", ""}, ""},
      {"no area keeps the old", eng::Array{fase(0.6, {{"area_attack", linha}}), fase(0.3)}, 70, 45, 2, 0, {"", ""},
       "line"},
      {"a kill passes none", eng::Array{fase(0.6, {{"text", "x"}})}, 70, 70, 0, 0, {}, ""},
      {"no phases", eng::Array{}, 70, 45, 0, 0, {}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    chefe(c.fases);
    // Each case adds a creature of its own after redefining the type, so no phase or bonus carries
    // over from the case before.
    const int i = criatura(CHEFE, {O.x + 3, O.y, 7});
    mob(i).hp = c.hp;
    // A running cooldown is planted so that the last check can tell a reset to 0 from one that was
    // left alone.
    mob(i).area_cd = 5.0;
    falas.clear();
    bots->stats_area["fases_chefe"] = 0;
    bots->damage_mob(i, c.dano, heroi_fig, {}, "", "hit");
    EXPECT_EQ(mob(i).fase_boss, c.fase_boss);
    EXPECT_EQ(mob(i).atk_bonus, c.bonus);
    EXPECT_EQ(falas, c.falas);
    EXPECT_EQ(bots->stats_area["fases_chefe"], c.fase_boss);
    EXPECT_EQ(mob(i).area_fase ? mob(i).area_fase->get_string("shape") : "", c.forma);
    EXPECT_EQ(AcessoTeste::area_do_mob(*bots, mob(i)).get_string("shape"), c.forma);
    // The signal carries the empty lines too, but the figure speaks only those with text, hence
    // the count of non-empty ones.
    EXPECT_EQ(fig(i).falas.size(), size_t(std::count_if(c.falas.begin(), c.falas.end(),
                                                        [](const std::string& f) { return !f.empty(); })));
    EXPECT_EQ(mob(i).area_cd, c.forma.empty() ? 5.0 : 0.0);  // a new area attack is usable at once
    // The creature stays in the list for the remaining cases, so it is marked dead to take no
    // further part.
    mob(i).dead = true;
  }
}

TEST_F(Area, TheRespawnForgetsThePhases) {
  chefe(eng::Array{fase(0.6, {{"attack_bonus", 3}, {"area_attack", eng::Dict{{"shape", "line"}}}})});
  const int i = criatura(CHEFE, {O.x + 3, O.y, 7});
  // 100 less 50 is half, under the 0.6 of the single phase. The second blow of 50 then kills, and
  // the respawn is called directly instead of waiting for its timer.
  bots->damage_mob(i, 50, heroi_fig, {}, "", "hit");
  ASSERT_EQ(mob(i).fase_boss, 1);
  bots->damage_mob(i, 50, heroi_fig, {}, "", "hit");
  AcessoTeste::respawn(*bots, i);
  EXPECT_EQ(mob(i).fase_boss, 0);
  EXPECT_EQ(mob(i).atk_bonus, 0);
  EXPECT_TRUE(AcessoTeste::area_do_mob(*bots, mob(i)).empty());
}

// The factor of 1.5 applies to the roll and is rounded: a roll of 1 gives 1.5, so 2, and a roll of
// 14 gives 21. The bonus comes after it, so with 4 the range is 6 to 25; added before the factor
// it would start higher and reach 27.
TEST_F(Area, ALevelTwoBlowAtOneAndAHalfRollsTwoToTwentyOneThenTheBonus) {
  const int i = criatura(AREA, {O.x, O.y, 7});
  // The target is set by hand because the wind-up and the blow are called directly, without the AI
  // that would choose one.
  mob(i).alvo = {AlvoIa::Tipo::heroi, -1};
  for (int bonus : {0, 4}) {
    mob(i).atk_bonus = bonus;
    area_recebida.clear();
    // Enough rolls for both ends of the range to turn up, since the checks below ask for the exact
    // minimum and maximum.
    for (int n = 0; n < 3000; ++n) {
      AcessoTeste::preparar_area(*bots, i, 1.0);
      AcessoTeste::golpe_area(*bots, i, 1.0);
    }
    ASSERT_EQ(area_recebida.size(), 3000u);
    auto [mn, mx] = std::minmax_element(area_recebida.begin(), area_recebida.end(),
                                        [](const Recebida& a, const Recebida& b) { return a.dano < b.dano; });
    EXPECT_EQ(mn->dano, 2 + bonus);
    EXPECT_EQ(mx->dano, 21 + bonus);
    EXPECT_EQ(mn->status, "slow");
    EXPECT_EQ(mn->nome, "Golem");
  }
}

TEST_F(Area, TheHeroIsStruckOnlyOnAnAreaTileOfTheCreaturesFloorWhileAlive) {
  struct Caso {
    const char* nome;
    eng::Vec3i heroi;
    bool vivo;
    bool atingido;
  };
  // The circle reaches one tile, diagonals included. The dead case comes last because heroi_vivo
  // is not set back, and a later case would wind up with a dead hero.
  const Caso casos[] = {{"beside", {O.x + 1, O.y + 1, 7}, true, true},
                        {"two away", {O.x + 2, O.y, 7}, true, false},
                        {"same x and y below", {O.x + 1, O.y, 8}, true, false},
                        {"dead", {O.x + 1, O.y, 7}, false, false}};
  const int i = criatura(AREA, {O.x, O.y, 7});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each wind-up starts with the hero next to the creature, whatever tile the previous case left
    // him on.
    mover_heroi({O.x + 1, O.y, 7});
    mob(i).alvo = {AlvoIa::Tipo::heroi, -1};
    AcessoTeste::preparar_area(*bots, i, 1.0);
    mover_heroi(c.heroi);  // the tiles were fixed at the wind-up
    heroi_vivo = c.vivo;
    area_recebida.clear();
    bots->stats_area["acertos_heroi"] = 0;
    AcessoTeste::golpe_area(*bots, i, 1.0);
    EXPECT_EQ(area_recebida.size(), size_t(c.atingido));
    EXPECT_EQ(bots->stats_area["acertos_heroi"], int(c.atingido));
  }
}

TEST_F(Area, TheMonsterWindsUpShowsTheWarningAndStrikesEveryoneStillOnTheTiles) {
  // The defence takes one point off, which turns the raw 2 to 21 into the 1 to 20 checked after
  // the blow.
  bots->heroi_defender = [](int bruto) { return BotsVida::Defesa{bruto - 1, "hit"}; };
  const int i = criatura(AREA, {O.x, O.y, 7});
  BotJogador fica, sai;
  fica.grid = {O.x - 1, O.y - 1, 7};
  sai.grid = {O.x, O.y - 1, 7};
  for (BotJogador* b : {&fica, &sai}) {
    // One HP means that any area blow fells a player who is still on the tiles. The home ten tiles
    // away makes the return show in the grid, and the huge step_cd keeps both from walking off by
    // themselves.
    b->hp = b->max_hp = 1;
    b->home = {O.x - 10, O.y};
    b->step_cd = 1e9;
    // push_back stores copies, so from here on the players are reached through bot_players, with
    // fica at index 0 and sai at index 1.
    bots->bot_players.push_back(*b);
  }
  // Bounds the wait to 60 frames, two seconds, so that an AI that never winds up fails the
  // assertion below instead of hanging.
  int passos = 0;
  while (mob(i).estado != "area_preparo" && passos++ < 60) quadro(1.0 / 30.0);
  ASSERT_EQ(mob(i).estado, "area_preparo");
  EXPECT_EQ(bots->stats_area["avisos"], 1);
  // A second handle to the warning, which still tells whether the node lives after the record has
  // let go of its own.
  eng::Ref<AtaqueArea> aviso = mob(i).area_aviso;
  ASSERT_TRUE(aviso.valid());
  EXPECT_EQ(aviso->parent(), arvore.root());
  // The 3 by 3 block around the creature less its own tile.
  EXPECT_EQ(aviso->quadrados, 8);
  EXPECT_DOUBLE_EQ(aviso->preparo, 0.9);
  EXPECT_EQ(fig(i).conta("telegraph 0.90"), 1);
  bots->bot_players[1].grid = {O.x, O.y - 3, 7};  // walks out during the wind-up

  // Just past the wind-up of 0.9 s, so the blow has fallen but the burst of the warning is still
  // playing.
  rodar(0.95);
  EXPECT_EQ(bots->stats_area["golpes"], 1);
  EXPECT_EQ(mob(i).estado, "recuperacao");
  EXPECT_NEAR(mob(i).area_cd, 4.0, 0.1);  // a frame or two has passed since
  ASSERT_EQ(area_recebida.size(), 1u);
  EXPECT_EQ(area_recebida[0].status, "slow");
  EXPECT_GE(area_recebida[0].dano, 1);  // after the defence's point
  EXPECT_LE(area_recebida[0].dano, 20);
  EXPECT_FALSE(mob(i).area_aviso.valid());
  EXPECT_TRUE(aviso.valid());  // bursting
  EXPECT_GE(aviso->estouro_t, 0.0);
  EXPECT_EQ(bots->bot_players[0].hp, 1);                                   // struck to 0 and back with full HP
  EXPECT_EQ(bots->bot_players[0].grid, (eng::Vec3i{O.x - 10, O.y, 7}));  // at its anchor
  EXPECT_EQ(bots->bot_players[1].grid, (eng::Vec3i{O.x, O.y - 3, 7}));   // spared
  // Time for the burst to end, after which the warning node frees itself.
  rodar(0.35);
  EXPECT_FALSE(aviso.valid());
}

TEST_F(Area, FuryOrDeathTakesThePendingWarningAway) {
  const int i = criatura(AREA, {O.x, O.y, 7});
  // The same record serves both rounds, so its life, HP, fury and target are put back before each
  // wind-up.
  for (bool morre : {false, true}) {
    SCOPED_TRACE(morre ? "death" : "fury");
    mob(i).dead = false;
    mob(i).hp = mob(i).max_hp = 200;
    mob(i).furia = false;
    mob(i).alvo = {AlvoIa::Tipo::heroi, -1};
    AcessoTeste::preparar_area(*bots, i, 1.0);
    eng::Ref<AtaqueArea> aviso = mob(i).area_aviso;
    ASSERT_TRUE(aviso.valid());
    // 150 of 200 leaves 50, a quarter of the HP and under the fury threshold, while 200 kills
    // outright.
    bots->damage_mob(i, morre ? 200 : 150, heroi_fig, {}, "", "hit");
    // Fury is noticed by the creature's own update, so it needs a frame; death is settled inside
    // damage_mob.
    if (!morre) quadro(1.0 / 30.0);
    // A frame of zero length carries out queued deletions without moving any timer on.
    arvore.process_frame(0.0);
    EXPECT_FALSE(aviso.valid());
    EXPECT_FALSE(mob(i).area_aviso.valid());
  }
}

}  // namespace
}  // namespace combate_teste
