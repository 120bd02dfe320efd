#pragma once
// Base of surface materials. Render priority orders transparent draws (higher drawn later).
#include <memory>

#include "engine/render/resource.h"

namespace eng {

class Material : public Resource {
 public:
  enum class Kind { Standard, Shader };
  virtual Kind kind() const = 0;
  // Drawn after the opaque pass, sorted back to front.
  virtual bool is_transparent() const = 0;
  virtual bool casts_shadows() const = 0;

  int render_priority = 0;
};

}  // namespace eng
