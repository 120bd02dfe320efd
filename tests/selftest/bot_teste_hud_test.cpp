// The classic HUD phase headless on the shipped island, with the interface laid out: the HUD
// checks, its sizes, the double taps and the end's leftover check, on the desktop and on the
// phone profile; each spoiled value stops it with that check's line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_root.h"
#include "src/combat/alvo_combate.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/escala_hud.h"
#include "src/game/hud_classico.h"
#include "src/game/toque.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/selftest/bot_teste.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using raiz_teste::DT;

// Simulated seconds, since each turn of the loop adds one frame's DT. A phase that stalls here
// just stops being driven, and the checks on its output or its next phase then notice it.
constexpr double LIMITE_S = 8.0;

class HudFase : public bot_teste::BotTesteTest {
 protected:
  // The test safe area, the phone switch and the input queue are global and outlive the root, so a
  // phone test would otherwise hand its settings and any undelivered taps to the next test. They
  // go back before the base class takes its own part down.
  void TearDown() override {
    EscalaHud::area_segura_teste = {};
    EscalaHud::ativo = false;
    eng::Input::get().reset();
    BotTesteTest::TearDown();
  }
  // Phase 220 alone, with an interface root so that the controls have places and sizes.
  BotTeste& iniciar_220(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--bot", "--bot_fase=220"};
    args.insert(args.end(), extra.begin(), extra.end());
    VeskMain& r = iniciar(args, {}, raiz_teste::AGORA, [this](VeskMain&) {
      arvore->root()->make_child<eng::UiRoot>()->set_window_size({1280, 720});
    });
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void and this one returns a reference.
    EXPECT_NE(AcessoTeste::robo(r), nullptr);
    return robo(r);
  }
  // The frames until the phase ends, each after the waiting input as the main loop sends it;
  // the failure lines.
  std::string rodar_fase(BotTeste& bot) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Three ways out: the phase moves on, a check fails, or time runs out. Failure is asked for
    // separately because a failed verifier need not leave its phase.
    for (double t = 0.0; t < LIMITE_S && AcessoTeste::fase(bot) == 220 && !AcessoTeste::falhou(bot); t += DT) {
      // Taps that the phase queues during one frame reach the tree just before the next one.
      // Without this call the queued input would not be delivered by this loop.
      eng::Input::get().flush(*arvore);
      arvore->process_frame(DT);
    }
    // Both texts are replaced here, not added to as in ate_sair, so each call leaves only its own
    // output for the checks that follow.
    saida = ::testing::internal::GetCapturedStdout();
    erros = ::testing::internal::GetCapturedStderr();
    return bot_teste::linhas_falha(erros);
  }
};

TEST_F(HudFase, ClassicHudPhasePassesOnTheDesktopAndLeavesNoTestSave) {
  BotTeste& bot = iniciar_220();
  ASSERT_EQ(rodar_fase(bot), "");
  // The four colours are pinned in this order; the first, 29db38, is the one expected of a full
  // health bar.
  EXPECT_NE(saida.find("BOT_STEP_M11_5 cores=[\"29db38\", \"f7db24\", \"ff850f\", \"ed211c\"] battle="), std::string::npos)
      << saida;
  // The look text, the menu entries and the closing BOT_OK line are matched as one string, so
  // nothing may be printed between the end of the step line and BOT_OK.
  EXPECT_NE(saida.find("item='Voce ve Club (Atk:7, Def:7). Pesa 25.00 oz.' menu_mob=[2, 3, 1]\nBOT_OK fase 220 (M11.5)\n"),
            std::string::npos)
      << saida;
  EXPECT_NE(saida.find("MEDIDA_HUD botao da barra de magias: "), std::string::npos);
  EXPECT_NE(saida.find("MEDIDA_HUD texto console: fonte "), std::string::npos);
  // The sizes line is printed under the phone profile only, so its absence here shows that the
  // desktop run did not take that branch.
  EXPECT_EQ(saida.find("BOT_STEP_M13_14_tamanhos"), std::string::npos);
  EXPECT_NE(saida.find("BOT_STEP_M13_14_hud skills_x_console=ok toque_duplo_no_hud=ok celular=false "
                       "area_segura_ok=false\n"),
            std::string::npos)
      << saida;
  // The desktop run ends at sub-step 10, one short of the phone run, which ends at 11.
  EXPECT_EQ(AcessoTeste::h5_etapa(bot), 10);
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_TRUE(raiz->sobras_de_teste_desta_rodada().empty());
  EXPECT_EQ(raiz->hud_classico->outfit, "Citizen");
  // No check of the hero's target here: the sizes step's double tap on the ground two tiles away
  // targets a creature that has walked there, as a tap on a creature should.
  EXPECT_TRUE(raiz->hud_classico->console->recolhido);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
}

TEST_F(HudFase, ClassicHudPhaseInTheHeadlessChainGoesToTheFieldsPhase) {
  BotTeste& bot = iniciar_220();
  // Starting with a phase number makes the verifier end after that phase. Clearing the flag once
  // it has started lets it carry on as in a full run, here to 230.
  AcessoTeste::fase_unica(bot) = false;
  ASSERT_EQ(rodar_fase(bot), "");
  EXPECT_EQ(AcessoTeste::fase(bot), 230);
  EXPECT_EQ(AcessoTeste::timer(bot), 0.0);
}

TEST_F(HudFase, ClassicHudPhaseOnThePhoneChecksSizesAndTheSafeArea) {
  BotTeste& bot = iniciar_220({"--perfil_celular"});
  // Fatal on purpose: if the argument had not switched the phone scale on, the checks below would
  // be judging a desktop run.
  ASSERT_TRUE(EscalaHud::ativo);
  ASSERT_EQ(rodar_fase(bot), "");
  EXPECT_NE(saida.find("BOT_STEP_M13_14_tamanhos botoes="), std::string::npos) << saida;
  EXPECT_NE(saida.find("celular=true area_segura_ok=true\n"), std::string::npos) << saida;
  EXPECT_EQ(AcessoTeste::h5_etapa(bot), 11);
  // The test safe area is cleared and the real margins come back.
  EXPECT_EQ(EscalaHud::area_segura_teste.size, eng::Vec2i(0, 0));
  EXPECT_EQ(EscalaHud::margens, (std::array<double, 4>{0, 0, 0, 0}));
}

TEST_F(HudFase, ClassicHudPhaseWithADisplayTakesItsThreePicturesAndEnds) {
  BotTeste& bot = iniciar_220();
  AcessoTeste::fase_unica(bot) = false;
  // The display stub keeps a reference to this list, so it has to stay alive while the phase runs.
  std::vector<std::string> capturas;
  bot_teste::com_tela(bot, capturas);
  ASSERT_EQ(rodar_fase(bot), "");
  // Fatal because the next lines index the first three entries.
  ASSERT_EQ(capturas.size(), 3u);
  EXPECT_TRUE(capturas[0].ends_with("build/provas/M11_5/menu_contexto.png")) << capturas[0];
  EXPECT_TRUE(capturas[1].ends_with("build/provas/M11_5/outfit.png")) << capturas[1];
  EXPECT_TRUE(capturas[2].ends_with("build/provas/M13_14/fase220_tudo_aberto.png")) << capturas[2];
  EXPECT_NE(saida.find("PROVA_M11_5=menu_contexto.png\nPROVA_M11_5=outfit.png\n"), std::string::npos) << saida;
  // The chain flag is cleared here too, yet the phase ends instead of going to 230: with a display
  // to picture, it is the last one.
  EXPECT_EQ(AcessoTeste::fase(bot), BotTeste::FASE_FIM);
  EXPECT_EQ(raiz->hud_classico->outfit, "Citizen");
}

TEST_F(HudFase, ClassicHudPhaseNamesTheCheckThatEachSpoiledValueFails) {
  struct Caso {
    std::string nome;
    std::vector<std::string> args;
    int etapa;  // spoiled once the phase reaches this sub-step
    std::function<void(VeskMain&)> estragar;
    std::string falha;  // the start of the failure line
  };
  // Applies a change to the figure of each monster that has one; NPCs and creatures without a
  // figure are passed over.
  const auto todos_os_monstros = [](VeskMain& r, const std::function<void(BonecoVesk&)>& fn) {
    for (Criatura& c : r.bots->world_mobs)
      if (BonecoVesk* b = c.is_npc ? nullptr : AcessoTeste::boneco_de(c.node.get())) fn(*b);
  };
  const Caso casos[] = {
      {"sem monstros",
       {},
       1,
       [](VeskMain& r) { bot_teste::sem_monstros(r); },
       "Nenhum monstro perto do ponto de caca (mais perto a 99)"},
      {"barra sem preenchimento",
       {},
       0,
       [&](VeskMain& r) { todos_os_monstros(r, [](BonecoVesk& b) { AcessoTeste::hp_bar_fill(b) = nullptr; }); },
       "Barra a 100% com cor 000000 (esperado 29db38)"},
      {"lista olha outro andar",
       {},
       0,
       [](VeskMain& r) { r.hud_classico->battle->get_grid = [&r] { return r.player_grid + eng::Vec3i(0, 0, 1); }; },
       "Monstro a "},
      {"fala de NPC tambem no Server Log",
       {},
       0,
       [](VeskMain& r) {
         // Copies each NPC line into the Server Log tab as well, which is the leak that the phase
         // looks for.
         r.janela_npc->falou.connect(r.hud_classico, [&r](const std::string& quem, const std::string& t, bool) {
           r.hud_classico->console->escrever(quem + ": " + t, ConsoleAbas::COR_NPC, ConsoleAbas::A_SERVER);
         });
       },
       "Fala de NPC vazou para o Server Log"},
      {"club mais fraco",
       {},
       0,
       [](VeskMain& r) { AcessoTeste::item_defs(*r.mapa)[2382]["attack"] = eng::Variant(6); },
       "Look do Club: 'Voce ve Club (Atk:6, Def:7)"},
      {"skills sem caber na tela",
       {},
       0,
       [](VeskMain& r) {
         // A minimum height of 2000 cannot fit in a window 720 high, whatever the layout does with
         // the rest.
         AcessoTeste::painel_skills(*r.hud)->set_custom_minimum_size({200.0f, 2000.0f});
       },
       "Skills [P: "},
      {"toque sem raiz do HUD",
       {},
       0,
       [](VeskMain& r) { r.toque->hud_raiz = nullptr; },
       "Toque nao reconheceu o botao 1 da barra como HUD ("},
      {"toque surdo",
       {},
       0,
       [](VeskMain& r) { r.toque->set_process_input(false); },
       "Toque duplo no chao deixou de contar como gesto (duplo=0)"},
      {"fonte pequena no celular",
       {"--perfil_celular"},
       4,
       [](VeskMain& r) { AcessoTeste::btn_atalhos(r)->add_theme_font_size_override("font_size", 8); },
       "M13.14: 1 controles fora de 48 dp / 12 sp: "},
      {"copia de save deixada de lado",
       {},
       0,
       [](VeskMain& r) {
         // The name carries this process's id, as in heroi_p4242.json.quebrado for id 4242, which
         // ties the file to the present run for the leftover check.
         eng::files::write_text(AcessoTeste::pasta_saves(r) + "/heroi_p" + std::to_string(r.pid()) + ".json.quebrado",
                                "{");
       },
       "M13.14: sobras de teste desta rodada em "},
  };
  for (const Caso& c : casos) {
    BotTeste& bot = iniciar_220(c.args);
    // Advances one frame at a time, for at most 200, so that the value is spoiled as soon as the
    // wanted sub-step is reached. Rows with sub-step 0 skip the loop and are spoiled before the
    // first frame.
    for (int i = 0; i < 200 && AcessoTeste::h5_etapa(bot) < c.etapa; ++i) passos(DT);
    ASSERT_EQ(AcessoTeste::h5_etapa(bot), c.etapa) << c.nome << ": " << erros;
    c.estragar(*raiz);
    const std::string falhas = rodar_fase(bot);
    // Searching backwards from position 0 matches only at the very start. The expected texts are
    // beginnings because many of these lines go on with measured values.
    EXPECT_EQ(falhas.rfind("BOT_FALHA fase 220: " + c.falha, 0), 0u) << c.nome << ": " << falhas;
    // One line break means one failure line: the phase stops at the first check that fails and
    // does not report others after it.
    EXPECT_EQ(std::count(falhas.begin(), falhas.end(), '\n'), 1) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_M13_14_hud"), std::string::npos) << c.nome;
    EXPECT_TRUE(AcessoTeste::falhou(bot)) << c.nome;
    // The switch is global and TearDown runs only after the whole table, so it is cleared by hand
    // before the next row, which may be a desktop one.
    EscalaHud::ativo = false;
  }
}

}  // namespace
