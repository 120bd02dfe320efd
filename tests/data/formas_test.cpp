// Every creature's static and rigged models have the body its shape gives its procedural figure:
// standing shapes stand on a biped skeleton, four-legged ones are marked for the figures' eyes
// and sockets, serpents and fliers are marked as such.
#include <filesystem>
#include <map>

#include "engine/anim/gltf_scene.h"
#include "tests/data/dados.h"

namespace {

enum class Corpo { EmPe, Patas, Serpente, Voa };

// The body a shape means. "biped" has no procedural body of its own but lies as a biped.
const std::map<std::string, Corpo> POR_FORMA = {
    {"humanoid", Corpo::EmPe}, {"brute", Corpo::EmPe},      {"horned", Corpo::EmPe},   {"skeleton", Corpo::EmPe},
    {"biped", Corpo::EmPe},    {"quadruped", Corpo::Patas}, {"woolly", Corpo::Patas},  {"antlered", Corpo::Patas},
    {"rodent", Corpo::Patas},  {"spider", Corpo::Patas},    {"insect", Corpo::Patas},  {"worm", Corpo::Patas},
    {"serpent", Corpo::Serpente}};

class Formas : public DadosTest {};

TEST_F(Formas, EveryCreaturesModelsHaveTheBodyOfItsShape) {
  const eng::Dict catalogo = ler("assets/models/modelos.json").to_dict();
  const eng::Dict rigs = ler("assets/models/personagens_rig.json").to_dict();
  int estaticos = 0, rigados = 0;
  for (const auto& [id, v] : mapping().get_dict("creatures")) {
    const eng::Dict def = v.to_dict();
    if (std::stoi(id) < 300) continue;
    const std::string forma = def.get_string("shape");
    SCOPED_TRACE(id + " " + def.get_string("name") + " (" + forma + ")");
    ASSERT_TRUE(POR_FORMA.count(forma)) << "a shape the models do not know";
    Corpo corpo = POR_FORMA.at(forma);
    if (corpo != Corpo::EmPe && def.get_bool("voa")) corpo = Corpo::Voa;

    if (catalogo.has(id)) {
      const eng::Dict m = catalogo.get_dict(id);
      auto cena = eng::GltfScene::load_file(std::string(VESK_SOURCE_DIR) + "/" + m.get_string("arquivo"));
      ASSERT_TRUE(cena && !cena->meshes().empty());
      const eng::AABB b = cena->meshes()[0]->surface_arrays(0).aabb();
      if (corpo == Corpo::EmPe) {
        EXPECT_GT(b.size.y, b.size.z) << "a standing shape's model stands up";
      } else if (corpo != Corpo::Voa) {
        EXPECT_GT(b.size.z, b.size.y) << "a model on legs or belly lies long";
      }
      ++estaticos;
    }
    const eng::Dict r = rigs.get_dict(id + "_npc");
    if (r.empty()) continue;
    auto cena = eng::GltfScene::load_file(std::string(VESK_SOURCE_DIR) + "/" + r.get_string("arquivo"));
    ASSERT_TRUE(cena);
    bool quadril = false;
    for (const auto& [osso, pai] : cena->bones()) quadril = quadril || osso == "mixamorig_Hips";
    EXPECT_EQ(quadril, corpo == Corpo::EmPe) << "only standing shapes have the biped skeleton";
    EXPECT_EQ(r.get_bool("quadrupede"), corpo == Corpo::Patas);
    EXPECT_EQ(r.get_bool("serpente"), corpo == Corpo::Serpente);
    EXPECT_EQ(r.get_bool("voa"), corpo == Corpo::Voa);
    EXPECT_EQ(cena->animations()->has_animation("farejar"), corpo == Corpo::Patas) << "bodies on legs sniff";
    ++rigados;
  }
  EXPECT_EQ(estaticos, 27);
  EXPECT_EQ(rigados, 27);
}

}  // namespace
