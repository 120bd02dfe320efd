/*
 * Runs the entry screen without drawing it: first the name rule alone, then a built screen. The
 * fixture puts the screen in a bare scene tree and appends what escolheu emits to escolhas, so a
 * test judges a confirmation by what arrives there. Typing and pressing are imitated by emitting
 * the controls' own signals, and private parts are reached through AcessoTeste.
 */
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
#include "tests/game/modos/acesso_teste.h"

namespace {

TEST(TelaEntradaNick, ANameIsTrimmedAndAcceptedWholeOrRefusedNeverChanged) {
  // Length counts after trimming: "  ab " has five characters but only two once trimmed, so it is
  // refused, while 3 and 16 pass and 17 fails. The literal with \xa7 is split in two because the
  // letters after it are hex digits and would be read as part of the escape.
  const struct {
    const char* dado;
    const char* aceito;  // nullptr when refused
  } casos[] = {
      {"  Ana Luz ", "Ana Luz"},
      {"\tLobo_Cinza-2\n", "Lobo_Cinza-2"},
      {"abcdefghijklmnop", "abcdefghijklmnop"},
      {"abc", "abc"},
      {"  ab ", nullptr},
      {"abcdefghijklmnopq", nullptr},
      {"Joao!", nullptr},
      {"Ca\xc3\xa7" "ador", nullptr},
      {"J\xc3\xb5\xc3\xa3o", nullptr},
      {"a/../b;rm", nullptr},
      {"", nullptr},
  };
  for (const auto& c : casos) {
    const auto v = TelaEntrada::nick_aceito(c.dado);
    EXPECT_EQ(v.has_value(), c.aceito != nullptr) << c.dado;
    // A mismatch was already reported above; this only avoids reading an empty optional or
    // comparing with a null pointer.
    if (v && c.aceito) {
      EXPECT_EQ(*v, c.aceito);
    }
  }
}

// The screen in a tree of its own, built as it enters.
class TelaEntradaTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    tela = arvore.root()->make_child<TelaEntrada>();
    tela->escolheu.connect([this](const std::string& n, const std::string& v) { escolhas.emplace_back(n, v); });
  }
  // Fills the field before emitting, so the handler finds the same text in the field and in the
  // signal.
  void digitar(const std::string& texto) {
    AcessoTeste::nick(*tela)->set_text(texto);
    AcessoTeste::nick(*tela)->text_changed.emit(texto);
  }
  eng::SceneTree arvore;
  TelaEntrada* tela = nullptr;
  std::vector<std::pair<std::string, std::string>> escolhas;
};

TEST_F(TelaEntradaTeste, ValidationWarnsAndDisablesTheButtonUntilNameAndClassAreGood) {
  // When name and class are both bad the warning is about the name, as the row of two empty
  // strings shows. The rows share one screen, so the valid one must stay last: earlier, its entry
  // in escolhas would fail the empty checks of the rows after it.
  const struct {
    const char* nick;
    const char* voc;
    const char* aviso;
  } casos[] = {
      {"  ab ", "knight", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"", "", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"!!!!", "druid", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"Ca\xc3\xa7" "ador", "knight", "Escolha um nome com 3 a 16 letras ou numeros."},
      {"Ana", "", "Toque numa classe para escolher."},
      {"Ana Luz", "sorcerer", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nick);
    // The class picked by the previous row would survive otherwise: "Ana" with no class would
    // still have "knight" and be accepted. Clearing the field directly runs no validation; digitar
    // does that below, once the class is set.
    AcessoTeste::escolhida(*tela).clear();
    if (*c.voc) AcessoTeste::selecionar(*tela, c.voc);
    digitar(c.nick);
    EXPECT_EQ(AcessoTeste::aviso(*tela)->text(), c.aviso);
    EXPECT_EQ(AcessoTeste::btn(*tela)->disabled, std::string(c.aviso) != "");
    // Called even while the button is disabled, so the confirmation itself has to refuse bad
    // input.
    AcessoTeste::confirmar(*tela);
    EXPECT_TRUE(escolhas.empty() == (std::string(c.aviso) != ""));
  }
  ASSERT_EQ(escolhas.size(), 1u);
  EXPECT_EQ(escolhas[0], (std::pair<std::string, std::string>{"Ana Luz", "sorcerer"}));
  // Sent once; a second confirmation does nothing.
  AcessoTeste::confirmar(*tela);
  EXPECT_EQ(escolhas.size(), 1u);
}

TEST_F(TelaEntradaTeste, CardsFollowTheClassOrderAndAPressSelectsOne) {
  auto* grade = dynamic_cast<eng::GridContainer*>(tela->find_child("Classes"));
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->columns(), 4);
  // Fatal on a mismatch, because the loop indexes the children by position.
  ASSERT_EQ(grade->child_count(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const std::string voc(Classes::ORDEM[i]);
    EXPECT_EQ(grade->children()[i].get(), AcessoTeste::cards(*tela).at(voc));
    const auto* nome = dynamic_cast<const eng::Label*>(AcessoTeste::cards(*tela).at(voc)->find_child("Label"));
    ASSERT_NE(nome, nullptr);
    std::string esperado = Classes::dados(voc).nome;
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& ch : esperado) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(nome->text(), esperado);
  }
  digitar("Ana");
  EXPECT_TRUE(AcessoTeste::btn(*tela)->disabled);
  AcessoTeste::cards(*tela).at("paladin")->gui_input.emit(eng::InputEvent::touch(0, true, {5, 5}));
  EXPECT_EQ(AcessoTeste::escolhida(*tela), "paladin");
  EXPECT_FALSE(AcessoTeste::btn(*tela)->disabled);
  // A right press must leave the earlier choice alone; a touch and a left press both select.
  AcessoTeste::cards(*tela).at("druid")->gui_input.emit(
      eng::InputEvent::mouse_button(eng::MouseButton::Right, true, {5, 5}));
  EXPECT_EQ(AcessoTeste::escolhida(*tela), "paladin");
  AcessoTeste::cards(*tela).at("druid")->gui_input.emit(
      eng::InputEvent::mouse_button(eng::MouseButton::Left, true, {5, 5}));
  EXPECT_EQ(AcessoTeste::escolhida(*tela), "druid");
  // Only the chosen card wears the wide border.
  for (const auto& [voc, card] : AcessoTeste::cards(*tela))
    EXPECT_EQ(card->get_theme_style("panel").border_width[0], voc == "druid" ? 4.0f : 2.0f) << voc;
  // Enter in the name field confirms, and the screen goes at the end of the frame.
  AcessoTeste::nick(*tela)->text_submitted.emit("Ana");
  ASSERT_EQ(escolhas.size(), 1u);
  EXPECT_EQ(escolhas[0].second, "druid");
  // The search below starts at the root because tela points to a node the tree owns and has
  // removed by then.
  arvore.process_frame(0.016);
  EXPECT_EQ(arvore.root()->find_child("TelaEntrada"), nullptr);
}

}  // namespace
