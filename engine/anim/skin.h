#pragma once
// Binds of a skinned mesh: for each joint index its bone (by name, resolved per skeleton)
// and the inverse bind matrix that takes mesh space into the bone's rest space.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/resource.h"

namespace eng {

class Skin : public Resource {
 public:
  struct Bind {
    std::string bone;
    glm::mat4 inverse_bind{1.0f};
  };
  std::vector<Bind> binds;
};

}  // namespace eng
