#pragma once
// The soft dark disc laid under figures, corpses, birds and scenery pieces. Class-level
// state only: one shared material and a cache of shadow planes.
#include <map>
#include <memory>
#include <string>

#include "engine/render/mesh_instance3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"
#include "src/models/parte_malha.h"

class SombraContato {
 public:
  SombraContato() = delete;

  static constexpr float ALTURA = 0.018f;

  static std::shared_ptr<eng::StandardMaterial3D> material();
  // Plane 2r along x and 2r * alongar along z, keyed by r to three and alongar to two
  // decimals: the first call with a key fixes the size.
  static std::shared_ptr<eng::PlaneMesh> mesh(float r, float alongar = 1.0f);
  static eng::MeshInstance3D* criar(eng::Node* pai, float r, float alongar = 1.0f,
                                    float forca = 1.0f);
  static ParteMalha parte(float r, float alongar = 1.0f);

 private:
  static std::shared_ptr<eng::StandardMaterial3D> _material;
  static std::map<std::string, std::shared_ptr<eng::PlaneMesh>> _planos;
};
