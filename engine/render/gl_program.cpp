/*
 * Builds a program from two shader sources, then records uniform values as linking left them so
 * that reset() can restore them. program_ stays 0 when compiling or linking fails, with the log in
 * error_. Setters and reset() write to whichever program is in use, so use() must come first.
 */
#include "engine/render/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace eng {

namespace {

// The reported length counts the terminating zero; with no log it is 0, and the one zeroed char
// makes an empty string.
std::string info_log(GLuint object, bool program) {
  GLint len = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(size_t(std::max(len, 1)));
  if (program) glGetProgramInfoLog(object, len, nullptr, log.data());
  else glGetShaderInfoLog(object, len, nullptr, log.data());
  return log.data();
}

// Returns 0 on failure. The log is appended, so that when both stages fail error_ holds both.
GLuint compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + info_log(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertex_src, const std::string& fragment_src) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, error_);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, error_);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked here; GL frees it once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    error_ = "link: " + info_log(p, true);
    glDeleteProgram(p);
    return;
  }
  program_ = p;
  read_initial_values();
}

void GlProgram::read_initial_values() {
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  for (GLint u = 0; u < count; ++u) {
    char name[256];
    GLint size = 0;
    Initial v;
    glGetActiveUniform(program_, GLuint(u), sizeof name, nullptr, &size, &v.type, name);
    GLint loc = glGetUniformLocation(program_, name);
    // Members of uniform blocks are active but have no location, and cannot be set through one.
    if (loc < 0) continue;
    bool is_float = v.type == GL_FLOAT || v.type == GL_FLOAT_VEC2 || v.type == GL_FLOAT_VEC3 ||
                    v.type == GL_FLOAT_VEC4 || v.type == GL_FLOAT_MAT4;
    if (is_float)
      glGetUniformfv(program_, loc, v.f.data());
    else
      glGetUniformiv(program_, loc, v.i.data());
    initial_.emplace(loc, v);
  }
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

// A name GL does not know is cached as -1 too, and glUniform calls ignore that location, so
// setting an unused uniform does nothing.
GLint GlProgram::location(const std::string& name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name.c_str());
  locations_.emplace(name, loc);
  return loc;
}

void GlProgram::set(const std::string& name, const glm::mat3& m) {
  glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::set(const std::string& name, const glm::mat4& m) {
  glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

// m points at count matrices in a row, for an array uniform.
void GlProgram::set(const std::string& name, const glm::mat4* m, size_t count) {
  glUniformMatrix4fv(location(name), GLsizei(count), GL_FALSE, glm::value_ptr(*m));
}

// Does nothing for a location without a recorded value. An array is listed as its first element,
// so later elements have none.
void GlProgram::reset(GLint loc) const {
  auto it = initial_.find(loc);
  if (it == initial_.end()) return;
  const Initial& v = it->second;
  switch (v.type) {
    case GL_FLOAT: glUniform1fv(loc, 1, v.f.data()); break;
    case GL_FLOAT_VEC2: glUniform2fv(loc, 1, v.f.data()); break;
    case GL_FLOAT_VEC3: glUniform3fv(loc, 1, v.f.data()); break;
    case GL_FLOAT_VEC4: glUniform4fv(loc, 1, v.f.data()); break;
    case GL_FLOAT_MAT4: glUniformMatrix4fv(loc, 1, GL_FALSE, v.f.data()); break;
    default: glUniform1iv(loc, 1, v.i.data()); break;  // int, bool and samplers
  }
}

}  // namespace eng
