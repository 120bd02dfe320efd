#pragma once
// The records that the compound-mesh builders take per piece.
#include <memory>
#include <optional>

#include <glm/mat3x3.hpp>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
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
