#pragma once
// The optional glTF model catalogue: at start-up it decides whether static models and rigged
// characters are used, reads assets/models/modelos.json, loads each model's mesh once, fits it
// to a tile or to a monster's size, and answers the map and the figures with ready meshes and
// keys. Models off, missing or broken make every caller draw its procedural piece.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/render/mesh.h"

class ModelosGlb {
 public:
  ModelosGlb() = delete;

  // How a model is fitted to a tile.
  struct Encaixe {
    float l = 0.95f, a = 1.0f;
    std::optional<eng::Vec3> caixa;
    float sombra = 0.0f;
    float y = 0.0f;
    float giro0 = 0.0f;
    bool parede = false, estatua = false;
  };
  struct Monstro {
    float esc = 1.0f, voo = 0.0f;
    eng::Color tinta{1.0f, 1.0f, 1.0f, 1.0f};
    float giro = 0.0f;
  };
  // A piece a rigged figure holds: model, socket and optional extra turn (Euler degrees).
  struct PecaItem {
    std::string id;
    std::string osso;
    std::optional<eng::Vec3> giro;
    std::shared_ptr<eng::Mesh> malha;
  };

  static constexpr std::array<int64_t, 4> FOGUEIRA_ACESA = {1423, 1424, 1425, 1428};
  static constexpr std::array<std::string_view, 2> ARBUSTOS = {"2767", "2785"};
  static constexpr const char* INDICE = "res://assets/models/modelos.json";
  // Map item id to model id.
  static const std::map<int64_t, std::string>& ITEM_MODELO();
  static const std::map<std::string, Encaixe>& ENCAIXE();
  static const std::map<int64_t, Monstro>& MONSTRO();
  static const std::map<std::string, std::string>& ARMA_POR_NOME();
  static const std::map<std::string, PecaItem>& PECA_POR_NOME();
  // Item name to armour-set zone; empty, so no worn armour is shown as a model set.
  static const std::map<std::string, std::string>& SET_POR_NOME();

  static inline bool ligado = true;
  static inline std::string origem = "projeto";
  static inline bool personagens = false;
  static inline std::string origem_personagens = "projeto";
  static inline bool celular = false;
  // Instances of each model drawn in the map so far.
  static inline std::map<std::string, int64_t> usados;

  // Chooses the sources from the user arguments, the environment and the project settings,
  // prints the two start-up lines and empties the ready meshes.
  static void configurar(const std::vector<std::string>& args, bool perfil_celular);
  static const eng::Dict& indice();
  static std::string categoria(const std::string& id);
  // Whether model `id` stands in for its pieces: only a model whose mesh loads does.
  static bool ativo(const std::string& id);
  static std::shared_ptr<eng::Mesh> malha_bruta(const std::string& id);
  static int carregados();
  // The map key of a model piece for item `iid` of material key `smat` on a tile of spatial
  // hash `h`; "" when no active model stands in for it. `forma` is not used.
  static std::string chave_mapa(int64_t iid, const std::string& smat, int forma, uint64_t h);
  // The model fitted to a tile, turned by `giro_graus` and cut to the bed half of `modo`.
  static std::shared_ptr<eng::ArrayMesh> malha_mapa(const std::string& id, float giro_graus = 0.0f,
                                                    const std::string& modo = "");
  static std::optional<Encaixe> encaixe(const std::string& id);
  static void contar(const std::string& id, int64_t n);

  static bool tem_monstro(int64_t tipo);
  // The largest side of a monster's footprint, in tiles.
  static constexpr float LADO_MAX = 1.0f;
  static std::shared_ptr<eng::Mesh> malha_monstro(int64_t tipo);
  static eng::Color tinta_monstro(int64_t tipo);
  static float escala_rig_monstro(int64_t tipo, float altura_rig, const eng::Dict& info_rig = {});
  static float voo_monstro(int64_t tipo);
  static eng::Vec3 olhos_monstro(const eng::Mesh& m);
  static std::shared_ptr<eng::Mesh> malha_arma(const std::string& nome, float comprimento);
  static std::optional<PecaItem> peca_item(const std::string& nome);

 private:
  static std::shared_ptr<eng::Mesh> pronta(const std::string& chave);
  static void guardar(const std::string& chave, std::shared_ptr<eng::Mesh> m);
  static inline std::map<std::string, std::shared_ptr<eng::Mesh>> _prontas;
};
