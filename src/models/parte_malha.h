#pragma once
// The records that the mesh builders take per piece, and the three assemblers that turn a list
// of them into mesh surfaces.
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// Compound form: the first surface of `m`, moved to `pos` (or to (0, y, 0)), optionally
// turned by `rot` first, wearing `mat`.
struct ParteMalha {
  std::shared_ptr<eng::Mesh> m;
  std::optional<eng::Vec3> pos;
  float y = 0.0f;
  std::optional<glm::mat3> rot;
  std::shared_ptr<eng::Material> mat;
};

// Coloured form: a primitive scaled by `esc`, turned by `rot` and moved to `pos`, every
// vertex coloured `cor` (its alpha is a flag that shaders read).
struct ParteColorida {
  std::shared_ptr<eng::Mesh> m;
  eng::Color cor;
  eng::Vec3 pos{0.0f};
  eng::Vec3 esc{1.0f};
  std::optional<glm::mat3> rot;
};

// One coloured box or sphere of a house piece: its primitive, placement in the piece's frame
// and colour.
struct ParteCor {
  std::shared_ptr<eng::Mesh> m;
  eng::Transform3D xf;
  eng::Color cor;
};

namespace parte_malha {

// One surface per part, in the order of `partes`.
std::shared_ptr<eng::ArrayMesh> composta(const std::vector<ParteMalha>& partes);
// One indexed surface with per-vertex colour and no material.
std::shared_ptr<eng::ArrayMesh> colorida(const std::vector<ParteColorida>& partes);
// Appends one surface of all `partes`, turned by `giro` radians about the vertical after their
// own placement, wearing `material`; nothing for an empty list.
void adicionar_cores(eng::ArrayMesh& mesh, const std::vector<ParteCor>& partes,
                     std::shared_ptr<eng::Material> material, std::optional<float> giro = {});

}  // namespace parte_malha
