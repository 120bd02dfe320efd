#include <gtest/gtest.h>

#include "itens_teste.h"

using namespace teste;

namespace {

class Mochila : public ::testing::Test {
 protected:
  EstadoJogador e{itens()};
  int avisos = 0;
  void SetUp() override {
    e.mudou.connect([this] { ++avisos; });
  }
  // The backpack item holding the bag, the bag holding three potions.
  void aninhar() {
    e.adicionar(MOCHILA);
    e.adicionar(BOLSA);
    ASSERT_TRUE(e.mover(e.mochila, 1, itens_de(e.mochila, 0), 20));
    e.adicionar(POCAO, 3);
    ASSERT_TRUE(e.mover(e.mochila, 1, itens_de(itens_de(e.mochila, 0), 0), 8));
  }
  eng::Array bolsa() { return itens_de(itens_de(e.mochila, 0), 0); }
  std::vector<std::pair<int, int>> nivel(const eng::Array& lista) {
    std::vector<std::pair<int, int>> out;
    for (const eng::Variant& v : lista)
      out.emplace_back(int(v.to_dict().get_int("id")), int(v.to_dict().get_int("n")));
    return out;
  }
  using Pares = std::vector<std::pair<int, int>>;
};

}  // namespace

TEST_F(Mochila, NestedContainersMoveWithTheirContents) {
  aninhar();
  EXPECT_EQ(e.mochila.size(), 1u);
  EXPECT_EQ(nivel(itens_de(e.mochila, 0)), (Pares{{BOLSA, 1}}));
  EXPECT_EQ(nivel(bolsa()), (Pares{{POCAO, 3}}));

  int antes = avisos;
  eng::Array lista_mochila = itens_de(e.mochila, 0);
  EXPECT_FALSE(e.mover(lista_mochila, 0, bolsa(), 8));             // the bag into itself
  EXPECT_FALSE(e.mover(e.mochila, 0, bolsa(), 8));                 // backpack into its bag
  EXPECT_FALSE(e.mover(e.mochila, 0, lista_mochila, 20));          // backpack into itself
  EXPECT_FALSE(e.mover(e.mochila, 3, lista_mochila, 20));          // no such entry
  EXPECT_FALSE(e.mover(e.mochila, 0, e.mochila, 20));              // reordering
  EXPECT_EQ(avisos, antes);
  EXPECT_EQ(e.mochila.size(), 1u);

  EXPECT_DOUBLE_EQ(e.peso_total(), 18 + 8 + 3 * 2);
  EXPECT_EQ(e.contar(POCAO), 3);
  EXPECT_EQ(e.contar(BOLSA), 1);
  EXPECT_TRUE(e.remover(POCAO));
  EXPECT_EQ(nivel(bolsa()), (Pares{{POCAO, 2}}));

  std::vector<int> ordem;
  for (const eng::Dict& d : e.todas_entradas()) ordem.push_back(int(d.get_int("id")));
  EXPECT_EQ(ordem, (std::vector<int>{MOCHILA, BOLSA, POCAO}));
}

TEST_F(Mochila, AFullTopLevelSpillsIntoContainers) {
  aninhar();
  for (int i = 0; i < 19; ++i) e.adicionar(MACA);
  ASSERT_EQ(e.mochila.size(), 20u);
  EXPECT_EQ(e.adicionar(OURO, 50), 0);
  EXPECT_EQ(e.mochila.size(), 20u);
  EXPECT_EQ(nivel(itens_de(e.mochila, 0)), (Pares{{BOLSA, 1}, {OURO, 50}}));
  EXPECT_EQ(e.vagas(), 20 - 2 + 8 - 1);
  EXPECT_EQ(e.ouro(), 50);
  // Stacks inside the bag are topped up only once the backpack list has no room.
  EXPECT_EQ(e.adicionar(POCAO, 10), 0);
  EXPECT_EQ(nivel(bolsa()), (Pares{{POCAO, 3}}));
}

TEST_F(Mochila, StacksFillUpBeforeNewEntries) {
  EXPECT_EQ(e.adicionar(POCAO, 150), 0);
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 100}, {POCAO, 50}}));
  e.adicionar(POCAO, 30);
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 100}, {POCAO, 80}}));
  // What cannot be placed comes back.
  for (int i = 0; i < 18; ++i) e.adicionar(MACA);
  EXPECT_EQ(e.adicionar(POCAO, 50), 30);
  EXPECT_EQ(e.adicionar(MACA, 2), 2);
  EXPECT_EQ(e.adicionar(MACA, 0), 0);
}

TEST_F(Mochila, RemovingTakesTheLatestTopLevelPiecesFirst) {
  e.adicionar(POCAO, 100);
  e.adicionar(MACA);
  e.adicionar(POCAO, 180);  // tops the first up to nothing more, then a new 80
  ASSERT_EQ(nivel(e.mochila), (Pares{{POCAO, 100}, {MACA, 1}, {POCAO, 100}, {POCAO, 80}}));
  EXPECT_TRUE(e.remover(POCAO, 90));
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 100}, {MACA, 1}, {POCAO, 90}}));

  int antes = avisos;
  EXPECT_FALSE(e.remover(POCAO, 191));
  EXPECT_FALSE(e.remover(OURO));
  EXPECT_EQ(avisos, antes);
  EXPECT_EQ(e.contar(POCAO), 190);
}

TEST_F(Mochila, ContentsAreUsedOnlyWhenTheTopLevelHasTooFew) {
  e.adicionar(BOLSA);
  e.adicionar(POCAO, 2);
  ASSERT_TRUE(e.mover(e.mochila, 1, itens_de(e.mochila, 0), 8));
  e.adicionar(POCAO, 3);
  EXPECT_TRUE(e.remover(POCAO, 4));
  EXPECT_EQ(nivel(e.mochila), (Pares{{BOLSA, 1}}));
  EXPECT_EQ(nivel(itens_de(e.mochila, 0)), (Pares{{POCAO, 1}}));
  // A used-up container leaves its contents on the top level.
  EXPECT_TRUE(e.remover(BOLSA));
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 1}}));
}

TEST_F(Mochila, RemovingContainersNestedInTheirOwnKindTakesEveryPieceAsked) {
  // A bag inside a bag: using up the outer one spills the inner one onto the top level,
  // where it must still be found.
  e.adicionar(BOLSA);
  e.adicionar(BOLSA);
  ASSERT_TRUE(e.mover(e.mochila, 1, itens_de(e.mochila, 0), 8));
  e.adicionar(POCAO, 4);
  ASSERT_TRUE(e.mover(e.mochila, 1, itens_de(itens_de(e.mochila, 0), 0), 8));
  ASSERT_EQ(e.contar(BOLSA), 2);
  EXPECT_TRUE(e.remover(BOLSA, 2));
  EXPECT_EQ(e.contar(BOLSA), 0);
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 4}}));
}

TEST_F(Mochila, MovingOntoAFullListMergesWhatFitsAndOtherwiseChangesNothing) {
  eng::Array destino;
  destino.push_back(e.entrada_nova(POCAO, 70));
  destino.push_back(e.entrada_nova(MACA, 1));
  e.adicionar(POCAO, 60);
  EXPECT_TRUE(e.mover(e.mochila, 0, destino, 2));
  EXPECT_EQ(nivel(destino), (Pares{{POCAO, 100}, {MACA, 1}}));
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 30}}));

  // Nothing left to top up: a refusal that leaves everything as it was.
  int antes = avisos;
  EXPECT_FALSE(e.mover(e.mochila, 0, destino, 2));
  EXPECT_EQ(nivel(e.mochila), (Pares{{POCAO, 30}}));
  EXPECT_EQ(nivel(destino), (Pares{{POCAO, 100}, {MACA, 1}}));
  EXPECT_EQ(avisos, antes);

  // With room, the rest of a partly merged stack moves as the same entry.
  eng::Array livre;
  livre.push_back(e.entrada_nova(POCAO, 90));
  eng::Dict movida = entrada(e.mochila, 0);
  EXPECT_TRUE(e.mover(e.mochila, 0, livre, 20));
  EXPECT_TRUE(e.mochila.empty());
  EXPECT_EQ(nivel(livre), (Pares{{POCAO, 100}, {POCAO, 20}}));
  EXPECT_TRUE(entrada(livre, 1).is_same(movida));
}

TEST_F(Mochila, WearingAndTakingOff) {
  e.adicionar(MACA);
  e.adicionar(SABRE);
  EXPECT_TRUE(e.equipar(MACA));
  EXPECT_EQ(e.equip["right_hand"], MACA);
  EXPECT_TRUE(e.equipar(SABRE));
  EXPECT_EQ(e.equip["right_hand"], SABRE);
  EXPECT_EQ(nivel(e.mochila), (Pares{{MACA, 1}}));

  EXPECT_FALSE(e.equipar(POCAO));  // no slot
  EXPECT_FALSE(e.equipar(ELMO));   // not carried
  EXPECT_FALSE(e.desequipar("head"));
  EXPECT_FALSE(e.desequipar("tail"));

  EXPECT_TRUE(e.desequipar("right_hand"));
  EXPECT_EQ(e.equip["right_hand"], 0);
  EXPECT_EQ(e.contar(SABRE), 1);

  // Wearing a container spills it; taking it off gives back an empty one.
  e.adicionar(BOLSA);
  e.adicionar(POCAO, 5);
  size_t pocao = e.mochila.size() - 1;
  ASSERT_TRUE(e.mover(e.mochila, int(pocao), itens_de(e.mochila, pocao - 1), 8));
  EXPECT_TRUE(e.equipar(BOLSA));
  EXPECT_EQ(e.contar(POCAO), 5);
  EXPECT_EQ(e.contar(BOLSA), 0);
  EXPECT_TRUE(e.desequipar("backpack"));
  auto todas = e.todas_entradas();
  EXPECT_EQ(todas.back().get_int("id"), BOLSA);
  EXPECT_TRUE(todas.back().get_array("itens").empty());
}

TEST_F(Mochila, WearingAmmunitionExchangesTheWornStack) {
  e.equip["ammo"] = PEDRA;
  e.municao_n = 5;
  e.adicionar(FLECHA, 12);
  EXPECT_TRUE(e.equipar(FLECHA));
  EXPECT_EQ(e.equip["ammo"], FLECHA);
  EXPECT_EQ(e.municao_n, 12);
  EXPECT_EQ(e.contar(FLECHA), 0);
  EXPECT_EQ(e.contar(PEDRA), 5);

  e.adicionar(FLECHA, 150);
  EXPECT_TRUE(e.equipar(FLECHA));
  EXPECT_EQ(e.municao_n, 100);
  EXPECT_EQ(e.contar(FLECHA), 62);

  EXPECT_TRUE(e.desequipar("ammo"));
  EXPECT_EQ(e.municao_n, 0);
  EXPECT_EQ(e.equip["ammo"], 0);
  EXPECT_EQ(e.contar(FLECHA), 162);
}

TEST_F(Mochila, NothingTakenOffIsEverLost) {
  e.equip["ring"] = ANEL;
  e.adicionar(ANEL_PILHA, 3);
  for (int i = 0; i < 19; ++i) e.adicionar(MACA);
  ASSERT_EQ(e.mochila.size(), 20u);
  int antes = avisos;
  EXPECT_FALSE(e.equipar(ANEL_PILHA));
  EXPECT_EQ(e.equip["ring"], ANEL);
  EXPECT_EQ(e.contar(ANEL_PILHA), 3);
  EXPECT_EQ(e.mochila.size(), 20u);
  EXPECT_EQ(avisos, antes);

  // No free slot anywhere: taking off is refused.
  EXPECT_EQ(e.vagas(), 0);
  EXPECT_FALSE(e.desequipar("ring"));
  EXPECT_EQ(e.equip["ring"], ANEL);

  // A worn stack bigger than the one slot left can hold stays worn, backpack untouched.
  EstadoJogador::TabelaItens t = itens();
  t[FLECHA].set("max_stack", 20);
  EstadoJogador m(t);
  m.equip["ammo"] = FLECHA;
  m.municao_n = 30;
  for (int i = 0; i < 19; ++i) m.adicionar(MACA);
  EXPECT_FALSE(m.desequipar("ammo"));
  EXPECT_EQ(m.municao_n, 30);
  EXPECT_EQ(m.mochila.size(), 19u);
}

// Containers added in numbers take the free places there were; none goes into another container
// added by the same call, so a chest of thousands of bags ends at once.
TEST_F(Mochila, ManyContainersTakeOnlyTheRoomThereWas) {
  struct Caso {
    const char* nome;
    bool aninhada;  // starts with the backpack holding the bag holding three potions
    int id, n;
  };
  for (const Caso& c : {Caso{"3000 backpacks, empty", false, MOCHILA, 3000},
                        Caso{"100000 backpacks, empty", false, MOCHILA, 100000},
                        Caso{"3000 bags, empty", false, BOLSA, 3000},
                        Caso{"3000 backpacks, nested", true, MOCHILA, 3000}}) {
    SCOPED_TRACE(c.nome);
    e.mochila.clear();
    if (c.aninhada) aninhar();
    const int vagas = e.vagas();
    const int64_t antes = e.contar(c.id);
    EXPECT_EQ(e.adicionar(c.id, c.n), c.n - vagas);
    EXPECT_EQ(e.contar(c.id), antes + vagas);
    EXPECT_EQ(e.vagas(), c.id == MOCHILA ? vagas * 20 : vagas * 8);  // every new one is empty
    for (const eng::Dict& d : e.todas_entradas()) {
      if (d.get_int("id") == c.id && !(c.aninhada && d.is_same(entrada(e.mochila, 0)))) {
        EXPECT_TRUE(d.get_array("itens").empty());
      }
    }
  }
}
