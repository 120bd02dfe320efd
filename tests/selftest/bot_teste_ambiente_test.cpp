// The ambient-life, audio, director and auto-potion phases on the shipped island.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_effect_compressor.h"
#include "engine/audio/audio_server.h"
#include "engine/ui/canvas_layer.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/sfx.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/scenery/vida_ambiente.h"
#include "src/world/estado_jogador.h"
#include "src/world/mapa_vesk.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// Kills the passive fauna for good, so that the phase finds no animal.
void sem_fauna(VeskMain& r) {
  // The loop takes creatures by reference, since a copy would leave the world's animals alive.
  // Passive ones are found by name in the game's own list, so a species added there is covered
  // here too.
  for (Criatura& c : r.bots->world_mobs)
    if (std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), c.name) != BotsVida::PASSIVOS.end()) {
      c.dead = true;
      // Being dead is not enough, as the respawn timer could bring the animal back during the
      // wait. This value lies far beyond the 9.5 s the tests ask for.
      c.respawn_t = 1e9;
    }
}

// Phase 60 picks an animal and phase 61 watches it, so the test stops between the two to look at
// the choice before the animal has had time to flee.
TEST_F(BotTesteTest, AmbientLifePhaseSeesFleeingHoppingBlinkingLookingAndABird) {
  BotTeste& bot = iniciar_bot(60);
  ate_sair(bot, 60, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 61) << erros;
  // The index means something only after phase 60 has passed, hence the ASSERT above. The
  // reference is used just until the next frames run, so changes to the vector can't leave it
  // dangling.
  const Criatura& bicho = raiz->bots->world_mobs[size_t(AcessoTeste::alvo_idx(bot))];
  EXPECT_NE(std::find(BotsVida::PASSIVOS.begin(), BotsVida::PASSIVOS.end(), bicho.name), BotsVida::PASSIVOS.end());
  EXPECT_EQ(distancia_grade(bicho.grid, raiz->player_grid), 3);
  ate_sair(bot, 61, 9.5);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 70);
  // The searched text ends at the equals sign because the number of flights varies from run to
  // run.
  EXPECT_NE(saida.find("BOT_STEP_11 vida_ok fugas="), std::string::npos) << saida;
  // A hop is proved by both states: an animal seen only on the ground, or only in the air, would
  // not do.
  EXPECT_TRUE(AcessoTeste::viu_fases(bot)["chao"] && AcessoTeste::viu_fases(bot)["voo"]);
  EXPECT_TRUE(AcessoTeste::viu_olhar(bot));
  EXPECT_GT(raiz->vida->revoadas, AcessoTeste::revoadas_antes(bot));
}

// Frames of 0.24 s jump over both of the phase's timed steps (bringing the animal back at 1.0 s
// and the bird at 2.0 s, each for a tenth of a second); the phase still takes them.
TEST_F(BotTesteTest, AmbientLifePhasePassesWithFramesLongerThanItsTimedSteps) {
  BotTeste& bot = iniciar_bot(60);
  ate_sair(bot, 60, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 61) << erros;
  // With steps of 0.24 s the clock reads 0.96 then 1.20, missing 1.0 to 1.1, and later 1.92 then
  // 2.16, missing 2.0 to 2.1. Phase 60 above keeps the usual frame length, so only the timed phase
  // meets the long frames.
  ate_sair(bot, 61, 9.5, {}, false, 0.24);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 70);
  EXPECT_GT(raiz->vida->revoadas, AcessoTeste::revoadas_antes(bot));
}

TEST_F(BotTesteTest, AmbientLifeChecksNameWhatDidNotHappen) {
  struct Caso {
    std::string nome;
    // The phase in which the damage is done. It also decides how far the bot runs undisturbed
    // first.
    int fase;
    std::function<void(VeskMain&, BotTeste&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"sem fauna", 60, [](VeskMain& r, BotTeste&) { sem_fauna(r); },
       "BOT_FALHA fase 60: Sem fauna pacifica para o teste\n"},
      {"bicho parado", 61,
       [](VeskMain& r, BotTeste& b) { r.bots->world_mobs[size_t(AcessoTeste::alvo_idx(b))].parado_teste = true; },
       "BOT_FALHA fase 61: Fauna nao pulou\n"},
      {"passaros parados", 61, [](VeskMain& r, BotTeste&) { r.vida->set_process(false); },
       "BOT_FALHA fase 61: Passaro nao levantou voo com o heroi perto\n"},
  };
  // The first case kills the fauna and the second needs an animal, so the cases rely on
  // iniciar_bot giving them a fresh world.
  for (const Caso& c : casos) {
    // Both texts gather output across runs; without clearing, the failure of one case would still
    // stand in the next comparison.
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(60);
    if (c.fase == 61) ate_sair(bot, 60, 1.0);
    // Also protects the "bicho parado" case, whose lambda indexes world_mobs with the animal
    // chosen in phase 60.
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz, bot);
    ate_sair(bot, c.fase, 9.5);
    // Comparing the whole text, newline included, proves that this failure was reported once and
    // that no other came with it.
    EXPECT_EQ(erros, c.falha) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_11"), std::string::npos) << c.nome;
  }
}

// The audio phases read the one mixer of the process: each test leaves the project's layout.
class FaseAudioTest : public BotTesteTest {
 protected:
  void TearDown() override {
    // Runs even when an ASSERT has left the test early, so a mixer changed by a case does not
    // reach the next test.
    Sfx::configurar_barramentos();
    BotTesteTest::TearDown();
  }
  // Started at the audio phase, after one blow of the hero has landed, so that the run has
  // played its whoosh and material crunch; without the blow, straight at the phase.
  BotTeste& iniciar_audio(bool golpe) {
    if (!golpe) return iniciar_bot(70);
    BotTeste& bot = iniciar_bot(7);  // a phase without a case: the clock runs while the blow lands
    const int i = raiz->bots->find_nearest_mob(raiz->player_grid, 80);
    // Copied, so the tile stays the same while the hero is moved beside it. For a mob at x 100 the
    // search for a free tile starts at x 101 and reaches 2 tiles.
    const eng::Vec3i g = raiz->bots->world_mobs[size_t(i)].grid;
    raiz->teleport_player(raiz->mapa->find_nearest_walkable(g + eng::Vec3i(1, 0, 0), 2));
    raiz->bots->damage_mob(i, 1, AcessoTeste::heroi_fig(*raiz), {}, "", "hit");
    // The blow's sounds need frames to play; jumping to phase 70 at once could find them not yet
    // counted.
    passos(1.0);
    // The same run goes on. Starting anew at 70 would lose the blow, which is just what the case
    // "nenhum golpe ainda" shows.
    AcessoTeste::seguir(bot, 70);
    return bot;
  }
};

TEST_F(FaseAudioTest, AudioPhasesFindTheMixerTheLayersTorchesAndSea) {
  BotTeste& bot = iniciar_audio(true);
  ate_sair(bot, 70, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 71) << erros;
  EXPECT_NE(saida.find("BOT_STEP_12 audio_buses_bag_camadas_ok whoosh="), std::string::npos) << saida;
  EXPECT_GT(raiz->sfx->tocados["sub"], 0);
  // Each audio phase leaves the hero where the next one listens: here at the temple for the
  // torches, then 42 tiles away in x and 80 in y at the beach for the sea, and at the end back on
  // this tile.
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
  ate_sair(bot, 71, 2.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 72) << erros;
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32055, 32299, 7));
  ate_sair(bot, 72, 2.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 80);
  EXPECT_NE(saida.find("BOT_STEP_13 audio_3d_ok tochas e mar posicionais\n"), std::string::npos) << saida;
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
}

TEST_F(FaseAudioTest, EachAudioCheckNamesWhatItMissed) {
  struct Caso {
    std::string nome;
    int fase;
    bool golpe;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const Caso casos[] = {
      {"sem barramentos", 70, true, [](VeskMain&) { eng::AudioServer::get().reset_layout(); },
       "BOT_FALHA fase 70: Falta o bus Musica\n"},
      {"ducking pela musica", 70, true,
       [](VeskMain&) {
         eng::AudioServer& a = eng::AudioServer::get();
         // The compressor stays in place and only its key changes, so the bus check passes and the
         // ducking check alone can fail. Slot 0 of Musica must hold the compressor, since the cast
         // gives null for any other effect.
         std::dynamic_pointer_cast<eng::AudioEffectCompressor>(a.bus_effect(a.bus_index("Musica"), 0))->sidechain = "Sfx";
       },
       "BOT_FALHA fase 70: Musica sem ducking pela Voz\n"},
      // Started here, the run has played no blow yet.
      {"nenhum golpe ainda", 70, false, [](VeskMain&) {}, "BOT_FALHA fase 70: Camada 1 (whoosh) nunca tocou\n"},
      {"ambiente calado", 71, true,
       [](VeskMain& r) {
         // Stopping the updates would leave torches already sounding in the list, so it is emptied
         // as well; hence the bare braces in the expected text. The beach case keeps the list, and
         // its message is matched only up to the colon.
         r.ambiente_som->set_process(false);
         r.ambiente_som->ativos.clear();
       },
       "BOT_FALHA fase 71: Nenhuma tocha soando perto do templo: {  }\n"},
      {"ambiente parado no templo", 72, true, [](VeskMain& r) { r.ambiente_som->set_process(false); },
       "BOT_FALHA fase 72: Mar nao soa na praia: "},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_audio(c.golpe);
    // Drops what was printed while the blow was set up. The errors are kept, so a failure during
    // the start still shows in the ASSERT below.
    saida.clear();
    // Passes the phases before the damaged one: none for 70, only 70 for 71, and 70 and 71 for 72.
    for (int f = 70; f < c.fase; ++f) ate_sair(bot, f, 2.0);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz);
    ate_sair(bot, c.fase, 2.0);
    EXPECT_EQ(erros.substr(0, c.falha.size()), c.falha) << c.nome << ": " << erros;
    // The first and last match coincide only if there is a single failure line; the prefix check
    // above rules out that there is none.
    EXPECT_EQ(erros.find("BOT_FALHA"), erros.rfind("BOT_FALHA")) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_13"), std::string::npos) << c.nome;
    // TearDown runs once for the whole test, so the layout has to be restored here between cases.
    Sfx::configurar_barramentos();
  }
}

TEST_F(BotTesteTest, DirectorPhasesPassAndTheAutoHuntDrinksOnePotion) {
  BotTeste& bot = iniciar_bot(82);
  ate_sair(bot, 82, 1.0);
  ASSERT_EQ(AcessoTeste::fase(bot), 83) << erros;
  EXPECT_NE(saida.find(eng::format("BOT_STEP_16 multiandar_diretor2_cleanplate_offline_ok trocas=%d\n",
                                   raiz->bots->trocas_de_andar)),
            std::string::npos)
      << saida;
  EXPECT_EQ(raiz->bots->bot_players[1].grid.z, 8);
  // Phase 82 must switch the director and the clean plate off again but leave the auto-hunt
  // running, because phase 83 waits for it to drink.
  EXPECT_FALSE(raiz->cam_ctrl->director_mode);
  EXPECT_FALSE(AcessoTeste::clean_plate(*raiz));
  EXPECT_TRUE(raiz->auto_hunt);
  // Counted between the phases, so only potions drunk in phase 83 make the difference: 5 here
  // would have to become 4, and a second drink would fail.
  const int pocoes = int(raiz->estado->contar(8704));
  ate_sair(bot, 83, 1.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 90);
  EXPECT_NE(saida.find(
                eng::format("BOT_STEP_17 autopocao_ok hp %d -> %d\n", AcessoTeste::hp_antes_ia(bot), raiz->estado->hp)),
            std::string::npos)
      << saida;
  EXPECT_EQ(raiz->estado->contar(8704), pocoes - 1);
  EXPECT_FALSE(raiz->auto_hunt);
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32097, 32219, 7));
}

TEST_F(BotTesteTest, DirectorChecksNameTheBrokenStep) {
  struct Caso {
    std::string nome;
    int fase;
    std::function<void(VeskMain&)> estragar;
    std::string falha;
  };
  const auto sem_pocoes = [](VeskMain& r) {
    // Takes away the full count of every kind the auto-hunt may drink; leaving one kind would let
    // phase 83 heal after all.
    for (int id : VeskMain::POCOES_AUTO) r.estado->remover(id, int(r.estado->contar(id)));
  };
  const Caso casos[] = {
      {"diretor surdo", 82, [](VeskMain& r) { r.bots->evento_diretor.disconnect_all(); },
       "BOT_FALHA fase 82: Diretor 2.0 nao focou o evento\n"},
      {"clean plate ja ligado", 82, [](VeskMain& r) { AcessoTeste::clean_plate(r) = true; },
       "BOT_FALHA fase 82: Clean Plate nao escondeu o HUD\n"},
      {"auto-hunt ja ligado", 82,
       [](VeskMain& r) {
         AcessoTeste::toggle_auto_hunt(r);
         // Written after the switch, because turning the auto-hunt on marks the zone itself. The
         // odd floor -99 can't be mistaken for the hero's own tile.
         r.estado->idle_zona = {0, 0, -99};
       },
       "BOT_FALHA fase 82: Zona do Auto-Hunt nao marcou o ponto de inicio\n"},
      {"sem pocoes", 83, sem_pocoes, "BOT_FALHA fase 83: Auto-pocao nao curou no Auto-Hunt (hp "},
      // HP that comes back some other way is no proof of the potion.
      {"curado sem pocao", 83,
       [sem_pocoes](VeskMain& r) {
         sem_pocoes(r);
         // If the bot noted 40 HP, it now finds 45 with no potion used, so a check of HP alone
         // would pass.
         r.estado->hp += 5;
       },
       "BOT_FALHA fase 83: Auto-pocao nao curou no Auto-Hunt (hp "},
  };
  for (const Caso& c : casos) {
    saida.clear();
    erros.clear();
    BotTeste& bot = iniciar_bot(82);
    // The potion cases need phase 82 to have turned the auto-hunt on, while the others must do
    // their damage before it runs.
    if (c.fase == 83) ate_sair(bot, 82, 1.0);
    ASSERT_EQ(AcessoTeste::fase(bot), c.fase) << c.nome << erros;
    c.estragar(*raiz);
    ate_sair(bot, c.fase, 1.0);
    // Some expected texts stop at "(hp " since the values that follow depend on the run; substr
    // simply gives less if the output is shorter.
    EXPECT_EQ(erros.substr(0, c.falha.size()), c.falha) << c.nome << ": " << erros;
    EXPECT_EQ(erros.find("BOT_FALHA"), erros.rfind("BOT_FALHA")) << c.nome;
    EXPECT_EQ(saida.find("BOT_STEP_17"), std::string::npos) << c.nome;
  }
}

}  // namespace
