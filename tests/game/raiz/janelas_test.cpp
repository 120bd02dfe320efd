// The play screen's windows on the started root, on the desktop canvas and on the phone profile:
// the windows that can be open together keep clear of each other and of the top bar, the death
// veil covers all of them from its first frame, captions fit their slots, and speech over a head
// stays on the screen the interface leaves free.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera3d.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "src/combat/alvo_combate.h"
#include "src/combat/boneco_figura.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/magias.h"
#include "src/figures/boneco_vesk.h"
#include "src/game/acoes_heroi.h"
#include "src/game/escala_hud.h"
#include "src/game/hud_classico.h"
#include "src/hud/battle_list.h"
#include "src/hud/console_abas.h"
#include "src/hud/editor_admin.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/ui_itens.h"
#include "src/hud/minimapa.h"
#include "src/hud/painel_inventario.h"
#include "src/world/estado_jogador.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::RaizTeste;

constexpr int MOCHILA = 1988;  // the island's Backpack, a container of 20
constexpr int RATO = 309;
constexpr int OZU = 200;  // an NPC with a shop

struct Perfil {
  const char* nome;
  eng::Vec2i janela;
  bool celular;
};
constexpr Perfil PERFIS[] = {
    {"1280x720", {1280, 720}, false},
    {"celular 1560x720", {1560, 720}, true},
    {"celular 2340x1080", {2340, 1080}, true},
};

bool dentro(const eng::Rect2& fora, const eng::Rect2& r) {
  return r.position.x >= fora.position.x - 0.5f && r.position.y >= fora.position.y - 0.5f &&
         r.end().x <= fora.end().x + 0.5f && r.end().y <= fora.end().y + 0.5f;
}

std::string texto(const eng::Rect2& r) {
  return eng::format("(%.0f, %.0f, %.0f x %.0f)", r.position.x, r.position.y, r.size.x, r.size.y);
}

// Whether a click at the centre of `botao` reaches `janela` (the button itself or a part of the
// window), not a panel drawn over it.
bool clique_chega(const eng::UiRoot& ui, const eng::Control& janela, const eng::Control& botao) {
  const eng::Rect2 r = botao.global_rect();
  for (const eng::Node* c = ui.control_at(r.position + r.size * 0.5f); c; c = c->parent())
    if (c == &janela) return true;
  return false;
}

// Whether the button's centre shows in every scrolled list it lies in.
bool rolado_a_vista(const eng::Button& b) {
  const eng::Rect2 r = b.global_rect();
  const eng::Vec2 c = r.position + r.size * 0.5f;
  for (const eng::Node* n = b.parent(); n; n = n->parent())
    if (auto* lista = dynamic_cast<const eng::ScrollContainer*>(n); lista && !lista->global_rect().has_point(c)) return false;
  return true;
}

// Every button of `janela` scrolled into view, checked by `ver`; how many there were.
int cada_botao(eng::Control& janela, const std::function<void(eng::Button&)>& ver) {
  int n = 0;
  janela.for_each([&](eng::Node* no) {
    if (auto* b = dynamic_cast<eng::Button*>(no); b && b->is_visible_in_tree() && rolado_a_vista(*b)) {
      ++n;
      ver(*b);
    }
  });
  return n;
}

// A returning hero's root under an interface root of the window's size (added first, as the
// game does), so no entry screen covers the play screen.
class JanelasTest : public RaizTeste {
 protected:
  void TearDown() override {
    EscalaHud::ativo = false;
    RaizTeste::TearDown();
  }
  VeskMain& comecar(const Perfil& p) {
    salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
    std::vector<std::string> args;
    if (p.celular) args.push_back("--perfil_celular");
    const eng::Vec2i janela = p.janela;
    iniciar(args, {}, raiz_teste::AGORA, [this, janela](VeskMain& r) {
      r.tam_janela = [janela] { return janela; };
      ui = arvore->root()->make_child<eng::UiRoot>();
      ui->set_window_size(janela);
    });
    rodar(raiz_teste::DT);
    return *raiz;
  }
  eng::Rect2 tela() const { return {{0, 0}, ui->visible_size()}; }
  const AcoesHeroi& acoes() const { return *raiz; }
  eng::Rect2 barra() const { return {{0, 0}, {ui->visible_size().x, acoes().fim_barra_topo().value_or(0.0f)}}; }
  // Where a toast's centred text shows under the top bar.
  eng::Rect2 linha_do_aviso() const {
    const float y = acoes().fim_barra_topo().value_or(0.0f) + 6.0f;
    return {{ui->visible_size().x / 2.0f - 300.0f, y}, {600.0f, acoes().fim_topo().value_or(y) - y}};
  }
  // Every window that can be open at once: skills, quest diary, the expanded console and
  // battle list, a target, the inventory with a container.
  void abrir_tudo(VeskMain& r) {
    r.hud->alternar_skills();
    r.hud->alternar_diario({"O Rei sem Coroa - Fale com o guarda da cripta", "Ratos do Porao - 3/10 ratos",
                            "A Ponte Velha - Chegue ao level 8", "Lobo Cinzento - concluida"});
    r.hud_classico->console->recolher(false);
    r.hud_classico->battle->recolher(false);
    // A full battle list: a dozen rats around the hero, the first of them the target.
    const eng::Vec3i g = r.player_grid;
    std::vector<int> ratos;
    for (int k = 0; k < 12; ++k) ratos.push_back(r.bots->add_runtime_spawn(RATO, g.x - 3 + k / 2, g.y + 2 + k % 2, g.z));
    r.alvo->marcar(ratos.front());
    // The container is opened while the inventory is still closed: both show in one frame.
    r.estado->adicionar(MOCHILA, 1);
    for (const eng::Variant& v : r.estado->mochila)
      if (v.to_dict().get_int("id") == MOCHILA) r.inv->abrir_container(v.to_dict());
    r.inv->alternar();
    // Past the battle list's next refresh.
    rodar(0.3);
  }
  eng::UiRoot* ui = nullptr;
};

TEST_F(JanelasTest, WindowsOpenTogetherStayWholeOnScreenAndClearOfEachOther) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    VeskMain& r = comecar(p);
    abrir_tudo(r);
    ASSERT_TRUE(r.alvo->tem_alvo());
    ASSERT_GE(r.hud_classico->battle->entradas.size(), 12u);
    ASSERT_TRUE(r.inv->janela_container_visivel());
    // On the phone the inventory with a container is wider than the room beside the left
    // column, so there it may cover the skills, the target panel and the left column; every
    // other pair, the top bar with everything and the skills with the top centre stay apart.
    struct Janela {
      const char* nome;
      eng::Rect2 r;
      bool livre_no_celular;
    };
    const eng::Rect2 inv = r.inv->global_rect();
    const std::vector<Janela> janelas = {
        {"top bar", barra(), true},
        {"toast line", linha_do_aviso(), true},
        {"life panel", r.hud->area_vida().value(), true},
        {"console", r.hud_classico->console->global_rect(), true},
        {"diary", AcessoTeste::painel_diario(*r.hud)->global_rect(), true},
        {"target panel", AcessoTeste::painel_alvo(*r.alvo)->global_rect(), true},
        {"battle list", r.hud_classico->battle->global_rect(), true},
        {"minimap", r.minimapa->global_rect(), true},
        {"skills", AcessoTeste::painel_skills(*r.hud)->global_rect(), false},
        {"inventory", inv, false},
        {"container", AcessoTeste::janela_sub(*r.inv)->global_rect(), false},
    };
    for (size_t i = 0; i < janelas.size(); ++i) {
      const Janela& a = janelas[i];
      EXPECT_TRUE(dentro(tela(), a.r)) << a.nome << " " << texto(a.r) << " off " << texto(tela());
      for (size_t k = i + 1; k < janelas.size(); ++k) {
        const Janela& b = janelas[k];
        const bool alto = std::string(a.nome) == "skills" || std::string(b.nome) == "skills";
        const bool no_topo = std::string(a.nome) == "target panel" || std::string(a.nome) == "toast line";
        if (p.celular && i > 0 && !(a.livre_no_celular && b.livre_no_celular) && !(alto && no_topo)) continue;
        EXPECT_FALSE(a.r.intersects(b.r)) << a.nome << " " << texto(a.r) << " covers " << b.nome << " " << texto(b.r);
      }
    }
    // Wherever the inventory may cover the left column, it keeps clear of the minimap.
    for (const eng::Rect2& j : {inv, AcessoTeste::janela_sub(*r.inv)->global_rect()})
      EXPECT_FALSE(j.intersects(r.minimapa->global_rect())) << texto(j) << " covers the minimap " << texto(r.minimapa->global_rect());
    // The target panel at the top centre, the container level with the inventory, 8 px left of it.
    const eng::Rect2 alvo = AcessoTeste::painel_alvo(*r.alvo)->global_rect();
    EXPECT_FLOAT_EQ(alvo.position.x + alvo.size.x / 2.0f, ui->visible_size().x / 2.0f);
    const eng::Rect2 sub = AcessoTeste::janela_sub(*r.inv)->global_rect();
    EXPECT_FLOAT_EQ(sub.position.y, inv.position.y);
    EXPECT_FLOAT_EQ(sub.end().x, inv.position.x - 8.0f);
  }
}

// With everything open, and on the phone covering the console and the battle list, every slot
// and button of the inventory, its container window, the NPC window and the outfit window takes
// its click, but where a window opened after it lies over it.
TEST_F(JanelasTest, OpenWindowsTakeTheClicksOfEverySlotAndButtonAboveThePanels) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    VeskMain& r = comecar(p);
    abrir_tudo(r);
    r.janela_npc->abrir(OZU, "Ozu", nullptr);
    r.janela_npc->dizer("trade");
    rodar(0.2);
    r.hud->pediu_outfit.emit();
    rodar(0.2);
    ASSERT_TRUE(r.inv->janela_container_visivel());
    eng::Control* outfit = AcessoTeste::janela_outfit(*r.hud_classico);
    ASSERT_TRUE(outfit->visible());
    // In the order they were opened.
    const std::vector<eng::Control*> janelas{r.inv, AcessoTeste::janela_sub(*r.inv), r.janela_npc, outfit};
    for (size_t i = 0; i < janelas.size(); ++i) {
      const int n = cada_botao(*janelas[i], [&](eng::Button& b) {
        for (size_t k = i + 1; k < janelas.size(); ++k)
          if (b.global_rect().intersects(janelas[k]->global_rect())) return;
        EXPECT_TRUE(clique_chega(*ui, *janelas[i], b))
            << janelas[i]->name() << "/" << b.name() << " " << texto(b.global_rect()) << " lies under another panel";
      });
      EXPECT_GT(n, 0) << janelas[i]->name();
    }
  }
}

TEST_F(JanelasTest, TheDeathVeilCoversTheWholeScreenAboveEveryWindowFromItsFirstFrame) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    VeskMain& r = comecar(p);
    abrir_tudo(r);
    AcessoTeste::morrer(r, "teste");
    // The frame drawn right after the death, before any other layout.
    eng::DrawList lista;
    ui->build_draw_list(lista);
    eng::Control* veu = AcessoTeste::tela_morte(*r.hud);
    ASSERT_TRUE(veu->is_visible_in_tree());
    EXPECT_EQ(veu->global_rect(), tela());
    const std::vector<std::pair<const char*, eng::Control*>> por_baixo = {
        {"console", r.hud_classico->console}, {"battle list", r.hud_classico->battle},
        {"minimap", r.minimapa},           {"life panel", AcessoTeste::painel_vida(*r.hud)},
        {"inventory", r.inv},              {"container", AcessoTeste::janela_sub(*r.inv)},
    };
    for (const auto& [nome, c] : por_baixo) {
      const eng::Control* topo = ui->control_at(c->global_rect().position + c->global_rect().size * 0.5f);
      bool no_veu = false;
      for (const eng::Node* n = topo; n && !no_veu; n = n->parent()) no_veu = n == veu;
      EXPECT_TRUE(no_veu) << nome << " stays above the veil: " << (topo ? topo->name() : "nothing");
    }
  }
}

TEST_F(JanelasTest, EmptySlotCaptionsAndTheOutfitButtonsFitTheirWindows) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    VeskMain& r = comecar(p);
    r.inv->alternar();
    AcessoTeste::janela_outfit(*r.hud_classico)->show();
    rodar(0.2);
    int vazios = 0;
    for (eng::Control* c : AcessoTeste::doll(*r.inv)->child_controls()) {
      auto* b = dynamic_cast<eng::Button*>(c);
      if (!b || b->text().empty()) continue;
      ++vazios;
      const float dentro = b->size().x - b->get_theme_style("normal").minimum_size().x;
      for (const std::string& linha : eng::split(b->text(), '\n'))
        EXPECT_LE(b->get_theme_font().string_size(linha, b->font_size()).x, dentro) << linha;
    }
    EXPECT_EQ(vazios, 10) << "a new hero wears nothing";
    const eng::Control* outfit = AcessoTeste::janela_outfit(*r.hud_classico);
    if (!p.celular) {
      EXPECT_FLOAT_EQ(outfit->size().x, 340.0f);
    }
    auto* modelos = dynamic_cast<eng::Control*>(outfit->find_child("Modelos"));
    ASSERT_NE(modelos, nullptr);
    for (eng::Control* b : modelos->child_controls())
      EXPECT_TRUE(dentro(outfit->global_rect(), b->global_rect())) << dynamic_cast<eng::Button*>(b)->text();
  }
}

TEST_F(JanelasTest, TheNpcWindowAndTheShortcutBarKeepEveryTextWholeAndClearOfEachOther) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    VeskMain& r = comecar(p);
    r.janela_npc->abrir(OZU, "Ozu", nullptr);
    r.janela_npc->dizer("trade");
    rodar(0.2);
    auto* barra = dynamic_cast<eng::Control*>(AcessoTeste::ui(r)->find_child("BarraAtalhos"));
    ASSERT_NE(barra, nullptr);
    const eng::Rect2 npc = r.janela_npc->global_rect();
    EXPECT_FALSE(npc.intersects(barra->global_rect())) << texto(npc) << " covers the shortcut bar " << texto(barra->global_rect());
    EXPECT_TRUE(dentro(tela(), npc)) << texto(npc);
    // The text field shows its whole hint, and the shop at least three rows.
    const eng::LineEdit* campo = AcessoTeste::campo(*r.janela_npc);
    EXPECT_GE(campo->size().x, campo->get_theme_font().string_size(campo->placeholder_text, campo->font_size()).x)
        << campo->size().x;
    const eng::Control* rolagem = dynamic_cast<eng::Control*>(r.janela_npc->find_child("Rolagem"));
    ASSERT_NE(rolagem, nullptr);
    EXPECT_GE(rolagem->size().y, 3.0f * UiItens::tam()) << rolagem->size().y;
    // Every text of a used shortcut slot fits its slot.
    int usados = 0;
    for (eng::Control* c : barra->child_controls()) {
      auto* b = dynamic_cast<eng::Button*>(c);
      if (!b || b->disabled || b->text().find('\n') == std::string::npos) continue;
      ++usados;
      const float largura = b->size().x - b->get_theme_style("normal").minimum_size().x;
      for (const std::string& linha : eng::split(b->text(), '\n'))
        EXPECT_LE(b->get_theme_font().string_size(linha, b->font_size()).x, largura) << linha;
    }
    EXPECT_GE(usados, 1);
  }
}

// Talk only, a shop and a spell teacher: the whole window, title and close button included,
// keeps between the top bar and the shortcut bar, and its talk log still shows two lines.
TEST_F(JanelasTest, TheNpcWindowKeepsBetweenTheTopBarAndTheShortcutBarInEveryMode) {
  struct Conversa {
    const char* nome;
    int tipo;
    const char* palavra;
  };
  constexpr int OSTREVIN = 202;  // teaches spells
  constexpr Conversa CONVERSAS[] = {{"talk", OZU, "job"}, {"shop", OZU, "trade"}, {"spells", OSTREVIN, "spells"}};
  for (const Perfil& p : PERFIS) {
    VeskMain& r = comecar(p);
    auto* atalhos = dynamic_cast<eng::Control*>(AcessoTeste::ui(r)->find_child("BarraAtalhos"));
    ASSERT_NE(atalhos, nullptr);
    for (const Conversa& c : CONVERSAS) {
      SCOPED_TRACE(std::string(p.nome) + " " + c.nome);
      r.janela_npc->abrir(c.tipo, "Npc", nullptr);
      r.janela_npc->dizer(c.palavra);
      rodar(0.2);
      const eng::Rect2 npc = r.janela_npc->global_rect();
      const eng::Rect2 livre{{0.0f, barra().end().y}, {tela().size.x, atalhos->global_position().y - barra().end().y}};
      EXPECT_TRUE(dentro(livre, npc)) << texto(npc) << " out of the room between the bars " << texto(livre);
      for (const char* parte : {"Titulo", "Fechar", "Log", "Campo"}) {
        auto* filho = dynamic_cast<eng::Control*>(r.janela_npc->find_child(parte));
        ASSERT_NE(filho, nullptr) << parte;
        EXPECT_TRUE(dentro(npc, filho->global_rect())) << parte << " " << texto(filho->global_rect());
      }
      auto* log = dynamic_cast<eng::RichTextLabel*>(r.janela_npc->find_child("Log"));
      const float linha = log->get_theme_font().height(log->font_size());
      EXPECT_GE(log->size().y, 2.0f * linha + log->get_theme_constant("line_separation"))
          << "the talk log shows less than two lines";
      r.janela_npc->fechar();
    }
  }
}

// A corpse opened beside the inventory and skills: the loot window shows whole and on top, every
// item of a full corpse included, clear of the bars, the minimap, the battle list, the inventory
// and the life panel (on the desktop of the skills too; on the phone it may cover them).
TEST_F(JanelasTest, TheLootWindowShowsWholeClearOfTheBarsTheMinimapAndTheInventory) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    VeskMain& r = comecar(p);
    r.inv->alternar();
    r.hud->alternar_skills();
    const int id = r.corpos->criar(0, r.player_grid + eng::Vec3i(1, 0, 0), "Lobo", "quadruped",
                                   eng::Color(0.5f, 0.25f, 0.125f));
    r.corpos->corpo(id)->itens = {{2148, 9}, {8704, 1}, {3577, 1}, {2666, 2}, {3031, 4}, {3492, 3}, {2671, 1}};
    r.corpos->abrir(id);
    rodar(0.2);
    eng::Control* loot = AcessoTeste::janela_loot(*r.corpos);
    ASSERT_TRUE(loot && loot->is_visible_in_tree());
    auto* atalhos = dynamic_cast<eng::Control*>(AcessoTeste::ui(r)->find_child("BarraAtalhos"));
    ASSERT_NE(atalhos, nullptr);
    const eng::Rect2 janela = loot->global_rect();
    EXPECT_TRUE(dentro(tela(), janela)) << texto(janela);
    const std::vector<std::pair<const char*, eng::Rect2>> outras = {
        {"top bar", barra()},
        {"shortcut bar", atalhos->global_rect()},
        {"minimap", r.minimapa->global_rect()},
        {"battle list", r.hud_classico->battle->global_rect()},
        {"inventory", r.inv->global_rect()},
        {"life panel", r.hud->area_vida().value()},
        {"skills", p.celular ? eng::Rect2() : AcessoTeste::painel_skills(*r.hud)->global_rect()},
    };
    for (const auto& [nome, o] : outras) EXPECT_FALSE(janela.intersects(o)) << texto(janela) << " covers the " << nome << " " << texto(o);
    const int botoes = cada_botao(*loot, [&](eng::Button& b) {
      EXPECT_TRUE(dentro(janela, b.global_rect())) << b.name() << " " << texto(b.global_rect());
      EXPECT_TRUE(clique_chega(*ui, *loot, b)) << b.name() << " lies under another panel";
    });
    EXPECT_EQ(botoes, 9) << "seven items, take all and close";
  }
}

TEST_F(JanelasTest, TheEditorPaletteHasRoomForTwoRowsOfItsButtonsOnEveryProfile) {
  for (const Perfil& p : PERFIS) {
    SCOPED_TRACE(p.nome);
    salvar_heroi([](EstadoJogador& e) { e.nick = "Teste"; });
    const eng::Vec2i janela = p.janela;
    std::vector<std::string> args{"--admin"};
    if (p.celular) args.push_back("--perfil_celular");
    iniciar(args, {}, raiz_teste::AGORA, [this, janela](VeskMain& r) {
      r.tam_janela = [janela] { return janela; };
      ui = arvore->root()->make_child<eng::UiRoot>();
      ui->set_window_size(janela);
    });
    rodar(0.2);
    eng::Control* painel = AcessoTeste::painel(*raiz->admin);
    ASSERT_TRUE(painel->is_visible_in_tree());
    auto* rolagem = dynamic_cast<eng::Control*>(painel->find_child("Rolagem"));
    auto* grade = dynamic_cast<eng::Control*>(painel->find_child("Grade"));
    ASSERT_TRUE(rolagem && grade);
    ASSERT_FALSE(grade->child_controls().empty());
    const float botao = grade->child_controls().front()->size().y;
    EXPECT_GE(rolagem->size().y, 2.0f * botao) << "palette " << rolagem->size().y << " for buttons " << botao;
    EXPECT_TRUE(dentro(tela(), painel->global_rect())) << texto(painel->global_rect());
  }
}

// Puts the NPC's figure 8 m in front of the camera so that its speech anchor shows at `ponto`
// (camera pixels) and lets it speak; every other figure but the hero is hidden.
BonecoVesk* npc_falando_em(VeskMain& r, const eng::Camera3D& cam, eng::Vec2 ponto) {
  BonecoVesk* npc = nullptr;
  for (Criatura& m : r.bots->world_mobs) {
    auto* f = dynamic_cast<BonecoFigura*>(m.node.get());
    if (!f) continue;
    if (m.is_npc && !npc) {
      npc = f->boneco();
      // Brought from afar, it takes part in the very next layout.
      m.node->rot_pula = 0;
    } else {
      f->set_visivel(false);
    }
  }
  for (BotJogador& b : r.bots->bot_players)
    if (b.node) b.node->set_visivel(false);
  if (!npc) return nullptr;
  const eng::Vec3 no_raio = cam.project_ray_origin(ponto) + cam.project_ray_normal(ponto) * 8.0f;
  npc->set_position(no_raio - AcessoTeste::say_lbl(*npc)->position());
  npc->say("Ola, Teste! Posso ajudar?", 5.0f);
  return npc;
}

TEST_F(JanelasTest, SpeechNearTheTopBarAndThePanelsIsDrawnWholeOnTheFreeScreen) {
  for (const Perfil& p : PERFIS) {
    VeskMain& r = comecar(p);
    eng::Camera3D* cam = AcessoTeste::cam(r);
    ASSERT_NE(cam, nullptr);
    // The game's frame drawer gives the camera the window's size.
    cam->set_viewport_size(p.janela);
    const float s = ui->canvas_scale();
    auto px = [s](const eng::Rect2& c) { return eng::Rect2(c.position * s, c.size * s); };
    const float fim_barra = acoes().fim_barra_topo().value() * s;
    const eng::Rect2 livre({0.0f, fim_barra}, {float(p.janela.x), float(p.janela.y) - fim_barra});
    const eng::Rect2 minimapa = px(r.minimapa->global_rect());
    const eng::Rect2 battle = px(r.hud_classico->battle->global_rect());
    const std::vector<eng::Rect2> paineis = {minimapa, battle, px(r.hud_classico->console->global_rect()),
                                             px(r.hud->area_vida().value()), px(r.magias->area_barra().value())};
    const struct {
      const char* onde;
      eng::Vec2 ancora;
      bool coberta;  // the interface covers it where it would stand on its own
    } casos[] = {
        {"in the open", {0.3f * float(p.janela.x), 0.45f * float(p.janela.y)}, false},
        {"under the top bar", {0.4f * float(p.janela.x), fim_barra + 12.0f * s}, true},
        {"on the minimap's corner", {minimapa.position.x + 10.0f * s, minimapa.position.y + 60.0f * s}, true},
        {"on the battle list's corner", {battle.position.x + 10.0f * s, battle.end().y + 20.0f * s}, true},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(p.nome) + ", " + c.onde);
      BonecoVesk* npc = npc_falando_em(r, *cam, c.ancora);
      ASSERT_NE(npc, nullptr);
      const eng::Rect2 proprio = npc->retangulo_fala(cam);
      const bool coberta = !dentro(livre, proprio) || std::any_of(paineis.begin(), paineis.end(), [&](const eng::Rect2& q) {
                             return q.intersects(proprio);
                           });
      ASSERT_EQ(coberta, c.coberta) << texto(proprio);
      AcessoTeste::arrumar_rotulos(*r.bots);
      const eng::Label3D& fala = *AcessoTeste::say_lbl(*npc);
      const float k = BonecoVesk::px_por_pixel_fonte(cam, fala.pixel_size);
      const eng::Vec2 desvio(fala.offset.x * k, (BonecoVesk::FALA_OFFSET_Y - fala.offset.y) * k);
      const eng::Rect2 desenhada(proprio.position + desvio, proprio.size);
      EXPECT_GT(AcessoTeste::fala_alfa(*npc), 0.5f) << "speech refused";
      EXPECT_TRUE(dentro(livre, desenhada)) << texto(desenhada) << " free " << texto(livre);
      for (const eng::Rect2& q : paineis) EXPECT_FALSE(q.intersects(desenhada)) << texto(desenhada) << " on " << texto(q);
      // It stays by its speaker, and where nothing covers it, right over the head.
      EXPECT_LT(glm::length(desvio), 0.25f * float(p.janela.x)) << texto(desenhada);
      if (!c.coberta) {
        EXPECT_EQ(desvio, eng::Vec2(0.0f)) << texto(desenhada);
      }
    }
  }
}

}  // namespace
