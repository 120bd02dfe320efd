#pragma once
// The game camera rig's orbit, for pictures and benchmarks of the island: the look point
// stands 1.35 above the focus tile and the camera sits behind it at yaw about the vertical,
// pitch (negative looks down) and distance.
#include <cmath>

#include "engine/core/math_types.h"

namespace cena_teste {

struct Orbita {
  eng::Vec3 olhar, camera;
};

inline Orbita orbita(const eng::Vec3& pe, float yaw, float pitch, float distancia) {
  const eng::Vec3 olhar = pe + eng::Vec3(0, 1.35f, 0);
  const eng::Vec3 atras(std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                        std::cos(yaw) * std::cos(pitch));
  return {olhar, olhar + atras * distancia};
}

}  // namespace cena_teste
