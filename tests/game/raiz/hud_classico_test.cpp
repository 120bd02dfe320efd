// The classic HUD on the started root: its console feed and the placement of the console and
// the skills panel.
#include "src/game/hud_classico.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/ui/panel_container.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/hud/console_abas.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/world/estado_jogador.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// The helpers below reach the console through raiz, so a test calls iniciar() before it uses them.
class HudClassicoTest : public RaizTeste {
 protected:
  std::vector<std::string> servidor() const { return raiz->hud_classico->console->linhas_da_aba("Server Log"); }
  // Counts lines, not occurrences: each line of the Default tab adds 0 or 1. The match is a
  // substring, so a short fragment such as "Voce perdeu" counts every loss line whatever its
  // number or cause, which the tests use to prove that no extra line was written.
  size_t linhas_com(std::string_view trecho) const {
    size_t n = 0;
    for (const std::string& l : raiz->hud_classico->console->linhas_da_aba("Default")) n += l.find(trecho) != std::string::npos;
    return n;
  }
  // A stand-alone attacker that is not in world_mobs; the blow lines take its name, hence "ataque
  // de Rat".
  Criatura rato() const {
    Criatura c;
    c.name = "Rat";
    c.type_id = 0;
    return c;
  }
};

TEST_F(HudClassicoTest, WelcomesInDefaultAndEchoesEachToastOnce) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.hud_classico, nullptr);
  ConsoleAbas& c = *r.hud_classico->console;
  // The welcome must be the oldest line of the tab, so nothing may be written there earlier during
  // the start.
  EXPECT_EQ(c.linhas_da_aba("Default").front(), HudClassico::BOAS_VINDAS);
  EXPECT_EQ(linhas_com(HudClassico::BOAS_VINDAS), 1u);
  EXPECT_EQ(std::count(servidor().begin(), servidor().end(), HudClassico::BOAS_VINDAS), 0);
  AcessoTeste::toast(r, "Voce pegou 3 gold coins.");
  AcessoTeste::toast(r, "Postura: Ofensiva");
  // Guards the size() - 2 index below, which would wrap around on a shorter list.
  ASSERT_GE(AcessoTeste::linhas(c).size(), 2u);
  // The two toasts are the last two lines in the order they were raised, so the loot one is second
  // to last. Its colour differs from the stance toast's although both came through the same call.
  EXPECT_EQ(AcessoTeste::linhas(c)[AcessoTeste::linhas(c).size() - 2].c, ConsoleAbas::COR_LOOT);
  EXPECT_EQ(AcessoTeste::linhas(c).back().c, ConsoleAbas::COR_AVISO);
  EXPECT_EQ(linhas_com("Voce pegou 3 gold coins."), 1u);
}

TEST_F(HudClassicoTest, BlowsTakenWriteOneLineEach) {
  VeskMain& r = iniciar();
  Criatura mob = rato();
  // The loss is measured from hp instead of being assumed to be 7, so the expected text holds even
  // if heroi_aplicar reduces the blow.
  const int antes = r.estado->hp;
  r.bots->heroi_aplicar(7, mob);
  const int perdeu = antes - r.estado->hp;
  ASSERT_GT(perdeu, 0);
  EXPECT_EQ(linhas_com(eng::format("Voce perdeu %d de vida por um ataque de Rat.", perdeu)), 1u);
  EXPECT_EQ(linhas_com("Voce perdeu"), 1u);  // no second line from the state's change
  EXPECT_TRUE(r.hud_classico->em_combate());
  // A blow of 0 takes no life and is reported as a block instead of a loss of 0.
  r.bots->heroi_aplicar(0, mob);
  EXPECT_EQ(linhas_com("Voce bloqueou o ataque de Rat."), 1u);
  const int antes_area = r.estado->hp;
  r.bots->heroi_area(4, mob, "");
  // The area blow writes the same sentence as the first one, so the expected count depends on the
  // numbers: if both blows took 4, two lines match; if they took 7 and 4, only one does.
  EXPECT_EQ(linhas_com(eng::format("Voce perdeu %d de vida por um ataque de Rat.", antes_area - r.estado->hp)),
            antes_area - r.estado->hp == perdeu ? 2u : 1u);
}

TEST_F(HudClassicoTest, ConditionLossesNameTheirCauseAndHealingWritesNothing) {
  VeskMain& r = iniciar();
  r.estado->aplicar_status("poison", 10.0, 2);
  // receber_dano is given no cause; the line's "(veneno)" has to come from the poison applied just
  // before.
  r.estado->receber_dano(2);
  EXPECT_EQ(linhas_com("Voce perdeu 2 de vida (veneno)."), 1u);
  const size_t antes = AcessoTeste::linhas(*r.hud_classico->console).size();
  r.estado->curar(2);
  EXPECT_EQ(AcessoTeste::linhas(*r.hud_classico->console).size(), antes);
  // The caller's own text replaces the generic loss sentence, which is why "Voce perdeu 3" must be
  // absent below.
  EXPECT_FALSE(r.hud_classico->dano_do_mundo(3, "Voce pisou no fogo."));
  EXPECT_EQ(linhas_com("Voce pisou no fogo."), 1u);
  EXPECT_EQ(linhas_com("Voce perdeu 3"), 0u);
  // The signals are emitted by hand, so no experience has to be earned; the numbers in the lines
  // are the emitted arguments, 9 here and 12 for the skill.
  r.estado->subiu_level.emit(9);
  EXPECT_EQ(linhas_com("Voce subiu para o Level 9."), 1u);
  r.estado->subiu_skill.emit("shielding", 12);
  EXPECT_EQ(linhas_com("Sua skill Shielding subiu para 12."), 1u);
}

TEST_F(HudClassicoTest, TheHerosBlowsAndKillsAreWrittenOthersAreNot) {
  VeskMain& r = iniciar();
  ASSERT_FALSE(r.bots->world_mobs.empty());
  Criatura& c = r.bots->world_mobs[0];
  // Set so that the kill line has a known reward to show, "(+12 XP)".
  c.xp = 12;
  // The arguments are the index in world_mobs, the damage, the attacking figure, the kind of
  // result and whether the blow killed.
  r.bots->golpe_em_mob.emit(0, 5, AcessoTeste::heroi_fig(r).get(), "hit", false);
  r.bots->golpe_em_mob.emit(0, 0, AcessoTeste::heroi_fig(r).get(), "block", false);
  r.bots->golpe_em_mob.emit(0, 0, AcessoTeste::heroi_fig(r).get(), "miss", false);
  // A killing blow whose attacker is not the hero's figure. Neither its damage of 9 nor its kill
  // may appear, so the kill line is still counted once after the hero's own kill below.
  r.bots->golpe_em_mob.emit(0, 9, nullptr, "hit", true);
  r.bots->golpe_em_mob.emit(0, 3, AcessoTeste::heroi_fig(r).get(), "hit", true);
  EXPECT_EQ(linhas_com(c.name + " perdeu 5 de vida pelo seu ataque."), 1u);
  EXPECT_EQ(linhas_com(c.name + " bloqueou o seu ataque."), 1u);
  EXPECT_EQ(linhas_com(c.name + " desviou do seu ataque."), 1u);
  EXPECT_EQ(linhas_com("perdeu 9"), 0u);
  EXPECT_EQ(linhas_com("Voce matou " + c.name + " (+12 XP)."), 1u);
}

TEST_F(HudClassicoTest, NpcTalkGoesToTheNpcTabOnce) {
  VeskMain& r = iniciar();
  r.janela_npc->abrir(213, "Oraculo", nullptr);
  const auto npcs = r.hud_classico->console->linhas_da_aba("NPCs");
  ASSERT_EQ(npcs.size(), 2u);
  EXPECT_EQ(npcs[0], "Voce: hi");
  // Only the nine characters of "Oraculo: " are compared, leaving the greeting itself free to
  // change.
  EXPECT_EQ(npcs[1].substr(0, 9), "Oraculo: ");
}

TEST_F(HudClassicoTest, ConsoleSitsAboveTheLifePanelAndTheSkillsPanelNeverCoversIt) {
  VeskMain& r = iniciar();
  r.hud->alternar_skills();
  // Lets frames pass so that the layout places the newly shown panel before any rectangle is read.
  rodar(0.1);
  HudClassico& h = *r.hud_classico;
  const eng::Rect2 vida = r.hud->area_vida().value();
  const eng::Rect2 cons = h.console->global_rect();
  EXPECT_EQ(cons.position.x, 8.0f);
  EXPECT_FLOAT_EQ(cons.position.y + cons.size.y, vida.position.y - 6.0f);
  EXPECT_EQ(cons.size.x, HudClassico::LARGURA_ABERTO);
  const eng::Rect2 sk = AcessoTeste::painel_skills(*r.hud)->global_rect();
  // Above means a gap of 6 with half a pixel of tolerance: with the console's top at 300, the
  // skills panel may end at 294.5 at the latest. Either placement is accepted, since the height
  // left over the console decides which one fits.
  const bool acima = sk.position.y + sk.size.y <= cons.position.y - 6.0f + 0.5f;
  const bool ao_lado = sk.position.x >= cons.position.x + cons.size.x;
  EXPECT_TRUE(acima || ao_lado) << sk.position.x << "," << sk.position.y << " " << sk.size.y;
  h.console->recolher(true);
  rodar(0.05);
  EXPECT_EQ(h.console->global_rect().size.x, HudClassico::LARGURA_RECOLHIDO);
}

}  // namespace

namespace {

using raiz_teste::RaizTeste;
using OutfitTest = RaizTeste;

// An unreadable file gives the fallback text instead of an error, so a test that depends on the
// file existing has to check that itself.
std::string ler(const std::filesystem::path& p) { return eng::files::read_text(p.string()).value_or(""); }

TEST_F(OutfitTest, ChoicesWriteTheSortedFileBesideTheSave) {
  VeskMain& r = iniciar();
  HudClassico& h = *r.hud_classico;
  EXPECT_FALSE(std::filesystem::exists(caminho("save_vesk_outfit.json")));  // nothing until a change
  h.escolher_outfit("Knight");
  // The whole text is compared, so key order and spacing count too. Colours are stored as hex
  // bytes: the shirt's 0.62, 0.66 and 0.72 times 255 round to 158, 168 and 184, that is 9ea8b8.
  EXPECT_EQ(ler(caminho("save_vesk_outfit.json")),
            R"({"calca":"941f1f","camisa":"9ea8b8","modelo":"outfit","outfit":"Knight","sexo":"m"})");
  EXPECT_EQ(h.cor_camisa, eng::Color(0.62f, 0.66f, 0.72f));
  EXPECT_TRUE(h.outfit_no_modelo);
  // Only "modelo" changes; the chosen outfit and its colours stay in the file.
  h.usar_modelo_da_vocacao();
  EXPECT_EQ(ler(caminho("save_vesk_outfit.json")),
            R"({"calca":"941f1f","camisa":"9ea8b8","modelo":"vocacao","outfit":"Knight","sexo":"m"})");
  h.escolher_sexo("f");
  EXPECT_NE(ler(caminho("save_vesk_outfit.json")).find(R"("sexo":"f")"), std::string::npos);
  h.escolher_outfit("Dragao");  // no outfit: ignored
  EXPECT_EQ(h.outfit, "Knight");
  EXPECT_FALSE(AcessoTeste::janela_outfit(*r.hud_classico)->visible());
  r.hud->pediu_outfit.emit();
  EXPECT_TRUE(AcessoTeste::janela_outfit(*r.hud_classico)->visible());
}

// Cycling the class while a chosen outfit is shown puts the class look back first.
TEST_F(OutfitTest, CyclingTheClassPutsTheClassLookBack) {
  VeskMain& r = iniciar();
  r.hud_classico->escolher_outfit("Hunter");
  ASSERT_TRUE(r.hud_classico->outfit_no_modelo);
  // Copied before the cycle, because the state's own value changes with it.
  const std::string voc = r.estado->vocacao;
  AcessoTeste::cycle_vocation(r);
  EXPECT_NE(r.estado->vocacao, voc);
  EXPECT_FALSE(r.hud_classico->outfit_no_modelo);
  EXPECT_NE(ler(caminho("save_vesk_outfit.json")).find(R"("modelo":"vocacao")"), std::string::npos);
}

TEST_F(OutfitTest, ASaveNamedWithoutJsonKeepsItsOwnFile) {
  VeskMain& r = iniciar({"--save=heroi"});
  r.salvar();
  const std::string salvo = ler(caminho("heroi.json"));
  // Without this, two failed reads would compare equal below and the test would prove nothing.
  ASSERT_FALSE(salvo.empty());
  r.hud_classico->escolher_outfit("Mage");
  // Choosing an outfit must leave the save byte for byte as it was; the outfit goes to a name
  // built from "heroi" plus "_outfit.json".
  EXPECT_EQ(ler(caminho("heroi.json")), salvo);
  EXPECT_NE(ler(caminho("heroi_outfit.json")).find("Mage"), std::string::npos);
}

TEST_F(OutfitTest, TheFileIsReadAtStartWithOnlyKnownNamesAndColours) {
  struct Caso {
    const char* texto;
    std::string outfit;
    eng::Color camisa;
    bool no_modelo;
  };
  const eng::Color citizen = HudClassico::OUTFITS[0].camisa;
  // Each field is judged alone. In the first case "#112233" is accepted with its hash while "zz"
  // is refused, so the trousers keep the first outfit's colour although Hunter is taken. In the
  // second the unknown name falls back to Citizen but its valid shirt colour stays. The last two,
  // an array and plain text, leave every default.
  const Caso casos[] = {
      {R"({"outfit":"Hunter","camisa":"#112233","calca":"zz","modelo":"outfit","sexo":"f"})", "Hunter",
       eng::Color::from_hex("112233"), true},
      {R"({"outfit":"../../segredo","camisa":"445566"})", "Citizen", eng::Color::from_hex("445566"), false},
      {R"([1, 2])", "Citizen", citizen, false},
      {"nao e json", "Citizen", citizen, false},
  };
  for (const Caso& c : casos) {
    // Written before iniciar(), since the file is read during the start; each case starts the root
    // again.
    escrever("save_vesk_outfit.json", c.texto);
    VeskMain& r = iniciar();
    EXPECT_EQ(r.hud_classico->outfit, c.outfit) << c.texto;
    EXPECT_EQ(r.hud_classico->cor_camisa, c.camisa) << c.texto;
    EXPECT_EQ(r.hud_classico->cor_calca, HudClassico::OUTFITS[0].calca) << c.texto;
    EXPECT_EQ(r.hud_classico->outfit_no_modelo, c.no_modelo) << c.texto;
    EXPECT_EQ(ler(caminho("save_vesk_outfit.json")), c.texto) << "reading never writes";
  }
}

}  // namespace

namespace {

using FalaTest = raiz_teste::RaizTeste;

TEST_F(FalaTest, SpeechNearTheHeroIsWrittenAndFarSpeechIsNot) {
  VeskMain& r = iniciar();
  // Builds a speaker `dist` away from the hero along x. The tree takes ownership through
  // add_child, so the returned pointer is only borrowed, and the global position is set once the
  // figure has its parent.
  auto figura = [&](const char* nome, bool jogador, bool npc, float dist) {
    auto b = std::make_unique<BonecoVesk>();
    b->setup(nome, "humano", eng::Color(0.5f, 0.5f, 0.5f), eng::Color(0.2f, 0.2f, 0.2f), jogador, npc, "knight", 7, 100);
    BonecoVesk* f = AcessoTeste::actors_root(r)->add_child(std::move(b));
    f->set_global_position(r.player_node->global_position() + eng::Vec3(dist, 0, 0));
    return f;
  };
  ConsoleAbas& c = *r.hud_classico->console;
  figura("Longe", true, false, 15.0f)->say("oi de longe");
  BonecoVesk* perto = figura("Perto", true, false, 10.0f);
  perto->say("oi de perto");
  BonecoVesk* npc = figura("Ozu", false, true, 3.0f);
  npc->say("Promocao!");
  // The hero's own speech through the figure must not be echoed, although it is at distance zero.
  r.player_node->say("eu mesmo");
  const auto padrao = c.linhas_da_aba("Default");
  // The 7 in brackets is the level given to setup; the NPC's line below carries none.
  EXPECT_EQ(std::count(padrao.begin(), padrao.end(), "Perto [7]: oi de perto"), 1);
  EXPECT_EQ(std::count_if(padrao.begin(), padrao.end(), [](const std::string& l) {
              return l.find("oi de longe") != std::string::npos || l.find("eu mesmo") != std::string::npos;
            }),
            0);
  // Comparing the whole list also proves that player speech stays out of this tab.
  EXPECT_EQ(c.linhas_da_aba("NPCs"), (std::vector<std::string>{"Ozu: Promocao!"}));
  const auto servidor = c.linhas_da_aba("Server Log");
  EXPECT_EQ(std::count(servidor.begin(), servidor.end(), "Perto [7]: oi de perto"), 0);
  // The NPC whose window is open is not heard twice: the window writes its talk.
  r.janela_npc->abrir(213, "Ozu", npc);
  EXPECT_EQ(c.linhas_da_aba("NPCs").size(), 3u);  // "Voce: hi" and the greeting only
  // Still 10 away and so within hearing; only its visibility changes. The tab is read again
  // afterwards because `padrao` is a copy taken earlier.
  perto->set_visible(false);
  perto->say("escondido");
  const auto depois = c.linhas_da_aba("Default");
  EXPECT_EQ(std::count(depois.begin(), depois.end(), "Perto [7]: escondido"), 0);
}

}  // namespace
