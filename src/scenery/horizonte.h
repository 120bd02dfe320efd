#pragma once
// The ocean backdrop: one large animated ocean plane around the island and a ring of distant
// faceted islands. Shown at the surface and on the storeys above, hidden underground.
#include "engine/core/math_types.h"
#include "engine/render/mesh_instance3d.h"
#include "engine/scene/node3d.h"

class MapaVesk;

class Horizonte : public eng::Node3D {
 public:
  static constexpr eng::Vec2i CENTRO_GRID{32080, 32112};
  static constexpr float RAIO_BACKDROP = 330.0f;
  static constexpr int N_ILHAS = 14;
  static constexpr float LADO_OCEANO = 1600.0f;
  static constexpr float ALTURA_OCEANO = -0.17f;

  Horizonte() : eng::Node3D("Horizonte") {}

  void setup(const MapaVesk& mapa);
  void atualizar_andar(int z);

  int ilhas = 0;

 private:
  friend struct AcessoTeste;

  eng::MeshInstance3D* _oceano = nullptr;
  eng::Node3D* _ilhas = nullptr;

  void _fazer_oceano(eng::Vec3 centro);
  void _fazer_ilhas(eng::Vec3 centro);
};
