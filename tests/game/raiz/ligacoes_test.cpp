// What the root answers to the systems it wires: a creature's death, the hero hooks of the
// creatures, the class taken at an NPC and the start modes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/combat/bots_vida.h"
#include "src/combat/combate_fx.h"
#include "src/figures/boneco_vesk.h"
#include "src/hud/battle_list.h"
#include "src/hud/editor_admin.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/scenery/vida_ambiente.h"
#include "src/world/estado_jogador.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// The tests share one pattern: start the root, replace some of its hooks with lambdas that record
// their calls, trigger the event, then compare what was recorded. Hooks that a test leaves alone
// keep the root's own wiring.
class LigacoesTest : public RaizTeste {};

TEST_F(LigacoesTest, CreatureDeathMakesItsCorpseAndMarks) {
  VeskMain& r = iniciar();
  // The hero's kill is marked whether or not the loot is rare. A bot's kill is never marked, and
  // raises an event only when the loot is rare. The last row has rare loot but neither kind of
  // killer, so nothing follows.
  const struct {
    bool heroi;
    int bot;
    bool raro;
    bool marcado;
    int evento_bot;  // -1 for no event
  } casos[] = {
      {true, -1, false, true, -1},
      {true, -1, true, true, -1},
      {false, 3, true, false, 3},
      {false, 3, false, false, -1},
      {false, -1, true, false, -1},
  };
  for (const auto& c : casos) {
    std::vector<VizinhosRaiz::MorteBicho> pedidos;
    std::vector<int> marcados;
    std::vector<std::pair<std::string, int>> eventos;
    // The hooks are bound again on each pass because they capture that pass's local lists by
    // reference. The made-up record carries the index in its type, so creature 4 must come out as
    // type 304.
    r.vizinhos.morte_bicho = [&](int idx) {
      VizinhosRaiz::MorteBicho m;
      m.type_id = 300 + idx;
      m.tile = {1, 2, 7};
      m.nome = "Rato";
      m.shape = "quadruped";
      m.atacante_heroi = c.heroi;
      m.atacante_bot = c.bot;
      return m;
    };
    r.vizinhos.criar_corpo = [&](const VizinhosRaiz::MorteBicho& m) {
      pedidos.push_back(m);
      // An arbitrary corpse id: finding 77 in marcados shows that the id returned here is the one
      // passed on to be marked.
      return 77;
    };
    r.vizinhos.marcar_do_heroi = [&](int id) { marcados.push_back(id); };
    r.vizinhos.ultimo_raro = [&] { return c.raro; };
    r.vizinhos.evento_diretor = [&](const std::string& k, int b) { eventos.emplace_back(k, b); };
    AcessoTeste::on_monster_died(r, 4);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].type_id, 304);
    EXPECT_EQ(pedidos[0].nome, "Rato");
    EXPECT_EQ(marcados, c.marcado ? std::vector<int>{77} : std::vector<int>{});
    if (c.evento_bot >= 0)
      EXPECT_EQ(eventos, (std::vector<std::pair<std::string, int>>{{"drop_raro", c.evento_bot}}));
    else
      EXPECT_TRUE(eventos.empty());
  }
}

// The four rows cover each combination of the two conditions; only a living hero with the editor
// closed counts as a target.
TEST_F(LigacoesTest, HeroCanBeAttackedOnlyAliveWithTheEditorClosed) {
  VeskMain& r = iniciar();
  bool editor = false;
  r.vizinhos.admin_ativo = [&] { return editor; };
  const struct {
    bool morto, editor, vivo;
  } casos[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const auto& c : casos) {
    // The accessor gives a reference to the root's own flag, so the state is set directly without
    // running the death sequence.
    AcessoTeste::morto(r) = c.morto;
    editor = c.editor;
    EXPECT_EQ(r.heroi_vivo(), c.vivo) << c.morto << c.editor;
  }
  // The stance's factor scales what the armour lets through; a factor of 0 leaves nothing.
  r.vizinhos.defesa_mult = [] { return 0.0; };
  // Repeated so that a roll which let damage through only now and then would still be caught.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.heroi_defender(50).dano, 0);
}

TEST_F(LigacoesTest, ClassTakenAtAnNpcIsKeptWithItsKitAndSaved) {
  VeskMain& r = iniciar();
  r.vizinhos.definir_vocacao = [&](const std::string& voc) {
    EXPECT_EQ(r.estado->vocacao, voc);
    r.estado->adicionar(2401, 1);
  };
  AcessoTeste::vocacao_escolhida(r, "druid");
  EXPECT_EQ(AcessoTeste::voc_idx(r), 3);
  const eng::Dict salvo = ler_json("save_vesk.json");
  EXPECT_EQ(salvo.get_string("vocacao"), "druid");
  EXPECT_NE(eng::json::write(salvo.get("mochila")).find("2401"), std::string::npos);
  // The label shows the class by its display name, not by the id "druid" that goes into the save.
  EXPECT_NE(AcessoTeste::lbl_info(r)->text().find("| Vidente |"), std::string::npos);
}

// Here the root's own hooks stay in place, so the answer typed in the window has to travel through
// the real wiring to both the hero's state and the save file.
TEST_F(LigacoesTest, TheOraclesAnswerInTheTalkWindowGivesTheHeroItsClass) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.janela_npc, nullptr);
  EXPECT_EQ(r.janela_npc->parent(), static_cast<eng::Node*>(AcessoTeste::ui(r)));
  EXPECT_FALSE(r.janela_npc->aberta());
  EXPECT_EQ(r.janela_npc->sfx, r.sfx);
  // The level is raised before the conversation opens, so the class is asked for by a level 8
  // hero.
  r.estado->level = 8;
  r.janela_npc->abrir(213, "Oraculo", nullptr);
  r.janela_npc->dizer("paladin");
  EXPECT_EQ(r.estado->vocacao, "paladin");
  EXPECT_EQ(ler_json("save_vesk.json").get_string("vocacao"), "paladin");
}

TEST_F(LigacoesTest, TheTalkWindowTeachesSpellsThroughTheSpellBook) {
  VeskMain& r = iniciar();
  // Class, level and the 500 of item 2148 are set before the talk, so the spell is asked for and
  // learned by a hero prepared for it.
  r.estado->vocacao = "sorcerer";
  r.estado->level = 10;
  r.estado->adicionar(2148, 500);
  r.janela_npc->abrir(202, "Ostrevin", nullptr);
  const eng::Dict lista = r.janela_npc->dizer("spells");
  EXPECT_EQ(lista.get_string("acao"), "spells");
  EXPECT_NE(lista.get_string("texto").find("Raio de Energia"), std::string::npos) << lista.get_string("texto");
  r.janela_npc->fechar();
  // The same word to an NPC who doesn't teach gets a refusal, which shows that the list depends on
  // who is spoken to.
  r.janela_npc->abrir(200, "Ozu", nullptr);
  EXPECT_NE(r.janela_npc->dizer("spells").get_string("texto").find("Nao ensino"), std::string::npos);
  // Calls the window's spell hook directly, past the conversation; the result is then looked for
  // in the hero's own list of spells.
  EXPECT_EQ(r.janela_npc->magias.aprender("raio_energia"), "");
  EXPECT_NE(std::find(r.estado->magias.begin(), r.estado->magias.end(), "raio_energia"), r.estado->magias.end());
}

TEST_F(LigacoesTest, TheMinimapFollowsTheHeroAndTravelsInTheWorldSave) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.minimapa, nullptr);
  // One update by hand is enough to centre the map on the hero and explore the tiles around.
  AcessoTeste::process(*r.minimapa, 0.016);
  EXPECT_EQ(r.minimapa->centro(), r.player_grid);
  EXPECT_EQ(r.minimapa->tiles_explorados(r.player_grid.z), 253);
  // The record is keyed by floor number written as text, and must hold as many entries for the
  // hero's floor as the map counts as explored there.
  const eng::Dict registro = r.vizinhos.minimapa_para_dict();
  EXPECT_EQ(registro.get_array(std::to_string(r.player_grid.z)).size(), 253u);
  std::vector<eng::Vec3i> rotas;
  // Replaced after the root has started, yet the click still reaches it: the root has to look the
  // hook up when the signal fires, not keep a copy from start-up.
  r.vizinhos.rota_longa = [&](eng::Vec3i t) { rotas.push_back(t); };
  r.minimapa->clicou.emit(eng::Vec3i(1, 2, 7));
  EXPECT_EQ(rotas, (std::vector<eng::Vec3i>{{1, 2, 7}}));
}

TEST_F(LigacoesTest, TheHerosPanelsAnswerTheTopBarAndTheDeathScreen) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.hud, nullptr);
  EXPECT_EQ(AcessoTeste::lbl_hp(*r.hud)->text(), eng::format("Vida %d / %d", r.estado->hp, r.estado->max_hp));
  // These are the root's own hooks, called directly instead of pressing the top bar's buttons.
  r.vizinhos.alternar_skills();
  EXPECT_TRUE(AcessoTeste::painel_skills(*r.hud)->visible());
  r.vizinhos.alternar_diario();
  // The title with its line break is exactly 21 characters, so the comparison stops before the
  // quests, which may vary.
  EXPECT_EQ(AcessoTeste::lbl_diario(*r.hud)->text().substr(0, 21), "DIARIO DE QUESTS [L]\n");
  r.vizinhos.mostrar_morte();
  EXPECT_TRUE(r.hud->morte_visivel());
  r.vizinhos.esconder_morte();
  EXPECT_FALSE(r.hud->morte_visivel());
  // The battle list reads the creatures around the temple.
  auto* battle = static_cast<BattleList*>(AcessoTeste::ui(r)->find_child("BattleList"));
  // The cast from the lookup is unchecked, but a null result stays null through it, so a missing
  // list is caught here before it is used.
  ASSERT_NE(battle, nullptr);
  battle->atualizar();
  for (const BattleList::Entrada& e : battle->entradas) EXPECT_LE(e.dist, BattleList::ALCANCE);
  // The inventory follows the top bar's button and shows the hero's backpack.
  ASSERT_NE(r.inv, nullptr);
  r.vizinhos.alternar_inventario();
  EXPECT_TRUE(r.inv->visible());
  // The grid has one child for each place of the backpack's capacity, not one for each item
  // carried.
  EXPECT_EQ(AcessoTeste::bolsa(*r.inv)->child_count(), size_t(PainelInventario::CAP_MOCHILA));
}

TEST_F(LigacoesTest, AdminAndDirectorOpenFromTheirOptions) {
  // Both start-up options open their mode; without them neither is open.
  VeskMain* r = &iniciar({"--director", "--admin"});
  EXPECT_TRUE(r->admin->active);
  EXPECT_TRUE(r->cam_ctrl->director_mode);
  r = &iniciar({});
  EXPECT_FALSE(r->admin->active);
  EXPECT_FALSE(r->cam_ctrl->director_mode);
}

// A creature record and its figure give the corpse's data; the hero as last attacker marks it.
TEST_F(LigacoesTest, DeadCreatureIsReadFromItsRecordAndFigure) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.bots, nullptr);
  int idx = -1;
  // Takes the first creature that is not an NPC and has a figure, since the corpse's shape is
  // checked below. The index stays -1 when there is none.
  for (size_t i = 0; i < r.bots->world_mobs.size() && idx < 0; ++i)
    if (!r.bots->world_mobs[i].is_npc && r.bots->world_mobs[i].node) idx = int(i);
  ASSERT_GE(idx, 0) << "no creature figure near the temple";
  // This refers into world_mobs, so nothing up to the last check should resize that list.
  Criatura& c = r.bots->world_mobs[size_t(idx)];
  c.last_attacker = AcessoTeste::heroi_fig(r);
  std::vector<VizinhosRaiz::MorteBicho> corpos;
  std::vector<int> marcados;
  r.vizinhos.criar_corpo = [&](const VizinhosRaiz::MorteBicho& m) {
    corpos.push_back(m);
    return 9;
  };
  r.vizinhos.marcar_do_heroi = [&](int id) { marcados.push_back(id); };
  // Sent as the signal instead of calling the handler, so the test also proves that the root is
  // connected to it.
  r.bots->monster_died.emit(idx);
  ASSERT_EQ(corpos.size(), 1u);
  EXPECT_EQ(corpos[0].type_id, c.type_id);
  EXPECT_EQ(corpos[0].tile, c.grid);
  EXPECT_EQ(corpos[0].nome, c.name);
  EXPECT_FALSE(corpos[0].shape.empty());
  EXPECT_TRUE(corpos[0].atacante_heroi);
  EXPECT_EQ(corpos[0].atacante_bot, -1);
  EXPECT_EQ(marcados, std::vector<int>{9});
  // With no last attacker, the same creature read again must no longer be credited to the hero.
  c.last_attacker.reset();
  EXPECT_FALSE(AcessoTeste::morte_bicho(r, idx).atacante_heroi);
}

}  // namespace

namespace {

// A rigged hero with feet sounds its steps from its feet, so a step onto a tile makes no
// tile-step sound of its own; the procedural hero's tile step does.
TEST_F(LigacoesTest, ARiggedHerosFeetReplaceItsTileStepSound) {
  struct Caso {
    std::vector<std::string> args;
    bool pelo_pe;
  };
  const Caso casos[] = {{{}, false}, {{"--personagens_glb"}, true}};
  for (const Caso& c : casos) {
    VeskMain& r = iniciar(c.args);
    ASSERT_TRUE(r.vizinhos_heroi.passo_pelo_pe);
    // Confirms that the option really gave the kind of figure this case is about, before its sound
    // is judged.
    ASSERT_EQ(r.player_node->usa_rig(), c.pelo_pe);
    EXPECT_EQ(r.vizinhos_heroi.passo_pelo_pe(), c.pelo_pe);
    // The sound counters keep growing, so the step is measured as the difference between the
    // totals before and after it, over every sound whose name begins with "passo_".
    int antes = 0;
    for (const auto& [som, n] : r.sfx->tocados) antes += som.starts_with("passo_") ? n : 0;
    // Clears the step cooldown so that it can't be what refuses the step.
    AcessoTeste::stair_cd(r) = 0.0;
    // The attempts stop at the first one that succeeds, so exactly one step is taken whichever
    // neighbour is free. That is why the procedural hero must add exactly one sound.
    ASSERT_TRUE(AcessoTeste::try_step_player(r, 1, 0) || AcessoTeste::try_step_player(r, -1, 0) ||
                AcessoTeste::try_step_player(r, 0, 1));
    int depois = 0;
    for (const auto& [som, n] : r.sfx->tocados) depois += som.starts_with("passo_") ? n : 0;
    EXPECT_EQ(depois - antes, c.pelo_pe ? 0 : 1);
  }
}

// The ambient life reads the shipped island through the root and borrows the game's combat
// bursts and sounds: a fish leaping from open water splashes, a bird taking off whistles.
TEST_F(LigacoesTest, AmbientLifeSplashesAndSoundsThroughTheGamesEffects) {
  VeskMain& r = iniciar();
  ASSERT_TRUE(r.vida && r.fx && AcessoTeste::fx_root(*r.fx));
  // True only when the whole 5 x 5 block around the tile is water, which keeps the leap at least
  // two tiles away from any shore.
  auto agua = [&](int x, int y, int z) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (r.mapa->ground_material(x + dx, y + dy, z) != "water") return false;
    return true;
  };
  const eng::Vec3i h = r.player_grid;
  // A floor of -99 means not found yet; the three loops below stop as soon as a real floor
  // replaces it.
  eng::Vec3i mar{0, 0, -99};
  // Searches in growing square rings around the hero, so the nearest open water wins. The test on
  // the larger of |dx| and |dy| keeps only the ring's edge: for d = 1, the 8 neighbours and not
  // the centre. The last ring is d = 79.
  for (int d = 0; d < 80 && mar.z < 0; ++d)
    for (int dy = -d; dy <= d && mar.z < 0; ++dy)
      for (int dx = -d; dx <= d && mar.z < 0; ++dx)
        if (std::max(std::abs(dx), std::abs(dy)) == d && agua(h.x + dx, h.y + dy, h.z)) mar = {h.x + dx, h.y + dy, h.z};
  ASSERT_GE(mar.z, 0) << "open water near the hero's start";
  // Bursts are recognised by their node name among the direct children of the effects root.
  auto jatos = [&] {
    int n = 0;
    for (const auto& c : AcessoTeste::fx_root(*r.fx)->children()) n += c->name() == "FxBurst";
    return n;
  };
  const int antes = jatos();
  const int saltos = r.vida->saltos_peixe;
  AcessoTeste::saltar_peixe(*r.vida, mar);
  // Checks that the leap itself happened, so a missing burst afterwards points to the effects
  // wiring.
  ASSERT_EQ(r.vida->saltos_peixe, saltos + 1);
  EXPECT_EQ(jatos(), antes + 1) << "the splash is a combat-effects burst";

  rodar(1.0);  // the birds settle around the hero
  ASSERT_FALSE(r.vida->passaros().empty());
  VidaAmbiente::Passaro& ave = r.vida->passaros()[0];
  ASSERT_EQ(ave.estado, "pousado");
  // The bird is put right where the hero stands, so the next frame has to startle it.
  ave.no->set_global_position(r.player_node->global_position());
  // Indexing the map creates a zero entry when the sound has not been played yet, so the later
  // difference holds either way.
  const int apitos = r.sfx->tocados["spin"];
  rodar(raiz_teste::DT);
  EXPECT_EQ(ave.estado, "voando");
  EXPECT_EQ(r.sfx->tocados["spin"], apitos + 1) << "the first bird's take-off is heard";
}

}  // namespace
