// Corpses: loot rolls, the corpse limit, ageing, the world-save list, the queries, the
// silhouettes, and the takes of the loot window (the window itself is the play screen's).
#include <cmath>
#include <map>

#include "src/world/ids_itens.h"
#include "tests/combat/acesso_teste.h"
#include "tests/combat/corpos_fixture.h"

namespace combate_teste {
namespace {

using Corpos = CorposTeste;

// Every creature with loot in the shipped table, rolled many times on one seeded generator.
TEST(LootEnviado, DropsFollowChancesAndCountsAreEven) {
  // Reads the game's own resources from the source tree, not the temporary copy of the fixtures
  // that the other tests use, so a change to the shipped loot table is tested here too.
  eng::files::set_res_root(VESK_SOURCE_DIR);
  MapaVesk mapa;
  mapa.load_world();
  EstadoJogador estado(mapa.tabela_itens());
  // The fixed seed makes each run draw the same numbers, so the statistical limits below give the
  // same verdict until the table or the roll changes.
  eng::Pcg32 rng(2024);
  CorposLoot c;
  c.setup(mapa, estado, nullptr, nullptr, {}, rng);
  constexpr int N = 100000;
  int criaturas = 0;
  for (const auto& [tipo, def] : AcessoTeste::creature_defs(mapa)) {
    const eng::Array loot = def.get_array("loot");
    if (loot.size() == 0) continue;
    ++criaturas;
    std::map<int, eng::Dict> por_id;  // the shipped table lists each item once per creature
    // Rolled items come back with unified ids (201 becomes 2148), so the expected entries must be
    // keyed the same way or the lookup below would fail.
    for (const eng::Variant& v : loot) por_id[ids_itens::unificar(int(v.to_dict().get_int("item_id")))] = v.to_dict();
    std::map<int, int> quedas;
    std::map<int, std::map<int, int>> contagens;
    for (int r = 0; r < N; ++r) {
      const std::vector<ItemLoot> itens = c.sortear_loot(int(tipo));
      bool raro = false;
      for (const ItemLoot& it : itens) {
        ASSERT_TRUE(por_id.count(it.id)) << tipo << " gave " << it.id;
        ++quedas[it.id];
        ++contagens[it.id][it.n];
        // A roll is rare when at least one item that really dropped has a chance of 0.1 or less.
        // The flag is compared after each roll, so it must not carry over from the one before.
        raro = raro || por_id[it.id].get_float("chance") <= 0.1;
      }
      ASSERT_EQ(c.ultimo_raro, raro) << tipo;
    }
    for (const auto& [id, e] : por_id) {
      const double p = e.get_float("chance");
      // Standard deviation of a binomial count. For a chance of 0.05 the mean is 5000 and the
      // deviation about 69, so four deviations accept roughly 4724 to 5276. For a chance of 1 it
      // is 0 and the count must be exact; the 1e-9 only absorbs rounding.
      const double desvio = std::sqrt(N * p * (1.0 - p));
      EXPECT_NEAR(quedas[id], N * p, 4.0 * desvio + 1e-9) << tipo << " item " << id;
      // An entry without min or max drops a single item.
      const int lo = int(e.get_int("min", 1)), hi = int(e.get_int("max", 1));
      const int k = hi - lo + 1;
      for (int n = lo; n <= hi; ++n) {
        // The share is taken of the drops that happened, not of N. With 5000 drops of 1 to 2
        // items, each count is expected 2500 times, give or take about 141.
        const double q = 1.0 / k, m = quedas[id];
        EXPECT_NEAR(contagens[id][n], m * q, 4.0 * std::sqrt(m * q * (1.0 - q)) + 1e-9) << tipo << " " << id << " x" << n;
      }
      // The loop above has already created a key for each count from lo to hi, so a larger size
      // means that a count outside the range was rolled.
      EXPECT_EQ(int(contagens[id].size()), k) << tipo << " " << id;
    }
  }
  // Keeps the test from passing on a table that failed to load or has no loot.
  EXPECT_GT(criaturas, 0);
}

TEST_F(Corpos, LootRollEdgeCases) {
  // The last entry has no chance at all and must behave like chance 0. The two gold entries have
  // chance 1, so nothing here may set the rare flag.
  AcessoTeste::creature_defs(mapa)[9100] = {
      {"loot", eng::Array{eng::Dict{{"item_id", POCAO}, {"chance", 0}},
                          eng::Dict{{"item_id", OURO}, {"chance", 1}, {"min", 2}, {"max", 2}},
                          eng::Dict{{"item_id", 201}, {"chance", 1}, {"min", 1}, {"max", 1}},
                          eng::Dict{{"item_id", PEDRAS}, {"chance", 1}, {"min", 0}, {"max", 0}},
                          eng::Dict{{"item_id", PEDRAS}}}}};
  for (int r = 0; r < 2000; ++r) {
    const std::vector<ItemLoot> itens = corpos->sortear_loot(9100);
    // Chance 0 and a count of 0 never drop; 201 becomes 2148 and stays its own entry.
    ASSERT_EQ(itens, (std::vector<ItemLoot>{{OURO, 2}, {OURO, 1}}));
    ASSERT_FALSE(corpos->ultimo_raro);
  }
  // A creature type missing from the table rolls an empty list.
  EXPECT_TRUE(corpos->sortear_loot(12345).empty());
}

TEST_F(Corpos, SimulatedPlayerKillsNeverPushOutHeroCorpseWithItems) {
  const int meu = corpo_com({{OURO, 5}}, O, true);
  corpos->corpo(meu)->t = 100.0;  // the oldest of all
  // Younger than the other hero corpse but empty, so it loses its protection: age alone does not
  // decide which corpse goes.
  const int vazio_meu = corpo_com({}, O, true);
  corpos->corpo(vazio_meu)->t = 90.0;
  for (int i = 0; i < 60; ++i) {
    corpos->criar(RATO, O + eng::Vec3i(1, 0, 0), "Rato", "rodent", eng::Color(0.5f, 0.5f, 0.5f));
    // Checked after each creation, since room has to be made at once and not at some later frame.
    ASSERT_LE(corpos->quantidade(), CorposLoot::MAX_CORPOS);
  }
  EXPECT_NE(corpos->corpo(meu), nullptr);
  EXPECT_EQ(corpos->corpo(vazio_meu), nullptr);  // an emptied corpse of the hero is fair game
}

TEST_F(Corpos, OldestGoesEarliestOnTiesAndWindowClosesOnIt) {
  std::vector<int> ids;
  for (int i = 0; i < CorposLoot::MAX_CORPOS; ++i) ids.push_back(corpo_com({{OURO, 1}}));
  // Two corpses share the greatest age. The one made first goes first, and the other follows at
  // the next creation.
  corpos->corpo(ids[7])->t = 5.0;
  corpos->corpo(ids[9])->t = 5.0;
  corpos->abrir(ids[7]);
  corpo_com({});
  EXPECT_EQ(corpos->corpo(ids[7]), nullptr);
  EXPECT_NE(corpos->corpo(ids[9]), nullptr);
  // The loot window must not keep pointing at a corpse that was pushed out, so its id goes back to
  // -1.
  EXPECT_EQ(corpos->aberto_id, -1);
  corpo_com({});
  EXPECT_EQ(corpos->corpo(ids[9]), nullptr);
  // With every corpse the hero's and full, the oldest of those goes.
  for (auto& [id, c] : AcessoTeste::corpos(*corpos)) c.heroi = true, c.itens = {{OURO, 1}};
  // No frame has run, so the corpses not touched above are still at age 0 and 1.0 is enough to
  // make this one the oldest. Protection only sets an order of preference; the limit still holds.
  const int mais_velho = AcessoTeste::corpos(*corpos).begin()->first;
  corpos->corpo(mais_velho)->t = 1.0;
  corpo_com({});
  EXPECT_EQ(corpos->corpo(mais_velho), nullptr);
}

TEST_F(Corpos, AgesThroughStagesAndGoesAtThreeMinutes) {
  const int id = corpo_com({{OURO, 1}});
  corpos->abrir(id);
  struct Caso {
    double ate;
    int estagio;
    float escala_y;
    const char* peca;
  };
  // Each pair sits just before and exactly on a threshold, which shows that the new stage starts
  // at 60 and 120 seconds inclusive. A scale of 0 in the table means that the silhouette is gone
  // and only the remains are left.
  const Caso casos[] = {{59.9, 0, 1.0f, "Sangue"}, {60.0, 1, 0.78f, "Mosca"}, {119.9, 1, 0.78f, "Mosca"}, {120.0, 2, 0.0f, "Cranio"}};
  for (const Caso& k : casos) {
    // Advances by the difference, so the corpse reaches the listed age exactly once per row.
    AcessoTeste::processar(*corpos, k.ate - corpos->corpo(id)->t);
    const Corpo& c = *corpos->corpo(id);
    EXPECT_EQ(c.estagio, k.estagio) << k.ate;
    EXPECT_NE(c.no->find_child(k.peca, false), nullptr) << k.ate;
    auto* sil = static_cast<eng::Node3D*>(c.no->find_child("Silhueta", false));
    if (k.escala_y > 0.0f) {
      ASSERT_NE(sil, nullptr);
      EXPECT_FLOAT_EQ(sil->scale().y, k.escala_y);
    } else {
      EXPECT_EQ(sil, nullptr);
    }
  }
  // Brings the age to 179.9; the next step passes 180, which removes the corpse and closes the
  // window that was open on it.
  AcessoTeste::processar(*corpos, 59.9);
  EXPECT_NE(corpos->corpo(id), nullptr);
  AcessoTeste::processar(*corpos, 0.2);
  EXPECT_EQ(corpos->corpo(id), nullptr);
  EXPECT_EQ(corpos->aberto_id, -1);
}

TEST_F(Corpos, SilhouettePiecesPerFamily) {
  const std::pair<const char*, size_t> casos[] = {
      {"quadruped", 15}, {"antlered", 19}, {"woolly", 20}, {"rodent", 10}, {"spider", 18}, {"insect", 7},
      {"serpent", 7},    {"worm", 5},      {"humanoid", 6}, {"brute", 6},  {"horned", 8},  {"skeleton", 6},
      {"biped", 6},      {"blob", 3},      {"slime", 3}};
  for (const auto& [shape, pecas] : casos) {
    // Each corpse is examined straight after it is made, so it does not matter if the limit pushes
    // out earlier ones.
    const int id = corpos->criar(NADA, O, "X", shape, eng::Color(0.5f, 0.5f, 0.5f));
    const auto* sil = corpos->corpo(id)->no->find_child("Silhueta", false);
    ASSERT_NE(sil, nullptr) << shape;
    EXPECT_EQ(sil->get_meta("shape").to_string(), shape);
    EXPECT_EQ(sil->find_child("Lado", false)->child_count(), pecas) << shape;
  }
}

TEST_F(Corpos, WorldSaveRoundTripKeepsCorpsesWithItems) {
  const int a = corpos->criar(NADA, O + eng::Vec3i(2, 1, 0), "Lobo", "quadruped", eng::Color(0.5f, 0.25f, 0.125f),
                              eng::Color(0.2f, 0.4f, 0.6f));
  corpos->corpo(a)->itens = {{OURO, 7}, {PEDRAS, 2}};
  corpos->corpo(a)->t = 70.5;
  corpos->marcar_do_heroi(a);
  corpo_com({});  // empty: not saved
  const int b = corpo_com({{POCAO, 1}}, O + eng::Vec3i(0, 0, 1));
  eng::Array lista = corpos->para_lista();
  ASSERT_EQ(lista.size(), 2u);
  // Colours are saved as eight hex digits with alpha last: 0.5 * 255 rounds to 128, which is 80,
  // 0.25 gives 40 and 0.125 gives 20.
  EXPECT_EQ(lista[0].to_dict().get_string("cor"), "804020ff");

  CorposLoot outro;
  eng::Pcg32 g(3);
  outro.setup(mapa, *estado, nullptr, atores, {}, g);
  // Damaged entries beside the good ones, and the short colour form.
  lista.push_back(eng::Dict{{"g", eng::Array{1, 2}}, {"itens", eng::Array{eng::Dict{{"id", OURO}, {"n", 1}}}}});
  // A position that is not a list of three numbers, here and in the entry before, makes the whole
  // entry unusable.
  lista.push_back(eng::Dict{{"g", "x"}});
  // The position is good, so the corpse is kept and only its bad parts are dropped: a count of 0,
  // an unknown item and a negative count go, and 4 gold stays.
  lista.push_back(eng::Dict{{"g", eng::Array{O.x, O.y, 7}},
                            {"cor", "#ff0000"},
                            {"acento", "zz"},
                            {"itens", eng::Array{eng::Dict{{"id", OURO}, {"n", 0}}, eng::Dict{{"id", 55555}, {"n", 3}},
                                                 eng::Dict{{"id", POCAO}, {"n", -2}}, eng::Dict{{"id", OURO}, {"n", 4}}}}});
  lista.push_back(eng::Dict{{"g", eng::Array{O.x, O.y, 7}}, {"cor", "nada"}});
  outro.de_lista(lista);
  // Six entries go in and the two without a usable position are skipped. They use up no id, so the
  // fifth entry becomes corpse 3 and the sixth corpse 4.
  ASSERT_EQ(outro.quantidade(), 4);
  const Corpo& r = AcessoTeste::corpos(outro).begin()->second;
  const Corpo& original = *corpos->corpo(a);
  EXPECT_EQ(r.grid, original.grid);
  EXPECT_EQ(r.itens, original.itens);
  EXPECT_DOUBLE_EQ(r.t, 70.5);
  EXPECT_EQ(r.nome, "Lobo");
  EXPECT_EQ(r.shape, "quadruped");
  // Compared as 8-bit channels because the text form holds no more: 0.5 comes back as 128 / 255,
  // which is not exactly 0.5.
  EXPECT_EQ(r.cor.to_rgba32(), original.cor.to_rgba32());
  EXPECT_EQ(r.acento.to_rgba32(), original.acento.to_rgba32());
  EXPECT_TRUE(r.heroi);
  EXPECT_FALSE(outro.corpo(2)->heroi);
  EXPECT_EQ(outro.corpo(2)->itens, corpos->corpo(b)->itens);
  const Corpo& curto = *outro.corpo(3);
  EXPECT_EQ(curto.cor.to_rgba32(), eng::Color(1, 0, 0).to_rgba32());
  // An unreadable accent is derived from the main colour at 0.7 of its brightness, and a missing
  // shape becomes a blob.
  EXPECT_EQ(curto.acento.to_rgba32(), eng::Color(0.7f, 0, 0).to_rgba32());
  EXPECT_EQ(curto.itens, (std::vector<ItemLoot>{{OURO, 4}}));
  EXPECT_EQ(curto.shape, "blob");
  // An unreadable main colour gives the default grey. This entry has no items either, yet it is
  // loaded.
  EXPECT_EQ(outro.corpo(4)->cor.to_rgba32(), eng::Color(0.745f, 0.745f, 0.745f).to_rgba32());
  // Only the corpses on the shown floor are visible.
  outro.atualizar_andar(8);
  EXPECT_FALSE(outro.corpo(1)->no->visible());
  EXPECT_TRUE(outro.corpo(2)->no->visible());
  // outro is local to this test while atores belongs to the fixture's tree, so the corpse nodes
  // are released by hand.
  for (auto& [id, c] : AcessoTeste::corpos(outro)) c.no->queue_free();
}

TEST_F(Corpos, NearestWithLootFilters) {
  const int longe = corpo_com({{OURO, 1}}, O + eng::Vec3i(5, 0, 0), true);
  const int perto_bot = corpo_com({{OURO, 1}}, O + eng::Vec3i(1, 0, 0));        // a simulated player's
  const int perto_vazio = corpo_com({}, O + eng::Vec3i(1, 1, 0), true);          // empty
  const int outro_andar = corpo_com({{OURO, 1}}, O + eng::Vec3i(0, 1, 1), true);  // other floor
  const int a = corpo_com({{OURO, 1}}, O + eng::Vec3i(-3, 2, 0), true);
  const int b = corpo_com({{OURO, 1}}, O + eng::Vec3i(3, -3, 0), true);  // same distance, made later
  (void)perto_bot, (void)perto_vazio, (void)outro_andar;
  // Distance is the larger of the two axis offsets: (-3, 2) and (3, -3) are both 3 away, and the
  // corpse made first wins the tie.
  EXPECT_EQ(corpos->mais_perto_com_loot(O, 8), a);
  // The set lists corpses to pass over, so a caller can move on to the next nearest.
  EXPECT_EQ(corpos->mais_perto_com_loot(O, 8, {a}), b);
  EXPECT_EQ(corpos->mais_perto_com_loot(O, 8, {a, b}), longe);
  EXPECT_EQ(corpos->mais_perto_com_loot(O, 4, {a, b}), -1);
  // Counts the five corpses marked as the hero's, including the empty one and the one on the other
  // floor.
  EXPECT_EQ(corpos->mortes_heroi, 5);
}

TEST_F(Corpos, NearestOfAnyKindTakesEmptyForeignAndOtherFloorCorpses) {
  const int longe = corpo_com({{OURO, 1}}, O + eng::Vec3i(5, 0, 0), true);
  const int bot = corpo_com({{OURO, 1}}, O + eng::Vec3i(1, 0, 0));
  corpo_com({}, O + eng::Vec3i(1, 1, 0), true);
  const int outro_andar = corpo_com({{OURO, 1}}, O + eng::Vec3i(0, 1, 1), true);
  const struct {
    const char* nome;
    eng::Vec3i de;
    int raio, esperado;
  } casos[] = {
      {"three a tile away: the oldest", O, 8, bot},
      {"the floor is not compared", O + eng::Vec3i(0, 1, 0), 8, outro_andar},
      {"beyond the radius", O, 0, -1},
      {"the radius is inclusive", O + eng::Vec3i(4, 0, 0), 1, longe},
  };
  // A diagonal step counts as one tile, so three corpses tie in the first row. In the last row the
  // hero's far corpse is exactly 1 away and the simulated player's is 3 away.
  for (const auto& c : casos) EXPECT_EQ(corpos->mais_perto(c.de, c.raio), c.esperado) << c.nome;
}

TEST_F(Corpos, OverloadedHeroTakesNothingThenEverything) {
  // Starts at 120 per cent of the capacity, so not even a coin of weight 0.1 may be added.
  carregar_ate(1.2);
  const int id = corpo_com({{OURO, 10}});
  EXPECT_EQ(corpos->pegar(id, 0), 0);
  EXPECT_EQ(toasts, (std::vector<std::string>{"Voce esta carregando peso demais."}));
  EXPECT_EQ(corpos->corpo(id)->itens, (std::vector<ItemLoot>{{OURO, 10}}));
  estado->mochila.clear();
  EXPECT_EQ(corpos->pegar(id, 0), 10);
  // Holds one entry after two calls: the refused take must not emit pegou.
  EXPECT_EQ(pegos, (std::vector<ItemLoot>{{OURO, 10}}));
  EXPECT_TRUE(corpos->corpo(id)->itens.empty());
  EXPECT_EQ(estado->contar(OURO), 10);
}

TEST_F(Corpos, PartialTakesLeaveTheRestOnTheCorpse) {
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
    ItemLoot entrada;
    int pegos;
    const char* toast;
  };
  // With 7 units of weight free, one stone of 3.6 fits and two would need 7.2. In the last case
  // the stack of 98 accepts 2 potions and stops at 100, although no slot is free.
  const Caso casos[] = {
      {"weight lets part of a stack in",
       [this] { carregar(estado->capacidade() - 7.0); },
       {PEDRAS, 5}, 1, "Voce esta carregando peso demais."},
      {"full backpack", [this] { mochila_cheia(); }, {POCAO, 3}, 0, "Sua mochila esta cheia."},
      {"full backpack tops up a stack",
       [this] {
         mochila_cheia();
         estado->mochila.set(0, estado->entrada_nova(POCAO, 98));
       },
       {POCAO, 5}, 2, "Sua mochila esta cheia."},
  };
  for (const Caso& k : casos) {
    // All cases share one hero state, so the backpack and toasts of the case before must go first.
    estado->mochila.clear();
    toasts.clear();
    k.preparar();
    const int id = corpo_com({k.entrada});
    EXPECT_EQ(corpos->pegar(id, 0), k.pegos) << k.nome;
    EXPECT_EQ(corpos->corpo(id)->itens, (std::vector<ItemLoot>{{k.entrada.id, k.entrada.n - k.pegos}})) << k.nome;
    EXPECT_EQ(toasts, std::vector<std::string>{k.toast}) << k.nome;
  }
}

TEST_F(Corpos, TakeAllStopsAtFirstRefusal) {
  mochila_cheia();
  // Gold can still join this stack, while a potion would need a free slot.
  estado->mochila.set(0, estado->entrada_nova(OURO, 50));
  const int id = corpo_com({{OURO, 3}, {POCAO, 1}, {OURO, 2}});
  corpos->abrir(id);
  EXPECT_EQ(corpos->pegar_tudo(id), 3);
  // The last 2 gold would have fitted, but the refused potion ends the run before them.
  EXPECT_EQ(corpos->corpo(id)->itens, (std::vector<ItemLoot>{{POCAO, 1}, {OURO, 2}}));
  // An index past the end and an unknown corpse id both take nothing.
  EXPECT_EQ(corpos->pegar(id, 5), 0);
  EXPECT_EQ(corpos->pegar(999, 0), 0);
}

TEST_F(Corpos, AutoLootTakesGoldAndPassesOverHeavyItems) {
  carregar_ate(0.8);
  const double antes = estado->peso_total();
  // The statue has no "weight" of its own: the hero state counts it as an armour, enough to pass
  // 0.85 of the capacity.
  const int id = corpo_com({{ESTATUA, 1}, {ARMADURA, 1}, {OURO, 20}, {201, 5}, {POCAO, 1}});
  // Unlike pegar_tudo, a refused item does not end the run: both armours are passed over, then 20
  // + 5 gold and 1 potion are taken.
  EXPECT_EQ(corpos->pegar_auto(id), 26);
  EXPECT_EQ(corpos->corpo(id)->itens, (std::vector<ItemLoot>{{ESTATUA, 1}, {ARMADURA, 1}}));
  // The potion weighs 2 and the 25 coins 0.1 each.
  EXPECT_NEAR(estado->peso_total(), antes + 2.0 + 2.5, 1e-6);
}

TEST_F(Corpos, PickOnScreenWithin44PixelsOnTheFloorOnly) {
  VistaFalsa vista;  // one pixel per centimetre
  const int a = corpo_com({}, O);
  const int b = corpo_com({}, O + eng::Vec3i(3, 0, 1));
  const int c = corpo_com({}, O + eng::Vec3i(0, 1, 0));  // 100 px from a
  auto tela = [&](eng::Vec3i t) { return vista.projetar(mundo(t) + eng::Vec3(0, 0.15f, 0)); };
  // An offset of (30, 30) is about 42.4 pixels long, just inside the radius.
  EXPECT_EQ(corpos->escolher_na_tela(vista, tela(O) + eng::Vec2(30, 30), 7), a);
  EXPECT_EQ(corpos->escolher_na_tela(vista, tela(O) + eng::Vec2(43.5f, 0), 7), a);
  EXPECT_EQ(corpos->escolher_na_tela(vista, tela(O) + eng::Vec2(44.5f, 0), 7), -1);
  // This point is 60 pixels from a and 40 from c, so only c is in reach.
  EXPECT_EQ(corpos->escolher_na_tela(vista, tela(O) + eng::Vec2(0, 60), 7), c);
  // The point is right on corpse b, but b lies on floor 8 and is ignored while floor 7 is asked
  // for.
  EXPECT_EQ(corpos->escolher_na_tela(vista, tela(O + eng::Vec3i(3, 0, 1)), 7), -1);
  EXPECT_EQ(corpos->escolher_na_tela(vista, tela(O + eng::Vec3i(3, 0, 1)), 8), b);
}

}  // namespace
}  // namespace combate_teste
