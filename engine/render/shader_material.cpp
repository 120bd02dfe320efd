/*
 * Reads back a uniform value as a copy; a miss adds no entry.
 */
#include "engine/render/shader_material.h"

namespace eng {

ShaderValue ShaderMaterial::get_shader_parameter(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? ShaderValue{} : it->second;
}

}  // namespace eng
