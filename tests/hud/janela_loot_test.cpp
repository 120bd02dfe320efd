// The loot window on the corpses it is built for: its title and item buttons, the buttons'
// takes, and its closing.
#include "src/hud/janela_loot.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "tests/hud/acesso_teste.h"  // before the corpse fixture, which fills tables through it
#include "tests/combat/corpos_fixture.h"

namespace combate_teste {
namespace {

// The corpses with the play screen's window attached, as the root attaches it.
class JanelaLootTeste : public CorposTeste {
 protected:
  void SetUp() override {
    CorposTeste::SetUp();
    auto* ui = arvore.root()->make_child<eng::Node>("Ui");
    janela = ui->add_child(std::make_unique<JanelaLoot>(*corpos));
    corpos->anexar_janela(janela);
  }
  eng::Button* botao(size_t i) { return static_cast<eng::Button*>(AcessoTeste::grade(*janela)->children()[i].get()); }
  JanelaLoot* janela = nullptr;
};

TEST_F(JanelaLootTeste, StartsHiddenUnderItsName) {
  EXPECT_EQ(janela->name(), "JanelaLoot");
  EXPECT_FALSE(janela->visible());
}

TEST_F(JanelaLootTeste, WindowShowsEntriesAndEmptyCorpse) {
  const int id = corpo_com({{OURO, 10}, {ARMADURA, 1}});
  corpos->abrir(id);
  EXPECT_TRUE(janela->visible());
  EXPECT_EQ(AcessoTeste::titulo(*janela)->text(), "Corpo de Rato");
  ASSERT_EQ(AcessoTeste::grade(*janela)->child_count(), 2u);
  auto* b0 = botao(0);
  EXPECT_EQ(b0->text(), "$\n10");
  EXPECT_EQ(b0->tooltip_text, "10 x Gold Coin");
  EXPECT_EQ(botao(1)->tooltip_text, "Plate Armor");
  b0->pressed.emit();
  EXPECT_EQ(estado->contar(OURO), 10);
  ASSERT_EQ(AcessoTeste::grade(*janela)->child_count(), 1u);
  corpos->pegar(id, 0);
  ASSERT_EQ(AcessoTeste::grade(*janela)->child_count(), 1u);
  EXPECT_EQ(static_cast<eng::Label*>(AcessoTeste::grade(*janela)->children()[0].get())->text(), "(vazio)");
  corpos->abrir(12345);
  EXPECT_EQ(corpos->aberto_id, id);
}

TEST_F(JanelaLootTeste, TakeAllRefillsWithWhatStaysAndTheCrossCloses) {
  mochila_cheia();
  estado->mochila.set(0, estado->entrada_nova(OURO, 50));
  const int id = corpo_com({{OURO, 3}, {POCAO, 1}, {OURO, 2}});
  corpos->abrir(id);
  AcessoTeste::btn_tudo(*janela)->pressed.emit();
  EXPECT_EQ(estado->contar(OURO), 53);
  ASSERT_EQ(AcessoTeste::grade(*janela)->child_count(), 2u);
  EXPECT_EQ(botao(0)->tooltip_text, "Health Potion");
  EXPECT_EQ(botao(1)->tooltip_text, "2 x Gold Coin");
  auto* x = dynamic_cast<eng::Button*>(janela->find_child("Fechar"));
  ASSERT_NE(x, nullptr);
  x->pressed.emit();
  EXPECT_FALSE(janela->visible());
  EXPECT_EQ(corpos->aberto_id, -1);
}

// The classic HUD is made after the window, and its Battle List grows over the window's corner:
// an opened window goes above it, where its buttons take the clicks.
TEST_F(JanelaLootTeste, OpensAboveWhatWasMadeAfterIt) {
  eng::Node* ui = janela->parent();
  ui->make_child<eng::Node>("Hud");
  corpos->abrir(corpo_com({{OURO, 1}}));
  EXPECT_EQ(ui->children().back().get(), janela);
}

TEST_F(JanelaLootTeste, ClosesWhenItsCorpseTurnsToDust) {
  const int id = corpo_com({{OURO, 1}});
  corpos->corpo(id)->t = CorposLoot::T_OSSOS - 0.1;
  corpos->abrir(id);
  ASSERT_TRUE(janela->visible());
  arvore.process_frame(0.2);
  EXPECT_EQ(corpos->corpo(id), nullptr);
  EXPECT_FALSE(janela->visible());
}

}  // namespace
}  // namespace combate_teste
