// The scene the root builds, the info line and the top bar, and the teleport.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener_3d.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/light3d.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/label.h"
#include "src/combat/bots_vida.h"
#include "src/quests/motor_quests.h"
#include "src/scenery/horizonte.h"
#include "src/scenery/vida_ambiente.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

// Takes the direct children only, in child order. Comparing the whole vector makes a missing, an
// extra or a moved child fail the same check, with both lists printed.
std::vector<std::string> nomes(const eng::Node* n) {
  std::vector<std::string> r;
  for (const auto& c : n->children()) r.push_back(c->name());
  return r;
}

class CenaTest : public RaizTeste {
 protected:
  // A hidden label reads as "", even if text from an earlier notice is still in it, so comparing
  // against this checks that the notice is on screen as well as how it is worded.
  std::string toast() const {
    return AcessoTeste::lbl_toast(*raiz)->visible() ? AcessoTeste::lbl_toast(*raiz)->text() : "";
  }
};

// Pins the order at three depths: the root's own children, those of the world root, and the first
// three actors. Adding a node to the start-up means changing the matching list here, at its place
// in the order.
TEST_F(CenaTest, ChildrenComeInStartUpOrder) {
  VeskMain& r = iniciar();
  EXPECT_EQ(nomes(&r), (std::vector<std::string>{"Sfx", "WorldRoot", "CameraVesk", "Ouvido", "BotsVida", "Veu",
                                                 "Interface", "CombateFx", "AlvoCombate", "CorposLoot", "Magias",
                                                 "Musica", "Toque"}));
  EXPECT_EQ(nomes(AcessoTeste::world_root(r)),
            (std::vector<std::string>{"Ambiente", "Sol", "LuzCaverna", "Camera", "Mapa", "Horizonte", "Actors",
                                      "TargetBox", "CursorAdmin", "AmbienteSonoro", "VidaAmbiente", "AquecerShaders"}));
  // The fauna follows the hero's figure and tile.
  EXPECT_EQ(r.vida->heroi, static_cast<eng::Node3D*>(r.player_node));
  // After the teleport the fauna must report the new tile, so heroi_grid has to read the root's
  // current position. A copy taken at start-up would pass the pointer check above and fail here.
  r.teleport_player({32105, 32219, 7});
  EXPECT_EQ(r.vida->heroi_grid(), r.player_grid);
  // The hero's nodes, then the figures of the simulated players and of the creatures activated
  // around the temple, and last the particles of the shader warm-up.
  std::vector<std::string> atores = nomes(AcessoTeste::actors_root(r));
  // Must stop the test if it fails: begin() + 3 below would run past the end of a shorter list,
  // and the unsigned size() - 4 would wrap round.
  ASSERT_GT(atores.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(atores.begin(), atores.begin() + 3),
            (std::vector<std::string>{"Aventureiro", "Marcador", "LuzFocoDiretor"}));
  // The 4 is the three hero nodes checked above plus the one warm-up particle node at the end.
  // What remains must be one figure for each simulated player and each creature record, so a
  // figure added without a record, or the reverse, shows up as a wrong count.
  EXPECT_EQ(atores.size() - 4, r.bots->bot_players.size() + r.bots->world_mobs.size());
  // The torch hangs from the hero's figure, so it moves with the hero and nobody has to reposition
  // it. The cast gives both sides of the comparison the same pointer type.
  EXPECT_EQ(AcessoTeste::torch(r)->parent(), static_cast<eng::Node*>(r.player_node));
  EXPECT_FALSE(AcessoTeste::torch(r)->visible());
  EXPECT_FALSE(AcessoTeste::marcador(r)->visible());
  EXPECT_FALSE(AcessoTeste::luz_foco(r)->visible());
  EXPECT_FALSE(AcessoTeste::luz_caverna(r)->visible());
  EXPECT_TRUE(AcessoTeste::luz_foco(r)->shadow_enabled);
  EXPECT_EQ(AcessoTeste::marcador(r)->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
  EXPECT_TRUE(AcessoTeste::cam(r)->is_current());
  EXPECT_TRUE(r.ouvido->is_current());
  EXPECT_FALSE(AcessoTeste::veu_layer(r)->visible());
  EXPECT_EQ(AcessoTeste::veu_layer(r)->layer(), 0);
  // The quest rules and the shop table of the definition file.
  EXPECT_NE(r.quests, nullptr);
  EXPECT_FALSE(AcessoTeste::lojas(r).empty());
  EXPECT_TRUE(AcessoTeste::lojas(r).begin()->second.is_dict());
  // The drawing side is attached and the temple's chunks are built.
  EXPECT_GT(AcessoTeste::no_mapa(r)->child_count(), 0u);
  EXPECT_GT(r.horizonte->ilhas, 0);
}

// Uses a bare VeskMain without calling iniciar, so what is read here comes from the members' own
// initial values and from nothing the start-up does. That is why bots, mundo and hud_classico are
// still null.
TEST_F(CenaTest, MembersStartAtTheirNoneValues) {
  VeskMain r;
  EXPECT_EQ(r.player_grid, eng::Vec3i(32097, 32219, 7));
  EXPECT_EQ(AcessoTeste::pending_npc(r), -1);
  EXPECT_EQ(AcessoTeste::pending_corpo(r), -1);
  // The "none" value is not the same for every pending tile. These three use floor -99,
  // pending_use_tile uses -1 in all three coordinates, and rota_final mixes the two. Code that
  // tests for "nothing pending" has to compare with the right one; the teleport test expects the
  // same values to come back.
  EXPECT_EQ(AcessoTeste::pending_porta(r), eng::Vec3i(0, 0, -99));
  EXPECT_EQ(AcessoTeste::pending_bau(r), eng::Vec3i(0, 0, -99));
  EXPECT_EQ(AcessoTeste::pending_alavanca(r), eng::Vec3i(0, 0, -99));
  EXPECT_EQ(AcessoTeste::pending_use_tile(r), eng::Vec3i(-1, -1, -1));
  EXPECT_EQ(AcessoTeste::rota_final(r), eng::Vec3i(-1, -1, -99));
  EXPECT_FALSE(AcessoTeste::portal_pendente(r) || AcessoTeste::bot_mode(r) || AcessoTeste::perfil_celular(r) ||
               AcessoTeste::morto(r) || AcessoTeste::saindo(r));
  EXPECT_FALSE(AcessoTeste::teste_teclado(r) || AcessoTeste::teste_m13(r) || r.auto_hunt);
  EXPECT_EQ(r.aquecidos, 0);
  EXPECT_EQ(AcessoTeste::voc_idx(r), 0);
  EXPECT_EQ(r.bots, nullptr);
  EXPECT_EQ(r.hud_classico, nullptr);
  EXPECT_EQ(r.mundo, nullptr);
}

// Every case first fills each pending field with a value that differs from its none value, then
// teleports. A field the teleport forgets to reset therefore keeps the filler and fails.
TEST_F(CenaTest, TeleportResetsEveryPendingActionAndClampsTheFloor) {
  VeskMain& r = iniciar();
  const eng::Vec3i t = r.mapa->spawn_temple;
  // pedido is what the caller asks for and andar the floor that must come out. Floor 7 passes
  // unchanged, 40 comes down to 13 and -5 goes up to 1, so the limits pinned here are 1 and 13.
  const struct {
    eng::Vec3i pedido;
    int andar;
  } casos[] = {{{t.x + 3, t.y + 2, 7}, 7}, {{t.x, t.y, 40}, 13}, {{t.x, t.y, -5}, 1}};
  std::vector<int> corpos_andar;
  std::vector<eng::Vec3i> bots_em;
  // Hooked up after iniciar, so the vectors hold nothing from the start-up and their last entries
  // belong to the teleports below.
  r.vizinhos.corpos_atualizar_andar = [&](int z) { corpos_andar.push_back(z); };
  r.vizinhos.bots_andar = [&](eng::Vec3i g) { bots_em.push_back(g); };
  for (const auto& c : casos) {
    AcessoTeste::walk_path(r) = {{1, 1}};
    AcessoTeste::vel_vis(r) = {1, 0, 0};
    AcessoTeste::troca_pendente(r) = 1;
    AcessoTeste::pisou_pendente(r) = {{1, 1, 7}};
    AcessoTeste::portal_pendente(r) = true;
    AcessoTeste::rota_final(r) = {1, 2, 7};
    AcessoTeste::pending_use_tile(r) = {1, 2, 3};
    AcessoTeste::pending_corpo(r) = 4;
    AcessoTeste::pending_npc(r) = 5;
    // One assignment for three fields: the same filler tile reaches all of them, and it differs
    // from the {0, 0, -99} expected afterwards.
    AcessoTeste::pending_bau(r) = AcessoTeste::pending_alavanca(r) = AcessoTeste::pending_porta(r) = {1, 2, 7};
    r.teleport_player(c.pedido);
    // The expected tile is asked of the map on the clamped floor, not the requested one, so the
    // test does not depend on the exact column being walkable there. For the request with floor 40
    // the search runs on floor 13.
    const eng::Vec3i esperado =
        r.mapa->find_nearest_walkable({c.pedido.x, c.pedido.y, c.andar}, 6);
    EXPECT_EQ(r.player_grid, esperado);
    // Checked apart from the whole tile because both sides of the line above come from the same
    // map search. This one compares with a number written in the case.
    EXPECT_EQ(r.player_grid.z, c.andar);
    EXPECT_EQ(r.mapa->active_floor, c.andar);
    // The figure must already stand at the tile's world position when the teleport returns, since
    // no frame is run between the call and this check.
    EXPECT_EQ(r.player_node->position(), MapaVesk::grid_to_world(esperado.x, esperado.y, esperado.z));
    EXPECT_TRUE(AcessoTeste::walk_path(r).empty());
    EXPECT_EQ(AcessoTeste::vel_vis(r), eng::Vec3(0.0f));
    EXPECT_EQ(AcessoTeste::troca_pendente(r), 0);
    EXPECT_TRUE(AcessoTeste::pisou_pendente(r).empty());
    EXPECT_FALSE(AcessoTeste::portal_pendente(r));
    EXPECT_EQ(AcessoTeste::rota_final(r), eng::Vec3i(-1, -1, -99));
    EXPECT_EQ(AcessoTeste::pending_use_tile(r), eng::Vec3i(-1, -1, -1));
    EXPECT_EQ(AcessoTeste::pending_corpo(r), -1);
    EXPECT_EQ(AcessoTeste::pending_npc(r), -1);
    EXPECT_EQ(AcessoTeste::pending_bau(r), eng::Vec3i(0, 0, -99));
    EXPECT_EQ(AcessoTeste::pending_alavanca(r), eng::Vec3i(0, 0, -99));
    EXPECT_EQ(AcessoTeste::pending_porta(r), eng::Vec3i(0, 0, -99));
    // The teleport has to rewrite the info line itself, as nothing here refreshes it. Only the
    // floor part is searched for; the full wording is tested in InfoLineFormats.
    EXPECT_NE(AcessoTeste::lbl_info(r)->text().find(eng::format("z=%d", c.andar)), std::string::npos);
    // Looks at the last call only, so a teleport may notify its neighbours more than once provided
    // it ends on the right floor and tile.
    EXPECT_EQ(corpos_andar.back(), c.andar);
    EXPECT_EQ(bots_em.back(), esperado);
  }
}

// The cases build on one another: level 8 and the 130 gold set by the first one appear in the
// lines of the next ones too. Moving or removing a case changes what the later lines must say.
TEST_F(CenaTest, InfoLineFormats) {
  VeskMain& r = iniciar();
  EstadoJogador& e = *r.estado;
  // These three locals are captured by reference below, so a case changes what the neighbours
  // answer simply by assigning to them.
  int bots = 28;
  std::string postura = "Defesa";
  bool diretor = false;
  // The line counts the hero as well: 28 simulated players print "29 Online" and 0 print "1
  // Online".
  r.vizinhos.n_bots = [&] { return bots; };
  r.vizinhos.postura = [&] { return postura; };
  r.vizinhos.director_ativo = [&] { return diretor; };
  r.vizinhos.director_info = [] { return std::string("Kira (Lvl 12 Druida) z=8"); };
  const struct {
    std::function<void()> preparar;
    const char* linha;
  } casos[] = {
      {[&] {
         e.vocacao = "knight";
         r.player_node->set_level(8);  // the line shows the figure's level
         // The backpack is emptied first so the gold is exactly the two stacks added next, 100 +
         // 30 = 130. This also shows that separate additions of the same coin are summed.
         e.mochila = eng::Array();
         e.adicionar(2148, 100);
         e.adicionar(2148, 30);
         // Written straight into the position without a teleport, because only the text is under
         // test. Floor 8 must read as Esgoto/Cave and floor 6, in the next case, as Superficie.
         r.player_grid.z = 8;
         r.auto_hunt = true;
       },
       "Lvl 8 | Guardiao | Defesa | GP:130 | z=8 (Esgoto/Cave) | 29 Online | AUTO"},
      {[&] {
         r.auto_hunt = false;
         r.player_grid.z = 6;
         // Vocation names that have a display name are translated, as knight to Guardiao and
         // novato to Novato. The next case sets "mago", which has none and must be printed as it
         // is stored.
         e.vocacao = "novato";
         bots = 0;
         // An empty stance leaves its field blank between two bars instead of dropping it, so the
         // fields after it keep their places.
         postura = "";
       },
       "Lvl 8 | Novato |  | GP:130 | z=6 (Superficie) | 1 Online"},
      {[&] { e.vocacao = "mago"; }, "Lvl 8 | mago |  | GP:130 | z=6 (Superficie) | 1 Online"},
      {[&] {
         // Equipping this item makes the ammunition field appear, at 0 because none has been added
         // yet. The next case equips 40 of item 2544 and the same field must read 40.
         e.adicionar(2456, 1);
         e.equipar(2456);
       },
       "Lvl 8 | mago |  | GP:130 | z=6 (Superficie) | 1 Online | Municao 0"},
      {[&] {
         e.adicionar(2544, 40);
         e.equipar(2544);
       },
       "Lvl 8 | mago |  | GP:130 | z=6 (Superficie) | 1 Online | Municao 40"},
      {[&] {
         // With the director active the line is replaced as a whole: level, gold and ammunition
         // go, and the online count stays, 28 + 1 = 29.
         bots = 28;
         diretor = true;
       },
       "MODO TEASER [F2] | Kira (Lvl 12 Druida) z=8 | 29 Online"},
  };
  for (const auto& c : casos) {
    c.preparar();
    // Plain assignments such as the ones to e.vocacao or player_grid.z send no signal, so the text
    // has to be rebuilt by hand before it is compared.
    AcessoTeste::refresh_hud_text(r);
    EXPECT_EQ(AcessoTeste::lbl_info(r)->text(), c.linha);
  }
  // The director's line has no overload field, so it must be off before the overload is checked.
  diretor = false;
  // Adds one item at a time until the hero is overloaded. The limit of 40 ends the loop if that
  // does not happen, and the search below then fails instead of the test hanging.
  for (int i = 0; i < 40 && !e.sobrecarregado(); ++i) e.adicionar(2465, 1);
  AcessoTeste::refresh_hud_text(r);
  // The overload field comes before the ammunition field. Weight and capacity are read from the
  // hero's state, so the check does not depend on what item 2465 weighs; the weight is cut to
  // whole ounces, not rounded.
  EXPECT_NE(AcessoTeste::lbl_info(r)->text().find(
                eng::format(" | SOBRECARGA %d/%d oz | Municao 40", int(e.peso_total()), e.capacidade())),
            std::string::npos)
      << AcessoTeste::lbl_info(r)->text();
  // Every change of the hero state rewrites it.
  e.vocacao = "druid";
  // No refresh call here: the signal alone must rebuild the line, which then shows druid under its
  // display name.
  e.mudou.emit();
  EXPECT_NE(AcessoTeste::lbl_info(r)->text().find("| Vidente |"), std::string::npos)
      << AcessoTeste::lbl_info(r)->text();
}

TEST_F(CenaTest, TopBarHasTheTwelveButtonsInOrderAndTheToggleText) {
  VeskMain& r = iniciar();
  std::vector<std::string> rotulos;
  for (const auto& b : AcessoTeste::btns_bar(r)->children()) {
    // A child that is not a button gives null, and the assertion ends the test before it is used.
    // The static_cast further down relies on this.
    auto* botao = dynamic_cast<eng::Button*>(b.get());
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->focus_mode, eng::FocusMode::None);
    rotulos.push_back(botao->text());
  }
  EXPECT_EQ(rotulos, (std::vector<std::string>{"Admin [F1]", "Teaser [F2]", "Auto [F3]", "Set [F4]",
                                               "Postura [X]", "Skills [K]", "Inventario [I]", "Quests [L]",
                                               "Visao [V]", "Sobe [Q]", "Desce [E]", "Clean Plate [P]"}));
  EXPECT_FALSE(r.atalhos_visiveis());
  EXPECT_EQ(AcessoTeste::btn_atalhos(r)->text(), "Atalhos [H]");
  // Emitting the signal takes the same route as a real press. The text has to follow the state
  // both ways, which the HUD hide below checks.
  AcessoTeste::btn_atalhos(r)->pressed.emit();
  EXPECT_TRUE(r.atalhos_visiveis());
  EXPECT_FALSE(AcessoTeste::hud_hidden(r));
  EXPECT_EQ(AcessoTeste::btn_atalhos(r)->text(), "Fechar [H]");
  // Hiding the HUD also closes the open shortcut bar, so the button's text goes back without a
  // second press.
  AcessoTeste::toggle_hud_hide(r);
  EXPECT_EQ(AcessoTeste::btn_atalhos(r)->text(), "Atalhos [H]");
  EXPECT_TRUE(AcessoTeste::hud_hidden(r));
  // A neighbour that fills its action later is reached by the button made before it.
  int skills = 0;
  r.vizinhos.alternar_skills = [&] { ++skills; };
  // Counting from 0, child 5 is "Skills [K]" in the list above.
  static_cast<eng::Button*>(AcessoTeste::btns_bar(r)->child(5))->pressed.emit();
  EXPECT_EQ(skills, 1);
}

// The cases run in order and come in pairs: the first call turns the state on and the second turns
// it off again, so neither of a pair can be moved alone.
TEST_F(CenaTest, TogglesToastTheirNewState) {
  VeskMain& r = iniciar();
  bool admin = false, terceira = false;
  // Starts at a tile the hero is not on, so the last check passes only if opening the editor
  // really selected the hero's tile.
  eng::Vec3i selecionado{0, 0, 0};
  // The assignment is also the return value, so the caller gets the state after the flip and picks
  // its message from that.
  r.vizinhos.admin_toggle = [&] { return admin = !admin; };
  r.vizinhos.admin_select_tile = [&](eng::Vec3i g) { selecionado = g; };
  r.vizinhos.toggle_view = [&] { return terceira = !terceira; };
  r.vizinhos.ciclar_postura = [] { return std::string("Ataque"); };
  const struct {
    std::function<void()> acao;
    const char* toast;
  } casos[] = {
      {[&] { AcessoTeste::toggle_admin(r); }, "Modo Admin ATIVO: clique no chao e edite o mapa!"},
      {[&] { AcessoTeste::toggle_admin(r); }, "Modo Admin fechado."},
      {[&] { AcessoTeste::toggle_view(r); }, "Camera 3a Pessoa"},
      {[&] { AcessoTeste::toggle_view(r); }, "Camera Diagonal Classica"},
      {[&] { AcessoTeste::cycle_stance(r); }, "Postura: Ataque"},
  };
  for (const auto& c : casos) {
    c.acao();
    EXPECT_EQ(toast(), c.toast);
  }
  EXPECT_EQ(selecionado, r.player_grid);
}

TEST_F(CenaTest, LevelUpAndSkillNotices) {
  VeskMain& r = iniciar();

  // Goes in through the hero's state, not through the root. The banner, the figure's level, its
  // speech and the save below must all follow from the root listening to it.
  r.estado->ganhar_xp(100);
  EXPECT_EQ(toast(), "Voce subiu para o level 2.");
  EXPECT_EQ(r.player_node->level, 2);
  ASSERT_NE(AcessoTeste::say_lbl(*r.player_node), nullptr);
  EXPECT_EQ(AcessoTeste::say_lbl(*r.player_node)->text, "LEVEL UP! LVL 2!");
  EXPECT_TRUE(r.player_node->falando());
  // No frame has run since the level was gained, so the save must not be left for a later frame.
  EXPECT_TRUE(std::filesystem::exists(caminho("save_vesk.json")));
  // The signal is emitted directly, which spares the training needed for a real advance. The key
  // "sword" must appear capitalised in the notice.
  r.estado->subiu_skill.emit("sword", 11);
  EXPECT_EQ(toast(), "Voce avancou em Sword: 11.");
}

}  // namespace
