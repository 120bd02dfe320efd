// The ambient soundscape and the music on the shipped island: the map content they listen for and
// the committed sound files they play must be there.
#include <gtest/gtest.h>

#include "engine/core/args.h"
#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/musica.h"
#include "src/audio/sfx.h"
#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/audio/dados_som.h"

namespace {

// Builds the real island map, the sound catalogue and the ambient sound in one scene tree, then
// moves the hero and lets time run to hear what starts. The sound nodes reach the map only through
// the callbacks in m, and ask for the hero's position through another, so a test moves him just by
// assigning heroi. The derived fixture repeats the setup with the recorded set and adds the music
// on request.
class AmbienteIlhaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These flags are static and outlive a test, so each one starts from known values.
    Sfx::eleven = false;
    Sfx::mudo = false;
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    sfx = tree.root()->make_child<Sfx>();
    amb = tree.root()->make_child<AmbienteSonoro>();
    m.spawn_temple = [this] { return mapa.spawn_temple; };
    m.ground_material = [this](int x, int y, int z) { return mapa.ground_material(x, y, z); };
    m.scenery_material = [this](int x, int y, int z) { return mapa.scenery_material(x, y, z); };
    m.costa = [this](int x, int y, int z) { return desenho.na_costa(x, y, z); };
    m.grid_to_world = [](int x, int y, int z) { return MapaVesk::grid_to_world(x, y, z); };
    // The lookup answers -1, no creature, so creature voices can't mix with the emitters under
    // test.
    BichosSom sem_bichos{[](eng::Vec3i, int) { return -1; }, [](int) { return BichosSom::Bicho{}; }};
    amb->setup(m, *sfx, sem_bichos, [this] { return heroi; });
  }
  void TearDown() override {
    Sfx::eleven = false;
    // The arguments are global too; left in place, they would switch the recorded set on for later
    // tests.
    eng::Args::set({}, {});
  }

  int soando(const std::string& tipo) const {
    int n = 0;
    // Each true condition adds 1, so only emitters of this type that are playing count.
    for (const auto& e : AcessoTeste::emissores(*amb)) n += e.tipo->tipo == tipo && e.tocador->is_playing();
    return n;
  }

  // The order of the members matters: the tree is declared after the map, the callbacks and
  // desenho, so it is destroyed before them and its nodes never outlive what they refer to.
  MapaVesk mapa;
  MapaSom m;
  DesenhoVesk desenho{mapa};
  eng::SceneTree tree;
  Sfx* sfx = nullptr;
  AmbienteSonoro* amb = nullptr;
  eng::Vec3i heroi{0, 0, 7};
};

TEST_F(AmbienteIlhaTest, TemplePlazaForgeAndBeachSoundTheirEmitters) {
  const struct {
    const char* onde;
    eng::Vec3i g;
    const char* tipo;
    const char* lugar;
  } casos[] = {
      {"temple", {32097, 32219, 7}, "tocha", "templo"},
      {"forge", {32083, 32207, 7}, "forja", "forja"},
      {"beach", {32055, 32299, 7}, "mar", "praia"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.onde);
    heroi = c.g;
    rodar(tree, 1.5);
    EXPECT_GE(soando(c.tipo), 1);
    EXPECT_EQ(amb->lugar_de(c.g), c.lugar);
  }
  // The sewer under the village and the caves further out.
  EXPECT_EQ(amb->lugar_de({32100, 32200, 8}), "esgoto");
  EXPECT_EQ(amb->lugar_de({32135, 32111, 8}), "caverna");
}

// The same island with the recorded set chosen on the command line, as the game starts with it.
class SonsGravadosIlhaTest : public AmbienteIlhaTest {
 protected:
  void SetUp() override {
    // Has to come before the base setup, which clears Sfx::eleven and then creates the Sfx node
    // that turns it on from the arguments.
    eng::Args::set({}, {"--sons_eleven"});
    AmbienteIlhaTest::SetUp();
  }
  Musica& musica() {
    mu = tree.root()->make_child<Musica>();
    mu->setup(m, [this] { return heroi; });
    return *mu;
  }
  // The frame count serves as a fingerprint of the file, since a stream loaded a second time is
  // another object. It is 0 if there is no Ogg stream.
  static unsigned quadros(const eng::AudioStreamPlayer& p) {
    auto f = std::dynamic_pointer_cast<eng::AudioStreamOggVorbis>(p.stream());
    return f ? f->frame_count() : 0;
  }
  static unsigned quadros_do_arquivo(const std::string& rel) {
    auto f = eng::AudioStreamOggVorbis::load_from_file("res://" + rel);
    return f ? f->frame_count() : 0;
  }
  Musica* mu = nullptr;
};

TEST_F(SonsGravadosIlhaTest, StartupLoadsEveryCreatureVoiceAndABedForEveryPlace) {
  EXPECT_TRUE(Sfx::eleven);
  EXPECT_EQ(sfx->bichos_eleven, 115);
  EXPECT_EQ(sfx->amb_eleven.size(), 13u);
  for (const char* l : {"templo", "taverna", "forja", "torre", "mina", "esgoto", "caverna", "montanha", "vila", "praia",
                        "rio", "floresta", "campo"})
    EXPECT_TRUE(sfx->amb_eleven.contains(l)) << l;
  // Loading again, as the self-verification run does, gives the same count.
  EXPECT_EQ(sfx->carregar_eleven(), 128);
  const struct {
    int tipo;
    const char* evento;
    bool toca;
  } casos[] = {
      {309, "dor", true}, {304, "ataque", false}, {304, "dor", true}, {303, "ataque", true}, {350, "morte", true}};
  for (const auto& c : casos) {
    // No frame passes between the cases, so what is noted for the current frame is cleared by hand
    // and can't affect the next sound.
    AcessoTeste::som_quadro(*sfx).clear();
    EXPECT_EQ(sfx->bicho(c.tipo, c.evento, {1.0f, 0.0f, 0.0f}), c.toca) << c.tipo << " " << c.evento;
  }
}

TEST_F(SonsGravadosIlhaTest, ShopVoicesStartFromTheirFiles) {
  for (const char* id : {"voz_vendedor_m", "voz_vendedor_f"}) {
    sfx->play(id, 1.0f, 0.0f);
    EXPECT_EQ(sfx->tocados[id], 1) << id;
  }
  int tocando = 0;
  for (auto* p : AcessoTeste::players(*sfx)) tocando += p->is_playing() && p->bus() == "Voz" && quadros(*p) > 0;
  EXPECT_EQ(tocando, 2);
}

TEST_F(SonsGravadosIlhaTest, AreaMusicLoopsEachAreaFile) {
  // Must precede musica(), since the music takes over the choice of set when it is created.
  Sfx::eleven = false;
  Musica& mu_ = musica();
  ASSERT_FALSE(mu_.eleven);
  const struct {
    eng::Vec3i g;
    const char* area;
  } casos[] = {{{32097, 32219, 7}, "vila"}, {{32141, 32149, 7}, "campo"}, {{32097, 32205, 8}, "caverna"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.area);
    heroi = c.g;
    rodar(tree, 0.7);
    EXPECT_EQ(mu_.area, c.area);
    ASSERT_TRUE(AcessoTeste::ativo(mu_)->is_playing());
    EXPECT_EQ(AcessoTeste::ativo(mu_)->bus(), "Musica");
    auto f = std::dynamic_pointer_cast<eng::AudioStreamOggVorbis>(AcessoTeste::ativo(mu_)->stream());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->loop);
    EXPECT_EQ(f->frame_count(), quadros_do_arquivo(std::string("assets/sons/musica_") + c.area + ".ogg"));
  }
}

TEST_F(SonsGravadosIlhaTest, RecordedMusicPlaysACaveTrackWithItsFightStem) {
  Musica& mu_ = musica();
  ASSERT_TRUE(mu_.eleven);
  heroi = {32135, 32111, 8};
  rodar(tree, 1.2);
  EXPECT_EQ(mu_.area, "caverna");
  // The track is drawn at random, so either name is right.
  EXPECT_TRUE(mu_.faixa == "caverna_1" || mu_.faixa == "caverna_2") << mu_.faixa;
  EXPECT_TRUE(AcessoTeste::ativo(mu_)->is_playing());
  EXPECT_TRUE(AcessoTeste::luta_ativo(mu_)->is_playing());
  EXPECT_EQ(quadros(*AcessoTeste::ativo(mu_)), quadros_do_arquivo("assets/sons/musica_eleven/" + mu_.faixa + "_calma.ogg"));
  // Calm track and fight stem have the same length, so looping keeps them in step.
  EXPECT_EQ(quadros(*AcessoTeste::luta_ativo(mu_)), quadros(*AcessoTeste::ativo(mu_)));
  // The field has three tracks, so no draw repeats the one before it.
  for (int k = 0; k < 30; ++k) {
    const std::string f = mu_.sortear("campo");
    ASSERT_FALSE(f.empty());
    EXPECT_NE(f, mu_.historico.back());
    // sortear only returns a name; the draw has to be entered in the history for the next one to
    // avoid it.
    mu_.historico.push_back(f);
  }
}

TEST_F(SonsGravadosIlhaTest, TheTempleBedPlaysAtTheTemple) {
  heroi = {32097, 32219, 7};
  rodar(tree, 1.5);
  EXPECT_EQ(amb->lugar, "templo");
  ASSERT_TRUE(AcessoTeste::cama_ativa(*amb));
  EXPECT_TRUE(AcessoTeste::cama_ativa(*amb)->is_playing());
  EXPECT_EQ(AcessoTeste::cama_ativa(*amb)->bus(), "Ambiente");
  // Compares the stream objects themselves: the bed plays the one the catalogue loaded, not a
  // second copy.
  EXPECT_EQ(AcessoTeste::cama_ativa(*amb)->stream(), sfx->amb_eleven.at("templo"));
}

}  // namespace
