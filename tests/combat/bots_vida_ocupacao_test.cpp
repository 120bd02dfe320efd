// Occupancy with and without its cache, free tiles, line of sight and its cache, footsteps and
// the overhead label layout.
#include "src/audio/sfx.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/combate_fixture.h"

namespace combate_teste {
namespace {

class Ocupacao : public CombateTeste {
 protected:
  BotJogador& bot(eng::Vec3i t) {
    BotJogador b;
    b.grid = t;
    b.hp = b.max_hp = 100;
    b.node = std::make_shared<FiguraFalsa>(DadosFigura{"Bot", "humanoid", {}, {}, true});
    b.node->set_posicao(mundo(t));
    bots->bot_players.push_back(b);
    return bots->bot_players.back();
  }
};

// Each layout is questioned twice, first by scanning the lists and then through the cache, and the
// answers must match. The fixed seed repeats the same layouts on each run.
TEST_F(Ocupacao, TheCacheAnswersLikeAFullScanOnRandomLayouts) {
  com_heroi({O.x + 1, O.y + 1, 7});
  eng::Pcg32 r(42);
  for (int rodada = 0; rodada < 20; ++rodada) {
    // Both lists restart empty so that the random picks below 25 and below 6 further down are
    // valid indices into them.
    bots->world_mobs.clear();
    bots->bot_players.clear();
    for (int i = 0; i < 25; ++i) {
      int m = criatura(r.bounded(4) == 0 ? 330 : 309,
                       {O.x + int(r.randi_range(-4, 4)), O.y + int(r.randi_range(-4, 4)), 7});
      mob(m).dead = r.bounded(5) == 0;
      mob(m).is_npc = r.bounded(6) == 0;
    }
    for (int i = 0; i < 6; ++i) bot({O.x + int(r.randi_range(-4, 4)), O.y + int(r.randi_range(-4, 4)), 7});
    std::vector<std::pair<eng::Vec3i, const FiguraCombate*>> perguntas;
    // The questions reach one tile beyond the square the figures are drawn in: 11 x 11 tiles with
    // four questions each, 484 per round. Draws can repeat a tile, so leaving out one occupant
    // must not free a tile that holds another.
    for (int y = -5; y <= 5; ++y) {
      for (int x = -5; x <= 5; ++x) {
        eng::Vec3i t{O.x + x, O.y + y, 7};
        perguntas.push_back({t, nullptr});
        perguntas.push_back({t, bots->world_mobs[r.bounded(25)].node.get()});
        perguntas.push_back({t, bots->bot_players[r.bounded(6)].node.get()});
        perguntas.push_back({t, heroi_fig.get()});
      }
    }
    std::vector<bool> sem, com;
    for (auto& [t, ex] : perguntas) sem.push_back(AcessoTeste::tile_ocupado(*bots, t, ex));
    AcessoTeste::ocup_valido(*bots) = true;
    // Marking the cache as not ready forces a rebuild for this round's layout. Switching it off
    // after the pass makes the next round's first pass a plain scan again.
    AcessoTeste::ocup_pronto(*bots) = false;
    for (auto& [t, ex] : perguntas) com.push_back(AcessoTeste::tile_ocupado(*bots, t, ex));
    AcessoTeste::ocup_valido(*bots) = false;
    EXPECT_EQ(sem, com) << "round " << rodada;
    // Shows that the second pass really built the cache; without this the test could pass by
    // comparing two scans.
    EXPECT_TRUE(AcessoTeste::ocup_pronto(*bots));
  }
}

// Two different questions are compared here: monstro_em ignores NPCs and dead creatures, while
// tile_ocupado still counts a living NPC.
TEST_F(Ocupacao, MonstersBlockTheHeroWhileNpcsAndTheDeadDoNot) {
  int rato = criatura(309, {O.x + 1, O.y, 7});
  EXPECT_TRUE(bots->monstro_em({O.x + 1, O.y, 7}));
  mob(rato).dead = true;
  EXPECT_FALSE(bots->monstro_em({O.x + 1, O.y, 7}));
  mob(rato).dead = false;
  mob(rato).is_npc = true;
  EXPECT_FALSE(bots->monstro_em({O.x + 1, O.y, 7}));
  EXPECT_TRUE(AcessoTeste::tile_ocupado(*bots, {O.x + 1, O.y, 7}, nullptr));
  // Leaving out the NPC's own node frees its tile, so a creature does not block itself.
  EXPECT_FALSE(AcessoTeste::tile_ocupado(*bots, {O.x + 1, O.y, 7}, mob(rato).node.get()));
}

// n players on one tile count as n(n-1)/2 pairs: two give 1, three give 3, and moving one of the
// three away gives 1 again.
TEST_F(Ocupacao, StackedPlayersCountInPairs) {
  bot(O);
  bot(O);
  EXPECT_EQ(bots->bots_empilhados(), 1);
  bot(O);
  EXPECT_EQ(bots->bots_empilhados(), 3);
  bots->bot_players[0].grid.x += 1;
  EXPECT_EQ(bots->bots_empilhados(), 1);
  EXPECT_EQ(bots->indice_do_bot(bots->bot_players[2].node.get()), 2);
  EXPECT_EQ(bots->indice_do_bot(nullptr), -1);
}

TEST_F(Ocupacao, AFreeTileNearbyIsTheTileItselfOrTheFirstOfTheRings) {
  pintar({O.x - 1, O.y - 1, 7}, {"~~~", "~.~", "~~~"});
  // Free but not walkable: the tile itself.
  EXPECT_EQ(AcessoTeste::tile_livre_perto(*bots, {O.x - 1, O.y, 7}, nullptr), eng::Vec3i(O.x - 1, O.y, 7));
  criatura(309, O);
  // Occupied, the ring of 1 is water: the first walkable tile of ring 2, top row first.
  EXPECT_EQ(AcessoTeste::tile_livre_perto(*bots, O, nullptr), eng::Vec3i(O.x - 2, O.y - 2, 7));
  // Water now fills rings 1 to 3 around O. The search finds nothing and returns the requested tile
  // although a creature stands on it, so a result equal to the request does not prove that the
  // tile is free.
  std::vector<std::string> agua(7, std::string(7, '~'));
  agua[3][3] = '.';
  pintar({O.x - 3, O.y - 3, 7}, agua);
  EXPECT_EQ(AcessoTeste::tile_livre_perto(*bots, O, nullptr), O);
}

// Each row is checked in both directions, because the answer must not depend on who looks. The end
// tiles do not count: in "#.....#" both ends are walls and the five tiles between them are clear.
TEST_F(Ocupacao, SightPassesTreesAndStopsAtWallsRockAndFloors) {
  struct Caso {
    const char* linha;
    bool livre;
  };
  const Caso casos[] = {{"..TTT..", true}, {"...#...", false}, {"...R...", false}, {"#.....#", true}, {".......", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    pintar({O.x, O.y, 7}, {c.linha});
    EXPECT_EQ(bots->visao_livre(O, {O.x + 6, O.y, 7}), c.livre);
    EXPECT_EQ(bots->visao_livre({O.x + 6, O.y, 7}, O), c.livre);
  }
  EXPECT_FALSE(bots->visao_livre(O, {O.x, O.y, 8}));
  EXPECT_TRUE(bots->visao_livre(O, O));
  pintar({O.x, O.y, 7}, {"##"});
  EXPECT_TRUE(bots->visao_livre(O, {O.x + 1, O.y, 7}));
}

TEST_F(Ocupacao, TheSightAnswerIsKeptForAQuarterSecondWhileNobodyMoves) {
  pintar({O.x, O.y, 7}, {"...#..."});
  int rato = criatura(309, {O.x + 6, O.y, 7});
  AcessoTeste::foco(*bots) = O;
  EXPECT_FALSE(AcessoTeste::mob_a_vista(*bots, mob(rato), 1000));
  // The wall is gone, but the answer stored at 1000 ms still holds at 1249 ms. At 1250 ms its age
  // reaches 250 ms and the line is tested again.
  pintar({O.x, O.y, 7}, {"......."});
  EXPECT_FALSE(AcessoTeste::mob_a_vista(*bots, mob(rato), 1249));
  EXPECT_TRUE(AcessoTeste::mob_a_vista(*bots, mob(rato), 1250));
  pintar({O.x, O.y, 7}, {"...#..."});
  // Moving the focus discards the stored answer early: the last test was only 50 ms ago, yet the
  // restored wall is noticed at once.
  AcessoTeste::foco(*bots) = {O.x + 1, O.y, 7};
  EXPECT_FALSE(AcessoTeste::mob_a_vista(*bots, mob(rato), 1300));
  // Far away or on another floor: seen without a test.
  mob(rato).grid = {O.x + 30, O.y, 7};
  EXPECT_TRUE(AcessoTeste::mob_a_vista(*bots, mob(rato), 1300));
}

TEST_F(Ocupacao, FootstepsComeOncePerTileAtMostEveryFortyFiveHundredths) {
  // Without a sound catalogue nothing is requested, yet the bookkeeping runs.
  int rato = criatura(309, O);
  Criatura& m = mob(rato);
  AcessoTeste::passo_som(*bots, m.g_som, m.t_som, m.node.get(), {O.x + 1, O.y, 7});
  EXPECT_EQ(m.g_som, eng::Vec3i(O.x + 1, O.y, 7));
  EXPECT_EQ(m.t_som, 100.0);
  // At 100.3 s only 0.3 s have passed, less than 0.45, so the new tile is remembered but the time
  // of the last step is not renewed.
  agora_ms += 300;
  AcessoTeste::passo_som(*bots, m.g_som, m.t_som, m.node.get(), {O.x + 2, O.y, 7});
  EXPECT_EQ(m.t_som, 100.0);  // too soon: the tile is skipped for good
  // At 100.5 s the gap is long enough, but the rejected call already recorded this tile. Only the
  // next new tile makes a step.
  agora_ms += 200;
  AcessoTeste::passo_som(*bots, m.g_som, m.t_som, m.node.get(), {O.x + 2, O.y, 7});
  EXPECT_EQ(m.t_som, 100.0);
  AcessoTeste::passo_som(*bots, m.g_som, m.t_som, m.node.get(), {O.x + 3, O.y, 7});
  EXPECT_EQ(m.t_som, 100.5);
  EXPECT_EQ(bots->passos_pedidos, 0);
}

TEST_F(Ocupacao, OnlyVisibleFiguresOnTheActiveFloorInsideTheViewAskForAFootstep) {
  bots->sfx = arvore.root()->make_child<Sfx>();
  VistaFalsa vista;
  bots->camera = &vista;
  struct Caso {
    const char* nome;
    bool visivel, voa;
    int andar;
    float x;  // metres east of the camera
    int pedidos;
  };
  const Caso casos[] = {{"in view", true, false, 7, 2.0f, 1},      {"hidden", false, false, 7, 2.0f, 0},
                        {"other floor", true, false, 8, 2.0f, 0},  {"out of view", true, false, 7, 20.0f, 0},
                        {"flying rig", true, true, 7, 2.0f, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    bots->passos_pedidos = 0;
    FiguraFalsa f;
    f.vis = c.visivel;
    f.voa = c.voa;
    f.pos = {c.x, 0.0f, 0.0f};
    // No remembered tile and a time far in the past keep the once-per-tile and interval rules from
    // suppressing the request.
    std::optional<eng::Vec3i> g_som;
    double t_som = -9.0;
    AcessoTeste::passo_som(*bots, g_som, t_som, &f, {O.x, O.y, c.andar});
    EXPECT_EQ(bots->passos_pedidos, c.pedidos);
  }
}

// Places the hero at the focus with a label rectangle at the screen origin for other labels to
// collide with. Rectangles are x, y, width and height.
class Rotulos : public Ocupacao {
 protected:
  void SetUp() override {
    Ocupacao::SetUp();
    com_heroi(O);
    bots->camera = &vista;
    vista.olho = mundo(O) + eng::Vec3(0.0f, 0.0f, -5.0f);
    AcessoTeste::foco(*bots) = O;
    heroi_fig->r_nome = {0, 0, 100, 20};
  }
  VistaFalsa vista;
};

TEST_F(Rotulos, TheTargetWinsOverTheHeroWhoWinsOverOthers) {
  BotJogador& b = bot({O.x + 1, O.y, 7});
  FiguraFalsa& fb = static_cast<FiguraFalsa&>(*b.node);
  // Spans x 50 to 150 and y 10 to 30 against the hero's x 0 to 100 and y 0 to 20. They overlap by
  // 50 x 10, so one name has to give way.
  fb.r_nome = {50, 10, 100, 20};
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_TRUE(heroi_fig->mostra_nome);
  EXPECT_FALSE(fb.mostra_nome);
  EXPECT_EQ(bots->rotulos_ocultos, 1);
  EXPECT_EQ(vista.ajustes, 1);

  int rato = criatura(309, {O.x + 2, O.y, 7});
  // The target overlaps both other names, so both are hidden. The count of 2 belongs to this
  // layout alone; a running total would be 3.
  fig(rato).r_nome = {20, 5, 100, 20};
  bots->alvo_idx = [rato] { return rato; };
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_TRUE(fig(rato).mostra_nome);
  EXPECT_FALSE(heroi_fig->mostra_nome);
  EXPECT_EQ(bots->rotulos_ocultos, 2);
}

TEST_F(Rotulos, ASpeechThatWouldCoverAnEarlierLabelIsDroppedButTheNameStays) {
  BotJogador& b = bot({O.x + 1, O.y, 7});
  FiguraFalsa& fb = static_cast<FiguraFalsa&>(*b.node);
  fb.r_nome = {0, 40, 100, 20};
  // The speech spans y 10 to 30 and cuts into the hero's 0 to 20, while the name at 40 to 60 is
  // clear. Name and speech are decided separately.
  fb.r_fala = {0, 10, 100, 20};
  fb.fala = true;
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_TRUE(fb.mostra_nome);
  EXPECT_FALSE(fb.mostra_fala);
  fb.r_fala = {0, 70, 100, 20};
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_TRUE(fb.mostra_fala);
  EXPECT_EQ(bots->rotulos_ocultos, 0);
}

TEST_F(Rotulos, AMonsterBehindAWallShowsNoLabelsUntilItIsTheTarget) {
  pintar({O.x, O.y, 7}, {"..#.."});
  int rato = criatura(309, {O.x + 4, O.y, 7});
  fig(rato).r_nome = {300, 0, 50, 10};
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_FALSE(fig(rato).mostra_nome);
  bots->alvo_idx = [rato] { return rato; };
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_TRUE(fig(rato).mostra_nome);
}

TEST_F(Rotulos, FarFiguresAreHiddenAndSitOutTheNextSixLayouts) {
  pintar({O.x, O.y + 14, 7}, {"."});
  int perto = criatura(309, {O.x + 3, O.y, 7});
  fig(perto).r_nome = {300, 0, 50, 10};
  BotJogador& b = bot({O.x, O.y + 14, 7});
  FiguraFalsa& fb = static_cast<FiguraFalsa&>(*b.node);
  fb.r_nome = {500, 0, 50, 10};
  vista.olho = mundo(O) + eng::Vec3(0.0f, 0.0f, -7.0f);  // 21 m from the player
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_FALSE(fb.mostra_nome);
  EXPECT_TRUE(fig(perto).mostra_nome);
  EXPECT_EQ(fb.rot_pula, 6);
  // The player is now close, but each layout only counts rot_pula down from 6. The sixth brings it
  // to 0 with the name still hidden, and the seventh shows it.
  vista.olho = mundo(b.grid);
  for (int i = 0; i < 6; ++i) AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_FALSE(fb.mostra_nome);
  EXPECT_EQ(fb.rot_pula, 0);
  AcessoTeste::arrumar_rotulos(*bots);
  EXPECT_TRUE(fb.mostra_nome);
}

TEST_F(Rotulos, TheTickAsksForOneLayoutAtTheEndOfTheFrame) {
  // Ticks only set the pending flag, so several in one frame share a single layout, done when the
  // tree processes the frame.
  bots->tick(0.03, O);
  bots->tick(0.03, O);
  EXPECT_TRUE(AcessoTeste::rotulos_pendente(*bots));
  EXPECT_EQ(vista.ajustes, 0);
  arvore.process_frame(0.03);
  EXPECT_EQ(vista.ajustes, 1);
  EXPECT_FALSE(AcessoTeste::rotulos_pendente(*bots));
}

}  // namespace
}  // namespace combate_teste
