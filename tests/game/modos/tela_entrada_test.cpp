#include "src/game/tela_entrada.h"

#include <gtest/gtest.h>

#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "src/world/classes.h"

namespace {

TEST(TelaEntradaNick, CleaningKeepsLettersDigitsSpacesUnderscoreAndDash) {
  const struct {
    const char* dado;
    const char* limpo;
  } casos[] = {
      {"  ab ", "ab"},
      {"Ana Luz", "Ana Luz"},
      {"Joao!", "Joao"},
      {"J\xc3\xb5\xc3\xa3o", "Jo"},
      {"\tLobo_Cinza-2\n", "Lobo_Cinza-2"},
      {"abcdefghijklmnopqrstu", "abcdefghijklmnop"},
      {"a/../b;rm", "abrm"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TelaEntrada::limpar_nick(c.dado), c.limpo) << c.dado;
}

// The screen in a tree of its own, built as it enters.
class TelaEntradaTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    tela = arvore.root()->make_child<TelaEntrada>();
    tela->escolheu.connect([this](const std::string& n, const std::string& v) { escolhas.emplace_back(n, v); });
  }
  void digitar(const std::string& texto) {
    tela->_nick->set_text(texto);
    tela->_nick->text_changed.emit(texto);
  }
  eng::SceneTree arvore;
  TelaEntrada* tela = nullptr;
  std::vector<std::pair<std::string, std::string>> escolhas;
};

TEST_F(TelaEntradaTeste, ValidationWarnsAndDisablesTheButtonUntilNameAndClassAreGood) {
  const struct {
    const char* nick;
    const char* voc;
    const char* aviso;
  } casos[] = {
      {"  ab ", "knight", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"", "", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"!!!!", "druid", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"Ana", "", "Toque numa classe para escolher."},
      {"Ana Luz", "sorcerer", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nick);
    tela->_escolhida.clear();
    if (*c.voc) tela->_selecionar(c.voc);
    digitar(c.nick);
    EXPECT_EQ(tela->_aviso->text(), c.aviso);
    EXPECT_EQ(tela->_btn->disabled, std::string(c.aviso) != "");
    tela->_confirmar();
    EXPECT_TRUE(escolhas.empty() == (std::string(c.aviso) != ""));
  }
  ASSERT_EQ(escolhas.size(), 1u);
  EXPECT_EQ(escolhas[0], (std::pair<std::string, std::string>{"Ana Luz", "sorcerer"}));
  // Sent once; a second confirmation does nothing.
  tela->_confirmar();
  EXPECT_EQ(escolhas.size(), 1u);
}

TEST_F(TelaEntradaTeste, CardsFollowTheClassOrderAndAPressSelectsOne) {
  auto* grade = dynamic_cast<eng::GridContainer*>(tela->find_child("Classes"));
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->columns(), 4);
  ASSERT_EQ(grade->child_count(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const std::string voc(Classes::ORDEM[i]);
    EXPECT_EQ(grade->children()[i].get(), tela->_cards.at(voc));
    const auto* nome = dynamic_cast<const eng::Label*>(tela->_cards.at(voc)->find_child("Label"));
    ASSERT_NE(nome, nullptr);
    std::string esperado = Classes::dados(voc).nome;
    for (char& ch : esperado) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(nome->text(), esperado);
  }
  digitar("Ana");
  EXPECT_TRUE(tela->_btn->disabled);
  tela->_cards.at("paladin")->gui_input.emit(eng::InputEvent::touch(0, true, {5, 5}));
  EXPECT_EQ(tela->_escolhida, "paladin");
  EXPECT_FALSE(tela->_btn->disabled);
  tela->_cards.at("druid")->gui_input.emit(eng::InputEvent::mouse_button(eng::MouseButton::Right, true, {5, 5}));
  EXPECT_EQ(tela->_escolhida, "paladin");
  tela->_cards.at("druid")->gui_input.emit(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, {5, 5}));
  EXPECT_EQ(tela->_escolhida, "druid");
  // Only the chosen card wears the wide border.
  for (const auto& [voc, card] : tela->_cards)
    EXPECT_EQ(card->get_theme_style("panel").border_width[0], voc == "druid" ? 4.0f : 2.0f) << voc;
  // Enter in the name field confirms, and the screen goes at the end of the frame.
  tela->_nick->text_submitted.emit("Ana");
  ASSERT_EQ(escolhas.size(), 1u);
  EXPECT_EQ(escolhas[0].second, "druid");
  arvore.process_frame(0.016);
  EXPECT_EQ(arvore.root()->find_child("TelaEntrada"), nullptr);
}

}  // namespace
