#pragma once
// The ground warning of an area blow: one glowing square per struck tile that pulses faster as
// the blow nears, flashes at the burst and fades. Also the shapes of the struck tiles.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/scene/node3d.h"

namespace eng {
class StandardMaterial3D;
}
class MapaVesk;

class AtaqueArea : public eng::Node3D {
 public:
  static constexpr float LADO = 0.9f;
  static constexpr float ALTURA = 0.06f;
  static constexpr double PREPARO_MIN = 0.1;
  static constexpr double SOBRA = 1.5;     // lifetime past the preparation without a burst
  static constexpr double ESTOURO_T = 0.3;  // fade of the burst
  static constexpr float ALPHA_INICIAL = 0.12f;
  static constexpr float ALPHA_ESTOURO = 0.85f;

  struct CorStatus {
    std::string_view status;
    eng::Color cor;
  };
  static constexpr CorStatus COR_STATUS[] = {{"slow", {0.35f, 0.65f, 1.0f}},
                                             {"stun", {1.0f, 0.86f, 0.25f}},
                                             {"burn", {1.0f, 0.45f, 0.12f}}};
  static constexpr eng::Color COR_PADRAO{1.0f, 0.18f, 0.15f};
  // Colour of a condition; any other text gives the plain red.
  static eng::Color cor_status(const std::string& status);

  // The tiles of a shape around o, never o itself. With a map, walls drop out (a line stops
  // before the first one).
  static std::vector<eng::Vec2i> tiles(const std::string& forma, int tam, eng::Vec2i o, eng::Vec2i dir,
                                       MapaVesk* mapa = nullptr, int gz = 7);
  // Reach of an area attack definition in tiles.
  static int alcance(const eng::Dict& def);
  // A warning over ts on floor gz, added under pai. A colour with alpha 0 means the status
  // colour.
  static AtaqueArea* criar(eng::Node* pai, const std::vector<eng::Vec2i>& ts, int gz, double preparo,
                           const std::string& status, eng::Color cor = {0.0f, 0.0f, 0.0f, 0.0f});

  AtaqueArea();

  void estourar();
  // The glow at a given age of an unburst warning.
  static float alpha_em(double decorrido, double preparo);

  double preparo = 0.8;
  double decorrido = 0.0;
  double estouro_t = -1.0;
  std::shared_ptr<eng::StandardMaterial3D> material;
  int quadrados = 0;

 protected:
  void _process(double delta) override;
};
