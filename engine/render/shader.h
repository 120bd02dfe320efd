#pragma once
// Our GLSL for a surface. The code holds declarations (uniforms, helper functions, VARYING
// values shared by both stages) and optionally
//   void vertex()   - may change VERTEX (model space), NORMAL, COLOR, UV; reads MODEL_MATRIX,
//                     INSTANCE_CUSTOM, INSTANCE_ID, TIME, CAMERA_POSITION
//   void fragment() - may set ALBEDO, ALPHA, EMISSION, ROUGHNESS, METALLIC and discard; reads
//                     FRAGCOORD, UV, UV2, COLOR, NORMAL (world), WORLD_POSITION,
//                     INSTANCE_CUSTOM, TIME, CAMERA_POSITION; an unshaded one lighting itself
//                     calls lights(n, albedo, rough, metal) (ambient, suns and omni lights),
//                     with its own light function named by `#define LIGHT_FUNCTION name` if
//                     it has one.
// Uniforms with initialisers keep those values until a parameter is set.
#include <string>

#include "engine/render/resource.h"

namespace eng {

class Shader : public Resource {
 public:
  enum class Blend { Opaque, Mix, Add };
  enum class Cull { Back, Front, Disabled };

  explicit Shader(std::string code = {}) : code_(std::move(code)) {}
  const std::string& code() const { return code_; }
  void set_code(std::string c) { code_ = std::move(c); changed(); }
  bool has_vertex() const { return code_.find("void vertex()") != std::string::npos; }
  bool has_fragment() const { return code_.find("void fragment()") != std::string::npos; }
  bool may_discard() const { return code_.find("discard") != std::string::npos; }
  bool lights_itself() const { return code_.find("lights(") != std::string::npos; }

  bool unshaded = false;
  Blend blend = Blend::Opaque;
  Cull cull = Cull::Back;
  bool depth_write = true;
  bool depth_test = true;
  bool cast_shadows = true;

 private:
  std::string code_;
};

}  // namespace eng
