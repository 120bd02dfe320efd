/*
 * Exercises the inventory panel against a real player state: opening nested containers, dragging
 * entries between lists, equipping, using and window placement. Dict and Array act as shared
 * handles here, so mochila_b, bag and the lists taken from them stay tied to the contents of
 * estado.mochila, and a move made by the panel shows through them. Calls such as abrir_container
 * and soltar go straight to the panel, while the click test sends real input events and needs a
 * layout first. Code that edits the backpack list directly must emit estado.mudou for the panel to
 * notice.
 */
#include "src/hud/painel_inventario.h"

#include <gtest/gtest.h>

#include <ranges>

#include "engine/core/json.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "src/world/estado_jogador.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

using eng::Array;
using eng::Dict;

namespace {

// "container" is the number of slots, and an item without it cannot be opened. Meat has no weight
// entry.
EstadoJogador::TabelaItens tabela() {
  EstadoJogador::TabelaItens t;
  t[1987] = Dict{{"name", "Backpack"}, {"container", 8}, {"weight", 18}};
  t[1988] = Dict{{"name", "Bag"}, {"container", 4}, {"weight", 8}};
  t[2148] = Dict{{"name", "Gold Coin"}, {"stackable", true}, {"weight", 0.1}};
  t[2400] = Dict{{"name", "Sword"}, {"equip_slot", "right_hand"}, {"weight", 35}};
  t[2666] = Dict{{"name", "Meat"}, {"stackable", true}};
  return t;
}

struct InventarioTest : hud_test::HudFixture {
  // Must stay declared before estado, which is built from it: members are initialised in the order
  // of declaration.
  EstadoJogador::TabelaItens itens = tabela();
  EstadoJogador estado{itens};
  std::vector<int> usados;
  PainelInventario* inv = camada->make_child<PainelInventario>();
  Dict mochila_b, bag;

  InventarioTest() {
    // Drops whatever the state starts with, so that the indices used by the tests hold: 0 is the
    // Backpack with the Bag inside, 1 is the Sword.
    estado.mochila.clear();
    mochila_b = estado.entrada_nova(1987, 1);
    bag = estado.entrada_nova(1988, 1);
    mochila_b.get_array("itens").push_back(bag);
    estado.mochila.push_back(mochila_b);
    estado.mochila.push_back(estado.entrada_nova(2400, 1));
    inv->setup(estado, [this](int id) { usados.push_back(id); });
    // Turns the panel visible. The container window shows only while the panel does, so calling
    // this again hides both.
    inv->alternar();
  }
  // Gives a text snapshot to compare later. A second Array would share its contents with the first
  // and change along with it.
  std::string json(const Array& a) const { return eng::json::write(eng::Variant(a)); }
  // Adds up the amounts over all stacks of an id in this one list, without looking into containers
  // inside it.
  int n_de(const Array& lista, int id) const {
    int n = 0;
    for (const auto& v : lista)
      if (v.to_dict().get_int("id") == id) n += int(v.to_dict().get_int("n"));
    return n;
  }
};

}  // namespace

TEST_F(InventarioTest, NestedContainersShowTheirPathAndBackButton) {
  EXPECT_FALSE(inv->janela_container_visivel());
  ASSERT_TRUE(inv->abrir_container(mochila_b));
  // With one container open the button closes the window, and with a deeper one it goes back a
  // level.
  EXPECT_EQ(AcessoTeste::btn_voltar(*inv)->text(), "Fechar");
  ASSERT_TRUE(inv->abrir_container(bag));
  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack > Bag");
  EXPECT_EQ(AcessoTeste::btn_voltar(*inv)->text(), "Voltar");
  // An empty container still counts its own weight, here 8.0. The Backpack further down shows 18 +
  // 8 = 26.0, its own weight plus that of the Bag.
  EXPECT_EQ(AcessoTeste::lbl_sub(*inv)->text(), "Mochila > Backpack > Bag  0/4  8.0 oz");
  // There is a cell for each slot, filled or not.
  EXPECT_EQ(AcessoTeste::grade_sub(*inv)->child_count(), 4u);
  EXPECT_TRUE(inv->janela_container_visivel());
  inv->voltar();
  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack");
  EXPECT_EQ(AcessoTeste::lbl_sub(*inv)->text(), "Mochila > Backpack  1/8  26.0 oz");
  AcessoTeste::btn_voltar(*inv)->pressed.emit();
  EXPECT_FALSE(inv->janela_container_visivel());
  EXPECT_FALSE(inv->abrir_container(estado.mochila[1].to_dict()));  // no container
  // A top-level container opened while a nested one is open replaces the whole stack.
  inv->abrir_container(mochila_b);
  inv->abrir_container(bag);
  inv->abrir_container(mochila_b);
  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack");
  // Hiding keeps the stack for the next showing.
  inv->alternar();
  EXPECT_FALSE(inv->janela_container_visivel());
  inv->alternar();
  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack");
}

TEST_F(InventarioTest, DragsMoveBetweenBackpackAndContainersWithinTheRules) {
  estado.adicionar(2666, 3);
  // The two entries from the fixture hold indices 0 and 1, so the Meat comes third.
  const Dict carne = estado.mochila[2].to_dict();
  const Array dentro = mochila_b.get_array("itens");
  // Backpack to the container and back.
  EXPECT_TRUE(inv->soltar(PainelInventario::dados_de_arrasto(estado.mochila, carne), dentro, 8));
  EXPECT_EQ(n_de(dentro, 2666), 3);
  EXPECT_EQ(n_de(estado.mochila, 2666), 0);
  EXPECT_TRUE(inv->soltar(PainelInventario::dados_de_arrasto(dentro, carne), estado.mochila, 20));
  EXPECT_EQ(n_de(estado.mochila, 2666), 3);
  // A container onto itself or into its own child is refused.
  const std::string antes = json(estado.mochila);
  EXPECT_FALSE(inv->soltar(PainelInventario::dados_de_arrasto(estado.mochila, mochila_b), dentro, 8));
  // The Bag lies inside the Backpack, so accepting this would make a container hold itself.
  EXPECT_FALSE(inv->soltar(PainelInventario::dados_de_arrasto(estado.mochila, mochila_b), bag.get_array("itens"), 4));
  // Data without its list, or an entry no longer in its list, does nothing.
  EXPECT_FALSE(inv->soltar(eng::Variant(Dict{{"entrada", carne}}), dentro, 8));
  // The Meat went back to the backpack above, so dentro is a stale source for it.
  EXPECT_FALSE(inv->soltar(PainelInventario::dados_de_arrasto(dentro, carne), estado.mochila, 20));
  EXPECT_EQ(json(estado.mochila), antes);
  // The capacity of a list is its owner's, or the backpack's.
  EXPECT_EQ(inv->capacidade_da_lista(dentro), 8);
  EXPECT_EQ(inv->capacidade_da_lista(bag.get_array("itens")), 4);
  EXPECT_EQ(inv->capacidade_da_lista(estado.mochila), 20);
}

TEST_F(InventarioTest, SixtyCoinsOntoSeventyMergeThirty) {
  struct Caso {
    const char* nome;
    int enchimento;  // other entries in the bag next to the 70 coins
    int na_bag, fica;
  };
  // A stack holds at most 100, so 70 takes 30 of the 60 coins. With a free slot the other 30 form
  // a second stack in the bag, 130 in total. With 1 + 3 = 4 of 4 slots taken they stay behind.
  const Caso casos[] = {{"room for the rest", 0, 100 + 30, 0}, {"bag full", 3, 100, 30}};
  for (const Caso& c : casos) {
    Array b = bag.get_array("itens");
    // Clears the real contents of the Bag through the shared handle, so the cases don't add up.
    b.clear();
    b.push_back(estado.entrada_nova(2148, 70));
    for (int i = 0; i < c.enchimento; ++i) b.push_back(estado.entrada_nova(2400, 1));
    Dict moedas = estado.entrada_nova(2148, 60);
    estado.mochila.push_back(moedas);
    inv->soltar(PainelInventario::dados_de_arrasto(estado.mochila, moedas), b, 4);
    EXPECT_EQ(n_de(b, 2148), c.na_bag) << c.nome;
    EXPECT_EQ(n_de(estado.mochila, 2148), c.fica) << c.nome;
    // Runs from the end because erasing shifts the later entries down. Coins left over would
    // otherwise count in the next case.
    for (size_t i = estado.mochila.size(); i-- > 0;)
      if (estado.mochila[i].to_dict().get_int("id") == 2148) estado.mochila.erase_at(i);
  }
}

TEST_F(InventarioTest, AnOpenContainerMovedAwayOrUsedUpCloses) {
  inv->abrir_container(mochila_b);
  inv->abrir_container(bag);
  // The Bag leaves the Backpack: it and nothing outside it closes.
  EXPECT_TRUE(inv->soltar(PainelInventario::dados_de_arrasto(mochila_b.get_array("itens"), bag), estado.mochila, 20));
  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack");
  // Removes the Backpack behind the panel's back. The panel drops it from the open stack only once
  // mudou is emitted.
  estado.mochila.erase_at(0);
  estado.mudou.emit();
  EXPECT_EQ(inv->caminho_aberto(), "Mochila");
  EXPECT_FALSE(inv->janela_container_visivel());
}

TEST_F(InventarioTest, DollAndBackpackCellsClickToEquipTakeOffAndUse) {
  ui->layout();
  EXPECT_EQ(AcessoTeste::doll(*inv)->child_count(), 12u);
  for (eng::Node* n :
       AcessoTeste::doll(*inv)->children() | std::views::transform([](const auto& p) { return p.get(); })) {
    auto* c = static_cast<eng::Control*>(n);
    // The doll takes no part in dragging: its cells have neither a drop check nor drag data and
    // work by clicks alone.
    EXPECT_FALSE(c->can_drop_data) << c->name();
    EXPECT_FALSE(c->get_drag_data) << c->name();
  }
  EXPECT_EQ(static_cast<eng::Button*>(AcessoTeste::doll(*inv)->child(0))->text(), "Amulet");
  EXPECT_EQ(AcessoTeste::bolsa(*inv)->child_count(), 20u);
  // Presses and releases at the middle of the cell, then runs a frame and a layout so that the
  // next click finds current positions. Callers fetch the cell again for each click instead of
  // keeping a pointer.
  auto clique = [&](eng::Control* c, eng::MouseButton botao) {
    const eng::Vec2 p = c->global_position() + 0.5f * c->size();
    tree.dispatch_input(eng::InputEvent::mouse_button(botao, true, p));
    tree.dispatch_input(eng::InputEvent::mouse_button(botao, false, p));
    tree.process_frame(0.016);
    ui->layout();
  };
  clique(static_cast<eng::Control*>(AcessoTeste::bolsa(*inv)->child(1)), eng::MouseButton::Left);
  EXPECT_EQ(estado.equip["right_hand"], 2400);
  EXPECT_NE(static_cast<eng::Button*>(AcessoTeste::doll(*inv)->child(5))->tooltip_text.find("Sword (Right Hand)"),
            std::string::npos);
  clique(static_cast<eng::Control*>(AcessoTeste::doll(*inv)->child(5)), eng::MouseButton::Left);
  // An empty slot holds 0, not a missing key.
  EXPECT_EQ(estado.equip["right_hand"], 0);
  estado.adicionar(2666, 2);
  ui->layout();
  // The Sword is back in the backpack after being taken off, so the Meat sits in cell 2. A right
  // click passes its id to the callback given to setup.
  clique(static_cast<eng::Control*>(AcessoTeste::bolsa(*inv)->child(2)), eng::MouseButton::Right);
  EXPECT_EQ(usados, (std::vector<int>{2666}));
  clique(static_cast<eng::Control*>(AcessoTeste::bolsa(*inv)->child(0)), eng::MouseButton::Right);
  EXPECT_EQ(inv->caminho_aberto(), "Mochila > Backpack");
  EXPECT_EQ(static_cast<eng::Button*>(AcessoTeste::bolsa(*inv)->child(0))->tooltip_text,
            "Backpack (1/8) - clique para abrir");
}

TEST_F(InventarioTest, WindowsSitAtTheTopRightAndTheContainerBesideIt) {
  inv->abrir_container(mochila_b);
  tree.process_frame(0.016);
  ui->layout();
  const eng::Rect2 r = inv->global_rect();
  EXPECT_EQ(r.position, eng::Vec2(1280 - 512, 92));
  EXPECT_EQ(r.size.x, 280.0f);
  const eng::Rect2 sub = AcessoTeste::janela_sub(*inv)->global_rect();
  EXPECT_EQ(sub.position.y, 92.0f);
  // Measured from its right edge, so the check holds for any width of the container window: 768 -
  // 8 = 760.
  EXPECT_EQ(sub.position.x + sub.size.x, r.position.x - 8.0f);
  // The container window is not a direct child of the panel, although it is placed relative to it.
  EXPECT_NE(AcessoTeste::janela_sub(*inv)->parent(), static_cast<eng::Node*>(inv));
}

TEST_F(InventarioTest, OnThePhoneEveryCellReachesTheTouchMinimum) {
  celular(true);
  // Builds a new panel after switching to phone mode, as the fixture's own was built before the
  // switch.
  auto* outro = camada->make_child<PainelInventario>();
  // The use callback is empty, which is enough here because no cell is clicked.
  outro->setup(estado, {});
  outro->alternar();
  ui->layout();
  for (eng::GridContainer* g : {AcessoTeste::doll(*outro), AcessoTeste::bolsa(*outro)})
    for (size_t i = 0; i < g->child_count(); ++i) {
      auto* c = static_cast<eng::Control*>(g->child(i));
      // The smaller side counts, so a wide but flat cell fails.
      EXPECT_GE(std::min(c->size().x, c->size().y), 60.0f) << c->name();
    }
}
