#pragma once
// A linked GL program with a cache of uniform locations by name.
#include <epoxy/gl.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/color.h"
#include "engine/core/math_types.h"

namespace eng {

class GlProgram {
 public:
  // Compiles and links; on failure ok() is false and error() holds the driver's log.
  GlProgram(const std::string& vertex_src, const std::string& fragment_src);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return program_ != 0; }
  const std::string& error() const { return error_; }
  void use() const { glUseProgram(program_); }
  GLint location(const std::string& name);

  void set(const std::string& name, float v) { glUniform1f(location(name), v); }
  void set(const std::string& name, int v) { glUniform1i(location(name), v); }
  void set(const std::string& name, const Vec2& v) { glUniform2f(location(name), v.x, v.y); }
  void set(const std::string& name, const Vec3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
  void set(const std::string& name, const Vec4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
  void set(const std::string& name, const glm::mat3& m);
  void set(const std::string& name, const glm::mat4& m);
  void set(const std::string& name, const glm::mat4* m, size_t count);
  // Gives the uniform back the value it had after linking (its initialiser, else zero).
  void reset(GLint location) const;

  // Frame in which the per-frame uniforms were last set.
  uint64_t frame_stamp = 0;
  // Materials sharing this program: the last one drawn and the uniforms it set, undone
  // before another material draws so that its unset parameters keep their initialisers.
  uint64_t material_id = 0;
  std::vector<GLint> material_locations;

 private:
  struct Initial {
    GLenum type = 0;
    std::array<GLfloat, 16> f{};
    std::array<GLint, 4> i{};
  };
  void read_initial_values();

  GLuint program_ = 0;
  std::string error_;
  std::unordered_map<std::string, GLint> locations_;
  std::unordered_map<GLint, Initial> initial_;
};

}  // namespace eng
