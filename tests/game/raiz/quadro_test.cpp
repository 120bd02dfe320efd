// The frame step: the hero's conditions, regeneration, the overload notice and the autosave,
// death and respawn, the listener, the system notifications and the exit.
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/audio_listener_3d.h"
#include "engine/audio/audio_stream_pcm.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/clock.h"
#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "tests/game/raiz/acesso_teste.h"
#include "tests/game/raiz/raiz_fixture.h"

namespace {

using raiz_teste::AGORA;
using raiz_teste::RaizTeste;
namespace fs = std::filesystem;

// The fixture starts a fresh root before each test and replaces three of its neighbour callbacks
// with counters. Tests then set private state through AcessoTeste, advance the game with rodar,
// and read the outcome from the hero's state, the labels or the save file.
class QuadroTest : public RaizTeste {
 protected:
  void SetUp() override {
    RaizTeste::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // root would still be started in a skipped test.
    if (IsSkipped()) return;
    iniciar();
    // Showing adds one and hiding takes one away, so 1 means the death panel is up and 0 means
    // each show was matched by a hide.
    raiz->vizinhos.mostrar_morte = [this] { ++paineis; };
    raiz->vizinhos.esconder_morte = [this] { --paineis; };
    raiz->vizinhos.alvo_limpar = [this] { ++alvos_limpos; };
  }
  // Saves written since the last call, counted by the hero save's modification.
  bool salvou() {
    // The answer comes from the file's existence, and the file is removed afterwards, so two saves
    // between calls read as one. A bare call serves to throw away earlier saves before the step
    // under test.
    const bool existe = fs::exists(caminho("save_vesk.json"));
    fs::remove(caminho("save_vesk.json"));
    return existe;
  }
  // A hidden label may still hold its last text, so a hidden toast is reported as an empty string.
  std::string toast() const {
    return AcessoTeste::lbl_toast(*raiz)->visible() ? AcessoTeste::lbl_toast(*raiz)->text() : "";
  }
  // Particle bursts in the world, such as the poison cloud.
  int nuvens() const {
    // Bursts from earlier steps may still be in the tree, so callers compare counts taken before
    // and after.
    int n = 0;
    AcessoTeste::world_root(*raiz)->for_each([&](eng::Node* no) { n += no->name() == "FxBurst" ? 1 : 0; });
    return n;
  }
  int paineis = 0;
  int alvos_limpos = 0;
};

// Only the experience gained within the current level is taxed. Level 5 starts at 800, so 1000 has
// a gain of 200, loses 20 and leaves 980. At level 1, 95 would leave 85.5 and ends at 85. A hero
// exactly at the level's start loses nothing.
TEST_F(QuadroTest, DeathKeepsNinetyPercentOfTheLevelsGain) {
  const struct {
    int level;
    int64_t xp, fica;
  } casos[] = {{5, 1000, 980}, {1, 95, 85}, {5, 800, 800}, {2, 100, 100}};
  for (const auto& c : casos) {
    // A hero already dead ignores a further death, so the flag must be cleared or every case after
    // the first would keep its experience untouched.
    AcessoTeste::morto(*raiz) = false;
    raiz->estado->level = c.level;
    raiz->estado->xp = c.xp;
    testing::internal::CaptureStdout();
    AcessoTeste::morrer(*raiz, "Rato");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "HEROI_MORREU causa=Rato\n");
    EXPECT_EQ(raiz->estado->xp, c.fica) << c.level << " " << c.xp;
    // The loss cannot reach below the level's start, so the level stays.
    EXPECT_EQ(raiz->estado->level, c.level);
  }
}

TEST_F(QuadroTest, DeathClearsTheHeroAndSavesTheTempleOnce) {
  EstadoJogador& e = *raiz->estado;
  raiz->auto_hunt = true;
  AcessoTeste::walk_path(*raiz) = {{1, 1}, {1, 2}};
  Classes::firmeza = 4;
  e.aplicar_status("poison", 10.0, 3);
  // Level 2 starts at 100, so the gain is 50 and the death takes 5, which gives the 145 checked at
  // the end.
  e.xp = 150;
  e.level = 2;
  // Drops any save made so far, so that the one found after the death can only be the death's own.
  salvou();
  testing::internal::CaptureStdout();
  AcessoTeste::morrer(*raiz, "Rato");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(raiz->heroi_morto());
  EXPECT_FALSE(raiz->auto_hunt);
  EXPECT_TRUE(AcessoTeste::walk_path(*raiz).empty());
  EXPECT_EQ(Classes::firmeza, 0);
  EXPECT_TRUE(e.status.empty());
  EXPECT_EQ(e.mortes, 1);
  EXPECT_FALSE(raiz->player_node->visible());  // no death clip: the figure goes at once
  EXPECT_EQ(paineis, 1);
  EXPECT_EQ(alvos_limpos, 1);
  EXPECT_TRUE(salvou());
  // The stored position moves to the temple at the death itself, before any respawn is asked for.
  EXPECT_EQ(e.pos, raiz->mapa->spawn_temple);
  // A second death changes nothing.
  AcessoTeste::morrer(*raiz, "Rato");
  EXPECT_EQ(e.mortes, 1);
  EXPECT_EQ(e.xp, 145);
  // The earlier check removed the file, so its absence here proves that the repeated death wrote
  // nothing.
  EXPECT_FALSE(salvou());
}

TEST_F(QuadroTest, WhileDeadNoTimerRunsAndRespawnResumesThem) {
  EstadoJogador& e = *raiz->estado;
  e.hp = 10;
  e.mana = 1;
  // With 2 of 3 seconds gone, regeneration would be due after one more second, and the autosave at
  // 50 of 60 after ten more. The 61 seconds run below would therefore trigger both if either timer
  // moved while the hero is dead.
  AcessoTeste::regen_t(*raiz) = 2.0;
  AcessoTeste::autosave_t(*raiz) = 50.0;
  testing::internal::CaptureStdout();
  AcessoTeste::morrer(*raiz, "Rato");
  testing::internal::GetCapturedStdout();
  // Discards the save made by the death, which would otherwise be taken for an autosave.
  salvou();
  rodar(61.0);
  EXPECT_FALSE(salvou());
  EXPECT_EQ(e.hp, 10);
  EXPECT_DOUBLE_EQ(AcessoTeste::regen_t(*raiz), 2.0);
  EXPECT_DOUBLE_EQ(AcessoTeste::autosave_t(*raiz), 50.0);
  // Respawn at the temple with everything full, no pending action.
  raiz->teleport_player({raiz->player_grid.x + 6, raiz->player_grid.y, 7});
  // Any value other than -1 stands for a pending action, so the respawn has something to clear.
  AcessoTeste::pending_npc(*raiz) = 3;
  AcessoTeste::renascer(*raiz);
  EXPECT_FALSE(raiz->heroi_morto());
  EXPECT_EQ(e.hp, e.max_hp);
  EXPECT_EQ(e.mana, e.max_mana);
  EXPECT_EQ(paineis, 0);
  EXPECT_TRUE(raiz->player_node->visible());
  // The hero lands on the nearest walkable tile to the temple's spawn point, which need not be
  // that point itself.
  EXPECT_EQ(raiz->player_grid, raiz->mapa->find_nearest_walkable(raiz->mapa->spawn_temple, 6));
  EXPECT_EQ(AcessoTeste::pending_npc(*raiz), -1);
  EXPECT_EQ(toast(), "Voce renasceu no templo.");
  EXPECT_TRUE(salvou());
  // Respawning a living hero does nothing, which shows here as no second save.
  AcessoTeste::renascer(*raiz);
  EXPECT_FALSE(salvou());
  // The autosave resumes from 50 s: 10 s more of living time.
  rodar(9.9);
  EXPECT_FALSE(salvou());
  rodar(0.2);
  EXPECT_TRUE(salvou());
}

// The respawn cuts the camera to the hero at the temple: the first frame already shows the
// place where it then stays, with no glide from the place of death.
TEST_F(QuadroTest, RespawnPutsTheCameraAtTheHeroAtOnce) {
  // Dying 40 tiles away makes a glide measurable: a camera still travelling after one frame would
  // be far from where it settles three seconds later.
  raiz->teleport_player({raiz->mapa->spawn_temple.x + 40, raiz->mapa->spawn_temple.y, 7});
  raiz->cam_ctrl->cortar();
  rodar(1.0);
  testing::internal::CaptureStdout();
  AcessoTeste::morrer(*raiz, "Rato");
  testing::internal::GetCapturedStdout();
  rodar(1.0);
  AcessoTeste::renascer(*raiz);
  rodar(raiz_teste::DT);
  const eng::Vec3 primeiro = AcessoTeste::cam(*raiz)->global_position();
  rodar(3.0);
  const eng::Vec3 assentado = AcessoTeste::cam(*raiz)->global_position();
  EXPECT_LT(glm::distance(primeiro, assentado), 0.05f) << glm::distance(primeiro, assentado);
}

// One regeneration step gives 1 health and 2 mana at level 1, and 3 and 4 at level 8. The level 12
// row starts one point below both maximums to show that the gain is capped, and the last row
// starts full, so nothing may change.
TEST_F(QuadroTest, RegenerationEveryThreeSecondsByLevel) {
  const struct {
    int level, hp, mana, max_hp, max_mana, hp_depois, mana_depois;
  } casos[] = {
      {1, 100, 10, 150, 35, 101, 12},
      {8, 100, 10, 150, 35, 103, 14},
      {12, 149, 34, 150, 35, 150, 35},
      {1, 150, 35, 150, 35, 150, 35},
  };
  for (const auto& c : casos) {
    EstadoJogador& e = *raiz->estado;
    e.level = c.level;
    e.hp = c.hp;
    e.mana = c.mana;
    e.max_hp = c.max_hp;
    e.max_mana = c.max_mana;
    // From zero, 2.95 seconds stay short of the 3 second step and the next 0.1 crosses it once.
    AcessoTeste::regen_t(*raiz) = 0.0;
    int mudou = 0;
    auto id = e.mudou.connect([&] { ++mudou; });
    rodar(2.95);
    EXPECT_EQ(e.hp, c.hp);
    rodar(0.1);
    EXPECT_EQ(e.hp, c.hp_depois) << c.level;
    EXPECT_EQ(e.mana, c.mana_depois) << c.level;
    // The change signal must fire when health or mana had room to grow and stay silent when both
    // were full, so listeners are not woken for nothing.
    EXPECT_EQ(mudou > 0, c.hp != c.max_hp || c.mana != c.max_mana);
    // The handler holds a reference to this iteration's counter, so it must be disconnected before
    // the counter goes out of scope.
    e.mudou.disconnect(id);
  }
}

TEST_F(QuadroTest, ConditionThatKillsStopsTheRestOfTheFrame) {
  const struct {
    const char* condicao;
    const char* causa;
  } casos[] = {{"poison", "veneno"}, {"energy", "energia"}, {"burn", "fogo"}};
  for (const auto& c : casos) {
    iniciar();
    raiz->vizinhos.mostrar_morte = [] {};
    EstadoJogador& e = *raiz->estado;
    // Two points of health against a tick of 5 also shows that health stops at 0 rather than going
    // to -3.
    e.hp = 2;
    e.max_hp = 150;
    e.aplicar_status(c.condicao, 10.0, 5);
    e.status[0].second.tick = raiz_teste::DT / 2;  // the tick falls in the next frame
    // Both would come due in the killing frame.
    AcessoTeste::regen_t(*raiz) = 3.0 - raiz_teste::DT / 2;
    AcessoTeste::autosave_t(*raiz) = 60.0 - raiz_teste::DT / 2;
    salvou();
    testing::internal::CaptureStdout();
    rodar(raiz_teste::DT);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("HEROI_MORREU causa=") + c.causa + "\n");
    EXPECT_TRUE(raiz->heroi_morto());
    EXPECT_EQ(e.hp, 0);
    // Unchanged timers prove that the frame ended at the death: half a frame more would have
    // brought both regeneration and autosave due.
    EXPECT_DOUBLE_EQ(AcessoTeste::regen_t(*raiz), 3.0 - raiz_teste::DT / 2);
    EXPECT_DOUBLE_EQ(AcessoTeste::autosave_t(*raiz), 60.0 - raiz_teste::DT / 2);
    EXPECT_TRUE(salvou());  // the death's own save
  }
}

TEST_F(QuadroTest, OverloadNoticeShowsOnChangeOnly) {
  EstadoJogador& e = *raiz->estado;
  // The limit of 40 keeps the loop finite if the weight never gets high enough; the assertion
  // after it then reports the failure.
  for (int i = 0; i < 40 && !e.sobrecarregado(); ++i) e.adicionar(2465, 1);
  ASSERT_TRUE(e.sobrecarregado());
  rodar(raiz_teste::DT);
  EXPECT_EQ(toast(), "Voce esta carregando peso demais: anda devagar e nao pega loot.");
  EXPECT_NE(AcessoTeste::lbl_info(*raiz)->text().find(" | SOBRECARGA "), std::string::npos);
  // Hiding the toast by hand lets a repeated notice be seen: the hero is still overloaded during
  // the next second, and the label must stay hidden.
  AcessoTeste::lbl_toast(*raiz)->hide();
  rodar(1.0);
  EXPECT_EQ(toast(), "");
  // Emptying the backpack removes the weight, which is the second change of state and brings the
  // opposite notice.
  e.mochila = eng::Array();
  rodar(raiz_teste::DT);
  EXPECT_EQ(toast(), "Peso normal de novo.");
}

TEST_F(QuadroTest, ToastReplacesTheShownOneAndHidesAfterItsTime) {
  std::vector<std::string> console;
  raiz->vizinhos.aviso = [&](const std::string& t) { console.push_back(t); };
  AcessoTeste::toast(*raiz, "um");
  rodar(2.0);
  AcessoTeste::toast(*raiz, "dois");
  // The first toast would be 5.1 seconds old by now, while the second is 3.1. That it still shows
  // proves that a new toast restarts the time; it is gone by 3.3 seconds.
  rodar(3.1);
  EXPECT_EQ(toast(), "dois");
  rodar(0.2);
  EXPECT_EQ(toast(), "");
  AcessoTeste::toast(*raiz, "tres", 0.5);
  rodar(0.6);
  EXPECT_EQ(toast(), "");
  // Each toast is also passed to the aviso callback in order, including the one that was replaced
  // before its time ran out.
  EXPECT_EQ(console, (std::vector<std::string>{"um", "dois", "tres"}));
}

TEST_F(QuadroTest, ListenerStandsBetweenTheHeadAndTheCamera) {
  const eng::Vec3 alvo{10.0f, 0.0f, 5.0f};
  const eng::Vec3 cabeca = alvo + eng::Vec3(0, 1.4f, 0);
  const struct {
    eng::Vec3 camera;
    // The listener goes from the head towards the camera by 1.5 units at most. A camera 5 units
    // away gives 1.5, one at 1 unit gives 1 so that the listener does not pass it, and one at the
    // head gives 0.
    float dist;
  } casos[] = {{cabeca + eng::Vec3(0, 3, 4), 1.5f}, {cabeca + eng::Vec3(0, 0, 1), 1.0f}, {cabeca, 0.0f}};
  for (const auto& c : casos) {
    // The camera looks at a point one unit beyond the head, so it has a valid direction even in
    // the case where it stands at the head.
    AcessoTeste::cam(*raiz)->look_at_from_position(c.camera, cabeca + eng::Vec3(0, 0, -1));
    AcessoTeste::posicionar_ouvido(*raiz, alvo);
    const eng::Vec3 p = raiz->ouvido->global_position();
    EXPECT_NEAR(glm::length(p - cabeca), c.dist, 1e-4f);
    // Normalizing a zero vector gives no usable direction, so the case at the head checks the
    // distance alone.
    if (c.dist > 0) {
      EXPECT_NEAR(glm::dot(glm::normalize(p - cabeca), glm::normalize(c.camera - cabeca)), 1.0f, 1e-4f);
    }
    // The listener takes the camera's orientation, compared axis by axis, so left and right in the
    // sound match the picture.
    const glm::mat3 a = raiz->ouvido->global_transform().basis, b = AcessoTeste::cam(*raiz)->global_transform().basis;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(a[i] - b[i]), 0.0f, 1e-4f);
  }
  EXPECT_TRUE(raiz->ouvido->is_current());
}

// The program hands the root its verifier's factory; a root without one runs the mode bare.
TEST_F(QuadroTest, BotModeWithoutAVerifierFactoryStepsWithoutAVerifier) {
  iniciar({"--bot"});
  EXPECT_EQ(AcessoTeste::robo(*raiz), nullptr);
  rodar(1.0);
  EXPECT_TRUE(saiu.empty());
  EXPECT_EQ(raiz->find_child("BotTeste", false), nullptr);
}

// Which exits save, which quit and with what status.
TEST_F(QuadroTest, ExitMatrix) {
  // A normal run saves and quits, and a bot run quits without saving. With teste_m13 set, either
  // kind saves but stays open.
  const struct {
    bool bot, m13;
    bool salva, sai;
  } casos[] = {{false, false, true, true}, {true, false, false, true}, {true, true, true, false},
               {false, true, true, false}};
  for (const auto& c : casos) {
    iniciar(c.bot ? std::vector<std::string>{"--bot"} : std::vector<std::string>{});
    AcessoTeste::teste_m13(*raiz) = c.m13;
    saiu.clear();
    const std::string save = c.bot ? "testes_bot/bot_teste_p4242.json" : "save_vesk.json";
    // Removed just before the exit, so that a file found afterwards was written by it.
    fs::remove(caminho(save));
    const uint64_t inicio = eng::ticks_msec();
    AcessoTeste::sair(*raiz, 3);
    EXPECT_EQ(fs::exists(caminho(save)), c.salva);
    EXPECT_EQ(AcessoTeste::saindo(*raiz), c.sai);
    // The first status must win: the list of exits below holds 3 alone, not 5.
    AcessoTeste::sair(*raiz, 5);  // a second request is ignored
    // A loaded machine may take long over the save: give a quitting run time to end, and a run
    // that must not quit well over the 150 ms wait.
    const uint64_t limite = c.sai ? 5000 : 400;
    // The wait is checked against the real clock, so the loop sleeps between frames as well as
    // stepping them.
    while (saiu.empty() && eng::ticks_msec() - inicio < limite) {
      rodar(raiz_teste::DT);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (c.sai) {
      ASSERT_EQ(saiu, std::vector<int>{3});
      EXPECT_GE(eng::ticks_msec() - inicio, 150u);
    } else {
      EXPECT_TRUE(saiu.empty());
    }
  }
}

TEST_F(QuadroTest, ExitWaitNeitherAutosavesNorSavesADeath) {
  // The 0.2 seconds run below would carry this to 60.1 and trigger the autosave if the timer still
  // ran during the exit's wait.
  AcessoTeste::autosave_t(*raiz) = 59.9;
  AcessoTeste::sair(*raiz, 0);
  // The exit itself has saved, and that file must go before looking for later ones.
  salvou();
  rodar(0.2);
  testing::internal::CaptureStdout();
  AcessoTeste::morrer(*raiz, "Rato");
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(salvou());
}

// A test run's exit deletes its saves at once; whatever would save during the exit's wait (a
// respawn, a level-up, a class choice, a new character, an outfit, the verifier itself) writes
// none of them again.
TEST_F(QuadroTest, ATestRunClosedDuringASaveLeavesNoTestFileBehind) {
  const struct {
    const char* nome;
    // The first function prepares the hero before the exit and the second acts during its wait.
    // Only the respawn needs preparing, because a living hero's respawn does nothing.
    std::function<void(VeskMain&)> antes, durante;
  } casos[] = {
      {"respawn", [](VeskMain& v) { AcessoTeste::morrer(v, "Rato"); }, [](VeskMain& v) { AcessoTeste::renascer(v); }},
      {"level-up", {}, [](VeskMain& v) { v.estado->ganhar_xp(100000); }},
      {"class choice", {}, [](VeskMain& v) { AcessoTeste::vocacao_escolhida(v, "knight"); }},
      {"new character", {}, [](VeskMain& v) { AcessoTeste::comecar_personagem(v, "Ana", "druid"); }},
      {"outfit", {}, [](VeskMain& v) { v.hud_classico->escolher_outfit("Citizen"); }},
      {"verifier", {}, [](VeskMain& v) { v.salvar(); }},
  };
  for (const auto& c : casos) {
    iniciar({"--bot"});
    saiu.clear();
    testing::internal::CaptureStdout();
    // Calling an empty std::function throws, so cases without preparation are passed over.
    if (c.antes) c.antes(*raiz);
    const uint64_t inicio = eng::ticks_msec();
    AcessoTeste::sair(*raiz, 0);
    // Checked before the late action, so that anything found at the end must have been written
    // during the wait.
    ASSERT_TRUE(raiz->sobras_de_teste_desta_rodada().empty()) << c.nome;
    c.durante(*raiz);
    while (saiu.empty() && eng::ticks_msec() - inicio < 5000) {
      rodar(raiz_teste::DT);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(saiu, std::vector<int>{0}) << c.nome;
    const auto sobras = raiz->sobras_de_teste_desta_rodada();
    EXPECT_TRUE(sobras.empty()) << c.nome << ": " << (sobras.empty() ? "" : sobras.front());
  }
}

TEST_F(QuadroTest, ExitStopsEverySoundPlayer) {
  auto* p = raiz->make_child<eng::AudioStreamPlayer>();
  // 22050 samples at 22050 Hz last one second, so the sound cannot have ended by itself before the
  // exit stops it.
  p->set_stream(eng::AudioStreamPCM::from_mono16(std::vector<int16_t>(22050, 1000), 22050));
  p->play();
  ASSERT_TRUE(p->is_playing());
  AcessoTeste::sair(*raiz, 0);
  EXPECT_FALSE(p->is_playing());
  // The exit also lets go of the stream, beyond stopping the playback.
  EXPECT_EQ(p->stream(), nullptr);
}

TEST_F(QuadroTest, NotificationsSaveByMode) {
  const struct {
    eng::Notification n;
    // Losing focus saves in a normal run but not in a bot run, unless teste_m13 is set. A back
    // request saves even in a bot run, and regaining focus never does.
    bool bot, m13, salva;
  } casos[] = {
      {eng::Notification::ApplicationPaused, false, false, true},
      {eng::Notification::FocusLost, false, false, true},
      {eng::Notification::FocusLost, true, false, false},
      {eng::Notification::FocusLost, true, true, true},
      {eng::Notification::BackRequest, true, false, true},
      {eng::Notification::FocusIn, false, false, false},
  };
  for (const auto& c : casos) {
    iniciar(c.bot ? std::vector<std::string>{"--bot"} : std::vector<std::string>{});
    AcessoTeste::teste_m13(*raiz) = c.m13;
    const std::string save = c.bot ? "testes_bot/bot_teste_p4242.json" : "save_vesk.json";
    fs::remove(caminho(save));
    arvore->notify(c.n);
    EXPECT_EQ(fs::exists(caminho(save)), c.salva) << int(c.n) << " bot " << c.bot;
  }
}

TEST_F(QuadroTest, BackButtonAsksAndSaysSavedOnlyWhenItWas) {
  arvore->request_back();
  ASSERT_NE(AcessoTeste::dlg_sair(*raiz), nullptr);
  EXPECT_TRUE(AcessoTeste::dlg_sair(*raiz)->visible());
  EXPECT_EQ(AcessoTeste::dlg_sair(*raiz)->text_label()->text(), "Seu progresso ja foi salvo. Sair do jogo?");
  EXPECT_EQ(AcessoTeste::dlg_sair(*raiz)->title_label()->text(), "Sair do jogo?");
  // The back button only asks; the tree is not told to quit until the player confirms.
  EXPECT_FALSE(arvore->quit_requested());
  // A save that cannot be written: the path is a folder.
  fs::create_directories(caminho("pasta.json"));
  AcessoTeste::save_path(*raiz) = "user://pasta.json";
  auto* dlg = AcessoTeste::dlg_sair(*raiz);
  arvore->request_back();
  // The same dialog is used again with a new text, so repeated requests do not pile up windows.
  EXPECT_EQ(AcessoTeste::dlg_sair(*raiz), dlg);
  EXPECT_EQ(dlg->text_label()->text(), "Nao foi possivel salvar o progresso. Sair do jogo?");
  // "Continuar" only closes; "Sair" exits.
  dlg->canceled.emit();
  EXPECT_FALSE(AcessoTeste::saindo(*raiz));
  dlg->confirmed.emit();
  EXPECT_TRUE(AcessoTeste::saindo(*raiz));
}

TEST_F(QuadroTest, CloseRequestExitsThroughTheRoot) {
  arvore->request_close();
  EXPECT_TRUE(AcessoTeste::saindo(*raiz));
  // Quitting the tree at once would cut short the root's own exit, which has saved and is still
  // waiting.
  EXPECT_FALSE(arvore->quit_requested());  // the root quits after its wait
  EXPECT_TRUE(fs::exists(caminho("save_vesk.json")));
}

TEST_F(QuadroTest, ConditionDamageShowsItsNumberInTheConditionsColour) {
  const struct {
    const char* condicao;
    eng::Color cor;
    int nuvens;
  } casos[] = {{"poison", {0.45f, 1.0f, 0.3f}, 1}, {"energy", {0.55f, 0.7f, 1.0f}, 0}, {"burn", {1.0f, 0.55f, 0.15f}, 0}};
  for (const auto& c : casos) {
    const int nuvens_antes = nuvens();
    EstadoJogador& e = *raiz->estado;
    // Clearing the list makes the condition applied next the first entry, which the tick below
    // relies on.
    e.status.clear();
    e.hp = e.max_hp;
    e.aplicar_status(c.condicao, 10.0, 7);
    e.status[0].second.tick = raiz_teste::DT / 2;
    rodar(raiz_teste::DT);
    std::vector<eng::Label3D*> textos;
    for (const auto& n : AcessoTeste::actors_root(*raiz)->children())
      if (auto* l = dynamic_cast<eng::Label3D*>(n.get()); l && l->text == "-7" && !l->is_queued_for_deletion())
        textos.push_back(l);
    ASSERT_EQ(textos.size(), 1u) << c.condicao;
    // Only red, green and blue are compared, so the label's transparency does not matter.
    EXPECT_EQ(eng::Color(textos[0]->modulate.r, textos[0]->modulate.g, textos[0]->modulate.b), c.cor);
    // The label may outlive this case, so its text is changed to keep the next search for "-7"
    // from finding two.
    textos[0]->text = "visto";
    EXPECT_EQ(nuvens() - nuvens_antes, c.nuvens);
    EXPECT_EQ(e.hp, e.max_hp - 7);
  }
}

TEST_F(QuadroTest, UnreachableTargetIsSkippedByTheAutoHuntForTwentySeconds) {
  AcessoTeste::on_sem_caminho(*raiz, 5);
  EXPECT_EQ(toast(), "Nao ha caminho ate o alvo.");
  // With the auto-hunt off the player still gets the notice, but no target is put on the ignore
  // list.
  EXPECT_TRUE(AcessoTeste::auto_mob_ignorar(*raiz).empty());  // auto-hunt off
  raiz->auto_hunt = true;
  // An id of -1 names no target, so nothing is recorded even with the auto-hunt on.
  AcessoTeste::on_sem_caminho(*raiz, -1);
  EXPECT_TRUE(AcessoTeste::auto_mob_ignorar(*raiz).empty());
  AcessoTeste::on_sem_caminho(*raiz, 5);
  ASSERT_EQ(AcessoTeste::auto_mob_ignorar(*raiz).count(5), 1u);
  rodar(10.0);
  // The stored value is the time left: 20 seconds less the 10 just run.
  EXPECT_NEAR(AcessoTeste::auto_mob_ignorar(*raiz).at(5), 10.0, 1e-6);
  // Standing still while the hero is dead.
  testing::internal::CaptureStdout();
  AcessoTeste::morrer(*raiz, "Rato");
  testing::internal::GetCapturedStdout();
  // Fifteen seconds exceed the 10 left, so the entry would have expired if its time ran while the
  // hero is dead.
  rodar(15.0);
  EXPECT_NEAR(AcessoTeste::auto_mob_ignorar(*raiz).at(5), 10.0, 1e-6);
  AcessoTeste::renascer(*raiz);
  rodar(10.1);
  EXPECT_TRUE(AcessoTeste::auto_mob_ignorar(*raiz).empty());
}

TEST_F(QuadroTest, NoticesOfTheSystemsBecomeToasts) {
  const struct {
    std::function<void()> aviso;
    const char* toast;
  } casos[] = {
      {[&] { AcessoTeste::on_sem_municao(*raiz); }, "Sem municao no espaco Ammo (flecha/pedra)."},
      {[&] { AcessoTeste::on_fala_chefe(*raiz, "Voces nao passarao!"); }, "Voces nao passarao!"},
      {[&] { AcessoTeste::on_pegou(*raiz, 2148, 12); }, "Voce pegou 12 x Gold Coin."},
  };
  for (const auto& c : casos) {
    c.aviso();
    EXPECT_EQ(toast(), c.toast);
  }
  // An empty line from the boss raises no toast, so the previous one stays on screen.
  AcessoTeste::on_fala_chefe(*raiz, "");
  EXPECT_EQ(toast(), "Voce pegou 12 x Gold Coin.");
}

}  // namespace
