// The simulated players: creation, hunting and levels, unstacking, death and return, chat and
// the critical notice.
#include <set>

#include "tests/combat/acesso_teste.h"
#include "tests/combat/jogadores_fixture.h"

namespace combate_teste {
namespace {

// Gives the tests below a suite name of their own; the set-up and helpers come from
// JogadoresTeste.
class Jogadores : public JogadoresTeste {};

TEST_F(Jogadores, CreationFollowsTheNickTable) {
  struct Linha {
    const char* nick;
    const char* voc;
    int level, max_hp, ancora, camisa;
  };
  // The columns repeat with different periods: class every 5 rows, level every 7, anchor every 8
  // and shirt every 6. Max HP is 120 plus 20 per level, so level 4 has 200. Changing the order of
  // the nicks therefore changes every column.
  const Linha tabela[] = {
      {"Lobo Cinzento", "novato", 1, 140, 0, 0},     {"Dona Brasa", "knight", 2, 160, 1, 1},
      {"Ze do Brejo", "paladin", 3, 180, 2, 2},      {"Flecha Torta", "druid", 4, 200, 3, 3},
      {"Mago de Cinzas", "sorcerer", 5, 220, 4, 4},  {"Kaio Arqueiro", "novato", 6, 240, 5, 5},
      {"Tia da Cura", "knight", 7, 260, 6, 0},       {"Escudo Velho", "paladin", 1, 140, 7, 1},
      {"Lara Vigilia", "druid", 2, 160, 0, 2},       {"Cacador BR", "sorcerer", 3, 180, 1, 3},
      {"Ossada Feliz", "novato", 4, 200, 2, 4},      {"Pira Mineira", "knight", 5, 220, 3, 5},
      {"Vidente Lua", "paladin", 6, 240, 4, 0},      {"Rastro Leste", "druid", 7, 260, 5, 1},
      {"Bigorna Rosa", "sorcerer", 1, 140, 6, 2},    {"Cata Rato", "novato", 2, 160, 7, 3},
      {"Rei do Porrete", "knight", 3, 180, 0, 4},    {"Fregues do Darlan", "paladin", 4, 200, 1, 5},
      {"Novato Valente", "druid", 5, 220, 2, 0},     {"Guarda Dourado", "sorcerer", 6, 240, 3, 1},
      {"Batedor Norte", "novato", 7, 260, 4, 2},     {"Mestre Lobos", "knight", 1, 140, 5, 3},
      {"Sino de Selvara", "paladin", 2, 160, 6, 4},  {"Noite Fria", "druid", 3, 180, 7, 5},
      {"Beto Tocha", "sorcerer", 4, 200, 0, 0},      {"Ruina Viva", "novato", 5, 220, 1, 1},
      {"Padeiro Bravo", "knight", 6, 240, 2, 2},     {"Faisca 74", "paladin", 7, 260, 3, 3}};
  const eng::Vec2i ancoras[] = {{32097, 32221}, {32097, 32209}, {32097, 32247}, {32150, 32236},
                                {32158, 32190}, {32040, 32180}, {32097, 32142}, {32097, 32160}};
  const eng::Color camisas[] = {{0.75f, 0.22f, 0.22f}, {0.22f, 0.5f, 0.82f}, {0.24f, 0.62f, 0.3f},
                                {0.78f, 0.6f, 0.2f},   {0.55f, 0.28f, 0.68f}, {0.2f, 0.65f, 0.68f}};
  AcessoTeste::spawn_bot_players(*bots);
  ASSERT_EQ(bots->bot_players.size(), 28u);
  ASSERT_EQ(figuras.size(), 28u);
  // Collects the starting tiles to show that no two players begin on the same walkable one.
  std::set<std::tuple<int, int, int>> tiles;
  for (int i = 0; i < 28; ++i) {
    const Linha& l = tabela[i];
    SCOPED_TRACE(l.nick);
    const BotJogador& b = jb(i);
    const DadosFigura& d = figuras[i]->dados;
    EXPECT_EQ(d.nome, l.nick);
    EXPECT_EQ(b.voc, l.voc);
    EXPECT_EQ(d.classe, l.voc);
    EXPECT_EQ(b.level, l.level);
    EXPECT_EQ(b.max_hp, l.max_hp);
    EXPECT_EQ(b.hp, l.max_hp);
    EXPECT_EQ(d.max_hp, l.max_hp);
    EXPECT_EQ(b.home, ancoras[l.ancora]);
    EXPECT_FLOAT_EQ(d.cor.g, camisas[l.camisa].g);
    EXPECT_FLOAT_EQ(d.cor.b, camisas[l.camisa].b);
    // The accent colour is the same for all players, unlike the shirt.
    EXPECT_FLOAT_EQ(d.acento.r, 0.28f);
    EXPECT_EQ(d.rig_papel, "bot");
    EXPECT_EQ(d.shape, "humanoid");
    EXPECT_TRUE(d.jogador);
    EXPECT_FALSE(d.npc);
    // -1 stands for no creature and no NPC, and the z of -99 just below for no trip.
    EXPECT_EQ(b.target_mob_idx, -1);
    EXPECT_EQ(b.npc, -1);
    EXPECT_EQ(b.viagem.z, -99);
    EXPECT_GE(b.step_cd, 0.1);
    EXPECT_LE(b.step_cd, 0.6);
    EXPECT_GE(b.chat_cd, 2.0);
    EXPECT_LE(b.chat_cd, 14.0);
    EXPECT_GE(b.viagem_cd, 10.0);
    EXPECT_LE(b.viagem_cd, 40.0);
    EXPECT_LE(b.npc_cd, 15.0);
    EXPECT_EQ(figuras[i]->pos, mundo(b.grid));
    // The first player is left out because he starts by another anchor than the one he lives
    // around, as checked at the end.
    if (i > 0) {
      EXPECT_LE(cheb(b.grid, {b.home.x, b.home.y, 7}), 5 + 3);
    }
    if (mapa.is_walkable(b.grid.x, b.grid.y, 7)) {
      EXPECT_TRUE(tiles.insert({b.grid.x, b.grid.y, b.grid.z}).second);
    }
  }
  EXPECT_EQ(jb(0).grid, (eng::Vec3i{32097, 32209, 7}));  // starts near the second anchor
  EXPECT_EQ(jb(0).home, (eng::Vec2i{32097, 32221}));      // and lives around the first
}

TEST_F(Jogadores, AKillGivesTheCreaturesExperienceAndLevelsKeepMaxHp) {
  struct Caso {
    int xp_rato, level, xp;
  };
  // Level 1 needs 60 points. Exactly 60 raises the level and leaves 0, 100 also leaves 0 because
  // the surplus is dropped, and 59 is one short and is kept.
  for (const Caso& c : {Caso{60, 2, 0}, Caso{100, 2, 0}, Caso{59, 1, 59}}) {
    SCOPED_TRACE(c.xp_rato);
    bots->bot_players.clear();
    bots->world_mobs.clear();
    std::vector<std::pair<int, std::string>> eventos;
    // The handler of the previous case refers to a local list that is gone by now, so it has to be
    // disconnected before any new event.
    bots->evento_diretor.disconnect_all();
    bots->evento_diretor.connect([&](int i, const std::string& m) { eventos.push_back({i, m}); });
    int rato = criatura(309, {O.x + 1, O.y + 1, 7});
    mob(rato).parado_teste = true;
    mob(rato).xp = c.xp_rato;
    // With one HP left, the first blow that lands is the kill.
    mob(rato).hp = 1;
    bot({O.x, O.y, 7});
    jb(0).step_cd = 0.0;
    jb(0).atk_cd = 0.0;
    rodar(0.1);
    EXPECT_TRUE(mob(rato).dead);
    EXPECT_EQ(jb(0).level, c.level);
    EXPECT_EQ(jb(0).xp, c.xp);
    // Max HP stays at the 140 of level 1 even after the rise, although a player created at level 2
    // has 160.
    EXPECT_EQ(jb(0).max_hp, 140);
    EXPECT_EQ(jb(0).target_mob_idx, -1);
    const bool subiu = c.level == 2;
    EXPECT_EQ(fb(0).conta("set_level 2"), int(subiu));
    EXPECT_EQ(fb(0).conta("fala UPEI LVL 2!! VESK POWER! 3.2"), int(subiu));
    using Eventos = std::vector<std::pair<int, std::string>>;
    const Eventos esperados = subiu ? Eventos{{0, "levelup"}} : Eventos{};
    EXPECT_EQ(eventos, esperados);
  }
}

TEST_F(Jogadores, HuntingReachByClassAndApproach) {
  struct Caso {
    const char* voc;
    eng::Vec2i offset;
    bool golpeia;
    bool anda;
  };
  // Knight and novato strike on a neighbouring tile, diagonals included, and walk up from two.
  // Sorcerer and paladin strike at 4 tiles, and at 5 the druid has to approach. A creature is seen
  // at 11 tiles but not at 12, where no target is taken.
  const Caso casos[] = {{"knight", {1, 1}, true, false},   {"novato", {0, 1}, true, false},
                        {"knight", {0, 2}, false, true},   {"sorcerer", {4, 0}, true, false},
                        {"paladin", {-4, 3}, true, false}, {"druid", {5, 0}, false, true},
                        {"sorcerer", {11, 0}, false, true}, {"sorcerer", {12, 0}, false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.voc) + " " + std::to_string(c.offset.x));
    bots->bot_players.clear();
    bots->world_mobs.clear();
    pintar({O.x + 1, O.y, 7}, {"#"});  // a wall between does not matter
    const eng::Vec3i eu{O.x - 1, O.y, 7};
    int rato = criatura(309, {eu.x + c.offset.x, eu.y + c.offset.y, 7});
    mob(rato).parado_teste = true;
    // Far more HP than one blow can take, so a strike shows as lost HP and never as a death that
    // would clear the target.
    mob(rato).hp = mob(rato).max_hp = 1000;
    bot(eu, c.voc);
    jb(0).step_cd = 0.0;
    jb(0).atk_cd = 0.0;
    jb(0).wdest = {eu.x, eu.y};  // wandering would also move it
    quadro(1.0 / 30.0);
    EXPECT_EQ(mob(rato).hp < 1000, c.golpeia);
    EXPECT_EQ(jb(0).grid != eu, c.anda);
    // Striking and approaching both mean that the rat was chosen; doing neither means that it was
    // not seen.
    EXPECT_EQ(jb(0).target_mob_idx, c.golpeia || c.anda ? rato : -1);
    pintar({O.x + 1, O.y, 7}, {"."});
  }
}

TEST_F(Jogadores, AHunterRefusedByAWallGoesRoundItThroughAGapOrAKeylessDoor) {
  struct Caso {
    const char* nome;
    char passagem;
    int portas;
  };
  // A wall across the whole field, its one passage four tiles aside of the straight line.
  const eng::Vec3i parede{O.x - 20, O.y, 7};
  for (const Caso& c : {Caso{"gap", '.', 0}, Caso{"door", 'D', 1}}) {
    SCOPED_TRACE(c.nome);
    bots->bot_players.clear();
    bots->world_mobs.clear();
    bots->portas_abertas_por_bots = 0;
    std::string linha(41, '#');
    // The wall starts 20 tiles to the left of O.x, so position 24 in the row is O.x + 4.
    linha[24] = c.passagem;
    pintar(parede, {linha});
    const int rato = criatura(309, {O.x, O.y - 2, 7});
    mob(rato).parado_teste = true;
    // The rat has to outlast the blows of all twelve seconds, since a kill would clear the target
    // checked below.
    mob(rato).hp = mob(rato).max_hp = 100000;
    bot({O.x, O.y + 2, 7});
    jb(0).step_cd = 0.0;
    rodar(12.0);
    EXPECT_EQ(jb(0).target_mob_idx, rato);
    // Lost HP proves that the player reached the rat, and the y below that of the wall shows that
    // he went through the passage.
    EXPECT_LT(mob(rato).hp, 100000);
    EXPECT_LT(jb(0).grid.y, O.y);
    EXPECT_EQ(bots->portas_abertas_por_bots, c.portas);
    // Opens the field again, or the wall of this case would still stand in the next.
    pintar(parede, {std::string(41, '.')});
  }
}

TEST_F(Jogadores, ATargetWithNoWayIsGivenUpAtTheSixthRefusedDecisionAndPassedOverForTwentySeconds) {
  // Shut in a ring of walls, and nearer than the one in the open.
  pintar({O.x + 2, O.y - 1, 7}, {"###", "#.#", "###"});
  // The trapped rat is two tiles from the player and the free one six, so the nearer one is tried
  // first.
  const int preso = criatura(309, {O.x + 3, O.y, 7});
  const int livre = criatura(309, {O.x - 5, O.y, 7});
  for (int i : {preso, livre}) {
    mob(i).parado_teste = true;
    mob(i).hp = mob(i).max_hp = 100000;
  }
  const eng::Vec3i eu{O.x + 1, O.y, 7};
  bot(eu);
  for (int k = 1; k <= BotsVida::CACA_RECUSAS_MAX; ++k) {
    // Clearing the wait forces one hunting decision per frame, so k counts refused decisions. The
    // target is kept through the fifth and dropped at the sixth.
    jb(0).step_cd = 0.0;
    quadro(1.0 / 30.0);
    EXPECT_EQ(jb(0).grid, eu);
    EXPECT_EQ(jb(0).target_mob_idx, k < BotsVida::CACA_RECUSAS_MAX ? preso : -1) << k;
  }
  rodar(8.0);
  EXPECT_EQ(jb(0).target_mob_idx, livre);
  EXPECT_LT(mob(livre).hp, 100000);
  EXPECT_EQ(mob(preso).hp, 100000);
  // With nothing else in reach it is taken up again once its twenty seconds are out.
  mob(livre).dead = true;
  mob(livre).respawn_t = 1e9;
  double de_novo = -1.0;
  // t counts from the moment the target was given up, and 8 seconds of that have already run
  // above.
  for (double t = 8.0; t < 24.0 && de_novo < 0.0; t += 1.0 / 30.0) {
    quadro(1.0 / 30.0);
    if (jb(0).target_mob_idx == preso) de_novo = t;
  }
  EXPECT_GE(de_novo, BotsVida::CACA_IGNORAR_S);
  // Three seconds of slack, because the rat is taken up again at a later hunting decision and not
  // at the instant the wait ends.
  EXPECT_LT(de_novo, BotsVida::CACA_IGNORAR_S + 3.0);
}

TEST_F(Jogadores, StackedPlayersSeparateWithinASecondAndLeaveTheHerosTile) {
  const eng::Vec3i t{O.x, O.y, 7};
  mover_heroi({O.x + 3, O.y, 7});
  for (int i = 0; i < 6; ++i) bot(t).step_cd = 0.0;
  bot({O.x + 3, O.y, 7}).step_cd = 0.0;
  // Each player's destination is his own tile, so that any move comes from the unstacking and not
  // from wandering.
  for (BotJogador& b : bots->bot_players) b.wdest = {b.grid.x, b.grid.y};
  // Pairs are counted, not players: six on one tile make 6 * 5 / 2 = 15, and the seventh, alone on
  // the hero's tile, adds none.
  EXPECT_EQ(bots->bots_empilhados(), 15);
  rodar(1.0);
  EXPECT_EQ(bots->bots_empilhados(), 0);
  for (const BotJogador& b : bots->bot_players) EXPECT_NE(b.grid, heroi_tile);
}

TEST_F(Jogadores, DeathBringsThePlayerBackNearItsAnchorWithFullHp) {
  struct Caso {
    const char* nome;
    eng::Vec3i morre;
    eng::Vec3i volta;
    bool visivel, fala;
  };
  const eng::Vec2i casa{O.x - 5, O.y + 2};
  // The player returns on the floor he fell on if there is ground at his anchor, otherwise on
  // floor 7. The last case returns to view yet says nothing, because he was out of sight when he
  // fell.
  const Caso casos[] = {
      {"surface", {O.x + 4, O.y, 7}, {casa.x, casa.y, 7}, true, true},
      {"floor 8 keeps the floor", {O.x + 4, O.y, 8}, {casa.x, casa.y, 8}, false, false},
      {"rock all round goes up to the anchor", {O.x + 4, O.y, 9}, {casa.x, casa.y, 7}, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bots->bot_players.clear();
    BotJogador& b = bot(c.morre, "druid", 4);
    b.home = casa;
    b.hp = 0;
    b.xp = 77;
    b.target_mob_idx = 3;
    b.npc = 0;
    b.viagem = {1, 2, 7};
    // The figure is shown or hidden as it would be with floor 7 active, and bot_caiu reads this
    // before it moves the player.
    fb(0).vis = c.morre.z == 7;
    bots->bot_caiu(b);
    EXPECT_EQ(b.grid, c.volta);
    EXPECT_TRUE(mapa.is_walkable(b.grid.x, b.grid.y, b.grid.z));
    EXPECT_EQ(fb(0).pos, mundo(c.volta));
    // Full HP for level 4, that is 120 + 4 * 20.
    EXPECT_EQ(b.hp, 200);
    EXPECT_EQ(fb(0).conta("set_hp 200"), 1);
    // The fall costs neither level nor experience; it drops the creature and the NPC he was busy
    // with.
    EXPECT_EQ(b.level, 4);
    EXPECT_EQ(b.xp, 77);
    EXPECT_EQ(b.target_mob_idx, -1);
    EXPECT_EQ(b.npc, -1);
    EXPECT_GE(b.npc_cd, 20.0);
    EXPECT_EQ(b.viagem, (eng::Vec3i{1, 2, 7}));  // a trip goes on
    EXPECT_EQ(fb(0).vis, c.visivel);
    EXPECT_EQ(fb(0).conta("fala x_x volto ja... 2.0"), int(c.fala));
  }
}

TEST_F(Jogadores, ChatDrawsFromTheRightPoolAndStaysSilentOffTheActiveFloor) {
  struct Caso {
    const char* nome;
    bool cacando, visivel;
  };
  for (const Caso& c : {Caso{"square", false, true}, Caso{"combat", true, true}, Caso{"other floor", false, false}}) {
    SCOPED_TRACE(c.nome);
    bots->bot_players.clear();
    bot({O.x, O.y, 7});
    // Having a target is what switches the chat from the square's lines to the combat lines; the
    // index itself is not followed to a creature here.
    jb(0).target_mob_idx = c.cacando ? 0 : -1;
    fb(0).vis = c.visivel;
    std::set<std::string> pool;
    for (auto f : c.cacando ? std::vector<std::string_view>(BotsVida::FALAS_COMBATE.begin(), BotsVida::FALAS_COMBATE.end())
                            : std::vector<std::string_view>(BotsVida::FALAS_PRACA.begin(), BotsVida::FALAS_PRACA.end())) {
      pool.insert(std::string(f));
    }
    std::set<std::string> ditas;
    for (int n = 0; n < 400; ++n) {
      // With the wait at zero, each call makes a fresh decision whether to speak. The next wait is
      // set in either case, even when he stays silent.
      jb(0).chat_cd = 0.0;
      AcessoTeste::bot_conversa(*bots, jb(0), 0.01);
      EXPECT_GE(jb(0).chat_cd, 7.0);
      EXPECT_LE(jb(0).chat_cd, 18.0);
    }
    for (const std::string& f : fb(0).falas) {
      EXPECT_TRUE(pool.count(f)) << f;
      ditas.insert(f);
    }
    if (c.visivel) {
      EXPECT_GT(fb(0).falas.size(), 140u);  // 0.45 of 400
      // About 180 lines are expected; the spread is near 10, so the bounds leave room for four
      // times that on both sides.
      EXPECT_LT(fb(0).falas.size(), 220u);
      // Every line of the pool has to turn up at least once, not merely lines from the right pool.
      EXPECT_EQ(ditas.size(), pool.size());
    } else {
      EXPECT_TRUE(fb(0).falas.empty());
    }
  }
}

TEST_F(Jogadores, TheCriticalNoticeComesAtMostOncePerEightSecondsWhileHunting) {
  int rato = criatura(309, {O.x + 1, O.y, 7});
  mob(rato).parado_teste = true;
  mob(rato).hp = mob(rato).max_hp = 100000;
  bot({O.x, O.y, 7});
  jb(0).step_cd = 0.0;
  std::vector<double> quando;
  double t = 0.0;
  // t is captured by reference and moved on by the loop, so each notice is stamped with the second
  // in which it came.
  bots->evento_diretor.connect([&](int i, const std::string& m) {
    if (i == 0 && m == "critico") quando.push_back(t);
  });
  for (int s = 0; s < 20; ++s) {
    // The limit is 42 of 140. HP is put back every second so that the player stays critical
    // without falling, which would send him home and end the hunt.
    jb(0).hp = 40;  // below 30 % of 140 before every blow
    mob(rato).alvo = {AlvoIa::Tipo::bot, 0};
    AcessoTeste::golpear(*bots, rato);
    rodar(1.0);
    t += 1.0;
    ASSERT_EQ(jb(0).target_mob_idx, rato);  // hunting all along
  }
  // Blows come once a second, so the notices follow 8 or 9 seconds apart: at 0, at 8 or 9 and at
  // 16 to 18. A fourth could not come before 24, after the last of the 20 blows.
  ASSERT_EQ(quando.size(), 3u);
  EXPECT_EQ(quando[0], 0.0);
  for (size_t k = 1; k < quando.size(); ++k) {
    EXPECT_GE(quando[k] - quando[k - 1], 8.0);
    EXPECT_LE(quando[k] - quando[k - 1], 9.0);
  }
}

}  // namespace
}  // namespace combate_teste
