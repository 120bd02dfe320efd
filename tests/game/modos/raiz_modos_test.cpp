// The root's entry, photo, measurement, phone and director parts, started headless on the
// shipped island.
#include <gtest/gtest.h>

#include <chrono>
#include <glm/geometric.hpp>
#include <numbers>
#include <thread>

#include "engine/core/clock.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_text_label.h"
#include "src/combat/bots_vida.h"
#include "src/combat/corpos_loot.h"
#include "src/combat/figura_combate.h"
#include "src/combat/magias.h"
#include "src/game/camera_vesk.h"
#include "src/game/escala_hud.h"
#include "src/game/hud_classico.h"
#include "src/game/tela_entrada.h"
#include "src/game/toque.h"
#include "src/hud/hud_jogador.h"
#include "src/hud/janela_npc.h"
#include "src/hud/painel_inventario.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/modos/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::DT;
namespace fs = std::filesystem;

class RaizModos : public raiz_teste::RaizTeste {
 protected:
  // Some tests switch the phone profile on, and EscalaHud keeps it in static state, so it is put
  // back to neutral for whatever runs next.
  void TearDown() override {
    RaizTeste::TearDown();
    EscalaHud::area_segura_teste = {};
    EscalaHud::configurar({1280, 720}, false, {});
  }
  // A hidden label may still hold old text, so it reads as empty here and tests can compare a
  // single string.
  std::string toast() const {
    return AcessoTeste::lbl_toast(*raiz)->visible() ? AcessoTeste::lbl_toast(*raiz)->text() : "";
  }
  // Frames until the root quits; its exit waits 150 ms of real time.
  void esperar_saida() {
    // The loop is bounded by the real clock: after two seconds it gives up, and the caller's check
    // on saiu fails instead of the test hanging. Each turn runs one simulated frame and sleeps 5
    // ms, so that simulated and real time both advance.
    const uint64_t inicio = eng::ticks_msec();
    while (saiu.empty() && eng::ticks_msec() - inicio < 2000) {
      rodar(DT);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Empties the user folder but leaves it in place. Tests that start the root more than once call
  // it before iniciar, since a save left by the previous round would bring back a returning hero
  // and no entry screen.
  void limpar_usuario() {
    fs::remove_all(usuario);
    fs::create_directories(usuario);
  }
};

TEST_F(RaizModos, CreationGivesEachClassItsKitPotionsAndExactlyItsSpells) {
  for (auto voc_sv : Classes::ORDEM) {
    const std::string voc(voc_sv);
    SCOPED_TRACE(voc);
    limpar_usuario();
    VeskMain& r = iniciar();
    ASSERT_NE(AcessoTeste::tela_entrada(r), nullptr);
    const Classes::Registro& c = Classes::dados(voc);
    // The level is set before creation to show that creating the character leaves it alone, while
    // health and mana still come straight from the class's table.
    r.estado->level = 7;
    AcessoTeste::comecar_personagem(r, "Ana Luz", voc);
    const EstadoJogador& e = *r.estado;
    EXPECT_EQ(e.nick, "Ana Luz");
    EXPECT_EQ(e.vocacao, voc);
    EXPECT_EQ(e.level, 7);
    EXPECT_EQ(e.magias, c.magias);
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.max_hp, c.hp);
    EXPECT_EQ(e.mana, c.mana);
    EXPECT_EQ(e.max_mana, c.mana);
    // Stays 0 for a class whose kit has no ammunition, and the ammunition checks are then skipped.
    int municao = 0;
    for (const auto& [slot, id] : c.kit) {
      if (slot == "ammo") municao = id;
      EXPECT_EQ(e.equip.at(slot), id) << slot;
    }
    // The kit names the ammunition item and the extras say how many. Stacks with the same id are
    // added up, because the check below compares totals.
    int64_t extras_municao = 0;
    for (auto [id, n] : c.extras)
      if (id == municao) extras_municao += n;
    if (municao != 0) {
      // The slot takes what it can hold; the rest stays in the backpack.
      EXPECT_GT(e.municao_n, 0);
      // Nothing may be lost or doubled in the split: the slot plus the backpack must equal what
      // the extras granted.
      EXPECT_EQ(e.municao_n + e.contar(municao), extras_municao);
    }
    // At least, not exactly, because the backpack may hold the same item from another source.
    for (auto [id, n] : c.pocoes) EXPECT_GE(e.contar(id), n) << id;
    EXPECT_GE(e.contar(2148), 50);
    EXPECT_EQ(r.player_node->actor_name, "Ana Luz");
    EXPECT_EQ(toast(), "Bem-vindo, Ana Luz, " + c.nome +
                           "! Clique num monstro para atacar. Magias e pocoes nas teclas 1-9.");
    // The file is read with no call to salvar in the test, so creation itself must have written
    // it.
    EXPECT_EQ(ler_json("save_vesk.json").get_string("nick", ""), "Ana Luz");
  }
}

// The concrete case of the split: 200 arrows are granted, the slot takes 100 and the backpack
// keeps 100.
TEST_F(RaizModos, PaladinSlotsHundredArrowsAndKeepsTheOtherHundred) {
  VeskMain& r = iniciar();
  AcessoTeste::comecar_personagem(r, "Tiro", "paladin");
  EXPECT_EQ(r.estado->equip.at("ammo"), 2544);
  EXPECT_EQ(r.estado->municao_n, 100);
  EXPECT_EQ(r.estado->contar(2544), 100);
}

TEST_F(RaizModos, EntryOptionTakesTheNameAsWrittenOrRefusesItWithALine) {
  // An accepted entry has an empty refusal and a refused one an empty nick. Outer spaces are
  // trimmed, and the inner space, underscore and hyphen are kept. Names of 2 and 17 letters fall
  // just outside the 3 to 16 range. The accented literal is split because the following "a" is a
  // hex digit and would be read as part of the escape.
  const struct {
    const char* arg;
    const char* nick;  // "" when refused
    const char* recusa;
  } casos[] = {
      {"Ana Luz,knight", "Ana Luz", ""},
      {"  Lobo_Cinza-2 ,druid", "Lobo_Cinza-2", ""},
      {"Ca\xc3\xa7" "ador,knight", "",
       "ENTRAR recusado: o nick 'Ca\xc3\xa7" "ador' nao serve. Escolha um nome com 3 a 16 letras ou numeros."},
      {"Joao!,druid", "", "ENTRAR recusado: o nick 'Joao!' nao serve. Escolha um nome com 3 a 16 letras ou numeros."},
      {"abcdefghijklmnopq,sorcerer", "",
       "ENTRAR recusado: o nick 'abcdefghijklmnopq' nao serve. Escolha um nome com 3 a 16 letras ou numeros."},
      {"ab,knight", "", "ENTRAR recusado: o nick 'ab' nao serve. Escolha um nome com 3 a 16 letras ou numeros."},
      {",paladin", "", "ENTRAR recusado: o nick '' nao serve. Escolha um nome com 3 a 16 letras ou numeros."},
      {"Ana,guardiao", "", "ENTRAR recusado: a classe 'guardiao' nao existe (use knight, paladin, sorcerer, druid)"},
      {"Ana,knight,extra", "", "ENTRAR recusado: use --entrar=NICK,CLASSE"},
      {"Ana", "", "ENTRAR recusado: use --entrar=NICK,CLASSE"},
  };
  for (const auto& c : casos) {
    // The check is static, so the table runs without starting a root.
    const VeskMain::EntradaPedida v = VeskMain::entrar_valido(c.arg);
    EXPECT_EQ(v.nick, c.nick) << c.arg;
    EXPECT_EQ(v.recusa, c.recusa) << c.arg;
  }
}

TEST_F(RaizModos, EntryScreenChoiceCreatesTheHeroAndAReturningHeroSkipsIt) {
  VeskMain& r = iniciar();
  ASSERT_NE(AcessoTeste::tela_entrada(r), nullptr);
  EXPECT_EQ(AcessoTeste::tela_entrada(r)->parent(), static_cast<eng::Node*>(AcessoTeste::ui(r)));
  // Emitting the signal stands in for the player's confirmation. The screen goes away in response,
  // so the next line reads the pointer again through the accessor.
  AcessoTeste::tela_entrada(r)->escolheu.emit("Bruna", "druid");
  EXPECT_EQ(AcessoTeste::tela_entrada(r), nullptr);
  EXPECT_EQ(r.estado->vocacao, "druid");
  EXPECT_EQ(ler_json("save_vesk.json").get_string("nick", ""), "Bruna");
  // The user folder is deliberately not cleared: the second start has to find Bruna's save and go
  // straight into the game.
  VeskMain& r2 = iniciar();
  EXPECT_EQ(AcessoTeste::tela_entrada(r2), nullptr);
  EXPECT_EQ(r2.player_node->actor_name, "Bruna");
  EXPECT_EQ(toast(), "Bem-vindo de volta, Bruna!");
}

TEST_F(RaizModos, PhotoAndMeasurementRunsWriteNoSave) {
  // Both kinds of run get the same treatment, with a named hero, equipment and automatic play, so
  // there is progress that could have been saved.
  for (const std::string& opcao : {"--foto=" + caminho("f/t.png"), std::string("--medir_desempenho")}) {
    SCOPED_TRACE(opcao);
    limpar_usuario();
    VeskMain& r = iniciar({opcao, "--entrar=Ana Luz,knight", "--equipar=2457", "--auto"});
    EXPECT_EQ(r.estado->nick, "Ana Luz");
    EXPECT_EQ(AcessoTeste::tela_entrada(r), nullptr);
    // An explicit save reports false. The exit below is checked too, since leaving the game is
    // another moment at which a save could be written.
    EXPECT_FALSE(r.salvar());
    AcessoTeste::sair(r, 0);
    esperar_saida();
    EXPECT_FALSE(fs::exists(caminho("save_vesk.json")));
    EXPECT_FALSE(fs::exists(caminho("save_vesk_mundo.json")));
  }
}

TEST_F(RaizModos, PhotoFramesFollowTheirSchedule) {
  // No root is started: the schedule depends only on the frame number and the options, so the test
  // can walk the frames and note when each action falls due.
  OpcoesVesk o;
  o.foto = "x.png";
  o.foto_seq = 4;
  o.loot = true;
  o.foto_magia = "bola_fogo";
  o.andar = {2, 0};
  std::vector<int> seq, loot, magia, preparar, andar, foto;
  for (int q = 1; q <= 60; ++q) {
    const VeskMain::AcoesFoto a = VeskMain::acoes_foto(q, o);
    // A negative seq means no sequence picture on that frame. The others must be numbered 0, 1, 2
    // and so on without gaps, which comparing with the list's size checks.
    if (a.seq >= 0) {
      EXPECT_EQ(a.seq, int(seq.size())) << q;
      seq.push_back(q);
    }
    if (a.loot) loot.push_back(q);
    if (a.magia_lancar) magia.push_back(q);
    if (a.magia_preparar) preparar.push_back(q);
    if (a.andar) andar.push_back(q);
    if (a.foto) foto.push_back(q);
  }
  // Eight pictures four frames apart, from frame 8 to frame 36. The loot and the spell follow on
  // 37, three frames before the final picture on 40.
  EXPECT_EQ(seq, (std::vector<int>{8, 12, 16, 20, 24, 28, 32, 36}));
  EXPECT_EQ(loot, std::vector<int>{37});
  EXPECT_EQ(magia, std::vector<int>{37});
  EXPECT_EQ(preparar, std::vector<int>{6});
  EXPECT_EQ(andar, std::vector<int>{8});
  EXPECT_EQ(foto, std::vector<int>{40});
  // Explicit spell frames replace the default one, so 10 now casts and 37 no longer does.
  o.magia_em = {10, 20};
  EXPECT_TRUE(VeskMain::acoes_foto(10, o).magia_lancar);
  EXPECT_FALSE(VeskMain::acoes_foto(37, o).magia_lancar);
  // Zero or a negative frame turns the final picture off. 400 frames go far beyond the default of
  // 40, so a late one would be noticed.
  for (int p : {0, -5}) {
    o.foto_quadro = p;
    for (int q = 1; q <= 400; ++q) ASSERT_FALSE(VeskMain::acoes_foto(q, o).foto) << p;
  }
}

// The options of a staged scene: a look, the panels, a talk, an attacker and a turning camera.
// A photo run keeps nothing, so not even the look's file is written.
TEST_F(RaizModos, StagingOptionsDressOpenTalkSetAnAttackerAndTurnTheCamera) {
  VeskMain& r = iniciar({"--foto=" + caminho("f/t.png"), "--outfit=Mage,f", "--inv", "--npc=200",
                         "--npc_falas=job,trade", "--foto_area=302", "--orbita=90"});
  ASSERT_NE(r.hud_classico, nullptr);
  EXPECT_EQ(r.hud_classico->outfit, "Mage");
  EXPECT_EQ(r.hud_classico->sexo, "f");
  EXPECT_TRUE(r.hud_classico->outfit_no_modelo);
  EXPECT_TRUE(r.inv->visible());
  EXPECT_TRUE(AcessoTeste::painel_skills(*r.hud)->visible());
  ASSERT_TRUE(r.janela_npc->aberta());
  EXPECT_EQ(r.janela_npc->npc_type, 200);
  // The parsed text holds the conversation without markup, so the player's two lines can be found
  // by position and their order compared.
  const std::string conversa = AcessoTeste::log(*r.janela_npc)->get_parsed_text();
  const size_t job = conversa.find("Voce: job"), trade = conversa.find("Voce: trade");
  ASSERT_NE(job, std::string::npos) << conversa;
  ASSERT_NE(trade, std::string::npos) << conversa;
  EXPECT_LT(job, trade);

  // The index is taken before any frame runs, because afterwards another creature could be the
  // nearest. The creature is then read again by index instead of through a reference held across
  // the frames.
  const int perto = r.bots->find_nearest_mob(r.player_grid, 40);
  ASSERT_GE(perto, 0);
  const float yaw0 = r.cam_ctrl->yaw;
  rodar(DT * 6);
  const Criatura& m = r.bots->world_mobs[size_t(perto)];
  EXPECT_EQ(m.type_id, 302);
  EXPECT_EQ(m.name, r.mapa->get_creature_def(302).get_string("name"));
  // Its home moves along with it; with the old home it would belong to a place far from the scene.
  EXPECT_EQ(m.home, m.grid);
  // The creature is wanted two tiles east of the hero and may land up to two tiles from that
  // point, which leaves room for blocked ground.
  EXPECT_LE(std::max(std::abs(m.grid.x - r.player_grid.x - 2), std::abs(m.grid.y - r.player_grid.y)), 2);
  EXPECT_EQ(m.alvo.tipo, AlvoIa::Tipo::heroi);
  // --orbita is in degrees per second: 90 is half of pi in radians, multiplied by the six frames'
  // time.
  EXPECT_NEAR(r.cam_ctrl->yaw - yaw0, 6.0 * DT * std::numbers::pi / 2.0, 1e-3);
  // The whole user folder is searched, so a settings or look file under another name would also
  // fail the test.
  for (const auto& f : fs::recursive_directory_iterator(usuario))
    EXPECT_NE(f.path().extension(), ".json") << f.path();
}

TEST_F(RaizModos, PhotoWithoutADrawnImageFailsWithoutAnnouncingIt) {
  VeskMain& r = iniciar({"--foto=" + caminho("f/t.png"), "--foto_quadro=3"});
  // The picture falls due on frame 3 and no drawer is there to supply an image, so by frame 6 the
  // root must already be leaving.
  rodar(DT * 6);
  EXPECT_TRUE(AcessoTeste::saindo(r));
  esperar_saida();
  // Exactly one exit with code 1, so whoever started the run can tell that no picture was made.
  ASSERT_EQ(saiu, std::vector<int>{1});
  EXPECT_FALSE(fs::exists(caminho("f/t.png")));
}

TEST_F(RaizModos, PhotoIsAnnouncedAfterTheDrawerWroteIt) {
  std::vector<std::function<void(const eng::Image&)>> pedidos;
  VeskMain& r = iniciar({"--foto=" + caminho("f/t.png"), "--foto_quadro=2"}, {}, raiz_teste::AGORA,
                        [&](VeskMain& v) {
                          // The fake drawer only stores the request. The test decides when the
                          // image arrives and can look at the state in between.
                          v.pedir_captura = [&](std::function<void(const eng::Image&)> fn) {
                            pedidos.push_back(std::move(fn));
                          };
                        });
  rodar(DT * 2);
  ASSERT_EQ(pedidos.size(), 1u);
  rodar(DT * 3);
  EXPECT_FALSE(AcessoTeste::saindo(r));  // still waiting for the frame
  // Answering the request hands over a small picture. Only then may the root write the file and
  // leave with code 0.
  pedidos[0](eng::Image(8, 4, eng::Color(0.2f, 0.4f, 0.9f)));
  esperar_saida();
  EXPECT_EQ(saiu, std::vector<int>{0});
  EXPECT_TRUE(fs::exists(caminho("f/t.png")));
}

TEST_F(RaizModos, MeasurementSumsOnlyItsSecondThreeSeconds) {
  const struct {
    bool movel, medir;
    double t;
    // The bounds to keep on a PC: 2.99 s is still outside and 3.0 s is inside. On a phone frames
    // are summed from the first moment, even without the option.
    bool soma;
  } casos[] = {{false, false, 4.0, false}, {false, true, 2.99, false}, {false, true, 3.0, true},
               {false, true, 5.9, true},  {true, false, 0.0, true}};
  for (const auto& c : casos) EXPECT_EQ(VeskMain::somar_quadro(c.movel, c.medir, c.t), c.soma) << c.t;
  VeskMain& r = iniciar({"--medir_desempenho"});
  // Stops just before the three second mark, so the warm-up frames must have left the count at
  // zero.
  rodar(2.9);
  EXPECT_EQ(AcessoTeste::perf_n(r), 0);
  EXPECT_TRUE(saiu.empty());
  rodar(3.2);
  EXPECT_FALSE(AcessoTeste::medir_desempenho(r));
  // 6.1 s have run in total, but only the three seconds from 3 to 6 count: 90 frames at 30 per
  // second.
  EXPECT_EQ(AcessoTeste::perf_n(r), 90);
  esperar_saida();
  EXPECT_EQ(saiu, std::vector<int>{0});
}

// A back end whose GPU time differs from its draw time, so the two sums can be told apart.
class RelogioGpu : public eng::NullRenderer {
 protected:
  void render(const eng::RenderList& l, const eng::Camera3D& c, const eng::Vec2i& s) override {
    NullRenderer::render(l, c, s);
    // Set after the base class has drawn, so this value is the one that stays. It is 1000 only
    // while time measurement is on, so the sum also shows whether the root switched it on.
    gpu_ms_ = time_measurement() ? 1000.0 : 0.0;
  }
};

TEST_F(RaizModos, MeasurementAsksTheRendererForItsGpuTime) {
  RelogioGpu renderer;
  VeskMain& r =
      iniciar({"--medir_desempenho"}, {}, raiz_teste::AGORA, [&](VeskMain& m) { m.usar_renderer(&renderer); });
  // 120 frames at 30 per second make four seconds, so the last one falls in the counted part.
  for (int i = 0; i < 4 * 30; ++i) {
    rodar(DT);
    // The tree is drawn after each step, so from the second frame on the root finds a GPU time
    // from a finished draw.
    renderer.draw(arvore->root(), {320, 180});
  }
  ASSERT_GT(AcessoTeste::perf_n(r), 0);
  EXPECT_TRUE(renderer.time_measurement());
  // Index 2 holds the GPU time. Its average is exactly 1000 only if each counted frame added the
  // fake value, while index 1, the draw time, has to stay below it.
  EXPECT_NEAR(AcessoTeste::perf_ms(r)[2] / AcessoTeste::perf_n(r), 1000.0, 1e-9);
  EXPECT_LT(AcessoTeste::perf_ms(r)[1] / AcessoTeste::perf_n(r), 1000.0);
}

TEST_F(RaizModos, WarmUpMakesItsItemsAndGoesAfterThreeFrames) {
  VeskMain& r = iniciar();
  // Seven projectile kinds, the area warning and the burst.
  EXPECT_EQ(r.aquecidos, 9);
  ASSERT_NE(AcessoTeste::world_root(r)->find_child("AquecerShaders", false), nullptr);
  // The counter and the holder are checked separately because they differ: nine items were
  // prepared, but the holder has eight children.
  EXPECT_EQ(AcessoTeste::world_root(r)->find_child("AquecerShaders", false)->child_count(), 8u);
  rodar(DT * 2);
  EXPECT_NE(AcessoTeste::world_root(r)->find_child("AquecerShaders", false), nullptr);
  rodar(DT);
  // The node is looked up again each time, since a pointer kept from before would dangle once the
  // holder is gone.
  EXPECT_EQ(AcessoTeste::world_root(r)->find_child("AquecerShaders", false), nullptr);
}

TEST_F(RaizModos, SafeAreaIsReadOnItsScheduleAndAfterAResize) {
  eng::Vec2i janela{1280, 720};
  VeskMain& r = iniciar({"--perfil_celular", "--safe_area=60,20,1180,680"}, {}, raiz_teste::AGORA,
                        [&](VeskMain& v) { v.tam_janela = [&] { return janela; }; });
  ASSERT_NE(AcessoTeste::area_segura(r), nullptr);
  EXPECT_EQ(AcessoTeste::area_segura(r)->name(), "AreaSegura");
  // Climbs the parents until it meets the safe area or runs out, so the bar may sit at any depth
  // inside it.
  const eng::Node* n = AcessoTeste::hud_bar(r);
  while (n && n != AcessoTeste::area_segura(r)) n = n->parent();
  EXPECT_EQ(n, static_cast<eng::Node*>(AcessoTeste::area_segura(r)));
  EXPECT_EQ(r.toque->hud_raiz, static_cast<eng::Node*>(AcessoTeste::area_segura(r)));
  EXPECT_FLOAT_EQ(AcessoTeste::area_segura(r)->offset(eng::Side::Left), 60.0f);
  // Right and bottom offsets count inwards from the far edge and are therefore negative: 1280 - 60
  // - 1180 = 40 becomes -40.
  EXPECT_FLOAT_EQ(AcessoTeste::area_segura(r)->offset(eng::Side::Right), -40.0f);
  EXPECT_FLOAT_EQ(AcessoTeste::area_segura(r)->offset(eng::Side::Bottom), -20.0f);
  EXPECT_GE(AcessoTeste::btn_atalhos(r)->custom_minimum_size().y, 64.0f);
  std::vector<double> leituras;
  double t = 0.0;
  for (int q = 0; q < 30 * 6; ++q) {
    // The counter rises with each read of the area, so comparing it around a frame tells in which
    // frame a read took place.
    const int antes = AcessoTeste::area_segura_n(r);
    rodar(DT);
    t += DT;
    if (AcessoTeste::area_segura_n(r) != antes) leituras.push_back(t);
  }
  // Waits of 0.3 s, five of 0.5 s, then 2 s; each read at the first frame the wait is over.
  const std::vector<double> esperas{0.3, 0.5, 0.5, 0.5, 0.5, 0.5, 2.0};
  // The waits add up to 4.8 s and the next would end at 6.8 s, so the six seconds contain exactly
  // seven reads.
  ASSERT_EQ(leituras.size(), esperas.size());
  for (size_t i = 0; i < esperas.size(); ++i) {
    const double espera = leituras[i] - (i == 0 ? 0.0 : leituras[i - 1]);
    EXPECT_GE(espera, esperas[i] - 1e-6) << i;
    // A wait can end between two frames and is only noticed on the next one, so each may last up
    // to one frame longer.
    EXPECT_LE(espera, esperas[i] + DT + 1e-6) << i;
  }
  janela = {2560, 1440};
  const int antes = AcessoTeste::area_segura_n(r);
  // The last wait was 2 s, so a read on this very frame can only come from the new size. The
  // window doubled, so 60 pixels are now 30 units.
  rodar(DT);
  EXPECT_EQ(AcessoTeste::area_segura_n(r), antes + 1);
  EXPECT_FLOAT_EQ(AcessoTeste::area_segura(r)->offset(eng::Side::Left), 30.0f);
}

TEST_F(RaizModos, WithoutThePhoneProfileThereIsNoSafeAreaAndTouchLooksAtTheInterface) {
  VeskMain& r = iniciar();
  EXPECT_EQ(AcessoTeste::area_segura(r), nullptr);
  // With no safe area, touch falls back to the whole interface layer when it looks for controls.
  EXPECT_EQ(r.toque->hud_raiz, static_cast<eng::Node*>(AcessoTeste::ui(r)));
  EXPECT_EQ(AcessoTeste::btn_atalhos(r)->custom_minimum_size(), eng::Vec2(0.0f));
}

TEST_F(RaizModos, DirectorEventsNeedTheModeAndStayQuietOnTheCleanPlate) {
  VeskMain& r = iniciar();
  ASSERT_NE(r.cam_ctrl, nullptr);
  CameraVesk& cam = *r.cam_ctrl;
  // A known message is put up first, so the checks below can tell that an ignored event left it
  // alone.
  AcessoTeste::toast(r, "antes");
  AcessoTeste::evento_diretor(r, 2, "levelup");
  EXPECT_EQ(cam.foco_motivo, "");
  EXPECT_EQ(toast(), "antes");
  cam.director_mode = true;
  // An event without a player carries index -1 and must not take the focus even while the director
  // is on.
  AcessoTeste::evento_diretor(r, -1, "critico");
  EXPECT_EQ(cam.foco_motivo, "");
  AcessoTeste::evento_diretor(r, 2, "levelup");
  EXPECT_EQ(cam.foco_motivo, "levelup");
  EXPECT_EQ(cam.director_index, 2);
  // Index 2 is read on the next line, so at least three simulated players are needed.
  ASSERT_GT(r.bots->bot_players.size(), 2u);
  EXPECT_EQ(toast(), "Diretor: LEVEL UP de " + r.bots->bot_players[2].node->nome());
  AcessoTeste::toggle_clean_plate(r);
  EXPECT_FALSE(AcessoTeste::ui(r)->visible());
  // On the clean plate the event still moves the camera but must not replace this message. toast()
  // looks at the label's own visible flag, so it still reads the text although the layer above is
  // hidden.
  AcessoTeste::toast(r, "quieto");
  AcessoTeste::evento_diretor(r, 1, "critico");
  EXPECT_EQ(cam.foco_motivo, "critico");
  EXPECT_EQ(cam.director_index, 1);
  EXPECT_EQ(toast(), "quieto");
  AcessoTeste::toggle_clean_plate(r);
  EXPECT_TRUE(AcessoTeste::ui(r)->visible());
  const struct {
    const char* motivo;
    const char* rotulo;
  } rotulos[] = {{"critico", "LUTA CRITICA"}, {"levelup", "LEVEL UP"}, {"drop_raro", "DROP RARO"}, {"outro", "outro"}};
  // A reason without a label of its own comes back unchanged, as with "outro".
  for (const auto& c : rotulos) EXPECT_EQ(VeskMain::rotulo_evento(c.motivo), c.rotulo);
}

TEST_F(RaizModos, DirectorWithoutSimulatedPlayersKeepsTheMapOnTheHero) {
  VeskMain& r = iniciar();
  // Emptied before the director starts, so its index 0 points at nobody and the frames that follow
  // must cope with that.
  r.bots->bot_players.clear();
  AcessoTeste::toggle_director(r);
  EXPECT_TRUE(r.cam_ctrl->director_mode);
  EXPECT_EQ(toast(), "Camera Teaser Reels LIGADA (seguindo players)");
  rodar(DT * 3);
  EXPECT_FALSE(r.mapa->foco_diretor);
  EXPECT_EQ(AcessoTeste::foco_grid(r), r.player_grid);
  EXPECT_EQ(r.mapa->active_floor, r.player_grid.z);
  EXPECT_TRUE(r.player_node->visible());
  // The player's part of the line is empty, which leaves two separators with only spaces between
  // them.
  EXPECT_NE(AcessoTeste::lbl_info(r)->text().find("MODO TEASER [F2] |  | "), std::string::npos)
      << AcessoTeste::lbl_info(r)->text();
  AcessoTeste::toggle_director(r);
  EXPECT_EQ(toast(), "Camera voltou para seu personagem.");
}

TEST_F(RaizModos, DirectorCameraLooksAtTheFollowedPlayerAndBackAtTheHero) {
  VeskMain& r = iniciar();
  ASSERT_FALSE(r.bots->bot_players.empty());
  BotJogador& b = r.bots->bot_players[0];
  // About 20 tiles from the hero, so a camera that stayed on the hero could not pass the half unit
  // tolerance by accident.
  b.grid = r.mapa->find_nearest_walkable({r.player_grid.x + 20, r.player_grid.y, 7}, 5);
  // Long cooldowns keep the player from walking or travelling during the test, so the point the
  // camera must reach stays put.
  b.viagem_cd = b.step_cd = 999.0;
  // The grid tile and the figure are separate state. The camera is compared with the figure, so it
  // has to be moved to match the tile.
  b.node->set_posicao(MapaVesk::grid_to_world(b.grid.x, b.grid.y, b.grid.z));
  const auto olhar_perto = [&r](eng::Vec3 pe) {
    return glm::length(AcessoTeste::current_look(*r.cam_ctrl) -
                       (pe + eng::Vec3(0.0f, CameraVesk::ALTURA_OLHAR, 0.0f))) < 0.5f;
  };
  AcessoTeste::toggle_director(r);
  r.cam_ctrl->director_index = 0;
  // The look point glides to its target, so it gets 1.5 s before the comparison, and the same
  // again on the way back.
  rodar(1.5);
  EXPECT_TRUE(olhar_perto(b.node->posicao()));
  AcessoTeste::toggle_director(r);
  rodar(1.5);
  EXPECT_TRUE(olhar_perto(r.player_node->global_position()));
}

TEST_F(RaizModos, DirectorFollowsAPlayerOnAnotherFloorAndHidesTheHero) {
  VeskMain& r = iniciar();
  ASSERT_FALSE(r.bots->bot_players.empty());
  BotJogador& b = r.bots->bot_players[0];
  b.grid = r.mapa->find_nearest_walkable({r.player_grid.x, r.player_grid.y, 8}, 30);
  // The search must have stayed on floor 8; a tile on the hero's own floor would make the checks
  // below pointless.
  ASSERT_EQ(b.grid.z, 8);
  AcessoTeste::toggle_director(r);
  r.cam_ctrl->director_index = 0;
  // Called directly instead of running frames, so the player has no chance to leave the floor
  // before the check.
  AcessoTeste::sincronizar_andar_diretor(r);
  EXPECT_TRUE(r.mapa->foco_diretor);
  EXPECT_EQ(r.mapa->active_floor, 8);
  EXPECT_FALSE(r.player_node->visible());
  // Switching the director off restores the floor and the hero at once, with no frame in between.
  AcessoTeste::toggle_director(r);
  EXPECT_FALSE(r.mapa->foco_diretor);
  EXPECT_EQ(r.mapa->active_floor, r.player_grid.z);
  EXPECT_TRUE(r.player_node->visible());
}

}  // namespace

namespace {

// On a simulated phone the shortcut bar and the loot window keep the touch and font minimums.
TEST_F(RaizModos, OnThePhoneTheShortcutBarAndTheLootWindowKeepTheTouchSizes) {
  eng::Vec2i janela{1280, 720};
  VeskMain& r = iniciar({"--perfil_celular"}, {}, raiz_teste::AGORA,
                        [&](VeskMain& v) { v.tam_janela = [&] { return janela; }; });
  ASSERT_TRUE(EscalaHud::ativo);
  // Read after the start, because starting with the phone option is what sets the scale. The
  // literals below pin the values so that the later comparisons cannot pass against a minimum of
  // zero.
  const float toque = float(EscalaHud::min_toque());
  const int fonte = EscalaHud::min_fonte();
  EXPECT_FLOAT_EQ(toque, 64.0f);
  EXPECT_EQ(fonte, 16);
  ASSERT_EQ(AcessoTeste::botoes(*r.magias).size(), size_t(Magias::SLOTS));
  for (const eng::Button* b : AcessoTeste::botoes(*r.magias)) {
    EXPECT_GE(b->custom_minimum_size().x, 72.0f);
    EXPECT_GE(b->custom_minimum_size().y, toque);
    EXPECT_GE(b->font_size(), fonte);
  }
  const int id = r.corpos->criar(0, r.player_grid + eng::Vec3i(1, 0, 0), "Lobo", "quadruped",
                                 eng::Color(0.5f, 0.25f, 0.125f));
  // Two stacks with different ids, so the window has to build two item buttons next to the one
  // that takes everything.
  r.corpos->corpo(id)->itens = {{2148, 9}, {8704, 1}};
  r.corpos->abrir(id);
  rodar(DT);
  ASSERT_NE(AcessoTeste::janela(*r.corpos), nullptr);
  int botoes = 0;
  // Walks the whole window at any depth and skips nodes that are not buttons. The count afterwards
  // guards against a pass in which no button was found.
  AcessoTeste::janela(*r.corpos)->for_each([&](eng::Node* n) {
    const auto* b = dynamic_cast<const eng::Button*>(n);
    if (!b) return;
    ++botoes;
    // The smaller side is compared, so a wide but flat button fails too.
    EXPECT_GE(std::min(b->custom_minimum_size().x, b->custom_minimum_size().y), toque) << b->name();
    EXPECT_GE(b->font_size(), fonte) << b->name();
  });
  EXPECT_GE(botoes, 3) << "two items and the take-all button";
}

}  // namespace
