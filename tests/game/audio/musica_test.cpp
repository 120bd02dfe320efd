/*
 * Checks the music node in its two modes. In the plain mode each area has one looping file, and
 * moving crossfades to the next area's file. In the recorded mode tracks are drawn at random, play
 * once, pause, and may carry a fight stem whose level follows combat. setup picks the mode from
 * Sfx::eleven and the files on disk, so both must be in place before it is called. Tests move the
 * hero, pump frames, and read the node's state.
 */
#include "src/audio/musica.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "src/audio/sfx.h"
#include "tests/game/audio/dados_som.h"

namespace {

const eng::Vec3i TEMPLO{32097, 32219, 7};
// Sixty tiles east of the temple, well past the village border at 38.
const eng::Vec3i CAMPO{32097 + 60, 32219, 7};
const eng::Vec3i CAVERNA{32135, 32111, 8};
constexpr double DT = 1.0 / 30.0;

class MusicaTest : public ::testing::Test {
 protected:
  void SetUp() override { Sfx::eleven = false; }
  void TearDown() override { Sfx::eleven = false; }

  Musica& criar() {
    m = tree.root()->make_child<Musica>();
    MapaSom mapa;
    mapa.spawn_temple = [] { return TEMPLO; };
    m->setup(mapa, [this] { return heroi; });
    return *m;
  }
  void rodar(double segundos) { ::rodar(tree, segundos, DT); }
  // A player without a stream counts as length 0, so a length check fails cleanly rather than on a
  // null pointer.
  static double duracao(const eng::AudioStreamPlayer& p) { return p.stream() ? p.stream()->length() : 0.0; }
  void gravadas(const std::vector<std::string>& nomes, double segundos = 20.0) {
    for (const auto& n : nomes) dados.ogg("assets/sons/musica_eleven/" + n + ".ogg", segundos);
  }

  ArvoreDados dados{"musica"};
  eng::SceneTree tree;
  Musica* m = nullptr;
  eng::Vec3i heroi = TEMPLO;
};

TEST_F(MusicaTest, AreaOfATile) {
  Musica& mu = criar();
  // Offset 38 is the last village tile and 39 is open country, on either axis. Floors below 7
  // (larger z) are cave wherever they lie, and higher floors follow the surface rule.
  const struct {
    eng::Vec3i g;
    const char* area;
  } casos[] = {
      {{TEMPLO.x + 38, TEMPLO.y - 20, 7}, "vila"}, {{TEMPLO.x + 39, TEMPLO.y, 7}, "campo"},
      {{TEMPLO.x, TEMPLO.y - 39, 7}, "campo"},     {{TEMPLO.x, TEMPLO.y, 8}, "caverna"},
      {{TEMPLO.x + 500, TEMPLO.y, 12}, "caverna"}, {{TEMPLO.x + 3, TEMPLO.y, 4}, "vila"},
  };
  for (const auto& c : casos) EXPECT_EQ(mu.area_de(c.g), c.area) << c.g.x << "," << c.g.y << "," << c.g.z;
}

TEST_F(MusicaTest, AreaMusicCrossfadesOnAreaChange) {
  // Lengths tell the area files apart.
  dados.ogg("assets/sons/musica_vila.ogg", 3.0);
  // The files last 3, 4 and 5 s, so the length of the playing stream shows which area's file was
  // picked.
  dados.ogg("assets/sons/musica_campo.ogg", 4.0);
  dados.ogg("assets/sons/musica_caverna.ogg", 5.0);
  Musica& mu = criar();
  EXPECT_FALSE(mu.eleven);
  // Two players crossfade the music and two more the fight stems. All start at -40 dB, the quiet
  // end of the fades.
  ASSERT_EQ(mu.child_count(), 4u);
  for (auto* t : {AcessoTeste::a(mu), AcessoTeste::b(mu), AcessoTeste::luta_a(mu), AcessoTeste::luta_b(mu)}) {
    EXPECT_EQ(t->bus(), "Musica");
    EXPECT_EQ(t->volume_db(), -40.0f);
    EXPECT_EQ(t->parent(), &mu);
  }
  rodar(0.7);
  EXPECT_EQ(mu.area, "vila");
  eng::AudioStreamPlayer* vila = AcessoTeste::ativo(mu);
  EXPECT_TRUE(vila->is_playing());
  EXPECT_NEAR(duracao(*vila), 3.0, 0.01);
  EXPECT_TRUE(std::static_pointer_cast<eng::AudioStreamOggVorbis>(vila->stream())->loop);
  rodar(3.0);  // longer than the file: it loops
  EXPECT_TRUE(vila->is_playing());
  EXPECT_FLOAT_EQ(vila->volume_db(), Musica::MUSICA_DB);

  heroi = CAMPO;
  rodar(0.7);
  EXPECT_EQ(mu.area, "campo");
  eng::AudioStreamPlayer* campo = AcessoTeste::ativo(mu);
  ASSERT_NE(campo, vila);
  EXPECT_NEAR(duracao(*campo), 4.0, 0.01);
  // Shortly after the change both tracks sound, one falling and one rising; 2.5 s later the old
  // one has stopped.
  EXPECT_TRUE(vila->is_playing());
  EXPECT_LT(vila->volume_db(), Musica::MUSICA_DB);
  EXPECT_GT(campo->volume_db(), -40.0f);
  rodar(2.5);
  EXPECT_FALSE(vila->is_playing());
  EXPECT_FLOAT_EQ(campo->volume_db(), Musica::MUSICA_DB);

  heroi = CAVERNA;
  rodar(0.7);
  EXPECT_EQ(mu.area, "caverna");
  EXPECT_TRUE(AcessoTeste::a(mu)->is_playing() || AcessoTeste::b(mu)->is_playing());
  EXPECT_NEAR(duracao(*AcessoTeste::ativo(mu)), 5.0, 0.01);
  // The first start in the village counts as a change too.
  EXPECT_EQ(mu.trocas, 3);
}

TEST_F(MusicaTest, MissingAreaFileIsRetriedWhileTheHeroStays) {
  dados.ogg("assets/sons/musica_vila.ogg");
  Musica& mu = criar();
  rodar(0.7);
  heroi = CAMPO;
  rodar(1.5);
  // The area name moves on only when its file loads. Since it still says "vila", the node keeps
  // trying, and picks up the new file within 0.6 s without the hero moving.
  EXPECT_EQ(mu.area, "vila");
  EXPECT_TRUE(AcessoTeste::ativo(mu)->is_playing());
  dados.ogg("assets/sons/musica_campo.ogg");
  rodar(0.6);
  EXPECT_EQ(mu.area, "campo");
  EXPECT_EQ(mu.trocas, 2);
}

TEST_F(MusicaTest, RecordedModeNeedsTheSetAndTheFirstCaveTrack) {
  gravadas({"caverna_2_calma"});
  Sfx::eleven = true;
  // The flag is on and a cave track exists, but not caverna_1_calma, so the plain mode is kept.
  EXPECT_FALSE(criar().eleven);
  gravadas({"caverna_1_calma"});
  // A new node is needed because the mode is settled in setup; adding the file does not change the
  // first one.
  auto* outra = tree.root()->make_child<Musica>();
  outra->setup(MapaSom{[] { return TEMPLO; }}, [] { return TEMPLO; });
  EXPECT_TRUE(outra->eleven);
  Sfx::eleven = false;
  auto* sem_set = tree.root()->make_child<Musica>();
  sem_set->setup(MapaSom{[] { return TEMPLO; }}, [] { return TEMPLO; });
  EXPECT_FALSE(sem_set->eleven);
}

class MusicaGravadaTest : public MusicaTest {
 protected:
  // Replaces the base SetUp, and writes the files and the flag before criar so that setup finds
  // them. Only caverna_1 and vila_1 have a fight stem.
  void SetUp() override {
    gravadas({"caverna_1_calma", "caverna_1_luta", "caverna_2_calma", "campo_1_calma", "campo_2_calma",
              "floresta_1_calma", "vila_1_calma", "vila_1_luta"});
    Sfx::eleven = true;
    criar();
    ASSERT_TRUE(m->eleven);
  }
};

TEST_F(MusicaGravadaTest, CaveStartsACaveTrackWithItsFightStem) {
  heroi = CAVERNA;
  rodar(1.2);
  EXPECT_EQ(m->area, "caverna");
  EXPECT_TRUE(m->faixa == "caverna_1" || m->faixa == "caverna_2") << m->faixa;
  EXPECT_EQ(m->historico.size(), 1u);
  EXPECT_TRUE(AcessoTeste::ativo(*m)->is_playing());
  // Recorded tracks do not loop, since their end leads to a pause and a new draw.
  EXPECT_FALSE(std::static_pointer_cast<eng::AudioStreamOggVorbis>(AcessoTeste::ativo(*m)->stream())->loop);
  EXPECT_EQ(AcessoTeste::luta_ativo(*m)->is_playing(), m->faixa == "caverna_1");
}

TEST_F(MusicaGravadaTest, FightLayerRisesAndFalls) {
  heroi = CAVERNA;
  m->historico.push_back("caverna_2");  // so the first cave track has its stem
  rodar(3.0);
  ASSERT_EQ(m->faixa, "caverna_1");
  EXPECT_EQ(m->luta_db, -40.0f);
  m->marcar_luta();
  rodar(1.8);
  EXPECT_TRUE(m->em_luta);
  EXPECT_GT(m->luta_db, Musica::MUSICA_DB - 3.0f);
  EXPECT_LE(AcessoTeste::luta_ativo(*m)->volume_db(), AcessoTeste::ativo(*m)->volume_db());
  // The fight stem is capped by the calm one, so it cannot stand out while the track itself is
  // fading.
  EXPECT_FLOAT_EQ(AcessoTeste::luta_ativo(*m)->volume_db(), std::min(m->luta_db, AcessoTeste::ativo(*m)->volume_db()));
  rodar(1.0);
  m->tem_alvo = [] { return false; };
  m->hp_heroi = nullptr;
  // Moves the last hit far into the past so the fight ends now, and the 4.6 s that follow measure
  // the fall of the layer.
  AcessoTeste::ultimo_golpe(*m) = -999.0;
  rodar(4.6);
  EXPECT_FALSE(m->em_luta);
  EXPECT_LE(m->luta_db, -39.0f);
  // A target or a drop in HP counts as a hit.
  m->tem_alvo = [] { return true; };
  rodar(0.1);
  EXPECT_TRUE(m->em_luta);
  m->tem_alvo = nullptr;
  AcessoTeste::ultimo_golpe(*m) = -999.0;
  int hp = 100;
  m->hp_heroi = [&] { return hp; };
  // The first reading of 100 is just a starting point and must not count as a hit; the drop to 90
  // does.
  rodar(0.5);
  EXPECT_FALSE(m->em_luta);
  hp = 90;
  rodar(0.1);
  EXPECT_TRUE(m->em_luta);
}

TEST_F(MusicaGravadaTest, DrawsNeverRepeatTheLastTrack) {
  // The test adds each draw to the history itself, because the draw is compared with the last
  // entry there. With two field tracks the result has to alternate.
  for (int i = 0; i < 30; ++i) {
    const std::string f = m->sortear("campo");
    ASSERT_FALSE(f.empty());
    if (!m->historico.empty()) {
      ASSERT_NE(f, m->historico.back());
    }
    m->historico.push_back(f);
  }
  EXPECT_EQ(m->sortear("pantano"), "");
  // With one calm file it is the only choice, even right after itself.
  m->historico.push_back("vila_1");
  EXPECT_EQ(m->sortear("vila"), "vila_1");
}

TEST(MusicaGravada, TrackEndsFadedThenPausesThenDrawsAnother) {
  Sfx::eleven = true;
  ArvoreDados dados("musica_fim");
  for (const char* n : {"caverna_1_calma", "campo_1_calma", "campo_2_calma"})
    dados.ogg(std::string("assets/sons/musica_eleven/") + n + ".ogg", 10.0);
  eng::SceneTree tree;
  auto* m = tree.root()->make_child<Musica>();
  m->setup(MapaSom{[] { return TEMPLO; }}, [] { return CAMPO; });
  auto rodar = [&](double s) { ::rodar(tree, s, DT); };
  rodar(0.1);
  // The files last 10 s. The checks fall at 5 s (full level), 8.6 s (inside the last 4 s, where
  // the ceiling drops in a straight line) and 10.2 s (ended).
  const std::string primeira = m->faixa;
  ASSERT_FALSE(primeira.empty());
  rodar(4.9);
  EXPECT_FLOAT_EQ(AcessoTeste::ativo(*m)->volume_db(), Musica::MUSICA_DB);
  rodar(3.6);  // 1.4 s left: the ceiling is down to about -28 dB
  // With 1.4 s left the ceiling is -40 + 33 * 0.35, about -28.5 dB.
  EXPECT_NEAR(AcessoTeste::ativo(*m)->volume_db(), -40.0f + 33.0f * (1.4f / 4.0f), 1.0f);
  rodar(1.6);
  EXPECT_EQ(m->faixa, "");
  EXPECT_GE(AcessoTeste::pausa_t(*m), 29.0);
  EXPECT_LE(AcessoTeste::pausa_t(*m), 90.0);
  rodar(AcessoTeste::pausa_t(*m) + 0.2);
  EXPECT_FALSE(m->faixa.empty());
  // The field has two tracks, so not repeating the last one leaves exactly the other.
  EXPECT_NE(m->faixa, primeira);
  EXPECT_EQ(m->historico.size(), 2u);
  Sfx::eleven = false;
}

TEST_F(MusicaGravadaTest, AreaChangesCutPausesAndCavesStartTracks) {
  heroi = CAMPO;
  rodar(0.6);
  const std::string campo = m->faixa;
  ASSERT_FALSE(campo.empty());
  // Into the village while a track plays: it goes on.
  heroi = TEMPLO;
  rodar(0.6);
  EXPECT_EQ(m->area, "vila");
  EXPECT_EQ(m->faixa, campo);
  // During a long pause the next area change cuts it to 5 s.
  m->faixa.clear();
  // Puts the node by hand into the state after a track's end, with a 60 s pause, so the cut to 5 s
  // can be seen without playing a whole track.
  AcessoTeste::ativo(*m)->stop();
  AcessoTeste::pausa_t(*m) = 60.0;
  heroi = CAMPO;
  rodar(0.6);
  EXPECT_LE(AcessoTeste::pausa_t(*m), 5.0);
  rodar(5.0);
  EXPECT_FALSE(m->faixa.empty());
  // Entering the caves starts a cave track at once.
  heroi = CAVERNA;
  rodar(0.6);
  EXPECT_TRUE(m->faixa.starts_with("caverna_")) << m->faixa;
  // One entry each for the first field track, the one drawn after the shortened pause, and the
  // cave track.
  EXPECT_EQ(m->historico.size(), 3u);
}

}  // namespace
