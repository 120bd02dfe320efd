// The ambient soundscape on the shipped island: the map content it listens for must be there.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "src/audio/ambiente_sonoro.h"
#include "src/audio/sfx.h"
#include "src/scenery/desenho_vesk.h"
#include "src/world/mapa_vesk.h"
#include "tests/game/audio/dados_som.h"

namespace {

class AmbienteIlhaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sfx::eleven = false;
    Sfx::mudo = false;
    eng::files::set_res_root(VESK_SOURCE_DIR);
    mapa.load_world();
    sfx = tree.root()->make_child<Sfx>();
    amb = tree.root()->make_child<AmbienteSonoro>();
    MapaSom m;
    m.spawn_temple = [this] { return mapa.spawn_temple; };
    m.ground_material = [this](int x, int y, int z) { return mapa.ground_material(x, y, z); };
    m.scenery_material = [this](int x, int y, int z) { return mapa.scenery_material(x, y, z); };
    m.costa = [this](int x, int y, int z) { return desenho._costa(x, y, z); };
    m.grid_to_world = [](int x, int y, int z) { return MapaVesk::grid_to_world(x, y, z); };
    BichosSom sem_bichos{[](eng::Vec3i, int) { return -1; }, [](int) { return BichosSom::Bicho{}; }};
    amb->setup(m, *sfx, sem_bichos, [this] { return heroi; });
  }

  int soando(const std::string& tipo) const {
    int n = 0;
    for (const auto& e : amb->_emissores) n += e.tipo->tipo == tipo && e.tocador->is_playing();
    return n;
  }

  MapaVesk mapa;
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

}  // namespace
