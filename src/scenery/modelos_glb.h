#pragma once
// The optional glTF model catalogue, as far as the map needs it: which items a model can
// stand in for and the map keys of model pieces. Without the catalogue, or with the models
// switched off, no item has an active model and every key comes back empty, so every piece
// is drawn procedurally.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/render/mesh.h"


class ModelosGlb {
 public:
  ModelosGlb() = delete;

  static constexpr std::array<int64_t, 4> FOGUEIRA_ACESA = {1423, 1424, 1425, 1428};
  static constexpr std::array<std::string_view, 2> ARBUSTOS = {"2767", "2785"};
  // Map item id to model id.
  static const std::map<int64_t, std::string>& ITEM_MODELO();

  static inline bool ligado = true;
  static inline std::string origem = "projeto";
  // Instances of each model drawn in the map so far.
  static inline std::map<std::string, int64_t> usados;

  // Whether model `id` stands in for its pieces: only a model whose mesh loads does.
  static bool ativo(const std::string& id);
  // The map key of a model piece for item `iid` of material key `smat` on a tile of spatial
  // hash `h`; "" when no active model stands in for it. `forma` is not used.
  static std::string chave_mapa(int64_t iid, const std::string& smat, int forma, uint64_t h);
  static void contar(const std::string& id, int64_t n);

  // What the figures ask of the catalogue. Without it every monster type is procedural, no
  // weapon or item has a model, and the eye anchor is worked out from the mesh alone.
  struct PecaItem {
    std::string id;    // model id
    std::string osso;  // socket name
    std::optional<eng::Vec3> giro;  // Euler angles in degrees
    std::shared_ptr<eng::Mesh> malha;
  };
  static bool tem_monstro(int64_t tipo);
  // Only called after tem_monstro answered true.
  static std::shared_ptr<eng::Mesh> malha_monstro(int64_t tipo);
  static float voo_monstro(int64_t tipo);
  static eng::Vec3 olhos_monstro(const eng::Mesh& m);
  static std::shared_ptr<eng::Mesh> malha_arma(const std::string& nome, float comprimento);
  static std::optional<PecaItem> peca_item(const std::string& nome);
};
