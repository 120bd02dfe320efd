// The root's item use, class kits and class change, digging and fishing.
#include <algorithm>
#include <functional>

#include "engine/render/light3d.h"
#include "src/quests/mundo_interativo.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_itens_fixture.h"

namespace raiz_teste {
namespace {

using Itens = RaizItens;

// One table drives the cases. The world is reset before each use, but the torch flag is not, so
// the torch case has to switch the torch off again itself.
TEST_F(Itens, UsingItems) {
  struct Caso {
    const char* nome;
    int item;
    // Runs after the reset, so what it changes survives until the item is used. An empty function
    // is skipped.
    std::function<void(VeskMain&)> preparar;
    std::vector<std::string> toasts;
    int sobra;  // of the item afterwards
    // Runs after the toasts were compared, so an item used again in here does not disturb the
    // expected list.
    std::function<void(VeskMain&)> conferir;
  };
  const Caso casos[] = {
      {"torch twice",
       2050,
       {},
       {"Tocha acesa."},
       1,
       [this](VeskMain& v) {
         // The loop has already used the torch once, so it is lit here. The second use below puts
         // it out, and neither use consumes it.
         EXPECT_TRUE(v.estado->tocha_acesa);
         EXPECT_TRUE(AcessoTeste::torch(v)->visible());  // the floor lighting was applied again
         v.usar_item(2050);
         EXPECT_EQ(ultimo(), "Tocha apagada.");
         EXPECT_FALSE(v.estado->tocha_acesa);
         EXPECT_FALSE(AcessoTeste::torch(v)->visible());
         EXPECT_EQ(v.estado->contar(2050), 1);
       }},
      {"rope on the spot itself",
       2120,
       [this](VeskMain&) { chao(P, 'o'); },
       {"Voce usou a corda (Rope)!"},
       1,
       [this](VeskMain& v) { EXPECT_EQ(v.player_grid, eng::Vec3i(P.x, P.y, 6)); }},
      {"rope beside a spot",
       2120,
       [this](VeskMain&) { chao(P + eng::Vec3i(1, -1, 0), 'o'); },
       {"Voce usou a corda (Rope)!"},
       1,
       [this](VeskMain& v) { EXPECT_EQ(v.player_grid, eng::Vec3i(P.x + 1, P.y - 1, 6)); }},
      {"rope without a spot", 2120, {}, {"Use a corda ao lado de um buraco com corda (rope spot)."}, 1, {}},
      {"an item without heal or mana", 2382, {}, {"Voce nao pode usar Club."}, 1, {}},
      {"a potion at full hp", 8704, {}, {}, 0, [](VeskMain& v) { EXPECT_EQ(v.estado->hp, v.estado->max_hp); }},
      {"the shipped antidote",
       8474,
       [](VeskMain& v) { v.estado->aplicar_status("poison", 10.0, 3); },
       {"Voce se curou do veneno."},
       0,
       [](VeskMain& v) { EXPECT_FALSE(v.estado->tem_status("poison")); }},
      {"a dead hero", 8704, [](VeskMain& v) { AcessoTeste::morto(v) = true; }, {}, 1, {}},
  };
  // Room above for the rope to lead to.
  pintar(P - eng::Vec3i(2, 2, 1), std::vector<std::string>(5, std::string(5, '.')));
  for (const Caso& k : casos) {
    r->estado->mochila.clear();
    // One piece only, so the remainder tells directly whether the use consumed it: 0 for the
    // potion, 1 for the rope.
    r->estado->adicionar(k.item, 1);
    r->estado->hp = r->estado->max_hp;
    AcessoTeste::morto(*r) = false;
    // The rope cases leave the hero one floor up, at z 6, so it has to come back to P before the
    // ground around it is painted.
    r->teleport_player(P);
    // Wipes the rope spot of the case before. Without this, the case that expects no spot would
    // still find the one at P + (1, -1).
    pintar(P - eng::Vec3i(1, 1, 0), std::vector<std::string>(3, std::string(3, '.')));
    if (k.preparar) k.preparar(*r);
    // Cleared after the preparation, so that only messages of the use itself are compared.
    toasts.clear();
    r->usar_item(k.item);
    EXPECT_EQ(toasts, k.toasts) << k.nome;
    EXPECT_EQ(r->estado->contar(k.item), k.sobra) << k.nome;
    if (k.conferir) k.conferir(*r);
  }
}

TEST_F(Itens, FoodAndPotionsRaiseUpToTheMaximum) {
  EstadoJogador& e = *r->estado;
  // Five points short of the maximum, so the potion has to fill the gap and stop exactly at the
  // maximum.
  e.hp = e.max_hp - 5;
  e.adicionar(8704, 2);
  ASSERT_TRUE(r->vizinhos.usar_item);  // the inventory's use
  r->vizinhos.usar_item(8704);
  EXPECT_EQ(e.hp, e.max_hp);
  EXPECT_EQ(e.contar(8704), 1);
  r->usar_item(9876543);  // none held: nothing at all
  EXPECT_TRUE(toasts.empty());
}

// The island's drinks say "Aaaah..." with the sweet sound, its meals "Munch." with the plop,
// whatever their names.
TEST_F(Itens, DrinksAndMealsOfTheIslandAreToldApartByTheirDefinition) {
  struct Caso {
    int item;
    const char* fala;
    const char* som;
  };
  const Caso casos[] = {{8704, "Aaaah...", "candy"}, {203, "Aaaah...", "candy"}, {8474, "Aaaah...", "candy"},
                        {2666, "Munch.", "ploc"},    {2689, "Munch.", "ploc"},   {2677, "Munch.", "ploc"}};
  std::vector<std::string> falas;
  // The hook is static and holds a reference to the local list, so it must be removed before the
  // test ends. The checks in the loop are EXPECTs, which do not return early, so the reset below
  // is reached.
  BonecoVesk::ao_falar = [&](BonecoVesk* b, const std::string& t) {
    // Other figures may speak too; only the hero's words count.
    if (b == r->player_node) falas.push_back(t);
  };
  for (const Caso& c : casos) {
    r->estado->adicionar(c.item, 1);
    // Half health leaves room to heal, so no case depends on how a full hero is treated.
    r->estado->hp = r->estado->max_hp / 2;
    falas.clear();
    // A copy of the play counts from before the use, compared with the live ones afterwards.
    const auto tocados = r->sfx->tocados;
    r->usar_item(c.item);
    EXPECT_EQ(falas, std::vector<std::string>{c.fala}) << r->estado->nome_item(c.item);
    // A sound never played has no entry yet, and then the expected count is 1. Otherwise it is the
    // old count plus one.
    EXPECT_EQ(r->sfx->tocados[c.som], tocados.count(c.som) ? tocados.at(c.som) + 1 : 1)
        << r->estado->nome_item(c.item);
  }
  BonecoVesk::ao_falar = nullptr;
}

// The hero passes through several classes in a row, and each step starts from what the last one
// left worn, carried and noted in kit_dado. The order of the steps therefore matters.
TEST_F(Itens, ClassChangesDressKitsAndTakeBackOnlyGifts) {
  EstadoJogador& e = *r->estado;
  e.equip.clear();
  e.municao_n = 0;
  // With no gifts noted, whatever kit_dado holds later comes from the class changes below.
  e.kit_dado.clear();
  e.adicionar(2148, 30);  // the hero's own gold
  AcessoTeste::definir_vocacao(*r, "paladin");
  EXPECT_EQ(e.equip["right_hand"], 2456);
  EXPECT_EQ(e.equip["ammo"], 2544);
  EXPECT_EQ(e.municao_n, 50);
  EXPECT_EQ(ultimo(), "Classe/Set: Rastreador");
  // These share their id with the gifted arrows. Gifts are noted by id, so the two cannot be told
  // apart later.
  e.adicionar(2544, 7);  // arrows the hero bought itself

  AcessoTeste::definir_vocacao(*r, "knight");
  EXPECT_EQ(e.equip["right_hand"], 2412);
  EXPECT_EQ(e.contar(2456), 0);          // the paladin's bow went back
  EXPECT_EQ(e.equip["ammo"], 2544);      // its arrows stay worn
  EXPECT_EQ(e.contar(2544), 0);          // ... and the backpack's arrows were taken as its gift
  EXPECT_EQ(e.kit_dado.count(2544), 1u);  // what is still worn stays noted
  EXPECT_EQ(e.contar(2148), 30);
  EXPECT_EQ(ultimo(), "Classe/Set: Guardiao");

  // Druid with a free backpack: everything comes off, the knight's gifts go back.
  AcessoTeste::definir_vocacao(*r, "druid");
  // An id of 0 means an empty slot.
  EXPECT_EQ(e.equip["right_hand"], 0);
  EXPECT_EQ(e.equip["head"], 0);
  EXPECT_EQ(e.contar(2412) + e.contar(2530) + e.contar(2464) + e.contar(2480), 0);
  EXPECT_EQ(e.equip["legs"], 2648);  // the druid kit leaves the legs alone

  // Druid with a full backpack: nothing can come off.
  AcessoTeste::definir_vocacao(*r, "knight");
  // Filled only after the knight's kit is on. Taking a piece off needs a free place in the
  // backpack, so the next change must leave the sword worn and still noted as a gift.
  mochila_cheia();
  AcessoTeste::definir_vocacao(*r, "druid");
  EXPECT_EQ(e.equip["right_hand"], 2412);
  EXPECT_EQ(e.kit_dado.count(2412), 1u);  // kept for the next change

  // Index 4 is the last of the cycle, so one step wraps round to 0, the novato.
  AcessoTeste::voc_idx(*r) = 4;
  AcessoTeste::cycle_vocation(*r);
  EXPECT_EQ(e.vocacao, "novato");
  EXPECT_EQ(AcessoTeste::voc_idx(*r), 0);
}

TEST_F(Itens, SpentGiftNeverTakesTheHerosOwnItems) {
  EstadoJogador& e = *r->estado;
  e.equip.clear();
  e.kit_dado.clear();
  AcessoTeste::definir_vocacao(*r, "knight");
  // Reading with brackets would add a missing entry as 0, so the comparison with 1 also proves
  // that the gift was noted.
  ASSERT_EQ(e.kit_dado[2480], 1);
  // The gifted helmet is taken off and lost; the hero buys its own.
  ASSERT_TRUE(e.desequipar("head"));
  ASSERT_TRUE(e.remover(2480, 1));
  // Losing the one gifted helmet removes its note altogether. A note left behind would make the
  // next class change take the helmet bought below.
  EXPECT_EQ(e.kit_dado.count(2480), 0u);
  e.adicionar(2480, 1);
  AcessoTeste::definir_vocacao(*r, "druid");
  EXPECT_EQ(e.contar(2480), 1);
}

TEST_F(Itens, FigureRedrawsOnlyWhenClassOrEquipmentChanged) {
  // Brings the figure up to date first, so the next signal arrives with nothing changed and must
  // not redraw.
  r->estado->mudou.emit();
  const int antes = r->visuais_equip;
  r->estado->mudou.emit();
  EXPECT_EQ(r->visuais_equip, antes);
  r->estado->adicionar(2412, 1);
  r->estado->equipar(2412);
  // Two changes but one redraw: putting the item in the backpack alters neither class nor
  // equipment, wearing it does.
  EXPECT_EQ(r->visuais_equip, antes + 1);
  // A class without a kit changes no equipment, and a change to the same class still redraws.
  AcessoTeste::definir_vocacao(*r, "bardo");
  AcessoTeste::definir_vocacao(*r, "bardo");
  // One redraw from the equipping plus one for each of the two class changes gives three.
  EXPECT_EQ(r->visuais_equip, antes + 3);
}

TEST_F(Itens, DiggingByToolGroundAndRoll) {
  struct Caso {
    const char* nome;
    int ferramenta;
    char chao_heroi, chao_lado;
    double chance;
    // Passed to semear with the chance, to fix how the coming roll turns out.
    bool acha;
    std::string toast;
    // An id above 0 is the exact find, 0 means nothing is found, and -1 stands for one of the
    // shovel's three possible finds.
    int item;
  };
  const Caso casos[] = {
      {"shovel on stone", 2554, 's', 's', 0.3, true, "Aqui o chao e duro demais para a pa.", 0},
      {"shovel finds", 2554, '.', '.', 0.3, true, "", -1},
      {"shovel finds nothing", 2554, '.', '.', 0.3, false, "Nada por aqui.", 0},
      {"pick without rock", 2553, '.', '.', 0.25, true, "Nao ha rocha ao lado para quebrar.", 0},
      {"pick finds ore", 2553, '.', 'r', 0.25, true, "Voce encontrou Iron Ore!", 220},
      {"pick finds nothing", 2553, '.', 'r', 0.25, false, "Nada por aqui.", 0},
  };
  for (const Caso& k : casos) {
    r->estado->mochila.clear();
    r->estado->adicionar(k.ferramenta, 1);
    pintar(P - eng::Vec3i(1, 1, 0), {"...", "...", "..."});
    // These two tiles overwrite the freshly painted floor: the hero's own, and the one diagonally
    // beside it, where the pick looks for rock.
    chao(P, k.chao_heroi);
    chao(P + eng::Vec3i(1, 1, 0), k.chao_lado);
    // Seeded right before the use, so that no other draw comes between the seed and the roll.
    semear(k.chance, k.acha);
    toasts.clear();
    r->usar_item(k.ferramenta);
    ASSERT_EQ(toasts.size(), 1u) << k.nome;
    // The tool takes one entry, so the rest are finds.
    const int achados = int(r->estado->mochila.size()) - 1;
    if (k.item < 0) {
      EXPECT_EQ(achados, 1) << k.nome;
      // The tool went in first and sits at index 0, so the find is at index 1.
      const int id = int(r->estado->mochila.get(1).to_dict().get_int("id"));
      EXPECT_TRUE(id == 217 || id == 2677 || id == 2328) << id;
      EXPECT_EQ(toasts[0], "Voce encontrou " + r->estado->nome_item(id) + ".");
    } else {
      EXPECT_EQ(toasts[0], k.toast) << k.nome;
      EXPECT_EQ(achados, k.item ? 1 : 0) << k.nome;
      if (k.item) {
        EXPECT_EQ(r->estado->contar(k.item), 1);
      }
    }
  }
}

// Beside a loose stone pile the shovel opens the pile's hole; no find is rolled.
TEST_F(Itens, AShovelBesideAStonePileDigsItsHoleInsteadOfRolling) {
  ASSERT_NE(r->mundo, nullptr);
  ASSERT_FALSE(r->mundo->pilhas.empty());
  // The map leads from the ground id of a pile to the ground id of the hole it becomes.
  const auto [pilha, buraco] = *r->mundo->pilhas.begin();
  const eng::Vec3i t = P + eng::Vec3i(1, 0, 0);
  // Floor under the pile, so the hole has somewhere to lead.
  chao(t + eng::Vec3i(0, 0, 1), '.');
  r->mapa->comecar_lote();
  r->mapa->set_tile_ground_admin(t.x, t.y, t.z, int(pilha));
  r->mapa->terminar_lote();
  r->estado->adicionar(2554, 1);
  // An unchanged generator state afterwards proves that no number was drawn, which the toast alone
  // could not show.
  const uint64_t antes = r->bots->rng.state();
  r->usar_item(2554);
  EXPECT_EQ(toasts, std::vector<std::string>{"Voce cavou com a pa e abriu um buraco!"});
  EXPECT_EQ(r->mapa->ground_id(t.x, t.y, t.z), buraco);
  EXPECT_EQ(r->bots->rng.state(), antes);
  EXPECT_EQ(r->estado->mochila.size(), 1u);
}

// Lighting the torch relights the floor the hero is on, a cave floor too.
TEST_F(Itens, TheTorchRelightsACaveFloor) {
  r->estado->adicionar(2050, 1);
  r->estado->tocha_acesa = false;
  // The floor is set directly, without a teleport, so the lighting is applied by hand to get the
  // unlit values of floor 8 for comparison.
  r->player_grid.z = 8;
  AcessoTeste::apply_floor_lighting(*r, 8);
  const float fraca = AcessoTeste::torch(*r)->energy;
  r->usar_item(2050);
  EXPECT_TRUE(AcessoTeste::torch(*r)->visible());
  EXPECT_GT(AcessoTeste::torch(*r)->energy, fraca);
  EXPECT_FLOAT_EQ(AcessoTeste::torch(*r)->range, 7.0f);
  r->usar_item(2050);
  EXPECT_FLOAT_EQ(AcessoTeste::torch(*r)->energy, fraca);
  EXPECT_FLOAT_EQ(AcessoTeste::torch(*r)->range, 5.0f);
}

TEST_F(Itens, AHoleDugUnderTheHeroTakesItDownAndOneBesideItDoesNot) {
  ASSERT_NE(r->mundo, nullptr);
  ASSERT_FALSE(r->mundo->pilhas.empty());
  const auto [pilha, buraco] = *r->mundo->pilhas.begin();
  struct Caso {
    const char* nome;
    eng::Vec3i pilha;
    int andar;
  };
  const Caso casos[] = {
      {"under the hero", P, 8},
      {"beside the hero", P + eng::Vec3i(1, 0, 0), 7},
  };
  for (const Caso& k : casos) {
    // The first case ends with the hero on floor 8, so it is brought back up before the second.
    r->teleport_player(P);
    // Covers the hole left by the case before; the next call paints the landing floor below.
    pintar(P - eng::Vec3i(1, 1, 0), {"...", "...", "..."});
    pintar(P + eng::Vec3i(-1, -1, 1), {"...", "...", "..."});
    r->mapa->set_tile_ground_admin(k.pilha.x, k.pilha.y, k.pilha.z, int(pilha));
    r->estado->mochila.clear();
    r->estado->adicionar(2554, 1);
    toasts.clear();
    r->usar_item(2554);
    EXPECT_EQ(r->mapa->ground_id(k.pilha.x, k.pilha.y, k.pilha.z), buraco) << k.nome;
    EXPECT_EQ(ultimo(), "Voce cavou com a pa e abriu um buraco!") << k.nome;
    EXPECT_EQ(r->player_grid.z, k.andar) << k.nome;
    // The digging message is the last one even when the hero falls, so the descent has to be
    // searched for in the whole list.
    const bool desceu = std::find(toasts.begin(), toasts.end(), "Voce entrou no buraco!") != toasts.end();
    EXPECT_EQ(desceu, k.andar == 8) << k.nome;
  }
}

TEST_F(Itens, ShovelFindsFollowTheirShares) {
  r->estado->adicionar(2554, 1);
  // A fixed seed makes the counts the same on each run, so the tolerances below cannot fail by
  // chance.
  r->bots->rng.seed(99);
  std::map<int, int> n;
  for (int i = 0; i < 3000; ++i) {
    // Emptied each round, so that a find is again at index 1 and the backpack never fills up.
    r->estado->mochila.clear();
    r->estado->adicionar(2554, 1);
    AcessoTeste::cavar(*r, "pa");
    if (r->estado->mochila.size() > 1) ++n[int(r->estado->mochila.get(1).to_dict().get_int("id"))];
  }
  const int total = n[217] + n[2677] + n[2328];
  // 3000 digs at a chance of 0.3 give 900 finds. The margin is four standard deviations, 4 *
  // sqrt(630), or about 100.
  EXPECT_NEAR(total, 900, 4 * std::sqrt(3000 * 0.3 * 0.7));
  EXPECT_NEAR(n[217], total / 2.0, 4 * std::sqrt(total * 0.25));
  // A quarter share has a variance of 0.25 * 0.75 = 0.1875 per find. With 900 finds that means
  // 225, give or take about 52. The third find gets what remains.
  EXPECT_NEAR(n[2677], total / 4.0, 4 * std::sqrt(total * 0.1875));
}

TEST_F(Itens, FullBackpackRefusesBeforeTheRoll) {
  for (int ferramenta : {2554, 2553, 2580}) {
    r->estado->mochila.clear();
    mochila_cheia();
    // The tool replaces one filler entry, so the backpack holds it and is still full.
    r->estado->mochila.set(0, r->estado->entrada_nova(ferramenta, 1));
    // Rock and water both lie diagonally beside the hero, so each tool has its target and the full
    // backpack is the only reason to refuse.
    pintar(P - eng::Vec3i(1, 1, 0), {"..r", "...", "..~"});
    const uint64_t antes = r->bots->rng.state();
    toasts.clear();
    r->usar_item(ferramenta);
    EXPECT_EQ(toasts, std::vector<std::string>{"Sua mochila esta cheia."}) << ferramenta;
    EXPECT_EQ(r->bots->rng.state(), antes);
    // A negative time means that no cast is out.
    EXPECT_LT(AcessoTeste::pesca_t(*r), 0.0);
  }
}

TEST_F(Itens, FishingCastsOnceAndLandsAfterTheWait) {
  pintar(P - eng::Vec3i(3, 3, 0), {"~......", ".......", ".......", ".......", ".......", ".......", "......."});
  // This water is two tiles away and the corner three, counting a diagonal step as one.
  chao(P + eng::Vec3i(2, -2, 0), '~');  // the nearer ring wins over the corner
  r->estado->adicionar(2580, 1);
  semear(0.35, true);
  r->usar_item(2580);
  EXPECT_EQ(AcessoTeste::pesca_agua(*r), P + eng::Vec3i(2, -2, 0));
  EXPECT_DOUBLE_EQ(AcessoTeste::pesca_t(*r), 0.0);
  r->usar_item(2580);  // ignored: the first cast is still out
  rodar(1.1);
  EXPECT_TRUE(toasts.empty());
  // 1.3 in total: the catch must land after 1.1 and no later than this.
  rodar(0.2);
  EXPECT_EQ(toasts, std::vector<std::string>{"Voce pescou um peixe!"});
  EXPECT_EQ(r->estado->contar(2667), 1);

  struct Caso {
    const char* nome;
    bool peixe;
    // Runs while the line is out, between the cast and the landing.
    std::function<void()> durante;
    std::vector<std::string> toasts;
  };
  const Caso casos[] = {
      {"escapes", false, {}, {"O peixe escapou..."}},
      {"backpack filled meanwhile", true, [this] { mochila_cheia(); }, {"Sua mochila esta cheia."}},
      {"floor changed", true, [this] { r->player_grid.z = 8; }, {}},
      {"hero died", true, [this] { ++r->estado->mortes; }, {}},
  };
  for (const Caso& k : casos) {
    r->estado->mochila.clear();
    r->estado->adicionar(2580, 1);
    // The case with the changed floor leaves the hero at z 8, so the position is restored for the
    // next one.
    r->player_grid = P;
    semear(0.35, k.peixe);
    r->usar_item(2580);
    toasts.clear();
    if (k.durante) k.durante();
    rodar(1.4);
    EXPECT_EQ(toasts, k.toasts) << k.nome;
    EXPECT_EQ(r->estado->contar(2667), 0) << k.nome;
    // However the cast ended, it must be cleared, or the next use of the rod would be ignored.
    EXPECT_LT(AcessoTeste::pesca_t(*r), 0.0) << k.nome;
  }
  r->player_grid = P + eng::Vec3i(3, 3, 0);
  // Eleven by eleven tiles around P, enough to cover both water tiles painted above.
  pintar(P - eng::Vec3i(5, 5, 0), std::vector<std::string>(11, std::string(11, '.')));
  toasts.clear();
  AcessoTeste::pescar(*r);
  EXPECT_EQ(toasts, std::vector<std::string>{"Nao ha agua por perto para pescar."});
}

}  // namespace
}  // namespace raiz_teste
