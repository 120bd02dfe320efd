#pragma once
// A material running our own GLSL, with uniform values kept by name on the CPU so they can
// be read back.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/color.h"
#include "engine/core/math_types.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

#include <glm/mat4x4.hpp>

namespace eng {

using ShaderValue = std::variant<std::monostate, float, int, bool, Vec2, Vec3, Vec4, Color,
                                 glm::mat4, std::shared_ptr<Texture>>;

class ShaderMaterial : public Material {
 public:
  explicit ShaderMaterial(std::shared_ptr<Shader> shader = nullptr) : shader_(std::move(shader)) {}
  Kind kind() const override { return Kind::Shader; }
  bool is_transparent() const override { return shader_ && shader_->blend != Shader::Blend::Opaque; }
  bool casts_shadows() const override { return shader_ && shader_->cast_shadows; }

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void set_shader(std::shared_ptr<Shader> s) { shader_ = std::move(s); }
  void set_shader_parameter(const std::string& name, ShaderValue v) { params_[name] = std::move(v); }
  // Empty (monostate) when never set.
  ShaderValue get_shader_parameter(const std::string& name) const;
  template <typename T>
  T get_parameter_or(const std::string& name, T def) const {
    auto it = params_.find(name);
    if (it == params_.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }
  const std::map<std::string, ShaderValue>& parameters() const { return params_; }

  // The fastest the vertex code moves a vertex, in the mesh's units a second, when all it does
  // is sway vertices with TIME (wind) within the shadow culling's slack; 0 when it does not say.
  // A shadow split whose only moving casters sway keeps them as drawn until their sway may
  // have moved them by a texel.
  float sway_speed = 0.0f;

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, ShaderValue> params_;
};

}  // namespace eng
