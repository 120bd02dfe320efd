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
#include "src/quests/motor_quests.h"
#include "src/scenery/horizonte.h"
#include "src/combat/bots_vida.h"
#include "src/scenery/vida_ambiente.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

std::vector<std::string> nomes(const eng::Node* n) {
  std::vector<std::string> r;
  for (const auto& c : n->children()) r.push_back(c->name());
  return r;
}

class CenaTest : public RaizTeste {
 protected:
  std::string toast() const { return raiz->_lbl_toast->visible() ? raiz->_lbl_toast->text() : ""; }
};

TEST_F(CenaTest, ChildrenComeInStartUpOrder) {
  VeskMain& r = iniciar();
  EXPECT_EQ(nomes(&r), (std::vector<std::string>{"Sfx", "WorldRoot", "CameraVesk", "Ouvido", "BotsVida", "Veu",
                                                 "Interface", "CombateFx", "AlvoCombate", "CorposLoot", "Magias",
                                                 "Musica", "Toque"}));
  EXPECT_EQ(nomes(r._world_root), (std::vector<std::string>{"Ambiente", "Sol", "LuzCaverna", "Camera", "Mapa",
                                                            "Horizonte", "Actors", "TargetBox", "CursorAdmin", "AmbienteSonoro",
                                                            "VidaAmbiente", "AquecerShaders"}));
  // The fauna follows the hero's figure and tile.
  EXPECT_EQ(r.vida->heroi, static_cast<eng::Node3D*>(r.player_node));
  r.teleport_player({32105, 32219, 7});
  EXPECT_EQ(r.vida->heroi_grid(), r.player_grid);
  // The hero's nodes, then the figures of the simulated players and of the creatures activated
  // around the temple, and last the particles of the shader warm-up.
  std::vector<std::string> atores = nomes(r._actors_root);
  ASSERT_GT(atores.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(atores.begin(), atores.begin() + 3),
            (std::vector<std::string>{"Aventureiro", "Marcador", "LuzFocoDiretor"}));
  EXPECT_EQ(atores.size() - 4, r.bots->bot_players.size() + r.bots->world_mobs.size());
  EXPECT_EQ(r._torch->parent(), static_cast<eng::Node*>(r.player_node));
  EXPECT_FALSE(r._torch->visible());
  EXPECT_FALSE(r._marcador->visible());
  EXPECT_FALSE(r._luz_foco->visible());
  EXPECT_FALSE(r._luz_caverna->visible());
  EXPECT_TRUE(r._luz_foco->shadow_enabled);
  EXPECT_EQ(r._marcador->cast_shadow, eng::GeometryInstance3D::ShadowCasting::Off);
  EXPECT_TRUE(r._cam->is_current());
  EXPECT_TRUE(r.ouvido->is_current());
  EXPECT_FALSE(r._veu_layer->visible());
  EXPECT_EQ(r._veu_layer->layer(), 0);
  // The quest rules and the shop table of the definition file.
  EXPECT_NE(r.quests, nullptr);
  EXPECT_FALSE(r._lojas.empty());
  EXPECT_TRUE(r._lojas.begin()->second.is_dict());
  // The drawing side is attached and the temple's chunks are built.
  EXPECT_GT(r._no_mapa->child_count(), 0u);
  EXPECT_GT(r.horizonte->ilhas, 0);
}

TEST_F(CenaTest, MembersStartAtTheirNoneValues) {
  VeskMain r;
  EXPECT_EQ(r.player_grid, eng::Vec3i(32097, 32219, 7));
  EXPECT_EQ(r._pending_npc, -1);
  EXPECT_EQ(r._pending_corpo, -1);
  EXPECT_EQ(r._pending_porta, eng::Vec3i(0, 0, -99));
  EXPECT_EQ(r._pending_bau, eng::Vec3i(0, 0, -99));
  EXPECT_EQ(r._pending_alavanca, eng::Vec3i(0, 0, -99));
  EXPECT_EQ(r._pending_use_tile, eng::Vec3i(-1, -1, -1));
  EXPECT_EQ(r._rota_final, eng::Vec3i(-1, -1, -99));
  EXPECT_FALSE(r._portal_pendente || r._bot_mode || r._perfil_celular || r._morto || r._saindo);
  EXPECT_FALSE(r._teste_teclado || r._teste_m13 || r.auto_hunt);
  EXPECT_EQ(r.aquecidos, 0);
  EXPECT_EQ(r._voc_idx, 0);
  EXPECT_EQ(r.bots, nullptr);
  EXPECT_EQ(r.hud_classico, nullptr);
  EXPECT_EQ(r.mundo, nullptr);
}

TEST_F(CenaTest, TeleportResetsEveryPendingActionAndClampsTheFloor) {
  VeskMain& r = iniciar();
  const eng::Vec3i t = r.mapa->spawn_temple;
  const struct {
    eng::Vec3i pedido;
    int andar;
  } casos[] = {{{t.x + 3, t.y + 2, 7}, 7}, {{t.x, t.y, 40}, 13}, {{t.x, t.y, -5}, 1}};
  std::vector<int> corpos_andar;
  std::vector<eng::Vec3i> bots_em;
  r.vizinhos.corpos_atualizar_andar = [&](int z) { corpos_andar.push_back(z); };
  r.vizinhos.bots_andar = [&](eng::Vec3i g) { bots_em.push_back(g); };
  for (const auto& c : casos) {
    r._walk_path = {{1, 1}};
    r._vel_vis = {1, 0, 0};
    r._troca_pendente = 1;
    r._pisou_pendente = {{1, 1, 7}};
    r._portal_pendente = true;
    r._rota_final = {1, 2, 7};
    r._pending_use_tile = {1, 2, 3};
    r._pending_corpo = 4;
    r._pending_npc = 5;
    r._pending_bau = r._pending_alavanca = r._pending_porta = {1, 2, 7};
    r.teleport_player(c.pedido);
    const eng::Vec3i esperado =
        r.mapa->find_nearest_walkable({c.pedido.x, c.pedido.y, c.andar}, 6);
    EXPECT_EQ(r.player_grid, esperado);
    EXPECT_EQ(r.player_grid.z, c.andar);
    EXPECT_EQ(r.mapa->active_floor, c.andar);
    EXPECT_EQ(r.player_node->position(), MapaVesk::grid_to_world(esperado.x, esperado.y, esperado.z));
    EXPECT_TRUE(r._walk_path.empty());
    EXPECT_EQ(r._vel_vis, eng::Vec3(0.0f));
    EXPECT_EQ(r._troca_pendente, 0);
    EXPECT_TRUE(r._pisou_pendente.empty());
    EXPECT_FALSE(r._portal_pendente);
    EXPECT_EQ(r._rota_final, eng::Vec3i(-1, -1, -99));
    EXPECT_EQ(r._pending_use_tile, eng::Vec3i(-1, -1, -1));
    EXPECT_EQ(r._pending_corpo, -1);
    EXPECT_EQ(r._pending_npc, -1);
    EXPECT_EQ(r._pending_bau, eng::Vec3i(0, 0, -99));
    EXPECT_EQ(r._pending_alavanca, eng::Vec3i(0, 0, -99));
    EXPECT_EQ(r._pending_porta, eng::Vec3i(0, 0, -99));
    EXPECT_NE(r._lbl_info->text().find(eng::format("z=%d", c.andar)), std::string::npos);
    EXPECT_EQ(corpos_andar.back(), c.andar);
    EXPECT_EQ(bots_em.back(), esperado);
  }
}

TEST_F(CenaTest, InfoLineFormats) {
  VeskMain& r = iniciar();
  EstadoJogador& e = *r.estado;
  int bots = 28;
  std::string postura = "Defesa";
  bool diretor = false;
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
         e.mochila = eng::Array();
         e.adicionar(2148, 100);
         e.adicionar(2148, 30);
         r.player_grid.z = 8;
         r.auto_hunt = true;
       },
       "Lvl 8 | Guardiao | Defesa | GP:130 | z=8 (Esgoto/Cave) | 29 Online | AUTO"},
      {[&] {
         r.auto_hunt = false;
         r.player_grid.z = 6;
         e.vocacao = "novato";
         bots = 0;
         postura = "";
       },
       "Lvl 8 | Novato |  | GP:130 | z=6 (Superficie) | 1 Online"},
      {[&] { e.vocacao = "mago"; }, "Lvl 8 | mago |  | GP:130 | z=6 (Superficie) | 1 Online"},
      {[&] {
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
         bots = 28;
         diretor = true;
       },
       "MODO TEASER [F2] | Kira (Lvl 12 Druida) z=8 | 29 Online"},
  };
  for (const auto& c : casos) {
    c.preparar();
    r._refresh_hud_text();
    EXPECT_EQ(r._lbl_info->text(), c.linha);
  }
  diretor = false;
  for (int i = 0; i < 40 && !e.sobrecarregado(); ++i) e.adicionar(2465, 1);
  r._refresh_hud_text();
  EXPECT_NE(r._lbl_info->text().find(eng::format(" | SOBRECARGA %d/%d oz | Municao 40", int(e.peso_total()),
                                                e.capacidade())),
            std::string::npos)
      << r._lbl_info->text();
  // Every change of the hero state rewrites it.
  e.vocacao = "druid";
  e.mudou.emit();
  EXPECT_NE(r._lbl_info->text().find("| Vidente |"), std::string::npos) << r._lbl_info->text();
}

TEST_F(CenaTest, TopBarHasTheTwelveButtonsInOrderAndTheToggleText) {
  VeskMain& r = iniciar();
  std::vector<std::string> rotulos;
  for (const auto& b : r._btns_bar->children()) {
    auto* botao = dynamic_cast<eng::Button*>(b.get());
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->focus_mode, eng::FocusMode::None);
    rotulos.push_back(botao->text());
  }
  EXPECT_EQ(rotulos, (std::vector<std::string>{"Admin [F1]", "Teaser [F2]", "Auto [F3]", "Set [F4]",
                                               "Postura [X]", "Skills [K]", "Inventario [I]", "Quests [L]",
                                               "Visao [V]", "Sobe [Q]", "Desce [E]", "Clean Plate [P]"}));
  EXPECT_FALSE(r.atalhos_visiveis());
  EXPECT_EQ(r._btn_atalhos->text(), "Atalhos [H]");
  r._btn_atalhos->pressed.emit();
  EXPECT_TRUE(r.atalhos_visiveis());
  EXPECT_FALSE(r._hud_hidden);
  EXPECT_EQ(r._btn_atalhos->text(), "Fechar [H]");
  r._toggle_hud_hide();
  EXPECT_EQ(r._btn_atalhos->text(), "Atalhos [H]");
  EXPECT_TRUE(r._hud_hidden);
  // A neighbour that fills its action later is reached by the button made before it.
  int skills = 0;
  r.vizinhos.alternar_skills = [&] { ++skills; };
  static_cast<eng::Button*>(r._btns_bar->child(5))->pressed.emit();
  EXPECT_EQ(skills, 1);
}

TEST_F(CenaTest, TogglesToastTheirNewState) {
  VeskMain& r = iniciar();
  bool admin = false, terceira = false;
  eng::Vec3i selecionado{0, 0, 0};
  r.vizinhos.admin_toggle = [&] { return admin = !admin; };
  r.vizinhos.admin_select_tile = [&](eng::Vec3i g) { selecionado = g; };
  r.vizinhos.toggle_view = [&] { return terceira = !terceira; };
  r.vizinhos.ciclar_postura = [] { return std::string("Ataque"); };
  const struct {
    std::function<void()> acao;
    const char* toast;
  } casos[] = {
      {[&] { r._toggle_admin(); }, "Modo Admin ATIVO: clique no chao e edite o mapa!"},
      {[&] { r._toggle_admin(); }, "Modo Admin fechado."},
      {[&] { r._toggle_view(); }, "Camera 3a Pessoa"},
      {[&] { r._toggle_view(); }, "Camera Diagonal Classica"},
      {[&] { r._cycle_stance(); }, "Postura: Ataque"},
  };
  for (const auto& c : casos) {
    c.acao();
    EXPECT_EQ(toast(), c.toast);
  }
  EXPECT_EQ(selecionado, r.player_grid);
}

TEST_F(CenaTest, LevelUpAndSkillNotices) {
  VeskMain& r = iniciar();

  r.estado->ganhar_xp(100);
  EXPECT_EQ(toast(), "Voce subiu para o level 2.");
  EXPECT_EQ(r.player_node->level, 2);
  ASSERT_NE(AcessoTeste::say_lbl(*r.player_node), nullptr);
  EXPECT_EQ(AcessoTeste::say_lbl(*r.player_node)->text, "LEVEL UP! LVL 2!");
  EXPECT_TRUE(r.player_node->falando());
  EXPECT_TRUE(std::filesystem::exists(caminho("save_vesk.json")));
  r.estado->subiu_skill.emit("sword", 11);
  EXPECT_EQ(toast(), "Voce avancou em Sword: 11.");
}

}  // namespace
