// The scenery phases on the shipped island read what the world rendering and the figures
// built: each passes as the island comes, and each spoiled value trips the check that reads it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/input.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/label.h"
#include "src/combat/bots_vida.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/camera_vesk.h"
#include "src/scenery/cenario_vesk.h"
#include "src/world/mapa_vesk.h"
#include "src/selftest/bot_teste.h"
#include "tests/selftest/acesso_teste.h"
#include "tests/selftest/bot_teste_fixture.h"

namespace {

using bot_teste::BotTesteTest;
using raiz_teste::DT;

// A step of the phase under test: the state is spoiled once the phase reaches `etapa`.
struct Caso {
  // Printed beside a failed expectation in `rodar_casos`, so that a broken case can be told from
  // the others of its table.
  std::string nome;
  // Compared with `>=`, so 0 asks for no progress at all: the state is spoiled before the phase
  // has moved on from its first sub-step.
  int etapa;
  // Called once, between the run up to `etapa` and the run to the failure. It gets the verifier
  // too, because some cases move its clock.
  std::function<void(VeskMain&, BotTeste&)> estragar;
  std::string falha;  // the message, or its beginning when it ends with a measured figure
};

// Serves two kinds of test: one runs a phase untouched and looks at its output and the state it
// leaves, the other hands `rodar_casos` a table of spoiled states and expects one exact failure
// for each entry.
class FaseCenarioTest : public BotTesteTest {
 protected:
  // Frames with the input queue flushed before each, as the program's loop does, until the
  // verifier leaves `fase`, fails, or `limite` seconds pass.
  void quadros(BotTeste& bot, int fase, double limite, const std::function<bool()>& parar = {}) {
    // The last argument asks for the input flush. The shortcut key of phase 130 travels through
    // that queue, so without the flush it would not arrive.
    ate_sair(bot, fase, limite, parar, true);
  }
  // The phase from its start up to the sub-step `etapa` (read by `sub`), spoiled there, then run
  // on; its failure line is checked.
  void rodar_casos(int fase, const std::function<int(BotTeste&)>& sub, const std::vector<Caso>& casos) {
    // A case has two runs with the same verifier: up to the sub-step with nothing wrong, then on
    // from the spoiled state. Both have a limit of 20 seconds.
    for (const Caso& c : casos) {
      saida.clear();
      erros.clear();
      // The input queue outlives a case, so a key left waiting by the case before would otherwise
      // reach this one.
      eng::Input::get().reset();
      BotTeste& bot = iniciar_bot(fase);
      // `>=` instead of `==` still stops the run if the phase has gone past the sub-step by the
      // time it is looked at.
      quadros(bot, fase, 20.0, [&] { return sub(bot) >= c.etapa; });
      // A failure here comes from the phase itself and not from the spoiling. The assert leaves
      // this helper, so the remaining cases of the table are not run.
      ASSERT_EQ(erros, "") << c.nome;
      // Step lines printed on the way to the sub-step are legitimate and must not count in the
      // `BOT_STEP_M10` check below. `erros` needs no clearing, since it has just been found empty.
      saida.clear();
      c.estragar(*raiz, bot);
      quadros(bot, fase, 20.0);
      // For phase 130 and the lost key this gives "BOT_FALHA fase 130: Tecla H nao mostrou os
      // atalhos".
      const std::string linha = "BOT_FALHA fase " + std::to_string(fase) + ": " + c.falha;
      // Only the beginning is compared, because some messages go on with measured figures. The
      // failure must be the very first error text; output shorter than `linha` is taken whole and
      // simply does not match.
      EXPECT_EQ(erros.substr(0, linha.size()), linha) << c.nome << ": " << erros;
      // The search starts at 1 to step over the expected failure at position 0, so whatever it
      // finds is a second one.
      EXPECT_EQ(erros.find("BOT_FALHA", 1), std::string::npos) << c.nome;
      // A phase that fails must not also announce its step as passed after the spoiling.
      EXPECT_EQ(saida.find("BOT_STEP_M10"), std::string::npos) << c.nome << ": " << saida;
    }
  }
};

// Passing means that the verifier has gone on to phase 140 with no error text; the remaining
// expectations look at what the phase measured and at the state it leaves behind.
TEST_F(FaseCenarioTest, LabelsPhaseTogglesTheRowByKeyAndHidesANameOverTheHeros) {
  BotTeste& bot = iniciar_bot(130);
  eng::Input::get().reset();
  quadros(bot, 130, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 140);
  EXPECT_NE(saida.find("BOT_STEP_M10_3 nome_px perto="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" bots_empilhados=0 conflitos_com_heroi="), std::string::npos) << saida;
  // A fixed-size name measures the same from near and far.
  EXPECT_NEAR(AcessoTeste::n_px_perto(bot), AcessoTeste::n_px_longe(bot), 0.5f);
  // The row has to start hidden and appear with the key, and here it must be hidden again, as the
  // phase found it.
  EXPECT_FALSE(raiz->atalhos_visiveis());
  // A large `step_cd` holds a simulated player on its tile, so a value above 0.3 would mean that
  // the phase left this one pinned.
  EXPECT_LE(raiz->bots->bot_players[0].step_cd, 0.3);
}

TEST_F(FaseCenarioTest, LabelsPhaseNamesEachSpoiledValue) {
  // Phase 150 reads its sub-step from this same counter.
  const auto sub = [](BotTeste& b) { return AcessoTeste::n_etapa(b); };
  // The entries follow the order of the phase: sub-step 0 for how the screen opens, 1 for the key
  // and the hero's name, 2 for the two players on one tile. The overlong hint has 61 characters
  // and must be quoted whole in the failure.
  rodar_casos(
      130, sub,
      {
          {"atalhos abertos", 0, [](VeskMain& r, BotTeste&) { AcessoTeste::toggle_hud_hide(r); },
           "Fileira de atalhos deveria comecar escondida"},
          {"dica longa", 0, [](VeskMain& r, BotTeste&) { AcessoTeste::lbl_toast(r)->set_text(std::string(61, 'x')); },
           "Dica de abertura longa demais: '" + std::string(61, 'x') + "'"},
          // The key travels the input queue: a queue dropped before its flush loses it.
          {"tecla perdida", 1, [](VeskMain&, BotTeste&) { eng::Input::get().reset(); },
           "Tecla H nao mostrou os atalhos"},
          {"nome que cresce", 1, [](VeskMain& r, BotTeste&) { r.player_node->nome_label()->fixed_size = false; },
           "Nome do heroi deveria ter tamanho fixo de tela"},
          {"fonte grande", 1, [](VeskMain& r, BotTeste&) { r.player_node->nome_label()->font_size *= 3; },
           "Nome de perto fora da faixa ("},
          {"sem alcance", 1, [](VeskMain& r, BotTeste&) { r.player_node->nome_label()->visibility_range_end = 0.0f; },
           "Nome sem limite de distancia"},
          {"bots parados", 2,
           [](VeskMain& r, BotTeste&) { r.bots->bot_players[0].step_cd = r.bots->bot_players[1].step_cd = 1e9; },
           "Dois bots continuam no mesmo tile ("},
          // Without a camera the layout pass does nothing, so the names stay as shown.
          {"sem arrumar rotulos", 2,
           [](VeskMain& r, BotTeste&) {
             // With the camera gone nothing sorts the labels out, so both players' labels are
             // switched on by hand to make sure that they overlap. The expected text stops at
             // "Nome de ", before the part that depends on whose name is reported.
             r.bots->camera = nullptr;
             for (int i : {0, 1}) r.bots->bot_players[size_t(i)].node->mostrar_rotulos(true, false);
           },
           "Nome de "},
      });
}

TEST_F(FaseCenarioTest, TreesAndGroundPassOnTheIsland) {
  BotTeste& bot = iniciar_bot(140);
  quadros(bot, 140, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 150);
  EXPECT_NE(saida.find("BOT_STEP_M10_5 chao_mistura_ok chunks_terra="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" camadas=5\n"), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M10_7 arvores formas={ "), std::string::npos) << saida;
  // The hero must end one tile north of the chosen tree, and north is the smaller y: a tree at y
  // 32143 puts the hero at y 32142.
  EXPECT_EQ(raiz->player_grid, AcessoTeste::c_arvore(bot) - eng::Vec3i(0, 1, 0));
}

TEST_F(FaseCenarioTest, TreesAndGroundNameEachSpoiledValue) {
  // Sub-step 0 is spoiled before a tree has been chosen, sub-step 1 once the hero has been sent to
  // stand beside it.
  const auto sub = [](BotTeste& b) { return AcessoTeste::c_etapa(b); };
  rodar_casos(
      140, sub,
      {
          {"sem arvores", 0,
           [](VeskMain& r, BotTeste&) {
             // Changes the definitions of the map itself, through a reference, so that the search
             // for a tree finds no candidate at all.
             for (auto& [id, def] : AcessoTeste::scenery_defs(*r.mapa))
               if (def.get_string("material") == "tree") def.set("material", "bush");
           },
           "Nenhuma arvore boa para o teste perto de 32127,32143"},
          {"heroi longe", 1,
           [](VeskMain& r, BotTeste&) {
             // The failure prints the tile where the hero really stands, so these coordinates come
             // back in the expected text.
             r.teleport_player({32097, 32219, 7});
           },
           "Heroi nao parou ao norte da arvore ((32097, 32219, 7))"},
          {"mistura desligada", 1,
           [](VeskMain& r, BotTeste&) { AcessoTeste::cenario(r)->desenho().definir_mistura_chao(0.5f); },
           "Mistura do chao desligada"},
          {"sem camadas", 1, [](VeskMain& r, BotTeste&) { AcessoTeste::chao_texturas(AcessoTeste::cenario(r)->desenho()).reset(); },
           "Texturas do chao incompletas"},
      });
}

TEST_F(FaseCenarioTest, RoofsWallsAndMassifsPassOnTheIsland) {
  BotTeste& bot = iniciar_bot(150);
  quadros(bot, 150, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 160);
  // The counter shared with phase 130 must be back at zero when this phase hands over.
  EXPECT_EQ(AcessoTeste::n_etapa(bot), 0);
  EXPECT_NE(saida.find("BOT_STEP_M10_6 macico tiles="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" pontilhado_ok\n"), std::string::npos) << saida;
  // The hero ends outside the cabin, 4 tiles east and 8 south of the tile 32058,32264 by which
  // these tests find the building.
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32062, 32272, 7));
}

TEST_F(FaseCenarioTest, RoofsWallsAndMassifsNameEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return AcessoTeste::n_etapa(b); };
  // Shows or hides the roof pieces of one building only: it asks which building covers a tile
  // inside the cabin and picks the pieces marked with that number.
  const auto telhado_da_cabana = [](VeskMain& r, bool visivel) {
    const int pr = AcessoTeste::cenario(r)->casas().predio(*r.mapa, 32058, 32264);
    // A piece without the mark reads as -1. The entries are references that can be empty, hence
    // the test before use.
    for (const auto& ref : AcessoTeste::cenario(r)->casas().telhados)
      if (ref && ref->get_meta("predio", int64_t(-1)).to_int() == pr) ref->set_visible(visivel);
  };
  rodar_casos(150, sub,
              {
                  {"telhado mostrado", 1, [&](VeskMain& r, BotTeste&) { telhado_da_cabana(r, true); },
                   "Telhado da cabana continuou visivel com o heroi dentro"},
                  {"parede sem pontilhado", 1,
                   [](VeskMain& r, BotTeste&) {
                     // A wall mesh whose plain material has no distance fade. It is only put in
                     // the cache and not into the scene, and its single surface is the 1 that the
                     // failure counts.
                     auto malha = std::make_shared<eng::ArrayMesh>();
                     eng::SurfaceArrays a;
                     a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
                     malha->add_surface(a, std::make_shared<eng::StandardMaterial3D>());
                     AcessoTeste::mesh_cache(AcessoTeste::cenario(r)->desenho())["s:wall_teste:0"] = malha;
                   },
                   "1 superficies de parede sem pontilhado"},
                  // The rig no longer hands its distance to the walls, which stay solid near the camera.
                  {"paredes solidas perto", 1,
                   [](VeskMain& r, BotTeste&) {
                     // Both lines are needed: with the hook still set, the next camera update
                     // would write its own distance over the 0.5 given to the first wall material.
                     r.cam_ctrl->mapa.fade_paredes = nullptr;
                     AcessoTeste::cenario(r)->desenho().materiais_parede.front()->distance_fade_min = 0.5f;
                   },
                   "Paredes sem pontilhado perto da camera dentro da cabana"},
                  {"telhado sumido fora", 2,
                   [&](VeskMain& r, BotTeste& b) {
                     // Puts the clock just short of the check, which leaves the program little
                     // time to bring the roof back by itself.
                     AcessoTeste::timer(b) = 1.59;
                     telhado_da_cabana(r, false);
                   },
                   "Telhado da cabana nao voltou com o heroi do lado de fora"},
                  {"montanha sem contagem", 2,
                   [](VeskMain& r, BotTeste& b) {
                     // The same jump to just before the check; the emptied statistics are what the
                     // failure reports as 0 tiles and 0 rochedos.
                     AcessoTeste::timer(b) = 1.59;
                     AcessoTeste::cenario(r)->montagem().macico_stats.clear();
                   },
                   "Montanha continua uma pedra por tile (0 tiles, 0 rochedos)"},
              });
}

// Every "Encosta" node under the map.
std::vector<eng::MeshInstance3D*> encostas(VeskMain& r) {
  std::vector<eng::MeshInstance3D*> v;
  // The name must match exactly, so the extra child "Encosta2" added by a case below is not
  // collected. The list is empty if no slope is built, and a caller that takes `front()` relies on
  // there being one.
  AcessoTeste::cenario(r)->no_mapa()->for_each([&v](eng::Node* n) {
    if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n); mi && n->name() == "Encosta") v.push_back(mi);
  });
  return v;
}

// A mesh of `n` one-triangle surfaces in a plain material.
std::shared_ptr<eng::ArrayMesh> malha_simples(int n) {
  auto malha = std::make_shared<eng::ArrayMesh>();
  // The surfaces get a new material each and do not share one, so `n` is also the number of
  // materials: 400 gives a mesh with 400 of both.
  for (int i = 0; i < n; ++i) {
    eng::SurfaceArrays a;
    a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    malha->add_surface(a, std::make_shared<eng::StandardMaterial3D>());
  }
  return malha;
}

// A visible chunk node of the hero's floor.
eng::Node3D* chunk_visivel(VeskMain& r) {
  // Takes the first match in the order of the map's container, on floor 7. A node counts as
  // visible only if its parents are shown as well.
  for (const auto& [ck, no] : AcessoTeste::chunk_nodes(*r.mapa))
    if (auto* n3 = dynamic_cast<eng::Node3D*>(no); n3 && n3->is_visible_in_tree() && ck.z == 7) return n3;
  // The callers use the result without a test, so they need the hero on floor 7 with its chunks
  // already shown.
  return nullptr;
}

TEST_F(FaseCenarioTest, SlopesAndBudgetPassOnTheIslandWithTheBuildTimes) {
  BotTeste& bot = iniciar_bot(160);
  quadros(bot, 160, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 170);
  EXPECT_NE(saida.find("BOT_STEP_M10_14 encosta chunks="), std::string::npos) << saida;
  EXPECT_NE(saida.find("M10_13_MONTAGEM_MS mediana="), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M10_13 templo plantas_por_chunk="), std::string::npos) << saida;
  // The build times must be printed before the temple step. A missing step line would give `npos`
  // and let this comparison pass, which is why both texts are looked for first.
  EXPECT_LT(saida.find("M10_13_MONTAGEM_MS"), saida.find("BOT_STEP_M10_13 templo"));
}

TEST_F(FaseCenarioTest, SlopesAndBudgetNameEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return AcessoTeste::e_etapa(b); };
  // Spoiled in the frame before the check.
  const auto antes = [](std::function<void(VeskMain&)> f) {
    // `f` is captured by value because the returned function runs long after `antes` has ended.
    return [f](VeskMain& r, BotTeste& b) {
      // 1.59 lies just short of the check in both sub-steps where this is used.
      AcessoTeste::timer(b) = 1.59;
      f(r);
    };
  };
  rodar_casos(
      160, sub,
      {
          {"sem encosta", 1, antes([](VeskMain& r) { AcessoTeste::cenario(r)->montagem().encosta_stats.clear(); }),
           "Pouca encosta montada (0 chunks, 0 tiles)"},
          // A chunk whose node holds two slope children counts as bad, whatever its numbers say.
          {"duas encostas", 1, antes([](VeskMain& r) {
             // The copy shares the mesh of the first slope, so only the number of children is
             // wrong, and in one chunk only.
             eng::MeshInstance3D* e = encostas(r).front();
             e->parent()->make_child<eng::MeshInstance3D>("Encosta2", e->mesh());
           }),
           "1 chunks com encosta sem exatamente 1 malha"},
          {"emenda aberta", 1, antes([](VeskMain& r) {
             // Only chunks with an even `cx` are raised, by 0.01, so their corners part from those
             // of the odd neighbours by the reported 0.0100 m. Raising all of them would keep the
             // seams closed.
             for (auto& [ck, borda] : AcessoTeste::cenario(r)->montagem().encosta_borda)
               if (ck.cx % 2 == 0)
                 for (auto& [canto, p] : borda) p.y += 0.01f;
           }),
           "Fresta na emenda da encosta: 0.0100 m"},
          {"encosta sem rocha", 1, antes([](VeskMain& r) {
             // The slope nodes stay in place, one per chunk, so the check on their number still
             // passes and the one on the rock material is reached.
             for (eng::MeshInstance3D* e : encostas(r)) e->set_mesh(malha_simples(1));
           }),
           "Encosta sem malha/material de rocha facetada"},
          {"peca solta", 2, antes([](VeskMain& r) {
             // The failure names this piece "pedra", the part of the node's name before the
             // underscore.
             chunk_visivel(r)->make_child<eng::MeshInstance3D>("pedra_solta", malha_simples(1));
           }),
           "Pecas estaticas fora da malha do chunk: [\"pedra\"]"},
          {"chunk acima do limite", 2, antes([](VeskMain& r) {
             // The "Mescla" name makes it pass for a merged mesh and not for a loose piece, so the
             // case gets as far as the surface limit.
             chunk_visivel(r)->make_child<eng::MeshInstance3D>("Mescla_extra", malha_simples(400));
           }),
           "Superficies demais por chunk no templo, sem plantas ("},
      });
}

TEST_F(FaseCenarioTest, DirectorTorchAndNumbersPassHeadlessWithoutImages) {
  BotTeste& bot = iniciar_bot(170);
  quadros(bot, 170, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 180);
  // Together with the missing `PROVA_M10_15=` line, this shows that a run without a window takes
  // no pictures and still passes.
  EXPECT_EQ(AcessoTeste::l_antes(bot), 0);
  EXPECT_EQ(saida.find("PROVA_M10_15="), std::string::npos) << saida;
  EXPECT_NE(saida.find("M10_16 offsets (0, 0) "), std::string::npos) << saida;
  EXPECT_NE(saida.find("BOT_STEP_M10_15 tocha_foco_ok alcance=7.0 some_fora_f2=ok numeros_sem_encavalar=ok pilha_px="),
            std::string::npos)
      << saida;
  // The phase uses the director camera and must hand the camera back with that mode off.
  EXPECT_FALSE(raiz->cam_ctrl->director_mode);
}

// Another simulated player about to level up on the surface, with a prey beside it, would turn
// the director to itself during the wait: it waits parked in the temple until the phase ends.
TEST_F(FaseCenarioTest, AnotherPlayersLevelUpDoesNotTurnTheDirectorAway) {
  BotTeste& bot = iniciar_bot(170);
  // Set up after the verifier starts and before the first frame, so the phase meets this player
  // from its beginning.
  const bot_teste::JogadorQuaseSubindo outro = bot_teste::jogador_quase_subindo(*raiz);
  quadros(bot, 170, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 180);
  outro.conferir(bot);
}

TEST_F(FaseCenarioTest, DirectorTorchAndNumbersNameEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return AcessoTeste::l_etapa(b); };
  const auto antes = [](std::function<void(VeskMain&)> f) {
    return [f](VeskMain& r, BotTeste& b) {
      // This phase waits less than the slopes phase does, so the clock goes to 1.19 here.
      AcessoTeste::timer(b) = 1.19;
      f(r);
    };
  };
  // The last case does without `antes`: the director is switched back on as soon as sub-step 3 is
  // reached.
  rodar_casos(170, sub,
              {
                  {"bot subiu", 1, antes([](VeskMain& r) { r.bots->bot_players[0].grid.z = 7; }),
                   "Bot de teste saiu do esgoto"},
                  {"sombra trocada", 1, antes([](VeskMain& r) {
                     // Flipping the value, instead of setting a fixed one, makes it disagree with
                     // the profile whether that profile wants the shadow or not.
                     AcessoTeste::luz_foco(r)->shadow_enabled = !AcessoTeste::luz_foco(r)->shadow_enabled;
                   }),
                   "Sombra da tocha nao segue o perfil"},
                  {"diretor de volta", 3, [](VeskMain& r, BotTeste&) { AcessoTeste::toggle_director(r); },
                   "Diretor nao desligou"},
              });
}

TEST_F(FaseCenarioTest, FigureMergePassesAndPutsTheSavedEquipmentBack) {
  BotTeste& bot = iniciar_bot(180);
  quadros(bot, 180, 5.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 190);
  EXPECT_NE(saida.find("BOT_STEP_M10_13b bonecos="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" calca_recolore=ok\n"), std::string::npos) << saida;
}

TEST_F(FaseCenarioTest, FigureMergeNamesEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return AcessoTeste::b_etapa(b); };
  rodar_casos(
      180, sub,
      {
          // A piece drawn on its own, without the merge mark.
          {"peca sem marca", 1,
           [](VeskMain& r, BotTeste&) {
             // Hung directly under the rig, so the path in the failure reads "Rig/Solta".
             r.player_node->find_child("Rig", false)->make_child<eng::MeshInstance3D>("Solta", malha_simples(1));
           },
           "Aventureiro: peca solta desenhada (Rig/Solta)"},
          {"olhos dobrados", 1,
           [](VeskMain& r, BotTeste&) {
             // The same entry is listed twice, with no new node made: the check wants the hero's
             // eyes to be a single mesh.
             AcessoTeste::olhos_pisca(*r.player_node).push_back(AcessoTeste::olhos_pisca(*r.player_node).front());
           },
           "Olhos do heroi nao viraram uma malha sem sombra"},
          {"flash preso", 2,
           [](VeskMain& r, BotTeste& b) {
             // With the clock just short of the check, the flash material put on the merged mesh
             // by hand is still there when the check reads it.
             AcessoTeste::timer(b) = 0.14;
             eng::Node* mescla = r.player_node->find_child("Mescla", true);
             dynamic_cast<eng::MeshInstance3D*>(mescla)->material_override = BonecoVesk::material_flash();
           },
           "Flash nao voltou ao material ("},
      });
}

TEST_F(FaseCenarioTest, SlopeTopsAndRoofStipplePass) {
  BotTeste& bot = iniciar_bot(190);
  // The limit is 10 seconds, twice that of the other passing runs, as this phase goes through
  // several camera and hero positions.
  quadros(bot, 190, 10.0);
  EXPECT_EQ(erros, "");
  EXPECT_EQ(AcessoTeste::fase(bot), 200);
  EXPECT_NE(saida.find("M10_17_TOPO chunks="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" determ=ok | telhado cabana="), std::string::npos) << saida;
  EXPECT_NE(saida.find(" virar_camera=ok dentro_some=ok\n"), std::string::npos) << saida;
  // The last part looks at the roof from inside, so the hero ends on the cabin tile itself.
  EXPECT_EQ(raiz->player_grid, eng::Vec3i(32058, 32264, 7));
}

TEST_F(FaseCenarioTest, SlopeTopsAndRoofStippleNameEachSpoiledValue) {
  const auto sub = [](BotTeste& b) { return AcessoTeste::m17_etapa(b); };
  // Takes the time as an argument because the sub-steps wait for different lengths: 1.59 in the
  // first, 1.39 in the second and 1.19 in the fourth.
  const auto antes = [](double t, std::function<void(VeskMain&)> f) {
    return [t, f](VeskMain& r, BotTeste& b) {
      AcessoTeste::timer(b) = t;
      f(r);
    };
  };
  // Finds the cabin's roof pieces by building number and lets the caller decide what to do to
  // them, since the cases below change either visibility or material.
  const auto telhados_da_cabana = [](VeskMain& r, const std::function<void(eng::MeshInstance3D&)>& f) {
    CasasVila& c = AcessoTeste::cenario(r)->casas();
    const int pr = c.predio(*r.mapa, 32058, 32264);
    for (const auto& ref : c.telhados)
      if (ref && ref->get_meta("predio", int64_t(-1)).to_int() == pr) f(*ref);
  };
  rodar_casos(
      190, sub,
      {
          {"degrau no topo", 1,
           antes(1.59,
                 [](VeskMain& r) {
                   // Only the stored figure of one chunk changes, not its mesh; 0.9 comes back in
                   // the failure as "0.90 m".
                   AcessoTeste::cenario(r)->montagem().encosta_topo.begin()->second.desnivel_max = 0.9f;
                 }),
           "Topo da encosta com degrau/pico entre cantos vizinhos: 0.90 m"},
          {"picos", 1,
           antes(1.59, [](VeskMain& r) { AcessoTeste::cenario(r)->montagem().encosta_topo.begin()->second.picos = 3; }),
           "3 picos finos no topo da encosta"},
          {"emenda mexida", 1,
           antes(1.59,
                 [](VeskMain& r) {
                   // The shift is sideways this time: the seam must close in x as well as in
                   // height. Again only the even chunks move, so that they part from their odd
                   // neighbours.
                   for (auto& [ck, borda] : AcessoTeste::cenario(r)->montagem().encosta_borda)
                     if (ck.cx % 2 == 0)
                       for (auto& [canto, p] : borda) p.x += 0.01f;
                 }),
           "Emenda da encosta com fresta ("},
          {"telhado escondido", 2,
           antes(1.39,
                 [&](VeskMain& r) { telhados_da_cabana(r, [](eng::MeshInstance3D& t) { t.set_visible(false); }); }),
           "Telhado da cabana sumiu com o heroi a 3+ tiles (deveria so pontilhar)"},
          // The rig stops handing its position to the roofs, so the cabin's stays stippled.
          {"pontilhado do outro lado", 3,
           [&](VeskMain& r, BotTeste&) {
             // The hook must go first, or the next camera update could undo the stippled material.
             // No clock is moved here, so the wait of this sub-step runs in full with the hook
             // off.
             r.cam_ctrl->mapa.fade_telhados = nullptr;
             auto fade = AcessoTeste::mat_roof_fade(AcessoTeste::cenario(r)->casas());
             telhados_da_cabana(r, [&](eng::MeshInstance3D& t) { t.material_override = fade; });
           },
           "Telhado continuou pontilhado com a camera do outro lado ("},
          {"telhado mostrado dentro", 4,
           antes(1.19,
                 [&](VeskMain& r) { telhados_da_cabana(r, [](eng::MeshInstance3D& t) { t.set_visible(true); }); }),
           "Telhado da cabana visivel com o heroi dentro"},
      });
}

}  // namespace
