#pragma once
// Vector types shared by every engine module and by the game.
#include <glm/glm.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Vec3i = glm::ivec3;

}  // namespace eng
