/*
 * Checks the sound player from its catalogue to its export. Entering the scene builds synthesised
 * sounds and lets files in the data tree replace them, so files, arguments and environment must be
 * set before criar. Flat sounds go to 16 players; positional ones go through checks for a known
 * id, one start per frame, distance and group limit before they get one of 14 voices, if need be
 * by stealing one. Tests reach private state through AcessoTeste, mostly to imitate a new frame or
 * to age a timer without pumping time.
 */
#include "src/audio/sfx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/sintese_som.h"
#include "engine/audio/audio_effect_compressor.h"
#include "engine/audio/audio_effect_hard_limiter.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/wav_file.h"
#include "tests/game/audio/dados_som.h"

namespace {

class SfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sfx::mudo = false;
    Sfx::eleven = false;
    // Arguments and environment can both choose the recorded set, so they are cleared to keep the
    // machine running the tests from deciding it.
    eng::Args::set({}, {});
    unsetenv("VESK_SONS");
  }
  // Builds the catalogue by entering the scene; files must be in place before.
  Sfx& criar() {
    sfx = tree.root()->make_child<Sfx>();
    ouvido = tree.root()->make_child<eng::Node3D>("Ouvido");
    sfx->ouvido = ouvido;
    return *sfx;
  }
  // Each comparison adds 0 or 1, so this counts voices that are both playing and in the group.
  int tocando_no_grupo(const std::string& g) {
    int n = 0;
    for (auto* t : AcessoTeste::players_3d(*sfx)) n += t->is_playing() && AcessoTeste::grupo_do(*t) == g;
    return n;
  }
  int tocando_3d() {
    int n = 0;
    for (auto* t : AcessoTeste::players_3d(*sfx)) n += t->is_playing();
    return n;
  }
  // A point x units from the listener, which stays at the origin unless a test moves it.
  eng::Vec3 a(float x) { return eng::Vec3(x, 0, 0); }

  ArvoreDados dados{"sfx"};
  eng::SceneTree tree;
  Sfx* sfx = nullptr;
  eng::Node3D* ouvido = nullptr;
};

TEST_F(SfxTest, CatalogueHoldsTheTonesLayersAndLoops) {
  Sfx& s = criar();
  EXPECT_EQ(AcessoTeste::players(s).size(), 16u);
  ASSERT_EQ(AcessoTeste::players_3d(s).size(), 14u);
  EXPECT_EQ(AcessoTeste::players_3d(s)[0]->parent(), &s);
  EXPECT_EQ(AcessoTeste::players_3d(s)[0]->unit_size(), 6.0f);
  EXPECT_EQ(AcessoTeste::players_3d(s)[0]->max_distance(), 30.0f);
  EXPECT_EQ(AcessoTeste::players_3d(s)[0]->bus(), "Sfx");
  const struct {
    const char* id;
    size_t variacoes;
  } camadas[] = {{"whoosh", 10},      {"crunch_metal", 8}, {"crunch_madeira", 8}, {"crunch_osso", 8},
                 {"crunch_carne", 8}, {"sub", 6},          {"puff", 8},           {"passo_grass", 8},
                 {"raspa_grass", 8},  {"passo_water", 8},  {"raspa_cave", 8},     {"rosnado", 1}};
  int normalizados = 0, tons = 0;
  for (const auto& [id, e] : AcessoTeste::streams(s)) {
    // Entries marked as a list hold several variations and are counted one by one; the rest are
    // single tones. With the four loops taken off the total of 157, the lists hold 153 streams.
    if (e.lista) normalizados += int(e.fluxos.size());
    else ++tons;
  }
  EXPECT_EQ(tons, 21);
  EXPECT_EQ(normalizados + int(s.loops.size()), 157);
  for (const auto& c : camadas) {
    ASSERT_TRUE(AcessoTeste::streams(s).contains(c.id)) << c.id;
    EXPECT_EQ(AcessoTeste::streams(s).at(c.id).fluxos.size(), c.variacoes) << c.id;
  }
  for (const auto& [id, e] : AcessoTeste::streams(s)) {
    auto pcm = std::dynamic_pointer_cast<eng::AudioStreamPCM>(e.fluxos.front());
    ASSERT_TRUE(pcm) << id;
    // Nothing was recorded in this test, so each entry is synthesised PCM, and "bling" is the one
    // made at the double rate.
    EXPECT_EQ(pcm->rate, id == "bling" ? 44100 : 22050) << id;
    EXPECT_EQ(pcm->loop_mode, eng::AudioStreamPCM::LoopMode::Disabled) << id;
  }
  const struct {
    const char* id;
    int64_t amostras;
  } duracoes[] = {{"jump", 2866}, {"die", 15435}, {"coin", 6174}, {"bling", 12348}, {"inim_abelha", 7056}};
  // Lengths follow from rate and duration: 15435 frames at 22050 are 0.7 s, while the 12348 of
  // "bling" at 44100 are 0.28 s, as long as the 6174 of "coin".
  for (const auto& t : duracoes)
    EXPECT_EQ(static_cast<eng::AudioStreamPCM&>(*AcessoTeste::streams(s).at(t.id).fluxos[0]).frame_count(), t.amostras) << t.id;
  ASSERT_EQ(s.loops.size(), 4u);
  for (const char* t : {"tocha", "mar", "forja", "rosnado"}) {
    const auto& l = *s.loops.at(t);
    EXPECT_EQ(l.loop_mode, eng::AudioStreamPCM::LoopMode::Forward);
    // Each loop carries 64 frames beyond its loop end, so the data is longer than the part that
    // repeats.
    EXPECT_EQ(l.frame_count(), l.loop_end + 64) << t;
  }
  // File-only ids have no entry without their files.
  EXPECT_FALSE(AcessoTeste::streams(s).contains("party"));
  EXPECT_FALSE(AcessoTeste::streams(s).contains("passo"));
}

TEST_F(SfxTest, RecordedFilesReplaceTonesUpToTheFirstGap) {
  dados.ogg("assets/sons/pulo_1.ogg");
  dados.ogg("assets/sons/pulo_2.ogg");
  dados.ogg("assets/sons/pulo_4.ogg");
  dados.ogg("assets/sons/festa.ogg");
  dados.ogg("assets/sons/nota.ogg", 1.0);
  dados.ogg("assets/sons/nota_1.ogg", 2.0);
  Sfx& s = criar();
  // pulo_3 is missing, so the search stops there and pulo_4 is not loaded.
  EXPECT_EQ(AcessoTeste::streams(s).at("jump").fluxos.size(), 2u);
  EXPECT_TRUE(AcessoTeste::streams(s).at("jump").lista);
  EXPECT_EQ(AcessoTeste::streams(s).at("party").fluxos.size(), 1u);
  // Numbered files win over the plain one.
  ASSERT_EQ(AcessoTeste::streams(s).at("note").fluxos.size(), 1u);
  // 2 s is the length of nota_1, which shows the plain 1 s file was left out.
  EXPECT_NEAR(AcessoTeste::streams(s).at("note").fluxos[0]->length(), 2.0, 0.01);
  // Catalogue order keeps the tone's place.
  EXPECT_EQ(AcessoTeste::ordem(s).front(), "jump");
}

TEST_F(SfxTest, EachInterfaceIdTakesItsOwnFileBase) {
  const struct {
    const char* id;
    const char* base;
  } arquivos[] = {
      {"jump", "pulo"},       {"note", "nota"},           {"crate", "caixa"},
      {"spin", "giro"},       {"swish", "troca"},         {"spring", "mola"},
      {"stomp", "pisao"},     {"die", "morte"},           {"check", "checkpoint"},
      {"win", "vitoria"},     {"land", "aterrissa"},      {"bonk", "tropeco"},
      {"candy", "doce"},      {"coin", "compra"},         {"inim_abelha", "pisao_abelha"},
      {"inim_formiga", "pisao_formiga"}, {"inim_slime", "pisao_slime"}, {"party", "festa"},
      {"turbo", "turbo"},     {"turbo_fim", "turbo_fim"}, {"lingua_sogra", "lingua_sogra"},
      {"abertura", "abertura"}, {"passo", "passo"},
  };
  // The same length for all files is enough here, since the test asks only whether each id found
  // its own base name and was marked as a list.
  for (const auto& a : arquivos) dados.ogg(std::string("assets/sons/") + a.base + ".ogg", 1.5);
  Sfx& s = criar();
  for (const auto& a : arquivos) {
    SCOPED_TRACE(a.id);
    ASSERT_TRUE(AcessoTeste::streams(s).contains(a.id));
    const auto& e = AcessoTeste::streams(s).at(a.id);
    ASSERT_EQ(e.fluxos.size(), 1u);
    EXPECT_TRUE(e.lista);
    EXPECT_NEAR(e.fluxos[0]->length(), 1.5, 0.01);
  }
  // Tones without a file base stay synthesised.
  for (const char* id : {"ploc", "chime", "sparkle", "bling"})
    EXPECT_FALSE(AcessoTeste::streams(s).at(id).lista) << id;
}

TEST_F(SfxTest, TwoDimensionalPlayUsesMixBusAndCountsEvenWhenFull) {
  dados.ogg("assets/sons/vendedor_f_voz_1.ogg", 1.0);
  dados.ogg("assets/sons/voz_vendedor_f_1.ogg", 2.0);
  dados.ogg("assets/sons/voz_vendedor_m_1.ogg", 3.0);
  Sfx& s = criar();
  s.play("jump", 1.0f, -6.0f);
  auto& p = AcessoTeste::players(s);
  EXPECT_TRUE(p[0]->is_playing());
  // The -6 dB asked for comes on top of a mix level of -7 dB for this sound.
  EXPECT_FLOAT_EQ(p[0]->volume_db(), -13.0f);
  EXPECT_EQ(p[0]->bus(), "Sfx");
  s.play("voz_vendedor_f", 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(p[1]->volume_db(), Sfx::MIX_VOZ);
  EXPECT_EQ(p[1]->bus(), "Voz");
  // The "<name>_voz" files come first; the id's own files only without them.
  EXPECT_NEAR(p[1]->stream()->length(), 1.0, 0.01);
  s.play("voz_vendedor_m", 1.0f, 0.0f);
  EXPECT_NEAR(p[2]->stream()->length(), 3.0, 0.01);
  // A voice without files stays in the catalogue, empty, and plays nothing.
  s.play("voz_ninguem");
  EXPECT_TRUE(AcessoTeste::streams(s).contains("voz_ninguem"));
  // A sound that did not start is not counted.
  EXPECT_EQ(s.tocados["voz_ninguem"], 0);
  // Three players are already busy and no frame is pumped, so nothing ends: thirteen coins get a
  // player and seven do not, yet all twenty are counted.
  for (int i = 0; i < 20; ++i) s.play("coin");
  EXPECT_EQ(s.tocados["coin"], 20);
  int ativos = 0;
  for (auto* t : p) ativos += t->is_playing();
  EXPECT_EQ(ativos, 16);
  // Players 3 to 15 hold the coins, whose pitch varies by up to a tenth when the caller gives
  // none.
  for (int i = 3; i < 16; ++i) {
    EXPECT_GE(p[i]->pitch_scale(), 0.9f);
    EXPECT_LE(p[i]->pitch_scale(), 1.1f);
  }
  Sfx::mudo = true;
  s.play("win");
  EXPECT_EQ(s.tocados["win"], 0);
  EXPECT_FALSE(s.play_3d("crunch_carne", a(3)));
}

TEST_F(SfxTest, OneStartPerIdAndFrameExceptHeroSounds) {
  Sfx& s = criar();
  for (int k = 0; k < 5; ++k) s.play_3d("rosnado", a(4) + eng::Vec3(0, 0, float(k)), -30);
  EXPECT_EQ(s.tocados["rosnado"], 1);
  // Refusals are counted by group, not by id: the first growl plays and the other four are
  // refused.
  EXPECT_EQ(s.negados["monstro"], 4);
  // One unit away makes these the hero's own sounds, which are free of the one per frame rule.
  for (int k = 0; k < 5; ++k) s.play_3d("crunch_carne", a(1), -30);
  EXPECT_EQ(s.tocados["crunch_carne"], 5);
  EXPECT_EQ(tocando_no_grupo("heroi"), 5);
  // A new scene frame clears the record of ids already started.
  tree.process_frame(0.016);
  EXPECT_TRUE(s.play_3d("rosnado", a(5)));
}

TEST_F(SfxTest, GroupLimitsAndDistances) {
  Sfx& s = criar();
  for (int k = 0; k < 5; ++k) {
    s.play_3d("rosnado", a(5) + eng::Vec3(0, 0, float(k)), -30);
    // Steps the scene but not the audio server, so the growls do not run out and the group limit
    // of three is what stops the last two.
    tree.process_frame(0.016);
  }
  EXPECT_EQ(tocando_no_grupo("monstro"), 3);
  EXPECT_FALSE(s.play_3d("crunch_carne", a(40), -30));
  // Forty units is out of reach for a blow, and the refusal goes to the blow group; 24 units is
  // within it.
  EXPECT_EQ(s.negados["golpe"], 1);
  EXPECT_TRUE(s.play_3d("crunch_carne", a(24), -30));
  // The three growls hold voices 0 to 2, so the blow took voice 3.
  EXPECT_EQ(AcessoTeste::players_3d(s)[3]->max_distance(), 27.0f);
  EXPECT_FALSE(s.passo_outro("stone", a(20)));
  EXPECT_EQ(s.negados["passo"], 1);
  EXPECT_EQ(s.passos_outros, 0);
  // Other actors' steps: four at once, two on the phone profile.
  for (int k = 0; k < 6; ++k) {
    // Stands in for a new frame; otherwise the second step with the same id would be refused
    // before the group limit is reached.
    AcessoTeste::som_quadro(s).clear();
    s.passo_outro("stone", a(5 + 0.1f * k));
  }
  EXPECT_EQ(s.passos_outros, 4);
  EXPECT_EQ(s.passos_outros_max, 4);
  // Voice 4 is the first one after the growls and the blow, so it holds the first of these steps.
  EXPECT_FLOAT_EQ(AcessoTeste::players_3d(s)[4]->volume_db(), -11.0f);
  for (auto* t : AcessoTeste::players_3d(s)) t->stop();
  s.perfil.celular = true;
  // This is a peak, so it has to be reset before the phone limit can be measured.
  s.passos_outros_max = 0;
  for (int k = 0; k < 6; ++k) {
    AcessoTeste::som_quadro(s).clear();
    s.passo_outro("stone", a(5));
  }
  EXPECT_EQ(s.passos_outros_max, 2);
}

TEST_F(SfxTest, ListenerFallsBackToTheCameraThenTheOrigin) {
  Sfx& s = criar();
  ouvido->set_position(eng::Vec3(100, 0, 0));
  // Ten units from the listener, but 110 from the origin, so it plays only if the listener is
  // used.
  EXPECT_TRUE(s.play_3d("crunch_carne", eng::Vec3(110, 0, 0)));
  s.ouvido = eng::Ref<eng::Node3D>();
  s.posicao_camera = [] { return std::optional<eng::Vec3>(eng::Vec3(0, 0, 100)); };
  // With the listener gone the camera counts: this point is about 149 units from it, and the next
  // one is 10.
  EXPECT_FALSE(s.play_3d("crunch_osso", eng::Vec3(110, 0, 0)));
  EXPECT_TRUE(s.play_3d("crunch_osso", eng::Vec3(0, 0, 90)));
  s.posicao_camera = [] { return std::optional<eng::Vec3>(); };
  // No listener and no camera position leaves the origin, 20 units away.
  EXPECT_TRUE(s.play_3d("crunch_metal", a(20)));
}

// Fills every positional voice: golpe 6, monstro 3, passo 3 and two ambience sounds.
void encher(Sfx& s) {
  // Clearing the frame record lets the same id start several times at once. Voices are taken in
  // the order of the calls, so the last sound, ambience at 15 units, ends up in voice 13; the
  // stealing tests rely on that.
  auto pedir = [&](const std::string& id, float x, const std::string& g) {
    AcessoTeste::som_quadro(s).clear();
    ASSERT_TRUE(s.play_3d(id, eng::Vec3(x, 0, 0), 0, 1, g)) << id << " " << x;
  };
  for (int k = 0; k < 6; ++k) pedir("crunch_madeira", 10 + 0.3f * k, "golpe");
  for (int k = 0; k < 3; ++k) pedir("rosnado", 6 + k, "monstro");
  for (int k = 0; k < 3; ++k) pedir("passo_stone", 4 + k, "passo");
  pedir("puff", 5, "ambiente");
  pedir("puff", 15, "ambiente");
}

TEST_F(SfxTest, StealingTakesTheLowestPriorityFarthestVoice) {
  Sfx& s = criar();
  encher(s);
  ASSERT_EQ(tocando_3d(), 14);
  eng::AudioStreamPlayer3D* longe = AcessoTeste::players_3d(s)[13];
  ASSERT_EQ(AcessoTeste::grupo_do(*longe), "ambiente");
  ASSERT_EQ(longe->global_position().x, 15.0f);
  // A hero footstep with every voice busy still starts, in the farthest ambience voice.
  AcessoTeste::passo_heroi_t(s) = -9.0;
  s.passo("stone", eng::Vec3(0.5f, 0, 0));
  EXPECT_EQ(s.roubos, 1);
  EXPECT_EQ(AcessoTeste::grupo_do(*longe), "heroi");
  EXPECT_TRUE(longe->is_playing());
  EXPECT_EQ(tocando_no_grupo("ambiente"), 1);
}

TEST_F(SfxTest, StealingRespectsPriorityAndDistance) {
  // The voices are full in each case. Within one group a newcomer must be nearer than the voice it
  // takes, so ambience at 20 fails and at 12 replaces the one at 15. A group at its limit is
  // refused however near it is. Footsteps still have room, three of four, and outrank ambience.
  const struct {
    const char* caso;
    const char* grupo;
    float x;
    bool toca;
    const char* grupo_roubado;
  } casos[] = {
      {"ambience only steals a farther ambience voice", "ambiente", 20, false, ""},
      {"ambience steals the farther ambience voice", "ambiente", 12, true, "ambiente"},
      {"a blow group at its max is denied", "golpe", 3, false, ""},
      {"a monster group at its max is denied", "monstro", 3, false, ""},
      {"another's footstep steals the farthest ambience voice", "passo", 9, true, "ambiente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A fresh scene per case, because a theft changes the voices. No listener is set, so distances
    // are measured from the origin.
    eng::SceneTree t;
    auto* s = t.root()->make_child<Sfx>();
    encher(*s);
    AcessoTeste::som_quadro(*s).clear();
    EXPECT_EQ(s->play_3d("crunch_carne", eng::Vec3(c.x, 0, 0), 0, 1, c.grupo), c.toca);
    EXPECT_EQ(s->roubos, c.toca ? 1 : 0);
    if (c.toca) {
      // The voice at index 13 now belongs to the new sound's group, which shows the farthest
      // ambience was taken.
      EXPECT_EQ(AcessoTeste::grupo_do(*AcessoTeste::players_3d(*s)[13]), c.grupo);
    }
  }
}

// Frames may run faster than real time (a fixed-step run): steps are spaced by game time.
TEST_F(SfxTest, HeroFootstepsAreSpacedByGameTime) {
  Sfx& s = criar();
  // The second call of each round comes at the same game time and is dropped. Twenty frames of
  // 0.016 s then add 0.32 s, enough for the next step, though the whole loop takes almost no real
  // time.
  for (int passo = 0; passo < 4; ++passo) {
    s.passo_pe("stone", a(0.5f), false);
    s.passo_pe("stone", a(0.5f), false);
    for (int q = 0; q < 20; ++q) tree.process_frame(0.016);
  }
  EXPECT_EQ(s.passos_pe, 4);
}

TEST_F(SfxTest, AnUnknownIdNeverSilencesAPlayingVoice) {
  Sfx& s = criar();
  encher(s);
  AcessoTeste::som_quadro(s).clear();
  // The id must be checked before a voice is chosen; in the other order a playing sound would be
  // cut for one that cannot start. The second call uses the hero's distance, so high priority does
  // not change that.
  EXPECT_FALSE(s.play_3d("nao_existe", eng::Vec3(3, 0, 0), 0, 1, "monstro"));
  EXPECT_FALSE(s.play_3d("nao_existe", eng::Vec3(0.5f, 0, 0)));
  EXPECT_EQ(s.roubos, 0);
  EXPECT_EQ(tocando_3d(), 14);
  EXPECT_EQ(s.tocados["nao_existe"], 0);
}

TEST_F(SfxTest, HeroFootstepsAreGatedAndMapTheirMaterial) {
  Sfx& s = criar();
  s.passo_pe("sand", a(0.5f), false);
  s.passo_pe("sand", a(0.5f), true);
  s.passo("sand", a(0.5f));
  // The three calls come at the same instant and share one gate, so just the first sounds. Sand
  // has no sound of its own and uses grass.
  EXPECT_EQ(s.passos_pe, 1);
  EXPECT_EQ(s.tocados["passo_grass"], 1);
  AcessoTeste::passo_heroi_t(s) = -9.0;
  s.passo("rock", a(0.5f));
  EXPECT_EQ(s.tocados["passo_stone"], 1);
  AcessoTeste::passo_heroi_t(s) = -9.0;
  s.passo_pe("lava", a(0.5f), true);
  // An unknown material falls back to stone, joining the step on rock above.
  EXPECT_EQ(s.tocados["passo_stone"], 2);
  // Counts steps made through passo_pe; those made through passo are heard but not added here.
  EXPECT_EQ(s.passos_pe, 2);
  AcessoTeste::passo_heroi_t(s) = -9.0;
  s.passo("marble", a(0.5f));
  EXPECT_EQ(s.tocados["passo_marble"], 1);
  // The step on dirt also maps to grass and belongs to another actor, so it needs a new frame
  // record to be allowed.
  AcessoTeste::som_quadro(s).clear();
  s.passo_outro("dirt", a(6));
  EXPECT_EQ(s.tocados["passo_grass"], 2);
  for (auto* t : AcessoTeste::players_3d(s))
    if (t->is_playing() && AcessoTeste::grupo_do(*t) == "heroi") {
      EXPECT_GE(t->volume_db(), -2.0f);
      EXPECT_LE(t->volume_db(), 2.0f);
      EXPECT_GE(t->pitch_scale(), 0.95f);
      EXPECT_LE(t->pitch_scale(), 1.05f);
    }
}

TEST_F(SfxTest, CriticalBlowAddsTheThump) {
  Sfx& s = criar();
  s.golpe("osso", a(5), false);
  EXPECT_EQ(s.tocados["crunch_osso"], 1);
  EXPECT_EQ(s.tocados["sub"], 0);
  s.golpe("carne", a(5), true);
  EXPECT_EQ(s.tocados["crunch_carne"], 1);
  EXPECT_EQ(s.tocados["sub"], 1);
  // The two blows took voices 0 and 1, so voice 2 is the thump.
  EXPECT_FLOAT_EQ(AcessoTeste::players_3d(s)[2]->volume_db(), 2.0f);
}

TEST_F(SfxTest, AntiRepeatDraw) {
  Sfx& s = criar();
  std::vector<int> picks;
  for (int i = 0; i < 60; ++i) picks.push_back(AcessoTeste::sortear(s, "x", 10));
  // Compares each draw with the three before it: draw 5 must differ from draws 2, 3 and 4.
  for (size_t i = 0; i < picks.size(); ++i)
    for (size_t j = (i >= 3 ? i - 3 : 0); j < i; ++j) ASSERT_NE(picks[i], picks[j]) << i;
  // Over 60 draws each of the ten variations must turn up, so avoiding repeats may not shut one
  // out.
  std::set<int> vistos(picks.begin(), picks.end());
  EXPECT_EQ(vistos.size(), 10u);
  int antes = AcessoTeste::sortear(s, "dois", 2);
  // With two variations the memory has to shrink to one, or nothing would be left to draw; with a
  // single variation it cannot apply at all. Each name keeps its own history.
  for (int i = 0; i < 20; ++i) {
    const int p = AcessoTeste::sortear(s, "dois", 2);
    ASSERT_NE(p, antes);
    antes = p;
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AcessoTeste::sortear(s, "um", 1), 0);
  EXPECT_LE(AcessoTeste::recentes(s)["x"].size(), 3u);
}

TEST_F(SfxTest, RecordedSetLoadsVoicesAndBeds) {
  for (const char* f : {"bicho_309_dor_1.ogg", "bicho_309_dor_2.ogg", "bicho_304_parado_1.ogg",
                        "amb_templo.ogg", "amb_mina.ogg", "leia.ogg.txt", "outro_1.ogg"})
    dados.ogg(std::string("assets/sons/eleven/") + f);
  // The name fits but the content does not decode, so no entry may appear for it.
  dados.texto("assets/sons/eleven/bicho_309_morte_1.ogg", "nao e ogg");
  Sfx& s = criar();
  EXPECT_FALSE(Sfx::eleven);
  EXPECT_FALSE(s.bicho(309, "dor", a(1)));
  // Counts ids rather than files: the two "dor" recordings are one id, beside "parado" and the two
  // beds. Files whose names do not fit are passed over.
  EXPECT_EQ(s.carregar_eleven(), 4);
  EXPECT_TRUE(Sfx::eleven);
  EXPECT_EQ(s.bichos_eleven, 2);
  EXPECT_EQ(AcessoTeste::streams(s).at("bicho_309_dor").fluxos.size(), 2u);
  ASSERT_TRUE(s.amb_eleven.contains("templo"));
  EXPECT_TRUE(s.amb_eleven.at("templo")->loop);
  EXPECT_TRUE(s.amb_eleven.contains("mina"));
  EXPECT_FALSE(AcessoTeste::streams(s).contains("bicho_309_morte"));
  EXPECT_TRUE(s.bicho(309, "dor", a(1)));
  EXPECT_EQ(AcessoTeste::grupo_do(*AcessoTeste::players_3d(s)[0]), "heroi");  // within 2.5 m it is the hero's
  EXPECT_TRUE(s.bicho(304, "parado", a(8)));
  EXPECT_EQ(AcessoTeste::grupo_do(*AcessoTeste::players_3d(s)[1]), "monstro");
  EXPECT_FALSE(s.bicho(304, "ataque", a(8)));
  EXPECT_FALSE(s.bicho(309, "morte", a(8)));
}

TEST_F(SfxTest, AnEmptyRecordedFolderKeepsTheSynthesisedSet) {
  dados.texto("assets/sons/eleven/leia.txt", "texto");
  dados.texto("assets/sons/eleven/bicho_1_dor_1.ogg", "nao e ogg");
  Sfx& s = criar();
  // A folder with files but nothing that decodes counts as empty, so the flag stays off and the
  // synthesised sounds remain in use.
  EXPECT_EQ(s.carregar_eleven(), 0);
  EXPECT_FALSE(Sfx::eleven);
}

TEST_F(SfxTest, BusLayoutHasTheFourBusesLimiterAndDucking) {
  Sfx::configurar_barramentos();
  const eng::AudioServer& a = eng::AudioServer::get();
  // The four named buses plus Master at index 0.
  ASSERT_EQ(a.bus_count(), 5);
  for (const char* b : {"Musica", "Sfx", "Voz", "Ambiente"}) {
    ASSERT_GT(a.bus_index(b), 0) << b;
    EXPECT_EQ(a.bus_send(a.bus_index(b)), "Master");
  }
  auto limitador = std::dynamic_pointer_cast<eng::AudioEffectHardLimiter>(a.bus_effect(0, 0));
  ASSERT_TRUE(limitador);
  EXPECT_EQ(limitador->ceiling_db, -1.0f);
  auto comp = a.bus_effect(a.bus_index("Musica"), 0);
  ASSERT_TRUE(comp);
  EXPECT_EQ(comp->type(), "Compressor");
  // The compressor on the music bus listens to the voice bus, so speech turns the music down.
  EXPECT_EQ(comp->sidechain_bus(), "Voz");
  // Set up twice, the layout stays the same.
  Sfx::configurar_barramentos();
  EXPECT_EQ(a.bus_count(), 5);
  EXPECT_EQ(a.bus_effect_count(0), 1);
}

TEST_F(SfxTest, SoundSetChoice) {
  // Rows run from the strongest rule to the weakest: --sons_sintese beats --sons_eleven, either
  // beats --bot, and --bot keeps the synthesised set whatever the environment and setting say.
  // Next comes VESK_SONS, read without regard to case or outer spaces. An unknown value is ignored
  // like an unset one, and the project setting decides.
  const struct {
    std::vector<std::string> args;
    const char* env;
    bool ajuste;
    bool eleven;
  } casos[] = {
      {{"--sons_sintese", "--sons_eleven"}, "eleven", true, false},
      {{"--sons_eleven", "--bot"}, "sintese", false, true},
      {{"--bot"}, "eleven", true, false},
      {{}, "  ElEvEn ", false, true},
      {{}, "sintese", true, false},
      {{}, "outro", true, true},
      {{}, nullptr, true, true},
      {{}, nullptr, false, false},
  };
  for (const auto& c : casos) {
    dados.texto("project.json", c.ajuste ? R"({"vesk/sons_eleven": true})" : "{}");
    // The settings are held in memory, so the rewritten file counts only after a reload.
    eng::Settings::reload();
    if (c.env) setenv("VESK_SONS", c.env, 1);
    else unsetenv("VESK_SONS");
    EXPECT_EQ(Sfx::escolher_sons(c.args), c.eleven) << (c.env ? c.env : "-") << " " << c.ajuste;
  }
  unsetenv("VESK_SONS");
}

TEST_F(SfxTest, StartupLoadsTheRecordedSetWhenChosen) {
  dados.ogg("assets/sons/eleven/amb_templo.ogg");
  // Must come before criar, because the choice is made as the node enters the scene.
  eng::Args::set({}, {"--sons_eleven"});
  Sfx& s = criar();
  EXPECT_TRUE(Sfx::eleven);
  EXPECT_EQ(s.amb_eleven.size(), 1u);
}

// Builds the expected list from the same material tables the player uses, then sorts it to match
// the folder listing.
std::vector<std::string> nomes_exportados() {
  std::vector<std::string> n = {"efeito_whoosh.wav", "efeito_sub.wav", "efeito_puff.wav", "efeito_rosnado.wav"};
  for (const char* m : Sfx::MATERIAIS_GOLPE) n.push_back(std::string("efeito_crunch_") + m + ".wav");
  for (const char* m : Sfx::MATERIAIS_PASSO) n.push_back(std::string("efeito_passo_") + m + ".wav");
  for (const char* t : {"tocha", "mar", "forja", "rosnado"}) n.push_back(std::string("ambiente_") + t + ".wav");
  std::sort(n.begin(), n.end());
  return n;
}

TEST_F(SfxTest, ExportWritesTheEighteenFilesAndReportsThem) {
  Sfx& s = criar();
  const std::string pasta = (dados.raiz / "saida" / "sons").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.exportar_sons(pasta), 0);
  const std::string saida = testing::internal::GetCapturedStdout();
  // The whole output is compared, so an extra or changed line fails the test.
  EXPECT_EQ(saida, "SONS_EXPORTADOS=18 em " + pasta + "\n");
  EXPECT_EQ(eng::files::list(pasta), nomes_exportados());
  // Each file is the first variation of its id, samples and all; loops keep their repeated tail.
  const auto osso = eng::wav::load(pasta + "/efeito_crunch_osso.wav");
  ASSERT_TRUE(osso);
  EXPECT_EQ(osso->data, static_cast<eng::AudioStreamPCM&>(*AcessoTeste::streams(s).at("crunch_osso").fluxos[0]).data);
  EXPECT_EQ(osso->rate, 22050);
  const auto mar = eng::wav::load(pasta + "/ambiente_mar.wav");
  ASSERT_TRUE(mar);
  EXPECT_EQ(mar->data, s.loops.at("mar")->data);
  // A folder inside the data tree is written through its absolute path.
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.exportar_sons("res://exportados"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SONS_EXPORTADOS=18 em " + (dados.raiz / "exportados").string() + "\n");
}

TEST_F(SfxTest, ExportFailsLoudlyWhenItCannotWrite) {
  Sfx& s = criar();
  // A plain file sits where the folder should go, so all 18 writes fail. The result is then 1, the
  // report goes to the error stream, and the success line must be absent from standard output.
  dados.texto("ocupado", "um arquivo no lugar da pasta");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.exportar_sons((dados.raiz / "ocupado").string()), 1);
  const std::string saida = testing::internal::GetCapturedStdout();
  const std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_EQ(saida.find("SONS_EXPORTADOS="), std::string::npos);
  EXPECT_NE(erros.find("SONS_EXPORTADOS falhou: 0 de 18 gravados em "), std::string::npos);
  EXPECT_EQ(s.exportar_falhas, 18);
  testing::internal::CaptureStderr();
  // A path that climbs out of the data tree is refused with its own message.
  EXPECT_EQ(s.exportar_sons("res://../fora"), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("pasta invalida"), std::string::npos);
}

}  // namespace
