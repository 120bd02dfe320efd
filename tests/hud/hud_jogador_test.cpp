/*
 * Drives the player's HUD without a window or GL: a test changes the shared player state, lets the
 * HUD refresh, and reads its labels, bars and icons back through the test accessor. Writing a
 * state field does not refresh the HUD by itself, so tests emit the state's change signal or call
 * the icon feed afterwards. Tests that read rectangles or send pointer events run the layout
 * first.
 */
#include "src/hud/hud_jogador.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "src/world/estado_jogador.h"
#include "tests/hud/acesso_teste.h"
#include "tests/hud/hud_fixture.h"

namespace {

// The HUD node hangs under the fixture's canvas layer, so hud is a plain pointer here. setup runs
// in the constructor body, when both the state and the node exist.
struct HudJogadorTest : hud_test::HudFixture {
  EstadoJogador estado;
  HudJogador* hud = camada->make_child<HudJogador>();
  HudJogadorTest() { hud->setup(estado); }
  // A hidden label reads as "(oculto)" whatever text it still holds, so stale text cannot pass for
  // a shown line, and a visible but blank line would differ too.
  std::string status() const {
    return AcessoTeste::lbl_status(*hud)->visible() ? AcessoTeste::lbl_status(*hud)->text() : "(oculto)";
  }
};

}  // namespace

TEST_F(HudJogadorTest, StatusLineNamesActiveConditionsInTheirOrder) {
  struct Caso {
    std::vector<std::string> condicoes;
    std::string linha;
  };
  // The names are given in a different order from the expected text: stun before poison still
  // reads "Envenenado | Atordoado". The order therefore belongs to the HUD and not to the order of
  // application. battle and pz add no words, so alone they leave the line hidden.
  const Caso casos[] = {{{}, "(oculto)"},
                        {{"stun", "poison"}, "Envenenado | Atordoado"},
                        {{"slow", "burn", "energy"}, "Queimando | Eletrizado | Lento"},
                        {{"battle", "pz"}, "(oculto)"}};
  for (const Caso& c : casos) {
    // The map is emptied by hand so that no condition leaks from the case before.
    estado.status.clear();
    for (const auto& n : c.condicoes) estado.aplicar_status(n, 10.0);
    estado.mudou.emit();
    EXPECT_EQ(status(), c.linha);
    // Walks all conditions the HUD knows, so icons that should stay dark are checked as well.
    // battle and pz are expected off even while the state carries them, because they follow
    // definir_extra.
    for (auto tipo : HudJogador::CONDICOES) {
      const bool esperado = tipo != "battle" && tipo != "pz" && estado.tem_status(tipo);
      EXPECT_EQ(hud->condicao_ativa(tipo), esperado) << tipo;
    }
  }
}

TEST_F(HudJogadorTest, LevelPercentIsCutWhileTheBarKeepsTheFraction) {
  // Places the experience 37.9% of the way from level 40 to 41. Rounding up keeps the fraction
  // from falling below 0.379; a text that rounded would say 38%, one that cuts says 37%.
  const int64_t base = EstadoJogador::xp_para_level(40), prox = EstadoJogador::xp_para_level(41);
  estado.level = 40;
  estado.xp = base + int64_t(std::ceil(0.379 * double(prox - base)));
  estado.magic_level = 3;
  estado.hp = 40;
  estado.mana = 7;
  estado.mudou.emit();
  const double pct = estado.progresso_level() * 100.0;
  // Guards the premise: outside 37.9 to 38.0 the text check below would no longer tell cutting
  // from rounding.
  ASSERT_GT(pct, 37.9);
  ASSERT_LT(pct, 38.0);
  EXPECT_EQ(AcessoTeste::lbl_lvl(*hud)->text(), "Level 40   (37%)   ML 3");
  EXPECT_DOUBLE_EQ(AcessoTeste::barra_xp(*hud)->value(), pct);
  EXPECT_EQ(AcessoTeste::lbl_hp(*hud)->text(), "Vida 40 / 150");
  // The maximum is still 150 although level was set to 40, since writing the field does not
  // recompute it.
  EXPECT_EQ(AcessoTeste::barra_hp(*hud)->max_value, 150);
  EXPECT_EQ(AcessoTeste::barra_hp(*hud)->value(), 40);
  EXPECT_EQ(AcessoTeste::lbl_mana(*hud)->text(), "Mana 7 / 35");
}

TEST_F(HudJogadorTest, BattleAndZoneIconsOnlyFollowTheExtraFlags) {
  HudJogador::IconeCondicao* battle = AcessoTeste::icones(*hud).at("battle");
  hud->definir_extra(false, false);
  // The icon starts dark, so passing false changes nothing and asks for no redraw.
  EXPECT_EQ(battle->redesenhos, 0);
  hud->definir_extra(true, false);
  EXPECT_TRUE(hud->condicao_ativa("battle"));
  EXPECT_FALSE(hud->condicao_ativa("pz"));
  EXPECT_EQ(battle->redesenhos, 1);
  hud->definir_extra(true, false);
  // Repeating the same flags must not repaint; the counter moves only when the icon's state
  // changes.
  EXPECT_EQ(battle->redesenhos, 1);
  hud->definir_extra(false, true);
  EXPECT_FALSE(hud->condicao_ativa("battle"));
  EXPECT_TRUE(hud->condicao_ativa("pz"));
  // An unknown name answers false instead of failing.
  EXPECT_FALSE(hud->condicao_ativa("nada"));
  EXPECT_EQ(AcessoTeste::icones(*hud).at("pz")->tooltip_text, "Protection Zone (zona segura)");
}

// The classic HUD's feed relights every icon by the hero's conditions, also when the two flags
// stay as they were and no change notice came.
TEST_F(HudJogadorTest, TheIconFeedFollowsConditionsWhenTheFlagsStay) {
  estado.aplicar_status("poison", 10.0);
  hud->mostrar_condicoes(true, false);
  ASSERT_TRUE(hud->condicao_ativa("poison"));
  estado.status.clear();
  // condicao_ativa tells what the icon last showed, not what the state holds now: poison is gone
  // from the state, but nothing has refreshed the HUD yet.
  EXPECT_TRUE(hud->condicao_ativa("poison"));
  // The flags equal those of the first call, so skipping the work on unchanged flags would leave
  // poison lit.
  hud->mostrar_condicoes(true, false);
  EXPECT_FALSE(hud->condicao_ativa("poison"));
  EXPECT_TRUE(hud->condicao_ativa("battle"));
  EXPECT_FALSE(hud->condicao_ativa("pz"));
}

TEST_F(HudJogadorTest, SkillsPanelAndDiaryToggleWithTheirTexts) {
  EXPECT_FALSE(AcessoTeste::painel_skills(*hud)->visible());
  EXPECT_TRUE(hud->alternar_skills());
  const std::string t = AcessoTeste::lbl_skills(*hud)->text();
  // Cuts the text before the first skill, so the header is compared exactly and the skill lines
  // are left to the searches below.
  EXPECT_EQ(t.substr(0, t.find("Fist")), "SKILLS [K]\nLevel  1\nExperience  0\nMagic Level  0\n\n");
  EXPECT_NE(t.find("Fist Fighting  10  (0%)\nClub Fighting  10  (0%)"), std::string::npos) << t;
  EXPECT_NE(t.find("Shielding  10  (0%)\n\nAtaque "), std::string::npos) << t;
  EXPECT_NE(t.find(" oz"), std::string::npos);
  // Half the tries that level 10 asks for must read as 50%. The panel is open at this point and
  // has to rewrite its text on the change signal.
  estado.skills["sword"].tries = EstadoJogador::tries_para(10, "sword") / 2;
  estado.mudou.emit();
  EXPECT_NE(AcessoTeste::lbl_skills(*hud)->text().find("Sword Fighting  10  (50%)"), std::string::npos);
  EXPECT_FALSE(hud->alternar_skills());

  EXPECT_TRUE(hud->alternar_diario({}));
  EXPECT_EQ(AcessoTeste::lbl_diario(*hud)->text(),
            "DIARIO DE QUESTS [L]\n(nenhuma quest - fale 'mission' com os NPCs)");
  // The second call hides the diary and returns false, yet it still writes the new list into the
  // label.
  EXPECT_FALSE(hud->alternar_diario({"a", "b"}));
  EXPECT_EQ(AcessoTeste::lbl_diario(*hud)->text(), "DIARIO DE QUESTS [L]\na\nb");
}

TEST_F(HudJogadorTest, DeathScreenStopsClicksAndItsButtonAsksForRespawn) {
  int pedidos = 0, outfits = 0;
  hud->confirmou_morte.connect([&] { ++pedidos; });
  hud->pediu_outfit.connect([&] { ++outfits; });
  EXPECT_FALSE(hud->morte_visivel());
  // Rectangles are only meaningful after a layout, and the click point is taken from the button's
  // centre.
  ui->layout();
  const eng::Rect2 outfit = AcessoTeste::btn_outfit(*hud)->global_rect();
  EXPECT_TRUE(tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, outfit.position + 0.5f * outfit.size)));
  tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, false, outfit.position + 0.5f * outfit.size));
  EXPECT_EQ(outfits, 1);
  // Elsewhere the HUD lets the pointer through to the world.
  EXPECT_FALSE(tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, {640, 300})));
  // The same point that let the press through above must now be taken by the death screen, which
  // needs a fresh layout before it can be hit.
  hud->mostrar_morte();
  ui->layout();
  EXPECT_TRUE(tree.dispatch_input(eng::InputEvent::mouse_button(eng::MouseButton::Left, true, {640, 300})));
  auto* ok = static_cast<eng::Button*>(AcessoTeste::morte(*hud)->find_child("Ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->size(), eng::Vec2(120, 34));
  // Emits the signal directly, so this checks the wiring to confirmou_morte and not the hit test.
  // Hiding the screen is a separate call.
  ok->pressed.emit();
  EXPECT_EQ(pedidos, 1);
  hud->esconder_morte();
  EXPECT_FALSE(hud->morte_visivel());
}

TEST_F(HudJogadorTest, PanelsSitAtTheirCornersAt1280x720) {
  hud->alternar_skills();
  hud->alternar_diario({});
  hud->mostrar_morte();
  ui->layout();
  const eng::Rect2 vida = AcessoTeste::painel_vida(*hud)->global_rect();
  EXPECT_EQ(vida.position.x, 8.0f);
  // The bottom edge is 720 - 8 = 712, the same 8 px margin as on the left.
  EXPECT_EQ(vida.position.y + vida.size.y, 712.0f);
  EXPECT_GE(vida.size.x, 240.0f);  // the bars' 220 px and the margins
  EXPECT_EQ(AcessoTeste::painel_skills(*hud)->global_position(), eng::Vec2(8, 210));
  EXPECT_EQ(AcessoTeste::painel_diario(*hud)->global_position(), eng::Vec2(8, 400));
  EXPECT_EQ(AcessoTeste::morte(*hud)->size(), eng::Vec2(1280, 720));
}

TEST_F(HudJogadorTest, OnThePhoneTextsAndTheOutfitButtonReachTheMinimums) {
  // The fixture's own HUD was set up before this switch, so a second one is made under the phone
  // profile.
  celular(true);
  auto* outro = camada->make_child<HudJogador>();
  outro->setup(estado);
  ui->layout();
  for (eng::Label* l : {AcessoTeste::lbl_hp(*outro), AcessoTeste::lbl_mana(*outro), AcessoTeste::lbl_status(*outro),
                        AcessoTeste::lbl_skills(*outro)})
    EXPECT_GE(l->font_size(), 14);
  EXPECT_GE(AcessoTeste::btn_outfit(*outro)->size().y, 60.0f);
  EXPECT_GE(AcessoTeste::btn_outfit(*outro)->font_size(), 14);
}
